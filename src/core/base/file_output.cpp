#include "core/base/file_output.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>

#include "core/base/text.hpp"

namespace tunewright {

namespace {

bool is_control_character(std::string_view text, std::size_t i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) {
        return true;
    }
    // U+0080 to U+009F, the C1 controls, are written C2 80 to C2 9F.
    return byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
           static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

}  // namespace

bool is_safe_relative_path(std::string_view text) {
    if (text.empty() || text.front() == '/' || text.front() == '\\') {
        return false;
    }
    if (text.find(':') != std::string_view::npos) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (is_control_character(text, i)) {
            return false;
        }
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = text.find('/', start);
        const std::string_view component = text.substr(start, slash - start);
        if (component == "..") {
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        start = slash + 1;
    }
}

namespace {

std::filesystem::path temporary_path_for(const std::filesystem::path& target) {
    std::filesystem::path temporary = target;
    // A target that already ends in ".tmp" would be its own temporary file: the write would no
    // longer be atomic, and a failed one would delete the target.
    if (target.extension() == ".tmp") {
        temporary += ".tmp";
    } else {
        temporary.replace_extension("tmp");
    }
    return temporary;
}

tl::unexpected<std::string> path_error(const std::filesystem::path& path, int error) {
    return fail(path_text(path) + ": " + os_error_text(error));
}

tl::unexpected<std::string> link_refusal(const std::filesystem::path& target) {
    return fail(path_text(target) +
                ": is a symbolic link; only regular files are replaced (put the file itself in its "
                "place)");
}

// What stands at a name in a folder, links not followed; nothing when there is nothing.
Result<std::optional<struct stat>> stat_in(const OpenFolder& folder, const std::string& name) {
    struct stat info {};
    if (::fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) {
            return std::optional<struct stat>();
        }
        return path_error(folder.path / name, errno);
    }
    return std::optional<struct stat>(info);
}

// The permission bits the new file must carry: the target's own when it is a regular file, so a
// read-only settings file stays read-only. Nothing when the target does not exist yet.
Result<std::optional<mode_t>> target_mode(const OpenFolder& folder, const std::string& name) {
    const auto info = stat_in(folder, name);
    if (!info) {
        return fail(info.error());
    }
    if (!*info) {
        return std::optional<mode_t>();
    }
    if (S_ISLNK((*info)->st_mode)) {
        return link_refusal(folder.path / name);
    }
    if (!S_ISREG((*info)->st_mode)) {
        return std::optional<mode_t>();  // a folder in the way: the rename reports it
    }
    return std::optional<mode_t>((*info)->st_mode & 07777);
}

}  // namespace

Result<void> check_replaceable(const RootFolder& root, std::string_view relative) {
    const auto [parent, name] = split_parent(relative);
    const std::filesystem::path target = root / relative;
    const auto folder = root.open_folder(parent);
    if (!folder) {
        if (folder.error().error == ENOENT && !folder.error().link) {
            return {};  // the folders on the way are made when the file is written
        }
        return fail(describe(folder.error(), target));
    }
    const auto info = stat_in(*folder, name);
    if (!info) {
        return fail(info.error());
    }
    if (!*info) {
        return {};
    }
    if (S_ISLNK((*info)->st_mode)) {
        return link_refusal(target);
    }
    if (S_ISDIR((*info)->st_mode)) {
        return path_error(target, EISDIR);
    }
    if (!S_ISREG((*info)->st_mode)) {
        return fail(path_text(target) + ": not a regular file");
    }
    return {};
}

Result<OpenFolder> open_parent(const RootFolder& root, std::string_view relative) {
    const auto folder = root.open_folder(split_parent(relative).first, true);
    if (!folder) {
        return fail(describe(folder.error(), root / relative));
    }
    return *folder;
}

Result<void> write_all(int fd, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(os_error_text(errno));
        }
        written += static_cast<std::size_t>(n);
    }
    return {};
}

namespace {

// write_all, then the file flushed to stable storage.
Result<void> write_all_and_sync(int fd, std::string_view bytes) {
    if (auto ok = write_all(fd, bytes); !ok) {
        return ok;
    }
    // Without this a power cut soon after the rename can leave an empty or torn file in place
    // of the player's settings.
    if (::fsync(fd) != 0) {
        return fail(os_error_text(errno));
    }
    return {};
}

}  // namespace

