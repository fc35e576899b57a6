// The least a command of the command-line companion can do, as the yardstick it is measured
// against: read the same files, parse them with the same libraries, write the same bytes with the
// same flushes, and nothing else. A floor does not decide what to write: the bytes come from a
// file of expected outputs that the benchmark captured from the program itself, and the benchmark
// checks that both leave the same bytes behind. Reading that one file is the only work a floor
// does that the program does not.
//
// Floors run inside the game folder (their working directory). A failure ends them with a message
// and status 1; they are measuring tools, not part of the program.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <toml++/toml.h>

#include "core/game/embedded.hpp"

namespace floor_program {

[[noreturn]] inline void die(const std::string& what) {
    std::fprintf(stderr, "floor: %s\n", what.c_str());
    std::exit(1);
}

// Keeps the optimiser from dropping a parse whose result nobody looks at.
inline volatile std::size_t sink = 0;

inline bool is_regular_file(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The whole file, or nothing when it cannot be opened.
inline bool read_file(const std::string& path, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    ::fstat(fd, &info);
    out.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n <= 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    out.resize(done);
    ::close(fd);
    return true;
}

inline nlohmann::json parse_json(std::string_view text) {
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    sink = sink + document.size();
    return document;
}

// Reads and parses a JSON file when it is there; nothing when it is not.
inline void read_json_if_present(const std::string& path) {
    std::string text;
    if (read_file(path, text)) {
        parse_json(text);
    }
}

inline void parse_toml(std::string_view text) {
    toml::parse_result parsed = toml::parse(text);
    sink = sink + (parsed ? parsed.table().size() : 0);
}

inline void parse_manifests() {
    for (std::string_view text : tunewright::builtin_manifest_texts()) {
        parse_toml(text);
    }
}

// The game folder is the working directory; a command still has to see that it is one.
inline void require_game_folder() {
    for (const char* required : {"portable.txt", "controls.json", "quickforge/keybind_actions.json"}) {
        if (!is_regular_file(required)) {
            die(std::string("not a game folder: ") + required + " is missing");
        }
    }
}

inline std::vector<std::string> list_folder(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* listing = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(listing)) {
            names.emplace_back(entry->d_name);
        }
        ::closedir(listing);
    }
    return names;
}

// What the program printed and the files it wrote, in the order it wrote them. The file is a
// sequence of records "<name>\n<length>\n<bytes>", the first one named "reply".
struct Expected {
    std::string reply;
    std::vector<std::pair<std::string, std::string>> files;
    std::string backup_manifest;  // the program's last backup set's, the floor's sets' stand-in
};

inline Expected read_expected(const char* path) {
    std::string text;
    if (!read_file(path, text)) {
        die(std::string("cannot read ") + path);
    }
    Expected expected;
    std::size_t at = 0;
    const auto line = [&]() {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            die(std::string("malformed ") + path);
        }
        std::string value = text.substr(at, end - at);
        at = end + 1;
        return value;
    };
    while (at < text.size()) {
        std::string name = line();
        const std::size_t length = std::strtoull(line().c_str(), nullptr, 10);
        std::string bytes = text.substr(at, length);
        at += length;
        if (name == "reply") {
            expected.reply = std::move(bytes);
        } else if (name == "backup-manifest") {
            expected.backup_manifest = std::move(bytes);
        } else {
            expected.files.emplace_back(std::move(name), std::move(bytes));
        }
    }
    return expected;
}

// As the program replies: the bytes, then one flush.
inline void print_reply(const Expected& expected) {
    std::fwrite(expected.reply.data(), 1, expected.reply.size(), stdout);
    if (std::fflush(stdout) != 0) {
        die("cannot write the reply");
    }
}

inline std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

inline void sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

inline void write_flushed(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        die("cannot create " + path + ": " + std::strerror(errno));
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            die("cannot write " + path);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        die("cannot flush " + path);
    }
}

// The file beside `path` that its new bytes are written to before the rename (extension "tmp").
inline std::string temporary_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (has_extension ? path.substr(0, dot) : path) + ".tmp";
}

// Written flushed under its temporary name, renamed onto the target, its folder flushed.
inline void replace_flushed(const std::string& path, std::string_view bytes) {
    write_flushed(temporary_of(path), bytes);
    if (::rename(temporary_of(path).c_str(), path.c_str()) != 0) {
        die("cannot rename onto " + path);
    }
    sync_folder(folder_of(path));
}

inline constexpr const char* kBackups = "quickforge/backups";

// The program's way of saving, less its checks and its hashing: a backup set first (a copy of
// every target that exists, each flushed, then the set's manifest and the backups folder), then
// every new file written and flushed under its temporary name, the renames, each folder that
// received a file flushed once, the manifest replaced with the outcome, and the set of the run
// before removed (the program removes one old set per save once it keeps its most).
class Writer {
public:
    explicit Writer(const Expected& expected) : expected_(expected) {}
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void replace(const std::string& path, std::string_view bytes) { changes_.emplace_back(path, bytes); }

    // Before the reply: a command has not completed until its writes are durable.
    void finish() {
        if (changes_.empty()) {
            return;
        }
        const std::vector<std::string> earlier = own_sets();
        ::mkdir("quickforge", 0777);
        ::mkdir(kBackups, 0777);
        const std::string set = std::string(kBackups) + "/floor-" + std::to_string(::getpid());
        if (::mkdir(set.c_str(), 0777) != 0 && errno != EEXIST) {
            die("cannot make " + set);
        }
        for (std::size_t i = 0; i < changes_.size(); ++i) {
            std::string previous;
            if (read_file(changes_[i].first, previous)) {
                write_flushed(set + "/" + std::to_string(i + 1) + ".copy", previous);
            }
        }
        replace_flushed(set + "/manifest.json", expected_.backup_manifest);
        sync_folder(kBackups);
        std::vector<std::string> folders;
        for (const auto& [path, bytes] : changes_) {
            write_flushed(temporary_of(path), bytes);
        }
        for (const auto& [path, bytes] : changes_) {
            if (::rename(temporary_of(path).c_str(), path.c_str()) != 0) {
                die("cannot rename onto " + path);
            }
            if (std::find(folders.begin(), folders.end(), folder_of(path)) == folders.end()) {
                folders.push_back(folder_of(path));
            }
        }
        for (const std::string& folder : folders) {
            sync_folder(folder);
        }
        replace_flushed(set + "/manifest.json", expected_.backup_manifest);
        for (const std::string& old : earlier) {
            for (const std::string& name : list_folder(old)) {
                ::unlink((old + "/" + name).c_str());
            }
            ::rmdir(old.c_str());
        }
        changes_.clear();
    }

private:
    std::vector<std::string> own_sets() const {
        std::vector<std::string> sets;
        for (const std::string& name : list_folder(kBackups)) {
            if (name.starts_with("floor-")) {
                sets.push_back(std::string(kBackups) + "/" + name);
            }
        }
        return sets;
    }

    const Expected& expected_;
    std::vector<std::pair<std::string, std::string_view>> changes_;
};

}  // namespace floor_program
