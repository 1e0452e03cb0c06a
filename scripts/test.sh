#!/usr/bin/env bash
# Builds Tarvik and runs every test; exits non-zero when any test fails.
#   scripts/test.sh          every test in a process of its own, through ctest, each within
#                            5 minutes (ctest names a test it ends so)
#   scripts/test.sh --quick  each test program once, all its tests in one process (much faster;
#                            the state every test shares is reset between tests all the same),
#                            each within TARVIK_TEST_LIMIT seconds (by default 1200): a program
#                            still running then (a test that hangs) is ended, names the test it
#                            was in, and fails the run; one killed (signal 9) before then, by the
#                            system short of memory say, fails it as killed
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
    # The slowest program, tests_pty, takes some 6 minutes in real time; under the sanitizers,
    # which leave it out, the slowest (tests_app) about 2.
    limit=${TARVIK_TEST_LIMIT:-1200}
    logs=$(mktemp -d)
    trap 'rm -rf "$logs"' EXIT
    for program in "$dir"/tests/tests_*; do
        [[ -f "$program" && -x "$program" && "${program##*/}" =~ ^tests_[A-Za-z0-9_-]+$ ]] || continue
        [[ "$dir" = build-san && "$program" == */tests_pty ]] && continue
        echo "$program"
    done | xargs -P "$jobs" -I{} sh -c \
        'log="$1/$(basename "$2").log"
         started=$(date +%s%3N)
         QT_QPA_PLATFORM=offscreen timeout -k 10 "$3" "$2" --gtest_brief=1 >"$log" 2>&1
         status=$?
         took=$(( $(date +%s%3N) - started ))
         # 124: the limit ended it. 137: a KILL, sent by the limit 10 s after it asked the program
         # to end, or from elsewhere before the limit came (the system short of memory, say).
         if [ "$status" = 137 ] && awk -v t="$took" -v l="$3" "BEGIN { exit !(t < l * 1000) }"
         then status=killed; fi
         case $status in
             0) echo "passed: $2" ;;
             124 | 137) echo "FAILED: $2 (still running after its time limit of $3 s)"
                 touch "$log.failed" ;;
             killed) echo "FAILED: $2 (killed by signal 9 after $(( took / 1000 )) s, before its time limit of $3 s: something else ended it, e.g. the system for memory)"
                 touch "$log.failed" ;;
             *) echo "FAILED: $2"; touch "$log.failed" ;;
         esac' sh "$logs" {} "$limit"
    failed=0
    for marker in "$logs"/*.failed; do
        [ -e "$marker" ] || continue
        cat "${marker%.failed}"
        failed=1
    done
    exit "$failed"
fi
ctest --test-dir "$dir" --output-on-failure -j "$((jobs * 2))" --timeout 300
