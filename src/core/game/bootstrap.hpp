#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/game/drift.hpp"
#include "core/game/game_folder.hpp"
#include "core/base/json.hpp"

namespace tunewright {

// What the page learns at start-up: where the game is, and what it should warn about before
// the wizard overwrites the installed mods' settings.
struct RuntimeBootstrap {
    std::filesystem::path portable_root;
    ModConfigDriftReport mod_config_drift;
    std::optional<std::string> version_note;
};

// The start-up command: finds the game folder and checks the installed mods. Writes nothing.
tl::expected<RuntimeBootstrap, ErrorList> bootstrap_runtime(const Environment& env);

OrderedJson to_ordered_json(const RuntimeBootstrap& bootstrap);

}  // namespace tunewright
