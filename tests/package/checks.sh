# shellcheck shell=bash
# What the package tests share, sourced by each: a scratch folder removed on exit, failures
# counted rather than stopping at the first, and the closing line.
set -euo pipefail

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Ends the test: non-zero when anything failed, otherwise the one line saying what held.
finish() {
    if ((failures)); then
        echo "$failures failed"
        exit 1
    fi
    echo "$*"
}
