#!/usr/bin/python3
"""The page opened as a new player opens it: on a phone, over a mobile network, from a host that
compresses what it sends.

usage: web_phone_load.py SITE OUTPUT_FOLDER [--network 4g|slow] [--loads N] [--limit SECONDS]
SITE is the built site (build-web/site). Serves it on 127.0.0.1 with gzip, as static hosts do
(everything but pictures and sounds, which are compressed already), and opens it in Debian's
headless Chromium as a phone (844x390 CSS px at 3 screen pixels per px, touch, sound only after a
touch) on an emulated network, the browser's cache off:
  4g    9 Mbit/s down, 1.5 up, 60 ms each way round
  slow  1.6 Mbit/s down, 0.75 up, 150 ms
Times the page from being asked for to "Touch the screen to play", median of the loads, and
counts the bytes that came over the network by kind (code, pictures, fonts, maps, sounds, music),
before the player touches and after. Then plays on: the touch starts the game, the title tune
is heard, every file fetched after the start arrives; and a page whose title tune cannot be
fetched (a dead network, or the server's error page for it) names it and offers a retry, which
brings the tune; a page whose storage never answers still starts at the touch, with its tune.
"Touch the screen to play" must come when the touch is all the game still waits for (the saves
read). Each load on the network follows one without throttling (the page then
played on is the network's): the difference is what the network costs, the same on a busy
machine as on an idle one, while the page's own work (compiling the code, unpacking) stretches
with the machine's load. Fails when the network's
share (median) plus the page's own work on an idle build machine (IDLE_WORK) is above the limit
(default 2.0 s on 4g, none on slow); the time as measured is printed beside it. Writes
figures-<network>.txt and the screenshots into OUTPUT_FOLDER. Prints one line per step; exits 1
at the first failure, 77 without Chromium.
"""
import base64
import gzip
import http.server
import io
import json
import os
import re
import shutil
import socketserver
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

try:
    import websocket
except ImportError:  # Debian's python3-websocket comes with the browser test's packages
    websocket = None

NETWORKS = {  # name: (down, up in bit/s, round trip in ms)
    '4g': (9e6, 1.5e6, 60),
    'slow': (1.6e6, 0.75e6, 150),
}
LIMIT_4G = 2.0        # s to "Touch the screen to play" on 4g, median of the loads
# s from asking for the page to "Touch the screen to play" without throttling on the 2-core
# build machine, nearly idle: the page's own work, which a busy machine stretches. Measured
# 0.32 and 0.24 s (medians of three loads, two runs; the first load of a browser takes 0.8 to
# 1.1 s, the median leaves it out), rounded up.
IDLE_WORK = 0.35
UNTHROTTLED = (-1, -1, 0)  # Chromium's "no emulation" for the network
LOAD_LIMIT = 180      # s for one load on any network before the step fails
TUNE_LIMIT = 90       # s after the touch before the title tune counts as lost (the logos take 9 s;
                      # a busy machine plays the page slower, and this is no speed check)
REST_LIMIT = 120      # s after the touch for every later file, on 4g
PHONE = (844, 390, 3)
SILENT_LIMIT = 15     # s for the page whose storage never answers to be ready (it waits 4 s for it)
KINDS = (('code', r'\.(html|js|wasm)$'), ('pictures', r'\.(png|bmp)$'), ('fonts', r'\.ttf$'),
         ('maps', r'\.map$'), ('sounds', r'/sounds/'), ('music', r'/music/'))
STILL_COMPRESSED = ('.png', '.ogg', '.wav', '.zip', '.gz')  # a host sends these as they are

# Notes when the page first says "Touch the screen to play", and the loudest sample of the sound.
WATCH = r"""
window.__phone = {ready: null, peak: 0};
new MutationObserver(function () {
  if (window.__phone.ready === null && document.body && /Touch the screen to play/.test(document.body.innerText)) {
    window.__phone.ready = performance.now();
    // What the game still waits for then (emscripten's count): the touch alone.
    window.__phone.left = typeof runDependencies === 'number' ? runDependencies : -1;
  }
}).observe(document, {childList: true, subtree: true, characterData: true});
(function () {
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return;
  const make = Context.prototype.createScriptProcessor;
  Context.prototype.createScriptProcessor = function () {
    (window.__phone.contexts = window.__phone.contexts || []).push(this);
    const node = make.apply(this, arguments);
    let handler = null;
    Object.defineProperty(node, 'onaudioprocess', {
      get() { return handler; },
      set(f) {
        handler = f;
        node.addEventListener('audioprocess', function (e) {
          f.call(node, e);
          for (let c = 0; c < e.outputBuffer.numberOfChannels; c++) {
            const data = e.outputBuffer.getChannelData(c);
            for (let i = 0; i < data.length; i++) window.__phone.peak = Math.max(window.__phone.peak, Math.abs(data[i]));
          }
        });
      },
    });
    return node;
  };
})();
"""

