// The page as a player meets it, in Debian's Chromium on a phone: no ad of any kind and nothing sold for a video,
// back that leaves the game, a splash a tap ends, a result shared as a phone shares it, each file downloaded once,
// and a phone held on its side. test.html with no ads= runs the game as index.html does (the web build's settings
// name no ad network); index.html itself is opened where the page alone is tested. Run through tests/web/run.sh.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const {test, before, after} = require('node:test');
const h = require('./helpers');

const today = '2025-03-14';
const flags = {today, seed: '1'};  // no ads=: the players' page
const answer = h.wordOfDay(today, 5);
const kStart = {timeout: 60000};

let browser;

before(async () => {
  browser = await h.launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
});

async function newPhone(options = h.phone()) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  return {context, page, errors: h.watchErrors(page)};
}

async function shoot(page, name) {
  await page.screenshot({path: path.join(h.shotDir(), 'player-' + name + '.png')});
}

function dayCell(state, day) {
  for (const {node} of h.allNodes(state)) {
    if (!/^Day_\d+$/.test(node.name) || !node.activeInHierarchy) continue;
    const label = node.children.find((c) => c.name === 'Label');
    if (label && label.components.Text && label.components.Text.text === String(day)) return node;
  }
  return undefined;
}

/// Taps the control `name` once it can be tapped and stands still (a card that is still growing in would move
/// under the finger).
async function tapSettled(page, name) {
  let last;
  const node = await h.waitFor(`the control ${name} at rest`, async () => {
    const state = await h.dump(page);
    const found = state && h.findNode(state, name);
    if (!h.tappable(found)) return undefined;
    const where = JSON.stringify([found.worldCenter, found.scale]);
    const still = where === last;
    last = where;
    await new Promise((resolve) => setTimeout(resolve, 150));
    return still ? found : undefined;
  }, {timeout: 30000});
  await h.tapNode(page, node);
}

/// Every object of the dump with that name, shown or not.
function anyNode(state, name) {
  for (const {node} of h.allNodes(state)) {
    if (node.name === name) return node;
  }
  return undefined;
}

test('the players\' page shows no ad, asks no consent, sells nothing for a video and plays a past day at once',
     {timeout: 180000}, async () => {
       const {context, page, errors} = await newPhone();
       try {
         await page.goto(h.testPage(flags));
         await h.waitForScene(page, 'Splash', kStart);
         const menu = await h.waitForScene(page, 'MainMenu', kStart);
         // The network's views would stand on the persistent root by now; the consent card over the menu.
         await new Promise((resolve) => setTimeout(resolve, 1500));
         const settled = await h.dump(page);
         await shoot(page, 'menu');
         for (const state of [menu, settled]) {
           assert.equal(anyNode(state, 'AdNetwork'), undefined, 'no ad view of any kind');
           assert.equal(anyNode(state, 'GDPRCanvasSmart'), undefined, 'no consent question');
           assert.ok(anyNode(state, 'CoinsRewardedVideo'), 'the menu has its coin video');
           assert.equal(h.findNode(state, 'CoinsRewardedVideo'), undefined, 'but does not offer it');
         }

         await h.tapControl(page, 'dailyWord');
         const calendar = await h.waitForDump(page, 'the calendar', (s) => s.scene === 'Calendar' &&
                                              h.tappable(dayCell(s, 13)));
         await h.tapNode(page, dayCell(calendar, 13));
         const picked = await h.waitForDump(page, 'the past day picked', (s) => h.tappable(h.findNode(s, 'playButton')));
         assert.equal(h.findNode(picked, 'playWithVideo'), undefined, 'no video asked for a past day');
         await h.tapControl(page, 'playButton');
         const board = await h.waitForDump(page, 'the past day\'s board', (s) => s.scene === 'DailyGame' &&
                                           h.tappable(h.findNode(s, 'Key_Q')));
         assert.equal(board.prefs.ActiveYearDay, 72, 'the 13th of March plays');
         // No room is kept for a banner: the keyboard stands on the screen's bottom edge.
         const keys = [...h.allNodes(board)].find(({node}) => node.name === 'Keyboard' && node.activeInHierarchy);
         const keysBottom = keys.node.worldCenter[1] - (keys.node.size[1] * Math.abs(keys.worldScale[1])) / 2;
         const root = board.objects[0];
         const above = keysBottom - (root.worldCenter[1] - root.size[1] / 2);
         assert.ok(above >= 0 && above < 60, `the keyboard's bottom edge ${above} units above the screen's`);
         assert.equal(anyNode(board, 'AdNetwork'), undefined);
         assert.deepEqual([...new Set(errors)], [], 'no script error on the way');
       } finally {
         await context.close();
       }
     });

