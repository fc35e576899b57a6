/*
 * Works out, from the show_if conditions of steps and options alone, which options and steps the
 * wizard could ever show, which answers each step could ever hold, and why an option cannot show.
 * requirement_of merges conditions into one map from step id to allowed answers, and can_hold and
 * meets test such a map against answers found possible so far. analyse_visibility grows those
 * possible answers to a fixed point, and the other public functions take such possible answers, or
 * a whole Visibility, as input. answers_hiding_every_option draws on a budget the caller holds, so
 * that many searches share one limit.
 */
#include "core/wizard_visibility.hpp"

#include <algorithm>

namespace tunewright {
namespace {

// A single text gives a one-element set; anything else is read as the list alternative.
std::set<std::string> options_of(const ShowIfValue& value) {
    if (const auto* single = std::get_if<std::string>(&value)) {
        return {*single};
    }
    const auto& list = std::get<std::vector<std::string>>(value);
    return {list.begin(), list.end()};
}

// True when the step already has at least one possible answer that the allowed set contains; a
// step with no possible answers, or an empty allowed set, never meets it.
bool meets(const std::set<std::string>& allowed, const PossibleAnswers& possible,
           const std::string& step) {
    const auto held = possible.find(step);
    if (held == possible.end()) {
        return false;
    }
    return std::any_of(allowed.begin(), allowed.end(),
                       [&](const std::string& option) { return held->second.contains(option); });
}

std::set<std::string> common(const std::set<std::string>& a, const std::set<std::string>& b) {
    std::set<std::string> both;
    // Both inputs are ordered sets, as std::set_intersection needs; {a, b} and {b, c} give {b}.
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(both, both.end()));
    return both;
}

// An absent condition and an empty map both mean no condition at all.
bool without_condition(const std::optional<ShowIf>& show_if) {
    return !show_if || show_if->empty();
}

}  // namespace

// A step named by both conditions must satisfy both, so its allowed answers are the intersection:
// a step's {mode: [a, b]} with an option's {mode: b} gives mode {b}, while [a] with b gives an
// empty set, which no answer can meet.
Requirement requirement_of(const std::optional<ShowIf>& first,
                           const std::optional<ShowIf>& second) {
    Requirement requirement;
    // Either condition may be absent; the first one naming a step sets its entry and the second
    // narrows it.
    for (const auto* show_if : {&first, &second}) {
        if (!*show_if) {
            continue;
        }
        for (const auto& [step, value] : **show_if) {
            const auto allowed = options_of(value);
            const auto [entry, added] = requirement.emplace(step, allowed);
            if (!added) {
                entry->second = common(entry->second, allowed);
            }
        }
    }
    return requirement;
}

// Every named step must meet its allowed set; an empty requirement holds for any answers, even
// none.
bool can_hold(const Requirement& requirement, const PossibleAnswers& possible) {
    return std::all_of(requirement.begin(), requirement.end(), [&](const auto& entry) {
        return meets(entry.second, possible, entry.first);
    });
}

