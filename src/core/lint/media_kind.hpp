#pragma once

#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/result.hpp"

// What a preview file holds, told from its bytes rather than its name: the web view decodes a
// picture by what it is and a clip by the codec inside it, so a file named well can still leave
// a card black. Only headers are read; a clip's other elements are skipped by their sizes.
namespace tunewright::lint {

enum class PictureFormat { png, jpeg, gif, webp, bmp, svg };

struct MediaContent {
    enum class Kind {
        empty,     // no bytes at all
        picture,   // `picture` says which
        matroska,  // an EBML document: WebM, or Matroska at large
        other,     // none of these
    };
    Kind kind = Kind::other;
    std::optional<PictureFormat> picture;
    std::string doc_type;                    // matroska: the EBML header's DocType
    std::optional<std::string> video_codec;  // matroska: the CodecID of the first video track
};

// Reads from the stream's current position to as far as telling needs.
MediaContent media_content(std::istream& in);

// The same for a file; fails with the system's reason when it cannot be opened.
Result<MediaContent> read_media_content(const std::filesystem::path& file);

// The name of the format, as messages give it: "PNG", "JPEG", ...
std::string_view format_name(PictureFormat format);
// The extension a file of the format is usually given: ".png", ".jpg", ...
std::string_view format_extension(PictureFormat format);

}  // namespace tunewright::lint
