// The WebKitGTK (webkit2gtk-4.1, GTK 3) implementation of the webview.
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "shell/bridge.hpp"
#include "shell/recent_folders.hpp"
#include "shell/webview.hpp"

namespace tunewright::shell {
namespace {

constexpr const char* kScheme = "tunewright";
constexpr const char* kOrigin = "tunewright://app";

class GtkShell final : public WindowControl {
public:
    using Compiled = std::function<void(Result<WebKitUserContentFilter*>)>;

    GtkShell(const AppContext& context, const Environment& env,
             const std::optional<std::filesystem::path>& start_folder)
        : context_(context),
          key_(new_bridge_key()),
          bridge_(env, *this, key_, recent_folders_file_from_env()) {
        if (start_folder) bridge_.start_in(*start_folder);
    }
    ~GtkShell() override {
        if (content_ != nullptr) g_object_unref(content_);
    }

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
    // The start page again, not whatever the view shows: the page may only ever be its own.
    void reload() override {
        g_idle_add(
            [](gpointer data) -> gboolean {
                auto* shell = static_cast<GtkShell*>(data);
                if (shell->view_ != nullptr) {
                    webkit_web_view_load_uri(shell->view_,
                                             (std::string(kOrigin) + shell->context_.window.start_page).c_str());
                }
                return G_SOURCE_REMOVE;
            },
            this);
    }
    void choose_folder(const std::string& title, const std::vector<std::filesystem::path>& shortcuts,
                       std::function<void(std::optional<std::filesystem::path>)> done) override;
    void limit_page_to(const PageAccess& access, std::function<void(Result<void>)> done) override;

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

    // Compiles the content rules of `access`; `done` gets the filter (only for its call) or why
    // it could not be made.
    void compile_rules(const PageAccess& access, Compiled done);
    static void on_rules_compiled(GObject* store, GAsyncResult* result, gpointer data) noexcept;
    static void on_text_scale_changed(GtkSettings* desktop, gpointer /*property*/, gpointer view) noexcept;
    static void on_folder_chosen(GtkNativeDialog* dialog, gint response, gpointer data) noexcept;

    const AppContext& context_;
    const std::string key_;
    Bridge bridge_;
    WebKitUserContentManager* content_ = nullptr;
    std::string filter_folder_;
    int rules_compiled_ = 0;  // each compilation is stored under a name of its own
    GtkFileChooserNative* chooser_ = nullptr;
    std::optional<std::string> failure_;
    GtkWidget* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
};

// What an asynchronous step hands its callback.
struct RulesJob {
    GtkShell::Compiled done;
};
struct ChooserJob {
    GtkShell* shell;
    std::function<void(std::optional<std::filesystem::path>)> done;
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
    // Held until the bridge answers, which for the folder chooser is after the player has.
    auto* context = JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)));
    webkit_script_message_reply_ref(reply);
    const auto respond = [context, reply](const std::string& answer) {
        // Sent as text and parsed by the page: a structured value crossing to the web process
        // does not keep the key order of the records.
        JSCValue* result = jsc_value_new_string(context, answer.c_str());
        webkit_script_message_reply_return_value(reply, result);
        g_object_unref(result);
        webkit_script_message_reply_unref(reply);
        g_object_unref(context);
    };
    char* text = jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr;
    shell->bridge_.handle(text != nullptr ? text : "", respond);
    g_free(text);
    return TRUE;
}

void GtkShell::choose_folder(const std::string& title, const std::vector<std::filesystem::path>& shortcuts,
                             std::function<void(std::optional<std::filesystem::path>)> done) {
    if (window_ == nullptr) {
        return;
    }
    // One chooser at a time: a second request (a double click) is answered as cancelled and the
    // open one stays.
    if (chooser_ != nullptr) {
        done(std::nullopt);
        return;
    }
    if (context_.chooser_answer) {
        done(context_.chooser_answer);
        return;
    }
    // The desktop's own chooser: through the portal where there is one, GTK's dialog otherwise.
    chooser_ = gtk_file_chooser_native_new(title.c_str(), GTK_WINDOW(window_),
                                           GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, nullptr, nullptr);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser_), TRUE);
    for (const auto& folder : shortcuts) {
        gtk_file_chooser_add_shortcut_folder(GTK_FILE_CHOOSER(chooser_), folder.c_str(), nullptr);
    }
    // Beside the last game chosen, where other games usually are too.
    if (!shortcuts.empty()) {
        gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser_),
                                            shortcuts.front().parent_path().c_str());
    }
    // Made outside the macro: its braces' comma would split the macro's arguments.
    auto* job = new ChooserJob{this, std::move(done)};
    g_signal_connect(chooser_, "response", G_CALLBACK(on_folder_chosen), job);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser_));
}

