#!/usr/bin/env bash
# Builds Tarvik and runs every test; exits non-zero when any test fails.
#   scripts/test.sh          every test in a process of its own, through ctest
#   scripts/test.sh --quick  each test program once, all its tests in one process (much faster;
#                            the state every test shares is reset between tests all the same)
# TARVIK_JOBS sets how many compilers run at once and how many tests (twice that); by default
# one per core.
set -euo pipefail
cd "$(dirname "$0")/.."
# Every C++ file must read as .clang-format lays it out (scripts/format.sh mends them).
check_format=no
[ "$check_format" = yes ] && scripts/format.sh --check
scripts/build.sh
source scripts/jobs.sh
if [ "${1:-}" = "--quick" ]; then
    failed=0
    for program in build/tests/tests_*; do
        [[ -f "$program" && -x "$program" ]] || continue
        if ! QT_QPA_PLATFORM=offscreen "$program" --gtest_brief=1; then
            echo "FAILED: $program"
            failed=1
        fi
    done
    exit "$failed"
fi
ctest --test-dir build --output-on-failure -j "$((jobs * 2))" --timeout 300
