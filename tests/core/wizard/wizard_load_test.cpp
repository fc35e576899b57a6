/*
 * Tests how a wizard is found, loaded, checked and normalised. find_wizard_project climbs from the
 * executable's folder and from the working directory looking for wizard.toml. load_wizard stops at
 * the first read or parse failure with one message; otherwise it runs validate_wizard, which
 * returns every broken rule in a fixed order. normalise_wizard then turns the raw record into what
 * the page gets: the output shorthand becomes per-option writes, the title is trimmed and
 * translations are filtered. Exact messages, their order and the serialised JSON are all pinned.
 */
#include "core/wizard/wizard_load.hpp"

#include <gtest/gtest.h>

#include "core/test_support.hpp"

namespace tunewright {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Validates against the registry from load_registry. A file that does not even read gives
// "unreadable", so the comparison in the test still shows a clear difference.
std::vector<std::string> problems(std::string_view text) {
    const auto raw = read_wizard_toml(text);
    EXPECT_TRUE(raw.has_value()) << raw.error();
    return raw ? validate_wizard(*raw, load_registry()) : std::vector<std::string>{"unreadable"};
}

TEST(FindWizardProject, SearchOrderAndTheQuickforgeFolder) {
    TempDir dir;
    const fs::path game = dir / "game";
    fs::create_directories(game / "bin");
    fs::create_directories(dir / "work/deep");
    // The executable sits in game/bin; the working directory is work/deep, two levels below work.
    const Environment env{game / "bin/tunewright", dir / "work/deep"};

    // Neither chain has a wizard.toml yet.
    EXPECT_EQ(find_wizard_project(env), std::nullopt);

    dir.write("work/wizard.toml", "");  // the working directory's chain
    // Found in work, the parent of the working directory, so the search climbs ancestors.
    EXPECT_EQ(find_wizard_project(env), dir / "work");

    dir.write("game/quickforge/wizard.toml", "");  // the executable's chain wins
    EXPECT_EQ(find_wizard_project(env), game / "quickforge");

    dir.write("game/wizard.toml", "");  // the folder itself before its quickforge folder
    EXPECT_EQ(find_wizard_project(env), game);

    fs::create_directories(game / "bin/wizard.toml");  // a folder of that name does not count
    EXPECT_EQ(find_wizard_project(env), game);
}

TEST(FindWizardProject, FindsThePacksWizardFromInsideTheGameFolder) {
    TempDir dir;
    dir.write("portable.txt", "");
    dir.write("quickforge/wizard.toml", "");
    fs::create_directories(dir / "mods");
    // The executable path does not exist, so only the working directory, dir/mods, can lead to dir
    // and its quickforge folder.
    EXPECT_EQ(find_wizard_project({fs::path("/nonexistent/tool"), dir / "mods"}), dir / "quickforge");

    // Eight levels below the executable's folder is out of reach, as for the game folder.
    const fs::path deep = dir / "1/2/3/4/5/6/7/8";
    fs::create_directories(deep);
    // With no working directory, only the executable's chain is searched, and eight levels up is
    // beyond it.
    EXPECT_EQ(find_wizard_project({deep / "tool", std::nullopt}), std::nullopt);
}

TEST(LoadWizard, LoadFailuresStopAtOnceWithOneMessage) {
    TempDir dir;
    // No executable path, so only the working directory is searched.
    const Environment env{std::nullopt, dir.path()};
    EXPECT_EQ(load_wizard(env).error(),
              ErrorList{"Could not find \"wizard.toml\" in the folder containing this program."});

    dir.write("wizard.toml", "[meta]\ntitle = \"Caf\xE9\"\n");  // Latin-1, not UTF-8
    EXPECT_EQ(load_wizard(env).error(),
              ErrorList{"Could not read \"" + (dir / "wizard.toml").string() +
                        "\": stream did not contain valid UTF-8"});

    dir.write("wizard.toml", "[meta]\ntitle = 5\n");
    // Parse errors come back as one message prefixed with "wizard.toml: ".
    EXPECT_EQ(load_wizard(env).error(),
              ErrorList{"wizard.toml: meta: `title` must be a text (quote the number) at line 2 "
                        "column 9"});

    dir.write("wizard.toml", "[meta]\ntitle = \"  \"\n");
    // Once the file reads, every validation problem comes back together: the title is blank after
    // trimming and there are no steps.
    EXPECT_EQ(load_wizard(env).error(),
              (ErrorList{"meta.title is required and must not be empty.",
                         "At least one step is required."}));
}

// Previews are files of the wizard's folder: a symbolic link in it may not lead the page out.
TEST(LoadWizard, RefusesPreviewsThatLeadOutsideTheWizardsFolder) {
    TempDir dir;
    dir.write("outside/x.png", "");
    dir.write("outside/clip.webm", "");
    dir.write("proj/media/x.png", "");
    fs::create_directories(dir / "proj/assets");
    fs::create_symlink(dir / "outside", dir / "proj/assets/outlink");
    fs::create_symlink(dir / "outside/x.png", dir / "proj/assets/outfile.png");
    // A relative link resolved from assets, so it leads to proj/media, inside the folder.
    fs::create_symlink("../media", dir / "proj/assets/inlink");
    // This link goes out of proj and back in. It is accepted, so the check looks at where the link
    // ends, not at each step of the way.
    fs::create_symlink("../../outside/../proj/media", dir / "proj/assets/roundabout");
    // The wizard's folder can itself be reached through a link, and previews inside it must still
    // be judged correctly.
    fs::create_symlink(dir / "proj", dir / "link-to-proj");

    struct Case {
        const char* name;
        const char* folder;  // where the search starts, below the temporary folder
        std::string image;
        std::string still;   // preview_still_from, "" for none
        std::vector<std::string> errors;
    };
    const std::string outside = " leads outside the wizard's folder (through a symbolic link); put "
                                "the file itself in the wizard's folder.";
    // The third case's still source starts with a space; the message quotes it trimmed,
    // "assets/outlink/clip.webm". The last case shows that a file that does not exist is not
    // reported here.
    const Case cases[] = {
        {"a link to a folder outside", "proj", "assets/outlink/x.png", "",
         {"Step \"s\", option \"a\": image \"assets/outlink/x.png\"" + outside}},
        {"a link to a file outside", "proj", "assets/outfile.png", "",
         {"Step \"s\", option \"a\": image \"assets/outfile.png\"" + outside}},
        {"a still's clip through a link, and the image too", "proj", "assets/outlink/x.png",
         " assets/outlink/clip.webm",
         {"Step \"s\", option \"a\": image \"assets/outlink/x.png\"" + outside,
          "Step \"s\", option \"a\": preview_still_from \"assets/outlink/clip.webm\"" + outside}},
        {"the wizard reached through a link, the preview through another", "link-to-proj",
         "assets/outfile.png", "", {"Step \"s\", option \"a\": image \"assets/outfile.png\"" + outside}},
        {"a link that stays inside", "proj", "assets/inlink/x.png", "", {}},
        {"a link out and back in", "proj", "assets/roundabout/x.png", "", {}},
        {"the wizard reached through a link", "link-to-proj", "media/x.png", "assets/inlink/x.png", {}},
        {"a plain file", "proj", "media/x.png", "", {}},
        {"a missing file", "proj", "media/gone.png", "media/gone.webm", {}},
    };
    for (const Case& c : cases) {
        // dump() gives a quoted TOML string, escapes included.
        const std::string still =
            c.still.empty() ? "" : "preview_still_from = " + Json(c.still).dump() + "\n";
        // One step "s" with option "a", which carries the case's image and still line, and option
        // "b" with defaults.
        dir.write("proj/wizard.toml", testing::wizard_toml("T", {{"s", {{"a", c.image, still}, {"b"}}}}));
        const auto wizard = load_wizard({std::nullopt, dir / c.folder});
        // A case loads only when it expects no errors; otherwise the exact list must come back.
        if (wizard) {
            EXPECT_TRUE(c.errors.empty()) << c.name << " loaded";
        } else {
            EXPECT_EQ(wizard.error(), c.errors) << c.name;
        }
    }
}

TEST(ValidateWizard, AValidFileHasNoProblems) {
    EXPECT_EQ(problems(testing::wizard_toml("Setup", {{"s", {{"a"}, {"b"}}}})), std::vector<std::string>{});
}

TEST(ValidateWizard, ReportsEveryRuleWithItsExactMessage) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> errors;
    };
    // A title that passes, so each case shows only the problems it sets up.
    const std::string head = "[meta]\ntitle = \"T\"\n";
    // Two options with writes, for steps that are not about the write rules.
    const std::string ab =
        "[[steps.options]]\nid = \"a\"\nlabel = \"A\"\nimage = \"\"\n"
        "writes = [{ file = \"x.json\", path = \"k\", value = \"1\" }]\n"
        "[[steps.options]]\nid = \"b\"\nlabel = \"B\"\nimage = \"\"\n"
        "writes = [{ file = \"x.json\", path = \"k\", value = \"2\" }]\n";
    // A step header with no options; callers append options or the shared pair.
    const auto step = [](const std::string& id) {
        return "[[steps]]\nid = \"" + id + "\"\nquestion = \"Q\"\n";
    };
    // An option with label and an empty image, plus whatever extra lines the case needs.
    const auto option = [](const std::string& id, const std::string& rest) {
        return "[[steps.options]]\nid = \"" + id + "\"\nlabel = \"L\"\nimage = \"\"\n" + rest + "\n";
    };
    // One valid write, so an option is not refused for lacking writes.
    const std::string write = "writes = [{ file = \"x.json\", path = \"k\", value = \"v\" }]\n";
    // Three steps with the same id give two messages, one for each repeat. writes = [] counts as
    // no writes when output is set. A key path may have 126 parts, not 127. "/x.json" breaks three
    // rules at once, and "String" is refused because only lower case passes. A backslashed
    // mod_config path still counts as that mod's file, and the message shows it as written. An
    // empty image passes, but an empty still source does not. A still source is trimmed, including
    // the no-break space, before it is checked.
    const Case cases[] = {
        {"blank title", "[meta]\ntitle = \"\\t \"\n" + step("s") + ab,
         {"meta.title is required and must not be empty."}},
        {"no title and no steps", "[meta]\n",
         {"meta.title is required and must not be empty.", "At least one step is required."}},
        {"duplicate step ids", head + step("s") + ab + step("s") + ab + step("s") + ab,
         {"Step id \"s\" is duplicated.", "Step id \"s\" is duplicated."}},
        {"duplicate option ids", head + step("s") + ab + option("a", write),
         {"Step \"s\": option id \"a\" is duplicated."}},
        {"one option, no writes", head + step("s") + option("a", ""),
         {"Step \"s\": at least two options are required.",
          "Step \"s\": must use step-level output or per-option writes on every option."}},
        {"no options at all", head + step("s"), {"Step \"s\": at least two options are required."}},
        {"writes on some options", head + step("s") + option("a", write) + option("b", "writes = []"),
         {"Step \"s\": must use step-level output or per-option writes on every option."}},
        {"output and writes", head + step("s") + "output = { file = \"x.json\", path = \"k\" }\n" + ab,
         {"Step \"s\": uses step-level output and per-option writes; only one is allowed."}},
        {"output with empty writes passes",
         head + step("s") + "output = { file = \"x.json\", path = \"k\" }\n" +
             option("a", "writes = []") + option("b", ""),
         {}},
        {"unsafe output file",
         head + step("s") + "output = { file = \"../x.json\", path = \"\" }\n" + option("a", "") +
             option("b", ""),
         {"Step \"s\": output.file \"../x.json\" must be a relative path."}},
        {"key paths deeper than the writer takes",
         head + step("s") + "output = { file = \"x.json\", path = \"" + testing::dotted_path(127) +
             "\" }\n" + option("a", "") + option("b", "") + step("t") +
             option("a", "writes = [{ file = \"y.json\", path = \"" + testing::dotted_path(5000) +
                             "\", value = \"1\" }]") +
             option("b", "writes = [{ file = \"y.json\", path = \"" + testing::dotted_path(126) +
                             "\", value = \"1\" }]"),
         {"Step \"s\": output.path has 127 parts; at most 126 are allowed.",
          "Step \"t\", option \"a\": writes path for \"y.json\" has 5000 parts; at most 126 are "
          "allowed."}},
        {"write rules in order",
         head + step("s") +
             option("a", "writes = [{ file = \"/x.json\" }, { file = \"y.json\", add = [\"q\"] },"
                         " { file = \"z.json\", path = \"k\", value = \"1\", type = \"String\" }]") +
             option("b", write),
         {"Step \"s\", option \"a\": writes file \"/x.json\" must be a relative path.",
          "Step \"s\", option \"a\": writes entry for \"/x.json\" must set a path.",
          "Step \"s\", option \"a\": writes entry for \"/x.json\" must set a value (or add/remove).",
          "Step \"s\", option \"a\": writes entry for \"y.json\" must set a path.",
          "Step \"s\", option \"a\": writes type \"String\" must be string, number, or bool."}},
        {"accepted write types",
         head + step("s") +
             option("a", "writes = [{ file = \"x.json\", path = \"k\", value = \"1\", type = \"string\" },"
                         " { file = \"x.json\", path = \"k\", value = \"1\", type = \"number\" },"
                         " { file = \"x.json\", path = \"k\", remove = [] }]") +
             option("b", "writes = [{ file = \"x.json\", path = \"k\", value = \"true\", type = \"bool\" }]"),
         {}},
        {"a key of another mod",
         head + step("s") +
             option("a", "writes = [{ file = \"mod_config\\\\kvtr_cheats.json\", path = \"storage.hud_scale\", value = \"x\" }]") +
             option("b", "writes = [{ file = \"mod_config/kvtr_better_hud.json\", path = \"storage.hud_scale\", value = \"x\" },"
                         " { file = \"mod_config/kvtr_better_hud.json\", path = \"my_own_key\", value = \"x\" },"
                         " { file = \"mod_config/kvtr_cheats.json\", path = \"storage.\", value = \"x\" }]"),
         {"Step \"s\", option \"a\": wizard.toml writes \"hud_scale\" to mod_config\\kvtr_cheats.json, "
          "but that option belongs to: kvtr_better_hud"}},
        {"descriptions",
         head + step("s") + option("a", write + "description = \" padded\"") +
             option("b", write + "description = \" \"") + option("c", write + "description = \"Fine.\""),
         {"Step \"s\", option \"a\": description must be non-empty with no leading or trailing whitespace.",
          "Step \"s\", option \"b\": description must be non-empty with no leading or trailing whitespace."}},
        {"images and still sources",
         head + step("s") +
             "[[steps.options]]\nid = \"a\"\nlabel = \"A\"\nimage = \"C:/pic.png\"\n"
             "preview_still_from = \"\"\n" + write +
             "[[steps.options]]\nid = \"b\"\nlabel = \"B\"\nimage = \"media/../pic.png\"\n"
             "preview_still_from = \"clips/b.webm\"\n" + write +
             "[[steps.options]]\nid = \"c\"\nlabel = \"C\"\nimage = \"\\\\pic.png\"\n"
             "preview_still_from = \"/b.webm\"\n" + write +
             "[[steps.options]]\nid = \"d\"\nlabel = \"D\"\nimage = \"media/pic.png\"\n" + write +
             // The page trims a still's source: what is left must be relative too.
             "[[steps.options]]\nid = \"e\"\nlabel = \"E\"\nimage = \"\"\n"
             "preview_still_from = \" /b.webm\"\n" + write +
             "[[steps.options]]\nid = \"f\"\nlabel = \"F\"\nimage = \"\"\n"
             "preview_still_from = \"\u00A0../b.webm \"\n" + write +
             "[[steps.options]]\nid = \"g\"\nlabel = \"G\"\nimage = \"\"\n"
             "preview_still_from = \" clips/g.webm \"\n" + write,
         {"Step \"s\", option \"a\": image \"C:/pic.png\" must be a relative path.",
          "Step \"s\", option \"a\": preview_still_from \"\" must be a non-empty relative path.",
          "Step \"s\", option \"b\": image \"media/../pic.png\" must be a relative path.",
          "Step \"s\", option \"c\": image \"\\pic.png\" must be a relative path.",
          "Step \"s\", option \"c\": preview_still_from \"/b.webm\" must be a non-empty relative path.",
          "Step \"s\", option \"e\": preview_still_from \" /b.webm\" must be a non-empty relative path.",
          "Step \"s\", option \"f\": preview_still_from \"\u00A0../b.webm \" must be a non-empty relative path."}},
        {"presets to unknown steps and options",
         head + step("s") + option("a", write + "presets = { t = \"b\", nosuch = \"a\" }") +
             option("b", write + "presets = { t = \"zz\" }") + step("t") + ab,
         {"Step \"s\", option \"a\": presets references unknown step \"nosuch\".",
          "Step \"s\", option \"b\": presets references unknown option \"zz\" in step \"t\"."}},
        {"preset chains",
         head + step("s") + option("a", write + "presets = { t = \"b\" }") + option("b", write) +
             step("t") + option("a", write + "presets = {}") + option("b", write + "presets = { u = \"a\" }") +
             option("c", write) + step("u") + ab,
         {"Step \"t\", option \"a\": preset chains are not allowed.",
          "Step \"t\", option \"b\": preset chains are not allowed."}},
        {"conditions after the options, step last",
         head + step("s") + "show_if = { nosuch = \"a\" }\n" +
             option("a", write + "show_if = { s = 3 }") + option("b", write + "show_if = { t = [\"x\", \"y\"] }") +
             step("t") + ab,
         {"Step \"s\", option \"a\": show_if for step \"s\" must be a string or array of strings",
          "Step \"s\", option \"b\": show_if references unknown option \"x\" in step \"t\".",
          "Step \"s\", option \"b\": show_if references unknown option \"y\" in step \"t\".",
          "Step \"s\": show_if references unknown step \"nosuch\"."}},
    };
    // In "preset chains", t.a has only an empty presets table and is still refused, because step t
    // is itself the target of s.a's preset. In the last case the options' show_if messages come
    // before the step's own.
    for (const Case& c : cases) {
        EXPECT_EQ(problems(c.text), c.errors) << c.name;
    }
}

