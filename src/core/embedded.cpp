/*
 * Gives the rest of the program texts that are built into the executable: the built-in mod
 * manifests, the default controls and mods configurations, and the pack's load order. Each
 * accessor returns a view of an embedded symbol without reading any file.
 */
#include "core/embedded.hpp"

// Defined in the source generated at build time from the data folder.
namespace tunewright::embedded {
extern const std::string_view manifest_kvtr_better_controls;
extern const std::string_view manifest_kvtr_better_first_person;
extern const std::string_view manifest_kvtr_better_hud;
extern const std::string_view manifest_kvtr_better_items;
extern const std::string_view manifest_kvtr_better_progression;
extern const std::string_view manifest_kvtr_cheats;
extern const std::string_view manifest_kvtr_graphics_tweaks;
extern const std::string_view manifest_kvtr_more_sounds;
extern const std::string_view manifest_kvtr_first_person_default;
extern const std::string_view manifest_kvtr_skip_startup;
extern const std::string_view default_controls_json;
extern const std::string_view default_mods_json;
extern const std::string_view pack_load_order_json;
}  // namespace tunewright::embedded

namespace tunewright {

const std::vector<std::string_view>& builtin_manifest_texts() {
    // The vector is built once, on the first call; every later call returns the same vector, in
    // the order listed here.
    static const std::vector<std::string_view> texts{
        embedded::manifest_kvtr_better_controls,     embedded::manifest_kvtr_better_first_person,
        embedded::manifest_kvtr_better_hud,          embedded::manifest_kvtr_better_items,
        embedded::manifest_kvtr_better_progression,  embedded::manifest_kvtr_cheats,
        embedded::manifest_kvtr_graphics_tweaks,     embedded::manifest_kvtr_more_sounds,
        embedded::manifest_kvtr_first_person_default, embedded::manifest_kvtr_skip_startup,
    };
    return texts;
}

// The view is returned as the embedded symbol holds it; the default controls are parsed elsewhere.
std::string_view default_controls_json() { return embedded::default_controls_json; }

std::string_view default_mods_json() { return embedded::default_mods_json; }

std::string_view pack_load_order_json() { return embedded::pack_load_order_json; }

}  // namespace tunewright
