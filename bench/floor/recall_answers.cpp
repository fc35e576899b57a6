// Floor of recall_answers: the kept answers read and parsed, wizard.toml read and parsed with the
// manifests (whether the answers are still the wizard's), the reply printed.
#include "floor/floor.hpp"

int main(int, char** argv) {
    using namespace floor_program;
    const Expected expected = read_expected(argv[1]);
    require_game_folder();
    read_json_if_present("quickforge/wizard_answers.json");
    std::string text;
    if (!read_file("quickforge/wizard.toml", text)) {
        die("no quickforge/wizard.toml");
    }
    parse_toml(text);
    parse_manifests();
    print_reply(expected);
}
