// What the browser tests share: Debian's Chromium on a phone profile, the game's dumped state read through
// test.html's window.glimra, taps on the game's controls through the browser's touch input, IndexedDB and PNG
// reading.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const {spawn} = require('node:child_process');
const {chromium} = require('playwright-core');

const repo = path.resolve(__dirname, '..', '..');

/// The address the runner's server gives (tests/web/run.sh sets it), with a trailing slash.
function baseUrl() {
  const url = process.env.GLIMRA_WEB_URL;
  if (!url) throw new Error('GLIMRA_WEB_URL is not set: run the browser tests through tests/web/run.sh');
  return url.endsWith('/') ? url : url + '/';
}

/// The folder the server serves (the web build with the page's files).
function webDir() {
  return process.env.GLIMRA_WEB_DIR || path.join(repo, 'build', 'web');
}

/// Where screenshots go for a person to look at.
function shotDir() {
  const dir = process.env.GLIMRA_WEB_SHOTS || path.join(repo, 'build', 'web-tests');
  fs.mkdirSync(dir, {recursive: true});
  return dir;
}

function findOnPath(names) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no chromium on PATH (Debian: apt-get install chromium)');
}

/// Debian's Chromium, headless, in a profile of its own. As root Chromium has no sandbox to run in.
async function launchBrowser() {
  const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  return chromium.launch({
    executablePath: process.env.GLIMRA_CHROMIUM || findOnPath(['chromium', 'chromium-browser']),
    headless: true,
    chromiumSandbox: !asRoot,
    args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--no-first-run', '--disable-quic'],
  });
}

/// A phone: `width` x `height` CSS pixels, touch, mobile viewport.
function phone(width = 390, height = 844, deviceScaleFactor = 3) {
  return {viewport: {width, height}, screen: {width, height}, deviceScaleFactor, hasTouch: true, isMobile: true};
}

/// test.html's address with the game flags in `flags` (an object: today, seed, ads, consent, scene, word, length).
function testPage(flags, base = baseUrl()) {
  const query = new URLSearchParams(flags).toString();
  return base + 'test.html' + (query ? '?' + query : '');
}

/// Polls `probe` (async, returns a value or undefined/false) every `interval` ms until it gives a truthy value,
/// which it returns; past `timeout` ms it fails saying `what`, with the last error or value seen.
async function waitFor(what, probe, {timeout = 20000, interval = 50} = {}) {
  const deadline = Date.now() + timeout;
  let last;
  for (;;) {
    try {
      const value = await probe();
      if (value) return value;
      last = value;
    } catch (error) {
      last = error;
    }
    if (Date.now() > deadline) {
      const seen = last instanceof Error ? last.message : JSON.stringify(last);
      throw new Error(`timed out after ${timeout} ms waiting for ${what} (last seen: ${seen})`);
    }
    await new Promise((resolve) => setTimeout(resolve, interval));
  }
}

const pageErrors = new WeakMap();

/// Records the script errors and error lines of `page`'s console, for the messages of failed waits.
function watchErrors(page) {
  const errors = [];
  pageErrors.set(page, errors);
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  return errors;
}

/// The game's dump, or undefined while the game has not started.
async function dump(page) {
  return page.evaluate(() => (window.glimra && window.glimra.ready() ? window.glimra.dump() : undefined));
}

/// Waits until the dump satisfies `test` (given the dump, returns truthy) and returns that dump.
async function waitForDump(page, what, test, options) {
  let lastScene;
  try {
    return await waitFor(what, async () => {
      const state = await dump(page);
      if (!state) return undefined;
      lastScene = state.scene;
      return test(state) ? state : undefined;
    }, options);
  } catch (error) {
    const errors = [...new Set(pageErrors.get(page) || [])].slice(0, 5);
    error.message += ` [scene: ${lastScene}]` + (errors.length ? ` [page errors: ${errors.join(' | ')}]` : '');
    throw error;
  }
}

function waitForScene(page, scene, options) {
  return waitForDump(page, `the ${scene} scene`, (state) => state.scene === scene, options);
}

/// Every object of the dumped tree, depth first in hierarchy order, with the product of its ancestors' and its
/// own scale as `worldScale`.
function* allNodes(state) {
  function* walk(node, scale) {
    const worldScale = [scale[0] * node.scale[0], scale[1] * node.scale[1]];
    yield {node, worldScale};
    for (const child of node.children) yield* walk(child, worldScale);
  }
  for (const root of state.objects) yield* walk(root, [1, 1]);
}

