#!/usr/bin/env bash
# The layering check's second half: an include is written from the source root, and one whose path climbs (a `..`
# step, "../core/x.h" or "core/../../x.h") is refused, since it would reach past a library's include root.
#   tools/check_includes.sh [--skip FOLDER]... PATH...
# Reads every C and C++ file (*.c, *.cc, *.cpp, *.h, *.hpp, *.inc) under each folder PATH, and each file PATH
# whatever its name. Prints each climbing include as FILE:LINE: TEXT and exits 1 when there is one, 0 otherwise;
# 2 on a wrong call. A skipped folder is passed over (the check's own fixture of refused includes).
set -euo pipefail

usage() {
  echo "usage: tools/check_includes.sh [--skip FOLDER]... PATH..." >&2
  exit 2
}

skips=()
paths=()
while [ $# -gt 0 ]; do
  case "$1" in
    --skip)
      [ $# -ge 2 ] || usage
      skips+=("${2%/}")
      shift 2
      ;;
    -*) usage ;;
    *)
      paths+=("$1")
      shift
      ;;
  esac
done
[ ${#paths[@]} -gt 0 ] || usage

# A preprocessor include line whose quoted or angled path has a `..` step: at its start, or after a slash, and
# followed by a slash or the path's end.
climbs='^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]*/)?\.\.(/|[">])'

files=()
for path in "${paths[@]}"; do
  if [ -d "$path" ]; then
    # Packages a tool installs (the benchmarks' and the browser tests' node_modules) are not the project's code.
    prune=(-name node_modules -prune -o)
    for skip in "${skips[@]+"${skips[@]}"}"; do
      prune+=(-path "$skip" -prune -o)
    done
    while IFS= read -r -d '' file; do
      files+=("$file")
    done < <(find "${path%/}" "${prune[@]+"${prune[@]}"}" -type f \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' \
      -o -name '*.h' -o -name '*.hpp' -o -name '*.inc' \) -print0 | sort -z)
  elif [ -f "$path" ]; then
    files+=("$path")
  else
    echo "tools/check_includes.sh: no such file or folder: $path" >&2
    exit 2
  fi
done

[ ${#files[@]} -gt 0 ] || exit 0
# grep exits 0 when it found one, 1 when the files are clean and 2 when it could not read one.
status=0
grep -nHE "$climbs" "${files[@]}" || status=$?
case $status in
  0)
    echo "an include climbs out of its folder (\"../\"): write it from the source root" >&2
    exit 1
    ;;
  1) exit 0 ;;
  *) exit 2 ;;
esac
