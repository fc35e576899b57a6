#include "core/base/text.hpp"

#include <gtest/gtest.h>

namespace tunewright {
namespace {

TEST(Utf8, ValidAndInvalidSequences) {
    struct Case {
        std::string bytes;
        bool valid;
        std::string lossy;
    };
    const Case cases[] = {
        {"plain", true, "plain"},
        {"Gr\xC3\xBC\xC3\x9F" "e", true, "Gr\xC3\xBC\xC3\x9F" "e"},
        {"\xF0\x9F\x8E\xAE", true, "\xF0\x9F\x8E\xAE"},
        {"a\xFF" "b", false, "a\xEF\xBF\xBD" "b"},
        {"\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},        // overlong
        {"\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
        {"x\xE2\x82", false, "x\xEF\xBF\xBD"},                  // truncated at the end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.bytes;
        EXPECT_EQ(to_utf8_lossy(c.bytes), c.lossy) << c.bytes;
    }
}

// Long ASCII runs are checked a word at a time: a fault right after such a run, or a sequence
// that straddles two words, is found like any other.
TEST(Utf8, FaultsAfterLongAsciiRuns) {
    for (const std::size_t run : {7u, 8u, 9u, 15u, 16u, 17u}) {
        const std::string ascii(run, 'a');
        EXPECT_TRUE(is_valid_utf8(ascii)) << run;
        EXPECT_FALSE(is_valid_utf8(ascii + "\xFF" + ascii)) << run;
        EXPECT_FALSE(is_valid_utf8(ascii + "\xE2\x82")) << run;  // truncated at the end
        EXPECT_TRUE(is_valid_utf8(ascii + "\xF0\x9F\x8E\xAE" + ascii)) << run;
        EXPECT_FALSE(is_valid_utf8(ascii + "\xED\xA0\x80" + ascii)) << run;  // surrogate
    }
}

TEST(DecimalU32, AcceptsOnlyUnsignedDecimalThatFits) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> value;
    };
    const Case cases[] = {
        {"3", 3u},           {"+4", 4u},        {"007", 7u},        {"4294967295", 4294967295u},
        {"4294967296", {}},  {"-1", {}},        {"", {}},           {"+", {}},
        {"x", {}},           {"1.5", {}},       {" 1", {}},         {"99999999999999999999", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_decimal_u32(c.text), c.value) << c.text;
    }
}

}  // namespace
}  // namespace tunewright
