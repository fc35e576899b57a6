# Builds the page table the window serves: each page file, Brotli-compressed beforehand, with its
# key, content type and uncompressed size.
#
# Usage: cmake -DOUTPUT=<file.cpp> -DENTRIES=<key|type|raw file|compressed file;...>
#              -P embed_pages.cmake
cmake_minimum_required(VERSION 3.25)

set(arrays "")
set(rows "")
set(index 0)
foreach(entry IN LISTS ENTRIES)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 key)
    list(GET fields 1 type)
    list(GET fields 2 raw)
    list(GET fields 3 compressed)
    file(SIZE "${raw}" raw_size)
    file(READ "${compressed}" hex HEX)
    string(LENGTH "${hex}" hex_len)
    math(EXPR size "${hex_len} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
    string(APPEND arrays "const char page_${index}[] = {${bytes} 0};\n")
    string(APPEND rows "    {\"${key}\", \"${type}\", {page_${index}, ${size}}, ${raw_size}},\n")
    math(EXPR index "${index} + 1")
endforeach()

set(body "// Generated at build time from the page files. Do not edit.\n")
string(APPEND body "#include \"shell/page_table.hpp\"\n\nnamespace tunewright::shell {\nnamespace {\n")
string(APPEND body "${arrays}")
string(APPEND body "}  // namespace\n\nconst std::vector<PageFile>& embedded_pages() {\n")
string(APPEND body "    static const std::vector<PageFile> pages{\n${rows}    };\n    return pages;\n}\n\n")
string(APPEND body "}  // namespace tunewright::shell\n")

if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
    if(old STREQUAL body)
        return()
    endif()
endif()
file(WRITE "${OUTPUT}" "${body}")
