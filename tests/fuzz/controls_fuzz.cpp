// The controls readers on any bytes, and the controls view of a game folder in which one file
// holds those bytes. The first byte picks the file; the rest is its content.
#include <array>
#include <string>

#include "core/controls/controls_files.hpp"
#include "core/base/json_record.hpp"
#include "core/controls/controls_view.hpp"
#include "core/base/file_io.hpp"
#include "core/base/json.hpp"
#include "fuzz_support.hpp"

using namespace tunewright;
namespace fs = std::filesystem;

namespace {

// The files the view reads that the pack, the game or the player can change.
constexpr std::array<std::string_view, 5> kFiles = {
    "quickforge/keybind_actions.json", "quickforge/keybinds.json", "controls.json",
    "mods.json",                       "mod_config/kvtr_better_controls.json"};

struct GameFolder {
    fs::path root;
    std::array<std::string, kFiles.size()> original;  // restored after every run
};

const GameFolder& game_folder() {
    static const GameFolder folder = [] {
        GameFolder made{fuzz::scratch_folder() / "game", {}};
        fuzz::copy_demo_files(made.root,
                              {"portable.txt", "controls.json", "mods.json",
                               "quickforge/keybind_actions.json",
                               "mod_config/kvtr_better_controls.json",
                               "mod_config/kvtr_better_first_person.json",
                               "mod_config/kvtr_better_hud.json"});
        // The demo has never been saved; a saved bindings file makes the view read one.
        fuzz::write_bytes(made.root / kFiles[1], R"({"version": 1, "bindings": {"1": 9, "3": 20}})");
        for (std::size_t i = 0; i < kFiles.size(); ++i) {
            auto text = read_file(made.root / kFiles[i]);
            if (!text) {
                fuzz::setup_failure(text.error());
            }
            made.original[i] = std::move(*text);
        }
        return made;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t which = data[0] % kFiles.size();
    const std::string_view content = fuzz::as_text(data + 1, size - 1);
    (void)parse_keybind_actions(content);
    (void)parse_record<KeybindsFile>(content);

    const GameFolder& game = game_folder();
    const fs::path file = game.root / kFiles[which];
    fuzz::write_bytes(file, content);
    if (auto view = build_controls_view(game.root)) {
        (void)to_compact(to_ordered_json(*view));
    }
    fuzz::write_bytes(file, game.original[which]);
    return 0;
}
