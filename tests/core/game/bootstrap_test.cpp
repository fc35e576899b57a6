/*
 * Tests bootstrap_runtime, which finds the game folder from an Environment (the executable path,
 * then the working directory) and checks its required setup files and its name. It then reports
 * mod settings drift and a version note. Search failures come back as an ErrorList with one line
 * per problem. Success is turned into ordered JSON whose keys run portable_root, mod_config_drift,
 * version_note.
 */
#include "core/game/bootstrap.hpp"

#include <gtest/gtest.h>

#include "core/test_support.hpp"

namespace tunewright {
namespace {

using testing::TempDir;

TEST(BootstrapRuntime, ReportsTheSearchFailureAsItsLines) {
    TempDir dir;
    dir.write("portable.txt", "");
    // Only the working directory is known. Both required files are missing, so both are named,
    // controls.json first.
    const auto result = bootstrap_runtime({std::nullopt, dir.path()});
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(),
              (ErrorList{"Required file not found: " + (dir / "controls.json").string(),
                         "Required file not found: " +
                             (dir / "quickforge/keybind_actions.json").string()}));
}

TEST(BootstrapRuntime, NamesAGameFolderWhosePathIsNotUtf8) {
    TempDir dir;
    dir.write("G\xFF/portable.txt", "");
    dir.write("G\xFF/controls.json", "{}");
    dir.write("G\xFF/quickforge/keybind_actions.json", "{}");
    // Every required file is present, so the refusal comes from the folder name alone. The
    // expected text spells the bad byte differently from the path on disk, so the name is
    // converted before it is shown.
    const auto result = bootstrap_runtime({std::nullopt, dir / "G\xFF"});
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(),
              ErrorList{"The game folder's name is not valid UTF-8: \"" + dir.path().string() +
                        "/G\xEF\xBF\xBD\". Rename the folder (or the folders above it) using only "
                        "valid characters, then start Tunewright again."});
}

TEST(BootstrapRuntime, AnswersWithRootDriftAndNoteInRecordOrder) {
    TempDir dir;
    dir.write("portable.txt", "");
    dir.write("controls.json", "{}");
    dir.write("quickforge/keybind_actions.json", "{}");
    dir.write("mod_config/kvtr_skip_startup.json",
              R"({"mod_version": "1.1.0", "storage": {"startup_screens": 0}})");
    // The game folder is found through the executable: the parent of dir/tool holds portable.txt.
    // The stored 0 for startup_screens is not its default, so the report names that option. The
    // stored mod_version differs from the built-in one, and that gives the note.
    const auto result = bootstrap_runtime({dir / "tool", std::nullopt});
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(to_compact(to_ordered_json(*result)),
              "{\"portable_root\":" + Json(dir.path().string()).dump() +
                  ",\"mod_config_drift\":{\"has_drift\":true,\"entries\":[{\"mod_id\":"
                  "\"kvtr_skip_startup\",\"display_name\":\"QF Startup\",\"changed_options\":["
                  "\"startup_screens\"],\"changed_option_names\":[\"Startup Screens\"],"
                  "\"file\":\"mod_config/kvtr_skip_startup.json\"}],\"summary\":\"Mod settings differ from defaults in QF "
                  "Startup. Running setup resets each mod to mod.toml defaults first, then applies "
                  "only the options you pick.\"},\"version_note\":\"QF Startup is a different "
                  "version than this setup tool. Options it doesn't recognize are left as they "
                  "are.\"}");
}

TEST(BootstrapRuntime, NoDriftGivesEmptyReportAndNullNote) {
    TempDir dir;
    dir.write("portable.txt", "");
    dir.write("controls.json", "{}");
    dir.write("quickforge/keybind_actions.json", "{}");
    // With no mod_config folder the report is present but empty, and the note is JSON null.
    const auto result = bootstrap_runtime({std::nullopt, dir.path()});
    ASSERT_TRUE(result.has_value());
    OrderedJson json = to_ordered_json(*result);
    EXPECT_EQ(to_compact(json["mod_config_drift"]),
              R"({"has_drift":false,"entries":[],"summary":""})");
    EXPECT_TRUE(json["version_note"].is_null());
}

}  // namespace
}  // namespace tunewright
