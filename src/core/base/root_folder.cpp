/*
 * Opens folders and files beneath a root folder without following symbolic links below the root.
 * RootFolder::open keeps a descriptor of the root. open_folder normalises a relative path, tries
 * the kernel's confined openat2, and otherwise walks piece by piece with openat and O_NOFOLLOW,
 * optionally making missing folders. A process-wide flag records whether openat2 exists, and tests
 * can force either route. open_own_file splits a path, opens its parent through open_folder, then
 * opens the last name as a regular file that may not be a link. Fd owns and closes one descriptor,
 * and OpenFolder shares one Fd among its copies.
 */
#include "core/base/root_folder.hpp"

#include <fcntl.h>
#include <linux/openat2.h>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "core/base/text.hpp"

namespace tunewright {
namespace fs = std::filesystem;

Fd& Fd::operator=(Fd&& other) noexcept {
    // The self-move guard matters here. Without it, closing fd_ and then releasing other would
    // leave this object holding a descriptor number that is already closed.
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = other.release();
    }
    return *this;
}

Fd::~Fd() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

namespace {

// Relaxed order is enough: a stale true only costs one more openat2 call, which fails with ENOSYS
// before the walk runs.
std::atomic<bool> use_kernel{true};

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// Every copy of the returned OpenFolder shares this one Fd, and the descriptor closes when the
// last copy goes.
OpenFolder shared(int fd, fs::path path) {
    return OpenFolder{std::make_shared<const Fd>(fd), std::move(path)};
}

// The kernel's own confined lookup: no link, no "..", no leaving the folder, in one step. Nothing
// when the kernel lacks it or the lookup fails (the walk then says precisely why).
std::optional<int> open_with_kernel(int root_fd, const std::string& relative) {
    if (!use_kernel.load(std::memory_order_relaxed)) {
        return std::nullopt;
    }
    // The struct is zeroed so mode stays 0, which openat2 requires when flags carry no O_CREAT.
    open_how how{};
    how.flags = kFolderFlags;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
    // The call is made by number through syscall, and sizeof how tells the kernel which size of
    // open_how is passed.
    const long fd = ::syscall(SYS_openat2, root_fd, relative.c_str(), &how, sizeof how);
    if (fd >= 0) {
        return static_cast<int>(fd);
    }
    // Only ENOSYS turns the kernel route off for good. Other errors, such as a link or a missing
    // piece, fall back to the walk for this call alone.
    if (errno == ENOSYS) {
        use_kernel.store(false, std::memory_order_relaxed);  // an older kernel: walk from now on
    }
    return std::nullopt;
}

}  // namespace

void use_resolution_for_tests(Resolution resolution) {
    // With walk, open_with_kernel returns nothing at once, so every open_folder takes the
    // piece-by-piece route.
    use_kernel.store(resolution == Resolution::kernel);
}

namespace {

// The refusal for a symbolic link on the way to a file a command writes.
std::string folder_link_refusal(const fs::path& link) {
    return path_text(link) +
           ": is a symbolic link; Tunewright does not write through links (put the folder itself "
           "in its place)";
}

}  // namespace

std::string describe(const RootFolder::WalkFailure& failure, const fs::path& target) {
    // A link refusal names the link found on the way, failure.at; any other failure names the
    // target that was asked for.
    if (failure.link) {
        return folder_link_refusal(failure.at);
    }
    return path_text(target) + ": " + os_error_text(failure.error);
}

// For example, "a//./b/" gives "a/b" and "a/../b" gives nothing. "", "." and "./" also give
// nothing. A leading "/" only adds an empty piece, so "/a" reads as "a". The <= bound makes sure
// the piece after the last slash is still examined.
std::optional<std::string> normal_relative_path(std::string_view relative) {
    std::string normal;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t slash = relative.find('/', start);
        if (slash == std::string_view::npos) {
            slash = relative.size();
        }
        const std::string_view piece = relative.substr(start, slash - start);
        if (piece == "..") {
            return std::nullopt;
        }
        if (!piece.empty() && piece != ".") {
            if (!normal.empty()) {
                normal += '/';
            }
            normal += piece;
        }
        start = slash + 1;
    }
    if (normal.empty()) {
        return std::nullopt;
    }
    return normal;
}

// "a/b/c" gives {"a/b", "c"}, and "c" gives {"", "c"}. An empty parent makes open_folder return
// the root itself.
std::pair<std::string, std::string> split_parent(std::string_view relative) {
    const std::size_t slash = relative.rfind('/');
    if (slash == std::string_view::npos) {
        return {std::string(), std::string(relative)};
    }
    return {std::string(relative.substr(0, slash)), std::string(relative.substr(slash + 1))};
}

Result<RootFolder> RootFolder::open(const fs::path& root) {
    // The root itself may be reached through links: only what lies below it is confined.
    const int fd = ::open(root.empty() ? "." : root.c_str(), kFolderFlags);
    if (fd < 0) {
        return fail(path_text(root) + ": " + os_error_text(errno));
    }
    return RootFolder(shared(fd, root));
}

