#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.hpp"

namespace tunewright {

// The game's list of mods: mods.json in the game folder (`enabled_mods`, the mods the game loads,
// and `mod_order`, their order), the mods folder whose "<id>.nrm" entries are the installed mods,
// and the pack's built-in enable list and load order. A wizard Save rebuilds mods.json from
// these (mods_list); the controls editor only asks which mods are on.

inline constexpr std::string_view kModsFile = "mods.json";
inline constexpr std::string_view kModsFolder = "mods";

// The ids of the installed mods: every entry of the mods folder named "<id>.nrm" (the last
// extension, case-sensitive; folders count too), sorted by their bytes, without repeats. A
// missing or unlistable folder gives an empty list; names that are not UTF-8 are left out.
std::vector<std::string> discover_installed_mod_ids(const std::filesystem::path& mods_folder);

// The enabled mod ids of the game folder's mods.json, or nothing when the list cannot be known
// (no such file, not JSON, no `enabled_mods` list of texts).
std::optional<std::vector<std::string>> read_enabled_mods(const std::filesystem::path& game_folder);

// The pack's default enable list and the fixed load order of its own mods. They are part of the
// program; a failure here means a broken build, but it is still reported rather than trusted
// blindly ("built-in mods.json: <reason>", "built-in load_order.json: <reason>").
Result<std::vector<std::string>> builtin_enabled_mods();
Result<std::vector<std::string>> builtin_load_order();

}  // namespace tunewright
