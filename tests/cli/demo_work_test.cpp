// The work the commands do on a copy of the demo game folder, beyond their replies: how often
// they build the registry of built-in manifests, and what a save flushes to stable storage.
// The commands run in this process, through the dispatcher, so that both can be counted.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/saving/backups.hpp"
#include "core/commands.hpp"
#include "core/base/json_reader.hpp"
#include "core/game/registry.hpp"
#include "core/test_support.hpp"

namespace {

namespace fs = std::filesystem;

// Every flush the process asks for while `counting` is set: the path of the file or folder.
bool counting = false;
std::vector<fs::path> flushed_files;
std::vector<fs::path> flushed_folders;

void note_flush(int fd) {
    if (!counting) {
        return;
    }
    std::error_code error;
    const fs::path path = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
    struct stat info {};
    if (!error && ::fstat(fd, &info) == 0) {
        (S_ISDIR(info.st_mode) ? flushed_folders : flushed_files).push_back(path);
    }
}

template <class Function>
Function* next_definition(const char* name) {
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

// The C library's own, counted on the way (the back end is linked into this program, so its calls
// land here first).
extern "C" int fsync(int fd) {
    static auto* const real = next_definition<int(int)>("fsync");
    note_flush(fd);
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    static auto* const real = next_definition<int(int)>("fdatasync");
    note_flush(fd);
    return real(fd);
}

namespace tunewright {
namespace {

using testing::TempDir;

Json reply_value(const Dispatcher& dispatcher, const std::string& command, const Json& args) {
    const auto reply = dispatcher.dispatch(command, args);
    EXPECT_TRUE(reply && reply->success) << command << ": " << (reply ? reply->json : "no reply");
    return reply ? parse_json(reply->json).value_or(Json()) : Json();
}

class DemoWork : public ::testing::Test {
protected:
    TempDir dir;
    fs::path game = dir / "game";
    Dispatcher dispatcher{Environment{std::nullopt, dir / "game"}};

    void SetUp() override {
        fs::copy(DEMO_GAME_DIR, game, fs::copy_options::recursive);
        game = fs::canonical(game);
    }

    // What the page sends for the first option of every step.
    Json first_options_save() {
        Json ops = Json::array();
        // Held here: a loop over a member of the temporary reply would outlive the reply.
        const Json wizard = reply_value(dispatcher, "load_wizard", Json::object());
        for (const Json& step : wizard["steps"]) {
            for (const Json& op : step["options"][0]["writes"]) {
                ops.push_back(op);
            }
        }
        return Json{{"outputRoot", game.string()}, {"ops", ops}};
    }

    bool in_backups(const fs::path& path) const {
        const fs::path backups = game / kBackupsFolder;
        const auto [end, rest] = std::mismatch(backups.begin(), backups.end(), path.begin(), path.end());
        return end == backups.end();
    }

    // The inode of every file outside the backups: a replaced file has a new one.
    std::map<fs::path, ino_t> inodes() const {
        std::map<fs::path, ino_t> found;
        for (const auto& entry : fs::recursive_directory_iterator(game)) {
            struct stat info {};
            if (entry.is_regular_file() && !in_backups(entry.path()) &&
                ::stat(entry.path().c_str(), &info) == 0) {
                found[entry.path()] = info.st_ino;
            }
        }
        return found;
    }
};

TEST_F(DemoWork, EveryCommandBuildsTheRegistryOnceAtMost) {
    const Json save = first_options_save();
    const Json bindings = reply_value(dispatcher, "load_controls", Json::object())["bindings"];
    // Commands in an order in which each has something to work on (restore_backup needs a set).
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"bootstrap_runtime", 1}, {"load_wizard", 1},  {"apply_outputs", 1},  {"load_controls", 0},
        {"save_keybinds", 0},     {"reset_controls", 0}, {"list_backups", 1}, {"restore_backup", 0},
        {"preview_outputs", 1},   {"remember_answers", 1}, {"recall_answers", 1},
        {"lint_wizard", 1},       {"list_mod_options", 1}, {"wizard_writes", 1},
        {"load_settings", 0},     {"save_settings", 0},
    };
    std::set<std::string> covered;
    for (const auto& [command, loads] : expected) {
        Json args = Json::object();
        if (command == "apply_outputs" || command == "preview_outputs") {
            args = save;
        } else if (command == "save_keybinds") {
            args = {{"bindings", bindings}};
        } else if (command == "remember_answers" || command == "wizard_writes") {
            args = {{"answers", Json::object()}};
        } else if (command == "save_settings") {
            args = {{"language", "de"}};
        } else if (command == "restore_backup") {
            args = {{"id", reply_value(dispatcher, "list_backups", Json::object())[0]["id"]}};
        }
        const std::size_t before = registry_loads();
        reply_value(dispatcher, command, args);
        EXPECT_EQ(registry_loads() - before, loads) << command;
        covered.insert(command);
    }
    // A command added later is counted here too.
    for (const std::string_view name : Dispatcher::command_names()) {
        EXPECT_TRUE(covered.contains(std::string(name))) << name << " is not counted";
    }
}

// Each file a set keeps says what it is to a player beside its path, so the restore confirmation
// names the mod or the controls rather than the file.
TEST_F(DemoWork, TheKeptFilesSayWhatTheyAre) {
    reply_value(dispatcher, "apply_outputs", first_options_save());
    const Json bindings = reply_value(dispatcher, "load_controls", Json::object())["bindings"];
    reply_value(dispatcher, "reset_controls", Json::object());
    reply_value(dispatcher, "save_keybinds", {{"bindings", bindings}});
    const std::map<std::string, std::pair<std::string, Json>> known = {
        {"mod_config/kvtr_cheats.json", {"mod_settings", "QF Cheats"}},
        {"mod_config/kvtr_better_hud.json", {"mod_settings", "QF HUD"}},
        {"mods.json", {"mods_list", nullptr}},
        {"quickforge/keybinds.json", {"keybinds", nullptr}},
        {"controls.json", {"controls", nullptr}},
    };
    std::set<std::string> seen;
    for (const Json& set : reply_value(dispatcher, "list_backups", Json::object())) {
        for (const Json& file : set["files"]) {
            const std::string path = file["path"].get<std::string>();
            SCOPED_TRACE(path);
            const auto found = known.find(path);
            if (found == known.end()) {
                // Every other mod's settings by its name too; any other file only by its path.
                const bool settings = path.starts_with("mod_config/");
                EXPECT_EQ(file["kind"], settings ? "mod_settings" : "plain");
                EXPECT_EQ(file["mod"].is_string(), settings);
                continue;
            }
            seen.insert(path);
            EXPECT_EQ(file["kind"], found->second.first);
            EXPECT_EQ(file["mod"], found->second.second);
        }
    }
    EXPECT_EQ(seen.size(), known.size()) << "a file of the table was not kept";
}

// Each new file is flushed under its temporary name before the renames, and each folder that
// received one once after them; the backup set's own flushes are apart, in the backups folder.
TEST_F(DemoWork, ASaveFlushesEachFileAndEachOfItsFoldersOnce) {
    const Json save = first_options_save();
    const auto before = inodes();
    flushed_files.clear();
    flushed_folders.clear();
    counting = true;
    reply_value(dispatcher, "apply_outputs", save);
    counting = false;

    std::set<fs::path> written_folders;
    std::size_t written = 0;
    for (const auto& [path, inode] : inodes()) {
        if (const auto old = before.find(path); old == before.end() || old->second != inode) {
            ++written;
            written_folders.insert(path.parent_path());
        }
    }
    ASSERT_GT(written, 1u);
    ASSERT_FALSE(written_folders.empty());

    std::multiset<fs::path> files;
    std::multiset<fs::path> folders;
    for (const fs::path& path : flushed_files) {
        if (!in_backups(path)) {
            files.insert(path);
        }
    }
    // Making the backups folder flushes the folders it was made in (quickforge/ here).
    const auto above_backups = [&](const fs::path& path) {
        const fs::path backups = game / kBackupsFolder;
        return path != game && std::mismatch(path.begin(), path.end(), backups.begin(), backups.end()).first == path.end();
    };
    for (const fs::path& path : flushed_folders) {
        if (!in_backups(path) && !above_backups(path)) {
            folders.insert(path);
        }
    }
    EXPECT_EQ(files.size(), written);
    EXPECT_EQ(std::set<fs::path>(files.begin(), files.end()).size(), files.size()) << "a file flushed twice";
    for (const fs::path& file : files) {
        EXPECT_TRUE(written_folders.contains(file.parent_path())) << file;
    }
    EXPECT_EQ(folders, std::multiset<fs::path>(written_folders.begin(), written_folders.end()));
    // The backup set is made and flushed too, before any target is touched.
    EXPECT_TRUE(std::any_of(flushed_files.begin(), flushed_files.end(), [&](const fs::path& p) { return in_backups(p); }));
}

}  // namespace
}  // namespace tunewright
