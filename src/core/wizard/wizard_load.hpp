#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/game/game_folder.hpp"
#include "core/base/json.hpp"
#include "core/game/registry.hpp"
#include "core/wizard/show_if.hpp"
#include "core/wizard/wizard_file.hpp"
#include "core/wizard/write_op.hpp"

namespace tunewright {

// The wizard as the page works from it. Each thing's `translations` hold only the texts it has
// in English (the title trimmed like it); a language with none of them is left out.

struct Meta {
    std::string title;  // trimmed
    std::uint64_t preview_fade_in_ms = 500;
    std::uint64_t preview_fade_out_ms = 500;
    std::optional<std::string> preview_letterbox_step_id;
    std::optional<std::string> preview_letterbox_option_id;
    Translations translations;
};

struct WizardOption {
    std::string id;
    std::string label;
    std::optional<std::string> description;
    std::optional<std::string> badge;
    std::string image;
    std::optional<std::uint64_t> preview_fade_in_ms;
    std::optional<std::uint64_t> preview_fade_out_ms;
    std::optional<std::string> preview_still_from;
    std::optional<double> preview_still_darken;  // absent also when not finite
    std::vector<WriteOp> writes;                 // own writes, then the step's shorthand write
    std::optional<std::map<std::string, std::string>> presets;
    std::optional<ShowIf> show_if;
    Translations translations;
};

struct Step {
    std::string id;
    std::string question;
    std::vector<WizardOption> options;
    std::optional<ShowIf> show_if;
    Translations translations;
};

struct Wizard {
    Meta meta;
    std::filesystem::path project_dir;
    std::vector<Step> steps;
};

// The folder holding wizard.toml: searched beside the executable and its ancestors, then the
// working directory and its ancestors (each folder, then its quickforge sub-folder), then the
// game folder. Nothing when none has it.
std::optional<std::filesystem::path> find_wizard_project(const Environment& env);

// Every rule a readable wizard must also satisfy, all problems in the order found.
std::vector<std::string> validate_wizard(const RawWizard& raw, const Registry& registry);

// The checked wizard in the page's form, the step shorthand expanded into the options' writes.
Wizard normalise_wizard(const RawWizard& raw, std::filesystem::path project_dir);

// Whether a file named relative to the wizard's folder really lies outside it once the symbolic
// links on its way are followed (the folder's own path followed the same way, so a wizard's folder
// reached through a link is fine). Only the part of the path that exists is followed: a missing
// file is not said to lead outside, nor is a path that cannot be followed at all.
bool leads_outside_folder(const std::filesystem::path& folder, const std::filesystem::path& relative);

// How the loader and the pack checker end a message about such a file.
inline constexpr std::string_view kLeadsOutsideFolder =
    " leads outside the wizard's folder (through a symbolic link); put the file itself in the "
    "wizard's folder.";

// wizard.toml as written, found, read and free of every problem the loader reports.
struct CheckedWizard {
    std::filesystem::path project_dir;
    std::string text;
    RawWizard raw;
};

// Finds, reads and checks wizard.toml, and that every preview it names lies in the wizard's
// folder; fails with every message found. Whatever works from the pack's wizard starts here, so it
// fails exactly where loading it does.
tl::expected<CheckedWizard, ErrorList> read_checked_wizard(const Environment& env);
// The same, checked against a registry the caller already holds and goes on using.
tl::expected<CheckedWizard, ErrorList> read_checked_wizard(const Environment& env,
                                                           const Registry& registry);

// The texts a translation of each thing may give; an option's description only where it has one.
inline constexpr std::string_view kMetaTexts[] = {"title"};
inline constexpr std::string_view kStepTexts[] = {"question"};
inline constexpr std::string_view kOptionTexts[] = {"label", "description"};

template <std::size_t N>
bool is_one_of(const std::string_view (&texts)[N], std::string_view key) {
    return std::find(std::begin(texts), std::end(texts), key) != std::end(texts);
}

// Finds, reads, checks and normalises wizard.toml; fails with every message found.
tl::expected<Wizard, ErrorList> load_wizard(const Environment& env);

OrderedJson to_ordered_json(const Wizard& wizard);

}  // namespace tunewright
