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

// Replaces every maximal invalid UTF-8 sequence by U+FFFD, so the text can go into a reply.
std::string to_utf8_lossy(std::string_view bytes);

// The text without leading and trailing white space (Unicode's White_Space characters, so a
// pasted no-break space counts too).
std::string_view trim_whitespace(std::string_view text);

// A path as the operating system shows it, made safe for JSON replies.
std::string path_text(const std::filesystem::path& path);

// The operating system's own wording for an error, e.g. "No such file or directory".
std::string os_error_text(const std::error_code& error);
std::string os_error_text(int errno_value);

// An unsigned decimal number that fits in 32 bits: an optional "+", then one or more ASCII digits
// (leading zeros allowed). Anything else, including surrounding blanks, gives nothing.
std::optional<std::uint32_t> parse_decimal_u32(std::string_view text);

}  // namespace tunewright