test('the test page\'s ads= still plays the simulated network', {timeout: 120000}, async () => {
  const {context, page} = await newPhone();
  try {
    await page.goto(h.testPage({...flags, ads: 'always-fill', consent: 'not-applies', scene: 'MainMenu'}));
    const menu = await h.waitForDump(page, 'the menu with the network\'s views', (s) => s.scene === 'MainMenu' &&
                                     anyNode(s, 'AdNetwork'), kStart);
    assert.ok(h.tappable(h.findNode(menu, 'CoinsRewardedVideo')), 'the coin video is offered');
  } finally {
    await context.close();
  }
});

test('back on the menu asks to leave, and Leave goes back to the page the player came from', {timeout: 120000},
     async () => {
       const {context, page} = await newPhone();
       try {
         const before = h.baseUrl() + 'manifest.webmanifest';
         await page.goto(before);
         await page.goto(h.testPage({...flags, scene: 'MainMenu'}));
         const menu = await h.waitForScene(page, 'MainMenu', kStart);
         assert.equal(h.findNode(menu, 'Quitpanel'), undefined, 'no Exit button on the web');
         await page.evaluate(() => history.back());
         const asked = await h.waitForDump(page, 'the exit panel', (s) => h.tappable(h.findNode(s, 'LeaveButton')));
         assert.ok(h.tappable(h.findNode(asked, 'ExitPanel/Card/MainMenuOn')), 'Keep playing stays');
         assert.equal(h.findNode(asked, 'QuiteGame'), undefined);
         await shoot(page, 'leave-asked');
         await h.tapNode(page, h.findNode(asked, 'LeaveButton'));
         await h.waitFor('the page the player came from', async () => page.url() === before);
       } finally {
         await context.close();
       }
     });

test('with no page behind, Leave closes the window, or says the game can be closed where it stays open',
     {timeout: 180000}, async () => {
       for (const closes of [true, false]) {
         const {context, page} = await newPhone();
         try {
           if (!closes) {
             // A window the browser keeps open, as it does one the player opened.
             await context.addInitScript(() => {
               window.closeAsked = 0;
               window.close = () => { window.closeAsked += 1; };
             });
           }
           // A window of its own, with the game its first page: nothing to go back to.
           await page.goto(h.baseUrl() + 'manifest.webmanifest');
           const address = h.testPage({...flags, scene: 'MainMenu'});
           const [game] = await Promise.all([context.waitForEvent('page'),
                                             page.evaluate((url) => { window.open(url); }, address)]);
           await h.waitForScene(game, 'MainMenu', kStart);
           assert.equal(await game.evaluate(() => history.length), 2, 'the game\'s entry and the one kept for back');
           await game.evaluate(() => history.back());
           await h.tapControl(game, 'LeaveButton');
           if (closes) {
             await h.waitFor('the window closed', async () => game.isClosed());
             continue;
           }
           const said = await h.waitFor('the word that the game can be closed', () => game.evaluate(() => {
             const box = document.getElementById('glimra-message');
             return box && !box.hidden && window.closeAsked > 0 ? {text: box.textContent, asked: window.closeAsked}
                                                                : undefined;
           }));
           assert.equal(said.text, 'Glimra can now be closed.');
           assert.equal(said.asked, 1);
           assert.equal(game.url(), address, 'nowhere to go back to');
         } finally {
           await context.close();
         }
       }
     });

