#include "core/base/file_output.hpp"

#include <sys/stat.h>

#include <utility>

#include <gtest/gtest.h>

#include "core/test_support.hpp"

namespace tunewright {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::TempDir;

TEST(SafeRelativePath, KeepsWizardFilesInsideTheirFolder) {
    struct Case {
        std::string text;
        bool safe;
    };
    using namespace std::string_literals;
    const Case cases[] = {
        {"/abs.json", false},
        {"c:x.json", false},
        {"../x.json", false},
        {"a/../x.json", false},
        {"a/..", false},
        {"\\x.json", false},
        {"", false},
        {"a:b/c.json", false},
        {"..", false},
        {"a/./x.json", true},
        {"..b.json", true},
        {"media/pic.png", true},
        {"a\\..\\b", true},
        {".../x", true},
        {"./a.json", true},
        {"a//b.json", true},
        {"mods.json", true},
        {"mod_config/kvtr_cheats.json", true},
        // A NUL cuts the path short where the system reads it ("controls.json\0x" would
        // rewrite controls.json); no other control character belongs in a file name either.
        {"controls.json\0x"s, false},
        {"mods.json\0.evil"s, false},
        {"a\x1B.json", false},
        {"a\a.json", false},
        {"a\n.json", false},
        {"a\x7F.json", false},
        {"a\xC2\x85.json", false},
        {"caf\xC3\xA9.json", true},
        {"\xC2\xA0.json", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_safe_relative_path(c.text), c.safe) << ::testing::PrintToString(c.text);
    }
}

// A staged file waits under its target's name with the extension replaced, never under the
// target's own name.
TEST(AtomicWrite, TemporaryNameReplacesTheExtension) {
    TempDir dir;
    const auto folder = RootFolder::open(dir.path());
    ASSERT_TRUE(folder.has_value()) << folder.error();
    const std::pair<const char*, const char*> cases[] = {
        {"controls.json", "controls.tmp"},
        {"settings", "settings.tmp"},
        {"archive.tar.gz", "archive.tar.tmp"},
        {"scratch.tmp", "scratch.tmp.tmp"},
    };
    for (const auto& [target, temporary] : cases) {
        const auto staged = stage_file(folder->folder(), target, "{}");
        ASSERT_TRUE(staged.has_value()) << staged.error();
        EXPECT_EQ(staged->temporary_name, temporary) << target;
        EXPECT_TRUE(fs::exists(dir / temporary)) << target;
        discard_staged(*staged);
        EXPECT_FALSE(fs::exists(dir / temporary)) << target;
    }
}

// Writes a file below a folder, as every save does.
Result<void> write_below(const fs::path& root, std::string_view relative, std::string_view bytes) {
    const auto opened = RootFolder::open(root);
    if (!opened) {
        return fail(opened.error());
    }
    return atomic_write(*opened, relative, bytes);
}

TEST(AtomicWrite, CreatesFoldersReplacesWholeAndLeavesNoTemporaryFile) {
    TempDir dir;
    const fs::path target = dir / "new/deeper/controls.json";
    ASSERT_TRUE(write_below(dir.path(), "new/deeper/controls.json", "{\n  \"a\": 1\n}").has_value());
    EXPECT_EQ(read_bytes(target), "{\n  \"a\": 1\n}");

    ASSERT_TRUE(write_below(dir.path(), "new/deeper/controls.json", "{}").has_value());
    EXPECT_EQ(read_bytes(target), "{}");
    EXPECT_FALSE(fs::exists(dir / "new/deeper/controls.tmp"));
    EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()),
              1);
}

