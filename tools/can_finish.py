#!/usr/bin/python3
"""Can this map be finished? Runs make_maps.py's route search on any map file: a breadth-first
search over the hero's frames with the game's walking, jumping, gravity, landing, fall damage,
collision push-out, obstacles and whirlwind throws, from the hero's start to an exit (or, on a
map with the boss and no exit, to the boss's left side, where he is pushed).

    /usr/bin/python3 tools/can_finish.py FILE.map

Says yes with the fastest route in frames, and whether a weaker hero (jump speed 10 instead of
11, killed at a landing speed of 17 instead of 18) makes it too, so that no jump needs
pixel-perfect timing. Says no with how far the search got: how many positions it reached, the
one nearest the goal, the rightmost ground the hero stood on, and where the goal lies.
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


def cell(x, y):
    return "column %d, row %d (x %d, y %d)" % (x // mm.CELL, y // mm.CELL, x, y)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("file", help="a map file")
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
    world = mm.World(grid)
    if world.exits:
        goal = lambda s: any(mm.World.hits(box, s[0], s[1]) for box in world.exits)  # noqa: E731
        goals = [(x, y) for x, y, _, _ in world.exits]
        what = "an exit"
    elif mm.cells_of(grid, {mm.BOSS}):
        goal = mm.route_goal(mm.LAST_MAP, grid, world)
        bc, br = mm.find_one(grid, mm.BOSS)
        goals = [(mm.CELL * bc, mm.CELL * br)]
        what = "the boss"
    else:
        print("%s: no exit (codes 10, 19, 25) and no boss (44): nothing finishes this map" % args.file)
        return 1
    hc, hr = heroes[0]
    start = (mm.CELL * hc, mm.CELL * hr, 0, 0)
    seen = set()
    try:
        path = mm.search(world, start, goal, seen=seen)
    except mm.MapError as e:
        print("%s: %s (over %d positions); the map is too open to decide" % (args.file, e, len(seen)))
        return 1
    if path is not None:
        frames = len(path) - 1
        print("%s: yes, %s is reached from the start in %d frames (%.2f s) at the fastest"
              % (args.file, what, frames, frames * FRAME_MS / 1000.0))
        weak = mm.search(world, start, goal, mm.SAFE_JUMP, mm.SAFE_KILL_SPEED)
        if weak is None:
            print("  but only with exact jumps: a hero jumping a little lower, or landing a little "
                  "softer, does not make it")
        else:
            print("  also by a weaker hero, so no jump needs pixel-perfect timing")
        return 0

    def distance(state):
        return min(abs(state[0] - gx) + abs(state[1] - gy) for gx, gy in goals)

    nearest = min(seen, key=lambda s: (distance(s), -s[0]))
    standing = [s for s in seen if s[3] == 0 and s[2] == 0]
    rightmost = max(standing or seen, key=lambda s: (s[0], -s[1]))
    print("%s: no, the hero cannot reach %s." % (args.file, what))
    print("  The search reached %d positions of the hero and stopped: no move leads on from them."
          % len(seen))
    print("  Nearest to the goal: %s." % cell(nearest[0], nearest[1]))
    print("  Rightmost ground stood on: %s." % cell(rightmost[0], rightmost[1]))
    print("  The goal: %s." % "; ".join(cell(x, y) for x, y in goals))
    return 1


if __name__ == "__main__":
    sys.exit(main())
