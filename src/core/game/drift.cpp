/*
 * Compares each installed mod settings file with its manifest's defaults, and notes mods whose
 * files carry another version. check_mod_config_drift lists mod_config and keeps regular UTF-8
 * files ending in .json whose id the registry knows. For each one it reads the storage object and
 * asks changed_options which options differ. stored_value_is_default settles each option by exact
 * equality, then by Enum position, then by a number tolerance. option_names maps the results to
 * manifest names for display; nothing is written.
 */
#include "core/game/drift.hpp"

#include <algorithm>
#include <cmath>

#include "core/game/mod_settings.hpp"
#include "core/base/text.hpp"

namespace tunewright {
namespace fs = std::filesystem;

namespace {

// The spacing of 64-bit floats at 1.0: stored numbers closer than this to the default count as
// the default (a settings file written by another tool may round the last digit).
constexpr double kNumberTolerance = 2.220446049250313e-16;

// The position of an Enum value among the manifest's choices. A text is matched by equality; a
// non-negative integer is an index if in range. With choices ["Off","On"], "On" and 1 both give 1,
// while 2, -1 and "on" give nothing.
std::optional<std::size_t> enum_index(const std::vector<std::string>& values, const Json& v) {
    if (v.is_string()) {
        const auto& text = v.get_ref<const std::string&>();
        const auto found = std::find(values.begin(), values.end(), text);
        if (found != values.end()) {
            return static_cast<std::size_t>(found - values.begin());
        }
        return std::nullopt;
    }
    if (v.is_number_unsigned()) {
        const auto index = v.get<std::uint64_t>();
        if (index < values.size()) {
            return static_cast<std::size_t>(index);
        }
    }
    // An unsigned index out of range falls through to here, so this branch excludes unsigned
    // values and takes only signed integers, rejecting negatives.
    if (v.is_number_integer() && !v.is_number_unsigned()) {
        const auto index = v.get<std::int64_t>();
        if (index >= 0 && static_cast<std::uint64_t>(index) < values.size()) {
            return static_cast<std::size_t>(index);
        }
    }
    return std::nullopt;
}

// Whether one stored setting still counts as the manifest's default.
bool stored_value_is_default(const ModManifest& manifest, const std::string& option,
                             const Json& stored) {
    const auto default_entry = manifest.defaults.find(option);
    if (default_entry == manifest.defaults.end()) {
        return false;
    }
    const Json& default_value = default_entry->second;
    // Exact equality comes first; the looser checks below matter only when the stored form
    // differs, such as an Enum stored as index 0 against a default given as its first choice's
    // text.
    if (json_equal(stored, default_value)) {
        return true;
    }
    if (const auto values = manifest.enum_options.find(option); values != manifest.enum_options.end()) {
        // The game may store an Enum by its text or by its index.
        return enum_index(values->second, stored) == enum_index(values->second, default_value);
    }
    // Only options the manifest declares as numbers get the tolerance, and only when both sides
    // are numbers.
    if (manifest.number_options.contains(option) && stored.is_number() && default_value.is_number()) {
        return std::fabs(stored.get<double>() - default_value.get<double>()) < kNumberTolerance;
    }
    return false;
}

std::vector<std::string> changed_options(const ModManifest& manifest, const Json& storage) {
    std::vector<std::string> changed;
    // Walks the manifest's defaults and reports a stored value that differs by its option id.
    for (const auto& [option, default_value] : manifest.defaults) {
        const auto stored = storage.find(option);
        if (stored == storage.end()) {
            continue;  // options the game has not stored yet are never reported
        }
        if (!stored_value_is_default(manifest, option, *stored)) {
            changed.push_back(option);
        }
    }
    // Stored keys without a manifest default are reported as well, with the suffix appended to the
    // key.
    for (auto member = storage.begin(); member != storage.end(); ++member) {
        if (!manifest.defaults.contains(member.key())) {
            changed.push_back(member.key() + " (not a default option)");
        }
    }
    // Sorting by bytes merges both kinds into one order, which option_names keeps entry for entry.
    std::sort(changed.begin(), changed.end());
    return changed;
}

std::vector<std::string> option_names(const ModManifest& manifest,
                                      const std::vector<std::string>& options) {
    std::vector<std::string> names;
    for (const std::string& option : options) {
        const ManifestOption* declared = find_option(manifest, option);
        names.push_back(declared == nullptr ? option : declared->name);
    }
    return names;
}

}  // namespace

ModConfigDriftReport check_mod_config_drift(const fs::path& game_folder, const Registry& registry) {
    ModConfigDriftReport report;
    // With no manifests no file could match, so the folder is not listed at all.
    if (registry.empty()) {
        return report;
    }
    std::error_code error;
    fs::directory_iterator listing(game_folder / kModSettingsFolder, error);
    // A missing or unlistable mod_config folder gives an empty report, not an error.
    if (error) {
        return report;
    }
    // An error partway through the listing stops it and keeps the entries found so far.
    for (const fs::directory_iterator end; listing != end; listing.increment(error)) {
        if (error) {
            break;
        }
        const fs::path& path = listing->path();
        std::error_code status_error;
        if (!fs::is_regular_file(fs::status(path, status_error))) {
            continue;
        }
        const std::string name = path.filename().native();
        if (!is_valid_utf8(name) || !name.ends_with(".json")) {
            continue;
        }
        // Rebuilt as a relative text so the shared parser gives the id: "abc.json" gives "abc",
        // and ".json" alone gives nothing.
        const auto mod_id = mod_id_from_config_file(std::string(kModSettingsFolder) + "/" + name);
        if (!mod_id) {
            continue;
        }
        const auto manifest = registry.find(*mod_id);
        if (manifest == registry.end()) {
            continue;
        }
        const auto document = read_mod_settings(path);
        // An unreadable or non-JSON file, or one without a storage object, is skipped; storage
        // points into document, which lives until the end of this iteration.
        const Json* storage = document ? settings_storage(*document) : nullptr;
        if (storage == nullptr) {
            continue;
        }
        auto changed = changed_options(manifest->second, *storage);
        if (!changed.empty()) {
            auto names = option_names(manifest->second, changed);
            report.entries.push_back(
                {*mod_id, manifest->second.display_name, std::move(changed), std::move(names)});
        }
    }
    // Directory order is unspecified, so entries are ordered by display name; ties keep their
    // listing order.
    std::stable_sort(report.entries.begin(), report.entries.end(),
                     [](const ModConfigDriftEntry& a, const ModConfigDriftEntry& b) {
                         return a.display_name < b.display_name;
                     });
    if (!report.entries.empty()) {
        std::vector<std::string> names;
        for (const auto& entry : report.entries) {
            names.push_back(entry.display_name);
        }
        report.has_drift = true;
        report.summary = "Mod settings differ from defaults in " + join_names(names) +
                         ". Running setup resets each mod to mod.toml defaults first, then "
                         "applies only the options you pick.";
    }
    return report;
}

// Reads each registry mod's file by id rather than listing the folder. A missing, unreadable or
// non-object file, or a mod_version that is absent or not text, adds no name.
std::optional<std::string> version_note(const fs::path& game_folder, const Registry& registry) {
    std::vector<std::string> names;
    for (const auto& [id, manifest] : registry) {
        const auto document = read_mod_settings(mod_settings_path(game_folder, id));
        if (!document || !document->is_object()) {
            continue;
        }
        const auto version = document->find("mod_version");
        if (version != document->end() && version->is_string() &&
            version->get_ref<const std::string&>() != manifest.version) {
            names.push_back(manifest.display_name);
        }
    }
    if (names.empty()) {
        return std::nullopt;
    }
    std::sort(names.begin(), names.end());
    const char* verb = names.size() == 1 ? "is" : "are";
    return join_names(names) + " " + verb +
           " a different version than this setup tool. Options it doesn't recognize are left as "
           "they are.";
}

}  // namespace tunewright
