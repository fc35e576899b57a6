#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/base/json.hpp"
#include "core/base/json_reader.hpp"
#include "core/base/result.hpp"
#include "core/base/root_folder.hpp"

namespace tunewright {

// The largest file the program reads. The pack's real files are a few kilobytes (the game's
// controls.json, the largest, is about 13 KB); anything near this size is not a settings file,
// and refusing it before reading keeps a hostile or corrupted file from holding the window for
// minutes and gigabytes.
inline constexpr std::uint64_t kMaxInputFileBytes = 4 * 1024 * 1024;

// Reads a whole file as UTF-8 text; the error is only the message (the operating system's error
// text, a note that the bytes are not UTF-8, or "file is too large (N bytes, limit M)").
Result<std::string> read_text(const std::filesystem::path& path);

// The same for a file already open (see open_regular_file).
Result<std::string> read_text(const Fd& file);

// Reads a whole file as UTF-8 text. The error is "<path>: <message>", the message as above.
Result<std::string> read_file(const std::filesystem::path& path);

// How a JSON file holding nothing but white space reads: as the fault any text that is no JSON is,
// or as an empty object (a file a save starts from, which an editor may have left blank).
enum class BlankFile { fault, empty_object };

// Reads a whole file and parses it: the document, or "<path>: <reason>", the reason being
// read_text's or the JSON reader's (with its line and column).
Result<Json> read_json_file(const std::filesystem::path& path, BlankFile blank = BlankFile::fault);

// The same as written, for the typed readers that name the place of a fault (json_record).
Result<JsonNode> read_json_node_file(const std::filesystem::path& path);

// The same for a file already open; `path` only names it in messages.
Result<JsonNode> read_json_node_file(const Fd& file, const std::filesystem::path& path);

// True when the path names an existing regular file; links are followed and errors mean false.
bool exists_as_regular_file(const std::filesystem::path& path);

}  // namespace tunewright
