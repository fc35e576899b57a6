#include "core/lint/wizard_visibility.hpp"

#include <algorithm>

#include <gtest/gtest.h>

namespace tunewright {
namespace {

using Options = std::vector<std::string>;

ShowIf when(std::initializer_list<std::pair<const std::string, Options>> entries) {
    ShowIf show_if;
    for (const auto& [step, options] : entries) {
        show_if[step] = options;
    }
    return show_if;
}

WizardOption card(std::string id, std::optional<ShowIf> show_if = std::nullopt,
                  std::optional<std::map<std::string, std::string>> presets = std::nullopt) {
    WizardOption option;
    option.id = std::move(id);
    option.show_if = std::move(show_if);
    option.presets = std::move(presets);
    return option;
}

Step step(std::string id, std::vector<WizardOption> options,
          std::optional<ShowIf> show_if = std::nullopt) {
    return Step{.id = std::move(id), .options = std::move(options), .show_if = std::move(show_if)};
}

struct Case {
    const char* name;
    std::vector<Step> steps;
    PossibleAnswers possible;
    std::vector<bool> step_shown;
    std::vector<std::vector<bool>> option_shown;
    bool starts;
};

// Small wizards whose steps come before, after or around the steps their conditions and presets
// name, with what the page can ever show worked out by hand from the conditions.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"each step opened by the one before it",
         {step("s0", {card("a"), card("b")}),
          step("s1", {card("a"), card("b")}, when({{"s0", {"a"}}})),
          step("s2", {card("a"), card("b", when({{"s1", {"b"}}}))}, when({{"s1", {"a", "b"}}}))},
         {{"s0", {"a", "b"}}, {"s1", {"a", "b"}}, {"s2", {"a", "b"}}},
         {true, true, true},
         {{true, true}, {true, true}, {true, true}},
         true},
        // The answers reach s0 from the end of the file, one link at a time; s3 waits for an
        // answer s2 does not have.
        {"each step opened by the one after it",
         {step("s3", {card("a"), card("b")}, when({{"s2", {"c"}}})),
          step("s0", {card("a"), card("b")}, when({{"s1", {"a"}}})),
          step("s1", {card("a"), card("b", when({{"s2", {"b"}}}))}, when({{"s2", {"b"}}})),
          step("s2", {card("a"), card("b")})},
         {{"s0", {"a", "b"}}, {"s1", {"a", "b"}}, {"s2", {"a", "b"}}},
         {false, true, true, true},
         {{false, false}, {true, true}, {true, true}, {true, true}},
         true},
        // A card needs two answers, one from a step before it and one from a step after it; one
        // lists no answer at all, and one gets either of two answers it wants of one step but
        // never the answer it wants of another.
        {"a card that needs answers of two steps",
         {step("u", {card("a"), card("b")}, when({{"v", {"a"}}})),
          step("t", {card("c1", when({{"u", {"b"}}, {"v", {"a"}}})),
                     card("c2", when({{"v", {"b"}}})), card("c3", when({{"v", {}}})),
                     card("c4", when({{"u", {"a", "b"}}, {"v", {"c"}}}))}),
          step("v", {card("a"), card("b")})},
         {{"u", {"a", "b"}}, {"v", {"a", "b"}}, {"t", {"c1", "c2"}}},
         {true, true, true},
         {{true, true}, {true, true, false, false}, {true, true}},
         true},
        // A later step's preset answers a hidden earlier step, and that answer opens a card of
        // a step in between.
        {"a preset answering an earlier hidden step",
         {step("hidden", {card("m"), card("n")}, when({{"hidden", {"none"}}})),
          step("middle", {card("p"), card("q", when({{"hidden", {"m"}}}))},
               when({{"last", {"y"}}})),
          step("last", {card("x"), card("y", std::nullopt, {{{"hidden", "m"}}})})},
         {{"hidden", {"m"}}, {"middle", {"p", "q"}}, {"last", {"x", "y"}}},
         {false, true, true},
         {{false, false}, {true, true}, {true, true}},
         true},
        // The preset's answer has a card that a later answer opens after the preset is chosen.
        {"a preset whose answer opens later",
         {step("hidden", {card("m"), card("n", when({{"middle", {"q"}}}))},
               when({{"hidden", {"none"}}})),
          step("middle", {card("p"), card("q", when({{"last", {"y"}}}))}),
          step("last", {card("x"), card("y", std::nullopt, {{{"hidden", "n"}}})})},
         {{"hidden", {"n"}}, {"middle", {"p", "q"}}, {"last", {"x", "y"}}},
         {false, true, true},
         {{false, false}, {true, true}, {true, true}},
         true},
        // The preset's answer has a card that needs a card that needs the preset's answer: neither
        // ever holds, though the preset's step is listed.
        {"a preset whose card waits on itself",
         {step("hidden", {card("m"), card("n", when({{"middle", {"q"}}}))},
               when({{"hidden", {"none"}}})),
          step("middle", {card("p"), card("q", when({{"hidden", {"n"}}}))}),
          step("last", {card("x"), card("y", std::nullopt, {{{"hidden", "n"}}})})},
         {{"hidden", {}}, {"middle", {"p"}}, {"last", {"x", "y"}}},
         {false, true, true},
         {{false, false}, {true, false}, {true, true}},
         true},
        // A card that is never shown presets nothing.
        {"two steps that wait on each other",
         {step("s0", {card("a", std::nullopt, {{{"s1", "a"}}}), card("b")}, when({{"s1", {"a"}}})),
          step("s1", {card("a"), card("b")}, when({{"s0", {"a"}}}))},
         {},
         {false, false},
         {{false, false}, {false, false}},
         false},
        // The same two steps, opened by a later card's preset.
        {"two steps that wait on each other, opened by a preset",
         {step("s0", {card("a"), card("b")}, when({{"s1", {"a"}}})),
          step("s1", {card("a"), card("b")}, when({{"s0", {"a"}}})),
          step("opener", {card("z", std::nullopt, {{{"s0", "a"}}}), card("w")})},
         {{"s0", {"a", "b"}}, {"s1", {"a", "b"}}, {"opener", {"w", "z"}}},
         {true, true, true},
         {{true, true}, {true, true}, {true, true}},
         true},
        // The step's and the card's conditions name one step and want different answers of it.
        {"a card whose own condition contradicts its step's",
         {step("s0", {card("a"), card("b"), card("c")}),
          step("s1", {card("x", when({{"s0", {"c"}}})), card("y")}, when({{"s0", {"a", "b"}}}))},
         {{"s0", {"a", "b", "c"}}, {"s1", {"y"}}},
         {true, true},
         {{true, true, true}, {false, true}},
         true},
    };
    return all;
}

