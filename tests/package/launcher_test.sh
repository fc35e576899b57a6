#!/usr/bin/env bash
# The portable archive's launcher, with the system's libraries seen through a stand-in ldd: what
# it tells a player for each kind of gap, where it tells it, and that it starts the program only
# when nothing is missing.
# Usage: launcher_test.sh LAUNCHER
source "$(dirname "$0")/checks.sh"

launcher=$1

# The archive's layout: the launcher, and the program below it, here a stand-in that records
# that it ran and exits with a status of its own.
mkdir -p "$scratch/tunewright/bin"
cp "$launcher" "$scratch/tunewright/tunewright"
cat >"$scratch/tunewright/bin/tunewright" <<'PROGRAM'
#!/bin/sh
echo "started with $# arguments" > "$(dirname "$0")/../started"
exit 7
PROGRAM
chmod +x "$scratch/tunewright/bin/tunewright"

# Only the tools the launcher may use are on its PATH, so the machine's own dialog tools never
# answer for the stand-ins.
tools="$scratch/tools"
mkdir -p "$tools"
for tool in readlink dirname sed; do
    ln -s "$(command -v "$tool")" "$tools/$tool"
done
stand_in() { # NAME: a tool that records its arguments, one per line
    printf '#!/bin/sh\nprintf "%%s\\n" "$@" > "%s/%s.args"\n' "$scratch" "$1" >"$tools/$1"
    chmod +x "$tools/$1"
}
loader_says() { # what the stand-in ldd prints
    printf '%s\n' "$1" >"$scratch/ldd.out"
}
printf '#!/bin/sh\nexec /bin/cat "%s/ldd.out"\n' "$scratch" >"$tools/ldd"
chmod +x "$tools/ldd"
present='	linux-vdso.so.1 (0x00007ffd3c5f1000)
	libstdc++.so.6 => /lib/x86_64-linux-gnu/libstdc++.so.6 (0x00007f5e1e000000)
	libc.so.6 => /lib/x86_64-linux-gnu/libc.so.6 (0x00007f5e1de1f000)'

