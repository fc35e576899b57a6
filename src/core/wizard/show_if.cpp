/*
 * Turns a raw show_if TOML table into a map from step id to expected answer, checks that map
 * against a wizard's steps and options, and writes it back as JSON. validate_show_if reuses
 * parse_show_if, so a malformed table yields one message and no further checks. Otherwise each
 * unknown step or option adds its own message, and checking goes on.
 */
#include "core/wizard/show_if.hpp"

namespace tunewright {

Result<ShowIf> parse_show_if(const toml::table& table) {
    ShowIf parsed;
    for (const auto& [key, value] : table) {
        const std::string step(key.str());
        if (const auto* text = value.as_string()) {
            parsed[step] = text->get();
            continue;
        }
        const auto* array = value.as_array();
        // A value that is neither a string nor an array leaves this false; an empty array keeps it
        // true and parses as an empty list.
        bool all_strings = array != nullptr;
        std::vector<std::string> options;
        if (array != nullptr) {
            for (const toml::node& element : *array) {
                const auto* option = element.as_string();
                if (option == nullptr) {
                    all_strings = false;
                    break;
                }
                options.push_back(option->get());
            }
        }
        if (!all_strings) {
            return fail("show_if for step \"" + step + "\" must be a string or array of strings");
        }
        parsed[step] = std::move(options);
    }
    return parsed;
}

void validate_show_if(const std::string& context, const toml::table& table,
                      const StepOptions& steps, std::vector<std::string>& errors) {
    auto parsed = parse_show_if(table);
    if (!parsed) {
        // Parsing stops at the first bad entry, so none of the table's steps or options get
        // checked.
        errors.push_back(context + ": " + parsed.error());
        return;
    }
    for (const auto& entry : *parsed) {
        const std::string& step = entry.first;
        const ShowIfValue& value = entry.second;
        const auto known = steps.find(step);
        if (known == steps.end()) {
            errors.push_back(context + ": show_if references unknown step \"" + step + "\".");
            // An unknown step has no option set to check against, so its options add no messages.
            continue;
        }
        const auto check = [&](const std::string& option) {
            if (!known->second.contains(option)) {
                errors.push_back(context + ": show_if references unknown option \"" + option +
                                 "\" in step \"" + step + "\".");
            }
        };
        // A list that repeats an unknown id reports it once per occurrence.
        if (const auto* single = std::get_if<std::string>(&value)) {
            check(*single);
        } else {
            for (const std::string& option : std::get<std::vector<std::string>>(value)) {
                check(option);
            }
        }
    }
}

Json to_json(const ShowIf& show_if) {
    Json object = Json::object();
    for (const auto& [step, value] : show_if) {
        if (const auto* single = std::get_if<std::string>(&value)) {
            object[step] = *single;
        } else {
            // A one-item list stays a JSON array, so the two forms remain distinct in the output.
            object[step] = std::get<std::vector<std::string>>(value);
        }
    }
    return object;
}

}  // namespace tunewright
