#!/usr/bin/env python3
"""Tests of the map generator and of the committed maps.

Run: python3 -m unittest discover -s tools -p test_maps.py
(or python3 tools/test_maps.py, or python3 -m unittest test_maps in tools/).
"""

import os
import sys
import tempfile
import unittest
from unittest import mock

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


def small_rows(*patches):
    """The source of a 60 x 15 map: a wall on the left, a floor two cells
    thick, the hero at the left and a cave entrance at the right, with (row,
    column, text) patches written over it."""
    rows = ["S" + "." * 59 for _ in range(13)] + ["S" * 60] * 2
    patches = ((12, 1, "@"), (11, 56, "e")) + patches
    for r, c, text in patches:
        rows[r] = rows[r][:c] + text + rows[r][c + len(text):]
    return rows


def small_map(*patches, area="cave"):
    return mm.to_codes("test", area, small_rows(*patches))


class Checks(unittest.TestCase):
    """The checks of the generator catch the faults they are for."""

    def problems(self, grid):
        found = mm.check_shape("test", grid)
        if not found:
            found = mm.check_placement("test", grid)
        if not found:
            found = mm.check_route("test", grid)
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

    def test_an_obstacle_is_judged_where_walking_and_where_jumping_off_lands(self):
        # A ledge three cells high ending at column 11; a stalagmite on the floor below it. A
        # hero walking off with the arrow held comes down on columns 13 to 15, one jumping off
        # on 17 and 18; between and beyond them the edge is safe.
        ledge = [(10, 1, "S" * 11), (11, 1, "S" * 11), (12, 0, "S" * 12), (9, 1, "@")]
        walking = "column 11, row 9: walking off the edge right lands on an obstacle"
        jumping = "column 11, row 9: jumping off the edge right lands on an obstacle"
        for column, expected in [(15, walking), (16, ""), (17, jumping), (18, jumping),
                                 (19, "")]:
            with self.subTest(column=column):
                found = self.problems(small_map(*(ledge + [(12, column, "^")])))
                if expected:
                    self.assertIn(expected, found)
                else:
                    self.assertEqual(found, "")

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
        self.assertIn("throws the hero to death", self.problems(bare))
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


def hole_rows(column):
    """A tunnel too low to jump in, from the hero at x 16 to a wall at
    column 54, over a hall with the exit; the only way down is a hole one
    cell wide in the tunnel's floor at the given column, which the hero
    drops through only when he stops right over it."""
    rows = small_rows((4, 0, "S" * 55), (5, 1, "@"), (5, 54, "S"),
                      (6, 0, "S" * 55), (6, column, "."), (12, 1, "."))
    return rows


