#include "shell/bridge.hpp"

#include <exception>
#include <filesystem>

#include "core/json_reader.hpp"

namespace tunewright::shell {
namespace {

std::string ok(std::string_view value_json) {
    return "{\"ok\":true,\"value\":" + std::string(value_json) + "}";
}

std::string refused(const std::string& message) {
    return "{\"ok\":false,\"error\":" + to_compact(Json(message)) + "}";
}

const Json* member(const Json& message, const char* key) {
    const auto found = message.find(key);
    return found == message.end() ? nullptr : &*found;
}

}  // namespace

std::string_view bridge_script() {
    return R"js((() => {
  "use strict";
  const handler = window.webkit.messageHandlers.tunewright;
  const call = (message) =>
    handler.postMessage(JSON.stringify(message)).then((text) => {
      const reply = JSON.parse(text);
      if (reply.ok === true) return reply.value;
      throw reply.error;
    });
  // file:// keeps local previews off any socket; every path segment is escaped so that
  // characters such as "#", "?" or "%" in folder names cannot change the address.
  const localFileUrl = (path) =>
    "file://" + String(path).split("/").map(encodeURIComponent).join("/");
  const api = Object.freeze({
    invoke: (command, args) =>
      call({ op: "invoke", command: String(command), args: args === undefined ? {} : args }),
    joinPath: (folder, relative) =>
      call({ op: "path.join", folder: String(folder), relative: String(relative) }),
    localFileUrl,
    window: Object.freeze({
      setTitle: (title) => call({ op: "window.setTitle", title: String(title) }),
      setFullscreen: (fullscreen) => call({ op: "window.setFullscreen", fullscreen: !!fullscreen }),
      show: () => call({ op: "window.show" }),
      close: () => call({ op: "window.close" }),
    }),
  });
  Object.defineProperty(window, "tunewright", { value: api, enumerable: true });
})();
)js";
}

std::string Bridge::handle(std::string_view message) noexcept {
    try {
        auto parsed = parse_json(message);
        if (!parsed || !parsed->is_object()) {
            return refused("the program did not understand the request");
        }
        return handle_parsed(*parsed);
    } catch (const std::exception& error) {
        return refused(std::string("internal error: ") + error.what());
    } catch (...) {
        return refused("internal error");
    }
}

std::string Bridge::handle_parsed(const Json& message) {
    const Json* op = member(message, "op");
    const std::string name = op != nullptr && op->is_string() ? op->get<std::string>() : "";
    if (name == "invoke") {
        const Json* command = member(message, "command");
        const Json* args = member(message, "args");
        const std::string command_name =
            command != nullptr && command->is_string() ? command->get<std::string>() : "";
        const auto reply =
            dispatcher_.dispatch(command_name, args != nullptr ? *args : Json::object());
        if (!reply) {
            return refused("command " + command_name + " not found");
        }
        return reply->success ? ok(reply->json)
                              : "{\"ok\":false,\"error\":" + reply->json + "}";
    }
    if (name == "path.join") {
        const Json* folder = member(message, "folder");
        const Json* relative = member(message, "relative");
        if (folder == nullptr || !folder->is_string() || relative == nullptr ||
            !relative->is_string()) {
            return refused("path.join needs two texts");
        }
        const auto joined = std::filesystem::path(folder->get<std::string>()) /
                            std::filesystem::path(relative->get<std::string>());
        return ok(to_compact(Json(joined.string())));
    }
    if (name == "window.setTitle") {
        const Json* title = member(message, "title");
        if (title == nullptr || !title->is_string()) {
            return refused("window.setTitle needs a text");
        }
        window_.set_title(title->get<std::string>());
        return ok("null");
    }
    if (name == "window.setFullscreen") {
        const Json* fullscreen = member(message, "fullscreen");
        window_.set_fullscreen(fullscreen != nullptr && fullscreen->is_boolean() &&
                               fullscreen->get<bool>());
        return ok("null");
    }
    if (name == "window.show") {
        window_.show();
        return ok("null");
    }
    if (name == "window.close") {
        window_.close();
        return ok("null");
    }
    return refused("operation " + (name.empty() ? std::string("(none)") : name) +
                   " is not allowed");
}

}  // namespace tunewright::shell
