#!/usr/bin/python3
"""Can this map be finished, and how exactly must it be played? Follows the hero with
rondivale-measure (the game's own step of the hero: walking, jumping, gravity, landing, fall
damage, every push-out, obstacles, cracking ice and whirlwind throws) from his start to an exit
(or, on a map with the boss and no exit, to the boss's left side, where he is pushed).

    /usr/bin/python3 tools/can_finish.py [--measurer PATH] FILE.map

Says yes with the fastest route in frames, whether a weaker hero (jump speed 10 instead of
11, killed at a landing speed of 17 instead of 18) makes it too, so that no jump needs
pixel-perfect height, and how forgiving the map is:
  - the largest lateness J: a person who decides new keys every 4 frames, each change landing
    up to J frames late (however late each time), still crosses; every action then has a
    window of J + 1 frames (33 ms each). J = 2 or more is fair; J = 0 means some action must
    land on one exact frame;
  - the shortest key-holding that fails: a player changing keys only every 4, 8 or 16 frames;
    a map crossed holding 16 asks for no timing at all.
Says no with how far the search got: how many positions it reached, the one nearest the goal,
the rightmost ground the hero stood on, and where the goal lies.
Bats, boulders, icicles and walkers are left out, as in make_maps.py.
Status 0: it can be finished; 1: it cannot; 2: the file is no map (the line and column).
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import import_map  # noqa: E402
import make_maps as mm  # noqa: E402

FRAME_MS = 33
HOLDS = (4, 8, 16)


def cell(x, y):
    return "column %d, row %d (x %d, y %d)" % (x // mm.CELL, y // mm.CELL, x, y)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("file", help="a map file")
    ap.add_argument("--measurer", default="default",
                    help="the rondivale-measure program (default: $RONDIVALE_MEASURER, else "
                    "build/tools/rondivale-measure)")
    args = ap.parse_args(argv)
    try:
        grid = import_map.read_map(args.file)
    except (import_map.ImportError_, OSError) as e:
        print(e, file=sys.stderr)
        return 2
    heroes = mm.cells_of(grid, {mm.HERO})
    if len(heroes) != 1:
        print("%s: %s; the search starts from the one hero (code 01)"
              % (args.file, "no hero" if not heroes else "%d heroes" % len(heroes)), file=sys.stderr)
        return 2
    exits = [(mm.CELL * c, mm.CELL * r) for c, r in mm.cells_of(grid, mm.EXITS)]
    if exits:
        goals, what, boss = exits, "an exit", False
    elif mm.cells_of(grid, {mm.BOSS}):
        bc, br = mm.find_one(grid, mm.BOSS)
        goals, what, boss = [(mm.CELL * bc, mm.CELL * br)], "the boss", True
    else:
        print("%s: no exit (codes 10, 19, 25) and no boss (44): nothing finishes this map" % args.file)
        return 1
    name = os.path.splitext(os.path.basename(args.file))[0]
    try:
        found = mm.run_measurer(args.measurer, name, grid, (1,) + HOLDS, checks=True,
                                timing=True, boss=boss)
    except mm.MapError as e:
        print(e, file=sys.stderr)
        return 2
    frames = found["route"]
    if frames == mm.TOO_LARGE:
        print("%s: the search met more than %d positions; the map is too open to decide"
              % (args.file, mm.MEASURE_LIMIT))
        return 1
    if frames is not None:
        print("%s: yes, %s is reached from the start in %d frames (%.2f s) at the fastest"
              % (args.file, what, frames, frames * FRAME_MS / 1000.0))
        weak = mm.run_measurer(args.measurer, name, grid, (), checks=True, weaker=True, boss=boss)
        if weak["route"] is None:
            print("  but only with exact jumps: a hero jumping a little lower, or landing a little "
                  "softer, does not make it")
        else:
            print("  also by a weaker hero, so no jump needs pixel-perfect timing")
        j = found["lateness"]
        if j == mm.TOO_LARGE:
            print("  largest lateness: the timing search is too large to decide")
        elif j is None:
            print("  largest lateness: none, not even a player deciding every 4 frames on the "
                  "exact frame crosses")
        elif j == 0:
            print("  largest lateness: 0 frames, some action must land on one exact frame (%d ms)"
                  % FRAME_MS)
        else:
            print("  largest lateness: %d frames, every action has a window of %d frames (%d ms)"
                  % (j, j + 1, (j + 1) * FRAME_MS))
        failing = [k for k in HOLDS if found["holds"][k] is None]
        if failing:
            print("  shortest key-holding that fails: %d frames" % min(failing))
        else:
            print("  shortest key-holding that fails: none (crossed holding keys %d frames)"
                  % HOLDS[-1])
        return 0

    print("%s: no, the hero cannot reach %s." % (args.file, what))
    print("  The search reached %d positions of the hero and stopped: no move leads on from them."
          % found["reached"][0])
    print("  Nearest to the goal: %s." % cell(*found["nearest"]))
    print("  Rightmost ground stood on: %s." % cell(*found["rightmost"]))
    print("  The goal: %s." % "; ".join(cell(x, y) for x, y in goals))
    return 1


if __name__ == "__main__":
    sys.exit(main())
