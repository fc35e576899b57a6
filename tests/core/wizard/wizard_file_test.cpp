#include "core/wizard/wizard_file.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace tunewright {
namespace {

TEST(ReadWizardToml, MetaAloneIsReadableWithDefaults) {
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
    EXPECT_EQ(a.preview_still_darken, 1.0);
    EXPECT_EQ(a.preview_fade_out_ms, 250u);
    EXPECT_EQ(a.preview_fade_in_ms, std::nullopt);
    EXPECT_EQ(a.writes, std::vector<WriteOp>{});
    EXPECT_EQ(a.presets, (std::map<std::string, std::string>{{"other", "b"}}));
    const RawOption& b = step.options[1];
    EXPECT_TRUE(std::isnan(*b.preview_still_darken));
    EXPECT_EQ(b.writes, (std::vector<WriteOp>{{.file = "x.json", .path = "p", .value = "true",
                                               .type = "bool", .add = std::vector<std::string>{"x"},
                                               .remove = std::vector<std::string>{}}}));
    EXPECT_EQ(b.writes->at(0).is_list_edit(), true);
}

TEST(ReadWizardToml, UnreadableFilesNameTheKeyAndThePlace) {
    const std::string option_head =
        "[meta]\ntitle = \"T\"\n[[steps]]\nid = \"s\"\nquestion = \"Q\"\n[[steps.options]]\n";
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"[[steps]]\nid = \"s\"\nquestion = \"Q\"\n", "missing field `meta` at line 1 column 1"},
        {"meta = 3", "invalid type: integer `3`, expected a table for key `meta` at line 1 column 8"},
        {"[meta]\ntitle = 5\n",
         "invalid type: integer `5`, expected a string for key `meta.title` at line 2 column 9"},
        {"[meta]\npreview_fade_in_ms = -1\n",
         "invalid value: integer `-1`, expected an unsigned integer for key "
         "`meta.preview_fade_in_ms` at line 2 column 22"},
        {"[meta]\npreview_fade_out_ms = 0.5\n",
         "invalid type: floating point `0.5`, expected an unsigned integer for key "
         "`meta.preview_fade_out_ms` at line 2 column 23"},
        {"steps = \"none\"\n[meta]\ntitle = \"T\"\n",
         "invalid type: string \"none\", expected an array of tables for key `steps` at line 1 "
         "column 9"},
        {"[meta]\ntitle = \"T\"\n[[steps]]\nid = \"s\"\nquestin = \"Q\"\n",
         "missing field `question` in `steps[0]` at line 3 column 1"},
        {option_head + "id = \"a\"\nlabel = \"A\"\n",
         "missing field `image` in `steps[0].options[0]` at line 6 column 1"},
        {option_head + "id = \"a\"\nlabel = \"A\"\nimage = \"\"\nwrites = [ { file = \"f\", value = true } ]\n",
         "invalid type: boolean `true`, expected a string for key "
         "`steps[0].options[0].writes[0].value` at line 10 column 34"},
        {option_head + "id = \"a\"\nlabel = \"A\"\nimage = \"\"\nwrites = [ { path = \"p\" } ]\n",
         "missing field `file` in `steps[0].options[0].writes[0]` at line 10 column 12"},
        {option_head + "id = \"a\"\nlabel = \"A\"\nimage = \"\"\nwrites = [ { file = \"f\", add = [\"x\", 1] } ]\n",
         "invalid type: integer `1`, expected a string for key "
         "`steps[0].options[0].writes[0].add[1]` at line 10 column 38"},
        {option_head + "id = \"a\"\nlabel = \"A\"\nimage = \"\"\npresets = { s = 2 }\n",
         "invalid type: integer `2`, expected a string for key `steps[0].options[0].presets.s` at "
         "line 10 column 17"},
        {option_head + "id = \"a\"\nlabel = \"A\"\nimage = \"\"\nshow_if = \"s\"\n",
         "invalid type: string \"s\", expected a table for key `steps[0].options[0].show_if` at "
         "line 10 column 11"},
        {option_head + "id = \"a\"\nlabel = \"A\"\nimage = \"\"\npreview_still_darken = \"dark\"\n",
         "invalid type: string \"dark\", expected a number for key "
         "`steps[0].options[0].preview_still_darken` at line 10 column 24"},
    };
    for (const Case& c : cases) {
        const auto wizard = read_wizard_toml(c.text);
        ASSERT_FALSE(wizard.has_value()) << c.text;
        EXPECT_EQ(wizard.error(), c.message) << c.text;
    }
}

TEST(ReadWizardToml, SyntaxErrorsCarryTheReadersReportAndPlace) {
    const auto wizard = read_wizard_toml("[meta]\ntitle = \"T\n");
    ASSERT_FALSE(wizard.has_value());
    EXPECT_NE(wizard.error().find(" at line 2 column"), std::string::npos) << wizard.error();

    const auto duplicate = read_wizard_toml("[meta]\ntitle = \"A\"\ntitle = \"B\"\n");
    ASSERT_FALSE(duplicate.has_value());
    EXPECT_NE(duplicate.error().find("at line 3 column"), std::string::npos) << duplicate.error();
}

TEST(ReadWizardToml, HostileInputGivesAMessageNotACrash) {
    std::string deep = "[meta]\ntitle = \"T\"\nx = ";
    deep += std::string(5000, '[') + std::string(5000, ']') + "\n";
    EXPECT_FALSE(read_wizard_toml(deep).has_value());

    std::string huge = "[meta]\ntitle = \"" + std::string(1 << 20, 'x') + "\"\n";
    const auto wizard = read_wizard_toml(huge);
    ASSERT_TRUE(wizard.has_value());
    EXPECT_EQ(wizard->meta.title->size(), 1u << 20);
}

}  // namespace
}  // namespace tunewright
