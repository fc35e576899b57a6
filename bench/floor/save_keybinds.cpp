// Floor of save_keybinds: the bindings parsed, the catalogue and the input configuration read and
// parsed, controls.json and the saved bindings replaced with the program's bytes, the reply
// printed. Usage: floor_save_keybinds EXPECTED ARGS
#include "floor/floor.hpp"

int main(int, char** argv) {
    using namespace floor_program;
    const Expected expected = read_expected(argv[1]);
    parse_json(argv[2]);
    require_game_folder();
    read_json_if_present("quickforge/keybind_actions.json");
    read_json_if_present("controls.json");
    Writer writer(expected);
    for (const auto& [file, bytes] : expected.files) {
        writer.replace(file, bytes);
    }
    writer.finish();
    print_reply(expected);
}
