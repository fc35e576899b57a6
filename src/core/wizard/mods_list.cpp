/*
 * Builds mods.json from the installed .nrm ids and the built-in lists: the enabled list is the
 * built-in one with the "enabled_mods" edits applied and uninstalled ids dropped, and the load
 * order is the built-in order followed by the rest.
 */
#include "core/wizard/mods_list.hpp"

#include <algorithm>
#include <string_view>

#include "core/base/text.hpp"
#include "core/game/mods_file.hpp"
#include "core/wizard/list_edits.hpp"

namespace tunewright {
namespace {

namespace fs = std::filesystem;

bool contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

}  // namespace

Result<Json> rebuild_mods_json(const fs::path& output_root, const std::vector<WriteOp>& ops) {
    const fs::path mods_folder = output_root / kModsFolder;
    const std::vector<std::string> installed = discover_installed_mod_ids(mods_folder);
    // This is checked before the built-in lists are read, so with no mods that error wins.
    if (installed.empty()) {
        return fail("No .nrm mods found in " + in_quotes(path_text(mods_folder)) + ".");
    }
    auto enabled = builtin_enabled_mods();
    if (!enabled) {
        return fail(enabled.error());
    }
    const auto fixed_order = builtin_load_order();
    if (!fixed_order) {
        return fail(fixed_order.error());
    }

    Json list = *enabled;
    ListEdits edits(list);
    for (const WriteOp& op : ops) {
        if (op.path == "enabled_mods") {
            edits.apply(op);
        }
    }
    edits.write_back();
    // Every element is a string, since the list starts from the built-in ids and edits only add
    // texts.
    enabled->clear();
    for (const Json& id : list) {
        enabled->push_back(id.get<std::string>());
    }
    // The game cannot load a mod whose file is gone; listing it would only confuse it.
    std::erase_if(*enabled, [&](const std::string& id) {
        // binary_search needs installed sorted by bytes, the order the load order below also takes
        // for the remaining mods.
        return !std::binary_search(installed.begin(), installed.end(), id);
    });

    std::vector<std::string> order;
    for (const std::string& id : *fixed_order) {
        // A built-in id listed twice is kept only at its first place.
        if (std::binary_search(installed.begin(), installed.end(), id) && !contains(order, id)) {
            order.push_back(id);
        }
    }
    for (const std::string& id : installed) {
        if (!contains(*fixed_order, id)) {
            order.push_back(id);
        }
    }

    Json document = Json::object();
    document["enabled_mods"] = *enabled;
    document["mod_order"] = order;
    return document;
}

}  // namespace tunewright
