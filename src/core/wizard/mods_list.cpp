#include "core/wizard/mods_list.hpp"

#include <algorithm>
#include <string_view>

#include "core/game/embedded.hpp"
#include "core/base/json_reader.hpp"
#include "core/base/json_record.hpp"
#include "core/wizard/list_edits.hpp"
#include "core/base/text.hpp"

namespace tunewright {
namespace {

namespace fs = std::filesystem;

bool contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// The built-in lists are part of the program; a failure here means a broken build, but it is
// still reported rather than trusted blindly.
Result<std::vector<std::string>> default_enabled_mods() {
    const auto node = parse_json_node(default_mods_json());
    if (!node) {
        return fail("built-in mods.json: " + node.error());
    }
    std::vector<std::string> enabled;
    if (auto ok = read_record(*node, "struct ModsFile", {required_field("enabled_mods", enabled)});
        !ok) {
        return fail("built-in mods.json: " + ok.error());
    }
    return enabled;
}

Result<std::vector<std::string>> pack_load_order() {
    const auto node = parse_json_node(pack_load_order_json());
    if (!node) {
        return fail("built-in load_order.json: " + node.error());
    }
    std::vector<std::string> order;
    if (auto ok = read_value(*node, order); !ok) {
        return fail("built-in load_order.json: " + ok.error());
    }
    return order;
}

}  // namespace

std::vector<std::string> discover_installed_mod_ids(const fs::path& mods_folder) {
    std::vector<std::string> ids;
    std::error_code error;
    fs::directory_iterator listing(mods_folder, error);
    if (error) {
        return ids;
    }
    for (const fs::directory_iterator end; listing != end; listing.increment(error)) {
        if (error) {
            break;
        }
        const fs::path name = listing->path().filename();
        // ".nrm" alone is a hidden name without an extension, so it names no mod.
        if (name.extension().native() != ".nrm" || !is_valid_utf8(name.native())) {
            continue;
        }
        ids.push_back(name.stem().native());
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

Result<Json> apply_mods_json_writes(const fs::path& output_root, const std::vector<WriteOp>& ops) {
    const fs::path mods_folder = output_root / "mods";
    const std::vector<std::string> installed = discover_installed_mod_ids(mods_folder);
    if (installed.empty()) {
        return fail("No .nrm mods found in \"" + path_text(mods_folder) + "\".");
    }
    auto enabled = default_enabled_mods();
    if (!enabled) {
        return fail(enabled.error());
    }
    const auto fixed_order = pack_load_order();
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
    enabled->clear();
    for (const Json& id : list) {
        enabled->push_back(id.get<std::string>());
    }
    // The game cannot load a mod whose file is gone; listing it would only confuse it.
    std::erase_if(*enabled, [&](const std::string& id) {
        return !std::binary_search(installed.begin(), installed.end(), id);
    });

    std::vector<std::string> order;
    for (const std::string& id : *fixed_order) {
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
