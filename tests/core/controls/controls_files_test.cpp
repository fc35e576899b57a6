/*
 * Checks reading and writing of the control files in a game folder: the built-in default controls
 * document, the keyboard scancode shown for a button, the keybind action catalogue, the saved
 * bindings per slot, controls.json as read, and a mod's stored settings. Parse errors are checked
 * word for word with their line and column. File errors are checked for the full path in front of
 * the reason. The tables kDefaultKeyboard and kDefaultController rebuild the default document
 * entry by entry, so it can be compared both as JSON and byte for byte.
 */
#include "core/controls/controls_files.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "core/base/json_record.hpp"
#include "core/game/embedded.hpp"
#include "core/test_support.hpp"

namespace tunewright {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::TempDir;

// The id is signed because controller entries use negative ids, such as C_LEFT's -1.
struct Entry {
    std::int64_t id;
    std::uint64_t type;
};

// A button's two entries in document order, and the scancode the editor is expected to show for
// it.
struct ButtonRow {
    const char* button;
    Entry first;
    Entry second;
    std::uint32_t key;  // what the editor shows for the button; only meaningful for `keyboard`
};

// The game's default mapping as the pack requires it, entry by entry.
const ButtonRow kDefaultKeyboard[] = {
    {"A", {0, 0}, {0, 0}, 0},
    {"ACCEPT_MENU", {40, 1}, {0, 0}, 40},
    {"APPLY_MENU", {9, 1}, {0, 0}, 9},
    {"B", {8, 1}, {0, 0}, 8},
    {"C_DOWN", {22, 1}, {0, 0}, 22},
    {"C_LEFT", {4, 1}, {0, 0}, 4},
    {"C_RIGHT", {7, 1}, {0, 0}, 7},
    {"C_UP", {26, 1}, {0, 0}, 26},
    {"DPAD_DOWN", {0, 0}, {81, 1}, 81},
    {"DPAD_LEFT", {80, 1}, {0, 0}, 80},
    {"DPAD_RIGHT", {79, 1}, {0, 0}, 79},
    {"DPAD_UP", {43, 1}, {82, 1}, 43},
    {"L", {20, 1}, {0, 0}, 20},
    {"R", {44, 1}, {0, 0}, 44},
    {"START", {40, 1}, {0, 0}, 40},
    {"TOGGLE_MENU", {41, 1}, {0, 0}, 41},
    {"X_AXIS_NEG", {0, 0}, {0, 0}, 0},
    {"X_AXIS_POS", {0, 0}, {0, 0}, 0},
    {"Y_AXIS_NEG", {0, 0}, {0, 0}, 0},
    {"Y_AXIS_POS", {0, 0}, {0, 0}, 0},
    {"Z", {0, 0}, {0, 0}, 0},
};

// Rows in both tables are in byte order of button name, and both tables have 21 rows. Every key
// here is 0, because only keyboard rows have a shown key.
const ButtonRow kDefaultController[] = {
    {"A", {1, 3}, {0, 0}, 0},           {"ACCEPT_MENU", {0, 3}, {0, 0}, 0},
    {"APPLY_MENU", {2, 3}, {6, 3}, 0},  {"B", {2, 3}, {0, 0}, 0},
    {"C_DOWN", {2, 4}, {3, 3}, 0},      {"C_LEFT", {-1, 4}, {8, 3}, 0},
    {"C_RIGHT", {1, 4}, {8, 3}, 0},     {"C_UP", {-2, 4}, {3, 3}, 0},
    {"DPAD_DOWN", {12, 3}, {0, 0}, 0},  {"DPAD_LEFT", {13, 3}, {10, 3}, 0},
    {"DPAD_RIGHT", {14, 3}, {5, 4}, 0}, {"DPAD_UP", {11, 3}, {5, 4}, 0},
    {"L", {7, 3}, {9, 3}, 0},           {"R", {0, 3}, {9, 3}, 0},
    {"START", {6, 3}, {10, 3}, 0},      {"TOGGLE_MENU", {4, 3}, {0, 0}, 0},
    {"X_AXIS_NEG", {-3, 4}, {0, 0}, 0}, {"X_AXIS_POS", {3, 4}, {0, 0}, 0},
    {"Y_AXIS_NEG", {-4, 4}, {0, 0}, 0}, {"Y_AXIS_POS", {4, 4}, {0, 0}, 0},
    {"Z", {6, 4}, {0, 0}, 0},
};

// Builds one entry object with the two fields the document uses for every entry.
Json entry_json(const Entry& entry) {
    return Json{{"input_id", json_integer(entry.id)}, {"input_type", entry.type}};
}

// The parameter is a reference to an array of exactly 21 rows, so a table with a button missing or
// added does not compile. Each button maps to a two-element array of its entries.
Json section_json(const ButtonRow (&rows)[21]) {
    Json section = Json::object();
    for (const ButtonRow& row : rows) {
        section[row.button] = Json::array({entry_json(row.first), entry_json(row.second)});
    }
    return section;
}

TEST(DefaultControls, IsTheRequiredMappingInItsOwnLayout) {
    const std::string_view bytes = default_controls_json();
    // The size pins the exact embedded bytes, alongside the layout check further down.
    EXPECT_EQ(bytes.size(), 9090u);

    const auto parsed = parse_default_controls();
    ASSERT_TRUE(parsed.has_value()) << parsed.error();
    // json_equal must hold against the tables, so both sections must have exactly these buttons
    // and entries.
    EXPECT_TRUE(json_equal(*parsed, Json{{"controller", section_json(kDefaultController)},
                                         {"keyboard", section_json(kDefaultKeyboard)}}));
    for (const ButtonRow& row : kDefaultKeyboard) {
        // The shown key is the first keyboard entry with a non-zero id. DPAD_DOWN passes over its
        // empty first entry and shows 81, while DPAD_UP shows 43, not its second entry 82.
        EXPECT_EQ(primary_keyboard_scancode(*parsed, row.button), row.key) << row.button;
    }
    // Keys in byte order, ": ", a newline after each opening bracket and comma, four spaces per
    // level, no final newline: the writer's four-space form gives the very same bytes.
    EXPECT_EQ(parsed->dump(4), bytes);
    // The first bytes pin the four-space indent and show that controller comes before keyboard.
    EXPECT_EQ(bytes.substr(0, 20), "{\n    \"controller\": ");
}

TEST(PrimaryKeyboardScancode, TakesTheFirstNonZeroKeyboardEntry) {
    struct Case {
        const char* entries;  // of button "B"
        std::uint32_t key;
    };
    // A keyboard entry for scancode 44, used in the lookups below that must miss.
    const std::string keyboard_44 = R"({"input_id": 44, "input_type": 1})";
    // An entry counts only when it is an object whose input_type is the integer 1 and whose
    // input_id is an integer from 1 to 4294967295. Floats, strings, missing fields, negative ids,
    // ids above the u32 range and entries that are no object are passed over and the search goes
    // on. A result of 0 means no entry qualified.
    const Case cases[] = {
        {"[]", 0},
        {"[{\"input_id\": 0, \"input_type\": 1}, {\"input_id\": 81, \"input_type\": 1}]", 81},
        {"[{\"input_id\": 0, \"input_type\": 0}, {\"input_id\": 81, \"input_type\": 1}]", 81},
        {"[{\"input_id\": 43, \"input_type\": 1}, {\"input_id\": 82, \"input_type\": 1}]", 43},
        {"[{\"input_id\": 5, \"input_type\": 3}]", 0},
        {"[{\"input_id\": 5, \"input_type\": 3}, {\"input_id\": 9, \"input_type\": 1}]", 9},
        // Entries that are no keyboard key are passed over.
        {"[{\"input_id\": 44, \"input_type\": 1.0}]", 0},
        {"[{\"input_id\": 44, \"input_type\": 1.0}, {\"input_id\": 20, \"input_type\": 1}]", 20},
        {"[{\"input_id\": 44.0, \"input_type\": 1}, {\"input_id\": 20, \"input_type\": 1}]", 20},
        {"[{\"input_id\": -5, \"input_type\": 1}, {\"input_id\": 7, \"input_type\": 1}]", 7},
        {"[{\"input_id\": 4294967340, \"input_type\": 1}, {\"input_id\": 7, \"input_type\": 1}]",
         7},
        {"[{\"input_id\": \"44\", \"input_type\": 1}, {\"input_type\": 1}, 44, [44, 1],"
         " {\"input_id\": 4294967295, \"input_type\": 1}]",
         4294967295u},
        {"[{\"input_id\": 44, \"input_type\": \"1\"}, {\"input_id\": 8}]", 0},
    };
    for (const Case& c : cases) {
        // Each entries text is set under keyboard.B, so only the entries vary between cases.
        const Json controls =
            parse_json(std::string(R"({"keyboard": {"B": )") + c.entries + "}}").value();
        EXPECT_EQ(primary_keyboard_scancode(controls, "B"), c.key) << c.entries;
    }

    // Where the button's entries are not found, it has no key.
    for (const std::string& controls :
         {R"({"keyboard": {"B": [)" + keyboard_44 + "]}}",  // another button
          std::string(R"({"keyboard": {}})"), R"({"controller": {"b": [)" + keyboard_44 + "]}}",
          R"({"keyboard": [)" + keyboard_44 + "]}", R"({"keyboard": {"b": )" + keyboard_44 + "}}",
          R"([{"keyboard": {"b": [)" + keyboard_44 + "]}}]", std::string("null")}) {
        EXPECT_EQ(primary_keyboard_scancode(parse_json(controls).value(), "b"), 0u) << controls;
    }
    // The same entry under the right name gives 44, so each miss above comes from the document's
    // shape alone.
    EXPECT_EQ(primary_keyboard_scancode(
                  parse_json(R"({"keyboard": {"b": [)" + keyboard_44 + "]}}").value(), "b"),
              44u);
}

// The catalogue has keys out of order, keys the schema lacks at every level, a blacklist with a
// repeated value, a null enabled_config and a slot at the u32 maximum. The second action has no
// target, n64_button or mouse_badge.
const char* const kCatalogue = R"({
    "version": 3,
    "comment": "unknown keys are ignored at every level",
    "actions": [
        {"slot": 2, "id": "quick_melee", "label": "Quick Melee", "category": "QF Controls",
         "default": 25, "mod_id": "kvtr_better_controls", "enabled_config": "quick_melee_enabled",
         "target": "controls", "n64_button": "Z", "mouse_badge": "MMB", "comment": "x"},
        {"mod_id": "kvtr_better_hud", "default": 0, "category": "QF HUD", "label": "Map",
         "id": "overhead_map", "slot": 4294967295, "enabled_config": null}
    ],
    "blacklist": [53, 40, 53]
})";

