// The demo wizard end to end through the command-line companion: load_wizard on a copy of the
// demo game folder, the writes collected as the page collects them for a set of answers, then
// apply_outputs, and the files the game will read checked.
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/base/json.hpp"
#include "core/base/json_reader.hpp"
#include "cli/cli_runner.hpp"
#include "core/test_support.hpp"

namespace tunewright {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::read_bytes;
using testing::CliResult;
using testing::run_cli;
using testing::with_review_changes;

using Answers = std::map<std::string, std::string>;

// Steps and options without a show_if are always shown. Otherwise every key must have an answer
// and every key must match. A string must equal the answer, and a list must contain it. For
// example, {"perspective": ["third_person"]} fails when perspective is "first_person", and it also
// fails when perspective has no answer at all.
bool matches_show_if(const Json& show_if, const Answers& answers) {
    if (show_if.is_null()) {
        return true;
    }
    for (auto entry = show_if.begin(); entry != show_if.end(); ++entry) {
        const auto answer = answers.find(entry.key());
        if (answer == answers.end()) {
            return false;
        }
        const Json& expected = entry.value();
        // A string condition is compared directly. Any other value is searched with std::find, so
        // a list of allowed answers matches when any one of its entries equals the answer.
        if (expected.is_string() ? expected != answer->second
                                 : std::find(expected.begin(), expected.end(), answer->second) ==
                                       expected.end()) {
            return false;
        }
    }
    return true;
}

// The writes of the chosen option of every visible step, in step order.
Json collect_writes(const Json& wizard, const Answers& answers) {
    Json ops = Json::array();
    for (const Json& step : wizard["steps"]) {
        // A hidden step contributes nothing even when it has an answer, as with the crosshair in
        // StandardFirstPersonWithoutCheats.
        if (!matches_show_if(step["show_if"], answers)) {
            continue;
        }
        // std::map::at throws when a visible step has no answer, so each answer set must cover
        // every step its own answers make visible.
        const std::string answer = answers.at(step["id"].get<std::string>());
        for (const Json& option : step["options"]) {
            // Each option whose id equals the answer adds its writes in file order. An option that
            // is itself hidden is still collected, but the expectation above flags it.
            if (option["id"] == answer) {
                EXPECT_TRUE(matches_show_if(option["show_if"], answers)) << answer;
                for (const Json& op : option["writes"]) {
                    ops.push_back(op);
                }
            }
        }
    }
    return ops;
}

// A file that does not parse gives a default Json, so the expectations that follow fail with a
// visible mismatch instead of stopping the test.
Json read_json(const fs::path& path) { return parse_json(read_bytes(path)).value_or(Json()); }

class DemoWizard : public ::testing::Test {
protected:
    TempDir dir;
    // This member depends on dir, which is declared above it and so is constructed first.
    fs::path game = dir / "game";

    // Each test gets a fresh recursive copy of the demo game, so saves never touch the shared demo
    // folder or leak between tests.
    void SetUp() override { fs::copy(DEMO_GAME_DIR, game, fs::copy_options::recursive); }

