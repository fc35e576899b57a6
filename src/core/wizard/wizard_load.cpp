/*
 * Finds wizard.toml, checks what read_wizard_toml parsed against the format's rules and the
 * registry's declared options, and turns it into the page's Wizard and its JSON.
 * read_checked_wizard runs the steps in order: find_wizard_project locates the folder, read_text
 * and read_wizard_toml read it, then validate_wizard and previews_leading_outside gather every
 * message instead of stopping at the first. load_wizard passes only a checked wizard to
 * normalise_wizard, which expands the step shorthand and keeps only translations of texts that
 * exist in English. to_ordered_json writes the result for the page.
 */
#include "core/wizard/wizard_load.hpp"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "core/base/file_io.hpp"
#include "core/base/file_output.hpp"
#include "core/base/text.hpp"
#include "core/game/mod_settings.hpp"

namespace tunewright {
namespace fs = std::filesystem;

namespace {

// The clip a still is taken from, as the page names it: without the blanks around it.
std::string_view still_source(const std::string& preview_still_from) {
    // E.g. "  clips/fov.webm " names "clips/fov.webm"; a text of only blanks names an empty path,
    // which check_option reports and previews_leading_outside skips.
    return trim_whitespace(preview_still_from);
}

// wizard.toml in the folder itself, else in its quickforge sub-folder.
std::optional<fs::path> project_in(const fs::path& folder) {
    // The folder itself wins over its quickforge sub-folder when both hold a wizard.toml; what is
    // returned is the folder, never the file.
    if (exists_as_regular_file(folder / "wizard.toml")) {
        return folder;
    }
    if (exists_as_regular_file(folder / "quickforge" / "wizard.toml")) {
        return folder / "quickforge";
    }
    return std::nullopt;
}

// Which built-in mods declare each option key, for the check that a write lands in the settings
// file of the mod that owns the option.
std::map<std::string, std::vector<std::string>> option_owners(const Registry& registry) {
    // One key may be declared by several mods, so each maps to a list in the registry's iteration
    // order, the order check_write's message names them in.
    std::map<std::string, std::vector<std::string>> owners;
    for (const auto& [id, manifest] : registry) {
        for (const std::string& option : manifest.declared_options) {
            owners[option].push_back(id);
        }
    }
    return owners;
}

// A key path the writer would refuse (see kMaxKeyPathPieces) is caught while the pack is made.
void check_key_path(const std::string& what, const std::string& path,
                    std::vector<std::string>& errors) {
    // split_key_path drops empty pieces, so "a..b" counts 2 and "" counts 0; only a count above
    // the limit is reported.
    if (const std::size_t pieces = split_key_path(path).size(); pieces > kMaxKeyPathPieces) {
        errors.push_back(what + " has " + std::to_string(pieces) + " parts; at most " +
                         std::to_string(kMaxKeyPathPieces) + " are allowed.");
    }
}

// Each problem adds its own message, so one write can report several. Then, only when a path is
// set and the file names a mod, the key must belong to that mod: if key "fov" is declared only by
// "camera", writing it to another mod's settings file is reported naming "camera", while a key no
// built-in mod declares passes.
void check_write(const std::string& where, const WriteOp& op,
                 const std::map<std::string, std::vector<std::string>>& owners,
                 std::vector<std::string>& errors) {
    if (!is_safe_relative_path(op.file)) {
        errors.push_back(where + "writes file " + in_quotes(op.file) + " must be a relative path.");
    }
    if (!op.path) {
        errors.push_back(where + "writes entry for " + in_quotes(op.file) + " must set a path.");
    }
    if (!op.add && !op.remove && !op.value) {
        errors.push_back(where + "writes entry for " + in_quotes(op.file) +
                         " must set a value (or add/remove).");
    }
    if (op.path) {
        check_key_path(where + "writes path for " + in_quotes(op.file), *op.path, errors);
    }
    // The type is optional; when given, only these three names pass.
    if (op.type && *op.type != "string" && *op.type != "number" && *op.type != "bool") {
        errors.push_back(where + "writes type " + in_quotes(*op.type) +
                         " must be string, number, or bool.");
    }
    // The ownership check needs the path, whose absence is already reported above.
    if (!op.path) {
        return;
    }
    const auto mod_id = mod_id_from_config_file(op.file);
    if (!mod_id) {
        return;
    }
    const std::string_view key = storage_key_path(*op.path);
    // An empty storage key leaves nothing to look up.
    if (key.empty()) {
        return;
    }
    const auto found = owners.find(std::string(key));
    if (found == owners.end()) {
        return;  // no built-in mod declares the key: accepted
    }
    const std::vector<std::string>& mods = found->second;
    if (std::find(mods.begin(), mods.end(), *mod_id) != mods.end()) {
        return;
    }
    // Owners joined with ", ", e.g. "camera, hud".
    std::string list;
    for (const std::string& mod : mods) {
        list += (list.empty() ? "" : ", ") + mod;
    }
    errors.push_back(where + "wizard.toml writes " + in_quotes(key) + " to " + op.file +
                     ", but that option belongs to: " + list);
}

// validate_show_if gets the context without the ": " that the other messages here use.
void check_option(const std::string& step_id, const RawOption& option, const StepOptions& steps,
                  const std::map<std::string, std::vector<std::string>>& owners,
                  std::vector<std::string>& errors) {
    const std::string context = "Step " + in_quotes(step_id) + ", option " + in_quotes(option.id);
    const std::string where = context + ": ";
    if (option.writes) {
        for (const WriteOp& op : *option.writes) {
            check_write(where, op, owners, errors);
        }
    }
    if (option.description) {
        const std::string_view trimmed = trim_whitespace(*option.description);
        // The description must equal its trimmed form: "" and " Wide" are both reported, "Wide
        // view" passes.
        if (trimmed.empty() || trimmed.size() != option.description->size()) {
            errors.push_back(
                where + "description must be non-empty with no leading or trailing whitespace.");
        }
    }
    // An empty image means none and is not checked.
    if (!option.image.empty() && !is_safe_relative_path(option.image)) {
        errors.push_back(where + "image " + in_quotes(option.image) + " must be a relative path.");
    }
    // The page drops the blanks around it before loading it: " /clip.webm" is an absolute path.
    if (option.preview_still_from &&
        (!is_safe_relative_path(*option.preview_still_from) ||
         !is_safe_relative_path(still_source(*option.preview_still_from)))) {
        // Both the text as written and its trimmed form must pass, so a blank-only value is caught
        // too.
        errors.push_back(where + "preview_still_from " + in_quotes(*option.preview_still_from) +
                         " must be a non-empty relative path.");
    }
    if (option.presets) {
        for (const auto& [target_step, target_option] : *option.presets) {
            // steps holds every step's option ids, so a preset may name a step before or after
            // this one.
            const auto known = steps.find(target_step);
            if (known == steps.end()) {
                errors.push_back(where + "presets references unknown step " + in_quotes(target_step) +
                                 ".");
            } else if (!known->second.contains(target_option)) {
                errors.push_back(where + "presets references unknown option " +
                                 in_quotes(target_option) + " in step " + in_quotes(target_step) + ".");
            }
        }
    }
    // Checked against the same StepOptions, so a condition may also name any step.
    if (option.show_if) {
        validate_show_if(context, *option.show_if, steps, errors);
    }
}

// The previews the page would load from outside the wizard's folder. Only paths check_option
// accepts are followed; it has its own message for the others.
std::vector<std::string> previews_leading_outside(const RawWizard& raw, const fs::path& project_dir) {
    // Follows symbolic links on disk, which validate_wizard does not look at; read_checked_wizard
    // appends these messages after validate_wizard's.
    std::vector<std::string> errors;
    const auto check = [&](const std::string& where, const std::string& key, std::string_view path) {
        // Paths that the relative-path check refuses are skipped here, as check_option already
        // reports them.
        if (is_safe_relative_path(path) && leads_outside_folder(project_dir, path)) {
            errors.push_back(where + key + " " + in_quotes(path) +
                             std::string(kLeadsOutsideFolder));
        }
    };
    for (const RawStep& step : raw.steps) {
        for (const RawOption& option : step.options) {
            const std::string where = "Step " + in_quotes(step.id) + ", option " + in_quotes(option.id) + ": ";
            if (!option.image.empty()) {
                check(where, "image", option.image);
            }
            // The trimmed clip name is checked, matching what the page loads.
            if (option.preview_still_from && !still_source(*option.preview_still_from).empty()) {
                check(where, "preview_still_from", still_source(*option.preview_still_from));
            }
        }
    }
    return errors;
}

// The translated texts the thing has in English; `has` says whether it has a text.
template <class Has>
Translations translated_texts(const Translations& raw, Has has) {
    // kept[language] is touched only when a key passes, so a language with no kept text gets no
    // entry: {"fr": {"subtitle": "x"}} on meta yields an empty map.
    Translations kept;
    for (const auto& [language, texts] : raw) {
        for (const auto& [key, text] : texts) {
            if (has(key)) {
                kept[language][key] = text;
            }
        }
    }
    return kept;
}

WizardOption normalise_option(const RawOption& raw, const std::optional<OutputSugar>& output) {
    WizardOption option;
    option.id = raw.id;
    option.label = raw.label;
    option.description = raw.description;
    option.badge = raw.badge;
    option.image = raw.image;
    option.preview_fade_in_ms = raw.preview_fade_in_ms;
    option.preview_fade_out_ms = raw.preview_fade_out_ms;
    option.preview_still_from = raw.preview_still_from;
    // A NaN or infinite darken is dropped, leaving the option without one.
    if (raw.preview_still_darken && std::isfinite(*raw.preview_still_darken)) {
        option.preview_still_darken = raw.preview_still_darken;
    }
    // Own writes first, then the shorthand write whose value is the option's id; validate_wizard
    // allows only one of the two per step, so a checked option ends with one kind.
    option.writes = raw.writes.value_or(std::vector<WriteOp>{});
    if (output) {
        option.writes.push_back(
            WriteOp{.file = output->file, .path = output->path, .value = raw.id});
    }
    option.presets = raw.presets;
    if (raw.show_if) {
        // A condition that fails to parse becomes an empty ShowIf, which holds for any answers in
        // writes_for_answers.
        option.show_if = parse_show_if(*raw.show_if).value_or(ShowIf{});
    }
    // A translated description is kept only where the option has an English description.
    option.translations = translated_texts(raw.translations, [&raw](const std::string& key) {
        return is_one_of(kOptionTexts, key) && (key != "description" || raw.description.has_value());
    });
    return option;
}

template <class T>
OrderedJson optional_json(const std::optional<T>& value) {
    // An absent value becomes JSON null, so the key is written either way.
    return value ? OrderedJson(*value) : OrderedJson(nullptr);
}

OrderedJson show_if_json(const std::optional<ShowIf>& show_if) {
    return show_if ? OrderedJson(to_json(*show_if)) : OrderedJson(nullptr);
}

// Added after the English texts only when there are any, so a wizard without translations is
// sent exactly as before.
void add_translations(OrderedJson& item, const Translations& translations) {
    if (!translations.empty()) {
        item["translations"] = translations;
    }
}

}  // namespace

// The first candidate holding a wizard wins; the game folder is tried only when none did, and a
// game folder without one also gives nothing.
std::optional<fs::path> find_wizard_project(const Environment& env) {
    for (const fs::path& candidate : distinct_search_candidates(env)) {
        if (auto project = project_in(candidate)) {
            return project;
        }
    }
    if (auto game_folder = locate_portable_root(env)) {
        return project_in(*game_folder);
    }
    return std::nullopt;
}

bool leads_outside_folder(const fs::path& folder, const fs::path& relative) {
    std::error_code folder_error;
    std::error_code file_error;
    // Both sides go through weakly_canonical so links resolve alike: a folder /packs/a that links
    // to /data/a, with img/x.png resolving to /data/a/img/x.png, shares every piece and is not
    // outside.
    const fs::path real_folder = fs::weakly_canonical(folder, folder_error);
    const fs::path real_file = fs::weakly_canonical(folder / relative, file_error);
    // A path that cannot be resolved is not reported as leading outside.
    if (folder_error || file_error) {
        return false;
    }
    // Walks both paths piece by piece; the file lies inside only when the folder's pieces run out
    // first, each one matched, which also counts a file path equal to the folder as inside.
    const auto [in_folder, in_file] =
        std::mismatch(real_folder.begin(), real_folder.end(), real_file.begin(), real_file.end());
    return in_folder != real_folder.end();
}

// Runs in passes: top-level keys, duplicate ids, each step's structure and options, then preset
// chains; no pass stops a later one. StepOptions is built before options are checked since presets
// and show_if may name any step.
std::vector<std::string> validate_wizard(const RawWizard& raw, const Registry& registry) {
    std::vector<std::string> errors;
    if (trim_whitespace(raw.meta.title.value_or("")).empty()) {
        errors.push_back("meta.title is required and must not be empty.");
    }
    if (raw.steps.empty()) {
        errors.push_back("At least one step is required.");
    }
    std::set<std::string> step_ids;
    for (const RawStep& step : raw.steps) {
        // insert's second is false for a repeated id, so each extra occurrence gives one message.
        if (!step_ids.insert(step.id).second) {
            errors.push_back("Step id " + in_quotes(step.id) + " is duplicated.");
        }
    }
    StepOptions steps;
    for (const RawStep& step : raw.steps) {
        std::set<std::string> option_ids;
        for (const RawOption& option : step.options) {
            if (!option_ids.insert(option.id).second) {
                errors.push_back("Step " + in_quotes(step.id) + ": option id " + in_quotes(option.id) +
                                 " is duplicated.");
            }
        }
        // With duplicate step ids, the later step's options replace the earlier's here.
        steps[step.id] = std::move(option_ids);
    }

    const auto owners = option_owners(registry);
    for (const RawStep& step : raw.steps) {
        const std::string where = "Step " + in_quotes(step.id) + ": ";
        if (step.options.size() < 2) {
            errors.push_back(where + "at least two options are required.");
        }
        // An option counts as writing only with a non-empty list; writes = [] counts as none.
        const auto with_writes = static_cast<std::size_t>(std::count_if(
            step.options.begin(), step.options.end(),
            [](const RawOption& option) { return option.writes && !option.writes->empty(); }));
        // Without output every option needs its own writes; with output, none may have any.
        if (!step.output) {
            if (with_writes != step.options.size()) {
                errors.push_back(
                    where + "must use step-level output or per-option writes on every option.");
            }
        } else {
            if (with_writes != 0) {
                errors.push_back(
                    where + "uses step-level output and per-option writes; only one is allowed.");
            }
            if (!is_safe_relative_path(step.output->file)) {
                errors.push_back(where + "output.file " + in_quotes(step.output->file) +
                                 " must be a relative path.");
            }
            check_key_path(where + "output.path", step.output->path, errors);
        }
        for (const RawOption& option : step.options) {
            check_option(step.id, option, steps, owners, errors);
        }
        if (step.show_if) {
            validate_show_if("Step " + in_quotes(step.id), *step.show_if, steps, errors);
        }
    }

    // A preset may not land on a step whose own options set presets: the result would depend on
    // the order in which the player answers.
    std::set<std::string> preset_targets;
    // Every step named by any option's preset becomes a target.
    for (const RawStep& step : raw.steps) {
        for (const RawOption& option : step.options) {
            if (option.presets) {
                for (const auto& [target, unused] : *option.presets) {
                    preset_targets.insert(target);
                }
            }
        }
    }
    // E.g. if option "wide" of step "fov" presets step "hud", each option of "hud" that has
    // presets of its own is reported.
    for (const RawStep& step : raw.steps) {
        if (!preset_targets.contains(step.id)) {
            continue;
        }
        for (const RawOption& option : step.options) {
            if (option.presets) {
                errors.push_back("Step " + in_quotes(step.id) + ", option " + in_quotes(option.id) +
                                 ": preset chains are not allowed.");
            }
        }
    }
    return errors;
}

Wizard normalise_wizard(const RawWizard& raw, fs::path project_dir) {
    Wizard wizard;
    // A missing title becomes "", though a checked wizard always has one.
    wizard.meta.title = std::string(trim_whitespace(raw.meta.title.value_or("")));
    wizard.meta.preview_fade_in_ms = raw.meta.preview_fade_in_ms;
    wizard.meta.preview_fade_out_ms = raw.meta.preview_fade_out_ms;
    wizard.meta.preview_letterbox_step_id = raw.meta.preview_letterbox_step_id;
    wizard.meta.preview_letterbox_option_id = raw.meta.preview_letterbox_option_id;
    wizard.meta.translations =
        translated_texts(raw.meta.translations, [](const std::string& key) { return is_one_of(kMetaTexts, key); });
    for (auto& [language, texts] : wizard.meta.translations) {
        // title is the only meta text, so every kept language already has one and this lookup
        // never adds an empty entry.
        texts["title"] = std::string(trim_whitespace(texts["title"]));
    }
    wizard.project_dir = std::move(project_dir);
    for (const RawStep& raw_step : raw.steps) {
        Step step;
        step.id = raw_step.id;
        step.question = raw_step.question;
        step.translations = translated_texts(
            raw_step.translations, [](const std::string& key) { return is_one_of(kStepTexts, key); });
        if (raw_step.show_if) {
            step.show_if = parse_show_if(*raw_step.show_if).value_or(ShowIf{});
        }
        for (const RawOption& raw_option : raw_step.options) {
            step.options.push_back(normalise_option(raw_option, raw_step.output));
        }
        wizard.steps.push_back(std::move(step));
    }
    return wizard;
}

tl::expected<CheckedWizard, ErrorList> read_checked_wizard(const Environment& env) {
    // Loads the registry itself; the two-argument form lets a caller reuse one it already holds.
    return read_checked_wizard(env, load_registry());
}

tl::expected<CheckedWizard, ErrorList> read_checked_wizard(const Environment& env,
                                                           const Registry& registry) {
    const auto project = find_wizard_project(env);
    if (!project) {
        return tl::unexpected(
            ErrorList{"Could not find \"wizard.toml\" in the folder containing this program."});
    }
    const fs::path file = *project / "wizard.toml";
    auto text = read_text(file);
    if (!text) {
        return tl::unexpected(
            ErrorList{"Could not read \"" + path_text(file) + "\": " + text.error()});
    }
    // A parse error ends here with one message, since the later checks need the parsed wizard.
    auto raw = read_wizard_toml(*text);
    if (!raw) {
        return tl::unexpected(ErrorList{"wizard.toml: " + raw.error()});
    }
    auto errors = validate_wizard(*raw, registry);
    // The link checks run even when validate_wizard found problems, so both sets are reported at
    // once.
    for (std::string& error : previews_leading_outside(*raw, *project)) {
        errors.push_back(std::move(error));
    }
    if (!errors.empty()) {
        return tl::unexpected(std::move(errors));
    }
    // The text is kept as read, beside the parsed form.
    return CheckedWizard{*project, std::move(*text), std::move(*raw)};
}

tl::expected<Wizard, ErrorList> load_wizard(const Environment& env) {
    // normalise_wizard runs only on success; errors pass through unchanged.
    return read_checked_wizard(env).map([](const CheckedWizard& checked) {
        return normalise_wizard(checked.raw, checked.project_dir);
    });
}

OrderedJson to_ordered_json(const Wizard& wizard) {
    // Every key is written even when absent, as null, except translations, which appear only when
    // there are any.
    OrderedJson meta = OrderedJson::object();
    meta["title"] = wizard.meta.title;
    meta["preview_fade_in_ms"] = wizard.meta.preview_fade_in_ms;
    meta["preview_fade_out_ms"] = wizard.meta.preview_fade_out_ms;
    meta["preview_letterbox_step_id"] = optional_json(wizard.meta.preview_letterbox_step_id);
    meta["preview_letterbox_option_id"] = optional_json(wizard.meta.preview_letterbox_option_id);
    add_translations(meta, wizard.meta.translations);

    OrderedJson steps = OrderedJson::array();
    for (const Step& step : wizard.steps) {
        OrderedJson options = OrderedJson::array();
        for (const WizardOption& option : step.options) {
            OrderedJson writes = OrderedJson::array();
            for (const WriteOp& op : option.writes) {
                // Each write goes through WriteOp's to_ordered_json, which leaves out its unset
                // fields.
                writes.push_back(to_ordered_json(op));
            }
            OrderedJson item = OrderedJson::object();
            item["id"] = option.id;
            item["label"] = option.label;
            item["description"] = optional_json(option.description);
            item["badge"] = optional_json(option.badge);
            item["image"] = option.image;
            item["preview_fade_in_ms"] = optional_json(option.preview_fade_in_ms);
            item["preview_fade_out_ms"] = optional_json(option.preview_fade_out_ms);
            item["preview_still_from"] = optional_json(option.preview_still_from);
            item["preview_still_darken"] = optional_json(option.preview_still_darken);
            item["writes"] = std::move(writes);
            item["presets"] = optional_json(option.presets);
            item["show_if"] = show_if_json(option.show_if);
            add_translations(item, option.translations);
            options.push_back(std::move(item));
        }
        OrderedJson item = OrderedJson::object();
        item["id"] = step.id;
        item["question"] = step.question;
        item["options"] = std::move(options);
        item["show_if"] = show_if_json(step.show_if);
        add_translations(item, step.translations);
        steps.push_back(std::move(item));
    }

    OrderedJson json = OrderedJson::object();
    json["meta"] = std::move(meta);
    // The folder goes through path_text before it is sent.
    json["project_dir"] = path_text(wizard.project_dir);
    json["steps"] = std::move(steps);
    return json;
}

}  // namespace tunewright