/// The first active object named `name` (or whose path ends with `name` when it holds a '/'), or undefined.
function findNode(state, name) {
  for (const {node} of allNodes(state)) {
    const hit = name.includes('/') ? node.path === name || node.path.endsWith('/' + name) : node.name === name;
    if (hit && node.activeInHierarchy) return node;
  }
  return undefined;
}

/// A node's button, when it has one a tap reaches.
function tappable(node) {
  return Boolean(node && node.activeInHierarchy && node.components.Button && node.components.Button.isInteractable);
}

/// Waits for the control `name` to be shown and reachable, then taps its centre with a touch.
async function tapControl(page, name, options) {
  const state = await waitForDump(page, `the control ${name}`, (s) => tappable(findNode(s, name)), options);
  await tapNode(page, findNode(state, name));
  return state;
}

async function tapNode(page, node) {
  const [x, y] = await page.evaluate(([cx, cy]) => window.glimra.canvasToPage(cx, cy), node.worldCenter);
  await page.touchscreen.tap(x, y);
}

/// The tiles of row `index` of the board, in order.
function rowTiles(state, index) {
  const row = findNode(state, `Grid/Row_${index}`);
  if (!row) return [];
  return row.children.filter((c) => c.components.Tile).map((c) => c.components.Tile);
}

/// True when the board on screen takes letters: a tap while a row still flips or a panel is up is ignored, as it
/// is for a player, so a script must wait for this before it taps.
function boardTakesInput(state) {
  for (const {node} of allNodes(state)) {
    if (!node.activeInHierarchy) continue;
    for (const component of Object.values(node.components)) {
      if (component && component.acceptsInput === true) return true;
    }
  }
  return false;
}

/// Types `word` on the game's on-screen keyboard, one tap a key once the board takes input, each tap awaited until
/// its letter stands in row `rowIndex`; then taps ENTER.
async function tapWord(page, word, rowIndex) {
  for (let i = 0; i < word.length; ++i) {
    await waitForDump(page, `the board taking letter ${i} of row ${rowIndex}`, boardTakesInput);
    await tapControl(page, 'Key_' + word[i].toUpperCase());
    await waitForDump(page, `letter ${word[i]} in tile ${i} of row ${rowIndex}`, (s) => {
      const tiles = rowTiles(s, rowIndex);
      return tiles.map((t) => t.letter).join('') === word.slice(0, i + 1);
    });
  }
  await tapControl(page, 'submitButton');
}

/// True once row `rowIndex` is scored (every tile marked right, misplaced or absent).
function rowScored(state, rowIndex) {
  const scored = ['correctState', 'wrongSpotState', 'incorrectState'];
  const tiles = rowTiles(state, rowIndex);
  return tiles.length > 0 && tiles.every((t) => scored.includes(t.state));
}

/// The words of a per-day list of `length` letters (resources/*.txt), line n being day n of the year.
function dayWords(length) {
  const names = {4: 'fourletter.txt', 5: 'five_letter_word.txt', 6: 'six_letter_word.txt', 7: 'seven_letter_word.txt'};
  return fs.readFileSync(path.join(repo, 'resources', names[length]), 'utf8').split(/\r\n|\r|\n/);
}

/// Day of the year (1 = 1 January) of a YYYY-MM-DD date.
function dayOfYear(date) {
  const [y, m, d] = date.split('-').map(Number);
  return Math.round((Date.UTC(y, m - 1, d) - Date.UTC(y, 0, 1)) / 86400000) + 1;
}

/// The word the daily challenge plays on `date` at `length` letters.
function wordOfDay(date, length) {
  return dayWords(length)[dayOfYear(date) - 1];
}

