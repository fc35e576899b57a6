/*
 * Helpers shared by the core tests. They cover a temporary folder made unique by mkdtemp and
 * removed with its contents when it goes out of scope, byte-exact writing and reading of files,
 * and a SHA-256 hex digest. There are also builders for dotted key paths, for a document with
 * review changes applied, and for small wizard TOML texts. None of the helpers keep state between
 * calls except TempDir, which owns its folder for its lifetime.
 */
#include "core/test_support.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "core/base/sha256.hpp"

namespace tunewright::testing {

TempDir::TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tunewright-test.XXXXXX").string();
    // mkdtemp fills in the trailing XXXXXX in place, so pattern must be a writable buffer ending
    // in exactly those six characters; the filled-in name becomes path_.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

// Errors go into ignored so the destructor never throws; a folder that cannot be removed is left
// behind.
TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// Creates any missing parent folders and truncates an existing file, so a shorter rewrite keeps
// none of the old bytes; binary mode writes the bytes unchanged. Returns the full path of the
// file.
std::filesystem::path TempDir::write(std::string_view relative, std::string_view content) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return file;
}

// Reads every byte in binary mode; an unopened stream yields no characters, so a missing file
// reads as an empty string.
std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string sha256_hex(std::string_view bytes) {
    Sha256 hash;
    hash.update(bytes);
    return hash.hex();
}

// Starts with one piece and appends a dot and the piece for each further one, so 0 and 1 both give
// the piece alone and (3, "k") gives "k.k.k".
std::string dotted_path(std::size_t pieces, std::string_view piece) {
    std::string path(piece);
    for (std::size_t i = 1; i < pieces; ++i) {
        path += '.';
        path += piece;
    }
    return path;
}

// Applies changes in order to a copy of the document and returns it.
Json with_review_changes(Json document, const Json& changes) {
    for (const Json& change : changes) {
        const std::string key = change.at("key").get<std::string>();
        // An empty key stands for the whole document: it is replaced by after, or by null when
        // after is absent.
        if (key.empty()) {
            document = change.value("after", Json());
            continue;
        }
        // Each piece before the last dot walks one level down. operator[] creates a missing key as
        // null, and the next step turns any non-object into an empty object. For example, key
        // "a.b" on {"a": 5} gives {"a": {"b": after}}.
        Json* parent = &document;
        std::size_t start = 0;
        for (std::size_t dot = key.find('.'); dot != std::string::npos;
             start = dot + 1, dot = key.find('.', start)) {
            if (!parent->is_object()) *parent = Json::object();
            parent = &(*parent)[key.substr(start, dot - start)];
        }
        if (!parent->is_object()) *parent = Json::object();
        // The last piece is set to after, or erased when the change has no after.
        if (change.contains("after")) {
            (*parent)[key.substr(start)] = change["after"];
        } else {
            parent->erase(key.substr(start));
        }
    }
    return document;
}

// Each step's question is its id followed by "?", and each option's label is its id. An option's
// more text is appended as raw TOML after its image line.
std::string wizard_toml(const std::string& title, const std::vector<StepToml>& steps) {
    // JSON's quoted strings are TOML basic strings too, for the texts tests use.
    const auto quoted = [](const std::string& text) { return Json(text).dump(); };
    std::string text = "[meta]\ntitle = " + quoted(title) + "\n";
    for (const StepToml& step : steps) {
        text += "\n[[steps]]\nid = " + quoted(step.id) + "\nquestion = " + quoted(step.id + "?") +
                "\noutput = { file = " + quoted(step.output_file) +
                ", path = " + quoted(step.output_path) + " }\n";
        // show_if is written only when it is not empty, as the TOML inline table it holds.
        if (!step.show_if.empty()) {
            text += "show_if = " + step.show_if + "\n";
        }
        for (const OptionToml& option : step.options) {
            text += "[[steps.options]]\nid = " + quoted(option.id) + "\nlabel = " +
                    quoted(option.id) + "\nimage = " + quoted(option.image) + "\n" + option.more;
        }
    }
    return text;
}

}  // namespace tunewright::testing
