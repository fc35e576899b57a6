#include "core/game/mod_settings.hpp"

#include <gtest/gtest.h>

#include "core/test_support.hpp"

namespace tunewright {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

TEST(ModSettings, LieInModConfigUnderTheGameFolder) {
    EXPECT_EQ(mod_settings_file("kvtr_cheats"), "mod_config/kvtr_cheats.json");
    EXPECT_EQ(mod_settings_path("/games/g", "kvtr_cheats"),
              fs::path("/games/g/mod_config/kvtr_cheats.json"));
}

TEST(ModConfigEntry, IsThePartAfterTheFolderWithBackslashesAsSlashes) {
    struct Case {
        const char* file;
        std::optional<std::string> entry;
    };
    const Case cases[] = {
        {"mod_config/kvtr_cheats.json", "kvtr_cheats.json"},
        {"mod_config\\kvtr_cheats.json", "kvtr_cheats.json"},
        {"mod_config\\a\\b.json", "a/b.json"},
        {"mod_config/x.txt", "x.txt"},
        {"mod_config/", ""},
        {"mod_config", std::nullopt},
        {"./mod_config/x.json", std::nullopt},
        {"MOD_CONFIG/x.json", std::nullopt},
        {"mods.json", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mod_config_entry(c.file), c.entry) << c.file;
    }
}

TEST(ModSettings, ReadingGivesTheDocumentOrNothing) {
    struct Case {
        const char* text;  // nullptr: no file
        std::optional<Json> document;
    };
    const Case cases[] = {
        {nullptr, std::nullopt},
        {R"({"mod_id": "m", "storage": {"a": 1}})", Json{{"mod_id", "m"}, {"storage", {{"a", 1}}}}},
        {"[1, 2]", Json::array({1, 2})},  // what the document is, is the caller's to judge
        {"", std::nullopt},
        {" \n ", std::nullopt},
        {R"({"storage": {})", std::nullopt},
        {"{\"a\": \"\xFF\"}", std::nullopt},
    };
    for (const Case& c : cases) {
        TempDir game;
        if (c.text != nullptr) {
            game.write("mod_config/m.json", c.text);
        }
        EXPECT_EQ(read_mod_settings(game / "mod_config/m.json"), c.document)
            << (c.text ? c.text : "no file");
    }
    TempDir game;
    fs::create_directories(game / "mod_config/m.json");
    EXPECT_EQ(read_mod_settings(game / "mod_config/m.json"), std::nullopt);
}

}  // namespace
}  // namespace tunewright
