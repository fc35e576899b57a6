/*
 * Runs the two backup commands in the game folder that locate_portable_root finds. list_backups
 * reads the sets there. restore_backup_in, inside the save lock's callback, reads and checks one
 * set and saves its entries back through save_changes, which makes a set of its own first.
 */
#include "core/saving/restore.hpp"

#include "core/saving/save_changes.hpp"
#include "core/saving/save_lock.hpp"

namespace tunewright {
namespace fs = std::filesystem;

Result<std::vector<BackupSet>> list_backups(const Environment& env) {
    return locate_portable_root(env).map_error(join_lines).and_then(
        [](const fs::path& folder) -> Result<std::vector<BackupSet>> {
            return RootFolder::open(folder).map(
                [](const RootFolder& root) { return list_backup_sets(root); });
        });
}

Result<void> restore_backup_in(const fs::path& game_folder, std::string_view id) {
    return SaveLock::run(game_folder, [&](const SaveLock& lock, const RootFolder& root) -> Result<void> {
        auto set = read_backup_set(root, id);
        if (!set) {
            return fail(set.error());
        }
        // The check runs before any change is built, so a refused set changes nothing.
        if (auto ok = check_backup_set(root, *set); !ok) {
            return ok;
        }
        std::vector<FileChange> changes;
        for (const BackupEntry& entry : set->files) {
            // An entry that existed becomes a copy from its kept file; one that did not becomes a
            // removal.
            if (entry.existed) {
                changes.push_back({.path = entry.path,
                                   .kind = FileChange::Kind::copy,
                                   .source = backup_copy_path(*set, entry)});
            } else {
                changes.push_back({.path = entry.path, .kind = FileChange::Kind::remove});
            }
        }
        // The restored set's id goes in as restores, so the new set records which set it put back.
        return save_changes(lock, root, "restore_backup", std::move(changes), set->id);
    });
}

Result<void> restore_backup(const Environment& env, std::string_view id) {
    return locate_portable_root(env).map_error(join_lines).and_then(
        [&](const fs::path& root) { return restore_backup_in(root, id); });
}

}  // namespace tunewright
