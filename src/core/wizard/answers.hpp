#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "core/game/game_folder.hpp"
#include "core/base/json.hpp"
#include "core/base/result.hpp"
#include "core/wizard/wizard_load.hpp"

namespace tunewright {

// The answers of the last wizard Save, kept in the game folder so that the next visit can offer
// them ("Use my current setup"). Every visit still starts fresh unless the player takes them.

inline constexpr std::string_view kAnswersFile = "quickforge/wizard_answers.json";

// The folder that keeps them, and into which a wizard Save writes: the game folder, found by its
// marker (locate_portable_root; one text on failure). The page sends apply_outputs this folder as
// outputRoot (bootstrap_runtime's portable_root, found by the same search) but sends
// remember_answers and recall_answers no folder, so they, and a save deciding whether it writes
// where the answers are kept, find it again by this one rule.
Result<std::filesystem::path> answers_folder(const Environment& env);

// Step id to option id, read as any object of texts (json_record's read_value).
using Answers = std::map<std::string, std::string>;

struct RememberedAnswers {
    Answers answers;
    std::string title;        // the wizard's title when they were saved
    std::string fingerprint;  // of its steps and options then
    std::string saved;        // UTC, "2026-12-15T14:02:33Z"
};

struct RecalledAnswers {
    std::optional<RememberedAnswers> remembered;  // nothing when none are kept or unreadable
    bool current = false;  // made from the wizard as it is now (same steps and options)
    std::optional<std::string> problem;  // why a kept file could not be used
};

// The remember_answers command: keeps the answers that name a step and an option of the current
// wizard, with its title and fingerprint, in quickforge/wizard_answers.json (replaced atomically).
Result<void> remember_answers(const Environment& env, const Answers& answers);

// The recall_answers command. Never fails: an unreadable file, or no game folder, is reported
// in `problem` and recalls nothing, so the wizard always opens.
RecalledAnswers recall_answers(const Environment& env);

OrderedJson to_ordered_json(const RecalledAnswers& recalled);

}  // namespace tunewright
