#!/usr/bin/env bash
# Builds the browser page into build/web/page/ (index.html, the manifest, the service worker,
# shopfloor.<hash>.js and .wasm, the icons, and gzip and brotli copies) with Debian's
# emscripten. Serve it with scripts/serve-web.sh (or any static server, uncompressed).
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs  # emscripten's tools find their node modules here
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)" --target web-page
echo "build-web: the page is in build/web/page"
