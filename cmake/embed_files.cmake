# Turns data files into a C++ source at build time.
#
# Usage: cmake -DOUTPUT=<file.cpp> -DENTRIES=<sym=path;sym=path;...> -P embed_files.cmake
# Each entry becomes `extern const std::string_view tunewright::embedded::<sym>`, holding the
# file's bytes exactly (no terminator is counted in the size).
cmake_minimum_required(VERSION 3.25)

set(body "// Generated at build time from the data folder. Do not edit.\n")
string(APPEND body "#include <string_view>\n\nnamespace tunewright::embedded {\n")
foreach(entry IN LISTS ENTRIES)
    string(FIND "${entry}" "=" eq)
    string(SUBSTRING "${entry}" 0 ${eq} sym)
    math(EXPR start "${eq} + 1")
    string(SUBSTRING "${entry}" ${start} -1 path)
    file(READ "${path}" hex HEX)
    string(LENGTH "${hex}" hex_len)
    math(EXPR size "${hex_len} / 2")
    # Every byte as an octal-free hex escape inside a char array keeps binary data exact.
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
    string(APPEND body "static const char ${sym}_bytes[] = {${bytes} 0};\n")
    string(APPEND body "extern const std::string_view ${sym}{${sym}_bytes, ${size}};\n")
endforeach()
string(APPEND body "}  // namespace tunewright::embedded\n")

# Only touch the output when it changed, so dependants are not rebuilt needlessly.
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
    if(old STREQUAL body)
        return()
    endif()
endif()
file(WRITE "${OUTPUT}" "${body}")
