#!/usr/bin/env python3
"""Builds tests/playthrough.keys: the whole game played from the logos to the credits.

The screens before and after play and the save-and-load are written here by hand; every map
is crossed with keys found by `rondivale-replay --search`, which plays the script written so
far and searches on from where it ends. The README screenshots are taken along the way.
Run from the project root after building the replay tool; maps changed means run it again.

With --seed-once the maps are searched with the generator seeded once, as the game seeds a
run (rondivale-replay --seed-once): the script then plays as a run of the whole game under
`rondivale-record --seed N` with the same N. Such a run ends at the title, so that script leaves
out the save and load.

Usage: make_playthrough.py [--replay PATH] [--out FILE] [--seed-once N]
"""

import argparse
import os
import subprocess
import sys
import tempfile

MAP_COUNT = 18
# The search's settings, tried in turn: its defaults, then wider beams. A stop that must be
# exact to the pixel (a one-cell trapdoor) can fall out of a narrow beam.
WIDER_SEARCHES = [(), ("--beam", "400", "--per-cell", "6"), ("--beam", "1000", "--per-cell", "12")]
SAVE_MAP = 9          # where the game is saved from the pause menu and loaded from the title

# Screenshots: map index -> frames into its section, or "read" for the first line the hero
# has to read there.
SHOTS = {
    0: (200, "docs/screens/replay-village.png"),
    1: ("read", "docs/screens/replay-dialogue.png"),  # the cave meeting
    3: (150, "docs/screens/replay-cave.png"),
    9: (180, "docs/screens/replay-desert.png"),
    13: (150, "docs/screens/replay-mountain.png"),
    17: ("read", "docs/screens/replay-vevevozarid.png"),
}

HEADER = """\
# Rondivale, played from the logos to the credits. Made by tools/replay/make_playthrough.py;
# played by rondivale-replay (see core/KeyScript.h for the commands) in the tests.
# The replay is exact: the same keys give the same game on every run and in every build.

# The three logos, 3000 ms each; the title menu comes up on frame 273.
wait 100
expect state Splash
wait 173
expect state Title
shot docs/screens/replay-title.png

# Options: the third row switches the autosave off, so the only save is the one made below.
hold DOWN 2
wait 2
tap RETURN
expect state Options
tap DOWN
tap DOWN
tap RETURN
wait 2
tap ESCAPE
expect state Title
expect saved none

# "New": the story, five pages turned with Space, then the village.
hold UP 2
wait 2
tap RETURN
expect state Story
wait 40
tap SPACE
wait 40
tap SPACE
wait 40
tap SPACE
wait 40
tap SPACE
wait 40
tap SPACE
expect state Play
expect map 0
"""

SAVE_AND_LOAD = """\
# Pause, "Save", "Quit" to the title menu with the map still loaded, then "Load": the same
# map again from its start.
tap ESCAPE
expect state Pause
hold RIGHT 2
wait 2
tap RETURN
expect saved {m}
hold DOWN 2
wait 2
tap RETURN
expect state Title
hold RIGHT 2
wait 2
tap RETURN
expect state Play
expect map {m}
"""

ENDING = """\
# The thanks scene's last line has gone: the credits, with no map loaded.
expect state Credits
wait 30
shot docs/screens/replay-credits.png
expect maps 0-{s} {s} {n}-17
expect deaths 0
expect state Credits
""".format(s=SAVE_MAP, n=SAVE_MAP + 1)

ENDING_SEEDED_ONCE = """\
# The thanks scene's last line has gone: the credits, with no map loaded.
expect state Credits
wait 30
expect maps 0-17
expect deaths 0
expect state Credits
"""


def frames_of(line):
    words = line.split()
    if words and words[0] in ("hold", "wait"):
        return int(words[-1])
    return 0


def with_shot(lines, where, path):
    """Inserts `shot path` once `where` frames of the lines have been played (splitting a
    line if need be), or in the middle of the first line that holds Space alone."""
    out = []
    done = False
    played = 0
    for line in lines:
        n = frames_of(line)
        words = line.split()
        if not done:
            if where == "read" and words[:2] == ["hold", "SPACE"] and n >= 2:
                out += ["hold SPACE %d" % (n // 2), "shot " + path, "hold SPACE %d" % (n - n // 2)]
                done = True
                continue
            if where != "read" and played + n >= where and n > 0:
                first = where - played
                if first > 0:
                    out.append(" ".join(words[:-1] + [str(first)]))
                out.append("shot " + path)
                if n - first > 0:
                    out.append(" ".join(words[:-1] + [str(n - first)]))
                done = True
                played += n
                continue
        played += n
        out.append(line)
    if not done:
        sys.exit("no place for %s" % path)
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--replay", default="build/tools/rondivale-replay")
    parser.add_argument("--out", default="tests/playthrough.keys")
    parser.add_argument("--seed-once", type=int, metavar="N",
                        help="search with the generator seeded once from N; no save and load")
    args = parser.parse_args()
    seeding = ["--seed-once", "--seed", str(args.seed_once)] if args.seed_once else []

    with open(args.out, "w") as f:
        f.write(HEADER)
    for m in range(MAP_COUNT):
        if m == SAVE_MAP and not args.seed_once:
            with open(args.out, "a") as f:
                f.write("\n" + SAVE_AND_LOAD.format(m=m))
        with tempfile.NamedTemporaryFile("r", suffix=".keys") as found:
            for widths in WIDER_SEARCHES:
                run = subprocess.run([args.replay, "--quiet", "--no-shots", "--search", "--out",
                                      found.name] + seeding + list(widths) + [args.out],
                                     capture_output=True, text=True)
                print(run.stdout.strip())
                if run.returncode == 0:
                    break
            else:
                sys.exit("the search failed on map %d" % m)
            lines = found.read().splitlines()
        comment, keys = lines[0], lines[1:]
        if m in SHOTS:
            keys = with_shot(keys, *SHOTS[m])
        section = [comment] + keys
        if m + 1 < MAP_COUNT:
            section.append("expect map %d" % (m + 1))
            section.append("expect deaths 0")
        with open(args.out, "a") as f:
            f.write("\n" + "\n".join(section) + "\n")
    with open(args.out, "a") as f:
        f.write("\n" + (ENDING_SEEDED_ONCE if args.seed_once else ENDING))
    check = subprocess.run([args.replay, "--quiet", "--no-shots"] + seeding + [args.out],
                           capture_output=True, text=True)
    print(check.stdout.strip())
    return check.returncode


if __name__ == "__main__":
    sys.exit(main())
