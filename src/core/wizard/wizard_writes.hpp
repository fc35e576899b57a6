#pragma once

#include <vector>

#include "core/wizard/answers.hpp"
#include "core/wizard/wizard_load.hpp"
#include "core/wizard/write_op.hpp"

namespace tunewright {

// What the window's Save sends for a set of answers, by the page's own rule (its wizard_answers
// module, which a shared table of cases holds both to): the answers are a player's picks made
// walking forward through the steps in file order. A pick counts when its step and option show at
// that moment; its presets answer the steps they name (a later pick overrides them); every answer
// whose option no longer exists or shows is then dropped. The Save writes the writes of the chosen
// option of every shown step, steps in file order.
struct WizardWrites {
    Answers answers;           // what the player ends with
    std::vector<WriteOp> ops;  // apply_outputs' `ops`
};

WizardWrites writes_for_answers(const Wizard& wizard, const Answers& picks);

}  // namespace tunewright
