/*
 * Serves the page's commands: each handler reads its named arguments from a JSON node, calls one
 * back-end operation with the environment, and turns the outcome into a Reply holding compact JSON
 * text. take_argument finds a key, converts it with the matching read_value overload, and wraps
 * any fault as "invalid args `key` for command `name`: reason". The kCommands table pairs each
 * name with its handler and with whether its failures are a {"errors": [...]} report or one text.
 * Dispatcher::run looks a name up in that table, builds the arguments only once it matches, and
 * catches anything thrown so every known command yields exactly one reply.
 */
#include "core/commands.hpp"

#include <exception>
#include <filesystem>

#include "core/wizard/apply_outputs.hpp"
#include "core/game/bootstrap.hpp"
#include "core/game/mod_options.hpp"
#include "core/game/mod_settings.hpp"
#include "core/game/registry.hpp"
#include "core/saving/settings.hpp"
#include "core/controls/controls_files.hpp"
#include "core/controls/controls_save.hpp"
#include "core/wizard/answers.hpp"
#include "core/controls/controls_view.hpp"
#include "core/base/json_reader.hpp"
#include "core/base/json_record.hpp"
#include "core/saving/restore.hpp"
#include "core/wizard/review.hpp"
#include "core/base/text.hpp"
#include "core/lint/wizard_lint.hpp"
#include "core/wizard/wizard_load.hpp"
#include "core/wizard/wizard_writes.hpp"
#include "core/wizard/write_op.hpp"

