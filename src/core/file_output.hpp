#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "core/result.hpp"

namespace tunewright {

// A file named by a wizard must stay inside the folder it is resolved against: not empty, not
// starting with "/" or "\", no ":" anywhere (drive letters, streams), no ".." component, and no
// control character (a NUL would cut the path short where the operating system reads it).
bool is_safe_relative_path(std::string_view text);

// The temporary file beside a target: its extension replaced by "tmp" (controls.json gives
// controls.tmp); a name without an extension, or one whose extension is already "tmp", gets
// ".tmp" appended.
std::filesystem::path temporary_path_for(const std::filesystem::path& target);

// New bytes for a target, written and flushed under the target's temporary name and not yet
// renamed into place.
struct StagedFile {
    std::filesystem::path target;
    std::filesystem::path temporary;
};

// Whether a target may be replaced: it does not exist yet, or it is a regular file. A symbolic
// link is refused ("<path>: is a symbolic link; ..."), a folder with the system's "Is a directory".
Result<void> check_replaceable(const std::filesystem::path& target);

// Writes the temporary file of a target: creates missing parent folders, removes whatever stands
// at the temporary name (a link there is removed, never followed), creates the file exclusively,
// writes and flushes the bytes and gives it the target's permission bits when the target exists.
// A target that is a symbolic link is refused: replacing it would either write wherever it
// points, possibly outside the game folder, or silently turn the link into a file.
// Errors name the target (folder creation, a link) or the temporary file (writing), then ": "
// and the reason; nothing is left at the temporary name after a failure.
Result<StagedFile> stage_file(const std::filesystem::path& target, std::string_view bytes);

// The same, with the bytes of another file, copied piece by piece (a kept copy of a file of any
// size or encoding, put back byte for byte). A failure to read the source names the source.
Result<StagedFile> stage_copy(const std::filesystem::path& target,
                              const std::filesystem::path& source);

// The bytes, any size, read piece by piece; `piece` is called for each.
Result<void> read_pieces(const std::filesystem::path& path,
                         const std::function<Result<void>(std::string_view)>& piece);

// Writes everything to an open file (and flushes it to stable storage); the error is the
// system's text.
Result<void> write_all(int fd, std::string_view bytes);
Result<void> write_all_and_sync(int fd, std::string_view bytes);

// Renames a staged file onto its target. On failure the temporary file is removed and the
// error is the target, ": " and the system's error text.
Result<void> commit_staged(const StagedFile& staged);

// Removes a staged file that will not be committed.
void discard_staged(const StagedFile& staged);

// Makes renames in a folder durable. Best effort: not every file system supports it.
void sync_folder(const std::filesystem::path& folder);

// Replaces the target whole: stage_file, then the rename, then the folder is flushed, so a
// reader sees the old or the new content and never a torn file, and a completed write survives
// a power cut.
Result<void> atomic_write(const std::filesystem::path& target, std::string_view bytes);

}  // namespace tunewright
