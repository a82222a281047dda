#!/usr/bin/env python3
"""Checks that a screenshot of `gunarena play` shows a real frame.

Always: the picture is not (nearly) one colour. Optionally, with --expect, that pixels of a given
colour are present, anywhere or near the centre of the screen, e.g. the hero's colour near the
centre, the enemies' colour somewhere and UI colours somewhere:

    screenshot_check.py out.png --expect hero:0,114,178:40:region=center:0.3 \
                                --expect enemy:213,94,0:20 --expect ui:255,255,255:50:mode=exact

An expectation is LABEL:R,G,B:MIN_PIXELS followed by options:
    region=all | region=center:F   (the central box F of the width and height)
    mode=hue | mode=exact          (hue: same hue and saturation whatever the lighting; exact: RGB
                                    within tol of the colour)
    tol=N                          (exact: per channel, default 12; hue: degrees, default 14)

The PNG is decoded here with zlib only (8-bit RGB or RGBA, not interlaced), so the check needs
nothing beyond python3. Exit status: 0 passed, 1 failed, 2 unreadable file or bad arguments.
`--self-test` checks the decoder and the checks themselves on pictures it makes.
"""
import argparse
import colorsys
import struct
import sys
import tempfile
import zlib
from collections import Counter


class PngError(Exception):
    pass