// Starts from no answers and repeats: an option becomes shown once its combined condition can
// hold, which adds its id to its step's possible answers and may let further options show. Answers
// are only ever added, so the loop stops after a round that adds nothing.
Visibility analyse_visibility(const std::vector<Step>& steps) {
    Visibility result;
    std::vector<std::vector<Requirement>> shown_with;  // the step's and the option's condition
    std::map<std::string, std::map<std::string, Requirement>> own;  // the option's alone
    for (const Step& step : steps) {
        auto& row = shown_with.emplace_back();
        result.option_shown.emplace_back(step.options.size(), false);
        for (const WizardOption& option : step.options) {
            row.push_back(requirement_of(step.show_if, option.show_if));
            // Keyed by ids, so that a preset, which names its target by step id and answer, can
            // look up the condition of the option it sets.
            own[step.id][option.id] = requirement_of(option.show_if);
        }
    }
    // Every round adds at least one answer or ends, so there are at most as many rounds as
    // options.
    bool grew = true;
    while (grew) {
        grew = false;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            for (std::size_t j = 0; j < steps[i].options.size(); ++j) {
                // Options already shown are skipped, so each option adds its answer once.
                if (!result.option_shown[i][j] && can_hold(shown_with[i][j], result.possible)) {
                    result.option_shown[i][j] = true;
                    result.possible[steps[i].id].insert(steps[i].options[j].id);
                    grew = true;
                }
            }
        }
        // A preset answers its step whether that step is shown or not; the page drops the answer
        // again at once when the option it names is hidden.
        for (std::size_t i = 0; i < steps.size(); ++i) {
            for (std::size_t j = 0; j < steps[i].options.size(); ++j) {
                const auto& presets = steps[i].options[j].presets;
                if (!result.option_shown[i][j] || !presets) {
                    continue;
                }
                for (const auto& [target, answer] : *presets) {
                    auto& held = result.possible[target];
                    // The step's condition is left out here: only whether the named option itself
                    // could be visible decides whether the preset answer can stay.
                    if (!held.contains(answer) && can_hold(own[target][answer], result.possible)) {
                        held.insert(answer);
                        grew = true;
                    }
                }
            }
        }
    }
    for (const Step& step : steps) {
        // A step counts as shown if its own condition can hold with the possible answers; starts
        // is true when at least one step has no condition, because can_hold against no answers
        // holds only for an empty requirement.
        result.step_shown.push_back(can_hold(requirement_of(step.show_if), result.possible));
        result.starts = result.starts || can_hold(requirement_of(step.show_if), {});
    }
    return result;
}

// Reports the first step of the combined condition whose allowed answers are not among the
// possible ones, or nothing when all are met. wanted is the option's list when the option names
// that step, else the step's. empty_list marks a list with nothing in it; conflict marks a step
// named by both whose lists each hold alone but not together, such as step [a] and option [b] with
// a and b both possible; any other case keeps Blocker's initial kind.
std::optional<Blocker> find_blocker(const std::optional<ShowIf>& step_show_if,
                                    const std::optional<ShowIf>& option_show_if,
                                    const PossibleAnswers& possible) {
    const Requirement of_step = requirement_of(step_show_if);
    const Requirement of_option = requirement_of(option_show_if);
    for (const auto& [step, allowed] : requirement_of(step_show_if, option_show_if)) {
        if (meets(allowed, possible, step)) {
            continue;
        }
        const auto by_step = of_step.find(step);
        const auto by_option = of_option.find(step);
        const bool in_both = by_step != of_step.end() && by_option != of_option.end();
        Blocker blocker{.step = step};
        blocker.wanted = by_option != of_option.end() ? by_option->second : by_step->second;
        if ((by_step != of_step.end() && by_step->second.empty()) ||
            (by_option != of_option.end() && by_option->second.empty())) {
            blocker.kind = Blocker::Kind::empty_list;
        } else if (in_both && meets(by_step->second, possible, step) &&
                   meets(by_option->second, possible, step)) {
            blocker.kind = Blocker::Kind::conflict;
            blocker.step_wants = by_step->second;
        }
        return blocker;
    }
    return std::nullopt;
}

