/*
 * Checks check_toml_text, which refuses TOML text the TOML library cannot take: keys of more than
 * 32 dotted parts, arrays and tables nested more than 32 deep, and non-ASCII characters outside
 * strings and comments or right after a backslash in a multi-line string. Each error names a line
 * and a column, and the column counts characters, not bytes. The second test shows load_wizard
 * passing these errors on with the file name in front.
 */
#include "core/base/toml_text.hpp"

#include <gtest/gtest.h>

#include "core/game/game_folder.hpp"
#include "core/test_support.hpp"
#include "core/wizard/wizard_load.hpp"

namespace tunewright {
namespace {

// The expected columns fit parts of one character joined by single dots. The 33rd part then starts
// at column 2*33-1 = 65, or at 66 after a table header's bracket.
std::string dotted(std::size_t parts) {
    return testing::dotted_path(parts, "a");
}

TEST(CheckTomlText, RefusesWhatTheTomlLibraryCannotTakeAndNothingElse) {
    struct Case {
        const char* name;
        std::string text;
        std::string error;  // empty: accepted
    };
    const Case cases[] = {
        {"32 dotted parts", dotted(32) + " = 1", ""},
        {"33 dotted parts", dotted(33) + " = 1",
         "key has more than 32 dotted parts at line 1 column 65"},
        {"33 parts in a table header", "x = 1\n[" + dotted(33) + "]",
         "key has more than 32 dotted parts at line 2 column 66"},
        {"spaced and quoted parts count too",
         "a . \"b\" . 'c' = 1\n" + dotted(31) + ".\"q\" . r = 2",
         "key has more than 32 dotted parts at line 2 column 69"},
        {"a new line starts a new key", dotted(20) + " = 1\n" + dotted(20) + " = 2", ""},
        {"numbers with a point are no keys to worry about", "x = [1.5, 2.25, -3.0e2]", ""},
        {"32 nested arrays", "x = " + std::string(32, '[') + std::string(32, ']'), ""},
        {"33 nested arrays", "x = " + std::string(33, '[') + std::string(33, ']'),
         "arrays, tables and inline tables nested more than 32 deep at line 1 column 37"},
        {"inline tables nest too", "x = " + std::string(33, '{'),
         "arrays, tables and inline tables nested more than 32 deep at line 1 column 37"},
        {"a bare non-ASCII character", "\xC4\x85",
         "unexpected character '\xC4\x85' outside a string at line 1 column 1"},
        {"non-ASCII in a bare key", "[meta]\nti\xC3\xA9tle = \"T\"",
         "unexpected character '\xC3\xA9' outside a string at line 2 column 3"},
        {"non-ASCII after a value", "x = 12\xE3\x80\x80",
         "unexpected character '\xE3\x80\x80' outside a string at line 1 column 7"},
        {"non-ASCII in strings and comments is text",
         "# caf\xC3\xA9\nx = \"\xC4\x85\" # \xC4\x85\ny = '\xC4\x85'\nz = \"\"\"\n\xC4\x85\"\"\"\n"
         "w = '''\xC4\x85\\'''\n\"\xC4\x85\" = 1",
         ""},
        {"columns count characters", "x = \"\xC3\xA9\xC3\xA9\" \xC4\x85",
         "unexpected character '\xC4\x85' outside a string at line 1 column 10"},
        {"escaped quotes do not end a string",
         "x = \"a\\\"\xC4\x85\"\ny = \"\"\"a\\\"\"\"\xC4\x85\"\"\"", ""},
        {"extra quotes before a multi-line string's end belong to it",
         "x = \"\"\"a\"\"\"\"\"\n\xC4\x85",
         "unexpected character '\xC4\x85' outside a string at line 2 column 1"},
        {"non-ASCII right after a backslash in a multi-line string", "x = \"\"\"a\\\xC4\x85\"\"\"",
         "unexpected character '\xC4\x85' after a backslash in a multi-line string (write it as "
         "\\uXXXX) at line 1 column 10"},
        {"non-ASCII first after a line-ending backslash", "x = \"\"\"a \\\n\n   \xC4\x85\"\"\"",
         "unexpected character '\xC4\x85' after a backslash in a multi-line string (write it as "
         "\\uXXXX) at line 3 column 4"},
        {"ASCII after a line-ending backslash is fine", "x = \"\"\"a \\\n  b\xC4\x85\"\"\"", ""},
    };
    for (const Case& c : cases) {
        const auto checked = check_toml_text(c.text);
        // An accepted text is mapped to the empty string, so both outcomes compare against the one
        // error column.
        EXPECT_EQ(checked ? "" : checked.error(), c.error) << c.name;
    }
}

// The two files that crashed or reached undefined behaviour inside the TOML library now give a
// located wizard.toml error.
TEST(CheckTomlText, LoadWizardReportsHostileFilesInsteadOfCrashing) {
    testing::TempDir dir;
    const Environment env{std::nullopt, dir.path()};
    // A header of 250000 parts gets the same report as one of 33: the 33rd part, at column 66
    // after the bracket.
    dir.write("wizard.toml", "[" + dotted(250000) + "]\n");
    EXPECT_EQ(load_wizard(env).error(),
              ErrorList{"wizard.toml: key has more than 32 dotted parts at line 1 column 66"});
    // The file is overwritten in place, so the second load reads only the bare non-ASCII
    // character.
    dir.write("wizard.toml", "\xC4\x85");
    EXPECT_EQ(load_wizard(env).error(),
              ErrorList{"wizard.toml: unexpected character '\xC4\x85' outside a string at line 1 "
                        "column 1"});
}

}  // namespace
}  // namespace tunewright
