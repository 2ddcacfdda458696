#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh play
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
# Until the desktop window lands, the game runs headless on the start-up scene.
exec ./build/release/shop-sim --scene 0 --seconds 10 "$@"
