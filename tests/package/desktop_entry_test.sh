#!/usr/bin/env bash
# The desktop entry launched as a desktop launches it (gio launch reads its Exec line): given a
# folder, the program starts inside it, so its working-directory search finds the game there;
# given nothing, it starts where the desktop started it. A stand-in records where it ran.
# Usage: desktop_entry_test.sh DESKTOP_ENTRY
source "$(dirname "$0")/checks.sh"

entry=$1
mkdir -p "$scratch/bin"
cat >"$scratch/bin/tunewright" <<STAND_IN
#!/bin/sh
{ pwd; echo "\$#"; } > "$scratch/ran"
STAND_IN
chmod +x "$scratch/bin/tunewright"

launched_in() { # FOLDER_OR_NOTHING: prints the folder the program ran in and its argument count
    rm -f "$scratch/ran"
    (cd "$scratch" && PATH="$scratch/bin:$PATH" gio launch "$entry" "$@")
    for _ in $(seq 50); do
        [[ -s "$scratch/ran" ]] && break
        sleep 0.1
    done
    { tr '\n' ' ' <"$scratch/ran"; } 2>/dev/null || true
}

# Folder names a shell would trip over, if the Exec line's quoting were wrong.
for name in "Plain" "My Game" "Don't \$HOME \`x\` \"q\""; do
    folder="$scratch/$name"
    mkdir -p "$folder"
    ran=$(launched_in "$folder")
    [[ $ran == "$folder 0 " ]] || fail "opened with \"$name\", the program ran in: $ran"
done
ran=$(launched_in)
[[ $ran == "$scratch 0 " ]] || fail "launched without a folder, the program ran in: $ran"

finish "desktop entry: started in the given folder, or where it was launched"