TEST(KeybindActions, ReadsActionsWithTheirDefaults) {
    const auto catalogue = parse_keybind_actions(kCatalogue);
    ASSERT_TRUE(catalogue.has_value()) << catalogue.error();
    EXPECT_EQ(catalogue->version, 3u);
    // The blacklist keeps the written order and its duplicates.
    EXPECT_EQ(catalogue->blacklist, (std::vector<std::uint32_t>{53, 40, 53}));
    // A catalogue with no gamepad key reads as an empty list.
    EXPECT_TRUE(catalogue->gamepad.empty());
    ASSERT_EQ(catalogue->actions.size(), 2u);
    EXPECT_EQ(
        catalogue->actions[0],
        (KeybindAction{2, "quick_melee", "Quick Melee", "QF Controls", 25, "kvtr_better_controls",
                       "quick_melee_enabled", "controls", "Z", "MMB"}));
    // A missing target becomes default_keybinds_target(). A null enabled_config and the absent
    // optional fields read as nullopt.
    EXPECT_EQ(catalogue->actions[1],
              (KeybindAction{4294967295u, "overhead_map", "Map", "QF HUD", 0, "kvtr_better_hud",
                             std::nullopt, "keybinds", std::nullopt, std::nullopt}));
    EXPECT_EQ(default_keybinds_target(), "keybinds");

    const auto with_gamepad = parse_keybind_actions(
        R"({"version": 1, "actions": [], "blacklist": [],
            "gamepad": [{"button": "DPAD_UP", "label": "Up", "mouse_badge": "Wheel"},
                        {"label": "Down", "button": "DPAD_DOWN", "mouse_badge": null}]})");
    ASSERT_TRUE(with_gamepad.has_value()) << with_gamepad.error();
    // Gamepad entries read in any key order, and a null mouse_badge reads as nullopt.
    EXPECT_EQ(with_gamepad->gamepad,
              (std::vector<GamepadButton>{{"DPAD_UP", "Up", "Wheel"},
                                          {"DPAD_DOWN", "Down", std::nullopt}}));
}

