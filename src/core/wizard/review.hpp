#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/base/json.hpp"
#include "core/base/result.hpp"
#include "core/game/game_folder.hpp"
#include "core/wizard/write_op.hpp"

namespace tunewright {

// What a wizard Save would change, file by file, worked out by the same planning and editing as
// apply_outputs and written nowhere: the change review a player sees before saving, and that a
// pack's own CI can run through the command-line companion.

struct ValueChange {
    std::vector<std::string> path;      // the keys from the top of the document down
    std::optional<std::string> option;  // in a mod's settings: the option it belongs to
    std::optional<Json> before;         // nothing: the key is new
    std::optional<Json> after;          // nothing: the key goes away
    std::string source;  // "answer" (an operation writes it) or "reset" (to the mod's defaults)
    // What a player reads of it, from the mod's manifest when the option is one of the mod's own.
    std::optional<std::string> option_name;
    std::optional<std::string> option_kind;     // the manifest's type: "Enum", "Number", ...
    std::vector<std::string> choices;           // an Enum's values, in order
    std::optional<std::int64_t> precision;      // a Number's digits after the point
    bool percent = false;                       // a Number shown as a percentage
    // The settings file's own stamps (mod_id, mod_version, recomp_version), which the save
    // renews and a player never sets.
    bool bookkeeping = false;
};

struct FileReview {
    std::string file;                  // relative to the output folder
    std::string kind;                  // "mod_settings", "mods_list" or "plain"
    std::optional<std::string> mod;    // a mod's display name, for its settings file
    bool created = false;              // the file does not exist yet
    bool unreadable = false;           // the file is there but is not JSON: it is replaced whole
    std::vector<ValueChange> changes;  // empty: no change
    std::vector<std::string> switched_on;   // the enable list: mods switched on
    std::vector<std::string> switched_off;  // and off
    std::optional<std::string> mod_id;      // the mod whose settings file this is
    // The switched mods by their display names (the id of a mod the registry does not know).
    std::vector<std::string> switched_on_names;
    std::vector<std::string> switched_off_names;
};

// The review of a save with these operations into this folder, of the very changes apply_outputs
// would save with the same environment; fails as that save would before writing anything.
Result<std::vector<FileReview>> preview_outputs(const std::filesystem::path& output_root,
                                                const std::vector<WriteOp>& ops,
                                                const Environment& env = {});

OrderedJson to_ordered_json(const FileReview& review);

}  // namespace tunewright
