#!/bin/sh
# The first frame at a phone's 360 × 640, through the desktop window under an X server
# (DISPLAY), into DIR: F12 writes screenshot-1.png there.
set -e
out=${1:-bench/results/look/after}
mkdir -p "$out"
tmp=$(mktemp -d)
ALSOFT_DRIVERS=null ./build/release/shopfloor --width 360 --height 640 --data-dir "$tmp/data" \
    --frame-time 0.0166667 --screenshot-dir "$tmp" > "$tmp/log" 2>&1 &
pid=$!
sleep 4
xdotool search --name Shopfloor | head -1 > "$tmp/win"
xdotool mousemove --window "$(cat "$tmp/win")" 180 500 key F12
sleep 1
xdotool key Escape
wait $pid || true
cp "$tmp/screenshot-1.png" "$out/phone-first-frame.png"
rm -rf "$tmp"
