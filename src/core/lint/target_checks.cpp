/*
 * Checks the file each write targets, reporting errors per write. WriteTargets is built once per
 * check. It first asks whether a Save with no writes passes in the game folder, and only then does
 * save_answer plan a Save of a single write per distinct file text, caching the answer in
 * answers_. check_card goes through a card's writes in order and hands each write, with that
 * answer, to check_target. check_target reports at most one error per write, tried in this order:
 * a backslash, one of Tunewright's own files, a trailing "/", and finally a plain refusal by the
 * Save.
 */
#include "core/lint/target_checks.hpp"

#include <algorithm>

#include "core/base/root_folder.hpp"
#include "core/saving/backups.hpp"
#include "core/saving/save_changes.hpp"
#include "core/wizard/answers.hpp"
#include "core/wizard/apply_outputs.hpp"

namespace tunewright::lint {
namespace fs = std::filesystem;

namespace {

// The files below the game folder that Tunewright itself reads or keeps, and what each is.
struct OwnFile {
    std::string_view path;
    std::string_view what;
    bool with_contents;  // a folder: everything below it is the program's too
};

// Entries with with_contents also match every path below them; the others match only their exact
// path.
constexpr OwnFile kOwnFiles[] = {
    {"portable.txt", "the game folder's marker", false},
    {"quickforge/wizard.toml", "the wizard itself", false},
    {"quickforge/keybind_actions.json", "the key catalogue", false},
    {kAnswersFile, "the answers of the last Save, which the window writes again right after it",
     false},
    {kBackupsFolder, "a backup set", true},
};

const OwnFile* own_file(const std::string& relative) {
    for (const OwnFile& own : kOwnFiles) {
        // A folder entry matches only at a "/" boundary, so a sibling whose name merely starts
        // with the folder's name is not caught; the index is in range because starts_with holds
        // and the two strings differ.
        if (relative == own.path ||
            (own.with_contents && relative.starts_with(own.path) &&
             relative[own.path.size()] == '/')) {
            return &own;
        }
    }
    return nullptr;
}

// Runs the Save's planning, then opens the root folder, then runs check_changes, returning the
// first error text; nullopt means all three passed. It dereferences game_folder, so it may be
// called only when one is set.
std::optional<std::string> answer_of(const LintContext& context,
                                     const std::vector<WriteOp>& ops) {
    const fs::path& folder = *context.game_folder();
    auto changes = wizard_save_changes(folder, ops, context.registry(), Environment{});
    if (!changes) {
        return changes.error();
    }
    auto root = RootFolder::open(folder);
    if (!root) {
        return root.error();
    }
    auto checked = check_changes(*root, std::move(*changes));
    if (!checked) {
        return checked.error();
    }
    return std::nullopt;
}

void check_target(LintContext& context, std::size_t s, std::size_t o, TextPosition place,
                  const WriteOp& op, const std::optional<std::string>& refused) {
    const std::string card = context.option_context(s, o);
    const std::string file = in_quotes(op.file);
    // The backslash case is checked first and returns, so such a write gets no other message; the
    // wording depends on whether mod_id_from_config_file finds a mod id in the name.
    if (op.file.find('\\') != std::string::npos) {
        std::string slashed = op.file;
        // For example, "config\mod.json" is suggested as "config/mod.json".
        std::replace(slashed.begin(), slashed.end(), '\\', '/');
        const auto mod_id = mod_id_from_config_file(op.file);
        const std::string treated =
            mod_id ? "while the reset takes it for the settings of mod " + in_quotes(*mod_id)
                   : "not a file in a folder";
        context.error(s, o, place,
                      card + ": file " + file + " has a backslash, which names one file of that "
                                                "whole name in the game folder, " +
                          treated + "; write " + in_quotes(slashed) + ".");
        return;
    }
    // The Save's own message is quoted once here and reused by each of the later cases.
    const std::string refusal =
        refused ? "; a Save with this card fails there: " + in_quotes(*refused) + "." : std::string();
    // The file is compared with the own-file table only after output_relative_path maps the
    // write's file text.
    if (const OwnFile* own = own_file(output_relative_path(op.file))) {
        context.error(s, o, place,
                      card + ": writes " + file + ", a file of Tunewright's own (" +
                          std::string(own->what) + ")" +
                          (refused ? refusal
                                   : ": the Save would change it rather than a setting of the "
                                     "game."));
        return;
    }
    if (op.file.ends_with('/')) {
        std::string name = op.file;
        // Every trailing slash is stripped for the suggested name, so "a/b//" becomes "a/b".
        while (name.ends_with('/')) {
            name.pop_back();
        }
        context.error(s, o, place,
                      card + ": file " + file + " ends in \"/\", as a folder's name does" +
                          (refused ? refusal
                                   : ", but the Save writes a file named " + in_quotes(name) +
                                         "; name the file without the \"/\"."));
        return;
    }
    // Reached only when none of the naming faults above apply.
    if (refused) {
        context.error(s, o, place, card + ": writes " + file + refusal);
    }
}

}  // namespace

WriteTargets::WriteTargets(const LintContext& context) {
    // A folder that a Save refuses without any write (a mod's settings in the way, say) says
    // nothing about the wizard's targets.
    folder_usable_ = context.game_folder() && !answer_of(context, {});
}

std::optional<std::string> WriteTargets::save_answer(const LintContext& context,
                                                     const WriteOp& op) {
    if (!folder_usable_) {
        return std::nullopt;
    }
    // try_emplace inserts an empty answer only for a file text not seen before; entries are keyed
    // by the exact text, so two spellings of one file are tried separately.
    const auto [found, added] = answers_.try_emplace(op.file);
    if (added) {
        // Each target is tried on its own, with one write to it, so that the answer is that
        // target's.
        found->second = answer_of(context, {WriteOp{.file = op.file, .path = op.path, .value = ""}});
    }
    return found->second;
}

void WriteTargets::check_card(LintContext& context, std::size_t s, std::size_t o) {
    const auto& writes = context.option(s, o).writes;
    // The index w places each message on its own write.
    for (std::size_t w = 0; w < writes.size(); ++w) {
        check_target(context, s, o, context.write_place(s, o, w), writes[w],
                     save_answer(context, writes[w]));
    }
}

}  // namespace tunewright::lint
