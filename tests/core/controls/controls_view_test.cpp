/*
 * Checks load_controls_view, which gathers the data for the controls page from a game folder. It
 * reads the catalogue of actions and gamepad buttons, controls.json, the saved bindings, mods.json
 * and each mod's settings file. Actions keep catalogue order and gamepad buttons follow as slots
 * from 100 up. Bindings merge catalogue defaults with saved values and the keys in controls.json,
 * and activation says for each action whether its mod and feature switch allow it. Failing
 * required files make the view fail with one text, while bad saved bindings only fall back to the
 * defaults.
 */
#include "core/controls/controls_view.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "core/commands.hpp"
#include "core/game/embedded.hpp"
#include "core/test_support.hpp"

namespace tunewright {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Actions out of slot order, one with an explicit null switch, and a blacklist holding 44 twice.
// DPAD_DOWN becomes slot 100 and C_UP slot 101.
const char* const kCatalogue = R"({
  "version": 1,
  "actions": [
    {"slot": 2, "id": "quick_melee", "label": "Quick Melee", "category": "QF Controls",
     "default": 25, "mod_id": "kvtr_better_controls", "enabled_config": "quick_melee_enabled",
     "mouse_badge": "MMB"},
    {"slot": 10, "id": "quicksave", "label": "Quick Save", "category": "QF Progression",
     "default": 62, "mod_id": "kvtr_better_progression"},
    {"slot": 1, "id": "alt_fire", "label": "Alternate Fire", "category": "QF Controls",
     "default": 21, "mod_id": "kvtr_better_controls", "enabled_config": null, "mouse_badge": "RMB"}
  ],
  "blacklist": [44, 40, 44],
  "gamepad": [
    {"button": "DPAD_DOWN", "label": "Down", "mouse_badge": "Wheel"},
    {"button": "C_UP", "label": "Forward"}
  ]
})";

Json default_controls() {
    return parse_default_controls().value();
}

class ControlsViewTest : public ::testing::Test {
  protected:
    TempDir game;

    void SetUp() override {
        game.write("portable.txt", "");
        game.write("controls.json", default_controls_json());
        game.write("quickforge/keybind_actions.json", kCatalogue);
    }

    Result<ControlsView> view() const {
        return load_controls_view(Environment{std::nullopt, game.path()});
    }

    // Records a failure but returns an empty view so the caller's own expectations still run.
    ControlsView loaded() const {
        auto result = view();
        EXPECT_TRUE(result.has_value()) << result.error();
        return result.value_or(ControlsView{});
    }
};

