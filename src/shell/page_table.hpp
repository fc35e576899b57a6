#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tunewright::shell {

// One page file carried inside the program, stored Brotli-compressed.
struct PageFile {
    std::string_view key;           // "/index.html"
    std::string_view content_type;  // "text/html"
    std::string_view compressed;
    std::size_t size;               // uncompressed
};

// The table filled at build time from the page folder, in its fixed order.
const std::vector<PageFile>& embedded_pages();

struct ServedPage {
    std::string content_type;
    std::string bytes;
};

// The page for a key such as "/index.html"; nothing for a key that is not in the table (or, which
// cannot happen with a sound build, one that does not decompress).
std::optional<ServedPage> find_page(const std::vector<PageFile>& pages, std::string_view key);

}  // namespace tunewright::shell
