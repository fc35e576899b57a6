#include "core/lint/overlap_checks.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "core/wizard/apply_outputs.hpp"

namespace tunewright::lint {

namespace {

// What one write leaves in its file, so that two writes can be compared: the file as written
// (a save writes "a.json" and "./a.json" as two files, in their byte order), the key as the
// writer walks it, and the value or the list edit.
struct Effect {
    std::string file;
    std::string key;
    bool list_edit = false;
    Json value;
    std::vector<std::string> add;
    std::vector<std::string> remove;

    // Values compare as written: 1 and 1.0 are different writes.
    bool same_as(const Effect& other) const {
        return file == other.file && key == other.key && list_edit == other.list_edit &&
               json_equal(value, other.value) && add == other.add && remove == other.remove;
    }
};

Effect effect_of(const WriteOp& op) {
    Effect effect{.file = op.file, .key = written_key(op), .list_edit = op.is_list_edit()};
    if (effect.list_edit) {
        effect.add = op.add.value_or(std::vector<std::string>{});
        effect.remove = op.remove.value_or(std::vector<std::string>{});
    } else {
        effect.value = convert_value(op.value, op.type);
    }
    return effect;
}

std::vector<Effect> effects_of(const WizardOption& option) {
    std::vector<Effect> effects;
    for (const WriteOp& op : option.writes) {
        effects.push_back(effect_of(op));
    }
    return effects;
}

// Whether the order of two writes can change what their file holds: they write one file, at
// one key or one inside the other ("a" and "a.b", not "a" and "ab").
bool order_counts(const Effect& a, const Effect& b) {
    const auto inside = [](const std::string& outer, const std::string& inner) {
        return inner.size() > outer.size() && inner.starts_with(outer) &&
               inner[outer.size()] == '.';
    };
    return a.file == b.file && (a.key == b.key || inside(a.key, b.key) || inside(b.key, a.key));
}

// Whether two lists of writes leave every file alike: the same writes, in the same order
// wherever the order counts. The first write of one list must be in the other with no write
// before it whose order with it counts; then both lose that write, until nothing is left.
bool same_effects(std::vector<Effect> a, std::vector<Effect> b) {
    if (a.size() != b.size()) {
        return false;
    }
    while (!a.empty()) {
        const auto first_bound = std::find_if(b.begin(), b.end(), [&](const Effect& effect) {
            return order_counts(effect, a.front());
        });
        if (first_bound == b.end() || !first_bound->same_as(a.front())) {
            return false;
        }
        b.erase(first_bound);
        a.erase(a.begin());
    }
    return true;
}

// For each step, the lists of its options that the conditions of steps and cards name.
std::map<std::string, std::vector<std::set<std::string>>> lists_in_conditions(
    const Wizard& wizard) {
    std::map<std::string, std::vector<std::set<std::string>>> lists;
    const auto add_lists = [&](const std::optional<ShowIf>& show_if) {
        for (const auto& [named, options] : requirement_of(show_if)) {
            lists[named].push_back(options);
        }
    };
    for (const Step& each : wizard.steps) {
        add_lists(each.show_if);
        for (const WizardOption& card : each.options) {
            add_lists(card.show_if);
        }
    }
    return lists;
}

// Two cards of one step that write the same, preset the same and that no condition tells
// apart: the choice between them changes nothing.
void check_dead_choices(LintContext& context) {
    const Visibility& visibility = context.visibility();
    const auto lists = lists_in_conditions(context.wizard());
    for (std::size_t s = 0; s < context.wizard().steps.size(); ++s) {
        if (!visibility.step_shown[s]) {
            continue;
        }
        const Step& step = context.step(s);
        std::vector<std::vector<Effect>> effects;
        for (const WizardOption& card : step.options) {
            effects.push_back(effects_of(card));
        }
        const auto named = lists.find(step.id);
        const auto told_apart = [&](std::size_t a, std::size_t b) {
            return named != lists.end() &&
                   std::any_of(named->second.begin(), named->second.end(),
                               [&](const std::set<std::string>& options) {
                                   return options.contains(step.options[a].id) !=
                                          options.contains(step.options[b].id);
                               });
        };
        for (std::size_t o = 1; o < effects.size(); ++o) {
            for (std::size_t earlier = 0; earlier < o; ++earlier) {
                if (visibility.option_shown[s][o] && visibility.option_shown[s][earlier] &&
                    same_effects(effects[o], effects[earlier]) &&
                    step.options[o].presets == step.options[earlier].presets &&
                    !told_apart(o, earlier)) {
                    context.warning(s, o, context.places().option(s, o),
                                    context.option_context(s, o) + ": writes exactly what option " +
                                        in_quotes(step.options[earlier].id) +
                                        " writes, so choosing between them changes nothing.");
                    break;
                }
            }
        }
    }
}

using FileKey = std::pair<std::string, std::string>;

// The files and keys that every shown card of a shown step sets; none when no card is shown.
std::set<FileKey> keys_set_by_every_card(const LintContext& context, std::size_t s) {
    const Visibility& visibility = context.visibility();
    std::optional<std::set<FileKey>> common;
    if (!visibility.step_shown[s]) {
        return {};
    }
    for (std::size_t o = 0; o < context.step(s).options.size(); ++o) {
        if (!visibility.option_shown[s][o]) {
            continue;
        }
        std::set<FileKey> keys;
        for (const WriteOp& op : context.option(s, o).writes) {
            const Effect effect = effect_of(op);
            if (!effect.list_edit) {
                keys.emplace(effect.file, effect.key);
            }
        }
        if (common) {
            std::erase_if(*common, [&](const auto& key) { return !keys.contains(key); });
        } else {
            common = std::move(keys);
        }
    }
    return common.value_or(std::set<FileKey>{});
}

// A write that a later step always replaces: that step is shown whenever the writing card is
// chosen, and every card of it sets the same key of the same file. A save applies the writes of
// each file in step order, so the later one always stands.
void check_overrides(LintContext& context) {
    const Visibility& visibility = context.visibility();
    const auto& steps = context.wizard().steps;
    // For each file and key, the steps whose every shown card sets it, in step order, filed by
    // the first step their own show_if names (nothing for a step without a condition). A step is
    // shown whenever a card is chosen only if the card's conditions name every step its show_if
    // names, so only the steps filed under those names or under none can be. Trying every later
    // setter for every card instead made a long wizard quadratic.
    using Filed = std::map<std::optional<std::string>, std::vector<std::size_t>>;
    std::map<FileKey, Filed> set_by_every_card;
    for (std::size_t s = 0; s < steps.size(); ++s) {
        const Requirement shown_if = requirement_of(steps[s].show_if);
        const std::optional<std::string> filed_under =
            shown_if.empty() ? std::nullopt : std::optional(shown_if.begin()->first);
        for (const auto& key : keys_set_by_every_card(context, s)) {
            set_by_every_card[key][filed_under].push_back(s);
        }
    }
    for (std::size_t s = 0; s < steps.size(); ++s) {
        for (std::size_t o = 0; o < steps[s].options.size(); ++o) {
            if (!visibility.option_shown[s][o]) {
                continue;
            }
            const Requirement chosen =
                requirement_of(steps[s].show_if, steps[s].options[o].show_if);
            // Whether a step is shown whenever this card is chosen, worked out once each.
            std::map<std::size_t, bool> follows;
            const auto first_following = [&](const Filed& filed) {
                std::optional<std::size_t> first;
                const auto look = [&](const std::optional<std::string>& under) {
                    const auto filed_steps = filed.find(under);
                    if (filed_steps == filed.end()) {
                        return;
                    }
                    for (auto later = std::upper_bound(filed_steps->second.begin(),
                                                       filed_steps->second.end(), s);
                         later != filed_steps->second.end() && (!first || *later < *first);
                         ++later) {
                        const auto [known, added] = follows.try_emplace(*later, false);
                        if (added) {
                            known->second = shown_whenever(steps[*later], chosen);
                        }
                        if (known->second) {
                            first = *later;
                            return;
                        }
                    }
                };
                look(std::nullopt);
                for (const auto& [named, unused] : chosen) {
                    look(named);
                }
                return first;
            };
            const auto& writes = steps[s].options[o].writes;
            for (std::size_t w = 0; w < writes.size(); ++w) {
                if (classify_output_file(writes[w].file) == OutputFileKind::ModsList) {
                    continue;  // the enable list is rebuilt from list edits, never set
                }
                const Effect effect = effect_of(writes[w]);
                const auto setters = set_by_every_card.find({effect.file, effect.key});
                if (setters == set_by_every_card.end()) {
                    continue;
                }
                const auto later = first_following(setters->second);
                if (!later) {
                    continue;
                }
                context.warning(s, o, context.write_place(s, o, w),
                                context.option_context(s, o) + ": writes " +
                                    in_quotes(writes[w].path.value_or("")) + " to " +
                                    writes[w].file + ", but step " + in_quotes(steps[*later].id) +
                                    " comes later, is shown whenever this option is chosen, and "
                                    "every option of it writes that key too, so this write never "
                                    "lasts.");
            }
        }
    }
}

}  // namespace

void check_overlaps(LintContext& context) {
    check_dead_choices(context);
    check_overrides(context);
}

}  // namespace tunewright::lint
