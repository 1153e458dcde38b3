// The page around the game: the loading bar, the fitting of the 320x240 picture, the first
// click or key the browser asks for before any sound, the save folder kept in the browser's
// storage, and the pages shown when the game ends or cannot start. Loaded before rondivale.js,
// which reads its settings from Module.
'use strict';

var Page = (function () {
  var WIDTH = 320, HEIGHT = 240;       // px: the game's picture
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
  var state = 'loading';                // loading, waiting (for a click or key), running, ended, failed
  var storage = true;                   // false once the browser refused its storage
  var syncing = false, syncAgain = false;
  var playerHeld = false;               // the start waits for the player

  function show(html, withBar) {
    message.innerHTML = html;
    bar.classList.toggle('hidden', !withBar);
    panel.hidden = false;
  }

  // The largest whole multiple of the picture that fits the window, counted in the screen's
  // own pixels so that every game pixel is a square of whole screen pixels.
  function fit() {
    if (document.fullscreenElement) return;
    var ratio = window.devicePixelRatio || 1;
    var scale = Math.max(1, Math.floor(Math.min(window.innerWidth * ratio / WIDTH,
                                                 window.innerHeight * ratio / HEIGHT)));
    canvas.style.width = (WIDTH * scale / ratio) + 'px';
    canvas.style.height = (HEIGHT * scale / ratio) + 'px';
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
  function mountSaves() {
    FS.mkdir('/saves');
    FS.mount(IDBFS, {}, '/saves');
    addRunDependency('saves');
    try {
      FS.syncfs(true, function (err) {
        if (err) storageRefused(err);
        removeRunDependency('saves');
      });
    } catch (e) {
      storageRefused(e);
      removeRunDependency('saves');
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
    panel.hidden = true;
    canvas.focus();
    removeRunDependency('player');
  }

  function startKey(event) {
    event.preventDefault();
    start();
  }

  function loaded() {
    if (state !== 'loading') return;
    state = 'waiting';
    if (soundAllowed()) { start(); return; }
    show('<h1>Rondivale</h1><p>Click or press any key to play.</p>' +
         '<p>Left and Right walk, Space jumps, Return chooses, Escape pauses.</p>', false);
    window.addEventListener('keydown', startKey, true);
    window.addEventListener('pointerdown', start, true);
  }

  function ended(status) {
    if (state === 'failed') return;
    state = 'ended';
    canvas.classList.add('hidden');
    if (document.fullscreenElement) document.exitFullscreen();
    show('<h1>The game has ended</h1><p>Thank you for playing Rondivale.' +
         (status ? ' (It stopped with status ' + status + '.)' : '') + '</p>' +
         '<p>To play again, reload this page.</p>' +
         '<button onclick="location.reload()">Play again</button>', false);
  }

  function failed(why) {
    if (state === 'failed' || state === 'ended') return;
    state = 'failed';
    canvas.classList.add('hidden');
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

  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', function () { setTimeout(fit, 0); });
  window.addEventListener('keydown', function (event) {
    if (state === 'running' && SCROLL_KEYS.indexOf(event.key) >= 0) event.preventDefault();
  });
  canvas.addEventListener('pointerdown', function () { canvas.focus(); });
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
    // Once only the player's click or key is left to wait for, everything has arrived.
    monitorRunDependencies: function (left) {
      if (left === 1 && state === 'loading' && playerHeld) loaded();
    },
    onExit: ended,
    onAbort: function (what) { failed(what); },
    syncSaves: syncSaves,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };

  return { failed: failed, fit: fit, state: function () { return state; },
           storage: function () { return storage; } };
})();
