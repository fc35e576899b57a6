// Floor of reset_controls: the built-in controls.json written in place of the game's, the reply
// printed.
#include "floor/floor.hpp"

int main(int, char** argv) {
    using namespace floor_program;
    const Expected expected = read_expected(argv[1]);
    require_game_folder();
    Writer writer(expected);
    writer.replace("controls.json", tunewright::default_controls_json());
    writer.finish();
    print_reply(expected);
}
