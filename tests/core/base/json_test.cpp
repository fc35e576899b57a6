/*
 * Tests the JSON layer: parse_json into Json, parse_json_node and parse_json_arguments into
 * JsonNode trees, json_equal, and the writers to_output_form and to_compact. A parse fault is a
 * single string, "reason at line L column C", which the tests compare whole. The output form
 * indents by two spaces, sorts keys by byte and keeps a fractional part on floats. to_compact
 * keeps the order of an OrderedJson and replaces bad bytes instead of failing.
 */
#include "core/base/json.hpp"

#include <gtest/gtest.h>

#include "core/base/json_reader.hpp"

namespace tunewright {
namespace {

// A parse fault marks the test failed and returns a null Json, so a bad case fails instead of
// throwing from value().
Json parsed(std::string_view text) {
    auto result = parse_json(text);
    EXPECT_TRUE(result.has_value()) << text << ": " << result.error();
    return result.value_or(Json());
}

TEST(JsonRead, KeepsIntegerAndFloatKindsApart) {
    // -0 reads as an unsigned integer, 1e3 stays a float, and one past the u64 maximum falls back
    // to a float instead of failing.
    const Json doc = parsed(R"({"u": 1, "f": 1.0, "n": -7, "z": -0, "e": 1e3,
                                "big": 18446744073709551615, "huger": 18446744073709551616})");
    EXPECT_TRUE(doc["u"].is_number_unsigned());
    EXPECT_TRUE(doc["f"].is_number_float());
    EXPECT_TRUE(doc["n"].is_number_integer() && !doc["n"].is_number_unsigned());
    EXPECT_EQ(doc["n"].get<std::int64_t>(), -7);
    EXPECT_TRUE(doc["z"].is_number_unsigned());
    EXPECT_TRUE(doc["e"].is_number_float());
    EXPECT_EQ(doc["e"].get<double>(), 1000.0);
    EXPECT_EQ(doc["big"].get<std::uint64_t>(), 18446744073709551615ull);
    EXPECT_TRUE(doc["huger"].is_number_float());
}

TEST(JsonRead, DecodesStringsAndKeepsTheLaterOfRepeatedKeys) {
    const Json doc = parsed(R"({"k": "a\"b\\c\/\n\u00e9\ud83c\udfae", "k2": 1, "k2": 2})");
    EXPECT_EQ(doc["k"], "a\"b\\c/\n\xC3\xA9\xF0\x9F\x8E\xAE");
    EXPECT_EQ(doc["k2"], 2u);
}

TEST(JsonRead, ReportsTheFaultAndItsPlace) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Columns count characters, not bytes: in ["éé", x] the x is byte 10 but character 8, and the
    // expected column is 8.
    const Case cases[] = {
        {"", "EOF while parsing a value at line 1 column 1"},
        {"{\"a\": 1,\n  \"b\" 2}", "expected `:` at line 2 column 7"},
        {"[1, 2,]", "trailing comma at line 1 column 7"},
        {"{\"a\": 1} x", "trailing characters at line 1 column 10"},
        {"{\"a\": tru}", "expected value at line 1 column 10"},
        {"[01]", "invalid number at line 1 column 3"},
        {"{a: 1}", "key must be a string at line 1 column 2"},
        {"[1e999]", "number out of range at line 1 column 6"},
        {"[\"\xC3\xA9\xC3\xA9\", x]", "expected value at line 1 column 8"},  // columns count characters
        {"\"a\\x\"", "invalid escape at line 1 column 4"},
        {"\"tab\there\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 5"},
        {"[\"\xFF\"]", "invalid UTF-8 in string at line 1 column 3"},
        {"{\"a\": [1, 2", "EOF while parsing a list at line 1 column 11"},
    };
    for (const Case& c : cases) {
        const auto result = parse_json(c.text);
        ASSERT_FALSE(result.has_value()) << c.text;
        EXPECT_EQ(result.error(), c.message) << c.text;
    }
}

TEST(JsonRead, RefusesNestingDeeperThanAnyConfigurationNeeds) {
    const std::string deep(100000, '[');
    const auto result = parse_json(deep);
    ASSERT_FALSE(result.has_value());
    // The fault is placed at column 129, so reading stops long before the end of the 100000
    // brackets.
    EXPECT_EQ(result.error(), "recursion limit exceeded at line 1 column 129");
    EXPECT_TRUE(parse_json(std::string(100, '[') + std::string(100, ']')).has_value());
}

// Every node of the tree as text: its kind, its value or members in order, and its position.
std::string shape(const JsonNode& node) {
    // Positions are compared only by each node's end and each key's line, and leaves by their
    // dumped value.
    std::string text = std::to_string(static_cast<int>(node.kind)) + "@" +
                       std::to_string(node.end.line) + ":" + std::to_string(node.end.column);
    if (node.kind == JsonNode::Kind::Array) {
        for (const JsonNode& item : node.items()) text += "[" + shape(item) + "]";
    } else if (node.kind == JsonNode::Kind::Object) {
        for (const JsonMember& member : node.members()) {
            text += "{" + member.key + "@" + std::to_string(member.key_end.line) + "=" +
                    shape(member.value) + "}";
        }
    } else {
        text += "=" + to_json(node).dump();
    }
    return text;
}

