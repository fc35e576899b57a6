/*
 * Reports what no answers can show, and steps whose options can all be hidden at once, using the
 * Visibility the context holds. check_visibility ends with a single error when no step shows at
 * the start. Otherwise, for each step it warns when the step is never shown, skipping that step's
 * options, and warns for each never-shown option. It then runs the hiding search with one budget
 * shared across the whole wizard. Answers found by the search become an error, or only a warning
 * when they involve steps that some choosable card presets. check_presets then warns about presets
 * aimed at never-shown steps.
 */
#include "core/lint/visibility_checks.hpp"

#include <set>

namespace tunewright::lint {

namespace {

// How a condition's wanted answers read: "a" or one of "a", "b".
std::string answer_text(const std::set<std::string>& options) {
    // The set arrives sorted and without duplicates, so the listing is stable; a single answer is
    // written bare.
    std::vector<std::string> items;
    for (const std::string& option : options) {
        items.push_back(in_quotes(option));
    }
    return items.size() == 1 ? items.front() : "one of " + listed(items, "or");
}

std::string why_never(const std::optional<ShowIf>& step_show_if,
                      const std::optional<ShowIf>& option_show_if, const Visibility& visibility) {
    // find_blocker names the step whose answers stand in the way; without one only the generic
    // reason can be given.
    const auto blocker = find_blocker(step_show_if, option_show_if, visibility.possible);
    if (!blocker) {
        return "its show_if never holds";
    }
    const std::string named = "step " + in_quotes(blocker->step);
    switch (blocker->kind) {
        case Blocker::Kind::empty_list:
            return "its show_if lists no option of " + named + ", so it never holds";
        case Blocker::Kind::conflict:
            return "its show_if needs " + named + " answered " + answer_text(blocker->wanted) +
                   ", but the step itself is shown only when it is answered " +
                   answer_text(blocker->step_wants);
        // This kind, and any kind the switch lacks, falls through to the wording after the switch.
        case Blocker::Kind::never:
            break;
    }
    return "its show_if needs " + named + " answered " + answer_text(blocker->wanted) +
           ", which no combination of answers gives";
}

// The steps that a card the player can choose presets.
std::set<std::string> preset_steps(const LintContext& context) {
    const Visibility& visibility = context.visibility();
    std::set<std::string> steps;
    for (std::size_t s = 0; s < context.wizard().steps.size(); ++s) {
        for (std::size_t o = 0; o < context.step(s).options.size(); ++o) {
            // Only cards that can be shown count, since a hidden card's presets never run.
            if (visibility.option_shown[s][o] && context.option(s, o).presets) {
                for (const auto& [target, unused] : *context.option(s, o).presets) {
                    steps.insert(target);
                }
            }
        }
    }
    return steps;
}

std::string answers_text(const SampleAnswers& answers) {
    std::vector<std::string> items;
    for (const auto& [name, answer] : answers) {
        // An empty answer means the sample leaves that step unanswered.
        items.push_back("step " + in_quotes(name) +
                        (answer ? " is answered " + in_quotes(*answer) : " has no answer"));
    }
    return listed(items, "and");
}

// The answers are tried as if each step's were free; a preset ties the answer of the step it
// names to another step's, so answers that name such a step may never stand together, and they
// make a warning only.
void report_all_hidden(LintContext& context, std::size_t s, const SampleAnswers& answers,
                       const std::set<std::string>& preset) {
    std::vector<std::string> tied;
    for (const auto& [name, answer] : answers) {
        // A step is tied when the sample gives it an answer and some choosable card presets it.
        if (preset.contains(name)) {
            tied.push_back(in_quotes(name));
        }
    }
    const TextPosition place = context.places().step(s);
    // Without tied steps the sample answers can really stand together, so the fault is certain and
    // reported as an error.
    if (tied.empty()) {
        context.error(
            s, std::nullopt, place,
            context.step_context(s) + ": every option can be hidden at once, for instance when " +
                answers_text(answers) + "; the player then has no card to pick and cannot go on.");
        return;
    }
    context.warning(s, std::nullopt, place,
                    context.step_context(s) +
                        ": every option may be hidden at once, for instance when " +
                        answers_text(answers) + ", unless the presets that answer " +
                        (tied.size() == 1 ? "step " : "steps ") + listed(tied, "and") +
                        " keep those answers apart; the player would then have no card to pick "
                        "and could not go on.");
}

void check_presets(LintContext& context) {
    const Visibility& visibility = context.visibility();
    for (std::size_t s = 0; s < context.wizard().steps.size(); ++s) {
        for (std::size_t o = 0; o < context.step(s).options.size(); ++o) {
            const auto& presets = context.option(s, o).presets;
            if (!visibility.option_shown[s][o] || !presets) {
                continue;
            }
            for (const auto& [target, answer] : *presets) {
                // order().first finds a step index by id; a target naming no step gives nothing
                // and is passed over here.
                const auto t = context.order().first(target);
                if (t && !visibility.step_shown[*t]) {
                    context.warning(s, o, context.places().preset(s, o, target),
                                    context.option_context(s, o) + ": presets step " +
                                        in_quotes(target) + ", which is never shown.");
                }
            }
        }
    }
}

}  // namespace

void check_visibility(LintContext& context) {
    const Visibility& visibility = context.visibility();
    // Every later check assumes the wizard can start, so they are skipped.
    if (!visibility.starts) {
        context.wizard_error(
            "No step is shown before the first answer, so the wizard cannot start.");
        return;
    }
    const auto& steps = context.wizard().steps;
    // The same budget variable is handed to each step's search in turn, capping the whole wizard
    // at kMaxHidingTestsPerWizard.
    std::size_t hiding_budget = kMaxHidingTestsPerWizard;
    // Computed once before the loop, because each step's report needs the same set.
    const std::set<std::string> preset = preset_steps(context);
    for (std::size_t s = 0; s < steps.size(); ++s) {
        const Step& step = context.step(s);
        if (!visibility.step_shown[s]) {
            context.warning(s, std::nullopt, context.places().step_key(s, "show_if"),
                            context.step_context(s) + " is never shown: " +
                                why_never(step.show_if, std::nullopt, visibility) + ".");
            // The step's options and its hiding test are skipped, since the step's own warning
            // already covers them.
            continue;
        }
        for (std::size_t o = 0; o < step.options.size(); ++o) {
            if (!visibility.option_shown[s][o]) {
                context.warning(s, o, context.places().option_key(s, o, "show_if"),
                                context.option_context(s, o) + " is never shown: " +
                                    why_never(step.show_if, step.options[o].show_if, visibility) +
                                    ".");
            }
        }
        const HidingCheck hiding =
            answers_hiding_every_option(steps, s, visibility, context.order(), hiding_budget);
        if (hiding.answers) {
            report_all_hidden(context, s, *hiding.answers, preset);
        } else if (hiding.unchecked) {
            context.warning(
                s, std::nullopt, context.places().step(s),
                context.step_context(s) +
                    ": whether every option can be hidden at once was not fully checked, since "
                    "its options' show_if leave too many combinations of answers open; give one "
                    "option no show_if, or make sure by hand that some option is always shown.");
        }
    }
    // Runs after the per-step loop, and only when the wizard can start.
    check_presets(context);
}

}  // namespace tunewright::lint
