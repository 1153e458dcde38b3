#!/usr/bin/python3
"""Checks the relative links of Markdown files: every [text](target) and ![picture](target)
must name a file or folder that exists, and every #anchor a heading of the file it points into,
as the code host makes anchors of headings ("Make your own maps" -> #make-your-own-maps).
Links to other sites (http:, https:, mailto:) are not followed. Code (fenced blocks and `spans`)
is not read for links.

    /usr/bin/python3 tools/check_links.py [FILE.md...]   (default: README.md, docs/*.md, tools/README.md)

Prints one line per broken link, "FILE:LINE: target: why", and exits 1 when there is one.
"""

import glob
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

LINK = re.compile(r"!?\[(?:[^\]\\]|\\.)*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
HEADING = re.compile(r"^ {0,3}(#{1,6})\s+(.*?)\s*#*\s*$")
EXTERNAL = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.-]*:")


def prose(text):
    """The text with the lines of fenced code blocks blanked, so that line numbers stay."""
    fence = None
    out = []
    for line in text.splitlines():
        stripped = line.lstrip()
        if fence:
            if stripped.startswith(fence):
                fence = None
            out.append("")
        elif stripped.startswith("```") or stripped.startswith("~~~"):
            fence = stripped[:3]
            out.append("")
        else:
            out.append(line)
    return "\n".join(out)


def slug(heading):
    """The anchor the code host gives a heading: lower case, punctuation dropped, spaces to -."""
    text = re.sub(r"`([^`]*)`", r"\1", heading)
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", text)   # a link in a heading: its text
    text = re.sub(r"<[^>]+>", "", text)
    text = text.strip().lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(path):
    """Every anchor of a Markdown file, duplicates numbered as the code host numbers them."""
    seen = {}
    out = set()
    with open(path, encoding="utf-8") as f:
        text = f.read()
    for line in prose(text).splitlines():
        m = HEADING.match(line)
        if not m:
            continue
        base = slug(m.group(2))
        n = seen.get(base, 0)
        seen[base] = n + 1
        out.add(base if n == 0 else f"{base}-{n}")
    # Explicit anchors: <a name="x"> or <a id="x">.
    out.update(re.findall(r"<a\s+(?:name|id)=\"([^\"]+)\"", text))
    return out


def broken_links(path):
    """(line, target, why) for every relative link of the file that does not resolve."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    folder = os.path.dirname(os.path.abspath(path))
    out = []
    # Code spans are blanked to the same length; a link's text may run over a line's end.
    body = re.sub(r"`[^`\n]*`", lambda m: "`" * len(m.group(0)), prose(text))
    for m in LINK.finditer(body):
        number = body.count("\n", 0, m.start()) + 1
        target = m.group(1)
        if EXTERNAL.match(target):
            continue
        name, _, anchor = target.partition("#")
        where = os.path.normpath(os.path.join(folder, name)) if name else os.path.abspath(path)
        if not os.path.exists(where):
            out.append((number, target, "no such file"))
            continue
        if anchor:
            if not where.endswith(".md") or os.path.isdir(where):
                out.append((number, target, "an anchor into a file that is not Markdown"))
            elif anchor not in anchors(where):
                out.append((number, target, f"no heading makes #{anchor}"))
    return out


def default_files():
    files = [os.path.join(ROOT, "README.md"), os.path.join(ROOT, "tools", "README.md")]
    return files + sorted(glob.glob(os.path.join(ROOT, "docs", "**", "*.md"), recursive=True))


def main(argv):
    files = argv or default_files()
    bad = 0
    for path in files:
        for number, target, why in broken_links(path):
            print(f"{os.path.relpath(path)}:{number}: {target}: {why}")
            bad += 1
    if bad:
        print(f"check_links: {bad} broken link(s) in {len(files)} file(s)")
        return 1
    print(f"check_links: every relative link of {len(files)} file(s) resolves")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
