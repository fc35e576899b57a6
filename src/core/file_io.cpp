/*
 * Reads whole files as UTF-8 text through POSIX calls, and tells whether a path is a regular file.
 * read_text opens the file without blocking, refuses anything that is neither a regular file nor a
 * folder, reads 64 KiB pieces until end of file and rejects bytes that are not UTF-8. read_file
 * adds the path in front of its error.
 */
#include "core/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/text.hpp"

namespace tunewright {

Result<std::string> read_file(const std::filesystem::path& path) {
    return read_text(path).or_else(
        [&](const std::string& message) -> Result<std::string> {
            return fail(path_text(path) + ": " + message);
        });
}

Result<std::string> read_text(const std::filesystem::path& path) {
    const auto failure = [](const std::string& message) { return fail(message); };
    // Non-blocking open: a named pipe where a settings file should be must not hang the window.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return failure(os_error_text(errno));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // errno is saved before close, which may overwrite it.
        const int error = errno;
        ::close(fd);
        return failure(os_error_text(error));
    }
    // A folder goes on to read(), which reports it in the system's own words.
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
        ::close(fd);
        return failure("not a regular file");
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A read interrupted by a signal is retried; any other error closes the file and
            // fails.
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            ::close(fd);
            return failure(os_error_text(error));
        }
        // A zero-byte read is end of file. An empty file gives an empty string.
        if (n == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // The check runs on the whole text, so a multibyte character split across two 64 KiB pieces is
    // still accepted.
    if (!is_valid_utf8(bytes)) {
        return failure("stream did not contain valid UTF-8");
    }
    return bytes;
}

bool exists_as_regular_file(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload keeps a failed status from throwing; such a status is not a regular
    // file, so the result is false.
    return std::filesystem::is_regular_file(std::filesystem::status(path, error));
}

}  // namespace tunewright
