/*
 * Checks the file-output helpers: the rule that keeps a relative path inside its folder, the name
 * of the temporary file a write goes through, and the write itself. atomic_write is run end to end
 * in a TempDir. It makes the missing folders, writes the temporary file that temporary_path_for
 * names, and renames it over the target. On each failure shown it returns an error text of the
 * form "<path>: <reason>" that names the file it could not make, and it leaves no temporary file
 * behind.
 */
#include "core/file_output.hpp"

#include <gtest/gtest.h>

#include "core/test_support.hpp"

namespace tunewright {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::read_bytes;

TEST(SafeRelativePath, KeepsWizardFilesInsideTheirFolder) {
    struct Case {
        const char* text;
        bool safe;
    };
    // These are unsafe: absolute paths, a leading backslash, empty text, any colon (which covers
    // drive-letter forms) and any ".." component. Only a whole ".." component counts, so
    // "..b.json" and ".../x" pass. Backslashes inside a path are not separators here, so
    // "a\\..\\b" passes too.
    const Case cases[] = {
        {"/abs.json", false},      {"c:x.json", false},     {"../x.json", false},
        {"a/../x.json", false},    {"a/..", false},         {"\\x.json", false},
        {"", false},               {"a:b/c.json", false},   {"..", false},
        {"a/./x.json", true},      {"..b.json", true},      {"media/pic.png", true},
        {"a\\..\\b", true},        {".../x", true},         {"./a.json", true},
        {"a//b.json", true},       {"mods.json", true},     {"mod_config/kvtr_cheats.json", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_safe_relative_path(c.text), c.safe) << '"' << c.text << '"';
    }
}

TEST(AtomicWrite, TemporaryNameReplacesTheExtension) {
    struct Case {
        const char* target;
        const char* temporary;
    };
    // Only the last extension is swapped, so "archive.tar.gz" keeps ".tar". A name without an
    // extension gets ".tmp" added, and a ".tmp" target gets a second ".tmp" so that the temporary
    // file and the target stay two files.
    const Case cases[] = {
        {"/g/controls.json", "/g/controls.tmp"},
        {"/g/quickforge/keybinds.json", "/g/quickforge/keybinds.tmp"},
        {"/g/settings", "/g/settings.tmp"},
        {"/g/archive.tar.gz", "/g/archive.tar.tmp"},
        {"/g/scratch.tmp", "/g/scratch.tmp.tmp"},  // never the target itself
    };
    for (const Case& c : cases) {
        EXPECT_EQ(temporary_path_for(c.target), fs::path(c.temporary)) << c.target;
    }
}

TEST(AtomicWrite, CreatesFoldersReplacesWholeAndLeavesNoTemporaryFile) {
    TempDir dir;
    const fs::path target = dir / "new/deeper/controls.json";
    ASSERT_TRUE(atomic_write(target, "{\n  \"a\": 1\n}").has_value());
    EXPECT_EQ(read_bytes(target), "{\n  \"a\": 1\n}");

    // The second, shorter text must replace the first one whole, with no bytes of the longer text
    // left over. The folder must then hold the target and nothing else.
    ASSERT_TRUE(atomic_write(target, "{}").has_value());
    EXPECT_EQ(read_bytes(target), "{}");
    EXPECT_FALSE(fs::exists(dir / "new/deeper/controls.tmp"));
    EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()), 1);
}

TEST(AtomicWrite, FailureFormsNameTheRightFileAndLeaveNoTemporaryFile) {
    TempDir dir;
    // A regular file where a folder is needed: the parent cannot be created.
    dir.write("blocker", "x");
    const fs::path under_file = dir / "blocker/settings.json";
    auto result = atomic_write(under_file, "{}");
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), under_file.string() + ": Not a directory");

    // A folder in the way of the temporary file: it cannot be created.
    fs::create_directories(dir / "game/controls.tmp");
    const fs::path blocked_temp = dir / "game/controls.json";
    result = atomic_write(blocked_temp, "{}");
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), (dir / "game/controls.tmp").string() + ": Is a directory");
    EXPECT_FALSE(fs::exists(blocked_temp));

    // A folder where the target should be: the rename fails and the temporary file goes away.
    fs::create_directories(dir / "game/mods.json/inside");
    const fs::path folder_target = dir / "game/mods.json";
    result = atomic_write(folder_target, "{}");
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), folder_target.string() + ": Is a directory");
    EXPECT_FALSE(fs::exists(dir / "game/mods.tmp"));
    EXPECT_TRUE(fs::is_directory(dir / "game/mods.json/inside"));
}

}  // namespace
}  // namespace tunewright
