#!/usr/bin/env bash
# Installs what is missing, builds the game and opens its window on the shop area played
# last (area 1 the first time). Options go to shopfloor (see shopfloor --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh play
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display to open a window on; running the game headless instead (shop-sim)" >&2
  exec ./build/release/shop-sim --scene 0 --seconds 10
fi
exec ./build/release/shopfloor "$@"