TEST(WizardVisibility, GivesExactlyWhatTheAnswersCanShow) {
    for (const Case& c : cases()) {
        const Visibility visibility = analyse_visibility(c.steps);
        EXPECT_EQ(visibility.possible, c.possible) << c.name;
        EXPECT_EQ(visibility.step_shown, c.step_shown) << c.name;
        EXPECT_EQ(visibility.option_shown, c.option_shown) << c.name;
        EXPECT_EQ(visibility.starts, c.starts) << c.name;
    }
}

// The order of the steps in the file changes nothing of what their answers can be.
TEST(WizardVisibility, TheStepsOrderChangesNothing) {
    for (const Case& c : cases()) {
        std::vector<Step> reversed(c.steps.rbegin(), c.steps.rend());
        const Visibility visibility = analyse_visibility(reversed);
        EXPECT_EQ(visibility.possible, c.possible) << c.name;
        EXPECT_EQ(std::vector<bool>(visibility.step_shown.rbegin(), visibility.step_shown.rend()),
                  c.step_shown)
            << c.name;
        EXPECT_EQ(std::vector<std::vector<bool>>(visibility.option_shown.rbegin(),
                                                 visibility.option_shown.rend()),
                  c.option_shown)
            << c.name;
        EXPECT_EQ(visibility.starts, c.starts) << c.name;
    }
}

}  // namespace
}  // namespace tunewright
