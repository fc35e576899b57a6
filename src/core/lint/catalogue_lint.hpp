#pragma once

#include <filesystem>
#include <vector>

#include "core/lint/lint_finding.hpp"

namespace tunewright {

// What would make the controls editor's Save fail although the key catalogue reads fine: default
// keys that are reserved or taken twice, a gamepad button whose default key is reserved, an
// action slot among the gamepad rows' slots. Nothing when the game folder has no catalogue; one
// error when it has one that cannot be read.
std::vector<LintFinding> lint_key_catalogue(const std::filesystem::path& game_folder);

}  // namespace tunewright
