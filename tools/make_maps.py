#!/usr/bin/env python3
"""Builds the eighteen map files of Rondivale from readable text sources.

Each source tools/maps/<name>.txt holds one character per cell and one line
per row.  The legend of the map's area (below) turns the characters into cell
codes, and res/maps/<name>.map is written in canonical form: every cell as its
code in two digits followed by one blank, one line per row.

Before anything is written every map is checked:
  * shape: rectangular, at least 60 columns and 15 rows, known characters;
  * content: exactly one hero, one exit area at the right end (none on the
    last map), and the rules of the scripted maps (village width, the descent
    of the second cave, the boss ledge of the last map);
  * placement: every object stands, hangs or rests where its behaviour needs
    it (walkers pace between two walls over a floor, bats hang under a ceiling,
    whirlwinds drift in a walled pocket under a ceiling, ...);
  * route: a search over the hero's exact frame-by-frame movement (walking,
    jumping, gravity, fall damage, collision, deadly obstacles) proves that
    the exit (on the last map: the boss's left side) can be reached, also by
    a hero with a weaker jump and a stricter fall limit, so no step of the
    route needs pixel-perfect play.  Moving enemies are left out of the
    search; their placement rules above keep them fair.
  * limits (maps 1 to 16, with the route): the measures below keep the
    game's limits of length, timing and fairness, and maps 3 to 16 their
    share of moving enemies.

With --measure nothing is written: the maps are measured (fastest route,
players who change keys only every 4, 8 or 16 frames, moving enemies and
hazards per screen) and the limits they break are listed.  The searches
run in rondivale-measure (--measurer, $RONDIVALE_MEASURER or
build/tools/rondivale-measure), else, much slower, here.

Usage: make_maps.py [--out DIR] [--only NAME ...] [--no-route] [--measure]
                    [--measurer PATH] [--holds K,K...]
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time
from collections import deque

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SRC_DIR = os.path.join(HERE, "maps")
OUT_DIR = os.path.join(ROOT, "res", "maps")

CELL = 16

# Map order of the game, with the area whose legend each source uses.
MAPS = [
    ("village", "village"),
    ("cave1", "cave"), ("cave2", "cave"), ("cave3", "cave"),
    ("cave4", "cave"), ("cave5", "cave"), ("cave6", "cave"),
    ("desert1", "desert"), ("desert2", "desert"), ("desert3", "desert"),
    ("desert4", "desert"), ("desert5", "desert"),
    ("mountain1", "mountain"), ("mountain2", "mountain"),
    ("mountain3", "mountain"), ("mountain4", "mountain"),
    ("mountain5", "mountain"),
    ("vevevozarid", "town"),
]
LAST_MAP = "vevevozarid"

# Characters shared by every area.
COMMON = {
    ".": 0,    # empty
    "@": 1,    # the hero's start
    "X": 26,   # invisible solid block
    ">": 19,   # invisible exit
    "~": 11,   # water
    "P": 8,    # plank
    "p": 9,    # broken plank
}

LEGENDS = {
    "village": {
        "G": 2, "D": 5, "S": 6,
        ",": 3, ";": 4,        # grass wisps
        "T": 18,               # tree (48x64, code at its top-left cell)
        "O": 41, "W": 42,      # door, glass window
        "E": 10,               # cave entrance (32x32)
    },
    "cave": {
        "S": 6, "K": 12, "D": 5, "G": 2,
        "b": 20,               # bat
        "o": 21,               # boulder (starts at row 0 of its column)
        "s": 22,               # spider
        "v": 23, "^": 24,      # stalactite, stalagmite
        "e": 25, "E": 10,      # cave entrances
        "r": 13, "i": 14, "z": 15, "u": 16, "d": 17,  # villagers
    },
    "desert": {
        "Y": 7, "H": 27, "S": 6,
        "c": 28, "t": 29,      # cactus bottom, cactus top
        "T": 30,               # palm (48x64)
        "k": 31,               # scorpion
        "o": 21,               # boulder
        "w": 36,               # whirlwind (32x32)
        "E": 10, "e": 25,
    },
    "mountain": {
        "N": 32, "M": 35, "I": 33, "=": 39, "S": 6,
        "i": 34,               # icicle
        "q": 37, "m": 38,      # penguin, snowman
        "w": 36,               # whirlwind
        "T": 18,               # tree
        "o": 21,               # boulder
        "E": 10, "e": 25,
    },
    "town": {
        "K": 12, "S": 6,
        "L": 40,               # lava
        "O": 41, "W": 42,      # door, glass
        "Q": 43,               # square resident
        "B": 44,               # the boss (32x48)
        "N": 45,               # the nexus (32x48)
    },
}

SOLID = {2, 5, 6, 7, 12, 26, 27, 32, 33, 35, 39, 44, 45}
BIG_SOLID = {44: (32, 48), 45: (32, 48)}
OBSTACLES = {23, 24, 28, 29}
EXITS = {10: (32, 32), 25: (32, 32), 19: (16, 16)}
WALKERS = {22: 3, 31: 3, 37: 4, 38: 2}
VILLAGERS = {13, 14, 15, 16, 17}
BOSS, NEXUS, HERO = 44, 45, 1
INVISIBLE_WALL = 26

# Hero physics.
WALK = 4
JUMP = 11
KILL_SPEED = 18
# The margin hero of the route check: weaker jump, stricter fall limit.
SAFE_JUMP = 10
SAFE_KILL_SPEED = 17

# Free cells below an icicle: the hero's own cell and four more, so a
# hero walking under it is past before it comes down.
ICICLE_MIN_DROP = 5

# Scripted places.
VILLAGE_MIN_COLS = 80
VILLAGE_EXIT_MIN_X = 1150
CAVE2_MIN_DESCENT = 300
BOSS_PLEA_X = 1100
BOSS_FALL_X = 1280
BOSS_MIN_COL, BOSS_MAX_COL = 72, 78
BOSS_LAST_FLOOR_COL = 79


class MapError(Exception):
    pass


# ---------------------------------------------------------------- reading

def source_path(name):
    return os.path.join(SRC_DIR, name + ".txt")


def read_source(name):
    with open(source_path(name), encoding="ascii") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return lines


def to_codes(name, area, lines):
    legend = dict(COMMON)
    legend.update(LEGENDS[area])
    errors = []
    if not lines:
        raise MapError("%s: empty source" % name)
    width = len(lines[0])
    grid = []
    for r, line in enumerate(lines):
        if len(line) != width:
            errors.append("%s: row %d has %d characters, row 0 has %d"
                          % (name, r, len(line), width))
            continue
        row = []
        for c, ch in enumerate(line):
            if ch not in legend:
                errors.append("%s: unknown character %r at column %d, row %d"
                              % (name, ch, c, r))
                row.append(0)
            else:
                row.append(legend[ch])
        grid.append(row)
    if errors:
        raise MapError("\n".join(errors))
    return grid


# Rock that no one can reach or see the edge of is left out: every cell of a map becomes an
# object that loads its own picture when the map is entered, and entering a map must fit in one
# frame. A plain terrain cell is dropped when every cell within SHELL cells of it is plain
# terrain too (the map's border counts as terrain), so every mass keeps a rim SHELL cells thick
# and the cave's rock background shows through deep inside. Only caves are hollowed: under the
# open sky a hollow would show the sky beneath the ground. Columns that hold a boulder keep their
# rock: a boulder falls through rock unharmed and only turns dangerous in open air.
SHELL = 4
PLAIN_TERRAIN = {2, 5, 6, 7, 12, 27, 32, 35}
BOULDER = 21


def hollow(grid):
    rows, cols = len(grid), len(grid[0])
    boulder_cols = {c for row in grid for c, code in enumerate(row) if code == BOULDER}
    keep = set()
    for c in boulder_cols:
        keep.update((c - 1, c, c + 1, c + 2))

    def terrain(c, r):
        if not (0 <= r < rows and 0 <= c < cols):
            return True
        return grid[r][c] in PLAIN_TERRAIN

    out = [row[:] for row in grid]
    for r in range(rows):
        for c in range(cols):
            if c in keep or grid[r][c] not in PLAIN_TERRAIN:
                continue
            if all(terrain(c + dc, r + dr)
                   for dr in range(-SHELL, SHELL + 1) for dc in range(-SHELL, SHELL + 1)):
                out[r][c] = 0
    return out


def render(grid):
    return "".join("".join("%02d " % code for code in row) + "\n"
                   for row in grid)


def parse_map(text):
    """Reads a canonical map file back into a grid (used by the tests)."""
    return [[int(tok) for tok in line.split()]
            for line in text.split("\n")[:-1]]


# ---------------------------------------------------------------- the world

def cells_of(grid, codes):
    return [(c, r) for r, row in enumerate(grid)
            for c, code in enumerate(row) if code in codes]


class World:
    """The solid terrain of a map and the hero's movement in it."""

    def __init__(self, grid):
        self.grid = grid
        self.rows = len(grid)
        self.cols = len(grid[0])
        self.width = CELL * self.cols
        self.height = CELL * self.rows
        self.boxes = []
        self.cell_boxes = {}
        for c, r in cells_of(grid, SOLID):
            w, h = BIG_SOLID.get(grid[r][c], (CELL, CELL))
            box_id = len(self.boxes)
            self.boxes.append((CELL * c, CELL * r, w, h))
            for cc in range(c, c + w // CELL):
                for rr in range(r, r + h // CELL):
                    self.cell_boxes.setdefault((cc, rr), []).append(box_id)
        self.hazards = [(CELL * c, CELL * r, CELL, CELL)
                        for c, r in cells_of(grid, OBSTACLES)]
        self.hazard_cells = {}
        for box in self.hazards:
            self.hazard_cells.setdefault(
                (box[0] // CELL, box[1] // CELL), []).append(box)
        # The boxes and obstacles near each cell, gathered when first needed.
        self.near = {}
        self.near_hazards = {}
        self.whirls = []
        for c, r in cells_of(grid, {36}):
            pocket = whirl_pocket(self, c, r)
            if pocket:
                self.whirls.append((pocket[0], pocket[1], CELL * r))
        self.exits = []
        for c, r in cells_of(grid, EXITS):
            w, h = EXITS[grid[r][c]]
            self.exits.append((CELL * c, CELL * r, w, h))

    def solid_cell(self, c, r):
        return (c, r) in self.cell_boxes

    def free(self, px, py):
        return (px // CELL, py // CELL) not in self.cell_boxes

    def standing(self, x, y):
        return not self.free(x, y + 16) or not self.free(x + 15, y + 16)

    def standing_in(self, state):
        """Whether the hero of this state stands on something."""
        return self.standing(state[0], state[1])

    def headroom(self, x, y):
        return ((self.free(x, y - 1) and self.free(x + 15, y - 1)) or
                (self.free(x, y - 8) and self.free(x + 15, y - 8)))

    @staticmethod
    def hits(box, x, y):
        """box.overlaps(hero of 16x16 at x, y), the argument shrunk."""
        bx, by, bw, bh = box
        return bx + bw > x and by + bh > y and bx < x + 15 and by < y + 15

    @staticmethod
    def pushed_by(box, x, y):
        """hero.overlaps(box): the box shrunk by one pixel."""
        bx, by, bw, bh = box
        return x + 16 > bx and y + 16 > by and x < bx + bw - 1 and y < by + bh - 1

    def collide(self, x, y, vy, prev_y, moving):
        key = (x // CELL, y // CELL)
        ids = self.near.get(key)
        if ids is None:
            c0, r0 = key[0] - 2, key[1] - 3
            found = set()
            for c in range(c0, c0 + 5):
                for r in range(r0, r0 + 6):
                    found.update(self.cell_boxes.get((c, r), ()))
            ids = self.near[key] = sorted(found)
        touched = []
        for box_id in ids:
            if self.pushed_by(self.boxes[box_id], x, y):
                touched.append(box_id)
            if not touched:
                continue
            for t in touched:
                box = self.boxes[t]
                if not self.pushed_by(box, x, y):
                    continue
                bx, by, bw, bh = box
                a, b = bx + bw - x, x + 16 - bx
                dx = -b if b < a else a
                e, f = by + bh - y, y + 16 - by
                dy = -f if f < e else e
                if abs(dx) >= abs(dy):
                    # Two pushes along the hero's own motion: down while
                    # it falls (a tie at a wall block's corner, which stops
                    # the fall or sinks the hero into the floor), and up
                    # while it rises from below a block (it went
                    # more than half a block into a ceiling and comes out
                    # on top).  The checks count neither on these rescues
                    # nor on these short cuts and drop such moves.
                    if dy > 0 and moving > 0:
                        return None
                    if dy < 0 and moving < 0 and prev_y >= by + bh - 1:
                        return None
                    if dy:
                        vy = 0
                    y += dy
                else:
                    x += dx
        return x, y, vy

    def deadly(self, x, y):
        key = (x // CELL, y // CELL)
        boxes = self.near_hazards.get(key)
        if boxes is None:
            c, r = key
            boxes = self.near_hazards[key] = [
                box for cc in (c - 1, c, c + 1) for rr in (r - 1, r, r + 1)
                for box in self.hazard_cells.get((cc, rr), ())]
        for box in boxes:
            if self.hits(box, x, y):
                return True
        return False

    def throws(self, state):
        """The states of a hero thrown up by a whirlwind it touches, for
        every place of the whirlwind's pocket that touches it."""
        x, y, gravity = state[0], state[1], state[3]
        out = []
        for lo, hi, wy in self.whirls:
            if not (wy + 32 > y and wy < y + 15):
                continue
            first = max(lo, x - 31)
            first += (x - first) % 4
            for wx in range(first, min(hi, x + 14) + 1, 4):
                out.append((wx + 16, y, -20, gravity) + state[4:])
        return out

    def step(self, state, direction, jump, jump_speed=JUMP,
             kill_speed=KILL_SPEED):
        """One frame of the hero; None when the hero dies, and then
        last_death says how: "fall", "push", "out" or "hazard"."""
        x, y, vy, gravity = state
        if jump and self.standing(x, y) and self.headroom(x, y):
            vy = -jump_speed
        vy += gravity
        x += WALK * direction
        y += vy
        moving = vy
        if not self.free(x, y + 16) and not self.free(x + 15, y + 16):
            if vy >= kill_speed:
                self.last_death = "fall"
                return None
            gravity, vy = 0, 0
        else:
            gravity = 1
        pushed = self.collide(x, y, vy, state[1], moving)
        if pushed is None:
            self.last_death = "push"
            return None
        x, y, vy = pushed
        if y > self.height + 16:
            self.last_death = "out"
            return None
        if self.deadly(x, y):
            self.last_death = "hazard"
            return None
        return (x, y, vy, gravity)


# ---------------------------------------------------------------- checks

def find_one(grid, code):
    found = cells_of(grid, {code})
    return found[0] if len(found) == 1 else None


def exit_groups(grid):
    """Exit cells grouped into areas of touching cells."""
    cells = set(cells_of(grid, EXITS))
    groups = []
    while cells:
        todo = [cells.pop()]
        group = set(todo)
        while todo:
            c, r = todo.pop()
            for dc in (-2, -1, 0, 1, 2):
                for dr in (-2, -1, 0, 1, 2):
                    n = (c + dc, r + dr)
                    if n in cells:
                        cells.remove(n)
                        group.add(n)
                        todo.append(n)
        groups.append(sorted(group))
    return groups


def check_shape(name, grid):
    errors = []
    rows, cols = len(grid), len(grid[0])
    if cols < 60:
        errors.append("%s: %d columns, at least 60 needed" % (name, cols))
    if rows < 15:
        errors.append("%s: %d rows, at least 15 needed" % (name, rows))
    heroes = cells_of(grid, {HERO})
    if len(heroes) != 1:
        errors.append("%s: %d hero cells, exactly one needed"
                      % (name, len(heroes)))
    groups = exit_groups(grid)
    if name == LAST_MAP:
        if groups:
            errors.append("%s: the last map has no exit" % name)
    elif len(groups) != 1:
        errors.append("%s: %d exit areas, exactly one needed"
                      % (name, len(groups)))
    elif heroes and min(c for c, _ in groups[0]) < cols * 2 // 3:
        errors.append("%s: the exit is not at the right end" % name)
    return errors


def check_story(name, grid):
    """The places where the scripted scenes need something."""
    errors = []
    rows, cols = len(grid), len(grid[0])
    hero = find_one(grid, HERO)
    if name == "village":
        if CELL * cols <= 1100:
            errors.append("village: not wider than 1100 pixels")
        if any(CELL * c <= VILLAGE_EXIT_MIN_X for c, _ in cells_of(grid, EXITS)):
            errors.append("village: exit not beyond x %d" % VILLAGE_EXIT_MIN_X)
        bad = cells_of(grid, VILLAGERS | set(WALKERS) | {20, 21, 34, 36, 43})
        if bad:
            errors.append("village: the village is empty, found %r" % bad)
    if name == "cave1" and hero:
        for code in sorted(VILLAGERS):
            found = cells_of(grid, {code})
            if len(found) != 1 or abs(found[0][0] - hero[0]) > 18:
                errors.append("cave1: villager %d not once near the start"
                              % code)
    if name == "cave2" and hero:
        exits = cells_of(grid, EXITS)
        if exits and CELL * (max(r for _, r in exits) - hero[1]) <= CAVE2_MIN_DESCENT:
            errors.append("cave2: the route does not descend %d pixels"
                          % CAVE2_MIN_DESCENT)
    if name == LAST_MAP:
        errors += check_boss(grid)
    return errors


def check_boss(grid):
    errors = []
    rows, cols = len(grid), len(grid[0])
    boss = find_one(grid, BOSS)
    if boss is None:
        return ["%s: exactly one boss needed" % LAST_MAP]
    bc, br = boss
    floor = br + 3
    if not BOSS_MIN_COL <= bc <= BOSS_MAX_COL:
        errors.append("%s: boss column %d outside %d..%d"
                      % (LAST_MAP, bc, BOSS_MIN_COL, BOSS_MAX_COL))
    if CELL * bc <= BOSS_PLEA_X + 16:
        errors.append("%s: boss not beyond x %d" % (LAST_MAP, BOSS_PLEA_X))
    world = World(grid)
    # A flat floor from before the plea point to the ledge's end.
    first = BOSS_PLEA_X // CELL - 4
    for c in range(first, BOSS_LAST_FLOOR_COL + 1):
        if not world.solid_cell(c, floor) or grid[floor][c] == BOSS:
            errors.append("%s: no floor at column %d, row %d"
                          % (LAST_MAP, c, floor))
        for r in range(0, floor):
            if c < bc and r < floor - 6:
                continue
            code = grid[r][c]
            if code and code != BOSS and (c >= bc or code in SOLID | OBSTACLES):
                errors.append("%s: %d at column %d, row %d stands in the "
                              "push" % (LAST_MAP, code, c, r))
    # An invisible wall may stand on the ledge's edge, above the floor, so that a hero still
    # walking when the boss drops stays on the ledge; the boss falls through it, as through
    # everything. Below the floor the drop is open.
    for c in range(BOSS_LAST_FLOOR_COL + 1, BOSS_LAST_FLOOR_COL + 4):
        for r in range(0, rows):
            if c == BOSS_LAST_FLOOR_COL + 1 and r < floor and grid[r][c] == INVISIBLE_WALL:
                continue
            if grid[r][c] in SOLID:
                errors.append("%s: the drop after the ledge is not open at "
                              "column %d, row %d" % (LAST_MAP, c, r))
    return errors


def walker_path(world, c, r, speed, frames=3000):
    x, y, state = CELL * c, CELL * r, 0
    lo = hi = x
    for _ in range(frames):
        if state == 0:
            vx = speed
            if not world.free(x + 24, y + 8):
                state = 1
        else:
            vx = -speed
            if not world.free(x - 8, y + 8):
                state = 0
        x += vx
        lo, hi = min(lo, x), max(hi, x)
        if x < -64 or x > world.width + 64:
            return None
    return lo, hi


def whirl_pocket(world, c, r):
    """The range of x a whirlwind can drift in, or None when unbounded."""
    x0, y = CELL * c, CELL * r
    hi = x0
    while world.free(hi + 40, y + 16):
        hi += 1
        if hi > world.width:
            return None
    lo = x0
    while world.free(lo - 8, y + 16):
        lo -= 1
        if lo < -32:
            return None
    return lo, hi


def throw_is_safe(world, wx, wy, hero_y, direction):
    """Throws the hero from a whirlwind standing still at (wx, wy) and
    follows it, holding one direction, until it lands clear of the wind."""
    state = (wx + 16, hero_y, -20, 1)
    box = (wx, wy, 32, 32)
    for _ in range(150):
        state = world.step(state, direction, False)
        if state is None:
            return False
        x, y, vy, g = state
        if World.hits(box, x, y):
            state = (wx + 16, y, -20, g)
        elif vy == 0 and world.standing(x, y):
            return True
    return True


def check_edges(name, grid, cells):
    """A hero who walks off a ledge, or jumps at its edge, holding the
    arrow key, must not come down on a deadly obstacle.  (Falling into a
    pit is the visible danger of a ledge; an obstacle hidden by the fall
    is not.)"""
    world = World(grid)
    errors = []
    for c, r in sorted(cells):
        if r + 1 < world.rows and world.solid_cell(c, r + 1):
            for d in (1, -1):
                if world.solid_cell(c + d, r) or world.solid_cell(c + d, r + 1):
                    continue
                for jump in (False, True):
                    state = (CELL * c, CELL * r, 0, 0)
                    for frame in range(90):
                        state = world.step(state, d, jump and frame == 0)
                        if state is None:
                            break
                        if frame > 2 and state[2] == 0 and state[3] == 0:
                            break
                    if state is None and world.last_death == "hazard":
                        errors.append("%s: column %d, row %d: %s off the "
                                      "edge %s lands on an obstacle" % (
                                          name, c, r,
                                          "jumping" if jump else "walking",
                                          "right" if d > 0 else "left"))
    return errors


def check_placement(name, grid):
    errors = []
    world = World(grid)
    rows, cols = world.rows, world.cols

    def solid(c, r):
        return world.solid_cell(c, r)

    def col_has_solid_below(c, r):
        return any(solid(c, rr) for rr in range(r + 1, rows))

    def err(c, r, what):
        errors.append("%s: column %d, row %d: %s" % (name, c, r, what))

    for r, row in enumerate(grid):
        for c, code in enumerate(row):
            if not code:
                continue
            if code in SOLID or code in (3, 4, 8, 9, 11, 40, 41, 42, 19):
                if code in (3, 4) and not solid(c, r + 1):
                    err(c, r, "grass wisp not on the ground")
                continue
            if code in (HERO, 24, 28, 43) or code in VILLAGERS:
                if not solid(c, r + 1):
                    err(c, r, "code %d not standing on a floor" % code)
            if code == 29 and (r + 1 >= rows or grid[r + 1][c] != 28):
                err(c, r, "cactus top without a cactus bottom below")
            if code in (20, 23, 34) and not solid(c, r - 1):
                err(c, r, "code %d not hanging under a ceiling" % code)
            if code in (20, 34) and not col_has_solid_below(c, r):
                err(c, r, "code %d has no floor below" % code)
            if code == 34:
                gap = 0
                while r + gap + 1 < rows and not solid(c, r + gap + 1):
                    gap += 1
                if gap < ICICLE_MIN_DROP:
                    err(c, r, "icicle hangs only %d cells above the floor"
                        % gap)
            if code == 21 and not any(solid(c, rr) for rr in range(2, rows)):
                err(c, r, "boulder has nothing to land on")
            if code in (10, 25, 36):
                if not (solid(c, r + 2) and solid(c + 1, r + 2)):
                    err(c, r, "code %d does not stand on the ground" % code)
                if any(solid(c + dc, r + dr) for dc in (0, 1) for dr in (0, 1)):
                    err(c, r, "code %d overlaps terrain" % code)
            if code in (18, 30):
                if not solid(c + 1, r + 4):
                    err(c, r, "tree does not stand on the ground")
                if any(solid(c + dc, r + dr) for dc in range(3) for dr in range(4)):
                    err(c, r, "tree overlaps terrain")
            if code in (BOSS, NEXUS):
                if not (solid(c, r + 3) and solid(c + 1, r + 3)):
                    err(c, r, "code %d does not stand on the ground" % code)
            if code in WALKERS:
                if not solid(c, r + 1):
                    err(c, r, "walker not standing on a floor")
                path = walker_path(world, c, r, WALKERS[code])
                if path is None:
                    err(c, r, "walker not between two walls")
                else:
                    lo, hi = path
                    for px in range(lo, hi + 16, 4):
                        if not solid(px // CELL, r + 1) or not solid((px + 15) // CELL, r + 1):
                            err(c, r, "walker walks over a gap at x %d" % px)
                            break
            if code == 36:
                pocket = whirl_pocket(world, c, r)
                if pocket is None:
                    err(c, r, "whirlwind not between two walls")
                    continue
                lo, hi = pocket
                for wx in range(lo, hi + 1, 4):
                    for hero_y in (CELL * r + 16, CELL * r - 8):
                        for d in (-1, 0, 1):
                            if not throw_is_safe(world, wx, CELL * r, hero_y, d):
                                err(c, r, "whirlwind at x %d throws the hero "
                                    "to death (input %d)" % (wx, d))
                                break
                        else:
                            continue
                        break
                    else:
                        continue
                    break
            if code == 40 and col_has_solid_below(c, r):
                err(c, r, "lava over a floor")
    return errors


# ---------------------------------------------------------------- the route

def search(world, start, goal, jump_speed=JUMP, kill_speed=KILL_SPEED,
           limit=3000000, seen=None):
    """Breadth-first search over the hero's frames; the path or None.
    The states met on the way are added to the set seen, if given."""
    parent = {start: None}
    todo = deque([start])
    while todo:
        state = todo.popleft()
        if goal(state):
            if seen is not None:
                seen.update(parent)
            path = []
            while state is not None:
                path.append(state)
                state = parent[state]
            return path[::-1]
        standing = state[3] == 0 or world.standing(state[0], state[1])
        for jump in ((False, True) if standing else (False,)):
            for direction in (1, 0, -1):
                nxt = world.step(state, direction, jump, jump_speed, kill_speed)
                if nxt is None:
                    continue
                for follow in [nxt] + world.throws(nxt):
                    if follow not in parent:
                        parent[follow] = state
                        todo.append(follow)
        if len(parent) > limit:
            raise MapError("route search too large")
    if seen is not None:
        seen.update(parent)
    return None


def route_goal(name, grid, world):
    if name != LAST_MAP:
        exits = world.exits
        return lambda s: any(World.hits(box, s[0], s[1]) for box in exits)
    bc, br = find_one(grid, BOSS)
    bx, by = CELL * bc, CELL * br
    return lambda s: (s[0] + 16 >= bx and s[0] < bx and
                      by <= s[1] <= by + 48 and s[3] == 0)


def check_route(name, grid):
    """The route search; returns the errors and the cells the hero can
    stand on (found by the search for the normal hero)."""
    world = World(grid)
    hc, hr = find_one(grid, HERO)
    start = (CELL * hc, CELL * hr, 0, 0)
    goal = route_goal(name, grid, world)
    errors = []
    seen = set()
    for label, jump, kill in (("the hero", JUMP, KILL_SPEED),
                              ("a weaker hero", SAFE_JUMP, SAFE_KILL_SPEED)):
        if search(world, start, goal, jump, kill,
                  seen=seen if jump == JUMP else None) is None:
            errors.append("%s: %s cannot reach the %s" % (
                name, label, "boss" if name == LAST_MAP else "exit"))
            break
    standing = {(x // CELL, y // CELL) for x, y, vy, gravity in seen
                if gravity == 0 and vy == 0 and x % CELL == 0 and y % CELL == 0}
    return errors, standing


# ---------------------------------------------------------------- measuring

# What a map asks of the player, with its moving enemies left out: the
# terrain, the deadly obstacles, the cracking ice, the whirlwinds and the fall
# limit.  Three numbers: the fastest route in frames; whether a player who
# changes keys only every K frames gets across (a map that such a player
# crosses never asks for timing finer than K frames); and the moving enemies
# and hazards per screen.
FRAME_MS = 33                # one frame of the game
SCREEN = 320                 # px, the width of the game's view
HOLDS = (4, 8, 16)           # frames a key-holding player keeps the keys
MOVING = {20, 21, 22, 31, 34, 36, 37, 38}  # bats, boulders, walkers, icicles, whirlwinds
MEASURE_LIMIT = 3000000      # states a measuring search may visit
TOO_LARGE = "too large"      # the measure of a search that hit the limit

# Limits every map of the game keeps: make_maps.py refuses to write a map
# that breaks them (--no-route skips them with the route search, for a map
# being sketched).
LIMITS_ENFORCED = True
LIMITED_MAPS = [name for name, _ in MAPS[1:17]]       # cave1 .. mountain5
FASTEST_MIN_FRAMES = 750     # 25 s along the fastest route
FASTEST_MAX_FRAMES = 1500    # 50 s: a death reloads the map, keep it short
FAIR_HOLD = 4                # every limited map crossable holding keys 4 frames
TIMING_HOLD = 16             # ... and not holding them 16 frames, from map 3 on
TIMING_FROM = 3
HARD_HOLD = 8                # the last map of an area not even holding them 8
AREA_LAST_MAPS = ("cave6", "desert5", "mountain5")
MIN_MOVING_PER_SCREEN = 1.0  # on average over the maps from TIMING_FROM on

# Cracking ice: the ice notices the hero where the last frame left him (it is
# updated before him), starts breaking when a foot point, 17 px below his top
# at his left or right edge, lies strictly inside it, holds him for the frame
# it cracks in and the seven after it, then falls away.
CRACK = 39
CRACK_HOLD_FRAMES = 8
FOOT_DEPTH = 17
FOOT_SPAN = 15
REACH_MARGIN = 128           # px: a whirlwind throws the hero up to 30 px
                             # sideways in each of the few frames it holds him


class IceWorld(World):
    """A world whose cracking ice breaks under the hero.  Its states carry
    two more fields: the mask of the cracks that fell, and the sorted tuple
    of (crack, frames since it cracked) of those breaking."""

    def __init__(self, grid):
        super().__init__(grid)
        self.cracks = {cell: i for i, cell in
                       enumerate(cells_of(grid, {CRACK}))}
        self.crack_x = [CELL * c for c, _ in cells_of(grid, {CRACK})]
        self.whole = self.cell_boxes
        self.fallen = 0
        self.by_fallen = {0: (self.whole, self.near)}

    def use(self, fallen):
        """Makes the cracks of the mask fallen out of the terrain."""
        if fallen != self.fallen:
            terrain = self.by_fallen.get(fallen)
            if terrain is None:
                boxes = {cell: ids for cell, ids in self.whole.items()
                         if cell not in self.cracks
                         or not fallen >> self.cracks[cell] & 1}
                terrain = self.by_fallen[fallen] = (boxes, {})
            self.cell_boxes, self.near = terrain
            self.fallen = fallen

    def standing_in(self, state):
        # The ice of this state, not of the last one stepped.
        self.use(state[4])
        return World.standing(self, state[0], state[1])

    def crack_under(self, px, py):
        if px % CELL == 0 or py % CELL == 0:
            return None
        return self.cracks.get((px // CELL, py // CELL))

    def step(self, state, direction, jump, jump_speed=JUMP,
             kill_speed=KILL_SPEED):
        x, y, vy, gravity, fallen, breaking = state
        aged = []
        for i, age in breaking:
            # A crack the hero cannot reach before it falls (he walks 4 px a
            # frame, and whirlwinds move him less than REACH_MARGIN more) is
            # as good as fallen; so the search does not tell states apart by
            # its age.
            cx = self.crack_x[i]
            gap = max(cx - x - 16, x - cx - 16)
            if (age + 1 >= CRACK_HOLD_FRAMES or
                    gap > WALK * (CRACK_HOLD_FRAMES - age) + REACH_MARGIN):
                fallen |= 1 << i
            else:
                aged.append((i, age + 1))
        for px in (x, x + FOOT_SPAN):
            i = self.crack_under(px, y + FOOT_DEPTH)
            if (i is not None and not fallen >> i & 1
                    and all(i != j for j, _ in aged)):
                aged.append((i, 0))
        self.use(fallen)
        nxt = World.step(self, (x, y, vy, gravity), direction, jump,
                         jump_speed, kill_speed)
        if nxt is None:
            return None
        return nxt + (fallen, tuple(sorted(aged)))


def measuring_world(grid):
    """The world and the hero's first state, with the ice's state when the
    map has cracking ice."""
    hc, hr = find_one(grid, HERO)
    start = (CELL * hc, CELL * hr, 0, 0)
    if cells_of(grid, {CRACK}):
        return IceWorld(grid), start + (0, ())
    return World(grid), start


INPUTS = [(d, j) for j in (False, True) for d in (1, 0, -1)]


def crossing(world, start, goal, hold=1, limit=MEASURE_LIMIT):
    """The frames a player takes to reach the goal choosing keys only every
    `hold` frames (arrow and jump held in between; a held jump jumps again
    at every landing), or None when no such player gets there.  Breadth
    first over the choices, the states met at a choice counted once; the
    first round of choices that reaches the goal gives the earliest frame
    any of its branches reaches it, so with hold 1 this is the fastest
    route, and the answer does not hang on the order states are tried in.
    A whirlwind may or may not stand where the hero passes (it drifts at
    random).  rondivale-measure runs the same search (see measure)."""
    seen = {start}
    level = [start]
    frames = 0
    while level:
        following = []
        best = None
        for state in level:
            standing = state[3] == 0 or world.standing_in(state)
            for direction, jump in INPUTS:
                if jump and hold == 1 and not standing:
                    continue
                states = [state]
                for frame in range(1, hold + 1):
                    after = set()
                    for s in states:
                        nxt = world.step(s, direction, jump)
                        if nxt is None:
                            continue
                        for follow in [nxt] + world.throws(nxt):
                            if goal(follow):
                                if best is None or frame < best:
                                    best = frame
                            else:
                                after.add(follow)
                    states = after
                    if not states:
                        break
                for s in states:
                    if s not in seen:
                        seen.add(s)
                        following.append(s)
        if best is not None:
            return frames + best
        if len(seen) > limit:
            raise MapError("measuring search too large")
        level = following
        frames += hold
    return None


def measure(name, grid, holds=HOLDS, measurer=None):
    """The measures of one map: a dict with the fastest route in frames
    ("fastest"), the frames of each key-holding player or None ("holds"),
    the moving enemies and hazards ("moving") and the screens ("screens").
    The searches run in the program `measurer` (rondivale-measure, the same
    model and search in C++, fast enough for the big maps with cracking ice)
    when one is given, else here."""
    if measurer:
        found = run_measurer(measurer, name, grid, (1,) + tuple(holds))
        fastest, frames = found[1], found
    else:
        world, start = measuring_world(grid)
        goal = route_goal(name, grid, world)

        def attempt(hold):
            try:
                return crossing(world, start, goal, hold)
            except MapError:
                return TOO_LARGE
        fastest = attempt(1)
        frames = {k: attempt(k) for k in holds}
    return {
        "fastest": fastest,
        "holds": {k: frames[k] for k in holds},
        "moving": len(cells_of(grid, MOVING)),
        "screens": CELL * len(grid[0]) / SCREEN,
    }


def run_measurer(measurer, name, grid, holds):
    """{hold: frames, None or TOO_LARGE} from rondivale-measure."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, name + ".map")
        with open(path, "w", newline="\n") as f:
            f.write(render(grid))
        args = [measurer, "--holds", ",".join(str(k) for k in holds),
                "--limit", str(MEASURE_LIMIT), path]
        if name == LAST_MAP:
            args.insert(1, "--boss")
        try:
            done = subprocess.run(args, capture_output=True, text=True)
        except OSError as e:
            raise MapError("%s: %s cannot be run: %s" % (name, measurer, e))
    if done.returncode != 0:
        raise MapError("%s: %s failed: %s" % (name, measurer,
                                              done.stderr.strip()))
    found = {}
    for line in done.stdout.splitlines():
        head, _, rest = line.partition(": ")
        k = int(head.split()[1])
        if rest.startswith("crosses "):
            found[k] = int(rest.split()[1])
        elif rest.startswith("too large"):
            found[k] = TOO_LARGE
        else:
            found[k] = None
    if set(found) != set(holds):
        raise MapError("%s: %s printed %r" % (name, measurer, done.stdout))
    return found


def check_limits(name, result):
    """The limits a map of the game must keep, from its measures."""
    if name not in LIMITED_MAPS:
        return []
    errors = []
    index = LIMITED_MAPS.index(name) + 1
    fastest = result["fastest"]
    if fastest is None:
        return ["%s: no route to the exit" % name]
    if TOO_LARGE in [fastest] + list(result["holds"].values()):
        return ["%s: a measuring search visited more than %d states"
                % (name, MEASURE_LIMIT)]
    if not FASTEST_MIN_FRAMES <= fastest <= FASTEST_MAX_FRAMES:
        errors.append("%s: fastest route %d frames, %d to %d needed" % (
            name, fastest, FASTEST_MIN_FRAMES, FASTEST_MAX_FRAMES))
    holds = result["holds"]
    # A hold left out of the measures (make_maps.py --holds) is not judged.
    if FAIR_HOLD in holds and holds[FAIR_HOLD] is None:
        errors.append("%s: a player holding keys %d frames cannot cross it"
                      % (name, FAIR_HOLD))
    strict = []
    if index >= TIMING_FROM:
        strict.append(TIMING_HOLD)
    if name in AREA_LAST_MAPS:
        strict.append(HARD_HOLD)
    for k in strict:
        if holds.get(k) is not None:
            errors.append("%s: a player holding keys %d frames crosses it "
                          "(in %d frames)" % (name, k, holds[k]))
    return errors


def check_moving(results):
    """Moving enemies and hazards per screen over the maps from TIMING_FROM
    on, from {name: measures}."""
    names = [n for n in LIMITED_MAPS[TIMING_FROM - 1:] if n in results]
    if not names:
        return []
    moving = sum(results[n]["moving"] for n in names)
    screens = sum(results[n]["screens"] for n in names)
    if moving < MIN_MOVING_PER_SCREEN * screens:
        return ["maps %s to %s: %.2f moving enemies and hazards per screen, "
                "at least %.2f needed" % (names[0], names[-1],
                                          moving / screens,
                                          MIN_MOVING_PER_SCREEN)]
    return []


def shortest_failing_hold(result):
    """The shortest key-holding measured that fails to cross, or None."""
    failing = [k for k, frames in result["holds"].items() if frames is None]
    return min(failing) if failing else None


def check_progression(results):
    """Within each area the maps grow longer and the last is the hardest;
    each area starts easier than the previous one ended.  From {name:
    measures} of all the limited maps."""
    errors = []
    areas = []
    for name, area in MAPS:
        if (name in LIMITED_MAPS and name in results
                and isinstance(results[name]["fastest"], int)):
            if not areas or areas[-1][0] != area:
                areas.append((area, []))
            areas[-1][1].append(name)
    previous_last = None
    for area, names in areas:
        for a, b in zip(names, names[1:]):
            if results[b]["fastest"] <= results[a]["fastest"]:
                errors.append("%s: fastest route %d frames, not longer than "
                              "%s's %d" % (b, results[b]["fastest"], a,
                                           results[a]["fastest"]))
        last = names[-1]
        hardest = shortest_failing_hold(results[last])
        for name in names[:-1]:
            k = shortest_failing_hold(results[name])
            if k is not None and (hardest is None or k < hardest):
                errors.append("%s: fails holding keys %d frames, harder than "
                              "%s, the last of its area" % (name, k, last))
        if previous_last is not None:
            ended = shortest_failing_hold(results[previous_last])
            first = names[0]
            if ended is not None and results[first]["holds"].get(ended) is None:
                errors.append("%s: a player holding keys %d frames cannot "
                              "cross it; the area must start easier than %s "
                              "ended" % (first, ended, previous_last))
        previous_last = last
    return errors


# The first meeting with a hazard costs little: checked on the first cell of
# each kind in the order of play.
FIRST_WALKER_MIN_CELLS = 6    # the first walker of a kind paces this wide ...
FIRST_WALKER_HEADROOM = 4     # ... under this many free rows: room to jump it
FIRST_CRACK_MAX_DROP = 3      # free cells under the first cracking ice


def check_first_meetings(grids):
    """The first walker of each kind on open ground with room to jump it,
    the first cracking ice over a shallow drop.  From {name: grid} of the
    whole game."""
    errors, met = [], set()
    for name, _ in MAPS:
        grid = grids.get(name)
        if grid is None:
            continue
        world = None
        for code in sorted(set(WALKERS) | {CRACK}):
            if code in met:
                continue
            cells = sorted(cells_of(grid, {code}))
            if not cells:
                continue
            met.add(code)
            world = world or World(grid)
            c, r = cells[0]
            if code == CRACK:
                drop = 0
                while r + 1 + drop < len(grid) and not world.solid_cell(c, r + 1 + drop):
                    drop += 1
                if drop > FIRST_CRACK_MAX_DROP or r + 1 + drop >= len(grid):
                    errors.append("%s: the first cracking ice (column %d) drops "
                                  "the hero more than %d cells"
                                  % (name, c, FIRST_CRACK_MAX_DROP))
                continue
            path = walker_path(world, c, r, WALKERS[code])
            if path is None:
                continue  # check_placement reports it
            first, last = path[0] // CELL, (path[1] + CELL - 1) // CELL
            span = last - first + 1
            roofed = [cc for cc in range(first, last + 1)
                      for rr in range(r - FIRST_WALKER_HEADROOM, r)
                      if world.solid_cell(cc, rr)]
            if span < FIRST_WALKER_MIN_CELLS or roofed:
                errors.append("%s: the first walker of code %d (column %d) "
                              "is not on open ground %d cells wide with %d "
                              "free rows above" % (
                                  name, code, c, FIRST_WALKER_MIN_CELLS,
                                  FIRST_WALKER_HEADROOM))
    return errors


TABLE_HEAD = ("| Map | Width (px) | Fastest (frames) | Fastest (s) | "
              + " | ".join("Keys held %d" % k for k in HOLDS)
              + " | Moving | Per screen | Measured in (s) |\n"
              + "|---|---:|---:|---:|" + "---|" * len(HOLDS)
              + "---:|---:|---:|")


def table_row(name, r):
    """One line of the Markdown table of the measures."""
    def crosses(frames):
        if frames is None:
            return "fails"
        if frames == TOO_LARGE:
            return "search too large"
        return "crosses (%d)" % frames
    fastest = r["fastest"]
    seconds = ("%.1f" % (fastest * FRAME_MS / 1000)
               if isinstance(fastest, int) else "-")
    return "| %s | %d | %s | %s | %s | %d | %.2f | %.0f |" % (
        name, round(r["screens"] * SCREEN),
        "-" if fastest is None else fastest, seconds,
        " | ".join(crosses(r["holds"][k]) if k in r["holds"] else "-"
                   for k in HOLDS),
        r["moving"], r["moving"] / r["screens"], r.get("time", 0))


# ---------------------------------------------------------------- main

BUILT_MEASURER = os.path.join(ROOT, "build", "tools", "rondivale-measure")


def default_measurer():
    """The measuring program: the one RONDIVALE_MEASURER names, else the one
    built in build/, else None (the searches then run in Python, minutes a
    map, and far too slow for the mountains' cracking ice)."""
    named = os.environ.get("RONDIVALE_MEASURER")
    if named:
        return named
    return BUILT_MEASURER if os.access(BUILT_MEASURER, os.X_OK) else None


def build(names=None, route=True, measurer="default"):
    """Reads and checks the sources; returns {name: grid}.  The limits are
    measured with `measurer` (see measure; "default": default_measurer())."""
    if measurer == "default":
        measurer = default_measurer()
    grids, errors, results = {}, [], {}
    for name, area in MAPS:
        if names and name not in names:
            continue
        try:
            grid = to_codes(name, area, read_source(name))
            if area == "cave":
                grid = hollow(grid)
        except (MapError, OSError) as e:
            errors.append(str(e))
            continue
        problems = check_shape(name, grid)
        if not problems:
            problems = check_story(name, grid) + check_placement(name, grid)
        if not problems and route:
            problems, cells = check_route(name, grid)
            if not problems:
                problems = check_edges(name, grid, cells)
            if not problems and LIMITS_ENFORCED and name in LIMITED_MAPS:
                results[name] = measure(name, grid, measurer=measurer)
                problems = check_limits(name, results[name])
        errors += problems
        grids[name] = grid
    if not names and not errors:
        errors += check_first_meetings(grids)
    if LIMITS_ENFORCED and not names and route and not errors:
        errors += check_moving(results) + check_progression(results)
    if errors:
        raise MapError("\n".join(errors))
    return grids


def write(grids, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for name, grid in grids.items():
        with open(os.path.join(out_dir, name + ".map"), "w", newline="\n") as f:
            f.write(render(grid))


def print_measures(names=None, holds=HOLDS, measurer=None):
    try:
        grids = build(names, route=False)
    except MapError as e:
        print(e, file=sys.stderr)
        return 1
    results, errors = {}, []
    print(TABLE_HEAD, flush=True)
    for name, grid in grids.items():
        began, wall = time.process_time(), time.perf_counter()
        try:
            results[name] = measure(name, grid, holds, measurer)
        except MapError as e:
            print(e, file=sys.stderr)
            return 1
        results[name]["time"] = (time.process_time() - began if not measurer
                                 else time.perf_counter() - wall)
        print(table_row(name, results[name]), flush=True)
        errors += check_limits(name, results[name])
    errors += check_moving(results)
    if not names:
        errors += check_progression(results)
    if errors:
        print("\nLimits broken%s:" % ("" if LIMITS_ENFORCED else
                                      " (not enforced yet)"))
        print("\n".join("- " + e for e in errors))
    return 1 if errors and LIMITS_ENFORCED else 0


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=OUT_DIR, help="output folder")
    ap.add_argument("--only", nargs="*", help="build only these maps")
    ap.add_argument("--no-route", action="store_true",
                    help="skip the route search")
    ap.add_argument("--measurer", default=default_measurer(),
                    help="the rondivale-measure program to search with "
                    "(default: $RONDIVALE_MEASURER, else the searches run "
                    "in Python, much slower)")
    ap.add_argument("--holds", type=lambda t: tuple(int(k) for k in t.split(",")),
                    default=HOLDS, help="with --measure: the key holds to "
                    "search, comma separated (default 4,8,16)")
    ap.add_argument("--measure", action="store_true",
                    help="print the measures of the maps as a Markdown "
                    "table and the limits they break; write nothing")
    args = ap.parse_args(argv)
    if args.measure:
        return print_measures(args.only, args.holds, args.measurer)
    try:
        grids = build(args.only, route=not args.no_route,
                      measurer=args.measurer)
    except MapError as e:
        print(e, file=sys.stderr)
        print("no map written", file=sys.stderr)
        return 1
    write(grids, args.out)
    for name, grid in grids.items():
        print("%-12s %3d x %2d" % (name, len(grid[0]), len(grid)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