    // This runs the same round trip as the page: load the wizard through the companion, collect
    // the chosen writes, then apply them to the copy. A successful apply replies exactly "null".
    // The arguments are returned so that a test can send the identical save again.
    Json apply(const Answers& answers) {
        const CliResult loaded = run_cli(game, "load_wizard", "{}");
        EXPECT_EQ(loaded.status, 0) << loaded.out;
        const Json wizard = parse_json(loaded.out).value_or(Json());
        // The output root is the game copy, so every write lands inside the temporary folder.
        const Json args = {{"outputRoot", game.string()}, {"ops", collect_writes(wizard, answers)}};
        const CliResult applied = run_cli(game, "apply_outputs", args.dump());
        EXPECT_EQ(applied.status, 0) << applied.out;
        EXPECT_EQ(applied.out, "null\n");
        return args;
    }
    // This returns the "storage" object of mod_config/<mod>.json, where the mod settings written
    // by the wizard live.
    Json storage(const std::string& mod) {
        return read_json(game / "mod_config" / (mod + ".json"))["storage"];
    }
};

TEST_F(DemoWizard, WidescreenThirdPersonWithCheats) {
    const Json args = apply({{"aspect_ratio", "widescreen"}, {"perspective", "third_person"},
                             {"crosshair", "Dynamic"}, {"hud_layout", "modern"},
                             {"hud_scale", "expanded"}, {"startup", "None"}, {"cheats", "on"}});

    // The whole file is compared byte for byte, so layout counts as well as values. That means the
    // two-space indent, the keys in alphabetical order as shown, and no final newline.
    EXPECT_EQ(read_bytes(game / "graphics.json"),
              "{\n  \"display\": {\n    \"aspect_ratio\": \"Expand\",\n    \"fullscreen\": true,\n"
              "    \"pillarbox_hud\": false,\n    \"refresh_rate\": 60\n  },\n  \"msaa\": 2,\n"
              "  \"vsync\": true\n}");
    // enabled_mods and mod_order differ in order. kvtr_first_person_default appears only in
    // mod_order, because the third-person answer leaves it disabled.
    EXPECT_EQ(read_bytes(game / "mods.json"),
              "{\n  \"enabled_mods\": [\n    \"kvtr_better_controls\",\n    \"kvtr_better_first_person\",\n"
              "    \"kvtr_better_hud\",\n    \"kvtr_better_progression\",\n    \"kvtr_skip_startup\",\n"
              "    \"kvtr_cheats\",\n    \"kvtr_graphics_tweaks\",\n    \"kvtr_more_sounds\",\n"
              "    \"kvtr_better_items\"\n  ],\n  \"mod_order\": [\n    \"kvtr_better_progression\",\n"
              "    \"kvtr_cheats\",\n    \"kvtr_more_sounds\",\n    \"kvtr_graphics_tweaks\",\n"
              "    \"kvtr_better_first_person\",\n    \"kvtr_better_controls\",\n    \"kvtr_better_hud\",\n"
              "    \"kvtr_skip_startup\",\n    \"kvtr_better_items\",\n    \"kvtr_first_person_default\"\n"
              "  ]\n}");

    const Json camera = read_json(game / "mod_config/kvtr_better_first_person.json");
    EXPECT_EQ(camera["mod_id"], "kvtr_better_first_person");
    EXPECT_EQ(camera["mod_version"], "1.0.0");
    EXPECT_EQ(camera["recomp_version"], "0.0.3");
    // Numbers are compared as unsigned integers, so 95 written as 95.0 would not match.
    EXPECT_EQ(camera["storage"]["camera_fov"], 95u);
    EXPECT_EQ(camera["storage"]["default_perspective"], "Third-person");
    EXPECT_EQ(camera["storage"]["crosshair_tp"], "Dynamic");
    EXPECT_EQ(camera["storage"]["legacy_fov_mode"], "On");  // a key the mod no longer lists stays
    EXPECT_EQ(camera["storage"]["camera_fov_3p"], 60u);

    EXPECT_EQ(storage("kvtr_better_hud")["hud_style"], "Modern");
    EXPECT_EQ(storage("kvtr_better_hud")["hud_scale"], "Expanded");
    EXPECT_EQ(storage("kvtr_better_hud")["health_icon_scale"], 125u);
    EXPECT_EQ(storage("kvtr_better_hud")["console_style"], "Centered");
    EXPECT_EQ(storage("kvtr_skip_startup")["startup_screens"], "None");
    EXPECT_EQ(storage("kvtr_cheats")["enable_debug_menu"], "On");
    // Settings the player had changed are back at their defaults.
    EXPECT_EQ(storage("kvtr_better_controls")["quick_grenade_enabled"], "On");
    // The default sensitivity is a fractional number, compared as a double.
    EXPECT_EQ(storage("kvtr_better_controls")["mouse_yaw_sensitivity"], 0.22);
    // Every installed mod of the pack now has its settings file.
    EXPECT_EQ(std::distance(fs::directory_iterator(game / "mod_config"), fs::directory_iterator()), 10);

    // Start-up now sees current versions, and differences only where the picks differ from the
    // defaults: the player's own QF Controls changes are gone.
    const CliResult bootstrap = run_cli(game, "bootstrap_runtime", "{}");
    const Json report = parse_json(bootstrap.out).value_or(Json());
    // A null version_note means start-up found no out-of-date settings file after the save.
    EXPECT_TRUE(report["version_note"].is_null()) << bootstrap.out;
    Json drifting = Json::array();
    for (const Json& entry : report["mod_config_drift"]["entries"]) {
        drifting.push_back(entry["display_name"]);
    }
    // Only the mods whose picks differ from their defaults drift. QF Controls is missing because
    // the save put it back at its defaults.
    EXPECT_EQ(drifting, Json::array({"QF Camera", "QF Cheats", "QF HUD", "QF Startup"}));
    // Index 2 is QF HUD, by the order checked just above. Its changed option names come back
    // sorted.
    EXPECT_EQ(report["mod_config_drift"]["entries"][2]["changed_options"],
              Json::array({"ammo_counter_scale", "health_icon_scale", "hud_scale"}));

    // Saving the same answers again gives byte-identical files.
    std::map<fs::path, std::string> first;
    // This snapshot includes backup sets, so a second save that changed a kept copy would also
    // show up.
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        if (entry.is_regular_file()) first[entry.path()] = read_bytes(entry.path());
    }
    // The identical arguments are applied again. Only the files from the first snapshot are
    // compared, so files this save adds are not checked.
    ASSERT_EQ(run_cli(game, "apply_outputs", args.dump()).status, 0);
    for (const auto& [path, bytes] : first) {
        EXPECT_EQ(read_bytes(path), bytes) << path;
    }
}

