/*
 * Runs every lint check family over a loaded wizard through a single LintContext, which gathers
 * findings as the checks run and hands them back through take_findings. lint_checked_wizard lints
 * a wizard that is already checked and returns the findings in the order they were made.
 * lint_wizard reads the wizard, looks for a game folder, sorts the wizard's findings by place, and
 * appends the key catalogue's findings, which are sorted on their own. has_errors and
 * to_ordered_json then work on the finished list.
 */
#include "core/lint/wizard_lint.hpp"

#include <algorithm>
#include <optional>
#include <tuple>

#include "core/base/text.hpp"
#include "core/lint/catalogue_lint.hpp"
#include "core/lint/lint_context.hpp"
#include "core/lint/overlap_checks.hpp"
#include "core/lint/preview_checks.hpp"
#include "core/lint/spelling_checks.hpp"
#include "core/lint/target_checks.hpp"
#include "core/lint/translation_checks.hpp"
#include "core/lint/visibility_checks.hpp"
#include "core/lint/write_checks.hpp"

namespace tunewright {
namespace fs = std::filesystem;

namespace {

// The families in the order their findings are reported. Findings at one place keep the order
// they were made in, so the checks of a single card run card by card, each card's preview
// before its writes, and where a write lands before what it writes there.
std::vector<LintFinding> run_checks(lint::LintContext& context) {
    const auto& steps = context.wizard().steps;
    // Built once from the context and reused for every card in the loop below.
    lint::WriteTargets targets(context);
    lint::check_spelling(context);
    lint::check_translations(context);
    for (std::size_t s = 0; s < steps.size(); ++s) {
        for (std::size_t o = 0; o < steps[s].options.size(); ++o) {
            lint::check_card_preview(context, s, o);
            targets.check_card(context, s, o);
            lint::check_card_writes(context, s, o);
        }
    }
    // Runs after all the per-card checks, so at any shared place its findings come after theirs.
    lint::check_visibility(context);
    // A wizard that cannot start shows nothing, so there are no shown writes to weigh.
    if (context.visibility().starts) {
        lint::check_overlaps(context);
    }
    // The findings are still in run order here; only lint_wizard sorts them.
    return context.take_findings();
}

void sort_by_place(std::vector<LintFinding>& findings) {
    std::stable_sort(
        findings.begin(), findings.end(), [](const LintFinding& a, const LintFinding& b) {
            return std::tie(a.place.line, a.place.column) < std::tie(b.place.line, b.place.column);
        });
}

}  // namespace

std::vector<LintFinding> lint_checked_wizard(const CheckedWizard& wizard,
                                             const Registry& registry) {
    // With no game folder, checks that need one have nothing to read.
    lint::LintContext context(wizard, registry, std::nullopt);
    return run_checks(context);
}

tl::expected<std::vector<LintFinding>, ErrorList> lint_wizard(const Environment& env) {
    const Registry registry = load_registry();
    const auto checked = read_checked_wizard(env, registry);
    if (!checked) {
        return tl::unexpected(checked.error());
    }
    // A missing portable root is not an error here; it only leaves game_folder empty, which skips
    // the catalogue lint.
    const auto located = locate_portable_root(env);
    const std::optional<fs::path> game_folder =
        located ? std::optional<fs::path>(*located) : std::nullopt;
    lint::LintContext context(*checked, registry, game_folder);
    std::vector<LintFinding> findings = run_checks(context);
    sort_by_place(findings);
    if (game_folder) {
        std::vector<LintFinding> catalogue = lint_key_catalogue(*game_folder);
        sort_by_place(catalogue);
        // Appended rather than merged, so every wizard.toml finding comes before every catalogue
        // finding, whatever their lines.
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
    // The line and column are written only when the place is known; otherwise they are null
    // whatever the fields hold.
    const auto optional_number = [](const TextPosition& place, std::uint32_t number) {
        return place.known() ? OrderedJson(number) : OrderedJson(nullptr);
    };
    OrderedJson list = OrderedJson::array();
    for (const LintFinding& finding : findings) {
        OrderedJson item = OrderedJson::object();
        // Any severity other than error is written as "warning".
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
