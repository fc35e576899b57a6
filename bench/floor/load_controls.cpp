// Floor of load_controls: the catalogue, the built-in and the game's input configuration, the
// saved bindings, the enable list and the settings of every mod the catalogue names read and
// parsed, the reply printed.
#include "floor/floor.hpp"

#include <set>

int main(int, char** argv) {
    using namespace floor_program;
    const Expected expected = read_expected(argv[1]);
    require_game_folder();
    std::string text;
    read_file("quickforge/keybind_actions.json", text);
    const nlohmann::json catalogue = parse_json(text);
    parse_json(tunewright::default_controls_json());
    read_json_if_present("controls.json");
    read_json_if_present("quickforge/keybinds.json");
    read_json_if_present("mods.json");
    std::set<std::string> mods;
    for (const nlohmann::json& action : catalogue.at("actions")) {
        mods.insert(action.at("mod_id").get<std::string>());
    }
    for (const std::string& mod : mods) {
        read_json_if_present("mod_config/" + mod + ".json");
    }
    print_reply(expected);
}
