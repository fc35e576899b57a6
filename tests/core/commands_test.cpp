#include "core/commands.hpp"

#include <gtest/gtest.h>

#include "core/test_support.hpp"

namespace tunewright {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

TEST(Dispatcher, HandlesOnlyExactCommandNames) {
    const Dispatcher dispatcher(Environment{});
    for (const char* name : {"bootstrap_runtimes", "bootstrap_runtim", "Bootstrap_runtime",
                             "BOOTSTRAP_RUNTIME", " bootstrap_runtime", "", "unknown"}) {
        EXPECT_FALSE(dispatcher.dispatch(name, Json::object()).has_value()) << '"' << name << '"';
    }
    EXPECT_TRUE(dispatcher.dispatch("bootstrap_runtime", Json::object()).has_value());
}

TEST(Dispatcher, BootstrapFailsWithAnErrorReport) {
    TempDir empty;
    const Dispatcher dispatcher(Environment{std::nullopt, empty.path()});
    const auto reply = dispatcher.dispatch("bootstrap_runtime", Json::object());
    ASSERT_TRUE(reply.has_value());
    EXPECT_FALSE(reply->success);
    EXPECT_EQ(
        reply->json,
        R"({"errors":["Could not find \"portable.txt\" in the folder containing this program."]})");
}

TEST(Dispatcher, BootstrapIgnoresItsArguments) {
    TempDir game;
    game.write("portable.txt", "");
    game.write("controls.json", "{}");
    game.write("quickforge/keybind_actions.json", "{}");
    const Dispatcher dispatcher(Environment{std::nullopt, game.path()});
    for (const Json& args : {Json::object(), Json{{"outputRoot", 5}, {"extra", true}}, Json()}) {
        const auto reply = dispatcher.dispatch("bootstrap_runtime", args);
        ASSERT_TRUE(reply.has_value());
        EXPECT_TRUE(reply->success);
        EXPECT_EQ(reply->json, "{\"portable_root\":" + Json(game.path().string()).dump() +
                                   ",\"mod_config_drift\":{\"has_drift\":false,\"entries\":[],"
                                   "\"summary\":\"\"},\"version_note\":null}");
    }
}

TEST(Arguments, OutputRootIsAText) {
    const Json args = {{"outputRoot", "/games/quickforge"}, {"ops", Json::array()}};
    EXPECT_EQ(take_argument<fs::path>(args, "apply_outputs", "outputRoot").value(),
              fs::path("/games/quickforge"));

    struct Case {
        Json args;
        const char* message;
    };
    const Case cases[] = {
        {Json::object(),
         "invalid args `outputRoot` for command `apply_outputs`: command apply_outputs missing "
         "required key outputRoot"},
        {Json{{"outputRoot", 5}},
         "invalid args `outputRoot` for command `apply_outputs`: invalid type: integer `5`, "
         "expected a string"},
        {Json{{"outputRoot", nullptr}},
         "invalid args `outputRoot` for command `apply_outputs`: invalid type: null, expected a "
         "string"},
        {Json::array({"outputRoot"}),
         "invalid args `outputRoot` for command `apply_outputs`: command apply_outputs missing "
         "required key outputRoot"},
        // An empty text would be the working directory; a NUL would cut the path short.
        {Json{{"outputRoot", ""}},
         "invalid args `outputRoot` for command `apply_outputs`: invalid value: string \"\", "
         "expected a folder path"},
        {Json{{"outputRoot", std::string("/games\0/x", 9)}},
         "invalid args `outputRoot` for command `apply_outputs`: invalid value: string "
         "\"/games\\u0000/x\", expected a folder path"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(take_argument<fs::path>(c.args, "apply_outputs", "outputRoot").error(), c.message)
            << c.args.dump();
    }
}

TEST(Arguments, OpsIsAListOfWriteOps) {
    const Json args = Json::parse(R"({"ops": [
        {"file": "mods.json", "path": "enabled_mods", "add": ["kvtr_cheats"], "value": null},
        {"file": "mod_config/kvtr_better_hud.json", "path": "hud_scale", "value": "Expanded",
         "type": "string", "comment": "unknown keys are ignored"}]})");
    const auto ops = take_argument<std::vector<WriteOp>>(args, "apply_outputs", "ops");
    ASSERT_TRUE(ops.has_value()) << ops.error();
    ASSERT_EQ(ops->size(), 2u);
    EXPECT_EQ((*ops)[0], (WriteOp{.file = "mods.json",
                                  .path = "enabled_mods",
                                  .add = std::vector<std::string>{"kvtr_cheats"}}));
    EXPECT_EQ((*ops)[1].value, "Expanded");
    EXPECT_TRUE(
        take_argument<std::vector<WriteOp>>(Json{{"ops", Json::array()}}, "apply_outputs", "ops")
            ->empty());

    struct Case {
        const char* args;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"outputRoot": "/g"})", "command apply_outputs missing required key ops"},
        {R"({"ops": {}})", "invalid type: map, expected a sequence"},
        {R"({"ops": [{"path": "a"}]})", "missing field `file`"},
        {R"({"ops": [{"file": "a.json", "add": [1]}]})",
         "invalid type: integer `1`, expected a string"},
        {R"({"ops": ["a.json"]})", "invalid type: string \"a.json\", expected struct WriteOp"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(take_argument<std::vector<WriteOp>>(Json::parse(c.args), "apply_outputs", "ops")
                      .error(),
                  std::string("invalid args `ops` for command `apply_outputs`: ") + c.reason)
            << c.args;
    }
}

TEST(Arguments, BindingsMapDecimalSlotsToScancodes) {
    const auto bindings = take_argument<SlotBindings>(
        Json::parse(R"({"bindings": {"1": 20, "+2": 0, "100": 4294967295, "007": 9}})"),
        "save_keybinds", "bindings");
    ASSERT_TRUE(bindings.has_value()) << bindings.error();
    EXPECT_EQ(*bindings, (SlotBindings{{1, 20}, {2, 0}, {7, 9}, {100, 4294967295u}}));

    struct Case {
        const char* args;
        const char* reason;
    };
    const Case cases[] = {
        {R"({})", "command save_keybinds missing required key bindings"},
        {R"({"bindings": []})", "invalid type: sequence, expected a map"},
        {R"({"bindings": {"x": 1}})",
         "invalid value: string \"x\", expected a slot number written in decimal"},
        {R"({"bindings": {"-1": 1}})",
         "invalid value: string \"-1\", expected a slot number written in decimal"},
        {R"({"bindings": {"4294967296": 1}})",
         "invalid value: string \"4294967296\", expected a slot number written in decimal"},
        {R"({"bindings": {"1": -1}})", "invalid value: integer `-1`, expected u32"},
        {R"({"bindings": {"1": 1.5}})", "invalid type: floating point `1.5`, expected u32"},
        {R"({"bindings": {"1": 4294967296}})", "invalid value: integer `4294967296`, expected u32"},
        {R"({"bindings": {"1": "4"}})", "invalid type: string \"4\", expected u32"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(take_argument<SlotBindings>(Json::parse(c.args), "save_keybinds", "bindings").error(),
                  std::string("invalid args `bindings` for command `save_keybinds`: ") + c.reason)
            << c.args;
    }
}

}  // namespace
}  // namespace tunewright
