// The web game through Chromium's accessibility tree alone: a day played from the splash to a win by the
// accessible controls' names (a screen reader's activation and the keyboard, never a tap on the canvas), the live
// region's announcements of a scored row and of the win, the board's cells, a panel hiding the screen under it and
// giving the focus back, Tab order on the menu, the page's language; calendar days, statistics and chosen options
// named with their state, with no layout read by the layer; pinch zoom to five times with taps still landing.
// Run through tests/web/run.sh.
'use strict';

const assert = require('node:assert/strict');
const {test, before, after} = require('node:test');
const h = require('./helpers');

const today = '2025-03-14';
const flags = {today, seed: '1', ads: 'off'};
const answer = h.wordOfDay(today, 5);
const kStart = {timeout: 60000};

let browser;

before(async () => {
  browser = await h.launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
});

/// The layer's element of `role` whose accessible name is `name` (a string: exactly; a RegExp: matching).
function byName(page, role, name) {
  return page.getByRole(role, {name, exact: typeof name === 'string'});
}

/// The viewport's zoom rules: its `maximum-scale` (Infinity when it sets none) and whether it forbids zooming.
async function zoomRules(page) {
  const content = await page.evaluate(() => document.querySelector('meta[name=viewport]').content);
  const rules = Object.fromEntries(content.split(',').map((part) => part.trim().split('=').map((v) => v.trim())));
  return {maximumScale: rules['maximum-scale'] === undefined ? Infinity : Number(rules['maximum-scale']),
          fixed: rules['user-scalable'] === 'no' || rules['user-scalable'] === '0'};
}

/// A screen reader's activation: a click event on the element itself, not a pointer at its place.
async function activate(page, role, name) {
  const control = byName(page, role, name);
  await control.first().waitFor({state: 'attached', timeout: 30000});
  await control.first().dispatchEvent('click');
}

async function liveText(page) {
  return page.evaluate(() => document.getElementById('glimra-live').textContent);
}

async function focusedName(page) {
  return page.evaluate(() => {
    const el = document.activeElement;
    return el ? el.getAttribute('aria-label') || el.textContent : null;
  });
}

test('a day is played through the accessibility tree from the splash to a win', {timeout: 240000}, async () => {
  const context = await browser.newContext(h.phone());
  const page = await context.newPage();
  const errors = h.watchErrors(page);
  try {
    await page.goto(h.testPage(flags));
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en', 'the page declares its language');

    // The menu, in screen order: Tab walks its controls as the layer lists them.
    const daily = byName(page, 'button', /^Daily Challenge/);
    await daily.waitFor({state: 'attached', ...kStart});
    const listed = await page.evaluate(() => Array.from(document.querySelectorAll('#glimra-access button'))
                                                 .map((b) => b.getAttribute('aria-label')));
    for (const name of ['Settings', 'Statistics', 'Endless, Word after word', 'Levels, Climb level by level'])
      assert.ok(listed.includes(name), `the menu lists "${name}": ${JSON.stringify(listed)}`);
    assert.ok(listed.indexOf('Settings') < listed.indexOf('Statistics'), 'the top bar comes first');
    assert.ok(listed.findIndex((n) => /^Daily Challenge/.test(n)) < listed.indexOf('Levels, Climb level by level'), 'down the screen');
    const tabbed = [];
    for (let i = 0; i < listed.length; ++i) {
      await page.keyboard.press('Tab');
      tabbed.push(await focusedName(page));
    }
    assert.deepEqual(tabbed, listed, 'Tab follows the screen order');
    const tops = await page.evaluate(() => Array.from(document.querySelectorAll('#glimra-access button'))
                                              .map((b) => b.getBoundingClientRect().top));
    for (let i = 1; i < tops.length; ++i) assert.ok(tops[i] >= tops[i - 1] - 40, `control ${i} lies below the last`);
    const pointerEvents = await daily.evaluate((el) => getComputedStyle(el).pointerEvents);
    assert.equal(pointerEvents, 'none', 'taps stay the canvas\'s');

    // The settings panel hides the menu under it, takes the focus, and gives it back when it closes.
    await byName(page, 'button', 'Settings').focus();
    await page.keyboard.press('Enter');
    const sound = byName(page, 'switch', 'Sound effects');
    await sound.waitFor({state: 'attached', timeout: 20000});
    assert.equal(await sound.getAttribute('aria-checked'), 'true');
    assert.equal(await byName(page, 'button', /^Daily Challenge/).count(), 0, 'the panel hides the menu');
    await h.waitFor('the focus in the panel', async () => {
      const name = await focusedName(page);
      return name && !['Settings'].includes(name) && (await byName(page, 'button', /^Daily Challenge/).count()) === 0;
    });
    const snapshot = await page.locator('#glimra-access').ariaSnapshot();
    assert.match(snapshot, /switch "Music"/);
    assert.doesNotMatch(snapshot, /Statistics/, 'nothing of the menu in the tree');
    await page.keyboard.press('Escape');
    await daily.waitFor({state: 'attached', timeout: 20000});
    await h.waitFor('the focus back on Settings', async () => (await focusedName(page)) === 'Settings');

    // The calendar: today's day, then play it.
    await activate(page, 'button', /^Daily Challenge/);
    await activate(page, 'button', /^14\b/);
    await activate(page, 'button', /^Play/);
    await byName(page, 'gridcell', 'empty').first().waitFor({state: 'attached', timeout: 30000});
    // The scene's first description can come in the frame it is swapped in, before the board has set its rows to
    // the day's length; the next frame's is the board as played.
    await h.waitFor('six rows of five cells', async () => (await page.getByRole('gridcell').count()) === 30,
                    {timeout: 5000});
    assert.equal(await page.getByRole('application').count(), 1, 'the board is an application region');

    // The letters go to the game as typed; Enter with the board focused submits the row.
    await page.getByRole('application').focus();
    await page.keyboard.type(answer);
    await h.waitFor('the typed row', async () => (await byName(page, 'gridcell', answer[4].toUpperCase()).count()) > 0);
    await page.keyboard.press('Enter');
    const row = 'Row 1: ' + answer.toUpperCase().split('').map((c) => c + ' right place').join(', ');
    await h.waitFor('the row announced', async () => (await liveText(page)).includes(row), {timeout: 30000});
    for (const c of answer.toUpperCase())
      assert.ok((await byName(page, 'gridcell', `${c}, right place`).count()) >= 1, `the cell of ${c} says its mark`);
    await h.waitFor('the win announced with the answer', async () => {
      const said = await liveText(page);
      return said.includes(answer.toUpperCase()) && said.includes('Earned 50 coins');
    }, {timeout: 30000});
    assert.equal(await byName(page, 'gridcell', 'empty').count(), 0, 'the win card hides the board');
    assert.deepEqual([...new Set(errors)], [], 'no script error on the way');
  } finally {
    await context.close();
  }
});

