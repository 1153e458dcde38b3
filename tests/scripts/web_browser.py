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

WIDE_SCREEN = (1280, 720)        # px: the screen full screen is tried on
NEW_COLOURS = 16                 # the ticked checkbox's colours, beyond the unticked screen's
PAD = ('Left', 'Right', 'Up', 'Down', 'A', 'B', 'Start')   # the on-screen pad's controls
THUMB = 44                       # CSS px: the least a control measures each way
PAD_BITS = {'Left': 13, 'Right': 14, 'Up': 11, 'Down': 12, 'A': 0, 'B': 1, 'Start': 6}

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

# The saved game as the browser's storage holds it ('' when it holds none).
STORED = r"""new Promise(done => {
  const r = indexedDB.open('/saves');
  r.onsuccess = () => { let t; try { t = r.result.transaction('FILE_DATA')
    .objectStore('FILE_DATA').get('/saves/save.sav'); } catch (e) { done(''); return; }
    t.onsuccess = () => done(t.result ? new TextDecoder().decode(t.result.contents) : '');
    t.onerror = () => done(''); };
  r.onerror = () => done(''); })"""
# Every name the browser's storage holds for the page.
STORED_NAMES = r"""new Promise(done => {
  const r = indexedDB.open('/saves');
  r.onsuccess = () => { let t; try { t = r.result.transaction('FILE_DATA')
    .objectStore('FILE_DATA').getAllKeys(); } catch (e) { done([]); return; }
    t.onsuccess = () => done(t.result); t.onerror = () => done(null); };
  r.onerror = () => done(null); })"""

# Where the page's storage is to be refused: IndexedDB answers as a browser that keeps nothing.
REFUSE_STORAGE = r"""
Object.defineProperty(window, 'indexedDB', {get() { throw new DOMException('refused', 'SecurityError'); }});
"""


# What Chromium answers to a question that was under way while the page was left.
NAVIGATED = ('Inspected target navigated or closed', 'Cannot find context with specified id',
             'Execution context was destroyed')


class Failure(Exception):
    pass


