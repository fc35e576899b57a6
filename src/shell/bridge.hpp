#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/commands.hpp"
#include "shell/page_access.hpp"

namespace tunewright::shell {

// The name under which the page finds the bridge (`window.tunewright`), which is also the name
// of the message channel behind it.
inline constexpr std::string_view kBridgeName = "tunewright";

// The window operations the page may use; each platform's window implements them.
class WindowControl {
public:
    virtual ~WindowControl() = default;
    virtual void set_title(const std::string& title) = 0;
    virtual void set_fullscreen(bool fullscreen) = 0;
    virtual void show() = 0;
    virtual void close() = 0;
};

// The operations the page may call, by the names it calls them (`invoke`, `window.setTitle`),
// in the order the bridge lists them.
std::vector<std::string_view> bridge_operation_names();

// The page side of the bridge: the global `tunewright` object, injected before the page's own
// scripts, with one method per operation and `localFileUrl`, which turns an absolute path into
// the file:// address the page loads previews from. `joinPath` answers the real path of a file in a
// folder (links followed), the only form of it the content rules admit. Every call is one JSON message
// {"op": name, fields...}; the reply is {"ok": true, "value": ...} or {"ok": false, "error": ...},
// and the object turns the latter into a rejection carrying the error value exactly as the back
// end answered. Written from the same table that routes the messages, so the two always agree.
// Every message carries the key, which only this object holds: the shell injects it into the top
// frame alone, so nothing else that could post to the channel (a child frame) gets an answer.
std::string bridge_script(std::string_view key);

// A key no page could guess, new for every run.
std::string new_bridge_key();

// The native side: answers one message. Only the bridge's operations are admitted, each with the
// fields it needs and the bridge's key; any other message is refused. A command that writes into
// a folder the page names is admitted only for a folder the page may write to. Never throws.
class Bridge {
public:
    Bridge(Dispatcher dispatcher, WindowControl& window, PageAccess access, std::string key)
        : dispatcher_(std::move(dispatcher)),
          window_(window),
          access_(std::move(access)),
          key_(std::move(key)) {}

    std::string handle(std::string_view message) noexcept;

private:
    Dispatcher dispatcher_;
    WindowControl& window_;
    PageAccess access_;
    std::string key_;
};

}  // namespace tunewright::shell
