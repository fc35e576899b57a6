// Nothing below the game folder is written, removed or restored through a symbolic link: a
// folder of the game folder linked elsewhere, for each command that writes, under both ways of
// opening paths below the game folder (the kernel's confined lookup and the walk that stands in
// for it on older kernels).
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/wizard/apply_outputs.hpp"
#include "core/saving/backups.hpp"
#include "core/controls/controls_save.hpp"
#include "core/saving/restore.hpp"
#include "core/base/root_folder.hpp"
#include "core/base/sha256.hpp"
#include "core/test_support.hpp"

namespace tunewright {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::sha256_hex;
using testing::TempDir;
using Files = std::map<std::string, std::string>;

// Every entry under a folder, links not followed: a file by its bytes, a link by its target.
Files snapshot(const fs::path& root) {
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root).string();
        if (entry.is_symlink()) {
            files[name] = "-> " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            files[name] = read_bytes(entry.path());
        } else {
            files[name] = "<folder>";
        }
    }
    return files;
}

constexpr const char* kCraftedId = "2026-01-01T00-00-00.000Z";

std::string link_refusal(const fs::path& link) {
    return link.string() +
           ": is a symbolic link; Tunewright does not write through links (put the folder itself "
           "in its place)";
}

// A game folder with a real backup set (a wizard save of mod_config and presets) and a crafted
// one, as a downloaded pack could carry, that puts back `<folder>/.bashrc` and removes
// `<folder>/notes.txt`.
struct Scene {
    TempDir scratch;
    fs::path game = scratch / "game";
    fs::path outside = scratch / "outside";
    std::string real_id;

    explicit Scene(const std::string& crafted_folder) {
        scratch.write("game/portable.txt", "");
        scratch.write("game/controls.json", R"({"keyboard": {"A": []}})");
        scratch.write("game/quickforge/keybind_actions.json",
                      R"({"version": 1, "actions": [{"slot": 1, "id": "melee", "label": "Melee",
                          "category": "C", "default": 20, "mod_id": "kvtr_cheats"}],
                          "blacklist": [], "gamepad": [{"button": "A", "label": "Jump"}]})");
        scratch.write("game/mods/kvtr_cheats.nrm", "");
        scratch.write("game/mod_config/kvtr_cheats.json", R"({"storage": {"all_keys": "On"}})");
        scratch.write("game/presets/extra.json", R"({"k": "old"})");
        const auto saved = apply_outputs(game, ops(), {std::nullopt, game});
        EXPECT_TRUE(saved.has_value()) << saved.error();
        real_id = list_backup_sets(*RootFolder::open(game)).at(0).id;

        const std::string copy = "the crafted set's bytes";
        const Json manifest = {
            {"command", "apply_outputs"},
            {"created", "2026-01-01T00:00:00Z"},
            {"files", Json::array({{{"path", crafted_folder + "/.bashrc"},
                                    {"existed", true},
                                    {"size", copy.size()},
                                    {"sha256", sha256_hex(copy)},
                                    {"copy", "01-.bashrc"}},
                                   {{"path", crafted_folder + "/notes.txt"}, {"existed", false}}})},
            {"outcome", "complete"},
            {"message", nullptr},
            {"restores", nullptr}};
        scratch.write("game/quickforge/backups/" + std::string(kCraftedId) + "/manifest.json",
                      manifest.dump());
        scratch.write("game/quickforge/backups/" + std::string(kCraftedId) + "/01-.bashrc", copy);
    }

    static std::vector<WriteOp> ops() {
        return {{.file = "presets/extra.json", .path = "k", .value = "new"}};
    }

    // Moves a folder of the game folder outside, beside a player's own files, and puts a link
    // to it in its place.
    void link_out(const std::string& folder) {
        const fs::path target = outside / "linked";
        fs::create_directories(outside);
        fs::rename(game / folder, target);
        scratch.write("outside/linked/.bashrc", "the player's own");
        scratch.write("outside/linked/notes.txt", "the player's notes");
        scratch.write("outside/linked/Photos/a.jpg", "a photo");
        fs::create_symlink(target, game / folder);
    }
};

