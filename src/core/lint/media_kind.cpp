#include "core/lint/media_kind.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <fstream>

#include "core/base/text.hpp"

namespace tunewright::lint {

namespace {

// Enough of a text file to find an SVG's root element after an XML declaration, a doctype and
// a comment or two.
constexpr std::size_t kSvgLookahead = 4096;

// EBML element ids, with their length marker kept, as the Matroska format writes them.
constexpr std::uint64_t kEbmlHeader = 0x1A45DFA3;
constexpr std::uint64_t kDocType = 0x4282;
constexpr std::uint64_t kSegment = 0x18538067;
constexpr std::uint64_t kTracks = 0x1654AE6B;
constexpr std::uint64_t kTrackEntry = 0xAE;
constexpr std::uint64_t kTrackType = 0x83;
constexpr std::uint64_t kCodecId = 0x86;
constexpr std::uint64_t kVideoTrack = 1;
// A top-level element no player reads further than: past it, looking for the tracks is futile.
constexpr std::uint64_t kCluster = 0x1F43B675;
// Header fields are short; a DocType or CodecID longer than this is no header.
constexpr std::uint64_t kMaxTextField = 256;

struct FormatNames {
    PictureFormat format;
    std::string_view name;
    std::string_view extension;
};

constexpr FormatNames kFormatNames[] = {
    {PictureFormat::png, "PNG", ".png"},    {PictureFormat::jpeg, "JPEG", ".jpg"},
    {PictureFormat::gif, "GIF", ".gif"},    {PictureFormat::webp, "WebP", ".webp"},
    {PictureFormat::bmp, "BMP", ".bmp"},    {PictureFormat::svg, "SVG", ".svg"}};

const FormatNames& names_of(PictureFormat format) {
    return *std::find_if(std::begin(kFormatNames), std::end(kFormatNames),
                         [&](const FormatNames& names) { return names.format == format; });
}

bool starts_with(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

std::uint32_t big_endian_u32(std::string_view bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    }
    return value;
}

std::uint32_t little_endian_u32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}

// "BM" alone starts many texts; a bitmap's info header also has one of the sizes Windows and
// OS/2 defined.
bool is_bmp(std::string_view head) {
    if (head.size() < 18 || !starts_with(head, "BM")) {
        return false;
    }
    constexpr std::array<std::uint32_t, 7> kInfoSizes = {12, 40, 52, 56, 64, 108, 124};
    const std::uint32_t size = little_endian_u32(head, 14);
    return std::find(kInfoSizes.begin(), kInfoSizes.end(), size) != kInfoSizes.end();
}

// Markup whose first element is <svg>, after an optional byte order mark, white space, an XML
// declaration, comments and a doctype.
bool is_svg(std::string_view head) {
    if (starts_with(head, "\xEF\xBB\xBF")) {
        head.remove_prefix(3);
    }
    const std::size_t first = head.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos || head[first] != '<') {
        return false;
    }
    const std::size_t root = head.find("<svg");
    if (root == std::string_view::npos) {
        return false;
    }
    // Anything before the root element must itself be markup that is not an element.
    std::string_view before = head.substr(first, root - first);
    while (true) {
        const std::size_t open = before.find('<');
        if (open == std::string_view::npos) {
            return true;
        }
        const std::string_view rest = before.substr(open);
        if (!starts_with(rest, "<?") && !starts_with(rest, "<!")) {
            return false;
        }
        const std::size_t close = rest.find('>');
        if (close == std::string_view::npos) {
            return false;
        }
        before = rest.substr(close + 1);
    }
}

std::optional<PictureFormat> picture_format(std::string_view head) {
    if (starts_with(head, "\x89PNG\r\n\x1A\n")) {
        return PictureFormat::png;
    }
    if (starts_with(head, "\xFF\xD8\xFF")) {
        return PictureFormat::jpeg;
    }
    if (starts_with(head, "GIF87a") || starts_with(head, "GIF89a")) {
        return PictureFormat::gif;
    }
    if (head.size() >= 12 && starts_with(head, "RIFF") && head.substr(8, 4) == "WEBP") {
        return PictureFormat::webp;
    }
    if (is_bmp(head)) {
        return PictureFormat::bmp;
    }
    if (is_svg(head)) {
        return PictureFormat::svg;
    }
    return std::nullopt;
}

// Reads EBML elements from a stream: ids and sizes as variable-length integers, bodies skipped
// or read whole when short. Any fault (a short read, a size past its parent) ends the reading.
class EbmlReader {
public:
    explicit EbmlReader(std::istream& in) : in_(in) {}

    struct Element {
        std::uint64_t id = 0;
        std::optional<std::uint64_t> size;  // nothing: unknown, up to the end of its parent
        std::uint64_t body = 0;             // where the body starts
    };

    std::uint64_t position() { return static_cast<std::uint64_t>(in_.tellg()); }

    // The next element, when it starts before `end` and its body ends by `end`.
    std::optional<Element> next(std::uint64_t end) {
        if (position() >= end) {
            return std::nullopt;
        }
        const auto id = variable_integer(true);
        const auto size = id ? variable_integer(false) : std::nullopt;
        if (!size) {
            return std::nullopt;
        }
        Element element{.id = *id, .body = position()};
        if (*size != kUnknownSize) {
            if (element.body > end || end - element.body < *size) {
                return std::nullopt;
            }
            element.size = *size;
        }
        return element;
    }

    bool skip(const Element& element) {
        if (!element.size) {
            return false;
        }
        in_.seekg(static_cast<std::streamoff>(element.body + *element.size));
        return static_cast<bool>(in_);
    }

