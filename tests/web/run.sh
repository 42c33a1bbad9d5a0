#!/usr/bin/env bash
# Runs the browser tests against the web build in build/web (made by tools/web.sh): installs the pinned driver,
# serves the build on a free loopback port, runs every test in Debian's Chromium, stops the server.
#   tests/web/run.sh [node --test options...]
# GLIMRA_WEB_DIR serves another folder; screenshots go to build/web-tests (GLIMRA_WEB_SHOTS).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
export GLIMRA_WEB_DIR="${GLIMRA_WEB_DIR:-$repo/build/web}"
export GLIMRA_WEB_SHOTS="${GLIMRA_WEB_SHOTS:-$repo/build/web-tests}"

for tool in node npm python3 chromium; do
  command -v "$tool" >/dev/null || { echo "web tests: $tool is missing (tools/setup.sh installs it)" >&2; exit 1; }
done
if [ ! -f "$GLIMRA_WEB_DIR/glimra.wasm" ]; then
  echo "web tests: no web build in $GLIMRA_WEB_DIR (run tools/web.sh)" >&2
  exit 1
fi

cd "$here"
npm ci --prefer-offline --no-audit --no-fund --loglevel=error

rm -rf "$GLIMRA_WEB_SHOTS"
mkdir -p "$GLIMRA_WEB_SHOTS"
log="$GLIMRA_WEB_SHOTS/server.log"
# The server prints its address once it listens: the first line it writes.
exec 3< <(exec python3 "$repo/tools/serve_web.py" --port 0 --dir "$GLIMRA_WEB_DIR" --quiet 2>"$log")
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
url=""
if ! read -r -t 30 url <&3 || [[ "$url" != http://127.0.0.1:* ]]; then
  echo "web tests: the server did not start:" >&2
  cat "$log" >&2
  exit 1
fi
export GLIMRA_WEB_URL="$url"
echo "web tests: serving $GLIMRA_WEB_DIR at $url; screenshots in $GLIMRA_WEB_SHOTS"
node --test "$@" page.test.js web.test.js access.test.js player.test.js fingers.test.js
