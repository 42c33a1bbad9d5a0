#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly) and assembles what a web server serves, in build/web/:
#   glimra.js, glimra.wasm, glimra.data    the program and its resources
#   bench/bare.js, bench/bare.wasm         the bare SDL2 loop the start-up benchmark compares the game with
#   everything in web/                     the page, its script, the service worker, the manifest, the icons
#   test.html                              the page for browser tests, made from index.html
# web/sw.js's @CACHE_VERSION@ becomes a hash of everything built, so a new build replaces the one browsers cached.
# The files are replaced in place, so a server already serving build/web/ serves the new build.
#
# Usage: tools/web.sh [-j N]
set -euo pipefail

cd "$(dirname "$0")/.."
repo=$PWD
jobs=$(nproc)
if [ "${1:-}" = "-j" ] && [ -n "${2:-}" ]; then jobs=$2; fi

say() { echo "web: $*" >&2; }
die() {
  say "$*"
  exit 1
}

tools/setup.sh
deps=$(tools/web_deps.sh -j "$jobs" | tail -n1)
[ -d "$deps/prefix" ] || die "tools/web_deps.sh did not build the libraries"

# emcc's optimiser runs on node and needs the acorn parser, which Debian keeps in its own folder of node modules.
acorn=$(dpkg -L node-acorn 2>/dev/null | grep '/acorn/package.json$' | head -n1 || true)
[ -n "$acorn" ] || die "node-acorn is missing (tools/setup.sh installs it)"
export NODE_PATH="$(dirname "$(dirname "$acorn")")${NODE_PATH:+:$NODE_PATH}"

obj=build/web-obj
mkdir -p "$obj"

