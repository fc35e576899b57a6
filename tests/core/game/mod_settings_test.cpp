/*
 * Tests the helpers that map a mod id to its settings file under mod_config, recognise such files
 * in a wizard's file text, route key paths under storage, and read a settings file. Reading
 * returns the parsed JSON document whatever its shape. It returns nothing when the file is missing
 * or cannot be read or parsed.
 */
#include "core/game/mod_settings.hpp"

#include <gtest/gtest.h>

#include <tuple>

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

// A wizard's file text is a mod's settings file when it names a file of mod_config ("\" read as
// "/"), and names a mod when that file is "<id>.json".
TEST(ModSettingsFile, WhichFileTextsNameOneAndItsMod) {
    struct Case {
        const char* file;
        bool settings;
        std::optional<std::string> id;
    };
    // The "mod_config/" prefix must match exactly, case included, with nothing before it. The id
    // is whatever lies between that prefix and a final ".json". Inner folders are kept, joined
    // with "/", and the stem must not be empty.
    const Case cases[] = {
        {"mod_config/kvtr_cheats.json", true, "kvtr_cheats"},
        {"mod_config\\kvtr_cheats.json", true, "kvtr_cheats"},
        {"mod_config\\a\\b.json", true, "a/b"},
        {"mod_config/a/b.json", true, "a/b"},
        {"mod_config/x.txt", true, std::nullopt},
        {"mod_config/kvtr_cheats.toml", true, std::nullopt},
        {"mod_config/.json", true, std::nullopt},
        {"mod_config/", true, std::nullopt},
        {"mod_config", false, std::nullopt},
        {"./mod_config/x.json", false, std::nullopt},
        {"MOD_CONFIG/x.json", false, std::nullopt},
        {"Mod_config/kvtr_cheats.json", false, std::nullopt},
        {"mods.json", false, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_mod_settings_file(c.file), c.settings) << c.file;
        EXPECT_EQ(mod_id_from_config_file(c.file), c.id) << c.file;
    }
    // The two helpers round-trip: the file made for an id gives the same id back.
    EXPECT_EQ(mod_id_from_config_file(mod_settings_file("kvtr_cheats")), "kvtr_cheats");
}

// A write's key path lands under `storage` whether or not it is written with it.
TEST(ModSettingsFile, KeyPathsLandUnderStorage) {
    // Each row holds the written path, the path in the file, and the path below storage. A
    // "storage." prefix is not doubled, but a bare "storage" has no dot, so it gets prefixed.
    // Empty text stays empty.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"fov", "storage.fov", "fov"},
        {"storage.fov", "storage.fov", "fov"},
        {"a.b", "storage.a.b", "a.b"},
        {"storage", "storage.storage", "storage"},
        {"storage.", "storage.", ""},
        {"", "", ""},
    };
    for (const auto& [written, in_file, below_storage] : cases) {
        EXPECT_EQ(settings_key_path(written), in_file) << written;
        EXPECT_EQ(storage_key_path(written), below_storage) << written;
    }
}

TEST(ModSettings, ReadingGivesTheDocumentOrNothing) {
    struct Case {
        const char* text;  // nullptr: no file
        std::optional<Json> document;
    };
    // Empty text, blank text, a truncated object and an invalid byte all give nothing, just as a
    // missing file does.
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
    // A folder at the file's path also reads as nothing, not as an error.
    fs::create_directories(game / "mod_config/m.json");
    EXPECT_EQ(read_mod_settings(game / "mod_config/m.json"), std::nullopt);
}

}  // namespace
}  // namespace tunewright
