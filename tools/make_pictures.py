#!/usr/bin/python3
"""Generate every picture of Rondivale (sprites, tiles, backgrounds, story
scenes, GUI, logos, window icon) plus the fonts, deterministically.

Run from anywhere:  /usr/bin/python3 tools/make_pictures.py
Needs only python3, python3-pil and python3-numpy (Debian packages).

Sprites are written below as text grids, one character per pixel, each grid
paired with a named palette ('.' is always fully transparent).  Only the
backgrounds, story scenes, logos and the framed GUI panels are procedural.
"""
import argparse
import hashlib
import math
import os
import random
import re
import shutil
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
RES = os.path.join(ROOT, "res")
DOCS = os.path.join(ROOT, "docs")
DEJAVU = "/usr/share/fonts/truetype/dejavu"
DEJAVU_LICENSE = "/usr/share/doc/fonts-dejavu-core/copyright"

# Every file written, in order: relative path -> PIL image (for the sheets).
WRITTEN = {}


# --------------------------------------------------------------------------
# Grid helpers
# --------------------------------------------------------------------------

def rgba(code):
    """'#rrggbb' or '#rrggbbaa' -> (r, g, b, a)."""
    code = code.lstrip("#")
    r, g, b = int(code[0:2], 16), int(code[2:4], 16), int(code[4:6], 16)
    a = int(code[6:8], 16) if len(code) == 8 else 255
    return (r, g, b, a)


def grid(text, palette, size=None):
    """Turn a text grid (one char per pixel) into an RGBA image.

    Leading/trailing blank lines and indentation are ignored; '.' is
    transparent; every other character must be in the palette."""
    rows = [line.strip() for line in text.strip("\n").splitlines() if line.strip()]
    w = len(rows[0])
    for i, row in enumerate(rows):
        assert len(row) == w, "grid row %d is %d wide, expected %d: %r" % (i, len(row), w, row)
    if size is not None:
        assert (w, len(rows)) == size, "grid is %dx%d, expected %dx%d" % (w, len(rows), size[0], size[1])
    img = Image.new("RGBA", (w, len(rows)), (0, 0, 0, 0))
    px = img.load()
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch == ".":
                continue
            if ch not in palette:
                raise KeyError("char %r (row %d col %d) not in palette" % (ch, y, x))
            px[x, y] = rgba(palette[ch])
    return img


def merge(*palettes, **extra):
    out = {}
    for p in palettes:
        out.update(p)
    out.update(extra)
    return out


def hstrip(frames):
    w = sum(f.width for f in frames)
    h = max(f.height for f in frames)
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    x = 0
    for f in frames:
        out.paste(f, (x, 0))
        x += f.width
    return out


def mirror(img):
    return img.transpose(Image.FLIP_LEFT_RIGHT)


def mirror_frames(strip, fw=16):
    """Mirror every frame of a strip in place (frame order kept)."""
    n = strip.width // fw
    return hstrip([mirror(strip.crop((i * fw, 0, (i + 1) * fw, strip.height))) for i in range(n)])


def shift(img, dx, dy):
    out = Image.new("RGBA", img.size, (0, 0, 0, 0))
    out.paste(img, (dx, dy))
    return out


def over(base, top, pos=(0, 0)):
    out = base.copy()
    out.alpha_composite(top, pos)
    return out


def save(rel, img):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if rel.endswith(".bmp"):
        img.convert("RGB").save(path, format="BMP")
    else:
        if img.mode != "RGBA":
            img = img.convert("RGBA")
        img.save(path, format="PNG", optimize=False, compress_level=9)
    WRITTEN[rel] = img


def font(size, bold=True):
    name = "DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"
    return ImageFont.truetype(os.path.join(DEJAVU, name), size)


# --------------------------------------------------------------------------
# Palettes.  One small palette per area; every sprite outline is the dark
# 'k' of its palette.  Light always comes from the top-left.
# --------------------------------------------------------------------------

VILLAGE = {
    "k": "#1e140c",                                   # outline
    "G": "#c8ee7c", "g": "#7cc84a", "v": "#4a9a34", "V": "#2a6a2a",  # grass
    "D": "#b88452", "d": "#8e5e36", "e": "#6a4226", "E": "#46291a",  # dirt
    "p": "#cbb79c", "P": "#8a7a66",                   # pebbles
    "W": "#e0ae70", "w": "#b87c42", "x": "#86562c", "X": "#553418",  # wood
    "n": "#f0c850", "N": "#a07820",                   # brass
    "c": "#dff4ff", "C": "#9ed2f0", "B": "#5a8cc0",   # window glass
    "r": "#ee4a4a", "y": "#ffe060", "Y": "#fff8c0", "o": "#ffffff", "b": "#7a90ff",  # flowers
}

CAVE = {
    "k": "#0a0d14",
    "a": "#a9b7cf", "b": "#7e8fa9", "c": "#5d6d87", "e": "#424f67", "f": "#262e3e",
    "u": "#6ab8f0", "U": "#3c86cc", "s": "#d8f0ff",   # water
}

DESERT = {
    "k": "#2e180c",
    "S": "#fbe8ae", "s": "#f1ca7c", "t": "#dba45a", "T": "#b47c3e", "U": "#8a5a2c",  # sand
    "A": "#f4d29c", "a": "#dca466", "b": "#bb7b44", "c": "#8e5628", "f": "#5c3018",  # sandstone
    "G": "#b4e07a", "g": "#62a84c", "v": "#357a38", "V": "#1d4c28",  # cactus / palm
    "w": "#fff6d6", "r": "#ff6a8a", "R": "#c03058",   # spines, flower
    "x": "#a8743e", "X": "#6e4420", "y": "#d8a868",   # palm wood
}

MOUNTAIN = {
    "k": "#141c30",
    "W": "#ffffff", "w": "#e8f1fb", "s": "#c2d6ec", "S": "#90aed0",  # snow
    "a": "#a2acc0", "b": "#78849c", "c": "#58627a", "e": "#3a4258",  # rock
    "I": "#f4fcff", "i": "#bfe8fa", "j": "#84c8ee", "J": "#4f98cc", "K": "#2c5e90",  # ice
}

VEVE = {
    "k": "#0e0616",
    "a": "#9284b0", "b": "#6e5e90", "c": "#524272", "e": "#3a2c54", "f": "#1e1432",  # darkstone
    "Y": "#ffe47e", "y": "#f2b834", "o": "#b47a1a", "O": "#6a4208",  # gold
    "V": "#f0c8ff", "v": "#c07cf4", "u": "#8444d0", "U": "#4e1e88",  # violet crystal
    "r": "#ff3a4a", "R": "#a01828",                    # red eyes
}

LAVA = {
    "Y": "#fff4a8", "y": "#ffcc40", "o": "#ff8a1c", "r": "#e2441a", "R": "#a82012", "q": "#6e1210",
}

MOUNTAIN["f"] = "#262c40"

WATER = {  # translucent: alpha 0x99 = 153 (60 %)
    "u": "#3a9af499", "U": "#2674dc99", "s": "#d8f4ff99", "S": "#a0dcff99",
}

ENTRANCE = {  # neutral weathered rock so the mouth fits every area
    "k": "#1a1410", "a": "#c2b6a4", "b": "#978a78", "c": "#6c6052", "e": "#3e352c",
    "0": "#050306", "1": "#100c12", "2": "#1e1820", "3": "#2e2630",
}


# --------------------------------------------------------------------------
# Terrain tiles, 16 x 16.  Solid tiles wrap: their left column continues
# their right one and their top row continues their bottom one.
# --------------------------------------------------------------------------

DIRT = """
dddeddddddDddddd
dDdddEddddddddde
ddddddddddpdDddd
dedDddddddpPdddd
ddddddeddddddEdd
ddEddddddddddddD
dddddddDdddedddd
dDddeddddddddddd
ddddddpddEdddDde
edddddpPdddddddd
ddddDddddddedddd
dddddddeddddpddd
dEdddddddDddpPdd
dddddDdddddddded
ddedddddedddDddd
dddddEddddddddde
"""

GRASS = """
GgGGGgGGGGgGGgGG
ggGgggGgggGgggGg
gggggvgggggggvgg
vgvggvvgvggvgvvg
VvvVvVvVVvvVvVvV
dVdVddVdVVdVddVd
dddVddddVddddVdd
dDddeddddddddddd
ddddddpddEdddDde
edddddpPdddddddd
ddddDddddddedddd
dddddddeddddpddd
dEdddddddDddpPdd
dddddDdddddddded
ddedddddedddDddd
dddddEddddddddde
"""

STONE = """
eaaaaaaaefeaaaef
abbbbbbbcfabbbcf
abbcbbbbcfabbbcf
abbbbbbbcfabcbcf
abbbbcbbcfabbbcf
abbbbbbbcfabbbcf
ecccccccefecccef
ffffffffffffffff
aaefeaaaaaaefeaa
bbcfabbbbbbcfabb
bbcfabbcbbbcfabb
bbcfabbbbcbcfabb
bbcfabbbbbbcfacb
bbcfabcbbbbcfabb
ccefeccccccefecc
ffffffffffffffff
"""

DARKSTONE = """
eaaaaaefeaaaaaef
abbbbbcfabbbbbcf
abcbbbcfabbbcbcf
abbbbbcfabbbbbcf
abbbcbcfabcbbbcf
abbbbbcfabbbbbcf
ecccccefecccccef
ffffffffffffffff
aaefeaaaaaefeaaa
bbcfabbbbbcfabbb
cbcfabbcbbcfabbb
bbcfabbbbbcfabcb
bbcfabbbbbcfabbb
bbcfabbbcbcfabbb
ccefecccccefeccc
ffffffffffffffff
"""

SANDSTONE = """
cAAAAAcfcAAAAAcf
AaaaaabfAaaaaabf
AaabaabfAaaababf
AaaaaabfAabaaabf
AabaaabfAaaaaabf
AaaaaabfAaaababf
cbbbbbcfcbbbbbcf
ffffffffffffffff
AAcfcAAAAAcfcAAA
aabfAaaaaabfAaaa
aabfAabaaabfAaba
aabfAaaababfAaaa
abbfAaaaaabfAaaa
aabfAabaaabfAaaa
bbcfcbbbbbcfcbbb
ffffffffffffffff
"""

SAND = """
ssSsssssssstssss
sssssstssssssSss
ststsssssSssssss
sssttssssssttsss
Sssssssssssssstt
ssssSssstttsssss
tsssssssssssssss
sttsssSsssssTsss
sssstssssssssssS
ssssssssststssss
ssTssssssssttsss
ssssssttssssssss
sssssssssssssSss
tssSsssssTssssst
ssssttssssssssss
sssssssssstsssss
"""

SNOWSTONE = """
eaaaaaaaefeaaaef
abbbbbbbcfabbscf
abbcbbbbcfabbbcf
absbbbbbcfabcbcf
abbbbcbbcfabbbcf
abbbbbbbcfabbbcf
ecccccccefecccef
ffffffffffffffff
aaefeaaaaaaefeaa
bbcfabbbbbbcfabb
bbcfabbcbsbcfabb
bbcfabbbbbbcfabb
bbcfasbbbbbcfacb
bbcfabcbbbbcfabb
ccefeccccccefecc
ffffffffffffffff
"""

SNOW = """
WWWwWWWWWWWwWWWW
wWwwwWwwwwWwwwWw
wwwwwwwwswwwwwww
swwswwwwwwsswwws
SsssSssSsssSsssS
bSSbSScSbSScSSbS
ecSccceSceccSeef
ffSfffffffffSfff
aaefeaaaaaaefeaa
bbcfabbbbbbcfabb
bbcfabbcbsbcfabb
bbcfabbbbbbcfabb
bbcfasbbbbbcfacb
bbcfabcbbbbcfabb
ccefeccccccefecc
ffffffffffffffff
"""

ICE = """
IIIIIIIIIIIIIIIi
IiiiiiIiiiiiiijJ
IiiiiIiiiiiiiijJ
IiiiIiiiiiiIijjJ
IiiIiiiiiiIiijjJ
IiIiiiiiiIiiijjJ
IIiiiiiiIiiiijjJ
IiiiiiiiiiiiijjJ
IiiiiiiiiiiiijjJ
IiiiiiiiiiiiIjjJ
IiiiiiiiiiiIijjJ
IiiiiiiiiiIiijjJ
IiiiiijjjIjjjjjJ
ijjjjjjjjjjjjjjJ
jJJJJJJJJJJJJJJK
JKKKKKKKKKKKKKKK
"""

LAVA_TILE = """
ooooyyyoooorrooo
ooyYYYyoorrroooy
ooyYYyyorroooyyY
oooyyoorroooooyy
rooooooroooyyooo
rrooooroooyYYyoo
orrooorrooyYyyoo
oorrrroorooyyooo
ooooorrrroooooor
oyyooooorrroooor
yYYyoooooorrrroo
yYyyoorroooooorr
oyyoorrooooyyoor
ooooorooooyYYyoo
rroooroooooyyooo
oorrrrooooooooro
"""

WATER_TILE = """
uuuuuuuuuuuuuuuu
uusssuuuuuuuuuuu
uuuuSSuuuuuuusss
uuuuuuuuuuuuuuuu
UUuuuuuuuuUUUuuu
uuuuuuuuuuuuuuUU
uuuuuuusssuuuuuu
uuuuuuuuuSSuuuuu
uuuuuuuuuuuuuuuu
uuUUUuuuuuuuuuuu
uuuuuUUuuuuuuUUu
suuuuuuuuuuuuuus
Suuuuuuuuusssuuu
uuuuuuuuuuuuSuuu
uuuuUUuuuuuuuuuu
uuuuuuUUuuuuuuuu
"""

DOOR = """
kXxxxxxxxxxxxxXk
kXWwwxWwwxWwwxXk
kXWwwxWwwxWwwxXk
kkkkkkkkkkkkkkkk
kXnwwxWwwxWwnxXk
kXWwwxWwwxWwwxXk
kXWxwxWwwxWxwxXk
kXWwwxWwwxWwwxXk
kXWwwxWwwxWwnnXk
kXWwwxWxwxWwNNXk
kXWwwxWwwxWwwxXk
kXWwxxWwwxWwwxXk
kkkkkkkkkkkkkkkk
kXnwwxWwwxWwnxXk
kXWwwxWwwxWwwxXk
kXxxxxxxxxxxxxXk
"""

GLASS = """
kkkkkkkkkkkkkkkk
kWWWWWWWWWWWWWxk
kWccCCCCwcCCCCxk
kWcCCCCCwCCCCCxk
kWCCCCCCwCCCCBxk
kWCCCCCBwCCCBBxk
kWCCCCBBwCCBBBxk
kWwwwwwwxwwwwwxk
kWccCCCCwcCCCCxk
kWcCCCCCwCCCCCxk
kWCCCCCCwCCCCBxk
kWCCCCCBwCCCBBxk
kWCCCCBBwCCBBBxk
kWCCCBBBwCBBBBxk
kxxxxxxxxxxxxxxk
kkkkkkkkkkkkkkkk
"""