namespace tunewright {
namespace {

using Handler = Reply (*)(const JsonNode& args, const Environment& env);

// The argument kinds of the commands beyond the records: a folder and the page's bindings.
Result<void> read_value(const JsonNode& node, std::filesystem::path& out) {
    // The folder is read as a string first, so a non-string argument fails with the string
    // reader's own message.
    std::string text;
    if (auto ok = read_value(node, text); !ok) {
        return ok;
    }
    // An empty text would mean the working directory, and a NUL would cut the path short where
    // the operating system reads it: neither names the folder the caller meant.
    if (text.empty() || text.find('\0') != std::string::npos) {
        return fault_at(node,
                        "invalid value: " + describe_value(node) + ", expected a folder path");
    }
    out = std::filesystem::path(text);
    return {};
}

// The page's bindings: every key must be a slot number.
Result<void> read_value(const JsonNode& node, SlotBindings& out) {
    // Unlike the saved-bindings reader, a key that is no slot number returns a failure rather than
    // nothing, so it refuses the whole bindings argument.
    return read_map(node, out, [](const std::string& key) -> Result<std::optional<std::uint32_t>> {
        if (const auto slot = parse_decimal_u32(key)) {
            return slot;
        }
        return fail("invalid key: string " + to_compact(Json(key)) +
                    ", expected a slot number written in decimal");
    });
}

// Takes one argument from the arguments object and converts it. The error is the whole reply
// text: "invalid args `{key}` for command `{command}`: {reason}", where a reason about a value
// inside the argument starts with the value's place ("ops[3]: missing field `file`").
template <class T>
Result<T> take_argument(const JsonNode& args, std::string_view command, std::string_view key) {
    const auto failure = [&](const std::string& reason) {
        return fail("invalid args `" + std::string(key) + "` for command `" +
                    std::string(command) + "`: " + reason);
    };
    const JsonNode* found = nullptr;
    for (const JsonMember& member : args.members()) {
        if (member.key == key) {
            found = &member.value;  // a key given twice counts with its later value
        }
    }
    // Arguments that are not an object read the same as a missing key: for preview_outputs given
    // [], the reply is "invalid args `outputRoot` for command `preview_outputs`: command
    // preview_outputs missing required key outputRoot".
    if (args.kind != JsonNode::Kind::Object || found == nullptr) {
        return failure("command " + std::string(command) + " missing required key " +
                       std::string(key));
    }
    // The value starts default-constructed and read_value fills it in place.
    T value{};
    if (auto ok = read_value(*found, value); !ok) {
        // A fault inside the argument starts with its place below it: the argument's name leads.
        return failure(starts_with_place(ok.error()) ? std::string(key) + ok.error() : ok.error());
    }
    return value;
}

Reply success(const OrderedJson& value) {
    return {true, to_compact(value)};
}

// load_wizard and bootstrap_runtime fail with every message found, as {"errors": [...]}.
Reply failure(const ErrorList& errors) {
    OrderedJson report = OrderedJson::object();
    report["errors"] = errors;
    return {false, to_compact(report)};
}

// The other commands fail with one text.
Reply failure(const std::string& message) {
    return {false, to_compact(OrderedJson(message))};
}

// Takes no arguments; whatever the page sends is ignored.
Reply handle_bootstrap_runtime(const JsonNode&, const Environment& env) {
    auto result = bootstrap_runtime(env);
    if (!result) {
        return failure(result.error());
    }
    return success(to_ordered_json(*result));
}

Reply handle_load_wizard(const JsonNode&, const Environment& env) {
    auto result = load_wizard(env);
    if (!result) {
        return failure(result.error());
    }
    return success(to_ordered_json(*result));
}

// outputRoot is read before ops, so when both are wrong only the outputRoot fault is reported.
Reply handle_preview_outputs(const JsonNode& args, const Environment& env) {
    const auto output_root =
        take_argument<std::filesystem::path>(args, "preview_outputs", "outputRoot");
    if (!output_root) {
        return failure(output_root.error());
    }
    const auto ops = take_argument<std::vector<WriteOp>>(args, "preview_outputs", "ops");
    if (!ops) {
        return failure(ops.error());
    }
    const auto reviews = preview_outputs(*output_root, *ops, env);
    if (!reviews) {
        return failure(reviews.error());
    }
    // The reviews keep the order preview_outputs returned them in.
    OrderedJson list = OrderedJson::array();
    for (const FileReview& review : *reviews) {
        list.push_back(to_ordered_json(review));
    }
    return success(list);
}

Reply handle_remember_answers(const JsonNode& args, const Environment& env) {
    const auto answers = take_argument<Answers>(args, "remember_answers", "answers");
    if (!answers) {
        return failure(answers.error());
    }
    if (auto ok = remember_answers(env, *answers); !ok) {
        return failure(ok.error());
    }
    // A bare success carries JSON null, so the reply text is "null".
    return success(OrderedJson());
}

Reply handle_recall_answers(const JsonNode&, const Environment& env) {
    return success(to_ordered_json(recall_answers(env)));
}

Reply handle_lint_wizard(const JsonNode&, const Environment& env) {
    auto result = lint_wizard(env);
    if (!result) {
        return failure(result.error());
    }
    Reply reply = success(to_ordered_json(*result));
    // The reply stays a success even when the findings include errors; only this flag tells the
    // two apart.
    reply.reports_errors = has_errors(*result);
    return reply;
}

// The answers as picks, through the wizard the window would load; every failure is a list, as
// load_wizard's, so a loading fault reads the same from both.
Reply handle_wizard_writes(const JsonNode& args, const Environment& env) {
    const auto answers = take_argument<Answers>(args, "wizard_writes", "answers");
    if (!answers) {
        // An argument fault is wrapped in a one-element list so this command's failures always
        // have the report form its table entry promises.
        return failure(ErrorList{answers.error()});
    }
    const auto wizard = load_wizard(env);
    if (!wizard) {
        return failure(wizard.error());
    }
    const WizardWrites writes = writes_for_answers(*wizard, *answers);
    OrderedJson chosen = OrderedJson::object();
    // The chosen options go out as one object, step to option, in the order writes.answers yields
    // them.
    for (const auto& [step, option] : writes.answers) {
        append_new_member(chosen, step, option);
    }
    OrderedJson ops = OrderedJson::array();
    for (const WriteOp& op : writes.ops) {
        ops.push_back(to_ordered_json(op));
    }
    OrderedJson reply = OrderedJson::object();
    append_new_member(reply, "answers", std::move(chosen));
    append_new_member(reply, "ops", std::move(ops));
    return success(reply);
}

// The built-in manifests alone: no game folder is searched, so an author may run it anywhere.
Reply handle_list_mod_options(const JsonNode&, const Environment&) {
    // The environment is unused, as no game folder is needed.
    return success(mod_options_json(load_registry()));
}

Reply handle_apply_outputs(const JsonNode& args, const Environment& env) {
    const auto output_root =
        take_argument<std::filesystem::path>(args, "apply_outputs", "outputRoot");
    if (!output_root) {
        return failure(output_root.error());
    }
    const auto ops = take_argument<std::vector<WriteOp>>(args, "apply_outputs", "ops");
    if (!ops) {
        return failure(ops.error());
    }
    if (auto ok = apply_outputs(*output_root, *ops, env); !ok) {
        return failure(ok.error());
    }
    return success(OrderedJson());
}

Reply handle_load_controls(const JsonNode&, const Environment& env) {
    auto result = load_controls_view(env);
    if (!result) {
        return failure(result.error());
    }
    return success(to_ordered_json(*result));
}

Reply handle_save_keybinds(const JsonNode& args, const Environment& env) {
    const auto bindings = take_argument<SlotBindings>(args, "save_keybinds", "bindings");
    if (!bindings) {
        return failure(bindings.error());
    }
    if (auto ok = save_keybinds(env, *bindings); !ok) {
        return failure(ok.error());
    }
    return success(OrderedJson());
}

Reply handle_reset_controls(const JsonNode&, const Environment& env) {
    if (auto ok = reset_controls(env); !ok) {
        return failure(ok.error());
    }
    return success(OrderedJson());
}

// What a kept file is to a player, beside its path: "mod_settings" (with the mod's display name
// in `mod`), "mods_list", "keybinds", "controls" or "plain".
void describe_kept_file(OrderedJson& file, const Registry& registry) {
    const std::string path = file["path"].get<std::string>();
    std::string kind = "plain";
    // mod stays null for every kind except a mod's settings file whose id can be read from its
    // path.
    OrderedJson mod(nullptr);
    switch (classify_output_file(path)) {
        case OutputFileKind::ModSettings: {
            kind = "mod_settings";
            if (const auto id = mod_id_from_config_file(path)) {
                const auto manifest = registry.find(*id);
                // An id with no manifest in the registry is shown as the bare id rather than
                // dropped.
                mod = manifest == registry.end() ? *id : manifest->second.display_name;
            }
            break;
        }
        case OutputFileKind::ModsList:
            kind = "mods_list";
            break;
        case OutputFileKind::Plain:
            // Only an exact match on the whole relative path counts: "controls.json" gives
            // "controls", any other plain path stays "plain".
            if (path == kKeybindsFile) kind = "keybinds";
            if (path == kControlsFile) kind = "controls";
            break;
    }
    file["kind"] = kind;
    file["mod"] = std::move(mod);
}

Reply handle_list_backups(const JsonNode&, const Environment& env) {
    auto sets = list_backups(env);
    if (!sets) {
        return failure(sets.error());
    }
    // The registry is loaded once and shared by every file of every set.
    const Registry registry = load_registry();
    OrderedJson list = OrderedJson::array();
    for (const BackupSet& set : *sets) {
        OrderedJson item = to_ordered_json(set);
        // Each file object of the set is edited in place, gaining `kind` and `mod` beside its
        // `path`.
        for (OrderedJson& file : item["files"]) {
            describe_kept_file(file, registry);
        }
        list.push_back(std::move(item));
    }
    return success(list);
}

Reply handle_restore_backup(const JsonNode& args, const Environment& env) {
    const auto id = take_argument<std::string>(args, "restore_backup", "id");
    if (!id) {
        return failure(id.error());
    }
    if (auto ok = restore_backup(env, *id); !ok) {
        return failure(ok.error());
    }
    return success(OrderedJson());
}

Reply handle_load_settings(const JsonNode&, const Environment& env) {
    return success(settings_reply(load_settings(env), system_languages(env.locale)));
}

Reply handle_save_settings(const JsonNode& args, const Environment& env) {
    // The change is read straight from the whole arguments object rather than through
    // take_argument, so its fault text is passed on without the "invalid args" wrapping.
    const auto change = read_settings_change(args);
    if (!change) {
        return failure(change.error());
    }
    if (auto ok = save_settings(env, *change); !ok) {
        return failure(ok.error());
    }
    OrderedJson reply = OrderedJson::object();
    // This command answers {"ok":true} where the other saving commands answer null.
    append_new_member(reply, "ok", true);
    return success(reply);
}

// One served command: the name matched whole against the request, its handler, and the shape its
// failures take.
struct Command {
    std::string_view name;
    Handler handler;
    bool fails_with_report;  // {"errors": [...]} rather than one text
};

// The order here is the order command_names lists; run takes the first entry whose name matches.
const Command kCommands[] = {
    {"bootstrap_runtime", handle_bootstrap_runtime, true},
    {"apply_outputs", handle_apply_outputs, false},
    {"load_wizard", handle_load_wizard, true},
    {"load_controls", handle_load_controls, false},
    {"save_keybinds", handle_save_keybinds, false},
    {"reset_controls", handle_reset_controls, false},
    {"list_backups", handle_list_backups, false},
    {"restore_backup", handle_restore_backup, false},
    {"preview_outputs", handle_preview_outputs, false},
    {"remember_answers", handle_remember_answers, false},
    {"recall_answers", handle_recall_answers, false},
    {"lint_wizard", handle_lint_wizard, true},
    {"list_mod_options", handle_list_mod_options, false},
    {"wizard_writes", handle_wizard_writes, true},
    {"load_settings", handle_load_settings, false},
    {"save_settings", handle_save_settings, false},
};

}  // namespace

const std::vector<std::string_view>& Dispatcher::command_names() {
    // The list is built once, on the first call, and the same vector is returned to every caller
    // after.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list;
        for (const Command& command : kCommands) {
            list.push_back(command.name);
        }
        return list;
    }();
    return names;
}