    std::optional<std::string> text(const Element& element) {
        if (!element.size || *element.size > kMaxTextField) {
            return std::nullopt;
        }
        std::string value(*element.size, '\0');
        if (!in_.read(value.data(), static_cast<std::streamsize>(value.size()))) {
            return std::nullopt;
        }
        // Text fields may be padded with NULs up to their size.
        value.erase(value.find_last_not_of('\0') + 1);
        return value;
    }

    std::optional<std::uint64_t> number(const Element& element) {
        if (!element.size || *element.size > 8) {
            return std::nullopt;
        }
        std::uint64_t value = 0;
        for (std::uint64_t i = 0; i < *element.size; ++i) {
            const int byte = in_.get();
            if (byte == std::istream::traits_type::eof()) {
                return std::nullopt;
            }
            value = (value << 8) | static_cast<std::uint64_t>(byte);
        }
        return value;
    }

    static constexpr std::uint64_t kUnknownSize = ~std::uint64_t{0};

private:
    // An id keeps its length marker; a size loses it, and all ones is the unknown size.
    std::optional<std::uint64_t> variable_integer(bool keep_marker) {
        const int first = in_.get();
        if (first <= 0) {
            return std::nullopt;  // end of the stream, or a zero byte, which starts no integer
        }
        std::size_t length = 1;
        while ((first & (0x80 >> (length - 1))) == 0) {
            ++length;
        }
        std::uint64_t value =
            keep_marker ? static_cast<std::uint64_t>(first)
                        : static_cast<std::uint64_t>(first & ((0x80 >> (length - 1)) - 1));
        bool all_ones = value == static_cast<std::uint64_t>((0x80 >> (length - 1)) - 1);
        for (std::size_t i = 1; i < length; ++i) {
            const int byte = in_.get();
            if (byte == std::istream::traits_type::eof()) {
                return std::nullopt;
            }
            value = (value << 8) | static_cast<std::uint64_t>(byte);
            all_ones = all_ones && byte == 0xFF;
        }
        if (!keep_marker && all_ones) {
            return kUnknownSize;
        }
        return value;
    }

    std::istream& in_;
};

std::uint64_t end_of(const EbmlReader::Element& element, std::uint64_t parent_end) {
    return element.size ? element.body + *element.size : parent_end;
}

// The CodecID of the first video track among the tracks.
std::optional<std::string> video_codec_in_tracks(EbmlReader& reader, std::uint64_t end) {
    while (const auto entry = reader.next(end)) {
        if (entry->id != kTrackEntry) {
            if (!reader.skip(*entry)) {
                return std::nullopt;
            }
            continue;
        }
        const std::uint64_t entry_end = end_of(*entry, end);
        std::optional<std::uint64_t> type;
        std::optional<std::string> codec;
        while (const auto field = reader.next(entry_end)) {
            if (field->id == kTrackType) {
                type = reader.number(*field);
            } else if (field->id == kCodecId) {
                codec = reader.text(*field);
            } else if (!reader.skip(*field)) {
                return std::nullopt;
            }
        }
        if (type == kVideoTrack && codec) {
            return codec;
        }
        if (!entry->size) {
            return std::nullopt;
        }
        reader.skip(*entry);
    }
    return std::nullopt;
}

MediaContent matroska_content(std::istream& in) {
    MediaContent content{.kind = MediaContent::Kind::matroska, .doc_type = "matroska"};
    EbmlReader reader(in);
    constexpr std::uint64_t kNoEnd = ~std::uint64_t{0};
    const auto header = reader.next(kNoEnd);
    if (!header || header->id != kEbmlHeader || !header->size) {
        return content;
    }
    const std::uint64_t header_end = end_of(*header, kNoEnd);
    while (const auto field = reader.next(header_end)) {
        if (field->id == kDocType) {
            if (const auto doc_type = reader.text(*field)) {
                content.doc_type = *doc_type;
            }
        } else if (!reader.skip(*field)) {
            return content;
        }
    }
    // Readers take the first segment; elements before it (a Void, say) are skipped.
    while (const auto element = reader.next(kNoEnd)) {
        if (element->id != kSegment) {
            if (!reader.skip(*element)) {
                return content;
            }
            continue;
        }
        const std::uint64_t segment_end = end_of(*element, kNoEnd);
        while (const auto child = reader.next(segment_end)) {
            if (child->id == kTracks) {
                content.video_codec = video_codec_in_tracks(reader, end_of(*child, segment_end));
                return content;
            }
            if (child->id == kCluster || !reader.skip(*child)) {
                return content;
            }
        }
        return content;
    }
    return content;
}

}  // namespace

MediaContent media_content(std::istream& in) {
    const std::streampos start = in.tellg();
    std::string head(kSvgLookahead, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    if (head.empty()) {
        return MediaContent{.kind = MediaContent::Kind::empty};
    }
    if (const auto format = picture_format(head)) {
        return MediaContent{.kind = MediaContent::Kind::picture, .picture = format};
    }
    if (head.size() >= 4 && big_endian_u32(head) == kEbmlHeader) {
        in.clear();
        in.seekg(start);
        return matroska_content(in);
    }
    return MediaContent{};
}

Result<MediaContent> read_media_content(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return fail(os_error_text(errno));
    }
    return media_content(in);
}

std::string_view format_name(PictureFormat format) {
    return names_of(format).name;
}

std::string_view format_extension(PictureFormat format) {
    return names_of(format).extension;
}

}  // namespace tunewright::lint
