/*
 * Tests parse_show_if and validate_show_if. parse_show_if reads a TOML show_if table into a map
 * from step id to one string or a list of strings. validate_show_if appends to an existing error
 * list one message, prefixed with the caller's context, for each unknown step or option. Lists
 * keep duplicates as written. A value of the wrong kind stops the table's checks with that one
 * message, so later keys go unreported.
 */
#include "core/wizard/show_if.hpp"

#include <gtest/gtest.h>

namespace tunewright {
namespace {

// A parse failure is recorded as a test failure and gives an empty table, so the test goes on to
// its later checks.
toml::table table_of(std::string_view text) {
    auto parsed = toml::parse(text);
    EXPECT_TRUE(parsed.succeeded()) << text;
    return parsed.succeeded() ? std::move(parsed).table() : toml::table{};
}

TEST(ParseShowIf, ReadsStringsAndArraysOfStrings) {
    const auto parsed = parse_show_if(table_of(R"(
        hud_layout = "modern"
        perspective = ["first_person", "third_person", "first_person"]
        never = []
    )"));
    ASSERT_TRUE(parsed.has_value()) << parsed.error();
    EXPECT_EQ(parsed->at("hud_layout"), ShowIfValue(std::string("modern")));
    EXPECT_EQ(parsed->at("perspective"),
              ShowIfValue(std::vector<std::string>{"first_person", "third_person", "first_person"}));
    EXPECT_EQ(parsed->at("never"), ShowIfValue(std::vector<std::string>{}));
    // Keys come out as hud_layout, never, perspective, which is not the order they were written
    // in; the repeated "first_person" is kept.
    EXPECT_EQ(to_json(*parsed).dump(),
              R"({"hud_layout":"modern","never":[],"perspective":["first_person","third_person","first_person"]})");
    // An empty table is not an error; it gives an empty map.
    EXPECT_TRUE(parse_show_if(toml::table{})->empty());
}

TEST(ParseShowIf, NamesTheStepOfAValueOfTheWrongKind) {
    // Every kind but a string or a list of strings is refused with the same message, including a
    // list that mixes strings and numbers, and a date.
    for (const char* text : {"hud_layout = 3", "hud_layout = true", "hud_layout = 1.5",
                             "hud_layout = { a = 1 }", "hud_layout = [\"a\", 2]",
                             "hud_layout = 1979-05-27"}) {
        const auto parsed = parse_show_if(table_of(text));
        ASSERT_FALSE(parsed.has_value()) << text;
        EXPECT_EQ(parsed.error(), "show_if for step \"hud_layout\" must be a string or array of strings")
            << text;
    }
}

TEST(ValidateShowIf, ReportsEveryUnknownReferenceWithItsContext) {
    const StepOptions steps{{"hud_layout", {"original", "modern"}}, {"hud_scale", {"original"}}};
    struct Case {
        const char* table;
        std::vector<std::string> errors;
    };
    // The last case has a wrong kind and an unknown step together, but only the kind error comes
    // back; "nosuch" is never reported.
    const Case cases[] = {
        {R"(hud_layout = "modern")", {}},
        {R"(hud_layout = [] )", {}},
        {R"(hud_scale = "original")", {}},  // a table may name its own step
        {R"(nosuch = "x")", {"Step \"s\", option \"o\": show_if references unknown step \"nosuch\"."}},
        {R"(hud_layout = "tiny")",
         {"Step \"s\", option \"o\": show_if references unknown option \"tiny\" in step \"hud_layout\"."}},
        {R"(hud_layout = ["tiny", "modern", "huge"])",
         {"Step \"s\", option \"o\": show_if references unknown option \"tiny\" in step \"hud_layout\".",
          "Step \"s\", option \"o\": show_if references unknown option \"huge\" in step \"hud_layout\"."}},
        {R"(hud_layout = 3
            nosuch = "x")",
         {"Step \"s\", option \"o\": show_if for step \"hud_layout\" must be a string or array of strings"}},
    };
    for (const Case& c : cases) {
        // Starting with an earlier message shows that the function appends and never clears.
        std::vector<std::string> errors{"earlier message"};
        validate_show_if("Step \"s\", option \"o\"", table_of(c.table), steps, errors);
        std::vector<std::string> expected{"earlier message"};
        expected.insert(expected.end(), c.errors.begin(), c.errors.end());
        EXPECT_EQ(errors, expected) << c.table;
    }
}

}  // namespace
}  // namespace tunewright