class Browser:
    def __init__(self, port, target=None):
        """The first page of the browser listening on port, or the page whose id is target."""
        pages = json.load(urllib.request.urlopen('http://127.0.0.1:%s/json' % port))
        page = next(p for p in pages if p['type'] == 'page' and target in (None, p['id']))
        self.target = page['id']
        self.ws = websocket.create_connection(page['webSocketDebuggerUrl'], timeout=60,
                                              suppress_origin=True)
        self.next_id = 0
        self.exceptions = []
        self.console = []
        self.loaded = False
        self.fingers = {}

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
            try:
                value = self.js(expression)
            except Failure as e:
                # A page that opens another address (a map opened, a link followed) can take the
                # question away with it; the next one goes to the new page.
                if not any(words in str(e) for words in NAVIGATED):
                    raise
                value = None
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

    def picture(self, any_size=False):
        """The canvas as raw RGB bytes, 320x240 (or (width, height, bytes) at any size). On a
        screen of several pixels per CSS px the game draws its canvas that many times larger,
        each of its pixels a square of them: one of each square is read."""
        data = self.js("""(() => {
            const c = document.getElementById('canvas'), whole = %s;
            const k = c.width / %d;
            const small = !whole && k > 1 && Number.isInteger(k) && c.height === %d * k;
            const t = document.createElement('canvas');
            t.width = small ? c.width / k : c.width; t.height = small ? c.height / k : c.height;
            const g = t.getContext('2d'); g.imageSmoothingEnabled = false;
            g.drawImage(c, 0, 0, t.width, t.height);""" % ('true' if any_size else 'false', WIDTH, HEIGHT) + """
            const d = g.getImageData(0, 0, t.width, t.height).data;
            let s = ''; for (let i = 0; i < d.length; i += 4)
              s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
            return [t.width, t.height, btoa(s)]; })()""")
        if any_size:
            return data[0], data[1], base64.b64decode(data[2])
        if (data[0], data[1]) != (WIDTH, HEIGHT):
            raise Failure('the canvas is %dx%d' % (data[0], data[1]))
        return base64.b64decode(data[2])

    def touch(self, points):
        """Puts fingers on the screen or moves them: {finger: (x, y)} in CSS px; {} lifts them."""
        new = [f for f in points if f not in self.fingers]
        if not points:
            self.call('Input.dispatchTouchEvent', type='touchEnd', touchPoints=[])
        elif [f for f in self.fingers if f not in points]:
            raise Failure('the DevTools protocol lifts all fingers together')
        else:
            self.call('Input.dispatchTouchEvent', type='touchStart' if new else 'touchMove',
                      touchPoints=[dict(x=p[0], y=p[1], id=f, radiusX=8, radiusY=8, force=1)
                                   for f, p in points.items()])
        self.fingers = dict(points)

    def control(self, name):
        """The middle of the page element whose accessible name is name (CSS px), and its size."""
        root = self.call('DOM.getDocument', depth=0)['root']['backendNodeId']
        nodes = [n for n in self.call('Accessibility.queryAXTree', backendNodeId=root,
                                      accessibleName=name)['nodes']
                 if not n.get('ignored') and n.get('backendDOMNodeId')]
        if not nodes:
            raise Failure('no element on the page is named %r' % name)
        quad = self.call('DOM.getBoxModel', backendNodeId=nodes[0]['backendDOMNodeId'])['model']['border']
        xs, ys = quad[0::2], quad[1::2]
        return ((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2, max(xs) - min(xs), max(ys) - min(ys))

    def tap(self, name, hold=KEY_HOLD):
        x, y, _, _ = self.control(name)
        self.touch({1: (x, y)})
        time.sleep(hold)
        self.touch({})
        time.sleep(KEY_GAP)

    def navigate(self, url):
        self.js('window.__left = true')
        self.call('Page.navigate', url=url)
        self.until('!window.__left', 30, 'the new page')

    def reload(self):
        self.js('window.__left = true')
        self.call('Page.reload', ignoreCache=True)
        self.until('!window.__left', 30, 'the reloaded page')


def picture_box(width, height, rgb):
    """(left, top, width, height) of what is not black in the picture, or None."""
    rows = [y for y in range(height) if rgb[y * width * 3:(y + 1) * width * 3].strip(b'\0')]
    if not rows:
        return None
    left, right = width, 0
    for y in (rows[0], (rows[0] + rows[-1]) // 2, rows[-1]):
        row = rgb[y * width * 3:(y + 1) * width * 3]
        stripped = row.lstrip(b'\0')
        left = min(left, (len(row) - len(stripped)) // 3)
        right = max(right, (len(row.rstrip(b'\0')) + 2) // 3)
    return left, rows[0], right - left, rows[-1] - rows[0] + 1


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


# The canvas's box on the page in the screen's own pixels, and the window's.
FIT = r"""(() => {
  const r = document.getElementById('canvas').getBoundingClientRect(), d = devicePixelRatio;
  return [r.left * d, r.top * d, r.width * d, r.height * d, innerWidth * d, innerHeight * d, d]; })()"""


def check_fit(browser, what, room=None, scale=None):
    """The picture is the largest whole multiple of 320x240 that fits the window (or the room
    given as (x, y, w, h) in device px), inside the window, in the middle of that room."""
    end = time.time() + STEP_LIMIT
    while True:
        left, top, w, h, win_w, win_h, ratio = browser.js(FIT)
        x, y, rw, rh = room or (0, 0, win_w, win_h)
        best = scale or max(1, int(min(rw // WIDTH, rh // HEIGHT)))
        faults = []
        if abs(w - WIDTH * best) > 0.5 or abs(h - HEIGHT * best) > 0.5:
            faults.append('shown %gx%g, not %dx%d' % (w, h, WIDTH * best, HEIGHT * best))
        if left < -0.5 or top < -0.5 or left + w > win_w + 0.5 or top + h > win_h + 0.5:
            faults.append('not inside the %gx%g window (at %g,%g)' % (win_w, win_h, left, top))
        if abs(left + w / 2 - (x + rw / 2)) > 1 or abs(top + h / 2 - (y + rh / 2)) > 1:
            faults.append('off the middle (at %g,%g)' % (left, top))
        if not faults:
            return best
        if time.time() > end:
            raise Failure('%s: the picture is %s' % (what, ', '.join(faults)))
        time.sleep(0.2)


def desktop_window(browser):
    """The browser's own window, on a wide screen (the game reads the screen's size as it
    starts, so this is set before the page is opened)."""
    if not hasattr(browser, 'window'):
        browser.window = browser.js('[innerWidth, innerHeight]')
    window_size(browser, *browser.window)


def window_size(browser, width, height, ratio=1, mobile=False, landscape=True):
    browser.call('Emulation.setDeviceMetricsOverride', width=width, height=height,
                 deviceScaleFactor=ratio, mobile=mobile,
                 screenWidth=WIDE_SCREEN[0] if not mobile else width,
                 screenHeight=WIDE_SCREEN[1] if not mobile else height,
                 screenOrientation={'type': 'landscapePrimary' if landscape else 'portraitPrimary',
                                    'angle': 90 if landscape and mobile else 0})


def visible(browser, selector):
    return browser.js("(() => { const e = document.querySelector(%s); return !!e && "
                      "e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden'; })()"
                      % json.dumps(selector))


def still(browser, what):
    """The page never scrolled or zoomed."""
    moved = browser.js('[scrollX, scrollY, document.scrollingElement.scrollTop, '
                       'visualViewport.scale, visualViewport.offsetLeft, visualViewport.offsetTop]')
    if moved != [0, 0, 0, 1, 0, 0]:
        raise Failure('%s: the page moved (scrollX, scrollY, scrollTop, zoom, viewport offset: %s)'
                      % (what, moved))


def state(browser):
    return browser.js('Page.state()')


def full_screen(browser, out, fitted):
    """From the title menu, New chosen: the options screen's full screen is as large as the
    screen allows at 4:3, pixel for pixel, and leaving it gives the fitted page back. The
    screen is a wide one (desktop_window), so that the picture has bars beside it."""
    browser.keys('Down', 'Return')            # Options, at the bottom left
    time.sleep(0.5)
    browser.keys('Down')                      # Fullscreen, the second row
    windowed = browser.picture()
    browser.keys('Return')
    browser.until("document.fullscreenElement === document.getElementById('canvas')",
                  STEP_LIMIT, 'the options screen\'s full screen')
    screen_w, screen_h = browser.js('[screen.width * devicePixelRatio, screen.height * devicePixelRatio]')
    end = time.time() + STEP_LIMIT
    while True:
        width, height, shown = browser.picture(any_size=True)
        box = picture_box(width, height, shown)
        expect_w = min(screen_w, screen_h * 4 / 3)
        if (width, height) == (screen_w, screen_h) and box and \
                abs(box[2] - expect_w) <= 1 and abs(box[3] - expect_w * 3 / 4) <= 1 and \
                abs(box[0] + box[2] / 2 - width / 2) <= 1 and abs(box[1] + box[3] / 2 - height / 2) <= 1:
            break
        if time.time() > end:
            raise Failure('in full screen the canvas is %dx%d on a %dx%d screen, the picture %s, '
                          'not %dx%d in the middle' % (width, height, screen_w, screen_h, box,
                                                       expect_w, expect_w * 3 / 4))
        time.sleep(0.2)
    open(os.path.join(out, 'web-fullscreen.rgb'), 'wb').write(shown)
    # Enlarged pixel for pixel, the picture keeps the game's colours (the checkbox's tick
    # aside); a smoothed one mixes neighbours into hundreds of new ones.
    colours = set(windowed[i:i + 3] for i in range(0, len(windowed), 3))
    blurred = set(shown[i:i + 3] for i in range(0, len(shown), 3)) - colours - {b'\0\0\0'}
    if len(blurred) > NEW_COLOURS:
        raise Failure('the full-screen picture is blurred: %d colours the game did not draw'
                      % len(blurred))
    print('full screen: the picture %dx%d at (%d, %d) on the %dx%d screen, no colour the game '
          'did not draw' % (box[2], box[3], box[0], box[1], screen_w, screen_h))
    browser.keys('Return')                    # Fullscreen again: back to the window
    browser.until('!document.fullscreenElement', STEP_LIMIT, 'leaving full screen')
    if check_fit(browser, 'after full screen') != fitted:
        raise Failure('after full screen the picture is not %d times the game\'s' % fitted)
    browser.until("document.getElementById('canvas').width === %d" % WIDTH, STEP_LIMIT,
                  'the canvas back at the game\'s size')
    shows(browser, windowed, STEP_LIMIT, 'the options screen after full screen', out,
          'web-after-fullscreen.rgb')
    print('leaving full screen gives the fitted page back')


def on_screen(browser, name):
    """(left, top, right, bottom) of the element named name, CSS px."""
    x, y, w, h = browser.control(name)
    return x - w / 2, y - h / 2, x + w / 2, y + h / 2


def phone(port, url, title, story, pause, out):
    """The page on a phone held sideways, played by touch alone; then held upright. The
    browser on port plays sound only after a touch, as phones do. Returns what the page threw."""
    browser = Browser(port)
    for domain in ('Page', 'Runtime', 'DOM', 'Accessibility'):
        browser.call(domain + '.enable')
    browser.call('Page.addScriptToEvaluateOnNewDocument', source=WATCH)
    browser.call('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)
    window_size(browser, 844, 390, 3, mobile=True, landscape=True)
    browser.navigate(url)
    browser.until("typeof Page === 'object' && Page.state() === 'waiting'", 120, 'the game loaded on a phone')
    text = browser.js('document.body.innerText')
    if 'Touch the screen' not in text or 'Escape' in text:
        raise Failure('before the first touch a phone says %r' % text)
    browser.touch({1: (422, 300)})
    time.sleep(KEY_HOLD)
    browser.touch({})
    browser.until("Page.state() === 'running'", STEP_LIMIT, 'the game started by a touch')
    shows(browser, title, TITLE_LIMIT, 'title screen on a phone', out, 'web-phone-title.rgb')
    if check_fit(browser, 'on a phone held sideways', scale=4) != 4:
        raise Failure('on a phone held sideways the picture is not 4 times the game\'s')
    picture = browser.js("(() => { const r = document.getElementById('canvas')"
                         ".getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; })()")
    for name in PAD:
        left, top, right, bottom = on_screen(browser, name)
        if right - left < THUMB or bottom - top < THUMB * 0.7 or not visible(browser, '[aria-label="%s"]' % name):
            raise Failure('the on-screen %s is %gx%g CSS px' % (name, right - left, bottom - top))
        if left < picture[2] and right > picture[0] and top < picture[3] and bottom > picture[1]:
            raise Failure('the on-screen %s covers the picture of a phone held sideways' % name)
    if visible(browser, '#keys'):
        raise Failure('a phone shows the line of keys')
    peak = browser.js('window.__watch.peak')
    if not peak:
        raise Failure('after the first touch the title tune is silence')
    print('a phone held sideways: "%s"; the first touch starts the game with its tune (loudest '
          'sample %.3f), the picture 4 times the game\'s, the pad beside it, no keys line'
          % (' '.join(text.split()), peak))
    browser.call('Page.captureScreenshot', format='png')   # the first one comes out blank
    shot = browser.call('Page.captureScreenshot', format='png')['data']
    open(os.path.join(out, 'web-phone-landscape.png'), 'wb').write(base64.b64decode(shot))

    # B on the title menu never quits; A starts a new game and turns the story's five pages.
    browser.tap('B')
    time.sleep(0.5)
    if browser.js('Page.state()') != 'running':
        raise Failure('B on the title menu ended the game')
    shows(browser, title, STEP_LIMIT, 'the title menu after B', out, 'web-phone-title.rgb')
    # Full screen from the options screen takes the whole page, the pad with it.
    browser.tap('Down')                       # Options
    browser.tap('A')
    time.sleep(0.5)
    browser.tap('Down')                       # Fullscreen
    browser.tap('A')
    browser.until('document.fullscreenElement === document.documentElement', STEP_LIMIT,
                  'full screen on a phone')
    time.sleep(0.5)
    for name in PAD:
        if not visible(browser, '[aria-label="%s"]' % name):
            raise Failure('in full screen on a phone the on-screen %s is gone' % name)
    browser.tap('A')
    browser.until('!document.fullscreenElement', STEP_LIMIT, 'leaving full screen on a phone')
    check_fit(browser, 'on a phone after full screen', scale=4)
    browser.tap('B')                          # back to the title menu, Options chosen
    browser.tap('Up')                         # New
    print('by touch: full screen from the options screen keeps the pad; leaving it gives the '
          'fitted page back; B leaves the options screen')
    browser.tap('A')
    shows(browser, story, STEP_LIMIT, 'A on the title menu', out, 'web-phone-story.rgb')
    before = story
    for page in range(5):
        # The third a tap quicker than a frame: the pad holds it long enough to be seen.
        browser.tap('A', hold=0 if page == 2 else KEY_HOLD)
        end = time.time() + STEP_LIMIT
        while difference(browser.picture(), before)[0] < 1000:
            if time.time() > end:
                raise Failure('A did not turn story page %d' % (page + 1))
            time.sleep(0.1)
        time.sleep(0.3)
        before = browser.picture()
    print('by touch: B leaves the title menu as it was, A starts a new game and turns the five '
          'story pages')

    # Right held walks the hero and the picture follows him; a thumb sliding from Left to Right
    # turns without lifting; Right and A together.
    time.sleep(1)
    level = browser.picture()
    left, right, a = browser.control('Left'), browser.control('Right'), browser.control('A')
    browser.touch({1: right[:2]})
    time.sleep(2)
    walked = browser.picture()
    held = browser.js('Page.held()')
    if held != 1 << PAD_BITS['Right']:
        raise Failure('Right held: the pad holds %#x' % held)
    if difference(walked, level)[0] < 2000:
        raise Failure('Right held for 2 s: the picture hardly moved (%d pixels)' % difference(walked, level)[0])
    browser.touch({1: left[:2]})
    time.sleep(0.2)
    browser.touch({1: right[:2]})
    time.sleep(0.2)
    held = browser.js('Page.held()')
    if held != 1 << PAD_BITS['Right']:
        raise Failure('a thumb slid from Left to Right: the pad holds %#x' % held)
    browser.touch({1: right[:2], 2: a[:2]})
    time.sleep(0.3)
    held = browser.js('Page.held()')
    if held != (1 << PAD_BITS['Right']) | (1 << PAD_BITS['A']):
        raise Failure('Right and A touched together: the pad holds %#x' % held)
    browser.touch({})
    time.sleep(0.5)
    if browser.js('Page.held()') != 0:
        raise Failure('all fingers lifted: the pad still holds %#x' % browser.js('Page.held()'))
    print('by touch: Right held walks the hero (the picture scrolls), a thumb slides from Left to '
          'Right, Right and A are held together')

    # The page hidden with Right held (the screen turned off mid-walk), then shown again: no
    # finger will lift, so the pad lets go by itself and the hero stands. Then the page left.
    browser.touch({1: right[:2]})
    time.sleep(0.5)
    browser.js("Object.defineProperty(document, 'hidden', {value: true, configurable: true}),"
               "Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true}),"
               "document.dispatchEvent(new Event('visibilitychange'))")
    hidden_held = browser.js('Page.held()')
    browser.js("delete document.hidden, delete document.visibilityState,"
               "document.dispatchEvent(new Event('visibilitychange'))")
    time.sleep(0.5)
    standing = browser.picture()
    time.sleep(1)
    moved = difference(browser.picture(), standing)[0]
    if hidden_held != 0 or moved >= 2000:  # a step of the hero scrolls the whole picture
        raise Failure('the page hidden with Right held: the pad holds %#x, and %d pixels changed '
                      'in the second after it was shown again' % (hidden_held, moved))
    browser.touch({})
    browser.touch({1: right[:2]})
    time.sleep(0.3)
    browser.js("window.dispatchEvent(new PageTransitionEvent('pagehide', {persisted: true}))")
    if browser.js('Page.held()') != 0:
        raise Failure('the page left with Right held: the pad holds %#x' % browser.js('Page.held()'))
    browser.touch({})
    print('by touch: the page hidden or left lets go of Right, and the hero stands')

    # Start pauses, Start again plays on.
    browser.tap('Start')
    shows(browser, pause, STEP_LIMIT, 'Start in play: the pause menu', out, 'web-phone-pause.rgb')
    browser.tap('Start')
    end = time.time() + STEP_LIMIT
    while difference(browser.picture(), pause)[0] < 1000:
        if time.time() > end:
            raise Failure('Start on the pause menu did not resume the game')
        time.sleep(0.1)
    print('by touch: Start pauses, Start resumes')
    still(browser, 'played by touch')

    # Held upright: the picture 3 times the game's at the top, the pad below it.
    window_size(browser, 390, 844, 3, mobile=True, landscape=False)
    time.sleep(0.5)
    left, top, w, h, win_w, win_h, ratio = browser.js(FIT)
    if (w, h) != (3 * WIDTH, 3 * HEIGHT) or abs(left + w / 2 - win_w / 2) > 1 or top < 0:
        raise Failure('on a phone held upright the picture is %gx%g at %g,%g' % (w, h, left, top))
    for name in PAD:
        if on_screen(browser, name)[1] < (top + h) / ratio or on_screen(browser, name)[3] > 844:
            raise Failure('on a phone held upright the on-screen %s is not under the picture' % name)
    browser.call('Page.captureScreenshot', format='png')
    shot = browser.call('Page.captureScreenshot', format='png')['data']
    open(os.path.join(out, 'web-phone-portrait.png'), 'wb').write(base64.b64decode(shot))
    still(browser, 'held upright')
    print('a phone held upright: the picture 3 times the game\'s, the pad under it')
    browser.ws.close()
    return browser.exceptions


# Moments after the key that saves at which the page is ended: its renderer crashed, or its tab
# closed (s).
# The game saves in its next frame (33 ms) and the copy to storage follows within milliseconds:
# here a crash 20 ms after the key already found the second save stored.
CRASHES = (('crash', 0.0), ('crash', 0.006), ('crash', 0.012), ('close', 0.018), ('crash', 0.03))
FIRST_SAVE, SECOND_SAVE = '5', '0'   # the fifth cave, then the village


def open_page(port, url, target=None):
    """A new tab (or the one given) with the game's title menu, the logos skipped."""
    if target is None:
        request = urllib.request.Request('http://127.0.0.1:%s/json/new?about:blank' % port, method='PUT')
        target = json.load(urllib.request.urlopen(request))['id']
    page = Browser(port, target)
    page.target = target
    for domain in ('Page', 'Runtime', 'DOM', 'Accessibility'):
        page.call(domain + '.enable')
    page.call('Page.addScriptToEvaluateOnNewDocument', source=WATCH)
    page.navigate(url)
    page.until("typeof Page === 'object' && Page.state() === 'running'", 60, 'the game starts')
    page.until('window.__watch.firstFrame', 30, 'the first frame')
    return page


def stored_save(page, expected, what):
    stored = page.js(STORED, wait=True)
    names = page.js(STORED_NAMES, wait=True)
    if stored not in expected or names is None or \
            set(names) - {'/saves', '/saves/save.sav'}:
        raise Failure('%s: the browser keeps %r (names %s), not one of the saves %s'
                      % (what, stored, names, expected))
    return stored


def crashed_saves(browser, url, title, out):
    """A save made from the pause menu, then a second one during which the page is crashed or
    closed: the page opened again loads one or the other, whole."""
    port = os.environ['CDP_PORT']
    browser.ws.close()
    page = open_page(port, url, browser.target)
    kept = []
    for number, (how, delay) in enumerate(CRASHES + ((None, None),)):
        page.keys('Return', 'Return', 'Return')          # past the three logos
        shows(page, title, TITLE_LIMIT, 'the title menu', out, 'web-crash-title.rgb')
        if number:
            what = 'after the page was ended %g s into a save (%s)' % (CRASHES[number - 1][1], CRASHES[number - 1][0])
            kept.append(stored_save(page, (FIRST_SAVE, SECOND_SAVE), what))
            page.keys('Right', 'Return')                 # Load
            end = time.time() + STEP_LIMIT
            while difference(page.picture(), title)[1] <= TOLERANCE:
                if time.time() > end:
                    raise Failure('%s: Load did nothing' % what)
                time.sleep(0.2)
            time.sleep(0.5)
            loaded = page.picture()
            if len(set(loaded[i:i + 3] for i in range(0, len(loaded), 3))) < 16:
                raise Failure('%s: Load shows no level' % what)
            if number == len(CRASHES):
                break
            page.keys('Escape', 'Escape', 'Left')       # back on the title menu, New chosen
        # The first save, from the pause menu of the fifth cave: the storage is given a save
        # there to load it from.
        page.js("FS.writeFile('/saves/save.sav', '%s'); Module.syncSaves()" % FIRST_SAVE)
        page.until("Page.saving() === false", STEP_LIMIT, 'the planted save stored')
        stored_save(page, (FIRST_SAVE,), 'the save of the fifth cave')
        page.keys('Right', 'Return')                     # Load
        time.sleep(1)
        page.keys('Escape', 'Right', 'Return')           # Save, from the pause menu
        time.sleep(0.5)
        page.until("FS.analyzePath('/saves/save.sav').exists && Page.saving() === false",
                   STEP_LIMIT, 'the first save stored')
        # The second: a new game, the village's pause menu, Save, and the page ended.
        page.keys('Escape', 'Left', 'Return')            # the title menu; New
        page.keys(*['Space'] * 5)
        time.sleep(1)
        page.keys('Escape')                              # Save is still chosen
        key, code, vk, text = KEYS['Return']
        common = dict(key=key, code=code, windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk)
        page.call('Input.dispatchKeyEvent', type='keyDown', text=text, **common)
        time.sleep(KEY_HOLD)
        page.call('Input.dispatchKeyEvent', type='keyUp', **common)
        time.sleep(delay)
        if how == 'crash':
            page.ws.send(json.dumps({'id': 999999, 'method': 'Page.crash', 'params': {}}))
            time.sleep(0.2)
        page.ws.close()
        urllib.request.urlopen('http://127.0.0.1:%s/json/close/%s' % (port, page.target)).read()
        page = open_page(port, url)
    print('a save during which the page crashed or was closed (%s s after the key): the page '
          'opened again kept %s and loaded it' % (
              ', '.join('%s %g' % c for c in CRASHES), ', '.join(repr(k) for k in kept)))
    return page


def main():
    url, title_file, story_file, out = sys.argv[1:5]
    title = open(title_file, 'rb').read()
    story = open(story_file, 'rb').read()
    browser = Browser(os.environ['CDP_PORT'])
    figures = {}
    for domain in ('Page', 'Runtime', 'DOM', 'Accessibility'):
        browser.call(domain + '.enable')
    watch = browser.call('Page.addScriptToEvaluateOnNewDocument', source=WATCH)['identifier']

    # --- the first visit: the title screen and the first story page as on Linux, the tune
    desktop_window(browser)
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

    # --- the picture fits the window, whatever its size; a keyboard player sees the keys and
    # no on-screen pad
    window = browser.js('innerWidth + "x" + innerHeight')
    fitted = check_fit(browser, 'in the %s window' % window)
    sizes = ['%s: %dx' % (window, fitted)]
    for width, height, ratio in ((800, 600, 1), (1000, 500, 2), (700, 900, 1)):
        window_size(browser, width, height, ratio)
        sizes.append('%dx%d at %d device px per px: %dx' % (
            width, height, ratio, check_fit(browser, 'in a %dx%d window' % (width, height))))
    desktop_window(browser)
    if check_fit(browser, 'back in the %s window' % window) != fitted:
        raise Failure('back in the %s window the picture is not %d times the game\'s'
                      % (window, fitted))
    print('the picture is the largest whole multiple that fits, in the middle: %s, and again '
          'after the window got back its size' % ', '.join(sizes))
    for name in PAD:
        if visible(browser, '[aria-label="%s"]' % name):
            raise Failure('a desktop without touch shows the on-screen %s' % name)
    line = browser.js("document.getElementById('keys').innerText")
    below = browser.js("document.getElementById('keys').getBoundingClientRect().top >= "
                       "document.getElementById('canvas').getBoundingClientRect().bottom")
    if not visible(browser, '#keys') or not below or not all(
            k in line for k in ('\u2190', '\u2192', 'Space', 'Return', 'Escape')):
        raise Failure('the line of keys under the picture: %r (shown %s, under it %s)'
                      % (line, visible(browser, '#keys'), below))
    print('no on-screen pad on a desktop without touch; under the picture: %r' % ' '.join(line.split()))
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
    browser.keys('Escape')
    time.sleep(0.5)
    pause = browser.picture()
    open(os.path.join(out, 'web-pause.rgb'), 'wb').write(pause)
    browser.keys('Right', 'Return')
    saved = browser.until("FS.analyzePath('/saves/save.sav').exists && "
                          "new TextDecoder().decode(FS.readFile('/saves/save.sav'))",
                          STEP_LIMIT, 'save.sav written by the pause menu')
    print('saved from the pause menu: save.sav holds %r' % saved)
    end = time.time() + STEP_LIMIT
    while True:
        stored = browser.js(STORED, wait=True)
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

    full_screen(browser, out, fitted)
    browser.keys('Escape')                    # the title menu, Options still chosen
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

    threw = phone(os.environ['CDP_PHONE_PORT'], url, title, story, pause, out)
    threw += browser.exceptions
    browser = crashed_saves(browser, url, title, out)
    threw += browser.exceptions

    # --- a site whose game data is missing: the page says why
    broken = url.rstrip('/').rsplit('/', 1)[0] + '/broken/'
    browser.navigate(broken)
    browser.until("typeof Page === 'object' && Page.state() === 'failed'", 30, 'the failure page')
    text = browser.js('document.body.innerText')
    if 'could not start' not in text or 'rondivale.data' not in text:
        raise Failure('the failure page says: %r' % text)
    print('without rondivale.data the page says: %r' % ' '.join(text.split())[:120])
    del watch

    if threw:
        raise Failure('the page threw: %s' % threw)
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
