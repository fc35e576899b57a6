// Floor of remember_answers: the answers parsed, wizard.toml read and parsed with the manifests
// (the answers are kept for the wizard's own steps and options), the kept answers replaced with
// the program's bytes, the reply printed. Usage: floor_remember_answers EXPECTED ARGS
#include "floor/floor.hpp"

int main(int, char** argv) {
    using namespace floor_program;
    const Expected expected = read_expected(argv[1]);
    parse_json(argv[2]);
    require_game_folder();
    std::string text;
    if (!read_file("quickforge/wizard.toml", text)) {
        die("no quickforge/wizard.toml");
    }
    parse_toml(text);
    parse_manifests();
    for (const auto& [file, bytes] : expected.files) {
        replace_flushed(file, bytes);
    }
    print_reply(expected);
}
