#include "shell/bridge.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iterator>
#include <optional>
#include <random>
#include <system_error>
#include <utility>

#include "core/base/file_io.hpp"
#include "core/base/json_reader.hpp"
#include "core/base/text.hpp"
#include "shell/recent_folders.hpp"

namespace tunewright::shell {
namespace {

// How the page sends one field of a message, and what the bridge accepts for it.
enum class FieldKind {
    text,   // String(x) on the page; a JSON string here
    flag,   // !!x on the page; true or false here
    value,  // as the page gives it, {} when left out; any JSON value here
};

struct Field {
    std::string_view name;
    FieldKind kind;
};

// What the handlers work with: the bridge's dispatcher, window and page access as they are now.
using Services = Bridge;
using Respond = Bridge::Respond;

// Commands that write into, or read from, a folder the page names, and the argument that names it.
// The command-line companion's user names any folder on purpose; the page, which one injected
// script could take over, may only name the game folder or the wizard's folder.
struct FolderArgument {
    std::string_view command;
    std::string_view argument;
    std::string_view use;  // what the command does there, for the refusal
};
constexpr FolderArgument kFolderArguments[] = {{"apply_outputs", "outputRoot", "write into"},
                                               {"preview_outputs", "outputRoot", "read from"}};

// The commands the page may run. The dispatcher may know more, for the command-line companion's
// user; the page is told those do not exist, so a script that took it over reaches nothing the
// window itself never needs.
constexpr std::string_view kPageCommands[] = {
    "bootstrap_runtime", "load_wizard",    "apply_outputs", "load_controls",
    "save_keybinds",     "reset_controls", "list_backups",  "restore_backup",
    "preview_outputs",   "remember_answers", "recall_answers", "load_settings",
    "save_settings",
};

bool page_may_run(std::string_view command) {
    return std::find(std::begin(kPageCommands), std::end(kPageCommands), command) !=
           std::end(kPageCommands);
}

// Why the page may not run this command with these arguments, if it may not. A folder argument of
// the wrong kind is left to the command, whose argument check refuses it before writing.
std::optional<std::string> refusal(const PageAccess& access, std::string_view command,
                                   const Json& args) {
    for (const FolderArgument& folder : kFolderArguments) {
        if (folder.command != command || !args.is_object()) {
            continue;
        }
        const auto named = args.find(std::string(folder.argument));
        if (named != args.end() && named->is_string() &&
            !access.admits_output_root(named->get_ref<const std::string&>())) {
            return std::string(command) + " may only " + std::string(folder.use) +
                   " the game folder or the wizard's folder, not " + to_compact(*named);
        }
    }
    return std::nullopt;
}

// A handler answers with the reply that settles the page's call (resolved or rejected with the
// reply's value), or refuses the call with a message, which the page receives as the rejection.
// A refusal happens before anything behind the bridge has run: a handler checks what it admits
// first and only then calls the back end or the window.
using Handler = Result<Reply> (*)(Services& services, const Json& message);
// An operation whose reply waits for the player (the folder chooser) answers through `respond`
// instead, exactly once, possibly after it has returned; a refusal it can tell at once it still
// returns, and then it must not have called `respond`.
using DeferredHandler = std::optional<std::string> (*)(Services& services, const Json& message,
                                                       const Respond& respond);

struct Operation {
    // As the page calls it: "invoke" is tunewright.invoke(), "window.setTitle" is
    // tunewright.window.setTitle(). At most one dot: the page's object has one level of groups.
    std::string_view name;
    // The method's parameters, in order; the bridge checks each before the handler runs.
    std::vector<Field> fields;
    Handler handle = nullptr;
    DeferredHandler defer = nullptr;
};

const Reply kDone{true, "null"};

std::string text_of(const Json& message, std::string_view field) {
    return message.at(std::string(field)).get<std::string>();
}

Result<Reply> run_command(Services& services, const Json& message) {
    const std::string command = text_of(message, "command");
    if (!page_may_run(command)) {
        return fail("command " + command + " not found");
    }
    const auto given = message.find("args");
    const Json args = given != message.end() ? *given : Json::object();
    if (auto refused = refusal(services.access(), command, args)) {
        return fail(*refused);
    }
    auto reply = services.dispatcher().dispatch(command, args);
    if (!reply) {
        return fail("command " + command + " not found");
    }
    return std::move(*reply);
}

// The content rules admit the wizard's folder by its real path, and can only read an address's
// text; so the page is given the file's real path: a file of the folder keeps an address inside
// it whatever link it was named through, and a link that leads out gives an address the rules
// block.
Result<Reply> join_path(Services&, const Json& message) {
    const std::string folder = text_of(message, "folder");
    const std::string relative = text_of(message, "relative");
    if (folder.find('\0') != std::string::npos || relative.find('\0') != std::string::npos) {
        return fail("joinPath cannot follow a path holding a NUL character");
    }
    const auto joined = std::filesystem::path(folder) / std::filesystem::path(relative);
    std::error_code error;
    const auto real = std::filesystem::weakly_canonical(joined, error);
    if (error) {
        return fail("joinPath could not follow " + to_compact(Json(path_text(joined))) + ": " +
                    os_error_text(error));
    }
    return Reply{true, to_compact(Json(path_text(real)))};
}

std::string refused(const std::string& message) {
    return "{\"ok\":false,\"error\":" + to_compact(Json(message)) + "}";
}

std::string encoded(const Reply& reply) {
    return std::string(reply.success ? "{\"ok\":true,\"value\":" : "{\"ok\":false,\"error\":") +
           reply.json + "}";
}

std::string quoted_path(const std::filesystem::path& path) { return to_compact(Json(path_text(path))); }

// The environment that searches as if the program had been started in `folder`, and the game
// folder it finds there; or why `folder` is no game folder, in the words the page shows.
struct FolderSwitch {
    Environment env;
    std::filesystem::path root;
};
Result<FolderSwitch> switch_to(const Environment& env, const std::filesystem::path& folder) {
    if (!exists_as_regular_file(folder / "portable.txt")) {
        return fail(quoted_path(folder) +
                    " holds no \"portable.txt\", so it is not a game folder. Choose the folder "
                    "the game is installed in, the one that holds \"portable.txt\".");
    }
    Environment next = env;
    next.working_directory = folder;
    auto root = locate_portable_root(next);
    if (!root) {
        return fail(join_lines(root.error()));
    }
    return FolderSwitch{std::move(next), std::move(*root)};
}

// A game folder found at start-up, or chosen since, is the window's for the rest of its run: the
// page may offer another only while it has none.
std::optional<std::string> has_game_folder(const Services& bridge) {
    if (const auto& folder = bridge.access().game_folder) {
        return "the window already uses the game folder " + quoted_path(*folder);
    }
    return std::nullopt;
}

// {"canChoose": whether the page may offer a game folder, "recent": the folders chosen before,
//  "refused": why the folder the program was given is no game folder, or null}.
Result<Reply> game_folder_options(Services& bridge, const Json&) {
    const bool can_choose = !has_game_folder(bridge);
    OrderedJson recent = OrderedJson::array();
    if (can_choose) {
        for (const auto& folder : bridge.recent_folders()) {
            recent.push_back(path_text(folder));
        }
    }
    const auto& refusal = bridge.start_refusal();
    return Reply{true, to_compact(OrderedJson({{"canChoose", can_choose},
                                                {"recent", std::move(recent)},
                                                {"refused", can_choose && refusal ? OrderedJson(*refusal) : OrderedJson()}}))};
}

std::optional<std::string> choose_game_folder(Services& bridge, const Json& message, const Respond& respond) {
    if (auto refusal = has_game_folder(bridge)) {
        return refusal;
    }
    bridge.window().choose_folder(
        text_of(message, "title"), bridge.recent_folders(),
        [&bridge, respond](std::optional<std::filesystem::path> chosen) {
            if (chosen) {
                bridge.use_game_folder(*chosen, respond);
            } else {
                respond(encoded(kDone));
            }
        });
    return std::nullopt;
}

// Only a folder the player chose on an earlier run: a script that took the page over cannot send
// the window to a folder of its own.
std::optional<std::string> use_recent_folder(Services& bridge, const Json& message, const Respond& respond) {
    if (auto refusal = has_game_folder(bridge)) {
        return refusal;
    }
    const std::filesystem::path named(text_of(message, "folder"));
    const auto recent = bridge.recent_folders();
    const auto listed = std::find_if(recent.begin(), recent.end(), [&](const std::filesystem::path& folder) {
        return same_folder(folder, named);
    });
    if (listed == recent.end()) {
        return quoted_path(named) + " is not among the game folders chosen before";
    }
    bridge.use_game_folder(*listed, respond);
    return std::nullopt;
}

// Every operation the page may call; anything else is refused.
const std::vector<Operation>& operations() {
    static const std::vector<Operation> table{
        {"invoke", {{"command", FieldKind::text}, {"args", FieldKind::value}}, run_command},
        {"joinPath", {{"folder", FieldKind::text}, {"relative", FieldKind::text}}, join_path},
        {"window.setTitle", {{"title", FieldKind::text}},
         [](Services& services, const Json& message) -> Result<Reply> {
             services.window().set_title(text_of(message, "title"));
             return kDone;
         }},
        {"window.setFullscreen", {{"fullscreen", FieldKind::flag}},
         [](Services& services, const Json& message) -> Result<Reply> {
             services.window().set_fullscreen(message.at("fullscreen").get<bool>());
             return kDone;
         }},
        {"window.show", {},
         [](Services& services, const Json&) -> Result<Reply> {
             services.window().show();
             return kDone;
         }},
        {"window.close", {},
         [](Services& services, const Json&) -> Result<Reply> {
             services.window().close();
             return kDone;
         }},
        {"window.reload", {},
         [](Services& services, const Json&) -> Result<Reply> {
             services.window().reload();
             return kDone;
         }},
        {"gameFolder.options", {}, game_folder_options},
        {"gameFolder.choose", {{"title", FieldKind::text}}, nullptr, choose_game_folder},
        {"gameFolder.use", {{"folder", FieldKind::text}}, nullptr, use_recent_folder},
    };
    return table;
}

const Operation* find_operation(std::string_view name) {
    const auto& table = operations();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const Operation& operation) { return operation.name == name; });
    return found == table.end() ? nullptr : &*found;
}

