#!/usr/bin/env bash
# What looping previews cost, measured on the test build under a virtual display with a window
# manager, as the end-to-end tests run it. Prints figures; asserts nothing.
# Usage: bench/preview_cpu.sh [BUILD_DIR]   (BENCH_SECONDS: the length of one sample, default 10)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export TUNEWRIGHT_BUILD_DIR="$(cd "${1:-$here/../build}" && pwd)"
exec xvfb-run -a -s "-screen 0 1280x960x24" dbus-run-session -- bash -c '
    openbox >/dev/null 2>&1 &
    node "'"$here"'"/preview_cpu.mjs
' 2>&1 | grep -v -E "^dbus-daemon|SpiRegistry|AccessDenied"
