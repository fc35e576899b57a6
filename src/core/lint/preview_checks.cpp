#include "core/lint/preview_checks.hpp"

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

#include "core/base/text.hpp"
#include "core/lint/media_kind.hpp"
#include "core/wizard/named_steps.hpp"

namespace tunewright::lint {
namespace fs = std::filesystem;

namespace {

// The pictures the window's web view draws, by the kind each name promises; a path ending in
// .webm is played as a clip instead, whatever its letter case, and anything else leaves the card
// black.
constexpr std::pair<std::string_view, PictureFormat> kPictureExtensions[] = {
    {".png", PictureFormat::png},   {".jpg", PictureFormat::jpeg}, {".jpeg", PictureFormat::jpeg},
    {".gif", PictureFormat::gif},   {".webp", PictureFormat::webp}, {".bmp", PictureFormat::bmp},
    {".svg", PictureFormat::svg}};
constexpr std::string_view kClipExtension = ".webm";

// The video codecs (Matroska CodecIDs) the window was seen to play, on WebKitGTK 2.50 with
// GStreamer 1.22 and the plugins the package depends on: tests/e2e/media.test.mjs plays a clip of
// each and of those it refuses (V_AV1, V_MPEG4/ISO/AVC, V_MPEGH/ISO/HEVC, V_MPEG4/ISO/ASP).
constexpr std::string_view kPlayedVideoCodecs[] = {"V_VP8", "V_VP9", "V_THEORA"};
// What the header of a clip may call itself; GStreamer's demuxer reads both alike.
constexpr std::string_view kClipDocTypes[] = {"webm", "matroska"};

bool ends_with_ignoring_case(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) {
        return false;
    }
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<long>(suffix.size()),
                      [](char a, char b) {
                          const auto lower = [](char c) {
                              return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
                          };
                          return lower(a) == lower(b);
                      });
}

bool is_clip(std::string_view path) {
    return ends_with_ignoring_case(path, kClipExtension);
}

// The kind of picture a name promises, when it names one.
std::optional<PictureFormat> named_format(std::string_view path) {
    for (const auto& [extension, format] : kPictureExtensions) {
        if (ends_with_ignoring_case(path, extension)) {
            return format;
        }
    }
    return std::nullopt;
}

std::string picture_extensions() {
    std::vector<std::string> items;
    for (const auto& [extension, format] : kPictureExtensions) {
        items.emplace_back(extension);
    }
    return listed(items, "and");
}

bool has_original_layout(const Wizard& wizard) {
    return std::any_of(wizard.steps.begin(), wizard.steps.end(), [](const Step& each) {
        return each.id == kHudLayoutStepId &&
               std::any_of(each.options.begin(), each.options.end(), [](const WizardOption& card) {
                   return card.id == kHudLayoutOriginalOptionId;
               });
    });
}

// The page shows assets/hud_{layout}_{scale}.jpg on this step: the layout is "vanilla" when
// step hud_layout is answered "original" and "modern" otherwise (also without an answer). The
// vanilla picture is needed only when some step hud_layout has an option "original".
std::vector<std::string> hud_scale_pictures(const Wizard& wizard, const std::string& option_id) {
    const std::string scale = option_id == kHudScaleExpandedOptionId ? "expanded" : "original";
    std::vector<std::string> pictures;
    if (has_original_layout(wizard)) {
        pictures.push_back("assets/hud_vanilla_" + scale + ".jpg");
    }
    pictures.push_back("assets/hud_modern_" + scale + ".jpg");
    return pictures;
}

// "a PNG", "an SVG".
std::string a_picture(PictureFormat format) {
    return (format == PictureFormat::svg ? "an " : "a ") + std::string(format_name(format));
}

std::string played_codecs() {
    std::vector<std::string> items(std::begin(kPlayedVideoCodecs), std::end(kPlayedVideoCodecs));
    return listed(items, "and");
}

// How a preview reads to a fault's message: `what` names it ("image \"a.png\""); a name the
// page picks itself cannot be changed, so its fix is the content.
struct Preview {
    std::string what;
    std::string relative;
    bool name_is_fixed = false;
};

constexpr std::string_view kStaysBlack = ", so the card's preview stays black.";

// A clip is a WebM (or Matroska) file whose video track holds a codec the window plays.
void judge_clip(LintContext& context, std::size_t s, std::size_t o, TextPosition place,
                const Preview& preview, const MediaContent& content) {
    const std::string head = context.option_context(s, o) + ": " + preview.what;
    if (content.kind == MediaContent::Kind::picture) {
        context.error(s, o, place,
                      head + " holds " + a_picture(*content.picture) + " picture, not a WebM clip" +
                          std::string(kStaysBlack));
    } else if (content.kind != MediaContent::Kind::matroska) {
        context.error(s, o, place,
                      head + " is not a WebM clip (it has no WebM header)" + std::string(kStaysBlack));
    } else if (std::find(std::begin(kClipDocTypes), std::end(kClipDocTypes), content.doc_type) ==
               std::end(kClipDocTypes)) {
        context.error(s, o, place,
                      head + " is an EBML document of type " + in_quotes(content.doc_type) +
                          ", not a WebM clip" + std::string(kStaysBlack));
    } else if (!content.video_codec) {
        context.error(s, o, place, head + " has no video track" + std::string(kStaysBlack));
    } else if (std::find(std::begin(kPlayedVideoCodecs), std::end(kPlayedVideoCodecs),
                         *content.video_codec) == std::end(kPlayedVideoCodecs)) {
        context.error(s, o, place,
                      head + " holds " + *content.video_codec +
                          " video, which the window does not play (it plays " + played_codecs() +
                          "), so the card's preview stays black; encode it as VP9.");
    }
}

