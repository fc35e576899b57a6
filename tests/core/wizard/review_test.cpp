/*
 * Tests preview_outputs, which reports what saving a list of write operations would change in a
 * game folder without writing anything. Each test builds the folder in a TempDir and snapshots
 * every path. It then calls preview_outputs, and where the case needs it, apply_outputs with the
 * same ops. The review's changes, replayed onto each old file, must rebuild the saved file
 * exactly; files the review does not list must keep their bytes; a save that fails must fail in
 * its review with the same text. Other tests pin the exact review record, the manifest details on
 * each change, and the preview_outputs command reached through the Dispatcher.
 */
#include "core/wizard/review.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "core/wizard/apply_outputs.hpp"
#include "core/commands.hpp"
#include "core/base/json_reader.hpp"
#include "core/test_support.hpp"

namespace tunewright {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::TempDir;
using testing::with_review_changes;
using Snapshot = std::map<std::string, std::string>;

// Lets a change's path be compared with a dotted key: {"storage", "mouse_invert_y"} becomes
// "storage.mouse_invert_y", and an empty vector gives "".
std::string joined_path(const std::vector<std::string>& path) {
    std::string text;
    for (const std::string& key : path) text += (text.empty() ? "" : ".") + key;
    return text;
}

// A value write: add and remove stay empty, and type is empty unless a name such as "bool" or
// "number" is passed.
WriteOp set_op(std::string file, std::string path, std::string value,
               std::optional<std::string> type = std::nullopt) {
    return WriteOp{std::move(file), std::move(path), std::move(value), type, std::nullopt,
                   std::nullopt};
}

// A list edit: value and type stay empty. With remove defaulted, edit_op(f, p, {}) names the list
// but adds and removes nothing itself.
WriteOp edit_op(std::string file, std::string path, std::vector<std::string> add,
                std::vector<std::string> remove = {}) {
    return WriteOp{std::move(file), std::move(path), std::nullopt, std::nullopt, add, remove};
}

// Every file under a folder by relative path, backups included: a review must not even start one.
Snapshot snapshot(const fs::path& root) {
    // Folders are recorded as "<folder>", so a folder the preview creates shows up as a difference
    // even when it is empty. Keys use generic_string, so they match review.file, which is written
    // with forward slashes.
    Snapshot files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        files[fs::relative(entry.path(), root).generic_string()] =
            entry.is_directory() ? "<folder>" : read_bytes(entry.path());
    }
    return files;
}

// One scenario: prepare fills the fresh folder before the first snapshot, and ops is previewed
// first and then saved.
struct ReviewCase {
    std::string name;
    std::function<void(const TempDir&)> prepare;
    std::vector<WriteOp> ops;
};

