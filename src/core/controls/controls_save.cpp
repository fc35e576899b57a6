#include "core/controls/controls_save.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "core/game/embedded.hpp"
#include "core/saving/save_changes.hpp"
#include "core/base/text.hpp"

namespace tunewright {
namespace fs = std::filesystem;

namespace {

Json keyboard_entry(std::uint32_t scancode) {
    if (scancode == 0) {
        return Json{{"input_id", 0}, {"input_type", 0}};
    }
    return Json{{"input_id", scancode}, {"input_type", 1}};
}

// The input configuration a save edits. Only a file that is not there at all is replaced by the
// default: one that is there but cannot be read or parsed still holds the player's controller
// mapping, and writing the default over it would lose that for good.
Result<Json> controls_to_edit(const fs::path& game_folder) {
    std::error_code error;
    if (fs::symlink_status(controls_path(game_folder), error).type() == fs::file_type::not_found) {
        return parse_default_controls();
    }
    return read_controls(game_folder);
}

// Refuses a reserved scancode or one held by two slots. Slots are checked in ascending order
// and, for each, the reserved check first, so the lowest failing slot decides the message.
// Unbound slots (0) are never refused.
Result<void> check_bindings(const SlotBindings& bindings,
                            const std::vector<std::uint32_t>& reserved) {
    const std::set<std::uint32_t> reserved_set(reserved.begin(), reserved.end());
    std::map<std::uint32_t, std::size_t> holders;
    for (const auto& [slot, scancode] : bindings) {
        ++holders[scancode];
    }
    for (const auto& [slot, scancode] : bindings) {
        if (scancode == 0) {
            continue;
        }
        if (reserved_set.contains(scancode)) {
            return fail("Scancode " + std::to_string(scancode) +
                        " is reserved and cannot be bound.");
        }
        if (holders[scancode] > 1) {
            return fail("Scancode " + std::to_string(scancode) +
                        " is already assigned to another action.");
        }
    }
    return {};
}

// Gives a button of the input configuration's `keyboard` the scancode as its primary key,
// keeping its secondary entry. Nothing changes when the configuration has no `keyboard` object
// or the button's value is not an array.
void set_gamepad_key(Json& controls, const std::string& button, std::uint32_t scancode) {
    if (!controls.is_object()) {
        return;
    }
    const auto keyboard = controls.find("keyboard");
    if (keyboard == controls.end() || !keyboard->is_object()) {
        return;
    }
    if (!keyboard->contains(button)) {
        (*keyboard)[button] = Json::array();
    }
    Json& entries = (*keyboard)[button];
    if (!entries.is_array()) {
        return;
    }
    // The game reads a primary and a secondary entry per button; the secondary one stays the
    // player's.
    Json second = entries.size() >= 2 ? entries[1] : keyboard_entry(0);
    entries = Json::array({keyboard_entry(scancode), std::move(second)});
}

Result<void> save_keybinds_locked(const SaveLock& lock, const RootFolder& root,
                                  const SlotBindings& bindings) {
    const fs::path& game_folder = root.path();
    const auto catalogue = read_keybind_actions(game_folder);
    if (!catalogue) {
        return fail(catalogue.error());
    }
    if (auto ok = check_bindings(bindings, reserved_scancodes(*catalogue)); !ok) {
        return ok;
    }

    const std::vector<GamepadButton>& gamepad = catalogue->gamepad;
    const auto gamepad_button = [&](std::uint32_t slot) -> const GamepadButton* {
        if (slot < kGamepadSlotBase || slot - kGamepadSlotBase >= gamepad.size()) {
            return nullptr;
        }
        return &gamepad[slot - kGamepadSlotBase];
    };
    const bool edits_controls = std::any_of(bindings.begin(), bindings.end(), [&](const auto& b) {
        return gamepad_button(b.first) != nullptr;
    });

    Json controls;
    if (edits_controls) {
        auto current = controls_to_edit(game_folder);
        if (!current) {
            return fail(current.error());
        }
        controls = std::move(*current);
    }
    KeybindsFile saved{.version = 1, .bindings = {}};
    for (const auto& [slot, scancode] : bindings) {
        if (const GamepadButton* button = gamepad_button(slot)) {
            set_gamepad_key(controls, button->button, scancode);
        } else {
            saved.bindings[slot] = scancode;
        }
    }

    std::vector<FileChange> changes;
    if (edits_controls) {
        const auto text = to_output_form(controls);
        if (!text) {
            return fail(path_text(controls_path(game_folder)) + ": " + text.error());
        }
        changes.push_back({.path = std::string(kControlsFile), .bytes = *text});
    }
    const auto text = keybinds_written_form(saved);
    if (!text) {
        return fail(path_text(keybinds_path(game_folder)) + ": " + text.error());
    }
    changes.push_back({.path = std::string(kKeybindsFile), .bytes = *text});
    return save_changes(lock, root, "save_keybinds", std::move(changes));
}

}  // namespace

Result<void> save_keybinds_in(const fs::path& game_folder, const SlotBindings& bindings) {
    return SaveLock::run(game_folder, [&](const SaveLock& lock, const RootFolder& root) {
        return save_keybinds_locked(lock, root, bindings);
    });
}

Result<void> save_keybinds(const Environment& env, const SlotBindings& bindings) {
    return locate_portable_root_with_setup_files(env).map_error(join_lines).and_then(
        [&](const fs::path& root) { return save_keybinds_in(root, bindings); });
}

Result<void> reset_controls_in(const fs::path& game_folder) {
    return SaveLock::run(game_folder, [](const SaveLock& lock, const RootFolder& root) {
        return save_changes(
            lock, root, "reset_controls",
            {{.path = std::string(kControlsFile), .bytes = std::string(default_controls_json())}});
    });
}

Result<void> reset_controls(const Environment& env) {
    return locate_portable_root_with_setup_files(env).map_error(join_lines).and_then(
        [](const fs::path& root) { return reset_controls_in(root); });
}

}  // namespace tunewright
