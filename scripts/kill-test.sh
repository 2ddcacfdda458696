#!/usr/bin/env bash
# Kills the game at random moments and checks that nothing saved is lost: after every kill the
# database passes SQLite's integrity check, the game starts again from it and reads the money
# that was saved, and the money never goes backwards (the shop plays fully built, with the
# cashier collecting and nobody buying, so it only ever grows).
#
#   scripts/kill-test.sh [-n KILLS] [-w WINDOW_KILLS] [-s SEED] [-b BUILD_DIR]
#
# shop-sim with the SQLite store is killed KILLS times (20 by default); the desktop window
# WINDOW_KILLS times (0 by default; needs shopfloor and Xvfb). Prints the figures and exits 1
# when any check failed.
set -euo pipefail
cd "$(dirname "$0")/.."

kills=20
window_kills=0
seed=$$
build=build/release
while getopts "n:w:s:b:" opt; do
  case "$opt" in
    n) kills="$OPTARG" ;;
    w) window_kills="$OPTARG" ;;
    s) seed="$OPTARG" ;;
    b) build="$OPTARG" ;;
    *) echo "usage: $0 [-n KILLS] [-w WINDOW_KILLS] [-s SEED] [-b BUILD_DIR]" >&2; exit 2 ;;
  esac
done
sim="$build/shop-sim"
[ -x "$sim" ] || { echo "kill-test: no $sim; build first" >&2; exit 2; }
RANDOM=$seed

dir="$(mktemp -d "${TMPDIR:-/tmp}/shopfloor-kill-XXXXXX")"
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT
data="$dir/data"
db="$data/shopfloor.db"

# Prints "ok <money>", or what is wrong with the database.
check_db() {
  python3 - "$db" <<'EOF'
import sqlite3, sys
try:
    c = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
    check = c.execute("PRAGMA integrity_check").fetchone()[0]
    if check != "ok":
        print("damaged: " + check)
        sys.exit()
    row = c.execute("SELECT value FROM kv WHERE store = 'save' AND key = 'money'").fetchone()
    print("ok", row[0] if row else 0)
except Exception as e:
    print("unreadable: " + str(e).replace("\n", " "))
EOF
}

# A random pause of 50 to 650 ms, so the kill lands anywhere from start-up to full play.
pause() { sleep "0.$(printf '%03d' $((50 + RANDOM % 600)))"; }

survived=0 lost=0 failed=0 grew=0 last=0

# After a kill: the file is sound, the money did not go back, and a restart reads it.
after_kill() {
  local what="$1" result money
  result="$(check_db)"
  if [ "${result%% *}" != ok ]; then
    echo "kill-test: after $what the database is $result" >&2
    failed=$((failed + 1))
    return
  fi
  money="${result#ok }"
  if [ "$money" -lt "$last" ]; then
    echo "kill-test: after $what the money went back from $last to $money" >&2
    lost=$((lost + 1))
  fi
  if [ "$money" -gt "$last" ]; then grew=$((grew + 1)); fi
  printf 'load 1\nframes 2\nassert money == %s\n' "$money" >"$dir/restart.scn"
  if ! "$sim" --data-dir "$data" --no-summary "$dir/restart.scn" 2>"$dir/restart.err"; then
    echo "kill-test: after $what the restart failed: $(head -c 300 "$dir/restart.err")" >&2
    failed=$((failed + 1))
    return
  fi
  survived=$((survived + 1))
  if [ "$money" -gt "$last" ]; then last="$money"; fi
}

# The first run builds the shop in the store; every later one plays on from what is saved.
for i in $(seq 1 "$kills"); do
  "$sim" --data-dir "$data" --autoplay 600 --built --no-bot --seed "$((seed + i))" \
    --no-summary >/dev/null 2>"$dir/sim.err" &
  pid=$!
  pause
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -f "$db" ] || { echo "kill-test: no database after kill $i" >&2; failed=$((failed + 1)); continue; }
  after_kill "shop-sim kill $i"
done

window_done=0
if [ "$window_kills" -gt 0 ]; then
  if [ ! -x "$build/shopfloor" ] || ! command -v Xvfb >/dev/null; then
    echo "kill-test: no shopfloor or Xvfb; skipping the window kills"
  else
    display=":$((90 + RANDOM % 9))"
    Xvfb "$display" -screen 0 800x1400x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 0.5
    for i in $(seq 1 "$window_kills"); do
      DISPLAY="$display" ALSOFT_DRIVERS=null "$build/shopfloor" --data-dir "$data" --scene 1 \
        --frame-time 0.05 --width 360 --height 640 >/dev/null 2>"$dir/window.err" &
      pid=$!
      sleep "1.$(printf '%03d' $((RANDOM % 1000)))"
      kill -KILL "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      after_kill "window kill $i"
      window_done=$((window_done + 1))
    done
  fi
fi

echo "kill-test: $((kills + window_done)) kills ($kills shop-sim, $window_done window), $survived survived," \
  "$lost values lost, $failed failed checks; the money grew after $grew kills, to \$$last"
[ "$lost" -eq 0 ] && [ "$failed" -eq 0 ]
