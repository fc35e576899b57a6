/*
 * Prepares the start-up data of the program and renders it as ordered JSON. bootstrap_runtime
 * finds the game folder, loads the registry once, and runs the mod configuration drift check and
 * the version note against that folder and registry. to_ordered_json lists each drift entry
 * together with the settings file of its mod, and writes the version note as null when there is
 * none.
 */
#include "core/game/bootstrap.hpp"

#include "core/game/mod_settings.hpp"
#include "core/game/registry.hpp"
#include "core/base/text.hpp"

namespace tunewright {

tl::expected<RuntimeBootstrap, ErrorList> bootstrap_runtime(const Environment& env) {
    auto root = locate_portable_root_with_setup_files(env);
    if (!root) {
        // The locate errors are passed on as a list, unchanged.
        return tl::unexpected(std::move(root.error()));
    }
    // Parsing the built-in manifests is most of this command's work: once is enough for both.
    const Registry registry = load_registry();
    RuntimeBootstrap result;
    // Both calls need the root, so it is only moved into the result after them.
    result.mod_config_drift = check_mod_config_drift(*root, registry);
    result.version_note = version_note(*root, registry);
    result.portable_root = std::move(*root);
    return result;
}

OrderedJson to_ordered_json(const RuntimeBootstrap& bootstrap) {
    OrderedJson entries = OrderedJson::array();
    for (const auto& entry : bootstrap.mod_config_drift.entries) {
        OrderedJson item = OrderedJson::object();
        item["mod_id"] = entry.mod_id;
        item["display_name"] = entry.display_name;
        item["changed_options"] = entry.changed_options;
        item["changed_option_names"] = entry.changed_option_names;
        // The file name comes from mod_settings_file for the entry's mod id.
        item["file"] = mod_settings_file(entry.mod_id);
        entries.push_back(std::move(item));
    }
    OrderedJson drift = OrderedJson::object();
    drift["has_drift"] = bootstrap.mod_config_drift.has_drift;
    drift["entries"] = std::move(entries);
    drift["summary"] = bootstrap.mod_config_drift.summary;

    OrderedJson json = OrderedJson::object();
    json["portable_root"] = path_text(bootstrap.portable_root);
    json["mod_config_drift"] = std::move(drift);
    json["version_note"] =
        bootstrap.version_note ? OrderedJson(*bootstrap.version_note) : OrderedJson(nullptr);
    return json;
}

}  // namespace tunewright