TEST(KeybindActions, ReportsTheFirstFaultWithItsPlace) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Only the first fault is named. A missing field is placed at the closing brace of the object
    // that lacks it, which is column 29 in the first text. A duplicate is placed at the end of the
    // repeated key, column 56. Trailing text is placed where it starts, column 48. -4.0 is
    // reported as the integer -4, the same way 1.0 reads as 1.
    const Case cases[] = {
        {R"({"version": 1, "actions": []})", "missing field `blacklist` at line 1 column 29"},
        {R"({"blacklist": []})", "missing field `version` at line 1 column 17"},
        {R"({"version": 1, "actions": [{"id": "a"}], "blacklist": []})",
         "missing field `slot` at line 1 column 38"},
        {R"({"version": 1, "actions": [{"slot": 1, "id": "a", "category": "c", "default": 0}],)"
         R"( "blacklist": []})",
         "missing field `label` at line 1 column 80"},
        {R"({"version": 1, "actions": [], "blacklist": [], "version": 2})",
         "duplicate field `version` at line 1 column 56"},
        {R"({"version": 1, "actions": [], "blacklist": [44, -1]})",
         "invalid value: integer `-1`, expected u32 at line 1 column 50"},
        {R"({"version": 1, "actions": [], "blacklist": [44.5]})",
         "invalid type: floating point `44.5`, expected u32 at line 1 column 48"},
        {R"({"version": 1, "actions": [], "blacklist": [-4.0]})",
         "invalid value: integer `-4`, expected u32 at line 1 column 48"},
        {R"({"version": 1, "actions": [], "blacklist": [], "gamepad": [{"button": "A"}]})",
         "missing field `label` at line 1 column 74"},
        {R"({"version": 1, "actions": [], "blacklist": [], "gamepad": null})",
         "invalid type: null, expected a sequence at line 1 column 62"},
        {R"({"version": 1, "actions": [], "blacklist": []} x)",
         "trailing characters at line 1 column 48"},
        {"[]", "invalid type: sequence, expected struct KeybindActionsFile at line 1 column 2"},
    };
    for (const Case& c : cases) {
        const auto catalogue = parse_keybind_actions(c.text);
        ASSERT_FALSE(catalogue.has_value()) << c.text;
        EXPECT_EQ(catalogue.error(), c.message) << c.text;
    }
}

