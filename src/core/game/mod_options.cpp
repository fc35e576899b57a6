#include "core/game/mod_options.hpp"

namespace tunewright {
namespace {

OrderedJson or_null(const std::optional<Json>& value) {
    return value ? OrderedJson(*value) : OrderedJson();
}

OrderedJson option_json(const ManifestOption& option) {
    OrderedJson entry = OrderedJson::object();
    append_new_member(entry, "id", option.id);
    append_new_member(entry, "name", option.name);
    append_new_member(entry, "kind", option.kind);
    append_new_member(entry, "choices",
                      option.kind == "Enum" ? OrderedJson(option.choices) : OrderedJson());
    append_new_member(entry, "minimum", or_null(option.minimum));
    append_new_member(entry, "maximum", or_null(option.maximum));
    append_new_member(entry, "step", or_null(option.step));
    append_new_member(entry, "default", or_null(option.default_value));
    return entry;
}

// A table cell: the pipe would end the cell and a line break the row.
std::string cell(std::string text) {
    std::string out;
    for (char c : text) {
        if (c == '|') {
            out += "\\|";
        } else if (c == '\n' || c == '\r') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// A value as an author writes it in wizard.toml's `value` (a text), shown as code.
std::string shown(const std::optional<Json>& value) {
    if (!value) {
        return "";
    }
    const std::string text = value->is_string() ? value->get<std::string>() : to_compact(*value);
    return "`" + cell(text) + "`";
}

std::string choices_cell(const ManifestOption& option) {
    std::string out;
    for (const std::string& choice : option.choices) {
        out += (out.empty() ? "" : ", ") + shown(Json(choice));
    }
    return out;
}

}  // namespace

OrderedJson mod_options_json(const Registry& registry) {
    OrderedJson mods = OrderedJson::array();
    for (const auto& [id, manifest] : registry) {
        OrderedJson mod = OrderedJson::object();
        append_new_member(mod, "id", id);
        append_new_member(mod, "name", manifest.display_name);
        append_new_member(mod, "version", manifest.version);
        OrderedJson options = OrderedJson::array();
        for (const ManifestOption& option : manifest.options) {
            options.push_back(option_json(option));
        }
        append_new_member(mod, "options", std::move(options));
        mods.push_back(std::move(mod));
    }
    return mods;
}

std::string mod_options_markdown(const Registry& registry) {
    std::string page =
        "# The pack's mods and their options\n"
        "\n"
        "Generated from the built-in mod manifests at build time (`tunewright-cli list_mod_options`\n"
        "prints the same as JSON); do not edit by hand.\n"
        "\n"
        "A wizard sets an option with a write to `mod_config/<mod id>.json` whose `path` is the\n"
        "option's id and whose `value` is one of the choices (an Enum) or a number within the limits\n"
        "(a Number, with `type = \"number\"`). A mod is on when `mods.json`'s `enabled_mods` lists it.\n";
    for (const auto& [id, manifest] : registry) {
        page += "\n## " + cell(manifest.display_name) + " (`" + cell(id) + "`)\n\nVersion " +
                cell(manifest.version) + ".\n\n";
        if (manifest.options.empty()) {
            page += "No options.\n";
            continue;
        }
        page += "| Option | Name | Kind | Choices | Minimum | Maximum | Step | Default |\n"
                "| --- | --- | --- | --- | --- | --- | --- | --- |\n";
        for (const ManifestOption& option : manifest.options) {
            page += "| `" + cell(option.id) + "` | " + cell(option.name) + " | " + cell(option.kind) +
                    " | " + choices_cell(option) + " | " + shown(option.minimum) + " | " +
                    shown(option.maximum) + " | " + shown(option.step) + " | " +
                    shown(option.default_value) + " |\n";
        }
    }
    return page;
}

}  // namespace tunewright
