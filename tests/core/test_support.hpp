#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/json.hpp"

namespace tunewright::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view relative) const { return path_ / relative; }

    // Writes a file, creating its folders.
    std::filesystem::path write(std::string_view relative, std::string_view content) const;

private:
    std::filesystem::path path_;
};

std::string read_bytes(const std::filesystem::path& path);

// The SHA-256 of some bytes as 64 lower-case hex digits, as a backup set's manifest gives it.
std::string sha256_hex(std::string_view bytes);

// A dotted key path of `pieces` pieces: "k.k.k" for 3.
std::string dotted_path(std::size_t pieces, std::string_view piece = "k");

// A document with the changes of a file's review made to it, in the form preview_outputs answers
// ({"key": "a.b", "before": ..., "after": ...}; no "after" removes the key).
Json with_review_changes(Json document, const Json& changes);

// A small wizard.toml for tests: the title, then each step with the step-level output shorthand
// and its options, each labelled with its id.
struct OptionToml {
    std::string id;
    std::string image = "";
    std::string more = "";  // further lines of the option as TOML, each ending in a line feed
};
struct StepToml {
    std::string id;
    std::vector<OptionToml> options;
    std::string output_file = "a.json";
    std::string output_path = "k";
    std::string show_if = "";  // a TOML inline table; empty for none
};
std::string wizard_toml(const std::string& title, const std::vector<StepToml>& steps);

}  // namespace tunewright::testing
