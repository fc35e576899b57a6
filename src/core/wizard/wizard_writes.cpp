/*
 * Replays a player's picks over the steps in file order to get the final answers and the writes
 * Save sends. holds tests a condition against the answers so far, choose records a pick with its
 * presets, and reconcile then drops answers whose option is gone or hidden. writes_for_answers
 * settles the answers in a first pass and collects writes against those final answers in a second.
 */
#include "core/wizard/wizard_writes.hpp"

#include <algorithm>
#include <variant>

namespace tunewright {
namespace {

// Every entry must hold: the named step must be answered with the one id given or with one of the
// listed ids, e.g. {"fov": ["wide", "ultra"]} holds when fov is "ultra". An absent or empty
// condition holds.
bool holds(const std::optional<ShowIf>& show_if, const Answers& answers) {
    if (!show_if) {
        return true;
    }
    for (const auto& [step_id, expected] : *show_if) {
        const auto answer = answers.find(step_id);
        if (answer == answers.end()) {
            return false;
        }
        if (const auto* one = std::get_if<std::string>(&expected)) {
            if (answer->second != *one) {
                return false;
            }
        } else {
            const auto& any = std::get<std::vector<std::string>>(expected);
            if (std::find(any.begin(), any.end(), answer->second) == any.end()) {
                return false;
            }
        }
    }
    return true;
}

const WizardOption* find_option(const Step& step, const std::string& option_id) {
    const auto found = std::find_if(step.options.begin(), step.options.end(),
                                    [&](const WizardOption& option) { return option.id == option_id; });
    return found == step.options.end() ? nullptr : &*found;
}

// Removing an answer can hide an option of a later step, so each check sees the removals made
// before it; whether a step shows plays no part (a hidden step keeps its answer).
void reconcile(const Wizard& wizard, Answers& answers) {
    // Steps in file order; erasing is fine because each step looks up a fresh iterator.
    for (const Step& step : wizard.steps) {
        const auto answer = answers.find(step.id);
        if (answer == answers.end()) {
            continue;
        }
        const WizardOption* option = find_option(step, answer->second);
        if (option == nullptr || !holds(option->show_if, answers)) {
            answers.erase(answer);
        }
    }
}

void choose(const Wizard& wizard, Answers& answers, const Step& step, const WizardOption& option) {
    // Presets are set after the pick and may overwrite earlier answers; a later pick overrides
    // them in turn.
    answers[step.id] = option.id;
    if (option.presets) {
        for (const auto& [step_id, option_id] : *option.presets) {
            answers[step_id] = option_id;
        }
    }
    reconcile(wizard, answers);
}

}  // namespace

WizardWrites writes_for_answers(const Wizard& wizard, const Answers& picks) {
    WizardWrites result;
    Answers& chosen = result.answers;
    for (const Step& step : wizard.steps) {
        const auto pick = picks.find(step.id);
        // Visibility is read from the answers settled so far, not from the raw picks; unpicked and
        // hidden steps are skipped.
        if (pick == picks.end() || !holds(step.show_if, chosen)) {
            continue;
        }
        const WizardOption* option = find_option(step, pick->second);
        if (option != nullptr && holds(option->show_if, chosen)) {
            choose(wizard, chosen, step, *option);
        }
    }
    for (const Step& step : wizard.steps) {
        const auto answer = chosen.find(step.id);
        // Rechecked against the final answers, as a later pick or preset may hide an earlier step;
        // a hidden step keeps its answer but adds no writes.
        if (!holds(step.show_if, chosen) || answer == chosen.end()) {
            continue;
        }
        const WizardOption* option = find_option(step, answer->second);
        if (option != nullptr && holds(option->show_if, chosen)) {
            // Writes come out step by step in file order, each option's in its own order.
            result.ops.insert(result.ops.end(), option->writes.begin(), option->writes.end());
        }
    }
    return result;
}

}  // namespace tunewright
