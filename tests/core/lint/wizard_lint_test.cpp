/*
 * Runs the wizard checker against temporary game folders and compares its findings, one per line,
 * with exact expected tables. Pack builds each folder around a wizard text and an optional key
 * catalogue, and adds the preview files and write targets whose flaws the fixtures point at.
 * lines_of and line_of turn findings and expectations into the same text, so a mismatch shows as a
 * readable difference. kCases drives most fixtures, and further tests cover language tags,
 * overriding writes, load failures, checking without a game folder, links out of the wizard's
 * folder, the bounded search for cards that can all be hidden, and the lint_wizard command's JSON
 * reply.
 */
#include "core/lint/wizard_lint.hpp"

#include <system_error>

#include <gtest/gtest.h>

#include "core/commands.hpp"
#include "core/test_support.hpp"
#include "core/lint/translation_checks.hpp"
#include "core/lint/wizard_visibility.hpp"

namespace tunewright {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::TempDir;

// Fixture root: wizard texts sit under wizards/, catalogues under catalogues/ and preview files
// under media/.
const fs::path kFixtures = LINT_FIXTURES_DIR;

// A game folder with the pack's wizard (and key catalogue, when given) in quickforge/, and the
// preview files the fixtures name: a picture, a clip, a text file, a folder named like a picture,
// a link to itself named like a picture, three of the four pictures of step hud_scale, and every
// file of fixtures/media in assets/media/; the demo's installed mods, a text file notes.txt and a
// game's own settings file settings/game.json.
class Pack {
public:
    // Each file placed here is something a case reports on, so adding or removing one changes the
    // expected findings. portable.txt is the write the targets case calls the game folder's
    // marker, and the missing hud_modern_expanded.jpg is the one picture the hud_scale case
    // reports.
    explicit Pack(std::string_view wizard_text, std::optional<std::string> catalogue_text = {}) {
        game_.write("portable.txt", "");
        game_.write("quickforge/wizard.toml", wizard_text);
        // Without catalogue text no keybind_actions.json exists, so cases with a nullptr catalogue
        // lint a folder that has none.
        if (catalogue_text) {
            game_.write("quickforge/keybind_actions.json", *catalogue_text);
        }
        // One JPEG's bytes serve every picture name. card.jpg is the image many fixtures name, and
        // PreviewsThatLeadOutsideTheWizardsFolder later swaps it for a link.
        const std::string picture = read_bytes(kFixtures / "media/picture.jpg");
        for (const char* file : {"card.jpg", "hud_vanilla_original.jpg", "hud_modern_original.jpg",
                                 "hud_vanilla_expanded.jpg"}) {
            game_.write(std::string("quickforge/assets/") + file, picture);
        }
        game_.write("quickforge/assets/CLIP.WEBM", read_bytes(kFixtures / "media/vp9.webm"));
        game_.write("quickforge/assets/notes.txt", "");
        // Every media fixture is placed under assets/media, where media.toml points its previews.
        fs::copy(kFixtures / "media", game_ / "quickforge/assets/media");
        // The copied mods/ is a directory, which is why the targets case's write to "mods" fails
        // with "Is a directory".
        fs::copy(fs::path(DEMO_GAME_DIR) / "mods", game_ / "mods");
        // Text that is not JSON: a write into it fails to parse, and a write beneath it fails
        // because it is not a folder.
        game_.write("notes.txt", "Notes, not JSON.\n");
        // "quality" holds text here, and the list_on_text case edits it as a list.
        game_.write("settings/game.json", R"({"quality": "high", "tags": ["hud"]})");
        // A folder named like a picture, which the previews case reports as not a file.
        fs::create_directories(game_ / "quickforge/assets/folder.png");
        // The relative target is the link's own name, so any lookup through it fails with the
        // system's message for too many link levels, the text kLoop holds.
        fs::create_symlink("loop.jpg", game_ / "quickforge/assets/loop.jpg");
    }

