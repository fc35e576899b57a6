/*
 * Keeps backup sets under kBackupsFolder. make_backup_set picks a stamp id later than any set
 * already there, makes the set's folder, copies and hashes each existing target into it, and
 * writes the manifest last. record_outcome later rewrites that manifest. Reading goes the other
 * way: read_set_in opens a folder by a plain name and parses its manifest, and listing, lookup and
 * pruning all build on it. Set folders are opened relative to the backups folder's descriptor,
 * never through a link, and removal touches only what a manifest names, with the manifest going
 * last.
 */
#include "core/saving/backups.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <set>

#include "core/base/file_io.hpp"
#include "core/base/file_output.hpp"
#include "core/base/json_reader.hpp"
#include "core/base/json_record.hpp"
#include "core/base/sha256.hpp"
#include "core/base/text.hpp"
#include "core/base/time_text.hpp"

namespace tunewright {
namespace fs = std::filesystem;

namespace {

// The manifest's name in every set folder. Copy names read back from a manifest are compared
// against it, so no entry can have the manifest taken for its copy.
constexpr std::string_view kManifest = "manifest.json";

tl::unexpected<std::string> set_failure(const fs::path& path, const std::string& reason) {
    return fail("Could not keep a backup before saving: " + path_text(path) + ": " + reason);
}

// Whether a name is one a set's folder is given (a time stamp, perhaps with "-01" and on).
bool is_backup_set_id(std::string_view name) {
    // The length of a stamp name, 24 characters. Whatever follows is the suffix make_set_folder
    // may add.
    constexpr std::size_t stamp = std::string_view("2026-12-15T14-02-33.123Z").size();
    if (!stamp_name_millis(name)) {
        return false;
    }
    // The suffix must be empty or exactly a dash and two digits: "<stamp>-07" passes, but
    // "<stamp>-7" and "<stamp>-100" do not.
    const std::string_view suffix = name.substr(stamp);
    return suffix.empty() || (suffix.size() == 3 && suffix[0] == '-' && suffix[1] >= '0' &&
                              suffix[1] <= '9' && suffix[2] >= '0' && suffix[2] <= '9');
}

// The id a new set gets: the time now, or when a set already there is as late or later (the
// clock went back, or two saves fell in one millisecond), the millisecond after the latest one,
// so that the newest set is always the one made last and pruning never takes it for an old one.
std::string next_set_id(const std::vector<std::string>& names, const UtcStamp& now) {
    std::int64_t next = stamp_name_millis(now.name).value_or(0);
    for (const std::string& name : names) {
        if (!is_backup_set_id(name)) {
            continue;
        }
        // For example, with now at 1000 ms and sets at 998 and 1000, next ends at 1001. Folders
        // that are not set ids are skipped, so a stray folder cannot push the id forward.
        if (const auto millis = stamp_name_millis(name); millis && *millis >= next) {
            next = *millis + 1;
        }
    }
    return utc_stamp(next).name;
}

// A new, empty folder for the set; should the id be taken after all, "-01" and on are added.
Result<OpenFolder> make_set_folder(const OpenFolder& backups, std::string& id) {
    const std::string base = id;
    // Tries the id itself, then "-01" to "-99". "%02d" gives the two digits is_backup_set_id
    // accepts, and the eight-byte buffer holds "-99" and its terminator.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (attempt > 0) {
            char suffix[8];
            std::snprintf(suffix, sizeof suffix, "-%02d", attempt);
            id = base + suffix;
        }
        const fs::path folder = backups.path / id;
        // mkdirat works relative to the backups folder's descriptor, so the path is not walked
        // again. EEXIST means the name is taken and the next suffix is tried; any other error ends
        // the attempt.
        if (::mkdirat(backups.get(), id.c_str(), 0777) == 0) {
            const int fd = ::openat(backups.get(), id.c_str(),
                                    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) {
                return set_failure(folder, os_error_text(errno));
            }
            return OpenFolder{std::make_shared<const Fd>(fd), folder};
        }
        if (errno != EEXIST) {
            return set_failure(folder, os_error_text(errno));
        }
    }
    return set_failure(backups.path / base, os_error_text(EEXIST));
}

