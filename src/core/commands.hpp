#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/controls_files.hpp"
#include "core/game_folder.hpp"
#include "core/json.hpp"
#include "core/json_reader.hpp"
#include "core/json_record.hpp"
#include "core/result.hpp"
#include "core/write_op.hpp"

namespace tunewright {

// One reply to the page: a success value or a failure value, both as compact JSON text.
struct Reply {
    bool success = false;
    std::string json;
};

// Argument kinds the commands take, read from the page's JSON.
Result<void> read_value(const JsonNode& node, std::filesystem::path& out);
Result<void> read_value(const JsonNode& node, SlotBindings& out);

// Takes one argument from the arguments object and converts it. The error is the whole reply
// text: "invalid args `{key}` for command `{command}`: {reason}".
template <class T>
Result<T> take_argument(const Json& args, std::string_view command, std::string_view key) {
    const auto failure = [&](const std::string& reason) {
        return fail("invalid args `" + std::string(key) + "` for command `" +
                    std::string(command) + "`: " + reason);
    };
    const auto found = args.is_object() ? args.find(key) : args.end();
    if (!args.is_object() || found == args.end()) {
        return failure("command " + std::string(command) + " missing required key " +
                       std::string(key));
    }
    T value{};
    if (auto ok = read_value(to_node(*found), value); !ok) {
        return failure(ok.error());
    }
    return value;
}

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
