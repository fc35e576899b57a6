// Backups of every save, all-or-none saves, and restoring: through the commands' own functions
// on scratch game folders.
#include "core/saving/backups.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/wizard/apply_outputs.hpp"
#include "core/controls/controls_save.hpp"
#include "core/saving/restore.hpp"
#include "core/saving/save_changes.hpp"
#include "core/base/sha256.hpp"
#include "core/test_support.hpp"

namespace tunewright {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::sha256_hex;
using testing::TempDir;
using Files = std::map<std::string, std::string>;

// Every file of the game folder but the backups, by relative path.
Files files_of(const fs::path& game) {
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        const std::string name = entry.path().lexically_relative(game).generic_string();
        if (entry.is_regular_file() && !name.starts_with("quickforge/backups")) {
            files[name] = read_bytes(entry.path());
        }
    }
    return files;
}

// A small game folder: two installed mods (one settings file hand-edited into something that is
// no JSON), a plain file a wizard edits, the enable list and the controls files.
class Backups : public ::testing::Test {
protected:
    void SetUp() override {
        game.write("portable.txt", "");
        game.write("mods/kvtr_cheats.nrm", "");
        game.write("mods/kvtr_better_hud.nrm", "");
        game.write("mod_config/kvtr_cheats.json", "{\"storage\": {\"all_keys\": \"On\"}, oops");
        game.write("mod_config/kvtr_better_hud.json", R"({"storage": {"hud_scale": "Expanded"}})");
        game.write("mods.json", R"({"enabled_mods": ["kvtr_cheats"]})");
        game.write("graphics.json", "{\n  \"display\": {\"msaa\": 4}\n}\n");
        game.write("controls.json", R"({"keyboard": {"A": [{"input_id": 4, "input_type": 1}]}})");
        game.write("quickforge/keybind_actions.json",
                   R"({"version": 1, "actions": [{"slot": 1, "id": "melee", "label": "Melee",
                       "category": "C", "default": 20, "mod_id": "kvtr_cheats"}],
                       "blacklist": [], "gamepad": [{"button": "A", "label": "Jump"}]})");
    }

    const std::vector<WriteOp> ops = {
        {.file = "graphics.json", .path = "display.msaa", .value = "8", .type = "number"},
        {.file = "mods.json", .path = "enabled_mods", .add = std::vector<std::string>{"kvtr_better_hud"}},
        {.file = "new/profile.json", .path = "name", .value = "fresh"},
    };
    Environment env() const { return {std::nullopt, game.path()}; }
    RootFolder root() const { return *RootFolder::open(game.path()); }
    std::vector<BackupSet> sets() const { return list_backup_sets(root()); }

    TempDir game;
};

TEST_F(Backups, EverySaveCanBeUndoneByteForByteAndSoCanTheUndo) {
    const Files before = files_of(game.path());
    ASSERT_TRUE(apply_outputs(game.path(), ops, env()).has_value());
    ASSERT_TRUE(save_keybinds_in(game.path(), {{1, 21}, {100, 26}}).has_value());
    const Files saved = files_of(game.path());
    ASSERT_NE(saved, before);

    auto listed = sets();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].command, "save_keybinds");
    EXPECT_EQ(listed[1].command, "apply_outputs");
    for (const BackupSet& set : listed) EXPECT_EQ(set.outcome, "complete");
    // The wizard's set: every file it was about to replace or create, with what it held.
    const BackupSet& wizard = listed[1];
    std::map<std::string, bool> existed;
    for (const BackupEntry& entry : wizard.files) existed[entry.path] = entry.existed;
    EXPECT_EQ(existed, (std::map<std::string, bool>{{"graphics.json", true},
                                                     {"mod_config/kvtr_better_hud.json", true},
                                                     {"mod_config/kvtr_cheats.json", true},
                                                     {"mods.json", true},
                                                     {"new/profile.json", false},
                                                     {"quickforge/wizard_answers.json", false}}));
    // The hand-edited settings file that was no JSON is kept exactly as it was.
    for (const BackupEntry& entry : wizard.files) {
        if (entry.path == "mod_config/kvtr_cheats.json") {
            EXPECT_EQ(read_bytes(game / backup_copy_path(wizard, entry)),
                      before.at("mod_config/kvtr_cheats.json"));
            EXPECT_EQ(entry.sha256, sha256_hex(before.at("mod_config/kvtr_cheats.json")));
            EXPECT_EQ(entry.size, before.at("mod_config/kvtr_cheats.json").size());
        }
    }

    ASSERT_TRUE(restore_backup_in(game.path(), listed[0].id).has_value());
    ASSERT_TRUE(restore_backup_in(game.path(), listed[1].id).has_value());
    EXPECT_EQ(files_of(game.path()), before);  // the created file is gone again
    EXPECT_FALSE(fs::exists(game / "new/profile.json"));

    // Each restore kept a set of its own: undoing the last one gives the wizard's files back.
    listed = sets();
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed[0].command, "restore_backup");
    EXPECT_EQ(listed[0].restores, listed[3].id);
    ASSERT_TRUE(restore_backup_in(game.path(), listed[0].id).has_value());
    // That is the state between the two restores: the wizard's files, the controls as before
    // (the keybinds file did not exist then).
    Files expected = saved;
    expected.erase("quickforge/keybinds.json");
    expected["controls.json"] = before.at("controls.json");
    EXPECT_EQ(files_of(game.path()), expected);
}