test('a tap ends the splash once the game has loaded', {timeout: 120000}, async () => {
  const {context, page} = await newPhone();
  try {
    await page.goto(h.testPage(flags));
    const splash = await h.waitForScene(page, 'Splash', kStart);
    assert.ok(splash.time.time < 2, 'the splash has just begun');
    const [x, y] = await page.evaluate(() => window.glimra.canvasToPage(540, 1200));
    await page.touchscreen.tap(x, y);
    const menu = await h.waitForScene(page, 'MainMenu', {timeout: 20000});
    assert.ok(menu.time.time < 3.5, `the menu at ${menu.time.time} s of game time, not after the 4.45 s count`);
  } finally {
    await context.close();
  }
});

test('a result is shared through the share sheet with the page\'s address, else copied once it is copied',
     {timeout: 180000}, async () => {
       for (const sheet of [true, false]) {
         const {context, page} = await newPhone();
         try {
           if (sheet) {
             // Debian's Chromium has no share sheet: this one takes what it is handed.
             await context.addInitScript(() => {
               window.sheetGot = [];
               navigator.share = (data) => {
                 window.sheetGot.push(data);
                 return Promise.resolve();
               };
             });
           } else {
             // A clipboard that takes its time, and says when it has the text.
             await context.addInitScript(() => {
               window.clipboardGot = [];
               Object.defineProperty(navigator, 'clipboard', {value: {
                 writeText: (text) => new Promise((resolve) => setTimeout(() => {
                   window.clipboardGot.push(text);
                   resolve();
                 }, 700)),
               }});
             });
           }
           const address = h.testPage({...flags, scene: 'DailyGame', word: answer, length: '5'});
           await page.goto(address);
           await h.waitForDump(page, 'the daily board', (s) => h.tappable(h.findNode(s, 'Key_Q')), kStart);
           await h.tapWord(page, answer, 0);
           await tapSettled(page, 'completeImage/ShareButton');
           const own = new URL(address);
           const ownAddress = own.origin + own.pathname;
           if (sheet) {
             const got = await h.waitFor('the share sheet', () => page.evaluate(() => window.sheetGot.length &&
                                                                               window.sheetGot));
             assert.equal(got.length, 1);
             assert.match(got[0].text, /^Glimra 2025-03-14 · 5 letters · 1\/6/);
             assert.ok(got[0].text.endsWith('\n' + ownAddress), got[0].text);
             await new Promise((resolve) => setTimeout(resolve, 800));
             const after = await h.dump(page);
             assert.ok(!toastSays(after, 'Copied'), 'nothing was copied');
           } else {
             // Right after the tap the clipboard has not answered: nothing is said yet.
             const early = await h.dump(page);
             assert.ok(!toastSays(early, 'Copied'), 'no Copied before the clipboard has the text');
             const got = await h.waitFor('the clipboard', () => page.evaluate(() => window.clipboardGot.length &&
                                                                             window.clipboardGot));
             const copied = await h.waitForDump(page, 'Copied', (s) => toastSays(s, 'Copied'));
             assert.equal(got.length, 1);
             assert.ok(got[0].endsWith('\n' + ownAddress), got[0]);
             assert.ok(copied);
           }
         } finally {
           await context.close();
         }
       }
     });

/// True when the toast is up with `text`.
function toastSays(state, text) {
  const node = h.findNode(state, 'messageRect/textMessage');
  return Boolean(node && node.components.Text && node.components.Text.text === text &&
                 h.findNode(state, 'messageRect'));
}