// The catalogue's schema cannot tell 1.0 from 1, so neither does reading it.
TEST(KeybindActions, AWholeNumberWithADecimalPointIsThatNumber) {
    const auto catalogue = parse_keybind_actions(
        R"({"version": 1.0, "actions": [{"slot": 1.0, "id": "a", "label": "A", "category": "c",)"
        R"( "default": 4e0, "mod_id": "m"}], "blacklist": [44.0]})");
    ASSERT_TRUE(catalogue.has_value()) << catalogue.error();
    EXPECT_EQ(catalogue->version, 1u);
    EXPECT_EQ(catalogue->actions.at(0).slot, 1u);
    // 4e0 is also the whole number 4, so an exponent does not make a value a float.
    EXPECT_EQ(catalogue->actions.at(0).default_scancode, 4u);
    EXPECT_EQ(catalogue->blacklist, std::vector<std::uint32_t>{44});
}

TEST(KeybindActions, FileFailuresNameThePath) {
    TempDir game;
    const fs::path file = game / "quickforge/keybind_actions.json";
    // File errors put the full path before the reason. The system gives the reason for a missing
    // file or a folder, and the JSON reader gives it for bad UTF-8 and missing fields.
    EXPECT_EQ(read_keybind_actions(game.path()).error(),
              file.string() + ": No such file or directory");
    game.write("quickforge/keybind_actions.json", "{\"version\": \"\xE9\"}");
    EXPECT_EQ(read_keybind_actions(game.path()).error(),
              file.string() + ": stream did not contain valid UTF-8");
    game.write("quickforge/keybind_actions.json", "{\"version\": 1,\n \"actions\": []}");
    EXPECT_EQ(read_keybind_actions(game.path()).error(),
              file.string() + ": missing field `blacklist` at line 2 column 15");
    game.write("quickforge/keybind_actions.json", kCatalogue);
    EXPECT_TRUE(read_keybind_actions(game.path()).has_value());
    fs::remove(file);
    // A folder of the same name in place of the file gives the system's directory error.
    fs::create_directories(file);
    EXPECT_EQ(read_keybind_actions(game.path()).error(), file.string() + ": Is a directory");
}

