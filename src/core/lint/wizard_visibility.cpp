#include "core/lint/wizard_visibility.hpp"

#include <algorithm>

namespace tunewright {
namespace {

std::set<std::string> options_of(const ShowIfValue& value) {
    if (const auto* single = std::get_if<std::string>(&value)) {
        return {*single};
    }
    const auto& list = std::get<std::vector<std::string>>(value);
    return {list.begin(), list.end()};
}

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
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(both, both.end()));
    return both;
}

bool without_condition(const std::optional<ShowIf>& show_if) {
    return !show_if || show_if->empty();
}

// Whether some answers the steps can hold meet the requirement.
bool can_hold(const Requirement& requirement, const PossibleAnswers& possible) {
    return std::all_of(requirement.begin(), requirement.end(), [&](const auto& entry) {
        return meets(entry.second, possible, entry.first);
    });
}

}  // namespace

Requirement requirement_of(const std::optional<ShowIf>& first,
                           const std::optional<ShowIf>& second) {
    Requirement requirement;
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

namespace {

// The least sets of answers that the conditions and presets allow, found by following what each
// new answer can unlock rather than by sweeping every card again until nothing changes: a sweep
// learns one link of a chain per round (step i shown by step i+1's answer, say), which made a
// long chain quadratic. Each condition counts its entries not yet met, and each answer lists the
// entries it meets, so a condition is looked at only when an answer it names turns up, and acts
// once, when its count reaches zero. Answers only grow and every condition holds on more answers
// if it holds on fewer, so the order in which they turn up does not change the sets.
class Growth {
public:
    Growth(const std::vector<Step>& steps, Visibility& result) : steps_(steps), result_(result) {
        // A preset is checked against the condition of the option it names alone; a repeated
        // step id keeps the later step's cards, and an answer that names no card has none.
        std::map<std::string, std::map<std::string, Requirement>> own;
        for (const Step& step : steps) {
            for (const WizardOption& option : step.options) {
                own[step.id][option.id] = requirement_of(option.show_if);
            }
        }
        for (std::size_t i = 0; i < steps.size(); ++i) {
            result_.option_shown.emplace_back(steps[i].options.size(), false);
            for (std::size_t j = 0; j < steps[i].options.size(); ++j) {
                watch(requirement_of(steps[i].show_if, steps[i].options[j].show_if)).card =
                    std::pair(i, j);
            }
        }
        for (const Step& step : steps) {
            for (const WizardOption& option : step.options) {
                for (const auto& [target, answer] : presets_of(option)) {
                    if (presets_.contains({target, answer})) {
                        continue;
                    }
                    const Requirement* of_answer = nullptr;
                    if (const auto of_target = own.find(target); of_target != own.end()) {
                        const auto found = of_target->second.find(answer);
                        of_answer = found != of_target->second.end() ? &found->second : nullptr;
                    }
                    const std::size_t index = conditions_.size();
                    watch(of_answer != nullptr ? *of_answer : Requirement{}).preset =
                        &presets_.emplace(std::pair(target, answer), index).first->first;
                }
            }
        }
    }

    void run() {
        for (std::size_t c = 0; c < conditions_.size(); ++c) {
            if (conditions_[c].unmet == 0) {
                met(c);
            }
        }
        while (!found_.empty()) {
            const auto [step, answer] = found_.back();
            found_.pop_back();
            const auto by_step = watchers_.find(*step);
            if (by_step == watchers_.end()) {
                continue;
            }
            const auto by_answer = by_step->second.find(*answer);
            if (by_answer == by_step->second.end()) {
                continue;
            }
            for (const auto& [c, e] : by_answer->second) {
                Condition& condition = conditions_[c];
                if (!condition.entry_met[e]) {
                    condition.entry_met[e] = true;
                    if (--condition.unmet == 0) {
                        met(c);
                    }
                }
            }
        }
    }

private:
    static const std::map<std::string, std::string>& presets_of(const WizardOption& option) {
        static const std::map<std::string, std::string> none;
        return option.presets ? *option.presets : none;
    }

    // The condition of a card (its step's and its own together), or of a preset's answer.
    struct Condition {
        std::vector<bool> entry_met;
        std::size_t unmet = 0;
        std::optional<std::pair<std::size_t, std::size_t>> card;      // step and option index
        const std::pair<std::string, std::string>* preset = nullptr;  // target and answer
        bool chosen = false;  // a preset: some card that can be shown sets it
    };

    Condition& watch(const Requirement& requirement) {
        const std::size_t c = conditions_.size();
        Condition& condition = conditions_.emplace_back();
        condition.entry_met.assign(requirement.size(), false);
        condition.unmet = requirement.size();
        std::size_t e = 0;
        for (const auto& [step, allowed] : requirement) {
            auto& by_answer = watchers_[step];
            for (const std::string& answer : allowed) {
                by_answer[answer].emplace_back(c, e);
            }
            ++e;
        }
        return condition;
    }

    void hold(const std::string& step, const std::string& answer) {
        const auto held = result_.possible.try_emplace(step).first;
        const auto [added, is_new] = held->second.insert(answer);
        if (is_new) {
            found_.emplace_back(&held->first, &*added);
        }
    }

    void met(std::size_t c) {
        Condition& condition = conditions_[c];
        if (condition.preset != nullptr) {
            if (condition.chosen) {
                hold(condition.preset->first, condition.preset->second);
            }
            return;
        }
        const auto [i, j] = *condition.card;
        const WizardOption& option = steps_[i].options[j];
        result_.option_shown[i][j] = true;
        hold(steps_[i].id, option.id);
        // A preset answers its step whether that step is shown or not; the page drops the answer
        // again at once when the option it names is hidden. Its step is listed among the possible
        // answers even while it holds none.
        for (const auto& [target, answer] : presets_of(option)) {
            result_.possible.try_emplace(target);
            Condition& preset = conditions_[presets_.at({target, answer})];
            if (!preset.chosen) {
                preset.chosen = true;
                if (preset.unmet == 0) {
                    hold(target, answer);
                }
            }
        }
    }

    const std::vector<Step>& steps_;
    Visibility& result_;
    std::vector<Condition> conditions_;
    // Step id → answer → the (condition, entry) pairs that the answer meets.
    std::map<std::string, std::map<std::string, std::vector<std::pair<std::size_t, std::size_t>>>>
        watchers_;
    std::map<std::pair<std::string, std::string>, std::size_t> presets_;  // → its condition
    // Answers added and not yet followed, pointing into the possible answers (whose nodes stay).
    std::vector<std::pair<const std::string*, const std::string*>> found_;
};

}  // namespace

Visibility analyse_visibility(const std::vector<Step>& steps) {
    Visibility result;
    Growth growth(steps, result);
    growth.run();
    for (const Step& step : steps) {
        const Requirement requirement = requirement_of(step.show_if);
        result.step_shown.push_back(can_hold(requirement, result.possible));
        result.starts = result.starts || can_hold(requirement, {});
    }
    return result;
}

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

StepOrder::StepOrder(const std::vector<Step>& steps) {
    for (std::size_t s = 0; s < steps.size(); ++s) {
        const auto [place, added] = places_.try_emplace(steps[s].id, Place{.first = s});
        place->second.repeated = place->second.repeated || !added;
    }
}

std::optional<std::size_t> StepOrder::first(const std::string& id) const {
    const auto place = places_.find(id);
    return place == places_.end() ? std::nullopt : std::optional(place->second.first);
}

std::optional<std::size_t> StepOrder::only(const std::string& id) const {
    const auto place = places_.find(id);
    return place == places_.end() || place->second.repeated ? std::nullopt
                                                            : std::optional(place->second.first);
}

namespace {

// One candidate answer of a named step in the search below: the real answers it stands for (one
// that some checked condition lists, or every one that none lists) and whether it stands for no
// answer as well. The checked conditions cannot tell these apart.
struct Candidate {
    std::vector<std::string> answers;
    bool none = false;
};

// A card's show_if that the page has settled before anything can change it again (see
// `Settled` below), as tests against the candidates: an entry fails under a candidate of the
// step it names when no answer that candidate stands for is listed.
struct SettledCondition {
    struct Entry {
        std::size_t name = 0;  // index into the named steps
        std::set<std::string> allowed;
        std::vector<bool> fails;  // by candidate of that step
    };
    bool always_fails = false;  // it names its own step without the answer in question
    std::vector<Entry> entries;

    // Whether it fails for every answer the picked candidates stand for.
    bool fails_under(const std::vector<std::size_t>& pick) const {
        return always_fails || std::any_of(entries.begin(), entries.end(), [&](const Entry& entry) {
                   return entry.fails[pick[entry.name]];
               });
    }

    // Whether it fails under one answer (or none) per named step.
    bool fails_given(const std::vector<std::optional<std::string>>& chosen) const {
        return always_fails || std::any_of(entries.begin(), entries.end(), [&](const Entry& entry) {
                   const auto& answer = chosen[entry.name];
                   return !answer || !entry.allowed.contains(*answer);
               });
    }

    std::size_t tests() const { return std::max<std::size_t>(1, entries.size()); }
};

// Sampled answers the page never holds together.
//
// The page starts every visit without answers and then changes them in two ways only. A choice
// sets its step's answer and the answers its presets name, then reconciles: one pass over the
// steps in file order that drops an answer whose card is hidden under the answers as they stand
// when the pass reaches that step. "Use my current setup" builds the answers anew in file order,
// taking a remembered answer only when its card shows under the answers taken before it, and
// never drops one it took. Either way, when an answer is kept, the answers of the steps before it
// are already final and its own answer stays, so if its card's show_if names only its own step
// and steps before it, that show_if still holds afterwards, whatever the clicks were. A sample in
// which such a show_if fails is never on the page, and leaving it out hides nothing the player
// can meet. A card that names a later step gives no such promise, since that step's answer may be
// dropped later in the same pass; nor does a step without an answer, which breaks no card. Hence
// a candidate rules its sample out only when it stands for no "no answer" and every answer it
// stands for has such a card whose show_if fails under every answer the sample's candidates
// stand for. (Two steps of one id would break the order; they are never taken as settled.)
class Settled {
public:
    Settled(const std::vector<Step>& steps, const StepOrder& order,
            const std::vector<std::string>& names,
            const std::vector<std::vector<Candidate>>& candidates)
        : candidates_(candidates) {
        // Two steps of one id: the page's order is unclear.
        const auto position_of = [&](const std::string& id) { return order.only(id); };
        conditions_.resize(names.size());
        cost_.resize(names.size());
        for (std::size_t n = 0; n < names.size(); ++n) {
            const auto own = position_of(names[n]);
            for (const Candidate& candidate : candidates[n]) {
                auto& by_answer = conditions_[n].emplace_back();
                std::size_t cost = 0;
                for (const std::string& answer : candidate.answers) {
                    by_answer.push_back(own ? settle(steps, names, *own, answer, position_of)
                                            : std::nullopt);
                    cost += by_answer.back() ? by_answer.back()->tests() : 0;
                }
                cost_[n].push_back(rules_out_alone(n, conditions_[n].size() - 1) ? cost : 0);
            }
        }
        for (const auto& by_candidate : cost_) {
            tests_ += *std::max_element(by_candidate.begin(), by_candidate.end());
        }
    }

    // The most condition entries `rules_out` tests for one sample.
    std::size_t tests() const { return tests_; }

    bool rules_out(const std::vector<std::size_t>& pick) const {
        for (std::size_t n = 0; n < pick.size(); ++n) {
            if (!rules_out_alone(n, pick[n])) {
                continue;
            }
            const auto& by_answer = conditions_[n][pick[n]];
            if (std::all_of(by_answer.begin(), by_answer.end(),
                            [&](const auto& condition) { return condition->fails_under(pick); })) {
                return true;
            }
        }
        return false;
    }

    // The sample as answers, each candidate shown by an answer it stands for that breaks no
    // settled card: chosen in file order, so that the answers a card names are chosen before it,
    // else one the candidates alone allow.
    SampleAnswers answers(const std::vector<std::string>& names,
                          const std::vector<std::size_t>& pick,
                          const std::vector<std::size_t>& file_order) const {
        std::vector<std::optional<std::string>> chosen(names.size());
        for (const std::size_t n : file_order) {
            const Candidate& candidate = candidates_[n][pick[n]];
            const auto& by_answer = conditions_[n][pick[n]];
            std::optional<std::size_t> kept;
            std::optional<std::size_t> allowed;
            for (std::size_t a = 0; a < candidate.answers.size() && !kept; ++a) {
                const auto& condition = by_answer[a];
                if (!condition || !condition->fails_given(chosen)) {
                    kept = a;
                }
                if (!allowed && (!condition || !condition->fails_under(pick))) {
                    allowed = a;
                }
            }
            if (kept || !candidate.none) {
                chosen[n] = candidate.answers[kept.value_or(allowed.value_or(0))];
            }
        }
        SampleAnswers answers;
        for (std::size_t n = 0; n < names.size(); ++n) {
            answers[names[n]] = chosen[n];
        }
        return answers;
    }

private:
    // Whether the candidate can rule a sample out: it stands for real answers only, each with a
    // settled card.
    bool rules_out_alone(std::size_t n, std::size_t c) const {
        const auto& by_answer = conditions_[n][c];
        return !candidates_[n][c].none && !by_answer.empty() &&
               std::all_of(by_answer.begin(), by_answer.end(),
                           [](const auto& condition) { return condition.has_value(); });
    }

    // The card of `answer` on the step at `own`, when its show_if names only that step and steps
    // before it, each among the named steps, and can fail.
    template <typename PositionOf>
    std::optional<SettledCondition> settle(const std::vector<Step>& steps,
                                           const std::vector<std::string>& names, std::size_t own,
                                           const std::string& answer,
                                           const PositionOf& position_of) const {
        const Step& step = steps[own];
        const auto card = std::find_if(step.options.begin(), step.options.end(),
                                       [&](const WizardOption& each) { return each.id == answer; });
        if (card == step.options.end() || without_condition(card->show_if)) {
            return std::nullopt;
        }
        SettledCondition condition;
        for (const auto& [named, allowed] : requirement_of(card->show_if)) {
            if (named == step.id) {
                condition.always_fails = condition.always_fails || !allowed.contains(answer);
                continue;
            }
            const auto at = position_of(named);
            const auto name = std::find(names.begin(), names.end(), named);
            if (!at || *at > own || name == names.end()) {
                return std::nullopt;
            }
            auto& entry = condition.entries.emplace_back();
            entry.name = static_cast<std::size_t>(name - names.begin());
            entry.allowed = allowed;
            for (const Candidate& candidate : candidates_[entry.name]) {
                // Through a named reference: clang 14 takes no structured binding into a lambda.
                const auto& wanted = allowed;
                entry.fails.push_back(
                    std::none_of(candidate.answers.begin(), candidate.answers.end(),
                                 [&](const std::string& each) { return wanted.contains(each); }));
            }
        }
        if (!condition.always_fails && condition.entries.empty()) {
            return std::nullopt;  // it holds whenever its step holds `answer`
        }
        return condition;
    }

    const std::vector<std::vector<Candidate>>& candidates_;
    // By named step, candidate and answer it stands for: the answer's settled card, if any.
    std::vector<std::vector<std::vector<std::optional<SettledCondition>>>> conditions_;
    std::vector<std::vector<std::size_t>> cost_;  // by named step and candidate
    std::size_t tests_ = 0;
};

}  // namespace

HidingCheck answers_hiding_every_option(const std::vector<Step>& steps, std::size_t step_index,
                                        const Visibility& visibility, const StepOrder& order,
                                        std::size_t& budget) {
    const Step& step = steps[step_index];
    std::vector<Requirement> conditions;
    for (const WizardOption& option : step.options) {
        if (without_condition(option.show_if)) {
            return {};  // always on the step
        }
        conditions.push_back(requirement_of(option.show_if));
    }
    const Requirement of_step = requirement_of(step.show_if);

    // Each named step's candidate answers. Only whether an answer is among the options each
    // condition lists matters, so one candidate stands for all answers that none lists and for
    // no answer at all.
    std::vector<std::string> names;
    std::vector<std::vector<Candidate>> candidates;
    std::size_t entries = 0;
    for (const Requirement& condition : conditions) {
        entries += condition.size();
        for (const auto& [name, unused] : condition) {
            if (std::find(names.begin(), names.end(), name) == names.end()) {
                names.push_back(name);
            }
        }
    }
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
        const auto named = order.first(name);
        const bool answered_on_the_way =
            named && *named < step_index && without_condition(steps[*named].show_if) &&
            std::all_of(
                steps[*named].options.begin(), steps[*named].options.end(),
                [](const WizardOption& option) { return without_condition(option.show_if); });
        if (required == of_step.end() && !answered_on_the_way) {
            full.emplace_back(std::nullopt);
        }
        std::vector<Candidate> reduced;
        std::optional<std::size_t> other;  // the candidate of the answers no condition lists
        for (const auto& answer : full) {
            const bool listed = answer && std::any_of(conditions.begin(), conditions.end(),
                                                      [&](const Requirement& condition) {
                                                          const auto entry = condition.find(name);
                                                          return entry != condition.end() &&
                                                                 entry->second.contains(*answer);
                                                      });
            if (!listed && !other) {
                other = reduced.size();
                reduced.emplace_back();
            }
            Candidate& candidate = listed ? reduced.emplace_back() : reduced[*other];
            if (answer) {
                candidate.answers.push_back(*answer);
            } else {
                candidate.none = true;
            }
        }
        if (reduced.empty()) {
            return {};
        }
        candidates.push_back(std::move(reduced));
    }
    const Settled settled(steps, order, names, candidates);

    std::vector<std::size_t> file_order(names.size());
    for (std::size_t n = 0; n < names.size(); ++n) {
        file_order[n] = n;
    }
    const auto position = [&](std::size_t n) {
        return order.first(names[n]).value_or(steps.size());
    };
    std::stable_sort(file_order.begin(), file_order.end(),
                     [&](std::size_t a, std::size_t b) { return position(a) < position(b); });

    // By card and entry of its condition: the named step and, by candidate, whether the entry
    // fails.
    std::vector<std::vector<std::pair<std::size_t, std::vector<bool>>>> hides;
    for (const Requirement& condition : conditions) {
        auto& card = hides.emplace_back();
        for (const auto& [name, allowed] : condition) {
            const auto n = static_cast<std::size_t>(std::find(names.begin(), names.end(), name) -
                                                    names.begin());
            auto& [unused, fails] = card.emplace_back(n, std::vector<bool>{});
            const auto& wanted = allowed;  // clang 14 takes no structured binding into a lambda
            for (const Candidate& candidate : candidates[n]) {
                fails.push_back(std::none_of(
                    candidate.answers.begin(), candidate.answers.end(),
                    [&](const std::string& answer) { return wanted.contains(answer); }));
            }
        }
    }

    // Whether an entry can fail at all, whatever its named step's answer.
    std::vector<std::vector<bool>> can_fail;
    for (const auto& card : hides) {
        auto& flags = can_fail.emplace_back();
        for (const auto& [n, fails] : card) {
            flags.push_back(std::find(fails.begin(), fails.end(), true) != fails.end());
        }
    }
    // With the first `depth` named steps picked: whether every card can still be hidden, by an
    // entry of a picked step that fails or one of a step still to pick that can.
    const auto all_can_hide = [&](const std::vector<std::size_t>& pick, std::size_t depth) {
        for (std::size_t c = 0; c < hides.size(); ++c) {
            bool can = false;
            for (std::size_t e = 0; e < hides[c].size() && !can; ++e) {
                const auto& [n, fails] = hides[c][e];
                can = n < depth ? fails[pick[n]] : can_fail[c][e];
            }
            if (!can) {
                return false;
            }
        }
        return true;
    };

    // Depth first over the named steps' candidates, a branch dropped as soon as some card can no
    // longer be hidden: a card's condition names few steps, so most branches end early. Each
    // branch tried costs the entries it tests, and a sample that hides every card the settled
    // cards' tests; the search stops when the bound or the wizard's budget is spent.
    const std::size_t limit = std::min(kMaxHidingTests, budget);
    std::size_t spent = 0;
    std::vector<std::size_t> pick(names.size(), 0);
    std::size_t depth = 0;
    while (true) {
        spent += std::max<std::size_t>(1, entries);
        if (spent > limit) {
            budget -= std::min(budget, spent);
            return HidingCheck{.unchecked = true};
        }
        if (all_can_hide(pick, depth)) {
            if (depth < names.size()) {
                pick[depth++] = 0;
                continue;
            }
            spent += settled.tests();
            if (!settled.rules_out(pick)) {
                budget -= std::min(budget, spent);
                return HidingCheck{.answers = settled.answers(names, pick, file_order)};
            }
        }
        // The next branch: the deepest picked step's next candidate, or back up a step.
        while (depth > 0 && ++pick[depth - 1] == candidates[depth - 1].size()) {
            pick[--depth] = 0;
        }
        if (depth == 0) {
            budget -= std::min(budget, spent);
            return {};
        }
    }
}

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