TEST(ValidateWizard, NeverStopsEarly) {
    // Rules of every kind broken at once come back together, in rule order.
    const std::string text = R"(
[meta]
title = ""
[[steps]]
id = "s"
question = "Q"
[[steps.options]]
id = "a"
label = "A"
image = "/a.png"
[[steps]]
id = "s"
question = "Q"
)";
    // The rules run in order: title, duplicate ids, then each step in turn. The second "s" has no
    // options, so it only fails the count rule; the rule about writes on every option has no
    // option to check.
    EXPECT_EQ(problems(text),
              (std::vector<std::string>{
                  "meta.title is required and must not be empty.", "Step id \"s\" is duplicated.",
                  "Step \"s\": at least two options are required.",
                  "Step \"s\": must use step-level output or per-option writes on every option.",
                  "Step \"s\", option \"a\": image \"/a.png\" must be a relative path.",
                  "Step \"s\": at least two options are required."}));
}

TEST(NormaliseWizard, ExpandsTheShorthandAndFillsTheRecord) {
    TempDir dir;
    dir.write("quickforge/wizard.toml", R"(
[meta]
title = "  Setup  "
preview_letterbox_step_id = "s"

[[steps]]
id = "s"
question = "Q?"
output = { file = "mod_config/kvtr_skip_startup.json", path = "startup_screens" }
[[steps.options]]
id = "Light"
label = "Light"
image = "a.jpg"
writes = []
preview_still_darken = nan
presets = { t = "y" }
[[steps.options]]
id = "None"
label = "None"
description = "Skip all."
badge = "Fast"
image = ""
preview_fade_in_ms = 0
preview_still_from = "clips/n.webm"
preview_still_darken = 2

[[steps]]
id = "t"
question = "T?"
show_if = { s = ["None"] }
[[steps.options]]
id = "x"
label = "X"
image = ""
show_if = {}
writes = [{ file = "mods.json", path = "enabled_mods", add = ["kvtr_cheats"] }]
[[steps.options]]
id = "y"
label = "Y"
image = ""
writes = [{ file = "a.json", path = "k", value = "1", type = "number" }]
)");
    // Found through the quickforge folder below the working directory.
    const auto wizard = load_wizard({std::nullopt, dir.path()});
    ASSERT_TRUE(wizard.has_value()) << wizard.error().front();
    EXPECT_EQ(wizard->project_dir, dir / "quickforge");
    // The output shorthand becomes one write per option, with the option's id as its value.
    // Light's writes = [] still gets that write. The title is trimmed, meta's fades become 500,
    // and NaN darken comes out null while 2 comes out 2.0. An option's show_if = {} stays {},
    // where an absent one is null.
    EXPECT_EQ(
        to_compact(to_ordered_json(*wizard)),
        "{\"meta\":{\"title\":\"Setup\",\"preview_fade_in_ms\":500,\"preview_fade_out_ms\":500,"
        "\"preview_letterbox_step_id\":\"s\",\"preview_letterbox_option_id\":null},"
        "\"project_dir\":" + Json((dir / "quickforge").string()).dump() + ",\"steps\":["
        "{\"id\":\"s\",\"question\":\"Q?\",\"options\":["
        "{\"id\":\"Light\",\"label\":\"Light\",\"description\":null,\"badge\":null,\"image\":\"a.jpg\","
        "\"preview_fade_in_ms\":null,\"preview_fade_out_ms\":null,\"preview_still_from\":null,"
        "\"preview_still_darken\":null,\"writes\":[{\"file\":\"mod_config/kvtr_skip_startup.json\","
        "\"path\":\"startup_screens\",\"value\":\"Light\"}],\"presets\":{\"t\":\"y\"},\"show_if\":null},"
        "{\"id\":\"None\",\"label\":\"None\",\"description\":\"Skip all.\",\"badge\":\"Fast\",\"image\":\"\","
        "\"preview_fade_in_ms\":0,\"preview_fade_out_ms\":null,\"preview_still_from\":\"clips/n.webm\","
        "\"preview_still_darken\":2.0,\"writes\":[{\"file\":\"mod_config/kvtr_skip_startup.json\","
        "\"path\":\"startup_screens\",\"value\":\"None\"}],\"presets\":null,\"show_if\":null}],"
        "\"show_if\":null},"
        "{\"id\":\"t\",\"question\":\"T?\",\"options\":["
        "{\"id\":\"x\",\"label\":\"X\",\"description\":null,\"badge\":null,\"image\":\"\","
        "\"preview_fade_in_ms\":null,\"preview_fade_out_ms\":null,\"preview_still_from\":null,"
        "\"preview_still_darken\":null,\"writes\":[{\"file\":\"mods.json\",\"path\":\"enabled_mods\","
        "\"add\":[\"kvtr_cheats\"]}],\"presets\":null,\"show_if\":{}},"
        "{\"id\":\"y\",\"label\":\"Y\",\"description\":null,\"badge\":null,\"image\":\"\","
        "\"preview_fade_in_ms\":null,\"preview_fade_out_ms\":null,\"preview_still_from\":null,"
        "\"preview_still_darken\":null,\"writes\":[{\"file\":\"a.json\",\"path\":\"k\",\"value\":\"1\","
        "\"type\":\"number\"}],\"presets\":null,\"show_if\":null}],"
        "\"show_if\":{\"s\":[\"None\"]}}]}");
}

