#pragma once

#include "core/lint/lint_context.hpp"

namespace tunewright::lint {

// Writes weighed against each other, among the cards the answers can show: two cards of one step
// that leave every file alike (the choice between them changes nothing), and a write that a
// later step always replaces.
void check_overlaps(LintContext& context);

}  // namespace tunewright::lint
