#!/usr/bin/env python3
"""Writes the old-paper background of the chart pictures as a PNG.

A beige sheet: a soft gradient darker towards the edges, long pale fibres
and darker flecks, and a fine grain. The result is fixed by the seed, so a
run reproduces resources/pictures/old_paper.png byte for byte.

    python3 tools/old_paper/make_old_paper.py resources/pictures/old_paper.png

Only the standard library is used (zlib for the PNG stream).
"""
import math
import random
import struct
import sys
import zlib

WIDTH = 360
HEIGHT = 480
SEED = 1873
BASE = (239, 226, 196)  # warm beige
EDGE = (214, 193, 150)  # aged edge


def gradient(x, y):
    """Share of the edge colour at a pixel: 0 in the middle, 1 in the corners."""
    dx = (x / (WIDTH - 1)) * 2 - 1
    dy = (y / (HEIGHT - 1)) * 2 - 1
    d = min(1.0, math.sqrt(dx * dx * 0.8 + dy * dy * 0.8))
    return d ** 2.2


def make_sheet(rng):
    sheet = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            t = gradient(x, y) + 0.08 * math.sin(y / 37.0) * math.sin(x / 53.0)
            t = max(0.0, min(1.0, t))
            row.append([BASE[i] + (EDGE[i] - BASE[i]) * t for i in range(3)])
        sheet.append(row)
    return sheet


def add(sheet, x, y, delta):
    if 0 <= x < WIDTH and 0 <= y < HEIGHT:
        px = sheet[y][x]
        for i in range(3):
            px[i] += delta[i]


def fibres(sheet, rng, count, light):
    for _ in range(count):
        x, y = rng.uniform(0, WIDTH), rng.uniform(0, HEIGHT)
        angle = rng.uniform(0, math.pi)
        length = rng.uniform(8, 40)
        bend = rng.uniform(-0.05, 0.05)
        strength = rng.uniform(3, 9) * (1 if light else -1)
        delta = (strength, strength * 0.95, strength * 0.8)
        for step in range(int(length)):
            angle += bend
            x += math.cos(angle)
            y += math.sin(angle)
            add(sheet, int(x), int(y), delta)


def flecks(sheet, rng, count):
    for _ in range(count):
        cx, cy = rng.randrange(WIDTH), rng.randrange(HEIGHT)
        r = rng.uniform(0.6, 2.2)
        strength = rng.uniform(8, 22)
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                d = math.hypot(x - cx, y - cy)
                if d <= r:
                    f = strength * (1 - d / (r + 0.5))
                    add(sheet, x, y, (-f, -f * 1.1, -f * 1.4))


def grain(sheet, rng):
    for row in sheet:
        for px in row:
            n = rng.gauss(0, 2.2)
            for i in range(3):
                px[i] += n


def png(sheet):
    raw = bytearray()
    for row in sheet:
        raw.append(0)
        for px in row:
            raw.extend(max(0, min(255, int(round(v)))) for v in px)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(
        b"IEND", b"")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_old_paper.py OUTPUT.png")
    rng = random.Random(SEED)
    sheet = make_sheet(rng)
    fibres(sheet, rng, 900, light=True)
    fibres(sheet, rng, 500, light=False)
    flecks(sheet, rng, 60)
    grain(sheet, rng)
    with open(sys.argv[1], "wb") as out:
        out.write(png(sheet))


if __name__ == "__main__":
    main()
