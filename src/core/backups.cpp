/*
 * Guards a save by keeping copies of the files it will touch, and reads those copies back for a
 * restore. make_backup_set claims a new time-named folder under the game folder's backups folder,
 * copies and hashes each named file into it, and writes manifest.json last; record_outcome later
 * rewrites that manifest with how the guarded change ended. read_backup_set and list_backup_sets
 * parse manifests back into BackupSet values, and check_backup_set re-hashes the kept copies
 * before they are trusted for a restore. Because set ids sort by time, sorting them in descending
 * order lists the newest set first, which both listing and pruning rely on.
 */
#include "core/backups.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>

#include "core/file_io.hpp"
#include "core/file_output.hpp"
#include "core/json_reader.hpp"
#include "core/json_record.hpp"
#include "core/sha256.hpp"
#include "core/text.hpp"

namespace tunewright {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kManifest = "manifest.json";

tl::unexpected<std::string> set_failure(const fs::path& path, const std::string& reason) {
    return fail("Could not keep a backup before saving: " + path_text(path) + ": " + reason);
}

// "2026-12-15T14:02:33Z" for the manifest and "2026-12-15T14-02-33.123Z" for the folder's
// name, which sorts by time and holds no character a file name may not.
struct Stamp {
    std::string created;
    std::string id;
};

// Both strings come from the same instant and from gmtime_r, so names sort by UTC time whatever
// the local zone; colons become hyphens only in the id, and the milliseconds are the epoch count
// modulo 1000.
Stamp stamp_now() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                            now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char created[32];
    char id[40];
    std::strftime(created, sizeof created, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::strftime(id, sizeof id, "%Y-%m-%dT%H-%M-%S", &utc);
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03dZ", static_cast<int>(millis));
    return {created, std::string(id) + fraction};
}

// The folders between the game folder and the backups folder that do not exist yet: after
// they are made, each of their parents must be flushed for the new entries to last.
std::vector<fs::path> missing_folders(const fs::path& game_folder) {
    // Must run before create_directories, since afterwards every folder exists; a folder whose
    // existence cannot be checked counts as missing, which at worst adds one flush.
    std::vector<fs::path> missing;
    fs::path folder = game_folder;
    for (const fs::path& part : fs::path(kBackupsFolder)) {
        folder /= part;
        std::error_code error;
        if (!fs::exists(folder, error)) {
            missing.push_back(folder);
        }
    }
    return missing;
}

// A new, empty folder for the set; a second save in the same millisecond gets "-01" and on.
Result<fs::path> make_set_folder(const fs::path& backups, std::string& id) {
    // The suffix is built from the unchanged base, so the third attempt gives base plus "-02", not
    // base plus "-01-02". mkdir is the claim itself: EEXIST means the name is taken and the next
    // suffix is tried, while any other error stops. After "-99" it gives up with EEXIST. id is
    // updated in place, so the caller's set id names the folder actually made.
    const std::string base = id;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (attempt > 0) {
            char suffix[8];
            std::snprintf(suffix, sizeof suffix, "-%02d", attempt);
            id = base + suffix;
        }
        const fs::path folder = backups / id;
        if (::mkdir(folder.c_str(), 0777) == 0) {
            return folder;
        }
        if (errno != EEXIST) {
            return set_failure(folder, os_error_text(errno));
        }
    }
    return set_failure(backups / base, os_error_text(EEXIST));
}

// The number keeps two paths with the same file name apart and keeps copies in path order. Width
// is at least two and grows with the count's digits: index 4 of 120 paths gives width 3, so
// "mods/a/config.json" becomes "005-config.json".
std::string copy_name(std::size_t index, std::size_t count, const std::string& path) {
    const std::size_t width = std::max<std::size_t>(2, std::to_string(count).size());
    std::string number = std::to_string(index + 1);
    number.insert(0, width - number.size(), '0');
    return number + "-" + fs::path(path).filename().string();
}

