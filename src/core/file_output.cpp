#include "core/file_output.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>

#include "core/text.hpp"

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

namespace {

tl::unexpected<std::string> path_error(const std::filesystem::path& path, int error) {
    return fail(path_text(path) + ": " + os_error_text(error));
}

// The permission bits the new file must carry: the target's own when it is a regular file, so a
// read-only settings file stays read-only. Nothing when the target does not exist yet.
Result<std::optional<mode_t>> target_mode(const std::filesystem::path& target) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return std::optional<mode_t>();
        }
        return path_error(target, errno);
    }
    if (S_ISLNK(info.st_mode)) {
        return fail(path_text(target) +
                    ": is a symbolic link; only regular files are replaced (put the file itself "
                    "in its place)");
    }
    if (!S_ISREG(info.st_mode)) {
        return std::optional<mode_t>();  // a folder in the way: the rename reports it
    }
    return std::optional<mode_t>(info.st_mode & 07777);
}

Result<void> write_all_and_sync(int fd, std::string_view bytes) {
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
    // Without this a power cut soon after the rename can leave an empty or torn file in place
    // of the player's settings.
    if (::fsync(fd) != 0) {
        return fail(os_error_text(errno));
    }
    return {};
}

}  // namespace

Result<StagedFile> stage_file(const std::filesystem::path& target, std::string_view bytes) {
    const std::filesystem::path parent = target.parent_path();
    if (!parent.empty()) {
        std::error_code error;
        std::filesystem::create_directories(parent, error);
        if (error) {
            return fail(path_text(target) + ": " + os_error_text(error));
        }
    }
    const auto mode = target_mode(target);
    if (!mode) {
        return fail(mode.error());
    }
    const StagedFile staged{target, temporary_path_for(target)};
    // Whatever stands at the temporary name is a leftover of an interrupted save, or was put
    // there to redirect the write: it is removed, and a link is removed itself, never followed.
    if (::unlink(staged.temporary.c_str()) != 0 && errno != ENOENT) {
        return path_error(staged.temporary, errno);
    }
    const int fd = ::open(staged.temporary.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        return path_error(staged.temporary, errno);
    }
    auto written = write_all_and_sync(fd, bytes);
    if (written && *mode && ::fchmod(fd, **mode) != 0) {
        written = fail(os_error_text(errno));
    }
    if (::close(fd) != 0 && written) {
        written = fail(os_error_text(errno));
    }
    if (!written) {
        // A partly written temporary file is of no use to anyone; leave nothing behind.
        ::unlink(staged.temporary.c_str());
        return fail(path_text(staged.temporary) + ": " + written.error());
    }
    return staged;
}

Result<void> commit_staged(const StagedFile& staged) {
    if (std::rename(staged.temporary.c_str(), staged.target.c_str()) != 0) {
        const int error = errno;
        ::unlink(staged.temporary.c_str());
        return path_error(staged.target, error);
    }
    return {};
}

void discard_staged(const StagedFile& staged) {
    ::unlink(staged.temporary.c_str());
}

void sync_folder(const std::filesystem::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

Result<void> atomic_write(const std::filesystem::path& target, std::string_view bytes) {
    auto staged = stage_file(target, bytes);
    if (!staged) {
        return fail(staged.error());
    }
    if (auto ok = commit_staged(*staged); !ok) {
        return ok;
    }
    sync_folder(target.parent_path());
    return {};
}

}  // namespace tunewright
