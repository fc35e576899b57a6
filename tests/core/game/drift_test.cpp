/*
 * Tests check_mod_config_drift and version_note against the built-in registry, using settings
 * files written into a temporary game folder's mod_config. A stored option counts as changed only
 * when it differs from the manifest default under the comparison the game itself uses. Options
 * missing from a file are not reported, and options the manifest does not declare are reported
 * with a marker. Files that are not usable settings are skipped without an error. The order and
 * wording of entries, options, summary and note are all checked.
 */
#include "core/game/drift.hpp"

#include <gtest/gtest.h>

#include "core/base/json_reader.hpp"
#include "core/test_support.hpp"

namespace tunewright {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// A stored setting is reported only when it is not the default as the game reads settings.
TEST(Drift, AStoredValueCountsAsTheDefaultAsTheGameReadsIt) {
    const Registry registry = load_registry();
    struct Case {
        const char* mod;
        const char* option;
        const char* stored;
        bool is_default;
    };
    // mouse_invert_y defaults to "Off" at index 0, so 0 matches but "on", true, 0.0 and -1 do not.
    // Text compares exactly, and only a whole index stands in for it.
    const Case cases[] = {
        // Enums: the text or its index; anything without an index differs from a default that has one.
        {"kvtr_better_controls", "mouse_invert_y", R"("Off")", true},
        {"kvtr_better_controls", "mouse_invert_y", "0", true},
        {"kvtr_better_controls", "mouse_invert_y", "1", false},
        {"kvtr_better_controls", "mouse_invert_y", R"("On")", false},
        {"kvtr_better_controls", "mouse_invert_y", R"("on")", false},
        {"kvtr_better_controls", "mouse_invert_y", "true", false},
        {"kvtr_better_controls", "mouse_invert_y", "0.0", false},
        {"kvtr_better_controls", "mouse_invert_y", "-1", false},
        {"kvtr_skip_startup", "startup_screens", "1", true},
        {"kvtr_skip_startup", "startup_screens", "3", false},
        // Numbers: integer and float forms of one value agree; a text does not.
        {"kvtr_better_first_person", "camera_fov", "80", true},
        {"kvtr_better_first_person", "camera_fov", "80.0", true},
        {"kvtr_better_first_person", "camera_fov", R"("80")", false},
        {"kvtr_better_first_person", "camera_fov", "81", false},
        {"kvtr_graphics_tweaks", "gamma", "1", true},
        {"kvtr_graphics_tweaks", "gamma", "1.0", true},
        {"kvtr_graphics_tweaks", "gamma", "1.0000000000000002", false},  // exactly one spacing apart
        {"kvtr_graphics_tweaks", "gamma", "0.9999999999999999", true},   // less than one spacing
        {"kvtr_graphics_tweaks", "gamma", "1.000001", false},
        {"kvtr_better_controls", "mouse_yaw_sensitivity", "0.22", true},
        // Strings compare exactly.
        {"kvtr_first_person_default", "string_option", R"("Lorem Ipsum")", true},
        {"kvtr_first_person_default", "string_option", R"("lorem ipsum")", false},
        {"kvtr_first_person_default", "string_option", "null", false},
    };
    // Each case gets a fresh TempDir, so the one option written is the only thing that can drift.
    // For gamma, the next double above 1 counts as changed, but the next double below still
    // matches.
    for (const Case& c : cases) {
        TempDir game;
        // The stored value is spliced in as raw JSON text, so each case's string is the exact
        // token that is read.
        game.write("mod_config/" + std::string(c.mod) + ".json",
                   "{\"storage\": {\"" + std::string(c.option) + "\": " + c.stored + "}}");
        EXPECT_EQ(check_mod_config_drift(game.path(), registry).has_drift, !c.is_default)
            << c.mod << "." << c.option << " = " << c.stored;
    }
}

// Fixture with a fresh game folder per test. settings writes one mod's file and drift rereads the
// folder, so a test can add files and check again.
class DriftTest : public ::testing::Test {
protected:
    TempDir game;
    Registry registry = load_registry();