TEST(SavedBindings, SkipsKeysThatAreNoSlotNumber) {
    // A key is kept only when it parses as a u32 in decimal, so "+4" and "007" become slots 4 and
    // 7 and the other keys are dropped. Of the two "3" keys the later value, 21, is kept, and the
    // unknown "extra" key is ignored.
    const auto saved = parse_record<KeybindsFile>(R"({"version": 7, "extra": [], "bindings": {
        "3": 20, "+4": 7, "007": 9, "-1": 5, "abc": 6, "": 1, "1.5": 2, " 8": 3,
        "4294967296": 3, "4294967295": 4, "3": 21}})");
    ASSERT_TRUE(saved.has_value()) << saved.error();
    EXPECT_EQ(saved->version, 7u);
    EXPECT_EQ(saved->bindings, (SlotBindings{{3, 21}, {4, 7}, {7, 9}, {4294967295u, 4}}));
}

TEST(SavedBindings, AValueThatIsNoScancodeSpoilsTheFile) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Unlike a bad key, a bad value fails the whole file, even under a key that would be dropped,
    // as "abc" with 2.5 shows.
    const Case cases[] = {
        {R"({"version": 1, "bindings": {"1": -1}})",
         "invalid value: integer `-1`, expected u32 at line 1 column 35"},
        {R"({"version": 1, "bindings": {"abc": 2.5}})",
         "invalid type: floating point `2.5`, expected u32 at line 1 column 38"},
        {R"({"version": 1, "bindings": [1]})",
         "invalid type: sequence, expected a map at line 1 column 30"},
        {R"({"bindings": {}})", "missing field `version` at line 1 column 16"},
        {R"({"version": 1})", "missing field `bindings` at line 1 column 14"},
        {R"({"version": 1, "bindings": {}, "bindings": {}})",
         "duplicate field `bindings` at line 1 column 41"},
    };
    for (const Case& c : cases) {
        const auto saved = parse_record<KeybindsFile>(c.text);
        ASSERT_FALSE(saved.has_value()) << c.text;
        EXPECT_EQ(saved.error(), c.message) << c.text;
    }
}

TEST(SavedBindings, AFileThatIsNotThereIsNoError) {
    TempDir game;
    const fs::path file = game / "quickforge/keybinds.json";
    // read_keybinds gives no saved bindings, with no error, both when the file is absent and when
    // a folder stands in its place. Bad JSON or bad UTF-8 is an error naming the path.
    const auto missing = read_keybinds(game.path());
    ASSERT_TRUE(missing.has_value()) << missing.error();
    EXPECT_FALSE(missing->has_value());

    game.write("quickforge/keybinds.json", R"({"version": 1, "bindings": {"5": 9}})");
    const auto saved = read_keybinds(game.path());
    ASSERT_TRUE(saved.has_value() && saved->has_value());
    EXPECT_EQ((*saved)->bindings, (SlotBindings{{5, 9}}));

    game.write("quickforge/keybinds.json", "[1, 2,]");
    EXPECT_EQ(read_keybinds(game.path()).error(),
              file.string() + ": trailing comma at line 1 column 7");
    game.write("quickforge/keybinds.json", "\"\xFF\"");
    EXPECT_EQ(read_keybinds(game.path()).error(),
              file.string() + ": stream did not contain valid UTF-8");

    fs::remove(file);
    fs::create_directories(file);
    const auto folder = read_keybinds(game.path());
    ASSERT_TRUE(folder.has_value()) << folder.error();
    EXPECT_FALSE(folder->has_value());
}

