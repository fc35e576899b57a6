// The program: builds its fixed context on a start-up thread, then runs the window on the main
// thread until it closes. Of its arguments it reads --help and --version, answered without a
// display as every program on the system answers them, and a folder to start in (the desktop
// entry's, from a file manager's "Open With"); any other option is left alone.
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "shell/app_context.hpp"
#include "shell/webview.hpp"

namespace {

constexpr int kStartupFailure = 101;
constexpr std::size_t kContextStack = 8 * 1024 * 1024;

#ifdef TUNEWRIGHT_AUTOMATION
constexpr bool kAutomation = true;  // the test build, steered by WebKitWebDriver
#else
constexpr bool kAutomation = false;
#endif

struct ContextJob {
    std::optional<tunewright::Result<tunewright::shell::AppContext>> result;
};

void* build_context(void* data) {
    auto* job = static_cast<ContextJob*>(data);
    try {
        job->result = tunewright::shell::build_app_context(kAutomation);
        if constexpr (kAutomation) {
            // The end-to-end tests' stand-in for the player's answer in the folder chooser; the
            // shipped program never reads it.
            const char* answer = std::getenv("TUNEWRIGHT_TEST_CHOOSER_ANSWER");
            if (*job->result && answer != nullptr && *answer != '\0') {
                (*job->result)->chooser_answer = std::filesystem::path(answer);
            }
        }
    } catch (...) {
        job->result.reset();
    }
    return nullptr;
}

// What --help or --version asks for, if either is among the arguments (--help first).
std::optional<std::string_view> asked_for(int argc, char** argv) {
    for (const std::string_view wanted : {"--help", "--version"}) {
        for (int i = 1; i < argc; ++i) {
            if (argv[i] == wanted) return wanted;
        }
    }
    return std::nullopt;
}

// The folder to start in: the first argument that is no option, made absolute from the working
// directory it was given in.
std::optional<std::filesystem::path> start_folder(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.empty() || argument.front() == '-') continue;
        std::error_code error;
        auto folder = std::filesystem::absolute(std::filesystem::path(argument), error);
        return error ? std::filesystem::path(argument) : folder;
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto asked = asked_for(argc, argv)) {
        const tunewright::shell::AppIdentity identity;
        if (*asked == "--version") {
            std::printf("%s %s\n", identity.name.c_str(), identity.version.c_str());
        } else {
            std::printf("Usage: %s [GAME_FOLDER | --help | --version]\n", identity.name.c_str());
        }
        return std::fflush(stdout) == 0 ? 0 : kStartupFailure;
    }
    ContextJob job;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kContextStack);
    pthread_t thread;
    const int started = pthread_create(&thread, &attributes, build_context, &job);
    pthread_attr_destroy(&attributes);
    if (started != 0) {
        std::fprintf(stderr, "unable to create thread with 8MiB stack: %s\n", std::strerror(started));
        return kStartupFailure;
    }
    pthread_join(thread, nullptr);
    if (!job.result || !job.result->has_value()) {
        const std::string reason = job.result ? ": " + job.result->error() : "";
        std::fprintf(stderr, "the generated application context failed during its creation%s\n",
                     reason.c_str());
        return kStartupFailure;
    }

    const auto ran = tunewright::shell::run_webview(**job.result, tunewright::Environment::from_os(),
                                                    start_folder(argc, argv));
    if (!ran) {
        std::fprintf(stderr, "error while running tunewright application: %s\n", ran.error().c_str());
        return kStartupFailure;
    }
    return 0;
}
