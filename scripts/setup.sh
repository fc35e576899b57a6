#!/usr/bin/env bash
# Installs what the build needs (Debian 12, as root) and builds into build/.
# Usage: setup.sh [TARGET...]   (default: everything, tests included)
# Quick when everything is already there: apt is only asked when a package is missing.
set -euo pipefail

cd "$(dirname "$0")/.."

packages=(
    g++ cmake make pkg-config
    nlohmann-json3-dev libtomlplusplus-dev libexpected-dev
    googletest libgtest-dev
)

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

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build build -j"$(nproc)" "${targets[@]}"
