#include "core/game/mods_file.hpp"

#include <algorithm>

#include "core/base/file_io.hpp"
#include "core/base/json_reader.hpp"
#include "core/base/json_record.hpp"
#include "core/base/text.hpp"
#include "core/game/embedded.hpp"

namespace tunewright {
namespace fs = std::filesystem;

namespace {

// One built-in list, read as `read` takes it from the document; faults name the file.
template <class Read>
Result<std::vector<std::string>> builtin_list(std::string_view name, std::string_view text,
                                              const Read& read) {
    const auto node = parse_json_node(text);
    if (!node) {
        return fail("built-in " + std::string(name) + ": " + node.error());
    }
    std::vector<std::string> list;
    // The reader fills list in place; its error text is passed on behind the file's name.
    if (auto ok = read(*node, list); !ok) {
        return fail("built-in " + std::string(name) + ": " + ok.error());
    }
    return list;
}

}  // namespace

std::vector<std::string> discover_installed_mod_ids(const fs::path& mods_folder) {
    std::vector<std::string> ids;
    std::error_code error;
    // An unlistable folder gives no ids rather than an error, and an error during listing stops it
    // with the ids found so far.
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
        // The stem drops only the last extension, so "a.b.nrm" gives the id "a.b".
        ids.push_back(name.stem().native());
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

std::optional<std::vector<std::string>> read_enabled_mods(const fs::path& game_folder) {
    const auto node = read_json_node_file(game_folder / kModsFile);
    if (!node) {
        return std::nullopt;
    }
    std::optional<std::vector<std::string>> enabled;
    // enabled_mods is optional here, so a file without it reads as nothing, as does a record that
    // does not fit.
    if (!read_record(*node, "struct ModsFile", {optional_field("enabled_mods", enabled)})) {
        return std::nullopt;
    }
    return enabled;
}

Result<std::vector<std::string>> builtin_enabled_mods() {
    return builtin_list(kModsFile, default_mods_json(),
                        [](const JsonNode& node, std::vector<std::string>& enabled) {
                            // Unlike the installed mods.json, the built-in one must carry
                            // enabled_mods, or the read fails.
                            return read_record(node, "struct ModsFile",
                                               {required_field("enabled_mods", enabled)});
                        });
}

Result<std::vector<std::string>> builtin_load_order() {
    return builtin_list("load_order.json", pack_load_order_json(),
                        [](const JsonNode& node, std::vector<std::string>& order) {
                            return read_value(node, order);
                        });
}

}  // namespace tunewright
