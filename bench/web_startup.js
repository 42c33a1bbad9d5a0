#!/usr/bin/env node
// Start-up of the web version: from navigation to the game's first frame on the canvas (Module.glimraFirstPresent,
// set to performance.now(), whose zero is the navigation's start), in headless Chromium on a phone profile,
// against a bare SDL2 page that only clears and presents (web/bench/bare.html with build/web/bench/bare.js).
// The two are loaded interleaved, each in a fresh browser context (a first visit: nothing cached), N times, and
// a second time in the same context (a return visit: the browser's and the service worker's caches warm).
// Prints the medians and the ratio; bound: the game's first visit at most 1.5 x the bare page's. Exits 1 past it.
//
//   bench/web_startup.js [--runs 9] [--dir build/web]
//
// Uses the browser tests' driver: run `npm ci` in tests/web first (tests/web/run.sh does).
'use strict';

const path = require('node:path');
const h = require(path.join(__dirname, '..', 'tests', 'web', 'helpers.js'));

const kBound = 1.5;

function option(name, fallback) {
  const i = process.argv.indexOf('--' + name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

// Milliseconds from the navigation's start to the first present of the page at `url`.
async function firstPresent(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.Module && window.Module.glimraFirstPresent, null,
                             {timeout: 60000, polling: 20});
  return page.evaluate(() => ({first: Module.glimraFirstPresent, main: Module.glimraRuntimeReady}));
}

async function main() {
  const runs = Number(option('runs', '9'));
  const dir = path.resolve(option('dir', path.join(h.repo, 'build', 'web')));
  const server = await h.startServer(dir);
  const browser = await h.launchBrowser();
  const pages = {bare: server.url + 'bench/bare.html', game: server.url + 'test.html'};
  const times = {bare: {first: [], again: []}, game: {first: [], again: []}};
  const mainToPresent = [];  // the game's first visits: from main's start to the first present
  const record = (name, visit, mark) => {
    times[name][visit].push(mark.first);
    if (name === 'game' && visit === 'first' && mark.main) mainToPresent.push(mark.first - mark.main);
  };
  try {
    for (let run = 0; run < runs; ++run) {
      for (const name of ['bare', 'game']) {
        const context = await browser.newContext(h.phone());
        try {
          const page = await context.newPage();
          record(name, 'first', await firstPresent(page, pages[name]));
          if (name === 'game') {
            // The return visit is served by the service worker once it has cached the files.
            await h.waitFor('the service worker', () => page.evaluate(async () => {
              const r = await navigator.serviceWorker.getRegistration();
              return Boolean(r && r.active);
            }), {timeout: 30000});
          }
          await page.close();  // lets go of the data lock before the return visit
          record(name, 'again', await firstPresent(await context.newPage(), pages[name]));
        } finally {
          await context.close();
        }
      }
    }
  } finally {
    await browser.close();
    await server.stop();
  }
  const m = (name, visit) => median(times[name][visit]);
  console.log(`web start-up to the first present, median of ${runs} runs (ms; phone profile, headless Chromium):`);
  console.log(`  first visit:  bare SDL2 page ${m('bare', 'first').toFixed(1)}, game ${m('game', 'first').toFixed(1)}` +
              ` (${(m('game', 'first') / m('bare', 'first')).toFixed(2)} x)`);
  console.log(`  return visit: bare SDL2 page ${m('bare', 'again').toFixed(1)}, game ${m('game', 'again').toFixed(1)}` +
              ` (${(m('game', 'again') / m('bare', 'again')).toFixed(2)} x)`);
  if (mainToPresent.length) {
    console.log(`  of the game's first visit, from main's start to the first present: ${median(mainToPresent).toFixed(1)}`);
  }
  const ratio = m('game', 'first') / m('bare', 'first');
  if (ratio > kBound) {
    console.error(`web_startup: the game's first visit takes ${ratio.toFixed(2)} x the bare page's; bound ${kBound} x`);
    process.exitCode = 1;
  }
}

main().catch((error) => {
  console.error('web_startup:', error);
  process.exitCode = 2;
});
