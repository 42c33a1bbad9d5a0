// Sized for fingers, on the page as a player has it, on the narrowest phone the game is laid out for (360 CSS px
// wide, where 132 canvas units are 44 CSS px): a small control takes a finger's tap that lands beside its drawn
// shape but within 22 CSS px of its centre, and a tap farther out goes to nothing. The hit sizes of every screen are
// checked in the layout check; this checks that the page's touch input reaches them. Run through tests/web/run.sh.
'use strict';

const assert = require('node:assert/strict');
const {test, before, after} = require('node:test');
const h = require('./helpers');

const today = '2025-03-14';
const kStart = {timeout: 60000};
// A finger's half width, in CSS px, and in canvas units on a 360-px-wide page.
const kHalfFinger = 20;
const kHalfFingerUnits = (kHalfFinger * 1080) / 360;

let browser;

before(async () => {
  browser = await h.launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
});

/// The drawn half size, in canvas units, of the shown object `name`.
function halfSize(state, name) {
  for (const {node, worldScale} of h.allNodes(state)) {
    if (node.name !== name || !node.activeInHierarchy) continue;
    return [Math.abs(node.size[0] * worldScale[0]) / 2, Math.abs(node.size[1] * worldScale[1]) / 2];
  }
  throw new Error(`no shown ${name}`);
}

/// Taps `dx`, `dy` canvas units from the centre of the control `name`, with a touch.
async function tapBeside(page, name, dx, dy) {
  const state = await h.waitForDump(page, `the control ${name}`, (s) => h.tappable(h.findNode(s, name)));
  const node = h.findNode(state, name);
  const [x, y] = await page.evaluate(([cx, cy]) => window.glimra.canvasToPage(cx, cy),
                                     [node.worldCenter[0] + dx, node.worldCenter[1] + dy]);
  await page.touchscreen.tap(x, y);
  return node;
}

function shown(state, name) {
  const node = h.findNode(state, name);
  return Boolean(node && node.activeInHierarchy);
}

test('the board\'s small round buttons and the settings switches take a finger beside their drawn shape',
     {timeout: 180000}, async () => {
       const context = await browser.newContext(h.phone(360, 800, 3));
       const page = await context.newPage();
       const errors = h.watchErrors(page);
       try {
         await page.goto(h.testPage({today, seed: '1', scene: 'DailyGame', length: '5'}));
         await h.waitForDump(page, 'the board taking letters', (s) => s.scene === 'DailyGame' && h.boardTakesInput(s),
                             kStart);

         // "?" and "i": drawn smaller than a finger; a tap beside the drawing, towards the other, still opens it.
         for (const [name, panel] of [['showinstruction', 'instructionPanel'], ['showhint', 'hintPanel']]) {
           const state = await h.dump(page);
           const [halfWidth] = halfSize(state, name);
           assert.ok(halfWidth < kHalfFingerUnits, `${name} is drawn narrower than a finger (${2 * halfWidth} units)`);
           await tapBeside(page, name, kHalfFingerUnits, 0);
           await h.waitForDump(page, `${panel} open from a tap ${kHalfFinger} px right of its centre`,
                               (s) => shown(s, panel));
           await page.keyboard.press('Escape');
           await h.waitForDump(page, `${panel} closed`, (s) => !shown(s, panel) && h.boardTakesInput(s));
         }

         // A settings switch: a tap under its drawn pill, within a finger of its centre, turns it.
         await tapBeside(page, 'SettingsButton', 0, 0);
         await h.waitForDump(page, 'the settings panel', (s) => shown(s, 'SettingsPanel'));
         const key = 'SettingHardMode';
         const before = await h.dump(page);
         const [, halfHeight] = halfSize(before, key);
         assert.ok(halfHeight < kHalfFingerUnits, `the switch is drawn lower than a finger (${2 * halfHeight} units)`);
         const was = before.prefs[key] || 0;
         await tapBeside(page, key, 0, -kHalfFingerUnits);
         await h.waitForDump(page, 'hard mode turned by a tap under its switch', (s) => (s.prefs[key] || 0) !== was);

         // Well outside every control of the panel's top, a tap turns nothing.
         const turned = (await h.dump(page)).prefs[key];
         await tapBeside(page, key, -400, -kHalfFingerUnits);
         await new Promise((resolve) => setTimeout(resolve, 300));
         assert.equal((await h.dump(page)).prefs[key], turned, 'a tap beside the caption turns nothing');
         assert.deepEqual([...new Set(errors)], [], 'no script error on the way');
       } finally {
         await context.close();
       }
     });
