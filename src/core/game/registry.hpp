#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/json.hpp"

namespace tunewright {

// What a Number option's manifest says about the values the mod takes. Only the wizard checker
// reads these; the settings the program writes do not depend on them.
struct NumberLimits {
    std::optional<double> min;
    std::optional<double> max;
    std::optional<std::int64_t> precision;  // digits after the point; 0 takes whole numbers only
};

// One option as its manifest declares it, for the authors' reference of the mods' options.
// Numbers are kept as written (an integer stays an integer); absent keys stay absent.
struct ManifestOption {
    std::string id;
    std::string name;  // the id when the manifest gives none
    std::string kind;  // the manifest's type: "Enum", "Number", "String", ...
    std::vector<std::string> choices;  // an Enum's values, in order
    std::optional<Json> minimum;
    std::optional<Json> maximum;
    std::optional<Json> step;
    std::optional<Json> default_value;  // as the settings file receives it
    std::optional<std::int64_t> precision;  // a Number's digits after the point, as shown
    bool percent = false;                   // a Number shown as a percentage

    bool operator==(const ManifestOption&) const = default;
};

// One mod of the pack as its built-in mod.toml describes it.
struct ModManifest {
    std::string id;
    std::string display_name;
    std::string version;
    std::string minimum_recomp_version;
    std::map<std::string, std::vector<std::string>> enum_options;  // Enum options with values
    std::set<std::string> number_options;
    std::map<std::string, NumberLimits> number_limits;  // every Number option
    std::set<std::string> string_options;
    std::map<std::string, Json> defaults;  // every option whose default could be converted
    std::set<std::string> declared_options;  // every option id, whatever its type
    std::vector<ManifestOption> options;      // every option, in the manifest's order
};

// Mod id to manifest. Users that show names sort them themselves.
using Registry = std::map<std::string, ModManifest>;

// Reads one mod.toml text; nothing when it is not valid TOML, lacks a required key or holds a
// key of the wrong type.
std::optional<ModManifest> parse_manifest(std::string_view text);

// The option of this id the manifest declares, or null.
const ManifestOption* find_option(const ModManifest& manifest, std::string_view id);

// The registry built afresh from the built-in manifests; unreadable ones are left out silently.
Registry load_registry();

// How many times this process has built the registry. Parsing the manifests is most of what the
// lighter commands cost, so a command builds it once at most and passes it on.
std::size_t registry_loads();

}  // namespace tunewright
