// The WebKitGTK (webkit2gtk-4.1, GTK 3) implementation of the webview.
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "shell/bridge.hpp"
#include "shell/webview.hpp"

namespace tunewright::shell {
namespace {

constexpr const char* kScheme = "tunewright";
constexpr const char* kOrigin = "tunewright://app";

class GtkShell final : public WindowControl {
public:
    GtkShell(const AppContext& context, const Environment& env)
        : context_(context),
          access_(PageAccess::find(env)),
          key_(new_bridge_key()),
          bridge_(Dispatcher(env), *this, access_, key_) {}

    Result<void> run();

    void set_title(const std::string& title) override {
        if (window_ != nullptr) gtk_window_set_title(GTK_WINDOW(window_), title.c_str());
    }
    void set_fullscreen(bool fullscreen) override {
        if (window_ == nullptr) return;
        if (fullscreen) {
            gtk_window_fullscreen(GTK_WINDOW(window_));
        } else {
            gtk_window_unfullscreen(GTK_WINDOW(window_));
        }
    }
    void show() override {
        if (window_ == nullptr) return;
        gtk_widget_show_all(window_);
        gtk_window_present(GTK_WINDOW(window_));
    }
    // Destroyed from an idle callback: the page's close call gets its reply first.
    void close() override {
        g_idle_add(
            [](gpointer data) -> gboolean {
                auto* shell = static_cast<GtkShell*>(data);
                if (shell->window_ != nullptr) gtk_widget_destroy(shell->window_);
                return G_SOURCE_REMOVE;
            },
            this);
    }

private:
    static void serve_page(WebKitURISchemeRequest* request, gpointer data) noexcept;
    static gboolean on_message(WebKitUserContentManager*, JSCValue* value,
                               WebKitScriptMessageReply* reply, gpointer data) noexcept;
    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer) noexcept;
    static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session,
                                      gpointer data) noexcept;

    // A web view draws nothing while its window is hidden, so the page's first screen can only
    // come after the window is on screen. Until then the window and the view show the landing
    // screen's black instead of the toolkit's light grey and the view's white.
    void paint_black_until_drawn();

    // Compiles the rules limiting what the page may load and adds them before the page is loaded,
    // so that no load ever runs unfiltered; the page loads only once they are in place.
    void filter_then_load(WebKitUserContentManager* content);
    static void on_filter_compiled(GObject* store, GAsyncResult* result, gpointer data) noexcept;

    const AppContext& context_;
    const PageAccess access_;
    const std::string key_;
    Bridge bridge_;
    WebKitUserContentManager* content_ = nullptr;
    std::string filter_folder_;
    std::optional<std::string> failure_;
    GtkWidget* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
};

void GtkShell::serve_page(WebKitURISchemeRequest* request, gpointer data) noexcept {
    auto* shell = static_cast<GtkShell*>(data);
    std::optional<ServedPage> page;
    try {
        page = find_page(*shell->context_.pages, webkit_uri_scheme_request_get_path(request));
    } catch (...) {
        page.reset();
    }
    if (!page) {
        GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found: %s",
                                    webkit_uri_scheme_request_get_uri(request));
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    const gsize length = page->bytes.size();
    GBytes* bytes = g_bytes_new(page->bytes.data(), length);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(length));
    webkit_uri_scheme_response_set_status(response, 200, nullptr);
    webkit_uri_scheme_response_set_content_type(response, page->content_type.c_str());
    // The page fetches nothing: its scripts, style sheet and picture load as plain elements,
    // which need no cross-origin header, so none is sent.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", page->content_type.c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

gboolean GtkShell::on_message(WebKitUserContentManager*, JSCValue* value,
                              WebKitScriptMessageReply* reply, gpointer data) noexcept {
    auto* shell = static_cast<GtkShell*>(data);
    std::string answer;
    if (jsc_value_is_string(value)) {
        char* text = jsc_value_to_string(value);
        answer = shell->bridge_.handle(text);
        g_free(text);
    } else {
        answer = shell->bridge_.handle("");
    }
    // Sent as text and parsed by the page: a structured value crossing to the web process does
    // not keep the key order of the records.
    JSCValue* result = jsc_value_new_string(jsc_value_get_context(value), answer.c_str());
    webkit_script_message_reply_return_value(reply, result);
    g_object_unref(result);
    return TRUE;
}

// The page may only ever show its own files: outside navigations and new windows are refused.
gboolean GtkShell::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                    WebKitPolicyDecisionType type, gpointer) noexcept {
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        const std::string prefix = std::string(kOrigin) + "/";
        if (uri == nullptr || std::string(uri).rfind(prefix, 0) != 0) {
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
    }
    return FALSE;
}

void GtkShell::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session,
                                     gpointer data) noexcept {
    auto* shell = static_cast<GtkShell*>(data);
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, shell->context_.identity.name.c_str());
    unsigned major = 0, minor = 0, micro = 0;
    std::sscanf(shell->context_.identity.version.c_str(), "%u.%u.%u", &major, &minor, &micro);
    webkit_application_info_set_version(info, major, minor, micro);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view",
                     G_CALLBACK(+[](WebKitAutomationSession*, gpointer user) -> WebKitWebView* {
                         return static_cast<GtkShell*>(user)->view_;
                     }),
                     shell);
}

