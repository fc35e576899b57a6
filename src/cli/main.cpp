// tunewright-cli COMMAND [ARGS]
// tunewright-cli --help | --version
//
// Runs one back-end command headlessly, through the same dispatcher and with the same folder
// searches as the window (this executable's folder and its ancestors, then the working
// directory's). ARGS is the JSON arguments object the page would send (default {}).
//
// Prints the reply as compact JSON and a newline on standard output. Exit status: 0 with the
// success value, 1 with the failure value, 2 for a usage error (message on standard error). A
// success that reports error-level problems (lint_wizard's findings) also exits 1, so a pack's
// CI fails on it.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "core/commands.hpp"
#include "core/base/json_reader.hpp"

namespace {

constexpr int kUsageError = 2;

void print_usage(std::FILE* to) {
    std::fprintf(to, "usage: tunewright-cli COMMAND [ARGS]\n");
    std::fprintf(to, "  ARGS is one JSON object, the command's arguments (default {}).\n");
    std::string names;
    for (std::string_view name : tunewright::Dispatcher::command_names()) {
        names += names.empty() ? "" : ", ";
        names += name;
    }
    std::fprintf(to, "  commands: %s\n", names.c_str());
}

int usage_error(const std::string& message) {
    std::fprintf(stderr, "tunewright-cli: %s\n", message.c_str());
    print_usage(stderr);
    return kUsageError;
}

// No command starts with "-", so these two can never hide one.
int answer_option(std::string_view option) {
    if (option == "--version") {
        std::printf("tunewright-cli %s\n", TUNEWRIGHT_VERSION);
    } else {
        print_usage(stdout);
        std::printf("  tunewright-cli --help shows this, tunewright-cli --version the version.\n");
    }
    return std::fflush(stdout) == 0 ? 0 : kUsageError;
}

int run(int argc, char** argv) {
    if (argc == 2 && (argv[1] == std::string_view("--help") || argv[1] == std::string_view("--version"))) {
        return answer_option(argv[1]);
    }
    if (argc < 2 || argc > 3) {
        return usage_error(argc < 2 ? "no command given" : "too many arguments");
    }
    const std::string_view command = argv[1];
    tunewright::JsonNode args;
    args.kind = tunewright::JsonNode::Kind::Object;
    if (argc == 3) {
        auto parsed = tunewright::parse_json_arguments(argv[2]);
        if (!parsed) {
            return usage_error("ARGS is not valid JSON: " + parsed.error());
        }
        if (parsed->kind != tunewright::JsonNode::Kind::Object) {
            return usage_error("ARGS must be a JSON object");
        }
        args = std::move(*parsed);
    }
    const tunewright::Dispatcher dispatcher(tunewright::Environment::from_os());
    const auto reply = dispatcher.dispatch(command, args);
    if (!reply) {
        return usage_error("unknown command `" + std::string(command) + "`");
    }
    std::fwrite(reply->json.data(), 1, reply->json.size(), stdout);
    std::fputc('\n', stdout);
    if (std::fflush(stdout) != 0) {
        return kUsageError;
    }
    return reply->success && !reply->reports_errors ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tunewright-cli: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "tunewright-cli: unexpected failure\n");
    }
    return kUsageError;
}