// Looks for answers to the steps named by the options' conditions under which every option of the
// step at step_index is hidden, with each named step's answers kept within the step's own
// condition. Returns nothing when some option has no condition, when no such answers exist, or
// when the search would cost more than kMaxHidingTests or the remaining budget.
std::optional<SampleAnswers> answers_hiding_every_option(const std::vector<Step>& steps,
                                                         std::size_t step_index,
                                                         const Visibility& visibility,
                                                         std::size_t& budget) {
    const Step& step = steps[step_index];
    std::vector<Requirement> conditions;
    for (const WizardOption& option : step.options) {
        if (without_condition(option.show_if)) {
            return std::nullopt;  // always on the step
        }
        conditions.push_back(requirement_of(option.show_if));
    }
    const Requirement of_step = requirement_of(step.show_if);

    // Each named step's candidate answers. Only whether an answer is among the options each
    // condition lists matters, so one answer that none lists stands for all such answers and
    // for no answer at all.
    std::vector<std::string> names;
    std::vector<std::vector<std::optional<std::string>>> candidates;
    // The total count of condition entries is the cost of checking one combination.
    std::size_t entries = 0;
    for (const Requirement& condition : conditions) {
        entries += condition.size();
        for (const auto& [name, unused] : condition) {
            if (std::find(names.begin(), names.end(), name) == names.end()) {
                names.push_back(name);
            }
        }
    }
    std::size_t combinations = 1;
    for (const std::string& name : names) {
        std::vector<std::optional<std::string>> full;
        const auto held = visibility.possible.find(name);
        const auto required = of_step.find(name);
        if (held != visibility.possible.end()) {
            for (const std::string& answer : held->second) {
                if (required == of_step.end() || required->second.contains(answer)) {
                    full.emplace_back(answer);
                }
            }
        }
        // A step can be without an answer here unless the step's own condition needs one, or it
        // comes earlier, is always shown, and no option of it can be hidden (the player answered
        // it on the way, and nothing takes the answer away).
        const auto named = std::find_if(steps.begin(), steps.begin() + static_cast<long>(step_index),
                                        [&](const Step& each) { return each.id == name; });
        const bool answered_on_the_way =
            named != steps.begin() + static_cast<long>(step_index) &&
            without_condition(named->show_if) &&
            std::all_of(named->options.begin(), named->options.end(),
                        [](const WizardOption& option) { return without_condition(option.show_if); });
        if (required == of_step.end() && !answered_on_the_way) {
            full.emplace_back(std::nullopt);
        }
        // Example: possible answers a, b, c plus no answer, with only a listed by any condition,
        // reduce to a and b, b standing for c and for no answer.
        std::vector<std::optional<std::string>> reduced;
        bool other_kept = false;
        for (const auto& answer : full) {
            const bool listed = answer && std::any_of(conditions.begin(), conditions.end(),
                                                      [&](const Requirement& condition) {
                                                          const auto entry = condition.find(name);
                                                          return entry != condition.end() &&
                                                                 entry->second.contains(*answer);
                                                      });
            if (listed || !other_kept) {
                reduced.push_back(answer);
                other_kept = other_kept || !listed;
            }
        }
        // Empty when this step can hold no answer here and may not stay unanswered; then no
        // combination exists.
        if (reduced.empty()) {
            return std::nullopt;
        }
        // Divides before multiplying, so the product cannot overflow; the search gives up once
        // combinations times entries would pass kMaxHidingTests.
        if (combinations * entries > kMaxHidingTests / reduced.size()) {
            return std::nullopt;
        }
        combinations *= reduced.size();
        candidates.push_back(std::move(reduced));
    }
    // Only the combinations actually tried are taken from budget, so a search that succeeds early
    // leaves the rest for later calls.
    if (combinations * entries > budget) {
        return std::nullopt;
    }

    // pick counts through the combinations like an odometer, the first name turning fastest.
    std::vector<std::size_t> pick(names.size(), 0);
    for (std::size_t round = 0; round < combinations; ++round) {
        budget -= entries;
        SampleAnswers answers;
        for (std::size_t n = 0; n < names.size(); ++n) {
            answers[names[n]] = candidates[n][pick[n]];
        }
        // An option is hidden when at least one entry of its condition is unmet: its step has no
        // answer, or an answer outside the allowed set.
        const bool all_hidden =
            std::all_of(conditions.begin(), conditions.end(), [&](const Requirement& condition) {
                return std::any_of(condition.begin(), condition.end(), [&](const auto& entry) {
                    const auto& answer = answers.at(entry.first);
                    return !answer || !entry.second.contains(*answer);
                });
            });
        if (all_hidden) {
            return answers;
        }
        // Advances the odometer: a digit that wraps resets to zero and carries into the next.
        for (std::size_t n = 0; n < names.size() && ++pick[n] == candidates[n].size(); ++n) {
            pick[n] = 0;
        }
    }
    return std::nullopt;
}

// True when any answers meeting requirement also meet the step's own condition: each step that
// condition names must be in requirement with an allowed set inside the step's. Example: the step
// needs mode in {a, b}; requirement mode {a} gives true, while mode {a, c} or no mode entry gives
// false. A step without a condition always gives true.
bool shown_whenever(const Step& step, const Requirement& requirement) {
    const Requirement own = requirement_of(step.show_if);
    return std::all_of(own.begin(), own.end(), [&](const auto& entry) {
        const auto given = requirement.find(entry.first);
        return given != requirement.end() &&
               std::includes(entry.second.begin(), entry.second.end(), given->second.begin(),
                             given->second.end());
    });
}

}  // namespace tunewright
