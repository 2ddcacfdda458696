#!/usr/bin/env bash
# Builds the browser page into build/web/page/ (index.html, shopfloor.js, .wasm, .data) with
# Debian's emscripten. Serve that folder with any static server, e.g.
#   python3 -m http.server 8000 --bind 127.0.0.1 --directory build/web/page
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs  # emscripten's tools find their node modules here
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)" --target web-page
echo "build-web: the page is in build/web/page"
