#include "core/game/mod_settings.hpp"

#include <algorithm>

#include "core/base/file_io.hpp"

namespace tunewright {

std::string mod_settings_file(std::string_view mod_id) {
    return std::string(kModSettingsFolder) + "/" + std::string(mod_id) + ".json";
}

std::optional<std::string> mod_config_entry(std::string_view file) {
    std::string text(file);
    std::replace(text.begin(), text.end(), '\\', '/');
    const std::string prefix = std::string(kModSettingsFolder) + "/";
    if (!text.starts_with(prefix)) {
        return std::nullopt;
    }
    return text.substr(prefix.size());
}

std::filesystem::path mod_settings_path(const std::filesystem::path& game_folder,
                                        std::string_view mod_id) {
    return game_folder / mod_settings_file(mod_id);
}

std::optional<Json> read_mod_settings(const std::filesystem::path& path) {
    auto document = read_json_file(path);
    if (!document) {
        return std::nullopt;
    }
    return std::move(*document);
}

const Json* settings_storage(const Json& document) {
    if (!document.is_object()) {
        return nullptr;
    }
    const auto storage = document.find("storage");
    if (storage == document.end() || !storage->is_object()) {
        return nullptr;
    }
    return &*storage;
}

}  // namespace tunewright
