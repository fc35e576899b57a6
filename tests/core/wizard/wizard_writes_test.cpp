#include "core/wizard/wizard_writes.hpp"

#include <gtest/gtest.h>

#include "core/base/file_io.hpp"
#include "core/commands.hpp"
#include "core/test_support.hpp"

namespace tunewright {
namespace {

using testing::TempDir;

// The table the page's test runs too (tests/page/wizard_writes.test.js): one wizard.toml, the
// steps load_wizard makes of it (what the page works from), and per case the answers and what
// wizard_writes must answer for them.
Json shared_table() {
    const auto text = read_file(std::filesystem::path(SHARED_TESTS_DIR) / "wizard_writes_cases.json");
    return Json::parse(text.value());
}

std::string wizard_text(const Json& table) {
    std::string text;
    for (const Json& line : table.at("wizard_toml")) {
        text += line.get<std::string>() + "\n";
    }
    return text;
}

TEST(WizardWrites, AnswersTheSharedTableAsThePageDoes) {
    const Json table = shared_table();
    TempDir game;
    game.write("portable.txt", "");
    game.write("quickforge/wizard.toml", wizard_text(table));
    const Dispatcher dispatcher(Environment{std::nullopt, game.path()});

    // The page's side of the table starts from these steps: they must be the loader's.
    const auto loaded = dispatcher.dispatch("load_wizard", Json::object());
    ASSERT_TRUE(loaded && loaded->success) << (loaded ? loaded->json : "");
    EXPECT_EQ(Json::parse(loaded->json).at("steps"), table.at("steps"));

    ASSERT_FALSE(table.at("cases").empty());
    for (const Json& entry : table.at("cases")) {
        const auto reply =
            dispatcher.dispatch("wizard_writes", Json{{"answers", entry.at("answers")}});
        ASSERT_TRUE(reply && reply->success) << (reply ? reply->json : "");
        EXPECT_EQ(Json::parse(reply->json), entry.at("expect")) << entry.at("name");
    }
}

TEST(WizardWrites, FailsAsLoadingFailsOrWithTheArgumentsFault) {
    TempDir game;
    game.write("portable.txt", "");
    const Dispatcher dispatcher(Environment{std::nullopt, game.path()});
    struct Case {
        Json args;
        std::string reply;
    };
    const Case cases[] = {
        {Json::object(),
         R"({"errors":["invalid args `answers` for command `wizard_writes`: command wizard_writes missing required key answers"]})"},
        {Json{{"answers", {{"camera", 1}}}},
         R"({"errors":["invalid args `answers` for command `wizard_writes`: answers.camera: invalid type: integer `1`, expected a string"]})"},
        {Json{{"answers", Json::object()}},
         R"({"errors":["Could not find \"wizard.toml\" in the folder containing this program."]})"},
    };
    for (const Case& c : cases) {
        const auto reply = dispatcher.dispatch("wizard_writes", c.args);
        ASSERT_TRUE(reply.has_value());
        EXPECT_FALSE(reply->success);
        EXPECT_EQ(reply->json, c.reply) << c.args;
    }
}

}  // namespace
}  // namespace tunewright
