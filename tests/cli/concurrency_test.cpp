// Two writers at once in one game folder, as two windows or a window and a pack author's script
// would: the companion started twice at the same moment, a few dozen rounds of each pair. Every
// reply must match the files, no backup set may be lost to the other writer's pruning, and every
// complete set must restore byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "cli/cli_runner.hpp"
#include "core/base/json.hpp"
#include "core/base/json_reader.hpp"
#include "core/test_support.hpp"

namespace tunewright {
namespace {

namespace fs = std::filesystem;
using testing::CliResult;
using testing::read_bytes;
using testing::run_cli;
using testing::copy_demo;
using testing::TempDir;

constexpr int kRounds = 24;

struct Call {
    std::string command;
    std::string args;
};

// Runs both at once and answers their replies in the same order.
std::pair<CliResult, CliResult> at_once(const fs::path& game, const Call& a, const Call& b) {
    CliResult first, second;
    std::thread one([&] { first = run_cli(game, a.command, a.args); });
    std::thread two([&] { second = run_cli(game, b.command, b.args); });
    one.join();
    two.join();
    return {first, second};
}

Json sets_of(const fs::path& game) {
    return parse_json(run_cli(game, "list_backups").out).value_or(Json::array());
}

Call apply_aspect(const fs::path& game, const std::string& value) {
    const Json args = {{"outputRoot", game.string()},
                       {"ops", Json::array({{{"file", "graphics.json"},
                                             {"path", "display.aspect_ratio"},
                                             {"value", value}}})}};
    return {"apply_outputs", args.dump()};
}

std::string aspect(const fs::path& file) {
    const auto document = parse_json(read_bytes(file));
    return document ? document->at("display").at("aspect_ratio").get<std::string>() : "unreadable";
}

// The kept copy of a file in a set, by the list_backups reply and the set's manifest.
std::optional<std::string> kept_copy(const fs::path& game, const Json& set, const std::string& path) {
    const fs::path folder = game / "quickforge/backups" / set.at("id").get<std::string>();
    const auto manifest = parse_json(read_bytes(folder / "manifest.json"));
    for (const Json& file : manifest->at("files")) {
        if (file.at("path") == path && file.at("existed") == true) {
            return read_bytes(folder / file.at("copy").get<std::string>());
        }
    }
    return std::nullopt;
}

// A reply is either success or the lock's refusal; the latter changes nothing and makes no set.
bool succeeded(const CliResult& reply) {
    if (reply.status == 0 && reply.out == "null\n") return true;
    EXPECT_EQ(reply.out,
              "\"Another save is running in this game folder; try again when it has finished.\"\n");
    return false;
}

// Every complete set restores byte for byte: on a copy of the game folder each file of the set
// is afterwards its kept copy, or gone when it did not exist.
void every_complete_set_restores(const fs::path& game) {
    for (const Json& set : sets_of(game)) {
        if (set.at("outcome") != "complete") continue;
        SCOPED_TRACE(set.at("id").get<std::string>());
        TempDir copy;
        fs::copy(game, copy / "game", fs::copy_options::recursive);
        const fs::path other = copy / "game";
        const auto restored = run_cli(other, "restore_backup", Json{{"id", set.at("id")}}.dump());
        ASSERT_EQ(restored.status, 0) << restored.out;
        for (const Json& file : set.at("files")) {
            const std::string path = file.at("path").get<std::string>();
            const auto kept = kept_copy(game, set, path);  // the copy's own may be pruned now
            if (kept) {
                EXPECT_EQ(read_bytes(other / path), *kept) << path;
            } else {
                EXPECT_FALSE(fs::exists(other / path)) << path;
            }
        }
    }
}

TEST(TwoWriters, TwoWizardSavesNeverContradictTheirReplies) {
    TempDir scratch;
    const fs::path game = scratch / "game";
    copy_demo(game);
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string a = "A" + std::to_string(round), b = "B" + std::to_string(round);
        const std::string before = aspect(game / "graphics.json");
        const std::size_t sets_before = sets_of(game).size();
        const auto [first, second] = at_once(game, apply_aspect(game, a), apply_aspect(game, b));
        const bool one = succeeded(first), two = succeeded(second);
        const std::string now = aspect(game / "graphics.json");
        const Json sets = sets_of(game);
        EXPECT_EQ(sets.size(), std::min<std::size_t>(20, sets_before + one + two));
        if (one && two) {
            // The later save's set kept what the earlier one wrote.
            ASSERT_TRUE(now == a || now == b) << now;
            const auto kept = kept_copy(game, sets.at(0), "graphics.json");
            ASSERT_TRUE(kept.has_value());
            const auto document = parse_json(*kept);
            EXPECT_EQ(document->at("display").at("aspect_ratio"), now == a ? b : a);
        } else {
            EXPECT_EQ(now, one ? a : two ? b : before);
        }
        for (const Json& set : sets) EXPECT_EQ(set.at("outcome"), "complete");
    }
    every_complete_set_restores(game);
}

TEST(TwoWriters, AWizardSaveAndAKeySaveKeepEachOthersSets) {
    TempDir scratch;
    const fs::path game = scratch / "game";
    copy_demo(game);
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string a = "A" + std::to_string(round);
        const int key = 4 + round % 20;  // a..t, never a reserved key
        const Call keys{"save_keybinds", Json{{"bindings", {{"1", key}}}}.dump()};
        const auto [first, second] = at_once(game, apply_aspect(game, a), keys);
        if (succeeded(first)) {
            EXPECT_EQ(aspect(game / "graphics.json"), a);
        }
        if (succeeded(second)) {
            const auto saved = parse_json(read_bytes(game / "quickforge/keybinds.json"));
            EXPECT_EQ(saved->at("bindings").at("1"), key);
        }
        // Every set listed is whole: its copies are there as its manifest says.
        for (const Json& set : sets_of(game)) {
            EXPECT_EQ(set.at("outcome"), "complete");
            for (const Json& file : set.at("files")) {
                if (file.at("existed") == true) {
                    EXPECT_TRUE(kept_copy(game, set, file.at("path").get<std::string>()))
                        << set.at("id") << " lost " << file.at("path");
                }
            }
        }
    }
    every_complete_set_restores(game);
}

TEST(TwoWriters, ARestoreAndAWizardSaveAtOnceEndAsTheLastOneSays) {
    TempDir scratch;
    const fs::path game = scratch / "game";
    copy_demo(game);
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // A save to undo, made first: its undo puts back what was there before it.
        const std::string previous = aspect(game / "graphics.json");
        ASSERT_EQ(run_cli(game, "apply_outputs", apply_aspect(game, "S").args).status, 0);
        const Json undo = {{"id", sets_of(game).at(0).at("id")}};
        const std::string a = "A" + std::to_string(round);
        const auto [first, second] =
            at_once(game, {"restore_backup", undo.dump()}, apply_aspect(game, a));
        const bool restored = succeeded(first), applied = succeeded(second);
        const std::string now = aspect(game / "graphics.json");
        const Json newest = sets_of(game).at(0);
        if (restored && applied) {
            // Whichever ran last decides, and its set is the newest.
            EXPECT_EQ(now, newest.at("command") == "apply_outputs" ? a : previous);
        } else if (restored) {
            EXPECT_EQ(now, previous);
        } else if (applied) {
            EXPECT_EQ(now, a);
        }
    }
    every_complete_set_restores(game);
}

}  // namespace
}  // namespace tunewright
