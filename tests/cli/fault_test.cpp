// Faults a hostile or unlucky game folder can hold, each tried through the command-line
// companion on a copy of the demo folder, as a player's tools or a reviewer would: links where
// the program writes, control characters, oversized and deeply nested files, a folder in the way,
// a read-only or full file system, and the program killed in the middle of a save.
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "cli/cli_runner.hpp"
#include "core/base/json.hpp"
#include "core/base/json_reader.hpp"
#include "core/test_support.hpp"

namespace tunewright {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::run_cli;
using testing::copy_demo;
using testing::TempDir;

using Files = std::map<std::string, std::string>;

// Every file under a folder by relative path: a link as "-> target", a file as its size and a
// hash of its bytes (the demo's preview media would make a failure unreadable otherwise). The
// backup sets that saves keep are left out; they are tested on their own.
Files files_under(const fs::path& root) {
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root).string();
        if (name.starts_with("quickforge/backups/")) {
            continue;
        }
        if (entry.is_symlink()) {
            files[name] = "-> " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            const std::string bytes = read_bytes(entry.path());
            files[name] = std::to_string(bytes.size()) + " bytes, hash " +
                          std::to_string(std::hash<std::string>{}(bytes));
        }
    }
    return files;
}

std::string quoted(const std::string& text) {
    return Json(text).dump();
}

std::string apply_args(const fs::path& root, const std::string& ops) {
    return "{\"outputRoot\":" + quoted(root.string()) + ",\"ops\":" + ops + "}";
}

const char* const kGraphicsOp =
    R"([{"file":"graphics.json","path":"display.aspect_ratio","value":"Expand"}])";

struct Fault {
    const char* name;
    // Lays the fault into the game folder (and the scratch folder beside it).
    std::function<void(const fs::path& game, const fs::path& outside)> lay;
    std::string command;
    std::function<std::string(const fs::path& game)> args;
    int status;
    // The reply, with "<game>" standing for the game folder.
    std::string reply;
    // Files of the game folder expected to change (the rest must stay byte for byte).
    std::vector<std::string> changed;
};

std::string with_game(std::string text, const fs::path& game) {
    for (std::size_t at; (at = text.find("<game>")) != std::string::npos;) {
        text.replace(at, 6, game.string());
    }
    return text;
}

