#!/usr/bin/env bash
# Installs what the tests need, builds Tunewright and runs every test; prints how long each step
# took at the end, so a step that grows slow is seen the day it does.
set -uo pipefail

cd "$(dirname "$0")/.."
# Every step runs even when an earlier one fails, so one run shows everything that is broken;
# a failed install or build stops the run, as nothing after it could pass.
failed=()
times=()
started=$SECONDS
step() {  # step NAME COMMAND...: runs the command, keeps its time and whether it failed
    local name=$1 begun=$SECONDS
    echo "== test.sh: $name"
    "${@:2}" || failed+=("$name")
    times+=("$(printf '%-14s %5d s' "$name" $((SECONDS - begun)))")
}
summary() {
    echo "== test.sh: time of each step"
    printf '%s\n' "${times[@]}"
    printf '%-14s %5d s\n' total $((SECONDS - started))
    if ((${#failed[@]})); then
        echo "test.sh: failed: ${failed[*]}"
        exit 1
    fi
}
step install bash scripts/setup.sh --tests --no-build
((${#failed[@]})) && summary
# One g++ build: the tests run it and package_build packages it.
step build bash scripts/setup.sh
((${#failed[@]})) && summary
# The page tests' own tools, exactly as locked.
step "npm ci" npm ci --no-audit --no-fund --loglevel=error
# The end-to-end tests drive one window at a time; everything else runs in parallel.
step ctest ctest --test-dir build --output-on-failure -j"$(nproc)"
# One clang build under ASan and UBSan: the back end's tests and the command-line companion run
# again on it, and every fuzz target gets a short run (a finding prints its report and its
# reproducer's path).
step "clang build" bash scripts/sanitize.sh --build-only
step sanitize bash scripts/sanitize.sh
step fuzz bash scripts/fuzz.sh 20
summary
