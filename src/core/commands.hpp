#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/game/game_folder.hpp"
#include "core/base/json.hpp"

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
    // case-sensitively); otherwise exactly one reply. Never throws.
    std::optional<Reply> dispatch(std::string_view command, const Json& args) const;

    static const std::vector<std::string_view>& command_names();

private:
    Environment env_;
};

}  // namespace tunewright
