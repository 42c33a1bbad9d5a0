// The page script (web/glimra-page.js) on its own, in Node, against a small fake of the browser and of
// Emscripten's runtime: which arguments reach the game, how the data folder is loaded and saved, the data lock,
// and the back button.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const vm = require('node:vm');

const source = fs.readFileSync(path.join(__dirname, '..', '..', 'web', 'glimra-page.js'), 'utf8');

// A browser window holding the page's elements, with the calls the page makes recorded.
function fakeWindow({search = '', locks} = {}) {
  const listeners = {};
  const on = (scope) => (type, fn) => (listeners[scope + ':' + type] ||= []).push(fn);
  const fire = (scope, type, event = {}) => (listeners[scope + ':' + type] || []).forEach((fn) => fn(event));
  const dispatched = [];
  const appended = [];
  const message = {hidden: true, textContent: ''};
  const canvas = {addEventListener() {}, blur() {}, getBoundingClientRect: () => ({left: 10, top: 20})};
  const document = {
    visibilityState: 'visible',
    documentElement: {dataset: {}},
    body: {appendChild: (element) => appended.push(element)},
    getElementById: (id) => ({canvas, 'glimra-message': message})[id] || null,
    createElement: (tag) => ({tag}),
    addEventListener: on('document'),
  };
  const history = {
    state: null,
    pushes: [],
    pushState(state) {
      this.state = state;
      this.pushes.push(state);
    },
  };
  const window = {
    document, history, location: {search}, navigator: locks ? {locks} : {},
    URLSearchParams, console: {log() {}, warn() {}, error() {}}, setTimeout, performance,
    KeyboardEvent: class {
      constructor(type, init) {
        Object.assign(this, init, {type});
      }
    },
    addEventListener: on('window'),
    dispatchEvent: (event) => dispatched.push(event),
  };
  window.window = window;
  vm.createContext(window);
  vm.runInContext(source, window);
  return {window, document, history, message, appended, dispatched, fire};
}

// Emscripten's FS as the page uses it: every call recorded, the callbacks of syncfs held for the test to run.
function fakeRuntime(page) {
  const calls = [];
  const pending = [];
  const Module = page.window.Module;
  page.window.FS = {
    mkdir: (dir) => calls.push(['mkdir', dir]),
    mount: (type, options, dir) => calls.push(['mount', type, dir]),
    syncfs: (populate, callback) => {
      calls.push(['syncfs', populate]);
      pending.push(callback);
    },
  };
  page.window.IDBFS = 'IDBFS';
  page.window.addRunDependency = (id) => calls.push(['addRunDependency', id]);
  page.window.removeRunDependency = (id) => calls.push(['removeRunDependency', id]);
  Module._glimra_flush = () => calls.push(['flush']);
  // Runs the oldest outstanding syncfs callback, with `error` if given.
  const finish = (error) => pending.shift()(error || null);
  return {Module, calls, pending, finish};
}

// The page started as a player's page whose saved folder loaded (or failed to, with `loadError`).
function startedPage({loadError, test: isTest = false, search} = {}) {
  const page = fakeWindow({search});
  page.window.GlimraPage.start({test: isTest});
  const runtime = fakeRuntime(page);
  runtime.Module.preRun.forEach((fn) => fn());
  runtime.finish(loadError);
  runtime.calls.length = 0;
  return {page, runtime};
}

// Values made inside the page's realm, compared as plain data.
const plain = (value) => JSON.parse(JSON.stringify(value));

const saves = (calls) => calls.filter(([name, populate]) => name === 'syncfs' && populate === false).length;

test('test.html passes on only the game flags of its address, in a fixed order', () => {
  const {GlimraPage} = fakeWindow().window;
  const cases = [
    ['', []],
    ['?today=2025-03-14&ads=always-fill', ['--today', '2025-03-14', '--ads', 'always-fill']],
    ['?length=5&word=crane&scene=DailyGame', ['--scene', 'DailyGame', '--word', 'crane', '--length', '5']],
    ['?consent=not-applies&seed=7', ['--seed', '7', '--consent', 'not-applies']],
    ['?data=/tmp&script=x.txt&editor=1&headless', []],
    ['?seed=', ['--seed', '']],
    ['?seed=1&seed=2', ['--seed', '1']],
    ['?today=2025%2D03%2D14&word=a%20b', ['--today', '2025-03-14', '--word', 'a b']],
  ];
  for (const [search, expected] of cases) {
    assert.deepEqual([...GlimraPage.testArguments(search)], expected, search);
  }
});