# A browser whose storage never answers: the saves' folder is asked for and nothing comes back.
SILENT_STORAGE = r"""
IDBFactory.prototype.open = function () { return {}; };
"""


class Failure(Exception):
    pass


def kind(path):
    if path.endswith('rondivale.data'):
        return 'data'   # the package: spread over the kinds inside it
    for name, pattern in KINDS:
        if re.search(pattern, path):
            return name
    return 'other'


class Host(http.server.SimpleHTTPRequestHandler):
    """A static host: gzip for whoever takes it, on everything not compressed already."""
    protocol_version = 'HTTP/1.1'
    packed = {}

    def log_message(self, *args):
        pass

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.endswith('/'):
            path = os.path.join(path, 'index.html')
        wants = 'gzip' in self.headers.get('Accept-Encoding', '')
        if not wants or not os.path.isfile(path) or path.endswith(STILL_COMPRESSED):
            return super().send_head()
        if path not in Host.packed:
            with open(path, 'rb') as f:
                Host.packed[path] = gzip.compress(f.read(), 6, mtime=0)
        body = Host.packed[path]
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Encoding', 'gzip')
        self.send_header('Content-Length', str(len(body)))
        self.send_header('Cache-Control', 'no-cache')
        self.end_headers()
        return io.BytesIO(body)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


class Browser:
    def __init__(self, port):
        pages = json.load(urllib.request.urlopen('http://127.0.0.1:%s/json' % port))
        page = next(p for p in pages if p['type'] == 'page')
        self.ws = websocket.create_connection(page['webSocketDebuggerUrl'], timeout=60,
                                              suppress_origin=True)
        self.next_id = 0
        self.responses = {}      # request id: (url, bytes on the wire)
        self.exceptions = []
        self.paused = []
        self.answer = None       # the status the requests held back get, or None: no answer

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
        method, params = message.get('method'), message.get('params', {})
        if method == 'Network.responseReceived':
            self.responses[params['requestId']] = [params['response']['url'], 0]
        elif method == 'Network.loadingFinished' and params['requestId'] in self.responses:
            self.responses[params['requestId']][1] = params['encodedDataLength']
        elif method == 'Runtime.exceptionThrown':
            details = params['exceptionDetails']
            self.exceptions.append(details.get('exception', {}).get('description') or details.get('text'))
        elif method == 'Fetch.requestPaused':
            self.paused.append(params['requestId'])

    def js(self, expression):
        result = self.call('Runtime.evaluate', expression=expression, returnByValue=True)
        if 'exceptionDetails' in result:
            raise Failure('%s: %s' % (expression, result['exceptionDetails']))
        return result['result'].get('value')

    def until(self, expression, limit, what):
        end = time.time() + limit
        while time.time() < end:
            # The requests held back fail as a dead network would, or get the server's error page.
            for request in self.paused:
                if self.answer is None:
                    self.call('Fetch.failRequest', requestId=request, errorReason='ConnectionFailed')
                else:
                    page = b'<html><body><h1>%d</h1>No such file here.</body></html>' % self.answer
                    self.call('Fetch.fulfillRequest', requestId=request, responseCode=self.answer,
                              responseHeaders=[{'name': 'Content-Type', 'value': 'text/html'}],
                              body=base64.b64encode(page).decode())
            self.paused = []
            value = self.js(expression)
            if value:
                return value
            time.sleep(0.05)
        raise Failure('%s: not within %d s' % (what, limit))

    def bytes_by_kind(self):
        counts = {}
        for url, size in self.responses.values():
            counts[kind(url)] = counts.get(kind(url), 0) + size
        return counts

    def touch(self, x, y):
        point = [dict(x=x, y=y, id=1, radiusX=8, radiusY=8, force=1)]
        self.call('Input.dispatchTouchEvent', type='touchStart', touchPoints=point)
        time.sleep(0.12)
        self.call('Input.dispatchTouchEvent', type='touchEnd', touchPoints=[])

    def control(self, selector):
        return self.js("(() => { const r = document.querySelector('%s').getBoundingClientRect();"
                       " return [r.left + r.width / 2, r.top + r.height / 2, r.width]; })()" % selector)

    def open(self, url, network):
        self.call('Page.navigate', url='about:blank')
        time.sleep(0.3)
        self.responses = {}
        self.exceptions = []
        down, up, rtt = network
        self.call('Network.emulateNetworkConditions', offline=False, latency=rtt,
                  downloadThroughput=down / 8, uploadThroughput=up / 8)
        self.call('Page.navigate', url=url)


