#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/base/result.hpp"
#include "shell/page_table.hpp"

namespace tunewright::shell {

struct AppIdentity {
    std::string name = "tunewright";
    std::string version = TUNEWRIGHT_VERSION;  // project() in CMakeLists.txt
    std::string identifier = "dev.tunewright";
    std::string description = "Configuration wizard engine for modding projects";
};

// The one window, created hidden and in full screen; the page shows it when its first screen
// is ready, so no blank window ever flashes.
struct WindowSettings {
    std::string label = "main";
    std::string start_page = "/index.html";
    std::string title = "Tunewright";
    int width = 1280;
    int height = 960;
    int min_width = 900;
    int min_height = 640;
    bool fullscreen = true;
    bool visible = false;
};

// Everything the shell is built from. Fixed: nothing comes from files, arguments or the
// environment.
struct AppContext {
    AppIdentity identity;
    WindowSettings window;
    const std::vector<PageFile>* pages = nullptr;
    // Only the test build lets a WebDriver session steer the window.
    bool automation_allowed = false;
    // Only the test build: the folder the folder chooser answers with at once, without showing
    // a dialog, so that the end-to-end tests can go the chooser's way on a display where the
    // desktop's chooser cannot be driven.
    std::optional<std::filesystem::path> chooser_answer;
};

// Builds the context; fails when the page files lack the window's start page (a broken build).
Result<AppContext> build_app_context(bool automation_allowed);

// How much the page is enlarged for the desktop's text size: GTK's `gtk-xft-dpi` (the font
// resolution in 1024ths of a dot per inch, which GNOME's text scaling factor multiplies) over the
// usual 96 dpi. Unset or nonsense gives 1; the factor is kept between 0.5 and 3 so that the page
// stays usable whatever the desktop says.
double page_zoom_for_xft_dpi(int xft_dpi) noexcept;

}  // namespace tunewright::shell
