#!/usr/bin/env bash
# Installs what the build needs (Debian 12, as root) and builds into build/.
# Quick when everything is already there: apt is only asked when a package is missing.
# Usage: setup.sh [--tests | --packages] [TARGET...]
#   --tests     also install what the tests run with
#   --packages  only install what building the packages needs (scripts/package.sh builds them)
#   TARGET      build only these (default: everything)
set -euo pipefail

cd "$(dirname "$0")/.."

packages=(
    g++ cmake make pkg-config
    nlohmann-json3-dev libtomlplusplus-dev libexpected-dev
    libwebkit2gtk-4.1-dev libbrotli-dev brotli
    # Looping webm previews: VP8/VP9 and Matroska, and a GL video sink.
    gstreamer1.0-plugins-good gstreamer1.0-gl
    googletest libgtest-dev
    # Manual pages, icon renderings, and the Debian package's dependencies.
    scdoc librsvg2-bin gzip dpkg-dev file
)
mode="${1:-}"
if [[ "$mode" == "--packages" ]]; then
    shift
elif [[ "$mode" == "--tests" ]]; then
    shift
    packages+=(xvfb xauth dbus openbox x11-utils webkit2gtk-driver)
    # The package tests: checkers, the window closed through the window manager, the files it
    # opens, and the desktop entry launched.
    packages+=(lintian desktop-file-utils appstream wmctrl inotify-tools libglib2.0-bin)
    # The page tests run on the machine's Node.js when it has one; Debian's otherwise.
    command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [[ "$mode" == "--packages" ]]; then
    exit 0
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build build -j"$(nproc)" "${targets[@]}"
