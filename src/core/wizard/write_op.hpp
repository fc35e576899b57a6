#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/base/json.hpp"
#include "core/base/json_reader.hpp"
#include "core/base/result.hpp"

namespace tunewright {

// One write operation of the mod wizard, from wizard.toml through the page back to the writer.
struct WriteOp {
    std::string file;                                // relative to the output folder, "/" separated
    std::optional<std::string> path;                 // dotted key path inside the document
    std::optional<std::string> value;                // set operations: the value as text
    std::optional<std::string> type;                 // "bool", "number"; anything else keeps text
    std::optional<std::vector<std::string>> add;     // list edit: texts to be present
    std::optional<std::vector<std::string>> remove;  // list edit: texts to take out

    bool is_list_edit() const { return add.has_value() || remove.has_value(); }
    bool operator==(const WriteOp&) const = default;
};

// The non-empty pieces of a dotted key path: "a..b." gives "a" and "b".
std::vector<std::string> split_key_path(std::string_view key_path);

// The most pieces a key path may have. Each piece is one level of nesting in the written file
// (a mod's settings add "storage", a list edit the list itself), and a file nested deeper than
// the JSON reader takes could never be read back, so every later save of it would fail.
inline constexpr std::size_t kMaxKeyPathPieces = kMaxJsonDepth - 2;

// Reads the page's form: unknown keys are ignored, null counts as absent, `file` is required.
Result<void> read_value(const JsonNode& node, WriteOp& out);

// The form sent to the page: keys in declared order, absent fields left out.
OrderedJson to_ordered_json(const WriteOp& op);

}  // namespace tunewright