/// Every file IDBFS keeps for the folder `mount`, as {path: Uint8Array contents}, read in the page; {} while the
/// database does not exist. The connection is closed at once, so the game's own opening never waits for it.
async function readIdbfs(page, mount = '/data') {
  const files = await page.evaluate(async (name) => {
    const known = await indexedDB.databases();
    if (!known.some((d) => d.name === name)) return {};
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open(name);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    try {
      if (!db.objectStoreNames.contains('FILE_DATA')) return {};
      const store = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA');
      const [keys, values] = await Promise.all([store.getAllKeys(), store.getAll()].map((r) => new Promise(
          (resolve, reject) => { r.onsuccess = () => resolve(r.result); r.onerror = () => reject(r.error); })));
      const out = {};
      keys.forEach((key, i) => {
        const contents = values[i] && values[i].contents;
        if (contents) out[key] = Array.from(contents instanceof ArrayBuffer ? new Uint8Array(contents) : contents);
      });
      return out;
    } finally {
      db.close();
    }
  }, mount);
  const out = {};
  for (const [key, bytes] of Object.entries(files)) out[key] = Uint8Array.from(bytes);
  return out;
}

/// True when any of `files` holds the UTF-8 bytes of `text`.
function filesContain(files, text) {
  const needle = Buffer.from(text, 'utf8');
  return Object.values(files).some((bytes) => Buffer.from(bytes).includes(needle));
}

/// Decodes a PNG of 8-bit RGB or RGBA (what Chromium writes) into {width, height, channels, pixels}.
function decodePng(buffer) {
  if (buffer.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let offset = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const idat = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('latin1', offset + 4, offset + 8);
    const data = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      const [depth, colour, , , interlace] = data.subarray(8, 13);
      if (depth !== 8 || (colour !== 2 && colour !== 6) || interlace !== 0) {
        throw new Error(`unsupported PNG: depth ${depth}, colour type ${colour}, interlace ${interlace}`);
      }
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = pixels.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[x - channels] : 0;
      const b = up[x];
      const c = x >= channels ? up[x - channels] : 0;
      let predictor = 0;
      if (filter === 1) predictor = a;
      else if (filter === 2) predictor = b;
      else if (filter === 3) predictor = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[x] = (line[x] + predictor) & 0xff;
    }
  }
  return {width, height, channels, pixels};
}

/// The share of pixels of row `y` of a decoded PNG that are black (every channel at most 8).
function blackShareOfRow(image, y) {
  let black = 0;
  for (let x = 0; x < image.width; ++x) {
    const i = (y * image.width + x) * image.channels;
    if (image.pixels[i] <= 8 && image.pixels[i + 1] <= 8 && image.pixels[i + 2] <= 8) ++black;
  }
  return black / image.width;
}

/// Starts tools/serve_web.py on a free loopback port over `dir`; resolves to {url, stop(), requests}. With
/// `logRequests`, `requests` fills with every request the server answers, as {method, path, status}, in order.
function startServer(dir = webDir(), {logRequests = false} = {}) {
  return new Promise((resolve, reject) => {
    const args = [path.join(repo, 'tools', 'serve_web.py'), '--port', '0', '--dir', dir];
    if (!logRequests) args.push('--quiet');
    const server = spawn('python3', args, {stdio: ['ignore', 'pipe', logRequests ? 'pipe' : 'inherit']});
    const requests = [];
    if (logRequests) {
      let pending = '';
      server.stderr.on('data', (chunk) => {
        pending += chunk;
        const lines = pending.split('\n');
        pending = lines.pop();
        for (const line of lines) {
          const m = line.match(/"([A-Z]+) (\S+) HTTP\/[\d.]+" (\d{3})/);
          if (m) requests.push({method: m[1], path: m[2], status: Number(m[3])});
          else if (line.trim()) process.stderr.write(line + '\n');
        }
      });
    }
    let out = '';
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`the server stopped (status ${code}) before it listened`)));
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const line = out.match(/^(http:\/\/127\.0\.0\.1:\d+\/)\s*$/m);
      if (!line) return;
      server.removeAllListeners('exit');
      resolve({
        url: line[1],
        requests,
        stop: () => new Promise((done) => {
          if (server.exitCode !== null || server.signalCode !== null) return done();  // stopped already
          server.once('exit', () => done());
          server.kill('SIGTERM');
        }),
      });
    });
  });
}

module.exports = {
  allNodes, baseUrl, blackShareOfRow, boardTakesInput, dayOfYear, dayWords, decodePng, dump, filesContain, findNode, launchBrowser,
  phone, readIdbfs, repo, rowScored, rowTiles, shotDir, startServer, tapControl, tapNode, tapWord, tappable,
  testPage, waitFor, waitForDump, waitForScene, watchErrors, webDir, wordOfDay,
};
