#pragma once

#include <string>

#include "core/base/json.hpp"
#include "core/game/registry.hpp"

namespace tunewright {

// The authors' reference of the pack's mods and their options, from the built-in manifests: what
// a wizard may write into mod_config/<mod id>.json. Mods in id order, options in manifest order.

// [{"id", "name", "version", "options": [{"id", "name", "kind", "choices", "minimum", "maximum",
// "step", "default"}]}]; a key the manifest does not give is null (choices: only an Enum's).
OrderedJson mod_options_json(const Registry& registry);

// The same as a Markdown page (docs/mod-options.md is this text, made at build time).
std::string mod_options_markdown(const Registry& registry);

}  // namespace tunewright
