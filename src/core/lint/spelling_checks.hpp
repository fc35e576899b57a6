#pragma once

#include "core/lint/lint_context.hpp"

namespace tunewright::lint {

// Names the page reads otherwise than the author meant: keys the format does not have (the loader
// passes over them), a framing step that names no step, and a step id that differs from the HUD
// step's only in case.
void check_spelling(LintContext& context);

}  // namespace tunewright::lint
