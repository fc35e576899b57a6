# Sourced by sanitize.sh and fuzz.sh: the clang they build with, the one build folder they share
# and how sanitizer reports are printed. setup.sh --tests installs these packages.
TW_CLANG_VERSION=14
TW_CLANG="clang++-$TW_CLANG_VERSION"
# One clang build serves both: the back end, its tests and the command-line companion are built
# once under ASan and UBSan with the fuzzers' coverage instrumentation, and the fuzz targets link
# the same library.
TW_CLANG_BUILD=build-clang
# Reports name functions, files and lines.
export ASAN_SYMBOLIZER_PATH="/usr/lib/llvm-$TW_CLANG_VERSION/bin/llvm-symbolizer"
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

# build_clang TARGET...: configures the shared clang build folder and builds these targets.
build_clang() {
    local targets=()
    for target in "$@"; do
        targets+=(--target "$target")
    done
    cmake -S . -B "$TW_CLANG_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER="$TW_CLANG" -DTW_FUZZ=ON >/dev/null &&
        cmake --build "$TW_CLANG_BUILD" -j"$(nproc)" "${targets[@]}"
}
