#!/usr/bin/env python3
"""Tests of the map generator and of the committed maps.

Run: python3 -m unittest discover -s tools -p test_maps.py
(or python3 tools/test_maps.py, or python3 -m unittest test_maps in tools/).
"""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_maps as mm  # noqa: E402

ROOT = mm.ROOT
RES = os.path.join(ROOT, "res", "maps")


def read_committed(name):
    with open(os.path.join(RES, name + ".map"), "rb") as f:
        return f.read().decode("ascii")


def engine_read(text):
    """Reads a map file the way the game does: columns from the length of
    the first line, rows from the number of lines, codes as a stream."""
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    cols = len(lines[0]) // 3
    numbers = [int(t) for t in text.split()]
    return [numbers[r * cols:(r + 1) * cols] for r in range(len(lines))]


class BuiltMaps(unittest.TestCase):
    """Builds every map once, with all checks, into a temporary folder."""

    @classmethod
    def setUpClass(cls):
        cls.grids = mm.build()
        cls.tmp = tempfile.TemporaryDirectory()
        mm.write(cls.grids, cls.tmp.name)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_committed_maps_are_the_generated_ones(self):
        self.assertEqual(sorted(os.listdir(self.tmp.name)),
                         sorted(n + ".map" for n, _ in mm.MAPS))
        for name, _ in mm.MAPS:
            with open(os.path.join(self.tmp.name, name + ".map"), "rb") as f:
                fresh = f.read().decode("ascii")
            self.assertEqual(fresh, read_committed(name),
                             "%s.map differs from its source" % name)

    def test_canonical_form_reads_back_exactly(self):
        for name, _ in mm.MAPS:
            text = read_committed(name)
            grid = self.grids[name]
            lines = text.split("\n")
            self.assertEqual(lines[-1], "", name)
            for line in lines[:-1]:
                self.assertEqual(len(line), 3 * len(grid[0]), name)
                for i in range(0, len(line), 3):
                    field = line[i:i + 3]
                    self.assertRegex(field, r"^\d\d $", name)
            self.assertEqual(engine_read(text), grid, name)

    def test_sizes_heroes_and_exits(self):
        for name, _ in mm.MAPS:
            grid = self.grids[name]
            rows, cols = len(grid), len(grid[0])
            self.assertGreaterEqual(cols, 60, name)
            self.assertGreaterEqual(rows, 15, name)
            self.assertEqual(len(mm.cells_of(grid, {mm.HERO})), 1, name)
            exits = mm.cells_of(grid, set(mm.EXITS))
            if name == mm.LAST_MAP:
                self.assertEqual(exits, [], name)
            else:
                self.assertEqual(len(mm.exit_groups(grid)), 1, name)
                hero_col = mm.find_one(grid, mm.HERO)[0]
                self.assertGreater(min(c for c, _ in exits), hero_col + 40,
                                   name)

    def test_every_code_is_used(self):
        used = set()
        for grid in self.grids.values():
            used.update(code for row in grid for code in row)
        self.assertEqual(set(range(1, 46)) - used, set())

    def test_scripted_places(self):
        village = self.grids["village"]
        self.assertGreater(16 * len(village[0]), 1100)
        self.assertTrue(all(16 * c > 1150
                            for c, _ in mm.cells_of(village, set(mm.EXITS))))
        cave1 = self.grids["cave1"]
        hero = mm.find_one(cave1, mm.HERO)
        for code in mm.VILLAGERS:
            (c, r), = mm.cells_of(cave1, {code})
            self.assertLess(abs(c - hero[0]), 20)
        cave2 = self.grids["cave2"]
        hero_y = 16 * mm.find_one(cave2, mm.HERO)[1]
        exit_y = 16 * max(r for _, r in mm.cells_of(cave2, set(mm.EXITS)))
        self.assertGreater(exit_y - hero_y, 300)

    def test_boss_ledge(self):
        grid = self.grids[mm.LAST_MAP]
        (bc, br), = mm.cells_of(grid, {mm.BOSS})
        floor = br + 3
        self.assertTrue(72 <= bc <= 78)
        hero = mm.find_one(grid, mm.HERO)
        self.assertEqual(hero[1], floor - 1, "hero and boss share a floor")
        world = mm.World(grid)
        for c in range(mm.BOSS_PLEA_X // 16, 80):
            self.assertTrue(world.solid_cell(c, floor), c)
        # Nothing stands in the push; only the invisible wall on the ledge's edge, which the
        # falling boss goes through and the hero does not.
        for c in range(bc, 82):
            for r in range(floor):
                allowed = (0, mm.BOSS, mm.INVISIBLE_WALL) if c == 80 else (0, mm.BOSS)
                self.assertIn(grid[r][c], allowed, (c, r))
        self.assertEqual(grid[floor - 1][80], mm.INVISIBLE_WALL, "a walking hero stays on the ledge")
        for c in range(80, 82):
            for r in range(floor, len(grid)):
                self.assertFalse(world.solid_cell(c, r), (c, r))


def small_map(*patches, area="cave"):
    """A 60 x 15 map: a wall on the left, a floor two cells thick, the hero
    at the left and a cave entrance at the right, with (row, column, text)
    patches written over it."""
    rows = ["S" + "." * 59 for _ in range(13)] + ["S" * 60] * 2
    patches = ((12, 1, "@"), (11, 56, "e")) + patches
    for r, c, text in patches:
        rows[r] = rows[r][:c] + text + rows[r][c + len(text):]
    return mm.to_codes("test", area, rows)


class Checks(unittest.TestCase):
    """The checks of the generator catch the faults they are for."""

    def problems(self, grid):
        found = mm.check_shape("test", grid)
        if not found:
            found = mm.check_placement("test", grid)
        if not found:
            found, cells = mm.check_route("test", grid)
            if not found:
                found = mm.check_edges("test", grid, cells)
        return "\n".join(found)

    def test_good_small_map_passes(self):
        self.assertEqual(self.problems(small_map()), "")
        self.assertEqual(self.problems(small_map(
            (12, 10, "S"), (12, 20, "s"), (12, 30, "S"),
            (0, 40, "S"), (1, 40, "b"), (12, 45, "^"))), "")

    def test_faults_are_reported(self):
        wall = tuple((r, 30, "S") for r in range(8, 13))
        ledge = ((10, 1, "S" * 11), (11, 1, "S" * 11), (12, 0, "S" * 12),
                 (9, 1, "@"))
        table = [
            ("two heroes", [(12, 10, "@")], "2 hero cells"),
            ("no exit", [(11, 56, ".")], "0 exit areas"),
            ("spider without walls", [(12, 20, "s")],
             "not between two walls"),
            ("spider over a gap",
             [(12, 10, "S"), (12, 20, "s"), (12, 30, "S"), (13, 24, ".."),
              (14, 24, "..")], "walks over a gap"),
            ("bat without ceiling", [(5, 20, "b")],
             "not hanging under a ceiling"),
            ("stalagmite in the air", [(5, 20, "^")],
             "not standing on a floor"),
            ("wall five cells high", list(wall), "cannot reach the exit"),
            ("pit six cells wide", [(13, 20, "." * 6), (14, 20, "." * 6)],
             "cannot reach the exit"),
            ("stalagmite where a walk off a ledge lands",
             list(ledge) + [(12, 13, "^")], "lands on an obstacle"),
        ]
        for label, patches, expected in table:
            with self.subTest(label):
                self.assertIn(expected, self.problems(small_map(*patches)))

    def test_icicle_must_hang_high(self):
        high = small_map((0, 20, "S"), (1, 20, "i"), area="mountain")
        self.assertEqual(mm.check_placement("test", high), [])
        low = small_map((7, 20, "S"), (8, 20, "i"), area="mountain")
        self.assertIn("icicle hangs only 4 cells",
                      "\n".join(mm.check_placement("test", low)))

    def test_unknown_character_and_ragged_rows(self):
        with self.assertRaisesRegex(mm.MapError, "unknown character"):
            mm.to_codes("test", "cave", ["S@?"] * 15)
        with self.assertRaisesRegex(mm.MapError, "row 1 has"):
            mm.to_codes("test", "cave", ["SSS", "SS"])

    def test_whirlwind_needs_a_roof(self):
        pocket = ((12, 10, "S"), (11, 13, "w"), (12, 20, "S"))
        bare = small_map(*pocket, area="desert")
        self.assertIn("throws the hero to death",
                      "\n".join(mm.check_placement("test", bare)))
        roof = ((6, 4, "H" * 24), (7, 4, "H" * 24))
        roofed = small_map(*(pocket + roof), area="desert")
        self.assertEqual(mm.check_placement("test", roofed), [])
        self.assertEqual(self.problems(roofed), "")

    def test_boss_rules(self):
        grid = [row[:] for row in mm.build([mm.LAST_MAP], route=False)[
            mm.LAST_MAP]]
        (bc, br), = mm.cells_of(grid, {mm.BOSS})
        self.assertEqual(mm.check_boss(grid), [])
        blocked = [row[:] for row in grid]
        blocked[br + 1][bc + 3] = 12
        self.assertIn("stands in the push", "\n".join(mm.check_boss(blocked)))
        short = [row[:] for row in grid]
        short[br + 3][79] = 0
        self.assertIn("no floor at column 79", "\n".join(mm.check_boss(short)))
        moved = [row[:] for row in grid]
        moved[br][bc], moved[br][70] = 0, mm.BOSS
        self.assertIn("boss column 70", "\n".join(mm.check_boss(moved)))


if __name__ == "__main__":
    unittest.main()