test('index.html gives the game no arguments and no test hooks, whatever its address', () => {
  const page = fakeWindow({search: '?scene=DailyGame&word=crane&length=5&today=2025-01-01'});
  page.window.GlimraPage.start({test: false});
  assert.deepEqual([...page.window.Module.arguments], []);
  assert.equal(page.window.glimra, undefined);
  const test = fakeWindow({search: '?scene=DailyGame'});
  test.window.GlimraPage.start({test: true});
  assert.deepEqual([...test.window.Module.arguments], ['--scene', 'DailyGame']);
  assert.equal(typeof test.window.glimra.dump, 'function');
});

test('the saved folder is mounted and loaded before main may run', () => {
  const page = fakeWindow();
  page.window.GlimraPage.start({test: false});
  assert.equal(page.appended.length, 1, 'the game script is loaded');
  assert.equal(page.appended[0].src, 'glimra.js');
  const runtime = fakeRuntime(page);
  runtime.Module.preRun.forEach((fn) => fn());
  assert.deepEqual(runtime.calls, [
    ['mkdir', '/data'], ['mount', 'IDBFS', '/data'], ['addRunDependency', 'glimra-data'], ['syncfs', true],
  ]);
  runtime.finish();
  assert.deepEqual(runtime.calls.at(-1), ['removeRunDependency', 'glimra-data'], 'main waits for the load');
});

test('saves run one at a time, and requests during a save make exactly one more', () => {
  const {runtime} = startedPage();
  const {Module, calls} = runtime;
  Module.glimraSync();
  assert.equal(saves(calls), 1);
  Module.glimraSync();
  Module.glimraSync();
  Module.glimraSync();
  assert.equal(saves(calls), 1, 'no second save while one is in flight');
  runtime.finish();
  assert.equal(saves(calls), 2, 'the requests made meanwhile run once after it');
  runtime.finish();
  assert.equal(saves(calls), 2, 'and nothing more');
  assert.equal(runtime.pending.length, 0);
  Module.glimraSync();
  runtime.finish(new Error('quota'));
  Module.glimraSync();
  assert.equal(saves(calls), 4, 'a failed save does not stop the later ones');
});

test('a folder that failed to load is never saved over the stored one', () => {
  const {page, runtime} = startedPage({loadError: new Error('IndexedDB refused')});
  runtime.Module.glimraSync();
  runtime.Module.calledRun = true;
  page.document.visibilityState = 'hidden';
  page.fire('document', 'visibilitychange');
  assert.deepEqual(runtime.calls, [['flush']], 'the store still commits, but nothing is copied to IndexedDB');
});

test('a page going out of sight flushes the store and saves, once the game runs', () => {
  for (const [scope, type] of [['document', 'visibilitychange'], ['window', 'pagehide']]) {
    const {page, runtime} = startedPage();
    page.document.visibilityState = 'hidden';
    page.fire(scope, type);
    assert.deepEqual(runtime.calls, [], `${type} before main ran does nothing`);
    runtime.Module.calledRun = true;
    page.fire(scope, type);
    assert.deepEqual(runtime.calls, [['flush'], ['syncfs', false]], type);
  }
  const {page, runtime} = startedPage();
  runtime.Module.calledRun = true;
  page.document.visibilityState = 'visible';
  page.fire('document', 'visibilitychange');
  assert.deepEqual(runtime.calls, [], 'coming back into sight saves nothing');
});

