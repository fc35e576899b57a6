#!/usr/bin/env bash
# Every place a player or a tool reads the version from agrees with project() in CMakeLists.txt:
# the landing screen, the page tests' package.json, and the changelog's latest entry. (The
# program's identity is compiled from project() and needs no check.)
# Usage: version_test.sh VERSION SOURCE_DIR
source "$(dirname "$0")/checks.sh"

version=$1 source=$2
check() { # WHAT FOUND
    [[ $2 == "$version" ]] || fail "$1 says \"$2\", project() says \"$version\""
}

check "the landing screen (dist/index.html)" \
    "$(sed -n 's/.*id="landing-version"[^>]*>v\([^<]*\)<.*/\1/p' "$source/dist/index.html")"
check "package.json" "$(sed -n 's/^  "version": "\([^"]*\)".*/\1/p' "$source/package.json")"
check "CHANGELOG.md's latest entry" \
    "$(sed -n 's/^## \[\([0-9][^]]*\)\] - .*/\1/p' "$source/CHANGELOG.md" | head -n 1)"

finish "version $version agrees everywhere"
