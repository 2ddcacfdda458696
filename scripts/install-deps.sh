#!/usr/bin/env bash
# Installs the Debian packages the project needs that are missing, through sudo when not
# root; the test set also brings npm and the browser test's playwright-core (tests/web, from
# its lockfile). Usage: scripts/install-deps.sh [play|test]   (default: play)
set -euo pipefail

what="${1:-play}"
core=(cmake g++ pkg-config ninja-build libsqlite3-dev nlohmann-json3-dev libcli11-dev libglm-dev
      libstb-dev fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev clang-format)
play=(libglfw3-dev libgles-dev libegl-dev libopenal-dev)
test=(emscripten nodejs librecast-dev xvfb xdotool chromium python3 fonttools brotli)

case "$what" in
  play) wanted=("${core[@]}" "${play[@]}") ;;
  test) wanted=("${core[@]}" "${play[@]}" "${test[@]}") ;;
  *) echo "install-deps: unknown set '$what' (play or test)" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# A node from elsewhere may bring its own npm; Debian's would clash with it.
[ "$what" = test ] && ! command -v npm >/dev/null && missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

web_test="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
if [ "$what" = test ] && [ ! -f "$web_test/node_modules/playwright-core/package.json" ]; then
  echo "install-deps: installing the browser test's packages (npm ci in tests/web)"
  (cd "$web_test" && npm ci --no-audit --no-fund --loglevel=error)
fi
