/*
 * Tests keeping wizard answers in quickforge/wizard_answers.json and recalling them.
 * remember_answers writes the answers together with the wizard's title, a UTC save time and a
 * 64-hex-digit fingerprint of the wizard. recall_answers reads them back and marks them current
 * only while the wizard keeps the same steps and options. Recalling reports trouble instead of
 * failing: with no file it gives nothing, and with an unreadable one it gives nothing plus a
 * problem text that starts with the file's path. The fixture lays out portable.txt and a two-step
 * wizard before each test.
 */
#include "core/wizard/answers.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <utility>
#include <vector>

#include "core/commands.hpp"
#include "core/base/json_reader.hpp"
#include "core/test_support.hpp"

namespace tunewright {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::TempDir;

// Two steps, the second shown only for one answer of the first; its last option's id varies.
std::string wizard_text(const std::string& last_option) {
    // Step s has options a and b and writes key S of g.json. Step t has option x and the given
    // one, writes key T, and is shown only when s is a.
    return testing::wizard_toml("Setup", {{"s", {{"a"}, {"b"}}, "g.json", "S"},
                                          {"t", {{"x"}, {last_option}}, "g.json", "T", "{ s = \"a\" }"}});
}

// Each test gets its own game folder, and env points at it.
class RememberedAnswersTest : public ::testing::Test {
protected:
    TempDir game;
    Environment env{std::nullopt, game.path()};

