#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/file_output.hpp"
#include "core/base/json.hpp"
#include "core/base/result.hpp"
#include "core/base/root_folder.hpp"
#include "core/saving/save_lock.hpp"

namespace tunewright {

// One file a command changes, by its path relative to the game folder ("/" between components,
// no "." or ".." components).
struct FileChange {
    // keep: the file is neither written nor removed, only kept in the backup set, so that
    // undoing the command also puts it back as it was (a file another command then rewrites).
    enum class Kind { write, copy, remove, keep };

    std::string path;
    Kind kind = Kind::write;
    std::string bytes;   // write: the new content
    // write: the document the bytes were written from, when the command made them from one, so
    // that whoever compares the content (a review) need not read the bytes back
    std::optional<Json> document;
    std::string source;  // copy: the file whose bytes become the new content, relative to the
                         // game folder, a file of the program's own (never read through a link)
};

// How a staged file is put in place; tests stand in for the rename.
using Commit = std::function<Result<void>(const StagedFile&)>;

// The first steps of every save, which the review of a save takes too, so that a review never
// promises what the save then refuses: each path taken in its normal form ("a//b.json" is
// "a/b.json"; a path that has none fails with "<path>: Invalid argument"), the last change to a
// path counting in the place of the first, kept files after the others, and every target checked
// beneath the root (check_replaceable) in that order, the first refusal being the failure. Kept
// files alone change nothing and are not checked.
Result<std::vector<FileChange>> check_changes(const RootFolder& root,
                                              std::vector<FileChange> changes);

// Every change of a command, all or none, after a backup set of what the files held. The caller
// holds the game folder's save lock for its whole run; every path is opened beneath the game
// folder without following a link (see RootFolder).
// 1. every target is checked (check_changes: a link in its place or on the way, or a folder in its
//    place, fails here, changing nothing);
// 2. the backup set is made and flushed (a failure to make it changes nothing);
// 3. every new file is written under its temporary name and flushed (a failure removes them all
//    and leaves every target as it was; the set records "failed", or is removed when even that
//    cannot be written, so that no save that changed nothing looks interrupted);
// 4. the temporary files are renamed into place, and removed files deleted, one after another; a
//    failure here puts back every file already replaced from the set ("rolled back");
// 5. each folder that received a file is flushed once (new folders were flushed into their
//    parents when they were made), the set records "complete", and sets beyond what is kept are
//    removed (never this one).
// A failure answers with the message of what failed, as writing that file alone would have.
// No change at all (kept files alone) makes no set.
Result<void> save_changes(const SaveLock& lock, const RootFolder& game_folder,
                          std::string_view command,
                          std::vector<FileChange> changes,
                          const std::optional<std::string>& restores = std::nullopt,
                          const Commit& commit = commit_staged);

}  // namespace tunewright