// A command's arguments read from a text are the node the same arguments give as a document, so
// every message about them is the same whichever way they came.
TEST(JsonArguments, ReadAsTheDocumentTheTextGives) {
    // The cases repeat keys at several depths, so the argument tree must resolve duplicates just
    // as parse_json followed by to_node does. Because shape includes positions, those must match
    // as well.
    for (const char* text : {
             R"({"ops": [{"path": "a", "file": "x", "file": "y"}], "outputRoot": "/g"})",
             R"({"b": {"z": 1, "a": [true, null, -0, -5, 1.5, "t"]}, "a": 2, "b": 3})",
             R"([{"k": 1, "k": {"k": 2, "j": 3}}])",
             R"("text")",
             "{}",
         }) {
        SCOPED_TRACE(text);
        const auto arguments = parse_json_arguments(text);
        ASSERT_TRUE(arguments.has_value()) << arguments.error();
        EXPECT_EQ(shape(*arguments), shape(to_node(parsed(text))));
    }
    // A text that does not parse gives the same placed message whichever reader took it.
    EXPECT_EQ(parse_json_arguments(R"({"a": })").error(), parse_json(R"({"a": })").error());
}

TEST(JsonEqual, ComparesKindAndValue) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    // Integer and float kinds never compare equal (1 against 1.0); object key order is ignored but
    // array order is not.
    const Case cases[] = {
        {"1", "1", true},
        {"1", "1.0", false},
        {"80.0", "80", false},
        {"-3", "-3", true},
        {"0.5", "0.5", true},
        {"\"On\"", "\"On\"", true},
        {"\"On\"", "\"on\"", false},
        {"true", "1", false},
        {"null", "null", true},
        {"[1, [2]]", "[1, [2]]", true},
        {"[1, 2]", "[2, 1]", false},
        {R"({"a": 1, "b": [1.0]})", R"({"b": [1.0], "a": 1})", true},
        {R"({"a": 1})", R"({"a": 1.0})", false},
        {R"({"a": 1})", R"({"a": 1, "b": 2})", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(json_equal(parsed(c.a), parsed(c.b)), c.equal) << c.a << " vs " << c.b;
    }
    // Integers are equal by value whatever their storage.
    EXPECT_TRUE(json_equal(Json(std::int64_t{5}), Json(std::uint64_t{5})));
}

TEST(OutputForm, TwoSpacesSortedKeysNoFinalNewline) {
    // 5.0 keeps its ".0", 1e3 prints as 1000.0, and keys come out sorted at every depth, "a"
    // before "b" and "x" before "y".
    const Json doc = parsed(R"({"b": {"y": [], "x": {}}, "a": [1, 5.0, 0.22, -0.5, 1e3, "t"]})");
    EXPECT_EQ(to_output_form(doc).value(),
              "{\n"
              "  \"a\": [\n"
              "    1,\n"
              "    5.0,\n"
              "    0.22,\n"
              "    -0.5,\n"
              "    1000.0,\n"
              "    \"t\"\n"
              "  ],\n"
              "  \"b\": {\n"
              "    \"x\": {},\n"
              "    \"y\": []\n"
              "  }\n"
              "}");
    EXPECT_EQ(to_output_form(Json::object()).value(), "{}");
    EXPECT_EQ(to_output_form(Json::array()).value(), "[]");
}

TEST(OutputForm, KeysInByteOrder) {
    const Json doc = parsed(R"({"b": 1, "a": 2, "B": 3, "\u00e9": 4, "_": 5})");
    // Byte order puts "B" (0x42) before "_" (0x5F) before lowercase letters, and é last because
    // its first byte is 0xC3.
    EXPECT_EQ(to_compact(doc), "{\"B\":3,\"_\":5,\"a\":2,\"b\":1,\"\xC3\xA9\":4}");
}

TEST(OutputForm, EscapesOnlyWhatJsonRequires) {
    const Json text = std::string("q\" b\\ n\n r\r t\t b\b f\f x\x01 y\x1f / \xC3\xA9 \xF0\x9F\x8E\xAE");
    EXPECT_EQ(to_output_form(text).value(),
              "\"q\\\" b\\\\ n\\n r\\r t\\t b\\b f\\f x\\u0001 y\\u001f / \xC3\xA9 \xF0\x9F\x8E\xAE\"");
}

TEST(OutputForm, FailsWithTheWritersMessageOnTextThatIsNotUtf8) {
    const auto result = to_output_form(Json{{"k", std::string("\xFF")}});
    ASSERT_FALSE(result.has_value());
    EXPECT_NE(result.error().find("invalid UTF-8"), std::string::npos) << result.error();
}

TEST(OutputForm, ReadsBackToTheSameDocument) {
    // 1.7976931348623157e308, the largest double, and the short fractions check that floats are
    // written with enough digits to read back exactly.
    const Json doc = parsed(R"({"f": [0.1, 1e-7, 123456789.125, 1.7976931348623157e308], "i": -9})");
    const Json again = parsed(to_output_form(doc).value());
    EXPECT_TRUE(json_equal(doc, again));
}

TEST(CompactReply, KeepsRecordOrderAndReplacesBadBytes) {
    // Unlike to_output_form, to_compact does not fail on the byte 0xFF; it writes U+FFFD (EF BF
    // BD) in its place and keeps the insertion order of OrderedJson.
    OrderedJson record = OrderedJson::object();
    record["zeta"] = 1;
    record["alpha"] = std::string("a\xFF");
    record["none"] = nullptr;
    EXPECT_EQ(to_compact(record), "{\"zeta\":1,\"alpha\":\"a\xEF\xBF\xBD\",\"none\":null}");
}

}  // namespace
}  // namespace tunewright
