#!/usr/bin/env bash
# Builds the Debian package and the portable archive, stripped, into build/dist/: in Release from
# a build folder of its own (build/package/), so the tests' build/ is left as it is, or from a
# build already made (--built). Installs what it needs first (Debian 12, as root).
# Usage: package.sh [--out DIR] [--built DIR] [CMAKE_OPTION...]
#   --out DIR      build in DIR/package and put the packages in DIR/dist (default: build)
#   --built DIR    package the build configured in DIR (setup.sh's build/ is configured with the
#                  same hardening flags) instead of building Release; the packages go to DIR/dist
#                  unless --out says otherwise. The test command packages what its tests tested.
#   CMAKE_OPTION   passed on when configuring, e.g. -DTUNEWRIGHT_SCREENSHOT_URL=https://...
set -euo pipefail

cd "$(dirname "$0")/.."
out=
built=
while [[ "${1:-}" == --out || "${1:-}" == --built ]]; do
    case $1 in
        --out) out="$2" ;;
        --built) built="$2" ;;
    esac
    shift 2
done
bash scripts/setup.sh --packages

if [[ -n $built ]]; then
    if (($#)); then
        echo "package.sh: --built packages the build as it was configured; no CMake options" >&2
        exit 2
    fi
    tree="$built"
    out="${out:-$built}"
else
    out="${out:-build}"
    tree="$out/package"
    source scripts/hardening-flags.sh
    cmake -S . -B "$tree" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        "${tw_hardening_options[@]}" "$@" >/dev/null
fi
dist="$out/dist"
# Up to date already when the build is the tests' own.
cmake --build "$tree" -j"$(nproc)" --target tunewright tunewright-cli tunewright_install_files

rm -rf "$dist" "$tree/cpack"
(cd "$tree" && cpack -B cpack >/dev/null)
mkdir -p "$dist"
cp "$tree"/cpack/*.deb "$tree"/cpack/*.tar.gz "$dist"/
ls -l "$dist"
