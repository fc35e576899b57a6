#pragma once

#include <cstdint>
#include <string>

namespace tunewright {

// A place in a text, both counted from 1, the column in characters; line 0 means the value came
// from no text.
struct TextPosition {
    std::uint32_t line = 0;
    std::uint32_t column = 0;
    bool known() const { return line != 0; }
    bool operator==(const TextPosition&) const = default;
};

// " at line L column C": how every message about a file's text ends, so a reader of the message
// can find the place. Nothing when the position is unknown.
inline std::string position_suffix(const TextPosition& position) {
    if (!position.known()) {
        return "";
    }
    return " at line " + std::to_string(position.line) + " column " +
           std::to_string(position.column);
}

}  // namespace tunewright
