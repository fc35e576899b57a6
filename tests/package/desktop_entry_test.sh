#!/usr/bin/env bash
# The desktop entry launched as a desktop launches it (gio launch reads its Exec line): given a
# folder, the program gets it whole as its one argument; given nothing, it gets none and starts
# where the desktop started it. The entry offers itself for folders ("Open With"). A stand-in
# records where it ran and what it was given.
# Usage: desktop_entry_test.sh DESKTOP_ENTRY
source "$(dirname "$0")/checks.sh"

entry=$1
mkdir -p "$scratch/bin"
cat >"$scratch/bin/tunewright" <<STAND_IN
#!/bin/sh
{ pwd; echo "\$#"; for given in "\$@"; do echo "\$given"; done; } > "$scratch/ran"
STAND_IN
chmod +x "$scratch/bin/tunewright"

launched_in() { # FOLDER_OR_NOTHING: prints the folder the program ran in, its argument count and arguments
    rm -f "$scratch/ran"
    (cd "$scratch" && PATH="$scratch/bin:$PATH" gio launch "$entry" "$@")
    for _ in $(seq 50); do
        [[ -s "$scratch/ran" ]] && break
        sleep 0.1
    done
    { tr '\n' ' ' <"$scratch/ran"; } 2>/dev/null || true
}

# Folder names a shell would trip over, if the Exec line's quoting were wrong.
for name in "Plain" "My Game" "Don't \$HOME \`x\` \"q\"" "Spiel Ördner — 日本 \$HOME it's"; do
    folder="$scratch/$name"
    mkdir -p "$folder"
    ran=$(launched_in "$folder")
    [[ $ran == "$scratch 1 $folder " ]] || fail "opened with \"$name\", the program ran as: $ran"
done
ran=$(launched_in)
[[ $ran == "$scratch 0 " ]] || fail "launched without a folder, the program ran as: $ran"

grep -qx 'MimeType=inode/directory;' "$entry" || fail "the entry does not offer itself for folders"

finish "desktop entry: given the folder whole, or nothing, and offered for folders"
