// Floor of lint_wizard: wizard.toml found, read and parsed, the manifests parsed (the writes are
// checked against them), the catalogue and the built-in input configuration read and parsed, the
// reply printed.
#include "floor/floor.hpp"

int main(int, char** argv) {
    using namespace floor_program;
    const Expected expected = read_expected(argv[1]);
    std::string text;
    if (!is_regular_file("quickforge/wizard.toml") || !read_file("quickforge/wizard.toml", text)) {
        die("no quickforge/wizard.toml");
    }
    parse_toml(text);
    parse_manifests();
    require_game_folder();
    read_json_if_present("quickforge/keybind_actions.json");
    parse_json(tunewright::default_controls_json());
    print_reply(expected);
}
