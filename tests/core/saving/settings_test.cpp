/*
 * Tests how the settings commands keep a language choice and a reduce-motion flag in
 * quickforge/settings.json, and how the list of system languages comes from the locale variables.
 * A fixture makes a temporary game folder and an Environment with LANG set to pt_BR.UTF-8, so each
 * loaded reply in these fixture tests ends with the same systemLanguages list. Each check runs a
 * command through a fresh Dispatcher and compares the compact JSON reply text. Saving merges the
 * given fields into what was stored. Loading drops damaged parts field by field. Saving refuses
 * unknown or mistyped fields, a link in the file's place, and an Environment whose folder lacks
 * what the fixture lays out.
 */
#include "core/saving/settings.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/commands.hpp"
#include "core/base/json_reader.hpp"
#include "core/test_support.hpp"

namespace tunewright {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::TempDir;

// The four variables of each case are in the order the failure message prints them: LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG. A locale drops its codeset and modifier, turns the underscore into a
// hyphen and adds the bare language after it, so "de_AT@euro" gives de-AT then de. LANGUAGE
// entries lose their modifier too, and an empty entry is skipped: "sr@latin::ru" gives sr, ru
// before the locale's tags.
TEST(SystemLanguages, FollowTheVariablesAsEveryProgramsMessagesDo) {
    using Locale = Environment::Locale;
    const struct {
        Locale locale;
        std::vector<std::string> expected;
    } cases[] = {
        {{}, {}},
        {{std::nullopt, std::nullopt, std::nullopt, "de_DE.UTF-8"}, {"de-DE", "de"}},
        {{std::nullopt, std::nullopt, std::nullopt, "pt_BR.UTF-8"}, {"pt-BR", "pt"}},
        {{std::nullopt, std::nullopt, std::nullopt, "zh_CN.utf8"}, {"zh-CN", "zh"}},
        {{std::nullopt, std::nullopt, std::nullopt, "de_AT@euro"}, {"de-AT", "de"}},
        {{std::nullopt, std::nullopt, std::nullopt, "fr"}, {"fr"}},
        // LANGUAGE's list first, then the locale; each tag once.
        {{"pl:de_DE", std::nullopt, std::nullopt, "de_DE.UTF-8"}, {"pl", "de-DE", "de"}},
        {{"sr@latin::ru", std::nullopt, std::nullopt, "en_US.UTF-8"}, {"sr", "ru", "en-US", "en"}},
        // The first locale variable set counts; an empty one is not set.
        {{std::nullopt, "es_ES.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8"}, {"es-ES", "es"}},
        {{std::nullopt, "", "fr_FR.UTF-8", "de_DE.UTF-8"}, {"fr-FR", "fr"}},
        {{"", std::nullopt, std::nullopt, "ru_RU.KOI8-R"}, {"ru-RU", "ru"}},
        // The C locale is English, and LANGUAGE then counts for nothing.
        {{"de", std::nullopt, std::nullopt, "C"}, {"en"}},
        {{"de", "POSIX", std::nullopt, "de_DE.UTF-8"}, {"en"}},
        {{std::nullopt, std::nullopt, std::nullopt, "C.UTF-8"}, {"en"}},
        // What is no language is passed over.
        {{"1x:de", std::nullopt, std::nullopt, "../x"}, {"de"}},
    };
    // The streamed text is built only when a check fails; it prints "-" for an unset variable, so
    // an empty value and an unset one can be told apart.
    for (const auto& entry : cases) {
        EXPECT_EQ(system_languages(entry.locale), entry.expected)
            << entry.locale.language.value_or("-") << " " << entry.locale.lc_all.value_or("-") << " "
            << entry.locale.lc_messages.value_or("-") << " " << entry.locale.lang.value_or("-");
    }
}

// Each test gets its own game folder, with portable.txt and an empty keybind_actions.json written
// before it runs.
class SettingsTest : public ::testing::Test {
protected:
    // Declared before env and file, which are built from its path. Members initialise in
    // declaration order, so moving it below them would read a folder not yet made.
    TempDir game;
    // With only LANG given, every load reply in this fixture carries systemLanguages
    // ["pt-BR","pt"].
    Environment env{std::nullopt, game.path(), {std::nullopt, std::nullopt, std::nullopt, "pt_BR.UTF-8"}};
    fs::path file = game / "quickforge/settings.json";

