#!/usr/bin/env bash
# Installs what is missing, builds the game optimised and starts it. Extra arguments go to the game
# (for example: tools/play.sh --scene DailyGame --today 2025-03-14).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGLIMRA_TESTS=OFF -DGLIMRA_BENCHMARKS=OFF
cmake --build "$build" -j "$(( $(nproc) < 4 ? $(nproc) : 4 ))"
exec "$build/glimra" "$@"