TEST(AtomicWrite, FailureFormsNameTheRightFileAndLeaveNoTemporaryFile) {
    TempDir dir;
    // A regular file where a folder is needed: the parent cannot be created.
    dir.write("blocker", "x");
    const fs::path under_file = dir / "blocker/settings.json";
    auto result = write_below(dir.path(), "blocker/settings.json", "{}");
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), under_file.string() + ": Not a directory");

    // A folder in the way of the temporary file: it cannot be created.
    fs::create_directories(dir / "game/controls.tmp");
    const fs::path blocked_temp = dir / "game/controls.json";
    result = write_below(dir.path(), "game/controls.json", "{}");
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), (dir / "game/controls.tmp").string() + ": Is a directory");
    EXPECT_FALSE(fs::exists(blocked_temp));

    // A folder where the target should be: the rename fails and the temporary file goes away.
    fs::create_directories(dir / "game/mods.json/inside");
    const fs::path folder_target = dir / "game/mods.json";
    result = write_below(dir.path(), "game/mods.json", "{}");
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), folder_target.string() + ": Is a directory");
    EXPECT_FALSE(fs::exists(dir / "game/mods.tmp"));
    EXPECT_TRUE(fs::is_directory(dir / "game/mods.json/inside"));
}

mode_t mode_of(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Whatever stands at the temporary name is removed, never written through: a link planted there
// must not carry the new bytes out of the game folder.
TEST(AtomicWrite, NeverWritesThroughWhatStandsAtTheTemporaryName) {
    TempDir dir;
    const fs::path precious = dir.write("home/precious.txt", "keep me");
    const fs::path game = dir / "game";
    dir.write("game/controls.json", "old");
    dir.write("game/mods.tmp", "left by an interrupted save");
    fs::create_symlink(precious, game / "controls.tmp");
    fs::create_symlink(dir / "home/absent.txt", game / "keybinds.tmp");  // dangling

    ASSERT_TRUE(write_below(game, "controls.json", "new").has_value());
    ASSERT_TRUE(write_below(game, "keybinds.json", "{}").has_value());
    ASSERT_TRUE(write_below(game, "mods.json", "{}").has_value());

    EXPECT_EQ(read_bytes(precious), "keep me");
    EXPECT_FALSE(fs::exists(dir / "home/absent.txt"));
    for (const char* name : {"controls.json", "keybinds.json", "mods.json"}) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(game / name))) << name;
    }
    EXPECT_EQ(read_bytes(game / "controls.json"), "new");
    for (const char* name : {"controls.tmp", "keybinds.tmp", "mods.tmp"}) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(game / name))) << name;
    }
}

TEST(AtomicWrite, AReplacedFileKeepsItsPermissionBits) {
    TempDir dir;
    struct Case {
        const char* name;
        mode_t mode;
    };
    for (const Case c : {Case{"readonly.json", 0444}, Case{"private.json", 0600},
                         Case{"shared.json", 0664}, Case{"script.json", 0755}}) {
        const fs::path target = dir.write(c.name, "old");
        ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
        ASSERT_TRUE(write_below(dir.path(), c.name, "new").has_value()) << c.name;
        EXPECT_EQ(read_bytes(target), "new") << c.name;
        EXPECT_EQ(mode_of(target), c.mode) << c.name;
    }
    // A new file gets the usual mode, as the file-creation mask leaves it.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    ASSERT_TRUE(write_below(dir.path(), "fresh.json", "{}").has_value());
    EXPECT_EQ(mode_of(dir / "fresh.json"), 0666 & ~mask);
}

// Replacing a link would either write wherever it points, possibly outside the game folder, or
// silently turn the player's link into a copy: it is refused, and both stay as they were.
TEST(AtomicWrite, RefusesToReplaceALink) {
    TempDir dir;
    const fs::path outside = dir.write("elsewhere/controls.json", "the player's own");
    const fs::path link = dir / "game/controls.json";
    fs::create_directories(link.parent_path());
    fs::create_symlink(outside, link);

    const auto result = write_below(dir / "game", "controls.json", "new");
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), link.string() +
                                  ": is a symbolic link; only regular files are replaced (put the "
                                  "file itself in its place)");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read_bytes(outside), "the player's own");
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "game/controls.tmp")));
}

}  // namespace
}  // namespace tunewright
