#include "core/game/game_folder.hpp"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "core/base/file_io.hpp"
#include "core/base/text.hpp"

namespace tunewright {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxAncestors = 8;

// The path's components without the empty ones that trailing or doubled separators leave.
std::vector<fs::path> components(const fs::path& path) {
    std::vector<fs::path> parts;
    for (const fs::path& part : path) {
        if (!part.empty()) {
            parts.push_back(part);
        }
    }
    return parts;
}

// The executable's folder chain, then the working directory's chain (duplicates kept).
std::vector<fs::path> search_candidates(const Environment& env) {
    std::vector<fs::path> candidates;
    if (env.executable && env.executable->has_parent_path()) {
        for (fs::path& dir : ancestor_dirs(env.executable->parent_path())) {
            candidates.push_back(std::move(dir));
        }
    }
    if (env.working_directory) {
        for (fs::path& dir : ancestor_dirs(*env.working_directory)) {
            candidates.push_back(std::move(dir));
        }
    }
    return candidates;
}

}  // namespace

Environment Environment::from_os() {
    Environment env;
    std::error_code error;
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        env.executable = std::move(executable);
    }
    fs::path cwd = fs::current_path(error);
    if (!error) {
        env.working_directory = std::move(cwd);
    }
    const auto variable = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value == nullptr ? std::nullopt : std::optional<std::string>(value);
    };
    env.locale = {variable("LANGUAGE"), variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG")};
    return env;
}

std::vector<fs::path> ancestor_dirs(const fs::path& start) {
    std::vector<fs::path> parts = components(start);
    std::vector<fs::path> result;
    for (;;) {
        fs::path current;
        for (const fs::path& part : parts) {
            current /= part;
        }
        result.push_back(current);
        if (parts.empty() || result.size() == kMaxAncestors) {
            break;
        }
        // The root ("/") is a component too; removing it leaves nothing, and the search stops.
        parts.pop_back();
        if (parts.empty()) {
            break;
        }
    }
    return result;
}

bool same_folder(const fs::path& a, const fs::path& b) { return components(a) == components(b); }

std::vector<fs::path> distinct_search_candidates(const Environment& env) {
    std::vector<fs::path> distinct;
    // Each folder is taken apart once: splitting every pair anew cost every command more than
    // reading one of its files.
    std::set<std::vector<fs::path>> seen;
    for (fs::path& candidate : search_candidates(env)) {
        if (seen.insert(components(candidate)).second) {
            distinct.push_back(std::move(candidate));
        }
    }
    return distinct;
}

tl::expected<fs::path, ErrorList> locate_portable_root(const Environment& env) {
    for (const fs::path& candidate : distinct_search_candidates(env)) {
        if (!exists_as_regular_file(candidate / "portable.txt")) {
            continue;
        }
        // Replies carry paths as UTF-8 text: a name that is not would come back to us altered,
        // and every save into the game folder would then miss it. Searching on would pick some
        // other folder, so the search stops here and asks for a rename.
        if (!is_valid_utf8(candidate.native())) {
            return tl::unexpected(ErrorList{
                "The game folder's name is not valid UTF-8: \"" + path_text(candidate) +
                "\". Rename the folder (or the folders above it) using only valid characters, "
                "then start Tunewright again."});
        }
        return candidate;
    }
    return tl::unexpected(
        ErrorList{"Could not find \"portable.txt\" in the folder containing this program."});
}

tl::expected<fs::path, ErrorList> locate_portable_root_with_setup_files(const Environment& env) {
    auto root = locate_portable_root(env);
    if (!root) {
        return root;
    }
    ErrorList errors;
    for (const fs::path& required :
         {*root / "controls.json", *root / "quickforge" / "keybind_actions.json"}) {
        if (!exists_as_regular_file(required)) {
            errors.push_back("Required file not found: " + path_text(required));
        }
    }
    if (!errors.empty()) {
        return tl::unexpected(std::move(errors));
    }
    return root;
}

std::string join_lines(const ErrorList& lines) {
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            joined += '\n';
        }
        joined += lines[i];
    }
    return joined;
}

}  // namespace tunewright
