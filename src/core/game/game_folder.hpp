#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/base/result.hpp"

namespace tunewright {

// Where the searches start: the running executable and the working directory. Either may be
// unknown; the real program takes both from the operating system, tests set them.
struct Environment {
    std::optional<std::filesystem::path> executable;
    std::optional<std::filesystem::path> working_directory;
    // The system's language settings as the variables say them (unset: nothing); the real
    // program reads them from its environment, tests give them.
    struct Locale {
        std::optional<std::string> language;     // LANGUAGE
        std::optional<std::string> lc_all;       // LC_ALL
        std::optional<std::string> lc_messages;  // LC_MESSAGES
        std::optional<std::string> lang;         // LANG
    } locale;

    static Environment from_os();
};

using ErrorList = std::vector<std::string>;

// The folder itself, then up to seven of its ancestors, nearest first. Pure path arithmetic.
std::vector<std::filesystem::path> ancestor_dirs(const std::filesystem::path& start);

// Same folder when the components are the same; separators doubled or trailing do not matter.
bool same_folder(const std::filesystem::path& a, const std::filesystem::path& b);

// The candidates with repeats dropped, each folder in the place of its first occurrence.
std::vector<std::filesystem::path> distinct_search_candidates(const Environment& env);

// The game folder (the portable root): the first candidate holding a regular file
// "portable.txt", its marker. A folder whose path is not valid UTF-8 is refused, not passed over:
// every search below fails with it. The commands that must work when the setup's own files are
// broken (restoring a backup, the wizard's remembered answers) need no more than this.
tl::expected<std::filesystem::path, ErrorList> locate_portable_root(const Environment& env);

// The same folder, required to hold the setup's files too: controls.json and
// quickforge/keybind_actions.json, each one missing being one problem.
tl::expected<std::filesystem::path, ErrorList> locate_portable_root_with_setup_files(
    const Environment& env);

// The lines of a list of problems joined by line feeds, for a command that fails with one text
// (`locate_portable_root(env).map_error(join_lines)`).
std::string join_lines(const ErrorList& lines);

}  // namespace tunewright
