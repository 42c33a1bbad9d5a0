// The page around the game's WebAssembly module, shared by index.html (players) and test.html (browser tests).
//
// It loads the game's module at once, but holds the game's main back until this tab holds the data lock (one tab
// at a time plays on the saved data) and the saved data folder (IndexedDB behind /data) is loaded; it saves that
// folder after every frame that committed and when the page goes out of sight, turns the browser's back into the
// game's back, and registers the service worker that keeps the game playable offline.
'use strict';

(function () {
  const kDataDir = '/data';
  const kLockName = 'glimra-data';
  // The game's own flags that test.html passes on from its address, in this order; any other parameter is ignored.
  const kTestFlags = ['today', 'seed', 'ads', 'consent', 'scene', 'word', 'length'];

  const messages = {
    anotherTab: 'Glimra is open in another tab.',
    notLoaded: 'Glimra could not be loaded. Check the connection and reload the page.',
    stopped: 'Glimra stopped. Reload the page to play again.',
    canClose: 'Glimra can now be closed.',
    turnUpright: 'Turn your phone upright to play',
  };

  /// The arguments for the game's main from `search` (a location.search string): each known flag present, as
  /// "--name value", in the order above. The values go unchecked: the game's flag parser judges them.
  function testArguments(search) {
    const params = new URLSearchParams(search);
    const args = [];
    for (const name of kTestFlags) {
      const value = params.get(name);
      if (value !== null) args.push('--' + name, value);
    }
    return args;
  }

  /// Runs `job` one at a time: a request while one runs makes one more run after it, however many came.
  function makeSerialRunner(job) {
    let running = false;
    let again = false;
    function run() {
      if (running) {
        again = true;
        return;
      }
      running = true;
      job(function done() {
        running = false;
        if (again) {
          again = false;
          run();
        }
      });
    }
    return run;
  }

  // How far the start has come, on the page's clock (performance.now()): the start-up benchmark reads these, with
  // the game's own marks, from Module.glimraStages.
  const stages = {};
  function mark(name) {
    stages[name] = performance.now();
  }

  // The game could not load or stopped: the page says so, whatever the lock does after.
  let failed = false;

  function showMessage(text) {
    const box = document.getElementById('glimra-message');
    if (!box) return;
    box.textContent = text;
    box.hidden = false;
  }

  function hideMessage() {
    const box = document.getElementById('glimra-message');
    if (box) box.hidden = true;
  }

  function setState(state) {
    document.documentElement.dataset.glimra = state;
  }

  // Emscripten's runtime objects are on Module when the build exports them, else globals of its script.
  function runtime(name) {
    const value = (window.Module && window.Module[name]) || window[name];
    if (!value) throw new Error('the game module has no ' + name);
    return value;
  }

  // The browser's back is the game's back: one extra history entry stays on top, and leaving it presses Escape,
  // on window, where SDL listens for keys.
  // Set while the game leaves its page (GlimraPage.leave): back then goes where it leads.
  let leaving = false;

  function trapBack() {
    const top = {glimra: 'top'};
    if (!(history.state && history.state.glimra === 'top')) history.pushState(top, '');
    window.addEventListener('popstate', function (event) {
      if (leaving) return;
      if (event.state && event.state.glimra === 'top') return;  // forward onto our own entry
      history.pushState(top, '');
      for (const type of ['keydown', 'keyup']) {
        window.dispatchEvent(new KeyboardEvent(type, {key: 'Escape', code: 'Escape', keyCode: 27, which: 27,
                                                      bubbles: true, cancelable: true}));
      }
    });
  }

  /// Leaves the game's page as the browser's back would: to the page before the game's two entries (its own and
  /// the one kept on top for back). With no page behind (opened directly, or as the installed app) the window is
  /// asked to close; where the browser refuses, the page says the game can now be closed.
  function leave() {
    leaving = true;
    let gone = false;
    window.addEventListener('pagehide', function () { gone = true; }, {once: true});
    if (history.length > 2) history.go(-2);
    // A history with nothing before the game goes nowhere, and says nothing of it: the page is still here.
    setTimeout(function () {
      if (gone) return;
      window.close();
      setTimeout(function () {
        if (gone || window.closed) return;
        leaving = false;
        setState('left');
        showMessage(messages.canClose);
      }, 300);
    }, 600);
  }

  // A page the browser brings back from its cache after leaving plays on.
  window.addEventListener('pageshow', function (event) {
    if (!event.persisted) return;
    leaving = false;
    if (document.documentElement.dataset.glimra === 'left') {
      setState('running');
      hideMessage();
    }
  });

  /// The address of the game's page as a player would pass it on: no parameters, no fragment.
  function ownAddress() {
    return location.origin + location.pathname;
  }

  function copyText(text) {
    if (!(navigator.clipboard && navigator.clipboard.writeText)) return Promise.resolve('failed');
    return navigator.clipboard.writeText(text).then(function () { return 'copied'; }, function (error) {
      console.warn('Glimra: the text could not be copied:', error);
      return 'failed';
    });
  }

  /// Shares `text`, ended by the page's address: through the system's share sheet where the browser has one, else
  /// onto the clipboard. Resolves to 'shared', 'cancelled' (the player closed the sheet), 'copied' or 'failed'.
  function share(text) {
    const full = text + '\n\n' + ownAddress();
    if (navigator.share) {
      return navigator.share({text: full}).then(function () { return 'shared'; }, function (error) {
        if (error && error.name === 'AbortError') return 'cancelled';
        return copyText(full);  // a sheet the browser would not open: the clipboard still can
      });
    }
    return copyText(full);
  }
  const shareOutcomes = {shared: 0, copied: 1, failed: 2, cancelled: 3};

  /// The notice over a phone held on its side, where the portrait game would be a strip: the style sheet shows it
  /// only there (a coarse pointer and a window under 500 CSS px tall).
  function addTurnNotice() {
    // A browser that cannot say how it is held has no use for it.
    if (!window.matchMedia) return;
    const notice = document.createElement('div');
    notice.id = 'glimra-turn';
    notice.textContent = messages.turnUpright;
    document.body.appendChild(notice);
  }

  function blockPageGestures(canvas) {
    // A long press or right click would open the browser's menu over the board.
    document.addEventListener('contextmenu', function (event) { event.preventDefault(); });
    // Nothing on the page takes text, so nothing may hold the focus that could open a system keyboard.
    canvas.addEventListener('focus', function () { canvas.blur(); });
  }

  function registerServiceWorker() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('Glimra: offline play is not available:', error);
    });
  }

  // Whether this browser draws WebGL on the processor (SwiftShader and the like, in a browser or on a machine
  // without a graphics chip). The game then draws with SDL's software renderer, which starts sooner and draws a 2D
  // screen faster there. Asked on a canvas of its own, while the page waits for the data lock.
  function webGlInSoftware() {
    try {
      const gl = document.createElement('canvas').getContext('webgl');
      if (!gl) return true;  // no WebGL at all: software it is
      const info = gl.getExtension('WEBGL_debug_renderer_info');
      const name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || '');
      const lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
      return /swiftshader|llvmpipe|softpipe|software/i.test(name);
    } catch (error) {
      return false;  // the game then asks for WebGL itself, and falls back to software if it must
    }
  }

  // Registered once the game runs, in an idle moment, so that the worker's first download of the app's files does
  // not compete with the game's own start.
  function registerServiceWorkerWhenIdle() {
    const idle = window.requestIdleCallback || function (fn) { return setTimeout(fn, 1000); };
    idle(registerServiceWorker, {timeout: 3000});
  }

  /// Loads the game's module; its main runs once `whenLocked` has called back and the saved folder is loaded.
  /// Returns the module.
  function startModule(options, whenLocked) {
    const canvas = document.getElementById('canvas');
    blockPageGestures(canvas);
    trapBack();

    let dataLoaded = false;
    const Module = {
      glimraStages: stages,
      canvas: canvas,
      arguments: options.test ? testArguments(location.search) : [],
      print: function (text) { console.log(text); },
      printErr: function (text) { console.warn(text); },
      preRun: [],
      preInit: [function () { mark('glue'); }],
      onRuntimeInitialized: function () {
        // The page's clock when the program is compiled and its files loaded, just before main: the start-up
        // benchmark tells the download and compile apart from the game's own start with it.
        Module.glimraRuntimeReady = performance.now();
        mark('runtime');
        registerServiceWorkerWhenIdle();
      },
      onAbort: function () {
        failed = true;
        setState('stopped');
        showMessage(messages.stopped);
      },
    };
    window.Module = Module;

    // The page's own drawing of the splash lies under the canvas, which covers it from the game's first frame on.
    // It goes a while after: the browser may still be timing its paint then, and an element removed before that
    // would never count as painted.
    let firstPresent;
    Object.defineProperty(Module, 'glimraFirstPresent', {
      configurable: true,
      enumerable: true,
      get: function () { return firstPresent; },
      set: function (at) {
        firstPresent = at;
        setTimeout(function () {
          const shell = document.getElementById('glimra-shell');
          if (shell) shell.remove();
        }, 2000);
      },
    });

    // The saved data is in IndexedDB; it is copied into /data before main runs, so the first scene reads it. It is
    // read only once this tab holds the lock: another tab may still be saving over it until then.
    Module.preRun.push(function mountData() {
      mark('module');
      const FS = runtime('FS');
      FS.mkdir(kDataDir);
      FS.mount(runtime('IDBFS'), {}, kDataDir);
      runtime('addRunDependency')('glimra-data');
      whenLocked(function () {
        FS.syncfs(true, loaded);
      });
      function loaded(error) {
        mark('idbfs');
        if (error) {
          // Saving a folder that did not load would replace the player's stored progress with a fresh game's:
          // this page plays without saving instead, and the stored data stays for the next visit.
          console.error('Glimra: the saved data could not be read; progress is not saved in this visit:', error);
        } else {
          dataLoaded = true;
        }
        runtime('removeRunDependency')('glimra-data');
      }
    });

    const saveData = makeSerialRunner(function (done) {
      runtime('FS').syncfs(false, function (error) {
        if (error) console.warn('Glimra: saving to IndexedDB failed:', error);
        done();
      });
    });

    /// Called by the game after every frame that committed to its store: copies /data into IndexedDB.
    Module.glimraSync = function () {
      if (dataLoaded) saveData();
    };

    // A page out of sight may be closed or killed without another frame: commit and save now.
    function flushAndSave() {
      if (!Module.calledRun || typeof Module._glimra_flush !== 'function') return;
      try {
        Module._glimra_flush();
      } catch (error) {
        console.warn('Glimra: the store could not be flushed:', error);
      }
      Module.glimraSync();
    }
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') flushAndSave();
    });
    window.addEventListener('pagehide', flushAndSave);

    if (options.test) {
      const UTF8ToString = function (ptr) { return runtime('UTF8ToString')(ptr); };
      window.glimra = {
        /// True once the game's main has run.
        ready: function () { return Boolean(Module.calledRun); },
        /// The game's state as the desktop dump step writes it: scene, object tree, prefs.
        dump: function () { return JSON.parse(UTF8ToString(Module._glimra_dump())); },
        /// The viewport point (CSS pixels) of canvas point (x, y) (canvas units, y up).
        canvasToPage: function (x, y) {
          const [cssX, cssY] = JSON.parse(UTF8ToString(Module._glimra_canvas_to_css(x, y)));
          const rect = canvas.getBoundingClientRect();
          return [rect.left + cssX, rect.top + cssY];
        },
      };
    }

    const script = document.createElement('script');
    script.src = 'glimra.js';
    script.onerror = function () {
      failed = true;
      setState('not-loaded');
      showMessage(messages.notLoaded);
    };
    document.body.appendChild(script);
    addTurnNotice();
    return Module;
  }

  /// Starts the game: its files load at once, its main runs once this tab holds the data lock. `options.test`
  /// makes it the test page: arguments from the address and window.glimra.
  function start(options) {
    let held = false;
    const waiting = [];
    const whenLocked = function (fn) {
      if (held) fn();
      else waiting.push(fn);
    };
    const locked = function () {
      held = true;
      if (!failed) {
        hideMessage();
        setState('running');
      }
      waiting.splice(0).forEach(function (fn) { fn(); });
    };
    // The module downloads and compiles while the browser answers the lock request.
    const Module = startModule(options, whenLocked);
    // Read by the game's backend as it picks its renderer, in main: asked while the module's script downloads.
    Module.glimraWebGlInSoftware = webGlInSoftware();
    if (!(navigator.locks && navigator.locks.request)) {
      // Without Web Locks there is no telling whether another tab plays: play rather than refuse.
      locked();
      return;
    }
    const holdForever = function () { return new Promise(function () {}); };
    navigator.locks.request(kLockName, {ifAvailable: true}, function (lock) {
      if (lock) {
        mark('lock');
        locked();
        return holdForever();
      }
      // Another tab plays. This one waits for the lock, so that it starts once that tab is gone (a reload can
      // also get here for a moment, while the page it replaces lets go of the lock).
      if (!failed) {
        setState('another-tab');
        showMessage(messages.anotherTab);
      }
      navigator.locks.request(kLockName, function () {
        mark('lock');
        locked();
        return holdForever();
      });
      return undefined;
    });
  }

  window.GlimraPage = {
    start: start,
    testArguments: testArguments,
    makeSerialRunner: makeSerialRunner,
    leave: leave,
    /// For the game: share() with its outcome as a number (0 shared, 1 copied, 2 failed, 3 cancelled).
    share: function (text) {
      return share(text).then(function (outcome) { return shareOutcomes[outcome]; });
    },
  };
})();
