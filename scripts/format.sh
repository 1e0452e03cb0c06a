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
while IFS= read -r f; do files+=("$f"); done < <(git ls-files -- '*.cpp' '*.h' '*.inl')
[ ${#files[@]} -gt 0 ] || { echo "no C++ files found (is this a git clone?)" >&2; exit 2; }

if [ "${1:-}" != "--check" ]; then
    printf '%s\0' "${files[@]}" | xargs -0 -n 20 -P "$jobs" "$tool" -i --style=file
    exit 0
fi
# One line per file that clang-format would change (it reports once per change, naming the file);
# each batch sifts its own report, so that batches running at once do not mix their lines. A batch
# where clang-format fails for any other reason (a .clang-format it cannot read, a file it cannot
# open) shows clang-format's own words and fails the check, rather than passing files unread.
if ! differs=$(printf '%s\0' "${files[@]}" | xargs -0 -n 40 -P "$jobs" sh -c '
    out=$("$0" --style=file --dry-run -Werror "$@" 2>&1) && exit 0
    names=$(printf "%s\n" "$out" | sed -n "s/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p")
    [ -n "$names" ] || { printf "%s\n" "$out" >&2; exit 255; }
    printf "%s\n" "$names" | sort -u' "$tool" | sort -u); then
    echo "clang-format failed (above): the layout was not checked" >&2
    exit 2
fi
if [ -n "$differs" ]; then
    echo "$differs" | sed 's/^/not as .clang-format lays it out: /'
    echo "$(echo "$differs" | wc -l) of ${#files[@]} files differ; scripts/format.sh mends them" >&2
    exit 1
fi
