#!/usr/bin/env bash
# Builds the libraries of the web build (SDL2, FreeType, SDL2_ttf, SDL2_mixer, SQLite) with Emscripten, from
# Debian's own source packages, into a cache folder outside the clone:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/glimra-web/KEY/
#     prefix/    the installed libraries (include/, lib/, lib/cmake/)
#     headers/   links to the header-only libraries of the host (JSON, formatting, logging, flags) and nothing else
#     stamps/    one file per library built; a library with its stamp is never built again
# KEY names the upstream versions, the compiler and a hash of the build flags, so changing any of them builds
# into a fresh folder. The last line printed (stdout) is the cache folder; progress goes to stderr.
#
# The sources come through apt-get with a deb-src list of the same archive and suites the machine uses, kept with
# its own package lists in the cache (the machine's lists are left alone). apt checks the source index against the
# archive's signed Release file and every downloaded file against the index; dpkg-source checks each file's size
# and checksums against the .dsc as it unpacks.
#
# Usage: tools/web_deps.sh [-j N]
set -euo pipefail

jobs=$(nproc)
if [ "${1:-}" = "-j" ] && [ -n "${2:-}" ]; then jobs=$2; fi

say() { echo "web_deps: $*" >&2; }
die() {
  say "$*"
  exit 1
}

command -v emcc >/dev/null || die "emcc is missing (tools/setup.sh installs it)"
command -v apt-get >/dev/null || die "apt-get is missing: the sources come from Debian's archive"

# The libraries: Debian source package, upstream version.
declare -A source_of=([sdl2]=libsdl2 [freetype]=freetype [ttf]=libsdl2-ttf [mixer]=libsdl2-mixer [sqlite]=sqlite3)
declare -A version_of=([sdl2]=2.26.5 [freetype]=2.12.1 [ttf]=2.20.1 [mixer]=2.6.2 [sqlite]=3.40.1)
libraries=(sdl2 freetype ttf mixer sqlite)

# Small code matters more than fast code here: every byte is downloaded before the first frame. The libraries are
# kept as LTO objects, so that the game's link keeps only what the game reaches and optimises it with the game.
opt_flags="-Oz -flto"
common_cmake=(-G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel "-DCMAKE_C_FLAGS_MINSIZEREL=$opt_flags -DNDEBUG"
  -DBUILD_SHARED_LIBS=OFF)
# The game reads no joystick, haptic, sensor or battery, and its page has no use for the dummy drivers. Its pictures
# are all 32-bit (text blended, shapes drawn): no YUV, no run-length coding, no blits from 1- or 8-bit pictures or
# into 16-bit ones.
sdl2_cmake=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF
  -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF
  -DSDL_ASSERTIONS=disabled
  "-DCMAKE_C_FLAGS=-DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_BLIT_0=0 -DSDL_HAVE_BLIT_1=0 -DSDL_HAVE_BLIT_N_RGB565=0")
# Parts of the libraries the game never reaches but their other parts link are replaced, in the built library, by
# a file of tools/ that defines the same functions and refuses their work: library:file of tools/:the library's
# files it stands for. SDL's software renderer links line and point drawing for every pixel format, which the game
# never asks for; the mixer's chunk loader links SDL's WAV reader and its own AIFF and VOC readers, and the game's
# sounds are all Ogg Vorbis.
replaced_parts=("SDL2:web_sdl_no_lines.c:SDL_drawline.c.o SDL_drawpoint.c.o SDL_blendline.c.o SDL_blendpoint.c.o"
  "SDL2:web_sdl_no_wav.c:SDL_wave.c.o" "SDL2_mixer:web_mixer_no_aiff_voc.c:load_aiff.c.o load_voc.c.o")
