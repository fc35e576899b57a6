# Sourced by sanitize.sh and fuzz.sh: the clang they build with and how sanitizer reports are
# printed. setup.sh --tests installs these packages.
TW_CLANG_VERSION=14
TW_CLANG="clang++-$TW_CLANG_VERSION"
# Reports name functions, files and lines.
export ASAN_SYMBOLIZER_PATH="/usr/lib/llvm-$TW_CLANG_VERSION/bin/llvm-symbolizer"
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

# configure_clang_build DIR CMAKE-ARGS...: a build folder of its own, built with that clang.
configure_clang_build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$TW_CLANG" \
        "$@" >/dev/null
}
