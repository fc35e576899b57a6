/*
 * Checks the game folder's key catalogue for defaults that would make the controls editor's Save
 * fail, reporting each as a LintFinding with a place in the file where one can be found.
 * lint_key_catalogue reads the file and parses it twice, into the typed catalogue and into a
 * JsonNode tree, then hands both to CatalogueLinter. Its run builds one Row per action and per
 * gamepad button and checks each, then checks all rows together for shared keys. Actions and
 * buttons are paired with their JSON nodes by position in the lists, and those nodes serve only to
 * locate findings. The reserved scancodes are read once in the constructor and shared by every
 * check.
 */
#include "core/lint/catalogue_lint.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <system_error>

#include "core/controls/controls_files.hpp"
#include "core/base/file_io.hpp"
#include "core/base/json_reader.hpp"
#include "core/base/text.hpp"

namespace tunewright {
namespace fs = std::filesystem;

namespace {

// Where a member's key starts: the reader keeps where it ends, at its closing quote. The keys
// asked for here are plain words, written without escapes.
TextPosition key_place(const JsonNode& object, std::string_view key) {
    // Example: a key "slot" whose closing quote is at column 10 gives a length of 5 and column 5,
    // the opening quote; a key too near the line start falls back to column 1.
    for (const JsonMember& member : object.members()) {
        if (member.key == key && member.key_end.known()) {
            const auto length = static_cast<std::uint32_t>(member.key.size()) + 1;
            return {member.key_end.line,
                    member.key_end.column > length ? member.key_end.column - length : 1};
        }
    }
    // An absent key, or one whose place is unknown, gives an unknown position.
    return {};
}

const JsonNode* member(const JsonNode& object, std::string_view key) {
    // With a repeated key the first occurrence is returned.
    for (const JsonMember& each : object.members()) {
        if (each.key == key) {
            return &each.value;
        }
    }
    return nullptr;
}

// The entries of one of the catalogue's lists, for their places; empty when it has none.
std::vector<const JsonNode*> entries(const JsonNode& catalogue, std::string_view list) {
    std::vector<const JsonNode*> found;
    if (const JsonNode* node = member(catalogue, list)) {
        for (const JsonNode& item : node->items()) {
            found.push_back(&item);
        }
    }
    return found;
}

// One row of the controls editor and its default key, as a Save with the defaults sends it.
struct Row {
    std::string name;  // "action \"quick_melee\" (slot 2)"
    // Rows that share a key are reported only when their slots differ.
    std::uint32_t slot = 0;
    // 0 stands for no key and is skipped by every check.
    std::uint32_t key = 0;
    TextPosition place;
};

// The place a reader's message ends with (" at line L column C"), or none.
TextPosition place_in(const std::string& message) {
    // rfind takes the last " at line ", so the same words earlier in the message, as in a path,
    // are passed over.
    const std::size_t at = message.rfind(" at line ");
    if (at == std::string::npos) {
        return {};
    }
    unsigned line = 0;
    unsigned column = 0;
    char rest = 0;
    if (std::sscanf(message.c_str() + at, " at line %u column %u%c", &line, &column, &rest) != 2) {
        return {};
    }
    return {line, column};
}

std::string capitalised(std::string text) {
    // Only an ASCII lowercase first letter changes; anything else is returned as is.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    }
    return text;
}

class CatalogueLinter {
public:
    // catalogue and node are held by reference, so both must outlive the linter;
    // lint_key_catalogue keeps them alive across the call to run.
    CatalogueLinter(fs::path file, const KeybindActionsFile& catalogue, const JsonNode& node)
        : file_(std::move(file)), catalogue_(catalogue), node_(node),
          reserved_(reserved_scancodes(catalogue)) {}

    std::vector<LintFinding> run() {
        // When the game's default input configuration cannot be read, controls is null, and every
        // gamepad button is then warned about as having no such button.
        const auto defaults = parse_default_controls();
        const Json controls = defaults ? *defaults : Json();
        const auto action_nodes = entries(node_, "actions");
        const auto button_nodes = entries(node_, "gamepad");
        std::vector<Row> rows;
        for (std::size_t i = 0; i < catalogue_.actions.size(); ++i) {
            const KeybindAction& action = catalogue_.actions[i];
            // An action with no node at its index is still checked, but its findings carry no
            // place.
            const JsonNode* node = i < action_nodes.size() ? action_nodes[i] : nullptr;
            check_slot(action, node != nullptr ? key_place(*node, "slot") : TextPosition{});
            rows.push_back({"action " + in_quotes(action.id) + " (slot " + std::to_string(action.slot) + ")",
                            action.slot, action.default_scancode,
                            node != nullptr ? key_place(*node, "default") : TextPosition{}});
            if (is_reserved(action.default_scancode)) {
                error(rows.back().place,
                      capitalised(rows.back().name) + ": its default key, scancode " +
                          std::to_string(action.default_scancode) +
                          ", is reserved, so saving the defaults fails.");
            }
        }
        for (std::size_t i = 0; i < catalogue_.gamepad.size(); ++i) {
            const GamepadButton& button = catalogue_.gamepad[i];
            // Gamepad rows take consecutive slots from kGamepadSlotBase, so the third button gets
            // kGamepadSlotBase + 2.
            const auto slot = static_cast<std::uint32_t>(kGamepadSlotBase + i);
            const TextPosition place =
                i < button_nodes.size() ? key_place(*button_nodes[i], "button") : TextPosition{};
            // A gamepad row's key is the primary keyboard key that the default input configuration
            // assigns to the button.
            rows.push_back({"gamepad button " + in_quotes(button.button) + " (slot " +
                                std::to_string(slot) + ")",
                            slot, primary_keyboard_scancode(controls, button.button), place});
            // A missing button gets only this warning; its key is not checked for being reserved.
            if (!has_button(controls, button.button)) {
                warning(place, "Gamepad button " + in_quotes(button.button) +
                                   ": the game's default input configuration has no button of "
                                   "that name, so the key saved for it does nothing.");
            } else if (is_reserved(rows.back().key)) {
                // The page sends every gamepad row's key with every Save, so it never passes.
                error(place, capitalised(rows.back().name) +
                                 ": its key in the game's default input configuration, scancode " +
                                 std::to_string(rows.back().key) +
                                 ", is reserved, so every Save fails.");
            }
        }
        // Runs after every row exists, so a key shared between an action and a gamepad row is
        // found too.
        check_shared_defaults(rows);
        return std::move(findings_);
    }

private:
    fs::path file_;
    const KeybindActionsFile& catalogue_;
    const JsonNode& node_;
    std::vector<std::uint32_t> reserved_;
    std::vector<LintFinding> findings_;