// Why the message does not fit the operation's fields, if it does not.
std::optional<std::string> field_problem(const Operation& operation, const Json& message) {
    for (const Field& field : operation.fields) {
        const auto found = message.find(std::string(field.name));
        const bool present = found != message.end();
        const std::string needs =
            std::string(operation.name) + " needs `" + std::string(field.name) + "` as ";
        if (field.kind == FieldKind::text && !(present && found->is_string())) {
            return needs + "a text";
        }
        if (field.kind == FieldKind::flag && !(present && found->is_boolean())) {
            return needs + "true or false";
        }
    }
    return std::nullopt;
}

// ---------- The page's side ----------

// The JavaScript expression the page sends a field as: a text, a flag, or a value ({} for none).
std::string page_argument_text(const Field& field) {
    const std::string name(field.name);
    switch (field.kind) {
        case FieldKind::text:
            return "String(" + name + ")";
        case FieldKind::flag:
            return "!!" + name;
        case FieldKind::value:
            break;
    }
    return name + " === undefined ? {} : " + name;
}

// `setTitle: (title) => call({ op: "window.setTitle", title: String(title) }),`
std::string method(const Operation& operation, std::string_view method_name, std::string_view indent) {
    std::string parameters;
    std::string fields;
    for (const Field& field : operation.fields) {
        parameters += (parameters.empty() ? "" : ", ") + std::string(field.name);
        fields += ", " + std::string(field.name) + ": " + page_argument_text(field);
    }
    return std::string(indent) + std::string(method_name) + ": (" + parameters + ") => call({ op: \"" +
           std::string(operation.name) + "\"" + fields + " }),\n";
}

