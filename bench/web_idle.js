#!/usr/bin/env node
'use strict';
// CPU of the whole browser while the game rests on a screen, against the bare SDL2 page (bench/bare.html: a bare
// SDL2 program that clears and presents every animation frame) in the same run.
//
// Each page is opened in a browser of its own (Debian's headless Chromium on a phone profile, driven by the browser
// tests' pinned driver), left --settle seconds (5) after its first present, and then the CPU of every one of the
// browser's processes (user + system, all threads, from the scheduler's counts in /proc) is summed over --seconds
// (10) before the browser is closed. The pages are loaded interleaved, --runs times (3); the medians and their
// ratios to the bare page are printed. The screens: the still daily board and the main menu, whose background
// moves. Bounds: the still board at most 0.05 x the bare page, the menu at most 0.1 x; it exits 1 when one is
// missed.
//
// Usage: bench/web_idle.js [--runs 3] [--seconds 10] [--settle 5] [--dir build/web]

const fs = require('node:fs');
const path = require('node:path');
const {browserHelpers, option, median} = require('./web_bench_support.js');
const h = browserHelpers('web_idle');

const today = '2025-03-14';
const flags = {today, seed: '1', consent: 'not-applies'};
const screens = {
  board: {what: 'the still daily board', flags: {...flags, scene: 'DailyGame', word: 'crane', length: '5'}, bound: 0.05},
  menu: {what: 'the main menu', flags: {...flags, scene: 'MainMenu'}, bound: 0.1},
};

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The processes below this one, by pid: {pid: command line}.
function descendants() {
  const parent = {};
  const command = {};
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      parent[entry] = stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1];
      command[entry] = fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8');
    } catch {
      // a process that ended just now
    }
  }
  const mine = {};
  for (const pid of Object.keys(parent)) {
    for (let p = pid, hops = 0; p && p !== '0' && p !== '1' && hops < 64; p = parent[p], ++hops) {
      if (p === String(process.pid)) {
        if (pid !== String(process.pid)) mine[pid] = command[pid];
        break;
      }
    }
  }
  return mine;
}

// CPU seconds every live thread of the browser's processes has run, to the nanosecond, by pid.
function browserCpu() {
  const cpu = {};
  for (const [pid, cmdline] of Object.entries(descendants())) {
    if (!/chrom/i.test(cmdline.split('\0')[0])) continue;  // the browser's, not the page server's
    let total = 0;
    try {
      for (const tid of fs.readdirSync(`/proc/${pid}/task`)) {
        try {
          total += Number(fs.readFileSync(`/proc/${pid}/task/${tid}/schedstat`, 'utf8').split(' ')[0]);
        } catch {
          // a thread that ended just now
        }
      }
    } catch {
      continue;
    }
    cpu[pid] = total / 1e9;
  }
  return cpu;
}

// The browser's CPU seconds between two readings: a process that started in between counts in full.
function spent(before, after) {
  let total = 0;
  for (const [pid, seconds] of Object.entries(after)) total += seconds - (before[pid] || 0);
  return total;
}

async function atRest(url, settle, seconds) {
  const browser = await h.launchBrowser();
  try {
    const context = await browser.newContext(h.phone());
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.Module && window.Module.glimraFirstPresent, null,
                               {timeout: 60000, polling: 100});
    await sleep(settle * 1000);
    const before = browserCpu();
    await sleep(seconds * 1000);
    return spent(before, browserCpu()) / seconds;
  } finally {
    await browser.close();
  }
}

async function main() {
  const runs = Number(option('runs', '3'));
  const seconds = Number(option('seconds', '10'));
  const settle = Number(option('settle', '5'));
  const dir = path.resolve(option('dir', path.join(h.repo, 'build', 'web')));
  const server = await h.startServer(dir);
  const pages = {bare: server.url + 'bench/bare.html'};
  for (const [name, screen] of Object.entries(screens)) pages[name] = h.testPage(screen.flags, server.url);
  const cpu = {};
  for (const name of Object.keys(pages)) cpu[name] = [];
  try {
    for (let run = 0; run < runs; ++run) {
      const line = [];
      for (const [name, url] of Object.entries(pages)) {
        cpu[name].push(await atRest(url, settle, seconds));
        line.push(`${name} ${cpu[name][run].toFixed(4)}`);
      }
      console.log(`run ${run + 1} (CPU s/s): ${line.join(', ')}`);
    }
  } finally {
    await server.stop();
  }
  const bare = median(cpu.bare);
  console.log(`the whole browser's CPU at rest (headless Chromium, phone profile), median of ${runs}, ` +
              `${seconds} s after ${settle} s to settle:`);
  console.log(`  ${'page'.padEnd(26)} ${'CPU s/s'.padStart(8)} ${'x bare'.padStart(7)} ${'bound'.padStart(6)}`);
  console.log(`  ${'bare SDL2 page'.padEnd(26)} ${bare.toFixed(4).padStart(8)} ${'1.000'.padStart(7)}`);
  let missed = false;
  for (const [name, screen] of Object.entries(screens)) {
    const ratio = median(cpu[name]) / bare;
    const over = ratio > screen.bound;
    missed ||= over;
    console.log(`  ${screen.what.padEnd(26)} ${median(cpu[name]).toFixed(4).padStart(8)} ` +
                `${ratio.toFixed(3).padStart(7)} ${screen.bound.toFixed(2).padStart(6)}${over ? '  OVER' : ''}`);
  }
  if (missed) {
    console.error('web_idle: bounds NOT met');
    process.exitCode = 1;
  }
}

main().catch((error) => {
  console.error('web_idle:', error);
  process.exitCode = 2;
});
