/*
 * Checks Dispatcher, which takes a command name and JSON arguments. It gives back no reply for a
 * name it does not know, and otherwise a reply with a success flag and JSON text. The tests cover
 * exact name matching, bootstrap_runtime in a folder marked by portable.txt, and the files written
 * by apply_outputs and save_keybinds. They also check the single error text for bad arguments,
 * which names the argument, the command and the place inside the argument. Arguments built as
 * Json, and the same arguments sent as text through parse_json_arguments, must give the same
 * reply.
 */
#include "core/commands.hpp"

#include <gtest/gtest.h>

#include <utility>

#include "core/base/json_reader.hpp"

#include "core/test_support.hpp"

namespace tunewright {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::TempDir;

TEST(Dispatcher, HandlesOnlyExactCommandNames) {
    const Dispatcher dispatcher(Environment{});
    // Near misses by one letter, by case, by a leading space, and the empty name all give no reply
    // at all, which differs from a command that runs and fails.
    for (const char* name : {"bootstrap_runtimes", "bootstrap_runtim", "Bootstrap_runtime",
                             "BOOTSTRAP_RUNTIME", " bootstrap_runtime", "", "unknown"}) {
        EXPECT_FALSE(dispatcher.dispatch(name, Json::object()).has_value()) << '"' << name << '"';
    }
    // A known name gets a reply even with an empty environment.
    EXPECT_TRUE(dispatcher.dispatch("bootstrap_runtime", Json::object()).has_value());
}

TEST(Dispatcher, BootstrapFailsWithAnErrorReport) {
    TempDir empty;
    const Dispatcher dispatcher(Environment{std::nullopt, empty.path()});
    const auto reply = dispatcher.dispatch("bootstrap_runtime", Json::object());
    ASSERT_TRUE(reply.has_value());
    EXPECT_FALSE(reply->success);
    // The reply of a failed bootstrap holds only the list of errors.
    EXPECT_EQ(
        reply->json,
        R"({"errors":["Could not find \"portable.txt\" in the folder containing this program."]})");
}

TEST(Dispatcher, BootstrapIgnoresItsArguments) {
    TempDir game;
    // These three files are all the folder holds, and bootstrap succeeds with them.
    game.write("portable.txt", "");
    game.write("controls.json", "{}");
    game.write("quickforge/keybind_actions.json", "{}");
    const Dispatcher dispatcher(Environment{std::nullopt, game.path()});
    // An empty object, an object of unrelated keys with odd types, and a null Json all give the
    // same reply.
    for (const Json& args : {Json::object(), Json{{"outputRoot", 5}, {"extra", true}}, Json()}) {
        const auto reply = dispatcher.dispatch("bootstrap_runtime", args);
        ASSERT_TRUE(reply.has_value());
        EXPECT_TRUE(reply->success);
        // The folder path goes through Json::dump so that quotes or backslashes in the temporary
        // path are escaped just as the reply writes them.
        EXPECT_EQ(reply->json, "{\"portable_root\":" + Json(game.path().string()).dump() +
                                   ",\"mod_config_drift\":{\"has_drift\":false,\"entries\":[],"
                                   "\"summary\":\"\"},\"version_note\":null}");
    }
}