TEST_F(ControlsViewTest, SendsEveryPartInItsOrder) {
    // Written with four-space indentation. The layout differs from the default bytes, yet only the
    // keyboard part changes, so the view still reports no divergence.
    Json live = default_controls();
    // C_UP's first entry is empty, so slot 101 reads 17 from the second entry.
    live["keyboard"]["C_UP"] =
        Json::parse(R"([{"input_id": 0, "input_type": 0}, {"input_id": 17, "input_type": 1}])");
    game.write("controls.json", live.dump(4));
    // Slot 100 belongs to a gamepad button: its key comes from controls.json, not from here.
    game.write("quickforge/keybinds.json",
               R"({"version": 1, "bindings": {"10": 63, "100": 5, "7": 30}})");
    // Only kvtr_better_controls is enabled, so slot 10's mod is off. quick_melee's switch is Off,
    // so slot 2 reports feature off, and slot 1, with a null switch, is active.
    game.write("mods.json", R"({"enabled_mods": ["kvtr_better_controls"]})");
    game.write("mod_config/kvtr_better_controls.json",
               R"({"storage": {"quick_melee_enabled": "Off"}})");

    const auto result = view();
    ASSERT_TRUE(result.has_value()) << result.error();
    // Key order is fixed: actions in catalogue order then gamepad buttons, and bindings in numeric
    // slot order. The blacklist appears exactly as written, reserved is sorted without duplicates
    // and includes the fixed 40, 41 and 42, and activation covers only catalogue actions. The
    // gamepad defaults 81 and 26 come from the default controls.json.
    EXPECT_EQ(
        to_compact(to_ordered_json(*result)),
        "{\"portable_root\":" + Json(game.path().string()).dump() +
            ",\"actions\":["
            R"({"slot":2,"id":"quick_melee","label":"Quick Melee","category":"QF Controls",)"
            R"("default":25,"mod_id":"kvtr_better_controls",)"
            R"("enabled_config":"quick_melee_enabled",)"
            R"("target":"keybinds","n64_button":null,"mouse_badge":"MMB"},)"
            R"({"slot":10,"id":"quicksave","label":"Quick Save","category":"QF Progression",)"
            R"("default":62,"mod_id":"kvtr_better_progression","enabled_config":null,)"
            R"("target":"keybinds","n64_button":null,"mouse_badge":null},)"
            R"({"slot":1,"id":"alt_fire","label":"Alternate Fire","category":"QF Controls",)"
            R"("default":21,"mod_id":"kvtr_better_controls","enabled_config":null,)"
            R"("target":"keybinds","n64_button":null,"mouse_badge":"RMB"},)"
            R"({"slot":100,"id":"gp_DPAD_DOWN","label":"Down","category":"VIRTUAL GAMEPAD",)"
            R"("default":81,"mod_id":"","enabled_config":null,"target":"controls",)"
            R"("n64_button":"DPAD_DOWN","mouse_badge":"Wheel"},)"
            R"({"slot":101,"id":"gp_C_UP","label":"Forward","category":"VIRTUAL GAMEPAD",)"
            R"("default":26,"mod_id":"","enabled_config":null,"target":"controls",)"
            R"("n64_button":"C_UP","mouse_badge":null}],)"
            R"("bindings":{"1":21,"2":25,"7":30,"10":63,"100":81,"101":17},)"
            R"("blacklist":[44,40,44],)"
            R"("reserved":[{"scancode":40,"n64_button":null},{"scancode":41,"n64_button":null},)"
            R"({"scancode":42,"n64_button":null},{"scancode":44,"n64_button":null}],)"
            R"("diverged":false,)"
            R"("activation":{"1":{"active":true,"reason":""},)"
            R"("2":{"active":false,"reason":"feature off"},)"
            R"("10":{"active":false,"reason":"mod off"}},)"
            R"("keybinds_error":null})");
}