// The review lists, for every file a save touches, exactly the values that differ between the
// file before and after the save; files it does not list stay as they are.
TEST(PreviewOutputs, ListsExactlyWhatTheSaveThenChangesAndWritesNothing) {
    // The third case has no ops, so anything it lists comes only from the reset of an installed
    // mod's settings. The fourth enables "gone", which has no file under mods/, and keeps "extra",
    // a key the save must not drop.
    const std::vector<ReviewCase> cases = {
        {"a plain file created", [](const TempDir&) {},
         {set_op("graphics.json", "display.vsync", "true", "bool")}},
        {"a list edit in a plain file",
         [](const TempDir& game) { game.write("a.json", R"({"tags": ["x", "y"], "n": 1})"); },
         {edit_op("a.json", "tags", {"z"}, {"x"}), set_op("a.json", "n", "1", "number")}},
        {"a change from the reset alone",
         [](const TempDir& game) {
             // Only the file's presence under mods/ is used here; it is empty.
             game.write("mods/kvtr_cheats.nrm", "");
             game.write("mod_config/kvtr_cheats.json",
                        R"({"mod_id": "kvtr_cheats", "storage": {"all_keys": "On", "mine": 3}})");
         },
         {}},
        {"answers and the reset in one settings file, and the enable list",
         [](const TempDir& game) {
             game.write("mods/kvtr_better_hud.nrm", "");
             game.write("mods/kvtr_cheats.nrm", "");
             game.write("mods/other.nrm", "");
             game.write("mod_config/kvtr_better_hud.json",
                        R"({"storage": {"hud_style": "Modern", "hud_scale": "Expanded"}})");
             // "other" is removed by the op; "gone" and "extra" are left for the save to handle,
             // and the replay check proves the review lists exactly what it does with them.
             game.write("mods.json", R"({"enabled_mods": ["other", "gone"], "extra": true})");
         },
         {set_op("mod_config/kvtr_better_hud.json", "hud_style", "Original"),
          edit_op("mods.json", "enabled_mods", {}, {"other"})}},
        {"an unreadable settings file and a dot-slash twin",
         [](const TempDir& game) {
             game.write("mods/kvtr_cheats.nrm", "");
             // The bytes end after "storage": , so parse_json fails. The review must mark the file
             // unreadable, and its changes are replayed onto an empty object.
             game.write("mod_config/kvtr_cheats.json", "{\"storage\": ");
             // b.json is written twice, once as "./b.json". The review must list it once and under
             // "b.json", or the duplicate check or the unlisted-file check below fails.
             game.write("b.json", R"({"k": {"deep": [1]}, "gone": {"x": 1}})");
         },
         {set_op("b.json", "k.deep", "1"), set_op("./b.json", "j", "2")}},
    };
    for (const ReviewCase& test : cases) {
        SCOPED_TRACE(test.name);
        TempDir game;
        fs::create_directories(game / "mods");
        test.prepare(game);
        // Taken after prepare, so the first comparison sees only what preview_outputs itself did.
        const Snapshot before = snapshot(game.path());

        const auto reviews = preview_outputs(game.path(), test.ops);
        ASSERT_TRUE(reviews.has_value()) << reviews.error();
        // Any write by the preview, even a backup or a folder, makes the two snapshots differ.
        EXPECT_EQ(snapshot(game.path()), before);

        // The save runs only after the preview, so the preview saw the untouched folder and its
        // listing can be checked against the saved result.
        ASSERT_TRUE(apply_outputs(game.path(), test.ops).has_value());
        std::set<std::string> reviewed;
        for (const FileReview& review : *reviews) {
            SCOPED_TRACE(review.file);
            // insert returns false for a file seen already, so the same file listed twice, for
            // example by two spellings, fails here.
            EXPECT_TRUE(reviewed.insert(review.file).second) << "listed twice";
            const auto was = before.find(review.file);
            // A file counts as created exactly when it was absent before the save.
            EXPECT_EQ(review.created, was == before.end());
            std::optional<Json> old;
            if (was != before.end()) {
                // old stays empty when the earlier bytes are not valid JSON.
                if (auto parsed = parse_json(was->second)) old = std::move(*parsed);
            }
            // Unreadable means the file existed but did not parse; a created file is never
            // unreadable.
            EXPECT_EQ(review.unreadable, was != before.end() && !old.has_value());
            const auto now = parse_json(read_bytes(game / review.file));
            ASSERT_TRUE(now.has_value());
            // Goes through the ordered JSON, so the changes are checked in the form the page
            // receives.
            const Json changes = Json::parse(to_compact(to_ordered_json(review)))["changes"];
            // An absent or unreadable file is rebuilt from {}. Equality with the saved file means
            // the review neither misses a change nor lists one the save does not make.
            EXPECT_EQ(with_review_changes(old.value_or(Json::object()), changes), *now);
        }
        for (const auto& [file, bytes] : snapshot(game.path())) {
            if (!reviewed.contains(file) && !file.starts_with("quickforge")) {
                // before.at throws for a path that did not exist before, so an unlisted new file
                // fails the test instead of passing.
                EXPECT_EQ(before.at(file), bytes) << file << " changed without being listed";
            }
        }
    }
}

