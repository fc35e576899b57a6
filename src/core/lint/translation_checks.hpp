#pragma once

#include <string_view>

#include "core/lint/lint_context.hpp"

namespace tunewright::lint {

// Whether a language is named the way the page matches the player's: a language of two or three
// letters, then optionally a script of four letters and a region of two letters or three digits,
// joined by "-" ("de", "pt-BR", "zh-Hans-CN"). Case does not matter.
bool is_language_tag(std::string_view tag);

// Translated texts no player sees: a language keyed by something that is no language tag, a key
// that is no text the thing has in the format, an option's description where it has none.
void check_translations(LintContext& context);

}  // namespace tunewright::lint