template <class Arguments>
std::optional<Reply> Dispatcher::run(std::string_view command, const Arguments& arguments) const {
    // A plain linear scan; with sixteen entries no index is kept.
    for (const Command& entry : kCommands) {
        if (entry.name != command) {
            continue;
        }
        // Handlers report failures as values; this only guards against the unexpected (memory
        // exhaustion, a library throwing) so that nothing escapes into the front end.
        std::string message;
        try {
            // arguments() runs inside the try, so a failure while building the argument node
            // becomes an internal-error reply too.
            return entry.handler(arguments(), env_);
        } catch (const std::exception& error) {
            message = "internal error in command `" + std::string(command) + "`: " + error.what();
        } catch (...) {
            message = "internal error in command `" + std::string(command) + "`";
        }
        // An internal error takes the same shape as the command's ordinary failures, so a
        // report-style command still answers with a list.
        return entry.fails_with_report ? failure(ErrorList{message}) : failure(message);
    }
    // Only an unknown name reaches here; every known name has returned above.
    return std::nullopt;
}

std::optional<Reply> Dispatcher::dispatch(std::string_view command, const JsonNode& args) const {
    // The node is handed through by reference, with no conversion.
    return run(command, [&]() -> const JsonNode& { return args; });
}

std::optional<Reply> Dispatcher::dispatch(std::string_view command, const Json& args) const {
    // The node lives in this frame so the reference the lambda returns stays valid for the whole
    // handler call.
    JsonNode node;
    // to_node runs only after the name has matched, and inside run's try, so an unknown command
    // costs no conversion.
    return run(command, [&]() -> const JsonNode& { return node = to_node(args); });
}

}  // namespace tunewright
