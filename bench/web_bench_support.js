// What the browser benchmarks share: the browser tests' helpers (their pinned driver), the command line's options
// and the median of a run's figures.
'use strict';

const path = require('node:path');
const fs = require('node:fs');

// The browser tests' helpers, once their driver is installed (`npm ci` in tests/web); without it, says so and
// exits 2 instead of a stack trace.
function browserHelpers(benchmark) {
  if (!fs.existsSync(path.join(__dirname, '..', 'tests', 'web', 'node_modules', 'playwright-core'))) {
    console.error(`${benchmark}: the browser driver is not installed: run \`npm ci\` in tests/web first ` +
                  '(tests/web/run.sh and tools/bench.sh do)');
    process.exit(2);
  }
  return require(path.join(__dirname, '..', 'tests', 'web', 'helpers.js'));
}

// The value given after `--name` on the command line, else `fallback`.
function option(name, fallback) {
  const i = process.argv.indexOf('--' + name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

module.exports = {browserHelpers, option, median};
