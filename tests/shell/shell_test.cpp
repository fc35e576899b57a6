#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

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

// A bridge in a folder with no game around it, whose window records what it is asked to do.
class BridgeTest : public ::testing::Test {
protected:
    struct Case {
        const char* message;
        const char* reply;
    };

    TempDir empty;
    RecordingWindow window;
    Bridge bridge{Dispatcher(Environment{std::nullopt, empty.path()}), window};
};

TEST_F(BridgeTest, AnswersEachAdmittedOperation) {
    const Case cases[] = {
        {R"({"op":"invoke","command":"bootstrap_runtime","args":{}})",
         R"({"ok":false,"error":{"errors":["Could not find \"portable.txt\" in the folder containing this program."]}})"},
        {R"({"op":"invoke","command":"load_controls"})",
         R"({"ok":false,"error":"Could not find \"portable.txt\" in the folder containing this program."})"},
        {R"({"op":"invoke","command":"apply_outputs","args":{"outputRoot":5}})",
         R"({"ok":false,"error":"invalid args `outputRoot` for command `apply_outputs`: invalid type: integer `5`, expected a string"})"},
        {R"({"op":"invoke","command":"delete_everything","args":{}})",
         R"({"ok":false,"error":"command delete_everything not found"})"},
        {R"({"op":"joinPath","folder":"/games/q/quickforge","relative":"assets/a b.jpg"})",
         R"({"ok":true,"value":"/games/q/quickforge/assets/a b.jpg"})"},
        {R"({"op":"window.setTitle","title":"Gallowind"})", R"({"ok":true,"value":null})"},
        {R"({"op":"window.setFullscreen","fullscreen":true})", R"({"ok":true,"value":null})"},
        {R"({"op":"window.show"})", R"({"ok":true,"value":null})"},
        {R"({"op":"window.close"})", R"({"ok":true,"value":null})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bridge.handle(c.message), c.reply) << c.message;
    }
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"title:Gallowind", "fullscreen:on", "show", "close"}));
}

TEST_F(BridgeTest, RefusesEverythingElseBeforeAnythingRuns) {
    // Each reply here is the refusal's message.
    const Case cases[] = {
        {R"({"op":"window.setSize","width":1})", "operation window.setSize is not allowed"},
        {R"({"op":"fs.readFile","path":"/etc/passwd"})", "operation fs.readFile is not allowed"},
        {R"({"op":"path.join","folder":"/a","relative":"b"})", "operation path.join is not allowed"},
        {R"({"op":"Window.show"})", "operation Window.show is not allowed"},
        {R"({"command":"load_wizard"})", "operation (none) is not allowed"},
        {R"({"op":"invoke","args":{}})", "invoke needs `command` as a text"},
        {R"({"op":"invoke","command":7})", "invoke needs `command` as a text"},
        {R"({"op":"joinPath","folder":"/games"})", "joinPath needs `relative` as a text"},
        {R"({"op":"window.setTitle","title":["Gallowind"]})", "window.setTitle needs `title` as a text"},
        {R"({"op":"window.setFullscreen"})", "window.setFullscreen needs `fullscreen` as true or false"},
        {R"({"op":"window.setFullscreen","fullscreen":1})", "window.setFullscreen needs `fullscreen` as true or false"},
        {R"(not json)", "the program did not understand the request"},
        {R"(["invoke"])", "the program did not understand the request"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bridge.handle(c.message), "{\"ok\":false,\"error\":\"" + std::string(c.reply) + "\"}")
            << c.message;
    }
    EXPECT_TRUE(window.calls.empty());
}

// The page's object is written from the table that routes the messages: one method for each
// operation, sending the fields the bridge checks.
TEST(Bridge, GivesThePageOneMethodPerOperation) {
    const std::string& script = bridge_script();
    const char* methods[] = {
        R"(    invoke: (command, args) => call({ op: "invoke", command: String(command), args: args === undefined ? {} : args }),)",
        R"(    joinPath: (folder, relative) => call({ op: "joinPath", folder: String(folder), relative: String(relative) }),)",
        R"(      setTitle: (title) => call({ op: "window.setTitle", title: String(title) }),)",
        R"(      setFullscreen: (fullscreen) => call({ op: "window.setFullscreen", fullscreen: !!fullscreen }),)",
        R"(      show: () => call({ op: "window.show" }),)",
        R"(      close: () => call({ op: "window.close" }),)",
    };
    for (const char* line : methods) {
        EXPECT_NE(script.find(std::string(line) + "\n"), std::string::npos) << line;
    }
    EXPECT_NE(script.find("    window: Object.freeze({\n"), std::string::npos);
    std::vector<std::string> sent;
    const std::regex op_field(R"re(op: "([^"]+)")re");
    for (auto it = std::sregex_iterator(script.begin(), script.end(), op_field); it != std::sregex_iterator(); ++it) {
        sent.push_back((*it)[1]);
    }
    const auto names = bridge_operation_names();
    EXPECT_EQ(sent, std::vector<std::string>(names.begin(), names.end()));
    EXPECT_NE(script.find("window.webkit.messageHandlers.tunewright;"), std::string::npos);
    EXPECT_NE(script.find(R"(Object.defineProperty(window, "tunewright",)"), std::string::npos);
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
