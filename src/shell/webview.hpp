#pragma once

#include <filesystem>
#include <optional>

#include "core/game/game_folder.hpp"
#include "core/base/result.hpp"
#include "shell/app_context.hpp"

namespace tunewright::shell {

// The platform webview: creates the window hidden as the context declares it, serves the page
// table from the page's own scheme, injects the bridge and runs the event loop until the window
// closes. Every command runs on that loop's thread, one at a time. Fails with the platform's
// reason when it cannot run (no display, for instance). `start_folder`, the folder the program
// was given, is the bridge's to take or leave (Bridge::start_in).
Result<void> run_webview(const AppContext& context, const Environment& env,
                         const std::optional<std::filesystem::path>& start_folder = std::nullopt);

}  // namespace tunewright::shell
