# Writes the Debian changelog (changelog.gz) of this native package: one entry for the version,
# dated with its CHANGELOG.md date, pointing at CHANGELOG.md for what changed.
#
# Usage: cmake -DTW_VERSION=<x.y.z> -DTW_RELEASE_DATE=<yyyy-mm-dd> -DMAINTAINER=<name <mail>>
#              -DOUTPUT=<changelog.gz> -DGZIP=<gzip> -P debian_changelog.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND date --utc --rfc-email --date "${TW_RELEASE_DATE} 00:00:00 UTC"
                OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "not a date: ${TW_RELEASE_DATE}")
endif()
set(INPUT "${OUTPUT}.entry")
file(WRITE "${INPUT}" "tunewright (${TW_VERSION}) unstable; urgency=medium

  * Release ${TW_VERSION}: its changes are listed in CHANGELOG.md.gz.

 -- ${MAINTAINER}  ${stamp}
")
unset(SCDOC)
include(${CMAKE_CURRENT_LIST_DIR}/compress_doc.cmake)
file(REMOVE "${INPUT}")
