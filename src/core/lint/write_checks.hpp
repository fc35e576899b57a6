#pragma once

#include <cstddef>

#include "core/lint/lint_context.hpp"

namespace tunewright::lint {

// Each of a card's writes on its own, against the file it targets: the enable list takes only
// list edits of enabled_mods, and a mod's settings take the options and values its built-in
// manifest declares.
void check_card_writes(LintContext& context, std::size_t s, std::size_t o);

}  // namespace tunewright::lint