// The methods of the page's bridge object, a dotted name's group as a nested frozen object.
std::string methods() {
    std::vector<std::pair<std::string_view, std::string>> groups;  // "" is the object itself
    for (const Operation& operation : operations()) {
        const auto dot = operation.name.rfind('.');
        const std::string_view group = dot == std::string_view::npos ? "" : operation.name.substr(0, dot);
        const std::string_view name = dot == std::string_view::npos ? operation.name : operation.name.substr(dot + 1);
        auto entry = std::find_if(groups.begin(), groups.end(), [&](const auto& each) { return each.first == group; });
        if (entry == groups.end()) {
            entry = groups.emplace(groups.end(), group, "");
        }
        entry->second += method(operation, name, group.empty() ? "    " : "      ");
    }
    std::string text;
    for (const auto& [group, body] : groups) {
        text += group.empty() ? body : "    " + std::string(group) + ": Object.freeze({\n" + body + "    }),\n";
    }
    return text;
}

}  // namespace

std::vector<std::string_view> bridge_operation_names() {
    std::vector<std::string_view> names;
    for (const Operation& operation : operations()) {
        names.push_back(operation.name);
    }
    return names;
}

std::string new_bridge_key() {
    std::random_device random;
    std::string key;
    static const char* const kHex = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) {
        key += kHex[random() & 0x0F];
    }
    return key;
}

