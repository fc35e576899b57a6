# Writes the AppStream metadata from its template: the release from project() and CHANGELOG.md,
# and the screenshots only when a web address for them is given, since AppStream takes
# screenshots by web address alone.
#
# Usage: cmake -DTEMPLATE=<in> -DOUTPUT=<xml> -DTW_VERSION=<x.y.z> -DTW_RELEASE_DATE=<yyyy-mm-dd>
#              [-DTW_SCREENSHOT_URL=<https://...>] -P metainfo.cmake
cmake_minimum_required(VERSION 3.25)

file(READ "${TEMPLATE}" text)
if(TW_SCREENSHOT_URL)
    string(REGEX REPLACE "/+$" "" TW_SCREENSHOT_URL "${TW_SCREENSHOT_URL}")
else()
    string(REGEX REPLACE "  <!-- Screenshots.*</screenshots>\n" "" text "${text}")
endif()
string(CONFIGURE "${text}" text @ONLY)
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