TEST(Arguments, ApplyOutputsTakesAFolderAndWriteOps) {
    TempDir game;
    // The ops carry keys that are not read, and the second op has a null value beside its add
    // list; neither stops the writes.
    const Json args = {{"outputRoot", game.path().string()},
                       {"ops", Json::parse(R"([
        {"file": "a.json", "path": "k", "value": "on", "type": "bool",
         "comment": "unknown keys are ignored"},
        {"file": "b.json", "path": "list", "add": ["x"], "value": null}])")}};
    const auto reply = Dispatcher(Environment{}).dispatch("apply_outputs", args);
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(reply->success);
    // A command that succeeds with nothing to report replies with the JSON text null.
    EXPECT_EQ(reply->json, "null");
    // The text "on" with type bool is written as true, and files get two-space indents and no
    // final newline.
    EXPECT_EQ(read_bytes(game / "a.json"), "{\n  \"k\": true\n}");
    EXPECT_EQ(read_bytes(game / "b.json"), "{\n  \"list\": [\n    \"x\"\n  ]\n}");
}

TEST(Arguments, SaveKeybindsTakesSlotsWrittenInDecimal) {
    TempDir game;
    game.write("portable.txt", "");
    game.write("controls.json", "{}");
    game.write("quickforge/keybind_actions.json",
               R"({"version": 1, "actions": [], "blacklist": []})");
    const auto reply = Dispatcher(Environment{std::nullopt, game.path()})
                           .dispatch("save_keybinds", Json::parse(R"({"bindings":
                               {"1": 20, "+2": 0, "100": 4294967295, "007": 9}})"));
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(reply->success);
    EXPECT_EQ(reply->json, "null");
    // Slots are written back in plain decimal and sorted as text: "+2" becomes "2", "007" becomes
    // "7", and "100" comes before "2".
    EXPECT_EQ(read_bytes(game / "quickforge/keybinds.json"),
              "{\n  \"version\": 1,\n  \"bindings\": {\n    \"1\": 20,\n    \"100\": 4294967295,\n"
              "    \"2\": 0,\n    \"7\": 9\n  }\n}");
}

// Arguments are checked before anything is searched or written, so no game folder is needed.
TEST(Arguments, AFaultIsOneTextNamingTheArgumentTheCommandAndThePlace) {
    struct Case {
        const char* command;
        Json args;
        std::string message;
    };
    const std::string output_root = "invalid args `outputRoot` for command `apply_outputs`: ";
    const std::string ops = "invalid args `ops` for command `apply_outputs`: ";
    const std::string bindings = "invalid args `bindings` for command `save_keybinds`: ";
    // An array in place of the argument object is reported as the required key being missing.
    // Faults inside an argument carry a path such as ops[3], ops[0].add[1] or bindings.5. Only the
    // first op that lacks file is named, after three good ones. A bad key is reported against the
    // whole map, while a bad value is reported under its slot key exactly as written, "+07"
    // included.
    const Case cases[] = {
        {"apply_outputs", Json::object(),
         output_root + "command apply_outputs missing required key outputRoot"},
        {"apply_outputs", Json::array({"outputRoot"}),
         output_root + "command apply_outputs missing required key outputRoot"},
        {"apply_outputs", Json{{"outputRoot", 5}},
         output_root + "invalid type: integer `5`, expected a string"},
        {"apply_outputs", Json{{"outputRoot", nullptr}},
         output_root + "invalid type: null, expected a string"},
        // An empty text would be the working directory; a NUL would cut the path short.
        {"apply_outputs", Json{{"outputRoot", ""}},
         output_root + "invalid value: string \"\", expected a folder path"},
        {"apply_outputs", Json{{"outputRoot", std::string("/games\0/x", 9)}},
         output_root + "invalid value: string \"/games\\u0000/x\", expected a folder path"},
        {"apply_outputs", Json{{"outputRoot", "/g"}},
         ops + "command apply_outputs missing required key ops"},
        {"apply_outputs", Json{{"outputRoot", "/g"}, {"ops", Json::object()}},
         ops + "invalid type: map, expected a sequence"},
        {"apply_outputs", Json::parse(R"({"outputRoot": "/g", "ops": [{"path": "a"}]})"),
         ops + "ops[0]: missing field `file`"},
        {"apply_outputs", Json::parse(R"({"outputRoot": "/g", "ops": [
            {"file": "a"}, {"file": "b"}, {"file": "c"}, {"path": "d"}]})"),
         ops + "ops[3]: missing field `file`"},
        {"apply_outputs",
         Json::parse(R"({"outputRoot": "/g", "ops": [{"file": "a.json", "add": ["x", 5]}]})"),
         ops + "ops[0].add[1]: invalid type: integer `5`, expected a string"},
        {"apply_outputs",
         Json::parse(R"({"outputRoot": "/g", "ops": [{"file": "a.json"}, {"file": null}]})"),
         ops + "ops[1].file: invalid type: null, expected a string"},
        {"apply_outputs", Json::parse(R"({"outputRoot": "/g", "ops": ["a.json"]})"),
         ops + "ops[0]: invalid type: string \"a.json\", expected struct WriteOp"},
        {"save_keybinds", Json::object(),
         bindings + "command save_keybinds missing required key bindings"},
        {"save_keybinds", Json{{"bindings", Json::array()}},
         bindings + "invalid type: sequence, expected a map"},
        // A key that is no slot is the map's fault; a value that is no scancode is the slot's.
        {"save_keybinds", Json{{"bindings", {{"x", 1}}}},
         bindings + "invalid key: string \"x\", expected a slot number written in decimal"},
        {"save_keybinds", Json{{"bindings", {{"-1", 1}}}},
         bindings + "invalid key: string \"-1\", expected a slot number written in decimal"},
        {"save_keybinds", Json{{"bindings", {{"4294967296", 1}}}},
         bindings +
             "invalid key: string \"4294967296\", expected a slot number written in decimal"},
        {"save_keybinds", Json{{"bindings", {{"1", 2}, {"5", -1}}}},
         bindings + "bindings.5: invalid value: integer `-1`, expected u32"},
        {"save_keybinds", Json{{"bindings", {{"1", 1.5}}}},
         bindings + "bindings.1: invalid type: floating point `1.5`, expected u32"},
        {"save_keybinds", Json{{"bindings", {{"1", 4294967296}}}},
         bindings + "bindings.1: invalid value: integer `4294967296`, expected u32"},
        {"save_keybinds", Json{{"bindings", {{"+07", "4"}}}},
         bindings + "bindings.+07: invalid type: string \"4\", expected u32"},
    };
    const Dispatcher dispatcher(Environment{});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.dump());
        const auto reply = dispatcher.dispatch(c.command, c.args);
        ASSERT_TRUE(reply.has_value());
        EXPECT_FALSE(reply->success);
        // The reply text is the message encoded as a JSON string.
        EXPECT_EQ(reply->json, Json(c.message).dump());
        // The same arguments as a text, as the command-line companion reads them.
        const auto from_text = dispatcher.dispatch(c.command, parse_json_arguments(c.args.dump()).value());
        ASSERT_TRUE(from_text.has_value());
        EXPECT_EQ(from_text->json, reply->json);
    }
}

