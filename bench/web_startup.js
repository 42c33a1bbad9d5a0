#!/usr/bin/env node
// Start-up of the web version: from navigation to the game's first frame on the canvas (Module.glimraFirstPresent,
// set to performance.now(), whose zero is the navigation's start), in headless Chromium on a phone profile,
// against a bare SDL2 page that only clears and presents (web/bench/bare.html with build/web/bench/bare.js).
// The two are loaded interleaved, each in a fresh browser context (a first visit: nothing cached), N times, and
// a second time in the same context (a return visit: the browser's and the service worker's caches warm).
// Prints the medians and the ratio; bound: the game's first visit at most 1.3 x the bare page's. Exits 1 past it.
//
//   bench/web_startup.js [--runs 9] [--dir build/web] [--against OTHER_BUILD_DIR]
//
// --against measures a second build of the game in the same runs, interleaved with the first: on a machine shared
// with other work, the only fair way to compare two builds. The stage marks (Module.glimraStages: the page's and the
// game's own, on the page's clock) show where a first visit's time goes.
// Uses the browser tests' driver: run `npm ci` in tests/web first (tests/web/run.sh does).
'use strict';

const path = require('node:path');
const {browserHelpers, option, median} = require('./web_bench_support.js');
const h = browserHelpers('web_startup');

const kBound = 1.3;

// Milliseconds from the navigation's start to the first present of the page at `url`.
async function firstPresent(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.Module && window.Module.glimraFirstPresent, null,
                             {timeout: 60000, polling: 20});
  return page.evaluate(() => ({first: Module.glimraFirstPresent, main: Module.glimraRuntimeReady,
                                stages: Module.glimraStages || {}}));
}

async function main() {
  const runs = Number(option('runs', '9'));
  const dir = path.resolve(option('dir', path.join(h.repo, 'build', 'web')));
  const against = option('against', null);
  const servers = [await h.startServer(dir)];
  if (against) servers.push(await h.startServer(path.resolve(against)));
  const browser = await h.launchBrowser();
  // The pages measured, one after the other in every run: the bare page, the game, the other build of the game.
  const pages = {bare: servers[0].url + 'bench/bare.html', game: servers[0].url + 'test.html'};
  if (against) pages.against = servers[1].url + 'test.html';
  const times = {};
  const mainToPresent = {};  // the game's first visits: from main's start to the first present
  const stages = {};  // the game's first visits: each stage's mark, ms from the navigation's start
  for (const name of Object.keys(pages)) {
    times[name] = {first: [], again: []};
    mainToPresent[name] = [];
    stages[name] = {};
  }
  const record = (name, visit, mark) => {
    times[name][visit].push(mark.first);
    if (name === 'bare' || visit !== 'first') return;
    if (mark.main) mainToPresent[name].push(mark.first - mark.main);
    for (const [stage, at] of Object.entries(Object.assign({}, mark.stages, {present: mark.first})))
      (stages[name][stage] ||= []).push(at);
  };
  try {
    for (let run = 0; run < runs; ++run) {
      for (const name of Object.keys(pages)) {
        const context = await browser.newContext(h.phone());
        try {
          const page = await context.newPage();
          record(name, 'first', await firstPresent(page, pages[name]));
          if (name !== 'bare') {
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
    for (const server of servers) await server.stop();
  }
  const m = (name, visit) => median(times[name][visit]);
  const label = {game: against ? `game (${dir})` : 'game', against: `game (${path.resolve(against || '')})`};
  console.log(`web start-up to the first present, median of ${runs} runs (ms; phone profile, headless Chromium):`);
  for (const name of Object.keys(pages).filter((n) => n !== 'bare')) {
    if (against) console.log(`  ${label[name]}:`);
    console.log(`  first visit:  bare SDL2 page ${m('bare', 'first').toFixed(1)}, game ${m(name, 'first').toFixed(1)}` +
                ` (${(m(name, 'first') / m('bare', 'first')).toFixed(2)} x)`);
    console.log(`  return visit: bare SDL2 page ${m('bare', 'again').toFixed(1)}, game ${m(name, 'again').toFixed(1)}` +
                ` (${(m(name, 'again') / m('bare', 'again')).toFixed(2)} x)`);
    if (mainToPresent[name].length) {
      console.log(`  of the game's first visit, from main's start to the first present: ` +
                  median(mainToPresent[name]).toFixed(1));
    }
    const order = Object.entries(stages[name]).map(([stage, at]) => [stage, median(at)]).sort((a, b) => a[1] - b[1]);
    if (order.length) {
      console.log('  the first visit by stage (median ms from the navigation\'s start; ms since the stage before):');
      let before = 0;
      for (const [stage, at] of order) {
        console.log(`    ${stage.padEnd(10)} ${at.toFixed(1).padStart(7)} ${(at - before).toFixed(1).padStart(7)}`);
        before = at;
      }
    }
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
