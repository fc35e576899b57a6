/*
 * Tests rebuild_mods_json, which builds the mods.json document from scratch for a game folder
 * rather than editing the one on disk. Each test makes a temporary game directory, installs empty
 * .nrm files under mods/, passes a list of WriteOp edits, and compares the resulting JSON or the
 * exact error text. The helpers only ever build WriteOps aimed at mods.json. Only the add and
 * remove lists on the exact enabled_mods path are expected to change the result.
 */
#include "core/wizard/mods_list.hpp"

#include <gtest/gtest.h>

#include "core/test_support.hpp"

namespace tunewright {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using Ids = std::vector<std::string>;

// Each id becomes an empty mods/<id>.nrm file, since only the file's presence and extension matter
// to the rebuild.
void install(const TempDir& game, const Ids& ids) {
    for (const std::string& id : ids) {
        game.write("mods/" + id + ".nrm", "");
    }
}

WriteOp mods_json_op(std::optional<std::string> path, std::optional<Ids> add,
                     std::optional<Ids> remove, std::optional<std::string> value = std::nullopt) {
    // The fourth WriteOp slot is always left empty here, so these ops carry only a path, an
    // optional value and the add and remove lists.
    return WriteOp{"mods.json", path, value, std::nullopt, add, remove};
}

WriteOp enabled_mods_edit(Ids add, Ids remove = {}) {
    return mods_json_op("enabled_mods", add, remove);
}

TEST(RebuildModsJson, RebuildsFromTheDefaultsKeepingOnlyInstalledMods) {
    struct Case {
        const char* name;
        Ids installed;
        std::vector<WriteOp> ops;
        Ids enabled;
        Ids order;
    };
    // In the first case, alpha is installed but never enabled, yet it still lands in mod_order
    // after the pack's mods, and byte order puts it before zeta. In the third case, kvtr_debug
    // sorts between alpha and zeta because it is not one of the pack's early-loading mods. In the
    // fourth case, the ops are traced in order: kvtr_better_hud is dropped and then re-added at
    // the end, kvtr_debug is added only once despite appearing twice, and not_installed is
    // discarded.
    const Case cases[] = {
        {"an unknown mod is switched on; the pack's mods load first, others by bytes",
         {"kvtr_cheats", "kvtr_better_hud", "zeta", "alpha"},
         {enabled_mods_edit({"zeta"})},
         {"kvtr_better_hud", "kvtr_cheats", "zeta"},
         {"kvtr_cheats", "kvtr_better_hud", "alpha", "zeta"}},
        {"removed and added again moves a mod to the end",
         {"kvtr_cheats", "kvtr_better_hud", "kvtr_skip_startup"},
         {enabled_mods_edit({"kvtr_cheats"}, {"kvtr_cheats"})},
         {"kvtr_better_hud", "kvtr_skip_startup", "kvtr_cheats"},
         {"kvtr_cheats", "kvtr_better_hud", "kvtr_skip_startup"}},
        {"the debug mod is off by default and loads after the pack's mods",
         {"kvtr_cheats", "kvtr_debug", "alpha", "zeta"},
         {},
         {"kvtr_cheats"},
         {"kvtr_cheats", "alpha", "kvtr_debug", "zeta"}},
        {"operations in order; other paths, set operations and missing ids change nothing",
         {"kvtr_cheats", "kvtr_better_hud", "kvtr_debug"},
         {enabled_mods_edit({}, {"kvtr_better_hud", "not_in_the_list"}),
          enabled_mods_edit({"kvtr_debug", "not_installed", "kvtr_debug"}),
          enabled_mods_edit({"kvtr_better_hud"}),
          mods_json_op("mod_order", std::nullopt, Ids{"kvtr_cheats"}),
          mods_json_op(std::nullopt, std::nullopt, Ids{"kvtr_cheats"}),
          mods_json_op("enabled_mods", std::nullopt, std::nullopt, "[]"),
          mods_json_op("Enabled_mods", std::nullopt, Ids{"kvtr_cheats"})},
         {"kvtr_cheats", "kvtr_debug", "kvtr_better_hud"},
         {"kvtr_cheats", "kvtr_better_hud", "kvtr_debug"}},
        {"every removal takes out all occurrences",
         {"kvtr_cheats", "alpha"},
         {enabled_mods_edit({"alpha", "alpha"}), enabled_mods_edit({}, {"alpha"})},
         {"kvtr_cheats"},
         {"kvtr_cheats", "alpha"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir game;
        install(game, c.installed);
        const auto document = rebuild_mods_json(game.path(), c.ops);
        ASSERT_TRUE(document.has_value()) << document.error();
        // The whole document is compared, so the rebuild must produce exactly these two keys and
        // nothing else.
        EXPECT_EQ(*document, (Json{{"enabled_mods", c.enabled}, {"mod_order", c.order}}));
    }
}

// Both built-in lists: with every mod of the pack installed and nothing picked, the enable list
// is the default one and the load order the fixed one.
TEST(RebuildModsJson, CarriesThePacksDefaultListAndFixedOrder) {
    TempDir game;
    install(game, {"kvtr_better_controls", "kvtr_better_first_person", "kvtr_better_hud",
                   "kvtr_better_items", "kvtr_better_progression", "kvtr_cheats", "kvtr_debug",
                   "kvtr_graphics_tweaks", "kvtr_more_sounds", "kvtr_skip_startup"});
    const auto document = rebuild_mods_json(game.path(), {});
    ASSERT_TRUE(document.has_value()) << document.error();
    // kvtr_debug is installed but absent here, because the default enable list leaves it off.
    EXPECT_EQ((*document)["enabled_mods"],
              Json(Ids{"kvtr_better_controls", "kvtr_better_first_person", "kvtr_better_hud",
                       "kvtr_better_progression", "kvtr_skip_startup", "kvtr_cheats",
                       "kvtr_graphics_tweaks", "kvtr_more_sounds", "kvtr_better_items"}));
    EXPECT_EQ((*document)["mod_order"],
              Json(Ids{"kvtr_better_progression", "kvtr_cheats", "kvtr_more_sounds",
                       "kvtr_graphics_tweaks", "kvtr_better_first_person", "kvtr_better_controls",
                       "kvtr_better_hud", "kvtr_skip_startup", "kvtr_better_items", "kvtr_debug"}));
}

TEST(RebuildModsJson, FailsWithoutInstalledMods) {
    TempDir game;
    // The message quotes the full mods directory path, and it is the same whether or not edits
    // were requested.
    const std::string expected = "No .nrm mods found in \"" + (game / "mods").string() + "\".";
    EXPECT_EQ(rebuild_mods_json(game.path(), {enabled_mods_edit({"kvtr_cheats"})}).error(),
              expected);
    game.write("mods/readme.txt", "");
    // Neither file counts as a mod: the match needs the lowercase .nrm extension.
    game.write("mods/x.NRM", "");
    EXPECT_EQ(rebuild_mods_json(game.path(), {}).error(), expected);
}

// The file on disk is never consulted: what it holds cannot leak into the rebuilt list.
TEST(RebuildModsJson, IgnoresTheCurrentFile) {
    TempDir game;
    install(game, {"kvtr_cheats", "alpha"});
    // Neither the file's alpha-only selection nor its extra key x may survive into the rebuilt
    // document.
    game.write("mods.json", R"({"enabled_mods": ["alpha"], "mod_order": ["alpha"], "x": 1})");
    const auto document = rebuild_mods_json(game.path(), {});
    ASSERT_TRUE(document.has_value()) << document.error();
    EXPECT_EQ(*document, (Json{{"enabled_mods", Ids{"kvtr_cheats"}},
                               {"mod_order", Ids{"kvtr_cheats", "alpha"}}}));
}

}  // namespace
}  // namespace tunewright
