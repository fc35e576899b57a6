#include "core/lint/media_kind.hpp"

#include <sstream>

#include <gtest/gtest.h>

namespace tunewright::lint {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const fs::path kMedia = fs::path(LINT_FIXTURES_DIR) / "media";

using Kind = MediaContent::Kind;

// A content as one comparable line: kind, picture or doc type and codec.
std::string summary(const MediaContent& content) {
    switch (content.kind) {
        case Kind::empty:
            return "empty";
        case Kind::other:
            return "other";
        case Kind::picture:
            return "picture " + std::string(format_name(*content.picture));
        case Kind::matroska:
            return "clip " + content.doc_type + " " + content.video_codec.value_or("(no video)");
    }
    return "?";
}

// The real files of fixtures/media (made by its make-media.sh): what each holds, whatever its
// name says.
TEST(MediaKind, TellsEachFileByItsBytes) {
    const std::pair<const char*, const char*> cases[] = {
        {"vp8.webm", "clip webm V_VP8"},
        {"vp9.webm", "clip webm V_VP9"},
        {"av1.webm", "clip webm V_AV1"},
        {"h264.webm", "clip webm V_MPEG4/ISO/AVC"},
        {"theora.webm", "clip matroska V_THEORA"},
        {"picture.png", "picture PNG"},
        {"picture.jpg", "picture JPEG"},
        {"picture.gif", "picture GIF"},
        {"picture.webp", "picture WebP"},
        {"picture.bmp", "picture BMP"},
        {"picture.svg", "picture SVG"},
        {"empty.png", "empty"},
        {"text.png", "other"},
    };
    for (const auto& [file, expected] : cases) {
        const auto content = read_media_content(kMedia / file);
        ASSERT_TRUE(content.has_value()) << file << ": " << content.error();
        EXPECT_EQ(summary(*content), expected) << file;
    }
}

TEST(MediaKind, AFileThatCannotBeOpenedGivesTheSystemsReason) {
    EXPECT_EQ(read_media_content(kMedia / "missing.webm").error(), "No such file or directory");
}

// An EBML element: its id's bytes, then its size as a one-byte length (under 127 bytes), then
// its body.
std::string element(std::string id, const std::string& body) {
    return id + static_cast<char>(0x80 | body.size()) + body;
}

const std::string kEbml = "\x1A\x45\xDF\xA3";
const std::string kSegment = "\x18\x53\x80\x67";
const std::string kTracks = "\x16\x54\xAE\x6B";
const std::string kCluster = "\x1F\x43\xB6\x75";
const std::string kVoid = "\xEC";

std::string header(const std::string& doc_type) {
    return element(kEbml, element("\x42\x86", "\x01") + element("\x42\x82", doc_type));
}

std::string track(char type, const std::string& codec) {
    return element("\xAE", element("\xD7", "\x01") + element("\x83", std::string(1, type)) +
                               element("\x86", codec));
}

// The same reading on bytes made here: the shapes ffmpeg does not write.
TEST(MediaKind, ReadsOnlyWhatTheHeadersSay) {
    const std::string unknown_size = "\x01\xFF\xFF\xFF\xFF\xFF\xFF\xFF";
    const std::pair<std::string, std::string> cases[] = {
        // The first video track counts, after an audio one; trailing NULs pad a text.
        {header("webm") + element(kSegment, element(kTracks, track('\x02', "A_OPUS") +
                                                                 track('\x01', std::string("V_VP9\0\0", 7)))),
         "clip webm V_VP9"},
        // Elements before the tracks are skipped by their size, also before the segment.
        {header("webm") + element(kVoid, "xxxx") +
             element(kSegment, element(kVoid, "xx") + element(kTracks, track('\x01', "V_VP8"))),
         "clip webm V_VP8"},
        // A segment of unknown size runs to the end of the file.
        {header("webm") + kSegment + unknown_size + element(kTracks, track('\x01', "V_AV1")),
         "clip webm V_AV1"},
        // A cluster before the tracks, audio only, no tracks at all: no video is found.
        {header("webm") + element(kSegment, element(kCluster, "") + element(kTracks, track('\x01', "V_VP9"))),
         "clip webm (no video)"},
        {header("webm") + element(kSegment, element(kTracks, track('\x02', "A_VORBIS"))),
         "clip webm (no video)"},
        {header("webm"), "clip webm (no video)"},
        // A header without a DocType is Matroska's; another DocType is kept for the message.
        {element(kEbml, element("\x42\x86", "\x01")), "clip matroska (no video)"},
        {header("fancy"), "clip fancy (no video)"},
        // An element whose size runs past the file ends the reading.
        {header("webm") + kSegment + "\x90" + kTracks, "clip webm (no video)"},
        {kEbml + "\x81", "clip matroska (no video)"},
        // An SVG after a byte order mark and white space; markup that is no SVG; "BM" that
        // starts a text.
        {"\xEF\xBB\xBF  \n<svg xmlns='http://www.w3.org/2000/svg'/>", "picture SVG"},
        {"<!DOCTYPE svg>\n<svg/>", "picture SVG"},
        {"<html><svg/></html>", "other"},
        {"BMW drivers read this", "other"},
        {"RIFF\x10\0\0\0WAVEfmt "s, "other"},
    };
    for (const auto& [bytes, expected] : cases) {
        std::istringstream in(bytes);
        EXPECT_EQ(summary(media_content(in)), expected) << testing::PrintToString(bytes);
    }
}

}  // namespace
}  // namespace tunewright::lint