TEST(SavedBindings, WrittenFormLeadsWithVersionAndSortsSlotsAsText) {
    // Slots are written as decimal text and sorted as text, so 10 and 100 come before 2. version
    // is written before bindings.
    EXPECT_EQ(keybinds_written_form({1, {{2, 22}, {10, 0}, {1, 4}, {100, 9}}}).value(),
              "{\n  \"version\": 1,\n  \"bindings\": {\n    \"1\": 4,\n    \"10\": 0,\n"
              "    \"100\": 9,\n    \"2\": 22\n  }\n}");
    // An empty map is written as {} on the bindings line.
    EXPECT_EQ(keybinds_written_form({1, {}}).value(),
              "{\n  \"version\": 1,\n  \"bindings\": {}\n}");
    // What is written reads back the same.
    const KeybindsFile file{1, {{4294967295u, 7}, {0, 0}, {9, 4294967295u}}};
    const auto again = parse_record<KeybindsFile>(keybinds_written_form(file).value());
    ASSERT_TRUE(again.has_value()) << again.error();
    EXPECT_EQ(again->bindings, file.bindings);
}

TEST(InputConfiguration, ReadingFailsWithThePathAndTheReason) {
    TempDir game;
    const fs::path file = game / "controls.json";
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::string strict_error;  // empty: reads
    };
    // The lambdas capture game by reference and run in table order. Each case rewrites the same
    // file, and the last one swaps the file for a folder.
    const Case cases[] = {
        {"missing", [] {}, file.string() + ": No such file or directory"},
        {"not JSON", [&] { game.write("controls.json", "{\"keyboard\": }"); },
         file.string() + ": expected value at line 1 column 14"},
        {"not UTF-8", [&] { game.write("controls.json", "{\"k\": \"\xC0\"}"); },
         file.string() + ": stream did not contain valid UTF-8"},
        {"a folder",
         [&] {
             fs::remove(file);
             fs::create_directories(file);
         },
         file.string() + ": Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        EXPECT_EQ(read_controls(game.path()).error(), c.strict_error);
    }

    // Removes the empty folder left by the last case, so controls.json can be a file again.
    fs::remove(file);
    game.write("controls.json", R"([1, {"keyboard": 2.0}])");
    // Any JSON document reads, even an array with no keyboard section; its content is not checked.
    EXPECT_TRUE(
        json_equal(read_controls(game.path()).value(), Json::parse(R"([1, {"keyboard": 2.0}])")));
    // Nothing is written while reading.
    EXPECT_EQ(read_bytes(file), R"([1, {"keyboard": 2.0}])");
}

TEST(ModStorage, OnlyAStorageObjectCounts) {
    struct Case {
        const char* text;  // nullptr: no file
        std::optional<Json> storage;
    };
    // Only an object under storage, in a file that is itself an object, counts. No file, another
    // type, null, another key, a top-level array, cut-off JSON or bad UTF-8 each give nullopt with
    // no error. Of two storage keys, the later one wins.
    const Case cases[] = {
        {nullptr, std::nullopt},
        {R"({"mod_id": "m", "storage": {"quick_melee_enabled": "Off", "n": 0.0}})",
         Json{{"quick_melee_enabled", "Off"}, {"n", 0.0}}},
        {R"({"storage": {}})", Json::object()},
        {R"({"storage": {"a": 1}, "storage": {"a": 2}})", Json{{"a", 2}}},
        {R"({"storage": []})", std::nullopt},
        {R"({"storage": null})", std::nullopt},
        {R"({"settings": {"a": 1}})", std::nullopt},
        {R"([{"storage": {}}])", std::nullopt},
        {R"({"storage": {})", std::nullopt},
        {"{\"storage\": {\"a\": \"\xFF\"}}", std::nullopt},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, so no earlier case's file is read.
        TempDir game;
        if (c.text != nullptr) {
            game.write("mod_config/kvtr_better_controls.json", c.text);
        }
        EXPECT_EQ(read_mod_storage(game.path(), "kvtr_better_controls"), c.storage)
            << (c.text ? c.text : "no file");
    }
    TempDir game;
    // The file is chosen by mod id, so another mod's storage is never returned for this id.
    game.write("mod_config/other.json", R"({"storage": {"a": 1}})");
    EXPECT_EQ(read_mod_storage(game.path(), "kvtr_better_controls"), std::nullopt);
    EXPECT_EQ(read_mod_storage(game.path(), "other"), (Json{{"a", 1}}));
}

}  // namespace
}  // namespace tunewright