TEST(Faults, HostileFoldersNeverLeadToAWriteOutsideOrACrash) {
    const auto no_args = [](const fs::path&) { return std::string("{}"); };
    const auto dotted_header = [] { return "[" + testing::dotted_path(250000, "a") + "]\n"; };
    const Fault faults[] = {
        {"a link at controls.tmp",
         [](const fs::path& game, const fs::path& outside) {
             fs::create_symlink(outside / "precious.txt", game / "controls.tmp");
         },
         "reset_controls",
         no_args,
         0,
         "null",
         {"controls.json", "controls.tmp"}},
        {"a link at keybinds.tmp",
         [](const fs::path& game, const fs::path& outside) {
             fs::create_symlink(outside / "precious.txt", game / "quickforge/keybinds.tmp");
         },
         "save_keybinds",
         [](const fs::path&) { return std::string(R"({"bindings":{"1":25}})"); },
         0,
         "null",
         {"quickforge/keybinds.json", "quickforge/keybinds.tmp"}},
        {"a link at graphics.tmp",
         [](const fs::path& game, const fs::path& outside) {
             fs::create_symlink(outside / "precious.txt", game / "graphics.tmp");
         },
         "apply_outputs",
         [](const fs::path& game) { return apply_args(game, kGraphicsOp); },
         0,
         "null",
         {"graphics.json", "graphics.tmp", "mod_config/"}},
        {"controls.json is a link",
         [](const fs::path& game, const fs::path& outside) {
             fs::rename(game / "controls.json", outside / "controls.json");
             fs::create_symlink(outside / "controls.json", game / "controls.json");
         },
         "reset_controls",
         no_args,
         1,
         "\"<game>/controls.json: is a symbolic link; only regular files are replaced (put the "
         "file itself in its place)\"",
         {}},
        {"a NUL in a write's file",
         [](const fs::path&, const fs::path&) {},
         "apply_outputs",
         [](const fs::path& game) {
             return apply_args(
                 game, R"([{"file":"controls.json\u0000x","path":"keyboard","value":"x"}])");
         },
         1,
         "\"File path \\\"controls.json\\u0000x\\\" must be a relative path under the output "
         "folder.\"",
         {}},
        {"an empty output folder",
         [](const fs::path&, const fs::path&) {},
         "apply_outputs",
         [](const fs::path&) { return std::string(R"({"outputRoot":"","ops":[]})"); },
         1,
         "\"invalid args `outputRoot` for command `apply_outputs`: invalid value: string \\\"\\\", "
         "expected a folder path\"",
         {}},
        {"a key path of 129 pieces",
         [](const fs::path&, const fs::path&) {},
         "apply_outputs",
         [](const fs::path& game) {
             return apply_args(game, R"([{"file":"graphics.json","path":")" +
                                         testing::dotted_path(129) + R"(","value":"1"}])");
         },
         1,
         "\"Key path for \\\"graphics.json\\\" has 129 parts; at most 126 are allowed.\"",
         {}},
        {"a 10 MB controls.json",
         [](const fs::path& game, const fs::path&) {
             fs::resize_file(game / "controls.json", 10 * 1024 * 1024);
         },
         "load_controls",
         no_args,
         1,
         "\"<game>/controls.json: file is too large (10485760 bytes, limit 4194304)\"",
         {}},
        {"a wizard.toml of 250,000 dotted keys",
         [&](const fs::path& game, const fs::path&) {
             std::ofstream(game / "quickforge/wizard.toml") << dotted_header();
         },
         "load_wizard",
         no_args,
         1,
         R"({"errors":["wizard.toml: key has more than 32 dotted parts at line 1 column 66"]})",
         {}},
        {"a wizard.toml the TOML library chokes on",
         [](const fs::path& game, const fs::path&) {
             std::ofstream(game / "quickforge/wizard.toml") << "\xC4\x85";
         },
         "load_wizard",
         no_args,
         1,
         "{\"errors\":[\"wizard.toml: unexpected character '\xC4\x85' outside a string at line 1 "
         "column 1\"]}",
         {}},
        {"a file where the mod_config folder should be",
         [](const fs::path& game, const fs::path&) {
             fs::remove_all(game / "mod_config");
             std::ofstream(game / "mod_config") << "not a folder";
         },
         "apply_outputs",
         [](const fs::path& game) { return apply_args(game, "[]"); },
         1,
         "\"<game>/mod_config/kvtr_better_controls.json: Not a directory\"",
         {}},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        TempDir scratch;
        const fs::path game = scratch / "game";
        const fs::path outside = scratch / "outside";
        copy_demo(game);
        fs::create_directories(outside);
        std::ofstream(outside / "precious.txt") << "keep me";
        fault.lay(game, outside);
        const Files before = files_under(game);
        const Files outside_before = files_under(outside);

        const auto result = run_cli(game, fault.command, fault.args(game));
        EXPECT_EQ(result.status, fault.status) << result.out;
        EXPECT_EQ(result.out, with_game(fault.reply, game) + "\n");

        EXPECT_EQ(files_under(outside), outside_before);
        Files after = files_under(game);
        for (const std::string& prefix : fault.changed) {
            std::erase_if(after, [&](const auto& file) { return file.first.starts_with(prefix); });
        }
        Files unchanged = before;
        for (const std::string& prefix : fault.changed) {
            std::erase_if(unchanged,
                          [&](const auto& file) { return file.first.starts_with(prefix); });
        }
        EXPECT_EQ(after, unchanged);
        for (const auto& [name, bytes] : files_under(game)) {
            EXPECT_FALSE(name.ends_with(".tmp")) << name << " was left behind";
            EXPECT_FALSE(bytes.starts_with("-> ") && !before.contains(name)) << name;
        }
    }
}

