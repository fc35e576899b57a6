/*
 * Turns parsed JSON nodes into typed values and reports each fault as one text that names the
 * value and where it is. describe_value names a node for messages. fault_at appends the node's
 * text position. fault_within puts a place such as ".file" or "[3]" in front, but only for nodes
 * that came from no text. Every read_value and read_record builds its failures from these helpers.
 * read_record matches an object's members against a declared field list in text order and checks
 * required fields only after the whole object.
 */
#include "core/base/json_record.hpp"

#include <nlohmann/json.hpp>

namespace tunewright {
namespace {

std::string format_float(double value) {
    // The writer's shortest round-trip form, which always carries a fraction or an exponent.
    return Json(value).dump();
}

}  // namespace

// The switch names every Kind, so the "value" after it is reached only if kind holds a number
// outside the enumerators.
std::string describe_value(const JsonNode& node) {
    switch (node.kind) {
        case JsonNode::Kind::Null:
            return "null";
        case JsonNode::Kind::Boolean:
            return std::string("boolean `") + (node.boolean ? "true" : "false") + "`";
        case JsonNode::Kind::Integer:
            return "integer `" + std::to_string(node.integer) + "`";
        case JsonNode::Kind::Unsigned:
            return "integer `" + std::to_string(node.unsigned_) + "`";
        case JsonNode::Kind::Float:
            return "floating point `" + format_float(node.number) + "`";
        case JsonNode::Kind::String:
            // The dump uses ensure_ascii false and the replace handler, so the text comes out
            // quoted and escaped, and bytes that are not valid UTF-8 are replaced rather than
            // thrown on.
            return "string " + Json(node.text()).dump(-1, ' ', false, Json::error_handler_t::replace);
        case JsonNode::Kind::Array:
            return "sequence";
        case JsonNode::Kind::Object:
            return "map";
    }
    return "value";
}

tl::unexpected<std::string> fault_at(const JsonNode& node, const std::string& message) {
    return fail(message + position_suffix(node.end));
}

tl::unexpected<std::string> fault_within(std::string_view place, const JsonNode& inner,
                                         const std::string& error) {
    // A node with a known position has already had " at line L column C" added by its own
    // fault_at, so nothing is put in front. For an argument node, place ".ops" and error "[2]:
    // missing field `x`" give ".ops[2]: missing field `x`", with no ": " between them.
    if (inner.end.known()) {
        return fail(error);
    }
    return fail(std::string(place) + (starts_with_place(error) ? "" : ": ") + error);
}

bool starts_with_place(std::string_view error) {
    return error.starts_with('[') || error.starts_with('.');
}

tl::unexpected<std::string> invalid_type(const JsonNode& node, std::string_view expected) {
    return fault_at(node, "invalid type: " + describe_value(node) + ", expected " +
                              std::string(expected));
}

Result<void> read_value(const JsonNode& node, std::uint32_t& out) {
    // Only Unsigned can fit, since Integer is always negative. 4294967296 and -1 are integers out
    // of range and get "invalid value". A string gets "invalid type".
    const bool fits = node.kind == JsonNode::Kind::Unsigned && node.unsigned_ <= 0xFFFFFFFFull;
    if (fits) {
        out = static_cast<std::uint32_t>(node.unsigned_);
        return {};
    }
    if (node.kind == JsonNode::Kind::Unsigned || node.kind == JsonNode::Kind::Integer) {
        return fault_at(node, "invalid value: " + describe_value(node) + ", expected u32");
    }
    return invalid_type(node, "u32");
}

Result<void> read_value(const JsonNode& node, bool& out) {
    if (node.kind != JsonNode::Kind::Boolean) {
        return invalid_type(node, "a boolean");
    }
    out = node.boolean;
    return {};
}

// An Integer node is always negative, so every Integer is out of range for u64 rather than of the
// wrong type.
Result<void> read_value(const JsonNode& node, std::uint64_t& out) {
    if (node.kind == JsonNode::Kind::Unsigned) {
        out = node.unsigned_;
        return {};
    }
    if (node.kind == JsonNode::Kind::Integer) {
        return fault_at(node, "invalid value: " + describe_value(node) + ", expected u64");
    }
    return invalid_type(node, "u64");
}

Result<void> read_value(const JsonNode& node, std::string& out) {
    if (node.kind != JsonNode::Kind::String) {
        return invalid_type(node, "a string");
    }
    out = node.text();
    return {};
}

Result<void> read_record(const JsonNode& node, std::string_view expected,
                         std::initializer_list<Field> fields) {
    if (node.kind != JsonNode::Kind::Object) {
        return invalid_type(node, expected);
    }
    // seen[i] records whether fields' i-th declared entry has been met; it is indexed the same way
    // as the initializer list.
    std::vector<bool> seen(fields.size(), false);
    for (const JsonMember& member : node.members()) {
        std::size_t index = 0;
        // This is a linear search by name. The index ends equal to fields.size() when no declared
        // field has the member's key.
        for (const Field& field : fields) {
            if (field.name == member.key) {
                break;
            }
            ++index;
        }
        if (index == fields.size()) {
            continue;  // unknown keys are ignored
        }
        // Only declared keys are checked for repeats; an unknown key given twice is passed over
        // like any unknown key.
        if (seen[index]) {
            return fail("duplicate field `" + member.key + "`" + position_suffix(member.key_end));
        }
        seen[index] = true;
        // std::initializer_list has no operator[], so the field is reached through begin() plus
        // the index.
        if (auto ok = (fields.begin() + index)->read(member.value); !ok) {
            return fault_within("." + member.key, member.value, ok.error());
        }
    }
    // This check runs after all members, so a bad member value is reported ahead of a missing
    // field. The fault sits at node.end, which is the object's closing brace.
    std::size_t index = 0;
    for (const Field& field : fields) {
        if (field.required && !seen[index]) {
            return fault_at(node, "missing field `" + std::string(field.name) + "`");
        }
        ++index;
    }
    return {};
}

}  // namespace tunewright