test('a phone held on its side is asked to turn upright; a landscape desktop window plays the centred column',
     {timeout: 120000}, async () => {
       const cases = [
         {name: 'phone-landscape', options: h.phone(844, 390), notice: true},
         {name: 'phone-portrait', options: h.phone(390, 844), notice: false},
         {name: 'desktop-landscape', options: {viewport: {width: 1280, height: 720}}, notice: false},
       ];
       for (const c of cases) {
         const {context, page} = await newPhone(c.options);
         try {
           await page.goto(h.baseUrl() + 'index.html');
           const seen = await h.waitFor('the page started', () => page.evaluate(() => {
             const notice = document.getElementById('glimra-turn');
             if (!notice || document.documentElement.dataset.glimra !== 'running') return undefined;
             const box = notice.getBoundingClientRect();
             return {shown: getComputedStyle(notice).display !== 'none' && box.width > 0,
                     text: notice.textContent, covers: box.width >= innerWidth && box.height >= innerHeight};
           }), kStart);
           await shoot(page, c.name);
           assert.equal(seen.shown, c.notice, c.name);
           assert.equal(seen.text, 'Turn your phone upright to play');
           if (c.notice) assert.ok(seen.covers, 'over the whole strip');
         } finally {
           await context.close();
         }
       }
     });

test('each file is downloaded once: the worker keeps what the page fetched, and a return visit asks for nothing',
     {timeout: 180000}, async () => {
       const server = await h.startServer(h.webDir(), {logRequests: true});
       const {context, page} = await newPhone();
       try {
         await page.goto(server.url + 'index.html');
         await h.waitFor('the worker with every file cached', () => page.evaluate(async () => {
           const registration = await navigator.serviceWorker.getRegistration();
           if (!registration || !registration.active || !navigator.serviceWorker.controller) return undefined;
           const names = (await caches.keys()).filter((n) => n.startsWith('glimra-'));
           if (names.length !== 1) return undefined;
           const files = (await (await caches.open(names[0])).keys()).map((r) => new URL(r.url).pathname);
           return files.includes('/glimra.wasm') && files.length >= 12 ? files : undefined;
         }), kStart);
         const downloads = (file) => server.requests.filter((r) => r.path === file && r.status === 200).length;
         for (const file of ['/index.html', '/glimra-page.js', '/glimra.js', '/glimra.wasm', '/glimra.data']) {
           assert.equal(downloads(file), 1, `${file} is downloaded once (${JSON.stringify(server.requests)})`);
         }

         const before = server.requests.length;
         await page.reload();
         await h.waitFor('the game started again', () => page.evaluate(() => Boolean(
             document.documentElement.dataset.glimra === 'running' && window.Module && window.Module.calledRun)),
                         kStart);
         // The browser may ask whether the worker itself changed: that is how a new build is found.
         const asked = server.requests.slice(before).filter((r) => r.path !== '/sw.js');
         assert.deepEqual(asked, [], 'a return visit starts from the cache');
       } finally {
         await context.close();
         await server.stop();
       }
     });

/// The colour of the screenshot's pixel at (x, y) in CSS pixels of a phone at scale `scale`, as [r, g, b].
function pixelAt(image, x, y, scale) {
  const i = (Math.round(y * scale) * image.width + Math.round(x * scale)) * image.channels;
  return [image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]];
}

