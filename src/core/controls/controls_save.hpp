#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "core/controls/controls_files.hpp"
#include "core/game/game_folder.hpp"
#include "core/base/json.hpp"
#include "core/base/result.hpp"

namespace tunewright {

// Checks the page's complete set of bindings and writes them: the keys of the catalogue's
// actions to the saved bindings file, the keys of the virtual gamepad buttons to controls.json.
// A request that fails its checks writes nothing.
Result<void> save_keybinds_in(const std::filesystem::path& game_folder,
                              const SlotBindings& bindings);
Result<void> save_keybinds(const Environment& env, const SlotBindings& bindings);

// Puts the default input configuration, byte for byte, in place of controls.json.
Result<void> reset_controls_in(const std::filesystem::path& game_folder);
Result<void> reset_controls(const Environment& env);

}  // namespace tunewright
