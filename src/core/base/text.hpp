#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tunewright {

bool is_valid_utf8(std::string_view bytes);

// Length of the valid UTF-8 character starting at bytes[i], or 0 when none starts there.
std::size_t utf8_sequence_length(std::string_view bytes, std::size_t i);

// The text without leading and trailing white space (Unicode's White_Space characters, so a
// pasted no-break space counts too).
std::string_view trim_whitespace(std::string_view text);

// A path as the operating system shows it, made safe for JSON replies: every maximal invalid
// UTF-8 sequence of its bytes replaced by U+FFFD.
std::string path_text(const std::filesystem::path& path);

// The operating system's own wording for an error, e.g. "No such file or directory".
std::string os_error_text(const std::error_code& error);
std::string os_error_text(int errno_value);

// A text in double quotes, as messages name a value: in_quotes("a.json") is "\"a.json\"".
std::string in_quotes(std::string_view text);

// Items joined for a message, the last one by `last_joint` without a comma before it:
// "a, b and c" (last_joint "and"), "a or b".
std::string listed(const std::vector<std::string>& items, std::string_view last_joint);

// Names joined as an English list with a serial comma: "A", "A and B", "A, B, and C".
std::string join_names(const std::vector<std::string>& names);

// An optional sign and ASCII digits only; nothing when the value does not fit in 64 bits.
std::optional<std::int64_t> parse_integer(std::string_view text);

// A number written in decimal: sign, digits, optional fraction, optional exponent; a fraction
// alone (".5") or a bare point after digits ("5.") count too. Words such as inf and NaN,
// hexadecimal forms and blanks do not, and nor does a value too large to be finite. Always read
// with a decimal point, whatever locale the process runs in.
std::optional<double> parse_finite_float(std::string_view text);

// An unsigned decimal number that fits in 32 bits: an optional "+", then one or more ASCII digits
// (leading zeros allowed). Anything else, including surrounding blanks, gives nothing.
std::optional<std::uint32_t> parse_decimal_u32(std::string_view text);

}  // namespace tunewright
