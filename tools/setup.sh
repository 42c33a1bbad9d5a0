#!/usr/bin/env bash
# Installs what building, playing and testing the game needs, from Debian's archive.
# Safe to run again: it installs only what is missing.
# clang-14 is CI's second compiler and builds the fuzz targets; libclang-rt-14-dev holds libFuzzer and clang's
# sanitizer runtimes; llvm-14 brings the symbolizer that names the frames of a fuzz finding; clang-format-14 is the
# formatter CI checks every file with.
# The web build (tools/web.sh): emscripten compiles it; dpkg-dev unpacks and checks the Debian source packages its
# libraries are built from; tcl makes SQLite's one-file source; node-acorn is the parser emcc's optimiser needs;
# fonttools cuts the fonts down; chromium runs the web build's tests headless. Node itself comes with Debian's nodejs
# (and npm for the page tests' driver) unless a node is already on the PATH.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libsqlite3-dev nlohmann-json3-dev libfmt-dev libcli11-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth valgrind scowl
  clang-14 libclang-rt-14-dev llvm-14 clang-format-14
  emscripten node-acorn dpkg-dev tcl fonttools chromium python3 gzip
)
if ! command -v node >/dev/null; then packages+=(nodejs); fi
if ! command -v npm >/dev/null; then packages+=(npm); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: everything is installed"
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
