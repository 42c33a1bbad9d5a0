// The web build in Debian's Chromium on a phone: played by touch from the splash to a won day, its sounds, a reload
// in the middle of a day, a start without a network, the screen filled at two phone sizes, a second tab, how soon a
// guess is in IndexedDB, a saved attempt it cannot read, a still board at rest, and the back button. Run through
// tests/web/run.sh, which serves the build.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {test, before, after} = require('node:test');
const h = require('./helpers');

const today = '2025-03-14';
// Every run that shows a panel or a win has the simulated network fill every ad; the others too, so that the
// banner is on the screens as a player sees them.
const flags = {today, seed: '1', ads: 'always-fill', consent: 'not-applies'};
const answer = h.wordOfDay(today, 5);
// Two listed words that are not the day's.
const guesses = h.dayWords(5).slice(0, 10).filter((w) => w.length === 5 && w !== answer).slice(0, 2);
const kStart = {timeout: 60000};  // download, compile, the splash's 4.45 s: generous on a loaded machine

let browser;

before(async () => {
  browser = await h.launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
});

async function newPhone(width, height, scale) {
  const context = await browser.newContext(h.phone(width, height, scale));
  const page = await context.newPage();
  return {context, page, errors: h.watchErrors(page)};
}

async function shoot(page, name) {
  const file = path.join(h.shotDir(), name + '.png');
  await page.screenshot({path: file});
  return file;
}

/// The dumped tree's canvas size (the scene root's rect), in canvas units.
function canvasSize(state) {
  return state.objects[0].size;
}

/// Every control a tap reaches, with its rectangle on the canvas: [left, bottom, right, top].
function reachableControls(state) {
  const out = [];
  for (const {node, worldScale} of h.allNodes(state)) {
    if (!h.tappable(node)) continue;
    const halfW = (node.size[0] * Math.abs(worldScale[0])) / 2;
    const halfH = (node.size[1] * Math.abs(worldScale[1])) / 2;
    const [x, y] = node.worldCenter;
    out.push({path: node.path, rect: [x - halfW, y - halfH, x + halfW, y + halfH]});
  }
  return out;
}

/// Waits until the reachable controls stand still (two dumps a moment apart agree), so that no entrance
/// animation is caught half-way, and returns that dump.
async function settled(page, what) {
  let previous = '';
  return h.waitForDump(page, `${what} to settle`, (state) => {
    const now = JSON.stringify(reachableControls(state));
    const same = now === previous;
    previous = now;
    return same && now !== '[]';
  }, {timeout: 20000, interval: 150});
}

/// The calendar cell of day `day` of the shown month.
function dayCell(state, day) {
  for (const {node} of h.allNodes(state)) {
    if (!/^Day_\d+$/.test(node.name) || !node.activeInHierarchy) continue;
    const label = node.children.find((c) => c.name === 'Label');
    if (label && label.components.Text && label.components.Text.text === String(day)) return node;
  }
  return undefined;
}

/// Closes the full-screen ad a win brings up, once its countdown lets it be closed.
async function closeInterstitial(page) {
  await h.tapControl(page, 'AdCloseButton', {timeout: 20000});
  await h.waitForDump(page, 'the full-screen ad to close', (s) => !h.findNode(s, 'AdFullscreen'));
}

