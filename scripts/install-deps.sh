#!/usr/bin/env bash
# Installs the Debian packages the project needs that are missing, through sudo when not
# root. Usage: scripts/install-deps.sh [play|test]   (default: play)
set -euo pipefail

what="${1:-play}"
core=(cmake g++ pkg-config ninja-build libsqlite3-dev nlohmann-json3-dev libcli11-dev libglm-dev
      libstb-dev fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev)
play=(libglfw3-dev libgles-dev libegl-dev libopenal-dev)
test=(emscripten nodejs librecast-dev xvfb xdotool)

case "$what" in
  play) wanted=("${core[@]}" "${play[@]}") ;;
  test) wanted=("${core[@]}" "${play[@]}" "${test[@]}") ;;
  *) echo "install-deps: unknown set '$what' (play or test)" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
