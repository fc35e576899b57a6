#pragma once

#include <sys/types.h>

#include <chrono>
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

// The same, killed when it has not finished after `limit` (its status is then -1): for faults
// that used to hang the program, so that a hang fails the test instead of stopping the run.
CliResult run_cli_within(std::chrono::milliseconds limit, const std::filesystem::path& cwd,
                         const std::string& command, const std::string& args = "{}");

// Copies the demo game folder to `to`, without its preview media, which no test of the
// companion's saves concerns.
void copy_demo(const std::filesystem::path& to);

// Starts the companion without waiting for it; its output is dropped.
pid_t start_cli(const std::filesystem::path& cwd, const std::string& command,
                const std::string& args);

}  // namespace tunewright::testing