// Numbers the copy by its place in the list, zero-padded to the digits of the count but at least
// two, so same-named files from different folders stay apart. Index 4 of 120 paths for
// "mods/a.json" gives width 3 and "005-a.json".
std::string copy_name(std::size_t index, std::size_t count, const std::string& path) {
    const std::size_t width = std::max<std::size_t>(2, std::to_string(count).size());
    std::string number = std::to_string(index + 1);
    number.insert(0, width - number.size(), '0');
    return number + "-" + split_parent(path).second;
}

// Copies a file into the set, hashing it on the way, and flushes the copy.
Result<BackupEntry> keep_copy(const Fd& source, const fs::path& source_path,
                              const OpenFolder& set_folder, BackupEntry entry) {
    // O_CREAT with O_EXCL makes the copy a new file, so a name already in the folder fails the
    // backup instead of being overwritten. O_NOFOLLOW refuses a link there.
    const fs::path copy = set_folder.path / entry.copy;
    const Fd fd(::openat(set_folder.get(), entry.copy.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd) {
        return set_failure(copy, os_error_text(errno));
    }
    Sha256 hash;
    std::optional<std::string> write_error;
    // Each piece is hashed, added to the entry's size and written before the next is read. A
    // failed write stops the read, and its message is kept apart from a read failure.
    auto read = read_pieces(source, source_path, [&](std::string_view piece) -> Result<void> {
        hash.update(piece);
        entry.size += piece.size();
        if (auto ok = write_all(fd.get(), piece); !ok) {
            write_error = ok.error();
            return ok;
        }
        return {};
    });
    // The copy is flushed only after the whole source was read, so a returned entry's bytes are on
    // stable storage. A failed fsync counts as a write failure.
    if (read && ::fsync(fd.get()) != 0) {
        write_error = os_error_text(errno);
    }
    if (write_error) {
        return set_failure(copy, *write_error);
    }
    if (!read) {
        return fail(read.error());  // the target itself could not be read: its own message
    }
    // existed and sha256 are set only here, so a failed copy never yields an entry claiming its
    // bytes were kept.
    entry.existed = true;
    entry.sha256 = hash.hex();
    return entry;
}

// Entries of files that did not exist carry only path and existed. A missing outcome, message or
// restores is written as null, not left out.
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

// A manifest that cannot be turned into bytes fails with the backup prefix. Otherwise
// atomic_write_in writes it into the set folder under kManifest.
Result<void> write_manifest(const OpenFolder& set_folder, const BackupSet& set) {
    const auto bytes = to_output_form(manifest_json(set));
    if (!bytes) {
        return set_failure(set_folder.path / kManifest, bytes.error());
    }
    return atomic_write_in(set_folder, kManifest, *bytes);
}

// A name a set's folder, or a copy in it, can have: one plain component.
bool is_plain_name(std::string_view name) {
    // "01-a.json" passes. The empty name, ".", "..", "a/b" and names holding a NUL fail. Ids and
    // copy names come from listings and manifests, and this keeps each openat and unlinkat on them
    // within one folder.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

bool is_in_backups_folder(std::string_view path) {
    // Matches the folder itself and anything beneath it, but not a sibling such as
    // "quickforge/backups2", which the "/" in the prefix rules out.
    return path == kBackupsFolder || path.starts_with(std::string(kBackupsFolder) + "/");
}

std::uint64_t kept_bytes(const BackupSet& set) {
    std::uint64_t total = 0;
    for (const BackupEntry& entry : set.files) {
        total += entry.size;
    }
    return total;
}

// Creates the backups folder only when asked. Only make_backup_set asks, so reading, listing and
// pruning never make it.
tl::expected<OpenFolder, RootFolder::WalkFailure> open_backups(const RootFolder& root,
                                                               bool create = false) {
    return root.open_folder(kBackupsFolder, create);
}

// The folder of one set, never through a link.
Result<OpenFolder> open_set_folder(const OpenFolder& backups, std::string_view id) {
    const std::string name(id);
    const int fd =
        ::openat(backups.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return fail(path_text(backups.path / name) + ": " + os_error_text(errno));
    }
    return OpenFolder{std::make_shared<const Fd>(fd), backups.path / name};
}

// Every way a set cannot be found gives the same "There is no backup" message, with the id quoted
// as JSON. This covers a name that is not one plain component and a folder that will not open. A
// found folder whose manifest cannot be opened or parsed reports that error instead.
Result<BackupSet> read_set_in(const OpenFolder& backups, std::string_view id) {
    const auto missing = [&] {
        return fail("There is no backup " + to_compact(Json(std::string(id))) + " in " +
                    path_text(backups.path) + ".");
    };
    if (!is_plain_name(id)) {
        return missing();
    }
    const auto folder = open_set_folder(backups, id);
    if (!folder) {
        return missing();
    }
    const fs::path manifest = folder->path / kManifest;
    const auto file = open_regular_file(folder->get(), kManifest, manifest, true);
    if (!file) {
        return fail(file.error());
    }
    const auto node = read_json_node_file(*file, manifest);
    if (!node) {
        return fail(node.error());
    }
    BackupSet set;
    // The id is the folder's name, not anything the manifest holds.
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

// Removes what a set holds and then its folder: only the files its manifest names and the
// manifest itself, so that anything else someone put there stays (with the folder around it).
void remove_set_in(const OpenFolder& backups, const BackupSet& set) {
    const auto folder = open_set_folder(backups, set.id);
    if (!folder) {
        return;
    }
    for (const BackupEntry& entry : set.files) {
        // Only copies of files that existed, with plain names other than the manifest's, are
        // unlinked. Unlink failures are ignored.
        if (entry.existed && is_plain_name(entry.copy) && entry.copy != kManifest) {
            ::unlinkat(folder->get(), entry.copy.c_str(), 0);
        }
    }
    ::unlinkat(folder->get(), "manifest.tmp", 0);
    // The manifest goes last: a set interrupted half-way through its removal is still listed,
    // and its restore refused for the copies it lacks, rather than left unrecognisable.
    ::unlinkat(folder->get(), std::string(kManifest).c_str(), 0);
    ::unlinkat(backups.get(), set.id.c_str(), AT_REMOVEDIR);
    // The folder removal above fails while anything foreign is left in it, so such files keep
    // their folder. The backups folder is then flushed.
    sync_folder(backups.get());
}

}  // namespace

// Found by the list reader of json_record, so not in the unnamed namespace.
Result<void> read_value(const JsonNode& node, BackupEntry& out) {
    // size, sha256 and copy are optional, so an entry of a file that did not exist needs only path
    // and existed.
    return read_record(node, "struct BackupEntry",
                       {required_field("path", out.path), required_field("existed", out.existed),
                        optional_field("size", out.size), optional_field("sha256", out.sha256),
                        optional_field("copy", out.copy)});
}

// Runs in order: open or create the backups folder, list it for a new id, make the set folder,
// copy each existing target, write the manifest, flush the backups folder. Any failure after the
// folder exists goes through abandon.
Result<BackupSet> make_backup_set(const RootFolder& root, std::string_view command,
                                  const std::vector<std::string>& paths,
                                  const std::optional<std::string>& restores) {
    const auto backups = open_backups(root, true);
    if (!backups) {
        return fail("Could not keep a backup before saving: " +
                    describe(backups.error(), root / kBackupsFolder));
    }
    const auto names = folder_names(*backups);
    if (!names) {
        return fail("Could not keep a backup before saving: " + names.error());
    }
    const UtcStamp stamp = utc_now();
    BackupSet set{.id = next_set_id(*names, stamp), .command = std::string(command),
                  .created = stamp.text, .restores = restores};
    auto folder = make_set_folder(*backups, set.id);
    if (!folder) {
        return fail(folder.error());
    }
    // Removes whatever set.files names so far, then the folder, and fails with the message.
    const auto abandon = [&](const std::string& message) {
        remove_set_in(*backups, set);
        return fail(message);
    };
    for (std::size_t i = 0; i < paths.size(); ++i) {
        BackupEntry entry{.path = paths[i]};
        const auto [parent, name] = split_parent(paths[i]);
        const fs::path target = root / paths[i];
        // A parent folder that is missing (ENOENT, not caused by a link) means the file is missing
        // too. Any other failure to open it, a link included, abandons the set.
        const auto target_folder = root.open_folder(parent);
        if (!target_folder) {
            if (target_folder.error().error == ENOENT && !target_folder.error().link) {
                set.files.push_back(std::move(entry));  // its folder does not exist: nor does it
                continue;
            }
            return abandon(describe(target_folder.error(), target));
        }
        struct stat info {};
        // With AT_SYMLINK_NOFOLLOW, anything under the name, a link included, counts as existing.
        // It must then pass open_regular_file, or the backup fails.
        if (::fstatat(target_folder->get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
            auto source = open_regular_file(target_folder->get(), name, target, true);
            if (!source) {
                return abandon(source.error());
            }
            entry.copy = copy_name(i, paths.size(), paths[i]);
            set.files.push_back(entry);  // named before it is written, so abandon removes it
            auto kept = keep_copy(*source, target, *folder, entry);
            if (!kept) {
                return abandon(kept.error());
            }
            // The provisional entry is replaced by the one keep_copy filled with size, hash and
            // existed.
            set.files.back() = std::move(*kept);
            continue;
        }
        // Only ENOENT means the file is absent; any other fstatat error abandons the set.
        if (errno != ENOENT) {
            return abandon(path_text(target) + ": " + os_error_text(errno));
        }
        set.files.push_back(std::move(entry));
    }
    // The manifest comes last: a folder without one never guarded a change.
    if (auto ok = write_manifest(*folder, set); !ok) {
        return abandon(ok.error());
    }
    // Flushes the backups folder so the new set folder's entry lasts along with the files written
    // into it.
    sync_folder(backups->get());
    return set;
}

// The outcome and message go into the caller's set before anything is opened, so the caller holds
// them even if the manifest write fails.
Result<void> record_outcome(const RootFolder& root, BackupSet& set, std::string outcome,
                            std::optional<std::string> message) {
    set.outcome = std::move(outcome);
    set.message = std::move(message);
    const auto backups = open_backups(root);
    if (!backups) {
        return fail(describe(backups.error(), root / kBackupsFolder));
    }
    const auto folder = open_set_folder(*backups, set.id);
    if (!folder) {
        return fail(folder.error());
    }
    return write_manifest(*folder, set);
}

void remove_backup_set(const RootFolder& root, const BackupSet& set) {
    if (const auto backups = open_backups(root)) {
        remove_set_in(*backups, set);
    }
}

// A backups folder reached through a link reports that failure. Any other reason it cannot be
// opened reads as the set not existing.
Result<BackupSet> read_backup_set(const RootFolder& root, std::string_view id) {
    const auto backups = open_backups(root);
    if (!backups) {
        if (backups.error().link) {
            return fail(describe(backups.error(), root / kBackupsFolder));
        }
        return fail("There is no backup " + to_compact(Json(std::string(id))) + " in " +
                    path_text(root / kBackupsFolder) + ".");
    }
    return read_set_in(*backups, id);
}

// Every folder name is tried, not only stamp ids. A folder without a readable manifest is skipped
// silently, and a backups folder that cannot be opened or listed gives an empty list.
std::vector<BackupSet> list_backup_sets(const RootFolder& root) {
    std::vector<BackupSet> sets;
    const auto backups = open_backups(root);
    if (!backups) {
        return sets;
    }
    const auto names = folder_names(*backups);
    if (!names) {
        return sets;
    }
    for (const std::string& name : *names) {
        if (auto set = read_set_in(*backups, name)) {
            sets.push_back(std::move(*set));
        }
    }
    // Stamp ids sort as text in time order, and a suffixed id sorts after its base, so descending
    // order puts the newest first.
    std::sort(sets.begin(), sets.end(),
              [](const BackupSet& a, const BackupSet& b) { return a.id > b.id; });
    return sets;
}

// Gives "<kBackupsFolder>/<id>/<copy>", relative to the root, the form open_own_file is given.
std::string backup_copy_path(const BackupSet& set, const BackupEntry& entry) {
    return std::string(kBackupsFolder).append("/").append(set.id).append("/").append(entry.copy);
}

Result<void> check_backup_set(const RootFolder& root, const BackupSet& set) {
    const std::string name = to_compact(Json(set.id));
    std::set<std::string> named;
    for (const BackupEntry& entry : set.files) {
        const auto refuse = [&](std::string_view why) {
            return fail("Backup " + name + " cannot be restored: it names " +
                        to_compact(Json(entry.path)) + std::string(why));
        };
        // Only the form this program writes paths in: another spelling of one file
        // ("mod_config//a.json", "./portable.txt") would slip past the checks below.
        const auto normal = is_safe_relative_path(entry.path) ? normal_relative_path(entry.path)
                                                              : std::nullopt;
        // A path that fails the relative-path checks, whose normal form differs from how it is
        // written, or that lies inside the backups folder, is refused.
        if (!normal || *normal != entry.path || is_in_backups_folder(*normal)) {
            return refuse(", which is not a file of the game folder.");
        }
        // Without the marker the folder is no game folder, and the undo of the restore could
        // not be found.
        if (*normal == "portable.txt") {
            return refuse(", which marks the game folder and is never put back or removed.");
        }
        if (!named.insert(*normal).second) {
            return refuse(" twice.");
        }
        if (!entry.existed) {
            continue;
        }
        const auto changed = [&] {
            return fail("Backup " + name + " cannot be restored: the kept copy of " +
                        to_compact(Json(entry.path)) + " has been changed or removed since.");
        };
        // A copy name that is not one component, or that is the manifest's own name, is treated as
        // a changed copy.
        if (!is_plain_name(entry.copy) || entry.copy == kManifest) {
            return changed();
        }
        const auto copy = open_own_file(root, backup_copy_path(set, entry));
        if (!copy) {
            return changed();
        }
        Sha256 hash;
        std::uint64_t size = 0;
        const auto read = read_pieces(*copy, root / backup_copy_path(set, entry),
                                      [&](std::string_view piece) -> Result<void> {
                                          hash.update(piece);
                                          size += piece.size();
                                          return {};
                                      });
        // The copy is read in full, and both its length and SHA-256 must match the manifest. A
        // read error counts as changed too.
        if (!read || size != entry.size || hash.hex() != entry.sha256) {
            return changed();
        }
    }
    return {};
}

// Only folders with set ids and a readable manifest are candidates for removal.
void prune_backup_sets(const RootFolder& root, std::string_view made) {
    const auto backups = open_backups(root);
    if (!backups) {
        return;
    }
    const auto names = folder_names(*backups);
    if (!names) {
        return;
    }
    std::vector<BackupSet> sets;
    for (const std::string& name : *names) {
        if (!is_backup_set_id(name)) {
            continue;  // not a set of this program's: left alone
        }
        if (auto set = read_set_in(*backups, name)) {
            sets.push_back(std::move(*set));
        }
    }
    std::sort(sets.begin(), sets.end(),
              [](const BackupSet& a, const BackupSet& b) { return a.id > b.id; });
    // Walks the sets newest first. The newest always stays (kept == 0), and later ones stay while
    // fewer than kKeptBackupSets are kept and their bytes fit kKeptBackupBytes. The first that
    // does not fit sets full, and every older one goes. With sizes of 60, 50 and 10 MiB newest
    // first, 60 stays, 50 overflows to 110 and goes, and 10 goes too. The set made is kept
    // regardless, counting toward both limits without setting full.
    std::size_t kept = 0;
    std::uint64_t bytes = 0;
    bool full = false;  // once a set does not fit, no older one is kept either
    for (const BackupSet& set : sets) {
        const std::uint64_t size = kept_bytes(set);
        bool keep = set.id == made;
        if (!full && !keep) {
            keep = kept == 0 || (kept < kKeptBackupSets && bytes + size <= kKeptBackupBytes);
            full = !keep;
        }
        if (keep) {
            ++kept;
            bytes += size;
        } else {
            remove_set_in(*backups, set);
        }
    }
}

// Per file, only path and existed are given, with keys in the order set here. A set with no
// outcome shows "interrupted".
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
