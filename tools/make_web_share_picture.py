#!/usr/bin/python3
"""The README's picture of the web page playing a shared map: Debian's headless Chromium opens
the link of a map (by default mountain5, under its own name, so it plays in its place) on the
built site and takes the page as shown, the link to the map in the corner.

usage: tools/make_web_share_picture.py [--site build-web/site] [--map res/maps/mountain5.map]
                                       [--out docs/screens/web-shared-map.png]
The site is built by ./web.sh. Needs chromium and python3-websocket (scripts/setup.sh test).
"""
import argparse
import base64
import os
import shutil
import subprocess
import sys
import tempfile
import time

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, os.path.join(root, "tests", "scripts"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from share_link import link, read  # noqa: E402
from web_browser import Browser, WATCH  # noqa: E402

WINDOW = (1024, 600)   # CSS px: the page as a laptop shows it
PLAY = 4.0             # s of play before the picture, the hero walking right


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--site", default=os.path.join(root, "build-web", "site"))
    parser.add_argument("--map", default=os.path.join(root, "res", "maps", "mountain5.map"))
    parser.add_argument("--out", default=os.path.join(root, "docs", "screens", "web-shared-map.png"))
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.site, "rondivale.wasm")):
        sys.exit("no site in %s: build it with ./web.sh" % args.site)
    work = tempfile.mkdtemp(prefix="rondivale-picture.")
    started = []
    try:
        env = dict(os.environ, TMPDIR=work)
        server = subprocess.Popen([sys.executable, "-u", "-m", "http.server", "--bind", "127.0.0.1",
                                   "--directory", os.path.abspath(args.site), "0"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env)
        started.append(server)
        port = server.stdout.readline().split(" port ")[1].split()[0]
        browser_process = subprocess.Popen(
            ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--autoplay-policy=no-user-gesture-required", "--hide-scrollbars",
             "--window-size=%d,%d" % WINDOW, "--user-data-dir=" + os.path.join(work, "profile"),
             "--remote-debugging-port=0", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        started.append(browser_process)
        active = os.path.join(work, "profile", "DevToolsActivePort")
        for _ in range(300):
            if os.path.exists(active) and os.path.getsize(active):
                break
            time.sleep(0.1)
        browser = Browser(open(active).readline().strip())
        for domain in ("Page", "Runtime"):
            browser.call(domain + ".enable")
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=WATCH)
        browser.call("Emulation.setDeviceMetricsOverride", width=WINDOW[0], height=WINDOW[1],
                     deviceScaleFactor=1, mobile=False)
        url = link("http://127.0.0.1:%s/" % port, os.path.basename(args.map), read(args.map))
        browser.call("Page.navigate", url=url)
        browser.until("typeof Page === 'object' && Page.state() === 'running' && "
                      "!document.getElementById('map-link').hidden", 60, "the shared map")
        browser.until("window.__watch.firstFrame", 30, "the first frame")
        time.sleep(1)
        right = dict(key="ArrowRight", code="ArrowRight", windowsVirtualKeyCode=39)
        browser.call("Input.dispatchKeyEvent", type="keyDown", **right)
        time.sleep(PLAY)
        browser.call("Input.dispatchKeyEvent", type="keyUp", **right)
        time.sleep(0.5)
        shot = browser.call("Page.captureScreenshot", format="png")["data"]
        with open(args.out, "wb") as f:
            f.write(base64.b64decode(shot))
        print("wrote %s (%s)" % (args.out, url[:60] + "..."))
    finally:
        for process in reversed(started):
            process.terminate()
            process.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