    void SetUp() override {
        game.write("portable.txt", "");
        game.write("quickforge/keybind_actions.json", "{}");
    }

    // Parses the argument text and dispatches it through a Dispatcher built on the fixture's env.
    // value() throws if the text is not JSON. A missing reply is recorded as a failure and a
    // default Reply is returned, so the caller's own checks fail instead of the test crashing.
    Reply run(std::string_view command, std::string_view args) const {
        const auto reply = Dispatcher(env).dispatch(command, parse_json_arguments(args).value());
        EXPECT_TRUE(reply.has_value()) << command;
        return reply.value_or(Reply{});
    }
};

// Each save passes only some fields, and each load shows the result. A given field is replaced, an
// explicit null clears language, and a field left out keeps its earlier value. For example, after
// language de, saving reduceMotion true still loads de, and the empty save at the end changes
// nothing.
TEST_F(SettingsTest, KeepsWhatIsGivenAndLeavesTheRest) {
    // With no file yet, both settings load as null.
    EXPECT_EQ(run("load_settings", "{}").json,
              R"({"language":null,"reduceMotion":null,"systemLanguages":["pt-BR","pt"]})");

    const struct {
        std::string args;
        std::string loaded;
    } steps[] = {
        {R"({"language": "de"})", R"({"language":"de","reduceMotion":null,"systemLanguages":["pt-BR","pt"]})"},
        {R"({"reduceMotion": true})", R"({"language":"de","reduceMotion":true,"systemLanguages":["pt-BR","pt"]})"},
        {R"({"language": "zh-CN", "reduceMotion": false})",
         R"({"language":"zh-CN","reduceMotion":false,"systemLanguages":["pt-BR","pt"]})"},
        {R"({"language": null})", R"({"language":null,"reduceMotion":false,"systemLanguages":["pt-BR","pt"]})"},
        {R"({})", R"({"language":null,"reduceMotion":false,"systemLanguages":["pt-BR","pt"]})"},
    };
    for (const auto& step : steps) {
        const Reply saved = run("save_settings", step.args);
        EXPECT_TRUE(saved.success) << step.args << " " << saved.json;
        EXPECT_EQ(saved.json, R"({"ok":true})");
        EXPECT_EQ(run("load_settings", "{}").json, step.loaded) << step.args;
    }
    // The stored file holds only the two settings; systemLanguages appears in load replies but is
    // not saved.
    EXPECT_EQ(parse_json(read_bytes(file)).value(), Json::parse(R"({"language": null, "reduceMotion": false})"));
    // No settings.tmp stays beside the file after the five saves.
    EXPECT_FALSE(fs::exists(game / "quickforge/settings.tmp"));
}

// A file that does not parse, is empty, holds a non-object or is not readable text loads as null
// for both fields. Within an object, a field with the wrong type, or a language that is no tag, is
// dropped on its own and the other field keeps its value. An unknown key such as later is ignored.
TEST_F(SettingsTest, ADamagedFileIsIgnoredAndAWrongFieldAlone) {
    const struct {
        std::string text;
        std::string language;
        std::string reduce_motion;
    } cases[] = {
        {"{\"language\": ", "null", "null"},
        {"", "null", "null"},
        {"[\"de\"]", "null", "null"},
        {"\xff\xfe", "null", "null"},
        {R"({"language": 7, "reduceMotion": true})", "null", "true"},
        {R"({"language": "de; rm -rf", "reduceMotion": "yes"})", "null", "null"},
        {R"({"language": "fr", "reduceMotion": false, "later": 1})", R"("fr")", "false"},
    };
    for (const auto& entry : cases) {
        game.write("quickforge/settings.json", entry.text);
        // The expected reply is spliced from JSON texts, so a kept language carries its own quotes
        // ("fr") while a dropped one is the bare null.
        EXPECT_EQ(run("load_settings", "{}").json, R"({"language":)" + entry.language + R"(,"reduceMotion":)" +
                                                       entry.reduce_motion +
                                                       R"(,"systemLanguages":["pt-BR","pt"]})")
            << entry.text;
    }
    // Saving over a damaged file replaces it with a sound one.
    game.write("quickforge/settings.json", "{\"language\": ");
    // The damaged content counts as nothing stored, so only reduceMotion is set and language is
    // written as null.
    EXPECT_TRUE(run("save_settings", R"({"reduceMotion": true})").success);
    EXPECT_EQ(parse_json(read_bytes(file)).value(), Json::parse(R"({"language": null, "reduceMotion": true})"));
}

// Each bad argument gets success false and a JSON string naming the field, the command and the
// reason. A non-object argument gets a message with no field name.
TEST_F(SettingsTest, RefusesWhatIsNoSetting) {
    const struct {
        std::string args;
        std::string error;
    } cases[] = {
        {R"({"language": "Deutsch!"})",
         R"("invalid args `language` for command `save_settings`: invalid value: string \"Deutsch!\", expected a language tag such as \"de\" or \"pt-BR\", or null")"},
        {R"({"language": 1})",
         R"("invalid args `language` for command `save_settings`: invalid type: integer `1`, expected a string")"},
        {R"({"reduceMotion": "on"})",
         R"("invalid args `reduceMotion` for command `save_settings`: invalid type: string \"on\", expected a boolean")"},
        {R"({"theme": "dark"})",
         R"("invalid args `theme` for command `save_settings`: unknown setting, expected `language` or `reduceMotion`")"},
        {R"(["de"])",
         R"("invalid args for command `save_settings`: sequence, expected an object of `language` and `reduceMotion`")"},
    };
    for (const auto& entry : cases) {
        const Reply reply = run("save_settings", entry.args);
        EXPECT_FALSE(reply.success) << entry.args;
        EXPECT_EQ(reply.json, entry.error);
    }
    // Checked after all five cases: no refused save created the file.
    EXPECT_FALSE(fs::exists(file));
}

// The link points at a file that does not exist yet. The save must fail with a message naming the
// link, create no file at the target and leave the link in place.
TEST_F(SettingsTest, NeverWritesThroughALinkAndNeedsAGameFolder) {
    // A link in the file's place is refused, as every write below the game folder refuses one.
    TempDir elsewhere;
    fs::create_symlink(elsewhere / "target.json", file);
    const Reply saved = run("save_settings", R"({"language": "de"})");
    EXPECT_FALSE(saved.success);
    // The error reply is the message as a compact JSON string.
    EXPECT_EQ(saved.json, to_compact(Json(file.string() +
                                          ": is a symbolic link; only regular files are replaced (put the file "
                                          "itself in its place)")));
    EXPECT_FALSE(fs::exists(elsewhere / "target.json"));
    EXPECT_TRUE(fs::is_symlink(file));

    // A fresh folder with neither portable.txt nor quickforge, and no locale given.
    TempDir nowhere;
    const Environment outside{std::nullopt, nowhere.path()};
    const auto reply = Dispatcher(outside).dispatch("load_settings", Json::object());
    ASSERT_TRUE(reply.has_value());
    // Loading still succeeds there, with null settings and an empty systemLanguages list, matching
    // the empty case of SystemLanguages.
    EXPECT_EQ(reply->json, R"({"language":null,"reduceMotion":null,"systemLanguages":[]})");
    // The arguments are built as Json directly rather than parsed from text.
    const auto refused = Dispatcher(outside).dispatch("save_settings", Json{{"language", "de"}});
    ASSERT_TRUE(refused.has_value());
    EXPECT_FALSE(refused->success);
}

}  // namespace
}  // namespace tunewright
