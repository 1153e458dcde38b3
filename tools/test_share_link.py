"""Tests of tools/share_link.py: a link the map maker makes opens on the web page as the page's
own links do. The page's script (packaging/web/maps.js) reads the link under node, with the
browser's DecompressionStream("deflate-raw") that node has too, and the files it would put into
the game's file system are compared with the map and run the link was made from.

    python3 -m unittest tools/test_share_link.py      (from the project root)
"""
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
TOOL = os.path.join(ROOT, "tools", "share_link.py")
MAPS_JS = os.path.join(ROOT, "packaging", "web", "maps.js")
SITE = "https://example.org/rondivale/"

# The page opened on a link: its script runs with the few parts of the page it touches, the
# game's start (Module.preRun) is called once the script is loaded, and at the end the files it
# wrote for the game, the game's command line and any refusal are printed as JSON.
PAGE = r"""
const fs = require('fs'), vm = require('vm');
const [script, href] = process.argv.slice(1);
const said = {files: {}, arguments: null, refused: null};
function texts(node) {
  return [node.textContent || ''].concat((node.children || []).map(texts)).join(' ').trim();
}
function element() {
  return {hidden: true, href: '', textContent: '', children: [], style: {},
          addEventListener() {}, setAttribute() {}, click() {},
          appendChild(c) { this.children.push(c); return c; }};
}
const parts = {};
globalThis.document = {
  getElementById(id) { return parts[id] || (parts[id] = element()); },
  createElement: element, createDocumentFragment: element, addEventListener() {},
};
globalThis.window = {addEventListener() {}};
globalThis.location = {href, hash: href.slice(href.indexOf('#')), reload() {}};
globalThis.Module = {print() {}, printErr() {}, preRun: []};
globalThis.Page = {stop(box) { said.refused = texts(box); }, state() { return 'starting'; }};
globalThis.addRunDependency = () => {};
globalThis.removeRunDependency = () => {};
globalThis.FS = {
  mkdirTree() {},
  writeFile(path, bytes) { said.files[path] = Buffer.from(bytes).toString('base64'); },
};
vm.runInThisContext(fs.readFileSync(script, 'utf8'), {filename: script});
Module.preRun.forEach(f => f());
process.on('beforeExit', () => {
  said.arguments = Module.arguments || null;
  process.stdout.write(JSON.stringify(said));
  process.exit(0);
});
"""


def node():
    for name in ("node", "nodejs"):
        path = shutil.which(name)
        if path:
            return path
    return None


def fragment_fields(link):
    return dict(pair.split("=", 1) for pair in link.split("#", 1)[1].split("&"))


class ShareLink(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="share-link-")
        self.addCleanup(shutil.rmtree, self.dir)

    def file(self, name, data):
        path = os.path.join(self.dir, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def make_link(self, *paths):
        out = subprocess.run([sys.executable, TOOL, "--site", SITE, *paths],
                             capture_output=True, text=True, timeout=60)
        self.assertEqual(out.returncode, 0, out.stderr)
        return out.stdout.strip()

    def cases(self):
        """(what, map's name, map, run or None, the name the page gives the files)."""
        with open(os.path.join(ROOT, "res", "maps", "mountain5.map"), "rb") as f:
            game_map = f.read()
        with open(os.path.join(ROOT, "tests", "runs", "mine.map"), "rb") as f:
            mine = f.read()
        with open(os.path.join(ROOT, "tests", "runs", "mine.run"), "rb") as f:
            mine_run = f.read()
        return [
            ("one of the game's maps", "mountain5.map", game_map, None, "mountain5.map"),
            ("a small map with its run", "mine.map", mine, mine_run, "mine.map"),
            ("a name with spaces and an accent", "my gap é.map", mine, None, "my_gap__.map"),
            ("an empty map (the game refuses it, the link carries it)", "empty.map", b"", None,
             "empty.map"),
        ]

    def test_a_link_unpacks_as_raw_deflate_into_the_same_bytes(self):
        # The page's DATA: raw deflate, no zlib or gzip header, in base64url without padding.
        for what, name, map_data, run_data, _ in self.cases():
            with self.subTest(what):
                paths = [self.file(name, map_data)]
                if run_data is not None:
                    paths.append(self.file("run-of-" + name, run_data))
                fields = fragment_fields(self.make_link(*paths))
                for key, data in (("map", map_data), ("run", run_data)):
                    if data is None:
                        self.assertNotIn(key, fields)
                        continue
                    text = fields[key]
                    self.assertRegex(text, r"^[A-Za-z0-9_-]*$")
                    packed = base64.urlsafe_b64decode(text + "=" * (-len(text) % 4))
                    try:
                        unpacked = zlib.decompress(packed, -15)
                    except zlib.error as e:
                        self.fail("%s: the link's %s is not raw deflate (%s)" % (what, key, e))
                    self.assertEqual(unpacked, data, "%s: the link's %s" % (what, key))

    def test_the_page_opens_the_link_on_the_files_it_was_made_from(self):
        program = node()
        if not program:
            self.skipTest("node is not installed")
        for what, name, map_data, run_data, page_name in self.cases():
            with self.subTest(what):
                paths = [self.file(name, map_data)]
                if run_data is not None:
                    paths.append(self.file("run-of-" + name, run_data))
                link = self.make_link(*paths)
                out = subprocess.run([program, "-e", PAGE, MAPS_JS, link],
                                     capture_output=True, text=True, timeout=60)
                self.assertEqual(out.returncode, 0, out.stderr)
                said = json.loads(out.stdout)
                self.assertIsNone(said["refused"], what)
                page_map = "/maps/" + page_name
                page_run = "/maps/" + page_name[:-4] + ".run"
                wanted = {page_map: map_data}
                if run_data is None:
                    self.assertEqual(said["arguments"], ["--map", page_map, "--record", page_run])
                else:
                    wanted[page_run] = run_data
                    self.assertEqual(said["arguments"], ["--replay", page_run, "--map", page_map])
                written = {path: base64.b64decode(data) for path, data in said["files"].items()}
                self.assertEqual(written, wanted, what)

    def test_a_damaged_link_is_refused_by_the_page(self):
        # The harness itself: a link whose map does not unpack is refused with the page's words,
        # so an accepted link above is one the page really read.
        program = node()
        if not program:
            self.skipTest("node is not installed")
        with open(os.path.join(ROOT, "tests", "runs", "mine.map"), "rb") as f:
            link = self.make_link(self.file("mine.map", f.read()))
        fields = fragment_fields(link)
        damaged = link.replace(fields["map"], fields["map"][:-12])
        out = subprocess.run([program, "-e", PAGE, MAPS_JS, damaged],
                             capture_output=True, text=True, timeout=60)
        self.assertEqual(out.returncode, 0, out.stderr)
        said = json.loads(out.stdout)
        self.assertIn("This link's map cannot be played", said["refused"] or "")
        self.assertEqual(said["files"], {})


if __name__ == "__main__":
    unittest.main()