test('the page wears the stored theme from its first paint, and the browser\'s bar follows a change in play',
     {timeout: 240000}, async () => {
       // The worker would answer the held program itself: the page alone fetches here.
       const {context, page, errors} = await newPhone({...h.phone(), serviceWorkers: 'block'});
       // The sky's deeper colour stands at the top of the splash; the browser's bar takes the sky's own.
       const dark = {sky: [0x11, 0x15, 0x1c], bar: '#1A1F29'};
       const light = {sky: [0xd6, 0xde, 0xf5], bar: '#F3F5FB'};
       const bar = () => page.evaluate(() => document.querySelector('meta[name="theme-color"]').content);
       try {
         for (const [choice, system, look] of [['ThemeDark', 'light', dark], ['ThemeLight', 'dark', light],
                                               ['ThemeSystem', 'dark', dark], ['ThemeSystem', 'light', light]]) {
           const what = `${choice} with the system ${system}`;
           await page.emulateMedia({colorScheme: system});
           await page.goto(h.testPage({...flags, scene: 'MainMenu'}));
           await h.waitForScene(page, 'MainMenu', kStart);
           await tapSettled(page, 'SettingsButton');
           await tapSettled(page, choice);
           await h.waitFor(`${what}: the browser's bar in the sky's colour`, async () => (await bar()) === look.bar);

           // Without its program the game never draws: what shows is what the page paints before the first frame.
           await page.route('**/glimra.js', (route) => route.fulfill({contentType: 'text/javascript', body: ';'}));
           await page.reload({waitUntil: 'commit'});
           await h.waitFor(`${what}: the first contentful paint`, () => page.evaluate(
               () => performance.getEntriesByName('first-contentful-paint').length > 0));
           const shot = await page.screenshot({path: path.join(h.shotDir(), `player-first-paint-${choice}-${system}.png`)});
           assert.equal(await bar(), look.bar, `${what}: the bar's colour at the first paint`);
           const image = h.decodePng(shot);
           const scale = image.width / 390;
           // The top of the sky, beside the logo, and the page's corner.
           for (const [x, y] of [[4, 4], [195, 12], [386, 4]]) {
             const [r, g, b] = pixelAt(image, x, y, scale);
             const far = Math.max(Math.abs(r - look.sky[0]), Math.abs(g - look.sky[1]), Math.abs(b - look.sky[2]));
             assert.ok(far <= 24, `${what}: the pixel at (${x}, ${y}) is ${[r, g, b]}, not near ${look.sky}`);
           }
           await page.unroute('**/glimra.js');
         }
         assert.deepEqual(errors.filter((e) => !/glimra\.js/.test(e)), []);
       } finally {
         await context.close();
       }
     });

test('the letters typed into the row being entered come back after a reload', {timeout: 180000}, async () => {
  const guess = h.dayWords(5).slice(0, 10).find((w) => w.length === 5 && w !== answer);
  const {context, page, errors} = await newPhone();
  const typed = (state, row) => h.rowTiles(state, row).map((t) => t.letter).join('');
  try {
    await page.goto(h.testPage({...flags, scene: 'DailyGame', word: answer, length: '5'}));
    await h.waitForDump(page, 'the daily board', (s) => h.tappable(h.findNode(s, 'Key_Q')), kStart);
    await h.tapWord(page, guess, 0);
    await h.waitForDump(page, 'the first row scored', (s) => h.rowScored(s, 0));
    for (const letter of answer.slice(0, 2)) {
      await h.waitForDump(page, 'the board taking letters', h.boardTakesInput);
      await h.tapControl(page, 'Key_' + letter.toUpperCase());
    }
    await h.waitForDump(page, 'two letters in the second row', (s) => typed(s, 1) === answer.slice(0, 2));

    await page.reload();
    const after = await h.waitForDump(page, 'the board after the reload',
                                      (s) => s.scene === 'DailyGame' && h.rowScored(s, 0) && h.boardTakesInput(s),
                                      kStart);
    await shoot(page, 'reload-typed-letters');
    assert.equal(typed(after, 0), guess);
    assert.equal(typed(after, 1), answer.slice(0, 2), 'the typed letters are back');
    // Typing goes on after them, and the row plays out.
    for (const letter of answer.slice(2)) {
      await h.waitForDump(page, 'the board taking letters', h.boardTakesInput);
      await h.tapControl(page, 'Key_' + letter.toUpperCase());
    }
    await h.waitForDump(page, 'the word in the second row', (s) => typed(s, 1) === answer);
    await h.tapControl(page, 'submitButton');
    await h.waitForDump(page, 'the day won', (s) => s.prefs['progress_20250314_5'] === 3, kStart);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