// Only the parts outside keyboard are compared with the default, and they are compared as JSON
// values. Layout and key order do not count, but an added top-level key, a missing controller, or
// an integer rewritten as a float does.
TEST_F(ControlsViewTest, DivergesOnlyOutsideTheKeyboardPart) {
    const std::string bytes(default_controls_json());
    // Applies an edit to the default document and writes it with four-space indentation.
    const auto edited = [](const std::function<void(Json&)>& edit) {
        Json document = default_controls();
        edit(document);
        return document.dump(4);
    };
    std::string one_as_float = bytes;
    const std::string first_one = "\"input_id\": 1,";  // controller A, the first entry
    // Ensures the replaced text lies before the keyboard part, so the change lands in the
    // controller part.
    ASSERT_LT(one_as_float.find(first_one), one_as_float.find("\"keyboard\""));
    one_as_float.replace(one_as_float.find(first_one), first_one.size(), "\"input_id\": 1.0,");

    struct Case {
        const char* name;
        std::string text;
        bool diverged;
    };
    const Case cases[] = {
        {"the default bytes", bytes, false},
        {"a key changed", edited([](Json& d) { d["keyboard"]["R"][0]["input_id"] = 57; }), false},
        {"keyboard buttons added and removed", edited([](Json& d) {
             d["keyboard"].erase("Z");
             d["keyboard"]["EXTRA"] = "anything";
         }),
         false},
        {"no keyboard at all", edited([](Json& d) { d.erase("keyboard"); }), false},
        {"another layout", default_controls().dump(), false},
        {"keys in another order",
         "{\"keyboard\": " + default_controls()["keyboard"].dump() +
             ", \"controller\": " + default_controls()["controller"].dump(1) + "}",
         false},
        {"a controller entry changed",
         edited([](Json& d) { d["controller"]["A"][0]["input_id"] = 2; }), true},
        {"a top-level key added", edited([](Json& d) { d["version"] = 1; }), true},
        {"a controller value written 1.0", one_as_float, true},
        {"no controller", edited([](Json& d) { d.erase("controller"); }), true},
        {"an array", "[]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.write("controls.json", c.text);
        EXPECT_EQ(loaded().diverged, c.diverged);
    }
}

// Errors from required files name the file, then the parser message. When both required files are
// missing, their messages are joined by a newline, controls.json first. A catalogue without
// blacklist fails because that field is required.
TEST_F(ControlsViewTest, FailsWithOneText) {
    const std::string root = game.path().string();
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::string message;
    };
    const Case cases[] = {
        {"controls.json not JSON", [&] { game.write("controls.json", "{\"a\": tru}"); },
         root + "/controls.json: expected value at line 1 column 10"},
        {"controls.json not UTF-8", [&] { game.write("controls.json", "\"\xFE\""); },
         root + "/controls.json: stream did not contain valid UTF-8"},
        {"catalogue not valid",
         [&] { game.write("quickforge/keybind_actions.json", R"({"version": 1, "actions": []})"); },
         root + "/quickforge/keybind_actions.json: missing field `blacklist` at line 1 column 29"},
        {"catalogue not UTF-8", [&] { game.write("quickforge/keybind_actions.json", "\xFF"); },
         root + "/quickforge/keybind_actions.json: stream did not contain valid UTF-8"},
        {"both required files missing",
         [&] {
             fs::remove(game / "controls.json");
             fs::remove(game / "quickforge/keybind_actions.json");
         },
         "Required file not found: " + root + "/controls.json\nRequired file not found: " + root +
             "/quickforge/keybind_actions.json"},
        {"no game folder", [&] { fs::remove(game / "portable.txt"); },
         "Could not find \"portable.txt\" in the folder containing this program."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        const auto result = view();
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), c.message);
    }
}

// The game folder search already refuses a missing controls.json; the view's own reading of it
// is strict as well.
TEST_F(ControlsViewTest, AMissingInputConfigurationIsAnError) {
    // The two paths give different texts. view() fails in the folder search, while
    // build_controls_view reads the file directly and reports the system's message.
    fs::remove(game / "controls.json");
    EXPECT_EQ(view().error(), "Required file not found: " + (game / "controls.json").string());
    EXPECT_EQ(build_controls_view(game.path()).error(),
              (game / "controls.json").string() + ": No such file or directory");
}

// The cases run in order on one folder, and each prepare builds on the previous one: no bindings
// file, then a folder in its place, then that empty folder removed before writing. In every case
// the bindings are the catalogue defaults plus the gamepad defaults. A missing file or a folder is
// not an error, but a file that fails to parse is reported in keybinds_error.
TEST_F(ControlsViewTest, UnusableSavedBindingsFallBackToTheDefaults) {
    const std::string file = (game / "quickforge/keybinds.json").string();
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::optional<std::string> error;
    };
    const Case cases[] = {
        {"missing", [] {}, std::nullopt},
        {"a folder", [&] { fs::create_directories(file); }, std::nullopt},
        {"not JSON",
         [&] {
             // Deletes the empty folder left by the previous case so a file can be written there.
             fs::remove(file);
             game.write("quickforge/keybinds.json", "[1, 2,]");
         },
         file + ": trailing comma at line 1 column 7"},
        {"a negative scancode",
         [&] {
             // Scancodes must fit an unsigned 32-bit value, so -1 is refused.
             game.write("quickforge/keybinds.json", R"({"version": 1, "bindings": {"2": -1}})");
         },
         file + ": invalid value: integer `-1`, expected u32 at line 1 column 35"},
        {"no version", [&] { game.write("quickforge/keybinds.json", R"({"bindings": {"2": 5}})"); },
         file + ": missing field `version` at line 1 column 22"},
        {"not UTF-8", [&] { game.write("quickforge/keybinds.json", "{\"\xFF\": 1}"); },
         file + ": stream did not contain valid UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        const ControlsView controls = loaded();
        EXPECT_EQ(controls.keybinds_error, c.error);
        EXPECT_EQ(controls.bindings,
                  (SlotBindings{{1, 21}, {2, 25}, {10, 62}, {100, 81}, {101, 26}}));
    }
}