# Nor does it blit into 8-bit pictures, from or into 10-bit or 16-bit ones, or with a colour key, and the pictures
# it makes are never RGBA or BGRA: SDL's choices of those blitters (file:blitter below) are cut out of its source
# before it is built, so that the blitters go unused. Each choice is a line that picks the blitter (set to NULL),
# a row of a table of blitters (its blitter NULL, or the row gone in the table of generated ones) or a fill's
# call in a switch (a break to the fill for any format). SDL then takes its generic blitter or fill for such a
# picture, or fails the blit as unsupported (an 8-bit one). No other line of SDL's source is changed.
sdl2_unpicked=(video/SDL_blit_N.c:Blit_RGB888_index8 video/SDL_blit_N.c:Blit_RGB101010_index8
  video/SDL_blit_N.c:BlitNto1 video/SDL_blit_N.c:BlitNto1Key video/SDL_blit_N.c:Blit2101010toN
  video/SDL_blit_N.c:BlitNto2101010 video/SDL_blit_N.c:BlitNtoNKey video/SDL_blit_N.c:BlitNtoNKeyCopyAlpha
  video/SDL_blit_N.c:Blit2to2Key video/SDL_blit_N.c:Blit_RGB888_RGB565 video/SDL_blit_N.c:Blit_RGB888_RGB555
  video/SDL_blit_N.c:Blit_RGB555_ARGB1555 video/SDL_blit_A.c:BlitNto1PixelAlpha
  video/SDL_blit_A.c:BlitNto1SurfaceAlpha video/SDL_blit_A.c:BlitNto1SurfaceAlphaKey
  video/SDL_blit_A.c:BlitNtoNSurfaceAlphaKey video/SDL_blit_A.c:BlitARGBto565PixelAlpha
  video/SDL_blit_A.c:BlitARGBto555PixelAlpha video/SDL_blit_A.c:Blit565to565SurfaceAlpha
  video/SDL_blit_A.c:Blit555to555SurfaceAlpha render/software/SDL_blendfillrect.c:SDL_BlendFillRect_RGB555
  render/software/SDL_blendfillrect.c:SDL_BlendFillRect_RGB565)
# The generated blitters' table: rows whose source is one of these formats.
sdl2_unblitted_sources=(RGBA8888 BGRA8888)
freetype_cmake=(-DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON
  -DFT_DISABLE_ZLIB=ON)
ttf_cmake=(-DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON)
# OGG through the mixer's own copy of stb_vorbis; every other format and codec library off.
mixer_cmake=(-DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_INSTALL=ON -DSDL2MIXER_DEPS_SHARED=OFF
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVE=OFF)
# The store's SQL is one table of keys: the SQL features it never uses are left out (the parser is made with the
# same flags, see build_sqlite). The browser's store keeps a rollback journal (no write-ahead log) in one file.
sqlite_defines=(-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0
  -DSQLITE_OMIT_DEPRECATED -DSQLITE_DQS=0 -DSQLITE_OMIT_ALTERTABLE -DSQLITE_OMIT_ANALYZE
  -DSQLITE_OMIT_AUTHORIZATION -DSQLITE_OMIT_AUTOINCREMENT -DSQLITE_OMIT_AUTORESET -DSQLITE_OMIT_AUTOVACUUM
  -DSQLITE_OMIT_CTE -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_DATETIME_FUNCS -DSQLITE_OMIT_DECLTYPE -DSQLITE_OMIT_EXPLAIN
  -DSQLITE_OMIT_FOREIGN_KEY -DSQLITE_OMIT_GET_TABLE -DSQLITE_OMIT_INCRBLOB -DSQLITE_OMIT_INTROSPECTION_PRAGMAS
  -DSQLITE_OMIT_JSON -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_REINDEX -DSQLITE_OMIT_SHARED_CACHE
  -DSQLITE_OMIT_TCL_VARIABLE -DSQLITE_OMIT_TRACE -DSQLITE_OMIT_TRIGGER -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_VACUUM
  -DSQLITE_OMIT_VIEW -DSQLITE_OMIT_VIRTUALTABLE -DSQLITE_OMIT_WINDOWFUNC -DSQLITE_UNTESTABLE
  -DSQLITE_OMIT_WAL -DSQLITE_OMIT_CHECK -DSQLITE_OMIT_COMPOUND_SELECT
  -DSQLITE_OMIT_AUTOMATIC_INDEX -DSQLITE_OMIT_BETWEEN_OPTIMIZATION -DSQLITE_OMIT_LIKE_OPTIMIZATION
  -DSQLITE_OMIT_OR_OPTIMIZATION -DSQLITE_OMIT_XFER_OPT -DSQLITE_OMIT_LOCALTIME -DSQLITE_OMIT_BLOB_LITERAL
  -DSQLITE_OMIT_CAST -DSQLITE_OMIT_COMPILEOPTION_DIAGS -DSQLITE_OMIT_FLAG_PRAGMAS -DSQLITE_OMIT_UPSERT
  -DSQLITE_OMIT_GENERATED_COLUMNS -DSQLITE_OMIT_HEX_INTEGER -DSQLITE_OMIT_TRUNCATE_OPTIMIZATION
  -DSQLITE_OMIT_DESERIALIZE -DSQLITE_OMIT_SCHEMA_PRAGMAS -DSQLITE_OMIT_TEMPDB -DSQLITE_OMIT_POPEN)
