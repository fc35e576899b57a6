#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/json.hpp"
#include "core/base/result.hpp"
#include "core/base/root_folder.hpp"

namespace tunewright {

// Before a command replaces, creates or removes files in the game folder it keeps what they held
// in a backup set: a folder of quickforge/backups/ named by the time it was made (so names sort
// by time), holding a copy of every file that existed and a manifest.json that says which command
// made it, when, and for each file its game-folder-relative path, whether it existed, its size
// and the SHA-256 of its bytes. When the command ends, the manifest records how: "complete",
// "failed" (with the message) or "rolled back"; a set without an outcome is a save that was
// interrupted (killed, a crash, a power cut).

inline constexpr std::string_view kBackupsFolder = "quickforge/backups";

// The newest sets kept after a successful command, and the most their copies may take together
// (the newest set is always kept, whatever its size).
inline constexpr std::size_t kKeptBackupSets = 20;
inline constexpr std::uint64_t kKeptBackupBytes = 100ull * 1024 * 1024;

struct BackupEntry {
    std::string path;  // relative to the game folder, "/" between components
    bool existed = false;
    std::uint64_t size = 0;
    std::string sha256;  // of the previous bytes; empty when the file did not exist
    std::string copy;    // the copy's name in the set's folder; empty when it did not exist

    bool operator==(const BackupEntry&) const = default;
};

struct BackupSet {
    std::string id;  // the set's folder name
    std::string command;
    std::string created;  // UTC, "2026-12-15T14:02:33Z"
    std::vector<BackupEntry> files;
    std::optional<std::string> outcome;  // "complete", "failed", "rolled back"; none: interrupted
    std::optional<std::string> message;  // why it failed or was rolled back
    std::optional<std::string> restores;  // the set that a restore put back
};

// Copies every file of `paths` (relative to the root, as save_changes checked them) that exists
// into a new set and writes its manifest, all flushed to stable storage before it returns, so
// that no target is touched before its copy is safe. The set's id is later than every set's
// already there, even when the clock has gone back. Fails, leaving no set behind, with "Could
// not keep a backup before saving: <path>: <reason>".
Result<BackupSet> make_backup_set(const RootFolder& root, std::string_view command,
                                  const std::vector<std::string>& paths,
                                  const std::optional<std::string>& restores);

// Writes the outcome into the set's manifest (replaced atomically, flushed).
Result<void> record_outcome(const RootFolder& root, BackupSet& set, std::string outcome,
                            std::optional<std::string> message);

// Removes a set: its copies, then its manifest, then its folder when nothing else is left in it.
void remove_backup_set(const RootFolder& root, const BackupSet& set);

// Every set with a readable manifest, newest first.
std::vector<BackupSet> list_backup_sets(const RootFolder& root);

// One set by its id; fails when there is no such set or its manifest cannot be read.
Result<BackupSet> read_backup_set(const RootFolder& root, std::string_view id);

// Refuses a set that names a file outside the game folder or in another spelling than this
// program writes ("a//b.json", "./a.json"), a file of the program's own (the marker file, the
// backups), one file twice, or whose copies are not what the manifest says they
// were (changed since, or missing).
Result<void> check_backup_set(const RootFolder& root, const BackupSet& set);

// The copy of one entry, relative to the root.
std::string backup_copy_path(const BackupSet& set, const BackupEntry& entry);

// Removes the sets beyond the newest kKeptBackupSets, then the oldest while their copies take more
// than kKeptBackupBytes. Only folders it can tell are sets it made are touched (a set's name, a
// readable manifest), and of them only the files the manifest names; nothing is followed through
// a link. The newest set and the set `made` (the one the command just made) are always kept.
void prune_backup_sets(const RootFolder& root, std::string_view made);

// The form list_backups answers: id, command, created, outcome ("interrupted" when none),
// message, restores, files (path and whether it existed).
OrderedJson to_ordered_json(const BackupSet& set);

}  // namespace tunewright
