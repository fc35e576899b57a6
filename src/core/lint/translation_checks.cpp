/*
 * Checks the translations of [meta], of every step and of every option, warning about entries no
 * player will see. check_translations builds one Translated for each of these, holding the keys
 * its kind may translate, and check_thing walks each language and then each key within it. It
 * warns on a language that is_language_tag rejects, on a key outside the allowed texts (with a
 * near name or the full list), and on an option's description translation when the option has no
 * description. Warnings go to the step or option when one is set, and otherwise to the wizard.
 */
#include "core/lint/translation_checks.hpp"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace tunewright::lint {

namespace {

// The ctype predicate is fed an unsigned char value, keeping bytes above 127 in the range it
// accepts.
bool all_of(std::string_view text, int (*is)(int)) {
    return std::all_of(text.begin(), text.end(),
                       [is](char c) { return is(static_cast<unsigned char>(c)) != 0; });
}

// Splits at every "-" and keeps empty parts, so the result is never empty: "pt-BR" gives {"pt",
// "BR"}, "de-" gives {"de", ""} and "" gives {""}.
std::vector<std::string_view> subtags(std::string_view tag) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dash = tag.find('-', start);
        // When no dash is left, npos as the length takes the rest of the tag.
        parts.push_back(tag.substr(start, dash == std::string_view::npos ? dash : dash - start));
        if (dash == std::string_view::npos) {
            return parts;
        }
        start = dash + 1;
    }
}

std::string in_backticks(std::string_view text) {
    return std::string("`").append(text).append("`");
}

// One thing that may carry translations: [meta], a step or an option.
struct Translated {
    std::optional<std::size_t> step;
    std::optional<std::size_t> option;
    std::string owner;  // how messages begin
    // A reference into the raw wizard, so a Translated lives only for the one check_thing call it
    // is built for.
    const Translations& translations;
    std::vector<std::string> texts;  // the keys its translations may give
};

void warn(LintContext& context, const Translated& thing, TextPosition place, std::string message) {
    if (thing.step) {
        context.warning(*thing.step, thing.option, place, std::move(message));
    } else {
        context.wizard_warning(place, std::move(message));
    }
}

// A fix is suggested only when replacing underscores yields a valid tag, such as "pt_BR" becoming
// "pt-BR"; otherwise the advice falls back to the general form.
std::string tag_advice(const std::string& tag) {
    std::string dashed = tag;
    std::replace(dashed.begin(), dashed.end(), '_', '-');
    if (dashed != tag && is_language_tag(dashed)) {
        return "did you mean " + in_quotes(dashed) + "?";
    }
    return "key it by a language and, where needed, a script and a region, such as \"de\", "
           "\"pt-BR\" or \"zh-Hans-CN\".";
}

void check_thing(LintContext& context, const Translated& thing, bool has_description) {
    const WizardPlaces& places = context.places();
    for (const auto& [language, texts] : thing.translations) {
        // A rejected language still has its keys checked below, so one language can produce
        // several warnings.
        if (!is_language_tag(language)) {
            warn(context, thing, places.translation(thing.step, thing.option, language),
                 thing.owner + ": the translation " + in_quotes(language) +
                     " is keyed by no language tag, so no player's language picks it; " +
                     tag_advice(language));
        }
        const std::string translation = thing.owner + ": the " + in_quotes(language) + " translation";
        for (const auto& [key, text] : texts) {
            const TextPosition place = places.translation(thing.step, thing.option, language, key);
            if (std::find(thing.texts.begin(), thing.texts.end(), key) == thing.texts.end()) {
                std::string message = translation + " gives " + in_backticks(key) +
                                      ", which is no text it translates, so players never see it; ";
                if (const auto meant = closest_name(key, thing.texts)) {
                    message += "did you mean " + in_backticks(*meant) + "?";
                } else {
                    std::vector<std::string> keys;
                    for (const std::string& known : thing.texts) {
                        keys.push_back(in_backticks(known));
                    }
                    // "one of" is dropped when exactly one key is allowed, giving "remove it, or
                    // give `x`."
                    message += std::string("remove it, or give ") + (keys.size() == 1 ? "" : "one of ") +
                               listed(keys, "and") + ".";
                }
                warn(context, thing, place, std::move(message));
            } else if (key == "description" && !has_description) {
                warn(context, thing, place,
                     translation + " gives a `description`, but the option has none, so players "
                                   "never see it; give the option a description, or remove it "
                                   "from the translation.");
            }
        }
    }
}

template <std::size_t N>
std::vector<std::string> names(const std::string_view (&texts)[N]) {
    return {std::begin(texts), std::end(texts)};
}

}  // namespace

bool is_language_tag(std::string_view tag) {
    const std::vector<std::string_view> parts = subtags(tag);
    const std::string_view language = parts[0];
    // The first subtag must be two or three letters; case is not checked, so "DE" passes.
    if (language.size() < 2 || language.size() > 3 || !all_of(language, std::isalpha)) {
        return false;
    }
    std::size_t next = 1;
    // Subtags are taken in order: an optional four-letter script, then an optional region. For
    // "zh-Hans-CN", next goes 1, 2, 3, which equals the number of parts. "de-" fails on its empty
    // last part, and "en-US-x" fails with one part left over.
    if (next < parts.size() && parts[next].size() == 4 && all_of(parts[next], std::isalpha)) {
        ++next;  // the script
    }
    if (next < parts.size() &&
        ((parts[next].size() == 2 && all_of(parts[next], std::isalpha)) ||
         (parts[next].size() == 3 && all_of(parts[next], std::isdigit)))) {
        ++next;  // the region
    }
    return next == parts.size();
}

void check_translations(LintContext& context) {
    const RawWizard& raw = context.raw();
    // [meta] never counts as having a description, so its description translations are judged only
    // by its list of texts.
    check_thing(context,
                Translated{std::nullopt, std::nullopt, "[meta]", raw.meta.translations, names(kMetaTexts)},
                false);
    for (std::size_t s = 0; s < raw.steps.size(); ++s) {
        const RawStep& step = raw.steps[s];
        check_thing(context,
                    Translated{s, std::nullopt, context.step_context(s), step.translations, names(kStepTexts)},
                    false);
        for (std::size_t o = 0; o < step.options.size(); ++o) {
            const RawOption& option = step.options[o];
            check_thing(context,
                        Translated{s, o, context.option_context(s, o), option.translations,
                                   names(kOptionTexts)},
                        option.description.has_value());
        }
    }
}

}  // namespace tunewright::lint
