"""Tests of the map limits of tools/make_maps.py, each at its value and on either side of it:
the fastest route's 750 to 1500 frames, the fair and the timing holds, a person's timing (the
lateness each map's place asks), the moving enemies per screen, and the rise of every area
(each map longer than the one before it).

    python3 -m unittest tools/test_map_limits.py      (from the project root)
"""
import os
import sys
import unittest
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_maps as mm  # noqa: E402


def measures(fastest=900, holds=None):
    return {"fastest": fastest, "holds": dict(holds or {4: 950, 8: None, 16: None}),
            "moving": 5, "screens": 5.0}


class Limits(unittest.TestCase):
    def setUp(self):
        # The rules themselves, without the exemptions the committed maps still need.
        patch = mock.patch.object(mm, "NOT_YET", set())
        patch.start()
        self.addCleanup(patch.stop)

    def test_the_fastest_route_at_and_beside_its_bounds(self):
        for fastest, passes in [(749, False), (750, True), (751, True),
                                (1499, True), (1500, True), (1501, False)]:
            with self.subTest(fastest=fastest):
                found = "\n".join(mm.check_limits("cave3", measures(fastest)))
                if passes:
                    self.assertEqual(found, "")
                else:
                    self.assertIn("fastest route %d frames, 750 to 1500 needed" % fastest, found)

    def test_the_holds_on_either_side_of_where_they_start(self):
        # Crossing holding keys 4 frames is needed everywhere; holding them 16 frames must fail
        # from the third map of the game on; 8 frames must fail on the last map of each area.
        table = [
            ("cave1", {4: None, 8: None, 16: None}, "holding keys 4 frames cannot cross it"),
            ("cave2", {4: 950, 8: 960, 16: 970}, ""),
            ("cave3", {4: 950, 8: 960, 16: 970}, "holding keys 16 frames crosses it (in 970"),
            ("cave3", {4: 950, 8: 960, 16: None}, ""),
            ("cave5", {4: 950, 8: 960, 16: None}, ""),
            ("cave6", {4: 950, 8: 960, 16: None}, "holding keys 8 frames crosses it (in 960"),
            ("cave6", {4: 950, 8: None, 16: None}, ""),
            ("desert1", {4: 950, 8: 960, 16: None}, ""),
            ("desert5", {4: 950, 8: 960, 16: None}, "holding keys 8 frames crosses it"),
            ("mountain4", {4: 950, 8: 960, 16: None}, ""),
            ("mountain5", {4: 950, 8: None, 16: None}, ""),
        ]
        for name, holds, expected in table:
            with self.subTest(name=name, holds=holds):
                found = "\n".join(mm.check_limits(name, measures(holds=holds)))
                if expected:
                    self.assertIn(name + ": ", found)
                    self.assertIn(expected, found)
                else:
                    self.assertEqual(found, "")

    def test_a_person_s_timing_at_and_beside_what_the_map_s_place_asks(self):
        # Every map is crossed with changes up to 2 frames late, the last of an area with 1; a
        # timing search that met its limit answered nothing and crosses no map.
        table = [
            ("cave3", None, "up to 2 frames late cannot cross it (not even on the exact frame)"),
            ("cave3", 0, "the largest lateness is 0: some action must land on one exact frame"),
            ("cave3", 1, "up to 2 frames late cannot cross it (the largest lateness is 1)"),
            ("cave3", 2, ""),
            ("cave3", 3, ""),
            ("cave3", mm.TOO_LARGE, "the timing search met more than 8000000 decisions"),
            ("mountain5", 0, "up to 1 frames late cannot cross it (the largest lateness is 0"),
            ("mountain5", 1, ""),
            ("mountain5", 2, ""),
            ("mountain5", mm.TOO_LARGE, "the timing search met more than 8000000 decisions"),
        ]
        for name, lateness, expected in table:
            with self.subTest(name=name, lateness=lateness):
                holds = {4: 950, 8: None, 16: None}
                found = "\n".join(mm.check_limits(name, dict(measures(holds=holds), lateness=lateness)))
                if expected:
                    self.assertIn(name + ": ", found)
                    self.assertIn(expected, found)
                else:
                    self.assertEqual(found, "")

    def test_moving_enemies_per_screen_at_and_beside_one(self):
        # One screen each on the maps from the third on; the first two do not count.
        counted = mm.LIMITED_MAPS[2:]
        for moving, passes in [(len(counted) - 1, False), (len(counted), True),
                               (len(counted) + 1, True)]:
            with self.subTest(moving=moving):
                results = {name: {"moving": 0, "screens": 1.0} for name in mm.LIMITED_MAPS}
                results["cave1"]["moving"] = results["cave2"]["moving"] = 10
                results[counted[-1]]["moving"] = moving
                found = "\n".join(mm.check_moving(results))
                if passes:
                    self.assertEqual(found, "")
                else:
                    self.assertIn("%.2f moving enemies and hazards per screen, at least 1.00 "
                                  "needed" % (moving / len(counted)), found)

    def test_each_map_of_an_area_is_longer_than_the_one_before(self):
        def game(**fastest):
            results = {}
            for i, name in enumerate(mm.LIMITED_MAPS):
                last = name in mm.AREA_LAST_MAPS
                results[name] = {"fastest": 800 + 20 * i, "holds": {
                    4: 900, 8: None if last else 950, 16: None}}
            for name, frames in fastest.items():
                results[name]["fastest"] = frames
            return "\n".join(mm.check_progression(results))
        self.assertEqual(game(), "")
        # cave3 is 840 frames, cave5 880: cave4 between them, at either, and beside them.
        for cave4, expected in [(839, "cave4: fastest route 839 frames, not longer than cave3's 840"),
                                (840, "cave4: fastest route 840 frames, not longer than cave3's 840"),
                                (841, ""), (879, ""),
                                (880, "cave5: fastest route 880 frames, not longer than cave4's 880"),
                                (881, "cave5: fastest route 880 frames, not longer than cave4's 881")]:
            with self.subTest(cave4=cave4):
                found = game(cave4=cave4)
                if expected:
                    self.assertIn(expected, found)
                else:
                    self.assertEqual(found, "")
        # From one area to the next the length starts again: the first desert may be shorter
        # than the last cave.
        self.assertEqual(game(desert1=801), "")
        self.assertIn("desert2: fastest route 800 frames, not longer than desert1's 800",
                      game(desert1=800, desert2=800))


if __name__ == "__main__":
    unittest.main()
