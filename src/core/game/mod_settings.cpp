/*
 * Names and reads the per-mod settings files under mod_config, and maps a wizard's key paths onto
 * their storage object. File texts are normalised by mod_config_entry, which both
 * is_mod_settings_file and mod_id_from_config_file go through, so either separator is accepted.
 */
#include "core/game/mod_settings.hpp"

#include <algorithm>

#include "core/base/file_io.hpp"

namespace tunewright {

std::string mod_settings_file(std::string_view mod_id) {
    return std::string(kModSettingsFolder) + "/" + std::string(mod_id) + ".json";
}

namespace {

constexpr std::string_view kStoragePrefix = "storage.";

// What a file text names inside mod_config: the part after "mod_config/"; nothing when the text
// does not start so.
std::optional<std::string> mod_config_entry(std::string_view file) {
    std::string text(file);
    // Backslashes become slashes first, so "mod_config\abc.json" gives "abc.json".
    std::replace(text.begin(), text.end(), '\\', '/');
    const std::string prefix = std::string(kModSettingsFolder) + "/";
    if (!text.starts_with(prefix)) {
        return std::nullopt;
    }
    return text.substr(prefix.size());
}

}  // namespace

bool is_mod_settings_file(std::string_view file) {
    return mod_config_entry(file).has_value();
}

std::optional<std::string> mod_id_from_config_file(std::string_view path) {
    constexpr std::string_view suffix = ".json";
    const auto entry = mod_config_entry(path);
    // The entry must be longer than ".json", so "mod_config/.json" gives nothing, while a nested
    // "mod_config/a/b.json" gives "a/b".
    if (!entry || entry->size() <= suffix.size() || !entry->ends_with(suffix)) {
        return std::nullopt;
    }
    return entry->substr(0, entry->size() - suffix.size());
}

std::string settings_key_path(std::string_view key_path) {
    if (key_path.empty()) {
        return "";
    }
    // storage_key_path strips any prefix first, so "fov" and "storage.fov" both give "storage.fov"
    // and the prefix never doubles.
    return std::string(kStoragePrefix) + std::string(storage_key_path(key_path));
}

std::string_view storage_key_path(std::string_view key_path) {
    if (key_path.starts_with(kStoragePrefix)) {
        key_path.remove_prefix(kStoragePrefix.size());
    }
    return key_path;
}

bool is_settings_stamp(std::string_view key) {
    return key == "mod_id" || key == "mod_version" || key == "recomp_version";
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
    // The returned pointer refers into document and stays valid only while that document lives.
    const auto storage = document.find("storage");
    if (storage == document.end() || !storage->is_object()) {
        return nullptr;
    }
    return &*storage;
}

}  // namespace tunewright
