// mod-options-doc OUTPUT
//
// Writes the authors' reference of the pack's mods and their options (Markdown) to OUTPUT, from
// the manifests built into the program: docs/mod-options.md is this file.
#include <cstdio>

#include "core/game/mod_options.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mod-options-doc OUTPUT\n");
        return 2;
    }
    const std::string page = tunewright::mod_options_markdown(tunewright::load_registry());
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(page.data(), 1, page.size(), out) == page.size();
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "mod-options-doc: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