    void settings(const std::string& mod_id, const std::string& json) {
        game.write("mod_config/" + mod_id + ".json", json);
    }
    ModConfigDriftReport drift() { return check_mod_config_drift(game.path(), registry); }
};

TEST_F(DriftTest, NoSettingsFolderMeansNoDriftAndNoNote) {
    const ModConfigDriftReport report = drift();
    EXPECT_FALSE(report.has_drift);
    EXPECT_TRUE(report.entries.empty());
    EXPECT_EQ(report.summary, "");
    EXPECT_EQ(version_note(game.path(), registry), std::nullopt);
}

TEST_F(DriftTest, DefaultsAndMissingOptionsAreNotReported) {
    settings("kvtr_cheats", R"({"storage": {}})");
    settings("kvtr_more_sounds", R"({"storage": {"weapon_draw_sounds": "On", "more_edf_banter": 1}})");
    EXPECT_FALSE(drift().has_drift);
}

TEST_F(DriftTest, ReportsChangedAndUnknownOptionsSortedPerMod) {
    settings("kvtr_better_controls",
             R"({"mod_version": "1.1.0", "storage": {"mouse_invert_y": "On", "zzz_old": 1,
                 "better_jump": 0, "legacy": true, "weapon_grouping": "Quickforge"}})");
    settings("kvtr_better_first_person", R"({"storage": {"camera_fov": 95}})");
    // Entries come in display-name order, so QF Camera comes before QF Controls even though its id
    // sorts later. weapon_grouping is left out because "Quickforge" equals its default.
    const ModConfigDriftReport report = drift();
    ASSERT_EQ(report.entries.size(), 2u);
    EXPECT_EQ(report.entries[0].mod_id, "kvtr_better_first_person");
    EXPECT_EQ(report.entries[0].display_name, "QF Camera");
    EXPECT_EQ(report.entries[0].changed_options, std::vector<std::string>{"camera_fov"});
    EXPECT_EQ(report.entries[1].display_name, "QF Controls");
    EXPECT_EQ(report.entries[1].changed_options,
              (std::vector<std::string>{"better_jump", "legacy (not a default option)",
                                        "mouse_invert_y", "zzz_old (not a default option)"}));
    // The same options by the names the manifest gives them; one it does not declare as above.
    EXPECT_EQ(report.entries[0].changed_option_names, std::vector<std::string>{"Field of View"});
    // The names follow the order of the sorted ids and are not sorted again, so "Invert Mouse Y"
    // stays after "legacy".
    EXPECT_EQ(report.entries[1].changed_option_names,
              (std::vector<std::string>{"Better Jump", "legacy (not a default option)",
                                        "Invert Mouse Y", "zzz_old (not a default option)"}));
    EXPECT_TRUE(report.has_drift);
    // Two names are joined with "and". Three are joined with commas and a final ", and".
    EXPECT_EQ(report.summary,
              "Mod settings differ from defaults in QF Camera and QF Controls. Running setup "
              "resets each mod to mod.toml defaults first, then applies only the options you pick.");

    settings("kvtr_cheats", R"({"storage": {"fly": "On"}})");
    EXPECT_EQ(drift().summary,
              "Mod settings differ from defaults in QF Camera, QF Cheats, and QF Controls. Running "
              "setup resets each mod to mod.toml defaults first, then applies only the options you "
              "pick.");
}

TEST_F(DriftTest, FilesThatAreNotUsableSettingsAreSkippedSilently) {
    // Each file below is unusable in exactly one way: a top-level array, storage given as text,
    // broken JSON, an unknown mod, the wrong-case extension, an extra extension, a nested folder,
    // a bad byte in a value, or a folder named like a file.
    const char* changed = R"({"storage": {"fly": "On"}})";
    settings("kvtr_cheats", R"([{"storage": {"fly": "On"}}])");  // top level is an array
    settings("kvtr_more_sounds", R"({"storage": "weapon_draw_sounds=Off"})");
    settings("kvtr_better_items", R"({"storage": {"portable_medkit_auto_use": "Off")");  // invalid
    settings("unknown_mod", R"({"storage": {"x": 1}})");
    game.write("mod_config/kvtr_graphics_tweaks.JSON", changed);
    game.write("mod_config/kvtr_skip_startup.json.bak", changed);
    game.write("mod_config/nested/kvtr_cheats.json", changed);
    game.write("mod_config/kvtr_better_hud.json", "{\"storage\": {\"hud_scale\": \"\xFF\"}}");
    fs::create_directories(game / "mod_config/kvtr_better_progression.json");
    EXPECT_FALSE(drift().has_drift);
    EXPECT_EQ(version_note(game.path(), registry), std::nullopt);

    // Links are followed.
    game.write("elsewhere.json", changed);
    fs::remove(game / "mod_config/kvtr_cheats.json");
    // A symbolic link in place of the file is read through to its target, so the changed option
    // now shows.
    fs::create_symlink(game / "elsewhere.json", game / "mod_config/kvtr_cheats.json");
    EXPECT_TRUE(drift().has_drift);
}

TEST_F(DriftTest, VersionNoteNamesModsOfAnotherVersion) {
    // Only kvtr_better_items is named. 1.1.0 matches the built-in version of kvtr_cheats, and a
    // numeric mod_version is ignored.
    settings("kvtr_better_items", R"({"mod_version": "1.1.4"})");
    settings("kvtr_cheats", R"({"mod_version": "1.1.0", "storage": {}})");
    settings("kvtr_more_sounds", R"({"mod_version": 1})");
    EXPECT_EQ(version_note(game.path(), registry),
              "QF Inventory is a different version than this setup tool. Options it doesn't "
              "recognize are left as they are.");

    // A storage that is an array does not stop the version check, and an empty version counts as
    // different. Names come in display-name order, and the verb turns plural.
    settings("kvtr_graphics_tweaks", R"({"mod_version": "1.3.13", "storage": []})");
    settings("kvtr_better_hud", R"({"mod_version": ""})");
    EXPECT_EQ(version_note(game.path(), registry),
              "QF Graphics, QF HUD, and QF Inventory are a different version than this setup tool. "
              "Options it doesn't recognize are left as they are.");
}

}  // namespace
}  // namespace tunewright
