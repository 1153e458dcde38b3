#!/usr/bin/python3
"""The map editor end to end, through Tiled's own command line (offscreen): ./mapeditor.sh
installs the extension without touching anything else of the player's Tiled; every map of
res/maps opens and saves byte for byte, directly and by way of a .tmx; a one-cell edit made in
a .tmx saves as exactly that change; malformed maps and unsavable edits are refused with the
file, line and column, and nothing is written; the tileset picture is what its generator makes.

    tiled_test.py          (from the project root)

Skips itself (status 77, with a line saying why) where Tiled is not installed. Tiled runs with
its settings, runtime and temporary folders in a private folder of the test's own.
"""
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.getcwd()
FIXTURES = os.path.join(ROOT, "tests", "tools", "tiled")
SKIP = 77
failures = []


def fail(what):
    print("FAIL: " + what)
    failures.append(what)


def tree_digest(folder, leave_out):
    """Every file under folder but those under leave_out, with its bytes' digest."""
    found = {}
    for base, dirs, files in os.walk(folder):
        if os.path.abspath(base).startswith(leave_out):
            continue
        for name in files:
            path = os.path.join(base, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, folder)] = hashlib.sha256(f.read()).hexdigest()
    return found


def main():
    if not shutil.which("tiled"):
        print("SKIPPED: Tiled is not installed (Debian's 'tiled'; scripts/setup.sh test installs it)")
        return SKIP
    work = tempfile.mkdtemp(prefix="rondivale-tiled-")
    try:
        return run(work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def run(work):
    config = os.path.join(work, "config")
    runtime = os.path.join(work, "runtime")
    temporary = os.path.join(work, "tmp")
    for d in (config, runtime, temporary):
        os.makedirs(d, mode=0o700)
    env = dict(os.environ, XDG_CONFIG_HOME=config, XDG_RUNTIME_DIR=runtime, TMPDIR=temporary,
               QT_QPA_PLATFORM="offscreen", HOME=work)

    # The player's own Tiled: settings and another extension, which the install leaves alone.
    os.makedirs(os.path.join(config, "mapeditor.org"))
    with open(os.path.join(config, "mapeditor.org", "tiled.conf"), "w") as f:
        f.write("[Interface]\nLanguage=fr\n")
    os.makedirs(os.path.join(config, "tiled", "extensions", "theirs"))
    with open(os.path.join(config, "tiled", "extensions", "theirs", "theirs.js"), "w") as f:
        f.write("// someone else's extension\n")
    extension = os.path.join(config, "tiled", "extensions", "rondivale")
    before = tree_digest(config, extension)
    for attempt in (1, 2):  # installing again replaces the extension
        done = subprocess.run(["sh", "mapeditor.sh"], env=env, capture_output=True, text=True)
        if done.returncode != 0:
            fail("./mapeditor.sh (run %d) ended with %d: %s" % (attempt, done.returncode, done.stderr))
            return 1
    if tree_digest(config, extension) != before:
        fail("./mapeditor.sh changed the player's other Tiled files")
    for name in ("rondivale.js", "rondivale-tiles.png", "game.txt"):
        if not os.path.isfile(os.path.join(extension, name)):
            fail("./mapeditor.sh did not install " + name)
    if [n for n in os.listdir(os.path.dirname(extension)) if n.startswith("rondivale.new")]:
        fail("./mapeditor.sh left a half-made extension folder")

    def tiled(fmt, source, target):
        done = subprocess.run(["tiled", "--export-map", fmt, source, target], env=env, cwd=work,
                              capture_output=True, text=True, timeout=120)
        return done.returncode, done.stdout + done.stderr

    def read(path):
        with open(path, "rb") as f:
            return f.read()

    # Every map of the game, directly and through Tiled's own format.
    maps = sorted(n for n in os.listdir(os.path.join(ROOT, "res", "maps")) if n.endswith(".map"))
    if len(maps) != 18:
        fail("res/maps holds %d maps, not 18" % len(maps))
    for name in maps:
        source = os.path.join(ROOT, "res", "maps", name)
        direct = os.path.join(work, "direct-" + name)
        tmx = os.path.join(work, name + ".tmx")
        back = os.path.join(work, "back-" + name)
        status, said = tiled("rondivale", source, direct)
        if status != 0 or read(direct) != read(source):
            fail("%s opened and saved is not the same file (status %d) %s" % (name, status, said))
        status, said = tiled("tmx", source, tmx)
        status2, said2 = tiled("rondivale", tmx, back) if status == 0 else (status, said)
        if status2 != 0 or read(back) != read(source):
            fail("%s saved as .tmx and back is not the same file: %s %s" % (name, said, said2))

    # The fixtures with the tileset picture beside them, as their .tmx files name it.
    fixtures = os.path.join(work, "fixtures")
    shutil.copytree(FIXTURES, fixtures)
    shutil.copy(os.path.join(ROOT, "tools", "tiled", "rondivale-tiles.png"), fixtures)

    # One cell changed in the editor: the stalagmite at x 3, y 2 became a cactus.
    small = read(os.path.join(fixtures, "small.map")).decode()
    lines = small.split("\n")
    lines[2] = lines[2][:9] + "28" + lines[2][11:]
    wanted = "\n".join(lines).encode()
    target = os.path.join(work, "edit.map")
    status, said = tiled("rondivale", os.path.join(fixtures, "edit.tmx"), target)
    if status != 0 or not os.path.exists(target) or read(target) != wanted:
        fail("edit.tmx saved is not small.map with the one cell changed: %s" % said)

    untouched = b"the player's earlier file\n"

    def refused(what, source, message):
        target = os.path.join(work, "kept.map")
        with open(target, "wb") as f:
            f.write(untouched)
        status, said = tiled("rondivale", source, target)
        if status == 0:
            fail("%s was not refused" % what)
        if message not in said:
            fail("%s: the message %r was not given; Tiled said: %s" % (what, message, said))
        if read(target) != untouched:
            fail("%s: the file was written although the map was refused" % what)

    # Malformed map files are refused on opening, with the file, line and column.
    cases = [
        ("letter", "01 02 \n02 0x \n", ":2:5: 'x' where a cell's code belongs"),
        ("unknown", "01 02 \n02 46 \n", ":2:4: unknown code 46; the codes are 00 to 45"),
        ("ragged", "01 02 03 \n02 02 \n", ":2:7: this row has 2 cells, the first row 3"),
        ("long", "01 02 \n02 02 02 \n", ":2:7: this row has more cells than the first row (2)"),
        ("noblank", "01 02 \n02 02\n", ":2:6: the blank after the row's last cell is missing"),
        ("emptyline", "01 02 \n\n02 02 \n", ":2:1: an empty line"),
        ("empty", "", ": the file is empty"),
    ]
    for name, content, message in cases:
        path = os.path.join(work, name + ".map")
        with open(path, "w") as f:
            f.write(content)
        refused("the malformed " + name + ".map", path, path + message)

    # Edits the game's map cannot hold are refused on saving, naming the cell.
    kept = os.path.join(work, "kept.map")
    refused("a flipped tile", os.path.join(fixtures, "flipped.tmx"),
            kept + ":4:7: the cell at x 2, y 3: a flipped or turned tile")
    refused("a foreign tile", os.path.join(fixtures, "foreign.tmx"),
            kept + ":4:16: the cell at x 5, y 3: a tile of the tileset 'other'")
    refused("a second layer", os.path.join(fixtures, "layers.tmx"),
            kept + ": the map has 2 layers; a Rondivale map is one tile layer of cells")

    # The tileset picture is what the game's pictures make today.
    done = subprocess.run(["/usr/bin/python3", "tools/make_tiled_tiles.py", "--check"],
                          capture_output=True, text=True)
    if done.returncode != 0:
        fail("the tileset picture is out of date: " + done.stdout + done.stderr)

    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("the map editor opened and saved all %d maps byte for byte; every refusal held" % len(maps))
    return 0


if __name__ == "__main__":
    sys.exit(main())
