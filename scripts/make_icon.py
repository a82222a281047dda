#!/usr/bin/env python3
"""Draws the game's icon (packaging/gunarena.png): an arena ring around the hero in a crosshair, in the
window's own colours (the hero's blue, the enemies' vermillion, the coins' yellow). Standard library
only; run it again after changing the drawing and commit the PNG it writes.

    scripts/make_icon.py [OUT.png] [--size N]
"""
import argparse
import math
import os
import struct
import zlib

BACKGROUND = (32, 38, 52)
RING = (213, 94, 0)  # the enemies' colour
HERO = (0, 114, 178)  # the hero's colour
COIN = (240, 228, 66)
CROSS = (255, 255, 255)
SAMPLES = 4  # per pixel and axis: edges are anti-aliased by supersampling


def rounded_square(x, y, radius):
    """Signed distance from (x, y) in [-1, 1]^2 to a square with rounded corners."""
    qx, qy = abs(x) - (1 - radius), abs(y) - (1 - radius)
    outside = math.hypot(max(qx, 0), max(qy, 0))
    return outside + min(max(qx, qy), 0) - radius


def colour_at(x, y):
    """The colour and coverage of the point (x, y) in [-1, 1]^2, y down; None outside the icon."""
    if rounded_square(x, y, 0.35) > 0:
        return None
    r = math.hypot(x, y)
    colour = BACKGROUND
    if abs(r - 0.68) < 0.09:
        colour = RING
    # Coins on the ring, at the four diagonals.
    for angle in (45, 135, 225, 315):
        cx, cy = 0.68 * math.cos(math.radians(angle)), 0.68 * math.sin(math.radians(angle))
        if math.hypot(x - cx, y - cy) < 0.12:
            colour = COIN
    # The crosshair: four bars with a gap around the hero.
    if (abs(x) < 0.045 and 0.26 < abs(y) < 0.86) or (abs(y) < 0.045 and 0.26 < abs(x) < 0.86):
        colour = CROSS
    if r < 0.18:
        colour = HERO
    return colour


def draw(size):
    rows = []
    for py in range(size):
        row = bytearray([0])  # filter type: none
        for px in range(size):
            total = [0, 0, 0]
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = ((px + (sx + 0.5) / SAMPLES) / size) * 2 - 1
                    y = ((py + (sy + 0.5) / SAMPLES) / size) * 2 - 1
                    c = colour_at(x, y)
                    if c is None:
                        continue
                    covered += 1
                    for i in range(3):
                        total[i] += c[i]
            if covered == 0:
                row += bytes(4)
            else:
                row += bytes([round(t / covered) for t in total] + [round(255 * covered / SAMPLES**2)])
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out", nargs="?", default=os.path.join(here, "..", "packaging", "gunarena.png"))
    parser.add_argument("--size", type=int, default=256)
    args = parser.parse_args()
    with open(args.out, "wb") as f:
        f.write(png(args.size, draw(args.size)))


if __name__ == "__main__":
    main()
