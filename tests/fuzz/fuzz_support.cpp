/*
 * Gives each fuzzing process one scratch folder, made on first use under a chosen base and deleted
 * at normal exit, plus helpers that fill it by copying demo-game files or writing raw bytes. Each
 * set-up step that fails goes through setup_failure, which prints the reason and aborts, so a
 * broken harness stops loudly instead of handing the code under test a half-built folder. require
 * aborts the same way when a property of the code under test does not hold. remove_scratch is
 * registered only by the first scratch_folder call, so the folder exists whenever it runs.
 */
#include "fuzz_support.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace tunewright::fuzz {
namespace {

namespace fs = std::filesystem;

// Picks the base in this order: a non-empty TW_FUZZ_SCRATCH, then /dev/shm when this process may
// write there, then the system temporary folder; an empty variable counts as unset.
fs::path scratch_base() {
    if (const char* chosen = std::getenv("TW_FUZZ_SCRATCH"); chosen != nullptr && *chosen) {
        return chosen;
    }
    if (::access("/dev/shm", W_OK) == 0) {
        return "/dev/shm";
    }
    return fs::temp_directory_path();
}

fs::path make_scratch() {
    // mkdtemp rewrites the trailing XXXXXX in place with a unique suffix and creates the folder,
    // so the string's own buffer is passed and the same string is then returned as the path.
    std::string pattern = (scratch_base() / "tunewright-fuzz.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        setup_failure("cannot create a scratch folder under " + scratch_base().string());
    }
    return pattern;
}

void remove_scratch() {
    // Errors are dropped because nothing can act on them at exit, and the overload without an
    // error_code would throw from inside an atexit handler.
    std::error_code ignored;
    fs::remove_all(scratch_folder(), ignored);
}

}  // namespace

const fs::path& scratch_folder() {
    // Never destroyed: the removal at exit runs after the destructors of static objects.
    static const fs::path* const folder = [] {
        const fs::path* made = new fs::path(make_scratch());
        // Registered only after the folder exists, so the handler never runs on a path that was
        // never made.
        std::atexit(remove_scratch);
        return made;
    }();
    return *folder;
}

void copy_demo_files(const fs::path& into, std::initializer_list<std::string_view> relative_paths) {
    for (const std::string_view relative : relative_paths) {
        const fs::path target = into / relative;
        std::error_code error;
        fs::create_directories(target.parent_path(), error);
        fs::copy_file(fs::path(TW_FUZZ_DEMO_GAME) / relative, target,
                      fs::copy_options::overwrite_existing, error);
        if (error) {
            setup_failure("cannot copy " + std::string(relative) + " from the demo game: " +
                          error.message());
        }
    }
}

void write_bytes(const fs::path& file, std::string_view bytes) {
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        setup_failure("cannot write " + file.string());
    }
}

void setup_failure(std::string_view what) {
    std::fprintf(stderr, "fuzz set-up failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

void require(bool holds, std::string_view promise) {
    if (!holds) {
        std::fprintf(stderr, "broken promise: %.*s\n", static_cast<int>(promise.size()),
                     promise.data());
        std::abort();
    }
}

}  // namespace tunewright::fuzz