TEST_F(Backups, ASetThatCannotBeWrittenFailsTheSaveAndChangesNothing) {
    const Files before = files_of(game.path());
    const std::string backups = (game / "quickforge/backups").string();
    game.write("quickforge/backups", "a file where the folder must be");
    const auto failed = apply_outputs(game.path(), ops, env());
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error(), "Could not keep a backup before saving: " + backups + ": Not a directory");
    EXPECT_EQ(reset_controls_in(game.path()).error(), failed.error());
    Files now = files_of(game.path());
    now.erase("quickforge/backups");
    EXPECT_EQ(now, before);
}

// A file that cannot be written, sorted after others that could: none of them is touched, no
// temporary file stays, and the set says why the save failed.
TEST_F(Backups, ASaveWritesEveryFileOrNone) {
    fs::create_directories(game / "zz.tmp");  // where zz.json's temporary file must go
    std::vector<WriteOp> more = ops;
    more.push_back({.file = "zz.json", .path = "k", .value = "v"});
    const Files before = files_of(game.path());
    const auto failed = apply_outputs(game.path(), more, env());
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error(), (game / "zz.tmp").string() + ": Is a directory");
    EXPECT_EQ(files_of(game.path()), before);
    const auto listed = sets();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].outcome, "failed");
    EXPECT_EQ(listed[0].message, failed.error());
}

// A rename that fails part-way (the third file here) puts back the two already in place.
TEST_F(Backups, ARenameFailurePartWayIsRolledBack) {
    const Files before = files_of(game.path());
    int renames = 0;
    const Commit third_fails = [&](const StagedFile& staged) -> Result<void> {
        if (++renames == 3) {
            discard_staged(staged);
            return fail(staged.target().string() + ": Input/output error");
        }
        return commit_staged(staged);
    };
    auto changes = wizard_save_changes(game.path(), ops, load_registry(), env());
    ASSERT_TRUE(changes.has_value());
    ASSERT_GT(changes->size(), 3u);
    const RootFolder folder = root();
    const auto lock = SaveLock::take(folder);
    ASSERT_TRUE(lock.has_value());
    const auto failed =
        save_changes(*lock, folder, "apply_outputs", *changes, std::nullopt, third_fails);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(files_of(game.path()), before);
    const auto listed = sets();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].outcome, "rolled back");
    EXPECT_EQ(listed[0].message, failed.error());
}

// The page keeps the wizard's answers right after a wizard save; undoing the save puts them back
// too, so the wizard never offers as "current" the answers of a save that was undone.
TEST_F(Backups, UndoingAWizardSavePutsTheKeptAnswersBackAsTheyWere) {
    const fs::path answers = game / "quickforge/wizard_answers.json";
    for (const bool kept_before : {false, true}) {
        SCOPED_TRACE(kept_before ? "answers kept before" : "no answers before");
        if (kept_before) game.write("quickforge/wizard_answers.json", R"({"answers": {"a": "x"}})");
        const Files before = files_of(game.path());

        ASSERT_TRUE(apply_outputs(game.path(), ops, env()).has_value());
        EXPECT_EQ(fs::exists(answers), kept_before) << "the save itself leaves them alone";
        game.write("quickforge/wizard_answers.json", R"({"answers": {"a": "y"}})");

        ASSERT_TRUE(restore_backup_in(game.path(), sets().at(0).id).has_value());
        EXPECT_EQ(files_of(game.path()), before);
    }
}

