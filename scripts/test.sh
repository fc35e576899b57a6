#!/usr/bin/env bash
# Builds Tunewright and runs every test.
set -euo pipefail

cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
# The page tests' own tools, exactly as locked.
npm ci --no-audit --no-fund --loglevel=error
# Every step runs even when an earlier one fails, so one run shows everything that is broken.
failed=()
# The end-to-end tests drive one window at a time; everything else runs in parallel.
ctest --test-dir build --output-on-failure -j"$(nproc)" || failed+=(ctest)
# The back end's tests and the command-line companion again, under ASan and UBSan.
bash scripts/sanitize.sh || failed+=(sanitize.sh)
# A short run of every fuzz target; a finding prints its report and its reproducer's path.
bash scripts/fuzz.sh 20 || failed+=(fuzz.sh)
if ((${#failed[@]})); then
    echo "test.sh: failed: ${failed[*]}"
    exit 1
fi
