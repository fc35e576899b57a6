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

    static Environment from_os();
};

using ErrorList = std::vector<std::string>;

// The folder itself, then up to seven of its ancestors, nearest first. Pure path arithmetic.
std::vector<std::filesystem::path> ancestor_dirs(const std::filesystem::path& start);

// The executable's folder chain, then the working directory's chain (duplicates kept).
std::vector<std::filesystem::path> search_candidates(const Environment& env);

// Same folder when the components are the same; separators doubled or trailing do not matter.
bool same_folder(const std::filesystem::path& a, const std::filesystem::path& b);

// The candidates with repeats dropped, each folder in the place of its first occurrence.
std::vector<std::filesystem::path> distinct_search_candidates(const Environment& env);

// The game folder: the first candidate holding a regular file "portable.txt". A folder whose
// path is not valid UTF-8 is refused, not passed over: every search below fails with it.
tl::expected<std::filesystem::path, ErrorList> locate_portable_root(const Environment& env);

// The game folder, provided it also holds controls.json and quickforge/keybind_actions.json.
tl::expected<std::filesystem::path, ErrorList> portable_root_or_errors(const Environment& env);

// The same for the commands that fail with one text: the lines joined by line feeds.
Result<std::filesystem::path> game_folder_or_error(const Environment& env);

// The game folder by its marker alone, for the commands that must work when the setup's own
// files are broken (restoring a backup, the wizard's remembered answers); one text on failure.
Result<std::filesystem::path> marked_game_folder(const Environment& env);

// The lines of a list of problems joined by line feeds, for a command that fails with one text.
std::string join_lines(const ErrorList& lines);

}  // namespace tunewright