# The font format the game's fonts are (TrueType) and the renderers SDL_ttf uses. The web build draws its text
# unhinted (platform/sdl/backend.cpp), so neither the TrueType interpreter nor the auto-hinter is kept, nor the
# options for fonts other than plain TrueType outlines: variations, bitmaps, colour, SVG, compressed and Mac files.
freetype_modules=(tt_driver_class:FT_Driver_ClassRec sfnt_module_class:FT_Module_Class
  ft_smooth_renderer_class:FT_Renderer_Class ft_raster1_renderer_class:FT_Renderer_Class)
freetype_options_off=(FT_CONFIG_OPTION_USE_LZW FT_CONFIG_OPTION_USE_ZLIB FT_CONFIG_OPTION_POSTSCRIPT_NAMES
  FT_CONFIG_OPTION_ADOBE_GLYPH_LIST FT_CONFIG_OPTION_MAC_FONTS FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK
  FT_CONFIG_OPTION_INCREMENTAL FT_CONFIG_OPTION_SVG TT_CONFIG_OPTION_EMBEDDED_BITMAPS TT_CONFIG_OPTION_COLOR_LAYERS
  TT_CONFIG_OPTION_POSTSCRIPT_NAMES TT_CONFIG_OPTION_BYTECODE_INTERPRETER TT_CONFIG_OPTION_SUBPIXEL_HINTING
  TT_CONFIG_OPTION_GX_VAR_SUPPORT TT_CONFIG_OPTION_BDF AF_CONFIG_OPTION_CJK AF_CONFIG_OPTION_INDIC)

tools_dir="$(cd "$(dirname "$0")" && pwd)"
replacing=""
for part in "${replaced_parts[@]}"; do
  stub="$tools_dir/$(cut -d: -f2 <<<"$part")"
  [ -f "$stub" ] || die "$stub is missing"
  replacing+="$part $(sha256sum <"$stub" | cut -c1-16); "
done

emcc_version=$(emcc -dumpversion 2>/dev/null | head -n1)
recipe="emcc $emcc_version
replacing $replacing
sdl2 not picking ${sdl2_unpicked[*]}, nor from ${sdl2_unblitted_sources[*]}
$(for l in "${libraries[@]}"; do echo "$l ${source_of[$l]} ${version_of[$l]}"; done)
${common_cmake[*]}
${sdl2_cmake[*]}
${freetype_cmake[*]}
${ttf_cmake[*]}
${mixer_cmake[*]}
${freetype_modules[*]}
${freetype_options_off[*]}
$opt_flags ${sqlite_defines[*]}"
flags_hash=$(printf '%s' "$recipe" | sha256sum | cut -c1-12)
key="emcc${emcc_version}-sdl${version_of[sdl2]}-ft${version_of[freetype]}-ttf${version_of[ttf]}"
key+="-mix${version_of[mixer]}-sqlite${version_of[sqlite]}-$flags_hash"

cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/glimra-web"
root="$cache_root/$key"
prefix="$root/prefix"
stamps="$root/stamps"
mkdir -p "$prefix" "$stamps" "$root/src" "$root/build"
printf '%s\n' "$recipe" >"$root/recipe.txt"

