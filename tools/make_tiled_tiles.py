#!/usr/bin/python3
"""Make the picture of the map editor's tileset, tools/tiled/rondivale-tiles.png, from the
game's own pictures in res/sprites, deterministically (same bytes on every run).

Run from anywhere:  /usr/bin/python3 tools/make_tiled_tiles.py [--check]
Plain python3: the PNG files are read and written here, with zlib.

The tileset has one tile per map code, tile id = code - 1, in rows of COLUMNS tiles. Every
tile is TILE_W x TILE_H pixels, the size of the largest picture: the code's picture (its first
frame for a strip) sits at the tile's top-left and the rest is transparent, so that with the
tileset's drawing offset the editor draws every picture where the game draws it, over the
cells it covers in play (the tree over 3 x 4 cells from its top-left cell). What the game
does not draw is marked so a map maker sees it: the invisible exit as a green frame with an
arrow, the invisible block as a grey frame with a cross. Cracking ice shows a frame of its
cracks, the square townsman his first picture, a walker its first right-facing frame.

--check rebuilds the picture in memory and fails unless it equals the committed one.
"""
import argparse
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tools", "tiled", "rondivale-tiles.png")
CELL = 16           # px, a map cell
TILE_W = 48         # px, the widest picture (tree, palm)
TILE_H = 64         # px, the tallest picture (tree, palm)
COLUMNS = 9         # tiles in a row of the tileset picture
CODES = 45

# code: (picture under res/sprites, frame width in px or None for the whole picture, frame)
PICTURES = {
    1: ("characters/orbo.png", None, 0),
    2: ("terrain/grass.png", None, 0),
    3: ("terrain/grass_wisp1.png", None, 0),
    4: ("terrain/grass_wisp2.png", None, 0),
    5: ("terrain/dirt.png", None, 0),
    6: ("terrain/stone.png", None, 0),
    7: ("terrain/sand.png", None, 0),
    8: ("terrain/plank.png", None, 0),
    9: ("terrain/broken_plank.png", None, 0),
    10: ("terrain/cave_entrance.png", None, 0),
    11: ("terrain/water2.png", None, 0),
    12: ("terrain/darkstone.png", None, 0),
    13: ("characters/vireri.png", None, 0),
    14: ("characters/vivadi.png", None, 0),
    15: ("characters/ziz.png", None, 0),
    16: ("characters/vuda.png", None, 0),
    17: ("characters/durev.png", None, 0),
    18: ("objects/tree.png", None, 0),
    19: None,  # invisible exit: marked
    20: ("enemies/bat_sleeping.png", None, 0),
    21: ("objects/boulder.png", None, 0),
    22: ("enemies/spider_right.png", 16, 0),
    23: ("terrain/stalactite.png", None, 0),
    24: ("terrain/stalagmite.png", None, 0),
    25: ("terrain/cave_entrance.png", None, 0),
    26: None,  # invisible block: marked
    27: ("terrain/sandstone.png", None, 0),
    28: ("terrain/cactus_bottom.png", None, 0),
    29: ("terrain/cactus_top.png", None, 0),
    30: ("objects/palm.png", None, 0),
    31: ("enemies/scorpion_right.png", 16, 0),
    32: ("terrain/snow.png", None, 0),
    33: ("terrain/ice.png", None, 0),
    34: ("terrain/iceicle.png", None, 0),
    35: ("terrain/snowstone.png", None, 0),
    36: ("objects/whirlwind.png", 32, 0),
    37: ("enemies/penguin_right.png", 16, 0),
    38: ("enemies/snowman_right.png", 16, 0),
    39: ("terrain/cracked_ice.png", 16, 3),
    40: ("terrain/lava.png", None, 0),
    41: ("terrain/door.png", None, 0),
    42: ("terrain/glass.png", None, 0),
    43: ("characters/square1.png", None, 0),
    44: ("enemies/boss.png", None, 0),
    45: ("objects/nexus.png", None, 0),
}

EXIT_COLOUR = (40, 220, 90, 255)
EXIT_FILL = (40, 220, 90, 70)
BLOCK_COLOUR = (150, 150, 150, 255)
BLOCK_FILL = (150, 150, 150, 70)


def read_png(path):
    """RGBA rows of an 8-bit RGBA (or RGB) non-interlaced PNG: a list of bytearrays."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("%s: not a PNG file" % path)
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise SystemExit("%s: only 8-bit RGB(A) PNGs without interlacing" % path)
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        prev = line
        if channels == 3:
            line = bytearray(b"".join(bytes(line[i:i + 3]) + b"\xff" for i in range(0, stride, 3)))
        rows.append(line)
    return width, height, rows


def write_png(width, height, pixels):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\x00" + bytes(pixels[y]) for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def put(canvas, x0, y0, x, y, rgba):
    canvas[y0 + y][(x0 + x) * 4:(x0 + x) * 4 + 4] = bytes(rgba)


def marker(canvas, x0, y0, line, fill, arrow):
    """A cell-sized frame, lightly filled, with an arrow (exit) or a cross (block)."""
    for y in range(CELL):
        for x in range(CELL):
            edge = x in (0, CELL - 1) or y in (0, CELL - 1)
            put(canvas, x0, y0, x, y, line if edge else fill)
    for i in range(3, CELL - 3):
        if arrow:
            put(canvas, x0, y0, i, CELL // 2, line)          # shaft
            d = CELL - 4 - i                                   # head
            if 0 <= d <= 4:
                put(canvas, x0, y0, i, CELL // 2 - d, line)
                put(canvas, x0, y0, i, CELL // 2 + d, line)
        else:
            put(canvas, x0, y0, i, i, line)
            put(canvas, x0, y0, i, CELL - 1 - i, line)


def build():
    rows = (CODES + COLUMNS - 1) // COLUMNS
    width, height = COLUMNS * TILE_W, rows * TILE_H
    canvas = [bytearray(width * 4) for _ in range(height)]
    for code in range(1, CODES + 1):
        x0 = (code - 1) % COLUMNS * TILE_W
        y0 = (code - 1) // COLUMNS * TILE_H
        entry = PICTURES[code]
        if entry is None:
            exit_marker = code == 19
            marker(canvas, x0, y0, EXIT_COLOUR if exit_marker else BLOCK_COLOUR,
                   EXIT_FILL if exit_marker else BLOCK_FILL, exit_marker)
            continue
        name, frame_w, frame = entry
        w, h, pic = read_png(os.path.join(ROOT, "res", "sprites", name))
        fw = frame_w or w
        if fw > TILE_W or h > TILE_H or (frame + 1) * fw > w:
            raise SystemExit("%s: a frame of %d x %d does not fit a %d x %d tile"
                             % (name, fw, h, TILE_W, TILE_H))
        for y in range(h):
            canvas[y0 + y][x0 * 4:(x0 + fw) * 4] = pic[y][frame * fw * 4:(frame + 1) * fw * 4]
    return write_png(width, height, canvas)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed picture")
    args = parser.parse_args()
    data = build()
    if args.check:
        with open(OUT, "rb") as f:
            if f.read() != data:
                sys.exit("%s differs from what the game's pictures make; run %s"
                         % (OUT, os.path.relpath(__file__, ROOT)))
        print("%s is up to date" % os.path.relpath(OUT, ROOT))
        return
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "wb") as f:
        f.write(data)
    print("wrote %s" % os.path.relpath(OUT, ROOT))


if __name__ == "__main__":
    main()
