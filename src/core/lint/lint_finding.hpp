#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/base/text_position.hpp"

namespace tunewright {

// One problem the pack checker finds in a pack that loads.
//   error:   players meet it for sure (a black preview, a value the game ignores or resets, a
//            step they cannot get past, a Save of the controls that fails);
//   warning: the pack works, but part of it never counts (a card nobody can see, a choice that
//            changes nothing, a write that a later step always replaces); or players may meet
//            a problem, but the checker cannot tell whether they can (cards that presets may
//            keep from all being hidden at once).
enum class LintSeverity { error, warning };

struct LintFinding {
    LintSeverity severity = LintSeverity::error;
    std::filesystem::path file;  // wizard.toml or the key catalogue
    std::optional<std::string> step;
    std::optional<std::string> option;
    TextPosition place;  // unknown when the problem has no one place in the file
    std::string message;

    bool operator==(const LintFinding&) const = default;
};

}  // namespace tunewright
