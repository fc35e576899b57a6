/*
 * Turns the text of each built-in mod.toml into a ModManifest and collects the readable ones into
 * a Registry keyed by mod id. parse_manifest first checks the required keys and the type of every
 * option entry. Only then does it walk the options again to fill the lookup maps, the ordered
 * option list and the converted defaults. The helpers in the anonymous namespace read single
 * values, converting defaults and limits to Json or doubles and dropping what cannot be
 * represented. load_registry counts every build in an atomic counter that registry_loads reports.
 */
#include "core/game/registry.hpp"

#include <atomic>
#include <cmath>
#include <sstream>

#include <toml++/toml.h>

#include "core/game/embedded.hpp"

namespace tunewright {
namespace {

// A key that is present must have the expected type; absent is fine.
template <class T>
bool optional_of_type(const toml::table& table, std::string_view key) {
    // get yields null for an absent key, which passes; a present key passes only when it holds T.
    const toml::node* node = table.get(key);
    return node == nullptr || node->is<T>();
}

std::optional<std::string> required_string(const toml::table& table, std::string_view key) {
    // get_as yields null both when the key is absent and when it holds another type, so either
    // case gives nothing.
    if (const auto* value = table.get_as<std::string>(key)) {
        return value->get();
    }
    return std::nullopt;
}

std::string toml_text(const toml::node& node) {
    std::ostringstream out;
    // visit calls the lambda with the node's concrete value type, and toml++'s stream operator
    // writes it in TOML syntax.
    node.visit([&out](const auto& value) { out << value; });
    return out.str();
}

// Only String, Enum and Number options get a default; any other type, or a String or Enum default
// that is not text, gives nothing and the option is left out of defaults.
std::optional<Json> convert_default(const std::string& type, const toml::node& value) {
    if (type == "String" || type == "Enum") {
        if (const auto* text = value.as_string()) {
            return Json(text->get());
        }
        return std::nullopt;
    }
    if (type != "Number") {
        return std::nullopt;
    }
    // Integers go through json_integer so that a default of 3 stays the integer 3 rather than 3.0.
    if (const auto* integer = value.as_integer()) {
        return json_integer(integer->get());
    }
    if (const auto* floating = value.as_floating_point()) {
        const double number = floating->get();
        if (std::isfinite(number)) {
            return Json(number);
        }
        // JSON has no literal for non-finite numbers, so they are written as the strings "NaN",
        // "inf" or "-inf"; a default of -inf is not NaN and not above 0, so it gives "-inf".
        if (std::isnan(number)) {
            return Json("NaN");
        }
        return Json(number > 0 ? "inf" : "-inf");
    }
    // A Number option may also carry a text or boolean default; both pass through unchanged.
    if (const auto* text = value.as_string()) {
        return Json(text->get());
    }
    if (const auto* boolean = value.as_boolean()) {
        return Json(boolean->get());
    }
    // Dates, times, arrays and tables are kept as their TOML text.
    return Json(toml_text(value));
}

// The limits a Number option declares. A limit of another type is left out rather than making
// the manifest unreadable: the registry never needed the limits to reset a mod.
NumberLimits number_limits(const toml::table& option) {
    // Integer limits are widened to double; a NaN or infinite float, or a value of any other type,
    // counts as absent.
    const auto number = [&](std::string_view key) -> std::optional<double> {
        const toml::node* node = option.get(key);
        if (node == nullptr) {
            return std::nullopt;
        }
        if (const auto* integer = node->as_integer()) {
            return static_cast<double>(integer->get());
        }
        if (const auto* floating = node->as_floating_point(); floating && std::isfinite(floating->get())) {
            return floating->get();
        }
        return std::nullopt;
    };
    NumberLimits limits{.min = number("min"), .max = number("max")};
    // A precision written as a float or as text is ignored.
    if (const auto* precision = option.get_as<std::int64_t>("precision")) {
        limits.precision = precision->get();
    }
    return limits;
}

// A number key as written: an integer stays one, so a step of 1 does not read as 1.0.
std::optional<Json> number_as_written(const toml::table& option, std::string_view key) {
    const toml::node* node = option.get(key);
    if (node == nullptr) {
        return std::nullopt;
    }
    if (const auto* integer = node->as_integer()) {
        return json_integer(integer->get());
    }
    if (const auto* floating = node->as_floating_point(); floating && std::isfinite(floating->get())) {
        return Json(floating->get());
    }
    return std::nullopt;
}

bool is_blank(std::string_view text) {
    // An empty string also counts as blank, since no non-whitespace character is found.
    return text.find_first_not_of(" \t\n\r\f\v") == std::string_view::npos;
}

}  // namespace

std::optional<ModManifest> parse_manifest(std::string_view text) {
    // A syntax error anywhere in the TOML gives nothing rather than a partial manifest.
    toml::parse_result parsed = toml::parse(text);
    if (!parsed) {
        return std::nullopt;
    }
    const toml::table* manifest = parsed.table().get_as<toml::table>("manifest");
    if (manifest == nullptr) {
        return std::nullopt;
    }
    ModManifest result;
    const auto id = required_string(*manifest, "id");
    const auto version = required_string(*manifest, "version");
    const auto recomp = required_string(*manifest, "minimum_recomp_version");
    // All three required keys must be strings; display_name and config_options may be missing but
    // not of another type.
    if (!id || !version || !recomp || !optional_of_type<std::string>(*manifest, "display_name") ||
        !optional_of_type<toml::array>(*manifest, "config_options")) {
        return std::nullopt;
    }
    result.id = *id;
    result.version = *version;
    result.minimum_recomp_version = *recomp;
    // A display name that is missing or only whitespace falls back to the id, so a name of "  "
    // shows the mod's id.
    const auto* display_name = manifest->get_as<std::string>("display_name");
    result.display_name =
        display_name != nullptr && !is_blank(display_name->get()) ? display_name->get() : *id;

    if (const toml::array* options = manifest->get_as<toml::array>("config_options")) {
        // Check the whole list first: one ill-typed entry makes the manifest unreadable.
        for (const toml::node& entry : *options) {
            const toml::table* option = entry.as_table();
            if (option == nullptr || !option->get_as<std::string>("id") ||
                !option->get_as<std::string>("type") ||
                !optional_of_type<toml::array>(*option, "options")) {
                return std::nullopt;
            }
            if (const toml::array* values = option->get_as<toml::array>("options")) {
                for (const toml::node& value : *values) {
                    // Every entry of an options list must be text, whatever the option's type; a
                    // single number there rejects the whole manifest.
                    if (!value.is_string()) {
                        return std::nullopt;
                    }
                }
            }
        }
        for (const toml::node& entry : *options) {
            // The first pass proved every entry is a table with a string id and type, so these
            // dereferences cannot meet null.
            const toml::table& option = *entry.as_table();
            const std::string option_id = option.get_as<std::string>("id")->get();
            const std::string type = option.get_as<std::string>("type")->get();
            // Recorded before the type is looked at, so an option of an unknown type is still
            // declared and listed, only without the per-type maps.
            result.declared_options.insert(option_id);
            ManifestOption described{.id = option_id, .name = option_id, .kind = type};
            if (const auto* name = option.get_as<std::string>("name"); name && !is_blank(name->get())) {
                described.name = name->get();
            }
            if (const toml::node* value = option.get("default")) {
                // A default that convert_default rejects leaves the option out of both defaults
                // and default_value.
                if (auto converted = convert_default(type, *value)) {
                    result.defaults[option_id] = *converted;
                    described.default_value = std::move(*converted);
                }
            }
            if (type == "Enum") {
                std::vector<std::string> values;
                if (const toml::array* list = option.get_as<toml::array>("options")) {
                    for (const toml::node& value : *list) {
                        values.push_back(value.as_string()->get());
                    }
                }
                // choices is set even when empty, while enum_options only gets Enum options that
                // list at least one value.
                described.choices = values;
                if (!values.empty()) {
                    result.enum_options[option_id] = std::move(values);
                }
            }
            if (type == "Number") {
                described.minimum = number_as_written(option, "min");
                described.maximum = number_as_written(option, "max");
                described.step = number_as_written(option, "step");
                described.precision = number_limits(option).precision;
                if (const auto* percent = option.get_as<bool>("percent")) {
                    described.percent = percent->get();
                }
            }
            result.options.push_back(std::move(described));
            if (type == "Number") {
                result.number_options.insert(option_id);
                // These limits hold min and max as doubles, while the described option above keeps
                // them as written.
                result.number_limits[option_id] = number_limits(option);
            }
            if (type == "String") {
                result.string_options.insert(option_id);
            }
        }
    }
    return result;
}

const ManifestOption* find_option(const ModManifest& manifest, std::string_view id) {
    for (const ManifestOption& option : manifest.options) {
        // A linear search in manifest order; with a repeated id the first declaration wins.
        if (option.id == id) return &option;
    }
    return nullptr;
}

namespace {
// Atomic, so builds on several threads are all counted.
std::atomic<std::size_t> loads{0};
}  // namespace

std::size_t registry_loads() { return loads.load(); }

Registry load_registry() {
    ++loads;
    Registry registry;
    for (std::string_view text : builtin_manifest_texts()) {
        // A manifest that fails to parse is skipped without any report.
        if (auto manifest = parse_manifest(text)) {
            const std::string id = manifest->id;
            // The id is copied before the manifest is moved into the map; a later manifest with
            // the same id replaces an earlier one.
            registry.insert_or_assign(id, std::move(*manifest));
        }
    }
    return registry;
}

}  // namespace tunewright
