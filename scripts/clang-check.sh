#!/usr/bin/env bash
# Checks that the whole tree (the program, its tests, tools and benchmarks) compiles with the
# distribution's clang 14 as it does with g++: every source of a configured and built build folder
# (./build, or the one given) goes through clang++-14 -fsyntax-only with the flags its
# compile_commands.json gives it, -Werror included when the build was made so. clang's sanitizers
# and fuzzing tools need the code to compile there. Nothing is written; the build's generated
# headers (moc, uic) must be there, so run it after scripts/build.sh. TARVIK_JOBS sets how many
# compile at once. Exits non-zero, showing clang's words, when any source does not compile.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
dir=${1:-build}
clang=$(command -v clang++-14 || true)
[ -n "$clang" ] || { echo "no clang++-14: run ./setup.sh" >&2; exit 2; }
[ -f "$dir/compile_commands.json" ] || { echo "no $dir/compile_commands.json: build first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -DDATABASE="$dir/compile_commands.json" -DOUT="$work/commands" -P cmake/CompileCommands.cmake
# The Qt headers (and, for the tests, GoogleTest's) that nearly every source reads are read once
# into a precompiled header for each of the build's two sets of flags, which halves the time; a
# set whose precompiled header cannot be made checks its sources without one.
started=$SECONDS
{
    echo '#include <QtCore>'
    echo '#include <QtGui>'
    echo '#include <QtWidgets>'
    echo '#include <QtPrintSupport>'
} >"$work/common.h"
{ cat "$work/common.h"; echo '#include <gmock/gmock.h>'; echo '#include <gtest/gtest.h>'; } \
    >"$work/tests.h"
# The set a command belongs to: the tests' (GoogleTest's threads defined) or the rest.
set_of() { [[ "$1" == *-DGTEST_HAS_PTHREAD=1* ]] && echo tests || echo common; }
declare -A pch=()
while IFS=$'\t' read -r folder command; do
    kind=$(set_of "$command")
    [ -n "${pch[$kind]+made}" ] && continue
    pch[$kind]=""
    # The command's flags without its source, its object and its dependency file.
    flags=$(printf '%s' "${command#* }" | sed -E 's/ -o [^ ]+//; s/ -c [^ ]+$//; s/ -M(D|MD)( |$)/ /g; s/ -M[TF] [^ ]+//g')
    if (cd "$folder" && eval "\"\$clang\" $flags -Wno-error -x c++-header \"\$work/$kind.h\" -o \"\$work/$kind.pch\"") \
        >"$work/$kind.pch.log" 2>&1; then
        pch[$kind]="-include-pch $work/$kind.pch"
    else
        echo "clang-check: no precompiled header for the $kind sources (checked without one):" >&2
        cat "$work/$kind.pch.log" >&2
    fi
done <"$work/commands"
# Each command as CMake wrote it for the shell, its compiler (g++) swapped for clang, in a script
# of its own; a source that fails leaves clang's words beside it.
n=0
while IFS=$'\t' read -r folder command; do
    n=$((n + 1))
    kind=$(set_of "$command")
    printf 'cd %q && exec %q %s %s -fsyntax-only\n' "$folder" "$clang" "${command#* }" "${pch[$kind]}" \
        >"$work/$n.sh"
done <"$work/commands"
find "$work" -name '[0-9]*.sh' -print0 | xargs -0 -P "$jobs" -I{} sh -c \
    'bash "$1" >"${1%.sh}.log" 2>&1 || touch "${1%.sh}.failed"' sh {}
failed=0
for marker in "$work"/*.failed; do
    [ -e "$marker" ] || continue
    cat "${marker%.failed}.log"
    failed=$((failed + 1))
done
echo "clang-check: $n sources, $failed failed, $((SECONDS - started)) s"
[ "$failed" = 0 ]
