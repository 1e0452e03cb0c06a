#!/usr/bin/env bash
# Builds Tarvik and runs every test; exits non-zero when any test fails.
#   scripts/test.sh          every test in a process of its own, through ctest
#   scripts/test.sh --quick  each test program once, all its tests in one process (much faster;
#                            the state every test shares is reset between tests all the same)
# TARVIK_JOBS sets how many compilers run at once and how many tests (twice that; with --quick,
# how many test programs); by default one per core.
# TARVIK_SANITIZE=ON builds into build-san with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs there, the --quick way, every test program but the real-time one (tests_pty): the
# first finding ends its program with the stack, and the run fails.
set -euo pipefail
cd "$(dirname "$0")/.."
# Every C++ file must read as .clang-format lays it out (scripts/format.sh mends them).
scripts/format.sh --check
scripts/build.sh
source scripts/jobs.sh
dir=build
mode=${1:-}
if [ "${TARVIK_SANITIZE:-OFF}" = ON ]; then
    dir=build-san
    mode=--quick
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
fi
if [ "$mode" = "--quick" ]; then
    logs=$(mktemp -d)
    trap 'rm -rf "$logs"' EXIT
    for program in "$dir"/tests/tests_*; do
        [[ -f "$program" && -x "$program" && "${program##*/}" =~ ^tests_[A-Za-z0-9_-]+$ ]] || continue
        [[ "$dir" = build-san && "$program" == */tests_pty ]] && continue
        echo "$program"
    done | xargs -P "$jobs" -I{} sh -c \
        'log="$1/$(basename "$2").log"
         if QT_QPA_PLATFORM=offscreen "$2" --gtest_brief=1 >"$log" 2>&1; then echo "passed: $2"
         else echo "FAILED: $2"; touch "$log.failed"; fi' sh "$logs" {}
    failed=0
    for marker in "$logs"/*.failed; do
        [ -e "$marker" ] || continue
        cat "${marker%.failed}"
        failed=1
    done
    exit "$failed"
fi
ctest --test-dir "$dir" --output-on-failure -j "$((jobs * 2))" --timeout 300
