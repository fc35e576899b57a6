/*
 * Tests read_wizard_toml, which turns wizard.toml text into a RawWizard of meta, steps, options,
 * writes and translations. It checks only kinds and required keys, and leaves the rest to later
 * validation. Texts are kept untrimmed, fade times default to 500 ms only in meta, and unknown
 * optional keys are ignored. Each failure message names the place, such as a step or option by id
 * or else by its count from 1, then the key, what was found, and the line and column. Syntax
 * errors, very deep nesting and a very long title are covered too.
 */
#include "core/wizard/wizard_file.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace tunewright {
namespace {

TEST(ReadWizardToml, MetaAloneIsReadableWithDefaults) {
    // With no fade times given, meta gets 500 ms for both and no letterbox step; a file with no
    // steps still reads.
    const auto wizard = read_wizard_toml("[meta]\ntitle = \"Setup\"\nversion = 3\n");
    ASSERT_TRUE(wizard.has_value()) << wizard.error();
    EXPECT_EQ(wizard->meta.title, "Setup");
    EXPECT_EQ(wizard->meta.preview_fade_in_ms, 500u);
    EXPECT_EQ(wizard->meta.preview_fade_out_ms, 500u);
    EXPECT_EQ(wizard->meta.preview_letterbox_step_id, std::nullopt);
    EXPECT_TRUE(wizard->steps.empty());
}

TEST(ReadWizardToml, ReadsStepsOptionsAndWrites) {
    const auto wizard = read_wizard_toml(R"(
[meta]
title = " Setup "
preview_fade_in_ms = 0
preview_fade_out_ms = 300.0

[[steps]]
id = "s"
question = "Q?"
show_if = { other = ["a", "b"] }
[steps.output]
file = "mod_config/m.json"
path = "k"

[[steps.options]]
id = "a"
label = "A"
image = ""
preview_still_darken = 1
preview_fade_out_ms = 250
writes = []
presets = { other = "b" }
descripton = "a misspelt optional key is ignored"

[[steps.options]]
id = "b"
label = "B"
image = "media/b.webm"
description = "Bee"
badge = "New"
preview_still_from = "media/b.webm"
preview_still_darken = nan
writes = [ { file = "x.json", path = "p", value = "true", type = "bool", add = ["x"], remove = [] } ]
)");
    ASSERT_TRUE(wizard.has_value()) << wizard.error();
    EXPECT_EQ(wizard->meta.title, " Setup ");  // nothing is trimmed while reading
    EXPECT_EQ(wizard->meta.preview_fade_in_ms, 0u);
    EXPECT_EQ(wizard->meta.preview_fade_out_ms, 300u);  // a whole number with a decimal point
    ASSERT_EQ(wizard->steps.size(), 1u);
    const RawStep& step = wizard->steps[0];
    EXPECT_EQ(step.output->file, "mod_config/m.json");
    EXPECT_EQ(step.output->path, "k");
    ASSERT_TRUE(step.show_if.has_value());
    ASSERT_EQ(step.options.size(), 2u);
    const RawOption& a = step.options[0];
    EXPECT_EQ(a.image, "");
    EXPECT_EQ(a.description, std::nullopt);
    // The whole number 1 is read as the double 1.0.
    EXPECT_EQ(a.preview_still_darken, 1.0);
    EXPECT_EQ(a.preview_fade_out_ms, 250u);
    // Options get no 500 ms default: a fade time they do not give stays empty.
    EXPECT_EQ(a.preview_fade_in_ms, std::nullopt);
    // writes = [] gives a present, empty list, not an absent one.
    EXPECT_EQ(a.writes, std::vector<WriteOp>{});
    EXPECT_EQ(a.presets, (std::map<std::string, std::string>{{"other", "b"}}));
    const RawOption& b = step.options[1];
    // NaN never equals itself, so it is checked with isnan, not EXPECT_EQ.
    EXPECT_TRUE(std::isnan(*b.preview_still_darken));
    EXPECT_EQ(b.writes, (std::vector<WriteOp>{{.file = "x.json", .path = "p", .value = "true",
                                               .type = "bool", .add = std::vector<std::string>{"x"},
                                               .remove = std::vector<std::string>{}}}));
    // add is present, so this counts as a list edit even though value is also set.
    EXPECT_EQ(b.writes->at(0).is_list_edit(), true);
}

TEST(ReadWizardToml, ReadsTranslationsOfTheWizardItsStepsAndOptions) {
    const auto wizard = read_wizard_toml(R"(
[meta]
title = "Setup"
[meta.translations.de]
title = "Einrichtung"

[[steps]]
id = "s"
question = "Q?"
translations = { de = { question = "F?" }, pt-BR = { question = "P?", note = "kept as written" } }

[[steps.options]]
id = "a"
label = "A"
image = ""
[steps.options.translations.de]
label = "Ä"
description = "no description in English: read all the same"
[steps.options.translations.fr]

[[steps.options]]
id = "b"
label = "B"
image = ""
)");
    ASSERT_TRUE(wizard.has_value()) << wizard.error();
    EXPECT_EQ(wizard->meta.translations, (Translations{{"de", {{"title", "Einrichtung"}}}}));
    const RawStep& step = wizard->steps.at(0);
    EXPECT_EQ(step.translations,
              (Translations{{"de", {{"question", "F?"}}},
                            {"pt-BR", {{"note", "kept as written"}, {"question", "P?"}}}}));
    EXPECT_EQ(step.options.at(0).translations,
              (Translations{{"de",
                             {{"description", "no description in English: read all the same"},
                              {"label", "Ä"}}},
                            {"fr", {}}}));
    EXPECT_TRUE(step.options.at(1).translations.empty());
    // `translations` is a key of the format, not one the checker reports as unknown.
    EXPECT_TRUE(wizard->unknown_keys.empty());
}

TEST(ReadWizardToml, UnreadableFilesNameTheKeyAndThePlace) {
    const std::string option_head =
        "[meta]\ntitle = \"T\"\n[[steps]]\nid = \"s\"\nquestion = \"Q\"\n[[steps.options]]\n";
    struct Case {
        std::string text;
        std::string message;
    };
    // Without an id, a step, option or write is named by its count from 1, so "id = 2" on the
    // second step gives "step 2". Numbers are shown in backticks, texts in quotes, and a number or
    // bool where text is needed gets a hint to quote it.
    const Case cases[] = {
        {"[[steps]]\nid = \"s\"\nquestion = \"Q\"\n", "`meta` is missing at line 1 column 1"},
        {"meta = 3", "`meta` must be a table, not the number `3` at line 1 column 8"},
        {"[meta]\ntitle = 5\n", "meta: `title` must be a text (quote the number) at line 2 column 9"},
        {"[meta]\ntitle = true\n", "meta: `title` must be a text (quote it) at line 2 column 9"},
        {"[meta]\npreview_fade_in_ms = -1\n",
         "meta: `preview_fade_in_ms` must be a whole number of 0 or more, not the number `-1` at "
         "line 2 column 22"},
        {"[meta]\npreview_fade_out_ms = 0.5\n",
         "meta: `preview_fade_out_ms` must be a whole number of 0 or more, not the number `0.5` at "
         "line 2 column 23"},
        {"[meta]\npreview_fade_out_ms = \"300\"\n",
         "meta: `preview_fade_out_ms` must be a whole number of 0 or more, not the text \"300\" at "
         "line 2 column 23"},
        {"steps = \"none\"\n[meta]\ntitle = \"T\"\n",
         "`steps` must be a list of tables, not the text \"none\" at line 1 column 9"},
        {"steps = [ 1 ]\n[meta]\ntitle = \"T\"\n",
         "step 1 must be a table, not the number `1` at line 1 column 11"},
        {"[meta]\ntitle = \"T\"\n[[steps]]\nid = \"s\"\nquestin = \"Q\"\n",
         "step \"s\": `question` is missing at line 3 column 1"},
        {"[meta]\ntitle = \"T\"\n[[steps]]\nid = \"s\"\nquestion = \"Q\"\n[[steps]]\nid = 2\n",
         "step 2: `id` must be a text (quote the number) at line 7 column 6"},
        {"[meta]\ntitle = \"T\"\n[[steps]]\nid = \"s\"\nquestion = \"Q\"\noutput = { path = \"k\" }\n",
         "step \"s\", output: `file` is missing at line 6 column 10"},
        {option_head + "label = \"A\"\n", "step \"s\", option 1: `id` is missing at line 6 column 1"},
        {option_head + "id = \"a\"\nlabel = \"A\"\n",
         "step \"s\", option \"a\": `image` is missing at line 6 column 1"},
        {option_head + "id = \"a\"\nlabel = \"A\"\nimage = \"\"\nwrites = [ { file = \"f\", value = 1 } ]\n",
         "step \"s\", option \"a\", write 1: `value` must be a text (quote the number) at line 10 "
         "column 34"},
        {option_head + "id = \"a\"\nlabel = \"A\"\nimage = \"\"\nwrites = [ { file = \"f\", value = true } ]\n",
         "step \"s\", option \"a\", write 1: `value` must be a text (quote it) at line 10 column 34"},
        {option_head + "id = \"a\"\nlabel = \"A\"\nimage = \"\"\nwrites = [ { file = \"f\" }, { path = \"p\" } ]\n",
         "step \"s\", option \"a\", write 2: `file` is missing at line 10 column 28"},
        {option_head + "id = \"a\"\nlabel = \"A\"\nimage = \"\"\nwrites = [ { file = \"f\", add = [\"x\", 1] } ]\n",
         "step \"s\", option \"a\", write 1: `add` item 2 must be a text (quote the number) at line 10 "
         "column 38"},
        {option_head + "id = \"a\"\nlabel = \"A\"\nimage = \"\"\nwrites = [ { file = \"f\", remove = \"x\" } ]\n",
         "step \"s\", option \"a\", write 1: `remove` must be a list of texts, not the text \"x\" at "
         "line 10 column 35"},
        {option_head + "id = \"a\"\nlabel = \"A\"\nimage = \"\"\npresets = { s = 2 }\n",
         "step \"s\", option \"a\": `presets.s` must be a text (quote the number) at line 10 column 17"},
        {option_head + "id = \"a\"\nlabel = \"A\"\nimage = \"\"\nshow_if = \"s\"\n",
         "step \"s\", option \"a\": `show_if` must be a table, not the text \"s\" at line 10 column 11"},
        {option_head + "id = \"a\"\nlabel = \"A\"\nimage = \"\"\npreview_still_darken = \"dark\"\n",
         "step \"s\", option \"a\": `preview_still_darken` must be a number, not the text \"dark\" at "
         "line 10 column 24"},
        // Translations: a table of languages, each a table of texts.
        {"[meta]\ntitle = \"T\"\ntranslations = \"de\"\n",
         "meta: `translations` must be a table, not the text \"de\" at line 3 column 16"},
        {"[meta]\ntitle = \"T\"\n[meta.translations]\nde = \"Einrichtung\"\n",
         "meta: `translations.de` must be a table, not the text \"Einrichtung\" at line 4 column 6"},
        {"[meta]\ntitle = \"T\"\n[meta.translations.de]\ntitle = 1\n",
         "meta: `translations.de.title` must be a text (quote the number) at line 4 column 9"},
        {"[meta]\ntitle = \"T\"\n[[steps]]\nid = \"s\"\nquestion = \"Q\"\n"
         "[steps.translations.pt-BR]\nquestion = [\"Q\"]\n",
         "step \"s\": `translations.pt-BR.question` must be a text, not a list at line 7 column 12"},
        {"[meta]\ntitle = \"T\"\n[[steps]]\nid = \"s\"\nquestion = \"Q\"\n"
         "translations = { \"pt BR\" = [] }\n",
         "step \"s\": `translations.\"pt BR\"` must be a table, not a list at line 6 column 28"},
        {option_head + "id = \"a\"\nlabel = \"A\"\nimage = \"\"\n"
                       "translations.de = { label = \"B\", description = true }\n",
         "step \"s\", option \"a\": `translations.de.description` must be a text (quote it) at line "
         "10 column 48"},
    };
    for (const Case& c : cases) {
        const auto wizard = read_wizard_toml(c.text);
        ASSERT_FALSE(wizard.has_value()) << c.text;
        EXPECT_EQ(wizard.error(), c.message) << c.text;
    }
}

TEST(ReadWizardToml, SyntaxErrorsCarryTheReadersReportAndPlace) {
    // The title's string is never closed. Only the position is checked, because the rest of the
    // message is the TOML reader's own text.
    const auto wizard = read_wizard_toml("[meta]\ntitle = \"T\n");
    ASSERT_FALSE(wizard.has_value());
    EXPECT_NE(wizard.error().find(" at line 2 column"), std::string::npos) << wizard.error();

    // A repeated key is reported at the line of the repeat.
    const auto duplicate = read_wizard_toml("[meta]\ntitle = \"A\"\ntitle = \"B\"\n");
    ASSERT_FALSE(duplicate.has_value());
    EXPECT_NE(duplicate.error().find("at line 3 column"), std::string::npos) << duplicate.error();
}

TEST(ReadWizardToml, HostileInputGivesAMessageNotACrash) {
    // 5000 nested arrays must give an error, not exhaust the stack.
    std::string deep = "[meta]\ntitle = \"T\"\nx = ";
    deep += std::string(5000, '[') + std::string(5000, ']') + "\n";
    EXPECT_FALSE(read_wizard_toml(deep).has_value());

    // A title of 1 << 20 = 1048576 characters is read whole.
    std::string huge = "[meta]\ntitle = \"" + std::string(1 << 20, 'x') + "\"\n";
    const auto wizard = read_wizard_toml(huge);
    ASSERT_TRUE(wizard.has_value());
    EXPECT_EQ(wizard->meta.title->size(), 1u << 20);
}

}  // namespace
}  // namespace tunewright