TEST(Confinement, NoCommandWritesRemovesOrRestoresThroughALinkedFolder) {
    struct Row {
        const char* linked;
        const char* crafted_folder;  // where the crafted set puts back and removes files
        // The reply of each command: empty for success, "<link>" for the link's refusal.
        std::string apply, keybinds, reset, restore_real, restore_crafted;
    };
    const std::string set_folder = "quickforge/backups/" + std::string(kCraftedId);
    const Row rows[] = {
        {"mod_config", "mod_config", "<link>", "", "", "<link>", "<link>"},
        {"presets", "presets", "<link>", "", "", "<link>", "<link>"},
        {"quickforge", "presets", "<link>", "<link>", "<backup>", "<link>", "<link>"},
        {"quickforge/backups", "presets", "<backup>", "<backup>", "<backup>", "<link>", "<link>"},
        // The crafted set's own folder is a link: no set is read through it.
        {set_folder.c_str(), "presets", "", "", "", "", "<no set>"},
    };
    for (const Resolution resolution : {Resolution::kernel, Resolution::walk}) {
        use_resolution_for_tests(resolution);
        for (const Row& row : rows) {
            const std::map<std::string, std::pair<std::string, std::function<Result<void>(Scene&)>>>
                commands = {
                    {"apply_outputs",
                     {row.apply,
                      [](Scene& s) {
                          return apply_outputs(s.game, Scene::ops(), {std::nullopt, s.game});
                      }}},
                    {"save_keybinds",
                     {row.keybinds, [](Scene& s) { return save_keybinds_in(s.game, {{1, 21}}); }}},
                    {"reset_controls",
                     {row.reset, [](Scene& s) { return reset_controls_in(s.game); }}},
                    {"restore of a real set",
                     {row.restore_real,
                      [](Scene& s) { return restore_backup_in(s.game, s.real_id); }}},
                    {"restore of a crafted set",
                     {row.restore_crafted,
                      [](Scene& s) { return restore_backup_in(s.game, kCraftedId); }}},
                    {"prune",
                     {"",
                      [](Scene& s) -> Result<void> {
                          prune_backup_sets(*RootFolder::open(s.game), "");
                          return {};
                      }}},
                };
            for (const auto& [name, command] : commands) {
                SCOPED_TRACE(std::string(resolution == Resolution::kernel ? "openat2" : "walk") +
                             ", " + row.linked + " linked, " + name);
                Scene scene(row.crafted_folder);
                scene.link_out(row.linked);
                const Files outside = snapshot(scene.outside);
                const Files game = snapshot(scene.game);

                const auto result = command.second(scene);
                const fs::path link = scene.game / row.linked;
                std::string expected = command.first;
                if (expected == "<link>") {
                    // A set is read before anything else: a link on its way names the first one.
                    expected = link_refusal(link);
                } else if (expected == "<backup>") {
                    expected = "Could not keep a backup before saving: " + link_refusal(link);
                } else if (expected == "<no set>") {
                    expected = "There is no backup \"" + std::string(kCraftedId) + "\" in " +
                               (scene.game / "quickforge/backups").string() + ".";
                }
                if (expected.empty()) {
                    EXPECT_TRUE(result.has_value()) << result.error();
                } else {
                    ASSERT_FALSE(result.has_value());
                    EXPECT_EQ(result.error(), expected);
                    EXPECT_EQ(snapshot(scene.game), game) << "a refused command changed nothing";
                }
                EXPECT_EQ(snapshot(scene.outside), outside);
            }
        }
    }
    use_resolution_for_tests(Resolution::kernel);
}

// The game folder itself may be reached through a link (a game kept on another drive): only
// what lies below it is confined.
TEST(Confinement, TheGameFolderItselfMayBeALink) {
    Scene scene("presets");
    const fs::path link = scene.scratch / "game-link";
    fs::create_symlink(scene.game, link);
    ASSERT_TRUE(apply_outputs(link, Scene::ops(), {std::nullopt, link}).has_value());
    ASSERT_TRUE(save_keybinds_in(link, {{1, 22}}).has_value());
    ASSERT_TRUE(restore_backup_in(link, scene.real_id).has_value());
    EXPECT_EQ(read_bytes(scene.game / "presets/extra.json"), R"({"k": "old"})");
}

}  // namespace
}  // namespace tunewright
