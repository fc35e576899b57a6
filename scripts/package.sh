#!/usr/bin/env bash
# Builds the Debian package and the portable archive in Release, stripped, into build/dist/,
# from a build folder of its own (build/package/), so the tests' build/ is left as it is.
# Installs what it needs first (Debian 12, as root).
# Usage: package.sh [--out DIR] [CMAKE_OPTION...]
#   --out DIR      build in DIR/package and put the packages in DIR/dist (default: build)
#   CMAKE_OPTION   passed on when configuring, e.g. -DTUNEWRIGHT_SCREENSHOT_URL=https://...
set -euo pipefail

cd "$(dirname "$0")/.."
out=build
if [[ "${1:-}" == "--out" ]]; then
    out="$2"
    shift 2
fi
bash scripts/setup.sh --packages

tree="$out/package"
dist="$out/dist"
# Debian's hardening flags, all of them; Release's optimisation comes after them and wins.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$tree" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" "$@" >/dev/null
cmake --build "$tree" -j"$(nproc)" --target tunewright tunewright-cli tunewright_install_files

rm -rf "$dist" "$tree/cpack"
(cd "$tree" && cpack -B cpack >/dev/null)
mkdir -p "$dist"
cp "$tree"/cpack/*.deb "$tree"/cpack/*.tar.gz "$dist"/
ls -l "$dist"
