#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/test_support.hpp"
#include "shell/app_context.hpp"
#include "shell/bridge.hpp"
#include "shell/page_table.hpp"

namespace tunewright::shell {
namespace {

using tunewright::testing::TempDir;

std::string dist_file(const std::string& name) {
    std::ifstream in(std::string(DIST_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PageTable, ServesTheSixPageFilesInTheirOrderAndNothingElse) {
    const auto context = build_app_context(false);
    ASSERT_TRUE(context.has_value()) << context.error();
    const std::vector<PageFile>& pages = *context->pages;
    ASSERT_EQ(pages.size(), 6u);
    const std::pair<const char*, const char*> expected[] = {
        {"/strings.js", "text/javascript"}, {"/app.js", "text/javascript"},
        {"/index.html", "text/html"},       {"/scancode.js", "text/javascript"},
        {"/style.css", "text/css"},         {"/assets/keyart.jpg", "image/jpeg"},
    };
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].key, expected[i].first);
        EXPECT_EQ(pages[i].content_type, expected[i].second);
        const auto served = find_page(pages, pages[i].key);
        ASSERT_TRUE(served.has_value()) << pages[i].key;
        // Stored compressed, served byte for byte as the page folder has it.
        EXPECT_EQ(served->bytes, dist_file(std::string(pages[i].key.substr(1)))) << pages[i].key;
        EXPECT_LT(pages[i].compressed.size(), served->bytes.size()) << pages[i].key;
    }
    for (const char* key : {"/", "/missing.js", "index.html", "/INDEX.HTML", "/assets/", "/../app.js"}) {
        EXPECT_FALSE(find_page(pages, key).has_value()) << key;
    }
}

class RecordingWindow : public WindowControl {
public:
    std::vector<std::string> calls;
    void set_title(const std::string& title) override { calls.push_back("title:" + title); }
    void set_fullscreen(bool on) override { calls.push_back(on ? "fullscreen:on" : "fullscreen:off"); }
    void show() override { calls.push_back("show"); }
    void close() override { calls.push_back("close"); }
};

TEST(Bridge, AnswersEachAdmittedOperation) {
    TempDir empty;
    RecordingWindow window;
    Bridge bridge(Dispatcher(Environment{std::nullopt, empty.path()}), window);
    struct Case {
        const char* message;
        const char* reply;
    };
    const Case cases[] = {
        {R"({"op":"invoke","command":"bootstrap_runtime","args":{}})",
         R"({"ok":false,"error":{"errors":["Could not find \"portable.txt\" in the folder containing this program."]}})"},
        {R"({"op":"invoke","command":"load_controls"})",
         R"({"ok":false,"error":"Could not find \"portable.txt\" in the folder containing this program."})"},
        {R"({"op":"invoke","command":"apply_outputs","args":{"outputRoot":5}})",
         R"({"ok":false,"error":"invalid args `outputRoot` for command `apply_outputs`: invalid type: integer `5`, expected a string"})"},
        {R"({"op":"invoke","command":"delete_everything","args":{}})",
         R"({"ok":false,"error":"command delete_everything not found"})"},
        {R"({"op":"path.join","folder":"/games/q/quickforge","relative":"assets/a b.jpg"})",
         R"({"ok":true,"value":"/games/q/quickforge/assets/a b.jpg"})"},
        {R"({"op":"path.join","folder":"/games"})", R"({"ok":false,"error":"path.join needs two texts"})"},
        {R"({"op":"window.setTitle","title":"Gallowind"})", R"({"ok":true,"value":null})"},
        {R"({"op":"window.setFullscreen","fullscreen":true})", R"({"ok":true,"value":null})"},
        {R"({"op":"window.show"})", R"({"ok":true,"value":null})"},
        {R"({"op":"window.close"})", R"({"ok":true,"value":null})"},
        {R"({"op":"window.setSize","width":1})", R"({"ok":false,"error":"operation window.setSize is not allowed"})"},
        {R"({"op":"fs.readFile","path":"/etc/passwd"})", R"({"ok":false,"error":"operation fs.readFile is not allowed"})"},
        {R"({"command":"load_wizard"})", R"({"ok":false,"error":"operation (none) is not allowed"})"},
        {R"(not json)", R"({"ok":false,"error":"the program did not understand the request"})"},
        {R"(["invoke"])", R"({"ok":false,"error":"the program did not understand the request"})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bridge.handle(c.message), c.reply) << c.message;
    }
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"title:Gallowind", "fullscreen:on", "show", "close"}));
}

TEST(AppContext, DeclaresTheWindowAsTheProgramShipsIt) {
    const auto context = build_app_context(false);
    ASSERT_TRUE(context.has_value());
    EXPECT_EQ(context->identity.version, "0.1.0");
    EXPECT_EQ(context->window.title, "Tunewright");
    EXPECT_EQ(context->window.start_page, "/index.html");
    EXPECT_EQ(context->window.width, 1280);
    EXPECT_EQ(context->window.height, 960);
    EXPECT_EQ(context->window.min_width, 900);
    EXPECT_EQ(context->window.min_height, 640);
    EXPECT_TRUE(context->window.fullscreen);
    EXPECT_FALSE(context->window.visible);
    EXPECT_FALSE(context->automation_allowed);
    EXPECT_TRUE(build_app_context(true)->automation_allowed);
}

}  // namespace
}  // namespace tunewright::shell