void GtkShell::on_folder_chosen(GtkNativeDialog* dialog, gint response, gpointer data) noexcept {
    std::unique_ptr<ChooserJob> job(static_cast<ChooserJob*>(data));
    std::optional<std::filesystem::path> folder;
    try {
        if (response == GTK_RESPONSE_ACCEPT) {
            // Nothing for a place that is no local folder (a network location without a local
            // path): the back end reads only local files.
            if (gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
                folder = std::filesystem::path(name);
                g_free(name);
            }
        }
        job->shell->chooser_ = nullptr;
        g_object_unref(dialog);
        job->done(std::move(folder));
    } catch (...) {
        // The bridge answers for itself; nothing more can be told here.
    }
}

void GtkShell::limit_page_to(const PageAccess& access, std::function<void(Result<void>)> done) {
    compile_rules(access, [this, done = std::move(done)](Result<WebKitUserContentFilter*> filter) {
        if (!filter) {
            done(fail(filter.error()));
            return;
        }
        webkit_user_content_manager_remove_all_filters(content_);
        webkit_user_content_manager_add_filter(content_, *filter);
        done({});
    });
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
    // The desktop's text size enlarges the whole page, now and whenever the player changes it;
    // the connection ends with the view.
    GtkSettings* desktop = gtk_settings_get_default();
    if (desktop != nullptr) {
        on_text_scale_changed(desktop, nullptr, view_);
        g_signal_connect_object(desktop, "notify::gtk-xft-dpi", G_CALLBACK(on_text_scale_changed), view_,
                                static_cast<GConnectFlags>(0));
    }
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
    compile_rules(bridge_.access(), [this](Result<WebKitUserContentFilter*> filter) {
        if (!filter) {
            // Without the rules the page could load any file on disk: better not to start at all.
            failure_ = filter.error();
            gtk_main_quit();
            return;
        }
        webkit_user_content_manager_add_filter(content_, *filter);
        webkit_web_view_load_uri(view_, (std::string(kOrigin) + context_.window.start_page).c_str());
    });
}

void GtkShell::compile_rules(const PageAccess& access, Compiled done) {
    WebKitUserContentFilterStore* store = webkit_user_content_filter_store_new(filter_folder_.c_str());
    const std::string rules = local_file_rules(access);
    const std::string name = "local-files-" + std::to_string(++rules_compiled_);
    GBytes* source = g_bytes_new(rules.data(), rules.size());
    webkit_user_content_filter_store_save(store, name.c_str(), source, nullptr, on_rules_compiled,
                                          new RulesJob{std::move(done)});
    g_bytes_unref(source);
    g_object_unref(store);
}

void GtkShell::on_text_scale_changed(GtkSettings* desktop, gpointer /*property*/, gpointer view) noexcept {
    gint xft_dpi = -1;
    g_object_get(desktop, "gtk-xft-dpi", &xft_dpi, nullptr);
    webkit_web_view_set_zoom_level(WEBKIT_WEB_VIEW(view), page_zoom_for_xft_dpi(xft_dpi));
}

void GtkShell::on_rules_compiled(GObject* store, GAsyncResult* result, gpointer data) noexcept {
    std::unique_ptr<RulesJob> job(static_cast<RulesJob*>(data));
    GError* error = nullptr;
    WebKitUserContentFilter* filter = webkit_user_content_filter_store_save_finish(
        WEBKIT_USER_CONTENT_FILTER_STORE(store), result, &error);
    try {
        if (filter == nullptr) {
            job->done(fail(std::string("cannot compile the page's content rules: ") +
                           (error != nullptr ? error->message : "unknown error")));
        } else {
            job->done(filter);
        }
    } catch (...) {
        // The callers answer for themselves; nothing more can be told here.
    }
    if (error != nullptr) g_error_free(error);
    if (filter != nullptr) webkit_user_content_filter_unref(filter);
}

}  // namespace

Result<void> run_webview(const AppContext& context, const Environment& env,
                         const std::optional<std::filesystem::path>& start_folder) {
    try {
        auto shell = std::make_unique<GtkShell>(context, env, start_folder);
        return shell->run();
    } catch (const std::exception& error) {
        return fail(error.what());
    }
}

}  // namespace tunewright::shell