done_all=1
for l in "${libraries[@]}" headers; do [ -f "$stamps/$l" ] || done_all=0; done
if [ "$done_all" = 1 ]; then
  say "every library is built in $root"
  echo "$root"
  exit 0
fi

# ---- the sources ----

apt_dir="$cache_root/apt"
apt_opts=()
# A deb-src list of every Debian suite the machine installs from: the entries whose suite is this release's
# (bookworm, bookworm-updates, bookworm-security...), with the same archive address and signing key.
write_source_list() {
  local codename list="$apt_dir/sources.list"
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [ -n "$codename" ] || die "cannot tell the Debian release from /etc/os-release"
  : >"$list.new"
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    # One-line form: deb [options] URI SUITE COMPONENT...
    awk -v cn="$codename" '$1 == "deb" {
        i = 2; opts = ""
        if ($2 ~ /^\[/) { while ($i !~ /\]$/) { opts = opts " " $i; i++ } opts = opts " " $i; i++ }
        suite = $(i + 1)
        if (suite != cn && index(suite, cn "-") != 1) next
        line = "deb-src" opts
        for (j = i; j <= NF; j++) line = line " " $j
        print line
      }' "$f" >>"$list.new"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # deb822 form: stanzas of Types, URIs, Suites, Components, Signed-By (comments and Enabled: no skipped).
    awk -v cn="$codename" '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && enabled != "no" && uris != "") {
          n = split(suites, s, " ")
          m = split(uris, u, " ")
          for (a = 1; a <= m; a++) for (b = 1; b <= n; b++) {
            if (s[b] != cn && index(s[b], cn "-") != 1) continue
            opt = signed != "" ? " [signed-by=" signed "]" : ""
            print "deb-src" opt " " u[a] " " s[b] " " comps
          }
        }
        types = uris = suites = comps = signed = enabled = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      {
        field = tolower($1); sub(/:$/, "", field); $1 = ""; sub(/^ +/, "")
        if (field == "types") types = $0
        else if (field == "uris") uris = $0
        else if (field == "suites") suites = $0
        else if (field == "components") comps = $0
        else if (field == "signed-by") signed = $0
        else if (field == "enabled") enabled = tolower($0)
      }
      END { flush() }' "$f" >>"$list.new"
  done
  [ -s "$list.new" ] || die "no Debian $codename entry in /etc/apt/sources.list(.d) to take sources from"
  sort -u "$list.new" >"$list.tmp" && rm -f "$list.new"
  # Lists are fetched again only when the entries changed or are more than a day old.
  if ! cmp -s "$list.tmp" "$list" 2>/dev/null; then
    mv "$list.tmp" "$list"
    rm -f "$apt_dir/updated"
  else
    rm -f "$list.tmp"
  fi
}

prepare_apt() {
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  apt_opts=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o "Dir::Etc::sourceparts=-"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Get::List-Cleanup=0")
  # apt hands downloads to its own unprivileged user, who cannot enter a home folder's cache: as root, download
  # as root.
  if [ "$(id -u)" -eq 0 ]; then apt_opts+=(-o "APT::Sandbox::User=root"); fi
  write_source_list
  if [ -z "$(find "$apt_dir/updated" -mmin -1440 2>/dev/null)" ]; then
    say "fetching the source lists of $(wc -l <"$apt_dir/sources.list") suites"
    apt-get "${apt_opts[@]}" -q update >&2 || die "apt-get update of the source lists failed"
    touch "$apt_dir/updated"
  fi
}

