// A bare WebKitGTK 4.1 window: the yardstick of the program's window. It loads a page from disk
// (file://) into a plain web view in a 1280×960 window, and adds only what is asked for:
//
//   bare_window URL [--script FILE] [--style FILE] [--hidden] [--filter FILE] [--trace]
//
//   --script FILE  injected at document start: the benchmark's stand-in for the program's bridge,
//                  answering the page's calls with replies recorded from the program, so that the
//                  same page draws the same screen without any native code behind it
//   --hidden       the window stays hidden until the page posts "show" to the message handler
//                  "bench" (as the program shows its window only once the page has drawn)
//   --filter FILE  content rules compiled into a filter before the page loads (as the program
//                  narrows what the page may load from disk)
//   --style FILE   a user style sheet, to take one part of the page's cost away (its fonts, say)
//   --trace        prints "trace EVENT MICROSECONDS" lines on standard error, the clock being
//                  CLOCK_MONOTONIC, for where the time goes between exec and the painted page
//
// Built by the benchmark only; never shipped.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <ctime>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Options {
    std::string url;
    std::string script;
    std::string style;
    std::string filter_rules;
    bool hidden = false;
    bool filter = false;
    bool trace = false;
};

bool tracing = false;

void trace(const char* event) {
    if (!tracing) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "trace %s %lld\n", event,
                 static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000);
}

struct Window {
    Options options;
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    WebKitUserContentManager* content = nullptr;
    std::string filter_folder;
};

bool read_whole(const char* path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

void show(Window& bench) {
    trace("show");
    gtk_widget_show_all(bench.window);
    gtk_window_present(GTK_WINDOW(bench.window));
}

void on_page_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) noexcept {
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    char* text = jsc_value_to_string(value);
    if (text != nullptr && std::strcmp(text, "show") == 0) {
        show(*static_cast<Window*>(data));
    }
    g_free(text);
}

void load(Window& bench) {
    trace("load");
    webkit_web_view_load_uri(bench.view, bench.options.url.c_str());
}

void on_filter_compiled(GObject* store, GAsyncResult* result, gpointer data) noexcept {
    auto& bench = *static_cast<Window*>(data);
    GError* error = nullptr;
    WebKitUserContentFilter* filter =
        webkit_user_content_filter_store_save_finish(WEBKIT_USER_CONTENT_FILTER_STORE(store), result, &error);
    if (filter == nullptr) {
        std::fprintf(stderr, "bare_window: content rules: %s\n", error != nullptr ? error->message : "?");
        if (error != nullptr) g_error_free(error);
        gtk_main_quit();
        return;
    }
    trace("filter-compiled");
    webkit_user_content_manager_add_filter(bench.content, filter);
    webkit_user_content_filter_unref(filter);
    load(bench);
}

void compile_filter_then_load(Window& bench) {
    gchar* folder = g_dir_make_tmp("bare-window-XXXXXX", nullptr);
    bench.filter_folder = folder != nullptr ? folder : "";
    g_free(folder);
    WebKitUserContentFilterStore* store = webkit_user_content_filter_store_new(bench.filter_folder.c_str());
    GBytes* source = g_bytes_new(bench.options.filter_rules.data(), bench.options.filter_rules.size());
    webkit_user_content_filter_store_save(store, "rules", source, nullptr, on_filter_compiled, &bench);
    g_bytes_unref(source);
    g_object_unref(store);
}

bool parse_options(int argc, char** argv, Options& options) {
    if (argc < 2) {
        return false;
    }
    options.url = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--hidden") {
            options.hidden = true;
        } else if (arg == "--script" && i + 1 < argc) {
            if (!read_whole(argv[++i], options.script)) return false;
        } else if (arg == "--style" && i + 1 < argc) {
            if (!read_whole(argv[++i], options.style)) return false;
        } else if (arg == "--trace") {
            options.trace = true;
        } else if (arg == "--filter" && i + 1 < argc) {
            if (!read_whole(argv[++i], options.filter_rules)) return false;
            options.filter = true;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Window bench;
    if (!parse_options(argc, argv, bench.options)) {
        std::fprintf(stderr, "usage: bare_window URL [--script FILE] [--style FILE] [--hidden] [--filter FILE] [--trace]\n");
        return 2;
    }
    tracing = bench.options.trace;
    trace("main");
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fprintf(stderr, "bare_window: cannot open the display\n");
        return 1;
    }
    trace("gtk-ready");
    bench.content = webkit_user_content_manager_new();
    if (!bench.options.style.empty()) {
        WebKitUserStyleSheet* style = webkit_user_style_sheet_new(
            bench.options.style.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_STYLE_LEVEL_USER,
            nullptr, nullptr);
        webkit_user_content_manager_add_style_sheet(bench.content, style);
        webkit_user_style_sheet_unref(style);
    }
    if (!bench.options.script.empty()) {
        WebKitUserScript* script = webkit_user_script_new(
            bench.options.script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(bench.content, script);
        webkit_user_script_unref(script);
    }
    webkit_user_content_manager_register_script_message_handler(bench.content, "bench");
    g_signal_connect(bench.content, "script-message-received::bench", G_CALLBACK(on_page_message), &bench);

    bench.view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_user_content_manager(bench.content));
    g_signal_connect(bench.view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer) {
                         if (event == WEBKIT_LOAD_COMMITTED) trace("load-committed");
                         if (event == WEBKIT_LOAD_FINISHED) trace("load-finished");
                     }),
                     nullptr);
    WebKitSettings* settings = webkit_web_view_get_settings(bench.view);
    webkit_settings_set_media_playback_requires_user_gesture(settings, FALSE);

    bench.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(bench.window), 1280, 960);
    gtk_container_add(GTK_CONTAINER(bench.window), GTK_WIDGET(bench.view));
    g_signal_connect(bench.window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) { gtk_main_quit(); }), nullptr);
    if (!bench.options.hidden) {
        show(bench);
    }
    if (bench.options.filter) {
        compile_filter_then_load(bench);
    } else {
        load(bench);
    }
    gtk_main();
    if (!bench.filter_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(bench.filter_folder, ignored);
    }
    return 0;
}
