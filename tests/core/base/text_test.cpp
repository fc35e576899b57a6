/*
 * Checks the text helpers: UTF-8 validation and lossy conversion of paths, strict parsing of
 * unsigned 32-bit, signed 64-bit and finite floating-point numbers, and the quoting and list
 * joining used in messages. Each test runs a table of cases through one function and streams the
 * input into the failure output, so a failing row names itself.
 */
#include "core/base/text.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tunewright {
namespace {

TEST(Utf8, ValidAndInvalidSequences) {
    // Each row pairs raw bytes with whether they are valid UTF-8 and with the text path_text gives
    // back for a path made of them.
    struct Case {
        std::string bytes;
        bool valid;
        std::string lossy;
    };
    // The invalid rows show how many replacements are made: the two-byte overlong form gives two
    // and the three-byte surrogate gives three, while a sequence cut short at the end of the text
    // gives one for its whole tail.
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
        // The bytes are wrapped in a std::filesystem::path first, so the conversion is tested as
        // callers use it.
        EXPECT_EQ(path_text(std::filesystem::path(c.bytes)), c.lossy) << c.bytes;
    }
}

// Long ASCII runs are checked a word at a time: a fault right after such a run, or a sequence
// that straddles two words, is found like any other.
TEST(Utf8, FaultsAfterLongAsciiRuns) {
    // Runs of 7 to 9 and 15 to 17 bytes put the byte that follows just before, at and just after a
    // multiple of 8.
    for (const std::size_t run : {7u, 8u, 9u, 15u, 16u, 17u}) {
        const std::string ascii(run, 'a');
        EXPECT_TRUE(is_valid_utf8(ascii)) << run;
        EXPECT_FALSE(is_valid_utf8(ascii + "\xFF" + ascii)) << run;
        EXPECT_FALSE(is_valid_utf8(ascii + "\xE2\x82")) << run;  // truncated at the end
        // A valid four-byte sequence between two runs must not be taken for a fault.
        EXPECT_TRUE(is_valid_utf8(ascii + "\xF0\x9F\x8E\xAE" + ascii)) << run;
        EXPECT_FALSE(is_valid_utf8(ascii + "\xED\xA0\x80" + ascii)) << run;  // surrogate
    }
}

TEST(DecimalU32, AcceptsOnlyUnsignedDecimalThatFits) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> value;
    };
    // A plus sign and leading zeros are accepted, up to 4294967295. A minus sign, a space, a
    // point, an empty text, a lone sign or any value above the u32 range gives no value. That
    // includes the twenty-digit row, which is larger than even a 64-bit accumulator can hold.
    const Case cases[] = {
        {"3", 3u},           {"+4", 4u},        {"007", 7u},        {"4294967295", 4294967295u},
        {"4294967296", {}},  {"-1", {}},        {"", {}},           {"+", {}},
        {"x", {}},           {"1.5", {}},       {" 1", {}},         {"99999999999999999999", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_decimal_u32(c.text), c.value) << c.text;
    }
}

// How messages name values and lists of them.
TEST(MessageText, QuotesAndLists) {
    // in_quotes wraps the text in double quotes unchanged, and the empty text too.
    EXPECT_EQ(in_quotes("a.json"), "\"a.json\"");
    EXPECT_EQ(in_quotes(""), "\"\"");
    const std::vector<std::string> none;
    const std::vector<std::string> one = {"a"};
    const std::vector<std::string> two = {"a", "b"};
    const std::vector<std::string> three = {"a", "b", "c"};
    const std::vector<std::string> four = {"A", "B", "C", "D"};
    // listed puts the given word before the last item with no comma in front of it. join_names
    // takes no word and, from three names up, puts a comma before its "and".
    EXPECT_EQ(listed(none, "and"), "");
    EXPECT_EQ(listed(one, "or"), "a");
    EXPECT_EQ(listed(two, "or"), "a or b");
    EXPECT_EQ(listed(three, "and"), "a, b and c");
    // Player-facing lists take the serial comma.
    EXPECT_EQ(join_names(none), "");
    EXPECT_EQ(join_names(one), "a");
    EXPECT_EQ(join_names(two), "a and b");
    EXPECT_EQ(join_names(three), "a, b, and c");
    EXPECT_EQ(join_names(four), "A, B, C, and D");
}

TEST(NumberText, IntegersAndDecimalFloats) {
    // One optional sign, leading zeros and the full int64 range are accepted, so both INT64_MIN
    // and INT64_MAX parse. One past INT64_MAX, a hex prefix, a double sign, a point or a space
    // gives no value.
    const std::pair<const char*, std::optional<std::int64_t>> integers[] = {
        {"0", 0}, {"+7", 7}, {"-12", -12}, {"007", 7}, {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN}, {"9223372036854775808", std::nullopt},
        {"", std::nullopt}, {"+", std::nullopt}, {" 1", std::nullopt}, {"1.0", std::nullopt},
        {"0x10", std::nullopt}, {"--1", std::nullopt},
    };
    for (const auto& [text, value] : integers) {
        EXPECT_EQ(parse_integer(text), value) << '"' << text << '"';
    }
    // Digits may be missing on one side of the point, and the exponent letter may be either case.
    // 1e-400 underflows to 0.0 and is accepted, while 1e400 overflows and is refused, like inf,
    // NaN, hex floats, a lone point, an exponent without digits and a comma in place of the point.
    const std::pair<const char*, std::optional<double>> floats[] = {
        {"0.5", 0.5}, {".5", 0.5}, {"5.", 5.0}, {"-1e3", -1000.0}, {"+2.5E-1", 0.25},
        {"1e-400", 0.0}, {"12", 12.0}, {"1e400", std::nullopt}, {"inf", std::nullopt},
        {"NaN", std::nullopt}, {"0x1p3", std::nullopt}, {".", std::nullopt}, {"1e", std::nullopt},
        {"1,5", std::nullopt}, {" 1", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [text, value] : floats) {
        EXPECT_EQ(parse_finite_float(text), value) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace tunewright
