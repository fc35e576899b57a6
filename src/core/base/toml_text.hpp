#pragma once

#include <cstddef>
#include <string_view>

#include "core/base/result.hpp"

namespace tunewright {

// Bounds that no real wizard comes near (the demo nests four deep and dots two keys at most).
inline constexpr std::size_t kMaxTomlDottedKeyParts = 32;
inline constexpr std::size_t kMaxTomlNesting = 32;

// Checks a TOML text for what the TOML library cannot be trusted with, before it sees the text:
// a key of more than kMaxTomlDottedKeyParts dotted parts (the library recurses once per part
// and runs out of stack), brackets and braces nested more than kMaxTomlNesting deep, and a
// non-ASCII character where TOML allows none (outside strings and comments, or right after a
// backslash in a multi-line string), on which the library's character tables reach undefined
// behaviour. The text must already be valid UTF-8. The error names the problem and ends with
// " at line L column C"; anything else wrong with the text is left to the library to report.
Result<void> check_toml_text(std::string_view text);

}  // namespace tunewright