test('a day is played by touch from the splash through the menu and calendar to a win, and shows solved',
     {timeout: 240000}, async () => {
       assert.equal(answer.length, 5);
       const {context, page, errors} = await newPhone();
       try {
         await page.goto(h.testPage(flags));
         await h.waitForScene(page, 'Splash', kStart);
         await shoot(page, 'play-1-splash');
         await h.waitForScene(page, 'MainMenu', kStart);
         await settled(page, 'the menu');
         await shoot(page, 'play-2-menu');

         await h.tapControl(page, 'dailyWord');
         const calendar = await h.waitForDump(page, 'the calendar with today', (s) => s.scene === 'Calendar' &&
                                              h.tappable(dayCell(s, 14)));
         await h.tapNode(page, dayCell(calendar, 14));
         await h.tapControl(page, 'playButton');
         await h.waitForDump(page, 'the daily board', (s) => s.scene === 'DailyGame' && h.tappable(h.findNode(s, 'Key_Q')));
         await shoot(page, 'play-3-board');

         await h.tapWord(page, answer, 0);
         await h.waitForDump(page, 'the winning row', (s) => h.rowTiles(s, 0).every((t) => t.state === 'correctState'));
         await closeInterstitial(page);
         await h.waitForDump(page, 'the win panel', (s) => h.tappable(h.findNode(s, 'completeImage/backtodateselection')));
         await shoot(page, 'play-4-won');
         await h.tapControl(page, 'completeImage/backtodateselection');

         // A won day carries the tick on the calendar (its colour is the theme's).
         const mark = (s) => {
           const cell = s.scene === 'Calendar' && dayCell(s, 14);
           const m = cell && cell.children.find((c) => c.name === 'Mark');
           return m ? m.components.Text.text : undefined;
         };
         const solved = await h.waitForDump(page, 'the calendar showing the day solved', (s) => mark(s) === '\u2713');
         await shoot(page, 'play-5-calendar-solved');
         assert.equal(solved.prefs['progress_20250314_5'], 3, 'the day is stored as won');
         assert.equal(solved.prefs.TotalCoins, 150, '100 at first launch and 50 for the win');
         assert.deepEqual([...new Set(errors)], [], 'no script error on the way');
       } finally {
         await context.close();
       }
     });

test('the sounds play in the browser: the audio device opens and reads the music', {timeout: 180000}, async () => {
  const {context, page} = await newPhone();
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  try {
    await page.goto(h.testPage({...flags, ads: 'off', scene: 'DailyGame', word: answer, length: '5'}));
    await h.waitForDump(page, 'the daily board', (s) => h.tappable(h.findNode(s, 'Key_Q')), kStart);
    // The device opens once the player has touched the page, and in the same call starts the music asked for
    // before it.
    await h.tapControl(page, 'Key_Q');
    await h.waitForDump(page, 'the letter typed', (s) => h.rowTiles(s, 0)[0].letter === 'q');
    await h.waitFor('the audio device open', () => page.evaluate(() => Boolean(window.Module && window.Module.SDL2 &&
                                                                                window.Module.SDL2.audio)));
    const failures = lines.filter((line) => /cannot (load|play) the sound|no audio/.test(line));
    assert.deepEqual(failures, [], 'the music was read and plays');
  } finally {
    await context.close();
  }
});

test('a reload in the middle of a day brings the played rows back', {timeout: 180000}, async () => {
  assert.equal(guesses.length, 2);
  const {context, page} = await newPhone();
  try {
    const address = h.testPage({...flags, scene: 'DailyGame', word: answer, length: '5'});
    await page.goto(address);
    await h.waitForDump(page, 'the daily board', (s) => h.tappable(h.findNode(s, 'Key_Q')), kStart);
    await h.tapWord(page, guesses[0], 0);
    await h.waitForDump(page, 'the first row scored', (s) => h.rowScored(s, 0));
    await h.tapWord(page, guesses[1], 1);
    const before = await h.waitForDump(page, 'the second row scored', (s) => h.rowScored(s, 1));

    await page.reload();
    const after = await h.waitForDump(page, 'the board after the reload',
                                      (s) => s.scene === 'DailyGame' && h.rowScored(s, 1), kStart);
    await shoot(page, 'reload-rows-back');
    for (const row of [0, 1]) {
      assert.deepEqual(h.rowTiles(after, row), h.rowTiles(before, row), `row ${row} comes back as it was`);
    }
    assert.equal(h.rowTiles(after, 0).map((t) => t.letter).join(''), guesses[0]);
    assert.equal(h.rowTiles(after, 1).map((t) => t.letter).join(''), guesses[1]);
    assert.ok(h.rowTiles(after, 2).every((t) => t.letter === ''), 'the third row is still empty');
    assert.equal(after.prefs['progress_20250314_5'], 1, 'the day is unfinished');
  } finally {
    await context.close();
  }
});

