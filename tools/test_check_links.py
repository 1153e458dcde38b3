"""Tests of tools/check_links.py: the README's and the docs' relative links and anchors all
resolve, and the checker tells each kind of broken link from a good one.

    python3 -m unittest tools/test_check_links.py      (from the project root)
"""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_links  # noqa: E402

# A small tree: the page under test links into it.
OTHER = """# Other page

## Keys and gamepads

## Keys and gamepads

## `--map` and a map's name: Tiled's "Play"

```sh
# A shell comment, no heading
```
"""

# (link as written on the page, what the checker must say: None for a good link)
CASES = [
    ("[other](other.md)", None),
    ("[folder](pictures)", None),
    ("![picture](pictures/a.png)", None),
    ("[heading](other.md#keys-and-gamepads)", None),
    ("[second of two same headings](other.md#keys-and-gamepads-1)", None),
    ("[punctuation dropped](other.md#--map-and-a-maps-name-tileds-play)", None),
    ("[own heading](#the-page)", None),
    ("[site](https://example.org/none.md#nothing)", None),
    ("`[in code](missing.md)`", None),
    ("[missing file](missing.md)", "no such file"),
    ("![missing picture](pictures/b.png)", "no such file"),
    ("[missing heading](other.md#keys)", "no heading makes #keys"),
    ("[third of two same headings](other.md#keys-and-gamepads-2)", "no heading makes"),
    ("[a comment in a code block](other.md#a-shell-comment-no-heading)", "no heading makes"),
    ("[own missing heading](#nowhere)", "no heading makes #nowhere"),
    ("[anchor into a picture](pictures/a.png#top)", "not Markdown"),
    ("[text over\na line's end](other.md)", None),
    ("[text over\na line's end](missing.md)", "no such file"),
]


class CheckLinks(unittest.TestCase):
    def test_the_projects_readme_and_docs_have_no_broken_link(self):
        files = check_links.default_files()
        self.assertIn(os.path.join(check_links.ROOT, "README.md"), files)
        self.assertGreater(len(files), 2)
        for path in files:
            with self.subTest(path=os.path.relpath(path, check_links.ROOT)):
                self.assertEqual(check_links.broken_links(path), [])

    def test_each_kind_of_link_is_told_good_or_broken(self):
        with tempfile.TemporaryDirectory() as folder:
            os.mkdir(os.path.join(folder, "pictures"))
            open(os.path.join(folder, "pictures", "a.png"), "wb").close()
            with open(os.path.join(folder, "other.md"), "w") as f:
                f.write(OTHER)
            page = os.path.join(folder, "page.md")
            with open(page, "w") as f:
                f.write("# The page\n\n" + "\n".join(f"text {link} text" for link, _ in CASES)
                        + "\n\n```\n[in a code block](missing.md)\n```\n")
            found = {line: why for line, _, why in check_links.broken_links(page)}
            line = 3                        # after the heading and a blank line
            for link, expected in CASES:
                with self.subTest(link=link):
                    why = found.get(line)
                    if expected is None:
                        self.assertIsNone(why)
                    else:
                        self.assertIsNotNone(why)
                        self.assertIn(expected, why)
                line += 1 + link.count("\n")
            self.assertEqual(len(found), sum(1 for _, e in CASES if e))


if __name__ == "__main__":
    unittest.main()
