// A wizard save from the arguments object the page sends to apply_outputs: the plan, the
// editing of each document in memory (key paths, typed values, list edits), then the save itself
// into a scratch game folder. `outputRoot` is ignored: a fuzzer must never write where its input
// points. An extra key `document`, which the page never sends, gives the document the operations
// edit in memory (an empty object when absent).
#include <string>
#include <vector>

#include "core/wizard/apply_outputs.hpp"
#include "core/base/json_record.hpp"
#include "core/base/file_output.hpp"
#include "core/base/json.hpp"
#include "core/base/json_reader.hpp"
#include "core/game/registry.hpp"
#include "core/wizard/write_op.hpp"
#include "fuzz_support.hpp"

using namespace tunewright;
namespace fs = std::filesystem;

namespace {

// Two registry mods and one the registry does not know, as the mods folder lists them.
const std::vector<std::string> kInstalled = {"kvtr_better_controls", "kvtr_cheats",
                                             "not_in_the_registry"};

const fs::path& pristine_game() {
    static const fs::path folder = [] {
        fs::path made = fuzz::scratch_folder() / "pristine";
        fuzz::copy_demo_files(made, {"mods.json", "graphics.json", "controls.json",
                                     "mods/kvtr_better_controls.nrm", "mods/kvtr_cheats.nrm",
                                     "mod_config/kvtr_better_controls.json"});
        fuzz::write_bytes(made / "mods/not_in_the_registry.nrm", "");
        return made;
    }();
    return folder;
}

void edit_in_memory(const std::vector<WriteOp>& ops, const Json& start, const Registry& registry) {
    for (const FileOps& planned : group_by_file(ops, registry, kInstalled)) {
        const OutputFileKind kind = classify_output_file(planned.file);
        Json document = start;
        if (kind == OutputFileKind::ModSettings) {
            if (const auto id = mod_id_from_config_file(planned.file); id && registry.contains(*id)) {
                document = reset_mod_settings(document, registry.at(*id));
            }
        }
        for (const WriteOp& op : planned.ops) {
            // apply_outputs refuses a longer key path before it edits anything (see save_on_disk).
            if (op.path && split_key_path(*op.path).size() > kMaxKeyPathPieces) {
                continue;
            }
            apply_operation(document, op, kind);
        }
        const auto written = to_output_form(document);
        fuzz::require(written.has_value(), "an edited document can be written");
        fuzz::require(parse_json(*written).has_value(), "a document the program writes reads back");
    }
}

void save_on_disk(const std::vector<WriteOp>& ops) {
    const fs::path game = fuzz::scratch_folder() / "game";
    std::error_code error;
    fs::remove_all(game, error);
    fs::copy(pristine_game(), game, fs::copy_options::recursive, error);
    if (error) {
        fuzz::setup_failure("cannot copy the scratch game folder: " + error.message());
    }
    if (!apply_outputs(game, ops)) {
        return;
    }
    for (const WriteOp& op : ops) {
        if (is_safe_relative_path(op.file)) {
            fuzz::require(read_json_or_empty(game / op.file).has_value(),
                          "a file a save wrote reads back");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Registry registry = load_registry();
    // The operations as the command reads them from its arguments.
    const auto args = parse_json_arguments(fuzz::as_text(data, size));
    if (!args || args->kind != JsonNode::Kind::Object) {
        return 0;
    }
    const auto member = [&](std::string_view key) -> const JsonNode* {
        for (const JsonMember& found : args->members()) {
            if (found.key == key) return &found.value;
        }
        return nullptr;
    };
    std::vector<WriteOp> ops;
    if (member("ops") == nullptr || !read_value(*member("ops"), ops)) {
        return 0;
    }
    const JsonNode* start = member("document");
    edit_in_memory(ops, start == nullptr ? Json::object() : to_json(*start), registry);
    save_on_disk(ops);
    return 0;
}