test('after one visit the game starts with no network', {timeout: 180000}, async () => {
  // A server of its own, stopped half-way: no file can come from anywhere but the service worker's cache.
  const server = await h.startServer();
  const {context, page} = await newPhone();
  try {
    // An older build's cache, and another app's on the same site: the first goes when the worker activates.
    await context.addInitScript(() => {
      if (sessionStorage.getItem('seeded')) return;
      sessionStorage.setItem('seeded', '1');
      caches.open('glimra-older-build');
      caches.open('another-app');
    });
    await page.goto(h.testPage(flags, server.url));
    await h.waitForScene(page, 'Splash', kStart);
    const cache = await h.waitFor('the service worker with every file cached', () => page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      if (!registration || !registration.active) return undefined;
      const names = await caches.keys();
      const ours = names.filter((n) => n.startsWith('glimra-') && n !== 'glimra-older-build');
      if (ours.length !== 1 || names.includes('glimra-older-build')) return undefined;
      const files = (await (await caches.open(ours[0])).keys()).map((r) => new URL(r.url).pathname);
      return files.length >= 11 ? {name: ours[0], names, files} : undefined;
    }), {timeout: 30000});
    assert.match(cache.name, /^glimra-[^@]+$/, 'the cache carries the build\'s version');
    assert.ok(cache.names.includes('another-app'), 'caches of others are left alone');
    for (const file of ['/', '/index.html', '/test.html', '/glimra-page.js', '/glimra.js', '/glimra.wasm',
                        '/glimra.data', '/manifest.webmanifest', '/icons/icon-192.png', '/icons/icon-512.png']) {
      assert.ok(cache.files.includes(file), `${file} is cached`);
    }

    await server.stop();
    await context.setOffline(true);
    await page.reload();
    await h.waitForScene(page, 'Splash', kStart);
    await h.waitForScene(page, 'MainMenu', kStart);
    await shoot(page, 'offline-menu');
    const uncached = await page.evaluate(() => fetch('not-cached.txt').then(() => 'fetched', () => 'failed'));
    assert.equal(uncached, 'failed', 'the network really is gone');
  } finally {
    await context.close();
    await server.stop();
  }
});

test('the game fills phone screens with nothing cut off', {timeout: 300000}, async () => {
  const screens = [
    ['menu', {scene: 'MainMenu'}],
    ['calendar', {scene: 'Calendar'}],
    ['board', {scene: 'DailyGame', word: answer, length: '5'}],
  ];
  for (const [width, height, scale] of [[390, 844, 3], [412, 915, 2.625]]) {
    const {context, page} = await newPhone(width, height, scale);
    try {
      const check = async (name, state) => {
        const file = await shoot(page, `screen-${width}x${height}-${name}`);
        const image = h.decodePng(fs.readFileSync(file));
        assert.equal(image.width, Math.round(width * scale), `${name}: the screenshot is the whole screen`);
        const [cw, ch] = canvasSize(state);
        // A shown ad may be framed in black right at the edge (the banner stands on the bottom edge): its rows are
        // the ad's, not a bar's; the corner check below still holds the canvas to the viewport's edges.
        const adRows = ['AdBanner', 'AdMRec'].map((ad) => h.findNode(state, ad)).filter(Boolean).map((ad) => {
          const rowOf = (y) => ((ch - y) * image.height) / ch;
          const [, y] = ad.worldCenter;
          return [rowOf(y + ad.size[1] / 2), rowOf(y - ad.size[1] / 2)];
        });
        for (const y of [0, image.height - 1]) {
          if (adRows.some(([top, bottom]) => y >= Math.floor(top) && y <= Math.ceil(bottom))) continue;
          assert.ok(h.blackShareOfRow(image, y) < 0.5, `${name} at ${width}x${height}: row ${y} of the screen is a black bar`);
        }
        if (name === 'menu') {
          // The sky at the left edge, three quarters down, is the light theme's pale blue: the game's colours reach
          // the canvas in the canvas's own channel order, not with red and blue swapped.
          const y = Math.floor(image.height * 0.75), i = (y * image.width + 2) * image.channels;
          const [r, g, b] = image.pixels.subarray(i, i + 3);
          assert.ok(b - r >= 10 && g >= r, `menu at ${width}x${height}: the sky is ${[r, g, b]}, not a pale blue`);
        }
        for (const {path: control, rect} of reachableControls(state)) {
          const [left, bottom, right, top] = rect;
          assert.ok(left >= -0.5 && bottom >= -0.5 && right <= cw + 0.5 && top <= ch + 0.5,
                    `${name} at ${width}x${height}: ${control} [${rect}] is cut off by the canvas edge (${cw}x${ch})`);
        }
        // The game's canvas covers the page exactly: its corners are the viewport's.
        const corners = await page.evaluate(([w, hh]) => [window.glimra.canvasToPage(0, hh),
                                                         window.glimra.canvasToPage(w, 0)], [cw, ch]);
        assert.ok(Math.abs(corners[0][0]) <= 1 && Math.abs(corners[0][1]) <= 1, `${name}: top left ${corners[0]}`);
        assert.ok(Math.abs(corners[1][0] - width) <= 1 && Math.abs(corners[1][1] - height) <= 1,
                  `${name}: bottom right ${corners[1]}`);
      };
      for (const [name, extra] of screens) {
        await page.goto(h.testPage({...flags, ...extra}));
        await h.waitForScene(page, extra.scene, kStart);
        await check(name, await settled(page, name));
      }
      // The win panel with its medium-rectangle ad, as the board shows it.
      await h.tapWord(page, answer, 0);
      await closeInterstitial(page);
      await h.waitForDump(page, 'the win panel', (s) => h.tappable(h.findNode(s, 'completeImage/backtodateselection')));
      await check('win', await settled(page, 'the win panel'));

      const page_ = await page.evaluate(() => ({
        canvas: (() => {
          const r = document.getElementById('canvas').getBoundingClientRect();
          return [r.left, r.top, r.width, r.height];
        })(),
        scroll: [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight],
        viewport: [innerWidth, innerHeight],
        editable: document.querySelectorAll('input, textarea, select, [contenteditable]').length,
        focused: document.activeElement ? document.activeElement.tagName : null,
        touchAction: getComputedStyle(document.getElementById('canvas')).touchAction,
        userSelect: getComputedStyle(document.body).userSelect,
      }));
      assert.deepEqual(page_.canvas, [0, 0, width, height], 'the canvas fills the viewport');
      assert.deepEqual(page_.scroll, [width, height], 'nothing to scroll');
      assert.equal(page_.editable, 0, 'nothing on the page can take text and open a keyboard');
      assert.ok(['BODY', 'CANVAS', null].includes(page_.focused));
      assert.equal(page_.touchAction, 'manipulation');
      assert.equal(page_.userSelect, 'none');
    } finally {
      await context.close();
    }
  }
});

