#include "core/lint/write_checks.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "core/wizard/apply_outputs.hpp"

namespace tunewright::lint {

namespace {

// A number as an author would write it: 80, 0.5, 1e+30.
std::string number_text(double value) {
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

std::string range_text(const NumberLimits& limits) {
    if (limits.min && limits.max) {
        return number_text(*limits.min) + " to " + number_text(*limits.max);
    }
    if (limits.min) {
        return number_text(*limits.min) + " or more";
    }
    return "up to " + number_text(*limits.max);
}

void check_number(LintContext& context, std::size_t s, std::size_t o, TextPosition place,
                  const WriteOp& op, const Json& value, const std::string& where,
                  const NumberLimits& limits) {
    const std::string card = context.option_context(s, o);
    const std::string shown = to_compact(value);
    if (value.is_string()) {
        context.error(s, o, place,
                      op.type == "number"
                          ? card + ": value " + shown + " of " + where +
                                " does not read as a number, so it is written as text."
                          : card + ": writes the text " + shown + " to " + where +
                                ", but the option is a number; give the write type = \"number\".");
        return;
    }
    if (!value.is_number()) {
        context.error(
            s, o, place,
            card + ": writes " + shown + " to " + where + ", but the option is a number.");
        return;
    }
    const double number = value.get<double>();
    if ((limits.min && number < *limits.min) || (limits.max && number > *limits.max)) {
        context.error(s, o, place,
                      card + ": writes " + shown + " to " + where +
                          ", outside the range the mod takes (" + range_text(limits) + ").");
    } else if (limits.precision == 0 && number != std::floor(number)) {
        context.warning(s, o, place,
                        card + ": writes " + shown + " to " + where +
                            ", but the option takes whole numbers only.");
    }
}

void check_setting(LintContext& context, std::size_t s, std::size_t o, TextPosition place,
                   const WriteOp& op, const ModManifest& mod, const std::string& setting) {
    const std::string card = context.option_context(s, o);
    const std::string where = in_quotes(setting) + " in " + op.file;
    if (!mod.declared_options.contains(setting)) {
        context.error(s, o, place,
                      card + ": writes " + in_quotes(setting) + " to " + op.file + ", but mod " +
                          in_quotes(mod.id) + " has no option of that name.");
        return;
    }
    const auto choices = mod.enum_options.find(setting);
    const auto limits = mod.number_limits.find(setting);
    const bool is_text = mod.string_options.contains(setting);
    if (choices == mod.enum_options.end() && limits == mod.number_limits.end() && !is_text) {
        return;  // a kind of option whose values the manifest does not describe
    }
    if (op.is_list_edit()) {
        context.error(
            s, o, place,
            card + ": edits " + where + " as a list, but the option holds a single value.");
        return;
    }
    const Json value = convert_value(op.value, op.type);
    const std::string shown = to_compact(value);
    if (choices != mod.enum_options.end()) {
        const auto& allowed = choices->second;
        if (!value.is_string() ||
            std::find(allowed.begin(), allowed.end(), value.get<std::string>()) == allowed.end()) {
            std::vector<std::string> items;
            for (const std::string& choice : allowed) {
                items.push_back(in_quotes(choice));
            }
            context.error(s, o, place,
                          card + ": writes " + shown + " to " + where +
                              ", but the mod takes only " + listed(items, "or") + ".");
        }
    } else if (limits != mod.number_limits.end()) {
        check_number(context, s, o, place, op, value, where, limits->second);
    } else if (!value.is_string()) {
        context.error(s, o, place,
                      card + ": writes " + shown + " to " + where + ", but the option holds text.");
    }
}

void check_write(LintContext& context, std::size_t s, std::size_t o, TextPosition place,
                 const WriteOp& op) {
    const std::string card = context.option_context(s, o);
    const OutputFileKind kind = classify_output_file(op.file);
    if (kind == OutputFileKind::ModsList) {
        if (!op.is_list_edit() || op.path != "enabled_mods") {
            context.warning(s, o, place,
                            card + ": the write to " + op.file +
                                " does nothing: that file takes only list edits (add, remove) of "
                                "enabled_mods.");
        }
        return;
    }
    if (kind != OutputFileKind::ModSettings) {
        return;
    }
    const Registry& registry = context.registry();
    const auto mod_id = mod_id_from_config_file(op.file);
    const auto manifest = mod_id ? registry.find(*mod_id) : registry.end();
    if (manifest == registry.end()) {
        context.warning(s, o, place,
                        card + ": writes to " + op.file +
                            ", the settings of a mod no built-in manifest describes, so its "
                            "values cannot be checked.");
        return;
    }
    const std::string key = written_key(op);
    if (key.find('.') == std::string::npos) {
        context.warning(s, o, place,
                        card + ": writes path " + in_quotes(op.path.value_or("")) + " to " +
                            op.file + ", which names no option of the mod, so it does nothing.");
        return;
    }
    check_setting(context, s, o, place, op, manifest->second, key.substr(key.find('.') + 1));
}

}  // namespace

void check_card_writes(LintContext& context, std::size_t s, std::size_t o) {
    const auto& writes = context.option(s, o).writes;
    for (std::size_t w = 0; w < writes.size(); ++w) {
        check_write(context, s, o, context.write_place(s, o, w), writes[w]);
    }
}

}  // namespace tunewright::lint
