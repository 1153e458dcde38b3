// A player's map on the page, and links that carry a map or a run. The page never reads a map
// itself: it puts the file into the game's file system and starts the game as
// `rondivale --map FILE --record RUN` would start (or `--replay RUN --map FILE` for a run), so
// the strict reader, the time at the exit and the pause menu are the desktop game's own.
//
// A link holds the map (and a run) in its fragment, which never leaves the browser:
//   index.html#name=mine.map&map=DATA[&run=DATA]
// where DATA is the file compressed with the browser's "deflate-raw" and written in base64url.
// Opening a map from the page makes that link and opens it, so the address bar always holds
// the link to what is played. Loaded after page.js, whose Module it joins, and before
// rondivale.js, which reads Module.arguments.
'use strict';

var Maps = (function () {
  var MAX_FILE = 1024 * 1024;   // bytes: the largest map or run a link carries (a map of about
                                // 350,000 cells; the game's largest is 38 KB)
  var MAX_LINK = 256 * 1024;    // characters of the fragment: what every browser's address
                                // bar takes
  var MAX_NAME = 64;            // characters of a file's name
  var FOLDER = '/maps';         // where the game finds the player's files
  var bar = document.getElementById('maps');
  var openButton = document.getElementById('open-map');
  var chooser = document.getElementById('map-file');
  var mapLink = document.getElementById('map-link');
  var runLink = document.getElementById('run-link');
  var problem = document.getElementById('map-problem');
  var problemText = document.getElementById('map-problem-text');
  var said = [];                 // the game's own lines ("rondivale: ..."), the last few
  var shared = null;             // the link's files: {name, map, run} (bytes), once decoded
  var linkProblem = '';          // why the link's files cannot be played
  var waitingForLink = false;    // the game waits for the link's files
  var mode = 'game';             // game, map (a map played from a link) or replay

  // --- the files' names, as the game will see them
  function cleanName(name) {
    name = String(name || '').replace(/^.*[\\/]/, '').replace(/[^A-Za-z0-9._-]/g, '_');
    name = name.replace(/^\.+/, '').slice(0, MAX_NAME);
    return name || 'shared.map';
  }
  function runName(mapName) { return (/\.map$/i.test(mapName) ? mapName.slice(0, -4) : mapName) + '.run'; }
  // The game's reasons name the file by its path here; the player knows it by its name.
  function plain(line) {
    return String(line).replace(/^rondivale: /, '').split(FOLDER + '/').join('');
  }

  // --- compression: the browser's own deflate, written in base64url
  function base64url(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  function unbase64url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text)) throw new Error('it holds characters a link\'s map never has');
    var binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }
  function squeeze(bytes) {
    var stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    return new Response(stream).arrayBuffer().then(function (b) { return base64url(new Uint8Array(b)); });
  }
  // The bytes of a link's part, never more than MAX_FILE of them: a link made to unpack into
  // gigabytes stops there.
  function unsqueeze(text, what) {
    var bytes;
    try {
      bytes = unbase64url(text);
    } catch (e) {
      return Promise.reject(new Error('the link\'s ' + what + ' is damaged (' + e.message + ')'));
    }
    var reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
    var parts = [], total = 0;
    function read() {
      return reader.read().then(function (part) {
        if (part.done) {
          var whole = new Uint8Array(total), at = 0;
          parts.forEach(function (p) { whole.set(p, at); at += p.length; });
          return whole;
        }
        total += part.value.length;
        if (total > MAX_FILE) {
          reader.cancel();
          throw new Error('the link\'s ' + what + ' is too large: more than ' + MAX_FILE / 1024 +
                          ' KiB, the most a link carries');
        }
        parts.push(part.value);
        return read();
      });
    }
    return read().catch(function (e) {
      if (/too large/.test(e.message)) throw e;
      throw new Error('the link\'s ' + what + ' is damaged: it does not unpack (' +
                      (e.message || e) + ')');
    });
  }

  function linkFor(name, map, run) {
    return squeeze(map).then(function (m) {
      if (!run) return {m: m};
      return squeeze(run).then(function (r) { return {m: m, r: r}; });
    }).then(function (parts) {
      var fragment = 'name=' + encodeURIComponent(name) + '&map=' + parts.m +
                     (parts.r ? '&run=' + parts.r : '');
      if (fragment.length > MAX_LINK) {
        throw new Error(name + ' is too large for a link: ' + Math.round(fragment.length / 1024) +
                        ' KiB of link, at most ' + MAX_LINK / 1024);
      }
      return location.href.replace(/#.*$/, '') + '#' + fragment;
    });
  }
  function gameLink() { return location.href.replace(/#.*$/, ''); }

  // --- the page's parts
  function element(tag, text, attributes) {
    var e = document.createElement(tag);
    if (text) e.textContent = text;
    for (var a in attributes || {}) e.setAttribute(a, attributes[a]);
    return e;
  }
  function showProblem(text) {
    problemText.textContent = text;
    problem.hidden = false;
  }
  function offer(anchor, href) {
    anchor.href = href;
    anchor.hidden = false;
  }

  // The link of a map, or of a map and its run, copied where the browser lets the page.
  function copyLink(event) {
    var anchor = event.currentTarget;
    event.preventDefault();
    if (!navigator.clipboard || !navigator.clipboard.writeText) {
      showProblem('Copy this link: ' + anchor.href);
      return;
    }
    navigator.clipboard.writeText(anchor.href).then(function () {
      var was = anchor.dataset.label || anchor.textContent;
      anchor.dataset.label = was;
      anchor.textContent = 'Link copied';
      setTimeout(function () { anchor.textContent = was; }, 2000);
    }, function () { showProblem('Copy this link: ' + anchor.href); });
  }

  // A map the player chose or dropped: checked by the game's own reader while the game under
  // way goes on, then opened through its link (the page starts again on it). A file that
  // cannot be played leaves everything as it was and says why.
  function open(file) {
    if (!file) return;
    var name = cleanName(file.name);
    if (file.size > MAX_FILE) {
      showProblem(name + ' is too large to play here: ' + Math.round(file.size / 1024) +
                  ' KiB, at most ' + MAX_FILE / 1024 + ' KiB');
      return;
    }
    file.arrayBuffer().then(function (buffer) {
      var bytes = new Uint8Array(buffer);
      var reason = check(name, bytes);
      if (reason) throw new Error(reason);
      return linkFor(name, bytes);
    }).then(function (link) {
      problem.hidden = true;
      history.pushState(null, '', link);
      location.reload();
    }).catch(function (e) {
      showProblem(plain(e.message || e));
    });
  }

  // The game's reader on the file, where the game runs: its reason, or ''. A page whose game
  // is not running (still loading, or ended) lets the link's start tell.
  function check(name, bytes) {
    if (typeof FS !== 'object' || !Module._rondivale_check_map || Page.state() !== 'running') return '';
    var folder = FOLDER + '/opened';
    try { FS.mkdirTree(folder); } catch (e) { /* there already */ }
    var path = folder + '/' + name;
    FS.writeFile(path, bytes);
    // Called straight, not through ccall: ccall takes a game asleep between two frames (in
    // asyncify's wait) for this call going asynchronous.
    var size = lengthBytesUTF8(path) + 1, text = Module._malloc(size);
    stringToUTF8(path, text, size);
    var reason = UTF8ToString(Module._rondivale_check_map(text));
    Module._free(text);
    FS.unlink(path);
    return reason.split(folder + '/').join('');
  }

  function onChosen() {
    var file = chooser.files && chooser.files[0];
    chooser.value = '';
    open(file);
  }

  // --- the link the page was opened with
  function readLink() {
    var hash = location.hash.replace(/^#/, '');
    if (!hash) return;
    var fields = {};
    hash.split('&').forEach(function (pair) {
      var at = pair.indexOf('=');
      if (at > 0) fields[pair.slice(0, at)] = pair.slice(at + 1);
    });
    if (!('map' in fields)) return;
    var name;
    try { name = cleanName(decodeURIComponent(fields.name || '')); } catch (e) { name = 'shared.map'; }
    mode = fields.run !== undefined ? 'replay' : 'map';
    var map = FOLDER + '/' + name, run = FOLDER + '/' + runName(name);
    // Read when the game starts; the files are written before it does.
    Module.arguments = mode === 'replay' ? ['--replay', run, '--map', map]
                                         : ['--map', map, '--record', run];
    shared = {name: name};
    var decoded;
    if (hash.length > MAX_LINK) {
      decoded = Promise.reject(new Error('the link is too large: ' + Math.round(hash.length / 1024) +
                                         ' KiB, at most ' + MAX_LINK / 1024 + ' KiB'));
    } else {
      decoded = unsqueeze(fields.map, 'map').then(function (bytes) {
        shared.map = bytes;
        if (mode === 'replay') return unsqueeze(fields.run, 'run').then(function (r) { shared.run = r; });
      });
    }
    decoded.then(function () {
      shared.ready = true;
      if (mode === 'map') offer(mapLink, location.href);
      if (mode === 'replay') {
        bar.appendChild(element('span', 'A run of ' + name + ' (Escape ends it)', {id: 'watching'}));
      }
    }, function (e) {
      linkProblem = e.message || String(e);
      Page.stop(refusal(linkProblem));
    }).then(function () {
      // Before the game's memory exists the file system cannot take a file: preRun writes
      // them when they came before it.
      if (waitingForLink) writeLinkFiles();
    });
  }

  function writeLinkFiles() {
    if (!shared || !shared.ready || typeof FS !== 'object' || !FS.mkdirTree) return;
    try { FS.mkdirTree(FOLDER); } catch (e) { /* there already */ }
    FS.writeFile(FOLDER + '/' + shared.name, shared.map);
    if (shared.run) FS.writeFile(FOLDER + '/' + runName(shared.name), shared.run);
    shared.written = true;
    if (waitingForLink) { waitingForLink = false; removeRunDependency('link'); }
  }

  // What the page shows instead of a link's map that cannot be played.
  function refusal(why) {
    var box = document.createDocumentFragment();
    box.appendChild(element('h1', 'This link\'s map cannot be played'));
    box.appendChild(element('p', plain(why)));
    box.appendChild(element('a', 'Play Rondivale', {href: gameLink(), class: 'button'}));
    return box;
  }

  // The lines the game writes: the reason for a map it refused, a replay's outcome, a run kept.
  function heard(text) {
    if (!/^rondivale: /.test(text)) return;
    said.push(text);
    if (said.length > 8) said.shift();
    if (mode === 'map' && /^rondivale: kept in /.test(text)) offerRun();
  }

  // After an attempt that reached the exit was kept, its link: the map and the fastest run.
  function offerRun() {
    var bytes;
    try { bytes = FS.readFile(FOLDER + '/' + runName(shared.name)); } catch (e) { return; }
    linkFor(shared.name, shared.map, bytes).then(function (link) {
      offer(runLink, link);
    }, function (e) { console.warn('Rondivale: no link for the run: ' + e.message); });
  }

  // The page's ending for a link's map or run; null for the game's own.
  function ending(status) {
    if (mode === 'game') return null;
    var last = said.length ? plain(said[said.length - 1]) : '';
    var box = document.createDocumentFragment();
    if (mode === 'replay') {
      box.appendChild(element('h1', status === 0 ? 'The run is over' : 'The run could not be watched'));
      if (last) box.appendChild(element('p', last, {id: 'outcome'}));
      var again = element('a', 'Play this map', {class: 'button'});
      linkFor(shared.name, shared.map).then(function (link) { again.href = link; });
      box.appendChild(again);
      box.appendChild(document.createTextNode(' '));
      box.appendChild(element('a', 'Play Rondivale', {href: gameLink(), class: 'button'}));
      return box;
    }
    if (status === 0) return null;  // quit from the pause menu: the game's own ending
    return refusal(last || 'the game stopped with status ' + status);
  }

  // --- wiring
  openButton.addEventListener('click', function () { chooser.click(); });
  // The game keeps the keys: the buttons never take them away from it.
  bar.addEventListener('mousedown', function (event) {
    if (event.target.closest('button, a')) event.preventDefault();
  });
  chooser.addEventListener('change', onChosen);
  mapLink.addEventListener('click', copyLink);
  runLink.addEventListener('click', copyLink);
  document.getElementById('map-problem-close').addEventListener('click', function () {
    problem.hidden = true;
  });
  document.addEventListener('dragover', function (event) {
    if (event.dataTransfer && Array.prototype.indexOf.call(event.dataTransfer.types, 'Files') >= 0) {
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
    }
  });
  document.addEventListener('drop', function (event) {
    var files = event.dataTransfer && event.dataTransfer.files;
    if (!files || !files.length) return;
    event.preventDefault();
    open(files[0]);
  });
  // A link pasted into the address bar of this page: the page starts on it.
  window.addEventListener('hashchange', function () { location.reload(); });

  readLink();
  if (shared) {
    var print = Module.print, printErr = Module.printErr;
    Module.print = function (text) { heard(text); print(text); };
    Module.printErr = function (text) { heard(text); printErr(text); };
    // The game starts once the link's files are in place; never on a link that is refused.
    Module.preRun.push(function () {
      if (shared.ready) { writeLinkFiles(); return; }
      waitingForLink = true;
      addRunDependency('link');
    });
  }

  return {
    ending: ending,
    mode: function () { return mode; },
    problem: function () { return problem.hidden ? '' : problemText.textContent; },
  };
})();
