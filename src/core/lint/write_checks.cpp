/*
 * Checks each write of a card against the file it targets and reports what the Save would make of
 * it through the context's errors and warnings. check_card_writes hands each write to check_write,
 * which sorts it by the kind of file it targets. The enable list takes only list edits of
 * enabled_mods, whose ids are matched against pack_mod_ids. Other plain files get the value check
 * and, for list edits, a look at the game folder's current file. A mod's settings file is matched
 * to a built-in manifest, and the written setting goes through check_setting and check_number
 * against the declared options, choices and number limits.
 */
#include "core/lint/write_checks.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <tuple>

#include "core/game/mods_file.hpp"
#include "core/wizard/apply_outputs.hpp"

namespace tunewright::lint {

namespace {

// What the Save makes of a write other than the author may think: a typed value that does not
// convert is written as text, and a value beside a list edit is not written at all.
void check_value_kept(LintContext& context, std::size_t s, std::size_t o, TextPosition place,
                      const WriteOp& op) {
    const std::string card = context.option_context(s, o);
    // A value beside a list edit is reported here and the function returns, because the conversion
    // check below applies only to plain writes.
    if (op.is_list_edit()) {
        if (op.value) {
            context.warning(s, o, place,
                            card + ": the write gives value " + in_quotes(*op.value) +
                                " beside add or remove; a list edit writes no value, so it is "
                                "dropped: give the value a write of its own.");
        }
        return;
    }
    // For type bool or number, a converted result that is still text means the value did not read
    // as that type.
    if ((op.type == "bool" || op.type == "number") && convert_value(op.value, op.type).is_string()) {
        const std::string takes = op.type == "bool"
                                      ? "write true, false, On, Off, on or off"
                                      : "write a number such as 90 or 0.5";
        context.warning(s, o, place,
                        card + ": value " + in_quotes(op.value.value_or("")) + " of type " +
                            in_quotes(*op.type) + " does not read as a " +
                            (op.type == "bool" ? "boolean" : "number") +
                            ", so the Save writes it as text; " + takes +
                            ", or leave type out to write text.");
    }
}

// A number as an author would write it: 80, 0.5, 1e+30.
std::string number_text(double value) {
    // Whole values below 1e15 in size print through long long, so 80.0 gives "80" rather than
    // to_string's "80.000000"; the bound keeps the cast inside long long's range, and larger
    // values such as 1e30 go to to_chars.
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    char buffer[32];
    // to_chars with no format writes the shortest text that reads back to the same double, e.g.
    // 0.5 gives "0.5"; to_string is the fallback only if the buffer is too small.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

// Expects at least one bound. check_number calls it only after a value fell below min or above
// max, so one is set. For example, min 0 and max 100 gives "0 to 100", and only max 100 gives "up
// to 100".
std::string range_text(const NumberLimits& limits) {
    if (limits.min && limits.max) {
        return number_text(*limits.min) + " to " + number_text(*limits.max);
    }
    if (limits.min) {
        return number_text(*limits.min) + " or more";
    }
    return "up to " + number_text(*limits.max);
}

// How a text written to a number is fixed: a write of the card's own takes a type; the step's
// output writes each card's id as text and takes none, so its cards need writes of their own.
std::string number_fix(const WriteOp& op, bool from_output) {
    if (!from_output) {
        return "give the write type = \"number\".";
    }
    return "a step's output writes each option's id as text, so in place of the output give "
           "each option of the step a write of its own, here value = " +
           in_quotes(op.value.value_or("")) + " with type = \"number\".";
}

// Reports at most one finding per write. Text goes first, then any other non-number such as a
// boolean or list, then the range, and the whole-number rule only if the range held.
void check_number(LintContext& context, std::size_t s, std::size_t o, TextPosition place,
                  const WriteOp& op, bool from_output, const Json& value, const std::string& where,
                  const NumberLimits& limits) {
    const std::string card = context.option_context(s, o);
    const std::string shown = to_compact(value);
    // Text has two causes: a declared type number that did not convert, or a write without that
    // type whose text reaches a number option. Only the second gets a fix from number_fix.
    if (value.is_string()) {
        context.error(s, o, place,
                      op.type == "number"
                          ? card + ": value " + shown + " of " + where +
                                " does not read as a number, so it is written as text."
                          : card + ": writes the text " + shown + " to " + where +
                                ", but the option is a number; " + number_fix(op, from_output));
        return;
    }
    if (!value.is_number()) {
        context.error(
            s, o, place,
            card + ": writes " + shown + " to " + where + ", but the option is a number.");
        return;
    }
    const double number = value.get<double>();
    // A missing bound leaves its side open. With limits 0 to 100, 150 is an error here and is
    // never also checked for being whole.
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

// Order matters. An undeclared name ends the check, and an option whose manifest gives neither
// choices nor limits gets only the value check, unless it is listed as text. Text options then go
// on to the single-value and text checks below.
void check_setting(LintContext& context, std::size_t s, std::size_t o, TextPosition place,
                   const WriteOp& op, bool from_output, const ModManifest& mod,
                   const std::string& setting) {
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
    if (choices == mod.enum_options.end() && limits == mod.number_limits.end()) {
        // Text, or a kind whose values the manifest does not describe: only the write itself
        // can say what the Save makes of it.
        check_value_kept(context, s, o, place, op);
        if (!is_text) {
            return;
        }
    }
    // Choice, number and text options each hold one value, so a list edit of any of them is an
    // error.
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
        // A choice must be text and one of the allowed list. With allowed "low" and "high", "mid"
        // is reported with both named; a number fails even if its digits match a choice.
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
        check_number(context, s, o, place, op, from_output, value, where, limits->second);
    } else if (!value.is_string()) {
        context.error(s, o, place,
                      card + ": writes " + shown + " to " + where + ", but the option holds text.");
    }
}

// The ids a list edit of enabled_mods may name: the pack's own mods and, in a game folder, the
// mods installed there. The Save drops any other.
std::vector<std::string> pack_mod_ids(const LintContext& context) {
    // Gathers registry ids, the built-in enable and load-order lists when present, and the mods
    // installed in a game folder. It then sorts and removes duplicates so check_mod_ids can use
    // binary_search. The list is rebuilt, with the folder scan, on each call.
    std::vector<std::string> ids;
    for (const auto& [id, manifest] : context.registry()) {
        ids.push_back(id);
    }
    for (const auto& list : {builtin_enabled_mods(), builtin_load_order()}) {
        if (list) {
            ids.insert(ids.end(), list->begin(), list->end());
        }
    }
    if (context.game_folder()) {
        const auto installed = discover_installed_mod_ids(*context.game_folder() / kModsFolder);
        ids.insert(ids.end(), installed.begin(), installed.end());
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

void check_mod_ids(LintContext& context, std::size_t s, std::size_t o, TextPosition place,
                   const WriteOp& op) {
    const std::vector<std::string> known = pack_mod_ids(context);
    // Walks the added and the removed ids with the verb and joining word for each message; an
    // absent list counts as empty.
    for (const auto& [verb, joint, ids] : {std::tuple{"adds", " to ", &op.add},
                                           std::tuple{"removes", " from ", &op.remove}}) {
        for (const std::string& id : ids->value_or(std::vector<std::string>{})) {
            if (std::binary_search(known.begin(), known.end(), id)) {
                continue;
            }
            // A near id found among the known ones is offered as the likely meaning; otherwise the
            // message says how a mod's id is formed.
            const auto meant = closest_name(id, known);
            context.warning(s, o, place,
                            context.option_context(s, o) + ": " + verb + " " + in_quotes(id) +
                                std::string(joint) + "enabled_mods in " + op.file +
                                ", but no mod of the pack has that id, so the Save drops it; " +
                                (meant ? "did you mean " + in_quotes(*meant) + "?"
                                       : "name a mod by the id of its file in mods/ (<id>.nrm)."));
        }
    }
}

// A list edit of a key that holds something else in the game folder's file replaces that value
// with the list.
void check_list_target(LintContext& context, std::size_t s, std::size_t o, TextPosition place,
                       const WriteOp& op) {
    // Without a game folder there is no current file to compare the key with.
    if (!context.game_folder()) {
        return;
    }
    const auto document = read_json_or_empty(*context.game_folder() / output_relative_path(op.file));
    if (!document) {
        return;  // where the file cannot be read, the write's target is what is reported
    }
    // Walks the key path through nested objects. A missing piece or a non-object on the way means
    // the key does not exist yet, so nothing would be replaced.
    const Json* at = &*document;
    for (const std::string& piece : split_key_path(op.path.value_or(""))) {
        if (!at->is_object() || !at->contains(piece)) {
            return;
        }
        at = &(*at)[piece];
    }
    // The pointer is still the root only when the path gave no pieces. An array is what a list
    // edit expects, so neither case warns.
    if (at == &*document || at->is_array()) {
        return;
    }
    context.warning(s, o, place,
                    context.option_context(s, o) + ": edits " + in_quotes(op.path.value_or("")) +
                        " in " + op.file + " as a list, but the file holds " + to_compact(*at) +
                        " there, which the Save replaces with a list of the added texts; write the "
                        "key with value instead, or point the edit at a list.");
}

void check_write(LintContext& context, std::size_t s, std::size_t o, TextPosition place,
                 const WriteOp& op, bool from_output) {
    const std::string card = context.option_context(s, o);
    // The value check runs for every file but mod settings, which check values against the
    // manifest in check_setting instead.
    const OutputFileKind kind = classify_output_file(op.file);
    if (kind != OutputFileKind::ModSettings) {
        check_value_kept(context, s, o, place, op);
    }
    if (kind == OutputFileKind::ModsList) {
        if (!op.is_list_edit() || op.path != "enabled_mods") {
            context.warning(s, o, place,
                            card + ": the write to " + op.file +
                                " does nothing: that file takes only list edits (add, remove) of "
                                "enabled_mods.");
        } else {
            check_mod_ids(context, s, o, place, op);
        }
        return;
    }
    if (kind != OutputFileKind::ModSettings) {
        if (op.is_list_edit()) {
            check_list_target(context, s, o, place, op);
        }
        return;
    }
    const Registry& registry = context.registry();
    const auto mod_id = mod_id_from_config_file(op.file);
    // A file name that yields no mod id is treated the same as a mod with no manifest.
    const auto manifest = mod_id ? registry.find(*mod_id) : registry.end();
    if (manifest == registry.end()) {
        context.warning(s, o, place,
                        card + ": writes to " + op.file +
                            ", the settings of a mod no built-in manifest describes, so its "
                            "values cannot be checked.");
        check_value_kept(context, s, o, place, op);
        return;
    }
    // The text after the first dot of the written key names the setting; a key with no dot names
    // none.
    const std::string key = written_key(op);
    if (key.find('.') == std::string::npos) {
        context.warning(s, o, place,
                        card + ": writes path " + in_quotes(op.path.value_or("")) + " to " +
                            op.file + ", which names no option of the mod, so it does nothing.");
        check_value_kept(context, s, o, place, op);
        return;
    }
    check_setting(context, s, o, place, op, from_output, manifest->second, key.substr(key.find('.') + 1));
}

}  // namespace

// Each write keeps its own place in the text and whether it came from the step's output, which
// changes the fix number_fix suggests.
void check_card_writes(LintContext& context, std::size_t s, std::size_t o) {
    const auto& writes = context.option(s, o).writes;
    for (std::size_t w = 0; w < writes.size(); ++w) {
        check_write(context, s, o, context.write_place(s, o, w), writes[w],
                    context.from_output(s, o, w));
    }
}

}  // namespace tunewright::lint