# Unpacks library $1's Debian source into $root/src/$1 (once); checks its upstream version.
fetch_source() {
  local lib=$1 pkg=${source_of[$1]} want=${version_of[$1]}
  local dest="$root/src/$lib"
  [ -f "$dest/.unpacked" ] && return 0
  # The same source unpacked for another set of flags is copied rather than downloaded again.
  local other
  for other in "$cache_root"/*/src/"$lib"; do
    [ -f "$other/.unpacked" ] && [ "$other" != "$dest" ] || continue
    local had=${version_of[$lib]}
    grep -q -- ":\?${had//./\.}[+~-]" "$other/.debian-version" 2>/dev/null || continue
    say "copying the source of $pkg from $other"
    rm -rf "$dest"
    cp -a "$other" "$dest.copy" && mv "$dest.copy" "$dest" && return 0
  done
  [ ${#apt_opts[@]} -gt 0 ] || prepare_apt
  local dl="$root/src/download-$lib"
  rm -rf "$dl" "$dest"
  mkdir -p "$dl"
  say "downloading the source of $pkg"
  (cd "$dl" && apt-get "${apt_opts[@]}" -q source --download-only "$pkg" >&2) || die "cannot download $pkg"
  local dsc
  dsc=$(ls "$dl"/*.dsc | head -n1)
  local version
  version=$(sed -n 's/^Version: *//p' "$dsc" | head -n1)
  # 2:2.26.5+dfsg-1 -> 2.26.5
  local upstream=${version#*:}
  upstream=${upstream%-*}
  upstream=${upstream%%[+~]*}
  [ "$upstream" = "$want" ] || die "$pkg is $version in the archive, not $want: update the versions in $0"
  # dpkg-source checks the size and checksums of every file against the .dsc; a mismatch fails here. (Without
  # the maintainers' keyring it cannot check the .dsc's own signature: the archive's signed index vouches for it.)
  say "unpacking $pkg: dpkg-source's 'gpgv: Can't check signature' and 'cannot verify inline signature' warnings are" \
    "expected (no maintainers' keyring here); every file is still checked against the .dsc, which the signed index vouches for"
  (cd "$dl" && dpkg-source -x "$(basename "$dsc")" "$dest" >&2) ||
    die "the source of $pkg does not unpack or does not match its .dsc"
  echo "$version" >"$dest/.debian-version"
  touch "$dest/.unpacked"
}

cmake_lib() {
  local lib=$1 src=$2
  shift 2
  local build="$root/build/$lib"
  rm -rf "$build"
  say "building $lib ($(cat "$root/src/$lib/.debian-version")); a few minutes on two cores, its log in $build.log"
  emcmake cmake -S "$src" -B "$build" "${common_cmake[@]}" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" "$@" >"$build.log" 2>&1 ||
    die "configuring $lib failed: see $build.log"
  { cmake --build "$build" -j "$jobs" && cmake --install "$build"; } >>"$build.log" 2>&1 ||
    die "building $lib failed: see $build.log"
}

build_sdl2() {
  local pick file blitter picks
  for pick in "${sdl2_unpicked[@]}"; do
    file="$root/src/sdl2/src/${pick%%:*}" blitter=${pick#*:}
    picks="((blitfun|func) = |return |^ +0, )$blitter(;|,)|return $blitter\(.*\);"
    grep -qE "$picks|off for the game: $blitter \*/" "$file" || die "SDL's $file does not pick $blitter"
    sed -i -E -e "s#((blitfun|func) = |return )$blitter;#\1NULL; /* off for the game: $blitter */#" \
      -e "s#^( +0, )$blitter,#\1NULL /* off for the game: $blitter */,#" \
      -e "s#return $blitter\(.*\);#break; /* off for the game: $blitter */#" "$file"
    ! grep -qE "$picks" "$file" || die "SDL's $file still picks $blitter"
  done
  local generated="$root/src/sdl2/src/video/SDL_blit_auto.c" format
  for format in "${sdl2_unblitted_sources[@]}"; do
    sed -i -E "/^ +\{ SDL_PIXELFORMAT_$format, /d" "$generated"
  done
  grep -qE "^ +\{ SDL_PIXELFORMAT_ARGB8888, " "$generated" || die "SDL's $generated has no table of blitters"
  cmake_lib sdl2 "$root/src/sdl2" "${sdl2_cmake[@]}"
  replace_parts SDL2
}

# Replaces in library $1 (lib$1.a) the files replaced_parts names for it.
replace_parts() {
  local name=$1 lib="$prefix/lib/lib$1.a" part stub object member members
  [ -f "$lib" ] || die "$lib is missing"
  for part in "${replaced_parts[@]}"; do
    [ "${part%%:*}" = "$name" ] || continue
    stub=$(cut -d: -f2 <<<"$part")
    read -r -a members <<<"$(cut -d: -f3 <<<"$part")"
    for member in "${members[@]}"; do
      emar t "$lib" | grep -xF "$member" >/dev/null || die "$lib has no $member to replace"
    done
    object="$root/build/${stub%.c}.o"
    emcc $opt_flags -DNDEBUG -Wall -Wextra -Werror -I"$prefix/include/SDL2" -c "$tools_dir/$stub" -o "$object" ||
      die "cannot compile $tools_dir/$stub"
    emar d "$lib" "${members[@]}" && emar rs "$lib" "$object" || die "cannot replace ${members[*]} in $lib"
    say "$lib: ${members[*]} replaced by $stub"
  done
}
build_freetype() {
  local list="$root/src/freetype/include/freetype/config/ftmodule.h" m
  [ -f "$list" ] || die "the source of freetype has no $list"
  {
    echo "/* The modules of the game's web build (tools/web_deps.sh). */"
    for m in "${freetype_modules[@]}"; do echo "FT_USE_MODULE( ${m#*:}, ${m%%:*} )"; done
    echo "/* EOF */"
  } >"$list"
  local options="$root/src/freetype/include/freetype/config/ftoption.h" o
  for o in "${freetype_options_off[@]}"; do
    grep -q "^#define $o\b\|off for the game: $o \*/" "$options" || die "freetype's $options has no option $o"
    sed -i "s|^#define $o\b.*|/* off for the game: $o */|" "$options"
  done
  cmake_lib freetype "$root/src/freetype" "${freetype_cmake[@]}"
}
build_ttf() { cmake_lib ttf "$root/src/ttf" "${ttf_cmake[@]}"; }
build_mixer() {
  [ -f "$root/src/mixer/src/codecs/stb_vorbis/stb_vorbis.h" ] || die "the mixer's source lacks its stb_vorbis copy"
  cmake_lib mixer "$root/src/mixer" "${mixer_cmake[@]}"
  replace_parts SDL2_mixer
}

# SQLite's tree makes its one-file amalgamation with a native build (tclsh), which emcc then compiles.
build_sqlite() {
  local src="$root/src/sqlite" build="$root/build/sqlite"
  command -v tclsh >/dev/null || die "tclsh is missing (tools/setup.sh installs tcl)"
  rm -rf "$build"
  mkdir -p "$build"
  say "building sqlite ($(cat "$src/.debian-version"))"
  {
    (cd "$build" && "$src/configure" --disable-tcl --disable-readline --disable-load-extension &&
      make -j "$jobs" OPT_FEATURE_FLAGS="${sqlite_defines[*]}" sqlite3.c sqlite3.h) &&
      emcc $opt_flags "${sqlite_defines[@]}" -c "$build/sqlite3.c" -o "$build/sqlite3.o" &&
      emar rcs "$build/libsqlite3.a" "$build/sqlite3.o"
  } >"$build.log" 2>&1 || die "building sqlite failed: see $build.log"
  mkdir -p "$prefix/include" "$prefix/lib"
  cp "$build/sqlite3.h" "$src/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null || cp "$build/sqlite3.h" "$prefix/include/"
  cp "$build/libsqlite3.a" "$prefix/lib/"
}

# The header-only libraries come from the host's -dev packages: one link per library, so that the web build sees
# those folders of /usr/include and no other header of the host.
make_headers() {
  local dir="$root/headers"
  rm -rf "$dir"
  mkdir -p "$dir"
  local d
  for d in nlohmann fmt spdlog CLI; do
    [ -d "/usr/include/$d" ] || die "/usr/include/$d is missing (tools/setup.sh installs its -dev package)"
    ln -s "/usr/include/$d" "$dir/$d"
  done
}

start=$SECONDS
for lib in "${libraries[@]}"; do
  [ -f "$stamps/$lib" ] && continue
  fetch_source "$lib"
  "build_$lib"
  cat "$root/src/$lib/.debian-version" >"$stamps/$lib"
done
if [ ! -f "$stamps/headers" ]; then
  make_headers
  touch "$stamps/headers"
fi
say "built in $((SECONDS - start)) s: $root"
echo "$root"
