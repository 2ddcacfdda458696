#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the native suite (with the
# seeded fuzz run of shop-sim's parsers), a short kill test of the save, the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the browser build with its page driven
# in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
scripts/install-deps.sh test

echo "== formatting"
scripts/check-format.sh

echo "== native release build and tests"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

echo "== kill test: the game killed at random moments, the save checked after each"
scripts/kill-test.sh -n 10 -w 2

echo "== sanitizer build and tests"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j "$jobs"

echo "== browser build (emscripten)"
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
node --no-experimental-fetch build/web/shop-sim.js --scene 0 --seconds 5 >/dev/null

echo "== the page in headless Chromium (Playwright)"
node --test tests/web/page.test.mjs

echo "== all tests passed"
