/*
 * Splits dotted key paths and converts a WriteOp to and from JSON. read_value requires file and
 * reads the other fields only when present; to_ordered_json writes only the fields that are set.
 */
#include "core/wizard/write_op.hpp"

#include "core/base/json_record.hpp"

namespace tunewright {

std::vector<std::string> split_key_path(std::string_view key_path) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // The <= takes the piece after the last dot: "a.b" gives "a" (dot 1), then "b" (dot set to 3),
    // then start 4 ends the loop. Empty pieces are skipped, so "a..b." gives two and "" none.
    while (start <= key_path.size()) {
        std::size_t dot = key_path.find('.', start);
        if (dot == std::string_view::npos) {
            dot = key_path.size();
        }
        if (dot > start) {
            pieces.emplace_back(key_path.substr(start, dot - start));
        }
        start = dot + 1;
    }
    return pieces;
}

Result<void> read_value(const JsonNode& node, WriteOp& out) {
    return read_record(node, "struct WriteOp",
                       {required_field("file", out.file), optional_field("path", out.path),
                        optional_field("value", out.value), optional_field("type", out.type),
                        optional_field("add", out.add), optional_field("remove", out.remove)});
}

OrderedJson to_ordered_json(const WriteOp& op) {
    // file always comes first; the optional fields follow only when set.
    OrderedJson json = OrderedJson::object();
    json["file"] = op.file;
    if (op.path)
        json["path"] = *op.path;
    if (op.value)
        json["value"] = *op.value;
    if (op.type)
        json["type"] = *op.type;
    if (op.add)
        json["add"] = *op.add;
    if (op.remove)
        json["remove"] = *op.remove;
    return json;
}

}  // namespace tunewright