// The answers are kept in the game folder: only a save into that folder, however it is spelt,
// keeps them in its set.
TEST_F(Backups, OnlyASaveIntoTheGameFolderKeepsTheAnswers) {
    const auto kept_paths = [](const fs::path& folder) {
        const std::vector<BackupSet> sets = list_backup_sets(*RootFolder::open(folder));
        std::vector<std::string> paths;
        for (const BackupEntry& entry : sets.at(0).files) {
            paths.push_back(entry.path);
        }
        return paths;
    };
    TempDir other;
    ASSERT_TRUE(apply_outputs(other.path(), {{.file = "a.json", .path = "k", .value = "v"}}, env())
                    .has_value());
    EXPECT_EQ(kept_paths(other.path()), std::vector<std::string>{"a.json"});

    ASSERT_TRUE(apply_outputs(game / "mods/..", {{.file = "a.json", .path = "k", .value = "v"}}, env())
                    .has_value());
    const auto paths = kept_paths(game.path());
    EXPECT_NE(std::find(paths.begin(), paths.end(), "quickforge/wizard_answers.json"), paths.end());
}

// The first steps of every save, which a review takes too: paths in their normal form, the last
// change to a path in the place of the first, kept files last, and every target checked.
TEST(CheckChanges, MergesByNormalPathAndChecksEveryTarget) {
    TempDir game;
    const RootFolder root = *RootFolder::open(game.path());
    const auto write = [](std::string path, std::string bytes) {
        return FileChange{.path = std::move(path), .bytes = std::move(bytes)};
    };
    const FileChange keep{.path = "quickforge/wizard_answers.json", .kind = FileChange::Kind::keep};
    const auto checked = check_changes(root, {write("b.json", "1"), keep, write("a//x.json", "2"),
                                              write("./b.json", "3")});
    ASSERT_TRUE(checked.has_value()) << checked.error();
    std::vector<std::string> seen;
    for (const FileChange& change : *checked) seen.push_back(change.path + "=" + change.bytes);
    EXPECT_EQ(seen, (std::vector<std::string>{"b.json=3", "a/x.json=2", "quickforge/wizard_answers.json="}));

    fs::create_directories(game / "a/x.json");
    EXPECT_EQ(check_changes(root, {write("b.json", "1"), write("a/x.json", "2")}).error(),
              (game / "a/x.json").string() + ": Is a directory");
    EXPECT_EQ(check_changes(root, {write("../b.json", "1")}).error(),
              (game / "../b.json").string() + ": Invalid argument");
    // Kept files alone change nothing, so nothing is checked.
    fs::create_directories(game / "quickforge/wizard_answers.json");
    EXPECT_TRUE(check_changes(root, {keep}).has_value());
    EXPECT_FALSE(check_changes(root, {write("b.json", "1"), keep}).has_value());
}

TEST(SaveChanges, KeptFilesAloneMakeNoSet) {
    TempDir game;
    game.write("portable.txt", "");
    const RootFolder root = *RootFolder::open(game.path());
    ASSERT_TRUE(save_changes(*SaveLock::take(root), root, "apply_outputs",
                             {FileChange{.path = "quickforge/wizard_answers.json",
                                         .kind = FileChange::Kind::keep}})
                    .has_value());
    EXPECT_TRUE(list_backup_sets(root).empty());
    EXPECT_FALSE(fs::exists(game / "quickforge/wizard_answers.json"));
}

