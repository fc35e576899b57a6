#!/usr/bin/env bash
# The portable archive's launcher, with the system's libraries seen through a stand-in ldd: what
# it tells a player for each kind of gap, how it names the install command, where it tells it
# (each dialog tool in turn, past those that fail, down to a text file), and that it starts the
# program only when nothing is missing.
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
for tool in readlink dirname sed fold mktemp; do
    ln -s "$(command -v "$tool")" "$tools/$tool"
done
stand_in() { # NAME [STATUS]: a tool that records its arguments, one per line, and its input, then
    # exits with STATUS (0 unless given)
    printf '#!/bin/sh\nprintf "%%s\\n" "$@" > "%s/%s.args"\n/bin/cat > "%s/%s.input"\nexit %s\n' \
        "$scratch" "$1" "$scratch" "$1" "${2:-0}" >"$tools/$1"
    chmod +x "$tools/$1"
}
user_is() { # root | user: what the stand-in id says
    printf '#!/bin/sh\necho %s\n' "$([[ $1 == root ]] && echo 0 || echo 1000)" >"$tools/id"
    chmod +x "$tools/id"
}
loader_says() { # what the stand-in ldd prints for the program
    printf '%s\n' "$1" >"$scratch/ldd.out"
}
# The stand-in ldd answers for the program from ldd.out, and for a tool from ldd-TOOL.out when
# the test has written one (a tool linking a missing library); other tools are scripts to it.
cat >"$tools/ldd" <<LDD
#!/bin/sh
case \$1 in
*/bin/tunewright) exec /bin/cat "$scratch/ldd.out" ;;
esac
if [ -f "$scratch/ldd-\${1##*/}.out" ]; then exec /bin/cat "$scratch/ldd-\${1##*/}.out"; fi
echo "	not a dynamic executable"
exit 1
LDD
chmod +x "$tools/ldd"
user_is user
stand_in sudo
present='	linux-vdso.so.1 (0x00007ffd3c5f1000)
	libstdc++.so.6 => /lib/x86_64-linux-gnu/libstdc++.so.6 (0x00007f5e1e000000)
	libc.so.6 => /lib/x86_64-linux-gnu/libc.so.6 (0x00007f5e1de1f000)'

