#include "shell/app_context.hpp"

#include <algorithm>

namespace tunewright::shell {

Result<AppContext> build_app_context(bool automation_allowed) {
    AppContext context;
    context.pages = &embedded_pages();
    context.automation_allowed = automation_allowed;
    // The table holds whatever the page list names; the window cannot open without its page.
    const auto& pages = *context.pages;
    const std::string& start = context.window.start_page;
    if (std::none_of(pages.begin(), pages.end(), [&](const PageFile& page) { return page.key == start; })) {
        return fail("the page files do not include the start page " + start);
    }
    return context;
}

double page_zoom_for_xft_dpi(int xft_dpi) noexcept {
    constexpr double kUsualDpi = 96.0 * 1024.0;
    if (xft_dpi <= 0) return 1.0;
    const double factor = xft_dpi / kUsualDpi;
    return factor < 0.5 ? 0.5 : factor > 3.0 ? 3.0 : factor;
}

}  // namespace tunewright::shell
