#!/usr/bin/env bash
# Installs a built tree into a scratch prefix and starts the installed program on a fresh data
# root: it must fill its program folder from the files installed beside it (a marker file put
# there shows they are the ones used), not from the build tree.
#   scripts/install-check.sh <build folder>
set -euo pipefail
build=$(realpath "${1:-build}")
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
pid=
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
shipped="$work/prefix/share/tarvik/program"
[ -f "$shipped/CorvanTools-Winches.dat" ] || { echo "no factory database in $shipped"; exit 1; }
[ -x "$work/prefix/bin/vek-sim" ] || { echo "no vek-sim in $work/prefix/bin"; exit 1; }
echo "installed" >"$shipped/install-marker.txt"
mkdir -p "$work/root"
env -u TARVIK_DATA TARVIK_ROOT="$work/root" HOME="$work/root" QT_QPA_PLATFORM=offscreen \
    "$work/prefix/bin/tarvik" >"$work/run.log" 2>&1 &
pid=$!
for _ in $(seq 200); do
    [ -f "$work/root/Program/install-marker.txt" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -f "$work/root/Program/install-marker.txt" ]; then
    echo "the installed program did not take its files from $shipped"
    cat "$work/run.log"
    exit 1
fi
cmp -s "$shipped/CorvanTools-Winches.dat" "$work/root/Program/CorvanTools-Winches.dat" ||
    { echo "the program folder's factory database is not the installed one"; exit 1; }
echo "the installed program found its files beside it"
