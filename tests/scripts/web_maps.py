#!/usr/bin/python3
"""A player's map and links in the browser, as a player uses them (packaging/web/maps.js).

usage: web_maps.py URL MAP RUN OUTPUT_FOLDER
URL is the site's address; MAP a map whose exit is reached by holding Right and Space (or A)
from its start, RUN a run of it recorded by the desktop game. Chromium listens on the DevTools
ports named in CDP_PORT (a desktop) and CDP_PHONE_PORT (played as a phone, by touch). On the
desktop: a map that cannot be played, opened from the page, is named with the reader's reason
and the game goes on; a map opened from the page plays at once (no save written) and its
exit gives a link to the run; a dropped map plays; a map larger than a link can be, under the
most a map holds, chosen from the page plays; a link's map plays, and its first frame is timed;
damaged, too large and not-a-map links say why and offer the game; the desktop run's link
replays to its recorded time. On the phone: the link's map played by touch to its exit,
and a map opened with a tap. Writes browser.run (the run recorded in the browser) and
figures (maps-figures.txt) into the output folder. Exits 1 at the first failure.
"""
import base64
import json
import os
import re
import sys
import time
import urllib.parse
import urllib.request
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from web_browser import Browser, Failure, WATCH, STORED, window_size, desktop_window  # noqa: E402

PLAY_LIMIT = 30       # s to cross the test map (about 3 s of play)
START_LIMIT = 60      # s for the page to start the game


def packed(data):
    """A file as the page packs it into a link: raw deflate at zlib's defaults, base64url."""
    packer = zlib.compressobj(6, zlib.DEFLATED, -15, 8)
    return base64.urlsafe_b64encode(packer.compress(data) + packer.flush()).decode().rstrip('=')


def unpacked(text):
    return zlib.decompress(base64.urlsafe_b64decode(text + '=' * (-len(text) % 4)), -15)


def link(url, name, map_bytes, run_bytes=None):
    return '%s#name=%s&map=%s%s' % (url, urllib.parse.quote(name), packed(map_bytes),
                                    '&run=' + packed(run_bytes) if run_bytes is not None else '')


