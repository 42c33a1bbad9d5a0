// The web game through Chromium's accessibility tree alone: a day played from the splash to a win by the
// accessible controls' names (a screen reader's activation and the keyboard, never a tap on the canvas), the live
// region's announcements of a scored row and of the win, the board's cells, a panel hiding the screen under it and
// giving the focus back, Tab order on the menu, and the page's language and zoom. Run through tests/web/run.sh.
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
    const viewport = await page.evaluate(() => document.querySelector('meta[name=viewport]').content);
    assert.doesNotMatch(viewport, /user-scalable=no|maximum-scale=1\b/, 'pinch zoom is allowed');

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