PLANK = """
WWWWWWWWWXWWWWWW
wwwxwwwwwXwwwwww
wNwwwwxwwXNwwxww
wwwwwwwwwXwwwwww
XXXXXXXXXXXXXXXX
WWWXWWWWWWWWWWWW
wwwXwwwwwwxxwwww
wwNXNwwwwwwwwwww
wwwXwwwxwwwwwwxw
wwwXwwwwwwwwwwww
XXXXXXXXXXXXXXXX
WWWWWWWWWWWWWXWW
wwwwxwwwwwwwwXww
wwwwwwwwwwwwNXNw
wxwwwwwwxwwwwXww
XXXXXXXXXXXXXXXX
"""

BROKEN_PLANK = """
WWWWWWWWWX.X....
wwwxwwwwwXxwX...
wNwwwwxwwXNwwX..
wwwwwwwwwXwwwxX.
XXXXXXXXXXXXXXX.
WWWXWWWX.XWWWWWW
wwwXwwX...XxwwXw
wwNXwX.....Xwww.
wwwXX.......Xwx.
wwwXwX.....XwwX.
XXXXXXX...XXXXX.
WWWWWWWX.XWWWXWW
wwwwxwwwXwwwwXww
wwwwwwwwwwwwNXNw
wxwwwwwwxwwwwXww
XXXXXXXXXXXXXXXX
"""

GRASS_WISP1 = """
................
................
................
................
................
................
................
................
................
......k.....k...
..k..kGk...kgk..
.kgk.kgk.k.kgk..
.kgkkGgvkgkkvk..
..kvkgvkkgvkvk.k
..kvvgvvkvvvvkgk
.kvvvvvvvvvvvvvk
"""

GRASS_WISP2 = """
................
................
................
................
.....kkk........
....kryrk..kkk..
....kyYyk.kobok.
....kryrk.kbybk.
.....kvk..kobok.
.....kgk...kvk..
..k..kgk...kgk..
.kgk.kgk.k.kgk..
.kgkkGgvkgkkvk..
..kvkgvkkgvkvk.k
..kvvgvvkvvvvkgk
.kvvvvvvvvvvvvvk
"""

STALACTITE = """
kaaaaabbbbbcccck
.kaaabbbbbcccck.
.kaaabbbbbccck..
..kaabbbbbcck...
..kaabbbbccck...
...kabbbbcck....
...kabbbbcck....
....kabbbck.....
....kabbcck.....
....kabbck......
.....kabck......
.....kabck......
......kbk.......
......kbk.......
......kk........
.......k........
"""

ICEICLE = """
kIIiiiiijjjjJJJk
.kIiiiiijjjJJk..
..kIiiijjjJJk...
...kIiiijjJk....
...kIiiijjJk....
....kIiijJk.....
....kIiijJk.....
.....kIijJk.....
.....kIijk......
.....kIijk......
......kIjk......
......kIk.......
......kIk.......
......kk........
.......k........
................
"""

CACTUS_BOTTOM = """
....kGgvgVk.....
....kGgvgVk.....
....kGwvgVk.....
....kGgvgVk.....
.kk.kGgvgwk.....
kGVkkGgvgVk.....
kgVkkGgvgVk.....
kwVkkGgvgVk.....
kgVVVwgvgVk.....
kGgvvGgvgVk.....
.kkkkGgvwVk.....
....kGgvgVk.....
....kwgvgVk.....
....kGgvgVk.....
....kGgvgVk.....
...kkkkkkkkk....
"""

CACTUS_TOP = """
................
.......kk.......
......krRk......
.....krwrRk.....
.....kkRRkk.....
.....kGggvk.....
....kGGgvgVk....
....kGgvgVVk....
....kGwvgVk.kk..
....kGgvgVk.kVk.
....kGgvgwkkgVk.
....kGgvgVkkwVk.
....kGgvgVVVgVk.
....kGgvgVvvVk..
....kGwvgVkkk...
....kGgvgVk.....
"""

# Cracks of the breaking ice: a digit n marks a crack pixel that shows from
# frame n on (frames 1..5).  In frames 6..8 the ice splits along the cracks
# into the pieces they enclose, which drift apart and drop (see make_crack).
ICE_CRACKS = """
.......1........
.......1........
......12........
.....2.1........
....2..12.......
...3...1.2......
..3...21..2.....
.3...2..1..3....
3...2...13..3...
...3....1.3..4..
..4....4.1.3...4
.4....4..1..4...
4....5...2...4..
....5....2....5.
...5.....3.....5
..5......3......
"""

CAVE_ENTRANCE = """
................................
.............kkkkkk.............
...........kkaaaaaakk...........
..........kaaaaabaaaak..........
.........kaaabaaaaaaabk.........
........kaaaaaaaaaabbbbk........
.......kaaaaebbbbbbbbbbck.......
......kaaaaeeeeeebbbbbcck.......
......kaabae3333eebbbbcck.......
.....kaaaaae3333333ebbbccck.....
....kaaaaae33222233eebcccek.....
....kaaabe332221122233ecccck....
....kaaaae322111111222ecceck....
...kaaaaae221111111122eccccck...
...kaaabe22111111111122ececck...
..kbbbbbe22111100111122eccccck..
..kbbbebe2211100000011122ecceck.
..kbbbbe2211000000001122ecccck..
..kbbbbe2111000000001112ecccck..
.kbbbbbe21100000000001122eccccck
.kbebbe221100000000001122ecccck.
.kbbbbe211100000000001112eceeck.
.kbbbbe211000000000000112ecccck.
.kbbbbe211000000000000112ecccck.
kbbbebe211000000000000112eccceck
kbbbbe22110000000000001122ecccck
kbbbbe22100000000000000122ecccck
kbebbe21100000000000000112eceeck
kbbbbe21100000000000000112ecccck
kbbbbe21100000000000000112ecccck
kbbbbe21100000000000000112ecccck
kkkkke21100000000000000112ekkkkk
"""

# --------------------------------------------------------------------------
# Characters, 16 x 16, standing on the bottom row.
# --------------------------------------------------------------------------

FOLK = {"k": "#24140a", "p": "#1a0e08", "w": "#ffffff", "M": "#6e2410", "r": "#ff8a78"}

ORBO_PAL = merge(FOLK, h="#fff6c0", l="#ffc83a", m="#f49a1e", d="#c0601a")
ORBO = """
.....kkkkkk.....
...kkllllllkk...
..khhllllllllk..
.khhhllllllllmk.
.khhlllllllllmk.
khllllwplllwplmk
kllllpplllppllmk
kllllpplllpplmmk
kllrrllllllrrmmk
klllllMllMllmmdk
kllllllMMlllmmdk
.klllllllllmmdk.
.kllmmmmmmmmddk.
..kmmmmmmmdddk..
...kkmmdddddk...
.....kkkkkk.....
"""

ORBO_DEAD_PAL = merge(FOLK, h="#e4dccc", l="#c4ae88", m="#9e8a6a", d="#6e6050", p="#3a3028")
ORBO_DEAD = """
................
................
................
................
................
................
.....kkkkkk.....
...kkhhllllkk...
..khhllllllllk..
.khlplplllplplk.
khllplllllpllmmk
kllplplllplplmmk
kllllllMMMMllmmk
.kmmmmmmmmmmddk.
..kkmmmddddddkk.
....kkkkkkkkk...
"""

# Villagers: smaller round bodies so that their trait fits on top.
ZIZ_PAL = merge(FOLK, h="#c8fbf4", l="#5cd2c6", m="#2ea09c", d="#1b6a6e",
                g="#20140c", c="#e8fcff", t="#20140c")
ZIZ = """
................
.......k........
......ktk.......
.......tk.......
.....kkkkkk.....
...kkhllllllk...
..khhlllllllmk..
.klggggllggggmk.
.klgcpggggcpgmk.
.klgcpgllgcpgmk.
.klggggllggggmk.
.kllllMMMllmmdk.
..klllllllmmdk..
..kmmmmmmmdddk..
...kkmmddddkk...
.....kkkkkk.....
"""

VIRERI_PAL = merge(FOLK, h="#ffd6ee", l="#ff8ec8", m="#e0589e", d="#a8306e",
                   b="#ff3a4e", B="#a01830")
VIRERI = """
................
.........kk.kk..
........kbbkbbk.
........kbBbBbk.
.....kkkkkbkbk..
...kkhlllkbbbk..
..khhllllkkkkk..
..khllllllllmk..
.klllpllllpllmk.
.kllwpllllwplmk.
.krrllllllllrrk.
.kllllMMMMllmdk.
..klllllllmmdk..
..kmmmmmmmdddk..
...kkmmddddkk...
.....kkkkkk.....
"""

VUDA_PAL = merge(FOLK, h="#ece6fa", l="#b6aadc", m="#8c7eba", d="#5e5092",
                 b="#ffffff", B="#c6c6da", x="#9a6a3a", X="#5c3a1c", n="#6ee06a")
VUDA = """
............kk..
............knk.
...........kxnk.
.....kkkkkkkxk..
...kkhlllllkXk..
..khhllllllkxk..
..kbbllllbbkXk..
.klllpllllpkxk..
.klllllllllmxk..
.kllbbbbbblmXk..
.klbBbbbbbbmxk..
.klbbbBbbBbmXk..
..klbbbbbbmkxk..
..kmmbbbbmdkXk..
...kkmbbddk.xk..
.....kkkkk..Xk..
"""

VIVADI_PAL = merge(FOLK, h="#ffd2c2", l="#ff7c5e", m="#e04c3a", d="#a22a28",
                   Y="#fff2b4", y="#f4d27a", o="#c8963e", b="#4a66d0")
VIVADI = """
................
................
.....kkkkkk.....
....kYyyyyok....
....kyyyyyok....
....kbbbbbbk....
.kkkyyyyyyyykkk.
kYyyyyyyyyyyyook
.kkkkkkkkkkkkkk.
.khlllllllllmmk.
.kllpllllpllmmk.
.krrllllllrrmdk.
..klllMMMMlmdk..
..kmmmmmmmdddk..
...kkmmddddkk...
.....kkkkkk.....
"""

DUREV_PAL = merge(FOLK, h="#d0e2ff", l="#6c9ef2", m="#4270cc", d="#2a469c",
                  W="#ffffff", S="#c8d0e0", o="#ffa83a", O="#c86a18", M="#5a3414")
DUREV = """
.......kk.......
......kWWk......
......kWSk......
.....kkkkkk.....
....kooOooOk....
...koOooOooOk...
...kOOOOOOOOk...
..khlllllllllk..
.khllpllllpllmk.
.kllwpllllwplmk.
.kllllMMMMllmmk.
.klllMMllMMlmdk.
..klllllllmmdk..
..kmmmmmmmdddk..
...kkmmddddkk...
.....kkkkkk.....
"""

# Residents of Vevevozarid: worn little squares with drooping eyes.
SQUARE = """
................
................
................
..kkkkkkkkkkkk..
..khhllllllllk..
..khllllllllmk..
..kllllllllllk..
..klddlllddlmk..
..klwplllwplmk..
..kllllllllllk..
..kllllllllmmk..
..klllMMMMlmmk..
..kllMllllMmmk..
..kmmmmmmmmmdk..
..kkkkkkkkkkkk..
....kk....kk....
"""
SQUARE_TRAITS = {  # small per-resident differences drawn over the base
    1: "",
    2: """
................
................
................
................
................
.........bb.....
..........bb....
................
................
................
................
................
................
................
................
................
""",
    3: """
................
................
................
................
................
................
................
................
................
....t...........
....t...........
................
................
................
................
................
""",
    4: """
................
................
..........kk....
..........k.....
.........kk.....
................
................
................
................
................
................
................
................
................
................
................
""",
    5: """
................
................
................
................
................
................
................
................
................
....ee...ee.....
................
................
................
................
................
................
""",
}
SQUARE_COLOURS = {  # h, l, m, d: desaturated, tired colours
    1: ("#c8c0dc", "#9a90b8", "#756c96", "#524a70"),
    2: ("#d8b4c4", "#b08498", "#8a6076", "#5e3e52"),
    3: ("#ccd0a4", "#a4a878", "#7e8258", "#585c3a"),
    4: ("#e0b69c", "#bc8a6c", "#94654c", "#684332"),
    5: ("#a8d2cc", "#78aaa4", "#56847e", "#3a5c58"),
}
SQUARE_PAL = merge(FOLK, k="#0e0616", p="#0e0616", w="#e8e0f0", M="#2a1420",
                   b="#e8e0d0", t="#8cc8ff", e="#3a2840")

# --------------------------------------------------------------------------
# Enemies.  Walkers are drawn facing LEFT; the _right strips are mirrors.
# --------------------------------------------------------------------------

SPIDER_PAL = {"k": "#0a0d14", "b": "#8a3c64", "B": "#d070a0", "d": "#561f44",
              "l": "#d6a0bc", "w": "#ffe070", "p": "#e0201a"}
SPIDER = ["""
................
................
................
................
..lll......lll..
.l...lkkkkl...l.
.l..kkBBbbkk..l.
l..kBBbbbbbdk..l
l.lkBbbbbbbdkl.l
.l.kwpbwpbbbdkl.
.lkbppbppbbbdk.l
l.lkbbbbbbbddkl.
l.l.kbbbbbddkl.l
.l.l.kkddddk.l.l
.l.l..lkkkl..l..
l...l.l....l..l.
""", """
................
................
................
................
................
.lll..kkkk..lll.
l...lkBBbbkl...l
l..kkBbbbbbkk..l
.lkBBbbbbbbbdkl.
.lkBbbbbbbbbdkl.
l.kwpbwpbbbbdk.l
l.kppbppbbbbdk.l
.lkbbbbbbbbddkl.
..lkbbbbbbddkl..
.l.lkkddddkkl.l.
.l..l.lkkl.l..l.
"""]

SCORPION_PAL = {"k": "#2e180c", "b": "#c0502c", "B": "#f09458", "d": "#82301a",
                "l": "#6e2616", "s": "#fff0b0", "e": "#ffffff"}
SCORPION = ["""
................
..........kkk...
.........ksBBk..
........ksk.kBk.
.........k..kbdk
............kbdk
............kbdk
...........kbbdk
.kk.......kBbdk.
kBbk.....kBbbk..
kbkk.kkkkBbbdk..
kBbkkBBbbbbdk...
.kbbbebbbbbdk...
..kkbkbbdbdddk..
...lklkllklkk...
..l.l.l..l.l....
""", """
................
...........kkk..
..........ksBBk.
.........ksk.kBk
..........k..kbk
.............kbk
............kbdk
...........kbbdk
.kk.......kBbdk.
kBbk.....kBbbk..
kbkk.kkkkBbbdk..
kBbkkBBbbbbdk...
.kbbbebbbbbdk...
..kkbkbbdbdddk..
...klkllklkllk..
...l.l.l..l.l...
"""]

