#include "core/file_output.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/text.hpp"

namespace tunewright {

bool is_safe_relative_path(std::string_view text) {
    if (text.empty() || text.front() == '/' || text.front() == '\\') {
        return false;
    }
    if (text.find(':') != std::string_view::npos) {
        return false;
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

Result<void> write_all_and_sync(const std::filesystem::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return fail(path_text(path) + ": " + os_error_text(errno));
    }
    const auto failure = [&](int error) {
        ::close(fd);
        return fail(path_text(path) + ": " + os_error_text(error));
    };
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return failure(errno);
        }
        written += static_cast<std::size_t>(n);
    }
    // Without this a power cut soon after the rename can leave an empty or torn file in place
    // of the player's settings.
    if (::fsync(fd) != 0) {
        return failure(errno);
    }
    if (::close(fd) != 0) {
        return fail(path_text(path) + ": " + os_error_text(errno));
    }
    return {};
}

// Makes the rename itself durable. Best effort: not every file system supports it.
void sync_folder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

Result<void> atomic_write(const std::filesystem::path& target, std::string_view bytes) {
    const std::filesystem::path parent = target.parent_path();
    if (!parent.empty()) {
        std::error_code error;
        std::filesystem::create_directories(parent, error);
        if (error) {
            return fail(path_text(target) + ": " + os_error_text(error));
        }
    }
    const std::filesystem::path temporary = temporary_path_for(target);
    if (auto ok = write_all_and_sync(temporary, bytes); !ok) {
        // A partly written temporary file is of no use to anyone; leave nothing behind.
        ::unlink(temporary.c_str());
        return ok;
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return fail(path_text(target) + ": " + os_error_text(error));
    }
    sync_folder(parent);
    return {};
}

}  // namespace tunewright
