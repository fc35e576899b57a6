#!/usr/bin/env bash
# The command-line companion as pack authors use it: copied into a game folder and run there.
# Usage: cli_test.sh PATH/TO/tunewright-cli PATH/TO/demo-game VERSION
set -u

# Absolute, since some checks run it from another folder.
cli=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
demo=$2
version=$3
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tunewright-cli-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

passed=0
failed=0
check() {  # check NAME EXPECTED ACTUAL
    if [[ "$2" == "$3" ]]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        printf 'FAIL %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
    fi
}
run() {  # run DIR ARGS... : sets out, err, status
    out=$(cd "$1" && shift && "$@" 2>"$scratch/stderr")
    status=$?
    err=$(cat "$scratch/stderr")
}

demo_sum() { (cd "$demo" && find . -type f -print0 | sort -z | xargs -0 sha256sum | sha256sum); }
before=$(demo_sum)

# Copied into a game folder, it finds the folder through its own location.
game="$scratch/game"
cp -r "$demo" "$game"
cp "$cli" "$game/tunewright-cli"
run / "$game/tunewright-cli" bootstrap_runtime
check "bootstrap exit status" 0 "$status"
check "bootstrap game folder" "\"portable_root\":\"$game\"" "$(grep -o '"portable_root":"[^"]*"' <<<"$out")"
check "bootstrap shows drift" '"has_drift":true' "$(grep -o '"has_drift":true' <<<"$out")"
check "bootstrap shows a version note" 1 "$(grep -c '"version_note":"QF Inventory is a different version' <<<"$out")"
check "reply is one line" 1 "$(printf '%s\n' "$out" | wc -l)"
check "arguments object is accepted" 0 "$(cd / && "$game/tunewright-cli" bootstrap_runtime '{"unused": [1]}' >/dev/null; echo $?)"

# The pack's wizard, found in the game folder's quickforge folder.
run / "$game/tunewright-cli" load_wizard
check "load_wizard exit status" 0 "$status"
check "load_wizard title" 1 "$(grep -c '^{"meta":{"title":"Quickforge Setup"' <<<"$out")"
check "load_wizard project folder" 1 "$(grep -c "\"project_dir\":\"$game/quickforge\"" <<<"$out")"

# A broken wizard: every problem at once, in order, as one report.
fixtures="$(cd "$(dirname "$0")" && pwd)/fixtures"
broken="$scratch/broken"
cp -r "$game" "$broken"
cp "$fixtures/broken_wizard.toml" "$broken/quickforge/wizard.toml"
run / "$broken/tunewright-cli" load_wizard
check "broken wizard exit status" 1 "$status"
check "broken wizard messages" "$(cat "$fixtures/broken_wizard.expected.json")" "$out"

# The pack checker: nothing to find in the demo; it fails where load_wizard fails, alike.
run / "$game/tunewright-cli" lint_wizard
check "lint_wizard on the demo" "0 []" "$status $out"
run / "$broken/tunewright-cli" lint_wizard
check "lint_wizard on a broken wizard: exit status" 1 "$status"
check "lint_wizard on a broken wizard: load_wizard's messages" "$(cat "$fixtures/broken_wizard.expected.json")" "$out"
# Warnings alone keep exit status 0; an error-level finding makes it 1, so a pack's CI fails.
linted="$scratch/linted"
cp -r "$game" "$linted"
sed -i 's/^show_if = { perspective = "third_person" }$/show_if = { perspective = [] }/' "$linted/quickforge/wizard.toml"
run / "$linted/tunewright-cli" lint_wizard
check "lint_wizard with a warning: exit status" 0 "$status"
check "lint_wizard with a warning: the finding" 1 "$(grep -c '^\[{"severity":"warning","file":"'"$linted"'/quickforge/wizard.toml","step":"crosshair","option":null,"line":89,"column":1,' <<<"$out")"
sed -i 's|"assets/camera_third.jpg"|"assets/camera-third.jpg"|' "$linted/quickforge/wizard.toml"
run / "$linted/tunewright-cli" lint_wizard
check "lint_wizard with an error: exit status" 1 "$status"
check "lint_wizard with an error: the finding" 1 "$(grep -c '"severity":"error",[^}]*"message":"Step \\"perspective\\", option \\"third_person\\": image \\"assets/camera-third.jpg\\" does not exist' <<<"$out")"