run_launcher() { # runs it as a desktop would: no terminal, a display
    rm -f "$scratch"/*.args "$scratch/tunewright/started"
    set +e
    env -i PATH="$tools" DISPLAY=:99 /bin/sh "$scratch/tunewright/tunewright" \
        </dev/null >"$scratch/out" 2>"$scratch/err"
    status=$?
    set -e
}

# ---------- What the message names, for each kind of gap ----------
# case name | ldd's lines | words the message must hold (|-separated) | words it must not hold
cases=(
    "WebKitGTK missing
	libwebkit2gtk-4.1.so.0 => not found
	libjavascriptcoregtk-4.1.so.0 => not found
needs libwebkit2gtk-4.1.so.0, libjavascriptcoregtk-4.1.so.0, which this system lacks|sudo apt install libwebkit2gtk-4.1-0 libjavascriptcoregtk-4.1-0 gstreamer1.0-plugins-good;|sudo dnf install webkit2gtk4.1 javascriptcoregtk4.1 gstreamer1-plugins-good;|sudo pacman -S webkit2gtk-4.1 gst-plugins-good;|sudo zypper install libwebkit2gtk-4_1-0 libjavascriptcoregtk-4_1-0 gstreamer-plugins-good.
provide"
    "Brotli missing
	libbrotlidec.so.1 => not found
needs libbrotlidec.so.1, which|sudo apt install libbrotli1 gstreamer1.0-plugins-good;|sudo dnf install libbrotli gstreamer1-plugins-good;|sudo pacman -S brotli gst-plugins-good;|sudo zypper install libbrotlidec1 gstreamer-plugins-good.
webkit"
    "A library the launcher has no names for
	libunheard.so.3 => not found
needs libunheard.so.3, which this system lacks|Install the packages that provide these libraries
sudo apt"
    "A known and an unknown library missing
	libgtk-3.so.0 => not found
	libunheard.so.3 => not found
sudo apt install libgtk-3-0 gstreamer1.0-plugins-good;|Also install the packages that provide libunheard.so.3.
Install the packages that provide these libraries"
    "The C library too old
./bin/tunewright: /lib/x86_64-linux-gnu/libc.so.6: version \`GLIBC_2.34' not found (required by ./bin/tunewright)
libraries are older than this build needs (GLIBC_2.34 not found)|current release
sudo apt"
)
stand_in zenity
for entry in "${cases[@]}"; do
    name=$(head -n 1 <<<"$entry")
    must_not=$(tail -n 1 <<<"$entry")
    must=$(tail -n 2 <<<"$entry" | head -n 1)
    lines=$(sed '1d;$d' <<<"$entry" | sed '$d')
    loader_says "$present
$lines"
    run_launcher
    message=$(cat "$scratch/err")
    [[ $status == 1 ]] || fail "$name: exit status $status, expected 1"
    [[ ! -e "$scratch/tunewright/started" ]] || fail "$name: the program was started"
    [[ $(wc -l <"$scratch/err") == 1 ]] || fail "$name: the message is not one paragraph: $message"
    IFS='|' read -r -a words <<<"$must"
    for word in "${words[@]}"; do
        [[ $message == *"$word"* ]] || fail "$name: the message lacks \"$word\": $message"
    done
    [[ $message != *"$must_not"* ]] || fail "$name: the message holds \"$must_not\": $message"
    # Without a terminal the same paragraph goes to the desktop's dialog tool.
    if [[ ! -e "$scratch/zenity.args" ]]; then
        fail "$name: no dialog was shown"
    elif ! grep -qxF -- "--text=$message" "$scratch/zenity.args"; then
        fail "$name: the dialog does not show the message: $(cat "$scratch/zenity.args")"
    fi
done

# ---------- Where the message goes ----------
loader_says "$present
	libwebkit2gtk-4.1.so.0 => not found"
rm -f "$tools/zenity"
# Each desktop's tool in turn, the first present one used.
for tool in kdialog notify-send xmessage; do
    rm -f "$tools/kdialog" "$tools/notify-send" "$tools/xmessage"
    stand_in "$tool"
    run_launcher
    [[ -e "$scratch/$tool.args" ]] || fail "$tool is present but was not used"
    grep -q "libwebkit2gtk-4.1-0" "$scratch/$tool.args" || fail "$tool did not get the message"
done
# Several present: the first in the order zenity, kdialog, notify-send.
stand_in zenity
stand_in kdialog
stand_in notify-send
run_launcher
[[ -e "$scratch/zenity.args" && ! -e "$scratch/kdialog.args" && ! -e "$scratch/notify-send.args" ]] ||
    fail "with every tool present, zenity alone should show the message"
# No display: the message goes to standard error only.
rm -f "$scratch"/*.args
set +e
env -i PATH="$tools" /bin/sh "$scratch/tunewright/tunewright" </dev/null >/dev/null 2>"$scratch/err"
status=$?
set -e
[[ $status == 1 ]] || fail "without a display: exit status $status"
ls "$scratch"/*.args >/dev/null 2>&1 && fail "without a display a dialog tool was started"
grep -q "libwebkit2gtk-4.1-0" "$scratch/err" || fail "without a display the message was not printed"
# On a terminal the player reads it there, and no dialog opens on top of it.
set +e
env -i PATH="$tools" DISPLAY=:99 "$(command -v script)" -qec "/bin/sh '$scratch/tunewright/tunewright'" /dev/null \
    >"$scratch/terminal" 2>&1 </dev/null
set -e
grep -q "libwebkit2gtk-4.1-0" "$scratch/terminal" || fail "on a terminal the message was not printed"
ls "$scratch"/*.args >/dev/null 2>&1 && fail "on a terminal a dialog tool was started as well"

# ---------- Nothing missing ----------
loader_says "$present"
run_launcher
[[ $status == 7 ]] || fail "with every library present the program's exit status was not passed on: $status"
[[ "$(cat "$scratch/tunewright/started" 2>/dev/null)" == "started with 0 arguments" ]] ||
    fail "with every library present the program was not started, or got arguments"
[[ ! -s "$scratch/err" ]] || fail "with every library present the launcher said: $(cat "$scratch/err")"
# Started through a link elsewhere (a player's shortcut), it still finds the program beside it.
ln -s "$scratch/tunewright/tunewright" "$scratch/shortcut"
rm -f "$scratch/tunewright/started"
env -i PATH="$tools" /bin/sh "$scratch/shortcut" </dev/null >/dev/null 2>&1 || true
[[ -e "$scratch/tunewright/started" ]] || fail "started through a link, the launcher did not find the program"
# A program missing from the unpacked folder: said so, not a shell error.
rm "$scratch/tunewright/bin/tunewright"
run_launcher
if [[ $status != 1 ]] || ! grep -q "Unpack the whole archive" "$scratch/err"; then
    fail "a missing program was not reported: $(cat "$scratch/err")"
fi

finish "launcher: all cases passed"
