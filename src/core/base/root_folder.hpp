#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/result.hpp"

namespace tunewright {

// An open file descriptor, closed when it goes.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(other.release()) {}
    Fd& operator=(Fd&& other) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd();

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_ = -1;
};

// A folder opened for a command, shared by the files the command handles in it; `path` is only
// for messages.
struct OpenFolder {
    std::shared_ptr<const Fd> fd;
    std::filesystem::path path;

    int get() const { return fd->get(); }
};

// The folder every path of a command is resolved beneath: the game folder, or the folder a save
// was given. The folder itself may be reached through links (a game kept on another drive);
// below it, paths are opened piece by piece from its descriptor and a symbolic link anywhere on
// the way is refused, so that what was checked is what is used: a folder swapped for a link
// between a check and a write cannot carry the write elsewhere.
class RootFolder {
public:
    // Opens an existing folder; it is never created. The error is "<root>: <reason>".
    static Result<RootFolder> open(const std::filesystem::path& root);

    const std::filesystem::path& path() const { return folder_.path; }
    const OpenFolder& folder() const { return folder_; }
    // The path of a file below the root, for messages.
    std::filesystem::path operator/(std::string_view relative) const;

    // Why a walk below the root stopped: a symbolic link (`at` is the link), or the system's
    // error at `at`.
    struct WalkFailure {
        std::filesystem::path at;
        int error = 0;
        bool link = false;
    };

    // Opens the folder `relative` names ("" is the root itself). With `create`, missing folders
    // are made, and the parent of each is flushed at once so that it lasts; without, a missing
    // folder fails with ENOENT.
    tl::expected<OpenFolder, WalkFailure> open_folder(std::string_view relative,
                                                      bool create = false) const;

private:
    explicit RootFolder(OpenFolder folder) : folder_(std::move(folder)) {}
    OpenFolder folder_;
};

// The message for a walk that stopped: a link names the link; any other failure names `target`
// with the system's reason, as writing that file would have said.
std::string describe(const RootFolder::WalkFailure& failure, const std::filesystem::path& target);

// The pieces of a relative path as the operating system reads it: empty and "." pieces dropped
// ("mod_config//a.json" and "./mod_config/a.json" name "mod_config/a.json"). Nothing for a path
// with a ".." piece or no piece at all.
std::optional<std::string> normal_relative_path(std::string_view relative);

// The folder part and the name of a relative path ("a/b/c.json" → "a/b", "c.json").
std::pair<std::string, std::string> split_parent(std::string_view relative);

// Opens a file for reading without blocking (a named pipe must not hang the window) and only
// when it is a regular file; with `no_links` a link in its place is refused too. `name` is one
// piece in `folder_fd`. The error is "<path>: <reason>".
Result<Fd> open_regular_file(int folder_fd, std::string_view name, const std::filesystem::path& path,
                             bool no_links);

// The names in an open folder ("." and ".." left out), in no particular order.
Result<std::vector<std::string>> folder_names(const OpenFolder& folder);

// Opens a file below the root for reading with no link on the way or in its place (a kept copy,
// a manifest: files of the program's own), without blocking, and only when it is a regular file.
Result<Fd> open_own_file(const RootFolder& root, std::string_view relative);

// Flushes a folder's entries to stable storage. Best effort: not every file system supports it.
void sync_folder(int folder_fd);

// Whether folders below a root are opened with the kernel's confined lookup (openat2) or by the
// walk that stands in for it on older kernels; tests run both.
enum class Resolution { kernel, walk };
void use_resolution_for_tests(Resolution resolution);

}  // namespace tunewright
