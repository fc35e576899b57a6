# Writes a document compressed as Debian and man(1) expect it (gzip -9, no name or time stamp, so
# the output depends only on the input), turning scdoc source into a manual page first.
#
# Usage: cmake -DINPUT=<file> -DOUTPUT=<file.gz> -DGZIP=<gzip> [-DSCDOC=<scdoc>] -P compress_doc.cmake
cmake_minimum_required(VERSION 3.25)

get_filename_component(folder "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
set(plain "${OUTPUT}.plain")
if(SCDOC)
    execute_process(COMMAND "${SCDOC}" INPUT_FILE "${INPUT}" OUTPUT_FILE "${plain}"
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "scdoc could not turn ${INPUT} into a manual page")
    endif()
else()
    configure_file("${INPUT}" "${plain}" COPYONLY)
endif()
execute_process(COMMAND "${GZIP}" -9 -n -c INPUT_FILE "${plain}" OUTPUT_FILE "${OUTPUT}"
                RESULT_VARIABLE failed)
file(REMOVE "${plain}")
if(failed)
    message(FATAL_ERROR "gzip could not compress ${INPUT}")
endif()
