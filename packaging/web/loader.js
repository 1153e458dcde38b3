// The files the page fetches while the game already runs. rondivale.data holds only what the
// first screens need, so a phone on a mobile network starts in seconds; the music, most of the
// site's bytes, and the sound effects follow here, one file at a time in the order it is first heard, while the
// player is on the logos, the title and the story. The game asks before it opens such a file
// and waits where it needs one that has not arrived (core/LateFiles.h): the page then shows the
// loading line, or names the file that could not be fetched and offers to try again.
// Loaded after page.js, whose Module it joins, and before rondivale.js.
'use strict';

var Loader = (function () {
  // Site paths, as the game opens them from its folder "/", in the order they are first heard:
  // the effects (a few KB, from the title menu on), the title's tune (the logos start it), the
  // village's, then the areas' in the order they are reached. A file of these folders that is
  // not listed is fetched when the game asks for it.
  var FILES = ['select.ogg', 'back.ogg', 'jump.wav', 'die.ogg', 'bat.ogg', 'bite.ogg',
               'boulder.ogg', 'sting.ogg', 'whirlwind2.ogg', 'ice.ogg']
    .map(function (name) { return 'res/sounds/' + name; })
    .concat(['theme', 'empty', 'cave', 'desert', 'mountain', 'boss']
      .map(function (name) { return 'res/music/' + name + '.ogg'; }));
  var FOLDERS = ['res/music/', 'res/sounds/'];
  var box = document.getElementById('waiting');
  var line = document.getElementById('waiting-text');
  var fill = document.getElementById('waiting-fill');
  var retry = document.getElementById('retry');
  var entries = {};     // path: {path, state: queued, fetching, there or failed, received, total, why}
  var order = [];       // the paths, the next to fetch first
  var begun = false;
  var fetching = null;  // the entry on its way
  var waitedFor = null; // the entry the game waits for

  function entry(path) {
    if (!entries[path]) {
      entries[path] = {path: path, state: 'queued', received: 0, total: 0, why: ''};
      order.push(path);
    }
    return entries[path];
  }
  FILES.forEach(entry);

  function late(path) {
    return FOLDERS.some(function (folder) { return path.indexOf(folder) === 0; });
  }

  function inFileSystem(path) {
    try {
      return FS.analyzePath('/' + path).exists;
    } catch (e) {
      return false;
    }
  }

  function store(path, bytes) {
    FS.mkdirTree('/' + path.slice(0, path.lastIndexOf('/')));
    // Written whole in one call: the game never sees half a file.
    FS.writeFile('/' + path, bytes);
  }

  function next() {
    if (!begun || fetching) return;
    for (var i = 0; i < order.length; i++) {
      var e = entries[order[i]];
      if (e.state !== 'queued') continue;
      // A file the package brought is never sent twice.
      if (inFileSystem(e.path)) { e.state = 'there'; continue; }
      get(e);
      return;
    }
  }

  function get(e) {
    fetching = e;
    e.state = 'fetching';
    e.received = 0;
    e.total = 0;
    fetch(e.path, {cache: 'no-store'}).then(function (response) {
      if (!response.ok) throw new Error('the server answered ' + response.status + ' ' + response.statusText);
      // A length is the compressed one when the server compresses: only a plain one counts.
      if (!response.headers.get('Content-Encoding')) e.total = Number(response.headers.get('Content-Length')) || 0;
      if (!response.body || !response.body.getReader) return response.arrayBuffer().then(function (b) { return new Uint8Array(b); });
      var reader = response.body.getReader(), parts = [];
      return (function read() {
        return reader.read().then(function (part) {
          if (part.done) {
            var whole = new Uint8Array(e.received), at = 0;
            parts.forEach(function (p) { whole.set(p, at); at += p.length; });
            return whole;
          }
          parts.push(part.value);
          e.received += part.value.length;
          if (e === waitedFor) show(e);
          return read();
        });
      })();
    }).then(function (bytes) {
      store(e.path, bytes);
      e.state = 'there';
    }).catch(function (error) {
      e.state = 'failed';
      e.why = String(error && error.message || error);
      console.warn('Rondivale: ' + e.path + ' could not be downloaded: ' + e.why);
    }).then(function () {
      fetching = null;
      if (e === waitedFor) show(e);
      next();
    });
  }

  function show(e) {
    if (e.state === 'failed') {
      line.textContent = e.path + ' could not be downloaded (' + e.why + ').';
      fill.parentNode.hidden = true;
      retry.hidden = false;
    } else {
      var what = e.path.indexOf('res/music/') === 0 ? 'the music' :
                 e.path.indexOf('res/sounds/') === 0 ? 'the sounds' : e.path;
      line.textContent = 'Loading ' + what + '\u2026' +
        (e.total ? ' ' + Math.min(100, Math.floor(100 * e.received / e.total)) + '%' : '');
      fill.style.width = (e.total ? Math.min(100, 100 * e.received / e.total) : 0).toFixed(1) + '%';
      fill.parentNode.hidden = !e.total;
      retry.hidden = true;
    }
    box.hidden = false;
  }

  function tryAgain(event) {
    if (event) event.preventDefault();
    if (!waitedFor || waitedFor.state !== 'failed') return;
    waitedFor.state = 'queued';
    first(waitedFor.path);
    show(waitedFor);
    next();
  }
  // A touch on the page is kept from becoming a click while the game runs: the button answers
  // the pointer itself.
  retry.addEventListener('pointerup', tryAgain);
  retry.addEventListener('click', tryAgain);

  function first(path) {
    order.splice(order.indexOf(path), 1);
    order.unshift(path);
  }

  // The game's questions (core/LateFiles.cpp): 1 for yes, 0 for no.
  Module.lateFiles = {
    coming: function (path) {
      if (!late(path) || inFileSystem(path)) return 0;
      var e = entry(path);
      if (e.state === 'there') return 0;
      return 1;
    },
    waiting: function (path) {
      var e = entry(path);
      if (e.state === 'there' || (e.state !== 'fetching' && inFileSystem(path))) {
        e.state = 'there';
        if (waitedFor === e) { waitedFor = null; box.hidden = true; }
        return 0;
      }
      if (waitedFor !== e) {
        waitedFor = e;
        if (e.state === 'queued') first(path);
        show(e);
      }
      begun = true;
      next();
      return 1;
    },
  };

  return {
    // Called once the page has what the first screens need: from then on the rest comes.
    begin: function () {
      begun = true;
      next();
    },
    state: function (path) { return entries[path] ? entries[path].state : ''; },
  };
})();
