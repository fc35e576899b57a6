/*
 * Keeps the list of recently chosen game folders in a small JSON file under the user's
 * configuration folder. recent_folders_file picks the path from the XDG variables.
 * read_recent_folders parses the file strictly and drops repeats and folders that no longer hold
 * portable.txt. remember_recent_folder starts from that filtered read, puts the new folder first
 * and rewrites the whole file through atomic_write.
 */
#include "shell/recent_folders.hpp"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "core/base/file_io.hpp"
#include "core/base/file_output.hpp"
#include "core/base/json.hpp"
#include "core/base/text.hpp"
#include "core/game/game_folder.hpp"

namespace tunewright::shell {
namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "recent-folders.json";

bool is_game_folder(const fs::path& folder) {
    return exists_as_regular_file(folder / "portable.txt");
}

// Only a non-empty absolute value counts; a relative one is treated the same as an unset one.
std::optional<fs::path> absolute_folder(const char* text) {
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    fs::path folder(text);
    if (!folder.is_absolute()) {
        return std::nullopt;
    }
    return folder;
}

// Every folder the file lists, in its order; nothing when the file is not as this program
// writes it: {"folders": ["/absolute/path", ...]}.
std::vector<fs::path> listed_folders(const fs::path& file) {
    const auto document = read_json_file(file);
    if (!document || !document->is_object()) {
        return {};
    }
    const auto list = document->find("folders");
    if (list == document->end() || !list->is_array()) {
        return {};
    }
    std::vector<fs::path> folders;
    for (const Json& entry : *list) {
        // A single entry that is not an absolute path string discards the whole list, not just
        // that entry.
        if (!entry.is_string()) {
            return {};
        }
        fs::path folder(entry.get<std::string>());
        if (!folder.is_absolute()) {
            return {};
        }
        folders.push_back(std::move(folder));
    }
    return folders;
}

}  // namespace

std::optional<fs::path> recent_folders_file(const char* xdg_config_home, const char* home) {
    if (auto config = absolute_folder(xdg_config_home)) {
        return *config / "tunewright" / kFileName;
    }
    if (auto home_folder = absolute_folder(home)) {
        return *home_folder / ".config" / "tunewright" / kFileName;
    }
    return std::nullopt;
}

std::optional<fs::path> recent_folders_file_from_env() {
    return recent_folders_file(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::vector<fs::path> read_recent_folders(const fs::path& file) {
    std::vector<fs::path> kept;
    for (fs::path& folder : listed_folders(file)) {
        // Repeats are tested with same_folder against the folders already kept, so the first
        // (newest) occurrence wins.
        const bool repeated = std::any_of(kept.begin(), kept.end(), [&](const fs::path& earlier) {
            return same_folder(earlier, folder);
        });
        // A folder without portable.txt is dropped and does not count toward the cap. The cap is
        // checked after each entry, so at most kMaxRecentFolders come back even when the file
        // lists more.
        if (!repeated && is_game_folder(folder)) {
            kept.push_back(std::move(folder));
        }
        if (kept.size() == kMaxRecentFolders) {
            break;
        }
    }
    return kept;
}

Result<void> remember_recent_folder(const fs::path& file, const fs::path& folder) {
    // The new folder goes first and its earlier copy is skipped below: with A, B, C on file,
    // remembering B gives B, A, C. The new folder itself is not checked for portable.txt, and the
    // size limit counts it.
    Json folders = Json::array({path_text(folder)});
    for (const fs::path& earlier : read_recent_folders(file)) {
        if (folders.size() == kMaxRecentFolders) {
            break;
        }
        if (!same_folder(earlier, folder)) {
            folders.push_back(path_text(earlier));
        }
    }
    const auto text = to_output_form(Json{{"folders", std::move(folders)}});
    if (!text) {
        return fail(path_text(file) + ": " + text.error());
    }
    std::error_code error;
    // The configuration folder may not exist on a first run, so it is made before being opened as
    // the write root.
    fs::create_directories(file.parent_path(), error);
    if (error) {
        return fail(path_text(file.parent_path()) + ": " + os_error_text(error));
    }
    const auto root = RootFolder::open(file.parent_path());
    if (!root) {
        return fail(root.error());
    }
    // The text ends in a newline and is written by file name only, within the opened parent
    // folder.
    return atomic_write(*root, file.filename().native(), *text + "\n");
}

}  // namespace tunewright::shell
