/*
 * Keeps and recalls the wizard's answers in the game folder. remember_answers filters the answers
 * against the current wizard, stamps them with its title, a fingerprint of its steps and options
 * and the UTC time, and writes the file atomically under the save lock. recall_answers reads that
 * file back, requires all four fields and compares the fingerprint with the current wizard's.
 * to_ordered_json turns the result into the command's reply.
 */
#include "core/wizard/answers.hpp"

#include "core/base/file_io.hpp"
#include "core/base/file_output.hpp"
#include "core/base/json_reader.hpp"
#include "core/base/json_record.hpp"
#include "core/saving/save_lock.hpp"
#include "core/base/sha256.hpp"
#include "core/base/text.hpp"
#include "core/base/time_text.hpp"

namespace tunewright {
namespace fs = std::filesystem;

namespace {

// What identifies a wizard's questions: a SHA-256 of its step ids and their option ids in order.
std::string wizard_fingerprint(const Wizard& wizard) {
    Sha256 hash;
    for (const Step& step : wizard.steps) {
        // Lengths first, so that no two different lists of ids give the same text.
        hash.update(std::to_string(step.id.size()) + ":" + step.id + "[");
        for (const WizardOption& option : step.options) {
            hash.update(std::to_string(option.id.size()) + ":" + option.id);
        }
        hash.update("]");
    }
    return hash.hex();
}

}  // namespace

Result<std::filesystem::path> answers_folder(const Environment& env) {
    return locate_portable_root(env).map_error(join_lines);
}

Result<void> remember_answers(const Environment& env, const Answers& answers) {
    auto folder = answers_folder(env);
    if (!folder) {
        return fail(folder.error());
    }
    auto wizard = load_wizard(env);
    if (!wizard) {
        return fail(join_lines(wizard.error()));
    }
    Json kept = Json::object();
    // Only answers naming an existing step and one of its options are kept; any other answer is
    // dropped without an error.
    for (const Step& step : wizard->steps) {
        const auto answer = answers.find(step.id);
        if (answer == answers.end()) continue;
        for (const WizardOption& option : step.options) {
            if (option.id == answer->second) kept[step.id] = option.id;
        }
    }
    const Json document = {{"answers", std::move(kept)},
                           {"title", wizard->meta.title},
                           {"fingerprint", wizard_fingerprint(*wizard)},
                           {"saved", utc_now().text}};
    // The bytes are made before the lock is taken, so only the write itself runs under it.
    const auto bytes = to_output_form(document);
    if (!bytes) {
        return fail(path_text(*folder / kAnswersFile) + ": " + bytes.error());
    }
    return SaveLock::run(*folder, [&](const SaveLock&, const RootFolder& root) {
        return atomic_write(root, kAnswersFile, *bytes);
    });
}

RecalledAnswers recall_answers(const Environment& env) {
    RecalledAnswers recalled;
    const auto root = answers_folder(env);
    if (!root) {
        recalled.problem = root.error();
        return recalled;
    }
    const fs::path path = *root / kAnswersFile;
    if (!exists_as_regular_file(path)) {
        return recalled;  // never saved: nothing to offer, nothing wrong
    }
    const auto node = read_json_node_file(path);
    if (!node) {
        recalled.problem = node.error();
        return recalled;
    }
    RememberedAnswers remembered;
    // All four fields are required; a file missing one is reported in problem and recalls nothing,
    // rather than being recalled in part.
    if (auto ok = read_record(*node, "struct WizardAnswers",
                              {required_field("answers", remembered.answers),
                               required_field("title", remembered.title),
                               required_field("fingerprint", remembered.fingerprint),
                               required_field("saved", remembered.saved)});
        !ok) {
        recalled.problem = path_text(path) + ": " + ok.error();
        return recalled;
    }
    // When the wizard cannot be loaded, current stays false but the kept answers are still
    // offered.
    if (const auto wizard = load_wizard(env)) {
        recalled.current = wizard_fingerprint(*wizard) == remembered.fingerprint;
    }
    recalled.remembered = std::move(remembered);
    return recalled;
}

OrderedJson to_ordered_json(const RecalledAnswers& recalled) {
    OrderedJson json = OrderedJson::object();
    if (recalled.remembered) {
        OrderedJson answers = OrderedJson::object();
        for (const auto& [step, option] : recalled.remembered->answers) {
            append_new_member(answers, step, option);
        }
        json["answers"] = std::move(answers);
        json["title"] = recalled.remembered->title;
        json["saved"] = recalled.remembered->saved;
    } else {
        json["answers"] = nullptr;
        json["title"] = nullptr;
        json["saved"] = nullptr;
    }
    json["current"] = recalled.current;
    json["problem"] = recalled.problem ? OrderedJson(*recalled.problem) : OrderedJson(nullptr);
    return json;
}

}  // namespace tunewright