// Two checks apply in order. If mods.json has an enabled_mods array, it decides whether the mod is
// on. If the mod is on, the switch named by enabled_config inside the storage object of the mod's
// settings file can turn the feature off. Only the exact strings Off, Disabled and None, false,
// and the integer 0 count as off; other casing, 0.0, other types, a differently spelt key, a key
// outside storage, or an unparsable file leave it on. With no usable enabled_mods list, every mod
// counts as enabled.
TEST_F(ControlsViewTest, ActivationFollowsTheEnableListThenTheSwitch) {
    game.write("quickforge/keybind_actions.json", R"({"version": 1, "blacklist": [], "actions": [
        {"slot": 2, "id": "quick_melee", "label": "Quick Melee", "category": "QF Controls",
         "default": 25, "mod_id": "kvtr_better_controls", "enabled_config": "quick_melee_enabled"},
        {"slot": 3, "id": "alt_fire", "label": "Alternate Fire", "category": "QF Controls",
         "default": 21, "mod_id": "kvtr_better_controls"}]})");
    const ActivationInfo active{true, ""};
    const ActivationInfo feature_off{false, "feature off"};
    const ActivationInfo mod_off{false, "mod off"};
    struct Case {
        const char* mods;     // nullptr: no mods.json
        const char* storage;  // the mod's settings file; nullptr: none
        ActivationInfo quick_melee;
        ActivationInfo alt_fire;  // no switch of its own
    };
    const Case cases[] = {
        {nullptr, R"({"storage": {"quick_melee_enabled": "Off"}})", feature_off, active},
        {nullptr, R"({"storage": {"quick_melee_enabled": "Disabled"}})", feature_off, active},
        {nullptr, R"({"storage": {"quick_melee_enabled": "None"}})", feature_off, active},
        {nullptr, R"({"storage": {"quick_melee_enabled": false}})", feature_off, active},
        {nullptr, R"({"storage": {"quick_melee_enabled": 0}})", feature_off, active},
        {nullptr, R"({"storage": {"quick_melee_enabled": "off"}})", active, active},
        {nullptr, R"({"storage": {"quick_melee_enabled": "disabled"}})", active, active},
        {nullptr, R"({"storage": {"quick_melee_enabled": "On"}})", active, active},
        {nullptr, R"({"storage": {"quick_melee_enabled": 0.0}})", active, active},
        {nullptr, R"({"storage": {"quick_melee_enabled": 1}})", active, active},
        {nullptr, R"({"storage": {"quick_melee_enabled": true}})", active, active},
        {nullptr, R"({"storage": {"quick_melee_enabled": null}})", active, active},
        {nullptr, R"({"storage": {"quick_melee_enabled": ["Off"]}})", active, active},
        {nullptr, R"({"storage": {"quick_melee_enabled": {}}})", active, active},
        {nullptr, R"({"storage": {"Quick_melee_enabled": "Off"}})", active, active},
        {nullptr, R"({"quick_melee_enabled": "Off"})", active, active},
        {nullptr, R"({"storage": {"quick_melee_enabled": "Off"})", active, active},
        {nullptr, nullptr, active, active},
        {R"({"enabled_mods": []})", nullptr, mod_off, mod_off},
        {R"({"enabled_mods": []})", R"({"storage": {"quick_melee_enabled": "Off"}})", mod_off,
         mod_off},
        {R"({"enabled_mods": ["kvtr_better_hud"]})", nullptr, mod_off, mod_off},
        {R"({"enabled_mods": ["kvtr_better_controls"]})",
         R"({"storage": {"quick_melee_enabled": "Off"}})", feature_off, active},
        {R"({"mod_order": []})", R"({"storage": {"quick_melee_enabled": "On"}})", active, active},
        {R"({"enabled_mods": "kvtr_better_hud"})", nullptr, active, active},
        {R"({"enabled_mods": [})", nullptr, active, active},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mods ? c.mods : "no mods.json") + " / " +
                     (c.storage ? c.storage : "no settings file"));
        // Both files are removed each round so a case never sees the previous one's. remove
        // returns false rather than throwing when a file is absent.
        fs::remove(game / "mods.json");
        fs::remove(game / "mod_config/kvtr_better_controls.json");
        if (c.mods != nullptr) {
            game.write("mods.json", c.mods);
        }
        if (c.storage != nullptr) {
            game.write("mod_config/kvtr_better_controls.json", c.storage);
        }
        const ControlsView controls = loaded();
        EXPECT_EQ(controls.activation,
                  (std::map<std::uint32_t, ActivationInfo>{{2, c.quick_melee}, {3, c.alt_fire}}));
    }
}

