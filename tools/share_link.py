#!/usr/bin/env python3
"""Links that carry a map, or a map and a run, as the web page makes them
(packaging/web/maps.js): "SITE#name=NAME&map=DATA[&run=DATA]", DATA being the file packed with
raw deflate (zlib's default level and window, what the browser's
CompressionStream("deflate-raw") writes) in base64url.

usage: tools/share_link.py [--site URL] MAP [RUN]   prints the link that plays MAP (or replays
                                                     RUN, e.g. made by rondivale --record)
       tools/share_link.py --lengths [MAP...]       the link's length for each map (default:
                                                     the game's, res/maps/*.map)
"""
import argparse
import base64
import glob
import os
import sys
import urllib.parse
import zlib

SITE = "https://example.org/rondivale/"  # a page's address of a usual length


def packed(data):
    packer = zlib.compressobj(6, zlib.DEFLATED, -15, 8)
    return base64.urlsafe_b64encode(packer.compress(data) + packer.flush()).decode().rstrip("=")


def link(site, name, map_data, run_data=None):
    return (site + "#name=" + urllib.parse.quote(name, safe="") + "&map=" + packed(map_data) +
            ("&run=" + packed(run_data) if run_data is not None else ""))


def read(path):
    with open(path, "rb") as f:
        return f.read()


def lengths(site, maps):
    print(f"{'map':<16} {'cells':>9} {'bytes':>7} {'packed':>7} {'link':>6}")
    for path in maps:
        data = read(path)
        rows = [line for line in data.split(b"\n") if line.strip()]
        cells = f"{len(rows[0]) // 3}x{len(rows)}" if rows else "0x0"
        name = os.path.basename(path)
        text = link(site, name, data)
        print(f"{name:<16} {cells:>9} {len(data):>7} {len(packed(data)):>7} {len(text):>6}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--site", default=SITE, help="the page's address (default %(default)s)")
    parser.add_argument("--lengths", action="store_true", help="the table of links' lengths")
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()
    if args.lengths:
        root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
        maps = args.files or sorted(glob.glob(os.path.join(root, "res", "maps", "*.map")))
        if not maps:
            sys.exit("no maps found")
        lengths(args.site, maps)
        return
    if not 1 <= len(args.files) <= 2:
        parser.error("give a map, or a map and a run")
    print(link(args.site, os.path.basename(args.files[0]), read(args.files[0]),
               read(args.files[1]) if len(args.files) == 2 else None))


if __name__ == "__main__":
    main()
