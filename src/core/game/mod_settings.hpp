#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/json.hpp"

namespace tunewright {

// The settings file of one of the pack's mods: mod_config/<mod id>.json in the game folder, an
// object with the mod's identity (mod_id, mod_version, recomp_version) and its option values in
// `storage`. The game writes it and the wizard resets it; start-up and the controls editor only
// look into it.

inline constexpr std::string_view kModSettingsFolder = "mod_config";

// "mod_config/<mod id>.json": the file's name relative to the game folder, as the wizard's
// operations name it.
std::string mod_settings_file(std::string_view mod_id);

// Whether a file text names a file of mod_config, with "\" read as "/" (a wizard written on
// Windows may use either): a wizard's writes to any such file are a mod's settings.
bool is_mod_settings_file(std::string_view file);

// The mod a settings file text names: "mod_config/<id>.json" gives the id; anything else nothing.
std::optional<std::string> mod_id_from_config_file(std::string_view path);

// Where a wizard's write lands in a settings file: the options live under `storage`, so a key
// path not written as "storage.…" is read below it ("fov" and "storage.fov" both name
// storage.fov). The key path as the file holds it; an empty path names no key and stays empty.
std::string settings_key_path(std::string_view key_path);

// The same key path below `storage`: the option's own ("storage.fov" and "fov" give "fov").
std::string_view storage_key_path(std::string_view key_path);

// The keys beside `storage` that name the mod and the versions the file was written for
// (mod_id, mod_version, recomp_version): stamped by every save, never set by a player.
bool is_settings_stamp(std::string_view key);

std::filesystem::path mod_settings_path(const std::filesystem::path& game_folder,
                                        std::string_view mod_id);

// The document, or nothing when the file is not there, cannot be read or is not JSON. A damaged
// settings file stops nothing: start-up and the controls editor pass it over, and a save
// replaces it with a fresh reset.
std::optional<Json> read_mod_settings(const std::filesystem::path& path);

// The `storage` object of a settings document, or null when the document is no object or its
// storage is missing or no object.
const Json* settings_storage(const Json& document);

}  // namespace tunewright
