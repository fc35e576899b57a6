#include "core/saving/save_changes.hpp"

#include <algorithm>
#include <cerrno>
#include <map>

#include "core/saving/backups.hpp"
#include "core/base/text.hpp"

namespace tunewright {
namespace fs = std::filesystem;

namespace {

// Each path in its normal form; the last change to a path counts, in the place of the first.
Result<std::vector<FileChange>> last_change_per_path(const RootFolder& root,
                                                     std::vector<FileChange> changes) {
    std::vector<FileChange> merged;
    std::map<std::string, std::size_t> index;
    for (FileChange& change : changes) {
        const auto normal = normal_relative_path(change.path);
        if (!normal) {
            return fail(path_text(root / change.path) + ": " + os_error_text(EINVAL));
        }
        change.path = *normal;
        const auto [found, added] = index.try_emplace(change.path, merged.size());
        if (added) {
            merged.push_back(std::move(change));
        } else {
            merged[found->second] = std::move(change);
        }
    }
    return merged;
}

// The folders of one save, each opened once (and made when missing) beneath the game folder.
class SaveFolders {
public:
    explicit SaveFolders(const RootFolder& root) : root_(root) {}

    Result<OpenFolder> of(const std::string& path) {
        const std::string parent = split_parent(path).first;
        if (const auto found = open_.find(parent); found != open_.end()) {
            return found->second;
        }
        auto folder = open_parent(root_, path);
        if (folder) {
            open_.emplace(parent, *folder);
        }
        return folder;
    }

    void sync_all() const {
        for (const auto& [path, folder] : open_) {
            sync_folder(folder.get());
        }
    }

private:
    const RootFolder& root_;
    std::map<std::string, OpenFolder> open_;
};

Result<StagedFile> stage_kept_copy(const RootFolder& root, const OpenFolder& folder,
                                   const std::string& path, const std::string& source) {
    const auto file = open_own_file(root, source);
    if (!file) {
        return fail(file.error());
    }
    return stage_copy(folder, split_parent(path).second, *file, root / source);
}

// Removes a file; one whose folder does not exist is gone already.
Result<void> remove_below(const RootFolder& root, const std::string& path) {
    const auto [parent, name] = split_parent(path);
    const auto folder = root.open_folder(parent);
    if (!folder) {
        if (folder.error().error == ENOENT && !folder.error().link) {
            return {};
        }
        return fail(describe(folder.error(), root / path));
    }
    return remove_file(*folder, name);
}

// Puts the first `count` files back as the set kept them.
Result<void> roll_back(const RootFolder& root, SaveFolders& folders, const BackupSet& set,
                       std::size_t count) {
    Result<void> result;
    for (std::size_t i = 0; i < count; ++i) {
        const BackupEntry& entry = set.files[i];
        Result<void> done;
        if (!entry.existed) {
            done = remove_below(root, entry.path);
        } else if (auto folder = folders.of(entry.path); !folder) {
            done = fail(folder.error());
        } else {
            auto staged =
                stage_kept_copy(root, *folder, entry.path, backup_copy_path(set, entry));
            done = staged ? commit_staged(*staged) : Result<void>(fail(staged.error()));
        }
        if (!done && result) {
            result = done;  // the first failure is reported; the others are still tried
        }
    }
    return result;
}

}  // namespace

Result<std::vector<FileChange>> check_changes(const RootFolder& root,
                                              std::vector<FileChange> changes) {
    auto merged = last_change_per_path(root, std::move(changes));
    if (!merged) {
        return fail(merged.error());
    }
    // Kept files go last, so that the files changed are the first of the set and a roll-back of
    // the first i of them never reaches a file that was only kept.
    const auto kept = std::stable_partition(merged->begin(), merged->end(), [](const FileChange& c) {
        return c.kind != FileChange::Kind::keep;
    });
    if (kept == merged->begin()) {
        return merged;
    }
    for (const FileChange& change : *merged) {
        if (auto ok = check_replaceable(root, change.path); !ok) {
            return fail(ok.error());
        }
    }
    return merged;
}

Result<void> save_changes(const SaveLock&, const RootFolder& root, std::string_view command,
                          std::vector<FileChange> changes,
                          const std::optional<std::string>& restores, const Commit& commit) {
    auto checked = check_changes(root, std::move(changes));
    if (!checked) {
        return fail(checked.error());
    }
    changes = std::move(*checked);
    const auto changed = static_cast<std::size_t>(
        std::count_if(changes.begin(), changes.end(),
                      [](const FileChange& c) { return c.kind != FileChange::Kind::keep; }));
    if (changed == 0) {
        return {};
    }
    std::vector<std::string> paths;
    for (const FileChange& change : changes) {
        paths.push_back(change.path);
    }

    auto set = make_backup_set(root, command, paths, restores);
    if (!set) {
        return fail(set.error());
    }

    SaveFolders folders(root);
    std::vector<std::optional<StagedFile>> staged(changes.size());
    const auto discard_from = [&](std::size_t first) {
        for (std::size_t i = first; i < staged.size(); ++i) {
            if (staged[i]) discard_staged(*staged[i]);
        }
    };
    for (std::size_t i = 0; i < changed; ++i) {
        const FileChange& change = changes[i];
        auto folder = folders.of(change.path);
        Result<StagedFile> written = fail(std::string());
        if (!folder) {
            written = fail(folder.error());
        } else if (change.kind == FileChange::Kind::write) {
            written = stage_file(*folder, split_parent(change.path).second, change.bytes);
        } else if (change.kind == FileChange::Kind::copy) {
            written = stage_kept_copy(root, *folder, change.path, change.source);
        } else {
            continue;
        }
        if (!written) {
            discard_from(0);
            // Nothing was changed: a set that cannot say so (a full disk) would look like an
            // interrupted save, so it goes.
            if (!record_outcome(root, *set, "failed", written.error())) {
                remove_backup_set(root, *set);
            }
            return fail(written.error());
        }
        staged[i] = std::move(*written);
    }

    for (std::size_t i = 0; i < changed; ++i) {
        const Result<void> done =
            staged[i] ? commit(*staged[i]) : remove_below(root, changes[i].path);
        if (!done) {
            discard_from(i);
            if (auto back = roll_back(root, folders, *set, i); !back) {
                (void)record_outcome(root, *set, "failed",
                                     done.error() + "\nPutting the files back failed: " +
                                         back.error());
            } else {
                (void)record_outcome(root, *set, "rolled back", done.error());
            }
            return fail(done.error());
        }
    }

    folders.sync_all();
    // The files are in place: a manifest that cannot take the outcome leaves the set looking
    // interrupted, which only offers to undo a save that did complete; the save still stands.
    (void)record_outcome(root, *set, "complete", std::nullopt);
    prune_backup_sets(root, set->id);
    return {};
}

}  // namespace tunewright