def package_split(site):
    """The share of each kind in rondivale.data, by the files' own gzipped sizes: the package
    travels as one compressed stream."""
    script = open(os.path.join(site, 'rondivale.js'), encoding='utf-8', errors='replace').read()
    data = open(os.path.join(site, 'rondivale.data'), 'rb').read()
    shares = {}
    for m in re.finditer(r'"filename":\s*"([^"]+)",\s*"start":\s*(\d+),\s*"end":\s*(\d+)', script):
        size = len(gzip.compress(data[int(m.group(2)):int(m.group(3))], 6, mtime=0))
        shares[kind(m.group(1))] = shares.get(kind(m.group(1)), 0) + size
    total = sum(shares.values()) or 1
    return {k: v / total for k, v in shares.items()}


def spread(counts, shares):
    """counts with the package's bytes given to the kinds inside it."""
    out = dict(counts)
    package = out.pop('data', 0)
    for k, share in shares.items():
        out[k] = out.get(k, 0) + round(package * share)
    return out


def kib(counts):
    order = [k for k, _ in KINDS] + ['other']
    return ', '.join('%s %d KiB' % (k, round(counts[k] / 1024)) for k in order if counts.get(k))


def start_browser(work):
    profile = os.path.join(work, 'profile')
    os.mkdir(profile)
    log = open(os.path.join(work, 'browser.log'), 'w')
    process = subprocess.Popen(
        ['chromium', '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--user-data-dir=' + profile, '--remote-debugging-port=0', 'about:blank'],
        stdout=log, stderr=log, env=dict(os.environ, TMPDIR=work))  # its own files go with work
    for _ in range(300):
        try:
            return process, open(os.path.join(profile, 'DevToolsActivePort')).readline().strip()
        except (OSError, ValueError):
            time.sleep(0.1)
    process.kill()
    raise Failure('Chromium did not open its DevTools port')


