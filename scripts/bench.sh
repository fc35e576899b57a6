#!/usr/bin/env bash
# The benchmark suite: every command of the command-line companion against floor programs, how
# they grow with their data, and the window against a bare WebKitGTK window. Builds
# Release in build/bench-release/, prints a table and writes build/bench/results.json.
# Measures only; it asserts nothing and the tests do not run it.
# Usage: bench.sh [--quick] [--only commands|scaling|window ...] [--runs N] [--scale-runs N]
#                 [--window-runs N]   (see bench/bench.py --help)
set -euo pipefail

cd "$(dirname "$0")/.."
bash scripts/setup.sh --bench --no-build
cmake -S . -B build/bench-release -DCMAKE_BUILD_TYPE=Release -DTUNEWRIGHT_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
# Two cores at most: the machine is shared, and the figures are ratios anyway.
cmake --build build/bench-release -j2 --target tunewright tunewright-cli bare_window paint_probe \
    floor_bootstrap_runtime floor_load_wizard floor_apply_outputs floor_load_controls \
    floor_save_keybinds floor_reset_controls floor_preview_outputs floor_lint_wizard \
    floor_list_backups floor_restore_backup floor_remember_answers floor_recall_answers
exec /usr/bin/python3 bench/bench.py --build build/bench-release --out build/bench "$@"