def widened(map_bytes, columns, rows):
    """The map with empty cells added to the right of every row and empty rows below, to
    columns x rows cells."""
    lines = map_bytes.split(b'\n')[:-1]
    lines = [line + b'00 ' * (columns - len(line) // 3) for line in lines]
    lines += [b'00 ' * columns] * (rows - len(lines))
    return b''.join(line + b'\n' for line in lines)


def fields(href):
    return dict(p.split('=', 1) for p in urllib.parse.urlsplit(href).fragment.split('&') if '=' in p)


def new_tab(port):
    """A tab of its own: the browser's first one may hold what earlier tests threw."""
    request = urllib.request.Request('http://127.0.0.1:%s/json/new?about:blank' % port, method='PUT')
    browser = Browser(port, json.load(urllib.request.urlopen(request))['id'])
    for domain in ('Page', 'Runtime', 'DOM', 'Accessibility'):
        browser.call(domain + '.enable')
    browser.call('Page.addScriptToEvaluateOnNewDocument', source=WATCH)
    return browser


def running(browser, what):
    browser.until("typeof Page === 'object' && Page.state() === 'running'", START_LIMIT, what)
    browser.until('window.__watch.firstFrame', 30, what + ': the first frame')


def reloaded_on(browser, name, what):
    """The page started again on the map called name, from its link."""
    browser.until("typeof Maps === 'object' && Maps.mode() === 'map' && "
                  "location.hash.indexOf('name=%s&') === 1" % name, START_LIMIT, what)


def hold_keys(browser, names, down):
    for name in names:
        key, code, vk = {'Right': ('ArrowRight', 'ArrowRight', 39), 'Space': (' ', 'Space', 32)}[name]
        browser.call('Input.dispatchKeyEvent', type='keyDown' if down else 'keyUp', key=key,
                     code=code, windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk,
                     text=' ' if down and name == 'Space' else '')


def run_offered(browser, what):
    return browser.until("!document.getElementById('run-link').hidden && "
                         "document.getElementById('run-link').href", PLAY_LIMIT, what)


def choose_file(browser, path):
    """The file given to the page's file chooser, as a player picks it."""
    node = browser.call('DOM.querySelector', nodeId=browser.call('DOM.getDocument', depth=0)['root']['nodeId'],
                        selector='#map-file')['nodeId']
    browser.call('DOM.setFileInputFiles', files=[path], nodeId=node)


DROP = r"""(() => {
  const bytes = Uint8Array.from(atob(%s), c => c.charCodeAt(0));
  const data = new DataTransfer();
  data.items.add(new File([bytes], %s, {type: ''}));
  const target = document.getElementById('canvas');
  for (const type of ['dragenter', 'dragover', 'drop'])
    target.dispatchEvent(new DragEvent(type, {dataTransfer: data, bubbles: true, cancelable: true}));
})()"""


def drop_file(browser, name, data):
    browser.js(DROP % (json.dumps(base64.b64encode(data).decode()), json.dumps(name)))


def refused(browser, href, words, what):
    """A link the page refuses: it says why and offers the game itself."""
    browser.call('Page.navigate', url='about:blank')
    browser.call('Page.navigate', url=href)
    browser.until("typeof Page === 'object' && (Page.state() === 'failed' || Page.state() === 'ended')",
                  START_LIMIT, what)
    text = browser.js('document.getElementById("message").innerText')
    game = browser.js("[...document.querySelectorAll('#message a')].filter(a => "
                      "a.textContent === 'Play Rondivale').map(a => a.href)[0] || ''")
    if not all(w in text for w in words) or game != href.split('#')[0]:
        raise Failure('%s: the page says %r and offers %r' % (what, text, game))
    print('%s: the page says %r, and offers the game itself' % (what, ' '.join(text.split())))


def desktop(port, url, map_path, run_path, out, figures):
    browser = new_tab(port)
    desktop_window(browser)
    map_bytes = open(map_path, 'rb').read()
    run_bytes = open(run_path, 'rb').read()
    name = os.path.basename(map_path)
    browser.navigate(url)
    running(browser, 'the game')
    # The player's own save (an earlier visit's, or none) must outlive any map played here.
    saved = browser.js(STORED, wait=True)

    # --- a map that cannot be played, chosen from the page: the reason, and nothing else
    bad = os.path.join(out, 'two-heroes.map')
    with open(bad, 'wb') as f:
        f.write(map_bytes.replace(b'00 ', b'01 ', 1))
    time.sleep(1)
    choose_file(browser, bad)
    reason = browser.until("Maps.problem()", 10, 'the reason for a map that cannot be played')
    if not re.match(r'two-heroes\.map:\d+:\d+: ', reason) or browser.js('location.hash') or \
            browser.js('Page.state()') != 'running':
        raise Failure('a bad map chosen: the page says %r (hash %r, %s)' % (
            reason, browser.js('location.hash'), browser.js('Page.state()')))
    print('a map that cannot be played, chosen from the page: %r, the game goes on' % reason)

    # --- a map chosen from the page plays at once; its exit offers the run's link
    choose_file(browser, os.path.abspath(map_path))
    reloaded_on(browser, name, 'the chosen map')
    running(browser, 'the chosen map')
    href = browser.js("location.href")
    if fields(href).get('map') != packed(map_bytes):
        raise Failure('the page\'s link holds %r, not the map as zlib packs it' % href)
    if browser.js("document.getElementById('map-link').href") != href or \
            not browser.js("!document.getElementById('map-link').hidden"):
        raise Failure('no "Link to this map" while the chosen map plays')
    print('the chosen map plays from its link (%d characters, packed as tools/share_link.py '
          'packs it)' % len(href))
    time.sleep(0.5)
    hold_keys(browser, ('Right', 'Space'), True)
    try:
        run_href = run_offered(browser, 'the exit of the chosen map, held Right and Space')
    except Failure:
        open(os.path.join(out, 'debug.rgb'), 'wb').write(browser.picture())
        print(browser.console[-20:])
        raise
    finally:
        hold_keys(browser, ('Right', 'Space'), False)
    kept = [line for line in browser.console if 'kept in' in line]
    recorded = unpacked(fields(run_href)['run'])
    with open(os.path.join(out, 'browser.run'), 'wb') as f:
        f.write(recorded)
    if unpacked(fields(run_href)['map']) != map_bytes:
        raise Failure('the run\'s link carries another map')
    on_page = browser.js("FS.analyzePath('/saves/save.sav').exists ? "
                         "new TextDecoder().decode(FS.readFile('/saves/save.sav')) : ''")
    if on_page != saved or browser.js(STORED, wait=True) != saved:
        raise Failure('the game saved while a player\'s map played: %r, before %r' % (on_page, saved))
    print('the exit reached: %s; "Share this run" links %d bytes of run; no save written'
          % (kept[-1] if kept else '?', len(recorded)))

    # --- a map dropped onto the page plays
    drop_file(browser, 'dropped.map', map_bytes)
    reloaded_on(browser, 'dropped.map', 'the dropped map')
    running(browser, 'the dropped map')
    print('a map dropped onto the page plays from its link')

    # --- a large map, still under the 1 MiB a map may hold, chosen from the page plays: its
    # file is larger than a link, its link (packed) is not
    large = widened(map_bytes, 1000, 200)
    large_path = os.path.join(out, 'large.map')
    with open(large_path, 'wb') as f:
        f.write(large)
    choose_file(browser, large_path)
    browser.until("typeof Maps === 'object' && (Maps.problem() || (Maps.mode() === 'map' && "
                  "location.hash.indexOf('name=large.map&') === 1))", START_LIMIT, 'the large map chosen')
    if browser.js('Maps.problem()'):
        raise Failure('a map of %d KiB (a map may hold 1024 KiB), chosen from the page: the page says %r'
                      % (len(large) // 1024, browser.js('Maps.problem()')))
    running(browser, 'the large map')
    print('a map of %d KiB (%d x %d cells) chosen from the page plays from its link (%d characters)'
          % (len(large) // 1024, 1000, 200, len(browser.js('location.href'))))

    # --- a link's map: straight into play; from the link to the first frame
    href = link(url, name, map_bytes)
    browser.call('Page.navigate', url='about:blank')
    browser.js('window.__left = true')
    browser.call('Page.navigate', url=href)
    running(browser, 'the link\'s map')
    first = browser.js('window.__watch.firstFrame')
    navigation = browser.js('performance.timing.navigationStart - performance.timeOrigin')
    figures['link_first_frame_seconds'] = '%.2f' % ((first - navigation) / 1000)
    if browser.js("Maps.mode()") != 'map' or \
            browser.js("FS.analyzePath('/maps/%s').exists" % name) is not True:
        raise Failure('the link\'s map is not played')
    print('a link\'s map plays: first frame %s s after the link was opened'
          % figures['link_first_frame_seconds'])

    # --- links that cannot be played
    refused(browser, url + '#name=x.map&map=AAAA*not*a*link', ['cannot be played', 'damaged'],
            'a damaged link')
    refused(browser, url + '#name=x.map&map=' + packed(map_bytes)[:-12],
            ['cannot be played', 'damaged'], 'a link cut short')
    refused(browser, link(url, 'big.map', b'00 ' * (400 * 1024)), ['cannot be played', 'too large'],
            'a link of too large a map')
    refused(browser, link(url, 'notes.map', b'Hello, this is no map.\n'),
            ['cannot be played', 'notes.map:1:'], 'a link of no map')

    # --- a run's link: replayed to its recorded time, then the map offered
    browser.call('Page.navigate', url='about:blank')
    browser.call('Page.navigate', url=link(url, name, map_bytes, run_bytes))
    watching = browser.until("typeof Page === 'object' && Page.state() === 'running' && "
                             "document.getElementById('watching') && "
                             "document.getElementById('watching').textContent", 30, 'the run named')
    browser.until("Page.state() === 'ended'", 60, 'the run replayed')
    outcome = browser.js("(document.getElementById('outcome') || {}).textContent || ''")
    expected = 'replayed ' + re.search(rb'^# (.*) \(Rondivale', run_bytes, re.M).group(1).decode()
    again = browser.js("[...document.querySelectorAll('#message a')].filter(a => "
                       "a.textContent === 'Play this map').map(a => a.href)[0] || ''")
    if outcome != expected or 'run' in fields(again) or fields(again).get('map') != packed(map_bytes):
        raise Failure('the desktop run replayed in the browser: %r (expected %r), then %r'
                      % (outcome, expected, again))
    print('the desktop game\'s run replayed in the browser under %r: %r; then "Play this map"'
          % (watching, outcome))
    return browser.exceptions


def phone(port, url, map_path, out):
    browser = new_tab(port)
    window_size(browser, 844, 390, 3, mobile=True)
    browser.call('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)
    browser.call('Emulation.setEmitTouchEventsForMouse', enabled=True)
    map_bytes = open(map_path, 'rb').read()
    name = os.path.basename(map_path)
    browser.js('window.__left = true')
    browser.call('Page.navigate', url=link(url, name, map_bytes))
    # A browser that has already played this site's sound may start without a touch.
    if browser.until("typeof Page === 'object' && ['waiting', 'running'].indexOf(Page.state()) >= 0 "
                     "&& Page.state()", START_LIMIT, 'the phone\'s page ready') == 'waiting':
        browser.touch({1: (422, 195)})
        browser.touch({})
    running(browser, 'the link\'s map on the phone')
    time.sleep(0.5)
    right = browser.control('Right')
    a = browser.control('A')
    browser.touch({1: right[:2], 2: a[:2]})
    try:
        run_offered(browser, 'the exit, Right and A held on the phone\'s pad')
    finally:
        browser.touch({})
    print('on the phone the link\'s map is played by touch to its exit: "Share this run" offered')
    browser.call('Page.setInterceptFileChooserDialog', enabled=True)
    browser.tap('Open a map')
    end = time.time() + 10
    while not any(m for m in getattr(browser, 'choosers', [])):
        message = json.loads(browser.ws.recv())
        if message.get('method') == 'Page.fileChooserOpened':
            browser.choosers = [message['params']]
        else:
            browser.event(message)
        if time.time() > end:
            raise Failure('a tap on "Open a map" opened no file chooser')
    copy = os.path.join(out, 'tapped.map')
    with open(copy, 'wb') as f:
        f.write(map_bytes)
    browser.call('DOM.setFileInputFiles', files=[copy],
                 backendNodeId=browser.choosers[0]['backendNodeId'])
    reloaded_on(browser, 'tapped.map', 'the map opened with a tap')
    print('on the phone a tap on "Open a map" opens the chooser, and the map chosen plays')
    return browser.exceptions


def main():
    url, map_path, run_path, out = sys.argv[1:5]
    figures = {}
    threw = desktop(os.environ['CDP_PORT'], url, map_path, run_path, out, figures)
    threw += phone(os.environ['CDP_PHONE_PORT'], url, map_path, out)
    if threw:
        raise Failure('the page threw: %s' % threw)
    with open(os.path.join(out, 'maps-figures.txt'), 'w') as f:
        for k, v in figures.items():
            f.write('%s %s\n' % (k, v))
    print('the maps\' pages threw no exception')


if __name__ == '__main__':
    try:
        main()
    except Failure as e:
        print('FAILED: %s' % e)
        sys.exit(1)
