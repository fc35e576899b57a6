#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "core/base/result.hpp"

namespace tunewright {

// A JSON document. Objects keep their keys sorted by their bytes, whatever order a file had;
// integers and floats stay distinct kinds (1 and 1.0 are different values).
using Json = nlohmann::json;

// A record sent to the page: keys stay in the order in which they were inserted.
using OrderedJson = nlohmann::ordered_json;

// Appends a member whose key the caller knows is not in the object yet. Assigning through
// operator[] looks the key up first, which is linear in an insertion-ordered object, so building
// an object of n members that way costs n².
void append_new_member(OrderedJson& object, std::string key, OrderedJson value);

// Integers are held in one canonical form: unsigned when 0 or more, signed when negative.
Json json_integer(std::int64_t value);

// Structural equality: same JSON kind and same value. Integers compare by value whatever their
// storage; an integer never equals a float, even when both are numerically equal.
bool json_equal(const Json& a, const Json& b);

// The form of every JSON file the program writes: two-space indentation, keys in byte order,
// "{}" and "[]" for empty containers, floats in shortest round-trip form with a fraction or
// exponent, no final newline. Fails with the writer's message (e.g. a text that is not UTF-8).
Result<std::string> to_output_form(const Json& document);

// Compact JSON for command replies; any invalid UTF-8 is replaced by U+FFFD.
std::string to_compact(const OrderedJson& value);
std::string to_compact(const Json& value);

}  // namespace tunewright
