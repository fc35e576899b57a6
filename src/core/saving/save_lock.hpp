#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string_view>

#include "core/base/result.hpp"
#include "core/base/root_folder.hpp"

namespace tunewright {

// One writer at a time in a game folder. Every command that writes there (the saves, a restore,
// the kept answers) holds this lock for its whole run, from reading what it changes to pruning
// the backup sets, whichever process runs it: two windows, or a window and the command-line
// companion, could otherwise share temporary names and remove each other's backup sets. The
// lock is the kernel's (flock) on the game folder itself, so it needs no file of its own, and it
// ends with the process that held it, even when that process is killed.

// How long a second writer waits for the first: a save takes a fraction of a second, and the
// window does not answer while it waits.
inline constexpr std::chrono::milliseconds kLockWait{3000};

inline constexpr std::string_view kLockBusy =
    "Another save is running in this game folder; try again when it has finished.";

class SaveLock {
public:
    // Takes the lock of the folder `root`. Fails with kLockBusy when another writer holds it
    // longer than `wait`.
    static Result<SaveLock> take(const RootFolder& root,
                                 std::chrono::milliseconds wait = kLockWait);

    // Opens the game folder (never creating it), takes its lock and runs `save`; the lock is
    // released when `save` returns.
    static Result<void> run(const std::filesystem::path& game_folder,
                            const std::function<Result<void>(const SaveLock&, const RootFolder&)>& save);

    SaveLock(SaveLock&&) = default;
    SaveLock& operator=(SaveLock&&) = default;
    ~SaveLock();

private:
    explicit SaveLock(OpenFolder folder) : folder_(std::move(folder)) {}
    OpenFolder folder_;  // the descriptor the lock is held on
};

}  // namespace tunewright
