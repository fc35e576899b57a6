#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/json.hpp"
#include "core/game/game_folder.hpp"
#include "core/game/mod_settings.hpp"
#include "core/game/registry.hpp"
#include "core/base/result.hpp"
#include "core/saving/save_changes.hpp"
#include "core/wizard/write_op.hpp"

namespace tunewright {

// What a file text names, judged with "\" read as "/": the enable list is rebuilt rather than
// edited, a mod's settings file is reset to its defaults first, anything else is edited as is.
enum class OutputFileKind { ModsList, ModSettings, Plain };

OutputFileKind classify_output_file(std::string_view file);

// The pieces of the key path a write sets, as the writer walks them: in a mod's settings under
// "storage." (a path not written so goes there), empty pieces skipped ("a..b" is "a", "b").
std::vector<std::string> written_key_path(const WriteOp& op, OutputFileKind kind);
std::vector<std::string> written_key_path(const WriteOp& op);

// One target file of a save and its operations in the order in which they came.
struct FileOps {
    std::string file;  // the text as the wizard gave it
    std::vector<WriteOp> ops;

    bool operator==(const FileOps&) const = default;
};

// Groups the operations by file text, compared byte for byte (so "a.json" and "./a.json" are
// two files), adds the settings file of every installed mod the registry knows, and sorts the
// files by their bytes: the order in which they are written.
std::vector<FileOps> group_by_file(const std::vector<WriteOp>& ops, const Registry& registry,
                                   const std::vector<std::string>& installed_mod_ids);

// A missing file, or one holding nothing but white space, is an empty object. Errors are
// "<path>: <reason>".
Result<Json> read_json_or_empty(const std::filesystem::path& path);

// The settings document of a mod as its manifest starts it: the three identity keys from the
// manifest and the old storage with every default put back; stored keys the manifest does not
// list survive, every other top-level key is dropped.
Json reset_mod_settings(const Json& document, const ModManifest& manifest);

// The JSON value a set operation writes: "bool" and "number" texts become booleans and numbers
// when they read as such; everything else is written as the text itself.
Json convert_value(const std::optional<std::string>& value, const std::optional<std::string>& type);

// Applies one set or list-edit operation to a document of the given kind. Operations on a
// mod's settings file always land inside its "storage" object.
void apply_operation(Json& document, const WriteOp& op, OutputFileKind kind);

// A file text as the path it names relative to the output folder: its components joined by "/",
// "." steps left out ("./a/./b.json" names "a/b.json").
std::string output_relative_path(const std::string& file);

// Every change of a wizard save into `output_root`, reading the files it starts from and writing
// nothing. Its plan: every operation checked, then each file of group_by_file reset, edited and
// written out, a change relative to the output folder carrying the document its bytes were
// written from (a target named by two file texts has a change for each, the later starting from
// the earlier; check_changes says which counts). Then, when that folder is the one the wizard's
// answers are kept in (answers_folder, which `env` finds), the answers kept as they are
// (FileChange::Kind::keep): the page keeps the answers right after a save, so undoing the save
// puts them back too. Without an environment (an empty one) no answers are kept. What
// apply_outputs saves and preview_outputs reviews; fails on the first operation or file that
// cannot be planned.
Result<std::vector<FileChange>> wizard_save_changes(const std::filesystem::path& output_root,
                                                    const std::vector<WriteOp>& ops,
                                                    const Registry& registry,
                                                    const Environment& env);

// The back end of a wizard save: every change of wizard_save_changes, all or none, after a backup
// set of the output folder's files (see save_changes).
Result<void> apply_outputs(const std::filesystem::path& output_root,
                           const std::vector<WriteOp>& ops, const Environment& env = {});

}  // namespace tunewright