class Measures(unittest.TestCase):
    """The measuring searches: fastest route, key-holding players, limits."""

    def setUp(self):
        # The rules themselves, without the committed maps' exemptions.
        patcher = mock.patch.object(mm, "NOT_YET", set())
        patcher.start()
        self.addCleanup(patcher.stop)

    def crossings(self, grid, holds=(1, 4, 8, 16)):
        found = mm.run_measurer("default", "test", grid, holds)["holds"]
        return [found[k] for k in holds]

    def test_fastest_route_on_flat_ground(self):
        # From x 16 at 4 px a frame, the hero first touches the entrance at
        # x 896 when his left edge is at 884: (884 - 16) / 4 frames.
        self.assertEqual(self.crossings(small_map(), (1,)), [217])

    def test_a_gap_too_wide_stops_every_player(self):
        pit = ((13, 20, "." * 6), (14, 20, "." * 6))
        self.assertEqual(self.crossings(small_map(*pit)), [None] * 4)

    def test_stopping_over_a_hole_needs_fine_timing(self):
        # A player who holds keys K frames stops every 4K px from x 16 (the
        # walls at x 0 and 864 keep that rhythm): a hole at x 192 is met
        # holding 4 frames only, one at x 240 holding 4 or 8, one at x 208
        # by all of them.
        # The fastest drop starts before the hero is right over the hole:
        # the game pushes a falling hero down past the corner of the tunnel's
        # floor.
        table = [(12, [220, 220, None, None]),
                 (15, [220, 220, 225, None]),
                 (13, [220, 220, 225, 233])]
        for column, expected in table:
            with self.subTest(column=column):
                grid = mm.to_codes("test", "cave", hole_rows(column))
                self.assertEqual(self.crossings(grid), expected)

    def test_cracking_ice_bridge_is_crossed_before_it_drops(self):
        # Cracking ice holds eight frames (tests/tools/MeasurerTest.cpp
        # checks that against the game): three cells of it over a pit are
        # walked across before they fall, by every player.
        bridge = small_map((13, 20, "=" * 3), (14, 20, "." * 3),
                           area="mountain")
        self.assertEqual(self.crossings(bridge, (1, 16)), [217] * 2)

    def test_a_person_s_timing_asks_for_a_window(self):
        # The hole at column 12 of the low tunnel is met only by stopping on
        # the exact frame (lateness 0); a hole two cells wide leaves a
        # window. A pit too wide to jump is crossed only over a post one
        # cell wide in it: over one a cell high the player's every action
        # has a window of two frames, over one four cells high of three. A
        # late change followed from one frame too early finds one frame
        # more in each.
        def lateness(rows):
            grid = mm.to_codes("test", "cave", rows)
            return mm.measure("test", grid, holds=())["lateness"]

        def pit_with_post(width, column, top):
            return small_rows((13, 20, "." * width), (14, 20, "." * width),
                              *((r, column, "S") for r in range(top, 15)))
        wide = hole_rows(12)
        wide[6] = wide[6][:13] + "." + wide[6][14:]
        table = [("a hole one cell wide", hole_rows(12), 0),
                 ("a hole two cells wide", wide, 3),
                 ("a post a cell high in a pit 8 cells wide",
                  pit_with_post(8, 25, 12), 1),
                 ("a post 4 cells high in a pit 6 cells wide",
                  pit_with_post(6, 23, 9), 2)]
        for label, rows, expected in table:
            with self.subTest(label):
                self.assertEqual(lateness(rows), expected)
        self.assertIn("cannot cross it (not even on the exact frame)",
                      "\n".join(mm.check_timing("cave1", {"lateness": None})))
        self.assertIn("up to 1 frames late", "\n".join(
            mm.check_timing("cave6", {"lateness": 0})))
        self.assertEqual(mm.check_timing("cave6", {"lateness": 1}), [])
        self.assertIn("largest lateness is 1", "\n".join(
            mm.check_timing("cave5", {"lateness": 1})))

    def test_moving_things_are_counted(self):
        grid = small_map((0, 40, "S"), (1, 40, "b"), (12, 10, "S"),
                         (12, 20, "s"), (12, 30, "S"), (12, 45, "^"))
        result = mm.measure("test", grid, holds=(), timing=False)
        self.assertEqual(result["moving"], 2, "the bat and the spider")
        self.assertEqual(result["screens"], 3.0)

    def test_limits_refuse_a_map_that_breaks_them(self):
        flat = mm.measure("test", small_map())
        self.assertEqual(mm.check_limits("village", flat), [])
        found = "\n".join(mm.check_limits("cave3", flat))
        self.assertIn("fastest route 217 frames, 750 to 1500 needed", found)
        self.assertIn("holding keys 16 frames crosses it", found)
        self.assertNotIn("holding keys 8 frames", found)
        self.assertIn("holding keys 8 frames crosses it",
                      "\n".join(mm.check_limits("cave6", flat)))
        # cave2 comes before the maps that must ask for timing.
        self.assertNotIn("16 frames",
                         "\n".join(mm.check_limits("cave2", flat)))
        good = {"fastest": 900, "holds": {4: 950, 8: None, 16: None},
                "moving": 5, "screens": 5.0}
        for name in ("cave1", "cave3", "cave6", "mountain5"):
            self.assertEqual(mm.check_limits(name, good), [], name)
        unfair = dict(good, holds={4: None, 8: None, 16: None})
        self.assertIn("holding keys 4 frames cannot cross it",
                      "\n".join(mm.check_limits("cave3", unfair)))
        slow = dict(good, fastest=1501)
        self.assertIn("fastest route 1501 frames",
                      "\n".join(mm.check_limits("cave3", slow)))

    def test_moving_average_over_the_later_maps(self):
        def maps(moving):
            return {name: {"moving": moving, "screens": 5.0}
                    for name in mm.LIMITED_MAPS}
        self.assertEqual(mm.check_moving(maps(5)), [])
        self.assertIn("0.80 moving enemies", "\n".join(
            mm.check_moving(maps(4))))
        # Maps 1 and 2 do not count.
        few = maps(5)
        few["cave1"]["moving"] = few["cave2"]["moving"] = 0
        self.assertEqual(mm.check_moving(few), [])

    def test_areas_grow_longer_and_end_hardest(self):
        def game(**changes):
            results = {}
            for i, name in enumerate(mm.LIMITED_MAPS):
                last = name in mm.AREA_LAST_MAPS
                results[name] = {"fastest": 800 + 20 * i, "holds": {
                    4: 900, 8: None if last else 950, 16: None}}
            for name, change in changes.items():
                results[name] = dict(results[name], **change)
            return "\n".join(mm.check_progression(results))
        self.assertEqual(game(), "")
        table = [
            ("a map shorter than the one before it",
             {"cave4": {"fastest": 900}}, "cave5: fastest route 880 frames, "
             "not longer than cave4's 900"),
            ("a map harder than the last of its area",
             {"desert2": {"holds": {4: None, 8: None, 16: None}}},
             "desert2: fails holding keys 4 frames, harder than desert5"),
            ("the last map no harder than the others",
             {"mountain5": {"holds": {4: 900, 8: 950, 16: 960}}},
             "harder than mountain5"),
            ("an area starting as hard as the last ended",
             {"mountain1": {"holds": {4: 900, 8: None, 16: None}}},
             "mountain1: a player holding keys 8 frames cannot cross it; the "
             "area must start easier than desert5 ended"),
        ]
        for label, changes, expected in table:
            with self.subTest(label):
                self.assertIn(expected, game(**changes))

    def test_first_meetings_cost_little(self):
        def first(*patches, area="cave"):
            return "\n".join(mm.check_first_meetings(
                {"cave1": small_map(*patches, area=area)}))
        pen = ((12, 10, "S"), (12, 20, "s"), (12, 30, "S"))
        self.assertEqual(first(*pen), "")
        self.assertIn("first walker of code 22", first(
            *(pen + ((9, 10, "S" * 21),))))
        self.assertIn("first walker of code 22", first(
            (12, 16, "S"), (12, 18, "s"), (12, 21, "S")))
        shallow = ((13, 20, "==="), (6, 30, "==="), (7, 30, "..."))
        self.assertEqual(first(*shallow, area="mountain"), "")
        deep = ((13, 20, "==="), (14, 20, "..."), (13, 30, "==="))
        self.assertIn("first cracking ice (column 20)",
                      first(*deep, area="mountain"))
        high = ((6, 20, "==="), (13, 30, "==="))
        self.assertIn("first cracking ice (column 20)",
                      first(*high, area="mountain"))
        # Only the first of a kind: a later one may ask more.
        self.assertEqual("\n".join(mm.check_first_meetings({
            "cave1": small_map(*pen),
            "cave2": small_map(*(pen + ((9, 10, "S" * 21),)))})), "")

    def test_build_refuses_a_map_breaking_the_limits(self):
        with tempfile.TemporaryDirectory() as tmp:
            with open(os.path.join(tmp, "cave3.txt"), "w") as f:
                f.write("\n".join(small_rows()) + "\n")
            with mock.patch.object(mm, "SRC_DIR", tmp):
                with mock.patch.object(mm, "LIMITS_ENFORCED", False):
                    self.assertIn("cave3", mm.build(["cave3"]))
                self.assertIn("cave3", mm.build(["cave3"], route=False))
                with self.assertRaisesRegex(mm.MapError,
                                            "cave3: fastest route 217"):
                    mm.build(["cave3"])


if __name__ == "__main__":
    unittest.main()
