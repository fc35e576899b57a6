// Floor of restore_backup: the set's manifest read and parsed, every kept copy it names read,
// the files put back with the program's bytes (after a backup set of what they replace, as every
// save makes), the sets beyond the newest that a save keeps removed (each one's manifest read
// for the copies it holds, the backups folder flushed once), the reply printed.
// Usage: floor_restore_backup EXPECTED ARGS
#include "floor/floor.hpp"

#include <functional>

namespace {

// The sets a save keeps, its own among them.
constexpr std::size_t kKeptSets = 20;

void prune_sets() {
    using namespace floor_program;
    std::vector<std::string> sets;
    for (const std::string& name : list_folder(kBackups)) {
        if (!name.empty() && name[0] >= '0' && name[0] <= '9') {
            sets.push_back(name);
        }
    }
    std::sort(sets.begin(), sets.end(), std::greater<>());
    for (std::size_t i = kKeptSets - 1; i < sets.size(); ++i) {
        const std::string set = std::string(kBackups) + "/" + sets[i];
        std::string text;
        read_file(set + "/manifest.json", text);
        const nlohmann::json manifest = parse_json(text);
        if (manifest.is_object() && manifest.contains("files")) {
            for (const nlohmann::json& entry : manifest.at("files")) {
                if (entry.contains("copy")) {
                    ::unlink((set + "/" + entry.at("copy").get<std::string>()).c_str());
                }
            }
        }
        ::unlink((set + "/manifest.json").c_str());
        ::rmdir(set.c_str());
    }
    sync_folder(kBackups);
}

}  // namespace

int main(int, char** argv) {
    using namespace floor_program;
    const Expected expected = read_expected(argv[1]);
    const nlohmann::json args = parse_json(argv[2]);
    require_game_folder();
    const std::string set = std::string(kBackups) + "/" + args.at("id").get<std::string>();
    std::string text;
    if (!read_file(set + "/manifest.json", text)) {
        die("no manifest in " + set);
    }
    const nlohmann::json manifest = parse_json(text);
    for (const nlohmann::json& entry : manifest.at("files")) {
        if (entry.contains("copy")) {
            std::string copy;
            read_file(set + "/" + entry.at("copy").get<std::string>(), copy);
            sink = sink + copy.size();
        }
    }
    Writer writer(expected);
    for (const auto& [file, bytes] : expected.files) {
        writer.replace(file, bytes);
    }
    writer.finish();
    prune_sets();
    print_reply(expected);
}
