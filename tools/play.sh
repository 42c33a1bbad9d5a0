#!/usr/bin/env bash
# Installs what is missing, builds the game optimised and starts it. Extra arguments go to the game
# (for example: tools/play.sh --scene DailyGame --today 2025-03-14).
#   tools/play.sh --web [--port PORT] [--host ADDR]
#                                       builds the web version (tools/web.sh) and serves it at
#                                       http://127.0.0.1:8080/ (or PORT) until stopped with Ctrl+C; --host ADDR
#                                       listens on that address instead, such as this machine's address on the
#                                       local network, for a phone on the same network
# The desktop program it builds is build/release/glimra.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--web" ]; then
  shift
  tools/web.sh  # it installs what is missing first
  echo "play: open the address below in a browser; Ctrl+C stops the server"
  exec python3 tools/serve_web.py "$@"
fi
tools/setup.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGLIMRA_TESTS=OFF -DGLIMRA_BENCHMARKS=OFF
cmake --build "$build" -j "$(( $(nproc) < 4 ? $(nproc) : 4 ))"
exec "$build/glimra" "$@"
