// Floor of preview_outputs: what apply_outputs reads, and nothing written. The operations parsed,
// the manifests parsed, the installed mods listed, every target the operations name read and
// parsed where it exists (mods.json rebuilt from the built-in lists instead), the reply printed.
// Usage: floor_preview_outputs EXPECTED ARGS
#include "floor/floor.hpp"

#include <set>

int main(int, char** argv) {
    using namespace floor_program;
    const Expected expected = read_expected(argv[1]);
    const nlohmann::json args = parse_json(argv[2]);
    parse_manifests();
    sink = sink + list_folder("mods").size();
    std::set<std::string> files;
    for (const nlohmann::json& op : args.at("ops")) {
        files.insert(op.at("file").get<std::string>());
    }
    for (const std::string& file : files) {
        if (file == "mods.json") {
            parse_json(tunewright::default_mods_json());
            parse_json(tunewright::pack_load_order_json());
        } else {
            read_json_if_present(file);
        }
    }
    print_reply(expected);
}