// The whole record a player's review is drawn from: the mod's name, each option's old and new
// value and whether an answer or the reset to defaults makes the change.
TEST(PreviewOutputs, NamesTheModAndWhetherAnAnswerOrTheResetChangesEachOption) {
    TempDir game;
    game.write("mods/kvtr_skip_startup.nrm", "");
    game.write("mod_config/kvtr_skip_startup.json",
               R"({"mod_id": "kvtr_skip_startup", "mod_version": "1.2.0",
                   "recomp_version": "0.0.3", "storage": {"startup_screens": "Original",
                   "left_over": 1}})");
    // The op's path has no "storage." prefix, yet the record below keys the change as
    // "storage.startup_screens".
    const auto reviews = preview_outputs(
        game.path(), {set_op("mod_config/kvtr_skip_startup.json", "startup_screens", "None")});
    ASSERT_TRUE(reviews.has_value()) << reviews.error();
    ASSERT_EQ(reviews->size(), 1u);
    // Only startup_screens is among the changes; left_over and the two stamps, which here hold
    // 1.2.0 and 0.0.3, are not listed. The file existed and parsed, so created and unreadable are
    // both false.
    EXPECT_EQ(to_compact(to_ordered_json(reviews->front())),
              R"({"file":"mod_config/kvtr_skip_startup.json","kind":"mod_settings",)"
              R"("mod":"QF Startup","created":false,"unreadable":false,"changes":[)"
              R"({"key":"storage.startup_screens","option":"startup_screens",)"
              R"("before":"Original","after":"None","source":"answer",)"
              R"("option_name":"Startup Screens","option_kind":"Enum",)"
              R"("choices":["None","Light","Original"],"precision":null,"percent":false,)"
              R"("bookkeeping":false}],)"
              R"("switched_on":[],"switched_off":[],"mod_id":"kvtr_skip_startup",)"
              R"("switched_on_names":[],"switched_off_names":[]})");

    // Without an answer for it, an option goes back to its default; the enable list says who is
    // switched on and off.
    game.write("mods.json", R"({"enabled_mods": ["kvtr_cheats"], "mod_order": []})");
    // The op itself adds and removes nothing. Still, kvtr_skip_startup, the only mod with a file
    // under mods/, comes out switched on, and kvtr_cheats, which has none, comes out switched off.
    const auto again = preview_outputs(game.path(), {edit_op("mods.json", "enabled_mods", {})});
    ASSERT_TRUE(again.has_value()) << again.error();
    ASSERT_EQ(again->size(), 2u);
    // The order of the two reviews is not fixed, so the list is picked out by its kind.
    const bool list_first = again->at(0).kind == "mods_list";
    const FileReview& list = again->at(list_first ? 0 : 1);
    EXPECT_EQ(list.switched_on, std::vector<std::string>{"kvtr_skip_startup"});
    EXPECT_EQ(list.switched_off, std::vector<std::string>{"kvtr_cheats"});
    const FileReview& settings = again->at(list_first ? 1 : 0);
    ASSERT_EQ(settings.changes.size(), 1u);
    EXPECT_EQ(settings.changes[0].path, (std::vector<std::string>{"storage", "startup_screens"}));
    EXPECT_EQ(settings.changes[0].option, "startup_screens");
    // The file still holds "Original", but with no answer the option goes to "Light", one of the
    // choices "None", "Light", "Original" in the record above; source "reset" marks that.
    EXPECT_EQ(settings.changes[0].after, Json("Light"));
    EXPECT_EQ(settings.changes[0].source, "reset");

    // A path not written as "storage.…" goes under "storage." as the save puts it, whatever its
    // first piece is called.
    const auto odd = preview_outputs(
        game.path(), {set_op("mod_config/kvtr_skip_startup.json", "storage", "x")});
    ASSERT_TRUE(odd.has_value()) << odd.error();
    // The enable list from mods.json is reviewed too, so the settings file is picked out by its
    // kind.
    const FileReview& odd_settings = odd->at(odd->at(0).kind == "mod_settings" ? 0 : 1);
    bool found = false;
    for (const ValueChange& change : odd_settings.changes) {
        if (change.path == std::vector<std::string>{"storage", "storage"}) {
            found = true;
            EXPECT_EQ(change.source, "answer");
        }
    }
    EXPECT_TRUE(found) << "the written value is listed";
}

