/*
 * Tests the desktop shell around the page: the compressed page table built from the page folder's
 * list, the bridge that checks keyed messages and routes them to the window or the back end, the
 * content rules that limit which local files the page may load, the recent game folders file, the
 * desktop text scale, and the game folder a window may be given after start. RecordingWindow
 * stands in for the real window, logging each call as text and holding the folder chooser's
 * callback so a test can answer it later. keyed adds the bridge key to a message, and answer_now
 * collects the single reply the bridge gives before handle returns.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "core/test_support.hpp"
#include "shell/app_context.hpp"
#include "shell/bridge.hpp"
#include "shell/page_table.hpp"
#include "shell/recent_folders.hpp"

namespace tunewright::shell {
namespace {

using tunewright::testing::TempDir;
using tunewright::testing::read_bytes;
namespace fs = std::filesystem;

// Reads a built page file whole and in binary; a file that cannot be opened reads as an empty
// string, which the byte comparisons below then catch as a mismatch.
std::string dist_file(const std::string& name) {
    std::ifstream in(std::string(DIST_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One line of the page list: the file's name relative to the page folder, and the content type it
// is served with.
struct ListedPage {
    std::string name;
    std::string type;
};

// The page list as the build reads it: a file name and a content type a line; "#" starts a
// comment line.
std::vector<ListedPage> listed_pages() {
    std::istringstream list(dist_file("page_files.txt"));
    std::vector<ListedPage> pages;
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        ListedPage page;
        // A blank line fails the first extraction and is skipped, so front() is only read on a
        // non-empty name; a line with a name but no type leaves type empty, which the type checks
        // then report.
        if (!(fields >> page.name) || page.name.front() == '#') {
            continue;
        }
        fields >> page.type;
        pages.push_back(page);
    }
    return pages;
}

// Each key is the listed name with a leading slash, kept in list order, and every listed file is
// found again by its key with its type and exact bytes.
TEST(PageTable, ServesTheListedPageFilesInTheirOrderAndNothingElse) {
    const auto context = build_app_context(false);
    ASSERT_TRUE(context.has_value()) << context.error();
    const std::vector<PageFile>& pages = *context->pages;
    const std::vector<ListedPage> listed = listed_pages();
    ASSERT_FALSE(listed.empty());
    ASSERT_EQ(pages.size(), listed.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].key, "/" + listed[i].name);
        EXPECT_EQ(pages[i].content_type, listed[i].type) << listed[i].name;
        const auto served = find_page(pages, pages[i].key);
        ASSERT_TRUE(served.has_value()) << pages[i].key;
        // Stored compressed, served byte for byte as the page folder has it.
        EXPECT_EQ(served->content_type, listed[i].type) << listed[i].name;
        EXPECT_EQ(served->bytes, dist_file(listed[i].name)) << listed[i].name;
        // Every listed file must actually shrink when compressed, so a file that does not would
        // fail here.
        EXPECT_LT(pages[i].compressed.size(), served->bytes.size()) << listed[i].name;
    }
    // None of these is served: a key must equal a listed key exactly, so the root, a name without
    // its slash, another letter case, a folder, a path with .. and the list file itself all miss.
    for (const char* key : {"/", "/missing.js", "index.html", "/INDEX.HTML", "/assets/", "/../app.js",
                            "/page_files.txt"}) {
        EXPECT_FALSE(find_page(pages, key).has_value()) << key;
    }
}

// Walks the page folder recursively and compares its regular files, as slash-separated relative
// paths without the list itself, with the listed names; each listed type must be the one its
// extension implies.
TEST(PageTable, ListsEveryFileOfThePageFolderWithTheTypeOfItsKind) {
    // A file put into the page folder but not into the list would never reach the window.
    std::set<std::string> on_disk;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DIST_DIR)) {
        const std::string name = std::filesystem::relative(entry.path(), DIST_DIR).generic_string();
        if (entry.is_regular_file() && name != "page_files.txt") {
            on_disk.insert(name);
        }
    }
    const std::map<std::string, std::string> type_of_kind{
        {".html", "text/html"}, {".css", "text/css"}, {".js", "text/javascript"}, {".jpg", "image/jpeg"}};
    std::set<std::string> in_list;
    for (const ListedPage& page : listed_pages()) {
        // insert reports false on a repeat, which flags a name listed twice; an extension outside
        // the four known kinds fails the next assertion.
        EXPECT_TRUE(in_list.insert(page.name).second) << page.name << " is listed twice";
        const auto kind = type_of_kind.find(std::filesystem::path(page.name).extension().string());
        ASSERT_NE(kind, type_of_kind.end()) << page.name;
        EXPECT_EQ(page.type, kind->second) << page.name;
    }
    EXPECT_EQ(in_list, on_disk);
}

// Records every window call as a short text in calls, so tests can compare the exact sequence;
// choose_folder and limit_page_to also keep their arguments for later checks.
class RecordingWindow : public WindowControl {
public:
    std::vector<std::string> calls;
    void set_title(const std::string& title) override { calls.push_back("title:" + title); }
    void set_fullscreen(bool on) override { calls.push_back(on ? "fullscreen:on" : "fullscreen:off"); }
    void show() override { calls.push_back("show"); }
    void close() override { calls.push_back("close"); }
    void reload() override { calls.push_back("reload"); }

    // The chooser stays open until the test answers it through `chosen`.
    std::vector<fs::path> shortcuts;
    // Holds the callback of the latest choose_folder; calling it answers the chooser, and until
    // then the bridge's reply to the choose message stays pending.
    std::function<void(std::optional<fs::path>)> chosen;
    void choose_folder(const std::string& title, const std::vector<fs::path>& offered,
                       std::function<void(std::optional<fs::path>)> done) override {
        calls.push_back("choose:" + title);
        shortcuts = offered;
        chosen = std::move(done);
    }
    // The content rules are put in place at once, or refused with `rules_refusal`.
    std::optional<std::string> rules_refusal;
    std::vector<PageAccess> limits;
    // Calls done before returning, so the bridge learns the outcome within the same handle call
    // that asked for the rules.
    void limit_page_to(const PageAccess& access, std::function<void(Result<void>)> done) override {
        calls.push_back("limit");
        limits.push_back(access);
        if (rules_refusal) {
            done(fail(*rules_refusal));
        } else {
            done({});
        }
    }
};

// A message as the page's bridge object sends it, with the bridge's key.
std::string keyed(std::string_view message) {
    // Splices the key in as the first field right after the opening brace, so {"op":"window.show"}
    // becomes {"key":"the-key","op":"window.show"}; text not starting with { is returned unchanged
    // and reaches the bridge without a key.
    std::string text(message);
    if (text.starts_with("{")) text.insert(1, R"("key":"the-key",)");
    return text;
}

// The bridge's reply to a message, when it has answered by the time it returns; nothing while it
// waits (for the player's choice of a folder).
std::optional<std::string> answer_now(Bridge& bridge, std::string_view message) {
    std::optional<std::string> reply;
    // Only a reply given before handle returns is seen here; a second reply to the same message
    // fails the test.
    bridge.handle(message, [&](const std::string& text) {
        EXPECT_FALSE(reply.has_value()) << "answered twice: " << text;
        reply = text;
    });
    return reply;
}

// The reply to an operation that answers at once.
std::string answer(Bridge& bridge, std::string_view message) {
    // A pending reply turns into (no answer), which no expected reply equals, so a test that waits
    // in error fails instead of hanging.
    return answer_now(bridge, message).value_or("(no answer)");
}

// A bridge in a folder with no game around it, whose window records what it is asked to do.
class BridgeTest : public ::testing::Test {
protected:
    struct Case {
        const char* message;
        const char* reply;
    };

    // Adds the bridge key to each message, so the cases in these tests exercise what follows the
    // key check.
    std::string handle(std::string_view message) { return answer(bridge, keyed(message)); }

    // env is built from empty.path() and bridge from env and window, which works only because
    // these members are declared in this order; the folder holds no portable.txt, so every game
    // command finds no game.
    TempDir empty;
    RecordingWindow window;
    Environment env{std::nullopt, empty.path()};
    Bridge bridge{env, window, "the-key"};
};

// Each admitted operation gets a reply of the form {"ok":...}; invoke failures come from the back
// end in its own words, and only the five window operations reach the window, in the order sent.
TEST_F(BridgeTest, AnswersEachAdmittedOperation) {
    // bootstrap_runtime reports failure as a list under errors while load_controls gives a single
    // text, so the two error shapes differ; a wrongly typed argument is refused with its name and
    // the type expected.
    const Case cases[] = {
        {R"({"op":"invoke","command":"bootstrap_runtime","args":{}})",
         R"({"ok":false,"error":{"errors":["Could not find \"portable.txt\" in the folder containing this program."]}})"},
        {R"({"op":"invoke","command":"load_controls"})",
         R"({"ok":false,"error":"Could not find \"portable.txt\" in the folder containing this program."})"},
        {R"({"op":"invoke","command":"apply_outputs","args":{"outputRoot":5}})",
         R"({"ok":false,"error":"invalid args `outputRoot` for command `apply_outputs`: invalid type: integer `5`, expected a string"})"},
        {R"({"op":"invoke","command":"delete_everything","args":{}})",
         R"({"ok":false,"error":"command delete_everything not found"})"},
        // The dispatcher serves the pack checker to the command-line companion, not to the page.
        {R"({"op":"invoke","command":"lint_wizard","args":{}})",
         R"({"ok":false,"error":"command lint_wizard not found"})"},
        {R"({"op":"joinPath","folder":"/games/q/quickforge","relative":"assets/a b.jpg"})",
         R"({"ok":true,"value":"/games/q/quickforge/assets/a b.jpg"})"},
        {R"({"op":"window.setTitle","title":"Gallowind"})", R"({"ok":true,"value":null})"},
        {R"({"op":"window.setFullscreen","fullscreen":true})", R"({"ok":true,"value":null})"},
        {R"({"op":"window.show"})", R"({"ok":true,"value":null})"},
        {R"({"op":"window.close"})", R"({"ok":true,"value":null})"},
        {R"({"op":"window.reload"})", R"({"ok":true,"value":null})"},
        {R"({"op":"gameFolder.options"})", R"({"ok":true,"value":{"canChoose":true,"recent":[],"refused":null}})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(handle(c.message), c.reply) << c.message;
    }
    // The invoke, joinPath and gameFolder.options cases added nothing to calls; only the window
    // operations did.
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"title:Gallowind", "fullscreen:on", "show", "close", "reload"}));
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
        {R"({"op":"joinPath","folder":"/games\u0000/q","relative":"a.png"})",
         "joinPath cannot follow a path holding a NUL character"},
        {R"({"op":"window.setTitle","title":["Gallowind"]})", "window.setTitle needs `title` as a text"},
        {R"({"op":"window.setFullscreen"})", "window.setFullscreen needs `fullscreen` as true or false"},
        {R"({"op":"window.setFullscreen","fullscreen":1})", "window.setFullscreen needs `fullscreen` as true or false"},
        {R"({"op":"gameFolder.choose"})", "gameFolder.choose needs `title` as a text"},
        {R"({"op":"gameFolder.use","folder":null})", "gameFolder.use needs `folder` as a text"},
        {R"({"op":"gameFolder.use","folder":"/games/q"})", R"(\"/games/q\" is not among the game folders chosen before)"},
        {R"(not json)", "the program did not understand the request"},
        {R"(["invoke"])", "the program did not understand the request"},
    };
    // Every refusal is wrapped as ok false with its message as a JSON string; messages that
    // contain quotes, such as the gameFolder.use one, are written already escaped in the table.
    for (const Case& c : cases) {
        EXPECT_EQ(handle(c.message), "{\"ok\":false,\"error\":\"" + std::string(c.reply) + "\"}")
            << c.message;
    }
    // Only the page's bridge object holds the key: a message without it, or with another, posted
    // by anything else that reaches the channel, is refused whatever it asks.
    for (const char* message : {R"({"op":"window.close"})", R"({"key":"guess","op":"window.close"})",
                                R"({"key":5,"op":"window.close"})"}) {
        // Uses answer directly rather than handle, so these messages go out with no key, a wrong
        // key or a key that is not text.
        EXPECT_EQ(answer(bridge, message),
                  R"({"ok":false,"error":"the request did not come from the program's page"})")
            << message;
    }
    // Nothing reached the window, not even window.close, since each message was refused before it
    // ran.
    EXPECT_TRUE(window.calls.empty());
}

// The page reaches exactly these commands: each goes on to the back end (which answers here, with
// no game around, in its own words), and any other, even one the dispatcher knows, is refused as
// unknown before the back end runs.
TEST_F(BridgeTest, RunsOnlyThePagesCommands) {
    // The thirteen commands the page may invoke; the loops below hold the bridge to this exact
    // set.
    const std::set<std::string> page_commands{"bootstrap_runtime", "load_wizard",    "apply_outputs",
                                              "load_controls",     "save_keybinds",  "reset_controls",
                                              "list_backups",      "restore_backup",
                                              "preview_outputs",   "remember_answers",
                                              "recall_answers",    "load_settings",
                                              "save_settings"};
    const auto invoke = [&](const std::string& command) {
        // Json(command).dump() quotes and escapes the name, so the empty name and one with a
        // trailing space go through exactly as given.
        return handle(R"({"op":"invoke","command":)" + Json(command).dump() + R"(,"args":{}})");
    };
    const auto refusal = [](const std::string& command) {
        return R"({"ok":false,"error":"command )" + command + R"( not found"})";
    };
    for (const std::string& command : page_commands) {
        const std::string reply = invoke(command);
        // With no game around the back end may fail, so only the shape of the reply and that it is
        // not the unknown-command refusal are checked.
        EXPECT_TRUE(reply.starts_with(R"({"ok":)")) << reply;
        EXPECT_NE(reply, refusal(command)) << command;
    }
    // Near misses: another letter case, a trailing space, a prefix, the empty name, and a command
    // the dispatcher serves only to the command-line companion.
    std::vector<std::string> others{"lint_wizard", "List_backups", "list_backups ", "restore", ""};
    // Every other command the dispatcher knows is added, so a command that joins the dispatcher
    // must be refused by the bridge unless page_commands lists it.
    for (std::string_view known : Dispatcher::command_names()) {
        if (!page_commands.contains(std::string(known))) others.emplace_back(known);
    }
    for (const std::string& command : others) {
        EXPECT_EQ(invoke(command), refusal(command)) << command;
    }
}

// The page may save only into the game folder found at start-up or the wizard's folder, however
// it spells them; any other folder is refused before the back end runs, so a script that took the
// page over cannot create or edit files elsewhere.
TEST(Bridge, AdmitsSavesOnlyIntoTheGameFolderOrTheWizardsFolder) {
    TempDir scratch;
    const fs::path game = scratch / "game";
    // portable.txt marks game as a game folder and quickforge/wizard.toml marks the wizard's
    // folder; elsewhere lies outside both and already holds a file.
    scratch.write("game/portable.txt", "");
    scratch.write("game/quickforge/wizard.toml", "");
    scratch.write("elsewhere/keep.json", "{}");
    fs::create_symlink(game, scratch / "link-to-game");
    const Environment env{std::nullopt, game};
    RecordingWindow window;
    Bridge bridge(env, window, "the-key");
    // Sends one op writing k = v into a.json under the given root; the reply shows whether the
    // root was admitted.
    const auto save_into = [&](const std::string& root) {
        return answer(bridge, keyed(R"({"op":"invoke","command":"apply_outputs","args":{"outputRoot":)" +
                                   Json(root).dump() + R"(,"ops":[{"file":"a.json","path":"k","value":"v"}]}})"));
    };
    // Admitted spellings: the two folders, a .. that climbs back to the game folder, a link to it
    // and a trailing dot, so the check must resolve each spelling instead of comparing text.
    for (const fs::path& admitted : {game, game / "quickforge", game / "quickforge/..",
                                     scratch / "link-to-game", game / "."}) {
        EXPECT_EQ(save_into(admitted.string()), R"({"ok":true,"value":null})") << admitted;
    }
    // Only the two distinct folders got a file; the other spellings all wrote to the same
    // game/a.json.
    EXPECT_TRUE(fs::exists(game / "a.json"));
    EXPECT_TRUE(fs::exists(game / "quickforge/a.json"));
    // Refused: a sibling folder, a .. that climbs out, a folder inside the game that does not
    // exist, the root and the empty path.
    for (const fs::path& refused : {scratch / "elsewhere", game / "../elsewhere", game / "mods",
                                    fs::path("/"), fs::path("")}) {
        const std::string message = "apply_outputs may only write into the game folder or the "
                                    "wizard's folder, not " + Json(refused.string()).dump();
        EXPECT_EQ(save_into(refused.string()), R"({"ok":false,"error":)" + Json(message).dump() + "}");
    }
    EXPECT_FALSE(fs::exists(scratch / "elsewhere/a.json"));
    // The refusal came before any folder was created for the write.
    EXPECT_FALSE(fs::exists(game / "mods"));

    // The change review reads the files of the folder it is given: the same folders only.
    const auto review_of = [&](const std::string& root) {
        return answer(bridge, keyed(R"({"op":"invoke","command":"preview_outputs","args":{"outputRoot":)" +
                                   Json(root).dump() + R"(,"ops":[{"file":"keep.json","path":"k","value":"v"}]}})"));
    };
    // keep.json does not exist in game, yet the review still lists it, so a file not yet present
    // is previewed rather than refused.
    EXPECT_TRUE(review_of(game.string()).starts_with(R"({"ok":true,"value":[{"file":"keep.json")"));
    const std::string message = "preview_outputs may only read from the game folder or the "
                                "wizard's folder, not " + Json((scratch / "elsewhere").string()).dump();
    // elsewhere does hold keep.json, but the review refuses to read it because that folder is not
    // admitted.
    EXPECT_EQ(review_of((scratch / "elsewhere").string()),
              R"({"ok":false,"error":)" + Json(message).dump() + "}");
}

TEST(PageAccess, LetsThePageLoadImagesAndClipsOnlyFromTheWizardsFolder) {
    // Spaces become %20 while parentheses stay as they are, and a trailing slash is added when
    // absent.
    EXPECT_EQ(file_url_of_folder("/games/My Game (2026)/quickforge"),
              "file:///games/My%20Game%20(2026)/quickforge/");
    // Each UTF-8 byte of the accented letter is encoded on its own and # becomes %23; an existing
    // trailing slash is not doubled.
    EXPECT_EQ(file_url_of_folder("/g/caf\xC3\xA9#1/"), "file:///g/caf%C3%A9%231/");

    PageAccess access;
    // With no wizard's folder, the rules block every file: address and every document loaded into
    // a child frame.
    EXPECT_EQ(local_file_rules(access),
              R"([{"trigger":{"url-filter":"^file:"},"action":{"type":"block"}},)"
              R"({"trigger":{"url-filter":".*","resource-type":["document"],"load-context":["child-frame"]},"action":{"type":"block"}}])");
    access.project_folder = "/games/My Game (2026)/quickforge";
    // With one, a rule between the two admits only images and media whose address starts with the
    // folder's, matched case-sensitively; parentheses are escaped because the filter is a regular
    // expression, and the frame block still follows it.
    EXPECT_EQ(local_file_rules(access),
              R"([{"trigger":{"url-filter":"^file:"},"action":{"type":"block"}},)"
              R"({"trigger":{"url-filter":"^file:///games/My%20Game%20\\(2026\\)/quickforge/",)"
              R"("url-filter-is-case-sensitive":true,"resource-type":["image","media"]},"action":{"type":"ignore-previous-rules"}},)"
              R"({"trigger":{"url-filter":".*","resource-type":["document"],"load-context":["child-frame"]},"action":{"type":"block"}}])");
}

// What the page may show from the wizard's folder is decided by where files really lie: the
// folder is admitted by its real path, and the page is given each preview's real path, so a link
// in the folder that leads out gives an address the content rules block.
TEST(PageAccess, AdmitsPreviewsByWhereTheyReallyLie) {
    TempDir scratch;
    // The temporary folder may itself lie behind a link, so expected paths are built from its
    // canonical form.
    const fs::path real = fs::canonical(scratch.path());
    scratch.write("outside/x.png", "");
    scratch.write("real/proj/wizard.toml", "");
    scratch.write("real/proj/media/x.png", "");
    // outlink and outfile.png lead out of the wizard's folder, inlink is a relative link inside
    // it, loop points at itself, and link reaches real from outside.
    fs::create_symlink(scratch / "outside", scratch / "real/proj/outlink");
    fs::create_symlink(scratch / "outside/x.png", scratch / "real/proj/outfile.png");
    fs::create_symlink("media", scratch / "real/proj/inlink");
    fs::create_symlink("loop", scratch / "real/proj/loop");
    fs::create_symlink(scratch / "real", scratch / "link");
    const fs::path project = scratch / "link/proj";  // the wizard's folder, reached through a link
    const Environment env{std::nullopt, project};

    // find resolves the wizard's folder to its real path, through link, and the bridge below must
    // reach the same result.
    const PageAccess access = PageAccess::find(env);
    EXPECT_EQ(access.project_folder, real / "real/proj");
    const Json rules = Json::parse(local_file_rules(access));
    // Of the three rules, the second is the admitting one; its filter is used as a regular
    // expression to test the addresses below.
    const std::regex admitted(rules.at(1).at("trigger").at("url-filter").get<std::string>());

    RecordingWindow window;
    Bridge bridge(env, window, "the-key");
    EXPECT_EQ(bridge.access().project_folder, access.project_folder);
    // Asks the bridge to join a relative path onto the wizard's folder as reached through link;
    // the reply carries the resolved real path.
    const auto join = [&](const std::string& relative) {
        return answer(bridge, keyed(R"({"op":"joinPath","folder":)" + Json(project.string()).dump() +
                                   R"(,"relative":)" + Json(relative).dump() + "}"));
    };
    struct Case {
        const char* relative;
        fs::path real_path;
        bool shown;
    };
    // media/gone.png does not exist yet still resolves, so the links that do exist are followed
    // and the rest is kept; the two links leading out give real paths outside the folder, which
    // the rule does not match.
    const Case cases[] = {
        {"media/x.png", real / "real/proj/media/x.png", true},
        {"inlink/x.png", real / "real/proj/media/x.png", true},
        {"media/gone.png", real / "real/proj/media/gone.png", true},
        {"outlink/x.png", real / "outside/x.png", false},
        {"outfile.png", real / "outside/x.png", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(join(c.relative), R"({"ok":true,"value":)" + Json(c.real_path.string()).dump() + "}")
            << c.relative;
        // file_url_of_folder encodes as the page's localFileUrl does; the rules match a prefix.
        EXPECT_EQ(std::regex_search(file_url_of_folder(c.real_path), admitted), c.shown) << c.relative;
    }
    // A self-link cannot be resolved; the error names the path as asked, through link, followed by
    // the system's message for too many link levels.
    const std::string loop_message =
        "joinPath could not follow " + Json((project / "loop/x.png").string()).dump() + ": " +
        std::make_error_code(std::errc::too_many_symbolic_link_levels).message();
    EXPECT_EQ(join("loop/x.png"), R"({"ok":false,"error":)" + Json(loop_message).dump() + "}");
}

// The page's object is written from the table that routes the messages: one method for each
// operation, sending the fields the bridge checks.
TEST(Bridge, GivesThePageOneMethodPerOperation) {
    // The script is generated with the given key embedded in it.
    const std::string script = bridge_script("0123abcd");
    // Each method coerces its arguments, String() for texts and !! for the flag, so the page's
    // object sends the types the bridge checks even when called with other values.
    const char* methods[] = {
        R"(    invoke: (command, args) => call({ op: "invoke", command: String(command), args: args === undefined ? {} : args }),)",
        R"(    joinPath: (folder, relative) => call({ op: "joinPath", folder: String(folder), relative: String(relative) }),)",
        R"(      setTitle: (title) => call({ op: "window.setTitle", title: String(title) }),)",
        R"(      setFullscreen: (fullscreen) => call({ op: "window.setFullscreen", fullscreen: !!fullscreen }),)",
        R"(      show: () => call({ op: "window.show" }),)",
        R"(      close: () => call({ op: "window.close" }),)",
        R"(      reload: () => call({ op: "window.reload" }),)",
        R"(      options: () => call({ op: "gameFolder.options" }),)",
        R"(      choose: (title) => call({ op: "gameFolder.choose", title: String(title) }),)",
        R"(      use: (folder) => call({ op: "gameFolder.use", folder: String(folder) }),)",
    };
    for (const char* line : methods) {
        // Matched with its indentation and newline, so each method must be one whole line at that
        // nesting depth.
        EXPECT_NE(script.find(std::string(line) + "\n"), std::string::npos) << line;
    }
    EXPECT_NE(script.find("    window: Object.freeze({\n"), std::string::npos);
    std::vector<std::string> sent;
    // Collects every op value in script order; it must equal bridge_operation_names in the same
    // order, so there is one method per operation and no more.
    const std::regex op_field(R"re(op: "([^"]+)")re");
    for (auto it = std::sregex_iterator(script.begin(), script.end(), op_field); it != std::sregex_iterator(); ++it) {
        sent.push_back((*it)[1]);
    }
    const auto names = bridge_operation_names();
    EXPECT_EQ(sent, std::vector<std::string>(names.begin(), names.end()));
    EXPECT_NE(script.find("window.webkit.messageHandlers.tunewright;"), std::string::npos);
    EXPECT_NE(script.find(R"(const key = "0123abcd";)"), std::string::npos);
    // key comes after the spread, so a key field the page puts in its own message is overwritten
    // by the real one.
    EXPECT_NE(script.find("handler.postMessage(stringify({ ...message, key }))"), std::string::npos);
    // Two fresh keys differ and each is 32 characters long.
    EXPECT_NE(new_bridge_key(), new_bridge_key());
    EXPECT_EQ(new_bridge_key().size(), 32u);
    EXPECT_NE(script.find(R"(Object.defineProperty(window, "tunewright",)"), std::string::npos);
}

TEST(TextScale, EnlargesThePageAsTheDesktopsTextSizeSays) {
    struct Case {
        int xft_dpi;
        double zoom;
    };
    // Xft.dpi is given in 1024ths and 96 is normal size, so 120 × 1024 gives 1.25; values at or
    // below zero give 1.0, and the zoom is held between 0.5 and 3.0, so 24 × 1024 (a quarter)
    // gives 0.5 and 960 × 1024 (ten) gives 3.0.
    const Case cases[] = {
        {96 * 1024, 1.0},
        // GNOME's "Large Text": a text scaling factor of 1.25.
        {120 * 1024, 1.25},
        {144 * 1024, 1.5},
        {-1, 1.0},  // unset
        {0, 1.0},
        {24 * 1024, 0.5},
        {960 * 1024, 3.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(page_zoom_for_xft_dpi(c.xft_dpi), c.zoom) << c.xft_dpi;
}

TEST(RecentFolders, AreKeptWhereTheXdgRulesSay) {
    struct Case {
        const char* xdg_config_home;
        const char* home;
        std::optional<fs::path> file;
    };
    // An unset or empty XDG_CONFIG_HOME falls back to HOME/.config; when HOME is unset or relative
    // too, no file is returned.
    const Case cases[] = {
        {"/cfg", "/home/p", fs::path("/cfg/tunewright/recent-folders.json")},
        {nullptr, "/home/p", fs::path("/home/p/.config/tunewright/recent-folders.json")},
        {"", "/home/p", fs::path("/home/p/.config/tunewright/recent-folders.json")},
        // The rules say a relative XDG_CONFIG_HOME is to be ignored.
        {"relative/cfg", "/home/p", fs::path("/home/p/.config/tunewright/recent-folders.json")},
        {nullptr, nullptr, std::nullopt},
        {"", "relative", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(recent_folders_file(c.xdg_config_home, c.home), c.file)
            << (c.xdg_config_home ? c.xdg_config_home : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

// The list is only ever a convenience: whatever the file holds, reading it gives the game folders
// it names that are still there, and never fails.
TEST(RecentFolders, ReadAsTheGameFoldersStillThereAndNothingFromADamagedFile) {
    TempDir scratch;
    scratch.write("a/portable.txt", "");
    scratch.write("b/portable.txt", "");
    scratch.write("plain/readme.txt", "");
    // Each folder is written as a JSON string, so paths with quotes or backslashes stay valid in
    // the texts below.
    const std::string a = Json((scratch / "a").string()).dump();
    const std::string b = Json((scratch / "b").string()).dump();
    const std::string gone = Json((scratch / "gone").string()).dump();
    const std::string plain = Json((scratch / "plain").string()).dump();
    const fs::path file = scratch / "config/tunewright/recent-folders.json";
    struct Case {
        const char* name;
        std::optional<std::string> text;  // nothing: no file
        std::vector<fs::path> read;
    };
    // A damaged file reads as an empty list, and one bad entry, a number or a relative path, voids
    // the whole file, while gone folders and folders without portable.txt are merely dropped; a
    // repeat with a trailing separator counts as the same folder and keeps its first place.
    const Case cases[] = {
        {"no file", std::nullopt, {}},
        {"in order", R"({"folders":[)" + b + "," + a + "]}", {scratch / "b", scratch / "a"}},
        {"a folder that is gone, and one that is no game folder any more",
         R"({"folders":[)" + gone + "," + a + "," + plain + "]}", {scratch / "a"}},
        {"a repeat", R"({"folders":[)" + a + "," + Json((scratch / "a").string() + "/").dump() + "," + b + "]}",
         {scratch / "a", scratch / "b"}},
        {"empty", "", {}},
        {"not JSON", "{\"folders\": [", {}},
        {"not an object", "[" + a + "]", {}},
        {"no list", R"({"folders":)" + a + "}", {}},
        {"an entry that is no text", R"({"folders":[)" + a + ",7]}", {}},
        {"a relative folder", R"({"folders":[)" + a + R"(,"b"]})", {}},
    };
    for (const Case& c : cases) {
        // Removed before each case so a case without text sees no file; removing a missing file is
        // no error.
        fs::remove(file);
        if (c.text) scratch.write("config/tunewright/recent-folders.json", *c.text);
        EXPECT_EQ(read_recent_folders(file), c.read) << c.name;
    }
}

TEST(RecentFolders, RememberingPutsTheFolderFirstOnceKeepsFiveAndReplacesADamagedFile) {
    TempDir scratch;
    std::vector<fs::path> games;
    // Seven game folders, two more than the list keeps.
    for (int i = 0; i < 7; ++i) {
        games.push_back(scratch.write("game " + std::to_string(i) + "/portable.txt", "").parent_path());
    }
    const fs::path file = scratch / "config/tunewright/recent-folders.json";
    // The folder is made when it is missing.
    ASSERT_TRUE(remember_recent_folder(file, games[0]).has_value());
    // The first save writes indented JSON with a trailing newline.
    EXPECT_EQ(read_bytes(file), "{\n  \"folders\": [\n    " + Json(games[0].string()).dump() + "\n  ]\n}\n");
    for (int i = 1; i < 7; ++i) {
        ASSERT_TRUE(remember_recent_folder(file, games[i]).has_value());
    }
    // Newest first, and only the five latest, so games 1 and 0 have dropped out.
    EXPECT_EQ(read_recent_folders(file), (std::vector<fs::path>{games[6], games[5], games[4], games[3], games[2]}));
    // Remembering games[4] again, spelled with a trailing separator, moves it to the front without
    // a duplicate and keeps the new spelling.
    ASSERT_TRUE(remember_recent_folder(file, games[4] / "").has_value());
    EXPECT_EQ(read_recent_folders(file), (std::vector<fs::path>{games[4] / "", games[6], games[5], games[3], games[2]}));
    fs::remove_all(games[6]);
    // games[6] is deleted and the file damaged; remembering then starts from an empty list, so
    // only games[1] remains.
    scratch.write("config/tunewright/recent-folders.json", "{\"folders\": [");
    ASSERT_TRUE(remember_recent_folder(file, games[1]).has_value());
    EXPECT_EQ(read_recent_folders(file), std::vector<fs::path>{games[1]});
    // Nothing is left beside it: the file was replaced whole.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);

    // A file that cannot be written says where and why.
    scratch.write("blocked", "");
    const auto refused = remember_recent_folder(scratch / "blocked/tunewright/recent-folders.json", games[1]);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), (scratch / "blocked/tunewright").string() + ": " +
                                   std::make_error_code(std::errc::not_a_directory).message());
}

// Started outside a game folder, the window may be given one: the folder the player chooses, or
// one chosen before. From then on the bridge searches as if the program had started there: the
// commands, the folders the page may save into and the content rules all follow.
class GameFolderChoice : public ::testing::Test {
protected:
    // Returns nothing while the reply is pending, as it is for a chooser still waiting on the
    // window.
    std::optional<std::string> send(std::string_view message) { return answer_now(bridge, keyed(message)); }
    std::string invoke(const std::string& command, const std::string& args = "{}") {
        return answer(bridge, keyed(R"({"op":"invoke","command":")" + command + R"(","args":)" + args + "}"));
    }

    TempDir scratch;
    const fs::path game = scratch.write("My Game/portable.txt", "").parent_path();
    const fs::path recent_file = scratch / "config/tunewright/recent-folders.json";
    // env names scratch/bin/tunewright and scratch/home, neither inside a game folder, while game
    // lies beside them.
    const Environment env{scratch / "bin/tunewright", scratch / "home"};
    RecordingWindow window;
    // Unlike the bridges above, this one is given a recent folders file, so its choices are
    // remembered there.
    Bridge bridge{env, window, "the-key", recent_file};
};

TEST_F(GameFolderChoice, AChosenGameFolderIsSearchedAsIfTheProgramHadStartedThere) {
    scratch.write("My Game/controls.json", "{}");
    scratch.write("My Game/quickforge/wizard.toml", "");
    // Before any choice, commands search from the program's folder and find no game.
    EXPECT_EQ(invoke("load_controls"),
              R"({"ok":false,"error":"Could not find \"portable.txt\" in the folder containing this program."})");
    EXPECT_EQ(send(R"({"op":"gameFolder.options"})"), R"({"ok":true,"value":{"canChoose":true,"recent":[],"refused":null}})");

    std::vector<std::string> replies;
    // Answered once the player has chosen, and once the content rules of the folder hold.
    const auto choose = [&](std::optional<fs::path> folder) {
        window.calls.clear();
        bridge.handle(keyed(R"({"op":"gameFolder.choose","title":"T"})"),
                      [&](const std::string& text) { replies.push_back(text); });
        EXPECT_TRUE(replies.empty());
        window.chosen(std::move(folder));
        EXPECT_EQ(replies.size(), 1u);
        const std::string last = replies.empty() ? "" : replies.back();
        replies.clear();
        return last;
    };
    // Cancelling answers null, and the window was only asked to open the chooser, with no recent
    // folders to offer.
    EXPECT_EQ(choose(std::nullopt), R"({"ok":true,"value":null})");
    EXPECT_EQ(window.calls, std::vector<std::string>{"choose:T"});
    EXPECT_TRUE(window.shortcuts.empty());
    const std::string message = Json((scratch / "home").string()).dump() +
                                " holds no \"portable.txt\", so it is not a game folder. Choose the folder the "
                                "game is installed in, the one that holds \"portable.txt\".";
    // A folder without portable.txt is refused with guidance, and nothing is remembered.
    EXPECT_EQ(choose(scratch / "home"), R"({"ok":false,"error":)" + Json(message).dump() + "}");
    EXPECT_FALSE(fs::exists(recent_file));

    // The content rules that cannot be made leave everything as it was.
    window.rules_refusal = "cannot compile the page's content rules: no room";
    EXPECT_EQ(choose(game), R"({"ok":false,"error":"cannot compile the page's content rules: no room"})");
    // The rules were asked for and refused; the game folder and the recent file stay unchanged, so
    // the rules are settled before anything is kept.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"choose:T", "limit"}));
    EXPECT_FALSE(bridge.access().game_folder.has_value());
    EXPECT_FALSE(fs::exists(recent_file));

    window.rules_refusal.reset();
    // On success the reply is the game folder, the second limit carries it with the canonical
    // wizard's folder, and it becomes the only recent folder.
    EXPECT_EQ(choose(game), R"({"ok":true,"value":)" + Json(game.string()).dump() + "}");
    ASSERT_EQ(window.limits.size(), 2u);
    EXPECT_EQ(window.limits.back().game_folder, game);
    EXPECT_EQ(window.limits.back().project_folder, fs::canonical(game / "quickforge"));
    EXPECT_EQ(bridge.access().game_folder, game);
    EXPECT_EQ(read_recent_folders(recent_file), std::vector<fs::path>{game});

    // Every command now finds it, and the page may save into it.
    EXPECT_EQ(invoke("bootstrap_runtime"),
              R"({"ok":false,"error":{"errors":[)" +
                  Json("Required file not found: " + (game / "quickforge/keybind_actions.json").string()).dump() + "]}}");
    EXPECT_EQ(invoke("reset_controls"),
              R"({"ok":false,"error":)" +
                  Json("Required file not found: " + (game / "quickforge/keybind_actions.json").string()).dump() + "}");
    // An empty write list into the chosen folder is admitted, so the save check follows the
    // choice.
    EXPECT_EQ(invoke("apply_outputs", R"({"outputRoot":)" + Json(game.string()).dump() + R"(,"ops":[]})"),
              R"({"ok":true,"value":null})");

    // The window keeps that folder for the rest of its run.
    const std::string kept = "the window already uses the game folder " + Json(game.string()).dump();
    // canChoose turns false, and recent is empty even though the file now names game: nothing is
    // offered once a folder is kept.
    EXPECT_EQ(send(R"({"op":"gameFolder.options"})"), R"({"ok":true,"value":{"canChoose":false,"recent":[],"refused":null}})");
    window.calls.clear();
    EXPECT_EQ(send(R"({"op":"gameFolder.choose","title":"T"})"), R"({"ok":false,"error":)" + Json(kept).dump() + "}");
    EXPECT_EQ(send(R"({"op":"gameFolder.use","folder":)" + Json(game.string()).dump() + "}"),
              R"({"ok":false,"error":)" + Json(kept).dump() + "}");
    // Neither refusal opened the chooser or touched the window.
    EXPECT_TRUE(window.calls.empty());
}

TEST_F(GameFolderChoice, OnlyAFolderChosenBeforeMayBeUsedAgainAndTheChooserOffersThemFirst) {
    const fs::path other = scratch.write("Other Game/portable.txt", "").parent_path();
    // other is remembered first and game second, so the list reads game, then other.
    ASSERT_TRUE(remember_recent_folder(recent_file, other).has_value());
    ASSERT_TRUE(remember_recent_folder(recent_file, game).has_value());
    EXPECT_EQ(send(R"({"op":"gameFolder.options"})"),
              R"({"ok":true,"value":{"canChoose":true,"recent":[)" + Json(game.string()).dump() + "," +
                  Json(other.string()).dump() + R"(],"refused":null}})");
    // choose stays pending, shown by nothing returned, and offers the recent folders as shortcuts
    // in the same order.
    EXPECT_EQ(send(R"({"op":"gameFolder.choose","title":"T"})"), std::nullopt);
    EXPECT_EQ(window.shortcuts, (std::vector<fs::path>{game, other}));

    const std::string elsewhere = scratch.write("Elsewhere/portable.txt", "").parent_path().string();
    // use accepts only a folder from the recent list, even when the folder holds portable.txt.
    EXPECT_EQ(send(R"({"op":"gameFolder.use","folder":)" + Json(elsewhere).dump() + "}"),
              R"({"ok":false,"error":)" + Json(Json(elsewhere).dump() + " is not among the game folders chosen before").dump() + "}");
    EXPECT_FALSE(bridge.access().game_folder.has_value());

    // A trailing separator still matches other; the reply and the kept folder use the listed
    // spelling, and other moves to the front.
    EXPECT_EQ(send(R"({"op":"gameFolder.use","folder":)" + Json(other.string() + "/").dump() + "}"),
              R"({"ok":true,"value":)" + Json(other.string()).dump() + "}");
    EXPECT_EQ(bridge.access().game_folder, other);
    EXPECT_EQ(read_recent_folders(recent_file), (std::vector<fs::path>{other, game}));
}

// A folder the program was given (the desktop entry's, from "Open With") is taken before the page
// loads as the chooser's answer is, or kept as the reason the page shows; a start inside a game
// folder leaves it unread.
TEST_F(GameFolderChoice, AFolderTheProgramWasGivenIsTakenAsTheChoosersAnswer) {
    const fs::path sub = scratch.write("My Game/mods/x.nrm", "").parent_path();
    const auto not_a_game = [](const fs::path& folder) {
        return Json(folder.string()).dump() +
               " holds no \"portable.txt\", so it is not a game folder. Choose the folder the game is installed "
               "in, the one that holds \"portable.txt\".";
    };
    struct Case {
        const char* name;
        fs::path given;
        std::optional<std::string> refusal;  // nothing: the window searches from the folder
    };
    // A folder inside a game folder is not searched upward here, unlike a start-up folder; its
    // refusal is kept and shown through refused.
    const Case cases[] = {
        {"a game folder", game, std::nullopt},
        {"a game folder named with a trailing separator", fs::path(game.string() + "/"), std::nullopt},
        {"a folder inside one", sub, not_a_game(sub)},
        {"a folder that is gone", scratch / "gone", not_a_game(scratch / "gone")},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Clears the recent file's folder so each case starts with nothing remembered.
        fs::remove_all(recent_file.parent_path());
        RecordingWindow fresh;
        Bridge given(env, fresh, "the-key", recent_file);
        // Called before any message, as it would be before the page loads.
        given.start_in(each.given);
        const std::string options = answer(given, keyed(R"({"op":"gameFolder.options"})"));
        const std::string bootstrap =
            answer(given, keyed(R"({"op":"invoke","command":"load_controls","args":{}})"));
        if (each.refusal) {
            EXPECT_FALSE(given.access().game_folder.has_value());
            EXPECT_EQ(options, R"({"ok":true,"value":{"canChoose":true,"recent":[],"refused":)" +
                                   Json(*each.refusal).dump() + "}}");
            EXPECT_EQ(bootstrap,
                      R"({"ok":false,"error":"Could not find \"portable.txt\" in the folder containing this program."})");
            EXPECT_FALSE(fs::exists(recent_file));
        } else {
            EXPECT_EQ(given.access().game_folder, game);
            EXPECT_EQ(options, R"({"ok":true,"value":{"canChoose":false,"recent":[],"refused":null}})");
            // The commands now search from game, so load_controls reports both files it needs
            // there, joined by a newline.
            EXPECT_EQ(bootstrap, R"({"ok":false,"error":)" +
                                     Json("Required file not found: " + (game / "controls.json").string() + "\n" +
                                          "Required file not found: " +
                                          (game / "quickforge/keybind_actions.json").string())
                                         .dump() +
                                     "}");
            EXPECT_EQ(read_recent_folders(recent_file), std::vector<fs::path>{game});
        }
        // Taken before the page loads: the first content rules are made from it, so none change.
        EXPECT_TRUE(fresh.calls.empty());
    }

    // Started inside another game folder, the window keeps that one and reads nothing given.
    const fs::path other = scratch.write("Other Game/portable.txt", "").parent_path();
    fs::remove_all(recent_file.parent_path());
    RecordingWindow inside_window;
    // Started inside other, start_in is ignored both for a gone folder and for a real game folder.
    Bridge inside(Environment{std::nullopt, other}, inside_window, "the-key", recent_file);
    inside.start_in(scratch / "gone");
    inside.start_in(game);
    EXPECT_EQ(inside.access().game_folder, other);
    EXPECT_EQ(answer(inside, keyed(R"({"op":"gameFolder.options"})")),
              R"({"ok":true,"value":{"canChoose":false,"recent":[],"refused":null}})");
    // Nothing given was remembered.
    EXPECT_FALSE(fs::exists(recent_file));
}

// Found at start-up, the game folder is the window's: nothing is offered and nothing is read.
TEST(GameFolderChoiceInAGameFolder, OffersNothing) {
    TempDir scratch;
    const fs::path game = scratch.write("game/portable.txt", "").parent_path();
    RecordingWindow window;
    // Starting in game/mods finds game above it, so the window is bound to it from the start.
    Bridge bridge(Environment{std::nullopt, game / "mods"}, window, "the-key", scratch / "recent.json");
    EXPECT_EQ(answer(bridge, keyed(R"({"op":"gameFolder.options"})")),
              R"({"ok":true,"value":{"canChoose":false,"recent":[],"refused":null}})");
    EXPECT_EQ(answer(bridge, keyed(R"({"op":"gameFolder.choose","title":"T"})")),
              R"({"ok":false,"error":)" +
                  Json("the window already uses the game folder " + Json(game.string()).dump()).dump() + "}");
    EXPECT_TRUE(window.calls.empty());
}

TEST(AppContext, OpensOnThePageAndAllowsAutomationOnlyWhenAsked) {
    const auto context = build_app_context(false);
    ASSERT_TRUE(context.has_value()) << context.error();
    // The start page is found through the same table as every other page and must be the built
    // index.html.
    const auto start = find_page(*context->pages, context->window.start_page);
    ASSERT_TRUE(start.has_value()) << context->window.start_page;
    EXPECT_EQ(start->content_type, "text/html");
    EXPECT_EQ(start->bytes, dist_file("index.html"));
    EXPECT_FALSE(context->automation_allowed);
    // Passing true allows automation; false leaves it off.
    const auto steered = build_app_context(true);
    ASSERT_TRUE(steered.has_value()) << steered.error();
    EXPECT_TRUE(steered->automation_allowed);
}

}  // namespace
}  // namespace tunewright::shell
