#pragma once

#include "core/game/game_folder.hpp"
#include "core/base/result.hpp"
#include "shell/app_context.hpp"

namespace tunewright::shell {

// The platform webview: creates the window hidden as the context declares it, serves the page
// table from the page's own scheme, injects the bridge and runs the event loop until the window
// closes. Every command runs on that loop's thread, one at a time. Fails with the platform's
// reason when it cannot run (no display, for instance).
Result<void> run_webview(const AppContext& context, const Environment& env);

}  // namespace tunewright::shell