// Copies a file into the set, hashing it on the way, and flushes the copy.
Result<BackupEntry> keep_copy(const fs::path& source, const fs::path& copy, BackupEntry entry) {
    // O_EXCL and O_NOFOLLOW: the copy must be a new file in the freshly made set folder, never
    // something already there or reached through a link.
    const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        return set_failure(copy, os_error_text(errno));
    }
    Sha256 hash;
    std::optional<std::string> write_error;
    auto read = read_pieces(source, [&](std::string_view piece) -> Result<void> {
        hash.update(piece);
        entry.size += piece.size();
        if (auto ok = write_all(fd, piece); !ok) {
            write_error = ok.error();
            return ok;
        }
        return {};
    });
    // The copy is flushed only when the whole source was read. A close error is recorded only if
    // nothing failed earlier, so the first error is the one reported.
    if (read && ::fsync(fd) != 0) {
        write_error = os_error_text(errno);
    }
    if (::close(fd) != 0 && !write_error && read) {
        write_error = os_error_text(errno);
    }
    // A failed write also makes read_pieces fail, so write errors are checked first and reported
    // as a backup failure, not as the target being unreadable.
    if (write_error) {
        return set_failure(copy, *write_error);
    }
    if (!read) {
        return fail(read.error());  // the target itself could not be read: its own message
    }
    entry.existed = true;
    entry.sha256 = hash.hex();
    return entry;
}

// size, sha256 and copy are written only for files that existed; a missing outcome, message or
// restores is written as null.
Json manifest_json(const BackupSet& set) {
    Json files = Json::array();
    for (const BackupEntry& entry : set.files) {
        Json item = {{"path", entry.path}, {"existed", entry.existed}};
        if (entry.existed) {
            item["size"] = entry.size;
            item["sha256"] = entry.sha256;
            item["copy"] = entry.copy;
        }
        files.push_back(std::move(item));
    }
    const auto optional = [](const std::optional<std::string>& text) {
        return text ? Json(*text) : Json(nullptr);
    };
    return {{"command", set.command},       {"created", set.created},
            {"files", std::move(files)},    {"outcome", optional(set.outcome)},
            {"message", optional(set.message)}, {"restores", optional(set.restores)}};
}

Result<void> write_manifest(const fs::path& set_folder, const BackupSet& set) {
    const auto bytes = to_output_form(manifest_json(set));
    if (!bytes) {
        return set_failure(set_folder / kManifest, bytes.error());
    }
    return atomic_write(set_folder / kManifest, *bytes);
}

// A name a set's folder, or a copy in it, can have: one plain component.
bool is_plain_name(std::string_view name) {
    // Rejecting "/" and NUL keeps an id or copy name taken from a manifest inside the set folder
    // it is joined to.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// A path a set may name: inside the game folder, written as this program writes them (no "."
// or empty components), and not in the backups folder itself.
bool is_restorable_path(const std::string& path) {
    // A path with a "." component, such as "config/./a.json", is refused, as is the backups folder
    // or anything under it, so a restore can never write over the kept sets.
    if (!is_safe_relative_path(path) || path.ends_with('/')) {
        return false;
    }
    for (const fs::path& part : fs::path(path)) {
        if (part.empty() || part == ".") {
            return false;
        }
    }
    return !(path == kBackupsFolder || path.starts_with(std::string(kBackupsFolder) + "/"));
}

std::uint64_t kept_bytes(const BackupSet& set) {
    std::uint64_t total = 0;
    for (const BackupEntry& entry : set.files) {
        total += entry.size;
    }
    return total;
}

}  // namespace

// Found by the list reader of json_record, so not in the unnamed namespace.
Result<void> read_value(const JsonNode& node, BackupEntry& out) {
    // size, sha256 and copy are optional because manifest_json leaves them out for files that did
    // not exist.
    return read_record(node, "struct BackupEntry",
                       {required_field("path", out.path), required_field("existed", out.existed),
                        optional_field("size", out.size), optional_field("sha256", out.sha256),
                        optional_field("copy", out.copy)});
}

fs::path backups_folder(const fs::path& game_folder) { return game_folder / kBackupsFolder; }

