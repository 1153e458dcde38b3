#!/usr/bin/python3
"""Makes the desktop icons from the game's window icon.

usage: tools/make_icons.py   (from the project root)

Reads res/icons/icon.bmp (32x32) and writes packaging/icons/<N>/rondivale.png for N = 16, 32,
64, 128 and 256: the larger ones are the icon scaled up by whole factors with hard pixels, the
16-pixel one is it halved. Black corners of the BMP (it has no alpha) become transparent.
The same pictures, every size in one file, make packaging/windows/rondivale.ico, the icon built
into the Windows program.
Deterministic: the same icon gives the same files.
"""
import os

from PIL import Image

SIZES = (16, 32, 64, 128, 256)


def main():
    icon = Image.open("res/icons/icon.bmp").convert("RGBA")
    assert icon.size == (32, 32), icon.size
    pixels = icon.load()
    # The icon's background is the colour of its top-left corner: make it transparent.
    key = pixels[0, 0]
    for y in range(32):
        for x in range(32):
            if pixels[x, y] == key:
                pixels[x, y] = (0, 0, 0, 0)
    pictures = []
    for size in SIZES:
        if size >= 32:
            scaled = icon.resize((size, size), Image.NEAREST)
        else:
            scaled = icon.resize((size, size), Image.BOX)
        folder = os.path.join("packaging", "icons", str(size))
        os.makedirs(folder, exist_ok=True)
        scaled.save(os.path.join(folder, "rondivale.png"), optimize=False)
        pictures.append(scaled)
    # Each size is stored as drawn here, not scaled again by the ICO writer.
    largest = pictures[-1]
    os.makedirs(os.path.join("packaging", "windows"), exist_ok=True)
    largest.save(os.path.join("packaging", "windows", "rondivale.ico"), format="ICO",
                 sizes=[p.size for p in pictures], append_images=pictures[:-1])


if __name__ == "__main__":
    main()
