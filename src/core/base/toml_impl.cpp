// The one translation unit that compiles toml++ itself; everything else includes it as headers.
#define TOML_IMPLEMENTATION
#include <toml++/toml.h>