Result<void> read_pieces(const Fd& file, const std::filesystem::path& path,
                         const std::function<Result<void>(std::string_view)>& piece) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return path_error(path, errno);
        }
        if (n == 0) {
            return {};
        }
        if (auto ok = piece(std::string_view(buffer, static_cast<std::size_t>(n))); !ok) {
            return ok;
        }
    }
}

namespace {

// Creates the temporary file of a target and lets `write` fill it; the rest as stage_file says.
Result<StagedFile> stage_with(const OpenFolder& folder, std::string_view name,
                              const std::function<Result<void>(int fd)>& write) {
    StagedFile staged{folder, std::string(name),
                      temporary_path_for(std::filesystem::path(std::string(name))).string()};
    const auto mode = target_mode(folder, staged.name);
    if (!mode) {
        return fail(mode.error());
    }
    // Whatever stands at the temporary name is a leftover of an interrupted save, or was put
    // there to redirect the write: it is removed, and a link is removed itself, never followed.
    if (::unlinkat(folder.get(), staged.temporary_name.c_str(), 0) != 0 && errno != ENOENT) {
        return path_error(staged.temporary(), errno == EPERM ? EISDIR : errno);
    }
    const int fd = ::openat(folder.get(), staged.temporary_name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        return path_error(staged.temporary(), errno);
    }
    auto written = write(fd);
    if (written && *mode && ::fchmod(fd, **mode) != 0) {
        written = fail(os_error_text(errno));
    }
    if (::close(fd) != 0 && written) {
        written = fail(os_error_text(errno));
    }
    if (!written) {
        // A partly written temporary file is of no use to anyone; leave nothing behind.
        discard_staged(staged);
        return fail(path_text(staged.temporary()) + ": " + written.error());
    }
    return staged;
}

}  // namespace

Result<StagedFile> stage_file(const OpenFolder& folder, std::string_view name,
                              std::string_view bytes) {
    return stage_with(folder, name, [&](int fd) { return write_all_and_sync(fd, bytes); });
}

Result<StagedFile> stage_copy(const OpenFolder& folder, std::string_view name, const Fd& source,
                              const std::filesystem::path& source_path) {
    std::optional<std::string> source_error;
    auto staged = stage_with(folder, name, [&](int fd) -> Result<void> {
        std::optional<std::string> write_error;
        auto copied = read_pieces(source, source_path, [&](std::string_view piece) {
            auto ok = write_all(fd, piece);
            if (!ok) {
                write_error = ok.error();
            }
            return ok;
        });
        if (!copied) {
            // A failure to write names the temporary file; a failure to read, the source.
            if (!write_error) {
                source_error = copied.error();
            }
            return copied;
        }
        return write_all_and_sync(fd, "");
    });
    if (!staged && source_error) {
        return fail(*source_error);
    }
    return staged;
}

Result<void> commit_staged(const StagedFile& staged) {
    const int folder = staged.folder.get();
    if (::renameat(folder, staged.temporary_name.c_str(), folder, staged.name.c_str()) != 0) {
        const int error = errno;
        discard_staged(staged);
        return path_error(staged.target(), error);
    }
    return {};
}

void discard_staged(const StagedFile& staged) {
    ::unlinkat(staged.folder.get(), staged.temporary_name.c_str(), 0);
}

Result<void> remove_file(const OpenFolder& folder, std::string_view name) {
    const std::string text(name);
    if (::unlinkat(folder.get(), text.c_str(), 0) != 0 && errno != ENOENT) {
        return path_error(folder.path / text, errno == EPERM ? EISDIR : errno);
    }
    return {};
}

Result<void> atomic_write_in(const OpenFolder& folder, std::string_view name,
                             std::string_view bytes) {
    auto staged = stage_file(folder, name, bytes);
    if (!staged) {
        return fail(staged.error());
    }
    if (auto ok = commit_staged(*staged); !ok) {
        return ok;
    }
    sync_folder(folder.get());
    return {};
}

Result<void> atomic_write(const RootFolder& root, std::string_view relative,
                          std::string_view bytes) {
    const auto folder = open_parent(root, relative);
    if (!folder) {
        return fail(folder.error());
    }
    return atomic_write_in(*folder, split_parent(relative).second, bytes);
}

}  // namespace tunewright
