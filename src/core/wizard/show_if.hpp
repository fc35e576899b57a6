#pragma once

#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include <toml++/toml.h>

#include "core/base/json.hpp"
#include "core/base/result.hpp"

namespace tunewright {

// The expected answer of one step: one option id, or a list of them (order as written,
// duplicates kept; an empty list never matches).
using ShowIfValue = std::variant<std::string, std::vector<std::string>>;

// A visibility condition: every named step's answer must match its value.
using ShowIf = std::map<std::string, ShowIfValue>;

// Each step id of a wizard mapped to the ids of its options (a repeated step id keeps the later
// step's options).
using StepOptions = std::map<std::string, std::set<std::string>>;

// Reads a raw show_if table; fails on the first entry that is neither a string nor an array of
// strings.
Result<ShowIf> parse_show_if(const toml::table& table);

// Checks a table against the wizard's steps and options, appending one message per problem,
// each starting with the context that names where the table stands.
void validate_show_if(const std::string& context, const toml::table& table,
                      const StepOptions& steps, std::vector<std::string>& errors);

Json to_json(const ShowIf& show_if);

}  // namespace tunewright
