#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "core/lint/lint_context.hpp"

namespace tunewright::lint {

// Where each write lands: a file named with a backslash (one file of that whole name here, while
// the reset takes it for a mod's settings), a name ending in "/", a file of Tunewright's own, and,
// against the wizard's game folder when there is one, a target the Save always refuses there (a
// folder, a path through a file, a file that is not JSON), with the Save's own answer.
// One check of a wizard makes one of these and asks it card by card; it remembers what the Save
// answered for each file, so that a file many cards write is tried once.
class WriteTargets {
public:
    explicit WriteTargets(const LintContext& context);

    void check_card(LintContext& context, std::size_t s, std::size_t o);

private:
    // What a Save into the game folder answers, as far as its planning and the first checks of
    // its targets go (what preview_outputs takes too): nothing when they pass.
    std::optional<std::string> save_answer(const LintContext& context, const WriteOp& op);

    bool folder_usable_ = false;
    std::map<std::string, std::optional<std::string>> answers_;  // by file text
};

}  // namespace tunewright::lint
