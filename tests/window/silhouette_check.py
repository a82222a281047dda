#!/usr/bin/env python3
"""Checks that characters standing in a row (`gunarena play --lineup`) each have a silhouette of
their own, so a player tells the kinds apart at a glance.

A character's pixels are the saturated warm ones (its role colour and coloured parts) and the
near-black ones (metal, visors); the floor, its shadows and the sky are neither. Characters are
told apart by the empty columns between them, left to right. Two silhouettes, laid over each other
at the middle of their feet, are alike when their overlap covers more than --max-overlap of their
union; every pair must differ, and each must have at least --min-pixels.

    silhouette_check.py lineup.png --count 6
    silhouette_check.py --self-test

Exit status: 0 passed, 1 failed, 2 unreadable file or bad arguments.
"""
import argparse
import colorsys
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from screenshot_check import PngError, read_png  # noqa: E402


def is_character(r, g, b):
    h, s, v = colorsys.rgb_to_hsv(r / 255.0, g / 255.0, b / 255.0)
    warm = h < 0.2 or h > 0.9
    return (s > 0.35 and v > 0.2 and warm) or v < 0.25


def masks(width, height, pixel):
    """Silhouettes left to right, each a set of (x, y) relative to the middle of its bottom row."""
    columns = [[] for _ in range(width)]
    for y in range(height):
        for x in range(width):
            if is_character(*pixel(x, y)):
                columns[x].append(y)
    runs, start, gap = [], None, 0
    for x in range(width + 1):
        filled = x < width and len(columns[x]) >= 2
        if filled:
            if start is None:
                start = x
            gap = 0
        elif start is not None:
            gap += 1
            if gap >= 4 or x == width:
                runs.append((start, x - gap + 1))
                start, gap = None, 0
    out = []
    for x0, x1 in runs:
        points = [(x, y) for x in range(x0, x1) for y in columns[x]]
        bottom = max(y for _, y in points)
        middle = (x0 + x1 - 1) // 2
        out.append({(x - middle, bottom - y) for x, y in points})
    return out


def overlap(a, b):
    return len(a & b) / max(1, len(a | b))


def judge(silhouettes, count, max_overlap, min_pixels):
    problems = []
    if len(silhouettes) != count:
        problems.append("found %d characters, expected %d" % (len(silhouettes), count))
        return problems
    for i, s in enumerate(silhouettes):
        if len(s) < min_pixels:
            problems.append("character %d has %d pixels, fewer than %d" % (i + 1, len(s), min_pixels))
    for i in range(count):
        for j in range(i + 1, count):
            o = overlap(silhouettes[i], silhouettes[j])
            print("characters %d and %d overlap %.2f" % (i + 1, j + 1, o))
            if o > max_overlap:
                problems.append("characters %d and %d look alike (overlap %.2f > %.2f)" % (i + 1, j + 1, o, max_overlap))
    return problems


def self_test():
    # Three figures on a grey floor: a tall bar, a wide block and a copy of the bar.
    width, height = 60, 20
    floor = (200, 198, 190)
    picture = [[floor] * width for _ in range(height)]
    def paint(x0, x1, y0, y1, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                picture[y][x] = colour
    paint(5, 9, 2, 18, (213, 94, 0))
    paint(20, 34, 10, 18, (30, 30, 32))
    paint(45, 49, 2, 18, (213, 94, 0))
    paint(10, 18, 16, 18, (110, 110, 120))  # a shadow is no character
    found = masks(width, height, lambda x, y: picture[y][x])
    checks = [
        ("three figures found", len(found) == 3),
        ("the shadow is left out", len(found) == 3 and len(found[0]) == 4 * 16),
        ("bar and block differ", overlap(found[0], found[1]) < 0.5),
        ("two bars alike", overlap(found[0], found[2]) == 1.0),
        ("a pair alike fails", judge(found, 3, 0.8, 10) != []),
        ("a wrong count fails", judge(found[:2], 3, 0.8, 10) != []),
        ("different ones pass", judge(found[:2], 2, 0.8, 10) == []),
    ]
    failed = [name for name, ok in checks if not ok]
    for name in failed:
        print("self-test failed: " + name)
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("png", nargs="?")
    parser.add_argument("--count", type=int, default=6)
    parser.add_argument("--max-overlap", type=float, default=0.8)
    parser.add_argument("--min-pixels", type=int, default=150)
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    if not args.png:
        parser.print_usage()
        return 2
    try:
        width, height, rows = read_png(args.png)
    except (OSError, PngError) as e:
        print("cannot read %s: %s" % (args.png, e))
        return 2
    pixel = lambda x, y: rows[y][x * 3:x * 3 + 3]
    problems = judge(masks(width, height, pixel), args.count, args.max_overlap, args.min_pixels)
    for p in problems:
        print("FAIL: " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
