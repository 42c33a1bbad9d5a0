#!/usr/bin/env bash
# Bytes a player downloads for the web version: each file raw and gzipped at -9 (what a server compressing them
# would send), and the total. Bound: the gzipped total at most 1 MB (1,000,000 bytes); exits 1 past it.
#   bench/web_size.sh [build/web]
set -euo pipefail
dir="${1:-$(dirname "$0")/../build/web}"
limit=1000000
# Every file the page loads on a first visit (web/index.html) and its service worker keeps (web/sw.js).
files=(glimra.wasm glimra.data glimra.js index.html glimra-page.js glimra-page.css glimra-access.js sw.js
       manifest.webmanifest icons/icon-192.png icons/icon-512.png)
total_raw=0
total_gz=0
printf '%-24s %12s %12s\n' file raw gzip-9
for f in "${files[@]}"; do
  path="$dir/$f"
  if [ ! -f "$path" ]; then
    echo "web_size: $path is missing (build with tools/web.sh)" >&2
    exit 2
  fi
  raw=$(stat -c %s "$path")
  gz=$(gzip -9 -c "$path" | wc -c)
  total_raw=$((total_raw + raw))
  total_gz=$((total_gz + gz))
  printf '%-24s %12d %12d\n' "$f" "$raw" "$gz"
done
printf '%-24s %12d %12d\n' total "$total_raw" "$total_gz"
if [ "$total_gz" -gt "$limit" ]; then
  echo "web_size: the gzipped total $total_gz is over the bound of $limit bytes" >&2
  exit 1
fi
echo "web_size: within the bound of $limit bytes gzipped"