TEST_F(DemoWizard, StandardFirstPersonWithoutCheats) {
    // The crosshair answer is present but hidden by the first-person choice, which checks that
    // collect_writes drops it.
    apply({{"aspect_ratio", "standard"}, {"perspective", "first_person"},
           {"crosshair", "Dynamic"},  // answered earlier, but the step is hidden now
           {"hud_layout", "immersive"}, {"hud_scale", "original"}, {"startup", "Light"},
           {"cheats", "off"}});

    const Json graphics = read_json(game / "graphics.json");
    EXPECT_EQ(graphics["display"]["aspect_ratio"], "Original");
    EXPECT_EQ(graphics["display"]["pillarbox_hud"], true);
    const Json mods = read_json(game / "mods.json");
    // kvtr_cheats is gone with the cheats-off answer, and kvtr_first_person_default is enabled by
    // the first-person answer.
    EXPECT_EQ(mods["enabled_mods"],
              Json::array({"kvtr_better_controls", "kvtr_better_first_person", "kvtr_better_hud",
                           "kvtr_better_progression", "kvtr_skip_startup", "kvtr_graphics_tweaks",
                           "kvtr_more_sounds", "kvtr_better_items", "kvtr_first_person_default"}));
    // The leftover Dynamic answer leaves no trace, because the hidden step's writes were never
    // collected.
    EXPECT_EQ(storage("kvtr_better_first_person")["crosshair_tp"], "Static");
    EXPECT_EQ(storage("kvtr_better_first_person")["camera_fov"], 80u);
    EXPECT_EQ(storage("kvtr_better_hud")["console_style"], "None");
    EXPECT_EQ(storage("kvtr_better_hud")["objective_markers"], "Disabled");
    EXPECT_EQ(storage("kvtr_better_hud")["hud_scale"], "Original");
    EXPECT_EQ(storage("kvtr_skip_startup")["startup_screens"], "Light");
    EXPECT_EQ(storage("kvtr_cheats")["enable_debug_menu"], "Off");
}

