#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/base/json.hpp"
#include "core/game/registry.hpp"

namespace tunewright {

struct ModConfigDriftEntry {
    std::string mod_id;
    std::string display_name;
    std::vector<std::string> changed_options;
    // The same options by their manifest names, in the same order; an option the manifest does
    // not declare keeps its text from changed_options.
    std::vector<std::string> changed_option_names;
};

struct ModConfigDriftReport {
    bool has_drift = false;
    std::vector<ModConfigDriftEntry> entries;
    std::string summary;
};

// Compares every installed settings file in mod_config with the registry's defaults.
ModConfigDriftReport check_mod_config_drift(const std::filesystem::path& game_folder,
                                            const Registry& registry);

// The note about installed mods of another version than the built-in manifests, if any.
std::optional<std::string> version_note(const std::filesystem::path& game_folder,
                                        const Registry& registry);

}  // namespace tunewright
