# What `cmake --install` puts where, by the GNU conventions: the program, the command-line
# companion, the desktop entry, the icons, the AppStream metadata, the manual pages and the
# documents Debian asks for. The portable archive's layout is the component "portable", which a
# plain install leaves out.
include(GNUInstallDirs)

set(TW_APP_ID dev.tunewright.Tunewright)
set(TW_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/data/desktop)
set(TUNEWRIGHT_SCREENSHOT_URL "" CACHE STRING
    "Web address where data/desktop/screenshots/ is published; the AppStream metadata lists the screenshots only when it is set")

find_program(SCDOC_EXECUTABLE scdoc REQUIRED)
find_program(RSVG_CONVERT_EXECUTABLE rsvg-convert REQUIRED)
find_program(GZIP_EXECUTABLE gzip REQUIRED)

# The release date is the one CHANGELOG.md gives the version; a version without its entry there
# is not a release, so it does not configure.
string(REPLACE "." "\\." tw_version_pattern "${PROJECT_VERSION}")
file(STRINGS ${CMAKE_SOURCE_DIR}/CHANGELOG.md tw_release_heading
     REGEX "^## \\[${tw_version_pattern}\\] - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
if(NOT tw_release_heading)
    message(FATAL_ERROR
        "CHANGELOG.md has no entry \"## [${PROJECT_VERSION}] - YYYY-MM-DD\" for this version")
endif()
string(REGEX REPLACE ".* - " "" TW_RELEASE_DATE "${tw_release_heading}")

set(TW_INSTALL_OUTPUTS "")

# Icons: the hand-drawn SVG, and PNG renderings of it at the usual hicolor sizes.
set(TW_ICON_SVG ${TW_DESKTOP_DIR}/icons/${TW_APP_ID}.svg)
install(FILES ${TW_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN ITEMS 16 24 32 48 64 128 256 512)
    set(folder ${CMAKE_BINARY_DIR}/icons/${size}x${size})
    add_custom_command(
        OUTPUT ${folder}/${TW_APP_ID}.png
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${RSVG_CONVERT_EXECUTABLE} --width=${size} --height=${size}
                --output=${folder}/${TW_APP_ID}.png ${TW_ICON_SVG}
        DEPENDS ${TW_ICON_SVG}
        VERBATIM)
    list(APPEND TW_INSTALL_OUTPUTS ${folder}/${TW_APP_ID}.png)
    install(FILES ${folder}/${TW_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Manual pages from their scdoc sources, and the documents Debian asks for, all compressed as
# Debian expects: the copyright, the changelog of this native package, and CHANGELOG.md.
# The project's name at a placeholder address (.example never delivers mail); a distribution or
# anyone who publishes the package names themselves instead (README, Packagers).
set(TUNEWRIGHT_MAINTAINER "The Tunewright developers <maintainers@tunewright.example>"
    CACHE STRING "Maintainer named in the Debian package and its changelog")
foreach(page IN ITEMS tunewright.1 tunewright-cli.1)
    set(source ${CMAKE_SOURCE_DIR}/data/man/${page}.scd)
    set(output ${CMAKE_BINARY_DIR}/man/${page}.gz)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${source} -DOUTPUT=${output} -DGZIP=${GZIP_EXECUTABLE}
                -DSCDOC=${SCDOC_EXECUTABLE} -P ${CMAKE_SOURCE_DIR}/cmake/compress_doc.cmake
        DEPENDS ${source} ${CMAKE_SOURCE_DIR}/cmake/compress_doc.cmake
        VERBATIM)
    list(APPEND TW_INSTALL_OUTPUTS ${output})
    install(FILES ${output} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
set(TW_CHANGELOGS ${CMAKE_BINARY_DIR}/doc/CHANGELOG.md.gz ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(
    OUTPUT ${TW_CHANGELOGS}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_SOURCE_DIR}/CHANGELOG.md
            -DOUTPUT=${CMAKE_BINARY_DIR}/doc/CHANGELOG.md.gz -DGZIP=${GZIP_EXECUTABLE}
            -P ${CMAKE_SOURCE_DIR}/cmake/compress_doc.cmake
    COMMAND ${CMAKE_COMMAND} -DTW_VERSION=${PROJECT_VERSION} -DTW_RELEASE_DATE=${TW_RELEASE_DATE}
            -DMAINTAINER=${TUNEWRIGHT_MAINTAINER} -DOUTPUT=${CMAKE_BINARY_DIR}/doc/changelog.gz
            -DGZIP=${GZIP_EXECUTABLE} -P ${CMAKE_SOURCE_DIR}/cmake/debian_changelog.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_SOURCE_DIR}/cmake/compress_doc.cmake
            ${CMAKE_SOURCE_DIR}/cmake/debian_changelog.cmake
    VERBATIM)
list(APPEND TW_INSTALL_OUTPUTS ${TW_CHANGELOGS})
install(FILES ${TW_CHANGELOGS} ${CMAKE_SOURCE_DIR}/data/doc/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The AppStream metadata, with the release filled in.
set(TW_METAINFO ${CMAKE_BINARY_DIR}/desktop/${TW_APP_ID}.metainfo.xml)
add_custom_command(
    OUTPUT ${TW_METAINFO}
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${TW_DESKTOP_DIR}/${TW_APP_ID}.metainfo.xml.in
            -DOUTPUT=${TW_METAINFO} -DTW_VERSION=${PROJECT_VERSION}
            -DTW_RELEASE_DATE=${TW_RELEASE_DATE} -DTW_SCREENSHOT_URL=${TUNEWRIGHT_SCREENSHOT_URL}
            -P ${CMAKE_SOURCE_DIR}/cmake/metainfo.cmake
    DEPENDS ${TW_DESKTOP_DIR}/${TW_APP_ID}.metainfo.xml.in ${CMAKE_SOURCE_DIR}/cmake/metainfo.cmake
    VERBATIM)
list(APPEND TW_INSTALL_OUTPUTS ${TW_METAINFO})
install(FILES ${TW_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TW_DESKTOP_DIR}/${TW_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

add_custom_target(tunewright_install_files ALL DEPENDS ${TW_INSTALL_OUTPUTS})

# The shipped programs. tunewright-webdriver is a test build and is never installed.
install(TARGETS tunewright tunewright-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The portable archive: one folder to unpack into a game folder. The program sits one level
# below it, so that its search upward from its own folder reaches the game folder.
install(PROGRAMS ${CMAKE_SOURCE_DIR}/data/portable/tunewright DESTINATION tunewright
        COMPONENT portable EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_SOURCE_DIR}/data/portable/README.txt DESTINATION tunewright
        COMPONENT portable EXCLUDE_FROM_ALL)
install(TARGETS tunewright-cli RUNTIME DESTINATION tunewright COMPONENT portable EXCLUDE_FROM_ALL)
install(TARGETS tunewright RUNTIME DESTINATION tunewright/bin COMPONENT portable EXCLUDE_FROM_ALL)
