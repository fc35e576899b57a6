#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace tunewright::testing {

// The command-line companion run as a player's tools run it: its own process, in a folder.
struct CliResult {
    int status = -1;  // the exit status, or -1 when it did not exit normally (a crash)
    std::string out;
};

CliResult run_cli(const std::filesystem::path& cwd, const std::string& command,
                  const std::string& args = "{}");

// Starts the companion without waiting for it; its output is dropped.
pid_t start_cli(const std::filesystem::path& cwd, const std::string& command,
                const std::string& args);

}  // namespace tunewright::testing
