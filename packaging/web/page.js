// The page around the game: the loading bar, the fitting of the 320x240 picture, the first
// click, key or touch the browser asks for before any sound, the on-screen pad of touch
// screens, the save folder kept in the browser's storage, and the pages shown when the game
// ends or cannot start. Loaded before rondivale.js, which reads its settings from Module.
'use strict';

var Page = (function () {
  var WIDTH = 320, HEIGHT = 240;       // px: the game's picture
  var SIDE = 150;                      // CSS px: the least room for the pad beside the picture
  var BAND = 200;                      // CSS px: ... and below it, on a phone held upright
  var MARGIN = 10;                     // CSS px: between the pad and the screen's edges
  var LARGEST_CELL = 64, SMALLEST_CELL = 40;  // CSS px: one square of the direction pad
  var SHORTEST_PRESS = 100;            // ms a touched control stays held: the game looks at its
                                       // controls once a frame (33 ms), and a quick tap must
                                       // not fall between two looks
  var CANVAS_RESIZED = 37;              // emscripten's EMSCRIPTEN_EVENT_CANVASRESIZED
  var KEY_LINE_TIME = 90000;           // ms of play after which the line of keys goes away
  var SAVES_WAIT = 4000;               // ms the browser's storage may take to give the saves
                                       // back before the game starts without it
  // Keys that scroll or move the page; the game reads them all.
  var SCROLL_KEYS = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', ' ', 'Spacebar',
                     'PageUp', 'PageDown', 'Home', 'End', 'Tab', 'Backspace'];
  var canvas = document.getElementById('canvas');
  var panel = document.getElementById('panel');
  var message = document.getElementById('message');
  var statusLine = document.getElementById('status');
  var fill = document.getElementById('fill');
  var bar = document.getElementById('bar');
  var note = document.getElementById('note');
  var keyLine = document.getElementById('keys');
  var mapsBar = document.getElementById('maps');
  var controls = document.getElementById('controls');
  var dpad = document.getElementById('dpad');
  var actions = document.getElementById('actions');
  var startButton = document.getElementById('start');
  var padButtons = controls.querySelectorAll('[data-button]');
  // A phone or tablet: its main pointer is a finger. A computer that also has a touch screen
  // gets the pad at its first touch.
  var touchScreen = !!(window.matchMedia && matchMedia('(pointer: coarse)').matches);
  var held = 0;                         // the pad's buttons held, a bit each (core/PadMap.h)
  var pressedAt = {};                   // button: when its press began (ms)
  var touching = 0;                     // the buttons under the fingers now
  var lateRelease = null;
  var state = 'loading';                // loading, waiting (for a click or key), running, ended, failed
  var storage = true;                   // false once the browser refused its storage
  var savesRead = false;                // true once the saves are read, or given up
  var syncing = false, syncAgain = false;
  var playerHeld = false;               // the start waits for the player

  function show(html, withBar) {
    message.innerHTML = html;
    bar.classList.toggle('hidden', !withBar);
    panel.hidden = false;
  }

  // How many times the picture fits w x h CSS px, counted in the screen's own pixels so that
  // every game pixel is a square of whole screen pixels.
  function wholeScale(w, h, ratio) {
    return Math.floor(Math.min(w * ratio / WIDTH, h * ratio / HEIGHT));
  }

  // The largest whole multiple of the picture that fits the window, beside the pad where it is
  // shown: the pad takes a column on each side of a landscape screen and a band under the
  // picture on an upright one. A screen too small for both lets the picture grow one step into
  // the pad's room, under its see-through buttons.
  function fit() {
    var W = window.innerWidth, H = window.innerHeight;
    var ratio = window.devicePixelRatio || 1;
    var pad = !controls.hidden;
    var landscape = W >= H;
    if (document.fullscreenElement) {
      // In full screen the game fills the screen at 4:3 itself; only the pad is placed.
      if (document.fullscreenElement !== canvas) {
        canvas.style.left = canvas.style.top = '0px';
      }
      if (pad) placeControls(W, H, landscape, Math.min(W, H * 4 / 3), Math.min(H, W * 3 / 4));
      keyLine.classList.add('hidden');
      return;
    }
    var room = {x: 0, y: 0, w: W, h: H};
    if (pad && landscape) room = {x: SIDE, y: 0, w: W - 2 * SIDE, h: H};
    if (pad && !landscape) room = {x: 0, y: 0, w: W, h: H - BAND};
    var scale = wholeScale(room.w, room.h, ratio);
    if (pad) scale = Math.max(scale, wholeScale(W, H, ratio) - 1);
    scale = Math.max(1, scale);
    // Placed on whole screen pixels, in the middle of its room, and never off the window.
    var w = WIDTH * scale, h = HEIGHT * scale;
    var left = Math.round((room.x + room.w / 2) * ratio - w / 2);
    var top = Math.round((room.y + room.h / 2) * ratio - h / 2);
    // Upright, the picture goes to the top, leaving the thumbs' end of the screen to the pad.
    if (pad && !landscape) top = 0;
    left = Math.max(0, Math.min(left, Math.floor(W * ratio) - w));
    top = Math.max(0, Math.min(top, Math.floor(H * ratio) - h));
    canvas.style.width = (w / ratio) + 'px';
    canvas.style.height = (h / ratio) + 'px';
    canvas.style.left = (left / ratio) + 'px';
    canvas.style.top = (top / ratio) + 'px';
    if (pad) placeControls(W, H, landscape, w / ratio, h / ratio, top / ratio);
    // The bar of a player's map (maps.js) stays off the picture: stacked in the pad's column
    // on a landscape phone, at the foot of an upright one under the pad, top left otherwise.
    if (mapsBar) {
      mapsBar.classList.toggle('column', pad && landscape);
      mapsBar.classList.toggle('foot', pad && !landscape);
    }
    // The line of keys just under the picture, or at the window's foot where there is no room;
    // a keyboard player's only, and not in full screen.
    keyLine.classList.toggle('hidden', state !== 'running' || touchScreen);
    keyLine.style.top = Math.min((top + h) / ratio + 4, H - keyLine.offsetHeight) + 'px';
  }

  // Back from full screen, emscripten gives the canvas its enlarged size on the page again and
  // tells SDL that this is the window's size, while SDL's window is the game's 320x240: the
  // game then draws a close-up of its picture into the canvas. SDL is told the game's size once
  // more (through the callback emscripten used), then the page enlarges the canvas again.
  function leftFullscreen() {
    if (!document.fullscreenElement && state === 'running' &&
        typeof currentFullscreenStrategy === 'object' && typeof dynCall === 'function' &&
        currentFullscreenStrategy.canvasResizedCallback) {
      canvas.style.width = WIDTH + 'px';
      canvas.style.height = HEIGHT + 'px';
      dynCall('iiii', currentFullscreenStrategy.canvasResizedCallback,
              [CANVAS_RESIZED, 0, currentFullscreenStrategy.canvasResizedCallbackUserData]);
    }
    fit();
  }

  // The direction pad under the left thumb, A and B under the right one, Start between or
  // above them; picW x picH is the picture's size and picTop its top (CSS px).
  function placeControls(W, H, landscape, picW, picH, picTop) {
    var column = landscape ? (W - picW) / 2 : W / 2;
    var cell = Math.floor(Math.max(SMALLEST_CELL, Math.min(LARGEST_CELL, (column - 2 * MARGIN) / 3)));
    controls.style.setProperty('--cell', cell + 'px');
    var padSize = 3 * cell, actionsW = 2.7 * cell, actionsH = 2.5 * cell;
    var startW = 1.7 * cell, startH = 0.75 * cell;
    var middle, startLeft, startTop;
    if (landscape) {
      middle = H * 0.58;
      startLeft = W - column / 2 - startW / 2;
      startTop = MARGIN;
      dpad.style.left = Math.max(MARGIN, column / 2 - padSize / 2) + 'px';
      actions.style.left = Math.min(W - MARGIN - actionsW, W - column / 2 - actionsW / 2) + 'px';
    } else {
      var below = (picTop || 0) + picH;
      middle = below + Math.max(padSize / 2 + MARGIN, (H - below) * 0.55);
      middle = Math.min(middle, H - padSize / 2 - MARGIN);
      startLeft = W / 2 - startW / 2;
      startTop = Math.min(H - startH - MARGIN, middle + padSize / 2 + MARGIN / 2);
      dpad.style.left = MARGIN + 'px';
      actions.style.left = (W - MARGIN - actionsW) + 'px';
    }
    dpad.style.top = (middle - padSize / 2) + 'px';
    actions.style.top = (middle - actionsH / 2) + 'px';
    startButton.style.left = startLeft + 'px';
    startButton.style.top = startTop + 'px';
  }

  // --- the on-screen pad
  // Every finger on the pad holds the control under it, wherever it went down: a thumb that
  // slides from Left to Right turns the hero without lifting, and two fingers hold two
  // controls at once.
  function touchedButtons(touches) {
    var buttons = 0;
    for (var i = 0; i < touches.length; i++) {
      var under = document.elementFromPoint(touches[i].clientX, touches[i].clientY);
      var control = under && under.closest && under.closest('[data-button]');
      if (control && controls.contains(control)) buttons |= 1 << Number(control.dataset.button);
    }
    return buttons;
  }

  function hold(buttons) {
    var now = performance.now();
    // A control let go sooner than the game can see it stays held a little longer.
    var keep = 0, wait = 0;
    for (var b = 0; b < 32; b++) {
      var bit = 1 << b;
      if ((buttons & bit) && !(held & bit)) pressedAt[b] = now;
      if (!(buttons & bit) && (held & bit) && now - pressedAt[b] < SHORTEST_PRESS) {
        keep |= bit;
        wait = Math.max(wait, SHORTEST_PRESS - (now - pressedAt[b]));
      }
    }
    touching = buttons;
    setHeld(buttons | keep);
    if (lateRelease) clearTimeout(lateRelease);
    lateRelease = keep ? setTimeout(function () { lateRelease = null; hold(touching); }, wait) : null;
  }

  function setHeld(buttons) {
    if (buttons === held) return;
    held = buttons;
    for (var i = 0; i < padButtons.length; i++) {
      padButtons[i].classList.toggle('held', !!(held & (1 << Number(padButtons[i].dataset.button))));
    }
    if (state === 'running' && Module._rondivale_touch_pad) Module._rondivale_touch_pad(held);
  }

  function showControls() {
    if (!controls.hidden || state === 'ended' || state === 'failed') return;
    controls.hidden = false;
    keyLine.classList.add('hidden');
    fit();
  }

  function onTouch(event) {
    touchScreen = true;
    if (state === 'running') showControls();
    // Nothing of the browser's own happens under the game: no scroll, zoom or menu. The
    // pages around the game (loading, ending, failure) keep their links and buttons.
    // The page's own buttons and links (maps.js) are left to the browser.
    var own = event.target && event.target.closest && event.target.closest('#maps, #map-problem');
    if (state === 'running' && event.cancelable && !own) event.preventDefault();
    if (!controls.hidden) hold(touchedButtons(event.touches));
  }

  function storageRefused(why) {
    if (!storage) return;
    storage = false;
    console.warn('Rondivale: the browser refused its storage:', why);
    note.textContent = 'This browser keeps no data for this page: saved games last only ' +
                       'this visit.';
    note.classList.remove('hidden');
  }

  // The save folder, /saves, lives in the browser's IndexedDB: it is read before the game
  // starts and written back after every save (rondivale.wasm calls Module.syncSaves).
  // A storage that never answers (seen in Chromium when a page was left while it opened the
  // saves) would keep the game from starting after the player's touch: past SAVES_WAIT the game
  // starts without it, as in a browser that refuses storage: nothing is written back to it, so
  // a late answer cannot have a save of this visit written over the player's.
  function mountSaves() {
    FS.mkdir('/saves');
    FS.mount(IDBFS, {}, '/saves');
    addRunDependency('saves');
    var late = setTimeout(function () {
      read('the browser\'s storage did not answer within ' + SAVES_WAIT / 1000 + ' s');
    }, SAVES_WAIT);
    function read(err) {
      if (savesRead) return;
      savesRead = true;
      clearTimeout(late);
      if (err) storageRefused(err);
      removeRunDependency('saves');
    }
    try {
      FS.syncfs(true, read);
    } catch (e) {
      read(e);
    }
  }

  function syncSaves() {
    if (!storage) return;
    // One copy at a time; a save made during a copy is copied after it.
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    try {
      FS.syncfs(false, function (err) {
        syncing = false;
        if (err) storageRefused(err);
        if (syncAgain) { syncAgain = false; syncSaves(); }
      });
    } catch (e) {
      syncing = false;
      storageRefused(e);
    }
  }

  // Browsers keep sound off until the player clicks or presses a key on the page. The game
  // starts only once sound can play, so its title tune is heard from its first note.
  function soundAllowed() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return true;
    try {
      var probe = new Context();
      var running = probe.state === 'running';
      probe.close();
      return running;
    } catch (e) {
      return true;
    }
  }

  function start() {
    if (state !== 'waiting') return;
    state = 'running';
    window.removeEventListener('keydown', startKey, true);
    window.removeEventListener('pointerdown', start, true);
    window.removeEventListener('mousedown', start, true);
    window.removeEventListener('touchend', start, true);
    panel.hidden = true;
    canvas.focus();
    if (touchScreen) showControls();
    setTimeout(function () { keyLine.classList.add('gone'); }, KEY_LINE_TIME);
    fit();
    removeRunDependency('player');
  }

  function startKey(event) {
    event.preventDefault();
    start();
  }

  function loaded() {
    if (state !== 'loading') return;
    state = 'waiting';
    // The rest of the game's files come while the player looks at the first screens.
    if (window.Loader) Loader.begin();
    if (soundAllowed()) { start(); return; }
    if (touchScreen) {
      show('<h1>Rondivale</h1><p>Touch the screen to play.</p>', false);
    } else {
      show('<h1>Rondivale</h1><p>Click or press any key to play.</p>' +
           '<p>Left and Right walk, Space jumps, Return chooses, Escape pauses.</p>' +
           '<p>Made a map? "Open a map" at the top left plays it, and so does a .map file ' +
           'dropped here; then "Link to this map" shares it.</p>', false);
    }
    // The events after which browsers allow sound: a finger lifted, a button pressed, a key.
    window.addEventListener('keydown', startKey, true);
    window.addEventListener('mousedown', start, true);
    window.addEventListener('touchend', start, true);
  }

  function ended(status) {
    if (state === 'failed') return;
    state = 'ended';
    canvas.classList.add('hidden');
    controls.hidden = true;
    keyLine.classList.add('hidden');
    if (document.fullscreenElement) document.exitFullscreen();
    // A shared map or run ends with its own page: why it could not be played, or the run's time.
    var own = window.Maps && Maps.ending(status);
    if (own) {
      show('', false);
      message.appendChild(own);
      return;
    }
    show('<h1>The game has ended</h1><p>Thank you for playing Rondivale.' +
         (status ? ' (It stopped with status ' + status + '.)' : '') + '</p>' +
         '<p>To play again, reload this page.</p>' +
         '<button onclick="location.reload()">Play again</button>', false);
  }

  function failed(why) {
    if (state === 'failed' || state === 'ended') return;
    state = 'failed';
    canvas.classList.add('hidden');
    controls.hidden = true;
    keyLine.classList.add('hidden');
    var hint = '';
    if (location.protocol === 'file:') {
      hint = '<p>Browsers do not let a page opened from a file load the game\'s files: serve ' +
             'its folder, e.g. with <code>python3 -m http.server --bind 127.0.0.1</code> in it, ' +
             'and open <code>http://127.0.0.1:8000/</code>.</p>';
    } else if (typeof WebAssembly !== 'object') {
      hint = '<p>This browser cannot run WebAssembly, which the game needs.</p>';
    }
    var text = document.createElement('p');
    text.textContent = String(why).replace(/^Uncaught (Error: )?/, '');
    show('<h1>Rondivale could not start</h1>' + hint, false);
    message.appendChild(text);
    message.insertAdjacentHTML('beforeend', '<button onclick="location.reload()">Try again</button>');
  }

  // The page's own word instead of the game (a shared link that cannot be played): the game
  // never starts.
  function stop(content) {
    if (state === 'ended') return;
    state = 'failed';
    canvas.classList.add('hidden');
    controls.hidden = true;
    keyLine.classList.add('hidden');
    show('', false);
    message.appendChild(content);
  }

  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', function () { setTimeout(leftFullscreen, 0); });
  window.addEventListener('keydown', function (event) {
    if (state === 'running' && SCROLL_KEYS.indexOf(event.key) >= 0) event.preventDefault();
  });
  canvas.addEventListener('pointerdown', function () { canvas.focus(); });
  ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (type) {
    document.addEventListener(type, onTouch, {passive: false});
  });
  // A page put away (a call, another app, the screen turned off) or left lets go of the pad:
  // no finger will lift from it.
  function letGo() { touching = 0; setHeld(0); }
  document.addEventListener('visibilitychange', function () { if (document.hidden) letGo(); });
  window.addEventListener('pagehide', letGo);
  // No long-press menu, no double-tap zoom and no selection on a phone either.
  document.addEventListener('contextmenu', function (event) {
    if (state === 'running') event.preventDefault();
  });
  document.addEventListener('dblclick', function (event) { event.preventDefault(); });
  // A phone's full screen covers the pad with the picture when the picture alone goes full
  // screen: there the whole page goes, turned sideways where the browser allows.
  var canvasFullscreen = canvas.requestFullscreen;
  canvas.requestFullscreen = function () {
    if (controls.hidden) return canvasFullscreen.apply(canvas, arguments);
    return document.documentElement.requestFullscreen({navigationUI: 'hide'}).then(function () {
      if (screen.orientation && screen.orientation.lock) {
        return screen.orientation.lock('landscape').catch(function () {});
      }
    });
  };
  window.addEventListener('error', function (event) {
    // Before the game runs, any error means the page cannot start it (a file that did not
    // download, an unreadable package).
    if (state === 'loading' || state === 'waiting') failed(event.message || event.error);
  });
  fit();

  window.Module = {
    canvas: canvas,
    preRun: [mountSaves, function () {
      // In full screen the picture is enlarged to the screen: pixel for pixel, never blurred.
      ENV.SDL12COMPAT_SCALE_METHOD = 'nearest';
      // The options screen asks for full screen in the frame after the key or touch that
      // chose it, outside the browser's event. SDL's browser layer would then put the request
      // off until the next key, and meanwhile draw a screen-sized picture into the small
      // canvas, a garbled close-up. The browser allows the request for a few seconds after the
      // player's key or touch, so it is made at once while that lasts.
      if (typeof JSEvents === 'object' && navigator.userActivation) {
        var inEvent = JSEvents.canPerformEventHandlerRequests;
        JSEvents.canPerformEventHandlerRequests = function () {
          return inEvent.call(JSEvents) || navigator.userActivation.isActive;
        };
      }
      playerHeld = true;
      addRunDependency('player');
    }],
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        fill.style.width = (100 * m[1] / m[2]).toFixed(1) + '%';
        statusLine.textContent = 'Loading the game\u2026 ' +
          (m[1] / 1048576).toFixed(1) + ' of ' + (m[2] / 1048576).toFixed(1) + ' MB';
      }
    },
    // Once only the player's click or key is left to wait for, everything has arrived. The
    // count alone does not say which one is left: emscripten runs the steps before the game
    // from last to first, so the player's is counted before the saves' is.
    monitorRunDependencies: function (left) {
      if (left === 1 && state === 'loading' && playerHeld && savesRead) loaded();
    },
    onExit: ended,
    onAbort: function (what) { failed(what); },
    syncSaves: syncSaves,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };

  return { failed: failed, stop: stop, fit: fit, state: function () { return state; },
           storage: function () { return storage; },
           held: function () { return held; },
           saving: function () { return syncing; } };
})();