    // The game folder goes in as the working directory, which
    // PreviewsThatLeadOutsideTheWizardsFolder reads back from env().
    Environment env() const { return Environment{std::nullopt, game_.path()}; }
    const fs::path& folder() const { return game_.path(); }
    // Findings carry these exact paths, which lines_of compares against to label the file.
    fs::path wizard() const { return game_ / "quickforge/wizard.toml"; }
    fs::path catalogue() const { return game_ / "quickforge/keybind_actions.json"; }

private:
    TempDir game_;
};

// Fixture bytes are read as they are, so wizard texts keep their line layout and the places in the
// tables match.
std::string fixture(const std::string& name) {
    return read_bytes(kFixtures / name);
}

// One finding on one line, so that a table of them compares with a readable difference.
std::string line_of(LintSeverity severity, const std::string& file, const char* step,
                    const char* option, TextPosition place, const std::string& message) {
    // Renders as "severity file step/option line:column message", with "-" for a missing step or
    // option. For example, the first previews case becomes "error wizard look/missing 13:1 Step
    // \"look\", ...", and a finding with no place prints 0:0.
    return std::string(severity == LintSeverity::error ? "error" : "warning") + " " + file + " " +
           (step != nullptr ? step : "-") + "/" + (option != nullptr ? option : "-") + " " +
           std::to_string(place.line) + ":" + std::to_string(place.column) + " " + message;
}

std::vector<std::string> lines_of(const std::vector<LintFinding>& findings, const Pack& pack) {
    std::vector<std::string> lines;
    for (const LintFinding& finding : findings) {
        // Findings in the wizard or the catalogue are labelled by role. Any other file keeps its
        // full path, so it never matches an expected line, which always names one of the two.
        const std::string file = finding.file == pack.wizard()      ? "wizard"
                                 : finding.file == pack.catalogue() ? "catalogue"
                                                                    : finding.file.string();
        lines.push_back(line_of(finding.severity, file,
                                finding.step ? finding.step->c_str() : nullptr,
                                finding.option ? finding.option->c_str() : nullptr, finding.place,
                                finding.message));
    }
    return lines;
}

// Short names keep the rows of kCases within a readable width.
constexpr LintSeverity E = LintSeverity::error;
constexpr LintSeverity W = LintSeverity::warning;

// One expected finding without its file. EachFixtureGivesExactlyItsFindings fills the file in from
// whether the case has a catalogue.
struct Expected {
    LintSeverity severity;
    const char* step;  // nullptr: none
    const char* option;
    TextPosition place;  // {0, 0}: no place
    std::string message;
};

// A message with the game folder's path where it says <game>.
std::string in_game_folder(std::string message, const Pack& pack) {
    // Replaces every "<game>", six characters long, with the Pack's folder, so "<game>/mods: Is a
    // directory" matches the error for that temporary folder. The search resumes at the start of
    // the inserted path.
    for (std::size_t at = message.find("<game>"); at != std::string::npos;
         at = message.find("<game>", at)) {
        message.replace(at, 6, pack.folder().string());
    }
    return message;
}

// A wizard fixture, an optional catalogue fixture, and the findings the pair must give, in order.
struct Case {
    const char* wizard;     // under wizards/
    const char* catalogue;  // under catalogues/, or nullptr for a game folder without one
    std::vector<Expected> findings;
};

// The shared message parts below are joined into the expectations exactly as written, spaces and
// punctuation included, so editing one changes every case that uses it.
const std::string kFov = "\"camera_fov\" in mod_config/kvtr_better_first_person.json";
// The tail of an overridden-write warning for camera_fov, joined after the step and option prefix.
const std::string kOverridden =
    ": writes \"camera_fov\" to mod_config/kvtr_better_first_person.json, but step \"fov\" comes "
    "later, is shown whenever this option is chosen, and every option of it writes that key too, "
    "so this write never lasts.";

// What the system says of a link that leads back to itself.
const std::string kLoop = std::make_error_code(std::errc::too_many_symbolic_link_levels).message();

// kBlack ends a finding on a file the card cannot show. kNotPlayed follows the codec name of a
// clip the window does not play.
const std::string kBlack = ", so the card's preview stays black.";
const std::string kNotPlayed =
    " video, which the window does not play (it plays V_VP8, V_VP9 and V_THEORA), so the card's "
    "preview stays black; encode it as VP9.";

// Leads into the quoted error the Save would meet in the game folder. The case follows it with
// that error, with <game> standing for the folder, and a closing quote.
const std::string kFailsThere = "; a Save with this card fails there: \"";
// Ends a finding on a write to one of the program's own files that a Save would succeed in
// changing.
const std::string kOwnChanged = ": the Save would change it rather than a setting of the game.";

// Joins a misspelt key to its advice, which is either the nearest key or the list of keys taken.
const std::string kIgnored = ", so the wizard is read as if it were not there; ";
// Lead-in to the advice for a step output that writes text to a number option; the case appends
// the write to give each option.
const std::string kOutputNumber =
    "; a step's output writes each option's id as text, so in place of the output give each "
    "option of the step a write of its own, here ";

// The ending of the warning on two cards with identical writes.
const std::string kSameWrites = " writes, so choosing between them changes nothing.";

// Within a case, the order is the order lint_wizard reports, since the test compares whole lists.
// A case with a catalogue labels every expected finding "catalogue", so clean.toml must contribute
// none there, just as it gives none on its own. Places such as {13, 1} are line and column in the
// fixture's text, and {0, 0} marks a finding without a place.
const Case kCases[] = {
    {"clean.toml", nullptr, {}},
    {"all_covered.toml", nullptr, {}},
    {"previews.toml", nullptr, {
        {E, "look", "missing", {13, 1}, "Step \"look\", option \"missing\": image \"assets/missing.jpg\" does not exist in the wizard's folder."},
        {E, "look", "folder", {18, 1}, "Step \"look\", option \"folder\": image \"assets/folder.png\" is not a file."},
        {E, "look", "text", {23, 1}, "Step \"look\", option \"text\": image \"assets/notes.txt\" is neither a picture nor a clip the page can show (pictures: .png, .jpg, .jpeg, .gif, .webp, .bmp and .svg; clips: .webm)."},
        {E, "look", "still_picture", {29, 1}, "Step \"look\", option \"still_picture\": preview_still_from \"assets/card.jpg\" is not a .webm clip, so the card shows no preview."},
        {W, "look", "still_missing", {34, 1}, "Step \"look\", option \"still_missing\": image \"assets/card.jpg\" is not shown, because preview_still_from takes its place."},
        {E, "look", "still_missing", {35, 1}, "Step \"look\", option \"still_missing\": preview_still_from \"assets/gone.webm\" does not exist in the wizard's folder."},
        {E, "look", "loop", {40, 1}, "Step \"look\", option \"loop\": image \"assets/loop.jpg\" could not be looked up in the wizard's folder: " + kLoop + "."},
    }},
    // Previews judged by their bytes: the codecs the window plays, pictures of each kind, and
    // files whose names promise another kind (a raster picture the window still shows).
    {"media.toml", nullptr, {
        {E, "clips", "av1", {29, 1}, "Step \"clips\", option \"av1\": image \"assets/media/av1.webm\" holds V_AV1" + kNotPlayed},
        {E, "clips", "h264", {34, 1}, "Step \"clips\", option \"h264\": image \"assets/media/h264.webm\" holds V_MPEG4/ISO/AVC" + kNotPlayed},
        {E, "clips", "picture", {39, 1}, "Step \"clips\", option \"picture\": image \"assets/media/png-named.webm\" holds a PNG picture, not a WebM clip" + kBlack},
        {E, "clips", "text", {44, 1}, "Step \"clips\", option \"text\": image \"assets/media/text.webm\" is not a WebM clip (it has no WebM header)" + kBlack},
        {E, "pictures", "empty", {84, 1}, "Step \"pictures\", option \"empty\": image \"assets/media/empty.png\" is an empty file" + kBlack},
        {E, "pictures", "text", {89, 1}, "Step \"pictures\", option \"text\": image \"assets/media/text.png\" is not a picture (its bytes are no PNG, JPEG, GIF, WebP, BMP or SVG)" + kBlack},
        {W, "pictures", "png_as_jpeg", {94, 1}, "Step \"pictures\", option \"png_as_jpeg\": image \"assets/media/png-named.jpg\" holds a PNG picture, not the JPEG its name says; the window shows it, since it reads pictures by their bytes, but other programs may not: rename it to end in .png."},
        {E, "pictures", "svg_as_png", {99, 1}, "Step \"pictures\", option \"svg_as_png\": image \"assets/media/svg-named.png\" holds an SVG picture, not the PNG its name says, so the card's preview stays black; rename it to end in .svg."},
        {E, "pictures", "png_as_svg", {104, 1}, "Step \"pictures\", option \"png_as_svg\": image \"assets/media/png-named.svg\" holds a PNG picture, not the SVG its name says, so the card's preview stays black; rename it to end in .png."},
        {E, "pictures", "clip", {109, 1}, "Step \"pictures\", option \"clip\": image \"assets/media/vp9-named.png\" holds a clip, not a picture" + kBlack},
        {E, "stills", "h264", {126, 1}, "Step \"stills\", option \"h264\": preview_still_from \"assets/media/h264.webm\" holds V_MPEG4/ISO/AVC" + kNotPlayed},
        {E, "stills", "picture", {132, 1}, "Step \"stills\", option \"picture\": preview_still_from \"assets/media/png-named.webm\" holds a PNG picture, not a WebM clip" + kBlack},
    }},
    // Where writes land, and what the Save answers in the game folder when it fails there.
    {"targets.toml", nullptr, {
        {E, "target", "backslash_settings", {20, 11}, "Step \"target\", option \"backslash_settings\": file \"mod_config\\kvtr_better_hud.json\" has a backslash, which names one file of that whole name in the game folder, while the reset takes it for the settings of mod \"kvtr_better_hud\"; write \"mod_config/kvtr_better_hud.json\"."},
        {E, "target", "backslash_plain", {26, 11}, "Step \"target\", option \"backslash_plain\": file \"settings\\display.json\" has a backslash, which names one file of that whole name in the game folder, not a file in a folder; write \"settings/display.json\"."},
        {E, "target", "folder", {32, 11}, "Step \"target\", option \"folder\": writes \"mods\"" + kFailsThere + "<game>/mods: Is a directory\"."},
        {E, "target", "slash_new", {38, 11}, "Step \"target\", option \"slash_new\": file \"newdir/\" ends in \"/\", as a folder's name does, but the Save writes a file named \"newdir\"; name the file without the \"/\"."},
        {E, "target", "slash_file", {44, 11}, "Step \"target\", option \"slash_file\": file \"graphics.json/\" ends in \"/\", as a folder's name does, but the Save writes a file named \"graphics.json\"; name the file without the \"/\"."},
        {E, "target", "slash_folder", {50, 11}, "Step \"target\", option \"slash_folder\": file \"mods/\" ends in \"/\", as a folder's name does" + kFailsThere + "<game>/mods/: Is a directory\"."},
        {E, "target", "through_file", {56, 11}, "Step \"target\", option \"through_file\": writes \"notes.txt/inner.json\"" + kFailsThere + "<game>/notes.txt/inner.json: Not a directory\"."},
        {E, "target", "not_json", {62, 11}, "Step \"target\", option \"not_json\": writes \"notes.txt\"" + kFailsThere + "<game>/notes.txt: expected value at line 1 column 1\"."},
        {E, "target", "marker", {68, 11}, "Step \"target\", option \"marker\": writes \"portable.txt\", a file of Tunewright's own (the game folder's marker)" + kOwnChanged},
        {E, "target", "wizard", {74, 11}, "Step \"target\", option \"wizard\": writes \"quickforge/wizard.toml\", a file of Tunewright's own (the wizard itself)" + kFailsThere + "<game>/quickforge/wizard.toml: expected value at line 1 column 1\"."},
        {E, "target", "catalogue", {80, 11}, "Step \"target\", option \"catalogue\": writes \"./quickforge/keybind_actions.json\", a file of Tunewright's own (the key catalogue)" + kOwnChanged},
        {E, "target", "answers", {86, 11}, "Step \"target\", option \"answers\": writes \"quickforge/wizard_answers.json\", a file of Tunewright's own (the answers of the last Save, which the window writes again right after it)" + kOwnChanged},
        {E, "target", "backups", {92, 11}, "Step \"target\", option \"backups\": writes \"quickforge/backups/set.json\", a file of Tunewright's own (a backup set)" + kOwnChanged},
    }},
    {"hud_scale.toml", nullptr, {
        {E, "hud_scale", "expanded", {33, 1}, "Step \"hud_scale\", option \"expanded\": the picture \"assets/hud_modern_expanded.jpg\" that step \"hud_scale\" shows in place of image does not exist in the wizard's folder."},
    }},
    {"enum_values.toml", nullptr, {
        {E, "cheats", "maybe", {13, 11}, "Step \"cheats\", option \"maybe\": writes \"Maybe\" to \"all_weapons\" in mod_config/kvtr_cheats.json, but the mod takes only \"Off\" or \"On\"."},
        {E, "cheats", "as_bool", {19, 11}, "Step \"cheats\", option \"as_bool\": writes true to \"all_weapons\" in mod_config/kvtr_cheats.json, but the mod takes only \"Off\" or \"On\"."},
        // The step's output shorthand is placed at the step's output key.
        {E, "startup", "Heavy", {24, 1}, "Step \"startup\", option \"Heavy\": writes \"Heavy\" to \"startup_screens\" in mod_config/kvtr_skip_startup.json, but the mod takes only \"None\", \"Light\" or \"Original\"."},
    }},
    {"number_values.toml", nullptr, {
        {E, "fov", "too_wide", {13, 11}, "Step \"fov\", option \"too_wide\": writes 200 to " + kFov + ", outside the range the mod takes (60 to 120)."},
        {W, "fov", "fraction", {19, 11}, "Step \"fov\", option \"fraction\": writes 80.5 to " + kFov + ", but the option takes whole numbers only."},
        {E, "fov", "text", {25, 11}, "Step \"fov\", option \"text\": writes the text \"90\" to " + kFov + ", but the option is a number; give the write type = \"number\"."},
        {E, "fov", "words", {31, 11}, "Step \"fov\", option \"words\": value \"ninety\" of " + kFov + " does not read as a number, so it is written as text."},
        {E, "fov", "boolean", {37, 11}, "Step \"fov\", option \"boolean\": writes true to " + kFov + ", but the option is a number."},
    }},
    {"settings_targets.toml", nullptr, {
        {E, "misc", "typo", {13, 11}, "Step \"misc\", option \"typo\": writes \"all_weapon\" to mod_config/kvtr_cheats.json, but mod \"kvtr_cheats\" has no option of that name."},
        {W, "misc", "unknown_mod", {19, 11}, "Step \"misc\", option \"unknown_mod\": writes to mod_config/kvtr_debug.json, the settings of a mod no built-in manifest describes, so its values cannot be checked."},
        {E, "misc", "list", {25, 11}, "Step \"misc\", option \"list\": edits \"all_weapons\" in mod_config/kvtr_cheats.json as a list, but the option holds a single value."},
        {W, "misc", "no_option", {31, 11}, "Step \"misc\", option \"no_option\": writes path \"storage.\" to mod_config/kvtr_cheats.json, which names no option of the mod, so it does nothing."},
        {E, "misc", "text_option", {37, 11}, "Step \"misc\", option \"text_option\": writes 5 to \"string_option\" in mod_config/kvtr_first_person_default.json, but the option holds text."},
        {W, "misc", "mods_set", {43, 11}, "Step \"misc\", option \"mods_set\": the write to mods.json does nothing: that file takes only list edits (add, remove) of enabled_mods."},
    }},
    // Keys the format does not have, each with the nearest one it takes, or the list of them.
    {"misspelt_keys.toml", nullptr, {
        {W, nullptr, nullptr, {4, 1}, "[meta] has no key `preview_letterbox_step`" + kIgnored + "did you mean `preview_letterbox_step_id`?"},
        {W, "look", nullptr, {9, 1}, "Step \"look\" has no key `show-if`" + kIgnored + "did you mean `show_if`?"},
        {W, "look", "plain", {15, 1}, "Step \"look\", option \"plain\" has no key `descripton`" + kIgnored + "did you mean `description`?"},
        {W, "look", "plain", {17, 1}, "Step \"look\", option \"plain\" has no key `write`" + kIgnored + "did you mean `writes`?"},
        {W, "look", "fancy", {23, 87}, "Step \"look\", option \"fancy\", write 1 has no key `tpye`" + kIgnored + "did you mean `type`?"},
        {W, "look", "fancy", {23, 104}, "Step \"look\", option \"fancy\", write 1 has no key `colour`" + kIgnored + "remove it, or use one of the keys it takes: `file`, `path`, `value`, `type`, `add` and `remove`."},
        {W, "look", nullptr, {25, 9}, "Step \"look\" has no key `option`" + kIgnored + "did you mean `options`?"},
        {W, "size", nullptr, {34, 82}, "Step \"size\": its output has no key `tpye`" + kIgnored + "remove it, or use one of the keys it takes: `file` and `path`."},
        {W, nullptr, nullptr, {46, 3}, "The top level of wizard.toml has no key `step`" + kIgnored + "did you mean `steps`?"},
    }},
    {"translations.toml", nullptr, {
        {W, nullptr, nullptr, {7, 20}, "[meta]: the translation \"pt_BR\" is keyed by no language tag, so no player's language picks it; did you mean \"pt-BR\"?"},
        {W, nullptr, nullptr, {9, 20}, "[meta]: the translation \"english\" is keyed by no language tag, so no player's language picks it; key it by a language and, where needed, a script and a region, such as \"de\", \"pt-BR\" or \"zh-Hans-CN\"."},
        {W, "look", nullptr, {22, 1}, "Step \"look\": the \"de\" translation gives `description`, which is no text it translates, so players never see it; remove it, or give `question`."},
        {W, "look", "plain", {30, 24}, "Step \"look\", option \"plain\": the \"DE-at\" translation gives `labl`, which is no text it translates, so players never see it; did you mean `label`?"},
        {W, "look", "fancy", {38, 1}, "Step \"look\", option \"fancy\": the \"de\" translation gives a `description`, but the option has none, so players never see it; give the option a description, or remove it from the translation."},
        {W, "look", "fancy", {39, 29}, "Step \"look\", option \"fancy\": the translation \"de-Latn-DE-1996\" is keyed by no language tag, so no player's language picks it; key it by a language and, where needed, a script and a region, such as \"de\", \"pt-BR\" or \"zh-Hans-CN\"."},
        {W, "look", "fancy", {40, 1}, "Step \"look\", option \"fancy\": the \"de-Latn-DE-1996\" translation gives `badge`, which is no text it translates, so players never see it; remove it, or give one of `label` and `description`."},
    }},
    {"framing.toml", nullptr, {
        {W, nullptr, nullptr, {4, 1}, "[meta]: preview_letterbox_step_id \"aspect\" names no step, so the previews never follow the screen shape the player chooses; name the step where it is chosen, or remove the key."},
        {W, "HUD_Scale", nullptr, {22, 1}, "Step \"HUD_Scale\": only a step whose id is exactly \"hud_scale\" shows the pack's own HUD pictures in place of its cards' images, so this one shows its cards' images; write the id \"hud_scale\" for the HUD pictures, or an id that differs by more than case for the cards' own."},
    }},
    {"framing_option.toml", nullptr, {
        {W, nullptr, nullptr, {4, 1}, "[meta]: preview_letterbox_option_id \"wide_screen\" is no option of step \"aspect_ratio\", so no answer frames the previews 16:9; give preview_letterbox_option_id the id of its card for a wide screen (did you mean \"widescreen\"?)."},
    }},
    // Writes the Save carries out otherwise than they read; and the advice for a step's output,
    // which takes no type.
    {"changing_values.toml", nullptr, {
        {W, "values", "bool_yes", {14, 11}, "Step \"values\", option \"bool_yes\": value \"yes\" of type \"bool\" does not read as a boolean, so the Save writes it as text; write true, false, On, Off, on or off, or leave type out to write text."},
        {W, "values", "number_words", {20, 11}, "Step \"values\", option \"number_words\": value \"large\" of type \"number\" does not read as a number, so the Save writes it as text; write a number such as 90 or 0.5, or leave type out to write text."},
        {W, "values", "value_and_add", {26, 11}, "Step \"values\", option \"value_and_add\": the write gives value \"x\" beside add or remove; a list edit writes no value, so it is dropped: give the value a write of its own."},
        {W, "values", "mod_typo", {32, 11}, "Step \"values\", option \"mod_typo\": adds \"kvtr_chets\" to enabled_mods in mods.json, but no mod of the pack has that id, so the Save drops it; did you mean \"kvtr_cheats\"?"},
        {W, "values", "mod_unknown", {38, 11}, "Step \"values\", option \"mod_unknown\": removes \"someone_elses_mod\" from enabled_mods in mods.json, but no mod of the pack has that id, so the Save drops it; name a mod by the id of its file in mods/ (<id>.nrm)."},
        {W, "values", "list_on_text", {44, 11}, "Step \"values\", option \"list_on_text\": edits \"quality\" in settings/game.json as a list, but the file holds \"high\" there, which the Save replaces with a list of the added texts; write the key with value instead, or point the edit at a list."},
        {E, "fov", "90", {62, 1}, "Step \"fov\", option \"90\": writes the text \"90\" to " + kFov + ", but the option is a number" + kOutputNumber + "value = \"90\" with type = \"number\"."},
        {E, "fov", "100", {62, 1}, "Step \"fov\", option \"100\": writes the text \"100\" to " + kFov + ", but the option is a number" + kOutputNumber + "value = \"100\" with type = \"number\"."},
    }},
    {"no_start.toml", nullptr, {
        {E, nullptr, nullptr, {0, 0}, "No step is shown before the first answer, so the wizard cannot start."},
    }},
    {"never_shown.toml", nullptr, {
        {W, "mode", "secret", {19, 1}, "Step \"mode\", option \"secret\" is never shown: its show_if lists no option of step \"mode\", so it never holds."},
        {W, "secret_options", nullptr, {24, 1}, "Step \"secret_options\" is never shown: its show_if needs step \"mode\" answered \"secret\", which no combination of answers gives."},
    }},
    {"two_answers.toml", nullptr, {
        {W, "crosshair", "hands", {40, 1}, "Step \"crosshair\", option \"hands\" is never shown: its show_if needs step \"camera\" answered \"first\", but the step itself is shown only when it is answered \"third\"."},
    }},
    {"all_hidden.toml", nullptr, {
        {E, "hands", nullptr, {20, 1}, "Step \"hands\": every option can be hidden at once, for instance when step \"camera\" is answered \"third\"; the player then has no card to pick and cannot go on."},
    }},
    {"preset_linked.toml", nullptr, {
        {W, "b", nullptr, {39, 1}, "Step \"b\": every option may be hidden at once, for instance when step \"a\" is answered \"a2\" and step \"c\" is answered \"c2\", unless the presets that answer step \"c\" keep those answers apart; the player would then have no card to pick and could not go on."},
    }},
    // An answer whose card names no later step is checked as the page checks it; a step without
    // an answer, or a card that names a later step, rules nothing out.
    {"settled_no_answer.toml", nullptr, {
        {E, "d", nullptr, {41, 1}, "Step \"d\": every option can be hidden at once, for instance when step \"a\" is answered \"a2\" and step \"b\" has no answer; the player then has no card to pick and cannot go on."},
    }},
    {"settled_answers.toml", nullptr, {
        {E, "f", nullptr, {86, 1}, "Step \"f\": every option can be hidden at once, for instance when step \"a\" is answered \"a2\" and step \"c\" is answered \"c3\"; the player then has no card to pick and cannot go on."},
    }},
    {"later_card.toml", nullptr, {
        {E, "d", nullptr, {39, 1}, "Step \"d\": every option can be hidden at once, for instance when step \"a\" is answered \"a1\" and step \"b\" is answered \"b2\"; the player then has no card to pick and cannot go on."},
    }},
    {"presets.toml", nullptr, {
        {W, "profile", "casual", {15, 13}, "Step \"profile\", option \"casual\": presets step \"hidden_level\", which is never shown."},
        {W, "hidden_level", nullptr, {25, 1}, "Step \"hidden_level\" is never shown: its show_if needs step \"hidden_level\" answered \"hard\", which no combination of answers gives."},
    }},
    {"dead_choice.toml", nullptr, {
        {W, "hud", "modern_again", {18, 1}, "Step \"hud\", option \"modern_again\": writes exactly what option \"modern\" writes, so choosing between them changes nothing."},
    }},
    // Cards told apart by a step's or a card's show_if, values of different kinds (1 and 1.0) and
    // writes to a key and a key inside it in different orders are not the same choice.
    {"same_writes.toml", nullptr, {
        {W, "icons", "plain_again", {50, 1}, "Step \"icons\", option \"plain_again\": writes exactly what option \"plain\"" + kSameWrites},
        {W, "pair", "long_first", {145, 1}, "Step \"pair\", option \"long_first\": writes exactly what option \"short_first\"" + kSameWrites},
    }},
    {"overridden.toml", nullptr, {
        {W, "screen", "standard", {16, 3}, "Step \"screen\", option \"standard\"" + kOverridden},
        {W, "screen", "wide", {25, 3}, "Step \"screen\", option \"wide\"" + kOverridden},
        {W, "zoom", "far", {43, 11}, "Step \"zoom\", option \"far\"" + kOverridden},
    }},
    {"clean.toml", "reserved_default.json", {
        {E, nullptr, nullptr, {5, 75}, "Action \"menu\" (slot 2): its default key, scancode 41, is reserved, so saving the defaults fails."},
        {E, nullptr, nullptr, {6, 68}, "Action \"map\" (slot 3): its default key, scancode 16, is reserved, so saving the defaults fails."},
    }},
    {"clean.toml", "shared_default.json", {
        // Two actions of one slot share one binding, and unbound actions share nothing.
        {E, nullptr, nullptr, {5, 87}, "Action \"grenade\" (slot 2): its default key, scancode 25, is also the default of action \"melee\" (slot 1), so saving the defaults fails."},
        {E, nullptr, nullptr, {13, 6}, "Gamepad button \"C_UP\" (slot 100): its default key, scancode 26, is also the default of action \"forward\" (slot 3), so saving the defaults fails."},
    }},
    {"clean.toml", "gamepad_rows.json", {
        {E, nullptr, nullptr, {4, 6}, "Action \"on_a_gamepad_row\": slot 101 is the slot of gamepad button \"START\", so its key would be written into controls.json."},
        {W, nullptr, nullptr, {5, 6}, "Action \"far_up\": slot 150 is among the slots of the gamepad rows (100 and up), so a gamepad button added to the catalogue later takes it over."},
        {E, nullptr, nullptr, {10, 6}, "Gamepad button \"START\" (slot 101): its key in the game's default input configuration, scancode 40, is reserved, so every Save fails."},
        {W, nullptr, nullptr, {11, 6}, "Gamepad button \"TURBO\": the game's default input configuration has no button of that name, so the key saved for it does nothing."},
    }},
};

TEST(LintWizard, LanguageTagsAreALanguageThenAScriptAndARegion) {
    // A tag is a language of two or three letters, optionally a four-letter script, then
    // optionally a region of two letters or three digits, in either case. So "es-419" passes,
    // while "de-1996", "zh-CN-Hans" (script after region), "zh-Hans-Hant" (two scripts) and
    // "de-DE-x" (an extra part) fail.
    const std::pair<const char*, bool> cases[] = {
        {"de", true},          {"yue", true},      {"pt-BR", true},         {"DE-at", true},
        {"zh-Hans", true},     {"es-419", true},   {"zh-Hans-CN", true},    {"", false},
        {"d", false},          {"deutsch", false}, {"pt_BR", false},        {"de-", false},
        {"-de", false},        {"de-DE-x", false}, {"zh-Hans-Hant", false}, {"12", false},
        {"de-1996", false},    {"de-D1", false},   {"de--DE", false},       {"zh-CN-Hans", false},
    };
    for (const auto& [tag, well_formed] : cases) {
        EXPECT_EQ(lint::is_language_tag(tag), well_formed) << tag;
    }
}

TEST(LintWizard, EachFixtureGivesExactlyItsFindings) {
    for (const Case& c : kCases) {
        // Each case gets a fresh folder, so nothing one case writes reaches the next.
        const Pack pack(fixture(std::string("wizards/") + c.wizard),
                        c.catalogue ? std::optional(fixture(std::string("catalogues/") + c.catalogue))
                                    : std::nullopt);
        const auto findings = lint_wizard(pack.env());
        // A failure here ends the whole test and skips the remaining cases, so a fixture that
        // stops loading hides the results after it.
        ASSERT_TRUE(findings.has_value()) << c.wizard;
        std::vector<std::string> expected;
        for (const Expected& e : c.findings) {
            // The file label depends on the case alone, so a wizard finding in a case that has a
            // catalogue shows up as a mismatch.
            expected.push_back(line_of(e.severity, c.catalogue ? "catalogue" : "wizard", e.step,
                                       e.option, e.place, in_game_folder(e.message, pack)));
        }
        // Whole lists are compared, so a missing, extra or reordered finding fails; the fixture
        // names are streamed to tell which case.
        EXPECT_EQ(lines_of(*findings, pack), expected)
            << c.wizard << (c.catalogue ? std::string(" with ") + c.catalogue : "");
    }
}

// The step that overrides a write is the first later one shown whenever the card is chosen,
// whether it is shown always or under conditions the card's own conditions imply; a later step
// whose condition the card's does not imply overrides nothing.
TEST(LintWizard, AnOverrideNamesTheFirstLaterStepThatAlwaysFollows) {
    // Builds one step that writes its answer to key in f.json through output, with two cards and
    // empty images. A step takes 13 lines, or 14 with a show_if.
    const auto wizard_step = [](const std::string& id, const std::string& show_if,
                                const std::string& key, const char* first, const char* second) {
        return "\n[[steps]]\nid = \"" + id + "\"\nquestion = \"?\"\n" + show_if +
               "output = { file = \"f.json\", path = \"" + key + "\" }\n" +
               "[[steps.options]]\nid = \"" + first + "\"\nlabel = \"x\"\nimage = \"\"\n" +
               "[[steps.options]]\nid = \"" + second + "\"\nlabel = \"x\"\nimage = \"\"\n";
    };
    // gate writes its own key. screen needs gate "on", hud needs "off", zoom takes either, so it
    // follows whatever gate is answered, and tail has no show_if. The fov writes of screen and hud
    // are overridden by zoom, the first later step their conditions imply. hud comes after screen,
    // but its condition excludes screen's, so it overrides nothing. zoom's writes are overridden
    // by tail, and tail, being last, by nothing.
    const Pack pack(
        "[meta]\ntitle = \"Lint\"\n" + wizard_step("gate", "", "gate", "on", "off") +
        wizard_step("screen", "show_if = { gate = \"on\" }\n", "fov", "standard", "wide") +
        wizard_step("hud", "show_if = { gate = \"off\" }\n", "fov", "small", "big") +
        wizard_step("zoom", "show_if = { gate = [\"on\", \"off\"] }\n", "fov", "near", "far") +
        wizard_step("tail", "", "fov", "narrow", "broad"));
    const auto findings = lint_wizard(pack.env());
    ASSERT_TRUE(findings.has_value());
    const auto overridden = [](const char* step, const char* option, std::uint32_t line,
                               const std::string& by) {
        return line_of(W, "wizard", step, option, {line, 1},
                       "Step \"" + std::string(step) + "\", option \"" + option +
                           "\": writes \"fov\" to f.json, but step \"" + by +
                           "\" comes later, is shown whenever this option is chosen, and every "
                           "option of it writes that key too, so this write never lasts.");
    };
    // The places 21, 35 and 49 fall on the output of screen, hud and zoom: two meta lines and
    // gate's 13 make 15, then screen's output is its sixth line, at 21, and each following step
    // adds 14.
    EXPECT_EQ(lines_of(*findings, pack), (std::vector<std::string>{
                                             overridden("screen", "standard", 21, "zoom"),
                                             overridden("screen", "wide", 21, "zoom"),
                                             overridden("hud", "small", 35, "zoom"),
                                             overridden("hud", "big", 35, "zoom"),
                                             overridden("zoom", "near", 49, "tail"),
                                             overridden("zoom", "far", 49, "tail"),
                                         }));
}

TEST(LintWizard, TheDemoPackHasNothingToFind) {
    const fs::path demo = DEMO_GAME_DIR;
    const auto findings = lint_wizard(Environment{std::nullopt, demo});
    ASSERT_TRUE(findings.has_value());
    // On failure the findings are dumped as indented JSON to show what was found.
    EXPECT_EQ(findings->size(), 0u) << to_ordered_json(*findings).dump(2);
}

TEST(LintWizard, FailsWhereLoadingFailsWithTheSameMessages) {
    // An empty folder has no wizard.toml, so loading fails, and the checker must fail with the
    // very same errors.
    TempDir nowhere;
    const Environment lost{std::nullopt, nowhere.path()};
    EXPECT_EQ(lint_wizard(lost).error(), load_wizard(lost).error());

    const Pack broken(read_bytes(fs::path(CLI_FIXTURES_DIR) / "broken_wizard.toml"));
    const auto failure = lint_wizard(broken.env());
    ASSERT_FALSE(failure.has_value());
    EXPECT_EQ(failure.error(), load_wizard(broken.env()).error());
    // More than ten characters, so two empty errors cannot pass the comparison above.
    EXPECT_GT(failure.error().size(), 10u);
}

// A wizard checked on its own text has no game folder: only what the names of the targets say is
// found, and a name ending in "/" says what the Save makes of it where nothing stands in the way.
TEST(LintWizard, WithoutAGameFolderTargetsAreJudgedByTheirNames) {
    // read_checked_wizard and lint_checked_wizard run without a look into the folder. Compared
    // with the targets case in kCases, the writes "folder", "through_file" and "not_json" are
    // missing here, since only the folder's contents show them, and "slash_folder" gets the
    // message that judges by its name alone.
    const Pack pack(fixture("wizards/targets.toml"));
    const auto checked = read_checked_wizard(pack.env());
    ASSERT_TRUE(checked.has_value());
    std::vector<std::string> options;
    std::string slash_folder;
    for (const LintFinding& finding : lint_checked_wizard(*checked, load_registry())) {
        options.push_back(finding.option.value_or("-"));
        if (finding.option == "slash_folder") {
            slash_folder = finding.message;
        }
    }
    EXPECT_EQ(options, (std::vector<std::string>{"backslash_settings", "backslash_plain",
                                                 "slash_new", "slash_file", "slash_folder",
                                                 "marker", "wizard", "catalogue", "answers",
                                                 "backups"}));
    EXPECT_EQ(slash_folder,
              "Step \"target\", option \"slash_folder\": file \"mods/\" ends in \"/\", as a "
              "folder's name does, but the Save writes a file named \"mods\"; name the file "
              "without the \"/\".");
}

// The page picks step hud_scale's pictures itself, so only the checker sees where they lead; the
// previews a wizard names fail loading, and the checker with it.
TEST(LintWizard, PreviewsThatLeadOutsideTheWizardsFolder) {
    // The outside file lies in a second temporary folder, so a link to it leaves the wizard's
    // folder.
    TempDir elsewhere;
    elsewhere.write("hud.jpg", read_bytes(kFixtures / "media/picture.jpg"));
    const Pack pack(fixture("wizards/hud_scale.toml"));
    const fs::path assets = *pack.env().working_directory / "quickforge/assets";
    // Fills the one missing hud picture with an outside link. Loading does not look at hud_scale's
    // own pictures, so only the checker reports it, at the same place as the missing picture in
    // kCases.
    fs::create_symlink(elsewhere / "hud.jpg", assets / "hud_modern_expanded.jpg");
    const std::string outside = " leads outside the wizard's folder (through a symbolic link); put "
                                "the file itself in the wizard's folder.";
    const auto findings = lint_wizard(pack.env());
    ASSERT_TRUE(findings.has_value());
    EXPECT_EQ(lines_of(*findings, pack),
              std::vector<std::string>{line_of(
                  E, "wizard", "hud_scale", "expanded", {33, 1},
                  "Step \"hud_scale\", option \"expanded\": the picture "
                  "\"assets/hud_modern_expanded.jpg\" that step \"hud_scale\" shows in place of "
                  "image" + outside)});

    // create_symlink fails when the path already exists, so the picture is removed first. card.jpg
    // is an image the wizard names itself, so loading now fails for both hud_layout options that
    // use it, and the checker returns that same error list instead of findings.
    fs::remove(assets / "card.jpg");
    fs::create_symlink(elsewhere / "hud.jpg", assets / "card.jpg");
    const auto failure = lint_wizard(pack.env());
    ASSERT_FALSE(failure.has_value());
    EXPECT_EQ(failure.error(),
              (ErrorList{"Step \"hud_layout\", option \"original\": image \"assets/card.jpg\"" + outside,
                         "Step \"hud_layout\", option \"modern\": image \"assets/card.jpg\"" + outside}));
    EXPECT_EQ(failure.error(), load_wizard(pack.env()).error());
}

TEST(LintWizard, ACatalogueThatCannotBeReadIsOneErrorAtTheReadersPlace) {
    // The catalogue breaks off at its 28th character, the "}" where an array value was expected.
    // The reader's failure becomes a single error finding in the catalogue at 1:28, not a failed
    // lint.
    const Pack pack(fixture("wizards/clean.toml"), std::string(R"({"version": 1, "actions": [})"));
    const auto findings = lint_wizard(pack.env());
    ASSERT_TRUE(findings.has_value());
    ASSERT_EQ(findings->size(), 1u);
    EXPECT_EQ(findings->front().severity, LintSeverity::error);
    EXPECT_EQ(findings->front().file, pack.catalogue());
    EXPECT_EQ(findings->front().place, (TextPosition{1, 28}));
    EXPECT_EQ(findings->front().message,
              pack.catalogue().string() + ": expected value at line 1 column 28");
}

// A wizard of steps in file order, each writing its id to s.json, its cards named a, b, c, ... and
// each with the show_if given ("" for none).
std::string wizard_of(const std::vector<std::pair<std::string, std::vector<std::string>>>& steps) {
    // Each step writes its id as text to s.json through output. Card c gets the id 'a' + c and,
    // when its text is non-empty, a show_if around it. A step whose cards have no show_if takes 5
    // lines plus 4 per card, and the places in the bound tests follow from this.
    std::string text = "[meta]\ntitle = \"Many\"\n";
    for (const auto& [id, cards] : steps) {
        text += "\n[[steps]]\nid = \"" + id + "\"\nquestion = \"?\"\n" +
                "output = { file = \"s.json\", path = \"" + id + "\" }\n";
        for (std::size_t c = 0; c < cards.size(); ++c) {
            text += "[[steps.options]]\nid = \"" + std::string(1, static_cast<char>('a' + c)) +
                    "\"\nlabel = \"x\"\nimage = \"\"\n" +
                    (cards[c].empty() ? "" : "show_if = { " + cards[c] + " }\n");
        }
    }
    return text;
}

// By step: the messages of the hiding check, "error" when every card can be hidden at once,
// "unchecked" when the check reached its bound.
std::vector<std::string> hiding_findings(const std::string& text) {
    // Keeps only the outcomes of the hiding check, recognised by phrases in their messages, as
    // "step error" or "step unchecked". Every other finding is ignored, and a wizard that fails to
    // load gives a single marker line.
    const Pack pack(text);
    const auto findings = lint_wizard(pack.env());
    if (!findings) {
        return {"(the wizard does not load)"};
    }
    std::vector<std::string> found;
    for (const LintFinding& finding : *findings) {
        if (finding.message.find("every option can be hidden at once, for instance") !=
            std::string::npos) {
            found.push_back(finding.step.value_or("-") + " error");
        } else if (finding.message.find("not fully checked") != std::string::npos) {
            found.push_back(finding.step.value_or("-") + " unchecked");
        }
    }
    return found;
}

// Steps s0, s1, ... with two plain cards, then a step whose two cards both need every earlier
// step answered "a": any "b" hides both. The search follows the steps the cards name and drops a
// branch once a card can no longer be hidden, so it is exact however many steps they name.
TEST(LintWizard, HidingCardsIsCheckedExactlyOverTheStepsTheCardsName) {
    // For earlier = 3, both cards of last carry show_if = { s0 = "a", s1 = "a", s2 = "a" }, so
    // answering any s_i "b" hides both.
    const auto wizard = [](int earlier) {
        std::vector<std::pair<std::string, std::vector<std::string>>> steps;
        std::string all_a;
        for (int i = 0; i < earlier; ++i) {
            steps.push_back({"s" + std::to_string(i), {"", ""}});
            all_a += (i ? ", " : "") + std::string("s") + std::to_string(i) + " = \"a\"";
        }
        steps.push_back({"last", {all_a, all_a}});
        return wizard_of(steps);
    };
    // At 60 earlier steps there are 2^60 combinations of answers, yet the result must still be an
    // exact error, not unchecked.
    for (const int earlier : {3, 17, 60}) {
        EXPECT_EQ(hiding_findings(wizard(earlier)), std::vector<std::string>{"last error"})
            << earlier << " earlier steps";
    }
}

// Cards that leave nearly every combination open, and can never all be hidden: e_i needs s_i and
// t_i answered "a" (hidden unless both are), and the last two need z answered "a" and "b"
// respectively, which z, always answered one or the other, never hides at once. z is named last,
// so every combination of the s and t is tried before that shows.
std::pair<std::string, std::vector<std::string>> open_step(const std::string& id, int pairs) {
    // With pairs = 2 the cards need s0 and t0 both "a", then s1 and t1 both "a", then z = "a" and
    // z = "b". The two z cards can never both be hidden, so no finding is due, but the search
    // meets that only after every s and t branch.
    std::vector<std::string> cards;
    for (int i = 0; i < pairs; ++i) {
        const std::string n = std::to_string(i);
        cards.push_back("s" + n + " = \"a\", t" + n + " = \"a\"");
    }
    cards.push_back("z = \"a\"");
    cards.push_back("z = \"b\"");
    return {id, cards};
}

// Two plain cards per step, in the order s0, t0, s1, t1, ..., then z, so every step that open_step
// names comes before the open step in the file.
std::vector<std::pair<std::string, std::vector<std::string>>> plain_steps(int pairs) {
    std::vector<std::pair<std::string, std::vector<std::string>>> steps;
    for (int i = 0; i < pairs; ++i) {
        steps.push_back({"s" + std::to_string(i), {"", ""}});
        steps.push_back({"t" + std::to_string(i), {"", ""}});
    }
    steps.push_back({"z", {"", ""}});
    return steps;
}

TEST(LintWizard, AStepBeyondTheBoundIsReportedUnchecked) {
    auto small = plain_steps(3);
    small.push_back(open_step("open", 3));
    // Three pairs leave few enough combinations that the search finishes, finds no answer that
    // hides every card, and reports nothing.
    EXPECT_EQ(hiding_findings(wizard_of(small)), std::vector<std::string>{});

    // Twelve pairs put 24 two-card steps before z, 2^24 combinations, so the search stops at its
    // bound and the step is reported unchecked instead.
    auto large = plain_steps(12);
    large.push_back(open_step("open", 12));
    const Pack pack(wizard_of(large));
    const auto findings = lint_wizard(pack.env());
    ASSERT_TRUE(findings.has_value());
    // The warning sits on the open step's [[steps]] line: two meta lines plus 25 plain steps of 13
    // lines make 327, the open step's blank line is 328, and [[steps]] is 329.
    EXPECT_EQ(lines_of(*findings, pack),
              std::vector<std::string>{line_of(
                  W, "wizard", "open", nullptr, {329, 1},
                  "Step \"open\": whether every option can be hidden at once was not fully "
                  "checked, since its options' show_if leave too many combinations of answers "
                  "open; give one option no show_if, or make sure by hand that some option is "
                  "always shown.")});
}

// The searches of all steps share one budget: once large steps have spent it, a later step is
// reported unchecked too, rather than checked slowly or passed over in silence.
TEST(LintWizard, StepsPastTheWizardsBudgetAreReportedUnchecked) {
    // Ties these expectations to the budgets: four open steps that each spend the per-step bound
    // use up the wizard's whole budget.
    static_assert(kMaxHidingTestsPerWizard == 4 * kMaxHidingTests);
    auto steps = plain_steps(12);
    for (int i = 0; i < 4; ++i) {
        steps.push_back(open_step("open" + std::to_string(i), 12));
    }
    // Both cards need s0 answered "a", so s0 = "b" hides both. This gives an error when the step
    // is checked, and unchecked once the budget is spent.
    steps.push_back({"last", {"s0 = \"a\"", "s0 = \"a\""}});
    // The four open steps use up the shared budget, so last is not searched and is reported
    // unchecked too.
    EXPECT_EQ(hiding_findings(wizard_of(steps)),
              (std::vector<std::string>{"open0 unchecked", "open1 unchecked", "open2 unchecked",
                                        "open3 unchecked", "last unchecked"}));

    // Removes open3, the element just before last. Three open steps spend three quarters of the
    // budget, which leaves enough for last to be checked and found in error.
    steps.erase(steps.end() - 2);
    EXPECT_EQ(hiding_findings(wizard_of(steps)),
              (std::vector<std::string>{"open0 unchecked", "open1 unchecked", "open2 unchecked",
                                        "last error"}));
}

TEST(LintWizardCommand, RepliesWithTheFindingsAndFlagsErrors) {
    const Pack warned(fixture("wizards/dead_choice.toml"));
    const Pack failed(fixture("wizards/all_hidden.toml"));
    const Pack clean_pack(fixture("wizards/clean.toml"));
    // A clean pack gives success, no errors flagged, and an empty JSON array.
    const auto none = Dispatcher(clean_pack.env()).dispatch("lint_wizard", Json::object());
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->success);
    EXPECT_FALSE(none->reports_errors);
    EXPECT_EQ(none->json, "[]");