test('a second tab loads the game but neither runs it nor writes while another tab holds the lock', () => {
  const requests = [];
  const locks = {request: (name, options, callback) => requests.push({name, options, callback: callback || options})};
  const page = fakeWindow({locks});
  page.window.GlimraPage.start({test: false});
  assert.equal(requests.length, 1);
  assert.equal(requests[0].name, 'glimra-data');
  assert.equal(requests[0].options.ifAvailable, true);
  assert.equal(page.appended[0].src, 'glimra.js', 'the game downloads while the browser answers');
  const runtime = fakeRuntime(page);
  requests[0].callback(null);  // another tab holds it
  assert.equal(page.message.hidden, false);
  assert.equal(page.message.textContent, 'Glimra is open in another tab.');
  assert.equal(page.document.documentElement.dataset.glimra, 'another-tab');
  assert.equal(requests.length, 2, 'it queues for the lock');

  // The module is in and its files loaded: main stays held back, the stored folder is neither read nor written.
  runtime.Module.preRun.forEach((fn) => fn());
  runtime.Module.glimraSync();
  page.document.visibilityState = 'hidden';
  page.fire('document', 'visibilitychange');
  page.fire('window', 'pagehide');
  assert.deepEqual(runtime.calls, [['mkdir', '/data'], ['mount', 'IDBFS', '/data'], ['addRunDependency', 'glimra-data']],
                   'main waits on the folder, which is not read yet; nothing is flushed or saved');

  const held = requests[1].callback({name: 'glimra-data'});
  assert.equal(typeof held.then, 'function', 'the lock is held while the page lives');
  assert.equal(page.message.hidden, true);
  assert.equal(page.document.documentElement.dataset.glimra, 'running');
  assert.deepEqual(runtime.calls.slice(3), [['syncfs', true]], 'the folder is read once the other tab is gone');
  runtime.finish();
  assert.deepEqual(runtime.calls.at(-1), ['removeRunDependency', 'glimra-data'], 'then main may run');
});

test('a game that could not load still says so when the lock comes', () => {
  const requests = [];
  const locks = {request: (name, options, callback) => requests.push({callback: callback || options})};
  const page = fakeWindow({locks});
  page.window.GlimraPage.start({test: false});
  requests[0].callback(null);
  page.appended[0].onerror();
  requests[1].callback({name: 'glimra-data'});
  assert.equal(page.message.hidden, false);
  assert.equal(page.message.textContent, 'Glimra could not be loaded. Check the connection and reload the page.');
  assert.equal(page.document.documentElement.dataset.glimra, 'not-loaded');
});

test('the browser back button becomes an Escape press and the page stays', () => {
  const page = fakeWindow();
  page.window.GlimraPage.start({test: false});
  assert.deepEqual(plain(page.history.pushes), [{glimra: 'top'}], 'one entry is pushed at start');
  page.fire('window', 'popstate', {state: null});
  assert.equal(page.history.pushes.length, 2, 'the entry is pushed again');
  assert.deepEqual(page.dispatched.map((e) => [e.type, e.key, e.code, e.keyCode]),
                   [['keydown', 'Escape', 'Escape', 27], ['keyup', 'Escape', 'Escape', 27]]);
  page.fire('window', 'popstate', {state: {glimra: 'top'}});
  assert.equal(page.dispatched.length, 2, 'going forward onto the page is no back');
  const reloaded = fakeWindow();
  reloaded.history.state = {glimra: 'top'};
  reloaded.window.GlimraPage.start({test: false});
  assert.deepEqual(reloaded.history.pushes, [], 'a reload on the pushed entry does not push another');
});

test('canvasToPage adds the canvas element position to the game\'s CSS point', () => {
  const page = fakeWindow();
  page.window.GlimraPage.start({test: true});
  const Module = page.window.Module;
  page.window.UTF8ToString = (ptr) => ptr;
  Module._glimra_canvas_to_css = (x, y) => JSON.stringify([x / 2, y / 4]);
  Module._glimra_dump = () => '{"scene":"Calendar"}';
  assert.deepEqual([...page.window.glimra.canvasToPage(100, 40)], [60, 30]);
  assert.equal(page.window.glimra.dump().scene, 'Calendar');
});

test('a game that cannot load or stops says so on the page', () => {
  const cases = [
    ['the script fails to load', (page) => page.appended[0].onerror(), 'not-loaded',
     'Glimra could not be loaded. Check the connection and reload the page.'],
    ['the program aborts', (page) => page.window.Module.onAbort('out of memory'), 'stopped',
     'Glimra stopped. Reload the page to play again.'],
  ];
  for (const [what, fail, state, text] of cases) {
    const page = fakeWindow();
    page.window.GlimraPage.start({test: false});
    assert.equal(page.message.hidden, true, what);
    fail(page);
    assert.equal(page.message.hidden, false, what);
    assert.equal(page.message.textContent, text, what);
    assert.equal(page.document.documentElement.dataset.glimra, state, what);
  }
});