std::string bridge_script(std::string_view key) {
    return std::string(R"js((() => {
  "use strict";
  const handler = window.webkit.messageHandlers.)js") +
           std::string(kBridgeName) + R"js(;
  // Taken now, before any page script runs, so that no page script can read the key on its way.
  const stringify = JSON.stringify;
  const key = ")js" + std::string(key) + R"js(";
  const call = (message) =>
    handler.postMessage(stringify({ ...message, key })).then((text) => {
      const reply = JSON.parse(text);
      if (reply.ok === true) return reply.value;
      throw reply.error;
    });
  // file:// keeps local previews off any socket; every path segment is escaped so that
  // characters such as "#", "?" or "%" in folder names cannot change the address.
  const localFileUrl = (path) =>
    "file://" + String(path).split("/").map(encodeURIComponent).join("/");
  const api = Object.freeze({
    localFileUrl,
)js" + methods() + R"js(  });
  Object.defineProperty(window, ")js" + std::string(kBridgeName) +
           R"js(", { value: api, enumerable: true });
})();
)js";
}

std::vector<std::filesystem::path> Bridge::recent_folders() const {
    return recent_file_ ? read_recent_folders(*recent_file_) : std::vector<std::filesystem::path>{};
}

void Bridge::use_game_folder(const std::filesystem::path& folder, const Respond& respond) {
    try {
        switch_game_folder(folder, respond);
    } catch (const std::exception& error) {
        respond(refused(std::string("internal error: ") + error.what()));
    } catch (...) {
        respond(refused("internal error"));
    }
}

void Bridge::start_in(const std::filesystem::path& folder) {
    if (has_game_folder(*this)) {
        return;
    }
    // A folder that cannot be used never stops the start: the window opens without it.
    try {
        auto next = switch_to(env_, folder);
        if (!next) {
            start_refusal_ = next.error();
            return;
        }
        // The page has not loaded yet: its content rules are first made from this access.
        adopt(next->env, PageAccess::find(next->env), next->root);
    } catch (const std::exception& error) {
        start_refusal_ = std::string("internal error: ") + error.what();
    }
}

void Bridge::adopt(const Environment& env, const PageAccess& access, const std::filesystem::path& root) {
    env_ = env;
    dispatcher_ = Dispatcher(env);
    access_ = access;
    start_refusal_.reset();
    // Only the next start outside a game folder misses it: never a reason to refuse this one.
    if (recent_file_) {
        if (auto kept = remember_recent_folder(*recent_file_, root); !kept) {
            std::fprintf(stderr, "tunewright: the game folder was not added to the recent ones: %s\n",
                         kept.error().c_str());
        }
    }
}

void Bridge::switch_game_folder(const std::filesystem::path& folder, const Respond& respond) {
    if (auto refusal = has_game_folder(*this)) {
        respond(refused(*refusal));
        return;
    }
    auto next = switch_to(env_, folder);
    if (!next) {
        respond(refused(next.error()));
        return;
    }
    PageAccess next_access = PageAccess::find(next->env);
    window_.limit_page_to(next_access, [this, next = *next, next_access, respond](Result<void> limited) {
        std::string answer;
        try {
            if (!limited) {
                answer = refused(limited.error());
            } else {
                adopt(next.env, next_access, next.root);
                answer = encoded(Reply{true, to_compact(Json(path_text(next.root)))});
            }
        } catch (const std::exception& error) {
            answer = refused(std::string("internal error: ") + error.what());
        } catch (...) {
            answer = refused("internal error");
        }
        respond(answer);
    });
}

void Bridge::handle(std::string_view message, const Respond& respond) noexcept {
    std::string answer;
    try {
        answer = [&]() -> std::string {
            auto parsed = parse_json(message);
            if (!parsed || !parsed->is_object()) {
                return refused("the program did not understand the request");
            }
            const Json& request = *parsed;
            const auto key = request.find("key");
            if (key == request.end() || !key->is_string() || key->get_ref<const std::string&>() != key_) {
                return refused("the request did not come from the program's page");
            }
            const auto op = request.find("op");
            const std::string name = op != request.end() && op->is_string() ? op->get<std::string>() : "";
            const Operation* operation = find_operation(name);
            if (operation == nullptr) {
                return refused("operation " + (name.empty() ? std::string("(none)") : name) + " is not allowed");
            }
            if (auto problem = field_problem(*operation, request)) {
                return refused(*problem);
            }
            if (operation->defer != nullptr) {
                auto refusal = operation->defer(*this, request, respond);
                return refusal ? refused(*refusal) : std::string();
            }
            const auto result = operation->handle(*this, request);
            return result ? encoded(*result) : refused(result.error());
        }();
    } catch (const std::exception& error) {
        answer = refused(std::string("internal error: ") + error.what());
    } catch (...) {
        answer = refused("internal error");
    }
    // Empty when a deferred operation has taken the reply over.
    if (!answer.empty()) {
        respond(answer);
    }
}

}  // namespace tunewright::shell
