/*
 * Tests the two views of a mod registry, a JSON list and a Markdown reference page, for a one-mod
 * registry parsed from kManifest and for the built-in registry. kManifest holds one option of each
 * kind plus one with neither a default nor limits, so the fallbacks show. A missing name becomes
 * the id, and a missing value becomes null in JSON or an empty cell in Markdown.
 */
#include "core/game/mod_options.hpp"

#include <gtest/gtest.h>

namespace tunewright {
namespace {

// A failed parse is recorded by EXPECT_TRUE and yields an empty registry, so the comparison fails
// instead of the test dereferencing an empty result.
Registry one_mod(std::string_view manifest_text) {
    const auto manifest = parse_manifest(manifest_text);
    EXPECT_TRUE(manifest.has_value());
    return manifest ? Registry{{manifest->id, *manifest}} : Registry{};
}

constexpr std::string_view kManifest = R"(
[manifest]
id = "kvtr_sample"
version = "1.2.0"
display_name = "QF Sample"
minimum_recomp_version = "0.0.3"

[[manifest.config_options]]
id = "style"
name = "Style | Layout"
type = "Enum"
options = ["Off", "On"]
default = "On"

[[manifest.config_options]]
id = "scale"
name = "Scale"
type = "Number"
min = 50
max = 150.5
step = 0.5
precision = 1
default = 100

[[manifest.config_options]]
id = "greeting"
type = "String"
default = "Hello"

[[manifest.config_options]]
id = "unset"
name = "No default"
type = "Number"
)";

TEST(ModOptions, ListsEveryOptionAsTheManifestGivesIt) {
    // Keys come in a fixed order, and the manifest's precision is not part of the listing. Numbers
    // keep their written forms, so 100 stays whole and 150.5 stays fractional.
    EXPECT_EQ(to_compact(mod_options_json(one_mod(kManifest))),
              R"([{"id":"kvtr_sample","name":"QF Sample","version":"1.2.0","options":[)"
              R"({"id":"style","name":"Style | Layout","kind":"Enum","choices":["Off","On"],"minimum":null,"maximum":null,"step":null,"default":"On"},)"
              R"({"id":"scale","name":"Scale","kind":"Number","choices":null,"minimum":50,"maximum":150.5,"step":0.5,"default":100},)"
              R"({"id":"greeting","name":"greeting","kind":"String","choices":null,"minimum":null,"maximum":null,"step":null,"default":"Hello"},)"
              R"({"id":"unset","name":"No default","kind":"Number","choices":null,"minimum":null,"maximum":null,"step":null,"default":null}]}])");
}

TEST(ModOptions, TheReferencePageHasARowPerOption) {
    const std::string page = mod_options_markdown(one_mod(kManifest));
    // In the table, a "|" inside a name is escaped, values sit in backticks and choices are joined
    // with ", ". This section is the last text on the page.
    const std::string section =
        "\n## QF Sample (`kvtr_sample`)\n\nVersion 1.2.0.\n\n"
        "| Option | Name | Kind | Choices | Minimum | Maximum | Step | Default |\n"
        "| --- | --- | --- | --- | --- | --- | --- | --- |\n"
        "| `style` | Style \\| Layout | Enum | `Off`, `On` |  |  |  | `On` |\n"
        "| `scale` | Scale | Number |  | `50` | `150.5` | `0.5` | `100` |\n"
        "| `greeting` | greeting | String |  |  |  |  | `Hello` |\n"
        "| `unset` | No default | Number |  |  |  |  |  |\n";
    ASSERT_TRUE(page.ends_with(section)) << page;
    EXPECT_TRUE(page.starts_with("# The pack's mods and their options\n")) << page;
}

TEST(ModOptions, EveryBuiltInModIsListed) {
    const Registry registry = load_registry();
    const OrderedJson mods = mod_options_json(registry);
    // Each mod in the registry gets one entry, and each entry gets one row per declared option, so
    // nothing is filtered out.
    ASSERT_EQ(mods.size(), registry.size());
    for (const OrderedJson& mod : mods) {
        const ModManifest& manifest = registry.at(mod.at("id").get<std::string>());
        EXPECT_EQ(mod.at("options").size(), manifest.declared_options.size()) << mod.at("id");
    }
}

}  // namespace
}  // namespace tunewright
