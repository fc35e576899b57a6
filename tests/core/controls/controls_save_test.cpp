/*
 * Drives the save_keybinds and reset_controls commands against a temporary game folder and checks
 * the bytes they leave on disk. Each test starts from the fixture's folder: a portable.txt marker,
 * the game's default controls.json, a two-action catalogue with two gamepad buttons, and an older
 * saved bindings file. A save splits the request. Slots of gamepad buttons become keys in the
 * keyboard part of controls.json, and the other slots replace the saved bindings file whole.
 * Refused or failing saves must leave both files byte for byte as they were, with no .tmp file
 * left behind.
 */
#include "core/controls/controls_save.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/commands.hpp"
#include "core/controls/controls_view.hpp"
#include "core/game/embedded.hpp"
#include "core/test_support.hpp"

namespace tunewright {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::TempDir;

// Two gamepad buttons: slot 100 is C_UP, slot 101 is R; 102 and above are ordinary slots.
const char* const kCatalogue = R"({
  "version": 1,
  "actions": [
    {"slot": 1, "id": "alt_fire", "label": "Alternate Fire", "category": "QF Controls",
     "default": 21, "mod_id": "kvtr_better_controls"},
    {"slot": 2, "id": "quick_melee", "label": "Quick Melee", "category": "QF Controls",
     "default": 25, "mod_id": "kvtr_better_controls"}
  ],
  "blacklist": [57],
  "gamepad": [{"button": "C_UP", "label": "Forward"}, {"button": "R", "label": "Jump"}]
})";

// The bindings that every failing save must leave untouched. Slots 7 and 3 are not in the
// catalogue, and a successful save drops them because the request replaces the bindings whole.
const char* const kOldSaved = R"({"version": 1, "bindings": {"7": 30, "3": 1}})";

// One entry of a button list in controls.json. The tests write a bound key with type 1 and an
// unbound one as id 0, type 0.
Json entry(std::uint32_t id, std::uint32_t type) {
    return Json{{"input_id", id}, {"input_type", type}};
}

class ControlsSaveTest : public ::testing::Test {
  protected:
    TempDir game;
    fs::path controls_file = game / "controls.json";
    fs::path saved_file = game / "quickforge/keybinds.json";

    void SetUp() override {
        // portable.txt marks this folder as the game folder. Without it the environment cannot
        // find the game, as the reset test shows.
        game.write("portable.txt", "");
        game.write("controls.json", default_controls_json());
        game.write("quickforge/keybind_actions.json", kCatalogue);
        game.write("quickforge/keybinds.json", kOldSaved);
    }

    Environment env() const { return Environment{std::nullopt, game.path()}; }

    // A save as the page asks for it: the reply is null, or the one text the save fails with.
    Result<void> save(const char* bindings) const {
        // value() requires the dispatcher itself to answer. A refused save is a reply with success
        // false whose json is the message encoded as a JSON string, and it is decoded here so the
        // cases compare plain text.
        const Reply reply = Dispatcher(env())
                                .dispatch("save_keybinds", Json{{"bindings", Json::parse(bindings)}})
                                .value();
        if (!reply.success) {
            return fail(Json::parse(reply.json).get<std::string>());
        }
        EXPECT_EQ(reply.json, "null");
        return {};
    }

    // The input configuration as a save writes it.
    static std::string written(const Json& controls) { return to_output_form(controls).value(); }

    // Builds an expected controls.json: the game's default with the listed keyboard buttons
    // replaced and every other part as the default has it.
    static Json default_with_keys(const std::map<std::string, Json>& keys) {
        Json controls = parse_default_controls().value();
        for (const auto& [button, entries] : keys) {
            controls["keyboard"][button] = entries;
        }
        return controls;
    }

    // A save or reset writes through these temporary names, and the write-failure tests block them
    // to make it fail. Finding either one afterwards means a write was left behind.
    bool leftovers() const {
        return fs::exists(game / "controls.tmp") || fs::exists(game / "quickforge/keybinds.tmp");
    }
};

