/*
 * Lists and restores the backup sets of the game folder that the marker file identifies. A restore
 * reads the set, checks it, turns each kept entry into a copy back or a removal, and applies them
 * through save_changes. That call names the restored set's id, so the restore makes a backup set
 * of its own.
 */
#include "core/restore.hpp"

#include "core/save_changes.hpp"

namespace tunewright {
namespace fs = std::filesystem;

namespace {

// Backups are wanted most when the setup is broken, so only the marker file is needed to find
// the folder, not the files the other commands read.
Result<fs::path> marked_game_folder(const Environment& env) {
    auto root = locate_portable_root(env);
    if (!root) {
        std::string lines;
        // The locator's error lines are joined into one message separated by newlines, with no
        // newline before the first.
        for (const std::string& line : root.error()) {
            lines += (lines.empty() ? "" : "\n") + line;
        }
        return fail(lines);
    }
    return std::move(*root);
}

}  // namespace

Result<std::vector<BackupSet>> list_backups(const Environment& env) {
    return marked_game_folder(env).map(
        [](const fs::path& root) { return list_backup_sets(root); });
}

Result<void> restore_backup_in(const fs::path& game_folder, std::string_view id) {
    auto set = read_backup_set(game_folder, id);
    if (!set) {
        return fail(set.error());
    }
    // The set is checked before any change is built, and a failed check is returned as it came.
    if (auto ok = check_backup_set(game_folder, *set); !ok) {
        return ok;
    }
    std::vector<FileChange> changes;
    for (const BackupEntry& entry : set->files) {
        // An entry that existed before its save gets its kept copy back; a file the save created
        // is removed.
        if (entry.existed) {
            changes.push_back({.path = entry.path,
                               .kind = FileChange::Kind::copy,
                               .source = backup_copy_path(game_folder, *set, entry)});
        } else {
            changes.push_back({.path = entry.path, .kind = FileChange::Kind::remove});
        }
    }
    return save_changes(game_folder, "restore_backup", std::move(changes), set->id);
}

Result<void> restore_backup(const Environment& env, std::string_view id) {
    return marked_game_folder(env).and_then(
        [&](const fs::path& root) { return restore_backup_in(root, id); });
}

}  // namespace tunewright
