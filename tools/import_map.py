#!/usr/bin/python3
"""Bring a map edited in Tiled back into the project's sources: the map file (.map, or Tiled's
own .tmx) becomes tools/maps/<name>.txt in its area's legend, make_maps.py's checks run on it,
and res/maps/<name>.map is written again from the new source.

    /usr/bin/python3 tools/import_map.py FILE [--name NAME] [--no-route]

NAME (by default the file's name without extension) is one of the game's eighteen maps. Each
code becomes its character in the legend of NAME's area (make_maps.LEGENDS); a code the legend
has no character for is refused with the line and column. Where the old source has a character
for the same code, it is kept, and in caves the rock that make_maps.py hollows out of the map
file comes back from the old source, so an edit changes only the cells that were edited.

Nothing is written unless the new source gives back exactly the map file that was edited and
passes every check of make_maps.py (the route search too, unless --no-route); the errors name
the map, the column and the row as make_maps.py does. A .tmx is turned into a map file by
Tiled's command line with the project's extension (tools/tiled), which needs Debian's tiled.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_maps  # noqa: E402

MAX_CODE = 45


class ImportError_(Exception):
    pass


def read_map(path):
    """The grid of a canonical map file, or ImportError_ naming the file, line and column."""
    with open(path, "rb") as f:
        text = f.read().decode("latin-1")
    if not text:
        raise ImportError_("%s: the file is empty" % path)
    lines = text.split("\n")
    if lines[-1] == "":
        lines.pop()
    grid, width = [], None
    for n, line in enumerate(lines, 1):
        line = line[:-1] if line.endswith("\r") else line
        if not line:
            raise ImportError_("%s:%d:1: an empty line" % (path, n))
        if len(line) % 3:
            raise ImportError_("%s:%d:%d: every cell is a two-character code and a blank"
                               % (path, n, len(line) + 1))
        row = []
        for c in range(0, len(line), 3):
            field = line[c:c + 2]
            if line[c + 2] != " " or not field.strip().isdigit() or field[1] == " ":
                raise ImportError_("%s:%d:%d: %r is not a cell (a two-digit code and a blank)"
                                   % (path, n, c + 1, line[c:c + 3]))
            code = int(field)
            if code > MAX_CODE:
                raise ImportError_("%s:%d:%d: unknown code %d" % (path, n, c + 1, code))
            row.append(code)
        if width is None:
            width = len(row)
        elif len(row) != width:
            raise ImportError_("%s:%d:1: %d cells, the first row has %d" % (path, n, len(row), width))
        grid.append(row)
    return grid


def tmx_to_map(tmx, folder):
    """Tiled's command line saves the .tmx as a map file with the project's extension."""
    if not shutil.which("tiled"):
        raise ImportError_("%s: Tiled is needed to read a .tmx (sudo apt install tiled), "
                           "or save the map from Tiled as a .map" % tmx)
    config = os.path.join(folder, "config")
    extension = os.path.join(config, "tiled", "extensions", "rondivale")
    os.makedirs(extension)
    for name in ("rondivale.js", "rondivale-tiles.png"):
        shutil.copy(os.path.join(HERE, "tiled", name), extension)
    runtime = os.path.join(folder, "runtime")
    os.makedirs(runtime, mode=0o700)
    env = dict(os.environ, XDG_CONFIG_HOME=config, XDG_RUNTIME_DIR=runtime, TMPDIR=folder,
               QT_QPA_PLATFORM="offscreen")
    out = os.path.join(folder, "edited.map")
    done = subprocess.run(["tiled", "--export-map", "rondivale", tmx, out], env=env,
                          capture_output=True, text=True)
    if done.returncode != 0 or not os.path.exists(out):
        said = "\n".join(l[5:] if l.startswith("qml: ") else l
                         for l in (done.stdout + done.stderr).splitlines() if l.strip())
        raise ImportError_("%s: Tiled could not save it as a map:\n%s" % (tmx, said))
    return out


def source_lines(name, grid, old_lines=None, path=None):
    """The source of the grid in the area's legend, as close to old_lines as the grid allows."""
    area = dict(make_maps.MAPS)[name]
    legend = dict(make_maps.COMMON)
    legend.update(make_maps.LEGENDS[area])
    char_of = {}
    for ch, code in sorted(legend.items()):
        char_of.setdefault(code, ch)
    errors = []
    lines = []
    for r, row in enumerate(grid):
        line = []
        for c, code in enumerate(row):
            if code not in char_of:
                errors.append("%s:%d:%d: code %02d has no character in the %s legend of %s "
                              "(make_maps.LEGENDS)" % (path or name, r + 1, 3 * c + 1, code, area, name))
                line.append(".")
            else:
                line.append(char_of[code])
        lines.append(line)
    if errors:
        raise ImportError_("\n".join(errors))

    def regenerated(candidate):
        g = make_maps.to_codes(name, area, ["".join(l) for l in candidate])
        return make_maps.hollow(g) if area == "cave" else g

    same_shape = old_lines and len(old_lines) == len(grid) and all(len(l) == len(grid[0]) for l in old_lines)
    if same_shape:
        old_grid = regenerated([list(l) for l in old_lines])
        candidate = [l[:] for l in lines]
        for r, row in enumerate(grid):
            for c, code in enumerate(row):
                # The old character where the old source made this very cell (its own spelling,
                # or rock that hollowing takes out again).
                if old_grid[r][c] == code and legend.get(old_lines[r][c]) is not None:
                    candidate[r][c] = old_lines[r][c]
        if regenerated(candidate) == grid:
            lines = candidate
    result = ["".join(l) for l in lines]
    if regenerated([list(l) for l in result]) != grid:  # hollowing is idempotent: never here
        raise ImportError_("%s: no source gives back this map" % name)
    return result


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("file", help="the map edited in Tiled (.map or .tmx)")
    ap.add_argument("--name", help="the game's map it is (default: the file's name)")
    ap.add_argument("--no-route", action="store_true", help="skip the route search")
    ap.add_argument("--sources", default=make_maps.SRC_DIR, help=argparse.SUPPRESS)
    ap.add_argument("--out", default=make_maps.OUT_DIR, help=argparse.SUPPRESS)
    args = ap.parse_args(argv)
    name = args.name or os.path.splitext(os.path.basename(args.file))[0]
    names = [n for n, _ in make_maps.MAPS]
    if name not in names:
        print("%s is none of the game's maps (%s); say which with --name" % (name, ", ".join(names)),
              file=sys.stderr)
        return 2
    work = tempfile.mkdtemp(prefix="rondivale-import-")
    sources_before = make_maps.SRC_DIR
    try:
        path = args.file
        if path.endswith(".tmx"):
            path = tmx_to_map(path, work)
        grid = read_map(path)
        source = os.path.join(args.sources, name + ".txt")
        old = None
        if os.path.exists(source):
            with open(source, encoding="ascii") as f:
                old = f.read().split("\n")
            if old and old[-1] == "":
                old.pop()
        lines = source_lines(name, grid, old, args.file)
        # make_maps.py checks the new source where it lies, in a folder of its own.
        trial = os.path.join(work, "sources")
        os.makedirs(trial)
        with open(os.path.join(trial, name + ".txt"), "w", newline="\n") as f:
            f.write("\n".join(lines) + "\n")
        make_maps.SRC_DIR = trial
        grids = make_maps.build([name], route=not args.no_route)
    except ImportError_ as e:
        print(e, file=sys.stderr)
        print("nothing written", file=sys.stderr)
        return 1
    except make_maps.MapError as e:
        print(e, file=sys.stderr)
        print("nothing written: the map does not pass make_maps.py's checks", file=sys.stderr)
        return 1
    else:
        os.makedirs(args.sources, exist_ok=True)
        shutil.copy(os.path.join(trial, name + ".txt"), source + ".new")
        os.replace(source + ".new", source)
        make_maps.write(grids, args.out)
        print("wrote %s and %s (%d x %d cells); every check passed%s"
              % (os.path.relpath(source), os.path.relpath(os.path.join(args.out, name + ".map")),
                 len(grid[0]), len(grid), "" if not args.no_route else " but the route search"))
        return 0
    finally:
        make_maps.SRC_DIR = sources_before
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
