/*
 * Checks and repairs UTF-8, and turns paths, OS errors and decimal text into messages or numbers.
 * utf8_sequence_length accepts a sequence only when each continuation byte lies in the range its
 * lead allows; to_utf8_lossy copies valid sequences and replaces each invalid stretch, measured by
 * invalid_prefix_length, with one U+FFFD. path_text relies on this so that any path can appear in
 * a message.
 */
#include "core/text.hpp"

#include <cstring>

namespace tunewright {
namespace {

// Length of the valid UTF-8 sequence starting at bytes[i], or 0 when it is not valid.
std::size_t utf8_sequence_length(std::string_view bytes, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0, 0xC1 and leads from 0xF5 up fall to the else branch and are refused, as are stray
    // continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid.
    if (i + length > bytes.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char c = byte(i + k);
        // Only the first continuation byte has a narrowed range; later ones always lie in
        // 0x80..0xBF.
        const unsigned char lo = k == 1 ? low : 0x80;
        const unsigned char hi = k == 1 ? high : 0xBF;
        if (c < lo || c > hi) {
            return 0;
        }
    }
    return length;
}

// Bytes of the longest prefix of a valid sequence starting at bytes[i] (at least one): what a
// lossy decoder replaces by a single U+FFFD.
std::size_t invalid_prefix_length(std::string_view bytes, std::size_t i) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    // A byte that starts no sequence leaves wanted at 1, so exactly that byte is replaced.
    std::size_t wanted = 1;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        wanted = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        wanted = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        wanted = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    }
    std::size_t k = i + 1;
    // Example: "\xE2\x82A": lead 0xE2 wants 3 bytes, 0x82 is in range, "A" is not, so the two
    // bytes become one U+FFFD and "A" is kept.
    while (k < bytes.size() && k < i + wanted) {
        const unsigned char c = static_cast<unsigned char>(bytes[k]);
        const unsigned char lo = k == i + 1 ? low : 0x80;
        const unsigned char hi = k == i + 1 ? high : 0xBF;
        if (c < lo || c > hi) {
            break;
        }
        ++k;
    }
    return k - i;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = utf8_sequence_length(bytes, i);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string to_utf8_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = utf8_sequence_length(bytes, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            i += invalid_prefix_length(bytes, i);
        } else {
            out.append(bytes.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::string path_text(const std::filesystem::path& path) { return to_utf8_lossy(path.native()); }

std::string os_error_text(const std::error_code& error) { return error.message(); }

std::string os_error_text(int errno_value) { return std::strerror(errno_value); }

std::optional<std::uint32_t> parse_decimal_u32(std::string_view text) {
    // One leading plus is accepted; a minus, spaces or empty text are not.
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
        // Kept in 64 bits and checked after each digit, so "4294967296" is refused at its last
        // digit without wrapping.
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > 0xFFFFFFFFull) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace tunewright
