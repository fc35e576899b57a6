#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/json.hpp"
#include "core/base/result.hpp"
#include "core/wizard/write_op.hpp"

namespace tunewright {

// The ids of the installed mods: every entry of the mods folder named "<id>.nrm" (the last
// extension, case-sensitive; folders count too), sorted by their bytes, without repeats. A
// missing or unlistable folder gives an empty list; names that are not UTF-8 are left out.
std::vector<std::string> discover_installed_mod_ids(const std::filesystem::path& mods_folder);

// The new mods.json document. It is rebuilt on every save from the pack's default enable list,
// never edited in place, so a mod switched on or off by other means returns to its default
// unless a picked option says otherwise. Only list edits with the path "enabled_mods" count;
// ids that are not installed are dropped; the load order puts the pack's own mods first in
// their fixed order, then every other installed mod by its bytes. Fails when no mod is
// installed. Reads nothing but the mods folder under the output folder.
Result<Json> apply_mods_json_writes(const std::filesystem::path& output_root,
                                    const std::vector<WriteOp>& ops);

}  // namespace tunewright