PENGUIN_PAL = {"k": "#141c30", "b": "#2c3450", "B": "#56628c", "w": "#ffffff",
               "W": "#c6d6ea", "o": "#ffa630", "O": "#c86a18", "e": "#ffffff"}
PENGUIN = ["""
................
.....kkkkk......
....kBBbbbk.....
...kBbbbbbbk....
...kbewbbbbk....
.kookwwbbbbk....
..kOkwwwbbbbk...
...kwwwwbbbbk...
..kwwwwwbbbbbk..
..kwwwwwbbkbbk..
..kwwwwwbbkbbk..
..kWwwwwbbkbk...
...kWwwwwbbbk...
...kWWwwwbbk....
....kkkkkkk.....
...kook.kook....
""", """
................
................
.....kkkkk......
....kBBbbbk.....
...kBbbbbbbk....
...kbewbbbbk....
.kookwwbbbbk....
..kOkwwwbbbbk...
...kwwwwbbbbk...
..kwwwwwbbbbbk..
..kwwwwwbbkbbk..
..kWwwwwbbkbbk..
...kWwwwwbkbk...
...kWWwwwbbbk...
....kkkkkkkk....
....kook.kook...
"""]

SNOWMAN_PAL = {"k": "#141c30", "W": "#ffffff", "w": "#e6f0fa", "s": "#c0d4ea",
               "S": "#8eaacc", "c": "#1a1a26", "o": "#ff8a2c", "x": "#6e4420",
               "r": "#e8364a", "R": "#9a1a2e", "h": "#90aed066"}
SNOWMAN = """
................
.....kkkkkk.....
....kWWwwwsk....
...kWWwwwwwsk...
...kwcwwcwwsk...
.kokoowwwwwsk...
..k.kwcccwsk....
.x.krrrrrrRRk.x.
..xkWWwwrRwsskx.
...kWwwwRRwwssk.
..kWwwwcwwwwsSsk
..kwwwwwwwwwsSsk
..kwwwwcwwwssSsk
..kswwwwwwssSSsk
...kssssssSSSk..
....kkkkkkkkk...
"""

BAT_PAL = {"k": "#0a0d14", "b": "#6a4a82", "B": "#9a78b4", "m": "#b08ac8",
           "M": "#7a5a96", "r": "#ffd040", "f": "#e8e0f0"}
BAT = ["""
................
.kk..........kk.
.kMk........kMk.
.kmMk..kk..kMmk.
.kmmMkkbbkkMmmk.
.kmmmMkbBbkMmmk.
..kmmkbrbrkmmk..
..kmmkbbbbkmmk..
...kmkBbfbkmk...
...kkkkbbkkkk...
.......kk.......
................
................
................
................
................
""", """
................
................
................
.......kk.......
......kbbk......
..kkkkbBbbkkkk..
.kMmmkbrbrkmmMk.
kMmmmkbbbbkmmmMk
kmmMmMkfbkMmMmmk
.kMk.kMbbMk.kMk.
..k...kkkk...k..
................
................
................
................
................
""", """
................
................
................
.......kk.......
......kbbk......
......kBbbk.....
....kkbrbrkk....
...kMkbbbbkMk...
..kMmkkfbkkmMk..
..kmmMkbbkMmmk..
.kmmmMkkkkMmmmk.
.kmmMk....kMmmk.
.kmk........kmk.
.kk..........kk.
................
................
"""]

BAT_SLEEPING = """
......k..k......
......k..k......
.....kkkkkk.....
....kMmmmmMk....
...kMmmmmmmMk...
...kmmMmmMmmk...
...kmmMmmMmmk...
...kmmMmmMmmk...
...kMmMmmMmMk...
....kMbbbbMk....
....kbBbbbbk....
....kbkbbkbk....
....kbbbbbbk....
.....kbffbk.....
......kkkk......
................
"""

# The tyrant of Vevevozarid, 32 x 48: crowned square, glowing eyes.
BOSS = """
.......k.......kk.......k.......
......kGk.....kGGk.....kGk......
......kYk.....kYyk.....kYk......
.....kYyok...kYYyok...kYyok.....
.....kYyok...kYYyok...kYyok.....
....kYYyook.kYYYyook.kYYyook....
....kYYYYYYYYYYYYYYYYYYYYYYk....
....kyyggyyyyyyGGyyyyyyggyyk....
....kyyggyyyyyyGGyyyyyyggyyk....
....kyyyyyyyyyyyyyyyyyyyyyyk....
....kooooooooooooooooooooook....
....kkkkkkkkkkkkkkkkkkkkkkkk....
.kkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.
.khhhhhhhhhhhhhhhhhhhhhhhhhhddk.
.khlllllllllllllllllllllmmmmddk.
.khlllllllllllllllllllllmmmmddk.
.khlllllllllllllllllllllmmmmddk.
.khlllkkllllllllllllllllkkmmddk.
.khlllkkkkllllllllllllkkkkmmddk.
.khlllllkkkkllllllllkkkkmmmmddk.
.khllllkkkkkkllllllkkkkkkmmmddk.
.khllllkwRRrkllllllkwRRrkmmmddk.
.khllllkrRRrkllllllkrRRrkmmmddk.
.khllllkrRRrkllllllkrRRrkmmmddk.
.khllllkkkkkkllllllkkkkkkmmmddk.
.khlllllllllllllllllllmmmmmmddk.
.khllllllllllllllllllmmmmmmmddk.
.khllllllllllllllllllmmmmmmmddk.
.khllllllllllllllllllmmmmmmmddk.
.khllllllllllllllllllmmmmmmmddk.
.khlllllllllllllllllmmmmmmmmddk.
.khlllllllkkkkkkkkkkkkmmmmmmddk.
.khllllllkMwMMwMMwMMwMkmmmmmddk.
.khlllllkMMMwMMMMMMwMMMkmmmmddk.
.khlllllkkkkkkkkkkkkkkkkmmmmddk.
.khllllllllllllllllmmmmmmmmmddk.
.khllllllllllllllllmmmmmmmmmddk.
.khllllllllllllllllmmmmmmmmmddk.
.koooooooooooooYYoooooooooooook.
.kyyyyOyyyyyOyyggyOyyyyyOyyyyyk.
.khlllllllllllllllmmmmmmmmmmddk.
.khlllllllllllllllmmmmmmmmmmddk.
.khlmmmmmmmmmmmmmmmmmmmmmmmmddk.
.khlddddddddddddddddddddddddddk.
.khlddddddddddddddddddddddddddk.
.kkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.
.....kddddk..........kddddk.....
.....kkkkkk..........kkkkkk.....
"""

# Objects.  Boulder 32 x 32 (cave palette).
BOULDER = """
.............kkkkkk.............
..........kkkllllllkkk..........
........kkllllllllllllkk........
......kkllllllllllllllllkk......
.....klllllllllellllllllllk.....
....kllhhhhhlllelllllllllllk....
...kllhhhhhhhlllelllllllllllk...
...kllhhhhhhhlllellleellllllk...
..klllhhhhhhhllllellemhllllllk..
..klllhhheehhllllelllhllllllmk..
.kllllhhhemhhllllleellllllmmmmk.
.klllllhhhhlllllllellllllmmmmmk.
.kllllllllllllllllllllllmmmmmmk.
klllllllllllllllllllllmmmmmmmmmk
kllllllllllllllllllllmmmmmmmmmmk
klllllllllllllllllllmmmmmmmmmmmk
kllllleellllllllllmmmmmmmmmmmmdk
klllllemhllllllllmmmmmmmeemmdddk
kllllllhllllllllmmmmmmmmemhddddk
.kllllllllllllmmmmmmmmmmmhldddk.
.klllllllllleemmmmmmmmmmddddddk.
.kllllllllllemhmmmmmmmmdddddddk.
..klllllllmmmhlmmmmmmmdddddddk..
..kllllllmmmmmmmmmmmdddddddddk..
...kllllmmmmmmmmmmmdddddddddk...
...kllmmmmmmmmmmmmeeddddddddk...
....kmmmmmmmmmmmddemhddddddk....
.....kmmmmmmmmmddddhldddddk.....
......kkmmmmmmddddddddddkk......
........kkmmddddddddddkk........
..........kkkddddddkkk..........
.............kkkkkk.............
"""

# Village tree 48 x 64, trunk centred, bottom row = ground line.
TREE = """
................................................
.....................kkkkkk.....................
...................kkggggggkk...................
..................kggggggggggk..................
.................kgggGGGGGggggk.................
................kggGGGgggggggggk................
................kggGgggggggggggk................
...............kggggggggggggggggk...............
...........kkkkggggggggggggggggggkkkk...........
.........kkgggGGGGGGGggggggggggggggggkk.........
........kggggGGGGGGGGGgggggggggvvggggggk........
.......kgggGGGGGGGGGGGGggggggggGGGGGggggk.......
.......kggGGGGGGGGGGGGGgggggggGGvgggggggk.......
......kgggGGGGGGGGGGGGGGggggggGvgggggggggk......
......kggggGGGGGGGGGGGGGGGGgggvvgggggggggk......
......kggggGGGGGGGgGGGGggggggvvgggggggggvk......
......kgggggGGGGGGGGggGgggggvvgggggggggvVk......
......kgggggGGGGGGGggggvvvvvvggggggggvvvVk......
......kggggggGGGGGGGggvvvvvggggggggvvvvvVk......
.......kgggggggGGGGgvggggggggggggvvvvvvVk.......
......kggggggggggggvvgggggggggggvvvvvvvVVk......
.....kggvvvggggGGGGGgggggggGGGggVVvvvVVVvvk.....
....kggggvvvvGGGvvvggggggGGGvVVVVVVVVVVvvvvk....
...kggGGGGgvvGvvvggggggggGgvvvvVVVVVggggvvVVk...
..kggGGggggggggggggggggggvvvvvvvVvvggvvvVVVVVk..
..kggggggggggggggggggggvvvvvvvvVVvvvvvvVVVVVVk..
..kggggggggggggggggggvvvvvvvvvVVvvvvvVVVVVVVVk..
..kgggggggggggvvgvvgvvvvvVVvvVVVvvvVVVVVVVVVVk..
..kgggggggggggvvgvVVvvvvvVVvVVVvvvVVVVVVVVVVVk..
..kgggggggggggvvvvvVVVVVVVVVVvvvVVVVVVVVVVVVVk..
...kgggggggggvvvvvvvvVVVVVVvvvVVVVVVVVVVVVVVk...
....kvggggggvVvvvvvvggvvVVvvVVVVVVVVVVVVVVVk....
.....kvvvvvVVvvvvvvvgvvVVvvVVVVVVVVVVVVVVVk.....
......kkkkkkkVvvvvvvvvVVVVVVVVVVVVVkkkkkkk......
.............kkVVVVVVVVVVVVVVVVVVkk.............
...............kVVVVVVVVVVVVVVVVk...............
................kvvvVVVVVVVVVVVk................
................kvVVVVVVVVVVVVVk................
.................kVVVVVVVVVVVVk.................
.................kVVVVVVVVVVVVk.................
..................kVVVVVVVVVVk..................
...................kkWwxwwXkk...................
....................kWxwwwXk....................
....................kWxwwwXk....................
....................kWxwwwXk....................
....................kWwwwxXk....................
....................kWwwwxXk....................
....................kWwwwxXk....................
....................kWwwxwXk....................
....................kWwwxwXk....................
....................kWwwxwXk....................
....................kWwxwwXk....................
....................kWwxwwXk....................
....................kWwxwwXk....................
....................kWxwwwXk....................
....................kWxwwwXk....................
....................kWxwwwXk....................
....................kWwwwxXk....................
....................kWwwwxXk....................
...................kWxwwwxwXk...................
...................kWwwwxwwXk...................
..................kWxwwwxwwwXk..................
.................kWwxwwwxwwwxXk.................
................kkkkkkkkkkkkkkkk................
"""

# Desert palm 48 x 64, bottom row = ground line.
PALM = """
................................................
................................................
................................................
................................................
................................................
................................................
................................................
...........................k....................
....................kkkk...k...kkkk.............
...................kGGGGkk.k.kkGGGGk............
...................kggggGGkGkGGggggk............
...................kvvvgggGGGGGGGGGk............
..................kGvvvvgGGGGGGGGGGGk...........
................kkGGGgvGGGGGGGGGggGGGkk.........
..............kkGGGgggGGGGgggGGGGgggGGGkk.......
.............kGGgggggGGGGgggggGGGGgggggGGk......
............kGggggvvvGGggcggggggGGvvvggggGk.....
...........kGgvvvvvvGGggcCCvcvgggGGvvvvvvgGk....
..........kGgvvkkkkGGgggvCccCCvgggGGkkkkvvgGk...
.........kGgvkk....kGgvvvcCCCvvvvgGk....kkvgGk..
.........kvkk.....kGgvvvkxCXXXvvvvgGk.....kkvk..
.........kk......kGggvkk.kyxxXXkkvggGk......kk..
.................kGgvk...kyxxXk..kvgGk..........
................kGgvk....kyxxXk...kvgGk.........
................kgvk.....kxXXXk....kvgk.........
...............kGgk......kyxxXk.....kgGk........
...............kgk.......kyxxXk......kgk........
..............kGk........kyxxXk.......kGk.......
..............kgk........kxXXXk.......kgk.......
.............kGk.........kyxXk.........kGk......
.............kk..........kyxXk..........kk......
.............kk.........kyxxxXk.........kk......
.............k..........kxXXXXk..........k......
.............k..........kyxxxXk..........k......
........................kyxxXk..................
........................kyxxXk..................
........................kxXXXk..................
........................kyxxXk..................
.......................kyxxxXk..................
.......................kyxxxXk..................
.......................kxXXXXk..................
.......................kyxxxXk..................
.......................kyxxxXk..................
.......................kyxxXk...................
.......................kxXXXk...................
.......................kyxxXk...................
......................kyxxxXk...................
......................kyxxxXk...................
......................kxXXXXk...................
......................kyxxxXk...................
.....................kyyxxXXk...................
.....................kyyxxXXk...................
.....................kxxXXXXk...................
.....................kyxxxXk....................
.....................kyxxxXk....................
.....................kyxxxXk....................
....................kxxXXXXk....................
....................kyyxxXXk....................
....................kyyxxXXk....................
....................kyxxxXk.....................
...................kxxXXXXXk....................
..................kyyxxxxXXk....................
..................kyyxxxxXXXk...................
.................kkkkkkkkkkkk...................
"""

