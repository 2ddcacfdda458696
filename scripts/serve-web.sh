#!/usr/bin/env bash
# Serves the built page (scripts/build-web.sh) with its compressed copies and the headers a
# phone's browser and the page's service worker need. A phone on the same network opens
# http://<this machine>:8000/; to install the app and play offline the browser wants a
# secure origin: https (--cert/--key) or localhost (e.g. `adb reverse tcp:8000 tcp:8000`).
#   scripts/serve-web.sh [--port 8000] [--bind 0.0.0.0] [--dir build/web/page]
#                        [--cert cert.pem --key key.pem] [--quiet]
set -euo pipefail
exec python3 "$(dirname "$0")/serve-web.py" "$@"