// Scancode 0 is not among these because it means unbound. The expected texts fix the order of
// checks: a key repeated across slots is reported before a reserved key elsewhere in the request
// (22 before 40, 9 before 42), while a key that is both reserved and repeated, like 41, is
// reported as reserved. Here 57 is refused only through the catalogue's blacklist. Gamepad slots
// share the repeat check, "+0007" counts as slot 7, and 4294967295 is still taken as a scancode.
TEST_F(ControlsSaveTest, RefusesReservedAndRepeatedKeysBeforeWritingAnything) {
    struct Case {
        const char* request;
        const char* message;
    };
    const Case cases[] = {
        {R"({"1": 40})", "Scancode 40 is reserved and cannot be bound."},
        {R"({"1": 22, "2": 22})", "Scancode 22 is already assigned to another action."},
        {R"({"1": 41, "2": 41})", "Scancode 41 is reserved and cannot be bound."},
        {R"({"2": 22, "5": 40, "9": 22})", "Scancode 22 is already assigned to another action."},
        {R"({"4": 57})", "Scancode 57 is reserved and cannot be bound."},
        {R"({"1": 44, "101": 44})", "Scancode 44 is already assigned to another action."},
        {R"({"100": 42, "3": 9, "10": 9})", "Scancode 9 is already assigned to another action."},
        {R"({"100": 26, "102": 42})", "Scancode 42 is reserved and cannot be bound."},
        {R"({"+0007": 4294967295, "8": 4294967295})",
         "Scancode 4294967295 is already assigned to another action."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        const auto result = save(c.request);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), c.message);
        // Compared with the fixture's bytes on every case, because a refused save changes neither
        // file.
        EXPECT_EQ(read_bytes(controls_file), default_controls_json());
        EXPECT_EQ(read_bytes(saved_file), kOldSaved);
        EXPECT_FALSE(leftovers());
    }
}

// Zero marks a slot unbound and is exempt from the repeat check, so three zeros save. Slot 3 is
// kept although no action uses it, and with no gamepad slot controls.json keeps its bytes.
TEST_F(ControlsSaveTest, AnyNumberOfSlotsMayBeUnbound) {
    ASSERT_TRUE(save(R"({"1": 0, "2": 0, "3": 0})").has_value());
    EXPECT_EQ(
        read_bytes(saved_file),
        "{\n  \"version\": 1,\n  \"bindings\": {\n    \"1\": 0,\n    \"2\": 0,\n    \"3\": 0\n"
        "  }\n}");
    EXPECT_EQ(read_bytes(controls_file), default_controls_json());
}

TEST_F(ControlsSaveTest, ReplacesTheSavedBindingsWholeWithSlotsSortedAsText) {
    // Slots are ordered as strings, so "10" lands between "1" and "2". The old slots 3 and 7 are
    // gone because the request replaces the bindings rather than merging with them.
    ASSERT_TRUE(save(R"({"2": 5, "10": 6, "1": 7})").has_value());
    EXPECT_EQ(read_bytes(saved_file),
              "{\n  \"version\": 1,\n  \"bindings\": {\n    \"1\": 7,\n    \"10\": 6,\n"
              "    \"2\": 5\n  }\n}");

    // An empty request is still a save and writes an empty bindings object.
    ASSERT_TRUE(save("{}").has_value());
    EXPECT_EQ(read_bytes(saved_file), "{\n  \"version\": 1,\n  \"bindings\": {}\n}");
    EXPECT_EQ(read_bytes(controls_file), default_controls_json());
    EXPECT_FALSE(leftovers());
}

TEST_F(ControlsSaveTest, GamepadSlotsGoToTheInputConfiguration) {
    // Slots 100 and 101 are C_UP and R in catalogue order. They leave the saved bindings and
    // become the first entry of those buttons, with the second entry set to id 0, type 0. Scancode
    // 0 on R writes id 0, type 0 as the first entry too. Slot 102, beyond the two buttons, stays
    // an ordinary saved slot.
    ASSERT_TRUE(save(R"({"1": 21, "100": 82, "101": 0, "102": 9, "10": 5})").has_value());
    EXPECT_EQ(read_bytes(saved_file),
              "{\n  \"version\": 1,\n  \"bindings\": {\n    \"1\": 21,\n    \"10\": 5,\n"
              "    \"102\": 9\n  }\n}");
    const std::string controls = read_bytes(controls_file);
    EXPECT_EQ(controls, written(default_with_keys({{"C_UP", {entry(82, 1), entry(0, 0)}},
                                                   {"R", {entry(0, 0), entry(0, 0)}}})));
    // The written form puts controller before keyboard and indents by two spaces.
    EXPECT_TRUE(controls.starts_with("{\n  \"controller\": {\n    \"A\": [\n      {\n"));
    EXPECT_FALSE(leftovers());

    // Only `keyboard` changed: the game's own mapping still counts as the default.
    const auto view = load_controls_view(env());
    ASSERT_TRUE(view.has_value()) << view.error();
    EXPECT_FALSE(view->diverged);
    // Slot 2 was not sent, so its catalogue default 25 shows. Slots 100 and 101 are read back from
    // controls.json, with 101 at 0.
    EXPECT_EQ(view->bindings,
              (SlotBindings{{1, 21}, {2, 25}, {10, 5}, {100, 82}, {101, 0}, {102, 9}}));
}

