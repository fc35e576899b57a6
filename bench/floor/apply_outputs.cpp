// Floor of apply_outputs: the operations parsed, the manifests parsed, the installed mods listed,
// every target read and parsed where it exists (mods.json is rebuilt from the built-in lists
// instead), every target replaced with the program's bytes, the reply printed.
// Usage: floor_apply_outputs EXPECTED ARGS
#include "floor/floor.hpp"

int main(int, char** argv) {
    using namespace floor_program;
    const Expected expected = read_expected(argv[1]);
    parse_json(argv[2]);
    parse_manifests();
    sink = sink + list_folder("mods").size();
    Writer writer(expected);
    for (const auto& [file, bytes] : expected.files) {
        if (file == "mods.json") {
            parse_json(tunewright::default_mods_json());
            parse_json(tunewright::pack_load_order_json());
        } else {
            read_json_if_present(file);
        }
        writer.replace(file, bytes);
    }
    writer.finish();
    print_reply(expected);
}