# The nexus of Vevevozarid, 32 x 48: a violet crystal floating over a rune plinth.
NEXUS = """
................................
...............kk...............
..............kvuk..............
..............kvuk..............
.............kVvuUk.............
.............kVvuuk.............
............kWVvuuUk............
............kVvvuuUk............
...........kWWvvuuuUk...........
...........kVVvvuuuUk...........
..........kVVVvvuuuUUk..........
..........kVVvvvuuuuUk..........
.........kVVVVVVvvvvvvk..v......
.........kVVVVVVvvvvvvk.........
.........kVVvvvvuuuuUUk.........
.........kVWvvvvuuuuUUk.........
.........kVVWvvvuuuuUUk.........
.........kVVvvvvuuuuUUk.........
.......v.kVVvvvvuuuuUUk.........
.........kVVvvvvuuuuUUk.........
.........kVVvvvvuuuuUUk.........
.........kVVvvvvuuuuUUk.........
.........kVVvvvvuuuuUUk.........
.........kvvvuuuuuUUUUk.........
..........kvvuuuuuUUUk..........
..........kvvuuuuuUUUk..........
...........kvvuuuuUUk..u........
...........kvvuuuUUUk...........
............kvuuuUUk............
............kvuuuUUk............
.........u...kvuuUk.............
.............kvuuUk.............
..............kuuk..............
..............kuuk....u.........
...............kk...............
...............kk...............
..........u.....................
...............vv...............
..............uVVu..............
.........kkkkkkkkkkkkkk.........
........kaaaaaaaaaaaaaak........
........kbbbbbbbbbbbbbbk........
......kkkccccccccccccccckk......
.....kaaaaaaaaaaaaaaaaaaaak.....
.....kbbvbbbvbbvvbbbvbbbvbk.....
.....kbvvvbbbvbbvvbbvvvbbbk.....
.....kbbvbbbvvbbbbvbbbvbbck.....
.....kkkkkkkkkkkkkkkkkkkkkk.....
"""

# Whirlwind, four 32 x 32 frames: 1/2 are the thin translucent rim,
# a/b/c the sandy-grey bands of the funnel turning from frame to frame.
WHIRLWIND = ["""
.222cccccccccccbbbbaaaaaaaaa111.
..222cccccccbbbbaaaaaaaaaaaa111.
...222ccccbbbbaaaaaaaaaabbbb222.
...222cbbbbaaaaaaaaaaabbbbc222..
....221bbaaaaaaaaaabbbbcccc222..
.....11aaaaaaaaabbbbccccccc222..
.....111aaaaaabbbbccccccccc222..
......111aaabbbcccccccccccc22...
......111abbbccccccccccccb111...
.......11bbcccccccccccbbbb111...
.......122ccccccccccbbbaaa11....
........22ccccccccbbbaaaa111....
........22ccccccbbbaaaaaa11.....
.........22cccbbbaaaaaabb22.....
.........22cbbbaaaaaabbb22......
.........22bbaaaaaabbbcc2.......
.........11aaaaaabbcccc22.......
.........11aaaabbccccc22........
..........1aaabbcccccc2.........
..........1abbccccccc11.........
..........1bbccccccbb1..........
..........1ccccccbba1...........
..........2cccccbaa11...........
..........2cccbbaaa1............
..........2ccbbaaa1.............
..........2cbbaaab2.............
...........cbaaab2..............
...........1aaabc2..............
...........1aabcc...............
...........1abccc...............
............abcc2...............
............bccc1...............
""", """
...111bbbbccccccccccccccccbbbb11
...111bcccccccccccccccbbbbbaa111
....222ccccccccccccbbbbaaaaaa111
....222cccccccccbbbbaaaaaaaa111.
....222ccccccbbbbaaaaaaaaaab112.
.....22ccccbbbaaaaaaaaaabbb222..
.....222bbbbaaaaaaaaabbbbcc22...
.....221baaaaaaaaabbbbcccc22....
.....111aaaaaaabbbbcccccc222....
.....111aaaaabbbccccccccc22.....
......11aabbbbcccccccccc21......
......11bbbcccccccccccb111......
......11bccccccccccbbba11.......
......12cccccccccbbbaa11........
......22cccccccbbaaaaa1.........
......22cccccbbaaaaaa11.........
.......2cccbbaaaaaabb2..........
.......22cbbaaaaabbb22..........
.......22baaaaaabbcc2...........
........1aaaaabbccc22...........
........1aaaabbcccc2............
.........1aabcccccc2............
.........1abccccccb1............
..........1bcccccb1.............
..........1cccccba1.............
...........2cccbaa1.............
...........2cccbaa1.............
............2cbaaa1.............
............2cbaab2.............
.............2baab2.............
..............aabc2.............
..............1abc2.............
""", """
.111aaaaaaaaabbbbccccccccccc222.
.111aaaaabbbbbccccccccccccc222..
.111aabbbbbccccccccccccccb111...
..111bbbccccccccccccccbbbb111...
..112ccccccccccccccbbbbaa111....
..222cccccccccccbbbaaaaaa11.....
..222ccccccccbbbaaaaaaaa111.....
...22cccccbbbbaaaaaaaaa112......
...222ccbbbaaaaaaaaabbb222......
...222bbbaaaaaaaabbbbcc22.......
....21baaaaaaaabbbcccc222.......
....111aaaaaabbbcccccc22........
.....11aaaabbbcccccccc22........
.....11aabbbccccccccc21.........
......11bbbcccccccccb11.........
.......1bcccccccccbba11.........
.......12cccccccbbbaa11.........
........22cccccbbaaaa11.........
.........2ccccbbaaaaa1..........
.........22ccbbaaaaab2..........
..........2cbbaaaabbc2..........
...........2baaaabbcc2..........
...........11aaabbccc2..........
............1aaabcccc2..........
.............1abccccc2..........
.............1abccccb1..........
..............1ccccbb...........
..............1ccccb1...........
...............cccba1...........
...............ccbaa1...........
...............2cbaa............
...............2baab............
""", """
22ccbbbbaaaaaaaaaaaabbbbcc222...
221bbbaaaaaaaaaaabbbbccccc222...
111aaaaaaaaaaabbbbccccccc222....
.111aaaaaaabbbbcccccccccc222....
.111aaaabbbbccccccccccccc221....
..111abbbbcccccccccccccbb11.....
...11bbbcccccccccccccbbb111.....
....12ccccccccccccbbbbaa111.....
....222cccccccccbbbaaaaa111.....
.....22cccccccbbbaaaaaaa111.....
......22ccccbbbaaaaaaaab12......
......222ccbbaaaaaaaabbb22......
.......22bbbaaaaaaabbbcc22......
........11aaaaaaabbbcccc22......
.........1aaaaaabbcccccc22......
.........11aaabbbccccccc22......
..........1aabbccccccccb1.......
..........11bbccccccccb11.......
...........1bcccccccbba11.......
...........22ccccccbbaa1........
............2ccccbbaaaa1........
............2cccbbaaaa1.........
............2ccbbaaaab2.........
.............2baaaabb2..........
.............1aaaabcc2..........
.............1aaabcc2...........
.............1aabccc2...........
.............1abccc2............
.............1bcccb1............
.............1cccb1.............
.............2ccba..............
.............2cca1..............
"""]

# Window icon, 32 x 32: Orbo's face on a patch of sky (BMP has no alpha).
ICON = """
ssssssssssssssssssssssssssssssss
ssssssssssskkkkkkkkkksssssssssss
sssssssskkkllllllllllkkkssssssss
ssssssskllllllllllllllllksssssss
sssssskllllllllllllllllllkssssss
sssssklhhhhhllllllllllllllksssss
ssssklhhhhhhhllllllllllllllkssss
ssskllhhhhhhhlllllllllllllllksss
sskllhhhhhhhhhlllllllllllllllkss
ssklllhhhhwwpllllllwwpllllllmkss
ssklllhhhhwppllllllwppllllmmmkss
sklllllhhhpppllllllppplllmmmmmks
sklllllllhpppllllllpppllmmmmmmks
skllllllllpppllllllpppmmmmmmmmks
skllllllllpppllllllpppmmmmmmmmks
skllllllllllllllllllmmmmmmmmmmks
skllllrrrlllllllllmmmmmrrrmmmmks
skllllrrrllllllllmmmmmmrrrmmddks
sklllllllllMllllmmmmMmmmmmmdddks
skllllllllllMlmmmmmMmmmmmmddddks
sklllllllllllMMMMMMmmmmmddddddks
ssklllllllllmmMttMmmmmmddddddkss
ssklllllllmmmmmmmmmmmmdddddddkss
sskllllllmmmmmmmmmmmdddddddddkss
ssskllllmmmmmmmmmmmdddddddddksss
ssssklmmmmmmmmmmmmdddddddddkssss
ssssskmmmmmmmmmmddddddddddksssss
sssssskmmmmmmmmddddddddddkssssss
ssssssskmmmmmmddddddddddksssssss
sssssssskkkmdddddddddkkkssssssss
ssssssssssskkkkkkkkkksssssssssss
ssssssssssssssssssssssssssssssss
"""

BOULDER_PAL = {"k": "#0a0d14", "h": "#c6d0e0", "l": "#939fb6", "m": "#6c7890",
               "d": "#4a5468", "e": "#2e3546"}
BOSS_PAL = {"k": "#0e0616", "h": "#a874d8", "l": "#7440ac", "m": "#552a86", "d": "#361660",
            "Y": "#ffe47e", "y": "#f2b834", "o": "#b47a1a", "O": "#6a4208",
            "G": "#5af0ff", "g": "#ff3a86", "r": "#ff4a3a", "R": "#ffd040",
            "w": "#f4ecff", "M": "#1a0410"}
TREE_PAL = VILLAGE
PALM_PAL = merge(DESERT, c="#9a6a34", C="#5e3a18")
NEXUS_PAL = merge(VEVE, W="#ffffff")
WHIRL_PAL = {"1": "#e8dcc05a", "2": "#a89e8e66", "a": "#f6eedcc8", "b": "#d4c8acb4", "c": "#a89c86a4"}
ICON_PAL = merge(ORBO_PAL, s="#6cb4f0", t="#ff6a6a")

# --------------------------------------------------------------------------
# GUI pieces
# --------------------------------------------------------------------------

GUI = {"k": "#2c1a0a", "X": "#5a3a1c", "x": "#8a6038", "W": "#fffaf0", "p": "#f6e8c4",
       "c": "#c8aa78", "Y": "#fff27a", "y": "#ffd23a", "o": "#e09a18", "O": "#a06a10",
       "g": "#2e9a3a", "G": "#86e878", "q": "#0e2a10"}

POINTER = """
.......kk.......
......kWYk......
.....kWYYyk.....
....kWYYYyyk....
...kWYYYYyyyk...
..kWYYYYYyyyok..
.kWYYYYYYyyyyok.
.kkkkkYyyokkkkk.
.....kYyyok.....
.....kYyyok.....
.....kYyyok.....
.....kkkkkk.....
"""

CHECKBOX = """
.kkkkkkkkkkkkkk.
kXXXXXXXXXXXXXXk
kXccccccccccccxk
kXcppppppppppWxk
kXcppppppppppWxk
kXcppppppppppWxk
kXcppppppppppWxk
kXcppppppppppWxk
kXcppppppppppWxk
kXcppppppppppWxk
kXcppppppppppWxk
kXcppppppppppWxk
kXcppppppppppWxk
kXcWWWWWWWWWWWxk
kXxxxxxxxxxxxxxk
.kkkkkkkkkkkkkk.
"""

TICK = """
................
.............qq.
............qGgq
...........qGgq.
..........qGgq..
.qq......qGgq...
qGgq....qGgq....
qgGgq..qGgq.....
.qgGgqqGgq......
..qgGgGgq.......
...qgGgq........
....qgq.........
.....q..........
................
................
................
"""

THUMB = """
....kkkk....
..kkWYyykk..
.kWWYYyyyok.
.kWYYyyyyok.
kYYYyyyyyook
kyyyyyyyoook
kyyyyyyooook
kyyyyoooooOk
.kyyooooOOk.
.kyooooOOOk.
..kkooOOkk..
....kkkk....
"""

# The slider track: left cap, one repeated middle column, right cap (4 high).
SLIDER_LEFT = """
.kk
kXX
kcc
.kk
"""
SLIDER_MID = """
k
X
c
k
"""
SLIDER_RIGHT = """
kk.
XXk
cck
kk.
"""

# Rounded corner of the wooden panels (button, dialogue box), top-left;
# the other three corners are its mirrors.  'p' is the parchment fill.
PANEL_CORNER = """
...kkk
..kXXX
.kXxxx
kXxWWW
kXxWpp
kXxWpp
"""


# ==========================================================================
# Builders
# ==========================================================================

T = "res/sprites/terrain/"
C = "res/sprites/characters/"
EN = "res/sprites/enemies/"
OB = "res/sprites/objects/"
GU = "res/sprites/gui/"


