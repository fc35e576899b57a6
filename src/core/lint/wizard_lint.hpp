#pragma once

#include <vector>

#include "core/game/game_folder.hpp"
#include "core/base/json.hpp"
#include "core/lint/lint_finding.hpp"
#include "core/game/registry.hpp"
#include "core/wizard/wizard_load.hpp"

namespace tunewright {

// The pack checker: what a wizard that loads can still get wrong, found before players find it.
// Preview files that the page cannot show, values the mods' manifests do not take, steps and
// cards no answers can show, choices that change nothing, writes a later step always replaces.
std::vector<LintFinding> lint_checked_wizard(const CheckedWizard& wizard, const Registry& registry);

// The lint_wizard command: loads wizard.toml as load_wizard does, failing where it fails with the
// same messages; then checks it, and the key catalogue of the game folder when there is one.
// Findings are in file order: wizard.toml, then the catalogue, each by line and column, those
// without a place first.
tl::expected<std::vector<LintFinding>, ErrorList> lint_wizard(const Environment& env);

bool has_errors(const std::vector<LintFinding>& findings);

// Each finding as {severity, file, step, option, line, column, message}, absent values null.
OrderedJson to_ordered_json(const std::vector<LintFinding>& findings);

}  // namespace tunewright
