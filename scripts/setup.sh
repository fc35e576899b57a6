#!/usr/bin/env bash
# Installs what the build needs (Debian 12, as root) and builds into build/, with Debian's hardening
# flags: the tests' build is the one the test command packages.
# Quick when everything is already there: apt is only asked when a package is missing.
# Usage: setup.sh [--tests] [--bench] [--packages | --no-build] [TARGET...]
#   --tests     also install what the tests run with
#   --bench     also install what the benchmark (scripts/bench.sh) runs with
#   --packages  only install what building the packages needs (scripts/package.sh builds them)
#   --no-build  install only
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
tests=0
bench=0
build=1
while [[ "${1:-}" == --* ]]; do
    case $1 in
        --tests) tests=1 ;;
        --bench) bench=1 ;;
        --packages | --no-build) build=0 ;;
        *) echo "setup.sh: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done
if ((tests)); then
    packages+=(xvfb xauth dbus openbox x11-utils webkit2gtk-driver)
    # The window on Wayland: a headless compositor.
    packages+=(weston)
    # xwd: the screens test takes the window's first frame straight from the X server.
    packages+=(x11-apps)
    # The package tests: checkers, the window closed through the window manager, the files it
    # opens, and the desktop entry launched.
    packages+=(lintian desktop-file-utils appstream wmctrl inotify-tools libglib2.0-bin)
    # The page tests run on the machine's Node.js when it has one; Debian's otherwise.
    command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)
    # The sanitizer and fuzzing builds (scripts/sanitizer-env.sh names the version): clang, its
    # runtimes (libFuzzer, ASan, UBSan: libclang_rt.fuzzer-x86_64.a and the others) and the
    # symbolizer that puts file names and lines into their reports.
    packages+=(clang-14 libclang-rt-14-dev llvm-14)
    # The editor schemas are checked against the pack files with Debian's python3 (its tomllib
    # reads the wizards) and its JSON Schema validator.
    packages+=(python3 python3-jsonschema)
    # The end-to-end tests make a preview clip of each video codec to see which the window plays.
    packages+=(ffmpeg)
fi

if ((bench)); then
    # The harness, the window under its own X server and session bus, the screen probe's X
    # libraries (clicks through XTest), and the counters: instructions and flushes.
    packages+=(python3 xvfb dbus libx11-dev libxtst-dev valgrind strace)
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

((build)) || exit 0
source scripts/hardening-flags.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${tw_hardening_options[@]}" >/dev/null
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build build -j"$(nproc)" "${targets[@]}"
