#include "core/controls/controls_files.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "core/game/embedded.hpp"
#include "core/base/file_io.hpp"
#include "core/base/json_record.hpp"
#include "core/game/mod_settings.hpp"
#include "core/base/text.hpp"

namespace tunewright {
namespace fs = std::filesystem;

namespace {

// The saved bindings are a map, not a record: a key that is no slot number is skipped rather
// than refused, so one stray entry does not cost the player every other binding; a repeated key
// keeps its later value. Every value must still be a scancode.
Result<void> read_saved_bindings(const JsonNode& node, SlotBindings& out) {
    return read_map(node, out, [](const std::string& key) -> Result<std::optional<std::uint32_t>> {
        return parse_decimal_u32(key);
    });
}

// An integer of the given value whatever its storage; 1.0 is not the integer 1.
bool is_integer(const Json& value, std::int64_t expected) {
    return value.is_number_integer() && value.get<std::int64_t>() == expected;
}

std::optional<std::uint32_t> as_scancode(const Json& value) {
    if (!value.is_number_integer()) {
        return std::nullopt;
    }
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > std::numeric_limits<std::uint32_t>::max()) {
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(number);
    }
    const auto number = value.get<std::int64_t>();
    if (number < 0 || number > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(number);
}

}  // namespace

std::string default_keybinds_target() {
    return "keybinds";
}

std::vector<std::uint32_t> reserved_scancodes(const KeybindActionsFile& catalogue) {
    std::vector<std::uint32_t> reserved(catalogue.blacklist);
    reserved.insert(reserved.end(), std::begin(kBuiltinReservedScancodes),
                    std::end(kBuiltinReservedScancodes));
    std::sort(reserved.begin(), reserved.end());
    reserved.erase(std::unique(reserved.begin(), reserved.end()), reserved.end());
    return reserved;
}

fs::path keybind_actions_path(const fs::path& game_folder) {
    return game_folder / "quickforge" / "keybind_actions.json";
}

fs::path keybinds_path(const fs::path& game_folder) {
    return game_folder / kKeybindsFile;
}

fs::path controls_path(const fs::path& game_folder) {
    return game_folder / kControlsFile;
}

Result<void> read_value(const JsonNode& node, KeybindAction& out) {
    return read_record(
        node, "struct KeybindAction",
        {required_field("slot", out.slot), required_field("id", out.id),
         required_field("label", out.label), required_field("category", out.category),
         required_field("default", out.default_scancode), required_field("mod_id", out.mod_id),
         optional_field("enabled_config", out.enabled_config), optional_field("target", out.target),
         optional_field("n64_button", out.n64_button),
         optional_field("mouse_badge", out.mouse_badge)});
}

Result<void> read_value(const JsonNode& node, GamepadButton& out) {
    return read_record(node, "struct GamepadButton",
                       {required_field("button", out.button), required_field("label", out.label),
                        optional_field("mouse_badge", out.mouse_badge)});
}

Result<void> read_value(const JsonNode& node, KeybindActionsFile& out) {
    return read_record(
        node, "struct KeybindActionsFile",
        {required_field("version", out.version), required_field("actions", out.actions),
         required_field("blacklist", out.blacklist), optional_field("gamepad", out.gamepad)});
}

Result<void> read_value(const JsonNode& node, KeybindsFile& out) {
    SlotBindings& bindings = out.bindings;
    return read_record(node, "struct KeybindsFile",
                       {required_field("version", out.version),
                        Field{"bindings", true, [&bindings](const JsonNode& value) {
                                  return read_saved_bindings(value, bindings);
                              }}});
}

namespace {

// JSON has one kind of number: an editor's schema cannot tell 1.0 from 1, so the catalogue, which
// authors write by hand against that schema, reads a whole number written with a decimal point
// as that number. The files the program writes itself keep the strict reading.
void read_whole_numbers_as_integers(JsonNode& node) {
    if (node.kind == JsonNode::Kind::Float && std::trunc(node.number) == node.number) {
        const double value = node.number;
        // Both bounds are powers of two, exact in a double.
        if (value >= 0 && value < 18446744073709551616.0) {
            node.kind = JsonNode::Kind::Unsigned;
            node.unsigned_ = static_cast<std::uint64_t>(value);
        } else if (value < 0 && value >= -9223372036854775808.0) {
            node.kind = JsonNode::Kind::Integer;
            node.integer = static_cast<std::int64_t>(value);
        }
    } else if (node.kind == JsonNode::Kind::Array) {
        for (JsonNode& item : node.items()) {
            read_whole_numbers_as_integers(item);
        }
    } else if (node.kind == JsonNode::Kind::Object) {
        for (JsonMember& member : node.members()) {
            read_whole_numbers_as_integers(member.value);
        }
    }
}

// A fault in the catalogue's records gets `where` in front (the file's name, when read from one);
// the reader's own faults already name the file.
Result<KeybindActionsFile> read_catalogue(Result<JsonNode> node, std::string_view where) {
    if (!node) {
        return fail(node.error());
    }
    read_whole_numbers_as_integers(*node);
    KeybindActionsFile catalogue;
    if (auto ok = read_value(*node, catalogue); !ok) {
        return fail(std::string(where) + ok.error());
    }
    return catalogue;
}

}  // namespace

Result<KeybindActionsFile> parse_keybind_actions(std::string_view text) {
    return read_catalogue(parse_json_node(text), "");
}

Result<KeybindActionsFile> read_keybind_actions(const fs::path& game_folder) {
    const fs::path path = keybind_actions_path(game_folder);
    return read_catalogue(read_json_node_file(path), path_text(path) + ": ");
}

Result<std::optional<KeybindsFile>> read_keybinds(const fs::path& game_folder) {
    const fs::path path = keybinds_path(game_folder);
    if (!exists_as_regular_file(path)) {
        return std::optional<KeybindsFile>();
    }
    return read_record_file<KeybindsFile>(path).map(
        [](KeybindsFile saved) { return std::optional<KeybindsFile>(std::move(saved)); });
}

Result<std::string> keybinds_written_form(const KeybindsFile& file) {
    // The slot keys go out sorted as text ("10" before "2"), which the map of texts gives.
    std::map<std::string, std::uint32_t> by_text;
    for (const auto& [slot, scancode] : file.bindings) {
        by_text[std::to_string(slot)] = scancode;
    }
    // An ordered document: `version` leads, which byte order of the two keys would not give.
    OrderedJson document = OrderedJson::object();
    document["version"] = file.version;
    OrderedJson& bindings = document["bindings"] = OrderedJson::object();
    for (const auto& [slot, scancode] : by_text) {
        append_new_member(bindings, slot, scancode);
    }
    try {
        return document.dump(2, ' ', false, OrderedJson::error_handler_t::strict);
    } catch (const OrderedJson::exception& error) {
        return fail(error.what());
    }
}

Result<Json> parse_default_controls() {
    auto parsed = parse_json(default_controls_json());
    if (!parsed) {
        return fail("embedded controls.json: " + parsed.error());
    }
    return parsed;
}

Result<Json> read_controls(const fs::path& game_folder) {
    return read_json_file(controls_path(game_folder));
}

std::uint32_t primary_keyboard_scancode(const Json& controls, std::string_view button) {
    if (!controls.is_object()) {
        return 0;
    }
    const auto keyboard = controls.find("keyboard");
    if (keyboard == controls.end() || !keyboard->is_object()) {
        return 0;
    }
    const auto entries = keyboard->find(button);
    if (entries == keyboard->end() || !entries->is_array()) {
        return 0;
    }
    for (const Json& entry : *entries) {
        if (!entry.is_object()) {
            continue;
        }
        const auto type = entry.find("input_type");
        const auto id = entry.find("input_id");
        if (type == entry.end() || id == entry.end() || !is_integer(*type, 1)) {
            continue;
        }
        // An empty primary entry is passed over so that a key held only in the secondary entry
        // still counts; a scancode beyond 32 bits is no key the editor could show.
        const auto scancode = as_scancode(*id);
        if (scancode && *scancode != 0) {
            return *scancode;
        }
    }
    return 0;
}

std::optional<Json> read_mod_storage(const fs::path& game_folder, std::string_view mod_id) {
    const auto document = read_mod_settings(mod_settings_path(game_folder, mod_id));
    const Json* storage = document ? settings_storage(*document) : nullptr;
    if (storage == nullptr) {
        return std::nullopt;
    }
    return *storage;
}

}  // namespace tunewright