run_launcher() { # runs it as a desktop would: no terminal, a display
    rm -f "$scratch"/*.args "$scratch"/*.input "$scratch/tunewright/started" \
        "$scratch/tunewright/tunewright-cannot-start.txt"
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

# ---------- How the install command is run ----------
loader_says "$present
	libwebkit2gtk-4.1.so.0 => not found"
# who | sudo present | how the Debian command reads
commands=(
    "user|yes|sudo apt install libwebkit2gtk-4.1-0 gstreamer1.0-plugins-good;"
    "user|no|su -c 'apt install libwebkit2gtk-4.1-0 gstreamer1.0-plugins-good';"
    "root|yes|on Debian or Ubuntu, apt install libwebkit2gtk-4.1-0 gstreamer1.0-plugins-good;"
    "root|no|on Debian or Ubuntu, apt install libwebkit2gtk-4.1-0 gstreamer1.0-plugins-good;"
)
for entry in "${commands[@]}"; do
    IFS='|' read -r who sudo expected <<<"$entry"
    user_is "$who"
    rm -f "$tools/sudo"
    [[ $sudo == yes ]] && stand_in sudo
    run_launcher
    grep -qF -- "$expected" "$scratch/err" || fail "$who, sudo $sudo: the message lacks \"$expected\": $(cat "$scratch/err")"
    if [[ $who == root ]] && grep -qE "sudo|su -c" "$scratch/err"; then
        fail "as root the message still asks for sudo or su: $(cat "$scratch/err")"
    fi
done
user_is user
stand_in sudo

# ---------- Where the message goes ----------
# Each tool is tried in the order zenity, kdialog, notify-send, xmessage; one that fails (its
# exit status) or that links a library the system lacks is passed over, and when none shows the
# message it lands in a text file beside the launcher, which xdg-open opens.
# case name | the tools and how each behaves (TOOL:STATUS, TOOL:unlinked) | the tools run | what shows it
chain=(
    "zenity works|zenity:0 kdialog:0 notify-send:0 xmessage:0|zenity|zenity"
    "zenity without WebKitGTK is not run|zenity:unlinked kdialog:0|kdialog|kdialog"
    "zenity fails|zenity:1 kdialog:0|zenity kdialog|kdialog"
    "no notification daemon|notify-send:1 xmessage:0|notify-send xmessage|xmessage"
    "every tool fails|zenity:255 kdialog:1 notify-send:1 xmessage:1 xdg-open:0|zenity kdialog notify-send xmessage xdg-open|file"
    "no tool at all|xdg-open:0|xdg-open|file"
)
message_file="$scratch/tunewright/tunewright-cannot-start.txt"
for entry in "${chain[@]}"; do
    IFS='|' read -r name behaviours ran shown <<<"$entry"
    rm -f "$tools"/{zenity,kdialog,notify-send,xmessage,xdg-open} "$scratch"/ldd-*.out
    for behaviour in $behaviours; do
        tool=${behaviour%%:*}
        case ${behaviour#*:} in
        unlinked)
            stand_in "$tool"
            printf '\tlibwebkit2gtk-4.1.so.0 => not found\n' >"$scratch/ldd-$tool.out"
            ;;
        *) stand_in "$tool" "${behaviour#*:}" ;;
        esac
    done
    run_launcher
    [[ $status == 1 ]] || fail "$name: exit status $status"
    actual=$(cd "$scratch" && ls -- *.args 2>/dev/null | sed 's/\.args$//' | sort | tr '\n' ' ')
    wanted=$(tr ' ' '\n' <<<"$ran" | sort | tr '\n' ' ')
    [[ $actual == "$wanted" ]] || fail "$name: the tools run were $actual, expected $wanted"
    message=$(head -n 1 "$scratch/err")
    case $shown in
    file)
        [[ $(cat "$message_file" 2>/dev/null) == "$message" ]] || fail "$name: the file beside the launcher does not hold the message"
        [[ $(cat "$scratch/xdg-open.args" 2>/dev/null) == "$message_file" ]] || fail "$name: xdg-open was not given the file"
        [[ $(tail -n 1 "$scratch/err") == "The message is also in $message_file." ]] ||
            fail "$name: standard error does not say where the file is: $(cat "$scratch/err")"
        ;;
    xmessage)
        # Centred, and wrapped so that no line runs off the screen.
        grep -qx -- "-center" "$scratch/xmessage.args" || fail "$name: xmessage is not centred"
        [[ $(tr '\n' ' ' <"$scratch/xmessage.input" | tr -s ' ' | sed 's/ $//') == "$message" ]] ||
            fail "$name: xmessage was not given the message: $(cat "$scratch/xmessage.input")"
        (($(wc -l <"$scratch/xmessage.input") > 3)) || fail "$name: the message given to xmessage is not wrapped"
        if awk 'length > 72 { found = 1 } END { exit !found }' "$scratch/xmessage.input"; then
            fail "$name: xmessage got a line longer than 72 characters"
        fi
        [[ ! -e $message_file ]] || fail "$name: the file was written although xmessage showed the message"
        ;;
    *)
        grep -q "libwebkit2gtk-4.1-0" "$scratch/$shown.args" || fail "$name: $shown did not get the message"
        [[ ! -e $message_file ]] || fail "$name: the file was written although $shown showed the message"
        ;;
    esac
done
# A game folder the player cannot write to: the file goes to the temporary folder instead.
rm -f "$tools"/{zenity,kdialog,notify-send,xmessage}
stand_in xdg-open
chmod a-w "$scratch/tunewright"
run_launcher
chmod u+w "$scratch/tunewright"
opened=$(cat "$scratch/xdg-open.args" 2>/dev/null)
if [[ $(id -u) != 0 ]]; then
    [[ $opened == "${TMPDIR:-/tmp}/tunewright-cannot-start."* ]] || fail "read-only folder: xdg-open was given \"$opened\""
fi
[[ -n $opened && $(cat "$opened") == "$(head -n 1 "$scratch/err")" ]] || fail "read-only folder: the file opened does not hold the message"
[[ $opened == "$message_file" ]] || rm -f "$opened"
rm -f "$tools/xdg-open"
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
# A system without a font for Simplified Chinese: the program starts, and the launcher says which
# package brings one; with one, it says nothing.
printf '#!/bin/sh\n' >"$tools/fc-list"
chmod +x "$tools/fc-list"
run_launcher
[[ $status == 7 && -e "$scratch/tunewright/started" ]] || fail "without a Chinese font the program was not started"
grep -q "no font for Simplified Chinese is installed.*sudo apt install fonts-noto-cjk;" "$scratch/err" ||
    fail "without a Chinese font the launcher did not say what to install: $(cat "$scratch/err")"
printf '#!/bin/sh\necho "Noto Sans CJK SC"\n' >"$tools/fc-list"
run_launcher
[[ ! -s "$scratch/err" ]] || fail "with a Chinese font the launcher said: $(cat "$scratch/err")"
rm "$tools/fc-list"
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
