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
// and where each value is, so typed readers can say where a fault is: in a text, the place of
// the value's last character; in the command arguments, which come from no text, its path.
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
    // In the command arguments: "ops[3].add[1]". Empty for a value read from a text, and for an
    // argument itself, which the message that reports it names already.
    std::string place;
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

// A node for a value that came from no text, a command argument named `name`: every value
// inside it carries its place, as "ops[3].file" for the argument "ops" ("[3].file" without a
// name).
JsonNode to_node(const Json& value, std::string_view name = {});

}  // namespace tunewright
