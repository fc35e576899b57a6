#!/usr/bin/env bash
# Runs the end-to-end tests under a virtual display with a window manager and a session bus.
# Usage: tests/e2e/run.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# Absolute: the driver starts the program from each test's own scratch folder.
export TUNEWRIGHT_BUILD_DIR="$(cd "${1:-$here/../../build}" && pwd)"
exec xvfb-run -a -s "-screen 0 1280x960x24" dbus-run-session -- bash -c '
    openbox >/dev/null 2>&1 &
    node --test --test-concurrency=1 "'"$here"'"/*.test.mjs
' 2>&1 | grep -v -E "^dbus-daemon|SpiRegistry|AccessDenied"