TEST_F(Backups, ATamperedOrHostileSetIsRefusedAndNothingChanges) {
    ASSERT_TRUE(apply_outputs(game.path(), ops, env()).has_value());
    const BackupSet set = sets().at(0);
    const fs::path folder = (game / kBackupsFolder) / set.id;
    const Files saved = files_of(game.path());

    const BackupEntry& kept = set.files.at(0);
    game.write((folder / kept.copy).lexically_relative(game.path()).string(), "changed by hand");
    EXPECT_EQ(restore_backup_in(game.path(), set.id).error(),
              "Backup \"" + set.id + "\" cannot be restored: the kept copy of \"" + kept.path +
                  "\" has been changed or removed since.");

    const std::string manifest = read_bytes(folder / "manifest.json");
    for (const char* hostile : {"../outside.json", "/etc/passwd", "quickforge/backups/x.json",
                                "a/./b.json"}) {
        std::string edited = manifest;
        const std::string path = "\"path\": \"" + kept.path + "\"";
        edited.replace(edited.find(path), path.size(), std::string("\"path\": \"") + hostile + "\"");
        game.write((folder / "manifest.json").lexically_relative(game.path()).string(), edited);
        EXPECT_EQ(restore_backup_in(game.path(), set.id).error(),
                  "Backup \"" + set.id + "\" cannot be restored: it names \"" + hostile +
                      "\", which is not a file of the game folder.");
    }
    for (const char* id : {"../..", "", "nope", "2026/../x"}) {
        EXPECT_EQ(restore_backup_in(game.path(), id).error(),
                  "There is no backup " + Json(id).dump() + " in " +
                      (game / kBackupsFolder).string() + ".");
    }
    EXPECT_EQ(files_of(game.path()), saved);
    EXPECT_FALSE(fs::exists(game.path().parent_path() / "outside.json"));
}

TEST_F(Backups, KeepsTheTwentyNewestSets) {
    std::vector<std::string> ids;
    for (int i = 0; i < 23; ++i) {
        ASSERT_TRUE(reset_controls_in(game.path()).has_value());
        ids.push_back(sets().at(0).id);
    }
    std::vector<std::string> kept;
    for (const BackupSet& set : sets()) kept.push_back(set.id);
    EXPECT_EQ(kept, std::vector<std::string>(ids.rbegin(), ids.rbegin() + 20));
    // A folder without a manifest (a save killed while making its set, or anything else) is
    // nothing the pruning can tell is a set of its own: it stays.
    fs::create_directories((game / kBackupsFolder) / "2000-01-01T00-00-00.000Z");
    ASSERT_TRUE(reset_controls_in(game.path()).has_value());
    EXPECT_TRUE(fs::exists((game / kBackupsFolder) / "2000-01-01T00-00-00.000Z"));
}

TEST_F(Backups, ACommandThatFailsBeforeWritingMakesNoSet) {
    EXPECT_FALSE(save_keybinds_in(game.path(), {{1, 41}}).has_value());  // a reserved key
    EXPECT_FALSE(apply_outputs(game.path(), {{.file = "../x.json", .path = "k", .value = "v"}}, env())
                     .has_value());
    EXPECT_TRUE(sets().empty());
    EXPECT_FALSE(fs::exists((game / kBackupsFolder)));
}

