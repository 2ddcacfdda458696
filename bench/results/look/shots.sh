#!/bin/sh
# Takes the look's fixed-moment pictures into DIR (bench/results/look/after by default).
set -e
out=${1:-bench/results/look/after}
mkdir -p "$out"
here=bench/results/look
tmp=$(mktemp -d)
sed "s|OUT|$out|" $here/shots.scn > "$tmp/shots.scn"
sed "s|OUT|$out|" $here/full.scn > "$tmp/full.scn"
sed "s|OUT|$out|" $here/sizes.scn > "$tmp/sizes.scn"
ALSOFT_DRIVERS=null ./build/release/shop-sim-gl --no-summary --seed 7 "$tmp/shots.scn"
ALSOFT_DRIVERS=null ./build/release/shop-sim-gl --no-summary --seed 7 "$tmp/sizes.scn"
./build/release/shop-sim --autoplay 0.2 --built --seed 7 --data-dir "$tmp/data" > /dev/null
ALSOFT_DRIVERS=null ./build/release/shop-sim-gl --no-summary --seed 7 --data-dir "$tmp/data" "$tmp/full.scn"
rm -rf "$tmp"
