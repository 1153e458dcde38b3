#!/usr/bin/python3
"""The map editor end to end, through Tiled's own command line (offscreen): ./mapeditor.sh
installs the extension without touching anything else of the player's Tiled; every map of
res/maps opens and saves byte for byte, directly and by way of a .tmx; a one-cell edit made in
a .tmx saves as exactly that change; malformed maps and unsavable edits are refused with the
file, line and column, and nothing is written, and a map of the largest size is saved while one
more row or column is refused; "Play in Rondivale" starts the game in its own folder on the map;
the tileset picture is what its generator makes.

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
import time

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


def write_tmx(path, width, height):
    """A map of width x height cells in Tiled's format: the hero in the top-left cell, the rest
    empty; the tileset picture is looked for beside it."""
    rows = []
    for y in range(height):
        rows.append(",".join("1" if (x, y) == (0, 0) else "0" for x in range(width)))
    with open(path, "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" '
                'renderorder="right-down" width="%d" height="%d" tilewidth="16" tileheight="16" '
                'infinite="0" nextlayerid="2" nextobjectid="1">\n'
                ' <tileset firstgid="1" name="rondivale" tilewidth="48" tileheight="64" '
                'tilecount="45" columns="9">\n  <tileoffset x="0" y="48"/>\n'
                '  <image source="rondivale-tiles.png" width="432" height="320"/>\n </tileset>\n'
                ' <layer id="1" name="cells" width="%d" height="%d">\n  <data encoding="csv">\n'
                '%s\n</data>\n </layer>\n</map>\n' % (width, height, width, height, ",\n".join(rows)))


def map_text(width, height):
    """The game's map file of write_tmx's map."""
    return "".join("".join("01 " if (x, y) == (0, 0) else "00 " for x in range(width)) + "\n"
                   for y in range(height))


def played_from(work, env, extension, map_path):
    """Plays map_path with "Play in Rondivale" in Tiled (offscreen, started from work), the
    game being a stand-in that writes down its folder and its arguments; what it wrote, as
    lines, or None when it was not started within a minute."""
    game_folder = os.path.join(work, "game-folder")
    record = os.path.join(work, "played.txt")
    stand_in = os.path.join(work, "stand-in-game")
    os.makedirs(game_folder, exist_ok=True)
    with open(stand_in, "w") as f:
        f.write("#!/bin/sh\n{ pwd; printf '%%s\\n' \"$@\"; } >'%s.part' && mv '%s.part' '%s'\n"
                % (record, record, record))
    os.chmod(stand_in, 0o755)
    with open(os.path.join(extension, "game.txt"), "w") as f:
        f.write(game_folder + "\n" + stand_in + "\n")
    # A second extension presses "Play" (F6) as soon as the map is open.
    presser = os.path.join(os.path.dirname(extension), "rondivale-test-play")
    os.makedirs(presser)
    with open(os.path.join(presser, "press.js"), "w") as f:
        f.write('tiled.activeAssetChanged.connect(function (asset) {\n'
                '    if (asset && asset.isTileMap) tiled.trigger("RondivalePlay");\n});\n')
    editor = subprocess.Popen(["tiled", "--new-instance", map_path], env=env, cwd=work,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.time() + 60
        while not os.path.exists(record) and time.time() < deadline and editor.poll() is None:
            time.sleep(0.2)
        if not os.path.exists(record):
            return None
        with open(record) as f:
            return f.read().split("\n")[:-1]
    finally:
        editor.terminate()
        try:
            editor.wait(timeout=20)
        except subprocess.TimeoutExpired:
            editor.kill()
            editor.wait()
        shutil.rmtree(presser, ignore_errors=True)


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
        ("tall", map_text(2, 2048), ":2048:1: more than 2047 rows; a level holds at most that many"),
        ("wide", map_text(2048, 2), ":1:1: more than 2047 cells in a row"),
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

    # The largest map saves and opens again byte for byte; one more row or column is refused.
    for width, height in [(2, 2047), (2047, 2), (2, 2048), (2, 2050), (2048, 2), (2048, 2048)]:
        what = "a map of %d x %d cells" % (width, height)
        source = os.path.join(fixtures, "size.tmx")
        write_tmx(source, width, height)
        if width <= 2047 and height <= 2047:
            target = os.path.join(work, "size.map")
            status, said = tiled("rondivale", source, target)
            if status != 0 or not os.path.exists(target) or read(target) != map_text(width, height).encode():
                fail("%s was not saved as the game's map: %s" % (what, said))
                continue
            again = os.path.join(work, "size-again.map")
            status, said = tiled("rondivale", target, again)
            if status != 0 or read(again) != read(target):
                fail("%s saved does not open and save the same: %s" % (what, said))
        else:
            refused(what, source, kept + ": %d x %d cells; a level has 1 to 2047 cells each way"
                    % (width, height))

    # "Play in Rondivale" starts the game installed by ./mapeditor.sh in its own folder, on the
    # map open in Tiled, from wherever Tiled was started.
    mine = os.path.join(work, "mine.map")
    shutil.copy(os.path.join(ROOT, "res", "maps", "cave1.map"), mine)
    played = played_from(work, env, extension, mine)
    wanted = [os.path.join(work, "game-folder"), "--map", mine]
    if played != wanted:
        fail('"Play in Rondivale" started %s, not the game in its folder with %s' % (played, wanted))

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
