#!/usr/bin/env bash
# Runs the end-to-end tests under a virtual display with a window manager and a session bus: the
# program at its default 1280 x 960 in full screen, then the window sizes up to a 2560 x 1440
# display on a display that large.
# Usage: tests/e2e/run.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# Absolute: the driver starts the program from each test's own scratch folder.
export TUNEWRIGHT_BUILD_DIR="$(cd "${1:-$here/../../build}" && pwd)"
on_display() {
    local screen="$1"
    shift
    xvfb-run -a -s "-screen 0 ${screen}x24" dbus-run-session -- bash -c '
        openbox >/dev/null 2>&1 &
        node --test --test-concurrency=1 "$@"
    ' tests "$@" 2>&1 | grep -v -E "^dbus-daemon|SpiRegistry|AccessDenied"
}
status=0
on_display 1280x960 $(ls "$here"/*.test.mjs | grep -v '/screens\.test\.mjs$') || status=1
on_display 2560x1440 "$here"/screens.test.mjs || status=1
exit "$status"
