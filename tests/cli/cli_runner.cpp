#include "cli/cli_runner.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace tunewright::testing {
namespace {

// In the child: into the folder, output to the pipe (or nowhere), then the program.
[[noreturn]] void exec_cli(const std::filesystem::path& cwd, const std::string& command,
                           const std::string& args, int out_fd) {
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

CliResult run_cli(const std::filesystem::path& cwd, const std::string& command,
                  const std::string& args) {
    CliResult result;
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) {
        return result;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe_fds[0]);
        exec_cli(cwd, command, args, pipe_fds[1]);
    }
    ::close(pipe_fds[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0) {
        result.out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipe_fds[0]);
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    }
    return result;
}

pid_t start_cli(const std::filesystem::path& cwd, const std::string& command,
                const std::string& args) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        exec_cli(cwd, command, args, ::open("/dev/null", O_WRONLY));
    }
    return pid;
}

}  // namespace tunewright::testing
