# Sourced by setup.sh and package.sh: Debian's hardening flags, all of them, as CMake options. The
# tests' build/ is configured with them too, so that the build the tests run is the build that is
# packaged. The build type's optimisation comes after them and wins.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
tw_hardening_options=(
    "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
    "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)")
