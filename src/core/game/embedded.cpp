#include "core/game/embedded.hpp"

#include <cstddef>

// Defined in the source generated at build time from the data folder; the build lists the
// manifests once, in the registry's stored order.
namespace tunewright::embedded {
extern const std::string_view manifests[];
extern const std::size_t manifest_count;
extern const std::string_view default_controls_json;
extern const std::string_view default_mods_json;
extern const std::string_view pack_load_order_json;
}  // namespace tunewright::embedded

namespace tunewright {

const std::vector<std::string_view>& builtin_manifest_texts() {
    static const std::vector<std::string_view> texts(embedded::manifests,
                                                     embedded::manifests + embedded::manifest_count);
    return texts;
}

std::string_view default_controls_json() { return embedded::default_controls_json; }

std::string_view default_mods_json() { return embedded::default_mods_json; }

std::string_view pack_load_order_json() { return embedded::pack_load_order_json; }

}  // namespace tunewright
