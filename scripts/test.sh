#!/usr/bin/env bash
# Builds Tunewright and runs every test.
set -euo pipefail

cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
# The page tests' own tools, exactly as locked.
npm ci --no-audit --no-fund --loglevel=error
# The end-to-end tests drive one window at a time; everything else runs in parallel.
ctest --test-dir build --output-on-failure -j"$(nproc)"