// A picture is drawn by what its bytes are, whatever its name says, except that SVG is read as
// SVG only when so named, and a file named .svg only as SVG.
void judge_picture(LintContext& context, std::size_t s, std::size_t o, TextPosition place,
                   const Preview& preview, PictureFormat named, const MediaContent& content) {
    const std::string head = context.option_context(s, o) + ": " + preview.what;
    if (content.kind != MediaContent::Kind::picture) {
        const std::string holds = content.kind == MediaContent::Kind::matroska
                                      ? " holds a clip, not a picture"
                                      : " is not a picture (its bytes are no PNG, JPEG, GIF, "
                                        "WebP, BMP or SVG)";
        context.error(s, o, place, head + holds + std::string(kStaysBlack));
        return;
    }
    const PictureFormat held = *content.picture;
    if (held == named) {
        return;
    }
    const std::string mismatch = head + " holds " + a_picture(held) + " picture, not the " +
                                 std::string(format_name(named)) + " its name says";
    const std::string fix = preview.name_is_fixed
                                ? "save it as " + a_picture(named) + " picture."
                                : "rename it to end in " + std::string(format_extension(held)) + ".";
    if (held == PictureFormat::svg || named == PictureFormat::svg) {
        context.error(s, o, place, mismatch + ", so the card's preview stays black; " + fix);
    } else {
        context.warning(s, o, place,
                        mismatch + "; the window shows it, since it reads pictures by their "
                                   "bytes, but other programs may not: " + fix);
    }
}

void check_media(LintContext& context, std::size_t s, std::size_t o, TextPosition place,
                 const Preview& preview) {
    const fs::path& folder = context.wizard().project_dir;
    const std::string card = context.option_context(s, o);
    const std::string& what = preview.what;
    std::error_code failure;
    const fs::file_status status = fs::status(folder / preview.relative, failure);
    if (status.type() == fs::file_type::not_found) {
        context.error(s, o, place, card + ": " + what + " does not exist in the wizard's folder.");
        return;
    }
    if (failure) {
        context.error(s, o, place,
                      card + ": " + what + " could not be looked up in the wizard's folder: " +
                          failure.message() + ".");
        return;
    }
    if (status.type() != fs::file_type::regular) {
        context.error(s, o, place, card + ": " + what + " is not a file.");
        return;
    }
    if (leads_outside_folder(folder, preview.relative)) {
        // The loader refuses the previews a wizard names; this catches those the page picks
        // itself.
        context.error(s, o, place, card + ": " + what + std::string(kLeadsOutsideFolder));
        return;
    }
    const auto content = read_media_content(folder / preview.relative);
    if (!content) {
        context.error(s, o, place, card + ": " + what + " could not be read: " + content.error() + ".");
        return;
    }
    if (content->kind == MediaContent::Kind::empty) {
        context.error(s, o, place, card + ": " + what + " is an empty file" + std::string(kStaysBlack));
    } else if (is_clip(preview.relative)) {
        judge_clip(context, s, o, place, preview, *content);
    } else if (const auto named = named_format(preview.relative)) {
        judge_picture(context, s, o, place, preview, *named, *content);
    }
}

}  // namespace

void check_card_preview(LintContext& context, std::size_t s, std::size_t o) {
    const WizardOption& card = context.option(s, o);
    const std::string where = context.option_context(s, o);
    const std::string still(trim_whitespace(card.preview_still_from.value_or("")));
    const TextPosition image_place = context.places().option_key(s, o, "image");
    if (!still.empty()) {
        const TextPosition place = context.places().option_key(s, o, "preview_still_from");
        if (!is_clip(still)) {
            context.error(s, o, place,
                          where + ": preview_still_from " + in_quotes(still) +
                              " is not a .webm clip, so the card shows no preview.");
        } else {
            check_media(context, s, o, place, {"preview_still_from " + in_quotes(still), still});
        }
        if (!card.image.empty()) {
            context.warning(s, o, image_place,
                            where + ": image " + in_quotes(card.image) +
                                " is not shown, because preview_still_from takes its place.");
        }
        return;
    }
    if (context.step(s).id == kHudScaleStepId) {
        for (const std::string& picture : hud_scale_pictures(context.wizard(), card.id)) {
            check_media(context, s, o, image_place,
                        {"the picture " + in_quotes(picture) + " that step " +
                             in_quotes(kHudScaleStepId) + " shows in place of image",
                         picture, true});
        }
        return;
    }
    if (card.image.empty()) {
        return;
    }
    if (!is_clip(card.image) && !named_format(card.image)) {
        context.error(s, o, image_place,
                      where + ": image " + in_quotes(card.image) +
                          " is neither a picture nor a clip the page can show (pictures: " +
                          picture_extensions() + "; clips: .webm).");
        return;
    }
    check_media(context, s, o, image_place, {"image " + in_quotes(card.image), card.image});
}

}  // namespace tunewright::lint
