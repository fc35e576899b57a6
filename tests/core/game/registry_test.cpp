/*
 * Checks the ten manifests built into the program through load_registry, and parse_manifest on
 * hand-made TOML: which defaults survive for each option type, which numeric limits are kept, how
 * the display name falls back, and which manifests are rejected outright. The tests on hand-made
 * text share kHeader, which holds the three required keys, through manifest_with.
 */
#include "core/game/registry.hpp"

#include <gtest/gtest.h>

namespace tunewright {
namespace {

TEST(Registry, HoldsTheTenPackModsWithTheirIdentity) {
    struct Expected {
        const char* id;
        const char* version;
        const char* display_name;
        std::size_t options;
    };
    // The option counts sum to 24+11+43+1+4+8+9+5+3+1 = 109, the total that the kind counts in
    // DefaultsKeepTheirKinds must add up to.
    const Expected mods[] = {
        {"kvtr_better_controls", "1.1.0", "QF Controls", 24},
        {"kvtr_better_first_person", "1.0.0", "QF Camera", 11},
        {"kvtr_better_hud", "1.0.0", "QF HUD", 43},
        {"kvtr_better_items", "1.1.5", "QF Inventory", 1},
        {"kvtr_better_progression", "1.3.7", "QF Progression", 4},
        {"kvtr_cheats", "1.1.0", "QF Cheats", 8},
        {"kvtr_graphics_tweaks", "1.3.12", "QF Graphics", 9},
        {"kvtr_more_sounds", "1.0.0", "QF Audio", 5},
        {"kvtr_first_person_default", "1.0.0", "First Person by Default", 3},
        {"kvtr_skip_startup", "1.2.0", "QF Startup", 1},
    };
    const Registry registry = load_registry();
    // Checked first, so that a missing or extra mod shows as a count mismatch and not only as
    // failures for each id.
    ASSERT_EQ(registry.size(), 10u);
    for (const Expected& mod : mods) {
        const ModManifest& manifest = registry.at(mod.id);
        EXPECT_EQ(manifest.id, mod.id);
        EXPECT_EQ(manifest.version, mod.version) << mod.id;
        EXPECT_EQ(manifest.display_name, mod.display_name) << mod.id;
        // Every built-in manifest asks for the same minimum recomp version.
        EXPECT_EQ(manifest.minimum_recomp_version, "0.0.3") << mod.id;
        EXPECT_EQ(manifest.defaults.size(), mod.options) << mod.id;
    }
}

TEST(Registry, DefaultsKeepTheirKinds) {
    const Registry registry = load_registry();
    std::size_t enums = 0, numbers = 0, strings = 0, floats = 0;
    for (const auto& [id, manifest] : registry) {
        for (const auto& [option, value] : manifest.defaults) {
            // Each default falls into one bucket. Enum is checked first, then number, and anything
            // else counts as text, so a default can never be counted twice.
            if (manifest.enum_options.contains(option)) {
                ++enums;
                EXPECT_TRUE(value.is_string()) << option;
            } else if (manifest.number_options.contains(option)) {
                ++numbers;
                EXPECT_TRUE(value.is_number()) << option;
                floats += value.is_number_float() ? 1 : 0;
            } else {
                ++strings;
                EXPECT_TRUE(value.is_string()) << option;
            }
        }
    }
    // 61 + 47 + 1 = 109, the sum of the option counts in HoldsTheTenPackModsWithTheirIdentity, so
    // every default is counted exactly once.
    EXPECT_EQ(enums, 61u);
    EXPECT_EQ(numbers, 47u);
    EXPECT_EQ(strings, 1u);
    EXPECT_EQ(floats, 4u);  // the two mouse sensitivities, gamma and the respawn delay

    const auto& controls = registry.at("kvtr_better_controls");
    EXPECT_EQ(controls.defaults.at("weapon_grouping"), "Quickforge");
    EXPECT_EQ(controls.enum_options.at("mouse_wheel_weapon_direction"),
              (std::vector<std::string>{"MWDOWN-PREV", "MWDOWN-NEXT"}));
    EXPECT_TRUE(controls.defaults.at("mouse_yaw_sensitivity").is_number_float());
    // Exact equality on a double holds because both sides come from the decimal text 0.22.
    EXPECT_EQ(controls.defaults.at("mouse_yaw_sensitivity").get<double>(), 0.22);
    const auto& graphics = registry.at("kvtr_graphics_tweaks");
    EXPECT_TRUE(graphics.defaults.at("gamma").is_number_float());
    EXPECT_EQ(graphics.defaults.at("gamma").get<double>(), 1.0);
    const auto& camera = registry.at("kvtr_better_first_person");
    // A whole-number default stays an unsigned integer and does not turn into a float.
    EXPECT_TRUE(camera.defaults.at("camera_fov").is_number_unsigned());
    EXPECT_EQ(camera.defaults.at("camera_fov").get<std::uint64_t>(), 80u);
    EXPECT_EQ(registry.at("kvtr_first_person_default").defaults.at("string_option"), "Lorem Ipsum");
    EXPECT_EQ(registry.at("kvtr_skip_startup").enum_options.at("startup_screens"),
              (std::vector<std::string>{"None", "Light", "Original"}));
}

// The three keys every manifest needs; each test appends only the part it varies.
constexpr const char* kHeader = R"(
[manifest]
id = "test_mod"
version = "2.0.0"
minimum_recomp_version = "0.0.3"
)";

// This uses EXPECT and not ASSERT, because gtest's fatal assertions work only in functions that
// return void. On failure an empty ModManifest comes back, so the caller's checks fail instead of
// the test aborting.
ModManifest manifest_with(const std::string& rest) {
    auto manifest = parse_manifest(std::string(kHeader) + rest);
    EXPECT_TRUE(manifest.has_value()) << rest;
    return manifest.value_or(ModManifest{});
}

TEST(ParseManifest, ConvertsDefaultsByOptionType) {
    // Defaults keep their TOML kind where the option type allows it. A default of the wrong kind
    // is dropped on its own, and the rest of the option and the manifest still load.
    const ModManifest m = manifest_with(R"(
display_name = "   "
config_options = [
  { id = "n_int", type = "Number", default = -3 },
  { id = "n_float", type = "Number", default = 25.0 },
  { id = "n_inf", type = "Number", default = inf },
  { id = "n_ninf", type = "Number", default = -inf },
  { id = "n_nan", type = "Number", default = nan },
  { id = "n_bool", type = "Number", default = true },
  { id = "n_text", type = "Number", default = "12" },
  { id = "n_date", type = "Number", default = 1979-05-27 },
  { id = "n_none", type = "Number" },
  { id = "e_empty", type = "Enum", options = [], default = "On" },
  { id = "e_num", type = "Enum", options = ["Off", "On"], default = 1 },
  { id = "s_num", type = "String", default = 5 },
  { id = "other", type = "Toggle", options = ["a"], default = "a" },
  { id = "dup", type = "String", default = "first" },
  { id = "dup", type = "String", default = "second" },
]
)");
    EXPECT_EQ(m.display_name, "test_mod");  // a blank name falls back to the id
    EXPECT_EQ(m.defaults.at("n_int"), json_integer(-3));
    EXPECT_TRUE(m.defaults.at("n_int").is_number_integer());
    EXPECT_TRUE(m.defaults.at("n_float").is_number_float());
    // Infinities and NaN, which JSON numbers cannot hold, become text.
    EXPECT_EQ(m.defaults.at("n_inf"), "inf");
    EXPECT_EQ(m.defaults.at("n_ninf"), "-inf");
    EXPECT_EQ(m.defaults.at("n_nan"), "NaN");
    // A Number option keeps a boolean or a text default as given, and a date becomes its text.
    EXPECT_EQ(m.defaults.at("n_bool"), true);
    EXPECT_EQ(m.defaults.at("n_text"), "12");
    EXPECT_EQ(m.defaults.at("n_date"), "1979-05-27");
    // With no default there is no entry in defaults, though the option is still known as a number.
    EXPECT_FALSE(m.defaults.contains("n_none"));
    EXPECT_TRUE(m.number_options.contains("n_none"));
    // An Enum with no options keeps its default but is not listed as an enum.
    EXPECT_EQ(m.defaults.at("e_empty"), "On");
    EXPECT_FALSE(m.enum_options.contains("e_empty"));
    // An Enum with a non-text default is listed but gets no default, and a String option with a
    // number default gets none either.
    EXPECT_FALSE(m.defaults.contains("e_num"));
    EXPECT_TRUE(m.enum_options.contains("e_num"));
    EXPECT_FALSE(m.defaults.contains("s_num"));
    // An unknown type such as "Toggle" registers nothing.
    EXPECT_FALSE(m.defaults.contains("other"));
    EXPECT_FALSE(m.enum_options.contains("other"));
    // For a repeated id, the later entry wins.
    EXPECT_EQ(m.defaults.at("dup"), "second");
}

// The limits only the pack checker reads: a limit of another type is left out, never the mod.
TEST(ParseManifest, KeepsTheLimitsOfNumberOptionsAndTheTextOptions) {
    // Limits are kept key by key. In "odd" the text min, the infinite max and the fractional
    // precision 1.5 are each dropped, which leaves all three empty, as in "open".
    const ModManifest m = manifest_with(R"(
config_options = [
  { id = "whole", type = "Number", min = 60, max = 120, precision = 0 },
  { id = "fine", type = "Number", min = 0.01, max = 2.0, precision = 2 },
  { id = "open", type = "Number" },
  { id = "odd", type = "Number", min = "low", max = inf, precision = 1.5 },
  { id = "name", type = "String" },
]
)");
    EXPECT_EQ(m.number_limits.at("whole").min, 60.0);
    EXPECT_EQ(m.number_limits.at("whole").max, 120.0);
    EXPECT_EQ(m.number_limits.at("whole").precision, 0);
    EXPECT_EQ(m.number_limits.at("fine").min, 0.01);
    EXPECT_EQ(m.number_limits.at("fine").precision, 2);
    for (const char* id : {"open", "odd"}) {
        const NumberLimits& limits = m.number_limits.at(id);
        // Each limit is optional, so this is false only when none of the three is set.
        EXPECT_FALSE(limits.min || limits.max || limits.precision) << id;
    }
    // Only String options land in string_options; Number options never do.
    EXPECT_EQ(m.string_options, (std::set<std::string>{"name"}));
    // Limits are read for the built-in manifests too.
    EXPECT_EQ(load_registry().at("kvtr_graphics_tweaks").number_limits.at("gamma").max, 2.0);
}

TEST(ParseManifest, KeepsAReadableNameUntrimmed) {
    // Spaces around a non-blank name are kept. Only a blank or missing name falls back to the id.
    EXPECT_EQ(manifest_with("display_name = \" QF Test \"").display_name, " QF Test ");
    EXPECT_EQ(manifest_with("").display_name, "test_mod");
    EXPECT_TRUE(manifest_with("").defaults.empty());
}

TEST(ParseManifest, UnreadableManifestsGiveNothing) {
    const char* broken[] = {
        "[manifest\nid = 1",                                                   // not TOML
        "[other]\nid = \"x\"",                                                 // no manifest
        "[manifest]\nversion = \"1\"\nminimum_recomp_version = \"0.0.3\"",      // no id
        "[manifest]\nid = \"x\"\nminimum_recomp_version = \"0.0.3\"",           // no version
        "[manifest]\nid = \"x\"\nversion = \"1\"",                              // no recomp version
        "[manifest]\nid = 5\nversion = \"1\"\nminimum_recomp_version = \"0\"",  // id not text
    };
    // Broken TOML, a missing [manifest] table, or a missing or non-text required key gives no
    // manifest at all.
    for (const char* text : broken) {
        EXPECT_FALSE(parse_manifest(text).has_value()) << text;
    }
    // A bad default drops only that default, but a wrong type in the manifest's structure rejects
    // the whole manifest.
    const char* ill_typed[] = {
        "display_name = 3",
        "config_options = \"none\"",
        "config_options = [ 5 ]",
        "config_options = [ { type = \"Enum\" } ]",
        "config_options = [ { id = \"a\", type = 1 } ]",
        "config_options = [ { id = \"a\", type = \"Enum\", options = \"On\" } ]",
        "config_options = [ { id = \"a\", type = \"Enum\", options = [\"On\", 2] } ]",
    };
    for (const char* rest : ill_typed) {
        EXPECT_FALSE(parse_manifest(std::string(kHeader) + rest).has_value()) << rest;
    }
}

}  // namespace
}  // namespace tunewright
