#pragma once

#include <cstddef>

#include "core/lint/lint_context.hpp"

namespace tunewright::lint {

// Whether the page can show a card's preview: the image or the clip its still is taken from is
// a file of a kind the page draws, in the wizard's folder; on step hud_scale, the pictures the
// page shows in place of the image.
void check_card_preview(LintContext& context, std::size_t s, std::size_t o);

}  // namespace tunewright::lint
