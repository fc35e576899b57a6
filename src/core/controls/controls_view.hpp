#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/controls/controls_files.hpp"
#include "core/game/game_folder.hpp"
#include "core/base/json.hpp"
#include "core/base/result.hpp"

namespace tunewright {

struct ReservedKey {
    std::uint32_t scancode = 0;
    std::optional<std::string> n64_button;

    bool operator==(const ReservedKey&) const = default;
};

struct ActivationInfo {
    bool active = true;
    std::string reason;  // "", "mod off" or "feature off"

    bool operator==(const ActivationInfo&) const = default;
};

// Everything the controls screen shows, read afresh from the files on every call.
struct ControlsView {
    std::filesystem::path portable_root;
    std::vector<KeybindAction> actions;  // the catalogue's, then one row per gamepad button
    SlotBindings bindings;
    std::vector<std::uint32_t> blacklist;
    std::vector<ReservedKey> reserved;  // ascending, each once
    bool diverged = false;              // the game's mapping outside `keyboard` is not the default
    std::map<std::uint32_t, ActivationInfo> activation;  // catalogue actions only
    std::optional<std::string> keybinds_error;
};

// The view of the given game folder.
Result<ControlsView> build_controls_view(const std::filesystem::path& game_folder);

// The load_controls command: finds the game folder, then builds its view.
Result<ControlsView> load_controls_view(const Environment& env);

OrderedJson to_ordered_json(const KeybindAction& action);
OrderedJson to_ordered_json(const ControlsView& view);

}  // namespace tunewright