    const auto warning = Dispatcher(warned.env()).dispatch("lint_wizard", Json::object());
    ASSERT_TRUE(warning.has_value());
    EXPECT_TRUE(warning->success);
    // Warnings alone leave reports_errors false, though the reply still lists them.
    EXPECT_FALSE(warning->reports_errors);
    // Each finding becomes an object with severity, file, step, option, line, column and message,
    // in that order. The path goes through Json's dump so it is quoted and escaped as the reply
    // does it.
    EXPECT_EQ(warning->json,
              R"([{"severity":"warning","file":)" + Json(warned.wizard().string()).dump() +
                  R"(,"step":"hud","option":"modern_again","line":18,"column":1,"message":"Step \"hud\", option \"modern_again\": writes exactly what option \"modern\" writes, so choosing between them changes nothing."}])");

    const auto error = Dispatcher(failed.env()).dispatch("lint_wizard", Json::object());
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->success);
    // One error finding sets reports_errors, while success still holds because the check itself
    // ran.
    EXPECT_TRUE(error->reports_errors);
    EXPECT_NE(error->json.find(R"("severity":"error")"), std::string::npos);

    TempDir nowhere;
    // With no wizard the command fails, and its reply is an object holding the load errors instead
    // of a findings array.
    const auto lost = Dispatcher(Environment{std::nullopt, nowhere.path()}).dispatch("lint_wizard", Json());
    ASSERT_TRUE(lost.has_value());
    EXPECT_FALSE(lost->success);
    EXPECT_EQ(lost->json,
              R"({"errors":["Could not find \"wizard.toml\" in the folder containing this program."]})");
}

}  // namespace
}  // namespace tunewright