// The change review a player reads before saving: for each answer set, every file it lists turns
// into the file the save then writes when its changes are made to the file as it was, and files
// it leaves out are left alone. Reviewing writes nothing.
TEST(DemoWizardReview, ListsExactlyWhatEachSaveChanges) {
    // Two answer sets are used, differing in every step, so the second review runs over files the
    // first save rewrote.
    const std::vector<Answers> answer_sets = {
        {{"aspect_ratio", "widescreen"}, {"perspective", "third_person"}, {"crosshair", "Dynamic"},
         {"hud_layout", "modern"}, {"hud_scale", "expanded"}, {"startup", "None"},
         {"cheats", "on"}},
        {{"aspect_ratio", "standard"}, {"perspective", "first_person"}, {"crosshair", "Static"},
         {"hud_layout", "immersive"}, {"hud_scale", "original"}, {"startup", "Light"},
         {"cheats", "off"}},
    };
    TempDir dir;
    const fs::path game = dir / "game";
    fs::copy(DEMO_GAME_DIR, game, fs::copy_options::recursive);
    // This snapshots every regular file by its slash-separated relative path. Backup sets are
    // skipped because each save adds one and they are counted separately.
    const auto files = [&] {
        std::map<std::string, std::string> bytes;
        for (const auto& entry : fs::recursive_directory_iterator(game)) {
            const std::string name = fs::relative(entry.path(), game).generic_string();
            if (entry.is_regular_file() && !name.starts_with("quickforge/backups/")) {
                bytes[name] = read_bytes(entry.path());
            }
        }
        return bytes;
    };
    // This counts the entries in the backups folder, treating a missing folder as zero sets.
    const auto backup_sets = [&] {
        const fs::path folder = game / "quickforge/backups";
        return fs::exists(folder) ? std::distance(fs::directory_iterator(folder), {}) : 0;
    };
    // The wizard is loaded once, before any save, and reused for both answer sets.
    const Json wizard = parse_json(run_cli(game, "load_wizard", "{}").out).value_or(Json());
    // The second set is reviewed over the files the first one saved.
    for (const Answers& answers : answer_sets) {
        SCOPED_TRACE(answers.at("aspect_ratio"));
        const Json args = {{"outputRoot", game.string()}, {"ops", collect_writes(wizard, answers)}};
        const auto before = files();
        const auto sets = backup_sets();
        const CliResult reviewed = run_cli(game, "preview_outputs", args.dump());
        ASSERT_EQ(reviewed.status, 0) << reviewed.out;
        // Previewing must leave every file, and the number of backup sets, exactly as they were.
        EXPECT_EQ(files(), before);
        EXPECT_EQ(backup_sets(), sets);

        ASSERT_EQ(run_cli(game, "apply_outputs", args.dump()).status, 0);
        const auto after = files();
        std::set<std::string> listed;
        const Json review = parse_json(reviewed.out).value_or(Json());
        ASSERT_TRUE(review.is_array()) << reviewed.out;
        for (const Json& file : review) {
            const std::string name = file["file"].get<std::string>();
            SCOPED_TRACE(name);
            listed.insert(name);
            const auto was = before.find(name);
            // A listed file counts as created exactly when it did not exist before this save.
            EXPECT_EQ(file["created"], was == before.end());
            // A new file, or one that does not parse, is treated as an empty object, so its listed
            // changes must build the whole saved content.
            const Json old = was == before.end()
                                 ? Json::object()
                                 : parse_json(was->second).value_or(Json::object());
            // Applying the listed changes to the old content must give exactly the parsed file the
            // save wrote.
            EXPECT_EQ(with_review_changes(old, file["changes"]),
                      parse_json(after.at(name)).value_or(Json()));
        }
        for (const auto& [name, bytes] : after) {
            // The saved answers file may change without being listed. Every other unlisted file
            // must keep its bytes.
            if (!listed.contains(name) && name != "quickforge/wizard_answers.json") {
                EXPECT_EQ(before.at(name), bytes) << name << " changed without being listed";
            }
        }
        // Each answer set should list at least ten files, which guards against a review that lists
        // too little and still passes the checks above.
        EXPECT_GE(listed.size(), 10u);
    }
}

}  // namespace
}  // namespace tunewright
