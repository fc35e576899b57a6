/*
 * Scans TOML text in a single pass and refuses nesting deeper than kMaxTomlNesting, dotted keys
 * with more than kMaxTomlDottedKeyParts parts, and bytes above 0x7F outside strings or straight
 * after a backslash in a multi-line basic string. Scanner moves one character at a time and tracks
 * the line and column for its messages. It skips the contents of strings and comments, so brackets
 * and dots inside them are not counted. Other faults, such as an unterminated string, are passed
 * over here and left for the TOML library to report.
 */
#include "core/base/toml_text.hpp"

#include <algorithm>
#include <string>

#include "core/base/text.hpp"
#include "core/base/text_position.hpp"

namespace tunewright {
namespace {

bool is_bare_key_character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    Result<void> run() {
        while (!at_end()) {
            const char c = peek();
            if (c == '#') {
                skip_comment();
            } else if (c == '"' || c == '\'') {
                // A quoted string counts as a key part wherever it stands. A value after "=" only
                // ever counts as one part, because the "=" has already reset the count.
                if (auto ok = key_part(); !ok) return ok;
                if (auto ok = string(c); !ok) return ok;
            } else if (is_bare_key_character(c)) {
                // A bare word or number is skipped as a whole, so "abc" counts as one part and not
                // three.
                if (auto ok = key_part(); !ok) return ok;
                while (!at_end() && is_bare_key_character(peek())) advance();
            } else if (c == '.') {
                // The next part then extends the count: "a.b.c" counts 1, 2, 3.
                after_dot_ = true;
                advance();
            } else if (is_blank(c)) {
                advance();  // "a . b" is one dotted key
            } else if (static_cast<unsigned char>(c) >= 0x80) {
                return unexpected_character("outside a string");
            } else {
                if (c == '[' || c == '{') {
                    // Table headers pass through here as well: "[[" adds two and "]]" takes two
                    // away.
                    if (++depth_ > kMaxTomlNesting) {
                        return error_here("arrays, tables and inline tables nested more than " +
                                          std::to_string(kMaxTomlNesting) + " deep");
                    }
                } else if ((c == ']' || c == '}') && depth_ > 0) {
                    --depth_;
                }
                // Any other character, such as "=" or ",", ends the dotted key.
                parts_ = 0;
                after_dot_ = false;
                advance();
            }
        }
        return {};
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    TextPosition position_{1, 1};
    std::size_t depth_ = 0;
    std::size_t parts_ = 0;  // parts of the dotted key being read
    bool after_dot_ = false;

    bool at_end() const { return pos_ >= text_.size(); }
    char peek(std::size_t ahead = 0) const {
        return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
    }

    // Moves past one character, keeping the line and the column (counted in characters).
    void advance() {
        // Moving at least one byte ensures progress over an invalid byte, and the column still
        // advances by one character.
        const std::size_t length = std::max<std::size_t>(1, utf8_sequence_length(text_, pos_));
        if (text_[pos_] == '\n') {
            ++position_.line;
            position_.column = 1;
            parts_ = 0;
            after_dot_ = false;
        } else {
            ++position_.column;
        }
        pos_ += length;
    }

    tl::unexpected<std::string> error_here(const std::string& message) const {
        return fail(message + position_suffix(position_));
    }

    tl::unexpected<std::string> unexpected_character(std::string_view where) const {
        const std::size_t length = std::max<std::size_t>(1, utf8_sequence_length(text_, pos_));
        return error_here("unexpected character '" + std::string(text_.substr(pos_, length)) +
                          "' " + std::string(where));
    }

    Result<void> key_part() {
        // A part counts on from the previous one only after a dot; otherwise it starts a new key
        // at 1.
        parts_ = after_dot_ ? parts_ + 1 : 1;
        after_dot_ = false;
        if (parts_ > kMaxTomlDottedKeyParts) {
            return error_here("key has more than " + std::to_string(kMaxTomlDottedKeyParts) +
                              " dotted parts");
        }
        return {};
    }

    void skip_comment() {
        while (!at_end() && peek() != '\n') advance();
    }

    // A run of quotes closing a multi-line string: the last three close it, up to two more
    // before them belong to the text.
    bool closes_multi_line(char quote) const {
        return peek() == quote && peek(1) == quote && peek(2) == quote;
    }
    void skip_closing(char quote) {
        // For five quotes in a row, the first two belong to the text and the last three close the
        // string.
        for (int i = 0; i < 5 && !at_end() && peek() == quote; ++i) advance();
    }

    Result<void> string(char quote) {
        if (peek(1) == quote && peek(2) == quote) {
            for (int i = 0; i < 3; ++i) advance();
            return multi_line_string(quote);
        }
        advance();
        while (!at_end()) {
            const char c = peek();
            // Returning success here, at the newline, leaves the error for the library to report
            // at its own position.
            if (c == '\n')
                return {};  // unterminated: the TOML library says so
            advance();
            if (c == quote) return {};
            // In a basic string the escaped character is skipped, so \" does not close the string.
            // Literal strings take no escapes.
            if (c == '\\' && quote == '"' && !at_end() && peek() != '\n') advance();
        }
        return {};
    }

    Result<void> multi_line_string(char quote) {
        while (!at_end()) {
            if (closes_multi_line(quote)) {
                skip_closing(quote);
                return {};
            }
            if (peek() == '\\' && quote == '"') {
                advance();
                // A backslash followed by a blank or a newline is a line-ending backslash, which
                // joins lines.
                const bool line_ending = !at_end() && (is_blank(peek()) || peek() == '\n');
                // After a line-ending backslash the library skips white space with the same
                // character tables, so the first character after it is checked as well.
                while (!at_end() && (is_blank(peek()) || peek() == '\n')) advance();
                if (!at_end() && static_cast<unsigned char>(peek()) >= 0x80) {
                    return unexpected_character(
                        "after a backslash in a multi-line string (write it as \\uXXXX)");
                }
                // Otherwise the escaped character itself is skipped, so \""" does not close the
                // string.
                if (!line_ending && !at_end())
                    advance();  // the escaped character
                continue;
            }
            advance();
        }
        return {};
    }
};

}  // namespace

Result<void> check_toml_text(std::string_view text) {
    return Scanner(text).run();
}

}  // namespace tunewright
