#!/usr/bin/python3
"""The web build in a real browser: drives headless Chromium through the DevTools protocol.

usage: web_browser.py URL TITLE_RGB STORY_RGB OUTPUT_FOLDER
URL is the site's address; TITLE_RGB and STORY_RGB are the Linux game's title screen and first
story page as raw 320x240 RGB bytes. Chromium must already listen on the DevTools port named in
the environment variable CDP_PORT. Prints one line per step; exits 1 at the first failure.
The output folder gets the browser's pictures (web-*.rgb; the shell turns them into PNG) and
figures.txt.
"""
import base64
import json
import os
import sys
import time
import urllib.request

import websocket

WIDTH, HEIGHT = 320, 240         # px: the game's picture
TOLERANCE = 2                    # levels per channel: SDL2's portable alpha blitter rounds so
TITLE_LIMIT = 60                 # s from the first frame to the title screen (3 logos: 9 s)
STEP_LIMIT = 15                  # s for a screen to follow a key
KEY_HOLD = 0.12                  # s a key is held: the game reads the keys once a frame (33 ms)
KEY_GAP = 0.25                   # s between two keys

KEYS = {  # name: (key, code, Windows virtual key code, text)
    'Up': ('ArrowUp', 'ArrowUp', 38, ''), 'Down': ('ArrowDown', 'ArrowDown', 40, ''),
    'Return': ('Enter', 'Enter', 13, '\r'), 'Space': (' ', 'Space', 32, ' '),
    'Escape': ('Escape', 'Escape', 27, ''), 'Right': ('ArrowRight', 'ArrowRight', 39, ''),
    'Left': ('ArrowLeft', 'ArrowLeft', 37, ''),
}

# Runs in the page before its own scripts: notes the first picture the game draws and the
# loudest sample the game's sound sends to the browser.
WATCH = r"""
window.__watch = {firstFrame: null, peak: 0, blocks: 0};
(function () {
  const first = () => { if (window.__watch.firstFrame === null) window.__watch.firstFrame = performance.now(); };
  for (const [proto, names] of [[CanvasRenderingContext2D.prototype, ['putImageData', 'drawImage']],
                                [WebGLRenderingContext.prototype, ['drawArrays', 'drawElements']]]) {
    for (const name of names) {
      const real = proto[name];
      proto[name] = function () { first(); return real.apply(this, arguments); };
    }
  }
  // The picture is read back between frames: WebGL must keep it after showing it.
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, options) {
    if (/webgl/.test(type)) options = Object.assign({}, options, {preserveDrawingBuffer: true});
    return getContext.call(this, type, options);
  };
  // The game's sound is written into each block by the node's onaudioprocess handler: the
  // block is read after that handler has run.
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return;
  const make = Context.prototype.createScriptProcessor;
  Context.prototype.createScriptProcessor = function () {
    const node = make.apply(this, arguments);
    let handler = null;
    Object.defineProperty(node, 'onaudioprocess', {
      get() { return handler; },
      set(f) {
        handler = f;
        node.addEventListener('audioprocess', function (e) {
          f.call(node, e);
          window.__watch.blocks++;
          for (let c = 0; c < e.outputBuffer.numberOfChannels; c++) {
            const data = e.outputBuffer.getChannelData(c);
            for (let i = 0; i < data.length; i++) {
              const v = Math.abs(data[i]);
              if (v > window.__watch.peak) window.__watch.peak = v;
            }
          }
        });
      },
    });
    return node;
  };
})();
"""

# Where the page's storage is to be refused: IndexedDB answers as a browser that keeps nothing.
REFUSE_STORAGE = r"""
Object.defineProperty(window, 'indexedDB', {get() { throw new DOMException('refused', 'SecurityError'); }});
"""


class Failure(Exception):
    pass


