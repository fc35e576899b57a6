#include "core/wizard/apply_outputs.hpp"

#include <algorithm>
#include <map>

#include "core/wizard/answers.hpp"
#include "core/base/file_io.hpp"
#include "core/base/file_output.hpp"
#include "core/base/json_reader.hpp"
#include "core/wizard/list_edits.hpp"
#include "core/game/mod_settings.hpp"
#include "core/game/mods_file.hpp"
#include "core/wizard/mods_list.hpp"
#include "core/saving/save_changes.hpp"
#include "core/saving/save_lock.hpp"
#include "core/base/text.hpp"

namespace tunewright {
namespace {

namespace fs = std::filesystem;

// Where a dotted key path ends: the object holding the last key, and that key.
struct KeySlot {
    Json* parent;
    std::string key;
};

// Walks a key path's pieces (at least one), making the root and every step an object, whatever
// was there.
KeySlot navigate_pieces(Json& document, const std::vector<std::string>& pieces) {
    if (!document.is_object()) {
        document = Json::object();
    }
    Json* current = &document;
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        Json& child = (*current)[pieces[i]];
        if (!child.is_object()) {
            child = Json::object();
        }
        current = &child;
    }
    return KeySlot{current, pieces.back()};
}

// The pieces of the key path an operation writes at; nothing when it names no key, and the
// operation is skipped.
std::optional<std::vector<std::string>> operation_target(const WriteOp& op, OutputFileKind kind) {
    const bool written = op.path && !op.path->empty();
    std::vector<std::string> pieces = written_key_path(op, kind);
    // In a mod's settings, "storage." or a path of dots would name the storage object itself,
    // and writing there would wipe every setting of the mod; such an operation names no setting,
    // so it is skipped like any other path without a key.
    const std::size_t least = kind == OutputFileKind::ModSettings && written ? 2 : 1;
    if (pieces.size() < least) {
        return std::nullopt;
    }
    return pieces;
}

bool starts_with(const std::vector<std::string>& pieces, const std::vector<std::string>& prefix) {
    return pieces.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), pieces.begin());
}

// A file's operations applied in order. A list stays open for further edits (see ListEdits)
// until an operation could reach it: one at the list's own key path or above it, which would
// replace it, or below it, which would turn it into an object. The document ends up exactly as
// if each operation had been applied on its own.
class OperationRun {
public:
    OperationRun(Json& document, OutputFileKind kind) : document_(document), kind_(kind) {}
    OperationRun(const OperationRun&) = delete;
    OperationRun& operator=(const OperationRun&) = delete;

    void apply(const WriteOp& op) {
        const auto pieces = operation_target(op, kind_);
        if (!pieces) {
            return;
        }
        if (op.is_list_edit()) {
            if (const auto open = open_.find(*pieces); open != open_.end()) {
                open->second.apply(op);
                return;
            }
        }
        close_lists_in_reach(*pieces);
        const KeySlot slot = navigate_pieces(document_, *pieces);
        Json& value = (*slot.parent)[slot.key];
        if (op.is_list_edit()) {
            open_.emplace(*pieces, ListEdits(value)).first->second.apply(op);
        } else {
            value = convert_value(op.value, op.type);
        }
    }

    // Writes the open lists back into the document.
    void finish() {
        for (auto& [pieces, list] : open_) {
            list.write_back();
        }
        open_.clear();
    }

private:
    using Pieces = std::vector<std::string>;

    void close_lists_in_reach(const Pieces& pieces) {
        Pieces above;
        for (const std::string& piece : pieces) {
            above.push_back(piece);
            if (const auto open = open_.find(above); open != open_.end()) {
                open->second.write_back();
                open_.erase(open);
            }
        }
        // The lists below the path sort right after it.
        for (auto open = open_.lower_bound(pieces); open != open_.end() && starts_with(open->first, pieces);) {
            open->second.write_back();
            open = open_.erase(open);
        }
    }

    Json& document_;
    OutputFileKind kind_;
    std::map<Pieces, ListEdits> open_;
};

void keep_settings_keys_only(Json& document) {
    if (!document.is_object()) {
        return;
    }
    for (auto it = document.begin(); it != document.end();) {
        const std::string& key = it.key();
        if (is_settings_stamp(key) || key == "storage") {
            ++it;
        } else {
            it = document.erase(it);
        }
    }
}

