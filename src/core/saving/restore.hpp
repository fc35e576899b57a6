#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "core/saving/backups.hpp"
#include "core/game/game_folder.hpp"
#include "core/base/result.hpp"

namespace tunewright {

// The list_backups command: the game folder's backup sets, newest first.
Result<std::vector<BackupSet>> list_backups(const Environment& env);

// Puts every file of a set back to the bytes it kept, and removes the files that did not exist
// before, all or none, after a backup set of its own (so a restore can be undone too). A set
// that names a file outside the game folder, or whose copies changed since, is refused and
// nothing is changed.
Result<void> restore_backup_in(const std::filesystem::path& game_folder, std::string_view id);

// The restore_backup command: finds the game folder, then restores there.
Result<void> restore_backup(const Environment& env, std::string_view id);

}  // namespace tunewright
