#!/usr/bin/env bash
# Builds the browser version and serves it on 127.0.0.1: scripts/play-web.sh [PORT]
# Open the printed address in a browser (a phone on the same machine's network needs a
# tunnel of your own: the server listens on this machine only).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/need-packages.sh
# The asset pack is drawn by the native asset tool.
cmake --preset release >/dev/null
cmake --build --preset release --target assets
cmake --preset web >/dev/null
cmake --build --preset web
echo "Serving the game (Ctrl-C stops):"
exec python3 scripts/serve-web.py build/web/site "${1:-8080}"
