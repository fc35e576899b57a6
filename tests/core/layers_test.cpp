// The back end's folders are layers: a file may include from its own folder and from the folders
// below it, never from above or from a sibling, so the rooms stay a one-way graph.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace tunewright {
namespace {

namespace fs = std::filesystem;

// Lowest first; folders of one rank are siblings and may not include each other. The files at
// the top of src/core (the command table) may include anything.
const std::map<std::string, int> kRank = {
    {"base", 0}, {"game", 1}, {"saving", 2}, {"wizard", 3}, {"controls", 3}, {"lint", 4},
};
constexpr int kTop = 5;

int rank_of(const std::string& folder) {
    const auto found = kRank.find(folder);
    return found == kRank.end() ? kTop : found->second;
}

TEST(Layers, EachFolderIncludesOnlyItselfAndTheFoldersBelow) {
    const fs::path core = CORE_SOURCE_DIR;
    const std::regex include(R"re(#include "core/(?:([a-z_]+)/)?[a-z_0-9]+\.hpp")re");
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(core)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = entry.path().lexically_relative(core);
        const std::string folder =
            std::distance(relative.begin(), relative.end()) > 1 ? relative.begin()->string() : "";
        if (!folder.empty()) {
            EXPECT_TRUE(kRank.contains(folder)) << "a folder the layers do not name: " << folder;
        }
        ++files;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            std::smatch match;
            if (!std::regex_search(line, match, include)) continue;
            const std::string used = match[1];
            const bool allowed =
                used == folder || (!used.empty() && rank_of(used) < rank_of(folder));
            EXPECT_TRUE(allowed) << relative.string() << " includes " << match[0];
        }
    }
    EXPECT_GT(files, 50u) << "the back end's sources were not found in " << core;
}

}  // namespace
}  // namespace tunewright
