/*
 * Takes the kernel's exclusive flock on the game folder's own descriptor, retrying without
 * blocking until a deadline, and releases it in the destructor; run opens the folder, takes the
 * lock and calls the save while both are held, so the lock lasts as long as the callback.
 */
#include "core/saving/save_lock.hpp"

#include <sys/file.h>

#include <cerrno>
#include <thread>

#include "core/base/text.hpp"

namespace tunewright {

Result<SaveLock> SaveLock::take(const RootFolder& root, std::chrono::milliseconds wait) {
    const OpenFolder& folder = root.folder();
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // LOCK_NB keeps the call from blocking, so the loop can check the deadline and sleep 10 ms
        // between tries.
        if (::flock(folder.get(), LOCK_EX | LOCK_NB) == 0) {
            return SaveLock(folder);
        }
        // Only a lock held elsewhere or an interrupted call is retried; any other error fails at
        // once, naming the folder.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return fail(path_text(folder.path) + ": " + os_error_text(errno));
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return fail(std::string(kLockBusy));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

SaveLock::~SaveLock() {
    if (folder_.fd) {
        ::flock(folder_.get(), LOCK_UN);
    }
}

Result<void> SaveLock::run(
    const std::filesystem::path& game_folder,
    const std::function<Result<void>(const SaveLock&, const RootFolder&)>& save) {
    const auto root = RootFolder::open(game_folder);
    if (!root) {
        return fail(root.error());
    }
    const auto lock = take(*root);
    if (!lock) {
        return fail(lock.error());
    }
    return save(*lock, *root);
}

}  // namespace tunewright
