/*
 * Supports the wizard linter by joining written key paths into dotted names, suggesting the
 * closest known name for a misspelt key, and finding where in wizard.toml a step, option, write,
 * preset or translation lies. WizardPlaces parses the text once, and each lookup falls back
 * outward, from a key to its table and from a table to the key that holds it. A finding therefore
 * keeps some place even when the exact node is missing. LintContext holds the raw and normalised
 * wizard, its order, its visibility and these places, and collects findings tagged with the ids of
 * the step and option they concern.
 */
#include "core/lint/lint_context.hpp"

#include <algorithm>
#include <cctype>

#include <toml++/toml.h>

#include "core/wizard/apply_outputs.hpp"

namespace tunewright::lint {
namespace fs = std::filesystem;

std::string written_key(const WriteOp& op) {
    // Example: the pieces "graphics" and "fov" give "graphics.fov"; no pieces give an empty key.
    std::string key;
    for (const std::string& piece : written_key_path(op)) {
        key += (key.empty() ? "" : ".") + piece;
    }
    return key;
}

namespace {

// Used only to compare names, never to report them.
std::string folded(std::string_view text) {
    std::string out;
    for (const char c : text) {
        out += c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// Edits from one text to the other, a swap of two neighbours counting as one; case and "-" for
// "_" count as none, since that is how keys are most often misspelt.
std::size_t distance(std::string_view first, std::string_view second) {
    const std::string a = folded(first);
    const std::string b = folded(second);
    // d[i][j] holds the distance between the first i characters of a and the first j characters of
    // b.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            // A swap of neighbours costs 1 instead of 2, so "volmue" is one edit from "volume".
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

std::optional<std::string> closest_name(std::string_view key, const std::vector<std::string>& known) {
    std::optional<std::string> best;
    std::size_t best_distance = 0;
    for (const std::string& candidate : known) {
        const std::size_t d = distance(key, candidate);
        // The first candidate is always taken, and the strict comparison keeps the earliest among
        // equal distances.
        if (!best || d < best_distance) {
            best = candidate;
            best_distance = d;
        }
    }
    // The accepted distance grows with the candidate's length: a 13-character name allows 4 edits,
    // a 5-character one allows 1; an empty list gives nothing.
    if (!best || best_distance > std::max<std::size_t>(1, best->size() / 3)) {
        return std::nullopt;
    }
    return best;
}

namespace {

TextPosition start_of(const toml::source_region& region) {
    // A node without a source region has no start, which gives an unknown position.
    if (!region.begin) {
        return {};
    }
    return {region.begin.line, region.begin.column};
}

TextPosition of(const toml::node* node) {
    return node != nullptr ? start_of(node->source()) : TextPosition{};
}

const toml::array* array_in(const toml::table* table, std::string_view key) {
    return table != nullptr ? table->get_as<toml::array>(key) : nullptr;
}

const toml::table* table_at(const toml::array* array, std::size_t index) {
    // An index past the end, or an entry that is not a table, gives null.
    return array != nullptr && index < array->size() ? array->get(index)->as_table() : nullptr;
}

TextPosition key_in(const toml::table* table, std::string_view key, TextPosition fallback) {
    if (table == nullptr) {
        return fallback;
    }
    const auto found = table->find(key);
    // The position is that of the key itself, not of its value.
    return found == table->end() ? fallback : start_of(found->first.source());
}

}  // namespace

struct WizardPlaces::Parsed {
    // When the text fails to parse, result tests false and every lookup below gives an unknown
    // position.
    toml::parse_result result;

    const toml::table* step_table(std::size_t s) const {
        return result ? table_at(result.table().get_as<toml::array>("steps"), s) : nullptr;
    }
    const toml::table* option_table(std::size_t s, std::size_t o) const {
        return table_at(array_in(step_table(s), "options"), o);
    }
};

// The text is parsed once here, and every position lookup reads this one result.
WizardPlaces::WizardPlaces(std::string_view text)
    : parsed_(std::make_unique<const Parsed>(Parsed{toml::parse(text)})) {}

WizardPlaces::~WizardPlaces() = default;

TextPosition WizardPlaces::meta_key(std::string_view key) const {
    const toml::table* meta =
        parsed_->result ? parsed_->result.table().get_as<toml::table>("meta") : nullptr;
    // A missing key falls back to the start of the meta table, and a missing meta table to no
    // position.
    return key_in(meta, key, of(meta));
}

TextPosition WizardPlaces::step(std::size_t s) const {
    return of(parsed_->step_table(s));
}

TextPosition WizardPlaces::option(std::size_t s, std::size_t o) const {
    return of(parsed_->option_table(s, o));
}

TextPosition WizardPlaces::step_key(std::size_t s, std::string_view key) const {
    return key_in(parsed_->step_table(s), key, step(s));
}

TextPosition WizardPlaces::option_key(std::size_t s, std::size_t o, std::string_view key) const {
    return key_in(parsed_->option_table(s, o), key, option(s, o));
}

TextPosition WizardPlaces::write(std::size_t s, std::size_t o, std::size_t w) const {
    const toml::array* writes = array_in(parsed_->option_table(s, o), "writes");
    if (writes == nullptr || w >= writes->size()) {
        // A write index beyond the option's list falls back to its writes key, and from there to
        // the option itself.
        return option_key(s, o, "writes");
    }
    return start_of(writes->get(w)->source());
}

TextPosition WizardPlaces::preset(std::size_t s, std::size_t o, std::string_view target) const {
    const toml::table* table = parsed_->option_table(s, o);
    const toml::table* presets = table != nullptr ? table->get_as<toml::table>("presets") : nullptr;
    return key_in(presets, target, option_key(s, o, "presets"));
}

TextPosition WizardPlaces::translation(std::optional<std::size_t> s, std::optional<std::size_t> o,
                                       std::string_view language, std::string_view key) const {
    const toml::table* owner = nullptr;
    TextPosition fallback;
    if (!s) {
        owner = parsed_->result ? parsed_->result.table().get_as<toml::table>("meta") : nullptr;
        fallback = meta_key("translations");
    } else if (!o) {
        owner = parsed_->step_table(*s);
        fallback = step_key(*s, "translations");
    } else {
        owner = parsed_->option_table(*s, *o);
        fallback = option_key(*s, *o, "translations");
    }
    const toml::table* languages = owner != nullptr ? owner->get_as<toml::table>("translations") : nullptr;
    // A language not found falls back to its owner's translations key; with an empty key, the
    // language's place is the answer.
    const TextPosition at_language = key_in(languages, language, fallback);
    if (key.empty()) {
        return at_language;
    }
    const toml::table* texts = languages != nullptr ? languages->get_as<toml::table>(language) : nullptr;
    return key_in(texts, key, at_language);
}

// order_ and visibility_ are built from wizard_, so they rely on wizard_ being initialised before
// them.
LintContext::LintContext(const CheckedWizard& checked, const Registry& registry,
                         std::optional<fs::path> game_folder)
    : raw_(checked.raw),
      registry_(registry),
      game_folder_(std::move(game_folder)),
      wizard_(normalise_wizard(checked.raw, checked.project_dir)),
      order_(wizard_.steps),
      visibility_(analyse_visibility(wizard_.steps)),
      places_(checked.text),
      file_(checked.project_dir / "wizard.toml") {}

std::string LintContext::step_context(std::size_t s) const {
    return "Step " + in_quotes(step(s).id);
}

std::string LintContext::option_context(std::size_t s, std::size_t o) const {
    return step_context(s) + ", option " + in_quotes(option(s, o).id);
}

bool LintContext::from_output(std::size_t s, std::size_t o, std::size_t w) const {
    const auto& own = raw_.steps[s].options[o].writes;
    // Writes past the option's own list come from its step's output, so with two own writes, index
    // 2 is the first from the output.
    return w >= (own ? own->size() : 0);
}

TextPosition LintContext::write_place(std::size_t s, std::size_t o, std::size_t w) const {
    // Such writes are placed at the step's output key, since no entry in the option's writes holds
    // them.
    return from_output(s, o, w) ? places_.step_key(s, "output") : places_.write(s, o, w);
}

void LintContext::error(std::size_t s, std::optional<std::size_t> o, TextPosition place,
                        std::string message) {
    add(LintSeverity::error, s, o, place, std::move(message));
}

void LintContext::warning(std::size_t s, std::optional<std::size_t> o, TextPosition place,
                          std::string message) {
    add(LintSeverity::warning, s, o, place, std::move(message));
}

void LintContext::wizard_error(std::string message) {
    // A wizard-wide error carries no step, no option and no place.
    add(LintSeverity::error, std::nullopt, std::nullopt, {}, std::move(message));
}

void LintContext::wizard_warning(TextPosition place, std::string message) {
    add(LintSeverity::warning, std::nullopt, std::nullopt, place, std::move(message));
}

void LintContext::add(LintSeverity severity, std::optional<std::size_t> s,
                      std::optional<std::size_t> o, TextPosition place, std::string message) {
    LintFinding finding{
        .severity = severity, .file = file_, .place = place, .message = std::move(message)};
    // Without a step index the option index is ignored, so no finding names an option without its
    // step.
    if (s) {
        finding.step = step(*s).id;
        if (o) {
            finding.option = option(*s, *o).id;
        }
    }
    findings_.push_back(std::move(finding));
}

}  // namespace tunewright::lint
