/*
 * Looks up a page file by key in the embedded table and decompresses it into a buffer sized from
 * the recorded uncompressed length.
 */
#include "shell/page_table.hpp"

#include <brotli/decode.h>

namespace tunewright::shell {

std::optional<ServedPage> find_page(const std::vector<PageFile>& pages, std::string_view key) {
    for (const PageFile& page : pages) {
        if (page.key != key) {
            continue;
        }
        ServedPage served{std::string(page.content_type), std::string(page.size, '\0')};
        std::size_t decoded = served.bytes.size();
        const auto result = BrotliDecoderDecompress(
            page.compressed.size(), reinterpret_cast<const std::uint8_t*>(page.compressed.data()),
            &decoded, reinterpret_cast<std::uint8_t*>(served.bytes.data()));
        // A decoder failure, or output of any length other than the recorded size, yields nothing
        // rather than a partial page.
        if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != page.size) {
            return std::nullopt;
        }
        return served;
    }
    return std::nullopt;
}

}  // namespace tunewright::shell