// Arguments read from a text are read as the document the text gives: of a key given twice the
// later counts, and of two faults the one under the key first in byte order is named, whatever
// the order of the text.
TEST(Arguments, FromATextTheyReadAsTheDocumentItGives) {
    const std::string ops = "invalid args `ops` for command `apply_outputs`: ";
    // In the first text, ops is given twice; the later array is read, and its element lacks file.
    // In the second, file comes before path in byte order, so the fault under file is named even
    // though path's comes first in the text.
    const std::pair<const char*, std::string> cases[] = {
        {R"({"ops": [{"file": "a.json"}], "outputRoot": "/g", "ops": [{"path": "d"}]})",
         ops + "ops[0]: missing field `file`"},
        {R"({"outputRoot": "/g", "ops": [{"path": 7, "file": 5}]})",
         ops + "ops[0].file: invalid type: integer `5`, expected a string"},
    };
    const Dispatcher dispatcher(Environment{});
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        const auto reply = dispatcher.dispatch("apply_outputs", parse_json_arguments(text).value());
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->json, Json(message).dump());
        // Json::parse of the same text must agree with parse_json_arguments on both texts.
        EXPECT_EQ(dispatcher.dispatch("apply_outputs", Json::parse(text))->json, reply->json);
    }
}

}  // namespace
}  // namespace tunewright