test('with no choice stored the game starts as the system asks', {timeout: 120000}, async () => {
  const context = await browser.newContext({...h.phone(), reducedMotion: 'reduce', colorScheme: 'dark',
                                            forcedColors: 'none'});
  const page = await context.newPage();
  try {
    await page.emulateMedia({reducedMotion: 'reduce', colorScheme: 'dark', contrast: 'more'});
    await page.goto(h.testPage({...flags, scene: 'MainMenu'}));
    await byName(page, 'button', 'Settings').waitFor({state: 'attached', ...kStart});
    await activate(page, 'button', 'Settings');
    const motion = byName(page, 'switch', 'Reduce motion');
    await motion.waitFor({state: 'attached', timeout: 20000});
    assert.equal(await motion.getAttribute('aria-checked'), 'true', 'reduced motion, as the system asks');
    assert.equal(await byName(page, 'switch', 'High-contrast marks').getAttribute('aria-checked'), 'true');
    const state = await h.dump(page);
    assert.equal(state.prefs.SettingReduceMotion, undefined, 'nothing is stored');
    // A live change of the system is followed while the player has chosen nothing.
    await page.keyboard.press('Escape');
    await page.emulateMedia({reducedMotion: 'no-preference', colorScheme: 'dark', contrast: 'no-preference'});
    await byName(page, 'button', 'Settings').waitFor({state: 'attached', timeout: 20000});
    await activate(page, 'button', 'Settings');
    await h.waitFor('reduced motion off', async () => (await motion.getAttribute('aria-checked')) === 'false');
  } finally {
    await context.close();
  }
});

