// Floor of load_wizard: wizard.toml found, read and parsed, the manifests parsed (the check of
// which mod owns an option needs them), the reply printed.
#include "floor/floor.hpp"

int main(int, char** argv) {
    using namespace floor_program;
    const Expected expected = read_expected(argv[1]);
    std::string text;
    if (!is_regular_file("quickforge/wizard.toml") || !read_file("quickforge/wizard.toml", text)) {
        die("no quickforge/wizard.toml");
    }
    parse_toml(text);
    parse_manifests();
    print_reply(expected);
}