// Every operation is checked before any file is touched, so a save refused for one of them
// changes nothing.
Result<void> check_operations(const std::vector<WriteOp>& ops) {
    for (const WriteOp& op : ops) {
        if (!is_safe_relative_path(op.file)) {
            return fail("File path " + in_quotes(op.file) +
                        " must be a relative path under the output folder.");
        }
        if (const std::size_t pieces = op.path ? split_key_path(*op.path).size() : 0;
            pieces > kMaxKeyPathPieces) {
            return fail("Key path for " + in_quotes(op.file) + " has " + std::to_string(pieces) +
                        " parts; at most " + std::to_string(kMaxKeyPathPieces) + " are allowed.");
        }
    }
    return {};
}

// What a save starts a file from: what an earlier file of the same save made of it (the texts
// "a.json" and "./a.json" are two files of the plan that name one target), else the disk.
Result<Json> starting_document(const fs::path& target, OutputFileKind kind, const Json* earlier) {
    if (earlier != nullptr) {
        return *earlier;
    }
    if (kind == OutputFileKind::ModSettings) {
        // A damaged settings file would otherwise block every save; the reset gives the mod
        // everything it needs, so it is rebuilt rather than reported.
        return read_mod_settings(target).value_or(Json::object());
    }
    return read_json_or_empty(target);
}

// One file of a save: its new document, made from where the save starts it and the file's
// operations, and the bytes written from it.
Result<FileChange> edit_file(const fs::path& output_root, const FileOps& file,
                             const std::string& relative, const Registry& registry,
                             const Json* earlier) {
    const OutputFileKind kind = classify_output_file(file.file);
    Json document;
    if (kind == OutputFileKind::ModsList) {
        auto rebuilt = rebuild_mods_json(output_root, file.ops);
        if (!rebuilt) {
            return fail(rebuilt.error());
        }
        document = std::move(*rebuilt);
    } else {
        auto start = starting_document(output_root / relative, kind, earlier);
        if (!start) {
            return fail(start.error());
        }
        document = std::move(*start);
        if (kind == OutputFileKind::ModSettings) {
            if (const auto mod_id = mod_id_from_config_file(file.file)) {
                if (const auto manifest = registry.find(*mod_id); manifest != registry.end()) {
                    document = reset_mod_settings(document, manifest->second);
                }
            }
        }
        OperationRun run(document, kind);
        for (const WriteOp& op : file.ops) {
            run.apply(op);
        }
        run.finish();
        if (kind == OutputFileKind::ModSettings) {
            keep_settings_keys_only(document);
        }
    }
    auto bytes = to_output_form(document);
    if (!bytes) {
        return fail(path_text(output_root / relative) + ": " + bytes.error());
    }
    return FileChange{.path = relative, .bytes = std::move(*bytes), .document = std::move(document)};
}

}  // namespace

std::string output_relative_path(const std::string& file) {
    fs::path relative;
    for (const fs::path& component : fs::path(file)) {
        if (component.native() != ".") {
            relative /= component;
        }
    }
    return relative.generic_string();
}

OutputFileKind classify_output_file(std::string_view file) {
    if (file == kModsFile) {
        return OutputFileKind::ModsList;
    }
    if (is_mod_settings_file(file)) {
        return OutputFileKind::ModSettings;
    }
    return OutputFileKind::Plain;
}

std::vector<std::string> written_key_path(const WriteOp& op, OutputFileKind kind) {
    const std::string_view path = op.path ? std::string_view(*op.path) : std::string_view();
    return split_key_path(kind == OutputFileKind::ModSettings ? settings_key_path(path)
                                                              : std::string(path));
}

std::vector<std::string> written_key_path(const WriteOp& op) {
    return written_key_path(op, classify_output_file(op.file));
}

