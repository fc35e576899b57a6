#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/base/result.hpp"

namespace tunewright::shell {

// The game folders a player chose in the window, newest first, kept so that the next start
// outside a game folder offers them before the folder chooser. The only file of the program's
// own; it is a convenience, so nothing about it may ever stop a start.
inline constexpr std::size_t kMaxRecentFolders = 5;

// Where the list is kept, by the XDG rules: $XDG_CONFIG_HOME/tunewright/recent-folders.json, or
// ~/.config/tunewright/recent-folders.json when XDG_CONFIG_HOME is unset, empty or relative
// (the rules say to ignore a relative one). Nothing when neither gives an absolute folder.
std::optional<std::filesystem::path> recent_folders_file(const char* xdg_config_home,
                                                         const char* home);

// The same from this process's environment.
std::optional<std::filesystem::path> recent_folders_file_from_env();

// The folders the file lists that are still game folders (a folder holding portable.txt), newest
// first. A missing file, one that cannot be read, and a damaged one (not JSON, or not the shape
// this program writes) all read as no folders.
std::vector<std::filesystem::path> read_recent_folders(const std::filesystem::path& file);

// Puts `folder` first in the list (once), keeps the newest kMaxRecentFolders that are still game
// folders, and replaces the file whole (its folder made if need be), so that a crash leaves the
// old list or the new one, never half of either. A damaged file is replaced.
Result<void> remember_recent_folder(const std::filesystem::path& file,
                                    const std::filesystem::path& folder);

}  // namespace tunewright::shell