Result<BackupSet> make_backup_set(const fs::path& game_folder, std::string_view command,
                                  const std::vector<std::string>& paths,
                                  const std::optional<std::string>& restores) {
    const fs::path backups = backups_folder(game_folder);
    // Taken before create_directories so it still sees which folders this call creates.
    const std::vector<fs::path> created_folders = missing_folders(game_folder);
    std::error_code error;
    fs::create_directories(backups, error);
    if (error) {
        return set_failure(backups, os_error_text(error));
    }
    const Stamp stamp = stamp_now();
    BackupSet set{.id = stamp.id, .command = std::string(command), .created = stamp.created,
                  .restores = restores};
    auto folder = make_set_folder(backups, set.id);
    if (!folder) {
        return fail(folder.error());
    }
    // Removes the whole set folder, so a failed backup leaves no partial set behind.
    const auto abandon = [&](const std::string& message) {
        std::error_code ignored;
        fs::remove_all(*folder, ignored);
        return fail(message);
    };
    for (std::size_t i = 0; i < paths.size(); ++i) {
        BackupEntry entry{.path = paths[i]};
        const fs::path target = game_folder / paths[i];
        struct stat info {};
        // lstat counts a link as present. ENOENT records the file as not existing, with no copy;
        // any other error abandons the set.
        if (::lstat(target.c_str(), &info) == 0) {
            entry.copy = copy_name(i, paths.size(), paths[i]);
            auto kept = keep_copy(target, *folder / entry.copy, entry);
            if (!kept) {
                return abandon(kept.error());
            }
            entry = std::move(*kept);
        } else if (errno != ENOENT) {
            return abandon(path_text(target) + ": " + os_error_text(errno));
        }
        set.files.push_back(std::move(entry));
    }
    // The manifest comes last: a folder without one never guarded a change.
    if (auto ok = write_manifest(*folder, set); !ok) {
        return abandon(ok.error());
    }
    // Flushes the folder holding the new set folder, then the parent of each folder made on the
    // way, so the new entries last.
    sync_folder(backups);
    for (const fs::path& made : created_folders) {
        sync_folder(made.parent_path());
    }
    return set;
}

Result<void> record_outcome(const fs::path& game_folder, BackupSet& set, std::string outcome,
                            std::optional<std::string> message) {
    // Rewrites the whole manifest from the set in memory; set.id must still name its folder, as it
    // does when the set came from make_backup_set or read_backup_set.
    set.outcome = std::move(outcome);
    set.message = std::move(message);
    return write_manifest(backups_folder(game_folder) / set.id, set);
}

Result<BackupSet> read_backup_set(const fs::path& game_folder, std::string_view id) {
    const fs::path backups = backups_folder(game_folder);
    std::error_code error;
    // symlink_status keeps a linked set folder from being followed; the plain-name check stops an
    // id like ".." from leaving the backups folder.
    if (!is_plain_name(id) || !fs::is_directory(fs::symlink_status(backups / id, error))) {
        return fail("There is no backup " + to_compact(Json(std::string(id))) + " in " +
                    path_text(backups) + ".");
    }
    const fs::path manifest = backups / id / kManifest;
    const auto text = read_file(manifest);
    if (!text) {
        return fail(text.error());
    }
    const auto node = parse_json_node(*text);
    if (!node) {
        return fail(path_text(manifest) + ": " + node.error());
    }
    BackupSet set;
    set.id = std::string(id);
    if (auto ok = read_record(*node, "struct BackupSet",
                              {required_field("command", set.command),
                               required_field("created", set.created),
                               required_field("files", set.files),
                               optional_field("outcome", set.outcome),
                               optional_field("message", set.message),
                               optional_field("restores", set.restores)});
        !ok) {
        return fail(path_text(manifest) + ": " + ok.error());
    }
    return set;
}

std::vector<BackupSet> list_backup_sets(const fs::path& game_folder) {
    std::vector<BackupSet> sets;
    std::error_code error;
    // An unreadable backups folder gives an empty list, and a folder without a readable, valid
    // manifest is skipped, so a set abandoned or cut off before its manifest never appears.
    fs::directory_iterator listing(backups_folder(game_folder), error);
    if (error) {
        return sets;
    }
    for (const fs::directory_iterator end; listing != end; listing.increment(error)) {
        if (error) {
            break;
        }
        if (auto set = read_backup_set(game_folder, listing->path().filename().string())) {
            sets.push_back(std::move(*set));
        }
    }
    std::sort(sets.begin(), sets.end(),
              [](const BackupSet& a, const BackupSet& b) { return a.id > b.id; });
    return sets;
}

