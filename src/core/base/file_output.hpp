#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.hpp"
#include "core/base/root_folder.hpp"

namespace tunewright {

// A file named by a wizard must stay inside the folder it is resolved against: not empty, not
// starting with "/" or "\", no ":" anywhere (drive letters, streams), no ".." component, and no
// control character (a NUL would cut the path short where the operating system reads it).
bool is_safe_relative_path(std::string_view text);

// New bytes for a target, written and flushed under the target's temporary name in the target's
// folder and not yet renamed into place.
struct StagedFile {
    OpenFolder folder;
    std::string name;            // the target's, in the folder
    // The target's name with its extension replaced by "tmp" (controls.json gives controls.tmp);
    // a name without an extension, or one whose extension is already "tmp", gets ".tmp" appended.
    std::string temporary_name;

    std::filesystem::path target() const { return folder.path / name; }
    std::filesystem::path temporary() const { return folder.path / temporary_name; }
};

// Whether a file below the root may be replaced: it does not exist yet, or it is a regular file.
// A symbolic link on the way is refused ("<link>: is a symbolic link; Tunewright does not write
// through links ..."), as is the file itself being one ("<path>: is a symbolic link; only regular
// files are replaced ..."); a folder in its place fails with the system's "Is a directory".
// Folders on the way that do not exist yet are fine: staging creates them.
Result<void> check_replaceable(const RootFolder& root, std::string_view relative);

// The folder a file below the root goes in, opened beneath the root; missing folders are created
// (and flushed into their parents). Errors name the link on the way, or the file with the
// system's reason.
Result<OpenFolder> open_parent(const RootFolder& root, std::string_view relative);

// Writes the temporary file of a target in its folder: removes whatever stands at the temporary
// name (a link there is removed, never followed), creates the file exclusively, writes and
// flushes the bytes and gives it the target's permission bits when the target exists. A target
// that is a symbolic link is refused: replacing it would either write wherever it points,
// possibly outside the game folder, or silently turn the link into a file.
// Errors name the target (a link) or the temporary file (writing), then ": " and the reason;
// nothing is left at the temporary name after a failure.
Result<StagedFile> stage_file(const OpenFolder& folder, std::string_view name,
                              std::string_view bytes);

// The same, with the bytes of an open file, copied piece by piece (a kept copy of a file of any
// size or encoding, put back byte for byte). A failure to read the source names `source_path`.
Result<StagedFile> stage_copy(const OpenFolder& folder, std::string_view name, const Fd& source,
                              const std::filesystem::path& source_path);

// The bytes of an open file, any size, read piece by piece; `piece` is called for each. A
// failure to read names `path`.
Result<void> read_pieces(const Fd& file, const std::filesystem::path& path,
                         const std::function<Result<void>(std::string_view)>& piece);

// Writes everything to an open file; the error is the system's text.
Result<void> write_all(int fd, std::string_view bytes);

// Renames a staged file onto its target. On failure the temporary file is removed and the
// error is the target, ": " and the system's error text.
Result<void> commit_staged(const StagedFile& staged);

// Removes a staged file that will not be committed.
void discard_staged(const StagedFile& staged);

// Removes a file from its folder; one that is already gone is no failure.
Result<void> remove_file(const OpenFolder& folder, std::string_view name);

// Replaces a file below the root whole: stage_file, then the rename, then the folder is flushed, so a reader sees the old or the new content
// and never a torn file, and a completed write survives a power cut.
Result<void> atomic_write(const RootFolder& root, std::string_view relative,
                          std::string_view bytes);

// The same in a folder already open.
Result<void> atomic_write_in(const OpenFolder& folder, std::string_view name,
                             std::string_view bytes);

}  // namespace tunewright