// The button's value is only edited when it is an array. Its first element becomes the new key,
// the second is kept whatever it holds, anything after it is dropped, and a missing second is
// filled with id 0, type 0. A string or object value is left as it was, and the settings part,
// with its float, string and null, must come back unchanged.
TEST_F(ControlsSaveTest, AGamepadKeyKeepsExactlyTwoEntries) {
    const Json old_three = Json::array({entry(40, 1), entry(5, 1), entry(6, 1)});
    struct Case {
        const char* name;
        Json keyboard_r;  // null: R is not in `keyboard`
        std::uint32_t scancode;
        Json expected_r;
    };
    const Case cases[] = {
        {"three entries", old_three, 44, {entry(44, 1), entry(5, 1)}},
        {"three entries, unbound", old_three, 0, {entry(0, 0), entry(5, 1)}},
        {"one entry", Json::array({entry(40, 1)}), 44, {entry(44, 1), entry(0, 0)}},
        {"no entry", Json::array(), 44, {entry(44, 1), entry(0, 0)}},
        {"button missing", Json(), 44, {entry(44, 1), entry(0, 0)}},
        {"a foreign second element",
         Json::array({"junk", Json{{"x", 1.5}}}),
         44,
         {entry(44, 1), Json{{"x", 1.5}}}},
        {"not an array", "Space", 44, "Space"},
        {"an object", Json{{"input_id", 40}}, 44, Json{{"input_id", 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilt for each case because the expected document below is this same one with only R
        // replaced.
        Json controls = {{"keyboard", {{"C_UP", Json::array({entry(26, 1)})}}},
                         {"settings", {{"volume", 0.5}, {"list", {1, "two", nullptr}}}}};
        if (!c.keyboard_r.is_null()) {
            controls["keyboard"]["R"] = c.keyboard_r;
        }
        game.write("controls.json", controls.dump());
        // Slot 101 is R, the second gamepad button of the catalogue.
        ASSERT_TRUE(save(("{\"101\": " + std::to_string(c.scancode) + "}").c_str()).has_value());
        controls["keyboard"]["R"] = c.expected_r;
        EXPECT_EQ(read_bytes(controls_file), written(controls));
    }
}

// Nothing to change in, but the file is still rewritten in the two-space form.
TEST_F(ControlsSaveTest, AConfigurationWithoutAKeyboardObjectIsKeptAsItIs) {
    // Covers an absent keyboard part, a keyboard that is an array, and top-level values that are
    // an array or null.
    for (const char* text :
         {R"({"controller": {"A": 1}})", R"({"keyboard": ["R"]})", "[1, 2.0]", "null"}) {
        SCOPED_TRACE(text);
        game.write("controls.json", text);
        ASSERT_TRUE(save(R"({"101": 44})").has_value());
        EXPECT_EQ(read_bytes(controls_file), written(Json::parse(text)));
    }
}

// The command fails because the game folder search requires controls.json. Calling
// save_keybinds_in directly starts from the default configuration and writes only C_UP's entries
// into it.
TEST_F(ControlsSaveTest, AMissingInputConfigurationStartsFromTheDefault) {
    fs::remove(controls_file);
    EXPECT_EQ(save(R"({"100": 4})").error(), "Required file not found: " + controls_file.string());

    ASSERT_TRUE(save_keybinds_in(game.path(), SlotBindings{{100, 4}}).has_value());
    EXPECT_EQ(read_bytes(controls_file),
              written(default_with_keys({{"C_UP", {entry(4, 1), entry(0, 0)}}})));
}

// A file that is there but cannot be read still holds the player's controller mapping; the
// default is not written over it.
TEST_F(ControlsSaveTest, AnUnreadableInputConfigurationIsNotReplaced) {
    struct Case {
        const char* text;
        std::string message;
    };
    // One syntax error and one byte sequence that is not UTF-8. Each message follows the file path
    // directly.
    const Case cases[] = {
        {"{\"controller\": {\"A\": [1,]}}", ": trailing comma at line 1 column 25"},
        {"{\"controller\": \"\xE9\"}", ": stream did not contain valid UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        game.write("controls.json", c.text);
        // The read fails before anything is written, so even slot 1's binding is not saved.
        EXPECT_EQ(save(R"({"1": 4, "100": 5})").error(), controls_file.string() + c.message);
        EXPECT_EQ(read_bytes(controls_file), c.text);
        EXPECT_EQ(read_bytes(saved_file), kOldSaved);

        // Without a gamepad slot the file is not needed, and stays as it is.
        ASSERT_TRUE(save(R"({"1": 4})").has_value());
        EXPECT_EQ(read_bytes(controls_file), c.text);
        // The successful save rewrote the bindings file, so it is restored for the next case's
        // unchanged check.
        game.write("quickforge/keybinds.json", kOldSaved);
    }
}

TEST_F(ControlsSaveTest, WriteFailuresNameTheFileThatFailed) {
    const std::string root = game.path().string();
    struct Case {
        const char* blocker;  // a folder where the program needs a file
        std::string message;
    };
    // All or none: controls.json is not written when the bindings file cannot be.
    const Case cases[] = {
        {"controls.tmp", root + "/controls.tmp: Is a directory"},
        {"quickforge/keybinds.tmp", root + "/quickforge/keybinds.tmp: Is a directory"},
        {"quickforge/keybinds.json", root + "/quickforge/keybinds.json: Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocker);
        game.write("controls.json", default_controls_json());
        game.write("quickforge/keybinds.json", kOldSaved);
        // The blocker may be an existing file such as keybinds.json, so it is removed before a
        // folder with content is made in its place.
        fs::remove(game / c.blocker);
        fs::create_directories(game / c.blocker / "inside");

        EXPECT_EQ(save(R"({"1": 4, "100": 5})").error(), c.message);
        EXPECT_EQ(read_bytes(controls_file), default_controls_json());
        // When the bindings file itself is the blocking folder there is nothing to read.
        if (!fs::is_directory(saved_file)) {
            EXPECT_EQ(read_bytes(saved_file), kOldSaved);
        }
        // remove_all clears the nested content so the next case starts without the folder.
        fs::remove_all(game / c.blocker);
        EXPECT_FALSE(leftovers());
    }
}

// Reset writes the default bytes themselves, not a re-serialised form, and leaves the saved
// bindings alone.
TEST_F(ControlsSaveTest, ResetWritesTheDefaultBytesOnly) {
    game.write("controls.json", R"({"keyboard": {}, "controller": {}})");
    ASSERT_TRUE(reset_controls(env()).has_value());
    EXPECT_EQ(read_bytes(controls_file), default_controls_json());
    EXPECT_EQ(read_bytes(saved_file), kOldSaved);
    EXPECT_FALSE(leftovers());

    // A blocked temporary file fails the reset, and the old contents stay.
    game.write("controls.json", "changed");
    fs::create_directories(game / "controls.tmp/inside");
    EXPECT_EQ(reset_controls(env()).error(), (game / "controls.tmp").string() + ": Is a directory");
    EXPECT_EQ(read_bytes(controls_file), "changed");

    // Without the marker both commands fail at the game folder search with the same text.
    fs::remove(game / "portable.txt");
    EXPECT_EQ(reset_controls(env()).error(),
              "Could not find \"portable.txt\" in the folder containing this program.");
    EXPECT_EQ(save("{}").error(),
              "Could not find \"portable.txt\" in the folder containing this program.");
}

// Checks the shape of a reply: success with the JSON text null, or failure with one JSON-encoded
// string. Slot keys are checked when the arguments are decoded, so "x" fails with the decoding
// message, as does a missing bindings key.
TEST_F(ControlsSaveTest, CommandsReplyNullOrOneText) {
    const Dispatcher dispatcher(env());
    const auto saved = dispatcher.dispatch("save_keybinds", Json{{"bindings", {{"2", 9}}}});
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->success);
    EXPECT_EQ(saved->json, "null");
    EXPECT_EQ(read_bytes(saved_file),
              "{\n  \"version\": 1,\n  \"bindings\": {\n    \"2\": 9\n  }\n}");

    struct Case {
        Json args;
        const char* reply;
    };
    const Case cases[] = {
        {Json{{"bindings", {{"2", 40}}}}, R"("Scancode 40 is reserved and cannot be bound.")"},
        {Json{{"bindings", {{"x", 1}}}},
         R"("invalid args `bindings` for command `save_keybinds`: invalid key: string \"x\",)"
         R"( expected a slot number written in decimal")"},
        {Json::object(),
         R"("invalid args `bindings` for command `save_keybinds`: command save_keybinds missing)"
         R"( required key bindings")"},
    };
    for (const Case& c : cases) {
        const auto reply = dispatcher.dispatch("save_keybinds", c.args);
        ASSERT_TRUE(reply.has_value());
        EXPECT_FALSE(reply->success);
        EXPECT_EQ(reply->json, c.reply);
    }
    // None of the refused commands changed the file written by the first save.
    EXPECT_EQ(read_bytes(saved_file),
              "{\n  \"version\": 1,\n  \"bindings\": {\n    \"2\": 9\n  }\n}");

    game.write("controls.json", "{}");
    // The extra key is accepted and ignored by reset_controls.
    const auto reset = dispatcher.dispatch("reset_controls", Json{{"ignored", 1}});
    ASSERT_TRUE(reset.has_value());
    EXPECT_TRUE(reset->success);
    EXPECT_EQ(reset->json, "null");
    EXPECT_EQ(read_bytes(controls_file), default_controls_json());
}

}  // namespace
}  // namespace tunewright
