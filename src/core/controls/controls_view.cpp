/*
 * Builds the data of the controls screen from a game folder and renders it as ordered JSON.
 * build_controls_view reads the keybind catalogue, the default controls and the live controls
 * file, and returns the first of these that fails. It lays saved bindings over the catalogue
 * defaults, appends one row per virtual gamepad button whose key comes from the live file, and
 * works out each catalogue action's activation from the enabled mod list and each mod's stored
 * settings. load_controls_view finds the game folder first, and to_ordered_json writes every part
 * under fixed keys in a fixed order.
 */
#include "core/controls/controls_view.hpp"

#include <algorithm>
#include <set>

#include "core/base/text.hpp"
#include "core/game/mods_file.hpp"

namespace tunewright {
namespace fs = std::filesystem;

namespace {

// The keyboard keys are the player's to change, in the game and in this editor; the pack only
// requires the rest of the mapping to stay as shipped. Compared in place: the configuration can
// be large, and a copy without its keyboard section would double the memory of the command.
bool equal_but_keyboard(const Json& live, const Json& defaults) {
    // When either side is not an object there is no keyboard section to skip, so the two values
    // are compared whole.
    if (!live.is_object() || !defaults.is_object()) {
        return json_equal(live, defaults);
    }
    // Counts members other than "keyboard": {"keyboard": ..., "a": 1} gives 1. With equal counts,
    // and every non-keyboard live member found equal in the defaults, the key sets must match, so
    // no second loop is needed for a member that only the defaults have.
    const auto others = [](const Json& controls) {
        return controls.size() - (controls.contains("keyboard") ? 1 : 0);
    };
    if (others(live) != others(defaults)) {
        return false;
    }
    for (auto member = live.begin(); member != live.end(); ++member) {
        if (member.key() == "keyboard") {
            continue;
        }
        const auto other = defaults.find(member.key());
        if (other == defaults.end() || !json_equal(member.value(), *other)) {
            return false;
        }
    }
    return true;
}

// The row that lets a keyboard player change the key of one virtual gamepad button.
KeybindAction gamepad_row(const GamepadButton& button, std::uint32_t slot,
                          const Json& default_controls) {
    KeybindAction row;
    row.slot = slot;
    row.id = "gp_" + button.button;
    row.label = button.label;
    row.category = "VIRTUAL GAMEPAD";
    // The default key is the primary keyboard key that the default configuration gives this
    // button.
    row.default_scancode = primary_keyboard_scancode(default_controls, button.button);
    // The row has no mod and no config switch. These rows are appended after activation is
    // computed, so view.activation has no entry for them.
    row.mod_id = "";
    row.enabled_config = std::nullopt;
    row.target = "controls";
    row.n64_button = button.button;
    row.mouse_badge = button.mouse_badge;
    return row;
}

// Whether a mod's stored setting switches a feature off.
bool switches_feature_off(const Json& stored) {
    if (stored.is_boolean()) {
        return !stored.get<bool>();
    }
    if (stored.is_string()) {
        const auto& text = stored.get_ref<const std::string&>();
        return text == "Disabled" || text == "None" || text == "Off";
    }
    // A switch stored by its option index; 0.0 is no index and leaves the feature on.
    return stored.is_number_integer() && stored.get<std::int64_t>() == 0;
}

std::map<std::uint32_t, ActivationInfo> activation_of(const fs::path& game_folder,
                                                      const std::vector<KeybindAction>& actions) {
    // With no enabled list no action is marked "mod off". With a list, any action whose mod is
    // missing from it is off.
    const auto enabled_list = read_enabled_mods(game_folder);
    std::optional<std::set<std::string>> enabled;
    if (enabled_list) {
        enabled.emplace(enabled_list->begin(), enabled_list->end());
    }
    // Each mod's storage is read once, however many actions name that mod. An action whose mod has
    // no storage can only be switched off by the enabled list.
    std::map<std::string, std::optional<Json>> storages;
    for (const KeybindAction& action : actions) {
        if (!storages.contains(action.mod_id)) {
            storages[action.mod_id] = read_mod_storage(game_folder, action.mod_id);
        }
    }

    std::map<std::uint32_t, ActivationInfo> activation;
    for (const KeybindAction& action : actions) {
        ActivationInfo info;
        // "mod off" takes precedence. The stored setting is checked only when the action names a
        // config key and its mod has storage. For example, enabled_config "x" with a stored "x":
        // false gives "feature off".
        if (enabled && !enabled->contains(action.mod_id)) {
            info = {false, "mod off"};
        } else if (const std::optional<Json>& storage = storages[action.mod_id];
                   action.enabled_config && storage) {
            const auto stored = storage->find(*action.enabled_config);
            if (stored != storage->end() && switches_feature_off(*stored)) {
                info = {false, "feature off"};
            }
        }
        // A slot that appears twice keeps the info of its last action.
        activation[action.slot] = info;
    }
    return activation;
}

// An empty optional becomes JSON null, so the key is always present in the output.
template <class T>
OrderedJson optional_json(const std::optional<T>& value) {
    return value ? OrderedJson(*value) : OrderedJson(nullptr);
}

}  // namespace

Result<ControlsView> build_controls_view(const fs::path& game_folder) {
    auto catalogue = read_keybind_actions(game_folder);
    if (!catalogue) {
        return fail(catalogue.error());
    }
    // The catalogue, then the defaults, then the live file: the first failure is returned and
    // nothing else is read.
    const auto defaults = parse_default_controls();
    if (!defaults) {
        return fail(defaults.error());
    }
    const auto live = read_controls(game_folder);
    if (!live) {
        return fail(live.error());
    }

    ControlsView view;
    view.portable_root = game_folder;
    // True when anything besides the keyboard section differs from the default configuration.
    view.diverged = !equal_but_keyboard(*live, *defaults);

    // Defaults go in first, so a slot the saved file lacks keeps its default. A saved file that
    // fails to read is reported in keybinds_error instead of failing the view, and an absent one
    // leaves the defaults.
    for (const KeybindAction& action : catalogue->actions) {
        view.bindings[action.slot] = action.default_scancode;
    }
    if (const auto saved = read_keybinds(game_folder); !saved) {
        view.keybinds_error = saved.error();
    } else if (saved->has_value()) {
        for (const auto& [slot, scancode] : (*saved)->bindings) {
            view.bindings[slot] = scancode;
        }
    }

    view.blacklist = catalogue->blacklist;
    // Reserved keys from the catalogue carry no gamepad button name.
    for (const std::uint32_t scancode : reserved_scancodes(*catalogue)) {
        view.reserved.push_back({scancode, std::nullopt});
    }
    // This runs before the gamepad rows are appended, so activation covers catalogue actions only.
    view.activation = activation_of(game_folder, catalogue->actions);

    // After the move only catalogue->gamepad is read from the catalogue.
    view.actions = std::move(catalogue->actions);
    const std::vector<GamepadButton>& gamepad = catalogue->gamepad;
    // The slots are kGamepadSlotBase plus the button's index: the first button gets the base, the
    // second gets base + 1.
    for (std::size_t i = 0; i < gamepad.size(); ++i) {
        view.actions.push_back(
            gamepad_row(gamepad[i], kGamepadSlotBase + static_cast<std::uint32_t>(i), *defaults));
    }

    // A gamepad button's key lives in the game's own file, which the game may have changed
    // since the last save; whatever the saved bindings hold for its slot is stale.
    for (std::size_t i = 0; i < gamepad.size(); ++i) {
        view.bindings[kGamepadSlotBase + static_cast<std::uint32_t>(i)] =
            primary_keyboard_scancode(*live, gamepad[i].button);
    }
    return view;
}

Result<ControlsView> load_controls_view(const Environment& env) {
    // The locate step reports a list of errors, which join_lines turns into one text. The view is
    // only built when the folder is found.
    return locate_portable_root_with_setup_files(env).map_error(join_lines).and_then(
        [](const fs::path& root) { return build_controls_view(root); });
}

OrderedJson to_ordered_json(const KeybindAction& action) {
    OrderedJson json = OrderedJson::object();
    json["slot"] = action.slot;
    json["id"] = action.id;
    json["label"] = action.label;
    json["category"] = action.category;
    json["default"] = action.default_scancode;
    json["mod_id"] = action.mod_id;
    json["enabled_config"] = optional_json(action.enabled_config);
    json["target"] = action.target;
    json["n64_button"] = optional_json(action.n64_button);
    json["mouse_badge"] = optional_json(action.mouse_badge);
    return json;
}

OrderedJson to_ordered_json(const ControlsView& view) {
    OrderedJson actions = OrderedJson::array();
    for (const KeybindAction& action : view.actions) {
        actions.push_back(to_ordered_json(action));
    }
    // Slot keys in numeric order ("2" before "10"), as the map holds them.
    OrderedJson bindings = OrderedJson::object();
    for (const auto& [slot, scancode] : view.bindings) {
        append_new_member(bindings, std::to_string(slot), scancode);
    }
    OrderedJson reserved = OrderedJson::array();
    for (const ReservedKey& key : view.reserved) {
        OrderedJson entry = OrderedJson::object();
        entry["scancode"] = key.scancode;
        entry["n64_button"] = optional_json(key.n64_button);
        reserved.push_back(std::move(entry));
    }
    OrderedJson activation = OrderedJson::object();
    for (const auto& [slot, info] : view.activation) {
        OrderedJson entry = OrderedJson::object();
        entry["active"] = info.active;
        entry["reason"] = info.reason;
        append_new_member(activation, std::to_string(slot), std::move(entry));
    }

    OrderedJson json = OrderedJson::object();
    json["portable_root"] = path_text(view.portable_root);
    json["actions"] = std::move(actions);
    json["bindings"] = std::move(bindings);
    json["blacklist"] = view.blacklist;
    json["reserved"] = std::move(reserved);
    json["diverged"] = view.diverged;
    json["activation"] = std::move(activation);
    // The value is null when the saved bindings were read, or were absent.
    json["keybinds_error"] = optional_json(view.keybinds_error);
    return json;
}

}  // namespace tunewright
