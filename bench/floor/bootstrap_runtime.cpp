// Floor of bootstrap_runtime: the game folder's required files seen, the manifests parsed, every
// settings file in mod_config read and parsed, the reply printed.
#include "floor/floor.hpp"

int main(int, char** argv) {
    using namespace floor_program;
    const Expected expected = read_expected(argv[1]);
    require_game_folder();
    parse_manifests();
    for (const std::string& name : list_folder("mod_config")) {
        if (name.size() > 5 && name.ends_with(".json")) {
            read_json_if_present("mod_config/" + name);
        }
    }
    print_reply(expected);
}
