#include "core/base/text.hpp"

#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace tunewright {
namespace {

// What a lead byte starts: the sequence length (0 for a byte that cannot start one) and the
// range its second byte must fall in, which rules out overlong forms, surrogates and values
// above U+10FFFF.
struct Utf8Lead {
    std::size_t length;
    unsigned char low;
    unsigned char high;
};

Utf8Lead utf8_lead(unsigned char lead) {
    if (lead < 0x80) return {1, 0x80, 0xBF};
    if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    if (lead == 0xED) return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead == 0xF4) return {4, 0x80, 0x8F};
    if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
    return {0, 0, 0};
}

// How many bytes from bytes[i] continue the sequence correctly, the lead byte included.
std::size_t utf8_valid_prefix(std::string_view bytes, std::size_t i, const Utf8Lead& lead) {
    std::size_t k = i + 1;
    while (k < bytes.size() && k < i + lead.length) {
        const unsigned char c = static_cast<unsigned char>(bytes[k]);
        const unsigned char low = k == i + 1 ? lead.low : 0x80;
        const unsigned char high = k == i + 1 ? lead.high : 0xBF;
        if (c < low || c > high) {
            break;
        }
        ++k;
    }
    return k - i;
}

}  // namespace

std::size_t utf8_sequence_length(std::string_view bytes, std::size_t i) {
    const Utf8Lead lead = utf8_lead(static_cast<unsigned char>(bytes[i]));
    if (lead.length == 0) {
        return 0;
    }
    return utf8_valid_prefix(bytes, i, lead) == lead.length ? lead.length : 0;
}

bool is_valid_utf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        // Settings files are nearly all ASCII: eight bytes at a time while none has its top bit
        // set, so every file read is checked at the cost of a copy rather than of a decoder.
        if (std::uint64_t word = 0; i + sizeof word <= bytes.size()) {
            std::memcpy(&word, bytes.data() + i, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += sizeof word;
                continue;
            }
        }
        const std::size_t length = utf8_sequence_length(bytes, i);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

namespace {

// Every maximal invalid UTF-8 sequence replaced by U+FFFD, so the text can go into a reply.
std::string to_utf8_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = utf8_sequence_length(bytes, i);
        if (length == 0) {
            // One replacement for the longest start of a valid sequence, as lossy decoders do.
            out += "\xEF\xBF\xBD";
            i += utf8_valid_prefix(bytes, i, utf8_lead(static_cast<unsigned char>(bytes[i])));
        } else {
            out.append(bytes.substr(i, length));
            i += length;
        }
    }
    return out;
}

bool is_white_space(std::uint32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
           cp == 0x205F || cp == 0x3000;
}

std::uint32_t decode_at(std::string_view text, std::size_t i, std::size_t length) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(text[k])); };
    switch (length) {
        case 1:
            return byte(i);
        case 2:
            return ((byte(i) & 0x1F) << 6) | (byte(i + 1) & 0x3F);
        case 3:
            return ((byte(i) & 0x0F) << 12) | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F);
        default:
            return ((byte(i) & 0x07) << 18) | ((byte(i + 1) & 0x3F) << 12) |
                   ((byte(i + 2) & 0x3F) << 6) | (byte(i + 3) & 0x3F);
    }
}

}  // namespace

std::string_view trim_whitespace(std::string_view text) {
    // Leading: walk forward over whole characters.
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t length = utf8_sequence_length(text, start);
        if (length == 0 || !is_white_space(decode_at(text, start, length))) {
            break;
        }
        start += length;
    }
    // Trailing: step back to each character's lead byte.
    std::size_t end = text.size();
    while (end > start) {
        std::size_t lead = end - 1;
        while (lead > start && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) {
            --lead;
        }
        const std::size_t length = utf8_sequence_length(text, lead);
        if (length != end - lead || !is_white_space(decode_at(text, lead, length))) {
            break;
        }
        end = lead;
    }
    return text.substr(start, end - start);
}

std::string path_text(const std::filesystem::path& path) { return to_utf8_lossy(path.native()); }

std::string os_error_text(const std::error_code& error) { return error.message(); }

std::string os_error_text(int errno_value) { return std::strerror(errno_value); }

std::string in_quotes(std::string_view text) {
    // Built in steps: "\"" + std::string(...) trips GCC 12's -Wrestrict in optimised builds.
    std::string quoted = "\"";
    quoted += text;
    quoted += '"';
    return quoted;
}

std::string listed(const std::vector<std::string>& items, std::string_view last_joint) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i + 1 == items.size() && i > 0) {
            // In steps: " " + std::string(...) trips GCC 12's -Wrestrict in optimised builds.
            text += ' ';
            text += last_joint;
            text += ' ';
        } else if (i > 0) {
            text += ", ";
        }
        text += items[i];
    }
    return text;
}

std::string join_names(const std::vector<std::string>& names) {
    if (names.size() < 3) {
        return listed(names, "and");
    }
    std::string head = names[0];
    for (std::size_t i = 1; i + 1 < names.size(); ++i) {
        head += ", " + names[i];
    }
    return head + ", and " + names.back();
}

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t count_digits(std::string_view text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && is_digit(text[end])) {
        ++end;
    }
    return end - from;
}

bool is_decimal_float_text(std::string_view text) {
    std::size_t i = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    const std::size_t whole = count_digits(text, i);
    i += whole;
    std::size_t fraction = 0;
    if (i < text.size() && text[i] == '.') {
        fraction = count_digits(text, ++i);
        i += fraction;
    }
    if (whole + fraction == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        const std::size_t exponent = count_digits(text, i);
        if (exponent == 0) {
            return false;
        }
        i += exponent;
    }
    return i == text.size();
}

}  // namespace

std::optional<std::int64_t> parse_integer(std::string_view text) {
    const std::size_t sign = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    const std::size_t digits = count_digits(text, sign);
    if (digits == 0 || sign + digits != text.size()) {
        return std::nullopt;
    }
    // from_chars takes a "-" but not a "+".
    const std::string_view number = text[0] == '+' ? text.substr(1) : text;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> parse_finite_float(std::string_view text) {
    if (!is_decimal_float_text(text)) {
        return std::nullopt;
    }
    // The window may switch the process to the player's locale, where the decimal point can be
    // a comma; the wizard's numbers are always written with a point.
    static const locale_t c_locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (c_locale == static_cast<locale_t>(0)) {
        return std::nullopt;
    }
    // Out of range sets errno, but an underflow still gives a finite value, which is kept.
    const std::string terminated(text);
    const double value = ::strtod_l(terminated.c_str(), nullptr, c_locale);
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint32_t> parse_decimal_u32(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > 0xFFFFFFFFull) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace tunewright