class Browser:
    def __init__(self, port):
        pages = json.load(urllib.request.urlopen('http://127.0.0.1:%s/json' % port))
        page = next(p for p in pages if p['type'] == 'page')
        self.ws = websocket.create_connection(page['webSocketDebuggerUrl'], timeout=60,
                                              suppress_origin=True)
        self.next_id = 0
        self.exceptions = []
        self.console = []
        self.loaded = False

    def call(self, method, **params):
        self.next_id += 1
        self.ws.send(json.dumps({'id': self.next_id, 'method': method, 'params': params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get('id') == self.next_id:
                if 'error' in message:
                    raise Failure('%s: %s' % (method, message['error']))
                return message.get('result', {})
            self.event(message)

    def event(self, message):
        method = message.get('method')
        if method == 'Runtime.exceptionThrown':
            details = message['params']['exceptionDetails']
            self.exceptions.append(details.get('exception', {}).get('description') or details.get('text'))
        elif method == 'Runtime.consoleAPICalled':
            args = message['params']['args']
            self.console.append(' '.join(str(a.get('value', a.get('description', ''))) for a in args))
        elif method == 'Page.loadEventFired':
            self.loaded = True

    def js(self, expression, wait=False):
        result = self.call('Runtime.evaluate', expression=expression, returnByValue=True,
                           awaitPromise=wait)
        if 'exceptionDetails' in result:
            raise Failure('%s: %s' % (expression, result['exceptionDetails']))
        return result['result'].get('value')

    def until(self, expression, limit, what):
        end = time.time() + limit
        while time.time() < end:
            value = self.js(expression)
            if value:
                return value
            time.sleep(0.1)
        raise Failure('%s: not within %d s' % (what, limit))

    def key(self, name):
        key, code, vk, text = KEYS[name]
        common = dict(key=key, code=code, windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk)
        self.call('Input.dispatchKeyEvent', type='keyDown', text=text, **common)
        time.sleep(KEY_HOLD)
        self.call('Input.dispatchKeyEvent', type='keyUp', **common)
        time.sleep(KEY_GAP)

    def keys(self, *names):
        for name in names:
            self.key(name)

    def picture(self):
        """The canvas as raw RGB bytes, 320x240."""
        data = self.js("""(() => {
            const c = document.getElementById('canvas');
            const t = document.createElement('canvas'); t.width = c.width; t.height = c.height;
            const g = t.getContext('2d'); g.drawImage(c, 0, 0);
            const d = g.getImageData(0, 0, t.width, t.height).data;
            let s = ''; for (let i = 0; i < d.length; i += 4)
              s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
            return [t.width, t.height, btoa(s)]; })()""")
        if (data[0], data[1]) != (WIDTH, HEIGHT):
            raise Failure('the canvas is %dx%d' % (data[0], data[1]))
        return base64.b64decode(data[2])

    def navigate(self, url):
        self.js('window.__left = true')
        self.call('Page.navigate', url=url)
        self.until('!window.__left', 30, 'the new page')

    def reload(self):
        self.js('window.__left = true')
        self.call('Page.reload', ignoreCache=True)
        self.until('!window.__left', 30, 'the reloaded page')


def difference(a, b):
    """(pixels that differ, the largest difference in one channel)"""
    pixels = 0
    largest = 0
    for i in range(0, len(a), 3):
        d = max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2]))
        if d:
            pixels += 1
            largest = max(largest, d)
    return pixels, largest


def shows(browser, reference, limit, what, out, name):
    """Waits for the canvas to show the reference picture; returns (pixels off, largest)."""
    end = time.time() + limit
    while True:
        picture = browser.picture()
        pixels, largest = difference(picture, reference)
        if largest <= TOLERANCE:
            break
        if time.time() > end:
            open(os.path.join(out, name), 'wb').write(picture)
            raise Failure('%s: the browser\'s picture differs from the Linux one (%d pixels, '
                          'up to %d levels; %s)' % (what, pixels, largest, name))
        time.sleep(0.2)
    open(os.path.join(out, name), 'wb').write(picture)
    return pixels, largest


def state(browser):
    return browser.js('Page.state()')