# From answers to the Save's writes: a card's presets answer the steps they name, and a step's
# output becomes the picked card's write.
run / "$game/tunewright-cli" wizard_writes '{"answers": {"aspect_ratio": "widescreen", "perspective": "third_person", "crosshair": "Dynamic"}}'
check "wizard_writes exit status" 0 "$status"
check "wizard_writes answers" '{"answers":{"aspect_ratio":"widescreen","crosshair":"Dynamic","hud_scale":"expanded","perspective":"third_person"},' "$(grep -o '^{"answers":{[^}]*},' <<<"$out")"
check "wizard_writes output write" 1 "$(grep -c '{"file":"mod_config/kvtr_better_first_person.json","path":"crosshair_tp","value":"Dynamic"}' <<<"$out")"
run / "$broken/tunewright-cli" wizard_writes '{"answers": {}}'
check "wizard_writes on a broken wizard" "1 $(cat "$fixtures/broken_wizard.expected.json")" "$status $out"
run / "$game/tunewright-cli" wizard_writes '{"answers": []}'
check "wizard_writes argument error" '1 {"errors":["invalid args `answers` for command `wizard_writes`: invalid type: sequence, expected a map"]}' "$status $out"

# The mods' options, from the built-in manifests alone: found in no game folder.
run "$scratch" "$cli" list_mod_options
check "list_mod_options exit status" 0 "$status"
check "list_mod_options: an Enum option" 1 "$(grep -c '{"id":"console_style","name":"Message Console Style","kind":"Enum","choices":\["Vanilla","Left-aligned","Centered","None"\],"minimum":null,"maximum":null,"step":null,"default":"Centered"}' <<<"$out")"
check "list_mod_options: every built-in mod" 10 "$(grep -o '{"id":"kvtr_[a-z_]*","name":"[^"]*","version"' <<<"$out" | wc -l)"

# Found through the working directory when the program lies elsewhere.
mkdir "$scratch/tools"
cp "$cli" "$scratch/tools/tunewright-cli"
run "$game/mods" "$scratch/tools/tunewright-cli" bootstrap_runtime
check "found from the working directory" 0 "$status"

# No marker anywhere on either search path.
mkdir -p "$scratch/nowhere/deeper"
run "$scratch/nowhere/deeper" "$scratch/tools/tunewright-cli" bootstrap_runtime
check "no marker: exit status" 1 "$status"
check "no marker: reply" '{"errors":["Could not find \"portable.txt\" in the folder containing this program."]}' "$out"

# Usage errors: exit status 2, a message on standard error, nothing on standard output.
for args in "no_such_command" "Bootstrap_runtime" "bootstrap_runtime [1]" "bootstrap_runtime {" \
            "bootstrap_runtime {} extra" ""; do
    # shellcheck disable=SC2086
    run "$scratch/nowhere" "$scratch/tools/tunewright-cli" $args
    check "usage error for '$args': exit status" 2 "$status"
    check "usage error for '$args': no reply" "" "$out"
    check "usage error for '$args': message" 1 "$(grep -c '^tunewright-cli: ' <<<"$err")"
done

# --help and --version answer on standard output with status 0, in any folder, and never run a
# command; alone they are options, beside anything else a usage error as before.
run "$scratch/nowhere" "$scratch/tools/tunewright-cli" --version
check "--version" "0 tunewright-cli $version" "$status $out"
run "$scratch/nowhere" "$scratch/tools/tunewright-cli" --help
check "--help: exit status and error output" "0 " "$status $err"
check "--help: usage line" "usage: tunewright-cli COMMAND [ARGS]" "$(head -n 1 <<<"$out")"
for command in bootstrap_runtime load_wizard apply_outputs load_controls save_keybinds \
               reset_controls list_backups restore_backup lint_wizard preview_outputs \
               remember_answers recall_answers list_mod_options wizard_writes load_settings \
               save_settings; do
    check "--help lists $command" 1 "$(grep -c "commands: .*\b$command\b" <<<"$out")"
done
for args in "--help extra" "--version {}" "--Help"; do
    # shellcheck disable=SC2086
    run "$scratch/nowhere" "$scratch/tools/tunewright-cli" $args
    check "'$args': usage error" "2 " "$status $out"
done

# apply_outputs: null on success; a save resets every installed mod's settings file to the
# built-in manifest, so start-up no longer sees a mod of another version.
run / "$game/tunewright-cli" apply_outputs "{\"outputRoot\": \"$game\", \"ops\": [{\"file\": \"mods.json\", \"path\": \"enabled_mods\", \"remove\": [\"kvtr_cheats\"]}]}"
check "apply_outputs exit status" 0 "$status"
check "apply_outputs reply" "null" "$out"
check "apply_outputs rebuilds mods.json" 1 "$(grep -c '"kvtr_cheats"' "$game/mods.json")"
run / "$game/tunewright-cli" bootstrap_runtime
check "no version note after apply_outputs" '"version_note":null' "$(grep -o '"version_note":null' <<<"$out")"
run / "$game/tunewright-cli" apply_outputs "{\"outputRoot\": \"$game\", \"ops\": [{\"file\": \"../x.json\"}]}"
check "apply_outputs failure: exit status" 1 "$status"
check "apply_outputs failure: reply" '"File path \"../x.json\" must be a relative path under the output folder."' "$out"
check "apply_outputs failure: nothing outside" 0 "$(ls "$scratch/x.json" 2>/dev/null | wc -l)"
run / "$game/tunewright-cli" apply_outputs '{"ops": []}'
check "apply_outputs argument error" '"invalid args `outputRoot` for command `apply_outputs`: command apply_outputs missing required key outputRoot"' "$out"

# The controls editor's commands on a fresh copy: the view, a save, a refused key, a reset.
keys="$scratch/keys"
cp -r "$demo" "$keys"
cp "$cli" "$keys/tunewright-cli"
run / "$keys/tunewright-cli" load_controls
check "load_controls exit status" 0 "$status"
check "load_controls game folder" 1 "$(grep -c "^{\"portable_root\":\"$keys\",\"actions\":\[" <<<"$out")"
check "load_controls switched-off feature" '"3":{"active":false,"reason":"feature off"}' "$(grep -o '"3":{"active":false,"reason":"feature off"}' <<<"$out")"
check "load_controls gamepad key" '"100":26' "$(grep -o '"100":26' <<<"$out")"
run / "$keys/tunewright-cli" save_keybinds '{"bindings": {"1": 9, "100": 82}}'
check "save_keybinds reply" "0 null" "$status $out"
check "save_keybinds saved bindings" '{"version":1,"bindings":{"1":9}}' "$(tr -d ' \n' <"$keys/quickforge/keybinds.json")"
run / "$keys/tunewright-cli" load_controls
check "load_controls after the save" '"bindings":{"1":9,"2":25' "$(grep -o '"bindings":{"1":9,"2":25' <<<"$out")"
check "gamepad key saved in controls.json" '"100":82' "$(grep -o '"100":82' <<<"$out")"
run / "$keys/tunewright-cli" save_keybinds '{"bindings": {"1": 40}}'
check "save_keybinds refused" '1 "Scancode 40 is reserved and cannot be bound."' "$status $out"
run / "$keys/tunewright-cli" reset_controls
check "reset_controls reply" "0 null" "$status $out"
check "reset_controls restores the default" "$(cat "$demo/controls.json")" "$(cat "$keys/controls.json")"

check "demo folder unchanged" "$before" "$(demo_sum)"
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
