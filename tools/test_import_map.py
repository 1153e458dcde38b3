"""Tests of tools/import_map.py: every map of res/maps comes back as its committed source byte
for byte; one edited cell changes one character; codes outside the area's legend and damaged
files are refused with the line and column, and nothing is written.

    python3 -m unittest tools/test_import_map.py      (from the project root)
"""
import io
import os
import shutil
import sys
import tempfile
import unittest
from contextlib import redirect_stderr, redirect_stdout

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import import_map  # noqa: E402
import make_maps  # noqa: E402

RES = os.path.join(make_maps.ROOT, "res", "maps")
SOURCES = make_maps.SRC_DIR


class ImportMap(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="rondivale-import-test-")
        self.sources = os.path.join(self.work, "sources")
        self.out = os.path.join(self.work, "out")
        shutil.copytree(SOURCES, self.sources)
        os.makedirs(self.out)
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)
        self.addCleanup(setattr, make_maps, "SRC_DIR", SOURCES)

    def run_import(self, path, *extra):
        err = io.StringIO()
        with redirect_stdout(io.StringIO()), redirect_stderr(err):
            status = import_map.main([path, "--sources", self.sources, "--out", self.out] + list(extra))
        return status, err.getvalue()

    def read(self, path):
        with open(path, "rb") as f:
            return f.read()

    def test_every_map_gives_back_its_committed_source(self):
        for name, _ in make_maps.MAPS:
            grid = import_map.read_map(os.path.join(RES, name + ".map"))
            old = make_maps.read_source(name)
            self.assertEqual(import_map.source_lines(name, grid, old), old, name)
            # Without the old source the cave rock stays hollow, and still makes the same map.
            fresh = import_map.source_lines(name, grid, None)
            area = dict(make_maps.MAPS)[name]
            again = make_maps.to_codes(name, area, fresh)
            self.assertEqual(make_maps.hollow(again) if area == "cave" else again, grid, name)

    def test_one_edited_cell_changes_one_character_and_the_map_is_written_again(self):
        edited = os.path.join(self.work, "cave3.map")
        text = self.read(os.path.join(RES, "cave3.map")).decode().split("\n")
        # Stone becomes dark stone in the floor under the hero's start.
        grid = import_map.read_map(os.path.join(RES, "cave3.map"))
        hc, hr = make_maps.find_one(grid, make_maps.HERO)
        self.assertEqual(grid[hr + 1][hc], 6)
        line = text[hr + 1]
        text[hr + 1] = line[:3 * hc] + "12" + line[3 * hc + 2:]
        with open(edited, "w") as f:
            f.write("\n".join(text))
        status, said = self.run_import(edited, "--no-route")
        self.assertEqual(status, 0, said)
        before = make_maps.read_source("cave3")
        after = self.read(os.path.join(self.sources, "cave3.txt")).decode().split("\n")[:-1]
        changed = [(r, c) for r in range(len(before)) for c in range(len(before[r]))
                   if before[r][c] != after[r][c]]
        self.assertEqual(changed, [(hr + 1, hc)])
        self.assertEqual(after[hr + 1][hc], "K")
        self.assertEqual(self.read(os.path.join(self.out, "cave3.map")), self.read(edited))

    def test_refusals_name_the_line_and_column_and_write_nothing(self):
        cave = self.read(os.path.join(RES, "cave2.map")).decode().split("\n")
        cactus = cave[:]
        cactus[1] = "28 " + cactus[1][3:]  # a cactus has no character in the caves
        ragged = cave[:]
        ragged[2] = ragged[2][:-3]
        cases = [
            ("cactus", "\n".join(cactus), ":2:1: code 28 has no character in the cave legend"),
            ("ragged", "\n".join(ragged), ":3:1: %d cells, the first row has %d"
             % (len(cave[0]) // 3 - 1, len(cave[0]) // 3)),
            ("letter", "01 0x \n", ":1:4: '0x ' is not a cell"),
        ]
        for label, content, message in cases:
            path = os.path.join(self.work, "cave2-%s.map" % label)
            with open(path, "w") as f:
                f.write(content)
            status, said = self.run_import(path, "--name", "cave2", "--no-route")
            self.assertEqual(status, 1, label)
            self.assertIn(path + message, said, label)
            self.assertIn("nothing written", said)
            self.assertEqual(self.read(os.path.join(self.sources, "cave2.txt")),
                             self.read(os.path.join(SOURCES, "cave2.txt")))
            self.assertEqual(os.listdir(self.out), [])

    def test_a_map_that_fails_the_checks_is_not_taken(self):
        # Two heroes: make_maps.py's shape check refuses it.
        text = self.read(os.path.join(RES, "desert1.map")).decode().split("\n")
        text[0] = "01 " + text[0][3:]
        path = os.path.join(self.work, "desert1.map")
        with open(path, "w") as f:
            f.write("\n".join(text))
        status, said = self.run_import(path, "--no-route")
        self.assertEqual(status, 1)
        self.assertIn("desert1", said)
        self.assertIn("does not pass make_maps.py's checks", said)
        self.assertEqual(self.read(os.path.join(self.sources, "desert1.txt")),
                         self.read(os.path.join(SOURCES, "desert1.txt")))

    def test_a_map_that_cannot_be_finished_is_not_taken_unless_the_route_is_skipped(self):
        # A wall of stone from the top to the bottom of cave1: every other check passes.
        text = self.read(os.path.join(RES, "cave1.map")).decode().split("\n")
        column = len(text[0]) // 6
        text = [line[:3 * column] + "06" + line[3 * column + 2:] if line else line for line in text]
        path = os.path.join(self.work, "cave1.map")
        with open(path, "w") as f:
            f.write("\n".join(text))
        status, said = self.run_import(path)
        self.assertEqual(status, 1, said)
        self.assertIn("cave1: the hero cannot reach the exit", said)
        self.assertIn("nothing written", said)
        self.assertEqual(self.read(os.path.join(self.sources, "cave1.txt")),
                         self.read(os.path.join(SOURCES, "cave1.txt")))
        self.assertEqual(os.listdir(self.out), [])
        status, said = self.run_import(path, "--no-route")
        self.assertEqual(status, 0, said)
        self.assertEqual(self.read(os.path.join(self.out, "cave1.map")), self.read(path))

    def test_a_name_that_is_no_map_is_refused(self):
        path = os.path.join(self.work, "mine.map")
        shutil.copy(os.path.join(RES, "cave1.map"), path)
        status, said = self.run_import(path)
        self.assertEqual(status, 2)
        self.assertIn("mine is none of the game's maps", said)


if __name__ == "__main__":
    unittest.main()
