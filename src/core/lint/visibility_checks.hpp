#pragma once

#include "core/lint/lint_context.hpp"

namespace tunewright::lint {

// What the answers can show: a wizard that no answer lets start, steps and cards no answers
// show, steps whose every card can be hidden at once, presets of steps that are never shown.
// When the wizard cannot start, that is the one finding.
void check_visibility(LintContext& context);

}  // namespace tunewright::lint