Result<void> GtkShell::run() {
    if (!gtk_init_check(nullptr, nullptr)) {
        return fail("failed to initialize GTK: cannot open the display");
    }

    // Ephemeral: the program keeps no cache, cookies or storage of its own on disk.
    WebKitWebsiteDataManager* data_manager = webkit_website_data_manager_new_ephemeral();
    WebKitWebContext* web_context = webkit_web_context_new_with_website_data_manager(data_manager);
    g_object_unref(data_manager);
    webkit_web_context_register_uri_scheme(web_context, kScheme, serve_page, this, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
    // A local page may load file:// media, the only route on which previews can play video; the
    // content filter below narrows that to the wizard's folder.
    webkit_security_manager_register_uri_scheme_as_local(security, kScheme);
    if (context_.automation_allowed) {
        webkit_web_context_set_automation_allowed(web_context, TRUE);
        g_signal_connect(web_context, "automation-started", G_CALLBACK(on_automation_started), this);
    }

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    const std::string channel(kBridgeName);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, channel.c_str(),
                                                                           nullptr);
    g_signal_connect(content, ("script-message-with-reply-received::" + channel).c_str(),
                     G_CALLBACK(on_message), this);
    WebKitUserScript* script = webkit_user_script_new(
        bridge_script(key_).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);

    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context,
                                         "user-content-manager", content,
                                         "is-controlled-by-automation",
                                         context_.automation_allowed ? TRUE : FALSE, nullptr));
    g_object_unref(web_context);

    WebKitSettings* settings = webkit_web_view_get_settings(view_);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_media_playback_requires_user_gesture(settings, FALSE);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
    // No reload or inspect menu in the shipped window.
    g_signal_connect(view_, "context-menu",
                     G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                    WebKitHitTestResult*, gpointer) -> gboolean { return TRUE; }),
                     nullptr);
    g_signal_connect(view_, "close", G_CALLBACK(+[](WebKitWebView*, gpointer data) {
                         static_cast<GtkShell*>(data)->close();
                     }),
                     this);

    const WindowSettings& settings_ = context_.window;
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
    paint_black_until_drawn();
    gtk_window_set_title(GTK_WINDOW(window_), settings_.title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window_), settings_.width, settings_.height);
    gtk_widget_set_size_request(window_, settings_.min_width, settings_.min_height);
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    if (settings_.fullscreen) {
        gtk_window_fullscreen(GTK_WINDOW(window_));
    }
    g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) { gtk_main_quit(); }),
                     nullptr);
    if (settings_.visible) {
        show();
    }

    filter_then_load(content);
    g_object_unref(content);
    if (!failure_) {
        gtk_main();
    }
    if (!filter_folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(filter_folder_, ignored);
    }
    if (failure_) {
        return fail(*failure_);
    }
    return {};
}

void GtkShell::paint_black_until_drawn() {
    const GdkRGBA black{0.0, 0.0, 0.0, 1.0};
    webkit_web_view_set_background_color(view_, &black);
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, "window { background-color: #000000; }", -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(window_), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

void GtkShell::filter_then_load(WebKitUserContentManager* content) {
    // The compiled rules need a folder of their own; nothing of it outlives the run.
    gchar* folder = g_dir_make_tmp("tunewright-XXXXXX", nullptr);
    if (folder == nullptr) {
        failure_ = "cannot make a folder for the page's content rules";
        return;
    }
    filter_folder_ = folder;
    g_free(folder);
    content_ = WEBKIT_USER_CONTENT_MANAGER(g_object_ref(content));
    WebKitUserContentFilterStore* store = webkit_user_content_filter_store_new(filter_folder_.c_str());
    const std::string rules = local_file_rules(access_);
    GBytes* source = g_bytes_new(rules.data(), rules.size());
    webkit_user_content_filter_store_save(store, "local-files", source, nullptr, on_filter_compiled,
                                          this);
    g_bytes_unref(source);
    g_object_unref(store);
}

void GtkShell::on_filter_compiled(GObject* store, GAsyncResult* result, gpointer data) noexcept {
    auto* shell = static_cast<GtkShell*>(data);
    GError* error = nullptr;
    WebKitUserContentFilter* filter = webkit_user_content_filter_store_save_finish(
        WEBKIT_USER_CONTENT_FILTER_STORE(store), result, &error);
    if (filter == nullptr) {
        // Without the rules the page could load any file on disk: better not to start at all.
        shell->failure_ = std::string("cannot compile the page's content rules: ") +
                          (error != nullptr ? error->message : "unknown error");
        if (error != nullptr) g_error_free(error);
        g_object_unref(shell->content_);
        gtk_main_quit();
        return;
    }
    webkit_user_content_manager_add_filter(shell->content_, filter);
    webkit_user_content_filter_unref(filter);
    g_object_unref(shell->content_);
    shell->content_ = nullptr;
    webkit_web_view_load_uri(shell->view_,
                             (std::string(kOrigin) + shell->context_.window.start_page).c_str());
}

}  // namespace

Result<void> run_webview(const AppContext& context, const Environment& env) {
    try {
        auto shell = std::make_unique<GtkShell>(context, env);
        return shell->run();
    } catch (const std::exception& error) {
        return fail(error.what());
    }
}

}  // namespace tunewright::shell
