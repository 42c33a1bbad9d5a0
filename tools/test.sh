#!/usr/bin/env bash
# Installs what is missing, builds the game with warnings as errors under AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the whole test suite; then builds the web version and runs its browser tests.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGLIMRA_WERROR=ON -DGLIMRA_SANITIZE=ON \
  -DGLIMRA_BENCHMARKS=ON
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
cmake --build "$build" -j "$jobs"
# Tests never touch the home folder: the data folder and SDL's user folder live in the build tree.
mkdir -p "$build/xdg"
export XDG_DATA_HOME="$PWD/$build/xdg" SDL_FRAMEBUFFER_ACCELERATION=0
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Each suite's cases are written to $results/gtest (see CMakeLists.txt), ctest's own list to ctest.xml: the verdict
# at the end counts from both and from the browser tests' summary.
results="$PWD/$build/test-results"
rm -rf "$results"
mkdir -p "$results"
desktop=0
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 600 --output-junit "$results/ctest.xml") || desktop=1
# The web version: built with Emscripten, then played in Debian's Chromium by the browser tests. They run even when
# a desktop test failed, so that one run tells everything.
browser=(--browser "$results/browser.log")
if tools/web.sh; then
  tests/web/run.sh 2>&1 | tee "$results/browser.log" || true
else
  browser=(--browser-missing)
fi
echo
status=0
python3 tools/test_summary.py --ctest "$results/ctest.xml" --gtest "$results/gtest" "${browser[@]}" || status=$?
exit $(( status || desktop ))
