#pragma once

#include <string>
#include <string_view>

#include "core/commands.hpp"

namespace tunewright::shell {

// The window operations the page may use; each platform's window implements them.
class WindowControl {
public:
    virtual ~WindowControl() = default;
    virtual void set_title(const std::string& title) = 0;
    virtual void set_fullscreen(bool fullscreen) = 0;
    virtual void show() = 0;
    virtual void close() = 0;
};

// The page side of the bridge: the global `tunewright` object, injected before the page's own
// scripts. Every call is one JSON message {"op": ...}; the reply is {"ok": true, "value": ...}
// or {"ok": false, "error": ...}, and the object turns the latter into a rejection carrying the
// error value exactly as the back end answered.
std::string_view bridge_script();

// The native side: answers one message. Only the operations the page needs are admitted (the
// back-end commands, path joining, and the window's title, full screen, show and close); any
// other is refused. Never throws.
class Bridge {
public:
    Bridge(Dispatcher dispatcher, WindowControl& window)
        : dispatcher_(std::move(dispatcher)), window_(window) {}

    std::string handle(std::string_view message) noexcept;

private:
    std::string handle_parsed(const Json& message);

    Dispatcher dispatcher_;
    WindowControl& window_;
};

}  // namespace tunewright::shell
