#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/game/game_folder.hpp"

namespace tunewright::shell {

// What the page may reach on disk, found once at start-up with the same searches the commands
// use: the game folder, the only place the window's page may have written, and the wizard's
// project folder, the only place it may show previews from (and where a wizard without a game
// folder writes). A script that took the page over can then neither write elsewhere nor probe
// the disk for other files.
struct PageAccess {
    std::optional<std::filesystem::path> game_folder;
    std::optional<std::filesystem::path> project_folder;  // its real path, links followed

    static PageAccess find(const Environment& env);

    // Whether a folder the page names for a save resolves (links and ".." followed) to the game
    // folder or the project folder.
    bool admits_output_root(std::string_view folder) const;
};

// The file:// address of a folder as the page's bridge writes addresses of files in it (each
// path segment percent-encoded), ending in "/".
std::string file_url_of_folder(const std::filesystem::path& folder);

// Content-blocker rules for the webview: every file:// load is blocked, then images and clips
// below the project folder are let through; documents in child frames are blocked, so the page
// can never hold a frame.
std::string local_file_rules(const PageAccess& access);

}  // namespace tunewright::shell
