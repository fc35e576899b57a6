/*
 * Tests for reading typed records and maps out of JSON nodes. Entry and Listing each get a
 * read_value overload that hands read_record a list of required and optional fields bound to their
 * members, and read_listing parses text into a node with positions before reading it. Faults read
 * from text end in "at line L column C", while faults in nodes built by to_node start with a path
 * such as ".entries[1]". read_map is checked with a key function that takes, passes over or
 * refuses each key.
 */
#include "core/base/json_record.hpp"

#include <gtest/gtest.h>

#include <map>

namespace tunewright {
namespace {

// A record shaped like the ones the program reads from files.
struct Entry {
    std::uint32_t slot = 0;
    std::string label;
    // A JSON null leaves this empty, as entries[1] in the first test shows, and so does an absent
    // key.
    std::optional<std::string> badge;
    // This default stays whenever the optional "target" key is absent, as for entries[0] below.
    std::string target = "keybinds";
};

// "struct Entry" is the name a type fault quotes, as in "expected struct Entry" when an element of
// entries is the integer 7.
Result<void> read_value(const JsonNode& node, Entry& out) {
    return read_record(node, "struct Entry",
                       {required_field("slot", out.slot), required_field("label", out.label),
                        optional_field("badge", out.badge), optional_field("target", out.target)});
}

struct Listing {
    std::uint32_t version = 0;
    std::vector<Entry> entries;
    std::vector<std::uint32_t> blocked;
};

// entries and blocked are read element by element through the vector readers, so a fault inside
// them names the element, as in ".entries[1]" or ".blocked[1]".
Result<void> read_value(const JsonNode& node, Listing& out) {
    return read_record(node, "struct Listing",
                       {required_field("version", out.version), required_field("entries", out.entries),
                        required_field("blocked", out.blocked)});
}

// Parse faults and record faults come back as the same kind of error string, so the cases below
// can only tell them apart by their message.
Result<Listing> read_listing(std::string_view text) {
    auto node = parse_json_node(text);
    if (!node) {
        return fail(node.error());
    }
    Listing listing;
    if (auto ok = read_value(*node, listing); !ok) {
        return fail(ok.error());
    }
    return listing;
}

TEST(RecordReading, ReadsFieldsDefaultsAndIgnoresUnknownKeys) {
    // 4294967295 is the largest u32 and must be accepted; the unknown keys "comment" and "extra"
    // are skipped even when they hold nested values.
    const auto listing = read_listing(R"({
        "version": 1, "comment": "ignored",
        "entries": [
            {"slot": 4294967295, "label": "Quick Melee", "badge": "MMB", "extra": [1, {}]},
            {"label": "Crouch", "slot": 0, "badge": null, "target": "controls"}
        ],
        "blocked": [53, 58]
    })");
    ASSERT_TRUE(listing.has_value()) << listing.error();
    ASSERT_EQ(listing->entries.size(), 2u);
    EXPECT_EQ(listing->entries[0].slot, 4294967295u);
    EXPECT_EQ(listing->entries[0].badge, "MMB");
    EXPECT_EQ(listing->entries[0].target, "keybinds");
    EXPECT_EQ(listing->entries[1].label, "Crouch");
    EXPECT_EQ(listing->entries[1].badge, std::nullopt);
    EXPECT_EQ(listing->entries[1].target, "controls");
    EXPECT_EQ(listing->blocked, (std::vector<std::uint32_t>{53, 58}));
}

TEST(RecordReading, ReportsTheFirstFaultWithItsPlace) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Worked place: in {"version": 1, "entries": []} the closing brace is the 29th character, so
    // the missing `blocked` is reported at column 29. In the second case version is missing too,
    // but the inner {"x": 1} closes first, at column 21, so the missing `slot` is the first fault.
    // A repeated key is placed at the end of its second copy: column 24 is the closing quote of
    // the second "version".
    const Case cases[] = {
        // Missing keys are checked after the whole object, in declared order, at its closing brace.
        {R"({"version": 1, "entries": []})", "missing field `blocked` at line 1 column 29"},
        {"{\"entries\": [{\"x\": 1}],\n \"blocked\": []\n}",
         "missing field `slot` at line 1 column 21"},
        {R"({"version": 1, "entries": [{"label": "a"}], "blocked": []})",
         "missing field `slot` at line 1 column 41"},
        {R"({"version": 1, "version": 2, "entries": [], "blocked": []})",
         "duplicate field `version` at line 1 column 24"},
        // Type faults are reported where the value ends, in the order of the text.
        {R"({"version": "1", "entries": [], "blocked": []})",
         "invalid type: string \"1\", expected u32 at line 1 column 15"},
        {R"({"version": -1, "entries": [], "blocked": []})",
         "invalid value: integer `-1`, expected u32 at line 1 column 14"},
        {R"({"version": 4294967296, "entries": [], "blocked": []})",
         "invalid value: integer `4294967296`, expected u32 at line 1 column 22"},
        {R"({"version": 1.0, "entries": [], "blocked": []})",
         "invalid type: floating point `1.0`, expected u32 at line 1 column 15"},
        {R"({"version": 1e2, "entries": [], "blocked": []})",
         "invalid type: floating point `100.0`, expected u32 at line 1 column 15"},
        {R"({"version": 1, "entries": {}, "blocked": []})",
         "invalid type: map, expected a sequence at line 1 column 28"},
        {R"({"version": 1, "entries": [7], "blocked": []})",
         "invalid type: integer `7`, expected struct Entry at line 1 column 28"},
        {R"({"version": 1, "entries": [{"slot": 1, "label": null}], "blocked": []})",
         "invalid type: null, expected a string at line 1 column 52"},
        {R"({"version": 1, "entries": [{"slot": 1, "label": "a", "badge": true}], "blocked": []})",
         "invalid type: boolean `true`, expected a string at line 1 column 66"},
        {R"({"version": 1, "entries": [], "blocked": [1, "x"]})",
         "invalid type: string \"x\", expected u32 at line 1 column 48"},
        {R"(["version"])", "invalid type: sequence, expected struct Listing at line 1 column 11"},
        // A fault in the text itself comes from the reader.
        {R"({"version": 1,})", "trailing comma at line 1 column 15"},
    };
    for (const Case& c : cases) {
        const auto listing = read_listing(c.text);
        ASSERT_FALSE(listing.has_value()) << c.text;
        EXPECT_EQ(listing.error(), c.message) << c.text;
    }
}

