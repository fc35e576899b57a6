#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/json.hpp"
#include "core/base/result.hpp"
#include "core/base/text_position.hpp"

namespace tunewright {

// The deepest nesting of arrays and objects the reader takes: deeper than any configuration
// file needs, and the limit keeps hostile input from exhausting the stack.
inline constexpr std::size_t kMaxJsonDepth = 128;

struct JsonMember;

// One value of a JSON text as written: object members in their order with repeated keys kept,
// and the place of each value's last character, so typed readers can say where a fault is.
// A number or a boolean is held in the node itself and a text or the contents of a list or an
// object outside it, so that a long list of numbers costs a few times its text, not a hundred.
struct JsonNode {
    enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

    JsonNode() = default;
    JsonNode(const JsonNode& other);
    JsonNode& operator=(const JsonNode& other);
    JsonNode(JsonNode&&) noexcept = default;
    JsonNode& operator=(JsonNode&&) noexcept = default;
    ~JsonNode();

    TextPosition end;  // unknown for a value that came from no text (the command arguments)
    Kind kind = Kind::Null;
    bool boolean = false;
    union {
        std::int64_t integer = 0;  // Kind::Integer, always negative
        std::uint64_t unsigned_;   // Kind::Unsigned
        double number;             // Kind::Float
    };

    // Kind::String; Kind::Array; Kind::Object. Empty when the node holds none.
    const std::string& text() const;
    const std::vector<JsonNode>& items() const;
    const std::vector<JsonMember>& members() const;
    std::string& text();
    std::vector<JsonNode>& items();
    std::vector<JsonMember>& members();

private:
    struct Contents;
    std::unique_ptr<Contents> contents_;
    Contents& contents();
};

struct JsonMember {
    std::string key;
    TextPosition key_end;
    JsonNode value;
};

struct JsonNode::Contents {
    std::string text;
    std::vector<JsonNode> items;
    std::vector<JsonMember> members;
};

// Parses one JSON value surrounded by nothing but whitespace. Errors read like
// "expected `:` at line 3 column 9".
Result<JsonNode> parse_json_node(std::string_view text);

// Parses into a document; a key given twice keeps its later value.
Result<Json> parse_json(std::string_view text);

// Parses a command's arguments as a text gives them (the command-line companion's ARGS): read as
// parse_json reads a document, object keys in byte order and a key given twice keeping its later
// value, into a node without text positions, so that a typed reader names a fault by its place
// inside the arguments ("ops[3]: missing field `file`"), exactly as for arguments that came as a
// document (to_node).
Result<JsonNode> parse_json_arguments(std::string_view text);

Json to_json(const JsonNode& node);

// A node without text positions, for values that did not come from a file (command arguments).
JsonNode to_node(const Json& value);

}  // namespace tunewright