// What the review screen shows a player comes with each change: the option's name and how its
// values read, from the mod's manifest; the settings file's stamps marked as the save's own; the
// switched mods by their names.
TEST(PreviewOutputs, DescribesEachChangeAsThePlayerReadsIt) {
    TempDir game;
    game.write("mods/kvtr_better_controls.nrm", "");
    game.write("mods/kvtr_cheats.nrm", "");
    game.write("mod_config/kvtr_better_controls.json",
               R"({"mod_id": "kvtr_better_controls", "mod_version": "1.0.0",
                   "storage": {"mouse_invert_y": "On", "left_over": 1}})");
    game.write("mods.json", R"({"enabled_mods": ["kvtr_cheats", "not_in_the_pack"]})");
    // "150" with type "number" is written to an option that this settings file does not yet have.
    const auto reviews = preview_outputs(
        game.path(), {set_op("mod_config/kvtr_better_controls.json",
                             "single_player_ground_speed_percent_of_rex", "150", "number"),
                      edit_op("mods.json", "enabled_mods", {},
                              {"kvtr_cheats", "not_in_the_pack"})});
    ASSERT_TRUE(reviews.has_value()) << reviews.error();
    // Keyed by file, so the test does not depend on the order of the reviews.
    std::map<std::string, const FileReview*> by_file;
    for (const FileReview& review : *reviews) by_file[review.file] = &review;

    const FileReview& settings = *by_file.at("mod_config/kvtr_better_controls.json");
    EXPECT_EQ(settings.mod_id, "kvtr_better_controls");
    struct Expected {
        std::string key;
        std::optional<std::string> name;
        std::optional<std::string> kind;
        std::vector<std::string> choices;
        std::optional<std::int64_t> precision;
        bool percent;
        bool bookkeeping;
    };
    // The two stamps are changes the save makes on its own; they carry no manifest details and are
    // marked as bookkeeping. The speed option reads as a percent with precision 0.
    const std::vector<Expected> expected = {
        {"mod_version", std::nullopt, std::nullopt, {}, std::nullopt, false, true},
        {"recomp_version", std::nullopt, std::nullopt, {}, std::nullopt, false, true},
        {"storage.mouse_invert_y", "Invert Mouse Y", "Enum", {"Off", "On"}, std::nullopt, false,
         false},
        {"storage.single_player_ground_speed_percent_of_rex", "Single Player Run Speed", "Number", {}, 0,
         true, false},
    };
    for (const Expected& want : expected) {
        SCOPED_TRACE(want.key);
        const auto change =
            std::find_if(settings.changes.begin(), settings.changes.end(),
                         [&](const ValueChange& c) { return joined_path(c.path) == want.key; });
        ASSERT_NE(change, settings.changes.end());
        EXPECT_EQ(change->option_name, want.name);
        EXPECT_EQ(change->option_kind, want.kind);
        EXPECT_EQ(change->choices, want.choices);
        EXPECT_EQ(change->precision, want.precision);
        EXPECT_EQ(change->percent, want.percent);
        EXPECT_EQ(change->bookkeeping, want.bookkeeping);
    }
    // An option the manifest does not declare keeps its id alone.
    for (const ValueChange& change : settings.changes) {
        // left_over need not be listed at all; if it is, it carries no option name.
        if (change.option == "left_over") {
            EXPECT_EQ(change.option_name, std::nullopt);
        }
    }

    const FileReview& list = *by_file.at("mods.json");
    EXPECT_EQ(list.mod_id, std::nullopt);
    // An id with no file under mods/ is still switched off as written.
    EXPECT_EQ(list.switched_off, (std::vector<std::string>{"kvtr_cheats", "not_in_the_pack"}));
    // Each id with a known name shows that name; not_in_the_pack has none, so its id stands in the
    // names list unchanged.
    EXPECT_EQ(list.switched_off_names, (std::vector<std::string>{"QF Cheats", "not_in_the_pack"}));
}

