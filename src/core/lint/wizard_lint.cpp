#include "core/lint/wizard_lint.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <system_error>

#include <toml++/toml.h>

#include "core/wizard/apply_outputs.hpp"
#include "core/lint/catalogue_lint.hpp"
#include "core/base/text.hpp"
#include "core/lint/wizard_visibility.hpp"
#include "core/wizard/special_steps.hpp"

namespace tunewright {
namespace fs = std::filesystem;

namespace {

// The pictures the window's web view draws; a path ending in .webm is played as a clip instead,
// whatever its letter case, and anything else leaves the card black.
constexpr std::string_view kPictureExtensions[] = {".png", ".jpg",  ".jpeg", ".gif",
                                                   ".webp", ".bmp", ".svg"};
constexpr std::string_view kClipExtension = ".webm";

// The step whose pictures the page picks itself, by the HUD layout answered before it.

std::string in_quotes(std::string_view text) {
    // Built in steps: "\"" + std::string(...) trips GCC 12's -Wrestrict in optimised builds.
    std::string quoted = "\"";
    quoted += text;
    quoted += '"';
    return quoted;
}

// "a", "b" and "c"; or: "a", "b" or "c".
std::string listed(const std::vector<std::string>& items, std::string_view last_joint) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i + 1 == items.size() && i > 0) {
            // In steps: " " + std::string(...) trips GCC 12's -Wrestrict in optimised builds.
            text += ' ';
            text += last_joint;
            text += ' ';
        } else if (i > 0) {
            text += ", ";
        }
        text += items[i];
    }
    return text;
}

// How a condition's wanted answers read: "a" or one of "a", "b".
std::string answer_text(const std::set<std::string>& options) {
    std::vector<std::string> items;
    for (const std::string& option : options) {
        items.push_back(in_quotes(option));
    }
    return items.size() == 1 ? items.front() : "one of " + listed(items, "or");
}

bool ends_with_ignoring_case(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) {
        return false;
    }
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<long>(suffix.size()),
                      [](char a, char b) {
                          const auto lower = [](char c) {
                              return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
                          };
                          return lower(a) == lower(b);
                      });
}

bool is_clip(std::string_view path) {
    return ends_with_ignoring_case(path, kClipExtension);
}

bool is_picture(std::string_view path) {
    return std::any_of(std::begin(kPictureExtensions), std::end(kPictureExtensions),
                       [&](std::string_view extension) { return ends_with_ignoring_case(path, extension); });
}

std::string picture_extensions() {
    std::vector<std::string> items(std::begin(kPictureExtensions), std::end(kPictureExtensions));
    return listed(items, "and");
}

