#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <toml++/toml.h>

#include "core/base/result.hpp"
#include "core/base/text_position.hpp"
#include "core/wizard/write_op.hpp"

namespace tunewright {

// wizard.toml as written, before any check beyond the TOML types.

// A thing's texts in other languages, as written: language tag (as the author keyed it) to text
// key (`title`, `question`, `label`, `description`) to text. Empty when the thing has none.
using Translations = std::map<std::string, std::map<std::string, std::string>>;

struct RawMeta {
    std::optional<std::string> title;
    std::uint64_t preview_fade_in_ms = 500;
    std::uint64_t preview_fade_out_ms = 500;
    std::optional<std::string> preview_letterbox_step_id;
    std::optional<std::string> preview_letterbox_option_id;
    Translations translations;
};

// A step's shorthand: every option writes its own id to this file and key path.
struct OutputSugar {
    std::string file;
    std::string path;
};

struct RawOption {
    std::string id;
    std::string label;
    std::optional<std::string> description;
    std::optional<std::string> badge;
    std::string image;
    std::optional<std::uint64_t> preview_fade_in_ms;
    std::optional<std::uint64_t> preview_fade_out_ms;
    std::optional<std::string> preview_still_from;
    std::optional<double> preview_still_darken;
    std::optional<std::vector<WriteOp>> writes;
    std::optional<std::map<std::string, std::string>> presets;
    std::optional<toml::table> show_if;  // checked and parsed by the loader
    Translations translations;
};

struct RawStep {
    std::string id;
    std::string question;
    std::vector<RawOption> options;
    std::optional<OutputSugar> output;
    std::optional<toml::table> show_if;
    Translations translations;
};

// A key wizard.toml gives where the format has none (a typo such as `show-if`): the loader reads
// the wizard as if it were not there, and the pack checker reports it.
struct UnknownKey {
    std::string key;
    std::string table;                 // "" (the top level), "meta", "steps", "options", "writes" or "output"
    std::vector<std::size_t> indices;  // the step's, the option's and the write's, as deep as the table
    std::vector<std::string> known;    // the keys the format has in that table
    TextPosition place;
};

struct RawWizard {
    RawMeta meta;
    std::vector<RawStep> steps;
    std::vector<UnknownKey> unknown_keys;  // in the order of their tables, each table's by key
};

// Parses wizard.toml. The error is the first problem, naming the step and option by their ids, the
// key and what it should be, located by line and column, e.g. "step \"fov\", option \"wide\",
// write 1: `value` must be a text (quote the number) at line 12 column 34". A whole number written
// with a decimal point (300.0) is read as that number.
Result<RawWizard> read_wizard_toml(std::string_view text);

}  // namespace tunewright
