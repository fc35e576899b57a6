# Releases: the one version, the install rules, and the two packages CPack builds from them, a
# Debian package and the portable archive for a game folder (scripts/package.sh runs it).

# The version is project()'s alone: the program's identity is compiled from it, and a test holds
# the page's landing screen and package.json to it.
target_compile_definitions(tunewright_shell PUBLIC TUNEWRIGHT_VERSION="${PROJECT_VERSION}")
target_compile_definitions(tunewright-cli PRIVATE TUNEWRIGHT_VERSION="${PROJECT_VERSION}")

include(${CMAKE_CURRENT_LIST_DIR}/install.cmake)

set(CPACK_PACKAGE_NAME tunewright)
set(CPACK_PACKAGE_VENDOR "The Tunewright developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configuration wizard engine for modding projects")
# Debian shows the long description as it is written: lines under 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Tunewright ships inside the folder of a PC game and configures the Quickforge"
    "mod pack installed there: a mod wizard that resets every installed mod to its"
    "defaults and applies the options the player picks, and a controls editor for"
    "the keyboard keys of a virtual gamepad and of the pack's own actions. Every"
    "file it changes is replaced whole and atomically."
    ""
    "Start tunewright from inside the game folder (the folder that holds"
    "portable.txt). The package also carries tunewright-cli, which runs the same"
    "commands without a window, for mod pack authors' scripts.")
set(CPACK_PACKAGE_CONTACT "${TUNEWRIGHT_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_SOURCE_GENERATOR "")

# Debian: the libraries' packages, and their lower bounds, come from the programs themselves
# (dpkg-shlibdeps: the oldest version holding every symbol the programs use); the previews'
# GStreamer plugins are loaded at run time, so nothing links against them. WebKitGTK's own
# package recommends what makes it faster (GL, more codecs); the window's Simplified Chinese
# needs a font with its characters, which a desktop without it lacks.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "gstreamer1.0-plugins-good")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
# Not "games": the section is for games themselves, which live in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TUNEWRIGHT_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The portable archive holds only the "portable" component, the folder that is unpacked into a
# game folder, under a name that says what it runs on.
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_PORTABLE_FILE_NAME
    "tunewright-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_generator.cmake)

include(CPack)