# The resources as the program reads them; the fonts keep only the characters the game can draw (see
# tools/web_fonts.sh), which saves most of their bytes.
stage_resources() {
  local dir="$obj/packed-resources"
  rm -rf "$dir.new"
  cp -r resources "$dir.new"
  # Players on the web see no ads: the build's settings name no ad network (the test page's ads= still picks the
  # simulated one).
  sed -i -E 's/("adNetwork"[[:space:]]*:[[:space:]]*)"[^"]*"/\1"none"/' "$dir.new/settings.json"
  grep -q '"adNetwork": "none"' "$dir.new/settings.json" || die "the web build's settings name no ad network"
  if [ -x tools/web_fonts.sh ] && tools/web_fonts.sh "$dir.new/fonts" >&2; then :; else say "fonts packed whole"; fi
  # The sorted word lists (the accepted guesses) by shared prefixes, with no line ends (the counts part the
  # words), which the resource service expands as it reads them (platform/resources.h): a third less to download,
  # compressed. The per-day lists keep their order, so they stay as they are.
  python3 - "$dir.new" <<'PY' >&2
import pathlib, re, sys

def pack(words):
    out, previous = [], ""
    for word in words:
        shared = 0
        while shared < min(len(word), len(previous), 9) and word[shared] == previous[shared]:
            shared += 1
        out.append(str(shared) + word[shared:])
        previous = word
    return out

def expand(run):
    out, previous = [], ""
    for word in re.findall(r"[0-9][a-z]*", run):
        previous = previous[: int(word[0])] + word[1:]
        out.append(previous)
    return out

for path in sorted(pathlib.Path(sys.argv[1]).glob("*.txt")):
    text = path.read_text(encoding="utf-8")
    if not text.endswith("\n"):
        continue
    words = text[:-1].split("\n")
    if not all(re.fullmatch(r"[a-z]+", w) for w in words) or words != sorted(words):
        continue
    packed = "".join(pack(words))
    assert re.fullmatch(r"([0-9][a-z]*)*", packed) and expand(packed) == words, path
    path.with_suffix(".pfw").write_text(packed, encoding="utf-8")
    path.unlink()
    print(f"web: {path.name} packed by shared prefixes")
PY
  # The web build's libraries read no sound but Ogg Vorbis (tools/web_deps.sh).
  local sound
  for sound in "$dir.new"/audio/*; do
    [ -f "$sound" ] || continue
    [ "$(head -c 4 "$sound")" = OggS ] || die "$sound is not Ogg Vorbis, the one sound format the web build reads"
  done
  # Only a changed folder makes the data file again.
  if [ -d "$dir" ] && diff -r -q "$dir" "$dir.new" >/dev/null; then
    rm -rf "$dir.new"
  else
    rm -rf "$dir"
    mv "$dir.new" "$dir"
    touch "$obj/resources.stamp"
  fi
}
stage_resources

# Libraries built with other flags live in another folder: what the last configure found there is forgotten.
if [ -f "$obj/CMakeCache.txt" ] && grep -o "[^;= ]*/glimra-web/[^/;= ]*" "$obj/CMakeCache.txt" | grep -qvxF "$deps"; then
  say "the libraries changed: configuring afresh"
  rm -f "$obj/CMakeCache.txt"
fi
say "configuring $obj"
emcmake cmake -S . -B "$obj" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGLIMRA_WERROR=ON \
  -DGLIMRA_WEB_DEPS="$deps" -DGLIMRA_WEB_RESOURCES="$repo/$obj/packed-resources" >"$obj/configure.log" 2>&1 ||
  die "configuring failed: see $obj/configure.log"
# The data file is packed at the link: a changed resource links again.
if [ "$obj/resources.stamp" -nt "$obj/glimra.js" ] 2>/dev/null; then rm -f "$obj/glimra.js"; fi
cmake --build "$obj" -j "$jobs" >&2

# No header of the host but the header-only libraries' may reach the web build (its C library is Emscripten's),
# nor the old SDL headers in Emscripten's own folder.
leaks=$(ninja -C "$obj" -t deps 2>/dev/null | grep -E '^ +(/usr/include/|.*/sysroot/include/SDL/)' | sort -u | head -n5 || true)
[ -z "$leaks" ] || die "host headers in the web build: $leaks"
recorded=$(ninja -C "$obj" -t deps 2>/dev/null | grep -c '/headers/nlohmann/' || true)
[ "${recorded:-0}" -gt 0 ] || die "ninja kept no record of the headers used"

# Exceptions are caught in one function alone, named in cmake/web.cmake as the linker sees it: a renamed or moved
# function would leave nothing catching them, and a malformed saved record would stop the game.
catching=$(sed -n 's/^set(GLIMRA_WEB_CATCHING \([^)]*\))$/\1/p' cmake/web.cmake)
[ -n "$catching" ] || die "cmake/web.cmake names no function that catches exceptions"
symbols=$(emnm "$obj/CMakeFiles/glimra_platform.dir/src/platform/json.cpp.o" 2>/dev/null || true)
grep -qF " T $catching" <<<"$symbols" ||
  die "platform/json.cpp defines no $catching, the one function cmake/web.cmake lets catch exceptions"

# The web build's SDL draws no lines or points (tools/web_deps.sh): the game must not ask for them.
drawing=$(grep -rnE 'SDL_Render(Draw(Line|Point|Rect)s?F?)\b' src | head -n3 || true)
[ -z "$drawing" ] || die "the web build's SDL draws no lines, points or outlines, which the game asks for: $drawing"

# ---- assembling build/web ----
out=build/web
stage=build/web-stage
rm -rf "$stage"
mkdir -p "$stage/bench"
cp "$obj/glimra.js" "$obj/glimra.data" "$stage/"
# The link optimises for speed (cmake/web.cmake); Binaryen's size passes over its output then fold and shorten what
# that left without undoing its inlining: some ten kilobytes less to download, compressed. The program uses no
# feature past the first WebAssembly but mutable globals, and none is added.
wasm-opt -Oz --mvp-features --enable-mutable-globals "$obj/glimra.wasm" -o "$stage/glimra.wasm" ||
  die "wasm-opt could not optimise $obj/glimra.wasm"
cp "$obj/bench/bare.js" "$obj/bench/bare.wasm" "$stage/bench/"
if [ -d web ]; then cp -r web/. "$stage/"; fi
# test.html is the player's page with the test flags on (the address's flags taken, window.glimra there): one page
# to keep, two to serve.
sed -e 's|^<!-- The game\. .*-->$|<!-- The game for browser tests: today, seed, ads, consent, scene, word and length in the address become the game'"'"'s flags, and window.glimra reads its state. -->|' \
  -e 's|GlimraPage.start({test: false});|GlimraPage.start({test: true});|' "$stage/index.html" >"$stage/test.html"
grep -q 'GlimraPage.start({test: true});' "$stage/test.html" || die "test.html: index.html no longer starts the game as this expects"
if [ -f "$stage/sw.js" ]; then
  version=$(cd "$stage" && find . -type f ! -name sw.js -print0 | sort -z | xargs -0 sha256sum | sha256sum | cut -c1-16)
  sed -i "s/@CACHE_VERSION@/$version/g" "$stage/sw.js"
fi
mkdir -p "$out"
# In place: the new files over the old ones, then whatever the new build no longer has goes.
cp -r "$stage/." "$out/"
(cd "$out" && find . -type f -print0) | while IFS= read -r -d '' f; do
  [ -e "$stage/$f" ] || rm -f "$out/$f"
done
find "$out" -mindepth 1 -type d -empty -delete
rm -rf "$stage"

for f in glimra.wasm glimra.data glimra.js; do
  printf 'web: %-12s %9d bytes, %9d gzip-compressed\n' "$f" "$(stat -c %s "$out/$f")" "$(gzip -9 -c "$out/$f" | wc -c)" >&2
done
say "built $out"
