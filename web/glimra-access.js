// The accessible layer over the game's canvas: real page elements that mirror the shown screen for assistive
// technology, kept in step with the game's own description of it (core/accessible_screen.h), which the game hands
// over as JSON after each frame that changed it: the whole screen when what it lists changed, else only the elements
// that changed, and only those page elements are touched.
//
// Each control is a button (a switch for an on/off setting, a pressed button for the chosen one of a set of options)
// named as the game names it and placed over its drawn place; the board is an application region holding a grid of
// cells; texts are there to be read. The layer takes no taps or clicks (pointer-events: none: they stay the
// canvas's), only focus, keys and a screen reader's activation, which it hands to the game's own button, so nothing
// acts twice. A live region says what a sighted player sees change: a scored row, a toast, a result, the coins.
//
// Keys: Tab moves through the controls in screen order; Enter and Space press the focused control (they do not
// reach the game then); with the board or nothing focused Enter submits the row; letters and Escape go to the game
// as ever. A panel that opens takes the focus; closing it gives the focus back where it was.
'use strict';

(function () {
  const kMaxSaid = 6;  // announcements the live region keeps
  const kFocusKeys = ['Tab', 'Enter', ' ', 'Spacebar'];

  let layer = null;
  let live = null;
  let board = null;  // the application region, holding the grid
  let grid = null;
  const nodes = new Map();  // element id -> page element
  const rows = [];           // the grid's row elements
  let order = '';            // ids of the layer's children, in order, at the last update
  const focusReturn = [];    // ids that had the focus when a panel took it
  let splash = null;

  function visuallyHidden(el) {
    Object.assign(el.style, {position: 'fixed', width: '1px', height: '1px', overflow: 'hidden', margin: '-1px',
                             clip: 'rect(0 0 0 0)', clipPath: 'inset(50%)', whiteSpace: 'nowrap'});
  }

  function placed(el) {
    Object.assign(el.style, {position: 'absolute', margin: '0', padding: '0', border: '0', background: 'transparent',
                             color: 'transparent', font: 'inherit', overflow: 'hidden', boxSizing: 'border-box'});
  }

  function createLayer() {
    layer = document.createElement('div');
    layer.id = 'glimra-access';
    Object.assign(layer.style, {position: 'fixed', left: '0', top: '0', width: '100%', height: '100%',
                                pointerEvents: 'none', zIndex: '1', font: '16px/1.2 system-ui, sans-serif'});
    live = document.getElementById('glimra-live');
    if (!live) {
      live = document.createElement('div');
      live.id = 'glimra-live';
      live.setAttribute('role', 'log');
      live.setAttribute('aria-live', 'polite');
      visuallyHidden(live);
      document.body.appendChild(live);
    }
    // Shown until the first screen arrives: a screen reader hears that the game is on its way.
    splash = document.createElement('p');
    splash.id = 'glimra-loading';
    splash.textContent = 'Glimra is loading';
    visuallyHidden(splash);
    layer.appendChild(splash);
    const style = document.createElement('style');
    style.textContent = '#glimra-access button:focus-visible, #glimra-access [role=application]:focus-visible' +
                        '{outline: 4px solid #1f6feb; outline-offset: 2px; pointer-events: none}';
    document.head.appendChild(style);
    document.body.appendChild(layer);
  }

  function game() {
    return window.Module && window.Module.calledRun ? window.Module : null;
  }

  function activate(id) {
    const Module = game();
    if (!Module) return;
    Module.ccall('glimra_access_activate', 'number', ['string'], [id]);
  }

  function makeNode(element) {
    let el;
    if (element.role === 'cell') {
      el = document.createElement('div');
      el.setAttribute('role', 'gridcell');
    } else if (element.role === 'text') {
      el = document.createElement('p');
    } else {
      el = document.createElement('button');
      el.type = 'button';
      if (element.role === 'switch') el.setAttribute('role', 'switch');
      el.addEventListener('click', function () { activate(element.id); });
    }
    placed(el);
    el.dataset.id = element.id;
    return el;
  }

  function updateNode(el, element) {
    if (element.role === 'text') {
      if (el.textContent !== element.name) el.textContent = element.name;
    } else if (el.getAttribute('aria-label') !== element.name) {
      el.setAttribute('aria-label', element.name);
    }
    if (element.role === 'switch') {
      const checked = element.checked ? 'true' : 'false';
      if (el.getAttribute('aria-checked') !== checked) el.setAttribute('aria-checked', checked);
    }
    if (el.tagName === 'BUTTON') {
      // One option of a set: pressed when it is the one chosen.
      const pressed = typeof element.selected === 'boolean' ? String(element.selected) : null;
      if (el.getAttribute('aria-pressed') !== pressed) {
        if (pressed) el.setAttribute('aria-pressed', pressed);
        else el.removeAttribute('aria-pressed');
      }
      const disabled = element.enabled ? null : 'true';
      if (el.getAttribute('aria-disabled') !== disabled) {
        if (disabled) el.setAttribute('aria-disabled', disabled);
        else el.removeAttribute('aria-disabled');
      }
    }
  }

  // Canvas units (y up) to the layer's CSS pixels: the game maps two corners, the rest is linear. The layer and the
  // canvas both lie fixed over the whole page from its top-left corner, so the canvas's own place is never read; the
  // game's map (which asks the page for the canvas's size) is asked again only once the window was resized.
  let pageMap = null;

  function canvasMap(Module) {
    if (pageMap) return pageMap;
    const height = 1920;  // any two corners do
    const point = function (x, y) {
      return JSON.parse(Module.UTF8ToString(Module._glimra_canvas_to_css(x, y)));
    };
    const [x0, y0] = point(0, 0);
    const [x1, y1] = point(1080, height);
    const sx = (x1 - x0) / 1080, sy = (y1 - y0) / height;
    pageMap = function (e) {
      return {left: x0 + e.x * sx, top: y0 + (e.y + e.h) * sy, width: e.w * sx, height: e.h * -sy};
    };
    return pageMap;
  }

  function place(el, box) {
    const s = el.style;
    const left = box.left.toFixed(1) + 'px', top = box.top.toFixed(1) + 'px';
    const width = box.width.toFixed(1) + 'px', height = box.height.toFixed(1) + 'px';
    if (s.left !== left) s.left = left;
    if (s.top !== top) s.top = top;
    if (s.width !== width) s.width = width;
    if (s.height !== height) s.height = height;
  }

  function boardRegion() {
    if (!board) {
      board = document.createElement('div');
      board.setAttribute('role', 'application');
      board.setAttribute('aria-label', 'Board: type letters, Enter submits the row');
      board.tabIndex = 0;
      board.dataset.id = 'board';
      Object.assign(board.style, {position: 'absolute'});
      grid = document.createElement('div');
      grid.setAttribute('role', 'grid');
      grid.setAttribute('aria-label', 'Board');
      board.appendChild(grid);
    }
    return board;
  }

  function rowElement(index) {
    while (rows.length <= index) {
      const row = document.createElement('div');
      row.setAttribute('role', 'row');
      row.setAttribute('aria-label', 'Row ' + (rows.length + 1));
      rows.push(row);
    }
    return rows[index];
  }

  function announce(sentences) {
    for (const text of sentences) {
      const p = document.createElement('p');
      p.textContent = text;
      live.appendChild(p);
    }
    while (live.childNodes.length > kMaxSaid) live.removeChild(live.firstChild);
  }

  function focusable(el) {
    return el && (el.tagName === 'BUTTON' || el === board);
  }

  const cellBoxes = new Map();  // cell id -> its page box, for the board region around them

  function placeBoard() {
    let box = null;
    for (const b of cellBoxes.values()) {
      box = box ? {left: Math.min(box.left, b.left), top: Math.min(box.top, b.top),
                   right: Math.max(box.right, b.left + b.width), bottom: Math.max(box.bottom, b.top + b.height)}
                : {left: b.left, top: b.top, right: b.left + b.width, bottom: b.top + b.height};
    }
    if (box) place(board, {left: box.left, top: box.top, width: box.right - box.left, height: box.bottom - box.top});
  }

  /// Brings the layer in step with `screen`, the game's description of what it shows: the whole screen (its
  /// `elements`), or only the elements that changed since the last one (`changed`), which are all that is touched.
  function update(screen) {
    const Module = game();
    if (!layer || !Module) return;
    if (screen.elements) {
      updateAll(screen.elements, canvasMap(Module));
    } else if (screen.changed) {
      const toPage = canvasMap(Module);
      let cellMoved = false;
      for (const e of screen.changed) {
        const el = nodes.get(e.id);
        if (!el) continue;
        updateNode(el, e);
        const box = toPage(e);
        place(el, box);
        if (e.role === 'cell') {
          cellBoxes.set(e.id, box);
          cellMoved = true;
        }
      }
      if (cellMoved && board) placeBoard();
    }
    if (screen.announcements && screen.announcements.length) announce(screen.announcements);
  }

  function updateAll(elements, toPage) {
    const focused = document.activeElement;
    const focusedId = focused && layer.contains(focused) ? focused.dataset.id : null;
    if (splash) {
      splash.remove();
      splash = null;
    }
    const seen = new Set();
    const top = [];  // the layer's children, in screen order
    const rowCells = [];
    cellBoxes.clear();
    for (const e of elements) {
      seen.add(e.id);
      let el = nodes.get(e.id);
      if (!el) {
        el = makeNode(e);
        nodes.set(e.id, el);
      }
      updateNode(el, e);
      const box = toPage(e);
      place(el, box);
      if (e.role === 'cell') {
        if (!cellBoxes.size) top.push(boardRegion());
        cellBoxes.set(e.id, box);
        (rowCells[e.row] = rowCells[e.row] || []).push(el);
      } else {
        top.push(el);
      }
    }
    for (const [id, el] of nodes) {
      if (seen.has(id)) continue;
      el.remove();
      nodes.delete(id);
    }
    if (cellBoxes.size) {
      placeBoard();
      rowCells.forEach(function (cells, r) {
        const row = rowElement(r);
        if (row.parentNode !== grid) grid.appendChild(row);
        cells.forEach(function (cell, c) {
          if (row.children[c] !== cell) row.insertBefore(cell, row.children[c] || null);
        });
        while (row.children.length > cells.length) row.removeChild(row.lastChild);
      });
      for (let r = rowCells.length; r < rows.length; ++r) rows[r].remove();
    } else if (board && board.parentNode) {
      board.remove();
    }
    // Moving a node takes its focus away: the order is written only when it changed.
    const nextOrder = top.map(function (el) { return el.dataset.id; }).join('\n');
    if (nextOrder !== order) {
      top.forEach(function (el, i) {
        if (layer.children[i] !== el) layer.insertBefore(el, layer.children[i] || null);
      });
      while (layer.children.length > top.length) layer.removeChild(layer.lastChild);
      order = nextOrder;
    }
    restoreFocus(focusedId);
  }

  // Focus follows what covers the screen: a control that vanished under a panel gives it to the panel's first
  // control; a control that comes back after the panel closed takes it back.
  function restoreFocus(focusedId) {
    const active = document.activeElement;
    if (active && active !== document.body && layer.contains(active)) return;  // it stayed
    if (!focusedId) return;  // the focus was not the layer's
    while (focusReturn.length) {
      const back = nodes.get(focusReturn.pop());
      if (back && focusable(back)) {
        back.focus();
        return;
      }
    }
    focusReturn.push(focusedId);
    if (focusReturn.length > 8) focusReturn.shift();
    const first = Array.prototype.find.call(layer.children, focusable);
    if (first) first.focus();
  }

  // Tab, and Enter or Space on a control, are the page's: the game never sees them (it would take Enter for a
  // submitted row, and keep Tab from moving the focus).
  function keepKeys(event) {
    if (kFocusKeys.indexOf(event.key) < 0) return;
    const target = event.target;
    const onControl = target && target.tagName === 'BUTTON' && layer && layer.contains(target);
    if (event.key === 'Tab' || onControl) event.stopPropagation();
  }

  function systemPreferences() {
    const Module = game();
    if (!Module || !window.matchMedia) return;
    const asks = function (query) { return window.matchMedia(query).matches ? 1 : 0; };
    Module._glimra_system_preferences(asks('(prefers-reduced-motion: reduce)'), asks('(prefers-contrast: more)'));
  }

  // Pinch zoom stays the player's: the game's touch input cancels every touch's start, which would keep the browser
  // from ever zooming, so that cancel is left undone. The game still cancels the touch's end, so a tap makes no
  // mouse click of its own, and the canvas takes no double-tap zoom (its touch-action), so quick taps stay taps.
  function keepPinchZoom(event) {
    Object.defineProperty(event, 'preventDefault', {value: function () {}, configurable: true});
  }

  // Once the browser zooms or pans, the rest of that touch can no longer be cancelled; the game's try would only
  // be an error line in the console.
  function skipUncancellable(event) {
    if (!event.cancelable) keepPinchZoom(event);
  }

  function start() {
    createLayer();
    window.addEventListener('resize', function () { pageMap = null; });
    window.addEventListener('touchstart', keepPinchZoom, {capture: true, passive: true});
    window.addEventListener('touchmove', skipUncancellable, {capture: true, passive: true});
    window.addEventListener('touchend', skipUncancellable, {capture: true, passive: true});
    window.addEventListener('keydown', keepKeys, true);
    window.addEventListener('keyup', keepKeys, true);
    if (window.matchMedia) {
      for (const query of ['(prefers-reduced-motion: reduce)', '(prefers-contrast: more)',
                           '(prefers-color-scheme: dark)']) {
        const list = window.matchMedia(query);
        if (list.addEventListener) list.addEventListener('change', systemPreferences);
      }
    }
  }

  // Called by the game with its description as JSON text.
  function receive(text) {
    try {
      update(JSON.parse(text));
    } catch (error) {
      console.warn('Glimra: the accessible layer could not follow the screen:', error);
    }
  }

  window.GlimraAccess = {start: start, receive: receive};
  // The page's script has made the game's module by now: the layer follows it from its first frame.
  if (window.Module) window.Module.glimraAccess = receive;
  start();
})();
