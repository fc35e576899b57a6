#include "core/game/game_folder.hpp"

#include <gtest/gtest.h>

#include "core/test_support.hpp"

namespace tunewright {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

const ErrorList kNotFound{"Could not find \"portable.txt\" in the folder containing this program."};

std::vector<std::string> texts(const std::vector<fs::path>& paths) {
    std::vector<std::string> out;
    for (const fs::path& p : paths) out.push_back(p.string());
    return out;
}

TEST(AncestorDirs, FolderThenAncestorsNearestFirstAtMostEight) {
    struct Case {
        const char* start;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"/a/b/c", {"/a/b/c", "/a/b", "/a", "/"}},
        {"/a/b/c/", {"/a/b/c", "/a/b", "/a", "/"}},
        {"/a//b", {"/a/b", "/a", "/"}},
        {"/", {"/"}},
        {"rel/x", {"rel/x", "rel"}},
        {"/1/2/3/4/5/6/7", {"/1/2/3/4/5/6/7", "/1/2/3/4/5/6", "/1/2/3/4/5", "/1/2/3/4", "/1/2/3",
                            "/1/2", "/1", "/"}},
        {"/1/2/3/4/5/6/7/8", {"/1/2/3/4/5/6/7/8", "/1/2/3/4/5/6/7", "/1/2/3/4/5/6", "/1/2/3/4/5",
                              "/1/2/3/4", "/1/2/3", "/1/2", "/1"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(texts(ancestor_dirs(c.start)), c.expected) << c.start;
    }
}

TEST(SameFolder, ComparesComponentsOnly) {
    EXPECT_TRUE(same_folder("/g/a", "/g/a/"));
    EXPECT_TRUE(same_folder("/g//a", "/g/a"));
    EXPECT_FALSE(same_folder("/g/a/..", "/g"));  // nothing is made canonical
    EXPECT_FALSE(same_folder("/g/a", "/g/b"));
}

TEST(LocatePortableRoot, ExecutableChainComesFirstAndNearestWins) {
    TempDir dir;
    const fs::path game = dir / "G";
    const fs::path bin = game / "App/Contents/Bin";
    fs::create_directories(bin);
    dir.write("G/portable.txt", "");

    const Environment env{bin / "tunewright", fs::path("/")};
    EXPECT_EQ(texts(distinct_search_candidates(env)).at(3), game.string());
    EXPECT_EQ(locate_portable_root(env).value(), game);

    // A marker in both chains: the one nearest to the executable wins.
    dir.write("W/portable.txt", "");
    dir.write("G/App/portable.txt", "");
    EXPECT_EQ(locate_portable_root({bin / "tunewright", dir / "W"}).value(), game / "App");

    // The working directory is searched after the executable's chain.
    EXPECT_EQ(locate_portable_root({fs::path("/tunewright"), dir / "W"}).value(), dir / "W");
}

TEST(LocatePortableRoot, OnlyEightFoldersOfEachChainAreTried) {
    TempDir dir;
    dir.write("portable.txt", "");
    const fs::path deep = dir / "1/2/3/4/5/6/7/8";
    fs::create_directories(deep);
    // The marker is eight levels above the executable's folder: out of reach through it...
    EXPECT_EQ(locate_portable_root({deep / "tool", std::nullopt}).error(), kNotFound);
    // ...but one level less is within reach, and the working directory still finds it.
    EXPECT_EQ(locate_portable_root({dir / "1/2/3/4/5/6/7/tool", std::nullopt}).value(), dir.path());
    EXPECT_EQ(locate_portable_root({deep / "tool", dir / "1"}).value(), dir.path());
}

TEST(LocatePortableRoot, OnlyARegularFileMarksTheGameFolder) {
    TempDir dir;
    fs::create_directories(dir / "a/b/portable.txt");                   // a folder
    fs::create_symlink(dir / "missing", dir / "a/portable.txt");        // a dangling link
    EXPECT_EQ(locate_portable_root({dir / "a/b/tool", std::nullopt}).error(), kNotFound);

    dir.write("real.txt", "");
    fs::remove(dir / "a/portable.txt");
    fs::create_symlink(dir / "real.txt", dir / "a/portable.txt");       // links are followed
    EXPECT_EQ(locate_portable_root({dir / "a/b/tool", std::nullopt}).value(), dir / "a");
}

TEST(LocatePortableRoot, NothingKnownFindsNothing) {
    EXPECT_EQ(locate_portable_root({}).error(), kNotFound);
    EXPECT_TRUE(distinct_search_candidates({}).empty());
}

TEST(LocatePortableRootWithSetupFiles, NamesEachMissingRequiredFile) {
    TempDir dir;
    dir.write("portable.txt", "");
    const Environment env{std::nullopt, dir.path()};
    const std::string controls = "Required file not found: " + (dir / "controls.json").string();
    const std::string catalogue =
        "Required file not found: " + (dir / "quickforge/keybind_actions.json").string();

    EXPECT_EQ(locate_portable_root_with_setup_files(env).error(), (ErrorList{controls, catalogue}));
    EXPECT_EQ(join_lines(locate_portable_root_with_setup_files(env).error()), controls + "\n" + catalogue);
    dir.write("quickforge/keybind_actions.json", "{}");
    EXPECT_EQ(locate_portable_root_with_setup_files(env).error(), (ErrorList{controls}));
    fs::create_directories(dir / "controls.json");  // a folder does not count
    EXPECT_EQ(locate_portable_root_with_setup_files(env).error(), (ErrorList{controls}));
    fs::remove(dir / "controls.json");
    dir.write("controls.json", "{}");
    EXPECT_EQ(locate_portable_root_with_setup_files(env).value(), dir.path());

    EXPECT_EQ(locate_portable_root_with_setup_files({}).error(), kNotFound);
}

// A game folder whose path is not UTF-8 would come back from every reply altered; each search
// refuses it by name instead, and does not go on to a marker further up.
TEST(LocatePortableRoot, RefusesAGameFolderWhosePathIsNotUtf8) {
    TempDir dir;
    dir.write("portable.txt", "");  // a valid folder above, which the search must not reach
    const auto refusal = [](const std::string& shown) {
        return "The game folder's name is not valid UTF-8: \"" + shown +
               "\". Rename the folder (or the folders above it) using only valid characters, "
               "then start Tunewright again.";
    };
    struct Case {
        const char* game;   // the game folder, below the temporary folder
        const char* shown;  // how the message names it, below the temporary folder
    };
    const Case cases[] = {
        {"Gallo\xFFwind", "Gallo\xEF\xBF\xBDwind"},
        {"caf\xE9/game", "caf\xEF\xBF\xBD/game"},  // Latin-1 in a folder above it
    };
    for (const Case& c : cases) {
        const fs::path game = dir / c.game;
        dir.write(std::string(c.game) + "/portable.txt", "");
        dir.write(std::string(c.game) + "/controls.json", "{}");
        dir.write(std::string(c.game) + "/quickforge/keybind_actions.json", "{}");
        fs::create_directories(game / "bin");
        const std::string message = refusal(dir.path().string() + "/" + c.shown);
        for (const Environment& env : {Environment{game / "bin/tunewright", std::nullopt},
                                       Environment{std::nullopt, game / "bin"}}) {
            EXPECT_EQ(locate_portable_root(env), tl::unexpected(ErrorList{message})) << c.game;
            EXPECT_EQ(locate_portable_root_with_setup_files(env), tl::unexpected(ErrorList{message}))
                << c.game;
        }
    }
    // Only the folder found counts: a badly named folder without the marker is passed over.
    fs::create_directories(dir / "x\xFF");
    EXPECT_EQ(locate_portable_root({dir / "x\xFF/tool", std::nullopt}).value(), dir.path());
}

}  // namespace
}  // namespace tunewright
