/*
 * Converts a WriteOp to and from the JSON form exchanged with the page: reading goes through
 * read_record with file as the one required field, and writing emits only the fields present, in
 * declaration order.
 */
#include "core/write_op.hpp"

#include "core/json_record.hpp"

namespace tunewright {

Result<void> read_value(const JsonNode& node, WriteOp& out) {
    return read_record(node, "struct WriteOp",
                       {required_field("file", out.file), optional_field("path", out.path),
                        optional_field("value", out.value), optional_field("type", out.type),
                        optional_field("add", out.add), optional_field("remove", out.remove)});
}

OrderedJson to_ordered_json(const WriteOp& op) {
    OrderedJson json = OrderedJson::object();
    json["file"] = op.file;
    if (op.path) json["path"] = *op.path;
    if (op.value) json["value"] = *op.value;
    if (op.type) json["type"] = *op.type;
    if (op.add) json["add"] = *op.add;
    if (op.remove) json["remove"] = *op.remove;
    return json;
}

}  // namespace tunewright
