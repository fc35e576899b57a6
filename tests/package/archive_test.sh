#!/usr/bin/env bash
# The portable archive as a player uses it: its contents, unpacked into a copy of the demo game,
# the companion finding the game folder from where it was unpacked, and the launcher starting the
# program under Xvfb until its window maps; the window is then closed through the window manager.
# Usage: archive_test.sh DIST_DIR VERSION DEMO_GAME DESKTOP_ENTRY
source "$(dirname "$0")/checks.sh"

dist=$1 version=$2 demo=$3 desktop_entry=$4

archive="$dist/tunewright-$version-linux-$(uname -m).tar.gz"
[[ -f $archive ]] || { echo "FAIL: no $archive"; exit 1; }

# ---------- Contents: one folder, nothing of the test build ----------
listing=$(tar -tzvf "$archive" | awk '{print $1, $NF}' | sort -k2)
expected="drwxr-xr-x tunewright/
drwxr-xr-x tunewright/bin/
-rwxr-xr-x tunewright/bin/tunewright
-rw-r--r-- tunewright/README.txt
-rwxr-xr-x tunewright/tunewright
-rwxr-xr-x tunewright/tunewright-cli"
[[ "$listing" == "$(sort -k2 <<<"$expected")" ]] || fail "the archive holds:
$listing"
game="$scratch/My Game"
cp -r "$demo" "$game"
tar -xzf "$archive" -C "$game"
for program in bin/tunewright tunewright-cli; do
    if readelf -S "$game/tunewright/$program" | grep -q '\.symtab\|\.debug_'; then
        fail "$program is not stripped"
    fi
done

# ---------- The companion finds the game folder above its own folder ----------
reply=$(cd / && "$game/tunewright/tunewright-cli" bootstrap_runtime) || fail "bootstrap_runtime failed: $reply"
[[ $reply == '{"portable_root":"'"$game"'",'* ]] || fail "bootstrap_runtime from /: $reply"

# ---------- The launcher starts the program; its window maps and closes ----------
# Started from / so that only the program's own folder can lead it to the game folder. That it
# found it shows in what it opened there: the mods' settings, read before the window shows.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
cat >"$scratch/session.sh" <<SESSION
set -u
openbox >/dev/null 2>&1 &
inotifywait -m -r -e open --format '%w%f' "$game/mod_config" >"$scratch/opened" 2>"$scratch/watch.log" &
watcher=\$!
for _ in \$(seq 100); do
    grep -q 'Watches established' "$scratch/watch.log" && break
    sleep 0.1
done
cd /
"$game/tunewright/tunewright" >"$scratch/program.log" 2>&1 &
program=\$!
window=""
# Up to a minute: the first start on a fresh system may first build the media plugins' registry.
for _ in \$(seq 600); do
    window=\$(wmctrl -lp 2>/dev/null | awk -v pid="\$program" '\$3 == pid { print \$1; exit }')
    if [ -n "\$window" ] && xwininfo -id "\$window" | grep -q 'Map State: IsViewable'; then
        break
    fi
    window=""
    kill -0 "\$program" 2>/dev/null || break
    sleep 0.1
done
if [ -z "\$window" ]; then
    echo "no window mapped"
    kill "\$program" 2>/dev/null
    exit 1
fi
echo "mapped: \$(xprop -id "\$window" WM_CLASS)"
wmctrl -i -c "\$window"
for _ in \$(seq 100); do
    kill -0 "\$program" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "\$program" 2>/dev/null; then
    echo "still running after the window was closed"
    kill "\$program"
    exit 1
fi
wait "\$program"
echo "exit status \$?"
kill "\$watcher"
SESSION
xvfb-run -a -s "-screen 0 1280x960x24" dbus-run-session -- bash "$scratch/session.sh" \
    >"$scratch/session.log" 2>&1 || true
session=$(grep -v -E '^dbus-daemon|SpiRegistry|AccessDenied' "$scratch/session.log" || true)
[[ $session == *"mapped: "* ]] || fail "the window never mapped: $session $(cat "$scratch/program.log")"
# The desktop entry's StartupWMClass is the class the window really has, so docks group it.
[[ $session == *"mapped: WM_CLASS(STRING) = \""*"\"$wm_class\""* ]] ||
    fail "the window's class is not the desktop entry's StartupWMClass $wm_class: $session"
[[ $session == *"exit status 0"* ]] || fail "the program did not end with status 0: $session"
grep -qxF "$game/mod_config/kvtr_better_controls.json" "$scratch/opened" ||
    fail "the program did not find the game folder it was unpacked into (it read no mod settings)"

finish "archive: all checks passed"
