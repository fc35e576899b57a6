/*
 * Reports, as warnings only, names that the loader or the page reads differently from what was
 * likely written. check_spelling runs three passes in a fixed order. First, each unknown key from
 * the raw reading is reported with its owner and either the nearest known key or every key that
 * table takes. Second, the [meta] framing keys are matched against the wizard's step and option
 * ids. Third, any step id that equals the HUD scale id only once lowercased is flagged. No pass
 * stops the others.
 */
#include "core/lint/spelling_checks.hpp"

#include <algorithm>
#include <cctype>

#include "core/wizard/named_steps.hpp"

namespace tunewright::lint {

namespace {

std::string in_backticks(std::string_view text) {
    return std::string("`").append(text).append("`");
}

// The owner is picked first by table name and then by how many indices the key carries. For
// example, table "writes" with indices {2, 0, 4} reads as the context of step 2, option 0, then ",
// write 5", because writes are counted from one in messages.
void check_unknown_key(LintContext& context, const UnknownKey& unknown) {
    const auto& at = unknown.indices;
    std::string owner;
    if (unknown.table.empty()) {
        owner = "The top level of wizard.toml";
    } else if (unknown.table == "meta") {
        owner = "[meta]";
    } else if (unknown.table == "output" && !at.empty()) {
        owner = context.step_context(at[0]) + ": its output";
    } else if (unknown.table == "writes" && at.size() >= 3) {
        owner = context.option_context(at[0], at[1]) + ", write " + std::to_string(at[2] + 1);
    } else if (at.size() >= 2) {
        owner = context.option_context(at[0], at[1]);
    } else if (!at.empty()) {
        owner = context.step_context(at[0]);
    }
    std::string message = owner + " has no key " + in_backticks(unknown.key) +
                          ", so the wizard is read as if it were not there; ";
    // A near name from closest_name is suggested; only when there is none are all the table's keys
    // listed, in backticks.
    if (const auto meant = closest_name(unknown.key, unknown.known)) {
        message += "did you mean " + in_backticks(*meant) + "?";
    } else {
        std::vector<std::string> keys;
        for (const std::string& key : unknown.known) {
            keys.push_back(in_backticks(key));
        }
        message += "remove it, or use one of the keys it takes: " + listed(keys, "and") + ".";
    }
    // With no indices the warning is the wizard's own; one index gives a step warning with no
    // option, and two or more also name the option by the second index.
    if (at.empty()) {
        context.wizard_warning(unknown.place, std::move(message));
    } else {
        const std::optional<std::size_t> option =
            at.size() >= 2 ? std::optional<std::size_t>(at[1]) : std::nullopt;
        context.warning(at[0], option, unknown.place, std::move(message));
    }
}

// Returns the suggestion with its own leading space and parentheses, or an empty string, so it can
// be appended mid-sentence either way.
std::string meant_of(std::string_view given, const std::vector<std::string>& ids) {
    const auto meant = closest_name(given, ids);
    return meant ? " (did you mean " + in_quotes(*meant) + "?)" : "";
}

// The framing keys name a step and its wide option by id; a name that matches nothing leaves
// every preview framed 4:3, which looks like a choice rather than a mistake.
void check_framing(LintContext& context) {
    const RawMeta& meta = context.raw().meta;
    // With neither key written, the framing is left wholly to its defaults and nothing is checked,
    // even if the default step is absent.
    if (!meta.preview_letterbox_step_id && !meta.preview_letterbox_option_id) {
        return;
    }
    const auto& steps = context.wizard().steps;
    // A missing step key falls back to the default id, so an option key written alone is checked
    // against the default step.
    const std::string step_id = meta.preview_letterbox_step_id.value_or(std::string(kDefaultLetterboxStepId));
    const auto step = std::find_if(steps.begin(), steps.end(),
                                   [&](const Step& candidate) { return candidate.id == step_id; });
    if (step == steps.end()) {
        if (!meta.preview_letterbox_step_id) {
            return;  // framing left at its default, for a wizard without that step
        }
        std::vector<std::string> ids;
        for (const Step& candidate : steps) {
            ids.push_back(candidate.id);
        }
        context.wizard_warning(
            context.places().meta_key("preview_letterbox_step_id"),
            "[meta]: preview_letterbox_step_id " + in_quotes(step_id) +
                " names no step, so the previews never follow the screen shape the player "
                "chooses; name the step where it is chosen" + meant_of(step_id, ids) +
                ", or remove the key.");
        return;
    }
    // The same fallback applies to the option id; the loop returns at the first option that
    // matches, and otherwise collects every id as candidates for the suggestion.
    const std::string option_id = meta.preview_letterbox_option_id.value_or(std::string(kDefaultLetterboxOptionId));
    std::vector<std::string> ids;
    for (const WizardOption& option : step->options) {
        if (option.id == option_id) {
            return;
        }
        ids.push_back(option.id);
    }
    // The warning points at the option key when it was written, and otherwise at the step key, the
    // only one of the two present.
    context.wizard_warning(
        context.places().meta_key(meta.preview_letterbox_option_id ? "preview_letterbox_option_id"
                                                                   : "preview_letterbox_step_id"),
        "[meta]: preview_letterbox_option_id " + in_quotes(option_id) + " is no option of step " +
            in_quotes(step_id) +
            ", so no answer frames the previews 16:9; give preview_letterbox_option_id the id of "
            "its card for a wide screen" + meant_of(option_id, ids) + ".");
}

// Each char goes through unsigned char so that bytes above 127 reach tolower as non-negative
// values.
std::string lower_case(std::string_view text) {
    std::string out;
    for (const char c : text) {
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// The page compares step ids exactly, so "HUD_Scale" gets none of the HUD step's pictures.
void check_hud_step_case(LintContext& context) {
    const auto& steps = context.wizard().steps;
    for (std::size_t s = 0; s < steps.size(); ++s) {
        const std::string& id = steps[s].id;
        // An exact match is fine and unrelated ids are ignored; only a case-only difference such
        // as "Hud_Scale" is reported.
        if (id != kHudScaleStepId && lower_case(id) == kHudScaleStepId) {
            context.warning(
                s, std::nullopt, context.places().step_key(s, "id"),
                context.step_context(s) + ": only a step whose id is exactly \"hud_scale\" shows "
                "the pack's own HUD pictures in place of its cards' images, so this one shows its "
                "cards' images; write the id \"hud_scale\" for the HUD pictures, or an id that "
                "differs by more than case for the cards' own.");
        }
    }
}

}  // namespace

void check_spelling(LintContext& context) {
    for (const UnknownKey& unknown : context.raw().unknown_keys) {
        check_unknown_key(context, unknown);
    }
    check_framing(context);
    check_hud_step_case(context);
}

}  // namespace tunewright::lint
