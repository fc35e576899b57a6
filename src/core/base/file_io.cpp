#include "core/base/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/base/text.hpp"

namespace tunewright {

namespace {

// What went wrong with a file's text, named by the file.
template <class Value>
Result<Value> in_file(Result<Value> value, const std::filesystem::path& path) {
    if (!value) {
        return fail(path_text(path) + ": " + value.error());
    }
    return value;
}

// A file's text parsed; a failure to read it is already named by the file.
template <class Value>
Result<Value> parse_file_text(const Result<std::string>& text, const std::filesystem::path& path,
                              Result<Value> (*parse)(std::string_view)) {
    if (!text) {
        return fail(text.error());
    }
    return in_file(parse(*text), path);
}

}  // namespace

Result<std::string> read_file(const std::filesystem::path& path) {
    return in_file(read_text(path), path);
}

Result<std::string> read_text(const std::filesystem::path& path) {
    // Non-blocking open: a named pipe where a settings file should be must not hang the window.
    Fd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file) {
        return fail(os_error_text(errno));
    }
    return read_text(file);
}

Result<std::string> read_text(const Fd& file) {
    const auto failure = [](const std::string& message) { return fail(message); };
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        return failure(os_error_text(errno));
    }
    // A folder goes on to read(), which reports it in the system's own words.
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
        return failure("not a regular file");
    }
    const auto too_large = [&](std::uint64_t size) {
        return failure("file is too large (" + std::to_string(size) + " bytes, limit " +
                       std::to_string(kMaxInputFileBytes) + ")");
    };
    if (S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) > kMaxInputFileBytes) {
        return too_large(static_cast<std::uint64_t>(info.st_size));
    }
    std::string bytes;
    if (S_ISREG(info.st_mode)) {
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    }
    char buffer[65536];
    for (;;) {
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() > kMaxInputFileBytes) {
            return too_large(bytes.size());
        }
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return failure(os_error_text(errno));
        }
        if (n == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    if (!is_valid_utf8(bytes)) {
        return failure("stream did not contain valid UTF-8");
    }
    return bytes;
}

Result<Json> read_json_file(const std::filesystem::path& path, BlankFile blank) {
    const auto text = read_file(path);
    if (text && blank == BlankFile::empty_object && trim_whitespace(*text).empty()) {
        return Json::object();
    }
    return parse_file_text<Json>(text, path, parse_json);
}

Result<JsonNode> read_json_node_file(const std::filesystem::path& path) {
    return parse_file_text<JsonNode>(read_file(path), path, parse_json_node);
}

Result<JsonNode> read_json_node_file(const Fd& file, const std::filesystem::path& path) {
    return parse_file_text<JsonNode>(in_file(read_text(file), path), path, parse_json_node);
}

bool exists_as_regular_file(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::status(path, error));
}

}  // namespace tunewright