def main():
    url, title_file, story_file, out = sys.argv[1:5]
    title = open(title_file, 'rb').read()
    story = open(story_file, 'rb').read()
    browser = Browser(os.environ['CDP_PORT'])
    figures = {}
    for domain in ('Page', 'Runtime'):
        browser.call(domain + '.enable')
    watch = browser.call('Page.addScriptToEvaluateOnNewDocument', source=WATCH)['identifier']

    # --- the first visit: the title screen and the first story page as on Linux, the tune
    t0 = time.time()
    browser.navigate(url)
    browser.until("typeof Page === 'object' && Page.state() === 'running'", 120, 'the game starts')
    first = browser.until('window.__watch.firstFrame', 30, 'the first frame')
    navigation = browser.js('performance.timing.navigationStart - performance.timeOrigin')
    figures['first_frame_seconds'] = '%.1f' % ((first - navigation) / 1000)
    print('first frame %s s after the page was asked for' % figures['first_frame_seconds'])
    pixels, largest = shows(browser, title, TITLE_LIMIT, 'title screen', out, 'web-title.rgb')
    figures['title_pixels_off'] = pixels
    print('title screen as on Linux (%d pixels off, up to %d levels)' % (pixels, largest))
    time.sleep(1)
    peak = browser.js('window.__watch.peak')
    blocks = browser.js('window.__watch.blocks')
    if not peak:
        raise Failure('the title tune is silence (%d blocks of sound, all zero)' % blocks)
    print('the title tune plays (loudest sample %.3f in %d blocks)' % (peak, blocks))
    browser.keys('Down', 'Up', 'Return')
    pixels, largest = shows(browser, story, STEP_LIMIT, 'first story page', out, 'web-story.rgb')
    figures['story_pixels_off'] = pixels
    print('keys reach the game: the first story page as on Linux (%d pixels off, up to %d '
          'levels)' % (pixels, largest))
    scrolled = browser.js('window.scrollX + window.scrollY + document.scrollingElement.scrollTop')
    if scrolled:
        raise Failure('the arrow keys scrolled the page by %s px' % scrolled)

    # --- saving from the pause menu; the save outlives a reload
    # Five story pages, then the first level; its pause menu is a 2x2 grid, Save at the top right.
    browser.keys(*['Space'] * 5)
    time.sleep(1)
    browser.keys('Escape', 'Right', 'Return')
    saved = browser.until("FS.analyzePath('/saves/save.sav').exists && "
                          "new TextDecoder().decode(FS.readFile('/saves/save.sav'))",
                          STEP_LIMIT, 'save.sav written by the pause menu')
    print('saved from the pause menu: save.sav holds %r' % saved)
    end = time.time() + STEP_LIMIT
    while True:
        stored = browser.js("""new Promise(done => {
            const r = indexedDB.open('/saves');
            r.onsuccess = () => { let t; try { t = r.result.transaction('FILE_DATA')
              .objectStore('FILE_DATA').get('/saves/save.sav'); } catch (e) { done(''); return; }
              t.onsuccess = () => done(t.result ? new TextDecoder().decode(t.result.contents) : '');
              t.onerror = () => done(''); };
            r.onerror = () => done(''); })""", wait=True)
        if stored == saved:
            break
        if time.time() > end:
            raise Failure('IndexedDB holds %r, not the save %r' % (stored, saved))
        time.sleep(0.2)
    print('the browser\'s storage holds the save')
    browser.reload()
    browser.until("typeof Page === 'object' && Page.state() === 'running'", 60, 'the game starts again')
    shows(browser, title, TITLE_LIMIT, 'title screen after the reload', out, 'web-title-again.rgb')
    browser.keys('Right', 'Return')        # Load, at the top right of the title menu
    end = time.time() + STEP_LIMIT
    while difference(browser.picture(), title)[1] <= TOLERANCE:
        if time.time() > end:
            raise Failure('Load on the title menu after a reload did nothing: the save was lost')
        time.sleep(0.2)
    time.sleep(0.5)
    loaded = browser.picture()
    open(os.path.join(out, 'web-loaded.rgb'), 'wb').write(loaded)
    colours = len(set(loaded[i:i + 3] for i in range(0, len(loaded), 3)))
    if colours < 16:
        raise Failure('after Load the canvas shows %d colours, no level' % colours)
    print('after a reload, Load enters the saved game')

    # --- Quit: the ending page
    browser.keys('Escape')      # the pause menu
    browser.keys('Escape')      # the title menu, Load still chosen
    browser.keys('Left')
    shows(browser, title, STEP_LIMIT, 'title screen after the pause menu', out, 'web-title-3.rgb')
    browser.keys('Right', 'Down', 'Return')   # Quit, at the bottom right
    browser.until("Page.state() === 'ended'", STEP_LIMIT, 'Quit ends the game')
    text = browser.js('document.body.innerText')
    if 'The game has ended' not in text or 'reload' not in text:
        raise Failure('the ending page says: %r' % text)
    print('Quit leaves the ending page: %r' % ' '.join(text.split())[:80])

    # --- a browser that refuses storage: the game runs, the page says saves last this visit
    refuse = browser.call('Page.addScriptToEvaluateOnNewDocument', source=REFUSE_STORAGE)['identifier']
    browser.reload()
    browser.until("typeof Page === 'object' && Page.state() === 'running'", 60, 'the game without storage')
    note = browser.until("!document.getElementById('note').classList.contains('hidden') && "
                         "document.getElementById('note').innerText", 10, 'the note on storage')
    if 'only this visit' not in note:
        raise Failure('the note on storage says %r' % note)
    shows(browser, title, TITLE_LIMIT, 'title screen without storage', out, 'web-title-nostore.rgb')
    print('without storage the game runs and the page says: %r' % note)
    browser.call('Page.removeScriptToEvaluateOnNewDocument', identifier=refuse)
    expected_exceptions = len(browser.exceptions)

    # --- a site whose game data is missing: the page says why
    broken = url.rstrip('/').rsplit('/', 1)[0] + '/broken/'
    browser.navigate(broken)
    browser.until("typeof Page === 'object' && Page.state() === 'failed'", 30, 'the failure page')
    text = browser.js('document.body.innerText')
    if 'could not start' not in text or 'rondivale.data' not in text:
        raise Failure('the failure page says: %r' % text)
    print('without rondivale.data the page says: %r' % ' '.join(text.split())[:120])
    del watch

    if expected_exceptions:
        raise Failure('the page threw: %s' % browser.exceptions[:expected_exceptions])
    print('the page threw no exception')
    with open(os.path.join(out, 'figures.txt'), 'a') as f:
        for k, v in figures.items():
            f.write('%s %s\n' % (k, v))


if __name__ == '__main__':
    try:
        main()
    except Failure as e:
        print('FAILED: %s' % e)
        sys.exit(1)
