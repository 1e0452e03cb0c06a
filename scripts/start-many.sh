#!/usr/bin/env bash
# Starts the real program again and again on a virtual X server with a window manager and checks
# that its main window is mapped every time (a window the window manager never maps leaves the
# user with nothing on the screen). Needs: xvfb openbox x11-utils.
#   scripts/start-many.sh [build folder] [starts]      (defaults: build, 50)
set -uo pipefail
build=${1:-build}
starts=${2:-50}
program=$(realpath "$build/tarvik") || { echo "no program at $build/tarvik"; exit 2; }
for tool in Xvfb openbox xwininfo; do
    command -v "$tool" >/dev/null || { echo "missing $tool: apt-get install -y xvfb openbox x11-utils"; exit 2; }
done

work=$(mktemp -d)
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
openbox >"$work/openbox.log" 2>&1 &
wm=$!
sleep 1

cleanup() {
    kill "$wm" "$xvfb" 2>/dev/null
    wait "$wm" "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The main window's id once it is viewable, within 20 s; empty when it never is.
mapped_window() {
    for _ in $(seq 200); do
        local id
        id=$(xwininfo -root -tree 2>/dev/null | awk '/"Tarvik  Version/ {print $1; exit}')
        if [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable"; then
            echo "$id"
            return
        fi
        sleep 0.1
    done
}

failed=0
for i in $(seq "$starts"); do
    root="$work/root$i"
    mkdir -p "$root"
    TARVIK_ROOT=$root HOME=$root "$program" >"$root/out.log" 2>&1 &
    pid=$!
    if [ -n "$(mapped_window)" ]; then
        echo "start $i: mapped"
    else
        echo "start $i: NOT MAPPED"
        failed=$((failed + 1))
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
done
echo "$((starts - failed)) of $starts starts showed the main window"
[ "$failed" -eq 0 ]
