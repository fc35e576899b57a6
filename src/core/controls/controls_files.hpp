#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/json.hpp"
#include "core/base/json_reader.hpp"
#include "core/base/result.hpp"

namespace tunewright {

// The files of the keyboard-controls editor: the pack's keybinding catalogue, the bindings this
// program saves, the game's input configuration, and what is read of the mod enable list and
// the mods' settings to tell which actions are switched off (the enable list itself is read by
// game/mods_file).

// Slot number → scancode; 0 is unbound. What the page sends to be saved and what the saved
// bindings file holds.
using SlotBindings = std::map<std::uint32_t, std::uint32_t>;

// The gamepad button at position i of the catalogue is edited under slot 100 + i.
constexpr std::uint32_t kGamepadSlotBase = 100;

// Where an action's binding lives when the catalogue does not say.
std::string default_keybinds_target();

// One rebindable action of the catalogue. Declared in the order the page receives the fields.
struct KeybindAction {
    std::uint32_t slot = 0;
    std::string id;
    std::string label;
    std::string category;
    std::uint32_t default_scancode = 0;  // "default"
    std::string mod_id;
    std::optional<std::string> enabled_config;
    std::string target = default_keybinds_target();
    std::optional<std::string> n64_button;
    std::optional<std::string> mouse_badge;

    bool operator==(const KeybindAction&) const = default;
};

// A virtual gamepad button whose keyboard key the editor shows and changes.
struct GamepadButton {
    std::string button;  // a key of the input configuration's `keyboard` object
    std::string label;
    std::optional<std::string> mouse_badge;

    bool operator==(const GamepadButton&) const = default;
};

// quickforge/keybind_actions.json, written by the pack's authors.
struct KeybindActionsFile {
    std::uint32_t version = 0;
    std::vector<KeybindAction> actions;
    std::vector<std::uint32_t> blacklist;
    std::vector<GamepadButton> gamepad;
};

// Enter, Escape and Backspace drive the game's menus; no action may take them.
inline constexpr std::uint32_t kBuiltinReservedScancodes[] = {40, 41, 42};

// The keys no slot may take: the built-in ones and the catalogue's blacklist, each once,
// ascending.
std::vector<std::uint32_t> reserved_scancodes(const KeybindActionsFile& catalogue);

// quickforge/keybinds.json, written by this program.
struct KeybindsFile {
    std::uint32_t version = 0;
    SlotBindings bindings;
};

std::filesystem::path keybind_actions_path(const std::filesystem::path& game_folder);
// The two files a controls save writes, relative to the game folder.
inline constexpr std::string_view kKeybindsFile = "quickforge/keybinds.json";
inline constexpr std::string_view kControlsFile = "controls.json";

std::filesystem::path keybinds_path(const std::filesystem::path& game_folder);
std::filesystem::path controls_path(const std::filesystem::path& game_folder);

Result<void> read_value(const JsonNode& node, KeybindAction& out);
Result<void> read_value(const JsonNode& node, GamepadButton& out);
Result<void> read_value(const JsonNode& node, KeybindActionsFile& out);
Result<void> read_value(const JsonNode& node, KeybindsFile& out);

// The catalogue's text as a record; errors are the JSON reader's messages with their place.
Result<KeybindActionsFile> parse_keybind_actions(std::string_view text);

// The catalogue is required: any failure is "<path>: <message>".
Result<KeybindActionsFile> read_keybind_actions(const std::filesystem::path& game_folder);

// Nothing when the saved bindings are not a regular file (never saved yet); a file that cannot
// be read or parsed fails with "<path>: <message>".
Result<std::optional<KeybindsFile>> read_keybinds(const std::filesystem::path& game_folder);

// The saved bindings as written: `version` then `bindings`, slot keys sorted as text, two-space
// indentation, no final newline.
Result<std::string> keybinds_written_form(const KeybindsFile& file);

// The default input configuration carried inside the program. Its failure, which only a broken
// build can cause, reads "embedded controls.json: <message>".
Result<Json> parse_default_controls();

// controls.json as it is: "<path>: <message>" when it cannot be read or is not JSON.
Result<Json> read_controls(const std::filesystem::path& game_folder);

// The keyboard key of one button of an input configuration: the first non-zero scancode among
// its keyboard entries, 0 when it has none.
std::uint32_t primary_keyboard_scancode(const Json& controls, std::string_view button);

// The `storage` object of mod_config/<mod_id>.json, or nothing when there is none to read.
std::optional<Json> read_mod_storage(const std::filesystem::path& game_folder,
                                     std::string_view mod_id);

}  // namespace tunewright
