#!/usr/bin/env bash
# The back end's unit tests, the demo wizard run through the command-line companion and the
# companion's contract test, built with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# in build-clang/, the build the fuzz targets share (the window is not part of it). Any sanitizer
# report fails the run and is printed, including one from a companion process whose test passed.
# Usage: sanitize.sh [--build-only]
#   --build-only  only build what this and fuzz.sh run, so a caller can time the build apart
set -uo pipefail

cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests --no-build || exit 1
source scripts/sanitizer-env.sh

build=$TW_CLANG_BUILD
if [[ "${1:-}" == --build-only ]]; then
    build_clang core_tests cli_tests tunewright-cli fuzz_json fuzz_wizard fuzz_controls fuzz_apply
    exit
fi
build_clang core_tests cli_tests tunewright-cli || exit 1

# Reports go to files, one per process, so none is lost in a test's captured output.
reports="$PWD/$build/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS="log_path=$reports/asan:detect_leaks=1"
export UBSAN_OPTIONS="$UBSAN_OPTIONS:log_path=$reports/ubsan"

passed=0
failed=0
step() {  # step NAME COMMAND...
    echo "== $1 (sanitized)"
    if "${@:2}"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $1"
    fi
}
step core_tests "$build/core_tests" --gtest_brief=1
step cli_tests "$build/cli_tests" --gtest_brief=1
# The version the companion must print, as the build was configured with it.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
step cli_contract tests/cli/cli_test.sh "$build/tunewright-cli" examples/demo-game "$version"

shopt -s nullglob
found=("$reports"/*)
if ((${#found[@]})); then
    failed=$((failed + 1))
    for report in "${found[@]}"; do
        echo "== sanitizer report $report"
        cat "$report"
    done
fi
echo "sanitize: $passed passed, $failed failed"
((failed == 0))
