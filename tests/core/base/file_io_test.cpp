#include "core/base/file_io.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/test_support.hpp"

namespace tunewright {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

TEST(ReadFile, GivesTheTextOrThePathAndTheReason) {
    TempDir dir;
    EXPECT_EQ(read_file(dir.write("ok.json", "{\"a\": \"\xC3\xA9\"}")).value(),
              "{\"a\": \"\xC3\xA9\"}");

    struct Case {
        fs::path path;
        std::string message;
    };
    dir.write("latin1.json", "caf\xE9");
    fs::create_directories(dir / "folder.json");
    ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
    const Case cases[] = {
        {dir / "missing.json", "No such file or directory"},
        {dir / "latin1.json", "stream did not contain valid UTF-8"},
        {dir / "folder.json", "Is a directory"},
        {dir / "pipe.json", "not a regular file"},  // must not wait for a writer
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read_text(c.path).error(), c.message) << c.path;
        EXPECT_EQ(read_file(c.path).error(), c.path.string() + ": " + c.message) << c.path;
    }
}

// A file far larger than any settings file is refused before it is read, whatever it holds.
TEST(ReadFile, RefusesAFileAboveTheSizeLimit) {
    TempDir dir;
    const fs::path big = dir / "controls.json";
    const fs::path at_limit = dir / "mods.json";
    for (const auto& [path, size] :
         {std::pair{big, kMaxInputFileBytes + 1}, std::pair{at_limit, kMaxInputFileBytes}}) {
        dir.write(path.filename().string(), "");
        fs::resize_file(path, size);  // sparse: cheap to make, all NUL bytes
    }
    EXPECT_EQ(read_file(big).error(),
              big.string() + ": file is too large (4194305 bytes, limit 4194304)");
    EXPECT_EQ(read_text(at_limit).value().size(), kMaxInputFileBytes);
}

}  // namespace
}  // namespace tunewright