test('a second tab says the game is open in another and starts only once that one is closed',
     {timeout: 180000}, async () => {
       const {context, page} = await newPhone();
       try {
         await page.goto(h.testPage(flags));
         await h.waitForScene(page, 'Splash', kStart);
         const second = await context.newPage();
         await second.goto(h.testPage(flags));
         await h.waitFor('the second tab to decide', () => second.evaluate(
             () => document.documentElement.dataset.glimra === 'another-tab'), {timeout: 20000});
         await shoot(second, 'second-tab');
         const message = second.locator('#glimra-message');
         assert.equal(await message.isVisible(), true);
         assert.equal(await message.innerText(), 'Glimra is open in another tab.');
         assert.equal(await second.evaluate(() => window.glimra.ready()), false, 'the game\'s main does not run');

         await page.close();
         await h.waitForScene(second, 'Splash', kStart);
         assert.equal(await message.isVisible(), false, 'the message goes when the game starts');
       } finally {
         await context.close();
       }
     });

test('a guess is in IndexedDB within a second', {timeout: 180000}, async () => {
  const {context, page} = await newPhone();
  try {
    await page.goto(h.testPage({...flags, scene: 'DailyGame', word: answer, length: '5'}));
    await h.waitForDump(page, 'the daily board', (s) => h.tappable(h.findNode(s, 'Key_Q')), kStart);
    const word = guesses[0];
    for (const letter of word) await h.tapControl(page, 'Key_' + letter.toUpperCase());
    await h.waitForDump(page, 'the row typed', (s) => h.rowTiles(s, 0).map((t) => t.letter).join('') === word);
    const saved = await h.readIdbfs(page);
    assert.ok(Object.keys(saved).some((f) => f.startsWith('/data/')), 'the data folder is in IndexedDB');

    const submitted = Date.now();
    await h.tapControl(page, 'submitButton');
    let found = false;
    let stored;
    while (!found) {
      const state = await h.dump(page);
      stored = state.prefs['daily_20250314_5'];
      if (typeof stored === 'string' && stored.includes(`"${word[0]}"`)) {
        found = h.filesContain(await h.readIdbfs(page), stored);
      }
      if (!found && Date.now() - submitted > 1000) break;
      if (!found) await new Promise((resolve) => setTimeout(resolve, 20));  // the polling interval
    }
    assert.ok(found, `the saved attempt ${JSON.stringify(stored)} reached IndexedDB within 1 s of the guess`);
    assert.equal(h.filesContain(saved, stored), false, 'and it was not there before the guess');
  } finally {
    await context.close();
  }
});

