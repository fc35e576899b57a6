#include "core/save_changes.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>

#include "core/backups.hpp"
#include "core/text.hpp"

namespace tunewright {
namespace fs = std::filesystem;

namespace {

// The last change to a path counts, in the place of the first.
std::vector<FileChange> last_change_per_path(std::vector<FileChange> changes) {
    std::vector<FileChange> merged;
    std::map<std::string, std::size_t> index;
    for (FileChange& change : changes) {
        const auto [found, added] = index.try_emplace(change.path, merged.size());
        if (added) {
            merged.push_back(std::move(change));
        } else {
            merged[found->second] = std::move(change);
        }
    }
    return merged;
}

Result<void> remove_file(const fs::path& target) {
    if (::unlink(target.c_str()) != 0 && errno != ENOENT) {
        return fail(path_text(target) + ": " + os_error_text(errno));
    }
    return {};
}

// Puts the first `count` files back as the set kept them.
Result<void> roll_back(const fs::path& game_folder, const BackupSet& set, std::size_t count) {
    Result<void> result;
    for (std::size_t i = 0; i < count; ++i) {
        const BackupEntry& entry = set.files[i];
        const fs::path target = game_folder / entry.path;
        Result<void> done;
        if (entry.existed) {
            auto staged = stage_copy(target, backup_copy_path(game_folder, set, entry));
            done = staged ? commit_staged(*staged) : Result<void>(fail(staged.error()));
        } else {
            done = remove_file(target);
        }
        if (!done && result) {
            result = done;  // the first failure is reported; the others are still tried
        }
    }
    return result;
}

}  // namespace

Result<void> save_changes(const fs::path& game_folder, std::string_view command,
                          std::vector<FileChange> changes,
                          const std::optional<std::string>& restores, const Commit& commit) {
    changes = last_change_per_path(std::move(changes));
    // Kept files go last, so that the files changed are the first of the set and a roll-back of
    // the first i of them never reaches a file that was only kept.
    const auto kept = std::stable_partition(changes.begin(), changes.end(), [](const FileChange& c) {
        return c.kind != FileChange::Kind::keep;
    });
    const auto changed = static_cast<std::size_t>(kept - changes.begin());
    if (changed == 0) {
        return {};
    }
    std::vector<std::string> paths;
    for (const FileChange& change : changes) {
        if (auto ok = check_replaceable(game_folder / change.path); !ok) {
            return ok;
        }
        paths.push_back(change.path);
    }

    auto set = make_backup_set(game_folder, command, paths, restores);
    if (!set) {
        return fail(set.error());
    }

    std::vector<std::optional<StagedFile>> staged(changes.size());
    const auto discard_from = [&](std::size_t first) {
        for (std::size_t i = first; i < staged.size(); ++i) {
            if (staged[i]) discard_staged(*staged[i]);
        }
    };
    for (std::size_t i = 0; i < changed; ++i) {
        const FileChange& change = changes[i];
        const fs::path target = game_folder / change.path;
        Result<StagedFile> written = StagedFile{};
        if (change.kind == FileChange::Kind::write) {
            written = stage_file(target, change.bytes);
        } else if (change.kind == FileChange::Kind::copy) {
            written = stage_copy(target, change.source);
        } else {
            continue;
        }
        if (!written) {
            discard_from(0);
            (void)record_outcome(game_folder, *set, "failed", written.error());
            return fail(written.error());
        }
        staged[i] = std::move(*written);
    }

    for (std::size_t i = 0; i < changed; ++i) {
        const Result<void> done = staged[i] ? commit(*staged[i])
                                            : remove_file(game_folder / changes[i].path);
        if (!done) {
            discard_from(i);
            if (auto back = roll_back(game_folder, *set, i); !back) {
                (void)record_outcome(game_folder, *set, "failed",
                                     done.error() + "\nPutting the files back failed: " +
                                         back.error());
            } else {
                (void)record_outcome(game_folder, *set, "rolled back", done.error());
            }
            return fail(done.error());
        }
    }

    std::set<fs::path> folders;
    for (std::size_t i = 0; i < changed; ++i) {
        folders.insert((game_folder / changes[i].path).parent_path());
    }
    for (const fs::path& folder : folders) {
        sync_folder(folder);
    }
    // The files are in place: a manifest that cannot take the outcome leaves the set looking
    // interrupted, which only offers to undo a save that did complete; the save still stands.
    (void)record_outcome(game_folder, *set, "complete", std::nullopt);
    prune_backup_sets(game_folder);
    return {};
}

}  // namespace tunewright