def read_png(path):
    """Returns (width, height, rows) with rows a list of bytes objects of RGB triples."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise PngError("not a PNG file")
    pos, width, height, channels, idat = 8, 0, 0, 0, []
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, color_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or color_type not in (2, 6) or interlace != 0:
                raise PngError(f"unsupported PNG (bit depth {depth}, colour type {color_type}, interlace {interlace})")
            channels = 3 if color_type == 2 else 4
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    if width == 0 or not idat:
        raise PngError("no image data")
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    if len(raw) < height * (stride + 1):
        raise PngError("image data is cut short")
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        unfilter(kind, line, previous, channels)
        previous = line
        rows.append(bytes(line) if channels == 3 else bytes(b for i, b in enumerate(line) if i % 4 != 3))
    return width, height, rows


def unfilter(kind, line, prev, bpp):
    n = len(line)
    if kind == 0:
        return
    if kind == 2:
        line[:] = bytes(map(lambda a, b: (a + b) & 255, line, prev))
        return
    if kind == 1:
        for i in range(bpp, n):
            line[i] = (line[i] + line[i - bpp]) & 255
        return
    if kind == 3:
        for i in range(n):
            left = line[i - bpp] if i >= bpp else 0
            line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        return
    if kind == 4:
        for i in range(n):
            if i >= bpp:
                left, up_left = line[i - bpp], prev[i - bpp]
            else:
                left = up_left = 0
            up = prev[i]
            p = left + up - up_left
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
            pred = left if pa <= pb and pa <= pc else (up if pb <= pc else up_left)
            line[i] = (line[i] + pred) & 255
        return
    raise PngError(f"unknown row filter {kind}")


def colour_counts(width, height, rows, region=None):
    """How many pixels of each colour, in the whole picture or in its central box `region`."""
    x0, y0, x1, y1 = 0, 0, width, height
    if region is not None:
        w, h = max(int(width * region), 1), max(int(height * region), 1)
        x0, y0 = (width - w) // 2, (height - h) // 2
        x1, y1 = x0 + w, y0 + h
    counts = Counter()
    for y in range(y0, y1):
        row = rows[y]
        counts.update(row[i:i + 3] for i in range(3 * x0, 3 * x1, 3))
    return counts


def parse_expectation(text):
    parts = text.split(":")
    if len(parts) < 3:
        raise ValueError(f"expectation '{text}' is not LABEL:R,G,B:MIN_PIXELS[:options]")
    rgb = tuple(int(c) for c in parts[1].split(","))
    if len(rgb) != 3 or not all(0 <= c <= 255 for c in rgb):
        raise ValueError(f"expectation '{text}': colour must be R,G,B in 0..255")
    e = {"label": parts[0], "rgb": rgb, "min": int(parts[2]), "region": None, "mode": "hue", "tol": None}
    i = 3
    while i < len(parts):
        key, _, value = parts[i].partition("=")
        if key == "region":
            if value == "center":
                i += 1
                e["region"] = float(parts[i])
            elif value != "all":
                raise ValueError(f"expectation '{text}': region is 'all' or 'center:F'")
        elif key == "mode" and value in ("hue", "exact"):
            e["mode"] = value
        elif key == "tol":
            e["tol"] = float(value)
        else:
            raise ValueError(f"expectation '{text}': unknown option '{parts[i]}'")
        i += 1
    return e


def matcher(e):
    if e["mode"] == "exact":
        tol = e["tol"] if e["tol"] is not None else 12
        r0, g0, b0 = e["rgb"]
        return lambda r, g, b: abs(r - r0) <= tol and abs(g - g0) <= tol and abs(b - b0) <= tol
    # Lit surfaces keep their hue and saturation while their brightness changes with the light.
    tol = (e["tol"] if e["tol"] is not None else 14) / 360.0
    h0, s0, _ = colorsys.rgb_to_hsv(*(c / 255.0 for c in e["rgb"]))

    def match(r, g, b):
        h, s, v = colorsys.rgb_to_hsv(r / 255.0, g / 255.0, b / 255.0)
        dh = min(abs(h - h0), 1 - abs(h - h0))
        return v > 0.12 and dh <= tol and abs(s - s0) <= 0.25
    return match


def check(path, max_dominant, expectations, out=sys.stdout):
    """Returns a list of failures (empty when the picture passes)."""
    width, height, rows = read_png(path)
    counts = colour_counts(width, height, rows)
    total = width * height
    colour, most = counts.most_common(1)[0]
    failures = []
    share = most / total
    print(f"{path}: {width}x{height}, {len(counts)} colours, most common {tuple(colour)} on {share:.1%}", file=out)
    if len(counts) < 2 or share > max_dominant:
        failures.append(f"the picture is (almost) one colour: {tuple(colour)} covers {share:.1%}")
    for e in expectations:
        match = matcher(e)
        # A frame has a few thousand distinct colours at most: matching colours, not pixels, is quick.
        region = counts if e["region"] is None else colour_counts(width, height, rows, e["region"])
        found = sum(n for c, n in region.items() if match(c[0], c[1], c[2]))
        where = "anywhere" if e["region"] is None else f"in the central {e['region']:.0%}"
        print(f"  {e['label']}: {found} pixels like {e['rgb']} {where} (need {e['min']})", file=out)
        if found < e["min"]:
            failures.append(f"{e['label']}: only {found} pixels like {e['rgb']} {where}, need {e['min']}")
    return failures


def write_png(path, width, height, rgb_at, filters=(0, 1, 2, 3, 4)):
    """Writes an RGB PNG, cycling row filters so that decoding each of them is exercised."""
    raw, prev = bytearray(), bytearray(width * 3)
    for y in range(height):
        line = bytearray()
        for x in range(width):
            line += bytes(rgb_at(x, y))
        kind = filters[y % len(filters)]
        out = bytearray(line)
        for i in range(len(line)):
            left = line[i - 3] if i >= 3 else 0
            up, up_left = prev[i], (prev[i - 3] if i >= 3 else 0)
            if kind == 1:
                out[i] = (line[i] - left) & 255
            elif kind == 2:
                out[i] = (line[i] - up) & 255
            elif kind == 3:
                out[i] = (line[i] - ((left + up) >> 1)) & 255
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                out[i] = (line[i] - (left if pa <= pb and pa <= pc else (up if pb <= pc else up_left))) & 255
        raw += bytes([kind]) + out
        prev = line

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw))))
        f.write(chunk(b"IEND", b""))


def self_test():
    quiet = open("/dev/null", "w")
    hero, enemy = (0, 114, 178), (213, 94, 0)

    def scene(x, y):  # a dark floor, a lit hero in the middle, a shaded enemy in a corner, white text
        if 28 <= x < 36 and 20 <= y < 28:
            shade = 0.6 + 0.05 * (x - 28)
            return tuple(int(c * shade) for c in hero)
        if x < 6 and y < 6:
            return tuple(int(c * 0.7) for c in enemy)
        if y == 44 and x % 2 == 0:
            return (255, 255, 255)
        return (30 + x % 3, 32, 40 + (x * y) % 5)

    cases = [
        ("a flat picture fails", lambda x, y: (37, 40, 50), [], 1),
        ("a picture with content passes", scene, [], 0),
        ("the lit hero is found near the centre", scene, ["hero:0,114,178:40:region=center:0.3"], 0),
        ("the enemy is not near the centre", scene, ["enemy:213,94,0:10:region=center:0.3"], 1),
        ("the enemy is found anywhere", scene, ["enemy:213,94,0:30"], 0),
        ("exact UI colours are counted", scene, ["ui:255,255,255:30:mode=exact"], 0),
        ("too few UI pixels fail", scene, ["ui:255,255,255:40:mode=exact"], 1),
    ]
    failed = 0
    with tempfile.TemporaryDirectory() as tmp:
        for name, picture, expects, want_failures in cases:
            path = f"{tmp}/p.png"
            write_png(path, 64, 48, picture)
            w, h, rows = read_png(path)
            decoded_ok = all(rows[y][3 * x:3 * x + 3] == bytes(picture(x, y)) for y in range(h) for x in range(w))
            failures = check(path, 0.995, [parse_expectation(e) for e in expects], out=quiet)
            ok = decoded_ok and (len(failures) > 0) == (want_failures > 0)
            print(f"{'ok  ' if ok else 'FAIL'} {name}" + ("" if decoded_ok else " (decoded pixels differ)"))
            failed += 0 if ok else 1
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("png", nargs="?")
    parser.add_argument("--expect", action="append", default=[], help="LABEL:R,G,B:MIN_PIXELS[:options]")
    parser.add_argument("--max-dominant", type=float, default=0.995,
                        help="largest share of the picture one colour may cover (default 0.995)")
    parser.add_argument("--self-test", action="store_true", help="check the checker on made-up pictures")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    if not args.png:
        parser.error("give the PNG to check")
    try:
        expectations = [parse_expectation(e) for e in args.expect]
        failures = check(args.png, args.max_dominant, expectations)
    except (OSError, PngError, ValueError, zlib.error) as error:
        print(f"screenshot_check: {args.png}: {error}", file=sys.stderr)
        return 2
    for f in failures:
        print(f"FAILED: {f}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