// A save the program would refuse is refused by its review with the same words, so a review
// never promises a save that then fails before it writes anything.
TEST(PreviewOutputs, FailsAsTheSaveWouldAndWritesNothing) {
    // Each case puts a good op on a.json before the bad one, so a review or save that wrote a.json
    // before checking the next op changes the snapshot.
    const std::vector<ReviewCase> cases = {
        {"a path leaving the folder", [](const TempDir&) {},
         {set_op("a.json", "k", "v"), set_op("../out.json", "k", "v")}},
        {"a target that is a link",
         [](const TempDir& game) {
             game.write("elsewhere.json", "{}");
             // b.json is a link to a file inside the folder; the link itself is what gets refused.
             fs::create_symlink(game / "elsewhere.json", game / "b.json");
         },
         {set_op("a.json", "k", "v"), set_op("b.json", "k", "v")}},
        {"a folder where a file is written",
         [](const TempDir& game) { fs::create_directories(game / "b.json"); },
         {set_op("a.json", "k", "v"), set_op("b.json", "k", "v")}},
    };
    for (const ReviewCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir game;
        // a.json exists in every case, so the first op would edit a file, not create one.
        game.write("a.json", "{}");
        c.prepare(game);
        const Snapshot before = snapshot(game.path());
        const auto review = preview_outputs(game.path(), c.ops);
        ASSERT_FALSE(review.has_value());
        const auto save = apply_outputs(game.path(), c.ops);
        ASSERT_FALSE(save.has_value());
        // The same text from both shows that the review refuses for the same reason the save
        // would.
        EXPECT_EQ(review.error(), save.error());
        EXPECT_EQ(snapshot(game.path()), before);
    }
}

TEST(PreviewOutputsCommand, TakesTheArgumentsOfASave) {
    TempDir game;
    // The review takes the save's own argument names, outputRoot and ops.
    const Json args = {{"outputRoot", game.path().string()},
                       {"ops", Json::parse(R"([{"file": "g.json", "path": "a.b", "value": "1",
                                                "type": "number"}])")}};
    const Dispatcher dispatcher(Environment{});
    const auto reply = dispatcher.dispatch("preview_outputs", args);
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(reply->success);
    // value "1" with type "number" comes out as the JSON number 1. The record has no "before" key,
    // since g.json does not exist yet.
    EXPECT_EQ(reply->json,
              R"([{"file":"g.json","kind":"plain","mod":null,"created":true,"unreadable":false,)"
              R"("changes":[{"key":"a.b","option":null,"after":1,"source":"answer",)"
              R"("option_name":null,"option_kind":null,"choices":[],"precision":null,)"
              R"("percent":false,"bookkeeping":false}],)"
              R"("switched_on":[],"switched_off":[],"mod_id":null,"switched_on_names":[],)"
              R"("switched_off_names":[]}])");
    EXPECT_FALSE(fs::exists(game / "g.json"));

    const auto bad =
        dispatcher.dispatch("preview_outputs", Json::parse(R"({"outputRoot": "x", "ops": [{}]})"));
    ASSERT_TRUE(bad.has_value());
    EXPECT_FALSE(bad->success);
    EXPECT_EQ(bad->json,
              R"("invalid args `ops` for command `preview_outputs`: ops[0]: missing field `file`")");
}

}  // namespace
}  // namespace tunewright