fs::path backup_copy_path(const fs::path& game_folder, const BackupSet& set,
                          const BackupEntry& entry) {
    return backups_folder(game_folder) / set.id / entry.copy;
}

Result<void> check_backup_set(const fs::path& game_folder, const BackupSet& set) {
    // Every entry is checked before any restore starts, and the first bad one stops it: a path
    // outside the game folder, a copy name that is not plain, or a copy whose size or hash no
    // longer matches the manifest.
    const std::string name = to_compact(Json(set.id));
    for (const BackupEntry& entry : set.files) {
        if (!is_restorable_path(entry.path)) {
            return fail("Backup " + name + " cannot be restored: it names " +
                        to_compact(Json(entry.path)) + ", which is not a file of the game folder.");
        }
        if (!entry.existed) {
            continue;
        }
        const auto changed = [&] {
            return fail("Backup " + name + " cannot be restored: the kept copy of " +
                        to_compact(Json(entry.path)) + " has been changed or removed since.");
        };
        if (!is_plain_name(entry.copy)) {
            return changed();
        }
        Sha256 hash;
        std::uint64_t size = 0;
        const auto read = read_pieces(backup_copy_path(game_folder, set, entry),
                                      [&](std::string_view piece) -> Result<void> {
                                          hash.update(piece);
                                          size += piece.size();
                                          return {};
                                      });
        if (!read || size != entry.size || hash.hex() != entry.sha256) {
            return changed();
        }
    }
    return {};
}

// Only real folders are considered, never links, and they are walked newest first. The newest
// readable set is always kept, even over the byte limit. With sizes 5, 3 and 4, newest first, and
// a byte limit of 8, the first two fit exactly; the third would make 12, so it is removed, and so
// is every older set. A folder without a readable manifest is removed as well.
void prune_backup_sets(const fs::path& game_folder) {
    const fs::path backups = backups_folder(game_folder);
    std::vector<std::string> ids;
    std::error_code error;
    fs::directory_iterator listing(backups, error);
    if (error) {
        return;
    }
    for (const fs::directory_iterator end; listing != end; listing.increment(error)) {
        if (error) {
            return;
        }
        if (listing->is_directory(error) && !listing->is_symlink(error)) {
            ids.push_back(listing->path().filename().string());
        }
    }
    std::sort(ids.begin(), ids.end(), std::greater<>());
    std::size_t kept = 0;
    std::uint64_t bytes = 0;
    bool full = false;  // once a set does not fit, no older one is kept either
    for (const std::string& id : ids) {
        const auto set = read_backup_set(game_folder, id);
        bool keep = false;
        if (set && !full) {
            const std::uint64_t size = kept_bytes(*set);
            keep = kept == 0 || (kept < kKeptBackupSets && bytes + size <= kKeptBackupBytes);
            full = !keep;
            if (keep) {
                ++kept;
                bytes += size;
            }
        }
        if (!keep) {
            std::error_code ignored;
            fs::remove_all(backups / id, ignored);
        }
    }
}

// The listing form: per file only path and existed, without hashes; a set whose outcome was never
// recorded shows as "interrupted".
OrderedJson to_ordered_json(const BackupSet& set) {
    OrderedJson files = OrderedJson::array();
    for (const BackupEntry& entry : set.files) {
        OrderedJson item = OrderedJson::object();
        item["path"] = entry.path;
        item["existed"] = entry.existed;
        files.push_back(std::move(item));
    }
    OrderedJson json = OrderedJson::object();
    json["id"] = set.id;
    json["command"] = set.command;
    json["created"] = set.created;
    json["outcome"] = set.outcome.value_or("interrupted");
    json["message"] = set.message ? OrderedJson(*set.message) : OrderedJson(nullptr);
    json["restores"] = set.restores ? OrderedJson(*set.restores) : OrderedJson(nullptr);
    json["files"] = std::move(files);
    return json;
}

}  // namespace tunewright
