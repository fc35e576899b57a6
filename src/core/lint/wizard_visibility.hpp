#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/wizard/show_if.hpp"
#include "core/wizard/wizard_load.hpp"

namespace tunewright {

// What the answers of a wizard can ever show, worked out from the conditions alone.
//
// The page keeps an answer when its step is hidden and drops it only when its option is hidden,
// and presets answer steps the player never sees, so which answers can stand together depends on
// the order in which the player clicks. Following every order is exponential; instead each step
// gets the set of answers it can ever hold, grown until nothing changes. The sets hold every
// answer that can really occur and possibly some combinations that cannot, so whatever they
// call never shown is never shown.

// Step id → the option ids the step's answer can ever be.
using PossibleAnswers = std::map<std::string, std::set<std::string>>;

// One or two conditions joined: step id → the option ids its answer must be one of.
using Requirement = std::map<std::string, std::set<std::string>>;

// The condition of a step, or of a step and one of its options together.
Requirement requirement_of(const std::optional<ShowIf>& first,
                           const std::optional<ShowIf>& second = std::nullopt);

struct Visibility {
    PossibleAnswers possible;
    std::vector<bool> step_shown;                 // by step index
    std::vector<std::vector<bool>> option_shown;  // its step shown with its card on it
    bool starts = false;                          // some step is shown before any answer
};

Visibility analyse_visibility(const std::vector<Step>& steps);

// Why an option (or, without `option_show_if`, a step) is never shown: the step whose answer
// the condition cannot get.
struct Blocker {
    enum class Kind {
        empty_list,  // the condition lists no option of that step
        conflict,    // the step's and the option's condition want different answers of it
        never,       // no combination of answers gives that step the wanted answer
    };
    Kind kind = Kind::never;
    std::string step;
    std::set<std::string> wanted;         // what the option's (or the step's) condition wants
    std::set<std::string> step_wants{};  // conflict: what the step's own condition wants
};

std::optional<Blocker> find_blocker(const std::optional<ShowIf>& step_show_if,
                                    const std::optional<ShowIf>& option_show_if,
                                    const PossibleAnswers& possible);

// Answers under which a shown step shows no card: step id → its answer, nothing for a step
// without one. Only the steps the options' conditions name are listed. The answers are searched
// step by step over those the named steps can hold, a branch dropped as soon as some card can no
// longer be hidden, so a search ends early unless the cards' conditions leave many combinations
// open. Each branch costs the condition entries it tests; a step whose search would take more
// than kMaxHidingTests tests, or more than what is left of `budget`, is reported unchecked
// rather than checked slowly. The tests made are taken from `budget`, which one check of a wizard
// shares among its steps, so that many large steps cannot add up to a long wait either.
// Each named step's answer is taken as free of the others' here, except that answers the page
// cannot hold together because of a card that names only its own step and earlier ones are
// ruled out (see the source for why that is safe). Presets break that freedom too: a card that
// presets a step ties that step's answer to its own choice, so answers that name a step some
// card presets may never stand together.
inline constexpr std::size_t kMaxHidingTests = 1 << 22;
inline constexpr std::size_t kMaxHidingTestsPerWizard = 1 << 24;
using SampleAnswers = std::map<std::string, std::optional<std::string>>;

// Where each step id stands among the steps, looked up once for the checks of every step rather
// than searched for again by each.
class StepOrder {
public:
    explicit StepOrder(const std::vector<Step>& steps);
    // The index of the first step of that id.
    std::optional<std::size_t> first(const std::string& id) const;
    // The index of the step of that id, when exactly one step has it.
    std::optional<std::size_t> only(const std::string& id) const;

private:
    struct Place {
        std::size_t first = 0;
        bool repeated = false;
    };
    std::map<std::string, Place> places_;
};

struct HidingCheck {
    std::optional<SampleAnswers> answers;  // found: the answers that hide every card
    bool unchecked = false;                // the search reached its bound before it ended
};

// `order` is the order of `steps`.
HidingCheck answers_hiding_every_option(const std::vector<Step>& steps, std::size_t step_index,
                                        const Visibility& visibility, const StepOrder& order,
                                        std::size_t& budget);

// Whether `step` is shown whenever the requirement holds.
bool shown_whenever(const Step& step, const Requirement& requirement);

}  // namespace tunewright
