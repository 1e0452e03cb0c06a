#!/usr/bin/env bash
# Lays out every C++ file of the tree (src, tests, tools, bench) as .clang-format says, with the
# distribution's clang-format 14.
#   scripts/format.sh          rewrites the files that differ
#   scripts/format.sh --check  changes nothing; names each file that differs and fails if any does
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
tool=$(command -v clang-format-14 || command -v clang-format || true)
[ -n "$tool" ] || { echo "no clang-format: run ./setup.sh" >&2; exit 2; }
files=()
while IFS= read -r f; do files+=("$f"); done < <(git ls-files -- '*.cpp' '*.h')
[ ${#files[@]} -gt 0 ] || { echo "no C++ files found (is this a git clone?)" >&2; exit 2; }

if [ "${1:-}" != "--check" ]; then
    printf '%s\0' "${files[@]}" | xargs -0 -n 20 -P "$jobs" "$tool" -i --style=file
    exit 0
fi
# One line per file that clang-format would change (it warns once per change, naming the file);
# each batch sifts its own warnings, so that batches running at once do not mix their lines.
differs=$(printf '%s\0' "${files[@]}" | xargs -0 -n 40 -P "$jobs" sh -c \
    '"$0" --style=file --dry-run "$@" 2>&1 | sed -n "s/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p" | sort -u' \
    "$tool" | sort -u)
if [ -n "$differs" ]; then
    echo "$differs" | sed 's/^/not as .clang-format lays it out: /'
    echo "$(echo "$differs" | wc -l) of ${#files[@]} files differ; scripts/format.sh mends them" >&2
    exit 1
fi
