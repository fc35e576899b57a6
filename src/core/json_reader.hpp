#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.hpp"
#include "core/result.hpp"
#include "core/text_position.hpp"

namespace tunewright {

// The deepest nesting of arrays and objects the reader takes: deeper than any configuration
// file needs, and the limit keeps hostile input from exhausting the stack.
inline constexpr std::size_t kMaxJsonDepth = 128;

struct JsonMember;

// One value of a JSON text as written: object members in their order with repeated keys kept,
// and the place of each value's last character, so typed readers can say where a fault is.
struct JsonNode {
    enum class Kind { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    std::int64_t integer = 0;     // Kind::Integer, always negative
    std::uint64_t unsigned_ = 0;  // Kind::Unsigned
    double number = 0.0;          // Kind::Float
    std::string text;             // Kind::String
    std::vector<JsonNode> items;
    std::vector<JsonMember> members;
    TextPosition end;
};

struct JsonMember {
    std::string key;
    TextPosition key_end;
    JsonNode value;
};

// Parses one JSON value surrounded by nothing but whitespace. Errors read like
// "expected `:` at line 3 column 9".
Result<JsonNode> parse_json_node(std::string_view text);

// Parses into a document; a key given twice keeps its later value.
Result<Json> parse_json(std::string_view text);

Json to_json(const JsonNode& node);

// A node without text positions, for values that did not come from a file (command arguments).
JsonNode to_node(const Json& value);

}  // namespace tunewright
