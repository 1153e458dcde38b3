"""Tests of tools/can_finish.py: a game map can be finished, a wall too high stops the hero
where it stands (and says there), a ledge only exact jumps reach is told apart, and a file that
is no map is refused with its line and column.

    python3 -m unittest tools/test_can_finish.py      (from the project root)
"""
import io
import os
import sys
import tempfile
import unittest
from contextlib import redirect_stderr, redirect_stdout

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import can_finish  # noqa: E402
import make_maps  # noqa: E402


def small_map(wall_rows):
    """40 x 15 cells: the hero at column 1, a wall of wall_rows cells at column 20 (standing on
    the floor), the exit at column 35."""
    rows = []
    for r in range(15):
        row = []
        for c in range(40):
            code = 0
            if r >= 13:
                code = 6
            elif r == 12 and c == 1:
                code = 1
            elif c == 20 and r >= 13 - wall_rows:
                code = 6
            elif c == 35 and r in (11, 12):
                code = 19
            row.append(code)
        rows.append(row)
    return make_maps.render(rows)


class CanFinish(unittest.TestCase):
    def check(self, content):
        with tempfile.NamedTemporaryFile("w", suffix=".map", delete=False) as f:
            f.write(content)
        self.addCleanup(os.remove, f.name)
        out, err = io.StringIO(), io.StringIO()
        with redirect_stdout(out), redirect_stderr(err):
            status = can_finish.main([f.name])
        return status, out.getvalue() + err.getvalue(), f.name

    def test_a_game_map_can_be_finished(self):
        out = io.StringIO()
        with redirect_stdout(out):
            status = can_finish.main([os.path.join(make_maps.OUT_DIR, "cave1.map")])
        self.assertEqual(status, 0)
        self.assertIn("yes, an exit is reached", out.getvalue())
        self.assertIn("also by a weaker hero", out.getvalue())

    def test_the_height_the_hero_can_climb(self):
        # A step of 3 cells is climbed by every hero, 4 by the exact jump alone (66 px of rise
        # against 64 px: the weaker hero rises 50), 5 by none.
        status, said, _ = self.check(small_map(3))
        self.assertEqual(status, 0, said)
        self.assertIn("also by a weaker hero", said)
        status, said, _ = self.check(small_map(4))
        self.assertEqual(status, 0, said)
        self.assertIn("only with exact jumps", said)
        status, said, _ = self.check(small_map(5))
        self.assertEqual(status, 1, said)
        self.assertIn("no, the hero cannot reach an exit", said)
        self.assertIn("Rightmost ground stood on: column 19, row 12", said)
        self.assertIn("The goal: column 35, row 11", said)

    def test_a_file_that_is_no_map_is_refused(self):
        status, said, path = self.check("01 02 \n02 0x \n")
        self.assertEqual(status, 2)
        self.assertIn(path + ":2:4:", said)
        status, said, path = self.check("02 02 \n02 02 \n")
        self.assertEqual(status, 2)
        self.assertIn("no hero", said)

    def test_a_map_with_more_than_one_hero_is_refused(self):
        # The map is one any hero finishes: only the second start makes it no map of the game.
        one = small_map(3).split("\n")
        for where in [(12, 5), (0, 0), (14, 39)]:
            with self.subTest(second_hero=where):
                rows = one[:]
                r, c = where
                rows[r] = rows[r][:3 * c] + "01" + rows[r][3 * c + 2:]
                status, said, path = self.check("\n".join(rows))
                self.assertEqual(status, 2, said)
                self.assertIn(path + ": 2 heroes; the search starts from the one hero", said)
                self.assertNotIn("yes", said)


if __name__ == "__main__":
    unittest.main()
