#pragma once

#include <string_view>
#include <vector>

namespace tunewright {

// The ten built-in mod.toml texts, in their stored order.
const std::vector<std::string_view>& builtin_manifest_texts();

// The game's default input configuration (controls.json), byte for byte.
std::string_view default_controls_json();

// The pack's default mod enable list (mods.json).
std::string_view default_mods_json();

// The fixed load order of the pack's own mods: a JSON array of their ids (load_order.json).
std::string_view pack_load_order_json();

}  // namespace tunewright
