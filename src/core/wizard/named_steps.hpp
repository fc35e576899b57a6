#pragma once

#include <string_view>

namespace tunewright {

// Steps the page treats by their id. On the step "hud_scale" it shows the pack's own HUD
// pictures, assets/hud_{layout}_{scale}.jpg, in place of each card's image: the layout is
// "vanilla" when the step "hud_layout" is answered "original" and "modern" otherwise (also
// without an answer), the scale "expanded" for the card "expanded" and "original" for any other.
// The page's copies of these names (previews.js) are held to these by a page test.
inline constexpr std::string_view kHudScaleStepId = "hud_scale";
inline constexpr std::string_view kHudLayoutStepId = "hud_layout";
inline constexpr std::string_view kHudLayoutOriginalOptionId = "original";
inline constexpr std::string_view kHudScaleExpandedOptionId = "expanded";

// The framing the page uses when [meta] names none (previews.js): the step where the screen
// shape is chosen and its card for a wide screen.
inline constexpr std::string_view kDefaultLetterboxStepId = "aspect_ratio";
inline constexpr std::string_view kDefaultLetterboxOptionId = "widescreen";

}  // namespace tunewright
