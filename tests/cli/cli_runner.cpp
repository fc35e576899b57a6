/*
 * Runs the command-line companion in a child process for tests, either capturing its standard
 * output under a time limit or starting it without waiting. Both paths fork and call exec_cli,
 * which changes into the given folder, points standard output at the given descriptor, sends
 * standard error to /dev/null and execs the companion with the command and one argument string.
 * run_cli_within reads the pipe until end of file or the deadline, then reaps the child for its
 * exit status.
 */
#include "cli/cli_runner.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace tunewright::testing {
namespace {

// In the child: into the folder, output to the pipe (or nowhere), then the program.
[[noreturn]] void exec_cli(const std::filesystem::path& cwd, const std::string& command,
                           const std::string& args, int out_fd) {
    // Exit code 127 marks a failed chdir or exec; either happens before the companion runs.
    if (::chdir(cwd.c_str()) != 0)
        ::_exit(127);
    ::dup2(out_fd, STDOUT_FILENO);
    const int null_fd = ::open("/dev/null", O_WRONLY);
    ::dup2(null_fd, STDERR_FILENO);
    ::execl(TUNEWRIGHT_CLI, TUNEWRIGHT_CLI, command.c_str(), args.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
}

}  // namespace

CliResult run_cli_within(std::chrono::milliseconds limit, const std::filesystem::path& cwd,
                         const std::string& command, const std::string& args) {
    CliResult result;
    int pipe_fds[2];
    // Not inherited by another companion started meanwhile from another thread, whose end of
    // the pipe would hold this one open.
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
        return result;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe_fds[0]);
        exec_cli(cwd, command, args, pipe_fds[1]);
    }
    ::close(pipe_fds[1]);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd wait{pipe_fds[0], POLLIN, 0};
        // The remaining time is recomputed on each pass. When it runs out, or poll times out, the
        // child is killed and the output read so far is kept.
        if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) == 0) {
            ::kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
        // End of file, which comes once every write end is closed (normally when the companion
        // exits), or a read error ends the loop.
        if (n <= 0) {
            break;
        }
        result.out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipe_fds[0]);
    int status = 0;
    // A killed or crashed child leaves status at -1, and a failed fork (pid -1) skips waitpid
    // entirely.
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    }
    return result;
}

CliResult run_cli(const std::filesystem::path& cwd, const std::string& command,
                  const std::string& args) {
    // A 24-hour limit means the kill is never reached in ordinary runs.
    return run_cli_within(std::chrono::hours(24), cwd, command, args);
}

void copy_demo(const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    const fs::path demo = DEMO_GAME_DIR;
    for (const auto& entry : fs::recursive_directory_iterator(demo)) {
        const fs::path relative = entry.path().lexically_relative(demo);
        // Anything whose path relative to the demo starts with quickforge/assets is skipped,
        // including that folder itself.
        if (relative.string().starts_with("quickforge/assets")) continue;
        if (entry.is_directory()) {
            fs::create_directories(to / relative);
        } else {
            fs::create_directories((to / relative).parent_path());
            // copy_file reports an error if the target already exists, so `to` must not already
            // hold the demo's files.
            fs::copy_file(entry.path(), to / relative);
        }
    }
}

pid_t start_cli(const std::filesystem::path& cwd, const std::string& command,
                const std::string& args) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Output goes to /dev/null and nothing here waits, so reaping the returned pid is left to
        // the caller.
        exec_cli(cwd, command, args, ::open("/dev/null", O_WRONLY));
    }
    return pid;
}

}  // namespace tunewright::testing