def measure(site, out, network_name, loads, limit):
    network = NETWORKS[network_name]
    work = tempfile.mkdtemp(prefix='rondivale-phone.')
    server = browser_process = None
    try:
        handler = lambda *a, **k: Host(*a, directory=site, **k)   # noqa: E731
        server = Server(('127.0.0.1', 0), handler)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        url = 'http://127.0.0.1:%d/' % server.server_address[1]
        browser_process, port = start_browser(work)
        browser = Browser(port)
        for domain in ('Page', 'Runtime', 'Network'):
            browser.call(domain + '.enable')
        browser.call('Network.setCacheDisabled', cacheDisabled=True)
        browser.call('Page.addScriptToEvaluateOnNewDocument', source=WATCH)
        browser.call('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)
        browser.call('Emulation.setDeviceMetricsOverride', width=PHONE[0], height=PHONE[1],
                     deviceScaleFactor=PHONE[2], mobile=True,
                     screenOrientation={'type': 'landscapePrimary', 'angle': 90})
        shares = package_split(site)

        times, own, before = [], [], {}
        for n in range(loads):
            browser.open(url, UNTHROTTLED)
            own.append(browser.until('window.__phone && window.__phone.ready', LOAD_LIMIT,
                                     'load %d without throttling' % (n + 1)) / 1000)
            browser.open(url, network)
            ready = browser.until('window.__phone && window.__phone.ready', LOAD_LIMIT,
                                  'load %d: "Touch the screen to play"' % (n + 1)) / 1000
            times.append(ready)
            left = browser.js('window.__phone.left')
            if left != 1:
                raise Failure('load %d: "Touch the screen to play" while the game waits for %d more'
                              ' things (the saves not yet read): a touch then starts nothing until they come'
                              % (n + 1, left - 1))
            before = spread(browser.bytes_by_kind(), shares)
            print('load %d on %s: "Touch the screen to play" after %.2f s (%.2f s without throttling)'
                  % (n + 1, network_name, ready, own[-1]))
        median = statistics.median(times)
        network_share = statistics.median(t - o for t, o in zip(times, own))
        judged = network_share + IDLE_WORK
        first = sum(before.values())
        print('before the touch: %d KiB (%s)' % (round(first / 1024), kib(before)))

        # The player touches: the game starts with its tune, and what was left comes.
        browser.touch(PHONE[0] / 2, PHONE[1] * 0.75)
        browser.until("Page.state() === 'running'", 15, 'the game started by a touch')
        try:
            browser.until('window.__phone.peak > 0', TUNE_LIMIT if network_name == '4g' else LOAD_LIMIT,
                          'the title tune after the touch')
        except Failure as e:
            # What the page knew then, to tell a tune never asked for, never fetched or never let
            # play (a sound context left suspended).
            raise Failure('%s; %s' % (e, browser.js(
                "JSON.stringify({contexts: (window.__phone.contexts || []).map(c => c.state),"
                " theme: typeof Loader === 'object' ? Loader.state('res/music/theme.ogg') : 'no loader',"
                " waiting: document.getElementById('waiting').hidden ? '' : "
                "document.getElementById('waiting').innerText, state: Page.state()})")))
        loader = browser.js("typeof Loader === 'object'")   # a site from before the loader had none
        browser.until("typeof Loader !== 'object' || ['theme', 'empty', 'cave', 'desert', 'mountain',"
                      " 'boss'].every(function (t) { return Loader.state('res/music/' + t + '.ogg') === 'there'; })",
                      REST_LIMIT if network_name == '4g' else 600, 'every track fetched after the start')
        whole = spread(browser.bytes_by_kind(), shares)
        print('after it, while the player is on the logos: %d KiB more (%s)'
              % (round((sum(whole.values()) - first) / 1024),
                 kib({k: whole[k] - before.get(k, 0) for k in whole})))
        shot = browser.call('Page.captureScreenshot', format='png')['data']
        open(os.path.join(out, 'web-phone-network-%s.png' % network_name), 'wb').write(base64.b64decode(shot))
        with open(os.path.join(out, 'figures-%s.txt' % network_name), 'w') as f:
            f.write('ready_seconds %s median %.2f\n' % (' '.join('%.2f' % t for t in times), median))
            f.write('unthrottled_seconds %s network_share %.2f judged %.2f\n'
                    % (' '.join('%.2f' % t for t in own), network_share, judged))
            f.write('before_touch_kib %d %s\n' % (round(first / 1024), kib(before)))
            f.write('whole_kib %d %s\n' % (round(sum(whole.values()) / 1024), kib(whole)))
        if browser.exceptions:
            raise Failure('the page threw: %s' % browser.exceptions)

        if network_name == '4g' and loader:
            retry(browser, url, out)
            silent_storage(browser, url)
        print('"Touch the screen to play" after %.2f s on %s (median of %d); the network\'s share %.2f s,'
              ' with the page\'s own work on an idle machine %.2f s' % (median, network_name, loads,
                                                                        network_share, judged))
        if limit and judged > limit:
            raise Failure('on %s the page is ready to play after %.2f s on an idle machine (the network %.2f s'
                          ' + the page\'s own work %.2f s; %.2f s as measured here), above %.1f s'
                          % (network_name, judged, network_share, IDLE_WORK, median, limit))
    finally:
        if browser_process:
            browser_process.kill()
            browser_process.wait()
        if server:
            server.shutdown()
            server.server_close()
        shutil.rmtree(work, ignore_errors=True)


def retry(browser, url, out):
    """The title tune cannot be fetched, on a dead network or from a server that answers with
    its error page (404, 500): when the logos need it, the page names it and offers a retry;
    the retry brings it, and the game plays on with its tune."""
    for answer, why in ((None, 'a dead network'), (404, 'a server without it (404)'),
                        (500, 'a server failing (500)')):
        browser.answer = answer
        fetch_again(browser, url, out, why)
    browser.answer = None


def fetch_again(browser, url, out, why):
    browser.call('Fetch.enable', patterns=[{'urlPattern': '*res/music/theme.ogg'}])
    browser.open(url, (100e6, 100e6, 2))
    browser.until("typeof Page === 'object' && Page.state() === 'waiting'", 60, 'the page without its tune')
    browser.js('window.__phone.peak = 0')
    browser.touch(PHONE[0] / 2, PHONE[1] * 0.75)
    try:
        text = browser.until("!document.getElementById('retry').hidden && "
                             "document.getElementById('waiting').innerText", 30, 'the failed tune named')
    except Failure as e:
        # A server's error page taken for the tune: the file counts as there, nothing to retry.
        raise Failure('%s (%s); the tune is %r on the page' % (
            e, why, browser.js("Loader.state('res/music/theme.ogg')")))
    if 'res/music/theme.ogg' not in text or 'Try again' not in text:
        raise Failure('a tune that cannot be fetched (%s) says %r' % (why, text))
    if browser.answer is None:
        shot = browser.call('Page.captureScreenshot', format='png')['data']
        open(os.path.join(out, 'web-phone-retry.png'), 'wb').write(base64.b64decode(shot))
    browser.call('Fetch.disable')
    x, y, width = browser.control('#retry')
    if width < 40:
        raise Failure('the retry is %g CSS px wide' % width)
    browser.touch(x, y)
    browser.until("document.getElementById('waiting').hidden", 30, 'the tune after the retry')
    browser.until('window.__phone.peak > 0', 15, 'the title tune after the retry')
    print('a tune that cannot be fetched, %s: "%s"; a touch on Try again brings it, and it plays'
          % (why, ' '.join(text.split())))


def silent_storage(browser, url):
    """A storage that never answers (Chromium's did so now and then to a page opened just after
    another was left): the page still comes to "Touch the screen to play", the touch starts the
    game with its tune, and the page says the saves last only this visit."""
    silent = browser.call('Page.addScriptToEvaluateOnNewDocument', source=SILENT_STORAGE)['identifier']
    try:
        browser.open(url, UNTHROTTLED)
        browser.until('window.__phone && window.__phone.ready', SILENT_LIMIT,
                      'the page whose storage never answers: "Touch the screen to play"')
        browser.touch(PHONE[0] / 2, PHONE[1] * 0.75)
        browser.until("Page.state() === 'running'", 15, 'the game started by a touch without storage')
        browser.until('window.__phone.peak > 0', TUNE_LIMIT,
                      'the title tune after the touch, the storage never answering')
        note = browser.js("document.getElementById('note').classList.contains('hidden') ? '' :"
                          " document.getElementById('note').innerText")
        if 'only this visit' not in note:
            raise Failure('the storage never answering, the page says %r of the saves' % note)
    finally:
        browser.call('Page.removeScriptToEvaluateOnNewDocument', identifier=silent)
    print('a storage that never answers: the game starts at the touch with its tune; the page says %r'
          % note)


def main():
    args = sys.argv[1:]
    options = {'--network': '4g', '--loads': '3', '--limit': None}
    while len(args) > 2 and args[-2] in options:
        options[args[-2]] = args[-1]
        args = args[:-2]
    if len(args) != 2 or options['--network'] not in NETWORKS:
        print(__doc__)
        return 2
    if not shutil.which('chromium') or websocket is None:
        print('skipped: Debian\'s chromium or python3-websocket is not installed')
        return 77
    site, out = os.path.abspath(args[0]), os.path.abspath(args[1])
    if not os.path.isfile(os.path.join(site, 'rondivale.data')):
        print('skipped: no site in %s (Web.SitePlaysInChromiumLikeTheLinuxGame builds it)' % site)
        return 77
    os.makedirs(out, exist_ok=True)
    limit = float(options['--limit']) if options['--limit'] else (LIMIT_4G if options['--network'] == '4g' else 0)
    try:
        measure(site, out, options['--network'], int(options['--loads']), limit)
    except Failure as failure:
        print('FAILED: %s' % failure)
        return 1
    print('passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