// Both actions stay in the list, but binding and activation are keyed by slot. So the later b
// supplies the default 11 and, with kvtr_cheats not enabled, mod off.
TEST_F(ControlsViewTest, ALaterActionWithTheSameSlotWins) {
    game.write("quickforge/keybind_actions.json", R"({"version": 1, "blacklist": [], "actions": [
        {"slot": 5, "id": "a", "label": "A", "category": "QF HUD", "default": 9,
         "mod_id": "kvtr_better_hud"},
        {"slot": 5, "id": "b", "label": "B", "category": "QF HUD", "default": 11,
         "mod_id": "kvtr_cheats"}]})");
    game.write("mods.json", R"({"enabled_mods": ["kvtr_better_hud"]})");
    const ControlsView controls = loaded();
    ASSERT_EQ(controls.actions.size(), 2u);
    EXPECT_EQ(controls.actions[0].id, "a");
    EXPECT_EQ(controls.actions[1].id, "b");
    EXPECT_EQ(controls.bindings, (SlotBindings{{5, 11}}));
    EXPECT_EQ(controls.activation,
              (std::map<std::uint32_t, ActivationInfo>{{5, {false, "mod off"}}}));
}

// With an empty gamepad list, 100 and 101 are ordinary slots read from the saved file. With an
// empty blacklist, only the fixed 40, 41 and 42 are reserved.
TEST_F(ControlsViewTest, WithoutGamepadButtonsHighSlotsComeFromTheSavedBindings) {
    game.write("quickforge/keybind_actions.json",
               R"({"version": 1, "blacklist": [], "actions": [], "gamepad": []})");
    game.write("quickforge/keybinds.json", R"({"version": 1, "bindings": {"100": 7, "101": 8}})");
    const ControlsView controls = loaded();
    EXPECT_TRUE(controls.actions.empty());
    EXPECT_TRUE(controls.activation.empty());
    EXPECT_EQ(controls.bindings, (SlotBindings{{100, 7}, {101, 8}}));
    EXPECT_EQ(controls.reserved, (std::vector<ReservedKey>{
                                     {40, std::nullopt}, {41, std::nullopt}, {42, std::nullopt}}));
}

// The reply carries the same compact ordered JSON as the view. A catalogue of {} fails on its
// missing version field, and the message arrives JSON-encoded.
TEST_F(ControlsViewTest, TheCommandRepliesWithTheViewOrOneText) {
    const Dispatcher dispatcher(Environment{std::nullopt, game.path()});
    const auto reply = dispatcher.dispatch("load_controls", Json::object());
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(reply->success);
    EXPECT_EQ(reply->json, to_compact(to_ordered_json(loaded())));

    game.write("quickforge/keybind_actions.json", "{}");
    const auto failed = dispatcher.dispatch("load_controls", Json::object());
    ASSERT_TRUE(failed.has_value());
    EXPECT_FALSE(failed->success);
    EXPECT_EQ(failed->json, Json((game / "quickforge/keybind_actions.json").string() +
                                 ": missing field `version` at line 1 column 2")
                                .dump());
}

}  // namespace
}  // namespace tunewright
