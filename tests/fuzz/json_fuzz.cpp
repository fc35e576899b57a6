// The JSON reader on any bytes: every file the program reads goes through it.
#include "core/base/json.hpp"
#include "core/base/json_reader.hpp"
#include "fuzz_support.hpp"

using namespace tunewright;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::as_text(data, size);
    // The typed readers work from nodes, everything else from documents.
    (void)parse_json_node(text);
    const auto document = parse_json(text);
    if (!document) {
        return 0;
    }
    // What was read is written back in the output form and reads back as the same document:
    // a file the program rewrites keeps every value it held.
    const auto written = to_output_form(*document);
    fuzz::require(written.has_value(), "a document read from text can be written");
    const auto reread = parse_json(*written);
    fuzz::require(reread.has_value(), "the output form reads back");
    fuzz::require(json_equal(*document, *reread), "the output form keeps every value");
    fuzz::require(json_equal(*document, to_json(to_node(*document))),
                  "a document converted to a node and back is unchanged");
    (void)to_compact(*document);
    return 0;
}
