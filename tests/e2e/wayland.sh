#!/usr/bin/env bash
# Runs the Wayland smoke test (tests/e2e/wayland/) under a headless Weston of its own, with GDK
# on its Wayland backend and no X display to fall back on, and a session bus.
# Usage: tests/e2e/wayland.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# Absolute: the driver starts the program from each test's own scratch folder.
export TUNEWRIGHT_BUILD_DIR="$(cd "${1:-$here/../../build}" && pwd)"

# The compositor's socket lives in a runtime folder of this run's own.
runtime=$(mktemp -d)
chmod 700 "$runtime"
socket=tunewright-test
weston=""
cleanup() {
    [[ -n $weston ]] && kill "$weston" 2>/dev/null && wait "$weston" 2>/dev/null
    rm -rf "$runtime"
}
trap cleanup EXIT
# Pixman: these machines have no GPU. The output is a laptop's 1280 x 800, and it never blanks.
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --use-pixman --socket="$socket" \
    --width=1280 --height=800 --idle-time=0 >"$runtime/weston.log" 2>&1 &
weston=$!
for _ in $(seq 100); do
    [[ -S $runtime/$socket ]] && break
    kill -0 "$weston" 2>/dev/null || break
    sleep 0.1
done
if [[ ! -S $runtime/$socket ]]; then
    echo "weston did not start:" >&2
    cat "$runtime/weston.log" >&2
    exit 1
fi

env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" GDK_BACKEND=wayland \
    dbus-run-session -- node --test --test-concurrency=1 "$here"/wayland/*.test.mjs 2>&1 |
    grep -v -E "^dbus-daemon|SpiRegistry|AccessDenied"
