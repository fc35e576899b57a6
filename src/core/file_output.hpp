#pragma once

#include <filesystem>
#include <string_view>

#include "core/result.hpp"

namespace tunewright {

// A file named by a wizard must stay inside the folder it is resolved against: not empty, not
// starting with "/" or "\", no ":" anywhere (drive letters, streams), no ".." component.
bool is_safe_relative_path(std::string_view text);

// The temporary file beside a target: its extension replaced by "tmp" (controls.json gives
// controls.tmp); a name without an extension, or one whose extension is already "tmp", gets
// ".tmp" appended.
std::filesystem::path temporary_path_for(const std::filesystem::path& target);

// Replaces the target whole: creates missing parent folders, writes the bytes to the temporary
// file, flushes them to stable storage and renames the temporary file onto the target, so a
// reader sees the old or the new content and never a torn file. Errors name the target (folder
// creation, rename) or the temporary file (writing), then ": " and the system's error text.
Result<void> atomic_write(const std::filesystem::path& target, std::string_view bytes);

}  // namespace tunewright