// A set names a path only in the form this program writes it, names no file twice and never the
// marker file or the backups: other spellings of one file would slip past those checks.
TEST_F(Backups, ManifestPathsInOtherSpellingsAreRefused) {
    ASSERT_TRUE(apply_outputs(game.path(), ops, env()).has_value());
    const BackupSet set = sets().at(0);
    const fs::path manifest = game / kBackupsFolder / set.id / "manifest.json";
    const std::string original = read_bytes(manifest);
    const Files saved = files_of(game.path());
    const std::string kept = set.files.at(0).path;  // graphics.json, kept with a copy
    const std::string absent = "new/profile.json";  // did not exist: the restore removes it
    struct Case {
        std::string from, to;
        std::string why;
    };
    const std::string other = ", which is not a file of the game folder.";
    const Case cases[] = {
        {kept, "./" + kept, other},
        {absent, "new//profile.json", other},
        {absent, "new/profile.json/", other},
        {absent, "quickforge//backups/" + set.id + "/manifest.json", other},
        {absent, "quickforge/backups/" + set.id + "/manifest.json", other},
        {absent, "portable.txt", ", which marks the game folder and is never put back or removed."},
        {absent, kept, " twice."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        std::string edited = original;
        const std::string from = "\"path\": \"" + c.from + "\"";
        ASSERT_NE(edited.find(from), std::string::npos);
        edited.replace(edited.find(from), from.size(), "\"path\": " + Json(c.to).dump());
        game.write((manifest).lexically_relative(game.path()).string(), edited);
        EXPECT_EQ(restore_backup_in(game.path(), set.id).error(),
                  "Backup \"" + set.id + "\" cannot be restored: it names " + Json(c.to).dump() +
                      c.why);
        EXPECT_EQ(files_of(game.path()), saved);
        EXPECT_TRUE(fs::exists(game / kBackupsFolder / set.id / "manifest.json"));
    }
}

// A clock that went back: sets dated later than now are already there. The new set still sorts
// first, survives the pruning that keeps the twenty newest, and undoes its save.
TEST_F(Backups, ASetMadeAfterTheClockWentBackIsTheNewestAndIsKept) {
    ASSERT_TRUE(reset_controls_in(game.path()).has_value());
    const BackupSet first = sets().at(0);
    for (int i = 0; i < 21; ++i) {
        char id[32];
        std::snprintf(id, sizeof id, "2099-01-01T00-00-%02d.000Z", i);
        fs::copy(game / kBackupsFolder / first.id, game / kBackupsFolder / id);
    }
    fs::remove_all(game / kBackupsFolder / first.id);
    game.write("controls.json", "{\"keyboard\": {}}");
    const Files before = files_of(game.path());

    ASSERT_TRUE(save_keybinds_in(game.path(), {{1, 22}, {100, 26}}).has_value());
    const auto listed = sets();
    ASSERT_EQ(listed.size(), 20u);
    EXPECT_EQ(listed[0].id, "2099-01-01T00-00-20.001Z");
    EXPECT_EQ(listed[0].command, "save_keybinds");
    EXPECT_EQ(listed[1].id, "2099-01-01T00-00-20.000Z");
    ASSERT_TRUE(restore_backup_in(game.path(), listed[0].id).has_value());
    EXPECT_EQ(files_of(game.path()), before);
}

// Pruning removes only what it can tell is a set of its own, and of a set only the files its
// manifest names: a folder of another name, a set's folder with a file someone added, and a
// backups folder that is a link to a folder of the player's stay as they are.
TEST_F(Backups, PruningRemovesOnlyItsOwnSets) {
    for (int i = 0; i < 21; ++i) ASSERT_TRUE(reset_controls_in(game.path()).has_value());
    const auto listed = sets();
    ASSERT_EQ(listed.size(), 20u);
    const fs::path oldest = game / kBackupsFolder / listed.back().id;
    game.write((oldest / "added.txt").lexically_relative(game.path()).string(), "mine");
    game.write("quickforge/backups/Photos/a.jpg", "a photo");
    fs::create_directories(game / kBackupsFolder / "2000-01-01T00-00-00.000Z");
    game.write("quickforge/backups/2000-01-01T00-00-00.000Z/01-controls.json", "kept by hand");

    ASSERT_TRUE(reset_controls_in(game.path()).has_value());
    EXPECT_EQ(sets().size(), 20u);
    EXPECT_EQ(read_bytes(oldest / "added.txt"), "mine");
    EXPECT_FALSE(fs::exists(oldest / "manifest.json"));
    EXPECT_EQ(read_bytes(game / kBackupsFolder / "Photos/a.jpg"), "a photo");
    EXPECT_EQ(read_bytes(game / kBackupsFolder / "2000-01-01T00-00-00.000Z/01-controls.json"),
              "kept by hand");

    TempDir home;
    home.write("Photos/a.jpg", "a photo");
    home.write("Work/b.txt", "work");
    fs::rename(game / kBackupsFolder, home / "old-backups");
    fs::create_symlink(home.path(), game / kBackupsFolder);
    prune_backup_sets(root(), "");
    EXPECT_EQ(read_bytes(home / "Photos/a.jpg"), "a photo");
    EXPECT_EQ(read_bytes(home / "Work/b.txt"), "work");
}

}  // namespace
}  // namespace tunewright
