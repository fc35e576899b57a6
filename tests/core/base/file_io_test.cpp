#include "core/base/file_io.hpp"

#include <fcntl.h>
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

// Every reader of a JSON file: the document, or the file and the reason, whether the file could
// not be read or holds no JSON; the node readers keep the places a typed reader names.
TEST(ReadJsonFile, GivesTheDocumentOrThePathAndTheReason) {
    TempDir dir;
    struct Case {
        std::string name;
        const char* text;  // nullptr: no such file
        std::string fault;  // "" when the text reads
    };
    const Case cases[] = {
        {"ok.json", "{\"b\": [1, 2.5], \"a\": null}", ""},
        {"missing.json", nullptr, "No such file or directory"},
        {"broken.json", "{\"a\": ", "EOF while parsing a value at line 1 column 6"},
        {"blank.json", " \n\t", "EOF while parsing a value at line 2 column 1"},
        {"latin1.json", "\"caf\xE9\"", "stream did not contain valid UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / c.name;
        if (c.text != nullptr) dir.write(c.name, c.text);
        const auto document = read_json_file(path);
        const auto node = read_json_node_file(path);
        if (c.fault.empty()) {
            EXPECT_EQ(document.value(), parse_json(c.text).value());
            EXPECT_EQ(to_json(node.value()), document.value());
            EXPECT_EQ(node->members().at(0).key_end, (TextPosition{1, 4}));
        } else {
            EXPECT_EQ(document.error(), path.string() + ": " + c.fault);
            EXPECT_EQ(node.error(), path.string() + ": " + c.fault);
        }
        if (c.text != nullptr) {
            const Fd open(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
            const auto from_open = read_json_node_file(open, path);
            EXPECT_EQ(from_open ? to_json(*from_open).dump() : from_open.error(),
                      node ? to_json(*node).dump() : node.error());
        }
    }
    // A blank file a save starts from is an empty object; a broken one is still a fault.
    EXPECT_EQ(read_json_file(dir / "blank.json", BlankFile::empty_object).value(), Json::object());
    EXPECT_EQ(read_json_file(dir / "broken.json", BlankFile::empty_object).error(),
              (dir / "broken.json").string() + ": EOF while parsing a value at line 1 column 6");
}

}  // namespace
}  // namespace tunewright
