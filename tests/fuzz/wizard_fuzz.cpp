// wizard.toml as load_wizard takes it: read, checked against the built-in registry and, when
// valid, normalised into the page's form and checked by the pack checker.
#include <algorithm>

#include "core/base/json.hpp"
#include "core/base/json_reader.hpp"
#include "core/game/registry.hpp"
#include "core/base/text.hpp"
#include "core/wizard/wizard_file.hpp"
#include "core/lint/wizard_lint.hpp"
#include "core/wizard/wizard_load.hpp"
#include "core/wizard/write_op.hpp"
#include "fuzz_support.hpp"

using namespace tunewright;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Registry registry = load_registry();
    const std::string_view text = fuzz::as_text(data, size);
    // load_wizard reads the file as UTF-8 text; other bytes never reach the TOML reader.
    if (!is_valid_utf8(text)) {
        return 0;
    }
    const auto raw = read_wizard_toml(text);
    if (!raw) {
        return 0;
    }
    if (!validate_wizard(*raw, registry).empty()) {
        return 0;
    }
    const Wizard wizard = normalise_wizard(*raw, "/game/quickforge");
    (void)to_compact(to_ordered_json(wizard));
    // Every write goes to the page and comes back unchanged in the arguments of apply_outputs.
    for (const Step& step : wizard.steps) {
        for (const WizardOption& option : step.options) {
            for (const WriteOp& op : option.writes) {
                const auto node = parse_json_node(to_compact(to_ordered_json(op)));
                fuzz::require(node.has_value(), "a write sent to the page is JSON");
                WriteOp back;
                fuzz::require(read_value(*node, back).has_value() && back == op,
                              "a write comes back from the page as it was sent");
            }
        }
    }
    // The pack checker runs on every wizard that loads, and every place it gives lies in the file.
    const auto findings = lint_checked_wizard(
        CheckedWizard{"/game/quickforge", std::string(text), *raw}, registry);
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const LintFinding& finding : findings) {
        fuzz::require(!finding.place.known() || finding.place.line <= lines,
                      "a finding's place lies in wizard.toml");
    }
    (void)to_compact(to_ordered_json(findings));
    return 0;
}
