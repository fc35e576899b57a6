#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/file_io.hpp"
#include "core/base/json_reader.hpp"
#include "core/base/result.hpp"
#include "core/base/text.hpp"

namespace tunewright {

// Typed reading of JSON records. Messages name the fault and where it is: for values read from a
// text they end with " at line L column C" ("missing field `slot` at line 4 column 5",
// "duplicate field `id` at line 2 column 9", "invalid type: string \"x\", expected u32 at ...");
// for values inside a command argument they start with the value's place
// ("ops[3]: missing field `file`", "bindings.5: invalid value: integer `-1`, expected u32").

// How a value is named in a type message: `string "abc"`, `integer `5``, `sequence`, ...
std::string describe_value(const JsonNode& node);

// The message with the node's text position after it (nothing for a value from no text).
tl::unexpected<std::string> fault_at(const JsonNode& node, const std::string& message);

// Whether an error starts with the place of a value inside a command argument ("[3]: ...").
bool starts_with_place(std::string_view error);

// The error of a value inside a list or an object, as it reaches the reader of the container:
// a value from a text is already placed by its position; a value from no text gets its place in
// front, built up piece by piece on the way out ("[3]" then ".add[1]" gives "[3].add[1]: ...").
tl::unexpected<std::string> fault_within(std::string_view place, const JsonNode& inner,
                                         const std::string& error);

// "invalid type: <value>, expected <what>", placed at the node.
tl::unexpected<std::string> invalid_type(const JsonNode& node, std::string_view expected);

Result<void> read_value(const JsonNode& node, bool& out);
Result<void> read_value(const JsonNode& node, std::uint32_t& out);
Result<void> read_value(const JsonNode& node, std::uint64_t& out);
Result<void> read_value(const JsonNode& node, std::string& out);

// null reads as "no value"; anything else must be the inner type.
template <class T>
Result<void> read_value(const JsonNode& node, std::optional<T>& out) {
    if (node.kind == JsonNode::Kind::Null) {
        out.reset();
        return {};
    }
    T value{};
    if (auto ok = read_value(node, value); !ok) {
        return ok;
    }
    out = std::move(value);
    return {};
}

template <class T>
Result<void> read_value(const JsonNode& node, std::vector<T>& out) {
    if (node.kind != JsonNode::Kind::Array) {
        return invalid_type(node, "a sequence");
    }
    out.clear();
    out.reserve(node.items().size());
    for (const JsonNode& item : node.items()) {
        T value{};
        if (auto ok = read_value(item, value); !ok) {
            // Built in steps: "[" + to_string(...) trips GCC 12's -Wrestrict in optimised builds.
            std::string place = "[";
            place += std::to_string(out.size());
            place += ']';
            return fault_within(place, item, ok.error());
        }
        out.push_back(std::move(value));
    }
    return {};
}

// Reads an object of keys to values into a map, member by member in the order of the text; a
// repeated key keeps its later value. `key_of(key)` says what a member's key stands for: a key of
// the map, nothing when the member is passed over (its value is still read and must fit), or the
// reason the key is refused, reported at the object. A fault of a value is placed under its key
// (".camera: invalid type: ...").
template <class Key, class Value, class KeyOf>
Result<void> read_map(const JsonNode& node, std::map<Key, Value>& out, const KeyOf& key_of) {
    if (node.kind != JsonNode::Kind::Object) {
        return invalid_type(node, "a map");
    }
    out.clear();
    for (const JsonMember& member : node.members()) {
        Result<std::optional<Key>> key = key_of(member.key);
        if (!key) {
            return fault_at(node, key.error());
        }
        Value value{};
        if (auto ok = read_value(member.value, value); !ok) {
            return fault_within("." + member.key, member.value, ok.error());
        }
        if (*key) {
            out.insert_or_assign(std::move(**key), std::move(value));
        }
    }
    return {};
}

// An object of texts to values, every key taken as it is.
template <class T>
Result<void> read_value(const JsonNode& node, std::map<std::string, T>& out) {
    return read_map(node, out, [](const std::string& key) -> Result<std::optional<std::string>> {
        return key;
    });
}

// One declared field of a record: its key, whether it must be present, and how to read it.
struct Field {
    std::string_view name;
    bool required;
    std::function<Result<void>(const JsonNode&)> read;
};

template <class T>
Field required_field(std::string_view name, T& out) {
    return {name, true, [&out](const JsonNode& node) { return read_value(node, out); }};
}

// An optional field keeps the value its target already holds (the default) when absent.
template <class T>
Field optional_field(std::string_view name, T& out) {
    return {name, false, [&out](const JsonNode& node) { return read_value(node, out); }};
}

// Reads an object against its field list. Members are read in the order of the text, so the
// first fault in the text is the one reported; unknown keys are ignored; a declared key given
// twice is an error; after the whole object, the first missing required field (in declared
// order) is reported at the object's closing brace.
Result<void> read_record(const JsonNode& node, std::string_view expected,
                         std::initializer_list<Field> fields);

// A JSON text read as a T (parse_json_node, then read_value); a fault with its line and column.
template <class T>
Result<T> parse_record(std::string_view text) {
    const auto node = parse_json_node(text);
    if (!node) {
        return fail(node.error());
    }
    T record{};
    if (auto ok = read_value(*node, record); !ok) {
        return fail(ok.error());
    }
    return record;
}

// A JSON file read whole as a T (read_json_node_file, then read_value): every fault is
// "<path>: <reason>", a fault of the content with its line and column.
template <class T>
Result<T> read_record_file(const std::filesystem::path& path) {
    const auto node = read_json_node_file(path);
    if (!node) {
        return fail(node.error());
    }
    T record{};
    if (auto ok = read_value(*node, record); !ok) {
        return fail(path_text(path) + ": " + ok.error());
    }
    return record;
}

}  // namespace tunewright
