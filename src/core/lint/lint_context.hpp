#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/text.hpp"
#include "core/base/text_position.hpp"
#include "core/game/registry.hpp"
#include "core/lint/lint_finding.hpp"
#include "core/lint/wizard_visibility.hpp"
#include "core/wizard/wizard_load.hpp"
#include "core/wizard/write_op.hpp"

// What every family of the pack checker's checks shares: the wizard as written and as the page
// gets it, where its parts stand in wizard.toml, the lookups more than one family needs, and the
// findings made so far. The families live in their own files and take a LintContext; the runner
// (wizard_lint.cpp) builds one and calls them in the order their findings are reported.
namespace tunewright::lint {

// The key a write sets, as the writer walks it (written_key_path), as one dotted text.
std::string written_key(const WriteOp& op);
// The name among `known` nearest to `given`, when it is near enough to be the one meant (a few
// letters changed, added, left out or swapped; case and "-" for "_" count as none).
std::optional<std::string> closest_name(std::string_view given, const std::vector<std::string>& known);

// Where things stand in wizard.toml. The loaded records keep no places, so the text is parsed
// once more for them; the loader has accepted it, so it parses. A place that cannot be found
// falls back to the enclosing table's.
class WizardPlaces {
public:
    explicit WizardPlaces(std::string_view text);
    ~WizardPlaces();
    WizardPlaces(const WizardPlaces&) = delete;
    WizardPlaces& operator=(const WizardPlaces&) = delete;

    TextPosition meta_key(std::string_view key) const;
    TextPosition step(std::size_t s) const;
    TextPosition option(std::size_t s, std::size_t o) const;
    TextPosition step_key(std::size_t s, std::string_view key) const;
    TextPosition option_key(std::size_t s, std::size_t o, std::string_view key) const;
    TextPosition write(std::size_t s, std::size_t o, std::size_t w) const;
    TextPosition preset(std::size_t s, std::size_t o, std::string_view target) const;
    // A language of the translations of [meta] (no step), a step (no option) or an option, or
    // one text key in that language's table when `key` is given.
    TextPosition translation(std::optional<std::size_t> s, std::optional<std::size_t> o,
                             std::string_view language, std::string_view key = {}) const;

private:
    // The parsed text stays behind this, so that only one file of the checker compiles the TOML
    // library's header.
    struct Parsed;
    std::unique_ptr<const Parsed> parsed_;
};

class LintContext {
public:
    // `game_folder` is the folder the wizard was found in, when there is one (a wizard checked on
    // its own text has none).
    LintContext(const CheckedWizard& checked, const Registry& registry,
                std::optional<std::filesystem::path> game_folder);

    const RawWizard& raw() const { return raw_; }
    const Wizard& wizard() const { return wizard_; }
    const Registry& registry() const { return registry_; }
    const std::optional<std::filesystem::path>& game_folder() const { return game_folder_; }
    const StepOrder& order() const { return order_; }
    const Visibility& visibility() const { return visibility_; }
    const WizardPlaces& places() const { return places_; }

    const Step& step(std::size_t s) const { return wizard_.steps[s]; }
    const WizardOption& option(std::size_t s, std::size_t o) const {
        return wizard_.steps[s].options[o];
    }
    // How messages begin: Step "id"; Step "id", option "id".
    std::string step_context(std::size_t s) const;
    std::string option_context(std::size_t s, std::size_t o) const;
    // Where a card's w-th write stands: the card's own writes come first, then the one the
    // step's output shorthand adds, which stands at the step's output key.
    TextPosition write_place(std::size_t s, std::size_t o, std::size_t w) const;
    // Whether a card's w-th write is the one the step's output shorthand adds.
    bool from_output(std::size_t s, std::size_t o, std::size_t w) const;

    void error(std::size_t s, std::optional<std::size_t> o, TextPosition place,
               std::string message);
    void warning(std::size_t s, std::optional<std::size_t> o, TextPosition place,
                 std::string message);
    // A finding of the whole wizard: no step, no option, no place.
    void wizard_error(std::string message);
    // A finding at a place outside the steps (the top level, [meta]): no step, no option.
    void wizard_warning(TextPosition place, std::string message);

    // The findings in the order they were made.
    std::vector<LintFinding> take_findings() { return std::move(findings_); }

private:
    void add(LintSeverity severity, std::optional<std::size_t> s, std::optional<std::size_t> o,
             TextPosition place, std::string message);

    const RawWizard& raw_;
    const Registry& registry_;
    const std::optional<std::filesystem::path> game_folder_;
    const Wizard wizard_;
    const StepOrder order_;
    const Visibility visibility_;
    const WizardPlaces places_;
    const std::filesystem::path file_;
    std::vector<LintFinding> findings_;
};

}  // namespace tunewright::lint