std::vector<FileOps> group_by_file(const std::vector<WriteOp>& ops, const Registry& registry,
                                   const std::vector<std::string>& installed_mod_ids) {
    std::vector<FileOps> plan;
    std::map<std::string, std::size_t> index;
    for (const WriteOp& op : ops) {
        const auto [found, added] = index.try_emplace(op.file, plan.size());
        if (added) {
            plan.push_back({op.file, {}});
        }
        plan[found->second].ops.push_back(op);
    }
    // Every installed mod is reset even when no picked option touches it, so the result
    // depends only on the options picked now.
    for (const std::string& id : installed_mod_ids) {
        if (!registry.contains(id)) {
            continue;
        }
        std::string file = mod_settings_file(id);
        if (index.try_emplace(file, plan.size()).second) {
            plan.push_back({std::move(file), {}});
        }
    }
    std::stable_sort(plan.begin(), plan.end(),
                     [](const FileOps& a, const FileOps& b) { return a.file < b.file; });
    return plan;
}

Result<Json> read_json_or_empty(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || status.type() == fs::file_type::not_found) {
        return Json::object();
    }
    return read_json_file(path, BlankFile::empty_object);
}

Json reset_mod_settings(const Json& document, const ModManifest& manifest) {
    const Json* old = settings_storage(document);
    Json storage = old != nullptr ? *old : Json::object();
    for (const auto& [option, value] : manifest.defaults) {
        storage[option] = value;
    }
    Json reset = Json::object();
    reset["mod_id"] = manifest.id;
    reset["mod_version"] = manifest.version;
    reset["recomp_version"] = manifest.minimum_recomp_version;
    reset["storage"] = std::move(storage);
    return reset;
}

Json convert_value(const std::optional<std::string>& value,
                   const std::optional<std::string>& type) {
    const std::string text = value.value_or("");
    if (type == "bool") {
        if (text == "true" || text == "On" || text == "on") {
            return true;
        }
        if (text == "false" || text == "Off" || text == "off") {
            return false;
        }
    } else if (type == "number") {
        if (const auto integer = parse_integer(text)) {
            return json_integer(*integer);
        }
        if (const auto number = parse_finite_float(text)) {
            return *number;
        }
    }
    return text;
}

void apply_operation(Json& document, const WriteOp& op, OutputFileKind kind) {
    OperationRun run(document, kind);
    run.apply(op);
    run.finish();
}

namespace {

// The plan of a wizard save: the changes of every file group_by_file gives, in its order. Fails on
// the first operation or file that cannot be planned.
Result<std::vector<FileChange>> plan_output_files(const fs::path& output_root,
                                                  const std::vector<WriteOp>& ops,
                                                  const Registry& registry) {
    if (auto ok = check_operations(ops); !ok) {
        return fail(ok.error());
    }
    const std::vector<std::string> installed = discover_installed_mod_ids(output_root / kModsFolder);
    std::vector<FileChange> changes;
    std::map<std::string, std::size_t> latest;  // each target's latest change so far
    for (const FileOps& file : group_by_file(ops, registry, installed)) {
        const std::string relative = output_relative_path(file.file);
        const auto earlier = latest.find(relative);
        auto change = edit_file(output_root, file, relative, registry,
                                earlier == latest.end() ? nullptr : &*changes[earlier->second].document);
        if (!change) {
            return fail(change.error());
        }
        latest[relative] = changes.size();
        changes.push_back(std::move(*change));
    }
    return changes;
}

}  // namespace

Result<std::vector<FileChange>> wizard_save_changes(const fs::path& output_root,
                                                    const std::vector<WriteOp>& ops,
                                                    const Registry& registry,
                                                    const Environment& env) {
    auto changes = plan_output_files(output_root, ops, registry);
    if (!changes) {
        return fail(changes.error());
    }
    const auto kept_in = answers_folder(env);
    std::error_code error;
    if (kept_in && fs::equivalent(*kept_in, output_root, error)) {
        changes->push_back(
            FileChange{.path = std::string(kAnswersFile), .kind = FileChange::Kind::keep});
    }
    return changes;
}

Result<void> apply_outputs(const fs::path& output_root, const std::vector<WriteOp>& ops,
                           const Environment& env) {
    // The folder must exist: a save never makes the folder it was given, which a path in another
    // spelling (or a mistyped one) would otherwise turn into a new folder beside the game.
    return SaveLock::run(output_root, [&](const SaveLock& lock, const RootFolder& root) -> Result<void> {
        auto changes = wizard_save_changes(output_root, ops, load_registry(), env);
        if (!changes) {
            return fail(changes.error());
        }
        return save_changes(lock, root, "apply_outputs", std::move(*changes));
    });
}

}  // namespace tunewright
