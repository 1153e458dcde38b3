#!/usr/bin/python3
"""Writes the seed inputs of the fuzz targets from the game's maps (run it again when the maps
change): every map as it is, a few damaged ones, a few saves, and every map with keys to play.
usage: /usr/bin/python3 tools/fuzz/make_corpus.py"""
import os
import shutil

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CORPUS = os.path.join(ROOT, "tools", "fuzz", "corpus")
MAPS = ["village", "cave1", "cave2", "cave3", "cave4", "cave5", "cave6", "desert1", "desert2",
        "desert3", "desert4", "desert5", "mountain1", "mountain2", "mountain3", "mountain4",
        "mountain5", "vevevozarid"]
MAX_CELLS = 2047


def fresh(name):
    folder = os.path.join(CORPUS, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def read_map(name):
    with open(os.path.join(ROOT, "res", "maps", name + ".map"), "rb") as f:
        return f.read()


def main():
    folder = fresh("mapfile")
    for name in MAPS:
        write(folder, name, read_map(name))
    village = read_map("village")
    write(folder, "crlf", village.replace(b"\n", b"\r\n"))
    write(folder, "no-last-line-end", village.rstrip(b"\n"))
    write(folder, "bad-token", village[:200] + b"x" + village[201:])
    write(folder, "signs-and-overflow", b"-1 +7 46 99 \n2147483647 -2147483648 2147483648 \n")
    write(folder, "empty", b"")
    # The edges of the size limit, where one more column or row makes the map empty.
    write(folder, "widest", b"00 " * MAX_CELLS + b"\n01 \n")
    write(folder, "tallest", b"01 \n" * MAX_CELLS)

    folder = fresh("save")
    saves = {"zero": b"0", "five": b"5", "last": b"17", "past-last": b"18", "negative": b"-1",
             "line-end": b"12\nmore", "crlf": b"12\r\n", "trailing-text": b"3abc",
             "blank-first": b" 4", "plus": b"+7", "empty": b"", "text": b"abc",
             "huge": b"99999999999", "int-max": b"2147483647", "binary": b"\xff\xfe\x00\x01",
             "long-blank": b" " * 4100 + b"3"}
    for name, data in saves.items():
        write(folder, name, data)

    folder = fresh("play")
    # Walk right with a jump now and then, stop, walk back, pause and go on.
    walk = bytes([2] * 20 + [6] * 3 + [2] * 20 + [6] * 3 + [0] * 4 + [1] * 15 + [4] * 2)
    for index, name in enumerate(MAPS):
        write(folder, name, read_map(name) + b"\0" + bytes([index]) + walk)
    write(folder, "pause-and-back", read_map("village") + b"\0\0" + bytes([2] * 5 + [192, 0, 32, 0] + [2] * 10))


if __name__ == "__main__":
    main()
