#!/usr/bin/env python3
"""Draws the web app's icons (web/icons/icon-192.png and icon-512.png) with the standard library alone.

The picture: on a rounded square of the game's sky, three rows of three letter tiles in the colours of scored
guesses, the last row all in the right place: a solved board. Shapes are rounded rectangles, anti-aliased from
their signed distance, so every size is drawn sharp rather than scaled.

    tools/make_icons.py [OUT_DIR]      (default: web/icons beside this folder)
"""

import math
import os
import struct
import sys
import zlib

# The game's palette (src/core/scene_kit.h).
SKY_TOP = (0xF3, 0xF5, 0xFB)
SKY_BOTTOM = (0xD9, 0xE1, 0xF0)
CORRECT = (0x23, 0x7A, 0x40)
WRONG_SPOT = (0xF2, 0xC0, 0x37)
INCORRECT = (0x4A, 0x4F, 0x59)
ACCENT = (0x4C, 0x6E, 0xF5)

GRID = [
    [INCORRECT, WRONG_SPOT, INCORRECT],
    [WRONG_SPOT, CORRECT, INCORRECT],
    [CORRECT, CORRECT, CORRECT],
]

SIZES = (192, 512)


def rounded_rect_distance(px, py, cx, cy, half_w, half_h, radius):
    """Signed distance (pixels, negative inside) from (px, py) to a rounded rectangle centred on (cx, cy)."""
    qx = abs(px - cx) - (half_w - radius)
    qy = abs(py - cy) - (half_h - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    inside = min(max(qx, qy), 0.0)
    return outside + inside - radius


def coverage(distance):
    """How much of a pixel a shape covers, from the signed distance of the pixel's centre."""
    return min(max(0.5 - distance, 0.0), 1.0)


def blend(under, over, alpha):
    return tuple(u + (o - u) * alpha for u, o in zip(under, over))


def draw(size):
    """The icon at `size` x `size` pixels as rows of RGBA bytes."""
    s = size / 512.0  # the picture is laid out on a 512 grid
    card_half = 240 * s
    card_radius = 96 * s
    tile = 96 * s
    gap = 16 * s
    tile_radius = 18 * s
    # A thin accent bar under the grid, as the input position under the row being typed.
    bar_half_w, bar_half_h, bar_radius = 160 * s, 8 * s, 8 * s
    centre = size / 2.0
    grid_height = 3 * tile + 2 * gap
    bar_gap = 30 * s  # from the grid's bottom to the bar's centre
    grid_top = centre - (grid_height + bar_gap + bar_half_h) / 2.0
    bar_y = grid_top + grid_height + bar_gap

    tiles = []
    for r, row in enumerate(GRID):
        for c, colour in enumerate(row):
            cx = centre + (c - 1) * (tile + gap)
            cy = grid_top + tile / 2.0 + r * (tile + gap)
            tiles.append((cx, cy, colour))

    rows = []
    for y in range(size):
        py = y + 0.5
        sky = blend(SKY_TOP, SKY_BOTTOM, y / (size - 1))
        line = bytearray()
        for x in range(size):
            px = x + 0.5
            card = coverage(rounded_rect_distance(px, py, centre, centre, card_half, card_half, card_radius))
            if card == 0.0:
                line += b"\x00\x00\x00\x00"
                continue
            colour = sky
            for cx, cy, fill in tiles:
                if abs(px - cx) > tile / 2 + 1 or abs(py - cy) > tile / 2 + 1:
                    continue
                a = coverage(rounded_rect_distance(px, py, cx, cy, tile / 2, tile / 2, tile_radius))
                colour = blend(colour, fill, a)
            if abs(py - bar_y) <= bar_half_h + 1:
                a = coverage(rounded_rect_distance(px, py, centre, bar_y, bar_half_w, bar_half_h, bar_radius))
                colour = blend(colour, ACCENT, a)
            line += bytes(round(v) for v in colour) + bytes([round(card * 255)])
        rows.append(bytes(line))
    return rows


def png(size, rows):
    """A PNG file (8-bit RGBA, no interlace) of `rows`."""

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rows)  # filter type 0 on every line
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main(argv):
    out_dir = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web", "icons")
    os.makedirs(out_dir, exist_ok=True)
    for size in SIZES:
        path = os.path.join(out_dir, "icon-%d.png" % size)
        with open(path, "wb") as f:
            f.write(png(size, draw(size)))
        print("make_icons: wrote", os.path.normpath(path))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