// A number as an author would write it: 80, 0.5, 1e+30.
std::string number_text(double value) {
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

std::string range_text(const NumberLimits& limits) {
    if (limits.min && limits.max) {
        return number_text(*limits.min) + " to " + number_text(*limits.max);
    }
    if (limits.min) {
        return number_text(*limits.min) + " or more";
    }
    return "up to " + number_text(*limits.max);
}

TextPosition start_of(const toml::source_region& region) {
    if (!region.begin) {
        return {};
    }
    return {region.begin.line, region.begin.column};
}

// Where things stand in wizard.toml. The loaded records keep no places, so the text is parsed
// once more for them; the loader has accepted it, so it parses. A place that cannot be found
// falls back to the enclosing table's.
class WizardPlaces {
public:
    explicit WizardPlaces(std::string_view text) : parsed_(toml::parse(text)) {}

    TextPosition step(std::size_t s) const { return of(step_table(s)); }
    TextPosition option(std::size_t s, std::size_t o) const { return of(option_table(s, o)); }
    TextPosition step_key(std::size_t s, std::string_view key) const {
        return key_in(step_table(s), key, step(s));
    }
    TextPosition option_key(std::size_t s, std::size_t o, std::string_view key) const {
        return key_in(option_table(s, o), key, option(s, o));
    }
    TextPosition write(std::size_t s, std::size_t o, std::size_t w) const {
        const toml::array* writes = array_in(option_table(s, o), "writes");
        if (writes == nullptr || w >= writes->size()) {
            return option_key(s, o, "writes");
        }
        return start_of(writes->get(w)->source());
    }
    TextPosition preset(std::size_t s, std::size_t o, std::string_view target) const {
        const toml::table* table = option_table(s, o);
        const toml::table* presets = table != nullptr ? table->get_as<toml::table>("presets") : nullptr;
        return key_in(presets, target, option_key(s, o, "presets"));
    }

private:
    static TextPosition of(const toml::node* node) {
        return node != nullptr ? start_of(node->source()) : TextPosition{};
    }
    static const toml::array* array_in(const toml::table* table, std::string_view key) {
        return table != nullptr ? table->get_as<toml::array>(key) : nullptr;
    }
    static const toml::table* table_at(const toml::array* array, std::size_t index) {
        return array != nullptr && index < array->size() ? array->get(index)->as_table() : nullptr;
    }
    static TextPosition key_in(const toml::table* table, std::string_view key,
                               TextPosition fallback) {
        if (table == nullptr) {
            return fallback;
        }
        const auto found = table->find(key);
        return found == table->end() ? fallback : start_of(found->first.source());
    }
    const toml::table* step_table(std::size_t s) const {
        return parsed_ ? table_at(parsed_.table().get_as<toml::array>("steps"), s) : nullptr;
    }
    const toml::table* option_table(std::size_t s, std::size_t o) const {
        return table_at(array_in(step_table(s), "options"), o);
    }

    toml::parse_result parsed_;
};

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

std::string written_key(const WriteOp& op) {
    std::string path = op.path.value_or("");
    if (classify_output_file(op.file) == OutputFileKind::ModSettings && !path.empty() &&
        !path.starts_with("storage.")) {
        path.insert(0, "storage.");
    }
    std::string key;
    for (const std::string& piece : split_key_path(path)) {
        key += (key.empty() ? "" : ".") + piece;
    }
    return key;
}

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

class WizardLinter {
public:
    WizardLinter(const CheckedWizard& checked, const Registry& registry)
        : raw_(checked.raw),
          registry_(registry),
          wizard_(normalise_wizard(checked.raw, checked.project_dir)),
          order_(wizard_.steps),
          has_original_layout_(has_original_layout(wizard_)),
          places_(checked.text),
          file_(checked.project_dir / "wizard.toml") {}

    std::vector<LintFinding> run() {
        for (std::size_t s = 0; s < wizard_.steps.size(); ++s) {
            for (std::size_t o = 0; o < wizard_.steps[s].options.size(); ++o) {
                check_preview(s, o);
                check_writes(s, o);
            }
        }
        check_visibility();
        return std::move(findings_);
    }

private:
    const RawWizard& raw_;
    const Registry& registry_;
    const Wizard wizard_;
    const StepOrder order_;
    const bool has_original_layout_;  // some step hud_layout has an option "original"
    const WizardPlaces places_;
    const fs::path file_;
    std::vector<LintFinding> findings_;

    const Step& step(std::size_t s) const { return wizard_.steps[s]; }
    const WizardOption& option(std::size_t s, std::size_t o) const {
        return wizard_.steps[s].options[o];
    }
    std::string step_context(std::size_t s) const { return "Step " + in_quotes(step(s).id); }
    std::string option_context(std::size_t s, std::size_t o) const {
        return step_context(s) + ", option " + in_quotes(option(s, o).id);
    }

    void add(LintSeverity severity, std::optional<std::size_t> s, std::optional<std::size_t> o,
             TextPosition place, std::string message) {
        LintFinding finding{.severity = severity, .file = file_, .place = place,
                            .message = std::move(message)};
        if (s) {
            finding.step = step(*s).id;
            if (o) {
                finding.option = option(*s, *o).id;
            }
        }
        findings_.push_back(std::move(finding));
    }
    void error(std::size_t s, std::optional<std::size_t> o, TextPosition place, std::string message) {
        add(LintSeverity::error, s, o, place, std::move(message));
    }
    void warning(std::size_t s, std::optional<std::size_t> o, TextPosition place,
                 std::string message) {
        add(LintSeverity::warning, s, o, place, std::move(message));
    }

    // ---------- Previews ----------

    void check_preview(std::size_t s, std::size_t o) {
        const WizardOption& card = option(s, o);
        const std::string context = option_context(s, o);
        const std::string still(trim_whitespace(card.preview_still_from.value_or("")));
        const TextPosition image_place = places_.option_key(s, o, "image");
        if (!still.empty()) {
            const TextPosition place = places_.option_key(s, o, "preview_still_from");
            if (!is_clip(still)) {
                error(s, o, place,
                      context + ": preview_still_from " + in_quotes(still) +
                          " is not a .webm clip, so the card shows no preview.");
            } else {
                check_media(s, o, place, "preview_still_from " + in_quotes(still), still);
            }
            if (!card.image.empty()) {
                warning(s, o, image_place,
                        context + ": image " + in_quotes(card.image) +
                            " is not shown, because preview_still_from takes its place.");
            }
            return;
        }
        if (step(s).id == kHudScaleStepId) {
            for (const std::string& picture : hud_scale_pictures(card.id)) {
                check_media(s, o, image_place,
                            "the picture " + in_quotes(picture) + " that step " +
                                in_quotes(kHudScaleStepId) + " shows in place of image",
                            picture);
            }
            return;
        }
        if (card.image.empty()) {
            return;
        }
        if (!is_clip(card.image) && !is_picture(card.image)) {
            error(s, o, image_place,
                  context + ": image " + in_quotes(card.image) +
                      " is neither a picture nor a clip the page can show (pictures: " +
                      picture_extensions() + "; clips: .webm).");
            return;
        }
        check_media(s, o, image_place, "image " + in_quotes(card.image), card.image);
    }

    static bool has_original_layout(const Wizard& wizard) {
        return std::any_of(wizard.steps.begin(), wizard.steps.end(), [](const Step& each) {
            return each.id == kHudLayoutStepId &&
                   std::any_of(each.options.begin(), each.options.end(), [](const WizardOption& card) {
                       return card.id == kHudLayoutOriginalOptionId;
                   });
        });
    }

    // The page shows assets/hud_{layout}_{scale}.jpg on this step: the layout is "vanilla" when
    // step hud_layout is answered "original" and "modern" otherwise (also without an answer).
    std::vector<std::string> hud_scale_pictures(const std::string& option_id) const {
        const std::string scale = option_id == kHudScaleExpandedOptionId ? "expanded" : "original";
        std::vector<std::string> pictures;
        if (has_original_layout_) {
            pictures.push_back("assets/hud_vanilla_" + scale + ".jpg");
        }
        pictures.push_back("assets/hud_modern_" + scale + ".jpg");
        return pictures;
    }

    void check_media(std::size_t s, std::size_t o, TextPosition place, const std::string& what,
                     const std::string& relative) {
        std::error_code failure;
        const fs::file_status status = fs::status(wizard_.project_dir / relative, failure);
        if (status.type() == fs::file_type::not_found) {
            error(s, o, place,
                  option_context(s, o) + ": " + what + " does not exist in the wizard's folder.");
        } else if (failure) {
            error(s, o, place,
                  option_context(s, o) + ": " + what +
                      " could not be looked up in the wizard's folder: " + failure.message() + ".");
        } else if (status.type() != fs::file_type::regular) {
            error(s, o, place, option_context(s, o) + ": " + what + " is not a file.");
        } else if (leads_outside_folder(wizard_.project_dir, relative)) {
            // The loader refuses the previews a wizard names; this catches those the page
            // picks itself.
            error(s, o, place, option_context(s, o) + ": " + what + std::string(kLeadsOutsideFolder));
        }
    }

    // ---------- Writes ----------

    void check_writes(std::size_t s, std::size_t o) {
        const auto& own = raw_.steps[s].options[o].writes;
        const std::size_t own_count = own ? own->size() : 0;
        const auto& writes = option(s, o).writes;
        for (std::size_t w = 0; w < writes.size(); ++w) {
            // The step's output shorthand comes after the option's own writes.
            const TextPosition place =
                w < own_count ? places_.write(s, o, w) : places_.step_key(s, "output");
            check_write(s, o, place, writes[w]);
        }
    }

    void check_write(std::size_t s, std::size_t o, TextPosition place, const WriteOp& op) {
        const std::string context = option_context(s, o);
        const OutputFileKind kind = classify_output_file(op.file);
        if (kind == OutputFileKind::ModsList) {
            if (!op.is_list_edit() || op.path != "enabled_mods") {
                warning(s, o, place,
                        context + ": the write to " + op.file +
                            " does nothing: that file takes only list edits (add, remove) of "
                            "enabled_mods.");
            }
            return;
        }
        if (kind != OutputFileKind::ModSettings) {
            return;
        }
        const auto mod_id = mod_id_from_config_file(op.file);
        const auto manifest = mod_id ? registry_.find(*mod_id) : registry_.end();
        if (manifest == registry_.end()) {
            warning(s, o, place,
                    context + ": writes to " + op.file +
                        ", the settings of a mod no built-in manifest describes, so its values "
                        "cannot be checked.");
            return;
        }
        const std::string key = written_key(op);
        if (key.find('.') == std::string::npos) {
            warning(s, o, place,
                    context + ": writes path " + in_quotes(op.path.value_or("")) + " to " + op.file +
                        ", which names no option of the mod, so it does nothing.");
            return;
        }
        check_setting(s, o, place, op, manifest->second, key.substr(key.find('.') + 1));
    }

    void check_setting(std::size_t s, std::size_t o, TextPosition place, const WriteOp& op,
                       const ModManifest& mod, const std::string& setting) {
        const std::string context = option_context(s, o);
        const std::string where = in_quotes(setting) + " in " + op.file;
        if (!mod.declared_options.contains(setting)) {
            error(s, o, place,
                  context + ": writes " + in_quotes(setting) + " to " + op.file + ", but mod " +
                      in_quotes(mod.id) + " has no option of that name.");
            return;
        }
        const auto choices = mod.enum_options.find(setting);
        const auto limits = mod.number_limits.find(setting);
        const bool is_text = mod.string_options.contains(setting);
        if (choices == mod.enum_options.end() && limits == mod.number_limits.end() && !is_text) {
            return;  // a kind of option whose values the manifest does not describe
        }
        if (op.is_list_edit()) {
            error(s, o, place,
                  context + ": edits " + where + " as a list, but the option holds a single value.");
            return;
        }
        const Json value = convert_value(op.value, op.type);
        const std::string shown = to_compact(value);
        if (choices != mod.enum_options.end()) {
            const auto& allowed = choices->second;
            if (!value.is_string() ||
                std::find(allowed.begin(), allowed.end(), value.get<std::string>()) == allowed.end()) {
                std::vector<std::string> items;
                for (const std::string& choice : allowed) {
                    items.push_back(in_quotes(choice));
                }
                error(s, o, place,
                      context + ": writes " + shown + " to " + where + ", but the mod takes only " +
                          listed(items, "or") + ".");
            }
        } else if (limits != mod.number_limits.end()) {
            check_number(s, o, place, op, value, where, limits->second);
        } else if (!value.is_string()) {
            error(s, o, place,
                  context + ": writes " + shown + " to " + where + ", but the option holds text.");
        }
    }

    void check_number(std::size_t s, std::size_t o, TextPosition place, const WriteOp& op,
                      const Json& value, const std::string& where, const NumberLimits& limits) {
        const std::string context = option_context(s, o);
        const std::string shown = to_compact(value);
        if (value.is_string()) {
            error(s, o, place,
                  op.type == "number"
                      ? context + ": value " + shown + " of " + where +
                            " does not read as a number, so it is written as text."
                      : context + ": writes the text " + shown + " to " + where +
                            ", but the option is a number; give the write type = \"number\".");
            return;
        }
        if (!value.is_number()) {
            error(s, o, place,
                  context + ": writes " + shown + " to " + where + ", but the option is a number.");
            return;
        }
        const double number = value.get<double>();
        if ((limits.min && number < *limits.min) || (limits.max && number > *limits.max)) {
            error(s, o, place,
                  context + ": writes " + shown + " to " + where +
                      ", outside the range the mod takes (" + range_text(limits) + ").");
        } else if (limits.precision == 0 && number != std::floor(number)) {
            warning(s, o, place,
                    context + ": writes " + shown + " to " + where +
                        ", but the option takes whole numbers only.");
        }
    }

    // ---------- What the answers can show ----------

    void check_visibility() {
        const Visibility visibility = analyse_visibility(wizard_.steps);
        if (!visibility.starts) {
            add(LintSeverity::error, std::nullopt, std::nullopt, {},
                "No step is shown before the first answer, so the wizard cannot start.");
            return;
        }
        std::size_t hiding_budget = kMaxHidingTestsPerWizard;
        const std::set<std::string> preset = preset_steps(visibility);
        for (std::size_t s = 0; s < wizard_.steps.size(); ++s) {
            if (!visibility.step_shown[s]) {
                warning(s, std::nullopt, places_.step_key(s, "show_if"),
                        step_context(s) + " is never shown: " +
                            why_never(step(s).show_if, std::nullopt, visibility) + ".");
                continue;
            }
            for (std::size_t o = 0; o < step(s).options.size(); ++o) {
                if (!visibility.option_shown[s][o]) {
                    warning(s, o, places_.option_key(s, o, "show_if"),
                            option_context(s, o) + " is never shown: " +
                                why_never(step(s).show_if, option(s, o).show_if, visibility) + ".");
                }
            }
            if (const auto answers =
                    answers_hiding_every_option(wizard_.steps, s, visibility, order_,
                                                hiding_budget)) {
                report_all_hidden(s, *answers, preset);
            }
        }
        check_presets(visibility);
        check_dead_choices(visibility);
        check_overrides(visibility);
    }

    static std::string why_never(const std::optional<ShowIf>& step_show_if,
                                 const std::optional<ShowIf>& option_show_if,
                                 const Visibility& visibility) {
        const auto blocker = find_blocker(step_show_if, option_show_if, visibility.possible);
        if (!blocker) {
            return "its show_if never holds";
        }
        const std::string named = "step " + in_quotes(blocker->step);
        switch (blocker->kind) {
            case Blocker::Kind::empty_list:
                return "its show_if lists no option of " + named + ", so it never holds";
            case Blocker::Kind::conflict:
                return "its show_if needs " + named + " answered " + answer_text(blocker->wanted) +
                       ", but the step itself is shown only when it is answered " +
                       answer_text(blocker->step_wants);
            case Blocker::Kind::never:
                break;
        }
        return "its show_if needs " + named + " answered " + answer_text(blocker->wanted) +
               ", which no combination of answers gives";
    }

    // The steps that a card the player can choose presets.
    std::set<std::string> preset_steps(const Visibility& visibility) const {
        std::set<std::string> steps;
        for (std::size_t s = 0; s < wizard_.steps.size(); ++s) {
            for (std::size_t o = 0; o < step(s).options.size(); ++o) {
                if (visibility.option_shown[s][o] && option(s, o).presets) {
                    for (const auto& [target, unused] : *option(s, o).presets) {
                        steps.insert(target);
                    }
                }
            }
        }
        return steps;
    }

    // The answers are tried as if each step's were free; a preset ties the answer of the step
    // it names to another step's, so answers that name such a step may never stand together,
    // and they make a warning only.
    void report_all_hidden(std::size_t s, const SampleAnswers& answers,
                           const std::set<std::string>& preset) {
        std::vector<std::string> tied;
        for (const auto& [name, answer] : answers) {
            if (preset.contains(name)) {
                tied.push_back(in_quotes(name));
            }
        }
        if (tied.empty()) {
            error(s, std::nullopt, places_.step(s),
                  step_context(s) + ": every option can be hidden at once, for instance when " +
                      answers_text(answers) +
                      "; the player then has no card to pick and cannot go on.");
            return;
        }
        warning(s, std::nullopt, places_.step(s),
                step_context(s) + ": every option may be hidden at once, for instance when " +
                    answers_text(answers) + ", unless the presets that answer " +
                    (tied.size() == 1 ? "step " : "steps ") + listed(tied, "and") +
                    " keep those answers apart; the player would then have no card to pick and "
                    "could not go on.");
    }

    static std::string answers_text(const SampleAnswers& answers) {
        std::vector<std::string> items;
        for (const auto& [name, answer] : answers) {
            items.push_back("step " + in_quotes(name) +
                            (answer ? " is answered " + in_quotes(*answer) : " has no answer"));
        }
        return listed(items, "and");
    }

    void check_presets(const Visibility& visibility) {
        for (std::size_t s = 0; s < wizard_.steps.size(); ++s) {
            for (std::size_t o = 0; o < step(s).options.size(); ++o) {
                const auto& presets = option(s, o).presets;
                if (!visibility.option_shown[s][o] || !presets) {
                    continue;
                }
                for (const auto& [target, answer] : *presets) {
                    const auto t = order_.first(target);
                    if (t && !visibility.step_shown[*t]) {
                        warning(s, o, places_.preset(s, o, target),
                                option_context(s, o) + ": presets step " + in_quotes(target) +
                                    ", which is never shown.");
                    }
                }
            }
        }
    }

    // For each step, the lists of its options that the conditions of steps and cards name.
    std::map<std::string, std::vector<std::set<std::string>>> lists_in_conditions() const {
        std::map<std::string, std::vector<std::set<std::string>>> lists;
        const auto add_lists = [&](const std::optional<ShowIf>& show_if) {
            for (const auto& [named, options] : requirement_of(show_if)) {
                lists[named].push_back(options);
            }
        };
        for (const Step& each : wizard_.steps) {
            add_lists(each.show_if);
            for (const WizardOption& card : each.options) {
                add_lists(card.show_if);
            }
        }
        return lists;
    }

    // Two cards of one step that write the same, preset the same and that no condition tells
    // apart: the choice between them changes nothing.
    void check_dead_choices(const Visibility& visibility) {
        const auto lists = lists_in_conditions();
        for (std::size_t s = 0; s < wizard_.steps.size(); ++s) {
            if (!visibility.step_shown[s]) {
                continue;
            }
            std::vector<std::vector<Effect>> effects;
            for (const WizardOption& card : step(s).options) {
                effects.push_back(effects_of(card));
            }
            const auto named = lists.find(step(s).id);
            const auto told_apart = [&](std::size_t a, std::size_t b) {
                return named != lists.end() &&
                       std::any_of(named->second.begin(), named->second.end(),
                                   [&](const std::set<std::string>& options) {
                                       return options.contains(option(s, a).id) !=
                                              options.contains(option(s, b).id);
                                   });
            };
            for (std::size_t o = 1; o < effects.size(); ++o) {
                for (std::size_t earlier = 0; earlier < o; ++earlier) {
                    if (visibility.option_shown[s][o] && visibility.option_shown[s][earlier] &&
                        same_effects(effects[o], effects[earlier]) &&
                        option(s, o).presets == option(s, earlier).presets &&
                        !told_apart(o, earlier)) {
                        warning(s, o, places_.option(s, o),
                                option_context(s, o) + ": writes exactly what option " +
                                    in_quotes(option(s, earlier).id) +
                                    " writes, so choosing between them changes nothing.");
                        break;
                    }
                }
            }
        }
    }

    // A write that a later step always replaces: that step is shown whenever the writing card is
    // chosen, and every card of it sets the same key of the same file. A save applies the writes
    // of each file in step order, so the later one always stands.
    void check_overrides(const Visibility& visibility) {
        // For each file and key, the steps whose every shown card sets it, in step order, filed
        // by the first step their own show_if names (nothing for a step without a condition). A
        // step is shown whenever a card is chosen only if the card's conditions name every step
        // its show_if names, so only the steps filed under those names or under none can be.
        // Trying every later setter for every card instead made a long wizard quadratic.
        using Filed = std::map<std::optional<std::string>, std::vector<std::size_t>>;
        std::map<std::pair<std::string, std::string>, Filed> set_by_every_card;
        for (std::size_t s = 0; s < wizard_.steps.size(); ++s) {
            const Requirement shown_if = requirement_of(step(s).show_if);
            const std::optional<std::string> filed_under =
                shown_if.empty() ? std::nullopt : std::optional(shown_if.begin()->first);
            for (const auto& key : keys_set_by_every_card(s, visibility)) {
                set_by_every_card[key][filed_under].push_back(s);
            }
        }
        for (std::size_t s = 0; s < wizard_.steps.size(); ++s) {
            for (std::size_t o = 0; o < step(s).options.size(); ++o) {
                if (!visibility.option_shown[s][o]) {
                    continue;
                }
                const Requirement chosen = requirement_of(step(s).show_if, option(s, o).show_if);
                // Whether a step is shown whenever this card is chosen, worked out once each.
                std::map<std::size_t, bool> follows;
                const auto first_following = [&](const Filed& filed) {
                    std::optional<std::size_t> first;
                    const auto look = [&](const std::optional<std::string>& under) {
                        const auto steps = filed.find(under);
                        if (steps == filed.end()) {
                            return;
                        }
                        for (auto later = std::upper_bound(steps->second.begin(),
                                                           steps->second.end(), s);
                             later != steps->second.end() && (!first || *later < *first); ++later) {
                            const auto [known, added] = follows.try_emplace(*later, false);
                            if (added) {
                                known->second = shown_whenever(step(*later), chosen);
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
                const auto& writes = option(s, o).writes;
                const auto& own = raw_.steps[s].options[o].writes;
                const std::size_t own_count = own ? own->size() : 0;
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
                    const TextPosition place =
                        w < own_count ? places_.write(s, o, w) : places_.step_key(s, "output");
                    warning(s, o, place,
                            option_context(s, o) + ": writes " +
                                in_quotes(writes[w].path.value_or("")) + " to " + writes[w].file +
                                ", but step " + in_quotes(step(*later).id) +
                                " comes later, is shown whenever this option is chosen, and "
                                "every option of it writes that key too, so this write never "
                                "lasts.");
                }
            }
        }
    }

    // The files and keys that every shown card of a shown step sets; none when no card is shown.
    std::set<std::pair<std::string, std::string>> keys_set_by_every_card(
        std::size_t s, const Visibility& visibility) const {
        std::optional<std::set<std::pair<std::string, std::string>>> common;
        if (!visibility.step_shown[s]) {
            return {};
        }
        for (std::size_t o = 0; o < step(s).options.size(); ++o) {
            if (!visibility.option_shown[s][o]) {
                continue;
            }
            std::set<std::pair<std::string, std::string>> keys;
            for (const WriteOp& op : option(s, o).writes) {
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
        return common.value_or(std::set<std::pair<std::string, std::string>>{});
    }
};

void sort_by_place(std::vector<LintFinding>& findings) {
    std::stable_sort(findings.begin(), findings.end(), [](const LintFinding& a, const LintFinding& b) {
        return std::tie(a.place.line, a.place.column) < std::tie(b.place.line, b.place.column);
    });
}

}  // namespace

std::vector<LintFinding> lint_checked_wizard(const CheckedWizard& wizard, const Registry& registry) {
    return WizardLinter(wizard, registry).run();
}

tl::expected<std::vector<LintFinding>, ErrorList> lint_wizard(const Environment& env) {
    const Registry registry = load_registry();
    const auto checked = read_checked_wizard(env, registry);
    if (!checked) {
        return tl::unexpected(checked.error());
    }
    std::vector<LintFinding> findings = lint_checked_wizard(*checked, registry);
    sort_by_place(findings);
    if (const auto game_folder = locate_portable_root(env)) {
        std::vector<LintFinding> catalogue = lint_key_catalogue(*game_folder);
        sort_by_place(catalogue);
        findings.insert(findings.end(), catalogue.begin(), catalogue.end());
    }
    return findings;
}

bool has_errors(const std::vector<LintFinding>& findings) {
    return std::any_of(findings.begin(), findings.end(), [](const LintFinding& finding) {
        return finding.severity == LintSeverity::error;
    });
}

OrderedJson to_ordered_json(const std::vector<LintFinding>& findings) {
    const auto optional_text = [](const std::optional<std::string>& text) {
        return text ? OrderedJson(*text) : OrderedJson(nullptr);
    };
    const auto optional_number = [](const TextPosition& place, std::uint32_t number) {
        return place.known() ? OrderedJson(number) : OrderedJson(nullptr);
    };
    OrderedJson list = OrderedJson::array();
    for (const LintFinding& finding : findings) {
        OrderedJson item = OrderedJson::object();
        item["severity"] = finding.severity == LintSeverity::error ? "error" : "warning";
        item["file"] = path_text(finding.file);
        item["step"] = optional_text(finding.step);
        item["option"] = optional_text(finding.option);
        item["line"] = optional_number(finding.place, finding.place.line);
        item["column"] = optional_number(finding.place, finding.place.column);
        item["message"] = finding.message;
        list.push_back(std::move(item));
    }
    return list;
}

}  // namespace tunewright