TEST(NormaliseWizard, ShorthandWriteComesAfterTheOptionsOwnWrites) {
    // Validation refuses both on one step, but normalisation keeps the documented order.
    RawWizard raw;
    raw.meta.title = "T";
    // Step output and an option's own writes are both set, which validation refuses;
    // normalise_wizard is called directly to see the order it gives.
    raw.steps.push_back(RawStep{.id = "s", .question = "Q", .options = {}, .output = OutputSugar{"f.json", "p"}});
    RawOption option;
    option.id = "o";
    option.writes = std::vector<WriteOp>{{.file = "own.json", .path = "k", .value = "v"}};
    raw.steps[0].options.push_back(option);
    const Wizard wizard = normalise_wizard(raw, "/p");
    // The option's own write comes first, then the shorthand, with value "o", the option's id.
    EXPECT_EQ(wizard.steps[0].options[0].writes,
              (std::vector<WriteOp>{{.file = "own.json", .path = "k", .value = "v"},
                                    {.file = "f.json", .path = "p", .value = "o"}}));
}

// The page gets each thing's translations beside its English texts, only the texts the thing has
// (the title trimmed like the English one); a thing without them is sent as before.
TEST(NormaliseWizard, TranslationsGoBesideTheEnglishTexts) {
    const auto raw = read_wizard_toml(R"(
[meta]
title = "Setup"
translations.de = { title = "  Einrichtung  " }
translations.fr = { subtitle = "no such text" }

[[steps]]
id = "s"
question = "Q?"
output = { file = "a.json", path = "k" }
[steps.translations.pt-BR]
question = "P?"
description = "a step has no description"

[[steps.options]]
id = "a"
label = "A"
description = "Ay."
image = ""
translations = { de = { label = "Ä", description = "Äh." }, pl = { label = "Ą" } }

[[steps.options]]
id = "b"
label = "B"
image = ""
translations.de = { label = "Be", description = "the option has none in English" }

[[steps]]
id = "t"
question = "T?"
output = { file = "a.json", path = "t" }
[[steps.options]]
id = "x"
label = "X"
image = ""
[[steps.options]]
id = "y"
label = "Y"
image = ""
)");
    ASSERT_TRUE(raw.has_value()) << raw.error();
    // Validation passes even though the translations hold texts the English does not have.
    ASSERT_EQ(validate_wizard(*raw, load_registry()), std::vector<std::string>{});
    const OrderedJson json = to_ordered_json(normalise_wizard(*raw, "/p"));
    // de's title is trimmed to "Einrichtung". fr holds only "subtitle", which the wizard has no
    // text for, so it is dropped entirely.
    EXPECT_EQ(to_compact(json["meta"]),
              "{\"title\":\"Setup\",\"preview_fade_in_ms\":500,\"preview_fade_out_ms\":500,"
              "\"preview_letterbox_step_id\":null,\"preview_letterbox_option_id\":null,"
              "\"translations\":{\"de\":{\"title\":\"Einrichtung\"}}}");
    const OrderedJson& step = json["steps"][0];
    // A step has no description, so the pt-BR description is dropped and only the question stays.
    EXPECT_EQ(to_compact(step["translations"]), "{\"pt-BR\":{\"question\":\"P?\"}}");
    EXPECT_EQ(to_compact(step["options"][0]["translations"]),
              "{\"de\":{\"description\":\"Äh.\",\"label\":\"Ä\"},\"pl\":{\"label\":\"Ą\"}}");
    // Option b has no English description, so its German one is dropped; reading kept it.
    EXPECT_EQ(to_compact(step["options"][1]["translations"]), "{\"de\":{\"label\":\"Be\"}}");
    // The key follows the English ones, and a thing without translations has no such key.
    std::vector<std::string> keys;
    // OrderedJson keeps insertion order, so the keys are read in the order the page receives them.
    for (const auto& [key, value] : step.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "question", "options", "show_if", "translations"}));
    // The second step and its options have no translations, so the key is left out, not sent
    // empty.
    EXPECT_FALSE(json["steps"][1].contains("translations"));
    EXPECT_FALSE(json["steps"][1]["options"][0].contains("translations"));
}

}  // namespace
}  // namespace tunewright
