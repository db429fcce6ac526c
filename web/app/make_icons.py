#!/usr/bin/env python3
"""Draws the page's icons: the game's gold orb on its night-blue field.

    make_icons.py OUT_DIR

Writes icon-192.png, icon-512.png (both usable as maskable icons: the orb
keeps inside the safe circle, the field runs to the edges) and
apple-touch-icon.png (180 px). Plain Python, no imaging library: every pixel
is worked out here, four samples per pixel for smooth edges.
"""

import math
import struct
import sys
import zlib
from pathlib import Path

FIELD = (0x1A, 0x1F, 0x33)
GOLD = (0xFF, 0xD5, 0x4D)
GOLD_DARK = (0xC8, 0x8E, 0x1E)
SHINE = (0xFF, 0xF4, 0xC8)
SIZES = {"icon-192.png": 192, "icon-512.png": 512, "apple-touch-icon.png": 180}
# Radii as fractions of the icon's side; the maskable safe zone is a circle of 0.4.
ORB = 0.30
RING = 0.255
SHINE_AT = (-0.09, -0.10)
SHINE_RADIUS = 0.075
SUBSAMPLES = 2  # per axis


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def colour_at(x, y):
    """Colour of the point (x, y), measured from the centre in fractions of the side."""
    r = math.hypot(x, y)
    if r > ORB:
        return FIELD
    if r > RING:
        return GOLD_DARK
    # The orb's face: lighter towards the top left, a soft highlight there.
    t = min(1.0, max(0.0, (x + y) / (2 * RING) + 0.5))
    face = mix(GOLD, GOLD_DARK, t * 0.55)
    d = math.hypot(x - SHINE_AT[0], y - SHINE_AT[1])
    if d < SHINE_RADIUS:
        return mix(face, SHINE, 1.0 - d / SHINE_RADIUS)
    return face


def draw(size):
    rows = []
    for py in range(size):
        row = bytearray([0])  # filter: none
        for px in range(size):
            acc = [0, 0, 0]
            for sy in range(SUBSAMPLES):
                for sx in range(SUBSAMPLES):
                    x = (px + (sx + 0.5) / SUBSAMPLES) / size - 0.5
                    y = (py + (sy + 0.5) / SUBSAMPLES) / size - 0.5
                    c = colour_at(x, y)
                    for i in range(3):
                        acc[i] += c[i]
            n = SUBSAMPLES * SUBSAMPLES
            row += bytes(round(v / n) for v in acc)
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)  # 8-bit RGB
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_icons.py OUT_DIR")
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for name, size in SIZES.items():
        (out / name).write_bytes(png(size, draw(size)))


if __name__ == "__main__":
    main()
