#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string_view>

namespace tunewright::fuzz {

// libFuzzer hands over bytes; the readers take text.
inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A private folder for one fuzzing process, under $TW_FUZZ_SCRATCH when set, else /dev/shm
// (memory: the writers flush every file to stable storage) or /tmp. Created on the first call
// and removed when the process exits normally; the same folder is reused by every run.
const std::filesystem::path& scratch_folder();

// Copies files of the demo game folder, by their paths relative to it, creating folders.
void copy_demo_files(const std::filesystem::path& into,
                     std::initializer_list<std::string_view> relative_paths);

// Writes the bytes as the file's whole content, creating its folder.
void write_bytes(const std::filesystem::path& file, std::string_view bytes);

// A fault in the fuzzing set-up itself (not in the code under test): message and abort.
[[noreturn]] void setup_failure(std::string_view what);

// A property the code under test promises; a broken one is a finding like a crash.
void require(bool holds, std::string_view promise);

}  // namespace tunewright::fuzz