    void SetUp() override {
        game.write("portable.txt", "");
        game.write("quickforge/wizard.toml", wizard_text("y"));
    }
};

// Because s is answered b, step t is hidden, yet t's answer is still kept.
TEST_F(RememberedAnswersTest, KeepsTheAnswersOfTheWizardAndRecallsThem) {
    // Answers of a hidden step are kept; a step or option the wizard does not have is not.
    const auto remembered = remember_answers(env, {{"s", "b"}, {"t", "y"}, {"u", "x"}, {"s2", "a"}});
    ASSERT_TRUE(remembered.has_value()) << remembered.error();
    // The kept file carries answers, title, saved and a fingerprint.
    const Json kept = parse_json(read_bytes(game / "quickforge/wizard_answers.json")).value();
    EXPECT_EQ(kept["answers"], Json::parse(R"({"s": "b", "t": "y"})"));
    EXPECT_EQ(kept["title"], "Setup");
    // saved is a UTC time to the second in the form YYYY-MM-DDTHH:MM:SSZ.
    EXPECT_TRUE(std::regex_match(kept["saved"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")))
        << kept["saved"];
    // No wizard_answers.tmp stays behind after the write.
    EXPECT_FALSE(fs::exists(game / "quickforge/wizard_answers.tmp"));

    const Dispatcher dispatcher(env);
    const auto reply = dispatcher.dispatch("recall_answers", Json::object());
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(reply->success);
    // The expected reply reuses the saved text from the file, so the check does not depend on when
    // the test runs. The fields come in the order answers, title, saved, current, problem.
    EXPECT_EQ(reply->json, R"({"answers":{"s":"b","t":"y"},"title":"Setup","saved":)" +
                               to_compact(Json(kept["saved"])) +
                               R"(,"current":true,"problem":null})");

    // The wizard changed since: the answers still come back, marked as not current.
    game.write("quickforge/wizard.toml", wizard_text("z"));
    // Option y is now gone from the wizard, yet the answer t=y comes back as kept; only current
    // turns false.
    const RecalledAnswers stale = recall_answers(env);
    ASSERT_TRUE(stale.remembered.has_value());
    EXPECT_EQ(stale.remembered->answers, (Answers{{"s", "b"}, {"t", "y"}}));
    EXPECT_FALSE(stale.current);
    EXPECT_FALSE(stale.problem.has_value());
}

// With no file, recall gives neither answers nor a problem. Each damaged file gives no answers and
// a problem made of the path and the reader's message with where it stopped. For example, the
// truncated text is 12 characters long, so the reader stops at column 12.
TEST_F(RememberedAnswersTest, NothingKeptOrAnUnreadableFileRecallsNothingAndNeverFails) {
    const RecalledAnswers none = recall_answers(env);
    EXPECT_FALSE(none.remembered.has_value());
    EXPECT_FALSE(none.problem.has_value());

    const fs::path file = game / "quickforge/wizard_answers.json";
    const struct {
        std::string text;
        std::string problem;
    } cases[] = {
        {"{\"answers\": ", file.string() + ": EOF while parsing a value at line 1 column 12"},
        {R"({"answers": {"s": 1}, "title": "T", "fingerprint": "f", "saved": "d"})",
         file.string() + ": invalid type: integer `1`, expected a string at line 1 column 19"},
        {R"({"answers": {}, "title": "T", "fingerprint": "f"})",
         file.string() + ": missing field `saved` at line 1 column 49"},
    };
    // Each case overwrites the same file, so the cases do not depend on one another.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        game.write("quickforge/wizard_answers.json", test.text);
        const RecalledAnswers recalled = recall_answers(env);
        EXPECT_FALSE(recalled.remembered.has_value());
        EXPECT_EQ(recalled.problem.value_or("(none)"), test.problem);
        // Only the first 46 characters are compared, cutting off inside the current key, so the
        // check covers the three null fields and leaves current and problem out.
        EXPECT_EQ(to_compact(to_ordered_json(recalled)).substr(0, 46),
                  R"({"answers":null,"title":null,"saved":null,"cur)");
    }

    // Two changes at once: this Environment points at the quickforge folder itself, and
    // portable.txt is removed from the game folder.
    const Environment elsewhere{std::nullopt, game / "quickforge"};
    fs::remove(game / "portable.txt");
    const RecalledAnswers lost = recall_answers(elsewhere);
    EXPECT_FALSE(lost.remembered.has_value());
    EXPECT_TRUE(lost.problem.has_value());
    // Remembering fails there too, while recalling only reports a problem.
    EXPECT_FALSE(remember_answers(elsewhere, {{"s", "a"}}).has_value());
}

// An answer that is not a string is refused with a message that gives its place inside the
// argument, answers.s, and no file is written.
TEST_F(RememberedAnswersTest, RememberingChecksItsArgument) {
    const Dispatcher dispatcher(env);
    const auto reply =
        dispatcher.dispatch("remember_answers", Json::parse(R"({"answers": {"s": ["a"]}})"));
    ASSERT_TRUE(reply.has_value());
    EXPECT_FALSE(reply->success);
    EXPECT_EQ(reply->json,
              R"("invalid args `answers` for command `remember_answers`: answers.s: invalid type: )"
              R"(sequence, expected a string")");
    EXPECT_FALSE(fs::exists(game / "quickforge/wizard_answers.json"));
}

// Answers kept with one wizard count as current for another only when it has the same step ids
// with the same option ids, grouped and ordered the same way.
TEST(RememberedAnswers, AreCurrentOnlyForTheSameStepsAndOptions) {
    using Steps = std::vector<std::pair<std::string, std::vector<std::string>>>;
    // Builds a wizard whose steps use the default output of a.json and key k, with one option per
    // id.
    const auto toml = [](const Steps& steps) {
        std::vector<testing::StepToml> made;
        for (const auto& [id, options] : steps) {
            made.push_back({id, {}});
            for (const std::string& option : options) made.back().options.push_back({option});
        }
        return testing::wizard_toml("Setup", made);
    };
    const Steps base = {{"s", {"a", "b", "c"}}, {"t", {"d", "e", "f"}}};
    const std::pair<Steps, bool> cases[] = {
        {base, true},
        {{{"s", {"a", "b"}}, {"t", {"c", "d", "e", "f"}}}, false},  // the same ids grouped otherwise
        {{{"s", {"ab", "c"}}, {"t", {"d", "e", "f"}}}, false},       // two ids run together
        {{{"s", {"b", "a", "c"}}, {"t", {"d", "e", "f"}}}, false},   // in another order
        {{{"s", {"a", "b", "c"}}, {"u", {"d", "e", "f"}}}, false},   // a step renamed
    };
    // Each case gets a fresh game folder. It keeps s=a under the base wizard, checks that the
    // fingerprint is 64 lower-case hex digits, then rewrites the wizard with the case's steps and
    // recalls.
    for (const auto& [steps, current] : cases) {
        TempDir game;
        game.write("portable.txt", "");
        game.write("quickforge/wizard.toml", toml(base));
        const Environment env{std::nullopt, game.path()};
        ASSERT_TRUE(remember_answers(env, {{"s", "a"}}).has_value());
        const Json kept = parse_json(read_bytes(game / "quickforge/wizard_answers.json")).value();
        EXPECT_TRUE(std::regex_match(kept["fingerprint"].get<std::string>(), std::regex("[0-9a-f]{64}")));
        game.write("quickforge/wizard.toml", toml(steps));
        const RecalledAnswers recalled = recall_answers(env);
        // gtest builds the streamed text only when the check fails, so *recalled.problem is read
        // only when a problem is there.
        EXPECT_FALSE(recalled.problem.has_value()) << *recalled.problem;
        EXPECT_EQ(recalled.current, current) << toml(steps);
    }
}

}  // namespace
}  // namespace tunewright