def make_crack():
    """cracked_ice.png: frame 0 = ice, cracks grow in 1..5, pieces part in 6..8."""
    ice = grid(ICE, MOUNTAIN, (16, 16))
    rows = [r.strip() for r in ICE_CRACKS.strip().splitlines()]
    stage = {}
    for y, row in enumerate(rows):
        assert len(row) == 16
        for x, ch in enumerate(row):
            if ch.isdigit():
                stage[(x, y)] = int(ch)
    dark = rgba(MOUNTAIN["K"])
    lit = rgba(MOUNTAIN["I"])
    frames = [ice.copy()]
    for f in range(1, 6):
        img = ice.copy()
        px = img.load()
        for (x, y), s in stage.items():
            if s <= f:
                px[x, y] = dark
                # the lower-right lip of a crack catches the light
                if x + 1 < 16 and (x + 1, y) not in stage:
                    px[x + 1, y] = lit
        frames.append(img)
    # pieces: 4-connected regions of ice separated by the full crack pattern
    label = {}
    pieces = []
    for y in range(16):
        for x in range(16):
            if (x, y) in stage or (x, y) in label:
                continue
            todo, cells = [(x, y)], []
            label[(x, y)] = len(pieces)
            while todo:
                cx, cy = todo.pop()
                cells.append((cx, cy))
                for nx, ny in ((cx + 1, cy), (cx - 1, cy), (cx, cy + 1), (cx, cy - 1)):
                    if 0 <= nx < 16 and 0 <= ny < 16 and (nx, ny) not in stage and (nx, ny) not in label:
                        label[(nx, ny)] = len(pieces)
                        todo.append((nx, ny))
            pieces.append(cells)
    src = frames[5].load()
    for k in (1, 2, 3):                      # frames 6, 7, 8
        img = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
        px = img.load()
        for cells in pieces:
            mx = sum(c[0] for c in cells) / len(cells)
            my = sum(c[1] for c in cells) / len(cells)
            dx = (-1 if mx < 7.5 else 1) * (0, 1, 1)[k - 1]
            dy = (1, 2, 4)[k - 1] + int(my // 8) * (k - 1)
            for (x, y) in cells:
                nx, ny = x + dx, y + dy
                if 0 <= nx < 16 and 0 <= ny < 16:
                    c = src[x, y]
                    # tiny fragments vanish in the last frame
                    if len(cells) < 4 and k == 3:
                        continue
                    px[nx, ny] = c
            # each falling piece gets its own dark rim on its lower side
            for (x, y) in cells:
                nx, ny = x + dx, y + dy + 1
                if (x, y + 1) not in cells and 0 <= nx < 16 and 0 <= ny < 16 and px[nx, ny][3] == 0 and k > 1:
                    px[nx, ny] = dark
        frames.append(img)
    return hstrip(frames)


def make_terrain():
    save(T + "grass.png", grid(GRASS, VILLAGE, (16, 16)))
    save(T + "dirt.png", grid(DIRT, VILLAGE, (16, 16)))
    save(T + "stone.png", grid(STONE, CAVE, (16, 16)))
    save(T + "darkstone.png", grid(DARKSTONE, VEVE, (16, 16)))
    save(T + "sand.png", grid(SAND, DESERT, (16, 16)))
    save(T + "sandstone.png", grid(SANDSTONE, DESERT, (16, 16)))
    save(T + "snow.png", grid(SNOW, MOUNTAIN, (16, 16)))
    save(T + "snowstone.png", grid(SNOWSTONE, MOUNTAIN, (16, 16)))
    save(T + "ice.png", grid(ICE, MOUNTAIN, (16, 16)))
    save(T + "lava.png", grid(LAVA_TILE, LAVA, (16, 16)))
    save(T + "door.png", grid(DOOR, VILLAGE, (16, 16)))
    save(T + "glass.png", grid(GLASS, VILLAGE, (16, 16)))
    save(T + "plank.png", grid(PLANK, VILLAGE, (16, 16)))
    save(T + "broken_plank.png", grid(BROKEN_PLANK, VILLAGE, (16, 16)))
    save(T + "water2.png", grid(WATER_TILE, WATER, (16, 16)))
    save(T + "grass_wisp1.png", grid(GRASS_WISP1, VILLAGE, (16, 16)))
    save(T + "grass_wisp2.png", grid(GRASS_WISP2, VILLAGE, (16, 16)))
    stalactite = grid(STALACTITE, CAVE, (16, 16))
    save(T + "stalactite.png", stalactite)
    save(T + "stalagmite.png", stalactite.transpose(Image.FLIP_TOP_BOTTOM))
    save(T + "cactus_bottom.png", grid(CACTUS_BOTTOM, DESERT, (16, 16)))
    save(T + "cactus_top.png", grid(CACTUS_TOP, DESERT, (16, 16)))
    save(T + "iceicle.png", grid(ICEICLE, MOUNTAIN, (16, 16)))
    save(T + "cracked_ice.png", make_crack())
    save(T + "cave_entrance.png", grid(CAVE_ENTRANCE, ENTRANCE, (32, 32)))
    save("res/sprites/misc/invisible.png", Image.new("RGBA", (16, 16), (0, 0, 0, 0)))


def square_resident(n):
    h, l, m, d = SQUARE_COLOURS[n]
    pal = merge(SQUARE_PAL, h=h, l=l, m=m, d=d)
    img = grid(SQUARE, pal, (16, 16))
    if SQUARE_TRAITS[n]:
        img = over(img, grid(SQUARE_TRAITS[n], pal, (16, 16)))
    return img


def make_characters():
    save(C + "orbo.png", grid(ORBO, ORBO_PAL, (16, 16)))
    save(C + "orbo_dead.png", grid(ORBO_DEAD, ORBO_DEAD_PAL, (16, 16)))
    save(C + "ziz.png", grid(ZIZ, ZIZ_PAL, (16, 16)))
    save(C + "vireri.png", grid(VIRERI, VIRERI_PAL, (16, 16)))
    save(C + "vuda.png", grid(VUDA, VUDA_PAL, (16, 16)))
    save(C + "vivadi.png", grid(VIVADI, VIVADI_PAL, (16, 16)))
    save(C + "durev.png", grid(DUREV, DUREV_PAL, (16, 16)))
    for n in range(1, 6):
        save(C + "square%d.png" % n, square_resident(n))


def walker(name, frames, pal):
    """Save name_left / name_right strips; frames are left-facing grids."""
    left = hstrip([grid(f, pal, (16, 16)) for f in frames])
    save(EN + name + "_left.png", left)
    save(EN + name + "_right.png", mirror_frames(left))


def snowman_frames():
    base = grid(SNOWMAN, SNOWMAN_PAL, (16, 16))
    shadow = rgba(SNOWMAN_PAL["h"])
    out = []
    for lift in (0, 2, 4, 2):                # a hop: ground, rise, top, fall
        f = shift(base, 0, -lift)
        if lift:
            px = f.load()
            half = 5 - lift // 2
            for x in range(8 - half, 8 + half):
                if px[x, 15][3] == 0:
                    px[x, 15] = shadow
        out.append(f)
    return out


def make_enemies():
    a, b = SPIDER
    walker("spider", [a, a, b, b], SPIDER_PAL)
    a, b = SCORPION
    walker("scorpion", [a, a, b, b], SCORPION_PAL)
    a, b = PENGUIN
    walker("penguin", [a, a, b, b], PENGUIN_PAL)
    left = hstrip(snowman_frames())
    save(EN + "snowman_left.png", left)
    save(EN + "snowman_right.png", mirror_frames(left))
    up, mid, down = BAT
    bat = hstrip([grid(g, BAT_PAL, (16, 16)) for g in (up, mid, down, mid)])
    save(EN + "bat_left.png", bat)
    save(EN + "bat_right.png", mirror_frames(bat))
    save(EN + "bat_sleeping.png", grid(BAT_SLEEPING, BAT_PAL, (16, 16)))
    save(EN + "boss.png", grid(BOSS, BOSS_PAL, (32, 48)))


def make_objects():
    save(OB + "boulder.png", grid(BOULDER, BOULDER_PAL, (32, 32)))
    save(OB + "whirlwind.png", hstrip([grid(g, WHIRL_PAL, (32, 32)) for g in WHIRLWIND]))
    save(OB + "tree.png", grid(TREE, TREE_PAL, (48, 64)))
    save(OB + "palm.png", grid(PALM, PALM_PAL, (48, 64)))
    save(OB + "nexus.png", grid(NEXUS, NEXUS_PAL, (32, 48)))


# --------------------------------------------------------------------------
# GUI
# --------------------------------------------------------------------------

def panel(w, h, fill_top, fill_bottom, radius=5):
    """A parchment panel with a rounded wooden rim: outline, two wood rings,
    then a bevel that is light on the top/left and shaded on the bottom/right."""
    def inside(x, y, n):
        r = max(radius - n, 0)
        x0, y0, x1, y1 = n, n, w - 1 - n, h - 1 - n
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r + r * 0.6

    depth = np.zeros((h, w), int)
    for n in range(5):
        for y in range(h):
            for x in range(w):
                if depth[y, x] == n and inside(x, y, n):
                    depth[y, x] = n + 1
    t0, t1 = np.array(rgba(fill_top), float), np.array(rgba(fill_bottom), float)
    arr = np.zeros((h, w, 4), np.uint8)
    for y in range(h):
        t = y / max(1, h - 1)
        arr[y, :] = np.round(t0 * (1 - t) + t1 * t).astype(np.uint8)
    ring = {1: GUI["k"], 2: GUI["X"], 3: GUI["x"]}
    for y in range(h):
        for x in range(w):
            d = depth[y, x]
            if d == 0:
                arr[y, x] = (0, 0, 0, 0)
            elif d in ring:
                arr[y, x] = rgba(ring[d])
            elif d == 4:
                lit = (y > 0 and depth[y - 1, x] < 4) or (x > 0 and depth[y, x - 1] < 4)
                arr[y, x] = rgba(GUI["W"] if lit else GUI["c"])
    return Image.fromarray(arr, "RGBA")


def make_button():
    return panel(112, 28, "#fff4d2", "#ecd4a0")


def make_dialog_box():
    img = panel(288, 44, "#fff8e2", "#f0e0b8")
    d = ImageDraw.Draw(img)
    # small brass studs in the rim corners
    for (x, y) in ((6, 6), (281, 6), (6, 37), (281, 37)):
        d.point((x, y), fill=rgba(GUI["o"]))
    return img


def make_slider():
    left = grid(SLIDER_LEFT, GUI, (3, 4))
    mid = grid(SLIDER_MID, GUI, (1, 4))
    right = grid(SLIDER_RIGHT, GUI, (3, 4))
    img = Image.new("RGBA", (140, 4), (0, 0, 0, 0))
    img.paste(left, (0, 0))
    for x in range(3, 137):
        img.paste(mid, (x, 0))
    img.paste(right, (137, 0))
    return img


def outline_mask(mask, radius):
    """Grow a boolean mask by radius pixels (square neighbourhood)."""
    out = mask.copy()
    for dy in range(-radius, radius + 1):
        for dx in range(-radius, radius + 1):
            if dx * dx + dy * dy > radius * radius + 1:
                continue
            out |= np.roll(np.roll(mask, dy, 0), dx, 1)
    return out


def text_mask(text, size, bold=True, pad=6):
    f = font(size, bold)
    box = f.getbbox(text)
    w, h = box[2] - box[0] + 2 * pad, box[3] - box[1] + 2 * pad
    im = Image.new("L", (w, h), 0)
    ImageDraw.Draw(im).text((pad - box[0], pad - box[1]), text, font=f, fill=255)
    return np.array(im) >= 128          # crisp, pixel-art edges


def make_logo():
    """'Rondivale' in DejaVu Sans Bold: warm dithered gradient, bright lip on
    the upper-left edges, dark rim and drop shadow; Orbo is the dot of the i."""
    W, H = 288, 56
    orbo = grid(ORBO, ORBO_PAL, (16, 16))
    size = 46
    while True:
        f = font(size)
        pad = 4
        box = f.getbbox("Rondivale")
        tw, th = box[2] - box[0], box[3] - box[1]
        if tw + 2 * pad <= W and th + 2 * pad + 9 <= H:
            break
        size -= 1
    w, h = W, H
    im = Image.new("L", (w, h), 0)
    ox = (W - tw) // 2 - box[0]
    oy = H - pad - th - box[1] - 1
    ImageDraw.Draw(im).text((ox, oy), "Rondivale", font=f, fill=255)
    body = np.array(im) >= 128
    # find the dot of the i: the upper blob in the i's columns
    xi0 = ox + int(f.getlength("Rond"))
    xi1 = ox + int(f.getlength("Rondi"))
    cols = body[:, xi0:xi1]
    rows_on = np.nonzero(cols.any(1))[0]
    gap = [r for r in range(rows_on[0], rows_on[-1]) if not cols[r].any()]
    dot_bottom = gap[0] - 1
    dot_cols = np.nonzero(cols[rows_on[0]:dot_bottom + 1].any(0))[0]
    dot_cx = xi0 + (dot_cols[0] + dot_cols[-1]) / 2.0
    body[rows_on[0]:dot_bottom + 1, xi0:xi1] = False
    rim = outline_mask(body, 2) & ~body
    shadow = np.roll(np.roll(outline_mask(body, 2), 2, 0), 2, 1) & ~outline_mask(body, 2)
    rows = np.nonzero(body.any(1))[0]
    top, bot = rows[0], rows[-1]
    img = np.zeros((h, w, 4), np.uint8)
    stops = [rgba(c) for c in ("#fff8c8", "#ffe070", "#ffb830", "#f08420", "#c85a14")]
    yy = np.clip((np.arange(h) - top) / max(1, bot - top), 0, 1)
    v = yy[:, None] * (len(stops) - 1) + np.zeros((1, w))
    b = np.floor(v).astype(int)
    th_ = np.tile(BAYER, (h // 4 + 1, w // 4 + 1))[:h, :w]
    idx = np.clip(b + ((v - b) > th_), 0, len(stops) - 1)
    pal = np.array(stops, np.uint8)
    img[body] = pal[idx][body]
    up = np.zeros_like(body)
    up[1:] = body[:-1]
    left = np.roll(body, 1, 1)
    lip = body & (~up | ~left)
    img[lip & (yy[:, None] < 0.7)] = rgba("#fffbe8")
    down = np.zeros_like(body)
    down[:-1] = body[1:]
    img[body & ~down] = rgba("#a84a10")
    img[rim] = rgba("#2a1206")
    img[shadow] = rgba("#2a120690")
    out = Image.fromarray(img, "RGBA")
    out.alpha_composite(orbo, (int(round(dot_cx - 8)), max(0, dot_bottom - 14)))
    return out


def make_pointer():
    return grid(POINTER, GUI, (16, 12))


def make_gui():
    save(GU + "button2.png", make_button())
    save(GU + "pointer.png", make_pointer())
    save(GU + "checkbox.png", grid(CHECKBOX, GUI, (16, 16)))
    save(GU + "tick.png", grid(TICK, GUI, (16, 16)))
    save(GU + "slider.png", make_slider())
    save(GU + "thumb.png", grid(THUMB, GUI, (12, 12)))
    save(GU + "dialog_box.png", make_dialog_box())
    save(GU + "logo.png", make_logo())


# --------------------------------------------------------------------------
# Procedural backgrounds.  Everything is built with integer periods across
# the width so that the left edge continues the right edge.
# --------------------------------------------------------------------------

BAYER = np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]) / 16.0 + 1 / 32.0


def banded(values, stops, soft=0.35):
    """Map values in 0..1 to a few solid colour bands with dithered seams."""
    h, w = values.shape
    n = len(stops)
    v = np.clip(values, 0, 1) * (n - 1)
    base = np.floor(v).astype(int)
    fr = v - base
    edge = np.clip((fr - (1 - soft)) / soft, 0, 1)
    th = np.tile(BAYER, (h // 4 + 1, w // 4 + 1))[:h, :w]
    idx = np.clip(base + (edge > th), 0, n - 1)
    pal = np.array([rgba(c) for c in stops], np.uint8)
    return pal[idx]


def wrap_noise(w, h, seed, cells_x, cells_y):
    """Smooth value noise, periodic horizontally (cells_x divides w)."""
    rnd = np.random.RandomState(seed)
    g = rnd.rand(cells_y + 2, cells_x)
    xs = np.arange(w) / w * cells_x
    ys = np.arange(h) / h * cells_y
    x0 = np.floor(xs).astype(int)
    y0 = np.floor(ys).astype(int)
    fx = xs - x0
    fy = ys - y0
    fx = fx * fx * (3 - 2 * fx)
    fy = fy * fy * (3 - 2 * fy)
    a = g[y0][:, x0 % cells_x]
    b = g[y0][:, (x0 + 1) % cells_x]
    c = g[y0 + 1][:, x0 % cells_x]
    d = g[y0 + 1][:, (x0 + 1) % cells_x]
    top = a * (1 - fx) + b * fx
    bot = c * (1 - fx) + d * fx
    return top * (1 - fy[:, None]) + bot * fy[:, None]


def ridge(w, seed, base, amps):
    """A periodic skyline height per column: base + sum of sines."""
    rnd = random.Random(seed)
    x = np.arange(w)
    y = np.full(w, float(base))
    for k, a in amps:
        ph = rnd.random() * 2 * math.pi
        y += a * np.sin(2 * math.pi * k * x / w + ph)
    return y


def paint_layer(arr, heights, fill, light=None, dark=None):
    """Fill below a height line.  Lit from the top-left: pixels whose upper or
    left neighbour is open sky get the light colour, those whose right
    neighbour is open get the dark one."""
    h, w = arr.shape[:2]
    ys = np.arange(h)[:, None]
    top = np.round(heights).astype(int)[None, :]
    mask = ys >= top
    arr[mask] = rgba(fill)
    up = np.zeros_like(mask)
    up[1:] = mask[:-1]
    left = np.roll(mask, 1, 1)
    right = np.roll(mask, -1, 1)
    if dark:
        arr[mask & ~right & up] = rgba(dark)
    if light:
        arr[mask & (~up | ~left)] = rgba(light)
    return mask


def cloud(arr, cx, cy, scale, rnd):
    """Soft flat-bottomed cloud from a few puffs, drawn with horizontal wrap."""
    h, w = arr.shape[:2]
    puffs = [(0, 0, 11), (-12, 3, 8), (12, 3, 8), (-6, -5, 8), (7, -4, 9), (-20, 6, 5), (20, 6, 5)]
    yy, xx = np.mgrid[0:h, 0:w]
    dx = (xx - cx + w / 2) % w - w / 2
    inside = np.zeros((h, w), bool)
    shade = np.zeros((h, w), bool)
    for px, py, r in puffs:
        r = r * scale
        d2 = (dx - px * scale) ** 2 + (yy - cy - py * scale) ** 2
        inside |= d2 <= r * r
        # lower-right part of every puff is in shade
        shade |= (d2 <= r * r) & ((dx - px * scale) * 0.5 + (yy - cy - py * scale) > r * 0.35)
    inside &= yy <= cy + 8 * scale       # flat bottom
    base = inside & (yy >= cy + 5 * scale)
    arr[inside] = rgba("#ffffff")
    arr[inside & shade] = rgba("#e4f0fa")
    arr[base] = rgba("#cfe2f2")


def sky_array(w=320, h=240, seed=7, hills=True, clouds=True):
    yy = np.repeat(np.arange(h)[:, None], w, 1)
    arr = banded(yy / 205.0, ["#3d7ad4", "#4f8ede", "#64a2e8", "#7bb6ef",
                              "#94c8f4", "#afd8f8", "#c8e6fb", "#dcf0fd"])
    if clouds:
        rnd = random.Random(seed)
        for cx, cy, s in ((40, 40, 1.0), (150, 24, 0.7), (230, 62, 1.2), (300, 110, 0.6), (100, 95, 0.8)):
            cloud(arr, cx * w // 320, cy, s, rnd)
    if hills:
        far = ridge(w, seed + 1, 178, [(1, 7), (3, 5), (5, 3), (9, 1.5)])
        paint_layer(arr, far, "#98b8d6", light="#b4cfe6", dark="#86a6c6")
        near = ridge(w, seed + 2, 204, [(2, 6), (4, 4), (7, 2)])
        paint_layer(arr, near, "#7fae9c", light="#98c4ae", dark="#6c9888")
        nearer = ridge(w, seed + 3, 226, [(1, 4), (3, 3), (8, 1)])
        paint_layer(arr, nearer, "#6a9c86", light="#80b29a")
    return arr


def make_sky():
    return Image.fromarray(sky_array(), "RGBA")


def make_cave():
    w, h = 320, 240
    rnd = np.random.RandomState(11)
    # tileable Voronoi rock slabs
    n = 46
    pts = np.stack([rnd.rand(n) * w, rnd.rand(n) * h], 1)
    yy, xx = np.mgrid[0:h, 0:w].astype(float)
    best = np.full((h, w), 1e9)
    second = np.full((h, w), 1e9)
    owner = np.zeros((h, w), int)
    for i, (px, py) in enumerate(pts):
        dx = (xx - px + w / 2) % w - w / 2
        d = np.sqrt(dx * dx * 1.0 + ((yy - py) * 1.25) ** 2)
        closer = d < best
        second = np.where(closer, best, np.minimum(second, d))
        owner = np.where(closer, i, owner)
        best = np.where(closer, d, best)
    tone = rnd.rand(n)
    noise = wrap_noise(w, h, 12, 40, 30)
    v = 0.25 + 0.45 * tone[owner] + 0.25 * (noise - 0.5)
    # light catches the upper-left of every slab, shade the lower-right
    ox = pts[owner, 0]
    oy = pts[owner, 1]
    rx = (xx - ox + w / 2) % w - w / 2
    ry = yy - oy
    v += np.clip(-(rx + ry) / 40.0, -0.25, 0.25)
    # faint depth: darker towards the middle of the picture
    v *= 1 - 0.35 * np.exp(-((yy - 130) / 70.0) ** 2)
    stops = ["#141822", "#1a1f2b", "#1f2533", "#242b3b", "#2a3244", "#30394c"]
    arr = banded(np.clip(v, 0, 0.999), stops, soft=0.5)
    crack = (second - best) < 1.4
    arr[crack] = rgba("#0e1118")
    # far stalactites hanging from the ceiling
    r2 = random.Random(5)
    for i in range(14):
        cx = r2.randrange(w)
        length = r2.randrange(14, 44)
        half = r2.randrange(3, 7)
        for y in range(length):
            hw = half * (1 - y / length)
            for x in range(int(cx - hw), int(cx + hw) + 1):
                arr[y, x % w] = rgba("#161a25") if x < cx + hw - 1 else rgba("#11141c")
    # a few cold glints of crystal
    for i in range(26):
        x, y = r2.randrange(w), r2.randrange(30, h)
        arr[y, x] = rgba("#5a7494")
        if r2.random() < 0.3:
            arr[y, (x + 1) % w] = rgba("#3c4e66")
    return Image.fromarray(arr, "RGBA")


def town_skyline(arr, seed, base_y, colour, window_cols, min_h, max_h, rim=None, cap=None):
    """Blocky square towers of Vevevozarid, drawn with horizontal wrap."""
    h, w = arr.shape[:2]
    rnd = random.Random(seed)
    x = 0
    while x < w:
        bw = rnd.choice((10, 12, 14, 16, 18, 22, 26))
        bh = rnd.randrange(min_h, max_h)
        if cap:
            bh = min(bh, cap(x + bw // 2))
        top = base_y - bh
        for xx in range(x, x + bw):
            arr[top:h, xx % w] = rgba(colour)
        if rim:
            for xx in range(x, x + bw):
                arr[top, xx % w] = rgba(rim)
            arr[top:base_y, x % w] = rgba(rim)
        kind = rnd.random()
        if kind < 0.3:                           # crenellations
            for xx in range(x, x + bw, 4):
                for yy in range(top - 3, top):
                    for k in range(2):
                        arr[yy, (xx + k) % w] = rgba(colour)
        elif kind < 0.5:                         # a thin spire with a cube on top
            sx = x + bw // 2
            arr[top - 12:top, sx % w] = rgba(colour)
            arr[top - 16:top - 12, (sx - 1) % w] = rgba(colour)
            arr[top - 16:top - 12, sx % w] = rgba(colour)
            arr[top - 16:top - 12, (sx + 1) % w] = rgba(colour)
        elif kind < 0.65:                        # stepped square top
            for xx in range(x + 3, x + bw - 3):
                arr[top - 5:top, xx % w] = rgba(colour)
        for wy in range(top + 4, base_y - 3, 6):
            for wx in range(x + 3, x + bw - 3, 5):
                r = rnd.random()
                if r < 0.25:
                    c = window_cols[0]
                elif r < 0.3:
                    c = window_cols[1]
                else:
                    continue
                arr[wy:wy + 2, wx % w] = rgba(c)
                arr[wy:wy + 2, (wx + 1) % w] = rgba(c)
        x += bw + rnd.choice((0, 2, 4, 6))


def night_array(w=320, h=240, seed=21):
    yy = np.repeat(np.arange(h)[:, None], w, 1)
    arr = banded(yy / 215.0, ["#07040f", "#0d0719", "#140a24", "#1c0e30", "#26123e",
                              "#32184e", "#40205e", "#50286c"])
    rnd = random.Random(seed)
    for i in range(150):
        x, y = rnd.randrange(w), rnd.randrange(0, 170)
        c = rnd.choice(("#ffffff", "#d8c8ff", "#a890d8", "#7a64a8", "#7a64a8"))
        arr[y, x] = rgba(c)
    for i in range(9):                           # a few twinkling crosses
        x, y = rnd.randrange(2, w - 2), rnd.randrange(4, 140)
        arr[y, x] = rgba("#ffffff")
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            arr[y + dy, (x + dx) % w] = rgba("#b898f0")
    # a pale violet moon
    cy, cx, r = 42, 250, 13
    Y, X = np.mgrid[0:h, 0:w]
    disc = (X - cx) ** 2 + (Y - cy) ** 2 <= r * r
    bite = (X - cx - 6) ** 2 + (Y - cy + 4) ** 2 <= (r - 1) ** 2
    sky = arr.copy()
    arr[disc] = rgba("#e8d8ff")
    arr[disc & ((X - cx) + (Y - cy) > 6)] = rgba("#c4aef0")
    arr[disc & bite] = sky[disc & bite]
    return arr


def make_dark_sky():
    arr = night_array()
    town_skyline(arr, 31, 214, "#2a1840", ("#6a4a98", "#9a6ac8"), 30, 70)
    town_skyline(arr, 32, 240, "#140a22", ("#c89a3a", "#8a5ab8"), 20, 56, rim="#24143a")
    return Image.fromarray(arr, "RGBA")


# --------------------------------------------------------------------------
# Story scenes: composed on a 160 x 120 canvas from the game's own sprites,
# then doubled (nearest neighbour) to 320 x 240 so every pixel is 2 x 2.
# The story text band covers y >= 186 (canvas 93): content stays above it.
# --------------------------------------------------------------------------

def tile_row(canvas, tile, y, w):
    for x in range(0, w, tile.width):
        canvas.alpha_composite(tile, (x, y))


def dome_house(w, h, wall, light, shade, roof, roof_light, roof_shade):
    """A round hut of the round folk: a clay dome with a thatched cap."""
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    px = img.load()
    cx, rx, ry = (w - 1) / 2.0, w / 2.0, float(h)
    k = rgba("#1e140c")
    for y in range(h):
        for x in range(w):
            nx, ny = (x + 0.5 - w / 2.0) / rx, (y + 0.5 - h) / ry
            if nx * nx + ny * ny <= 1:
                t = nx * 0.6 + (ny + 0.5) * 0.8
                dh = math.hypot(nx + 0.4, ny + 0.7)
                cap = ny < -0.62
                if cap:
                    c = roof_light if dh < 0.35 else roof_shade if nx > 0.3 else roof
                    if (x + y * 3) % 7 == 0:
                        c = roof_shade
                else:
                    c = light if dh < 0.5 else shade if nx > 0.45 else wall
                px[x, y] = rgba(c)
    # outline + cap edge
    src = img.copy().load()
    for y in range(h):
        for x in range(w):
            if src[x, y][3] == 0:
                continue
            edge = any(not (0 <= x + dx < w and 0 <= y + dy < h) or src[x + dx, y + dy][3] == 0
                       for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            if edge:
                px[x, y] = k
    for x in range(w):
        for y in range(h):
            ny = (y + 0.5 - h) / ry
            if -0.66 < ny < -0.58 and src[x, y][3] and px[x, y] != k:
                px[x, y] = rgba(roof_shade)
    return img


def make_scene1():
    W, H = 160, 120
    yy = np.repeat(np.arange(H)[:, None], W, 1)
    arr = banded(yy / 92.0, ["#3d7ad4", "#5a98e4", "#7bb6ef", "#a2d0f6", "#c8e6fb", "#e4f4fe"])
    rnd = random.Random(3)
    cloud(arr, 28, 20, 0.55, rnd)
    cloud(arr, 100, 12, 0.45, rnd)
    # sun, lit from itself
    Y, X = np.mgrid[0:H, 0:W]
    sun = (X - 136) ** 2 + (Y - 18) ** 2
    arr[sun <= 100] = rgba("#fff2a0")
    arr[sun <= 64] = rgba("#fff8d0")
    far = ridge(W, 5, 62, [(1, 5), (3, 3), (5, 1.5)])
    paint_layer(arr, far, "#98b8d6", light="#b4cfe6")
    near = ridge(W, 6, 72, [(2, 4), (3, 2)])
    paint_layer(arr, near, "#7ab070", light="#96c884", dark="#64965c")
    img = Image.fromarray(arr, "RGBA")
    ground = 84
    grass = grid(GRASS, VILLAGE, (16, 16))
    dirt = grid(DIRT, VILLAGE, (16, 16))
    tile_row(img, grass, ground, W)
    tile_row(img, dirt, ground + 16, W)
    tree = grid(TREE, TREE_PAL, (48, 64))
    img.alpha_composite(tree, (-14, ground - 64))
    img.alpha_composite(tree, (118, ground - 64))
    door = grid(DOOR, VILLAGE, (16, 16))
    glass = grid(GLASS, VILLAGE, (16, 16)).resize((8, 8), Image.NEAREST)
    for hx, hw, hh in ((22, 46, 34), (78, 40, 30)):
        house = dome_house(hw, hh, "#e6c48a", "#f6deb0", "#b88e5a", "#d8b050", "#f0d070", "#a07c2c")
        house.alpha_composite(door, (hw // 2 - 8, hh - 16))
        house.alpha_composite(glass, (hw // 2 + 10, hh - 18))
        img.alpha_composite(house, (hx, ground - hh))
    wisp1 = grid(GRASS_WISP1, VILLAGE, (16, 16))
    wisp2 = grid(GRASS_WISP2, VILLAGE, (16, 16))
    for x, wsp in ((10, wisp2), (64, wisp1), (120, wisp2), (146, wisp1)):
        img.alpha_composite(wsp, (x, ground - 16))
    folk = [(4, ZIZ, ZIZ_PAL), (34, VIRERI, VIRERI_PAL), (56, ORBO, ORBO_PAL),
            (74, VUDA, VUDA_PAL), (104, VIVADI, VIVADI_PAL), (128, DUREV, DUREV_PAL)]
    for x, g, p in folk:
        img.alpha_composite(grid(g, p, (16, 16)), (x, ground - 16))
    return img.resize((320, 240), Image.NEAREST)


def make_scene2():
    W, H = 160, 120
    yy = np.repeat(np.arange(H)[:, None], W, 1)
    arr = banded(yy / 95.0, ["#07040f", "#100820", "#1a0e30", "#281444", "#3a1c58", "#522a72"])
    rnd = random.Random(8)
    for i in range(70):
        x, y = rnd.randrange(W), rnd.randrange(0, 70)
        arr[y, x] = rgba(rnd.choice(("#ffffff", "#cdb8ff", "#8a70c0")))
    img = Image.fromarray(arr, "RGBA")
    # the ruler looms behind the town: the boss grid in a night palette,
    # doubled, with the crown and the eyes still burning
    night = merge(BOSS_PAL, h="#5a3a80", l="#3e2460", m="#2e1850", d="#1e0e38",
                  w="#d8c8ff", M="#0a0210")
    boss = grid(BOSS, night, (32, 48)).resize((64, 96), Image.NEAREST)
    img.alpha_composite(boss, (48, 2))
    low = lambda x: 12 if 54 <= x <= 106 else 40       # keep the ruler's face clear
    back = np.array(img)
    town_skyline(back, 41, 88, "#2a1842", ("#7a52a8", "#a878d8"), 8, 34, rim="#3a2456", cap=lambda x: 99 if x < 50 or x > 110 else 22)
    img = Image.fromarray(back, "RGBA")
    front = np.zeros((H, W, 4), np.uint8)
    town_skyline(front, 42, 88, "#120820", ("#f0c050", "#9a6ac8"), 6, 24, rim="#24143a", cap=low)
    img.alpha_composite(Image.fromarray(front, "RGBA"))
    nexus = grid(NEXUS, NEXUS_PAL, (32, 48))
    img.alpha_composite(nexus, (118, 88 - 48))
    ground = 88
    dark = grid(DARKSTONE, VEVE, (16, 16))
    tile_row(img, dark, ground, W)
    tile_row(img, dark, ground + 16, W)
    tile_row(img, dark, ground + 32, W)
    for x, n in ((14, 1), (34, 3), (100, 2), (152, 5)):
        img.alpha_composite(square_resident(n), (x - 8, ground - 16))
    return img.resize((320, 240), Image.NEAREST)


FRAME_CORNER = """
kkkkkkkkkkkk
kOOOOOOOOOOO
kOYYYYYYYYYY
kOYyyyyyyyyy
kOYyokkkkkkk
kOYyokVVk...
kOYyokVuk...
kOYyokkkk...
kOYyok......
kOYyok......
kOYyok......
kOYyok......
"""


def make_frame():
    w, h = 320, 240
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    # story text band behind the two white lines
    d.rectangle([8, 186, w - 9, 229], fill=(16, 8, 26, 200))
    d.line([(8, 186), (w - 9, 186)], fill=(200, 150, 60, 200))
    d.line([(8, 229), (w - 9, 229)], fill=(200, 150, 60, 200))
    # 8-px gilded border: profile from outside in, lit from the top-left
    prof_tl = ["#1a0c06", "#6a4208", "#ffe47e", "#f2b834", "#b47a1a", "#8a5a10", "#6a4208", "#1a0c06"]
    prof_br = ["#1a0c06", "#4a2c06", "#c8942a", "#d8a02c", "#a06a14", "#7a4e0c", "#5a3806", "#1a0c06"]
    for i in range(8):
        # top and left edges
        d.line([(i, i), (w - 1 - i, i)], fill=rgba(prof_tl[i]))
        d.line([(i, i), (i, h - 1 - i)], fill=rgba(prof_tl[i]))
        # bottom and right edges
        d.line([(i, h - 1 - i), (w - 1 - i, h - 1 - i)], fill=rgba(prof_br[i]))
        d.line([(w - 1 - i, i), (w - 1 - i, h - 1 - i)], fill=rgba(prof_br[i]))
    # small violet-gem studs along the band every 16 px
    gem, gem_d = rgba("#c07cf4"), rgba("#4e1e88")
    for x in range(16, w - 16, 16):
        for y in (3, h - 5):
            d.rectangle([x, y, x + 1, y + 1], fill=gem)
            d.point((x + 1, y + 1), fill=gem_d)
    for y in range(16, h - 16, 16):
        for x in (3, w - 5):
            d.rectangle([x, y, x + 1, y + 1], fill=gem)
            d.point((x + 1, y + 1), fill=gem_d)
    corner = grid(FRAME_CORNER, merge(VEVE, k="#1a0c06"), (12, 12))
    img.alpha_composite(corner, (0, 0))
    img.alpha_composite(mirror(corner), (w - 12, 0))
    img.alpha_composite(corner.transpose(Image.FLIP_TOP_BOTTOM), (0, h - 12))
    img.alpha_composite(mirror(corner).transpose(Image.FLIP_TOP_BOTTOM), (w - 12, h - 12))
    return img


# --------------------------------------------------------------------------
# Studio and sponsor cards (shown centred on black)
# --------------------------------------------------------------------------

def spaced_text(draw, xy, text, fnt, fill, spacing):
    x, y = xy
    for ch in text:
        draw.text((x, y), ch, font=fnt, fill=fill)
        x += draw.textlength(ch, font=fnt) + spacing
    return x


def spaced_width(draw, text, fnt, spacing):
    return sum(draw.textlength(ch, font=fnt) for ch in text) + spacing * (len(text) - 1)


def make_mistlake():
    W, H = 200, 120
    img = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    # emblem: a lake under mist inside a circle
    cx, cy, r = 100, 42, 38
    yy, xx = np.mgrid[0:H, 0:W]
    disc = (xx - cx) ** 2 + (yy - cy) ** 2 <= r * r
    arr = np.zeros((H, W, 4), np.uint8)
    t = np.clip((yy - (cy - r)) / (2.0 * r), 0, 1)
    arr[:] = banded(t / 0.55, ["#1c2c48", "#2c4464", "#46648a", "#6a8cae", "#94b4cc", "#c0d6e2"])
    hills = ridge(W, 4, 46, [(2, 5), (5, 3), (9, 1)])
    paint_layer(arr, hills, "#34506e", light="#4a6a8a")
    hills2 = ridge(W, 9, 52, [(3, 3), (6, 2)])
    paint_layer(arr, hills2, "#263c58", light="#3a5474")
    lake = yy >= 58
    arr[lake] = banded(np.clip((yy - 58) / 22.0, 0, 1), ["#6a8cae", "#4a6a8e", "#34507a", "#243c60"])[lake]
    # reflections and ripples
    rnd = random.Random(2)
    for i in range(40):
        y = rnd.randrange(60, 80)
        x = rnd.randrange(cx - 30, cx + 30)
        ln = rnd.randrange(2, 7)
        arr[y, x:x + ln] = rgba("#a8c4da")
    img = Image.fromarray(np.where(disc[..., None], arr, 0).astype(np.uint8), "RGBA")
    # mist: soft translucent bands over hills and water
    mist = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    md = ImageDraw.Draw(mist)
    for y, x0, x1, a in ((44, 66, 120, 120), (49, 84, 140, 150), (55, 62, 110, 170), (58, 96, 138, 130),
                         (62, 70, 100, 90), (36, 80, 118, 70)):
        md.rounded_rectangle([x0, y, x1, y + 3], radius=2, fill=(236, 244, 250, a))
    mm = np.array(mist)
    mm[~disc] = 0
    img.alpha_composite(Image.fromarray(mm, "RGBA"))
    d = ImageDraw.Draw(img)
    d.ellipse([cx - r, cy - r, cx + r, cy + r], outline=rgba("#d8ecf6"), width=2)
    d.ellipse([cx - r - 3, cy - r - 3, cx + r + 3, cy + r + 3], outline=rgba("#5a7a98"), width=1)
    f = font(20)
    tw = spaced_width(d, "MISTLAKE", f, 3)
    spaced_text(d, ((W - tw) / 2, 86), "MISTLAKE", f, rgba("#e4f2fa"), 3)
    f2 = font(9, bold=False)
    tw = spaced_width(d, "GAMES", f2, 4)
    spaced_text(d, ((W - tw) / 2, 108), "GAMES", f2, rgba("#b4cce0"), 4)
    return img


def make_sponsors():
    W, H = 260, 100
    img = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, W - 1, H - 1], radius=8, fill=rgba("#10141c"), outline=rgba("#6a7890"), width=2)
    d.rounded_rectangle([4, 4, W - 5, H - 5], radius=6, outline=rgba("#2a3242"), width=1)
    f = font(12, bold=False)
    t = "made with"
    d.text(((W - d.textlength(t, font=f)) / 2, 10), t, font=f, fill=rgba("#a8b4c8"))
    fb = font(16)
    names = [("SDL", 20, 34), ("SDL_image", 134, 34), ("SDL_mixer", 20, 62), ("SDL_ttf", 134, 62)]
    for name, x, y in names:
        d.rectangle([x, y + 6, x + 5, y + 11], fill=rgba("#ffc83a"), outline=rgba("#c0601a"))
        d.text((x + 12, y), name, font=fb, fill=rgba("#f2f4f8"))
    return img


def icon_image(scale=1):
    """Orbo's face; scale > 1 gives a bigger nearest-neighbour copy."""
    img = grid(ICON, ICON_PAL, (32, 32))
    if scale != 1:
        img = img.resize((32 * scale, 32 * scale), Image.NEAREST)
    return img


def make_fonts():
    os.makedirs(os.path.join(RES, "fonts"), exist_ok=True)
    shutil.copyfile(os.path.join(DEJAVU, "DejaVuSans.ttf"), os.path.join(RES, "fonts", "verdana.ttf"))
    shutil.copyfile(os.path.join(DEJAVU, "DejaVuSans-Bold.ttf"), os.path.join(RES, "fonts", "verdanab.ttf"))
    with open(DEJAVU_LICENSE, "rb") as src:
        text = src.read()
    head = (b"The files verdana.ttf and verdanab.ttf in this folder are unchanged copies of\n"
            b"DejaVuSans.ttf and DejaVuSans-Bold.ttf (DejaVu fonts, from Debian's fonts-dejavu-core),\n"
            b"renamed to the names the game's code uses.  Their licence follows.\n\n")
    with open(os.path.join(RES, "fonts", "LICENSE-DejaVu.txt"), "wb") as out:
        out.write(head + text)


def make_backgrounds():
    save("res/backgrounds/sky.png", make_sky())
    save("res/backgrounds/cave.png", make_cave())
    save("res/backgrounds/dark_sky.png", make_dark_sky())
    save("res/backgrounds/scene1.png", make_scene1())
    save("res/backgrounds/scene2.png", make_scene2())
    save("res/foregrounds/frame.png", make_frame())
    save("res/logos/mistlake.png", make_mistlake())
    save("res/logos/sponsors.png", make_sponsors())
    save("res/icons/icon.bmp", icon_image())


# --------------------------------------------------------------------------
# Showing it: contact sheet and one mock screen per area
# --------------------------------------------------------------------------

def checker(w, h, cell=12):
    yy, xx = np.mgrid[0:h, 0:w]
    c = ((xx // cell + yy // cell) % 2).astype(bool)
    arr = np.zeros((h, w, 4), np.uint8)
    arr[:] = (150, 150, 160, 255)
    arr[c] = (110, 110, 122, 255)
    return Image.fromarray(arr, "RGBA")


def make_contact_sheet():
    items = [(p, im) for p, im in WRITTEN.items() if p.startswith("res/")]
    items.sort(key=lambda t: t[0])
    lab = font(12, bold=False)
    maxw, pad = 2000, 14
    placed, x, y, rowh = [], pad, pad, 0
    for path, im in items:
        w, h = im.width * 3, im.height * 3
        cw = max(w, int(ImageDraw.Draw(Image.new("RGB", (1, 1))).textlength(path, font=lab)))
        if x + cw > maxw:
            x, y, rowh = pad, y + rowh + pad, 0
        placed.append((path, im, x, y))
        x += cw + pad
        rowh = max(rowh, h + 18)
    H = y + rowh + pad
    sheet = Image.new("RGBA", (maxw, H), (40, 40, 48, 255))
    d = ImageDraw.Draw(sheet)
    for path, im, x, y in placed:
        d.text((x, y), path, font=lab, fill=(235, 235, 240, 255))
        big = im.convert("RGBA").resize((im.width * 3, im.height * 3), Image.NEAREST)
        bg = checker(big.width, big.height)
        bg.alpha_composite(big)
        sheet.alpha_composite(bg, (x, y + 17))
    return sheet


def first_frame(img, fw=16):
    return img.crop((0, 0, fw, img.height))


def compose(bg, rows, legend):
    """Build a 320 x 240 mock from a 20 x 15 cell map (top-left placement,
    like the game's loader)."""
    out = Image.new("RGBA", (320, 240), (0, 19, 127, 255))
    out.alpha_composite(bg)
    rows = [r.strip() for r in rows.strip().splitlines()]
    late = []
    for cy, row in enumerate(rows):
        for cx, ch in enumerate(row):
            if ch == ".":
                continue
            entry = legend[ch]
            for im, depth in (entry if isinstance(entry, list) else [entry]):
                late.append((-depth, cy, cx, im))
    late.sort(key=lambda t: (t[0], t[1], t[2]))
    for _, cy, cx, im in late:
        out.alpha_composite(im, (cx * 16, cy * 16))
    return out


def load(rel, frame=None, fw=16):
    im = WRITTEN[rel]
    if frame is not None:
        im = im.crop((frame * fw, 0, (frame + 1) * fw, im.height))
    return im


def area_mocks():
    L = {}
    sky, cave, night = (WRITTEN["res/backgrounds/%s.png" % n] for n in ("sky", "cave", "dark_sky"))
    t = lambda n: load(T + n + ".png")
    orbo = (load(C + "orbo.png"), -1)
    village = compose(sky, """
....................
....................
....................
....................
....................
....................
....................
....................
...PPPPB.T.....T....
...PGPGB............
...PPPPB............
...PPPPB............
...PDPPBEko.r.vVz...
ggggggggggggggWWWWgg
dddddddddddddddddddd
""", {"T": (load(OB + "tree.png"), 0), "P": (t("plank"), 0), "B": (t("broken_plank"), 0),
      "G": (t("glass"), 0), "D": (t("door"), 0), "g": (t("grass"), 0), "d": (t("dirt"), 0),
      "W": [(t("dirt"), 0), (t("water2"), -2)], "E": (load(C + "durev.png"), 0),
      "v": (load(C + "vivadi.png"), 0), "V": (load(C + "vireri.png"), 0), "z": (load(C + "ziz.png"), 0),
      "o": orbo, "k": (t("grass_wisp1"), 0), "r": (t("grass_wisp2"), 0)})
    cavem = compose(cave, """
ssssssssssssssssssss
ssssssssssssssssssss
ss.t...a..t...t..sss
s.........b.......ss
s..................s
s..................s
s...........ss.....s
s.........xsss.....s
s..........sss..B..s
s...........ss.....s
s...Z.......ss..E..s
s.o...i...m.ss...u.s
ssssshhsssssswwwssss
ssssssssssssssssssss
ssssssssssssssssssss
""",
        {"s": (t("stone"), 0), "t": (t("stalactite"), 0), "m": (t("stalagmite"), 0),
         "a": (load(EN + "bat_sleeping.png"), 0), "b": (load(EN + "bat_left.png", 1), 0),
         "x": (t("darkstone"), 0), "B": (load(OB + "boulder.png"), 1),
         "h": (t("lava"), 0), "Z": (load(C + "ziz.png"), 0), "o": orbo,
         "i": (load(EN + "spider_left.png", 0), 0),
         "E": (t("cave_entrance"), 0), "u": (load(C + "vuda.png"), 0),
         "w": [(t("stone"), 0), (t("water2"), -2)]})
    desert = compose(sky, """
....................
....................
....................
....................
....................
....................
....................
....................
.....P..............
....................
..........At..E..W..
.o..c.....Ab........
ssssssssssssssssssss
aaaaaaaaaaaaaaaaaaaa
aaaaaaaaaaaaaaaaaaaa
""", {"P": (load(OB + "palm.png"), 0), "W": (load(OB + "whirlwind.png").crop((0, 0, 32, 32)), -2),
      "t": (t("cactus_top"), 0), "b": (t("cactus_bottom"), 0), "A": (t("sandstone"), 0),
      "c": (load(EN + "scorpion_left.png", 0), 0), "s": (t("sand"), 0), "a": (t("sandstone"), 0),
      "E": (t("cave_entrance"), 0), "o": orbo})
    mountain = compose(sky, """
....................
....................
....................
....................
....................
..........nnnnn.....
..........SSSSS.....
...........i..i.....
....................
....................
....................
.o..u....p...cCCi...
nnnnnnnnnnnnnIIIIIII
SSSSSSSSSSSSSSSSSSSS
SSSSSSSSSSSSSSSSSSSS
""", {"n": (t("snow"), 0), "S": (t("snowstone"), 0), "i": (t("iceicle"), 0),
      "I": (t("ice"), 0), "p": (load(EN + "penguin_left.png", 0), 0),
      "u": (load(EN + "snowman_left.png", 0), 0), "o": orbo,
      "c": (load(T + "cracked_ice.png", 3), 0), "C": (load(T + "cracked_ice.png", 7), 0)})
    # cracked pieces sit on the ice row in the mock
    veve = compose(night, """
....................
....................
....................
....................
....................
....................
....................
....xxxxx...........
....xgxgx...........
....xxxxx..N....B...
....xxDxx...........
.o..xxDxx1bb3...2...
xxxxxxxxxxxxLLLxxxxx
xxxxxxxxxxxxxxxxxxxx
xxxxxxxxxxxxxxxxxxxx
""", {"x": (t("darkstone"), 0), "g": (t("glass"), 0), "D": (t("door"), 0),
      "N": (load(OB + "nexus.png"), 0), "B": (load(EN + "boss.png"), 0),
      "1": (load(C + "square1.png"), 0), "2": (load(C + "square2.png"), 0),
      "3": (load(C + "square4.png"), 0), "L": (t("lava"), 0), "b": (t("broken_plank"), 0),
      "o": orbo})
    return [("village (sky.png)", village), ("cave (cave.png)", cavem), ("desert (sky.png)", desert),
            ("mountain (sky.png)", mountain), ("Vevevozarid (dark_sky.png)", veve)]


def gui_mocks():
    """Title menu, options, story page and a dialogue line, as the game draws them."""
    sky = WRITTEN["res/backgrounds/sky.png"]
    b20, b12, r12, b32 = font(20), font(12), font(12, bold=False), font(32)
    # title menu
    title = sky.copy()
    d = ImageDraw.Draw(title)
    btn = WRITTEN[GU + "button2.png"]
    ptr = WRITTEN[GU + "pointer.png"]
    for label, (x, y) in zip(("New", "Load", "Options", "Quit"), ((32, 90), (160, 90), (32, 164), (160, 164))):
        title.alpha_composite(btn, (x, y))
        tw = d.textlength(label, font=b20)
        d.text((x + btn.width // 2 - int(tw) // 2, y + 3), label, font=b20, fill=(0, 0, 0, 255))
    title.alpha_composite(ptr, (32 + btn.width // 2 - ptr.width // 2, 90 + btn.height + 16))
    title.alpha_composite(WRITTEN[GU + "logo.png"], (16, 24))
    # options
    opt = sky.copy()
    d = ImageDraw.Draw(opt)
    d.text((96, 16), "Options", font=b32, fill=(0, 0, 0, 255))
    for i, (label, y) in enumerate((("Volume", 94), ("Fullscreen", 140), ("Autosave", 180))):
        d.text((16, y), label, font=b12, fill=(255, 255, 255, 255) if i == 0 else (0, 0, 0, 255))
    opt.alpha_composite(WRITTEN[GU + "slider.png"], (100, 100))
    th = WRITTEN[GU + "thumb.png"]
    opt.alpha_composite(th, (100 + 100, 100 - (th.height - 4) // 2))
    for y, checked in ((140, False), (180, True)):
        opt.alpha_composite(WRITTEN[GU + "checkbox.png"], (100, y))
        if checked:
            opt.alpha_composite(WRITTEN[GU + "tick.png"], (100, y))
    # story page
    story = WRITTEN["res/backgrounds/scene1.png"].copy()
    story.alpha_composite(WRITTEN["res/foregrounds/frame.png"])
    d = ImageDraw.Draw(story)
    d.text((16, 192), "Zivozazizaz and Vevevozarid have lived", font=b12, fill=(255, 255, 255, 255))
    d.text((16, 208), "side by side for as long as anyone knows.", font=b12, fill=(255, 255, 255, 255))
    story2 = WRITTEN["res/backgrounds/scene2.png"].copy()
    story2.alpha_composite(WRITTEN["res/foregrounds/frame.png"])
    d = ImageDraw.Draw(story2)
    d.text((16, 192), "But the ruler of Vevevozarid wanted more.", font=b12, fill=(255, 255, 255, 255))
    # splash pictures centred on black
    splash = []
    for rel in ("res/logos/mistlake.png", "res/logos/sponsors.png", GU + "logo.png"):
        s = Image.new("RGBA", (320, 240), (0, 0, 0, 255))
        im = WRITTEN[rel]
        s.alpha_composite(im, (160 - im.width // 2, 120 - im.height // 2))
        splash.append((rel.split("/")[-1], s))
    return [("title menu", title), ("options", opt), ("story page 1", story), ("story page 2", story2)] + \
        [("splash: " + n, s) for n, s in splash]


def make_area_sheet():
    panels = area_mocks()
    # a dialogue line over the village mock
    vil = panels[0][1].copy()
    box = WRITTEN[GU + "dialog_box.png"]
    vil.alpha_composite(box, (160 - box.width // 2, 16))
    ImageDraw.Draw(vil).text((26, 32), "Orbo: It's going to be nice to come home.",
                             font=font(12, bold=False), fill=(0, 0, 0, 255))
    panels.append(("village + dialog_box.png", vil))
    panels += gui_mocks()
    lab = font(16)
    cols = 2
    pw, ph = 640, 480 + 26
    rows = (len(panels) + cols - 1) // cols
    sheet = Image.new("RGBA", (cols * pw + (cols + 1) * 16, rows * ph + (rows + 1) * 16), (30, 30, 36, 255))
    d = ImageDraw.Draw(sheet)
    for i, (name, im) in enumerate(panels):
        x = 16 + (i % cols) * (pw + 16)
        y = 16 + (i // cols) * (ph + 16)
        d.text((x, y), name, font=lab, fill=(240, 240, 240, 255))
        sheet.alpha_composite(im.resize((640, 480), Image.NEAREST), (x, y + 26))
    return sheet


# --------------------------------------------------------------------------
# Checks
# --------------------------------------------------------------------------

EXPECTED = {
    "res/sprites/terrain/cracked_ice.png": (144, 16),
    "res/sprites/terrain/cave_entrance.png": (32, 32),
    "res/sprites/misc/invisible.png": (16, 16),
    "res/sprites/enemies/bat_sleeping.png": (16, 16),
    "res/sprites/enemies/boss.png": (32, 48),
    "res/sprites/objects/boulder.png": (32, 32),
    "res/sprites/objects/tree.png": (48, 64),
    "res/sprites/objects/palm.png": (48, 64),
    "res/sprites/objects/nexus.png": (32, 48),
    "res/sprites/gui/button2.png": (112, 28),
    "res/sprites/gui/pointer.png": (16, 12),
    "res/sprites/gui/checkbox.png": (16, 16),
    "res/sprites/gui/tick.png": (16, 16),
    "res/sprites/gui/slider.png": (140, 4),
    "res/sprites/gui/thumb.png": (12, 12),
    "res/sprites/gui/dialog_box.png": (288, 44),
    "res/backgrounds/sky.png": (320, 240),
    "res/backgrounds/cave.png": (320, 240),
    "res/backgrounds/dark_sky.png": (320, 240),
    "res/backgrounds/scene1.png": (320, 240),
    "res/backgrounds/scene2.png": (320, 240),
    "res/foregrounds/frame.png": (320, 240),
    "res/icons/icon.bmp": (32, 32),
}
for _n in ("grass", "dirt", "stone", "darkstone", "sand", "sandstone", "snow", "ice", "lava", "door",
           "glass", "plank", "broken_plank", "water2", "grass_wisp1", "grass_wisp2", "stalactite",
           "stalagmite", "cactus_bottom", "cactus_top", "iceicle", "snowstone"):
    EXPECTED["res/sprites/terrain/%s.png" % _n] = (16, 16)
for _n in ("orbo", "orbo_dead", "vireri", "vivadi", "ziz", "vuda", "durev",
           "square1", "square2", "square3", "square4", "square5"):
    EXPECTED["res/sprites/characters/%s.png" % _n] = (16, 16)


def check_outputs():
    for rel, size in EXPECTED.items():
        path = os.path.join(ROOT, rel)
        assert os.path.isfile(path), "missing " + rel
        with Image.open(path) as im:
            assert im.size == size, "%s is %s, expected %s" % (rel, im.size, size)
            if rel.endswith(".png"):
                assert im.mode == "RGBA", "%s is %s, not RGBA" % (rel, im.mode)
    # every PNG written is RGBA
    for rel in WRITTEN:
        if rel.endswith(".png"):
            with Image.open(os.path.join(ROOT, rel)) as im:
                assert im.mode == "RGBA", rel
    # walker strips: 16 high, whole 16-px frames, same count both ways, mirrored
    for name, minimum in (("spider", 2), ("scorpion", 2), ("penguin", 2), ("snowman", 2), ("bat", 3)):
        with Image.open(os.path.join(ROOT, EN + name + "_left.png")) as l, \
                Image.open(os.path.join(ROOT, EN + name + "_right.png")) as r:
            assert l.height == 16 and r.height == 16 and l.size == r.size, name
            assert l.width % 16 == 0 and l.width // 16 >= minimum, name
            assert mirror_frames(l.convert("RGBA")).tobytes() == r.convert("RGBA").tobytes(), name
    with Image.open(os.path.join(ROOT, OB + "whirlwind.png")) as w:
        assert w.height == 32 and w.width % 32 == 0 and w.width // 32 >= 4, "whirlwind"
    with Image.open(os.path.join(ROOT, "res/sprites/misc/invisible.png")) as im:
        assert max(im.getchannel("A").getdata()) == 0, "invisible.png must be fully transparent"
    with Image.open(os.path.join(ROOT, T + "cracked_ice.png")) as cr, Image.open(os.path.join(ROOT, T + "ice.png")) as ice:
        assert cr.crop((0, 0, 16, 16)).tobytes() == ice.tobytes(), "cracked_ice frame 0 must equal ice"
    with Image.open(os.path.join(ROOT, T + "water2.png")) as wa:
        a = list(wa.getchannel("A").getdata())
        assert 130 <= sum(a) / len(a) <= 175, "water alpha should be about 60 %"
    with Image.open(os.path.join(ROOT, GU + "logo.png")) as lg:
        assert lg.width <= 288 and lg.height <= 56, "logo too big"
    with Image.open(os.path.join(ROOT, "res/logos/mistlake.png")) as m:
        assert m.width <= 320 and m.height <= 240
    with Image.open(os.path.join(ROOT, "res/logos/sponsors.png")) as m:
        assert m.width <= 320 and m.height <= 240
    with Image.open(os.path.join(ROOT, "res/foregrounds/frame.png")) as fr:
        a = fr.getchannel("A")
        assert a.getpixel((160, 100)) == 0, "frame window must be transparent"
        assert 180 <= a.getpixel((160, 200)) <= 220, "story band alpha ~200"
        assert a.getpixel((2, 100)) == 255
    # backgrounds tile side by side: the wrap seam is no worse than a normal column step
    for n in ("sky", "cave", "dark_sky"):
        arr = np.asarray(Image.open(os.path.join(ROOT, "res/backgrounds/%s.png" % n)).convert("RGB"), float)
        seam = np.abs(arr[:, 0] - arr[:, -1]).mean()
        inner = np.abs(np.diff(arr, axis=1)).mean(axis=(0, 2)).max()
        assert seam <= inner + 1e-6, "%s does not wrap (seam %.1f)" % (n, seam)
    for f in ("verdana.ttf", "verdanab.ttf", "LICENSE-DejaVu.txt"):
        assert os.path.getsize(os.path.join(RES, "fonts", f)) > 0, f


def digest():
    h = hashlib.sha256()
    paths = sorted(list(WRITTEN) + ["res/fonts/verdana.ttf", "res/fonts/verdanab.ttf", "res/fonts/LICENSE-DejaVu.txt"])
    for rel in paths:
        with open(os.path.join(ROOT, rel), "rb") as f:
            h.update(rel.encode() + b"\0" + f.read())
    return h.hexdigest()


def main(argv):
    ap = argparse.ArgumentParser(usage="%(prog)s [--icon-png PATH [SCALE]]",
                                 description="Makes every picture of the game, the window icon and the fonts.")
    ap.add_argument("--icon-png", nargs="+", metavar=("PATH", "SCALE"),
                    help="write only a bigger nearest-neighbour PNG of the icon (scale default 8)")
    args = ap.parse_args(argv)
    if args.icon_png:
        if len(args.icon_png) > 2 or (len(args.icon_png) == 2 and not re.fullmatch(r"[0-9]+", args.icon_png[1])) \
                or (len(args.icon_png) == 2 and int(args.icon_png[1]) < 1):
            ap.error("--icon-png wants a PATH and at most a whole SCALE of 1 or more, not %s" % " ".join(args.icon_png))
        scale = int(args.icon_png[1]) if len(args.icon_png) == 2 else 8
        icon_image(scale).save(args.icon_png[0])
        print("wrote", args.icon_png[0])
        return
    make_terrain()
    make_characters()
    make_enemies()
    make_objects()
    make_gui()
    make_backgrounds()
    make_fonts()
    save("docs/contact_sheet.png", make_contact_sheet())
    save("docs/area_mocks.png", make_area_sheet())
    check_outputs()
    print("%d pictures written; all sizes checked" % len([p for p in WRITTEN if p.startswith("res/")]))
    print("sha256 of all outputs:", digest())


if __name__ == "__main__":
    main(sys.argv[1:])