test('pinch zoom reaches five times, and taps still land, zoomed or quick', {timeout: 180000}, async () => {
  const context = await browser.newContext(h.phone());
  const page = await context.newPage();
  const errors = h.watchErrors(page);
  try {
    await page.goto(h.testPage({...flags, scene: 'DailyGame', word: answer, length: '5'}));
    await h.waitForDump(page, 'the board taking letters', h.boardTakesInput, kStart);
    for (const file of ['index.html', 'test.html']) {
      const other = await context.newPage();
      await other.goto(h.baseUrl() + file + '?scene=MainMenu');
      const rules = await zoomRules(other);
      assert.ok(rules.maximumScale >= 5, `${file}: zoom to at least five times (${rules.maximumScale})`);
      assert.equal(rules.fixed, false, `${file}: zoom allowed`);
      await other.close();
    }
    const touchAction = await page.evaluate(() => getComputedStyle(document.getElementById('canvas')).touchAction);
    assert.equal(touchAction, 'manipulation', 'the canvas lets a pinch zoom, and takes no double-tap zoom');

    // Two quick taps on one key type two letters: no tap is taken for a zoom.
    const state = await h.dump(page);
    const key = h.findNode(state, 'Key_' + answer[0].toUpperCase());
    await h.tapNode(page, key);
    await page.waitForTimeout(120);
    await h.tapNode(page, key);
    await h.waitForDump(page, 'two letters typed by two quick taps',
                        (s) => h.rowTiles(s, 0).filter((t) => t.letter).length === 2);
    assert.equal(await page.evaluate(() => window.visualViewport.scale), 1, 'quick taps zoom nothing');

    // Pinched open from the top left corner to five times: two fingers down one after the other and moved apart,
    // the browser's own pinch, through the page's touch events.
    const cdp = await context.newCDPSession(page);
    const fingers = (d) => [{x: 2, y: 2, id: 1}, {x: 2 + d, y: 2 + d, id: 2}];
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [fingers(30)[0]]});
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: fingers(30)});
    for (let d = 32; d <= 300; d += 2) await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: fingers(d)});
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    await h.waitFor('five times zoom', async () => (await page.evaluate(() => window.visualViewport.scale)) >= 4.95,
                    {timeout: 10000});
    // A tap on the board's way back, where it shows on the zoomed screen, still reaches it. The driver's touch takes
    // page coordinates: the touch a finger makes there on the zoomed screen.
    const [x, y, vx, vy] = await page.evaluate(() => {
      const back = Array.from(document.querySelectorAll('#glimra-access button'))
                       .find((b) => b.getAttribute('aria-label') === 'Back');
      const cx = parseFloat(back.style.left) + parseFloat(back.style.width) / 2;
      const cy = parseFloat(back.style.top) + parseFloat(back.style.height) / 2;
      const v = window.visualViewport;
      return [cx, cy, (cx - v.offsetLeft) * v.scale, (cy - v.offsetTop) * v.scale];
    });
    assert.ok(vx >= 0 && vx <= 390 && vy >= 0 && vy <= 844, `the way back is in sight: ${[vx, vy]}`);
    await page.screenshot({path: require('node:path').join(h.shotDir(), 'access-zoomed.png')});
    await page.touchscreen.tap(x, y);
    await h.waitForDump(page, 'the board left by a tap on the zoomed screen', (s) => s.scene !== 'DailyGame');
    assert.deepEqual([...new Set(errors)], [], 'no script error on the way');
  } finally {
    await context.close();
  }
});

test('calendar days, statistics and chosen options are read with their state, the layer reading no layout',
     {timeout: 180000}, async () => {
       const context = await browser.newContext(h.phone());
       // Every read of an element's place from the layer's own script is counted.
       await context.addInitScript(() => {
         window.glimraLayerLayoutReads = 0;
         const original = Element.prototype.getBoundingClientRect;
         Element.prototype.getBoundingClientRect = function () {
           if (/glimra-access\.js/.test(new Error().stack || '')) window.glimraLayerLayoutReads += 1;
           return original.apply(this, arguments);
         };
       });
       const page = await context.newPage();
       const errors = h.watchErrors(page);
       const pressed = async (role, name) => byName(page, role, name).first().getAttribute('aria-pressed');
       try {
         await page.goto(h.testPage({...flags, scene: 'Calendar'}));
         const today = byName(page, 'button', '14 March, not played, today');
         await today.waitFor({state: 'attached', ...kStart});
         // Placing its first screen may ask the page for the canvas's size once; no later screen does.
         const readsAtFirst = await page.evaluate(() => window.glimraLayerLayoutReads);
         assert.ok(readsAtFirst <= 2, `the first screen's reads: ${readsAtFirst}`);
         assert.equal(await today.getAttribute('aria-pressed'), 'true', 'today is the chosen day');
         assert.equal(await byName(page, 'button', '15 March, locked').getAttribute('aria-disabled'), 'true');
         assert.equal(await pressed('button', '5 letters'), 'true');
         assert.equal(await pressed('button', '6 letters'), 'false');
         await activate(page, 'button', '12 March, not played');
         await h.waitFor('the 12th chosen', async () => (await pressed('button', '12 March, not played')) === 'true');
         assert.equal(await today.getAttribute('aria-pressed'), 'false', 'one day chosen at a time');
         await activate(page, 'button', '6 letters');
         await h.waitFor('six letters chosen', async () => (await pressed('button', '6 letters')) === 'true');
         assert.equal(await pressed('button', '5 letters'), 'false');

         // Back to the menu and on to the statistics, each a new screen for the layer.
         await activate(page, 'button', 'Back');
         await activate(page, 'button', 'Statistics');
         const played = page.getByText('Played: 0', {exact: true});
         await played.waitFor({state: 'attached', ...kStart});
         for (const text of ['Win %: 0', 'Current streak: 0', 'Best streak: 0', 'In 1 row: 0 wins', 'In 6 rows: 0 wins'])
           assert.equal(await page.getByText(text, {exact: true}).count(), 1, `the statistics say "${text}"`);
         assert.equal(await pressed('button', 'All'), 'true');
         await activate(page, 'button', '4 letters');
         await h.waitFor('four letters chosen', async () => (await pressed('button', '4 letters')) === 'true');
         assert.equal(await pressed('button', 'All'), 'false');
         assert.equal(await page.evaluate(() => window.glimraLayerLayoutReads), readsAtFirst,
                      'the layer read no layout after its first screen');
         assert.deepEqual([...new Set(errors)], [], 'no script error on the way');
       } finally {
         await context.close();
       }
     });