fs::path RootFolder::operator/(std::string_view relative) const {
    return path() / fs::path(std::string(relative));
}

tl::expected<OpenFolder, RootFolder::WalkFailure> RootFolder::open_folder(
    std::string_view relative, bool create) const {
    if (relative.empty()) {
        return folder_;
    }
    const auto normal = normal_relative_path(relative);
    if (!normal) {
        // EINVAL stands for a path that is empty after normalising or holds ".."; it is never
        // reported as a link.
        return tl::unexpected(WalkFailure{*this / relative, EINVAL, false});
    }
    if (const auto fd = open_with_kernel(folder_.get(), *normal)) {
        return shared(*fd, *this / *normal);
    }
    // Piece by piece from the root's descriptor, never following a link: each piece is opened
    // relative to the folder before it, so nothing can be swapped in between.
    Fd current(::dup(folder_.get()));
    if (!current) {
        return tl::unexpected(WalkFailure{path(), errno, false});
    }
    fs::path at = path();
    std::size_t start = 0;
    while (start < normal->size()) {
        std::size_t slash = normal->find('/', start);
        if (slash == std::string::npos) {
            slash = normal->size();
        }
        const std::string piece = normal->substr(start, slash - start);
        start = slash + 1;
        at /= piece;
        int fd = ::openat(current.get(), piece.c_str(), kFolderFlags | O_NOFOLLOW);
        // A folder is made only when the piece is missing. EEXIST means something made it in
        // between, so it is opened just the same.
        if (fd < 0 && errno == ENOENT && create) {
            if (::mkdirat(current.get(), piece.c_str(), 0777) == 0) {
                // Without this a power cut can take the new folder, and the files later saved
                // in it, away again.
                sync_folder(current.get());
            } else if (errno != EEXIST) {
                return tl::unexpected(WalkFailure{at, errno, false});
            }
            // The folder is reopened with O_NOFOLLOW, so a link that took the new folder's place
            // is refused below.
            fd = ::openat(current.get(), piece.c_str(), kFolderFlags | O_NOFOLLOW);
        }
        if (fd < 0) {
            const int error = errno;
            struct stat info {};
            // A link at the piece fails with ELOOP under O_NOFOLLOW, or with ENOTDIR under
            // O_DIRECTORY. fstatat without following confirms it is a link, while an ordinary file
            // also giving ENOTDIR is reported plainly.
            if ((error == ELOOP || error == ENOTDIR) &&
                ::fstatat(current.get(), piece.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(info.st_mode)) {
                return tl::unexpected(WalkFailure{at, ELOOP, true});
            }
            return tl::unexpected(WalkFailure{at, error, false});
        }
        // The move assignment closes the previous piece's descriptor before taking the new one.
        current = Fd(fd);
    }
    return shared(current.release(), at);
}

Result<Fd> open_regular_file(int folder_fd, std::string_view name, const fs::path& path,
                             bool no_links) {
    const std::string text(name);
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; such a file is then refused
    // by the type check below.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (no_links ? O_NOFOLLOW : 0);
    Fd fd(::openat(folder_fd, text.c_str(), flags));
    if (!fd) {
        if (errno == ELOOP && no_links) {
            return fail(path_text(path) + ": is a symbolic link");
        }
        return fail(path_text(path) + ": " + os_error_text(errno));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return fail(path_text(path) + ": " + os_error_text(errno));
    }
    // A folder gets the system's EISDIR text, while devices, FIFOs and sockets get "not a regular
    // file".
    if (S_ISDIR(info.st_mode)) {
        return fail(path_text(path) + ": " + os_error_text(EISDIR));
    }
    if (!S_ISREG(info.st_mode)) {
        return fail(path_text(path) + ": not a regular file");
    }
    return fd;
}

Result<std::vector<std::string>> folder_names(const OpenFolder& folder) {
    // A fresh descriptor is opened because closedir closes the one fdopendir took. The shared
    // folder descriptor therefore stays open, and its read position is left untouched.
    const int fd = ::openat(folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = fd < 0 ? nullptr : ::fdopendir(fd);
    if (listing == nullptr) {
        const int error = errno;
        // When fdopendir fails, the descriptor is still owned here and must be closed by hand.
        if (fd >= 0) {
            ::close(fd);
        }
        return fail(path_text(folder.path) + ": " + os_error_text(error));
    }
    std::vector<std::string> names;
    // Names come in whatever order the file system lists them; they are not sorted.
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    ::closedir(listing);
    return names;
}

Result<Fd> open_own_file(const RootFolder& root, std::string_view relative) {
    const auto [parent, name] = split_parent(relative);
    const auto folder = root.open_folder(parent);
    if (!folder) {
        return fail(describe(folder.error(), root / relative));
    }
    // no_links is true, so the final name may not be a link either, and its refusal says so
    // plainly.
    return open_regular_file(folder->get(), name, root / relative, true);
}

// The fsync flushes the folder's entries so a newly made entry survives a power cut; a negative
// descriptor is passed over.
void sync_folder(int folder_fd) {
    if (folder_fd >= 0) {
        ::fsync(folder_fd);
    }
}

}  // namespace tunewright