// Values of the command arguments come from no text: a fault inside one is named by its place
// below the value read, which the command layer puts after the argument's name.
TEST(RecordReading, ValuesWithoutTextAreNamedByTheirPlace) {
    struct Case {
        Json value;
        const char* message;
    };
    const Case cases[] = {
        {Json{{"version", 1}, {"entries", {{{"slot", 1}, {"label", "a"}}, {{"label", "b"}}}},
              {"blocked", Json::array()}},
         ".entries[1]: missing field `slot`"},
        {Json{{"version", 1},
              {"entries", {{{"slot", 1}, {"label", 5}}}},
              {"blocked", Json::array()}},
         ".entries[0].label: invalid type: integer `5`, expected a string"},
        {Json{{"version", 1}, {"entries", Json::array()}, {"blocked", {7, -1}}},
         ".blocked[1]: invalid value: integer `-1`, expected u32"},
        {Json{{"version", "1"}}, ".version: invalid type: string \"1\", expected u32"},
        // A fault of the value itself has no place of its own.
        {Json{{"entries", Json::array()}}, "missing field `version`"},
        {Json::array(), "invalid type: sequence, expected struct Listing"},
    };
    for (const Case& c : cases) {
        Listing listing;
        // A node from to_node has no text positions, so its faults carry the path below the value
        // instead.
        const auto result = read_value(to_node(c.value), listing);
        ASSERT_FALSE(result.has_value()) << c.value.dump();
        EXPECT_EQ(result.error(), c.message) << c.value.dump();
    }
    // Here label is both present with the wrong type and slot is missing; the type fault wins
    // because missing keys are only checked once the whole object has been read.
    Entry entry;
    EXPECT_EQ(read_value(to_node(Json{{"label", 5}}), entry).error(),
              ".label: invalid type: integer `5`, expected a string");
}

// The maps the program reads (saved bindings, the page's bindings, kept answers) differ only in
// what they make of a key: taken, passed over, or refused.
TEST(MapReading, EachKeyIsTakenPassedOverOrRefusedAndEachValueMustFit) {
    // Refuses "bad" with a fault, passes over any key that is empty or not all digits by returning
    // an empty optional, and takes every other key as a slot number.
    const auto slot_or_skip = [](const std::string& key) -> Result<std::optional<std::uint32_t>> {
        if (key == "bad") return fail("invalid key: " + key);
        if (key.empty() || key.find_first_not_of("0123456789") != std::string::npos) {
            return std::optional<std::uint32_t>();
        }
        return static_cast<std::uint32_t>(std::stoul(key));
    };
    struct Case {
        std::string text;
        bool placed;  // read from a text, with its positions, or as a command's argument
        std::string result;  // the map as "k=v;" or the fault
    };
    // First case: "x" is passed over, and the repeated "2" keeps the later value 6, so a map,
    // unlike a record, does not refuse duplicates. Second case: a passed-over key's value must
    // still fit, and -1 ends at column 16. The refused key "bad" is placed at column 18, the
    // object's closing brace.
    const Case cases[] = {
        {R"({"2": 5, "x": 7, "1": 4, "2": 6})", true, "1=4;2=6;"},
        {R"({"1": 4, "x": -1})", true, "invalid value: integer `-1`, expected u32 at line 1 column 16"},
        {R"({"1": 4, "x": -1})", false, ".x: invalid value: integer `-1`, expected u32"},
        {R"({"1": 4, "bad": 1})", false, "invalid key: bad"},
        {R"({"1": 4, "bad": 1})", true, "invalid key: bad at line 1 column 18"},
        {R"([1])", false, "invalid type: sequence, expected a map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Placed cases keep line and column from the text; the others go through to_node and get
        // path-prefixed messages instead.
        const JsonNode node = c.placed ? parse_json_node(c.text).value() : to_node(Json::parse(c.text));
        std::map<std::uint32_t, std::uint32_t> map;
        const auto ok = read_map(node, map, slot_or_skip);
        std::string result;
        // std::map iterates in key order, so the expected strings are sorted by slot whatever
        // order the text used.
        for (const auto& [key, value] : map) result += std::to_string(key) + "=" + std::to_string(value) + ";";
        EXPECT_EQ(ok ? result : ok.error(), c.result);
    }
    std::map<std::string, std::string> texts;
    // The plain string map takes every key, so a read_value overload for it needs no key function.
    ASSERT_TRUE(read_value(to_node(Json::parse(R"({"b": "y", "a": "x"})")), texts).has_value());
    EXPECT_EQ(texts, (std::map<std::string, std::string>{{"a", "x"}, {"b", "y"}}));
    EXPECT_EQ(read_value(to_node(Json::parse(R"({"a": ["x"]})")), texts).error(),
              ".a: invalid type: sequence, expected a string");
}

}  // namespace
}  // namespace tunewright
