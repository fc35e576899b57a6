#include "core/lint/preview_checks.hpp"

#include <algorithm>
#include <system_error>

#include "core/base/text.hpp"
#include "core/wizard/special_steps.hpp"

namespace tunewright::lint {
namespace fs = std::filesystem;

namespace {

// The pictures the window's web view draws; a path ending in .webm is played as a clip instead,
// whatever its letter case, and anything else leaves the card black.
constexpr std::string_view kPictureExtensions[] = {".png",  ".jpg", ".jpeg", ".gif",
                                                   ".webp", ".bmp", ".svg"};
constexpr std::string_view kClipExtension = ".webm";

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

bool is_picture(std::string_view path) {
    return std::any_of(
        std::begin(kPictureExtensions), std::end(kPictureExtensions),
        [&](std::string_view extension) { return ends_with_ignoring_case(path, extension); });
}

std::string picture_extensions() {
    std::vector<std::string> items(std::begin(kPictureExtensions), std::end(kPictureExtensions));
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

void check_media(LintContext& context, std::size_t s, std::size_t o, TextPosition place,
                 const std::string& what, const std::string& relative) {
    const fs::path& folder = context.wizard().project_dir;
    const std::string card = context.option_context(s, o);
    std::error_code failure;
    const fs::file_status status = fs::status(folder / relative, failure);
    if (status.type() == fs::file_type::not_found) {
        context.error(s, o, place, card + ": " + what + " does not exist in the wizard's folder.");
    } else if (failure) {
        context.error(s, o, place,
                      card + ": " + what + " could not be looked up in the wizard's folder: " +
                          failure.message() + ".");
    } else if (status.type() != fs::file_type::regular) {
        context.error(s, o, place, card + ": " + what + " is not a file.");
    } else if (leads_outside_folder(folder, relative)) {
        // The loader refuses the previews a wizard names; this catches those the page picks
        // itself.
        context.error(s, o, place, card + ": " + what + std::string(kLeadsOutsideFolder));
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
            check_media(context, s, o, place, "preview_still_from " + in_quotes(still), still);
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
                        "the picture " + in_quotes(picture) + " that step " +
                            in_quotes(kHudScaleStepId) + " shows in place of image",
                        picture);
        }
        return;
    }
    if (card.image.empty()) {
        return;
    }
    if (!is_clip(card.image) && !is_picture(card.image)) {
        context.error(s, o, image_place,
                      where + ": image " + in_quotes(card.image) +
                          " is neither a picture nor a clip the page can show (pictures: " +
                          picture_extensions() + "; clips: .webm).");
        return;
    }
    check_media(context, s, o, image_place, "image " + in_quotes(card.image), card.image);
}

}  // namespace tunewright::lint
