#pragma once

#include <filesystem>
#include <functional>
#include <optional>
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
    // Loads the page again from its start, once the reply that asked for it has gone out.
    virtual void reload() = 0;
    // Asks the player for a folder with the desktop's own chooser, titled `title`, offering
    // `shortcuts` first. `done` runs once, later, with the folder, or with nothing when the player
    // cancels; it never runs when the window goes away first.
    virtual void choose_folder(const std::string& title, const std::vector<std::filesystem::path>& shortcuts,
                               std::function<void(std::optional<std::filesystem::path>)> done) = 0;
    // Replaces the page's content rules with those of `access`. `done` runs once, later, when
    // they hold for every load that follows, or with the reason they could not be made (the old
    // rules then stay).
    virtual void limit_page_to(const PageAccess& access, std::function<void(Result<void>)> done) = 0;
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

// The native side: answers each message. Only the bridge's operations are admitted, each with the
// fields it needs and the bridge's key; any other message is refused. A command that writes into
// a folder the page names is admitted only for a folder the page may write to.
//
// Started outside a game folder, the window may be given one: a folder the player chooses, or one
// chosen on an earlier run (kept in `recent_file`, when there is one). The bridge then searches
// as if the program had been started in that folder: the environment's working directory becomes
// the folder, and the commands, the folders the page may save into and the page's content rules
// all follow from that environment, as they do at start-up.
class Bridge {
public:
    // Receives the reply to one message, exactly once.
    using Respond = std::function<void(const std::string& reply)>;

    Bridge(const Environment& env, WindowControl& window, std::string key,
           std::optional<std::filesystem::path> recent_file = std::nullopt)
        : env_(env),
          dispatcher_(env),
          window_(window),
          access_(PageAccess::find(env)),
          key_(std::move(key)),
          recent_file_(std::move(recent_file)) {}

    // Answers one message: at once for most operations, after the player has answered for the
    // folder chooser. Never throws; `respond` is called outside any exception.
    void handle(std::string_view message, const Respond& respond) noexcept;

    // What the page may reach now.
    const PageAccess& access() const { return access_; }

    // A folder the program was given to start in (the desktop entry's folder, from "Open With"),
    // taken before the page loads as the chooser's answer is: when no game folder was found
    // without it, the window searches as if started there. A start inside a game folder leaves
    // it unread. Why a folder could not be used is kept for the page, which tells the player
    // as it tells a refused choice.
    void start_in(const std::filesystem::path& folder);

    // For the services behind the operations (bridge.cpp): the folders the page may offer, the
    // switch to a game folder, and why the folder the program was given was not used.
    std::vector<std::filesystem::path> recent_folders() const;
    void use_game_folder(const std::filesystem::path& folder, const Respond& respond);
    const std::optional<std::string>& start_refusal() const { return start_refusal_; }
    WindowControl& window() { return window_; }
    const Dispatcher& dispatcher() const { return dispatcher_; }

private:
    void switch_game_folder(const std::filesystem::path& folder, const Respond& respond);
    // Searches from `env` from now on, with `access`, and offers `root` first on the next start
    // outside a game folder.
    void adopt(const Environment& env, const PageAccess& access, const std::filesystem::path& root);

    Environment env_;
    Dispatcher dispatcher_;
    WindowControl& window_;
    PageAccess access_;
    std::string key_;
    std::optional<std::filesystem::path> recent_file_;
    std::optional<std::string> start_refusal_;
};

}  // namespace tunewright::shell
