#!/usr/bin/env bash
# The mobile audit of the players' page (index.html), as a phone on a slow network sees it: Lighthouse (pinned in
# bench/lighthouse/package-lock.json) with its default mobile profile and throttling (simulated: a slow 4G network
# and a processor 4 x slower), in Debian's headless Chromium, against build/web served gzip-compressed on loopback
# by tools/serve_web.py --gzip, as a static host compressing its files serves it. Each run is a first visit.
# Prints each run's scores and timings and their medians: performance, accessibility, best practices, the first
# and the largest contentful paint, the total blocking time, the speed index, the layout shift, the time to
# interactive and the bytes transferred. Bounds: the median performance at least 0.9 and the median largest
# contentful paint at most 2.5 s; exits 1 when one is missed.
#
#   bench/lighthouse.sh [--runs 3] [--dir build/web] [--keep DIR]
#
# --keep DIR keeps each run's full report (JSON) in DIR. Installs the pinned Lighthouse (npm ci) on first use; it
# never downloads a browser.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
runs=3
dir="$repo/build/web"
keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --dir) dir=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    *) echo "usage: bench/lighthouse.sh [--runs N] [--dir DIR] [--keep DIR]" >&2; exit 2 ;;
  esac
done

say() { echo "lighthouse: $*" >&2; }
[ -f "$dir/index.html" ] && [ -f "$dir/glimra.wasm" ] || { say "$dir has no web build (tools/web.sh makes it)"; exit 2; }
chrome=$(command -v chromium || command -v chromium-browser || true)
[ -n "$chrome" ] || { say "chromium is missing (tools/setup.sh installs it)"; exit 2; }
tool="$here/lighthouse"
if [ ! -x "$tool/node_modules/.bin/lighthouse" ]; then
  say "installing the pinned Lighthouse"
  (cd "$tool" && npm ci --no-audit --no-fund --silent) >&2
fi

work=$(mktemp -d)
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

python3 "$repo/tools/serve_web.py" --port 0 --dir "$dir" --gzip --quiet >"$work/address" &
server=$!
for _ in $(seq 100); do
  [ -s "$work/address" ] && break
  sleep 0.1
done
url=$(head -n1 "$work/address")
[ -n "$url" ] || { say "the server did not start"; exit 2; }

flags="--headless=new --disable-gpu --disable-dev-shm-usage --no-first-run --no-default-browser-check"
# Chromium refuses to run as root inside its sandbox.
if [ "$(id -u)" -eq 0 ]; then flags+=" --no-sandbox"; fi

for run in $(seq "$runs"); do
  # A fresh profile each run: a first visit, with no cache and no service worker.
  CHROME_PATH="$chrome" "$tool/node_modules/.bin/lighthouse" "$url" --quiet --output=json \
    --output-path="$work/run-$run.json" --only-categories=performance,accessibility,best-practices \
    --chrome-flags="$flags --user-data-dir=$work/profile-$run" >&2 ||
    { say "run $run failed"; exit 2; }
  if [ -n "$keep" ]; then mkdir -p "$keep" && cp "$work/run-$run.json" "$keep/"; fi
done

node - "$work" "$runs" <<'JS'
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const [work, runs] = [process.argv[2], Number(process.argv[3])];
// A figure Lighthouse could not measure (no largest contentful paint, say) is null, and so is any median of it.
const median = (values) => {
  if (values.some((v) => v === null || v === undefined || Number.isNaN(v))) return null;
  const s = [...values].sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};
const value = (audit) => (audit && typeof audit.numericValue === 'number' ? audit.numericValue : null);
const seconds = (audit) => (value(audit) === null ? null : value(audit) / 1000);
const columns = [
  ['performance', (r) => r.categories.performance.score, (v) => v.toFixed(2)],
  ['accessibility', (r) => r.categories.accessibility.score, (v) => v.toFixed(2)],
  ['best practices', (r) => r.categories['best-practices'].score, (v) => v.toFixed(2)],
  ['FCP s', (r) => seconds(r.audits['first-contentful-paint']), (v) => v.toFixed(2)],
  ['LCP s', (r) => seconds(r.audits['largest-contentful-paint']), (v) => v.toFixed(2)],
  ['TBT ms', (r) => value(r.audits['total-blocking-time']), (v) => v.toFixed(0)],
  ['SI s', (r) => seconds(r.audits['speed-index']), (v) => v.toFixed(2)],
  ['CLS', (r) => value(r.audits['cumulative-layout-shift']), (v) => v.toFixed(3)],
  ['TTI s', (r) => seconds(r.audits.interactive), (v) => v.toFixed(2)],
  ['bytes', (r) => value(r.audits['total-byte-weight']), (v) => v.toFixed(0)],
];
const reports = [];
for (let i = 1; i <= runs; ++i) reports.push(JSON.parse(fs.readFileSync(path.join(work, `run-${i}.json`))));
const width = 15;
const shown = (show, v) => (v === null || v === undefined ? 'n/a' : show(v));
const line = (label, cells) => console.log(label.padEnd(10) + cells.map((c) => String(c).padStart(width)).join(''));
console.log(`Lighthouse ${reports[0].lighthouseVersion}, ${reports[0].configSettings.formFactor}, ` +
            `${reports[0].configSettings.throttlingMethod} throttling, ${reports[0].environment.hostUserAgent}`);
line('', columns.map((c) => c[0]));
reports.forEach((r, i) => line(`run ${i + 1}`, columns.map(([, get, show]) => shown(show, get(r)))));
const medians = columns.map(([, get]) => median(reports.map(get)));
line('median', columns.map(([, , show], i) => shown(show, medians[i])));
const [performance, lcp] = [medians[0], medians[4]];
const missed = [];
if (performance === null || performance < 0.9) missed.push(`performance ${shown((v) => v.toFixed(2), performance)} is under 0.9`);
if (lcp === null || lcp > 2.5) missed.push(`the largest contentful paint ${shown((v) => v.toFixed(2) + ' s', lcp)} is over 2.5 s`);
if (missed.length) {
  console.error('lighthouse: ' + missed.join('; '));
  process.exit(1);
}
console.log('lighthouse: performance at least 0.9 and the largest contentful paint at most 2.5 s');
JS
