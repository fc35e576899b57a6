// Floor of list_backups: the game folder seen, the manifest of every folder in the backups folder
// read and parsed, the reply printed.
#include "floor/floor.hpp"

int main(int, char** argv) {
    using namespace floor_program;
    const Expected expected = read_expected(argv[1]);
    require_game_folder();
    for (const std::string& name : list_folder(kBackups)) {
        if (name != "." && name != "..") {
            read_json_if_present(std::string(kBackups) + "/" + name + "/manifest.json");
        }
    }
    print_reply(expected);
}