/// Replaces the bytes of `from` with those of `to` (as long) in every file of the data folder kept in IndexedDB;
/// returns how many files changed. Run on a page of the game's origin where the game is not running.
async function editIdbfs(page, from, to, mount = '/data') {
  return page.evaluate(async ({name, from, to}) => {
    const encode = (text) => new TextEncoder().encode(text);
    const [needle, replacement] = [encode(from), encode(to)];
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open(name);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const done = (request) => new Promise((resolve, reject) => {
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    try {
      const store = db.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
      const [keys, values] = [await done(store.getAllKeys()), await done(store.getAll())];
      let changed = 0;
      for (let i = 0; i < keys.length; ++i) {
        const entry = values[i];
        if (!entry || !entry.contents) continue;
        const bytes = new Uint8Array(entry.contents);
        let at = -1;
        for (let j = 0; at < 0 && j + needle.length <= bytes.length; ++j) {
          if (needle.every((b, k) => bytes[j + k] === b)) at = j;
        }
        if (at < 0) continue;
        bytes.set(replacement, at);
        entry.contents = bytes;
        await done(store.put(entry, keys[i]));
        ++changed;
      }
      return changed;
    } finally {
      db.close();
    }
  }, {name: mount, from, to});
}

test('a saved attempt the game cannot read is dropped with a warning and the board starts afresh', {timeout: 180000},
     async () => {
       const {context, page} = await newPhone();
       const warnings = [];
       page.on('console', (message) => warnings.push(message.text()));
       try {
         const address = h.testPage({...flags, scene: 'DailyGame', word: answer, length: '5'});
         await page.goto(address);
         await h.waitForDump(page, 'the daily board', (s) => h.tappable(h.findNode(s, 'Key_Q')), kStart);
         await h.tapWord(page, guesses[0], 0);
         await h.waitForDump(page, 'the first row scored', (s) => h.rowScored(s, 0));
         const stored = (await h.dump(page)).prefs['daily_20250314_5'];
         const letter = `"${guesses[0][0]}"`;
         assert.ok(typeof stored === 'string' && stored.includes(letter), `the attempt is saved: ${stored}`);
         await h.waitFor('the saved attempt in IndexedDB', async () => h.filesContain(await h.readIdbfs(page), stored));
         // Still JSON, but a row whose first letter is a digit: the reader throws on it.
         const spoilt = stored.replace(letter, '"1"');
         // Edited off the game's page (the same origin), so that the game writes nothing over it.
         await page.goto(h.baseUrl() + 'manifest.webmanifest');
         assert.equal(await editIdbfs(page, stored, spoilt), 1, 'the store file held the attempt');

         await page.goto(address);
         const after = await h.waitForDump(page, 'the board after the reload',
                                           (s) => s.scene === 'DailyGame' && h.tappable(h.findNode(s, 'Key_Q')), kStart);
         assert.equal(after.prefs['daily_20250314_5'], spoilt, 'the game read the spoilt attempt');
         assert.ok(h.rowTiles(after, 0).every((t) => t.letter === ''), 'the unreadable attempt is not replayed');
         assert.ok(warnings.some((w) => w.includes('Cannot read saved attempt daily_20250314_5: not a letter: 1')),
                   'the game says what it could not read');
         for (const letter of guesses[1]) await h.tapControl(page, 'Key_' + letter.toUpperCase());
         await h.waitForDump(page, 'a new row typed',
                             (s) => h.rowTiles(s, 0).map((t) => t.letter).join('') === guesses[1]);
       } finally {
         await context.close();
       }
     });

test('a still board asks for no frames, and a tap while it rests is drawn at once', {timeout: 180000}, async () => {
  const {context, page} = await newPhone();
  try {
    await page.goto(h.testPage({today, seed: '1', ads: 'off', consent: 'not-applies', scene: 'DailyGame', word: answer,
      length: '5'}));
    await h.waitForDump(page, 'the daily board', (s) => h.tappable(h.findNode(s, 'Key_Q')), kStart);
    await settled(page, 'the board');
    await new Promise((resolve) => setTimeout(resolve, 500));
    const before = (await h.dump(page)).time.frameCount;
    await new Promise((resolve) => setTimeout(resolve, 1500));
    const after = (await h.dump(page)).time.frameCount;
    assert.ok(after - before <= 2, `the still board ran ${after - before} frames in 1.5 s`);

    const word = guesses[0];
    const tapped = Date.now();
    await h.tapControl(page, 'Key_' + word[0].toUpperCase());
    await h.waitForDump(page, 'the letter typed', (s) => h.rowTiles(s, 0)[0].letter === word[0], {timeout: 2000});
    assert.ok(Date.now() - tapped < 1000, 'the tap woke the resting game');
  } finally {
    await context.close();
  }
});

test('index.html starts the game with nothing from its address, and the app can be installed', {timeout: 120000},
     async () => {
       const {context, page} = await newPhone();
       try {
         await page.goto(h.baseUrl() + 'index.html?scene=DailyGame&word=crane&length=5&today=2025-01-01');
         await h.waitFor('the game to run', () => page.evaluate(() => window.Module && window.Module.calledRun), kStart);
         assert.deepEqual(await page.evaluate(() => window.Module.arguments), []);
         assert.equal(await page.evaluate(() => typeof window.glimra), 'undefined', 'no test hooks for players');

         const served = async (file) => {
           const response = await context.request.get(h.baseUrl() + file);
           assert.equal(response.status(), 200, file);
           return {type: response.headers()['content-type'], body: await response.body()};
         };
         assert.equal((await served('glimra.wasm')).type, 'application/wasm', 'the program compiles as it streams');
         const manifest = await served('manifest.webmanifest');
         assert.equal(manifest.type, 'application/manifest+json');
         const app = JSON.parse(manifest.body.toString('utf8'));
         assert.equal(app.name, 'Glimra');
         assert.equal(app.short_name, 'Glimra');
         assert.equal(app.display, 'standalone');
         assert.equal(app.orientation, 'portrait');
         assert.match(app.theme_color, /^#[0-9A-F]{6}$/i);
         assert.match(app.background_color, /^#[0-9A-F]{6}$/i);
         for (const size of [192, 512]) {
           const icon = app.icons.find((i) => i.sizes === `${size}x${size}`);
           assert.ok(icon, `an icon of ${size} pixels`);
           const png = h.decodePng((await served(icon.src)).body);
           assert.deepEqual([png.width, png.height], [size, size], `${icon.src} is ${size} pixels square`);
         }
         const link = await page.evaluate(() => document.querySelector('link[rel="manifest"]').href);
         assert.equal(link, h.baseUrl() + 'manifest.webmanifest');
       } finally {
         await context.close();
       }
     });

test('the browser\'s back is the game\'s back and the page stays', {timeout: 120000}, async () => {
  const {context, page} = await newPhone();
  try {
    const address = h.testPage({...flags, scene: 'Calendar'});
    await page.goto(address);
    await h.waitForScene(page, 'Calendar', kStart);
    await page.evaluate(() => {
      window.keysSeen = [];
      for (const type of ['keydown', 'keyup']) {
        window.addEventListener(type, (e) => window.keysSeen.push(`${type} ${e.key}`));
      }
    });
    for (const round of [1, 2]) {
      await page.evaluate(() => history.back());
      await h.waitFor(`Escape pressed and released (${round})`, () => page.evaluate(
          (n) => window.keysSeen.length >= 2 * n && window.keysSeen, round));
      assert.equal(page.url(), address, 'the page is not left');
    }
    assert.deepEqual(await page.evaluate(() => window.keysSeen),
                     ['keydown Escape', 'keyup Escape', 'keydown Escape', 'keyup Escape']);
  } finally {
    await context.close();
  }
});
