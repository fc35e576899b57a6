#!/usr/bin/env bash
# Builds the back end's fuzz targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# (build-clang/, shared with sanitize.sh), replays the kept reproducers of earlier findings (tests/fuzz/crashes/TARGET/),
# then fuzzes each target for SECONDS and prints a summary. Any finding fails the run: a crash,
# a sanitizer report, a leak, a broken promise of the code under test, a unit slower than the
# time limit or larger than the memory limits. Each finding names the file that reproduces it.
# Usage: fuzz.sh [SECONDS] [TARGET...]   (default 60 seconds; targets: json wizard controls apply)
# Reproduce one finding: build-clang/fuzz_TARGET FILE
set -uo pipefail

cd "$(dirname "$0")/.."
seconds=${1:-60}
shift $(($# > 0 ? 1 : 0))
targets=("$@")
((${#targets[@]})) || targets=(json wizard controls apply)

bash scripts/setup.sh --tests --no-build || exit 1
source scripts/sanitizer-env.sh
build=$TW_CLANG_BUILD
build_clang "${targets[@]/#/fuzz_}" || exit 1

# The file writers flush every file to stable storage: their scratch folders live in memory.
scratch=$(mktemp -d /dev/shm/tunewright-fuzz.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TW_FUZZ_SCRATCH=$scratch

# Real files are a few KB. Well beyond that the readers must stay linear (a unit of 128 KiB
# takes well under a second under the sanitizers) and small in memory.
limits=(-max_len=131072 -timeout=3 -rss_limit_mb=2048 -malloc_limit_mb=256)

# Seeds: the demo game's files and the tests' fixture files of each target's kind, plus the
# hand-made seeds of tests/fuzz/seeds/TARGET. The controls target takes the file's index first.
make_seeds() {  # make_seeds TARGET DIR
    local demo=examples/demo-game
    case $1 in
        json) cp "$demo"/*.json "$demo"/quickforge/*.json "$demo"/mod_config/*.json "$2"/
              find tests -path '*/fixtures/*.json' -exec cp {} "$2"/ \; ;;
        wizard) cp "$demo"/quickforge/wizard.toml "$2"/
                find tests -path '*/fixtures/*.toml' -exec cp {} "$2"/ \; ;;
        controls)
            local files=(quickforge/keybind_actions.json quickforge/keybinds.json controls.json
                         mods.json mod_config/kvtr_better_controls.json)
            for i in "${!files[@]}"; do
                [[ -f "$demo/${files[$i]}" ]] || continue
                { printf "\\x0$i"; cat "$demo/${files[$i]}"; } >"$2/demo-$i"
            done ;;
    esac
}

passed=0
failed=0
summary=()
report() {  # report LOG: the sanitizer's or libFuzzer's account of the finding
    # From the first line of the report on, with a run of alike stack frames (a recursion)
    # shown once.
    grep -A400 -E '^==[0-9]+==.?ERROR|runtime error:|broken promise:|fuzz set-up failed:' "$1" |
        grep -v 'NEW_FUNC' |
        awk '/^ *#[0-9]+ 0x/ { frame = $0; sub(/^ *#[0-9]+ 0x[0-9a-f]+ /, "", frame)
                                if (frame == last) { alike++; next }
                                if (alike) print "    ... " alike " more frames alike"
                                alike = 0; last = frame; print; next }
             { if (alike) print "    ... " alike " more frames alike"; alike = 0; last = ""; print }
             END { if (alike) print "    ... " alike " more frames alike" }' |
        head -60
}
for target in "${targets[@]}"; do
    binary="$build/fuzz_$target"
    findings="$build/findings/$target"
    corpus="$build/corpus/$target"
    seeds="$build/seeds/$target"
    logs="$build/logs"
    rm -rf "$seeds"
    mkdir -p "$findings" "$corpus" "$seeds" "$logs"
    make_seeds "$target" "$seeds"
    corpora=("$corpus" "$seeds")
    [[ -d tests/fuzz/seeds/$target ]] && corpora+=("tests/fuzz/seeds/$target")
    dict=(); [[ -f tests/fuzz/dict/$target.dict ]] && dict=(-dict="tests/fuzz/dict/$target.dict")

    status=ok
    # Findings kept from earlier runs must stay mended.
    for kept in tests/fuzz/crashes/"$target"/*; do
        [[ -f "$kept" ]] || continue
        log="$logs/$target-replay-$(basename "$kept").log"
        if ! "$binary" "${limits[@]}" "$kept" >"$log" 2>&1; then
            status=FINDING
            echo "== fuzz $target: kept finding $kept still fails"
            report "$log"
            summary+=("fuzz $target: kept finding still fails: $kept (log $log)")
        fi
    done

    log="$logs/$target.log"
    echo "== fuzz $target for ${seconds}s"
    if "$binary" "${limits[@]}" "${dict[@]}" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$findings/" "${corpora[@]}" >"$log" 2>&1; then
        runs=$(grep -o -E 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -o -E '[0-9]+$')
        summary+=("fuzz $target: no finding in ${runs:-?} runs; corpus $(ls "$corpus" | wc -l) files")
    else
        status=FINDING
        echo "== fuzz $target: FINDING"
        report "$log"
        unit=$(grep -o -E 'Test unit written to .*' "$log" | tail -1 | sed 's/Test unit written to //')
        summary+=("fuzz $target: FINDING, reproducer ${unit:-none written} (log $log)")
    fi
    if [[ $status == ok ]]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
done

echo "== fuzz summary"
printf '%s\n' "${summary[@]}"
echo "fuzz: $passed passed, $failed failed"
((failed == 0))
