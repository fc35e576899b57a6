#pragma once

#include <filesystem>
#include <string>

#include "core/result.hpp"

namespace tunewright {

// Reads a whole file as UTF-8 text; the error is only the message (the operating system's error
// text, or a note that the bytes are not UTF-8).
Result<std::string> read_text(const std::filesystem::path& path);

// Reads a whole file as UTF-8 text. The error is "<path>: <message>", the message being the
// operating system's error text, or a note that the bytes are not UTF-8.
Result<std::string> read_file(const std::filesystem::path& path);

// True when the path names an existing regular file; links are followed and errors mean false.
bool exists_as_regular_file(const std::filesystem::path& path);

}  // namespace tunewright