    void add(LintSeverity severity, TextPosition place, std::string message) {
        findings_.push_back({.severity = severity, .file = file_, .place = place,
                             .message = std::move(message)});
    }
    void error(TextPosition place, std::string message) {
        add(LintSeverity::error, place, std::move(message));
    }
    void warning(TextPosition place, std::string message) {
        add(LintSeverity::warning, place, std::move(message));
    }

    bool is_reserved(std::uint32_t key) const {
        // Scancode 0 means no key and is never treated as reserved.
        return key != 0 && std::find(reserved_.begin(), reserved_.end(), key) != reserved_.end();
    }

    static bool has_button(const Json& controls, const std::string& button) {
        // A document that is not an object, or one without an object "keyboard", has no buttons.
        const auto keyboard = controls.is_object() ? controls.find("keyboard") : controls.end();
        return keyboard != controls.end() && keyboard->is_object() && keyboard->contains(button);
    }

    // Slots from 100 on are where the gamepad rows go; a save routes a slot there to the
    // input configuration, not to the saved bindings.
    void check_slot(const KeybindAction& action, TextPosition place) {
        if (action.slot < kGamepadSlotBase) {
            return;
        }
        // Example: with two gamepad buttons, slot 101 gives index 1 and is an error, while slot
        // 105 lies past them and is only a warning.
        const std::size_t index = action.slot - kGamepadSlotBase;
        const std::string name = "Action " + in_quotes(action.id);
        if (index < catalogue_.gamepad.size()) {
            error(place, name + ": slot " + std::to_string(action.slot) +
                             " is the slot of gamepad button " +
                             in_quotes(catalogue_.gamepad[index].button) +
                             ", so its key would be written into controls.json.");
        } else {
            warning(place, name + ": slot " + std::to_string(action.slot) +
                               " is among the slots of the gamepad rows (100 and up), so a "
                               "gamepad button added to the catalogue later takes it over.");
        }
    }

    // Reset and Restore Defaults put every row on its default; two rows on one key then fail
    // every Save. A reserved default is reported once, above.
    void check_shared_defaults(const std::vector<Row>& rows) {
        // Maps each key to the first row holding it; later rows with that key are reported against
        // that first row.
        std::map<std::uint32_t, const Row*> first_holder;
        for (const Row& row : rows) {
            // Rows without a key take no part, nor do rows with a reserved key, which were
            // reported already.
            if (row.key == 0 || is_reserved(row.key)) {
                continue;
            }
            const auto [holder, added] = first_holder.emplace(row.key, &row);
            // Two rows with the same key and the same slot are not reported.
            if (!added && holder->second->slot != row.slot) {
                error(row.place, capitalised(row.name) + ": its default key, scancode " +
                                     std::to_string(row.key) + ", is also the default of " +
                                     holder->second->name + ", so saving the defaults fails.");
            }
        }
    }
};

}  // namespace

std::vector<LintFinding> lint_key_catalogue(const fs::path& game_folder) {
    const fs::path file = keybind_actions_path(game_folder);
    std::error_code failure;
    // symlink_status does not follow links, so only a truly absent catalogue gives no findings; a
    // dangling link goes on and fails as unreadable.
    if (fs::symlink_status(file, failure).type() == fs::file_type::not_found) {
        return {};
    }
    // Each unreadable case gives exactly one error, placed only when the message ends with a line
    // and column.
    const auto unreadable = [&](const std::string& message) {
        return std::vector<LintFinding>{{.severity = LintSeverity::error, .file = file,
                                         .place = place_in(message), .message = message}};
    };
    const auto text = read_file(file);
    if (!text) {
        return unreadable(text.error());
    }
    const auto catalogue = parse_keybind_actions(*text);
    if (!catalogue) {
        // The typed parse runs first, so when both parses would fail, its message about the
        // catalogue's content is the one reported.
        return unreadable(path_text(file) + ": " + catalogue.error());
    }
    // The second parse of the same text keeps the places of keys, which the typed catalogue does
    // not hold.
    const auto node = parse_json_node(*text);
    if (!node) {
        return unreadable(path_text(file) + ": " + node.error());
    }
    return CatalogueLinter(file, *catalogue, *node).run();
}

}  // namespace tunewright
