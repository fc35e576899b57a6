/*
 * Checks three readers of a game folder's mod state: the scan of mods/ for installed ids, the read
 * of enabled_mods from mods.json, and the pack's built-in enabled list and load order, which are
 * held against the manifests of load_registry.
 */
#include "core/game/mods_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/game/registry.hpp"
#include "core/test_support.hpp"

namespace tunewright {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using Ids = std::vector<std::string>;

// Only a final ".nrm" in exactly that case yields an id, the stem before it: "a.b.nrm" gives
// "a.b", while "x.NRM", "old.nrm.bak" and the bare ".nrm" give none, and the folder "y.nrm" still
// counts as "y". Sorting is by bytes, so "Zeta" (0x5A) comes before "a.b" (0x61), and '.' (0x2E)
// puts "a.b" before "alpha".
TEST(DiscoverInstalledModIds, TakesTheLastExtensionExactlyAndSortsByBytes) {
    TempDir game;
    for (const char* id : {"kvtr_cheats", "a.b", "Zeta", "alpha", "\xC3\xA9t\xC3\xA9"}) {
        game.write("mods/" + std::string(id) + ".nrm", "");
    }
    game.write("mods/x.NRM", "");
    game.write("mods/.nrm", "");
    game.write("mods/readme.txt", "");
    game.write("mods/old.nrm.bak", "");
    // A name with these two bytes before the extension is left out of the result.
    game.write("mods/\xFF\xFE.nrm", "");
    fs::create_directories(game / "mods/y.nrm");
    fs::create_directories(game / "mods/folder");

    EXPECT_EQ(discover_installed_mod_ids(game / "mods"),
              (Ids{"Zeta", "a.b", "alpha", "kvtr_cheats", "y", "\xC3\xA9t\xC3\xA9"}));
}

TEST(DiscoverInstalledModIds, NeverFails) {
    TempDir game;
    EXPECT_TRUE(discover_installed_mod_ids(game / "mods").empty());
    // A regular file in the folder's place reads as no mods, like the missing folder before it and
    // the empty folder after it.
    game.write("mods", "a regular file where the folder should be");
    EXPECT_TRUE(discover_installed_mod_ids(game / "mods").empty());
    fs::remove(game / "mods");
    fs::create_directories(game / "mods");
    EXPECT_TRUE(discover_installed_mod_ids(game / "mods").empty());
}

TEST(EnabledMods, UnknownUnlessTheListCanBeRead) {
    struct Case {
        const char* text;  // nullptr: no file
        std::optional<Ids> enabled;
    };
    // Any flaw gives nullopt rather than a partial list: a missing key, null, a non-list, a
    // non-text element, a repeated key, a key in another case, a non-object top level, truncated
    // text or a bad byte. Other keys such as mod_order are ignored, and an empty list reads as
    // known and empty.
    const Case cases[] = {
        {nullptr, std::nullopt},
        {R"({"enabled_mods": ["a", "b"], "mod_order": 5})", Ids{"a", "b"}},
        {R"({"enabled_mods": []})", Ids{}},
        {R"({"mod_order": ["a"]})", std::nullopt},
        {R"({"enabled_mods": null})", std::nullopt},
        {R"({"enabled_mods": ["a", 1]})", std::nullopt},
        {R"({"enabled_mods": "a"})", std::nullopt},
        {R"({"enabled_mods": ["a"], "enabled_mods": ["b"]})", std::nullopt},
        {R"({"Enabled_mods": ["a"]})", std::nullopt},
        {R"(["a"])", std::nullopt},
        {R"({"enabled_mods": ["a"])", std::nullopt},
        {"{\"enabled_mods\": [\"\xFF\"]}", std::nullopt},
    };
    for (const Case& c : cases) {
        TempDir game;
        if (c.text != nullptr) {
            game.write("mods.json", c.text);
        }
        EXPECT_EQ(read_enabled_mods(game.path()), c.enabled) << (c.text ? c.text : "no file");
    }
    TempDir game;
    // A folder named mods.json also reads as unknown.
    fs::create_directories(game / "mods.json");
    EXPECT_EQ(read_enabled_mods(game.path()), std::nullopt);
}

// The pack's own lists are read from the program itself: every mod it switches on by default is
// one of its manifests and has its place in the fixed load order.
TEST(BuiltinLists, SwitchOnThePacksModsWhichTheLoadOrderPlaces) {
    const Registry registry = load_registry();
    const auto enabled = builtin_enabled_mods();
    const auto order = builtin_load_order();
    // ASSERT stops the test before the values are dereferenced, streaming the reader's error.
    ASSERT_TRUE(enabled.has_value()) << enabled.error();
    ASSERT_TRUE(order.has_value()) << order.error();
    // An empty list would let the loop below pass without checking anything.
    EXPECT_FALSE(enabled->empty());
    for (const std::string& id : *enabled) {
        EXPECT_TRUE(registry.contains(id)) << id;
        EXPECT_NE(std::find(order->begin(), order->end(), id), order->end()) << id;
    }
}

}  // namespace
}  // namespace tunewright
