#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/json.hpp"
#include "core/base/json_reader.hpp"
#include "core/game/game_folder.hpp"

namespace tunewright {

// One reply to the page: a success value or a failure value, both as compact JSON text.
struct Reply {
    bool success = false;
    std::string json;
    // A success whose value reports error-level problems (lint_wizard's findings). The page
    // never sees this; the command-line companion exits 1 on it, so a pack's CI fails.
    bool reports_errors = false;
};

// The only way in to the back end for every front end (the window's page, the command-line
// companion, tests). Commands hold no state; each searches from the environment it is given.
class Dispatcher {
public:
    explicit Dispatcher(Environment env) : env_(std::move(env)) {}

    // Nothing when the command name is not one of the served commands (compared whole and
    // case-sensitively); otherwise exactly one reply. Never throws. The arguments are read as a
    // node without text positions (parse_json_arguments for a text, to_node for a document), so
    // a fault names its place inside them ("ops[3]: missing field `file`").
    std::optional<Reply> dispatch(std::string_view command, const JsonNode& args) const;

    // The same for arguments held as a document (the window's bridge, whose message is one).
    std::optional<Reply> dispatch(std::string_view command, const Json& args) const;

    static const std::vector<std::string_view>& command_names();

private:
    // Runs the named command on the arguments `arguments()` gives, which are only made (and any
    // failure to make them caught) once the command is known.
    template <class Arguments>
    std::optional<Reply> run(std::string_view command, const Arguments& arguments) const;

    Environment env_;
};

}  // namespace tunewright