// A small file system of the test's own, where the machine lets a test mount one.
class ScratchMount {
public:
    ScratchMount(const fs::path& where, const std::string& options) : where_(where) {
        fs::create_directories(where);
        mounted_ = ::geteuid() == 0 &&
                   ::mount("tunewright-test", where.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~ScratchMount() {
        if (mounted_)
            ::umount2(where_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    bool remount_read_only() {
        return ::mount(nullptr, where_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    fs::path where_;
    bool mounted_ = false;
};

TEST(Faults, ReadOnlyAndFullFileSystemsFailCleanly) {
    TempDir scratch;
    ScratchMount mount(scratch / "mnt", "size=1m");
    if (!mount.mounted()) {
        GTEST_SKIP() << "this machine does not let the test mount a tmpfs (needs root and "
                        "CAP_SYS_ADMIN): read-only and full file systems are not tried";
    }
    const fs::path game = scratch / "mnt/game";
    copy_demo(game);

    // Full: a filler takes every block but a few, fewer than the default controls.json needs.
    {
        std::ofstream filler(scratch / "mnt/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) {
        }
    }
    fs::remove(game / "controls.json");
    std::ofstream(game / "controls.json") << "{}";  // small, so the default one cannot fit
    const Files before = files_under(game);
    const auto full = run_cli(game, "reset_controls");
    EXPECT_EQ(full.status, 1);
    // Whether the backup or the new file runs out of room first depends on how the file
    // system counts its blocks; either way the reply says so and nothing changes.
    EXPECT_TRUE(full.out.ends_with(": No space left on device\"\n")) << full.out;
    EXPECT_EQ(files_under(game), before);
    // A save that changed nothing never looks interrupted, even when the disk had no room left
    // to say how it ended.
    const auto listed = parse_json(run_cli(game, "list_backups").out).value_or(Json());
    ASSERT_TRUE(listed.is_array());
    for (const Json& set : listed) EXPECT_NE(set.at("outcome"), "interrupted") << set.dump();

    fs::remove(scratch / "mnt/filler");
    ASSERT_TRUE(mount.remount_read_only());
    const auto read_only = run_cli(game, "apply_outputs", apply_args(game, kGraphicsOp));
    EXPECT_EQ(read_only.status, 1);
    // The backups folder is there since the full file system's try: the new set cannot be.
    EXPECT_TRUE(read_only.out.starts_with("\"Could not keep a backup before saving: " +
                                          (game / "quickforge/backups/").string()))
        << read_only.out;
    EXPECT_TRUE(read_only.out.ends_with(": Read-only file system\"\n")) << read_only.out;
    EXPECT_EQ(files_under(game), before);
}

// Killed at random moments during a large save, a hundred times: every file is always either
// what it held before or what the save writes, never empty or torn, and never a mix of the two
// across files once the interrupted save is undone: the newest backup set says the save was
// interrupted, and restoring it gives back exactly the files from before, with no temporary file
// left anywhere.
TEST(Faults, KilledDuringALargeSaveEveryFileIsWholeAndTheSaveCanBeUndone) {
    TempDir scratch;
    const fs::path game = scratch / "game";
    fs::create_directories(game / "mods");
    std::ofstream(game / "portable.txt") << "";
    constexpr int kFiles = 60;
    const std::string pad(600, 'p');
    const auto file_of = [](int i) { return "data/f" + std::to_string(1000 + i) + ".json"; };
    const auto ops_for = [&](int generation) {
        Json ops = Json::array();
        for (int i = 0; i < kFiles; ++i) {
            ops.push_back({{"file", file_of(i)},
                           {"path", "generation"},
                           {"value", std::to_string(generation)},
                           {"type", "number"}});
            ops.push_back({{"file", file_of(i)}, {"path", "pad"}, {"value", pad}});
        }
        return apply_args(game, ops.dump());
    };
    const auto contents = [&] {
        std::map<std::string, std::string> bytes;
        for (int i = 0; i < kFiles; ++i) bytes[file_of(i)] = read_bytes(game / file_of(i));
        return bytes;
    };
    ASSERT_EQ(run_cli(game, "apply_outputs", ops_for(0)).status, 0);
    const std::map<std::string, std::string> zero = contents();

    // How long a whole save takes here, so that the kills land inside one.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(run_cli(game, "apply_outputs", ops_for(0)).status, 0);
    const auto whole = std::chrono::steady_clock::now() - start;
    std::mt19937 random(20261215);
    std::uniform_int_distribution<long> delay(
        0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count());

    int undone = 0;
    for (int run = 1; run <= 100; ++run) {
        SCOPED_TRACE("kill " + std::to_string(run));
        const auto before = contents();
        const pid_t pid = testing::start_cli(game, "apply_outputs", ops_for(1));
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);

        const std::string saved = R"({"generation": 1, "pad": ")" + pad + R"("})";
        const std::string new_bytes =
            to_output_form(parse_json(saved).value()).value();
        for (const auto& [file, bytes] : contents()) {
            ASSERT_TRUE(bytes == before.at(file) || bytes == new_bytes) << file << " is torn";
        }
        const auto listed = parse_json(run_cli(game, "list_backups").out).value_or(Json());
        ASSERT_TRUE(listed.is_array() && !listed.empty());
        if (listed[0]["outcome"] == "interrupted") {
            const auto restored = run_cli(game, "restore_backup",
                                          Json{{"id", listed[0]["id"]}}.dump());
            ASSERT_EQ(restored.status, 0) << restored.out;
            ASSERT_EQ(contents(), before);
            ++undone;
        } else if (contents() != before) {
            // Not interrupted: the save completed, every file is new.
            ASSERT_EQ(listed[0]["outcome"], "complete");
            for (const auto& [file, bytes] : contents()) ASSERT_EQ(bytes, new_bytes) << file;
        }
        for (const auto& [name, bytes] : files_under(game)) {
            ASSERT_FALSE(name.ends_with(".tmp")) << name << " was left behind";
        }
        // Back to the files of generation 0 for the next try, through a save of its own.
        if (contents() != zero) {
            ASSERT_EQ(run_cli(game, "apply_outputs", ops_for(0)).status, 0);
        }
    }
    EXPECT_GT(undone, 0) << "no kill landed inside a save";
}

// A named pipe where the program reads a file (a kept copy, a manifest, a file it replaces) would
// hang it until someone writes into the pipe, and the window with it: each is refused at once.
TEST(Faults, ANamedPipeIsNeverReadFrom) {
    TempDir scratch;
    const fs::path game = scratch / "game";
    copy_demo(game);
    ASSERT_EQ(run_cli(game, "reset_controls").status, 0);
    const Json set = parse_json(run_cli(game, "list_backups").out).value().at(0);
    const std::string id = set.at("id").get<std::string>();
    const fs::path folder = game / "quickforge/backups" / id;
    const std::string restore = Json{{"id", id}}.dump();
    const auto pipe_at = [](const fs::path& path) {
        fs::remove(path);
        ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0) << path;
    };
    const auto limit = std::chrono::seconds(20);

    pipe_at(folder / "01-controls.json");
    auto reply = testing::run_cli_within(limit, game, "restore_backup", restore);
    EXPECT_EQ(reply.status, 1);
    EXPECT_EQ(reply.out, "\"Backup \\\"" + id +
                             "\\\" cannot be restored: the kept copy of \\\"controls.json\\\" has "
                             "been changed or removed since.\"\n");

    pipe_at(folder / "manifest.json");
    reply = testing::run_cli_within(limit, game, "list_backups");
    EXPECT_EQ(reply.status, 0);
    EXPECT_EQ(reply.out, "[]\n");
    reply = testing::run_cli_within(limit, game, "restore_backup", restore);
    EXPECT_EQ(reply.out, "\"" + (folder / "manifest.json").string() + ": not a regular file\"\n");

    // The search for the game folder takes a controls.json that is no file for none at all.
    pipe_at(game / "controls.json");
    for (const char* command : {"reset_controls", "load_controls"}) {
        reply = testing::run_cli_within(limit, game, command);
        EXPECT_EQ(reply.out, "\"Required file not found: " + (game / "controls.json").string() +
                                 "\"\n");
    }
}

}  // namespace
}  // namespace tunewright
