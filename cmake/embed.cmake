# Writes files into a C++ source at build time, byte for byte. Two kinds of output:
#
#   cmake -DKIND=data -DOUTPUT=<file.cpp> -DVIEWS=<sym=path;...> -DMANIFESTS=<path;...>
#         -P embed.cmake
#     The data carried inside the program: each view becomes
#     `extern const std::string_view tunewright::embedded::<sym>`, and the manifests, in the
#     order given, the array `tunewright::embedded::manifests` of `manifest_count` views.
#
#   cmake -DKIND=pages -DOUTPUT=<file.cpp> -DPAGES=<key|type|raw file|compressed file;...>
#         -P embed.cmake
#     The page table the window serves, in the order given: each page file stored compressed,
#     with its key, content type and uncompressed size.
cmake_minimum_required(VERSION 3.25)

set(body "")

# Appends to `body` the char array `name` holding the bytes of `path`; sets `size_var` to their
# count. Every byte is a hex escape inside the array, which keeps binary data exact; the
# terminator added after them is not counted.
function(append_bytes name path size_var)
    file(READ "${path}" hex HEX)
    string(LENGTH "${hex}" hex_len)
    math(EXPR size "${hex_len} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
    set(body "${body}static const char ${name}[] = {${bytes} 0};\n" PARENT_SCOPE)
    set(${size_var} ${size} PARENT_SCOPE)
endfunction()

if(KIND STREQUAL "data")
    string(APPEND body "// Generated at build time from the data folder. Do not edit.\n")
    string(APPEND body "#include <cstddef>\n#include <string_view>\n\nnamespace tunewright::embedded {\n")
    foreach(entry IN LISTS VIEWS)
        string(FIND "${entry}" "=" eq)
        string(SUBSTRING "${entry}" 0 ${eq} sym)
        math(EXPR start "${eq} + 1")
        string(SUBSTRING "${entry}" ${start} -1 path)
        append_bytes(${sym}_bytes "${path}" size)
        string(APPEND body "extern const std::string_view ${sym}{${sym}_bytes, ${size}};\n")
    endforeach()
    set(views "")
    set(index 0)
    foreach(path IN LISTS MANIFESTS)
        append_bytes(manifest_${index} "${path}" size)
        string(APPEND views "    {manifest_${index}, ${size}},\n")
        math(EXPR index "${index} + 1")
    endforeach()
    string(APPEND body "extern const std::string_view manifests[] = {\n${views}};\n")
    string(APPEND body "extern const std::size_t manifest_count = ${index};\n")
    string(APPEND body "}  // namespace tunewright::embedded\n")
elseif(KIND STREQUAL "pages")
    string(APPEND body "// Generated at build time from the page files. Do not edit.\n")
    string(APPEND body "#include \"shell/page_table.hpp\"\n\nnamespace tunewright::shell {\n")
    set(rows "")
    set(index 0)
    foreach(entry IN LISTS PAGES)
        string(REPLACE "|" ";" fields "${entry}")
        list(GET fields 0 key)
        list(GET fields 1 type)
        list(GET fields 2 raw)
        list(GET fields 3 compressed)
        file(SIZE "${raw}" raw_size)
        append_bytes(page_${index} "${compressed}" size)
        string(APPEND rows "        {\"${key}\", \"${type}\", {page_${index}, ${size}}, ${raw_size}},\n")
        math(EXPR index "${index} + 1")
    endforeach()
    string(APPEND body "\nconst std::vector<PageFile>& embedded_pages() {\n")
    string(APPEND body "    static const std::vector<PageFile> pages{\n${rows}    };\n    return pages;\n}\n\n")
    string(APPEND body "}  // namespace tunewright::shell\n")
else()
    message(FATAL_ERROR "embed.cmake: KIND must be data or pages, not \"${KIND}\"")
endif()

# Only touch the output when it changed, so dependants are not rebuilt needlessly.
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
    if(old STREQUAL body)
        return()
    endif()
endif()
file(WRITE "${OUTPUT}" "${body}")
