#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/json.hpp"
#include "core/base/result.hpp"
#include "core/wizard/write_op.hpp"

namespace tunewright {

// The new mods.json document (see game/mods_file). It is rebuilt on every save from the pack's
// default enable list, never edited in place, so a mod switched on or off by other means returns
// to its default unless a picked option says otherwise. Only list edits with the path
// "enabled_mods" count; ids that are not installed are dropped; the load order puts the pack's
// own mods first in their fixed order, then every other installed mod by its bytes. Fails when
// no mod is installed. Reads nothing but the mods folder under the output folder.
Result<Json> rebuild_mods_json(const std::filesystem::path& output_root,
                               const std::vector<WriteOp>& ops);

}  // namespace tunewright
