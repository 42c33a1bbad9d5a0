#!/usr/bin/env bash
# Builds what the benchmarks measure and runs them all, one after another: the Google Benchmark programs, then the
# scripts that measure the program in a window, per frame, at start-up and in the browser. Each prints its figures
# and its bound; the script's status is 1 when any of them missed its bound or failed.
#   tools/bench.sh [--quick]    --quick: fewer runs and frames, for a first look (the figures are rougher)
# The optimised build with benchmarks is build/rel (RelWithDebInfo); the web build is build/web (tools/web.sh).
set -uo pipefail
cd "$(dirname "$0")/.."
quick=0
[ "${1:-}" = "--quick" ] && quick=1
tools/setup.sh || exit 1
build=build/rel
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIMRA_TESTS=OFF -DGLIMRA_BENCHMARKS=ON \
  >/dev/null || exit 1
cmake --build "$build" -j "$jobs" || exit 1
tools/web.sh -j "$jobs" || exit 1
(cd tests/web && npm ci --prefer-offline --no-audit --no-fund --loglevel=error) || exit 1

failed=()
run() {
  echo "== bench: $*"
  "$@" || failed+=("$1")
}
for program in store_bench frame_bench guess_bench endless_bench; do
  run "$build/$program"
done
if [ "$quick" = 1 ]; then
  run bench/idle_cpu "$build/glimra" --seconds 3 --runs 1
  run bench/frame_cost "$build/glimra" --frames 20
  run bench/startup "$build/glimra" --runs 5
  run node bench/web_startup.js --runs 3
  run node bench/web_idle.js --runs 1 --seconds 5
else
  run bench/idle_cpu "$build/glimra"
  run bench/frame_cost "$build/glimra"
  run bench/startup "$build/glimra"
  run node bench/web_startup.js
  run node bench/web_idle.js
fi
run bench/web_size.sh build/web

if [ "${#failed[@]}" -gt 0 ]; then
  echo "bench: missed a bound or failed: ${failed[*]}"
  exit 1
fi
echo "bench: every benchmark within its bound"
