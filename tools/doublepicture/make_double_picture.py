#!/usr/bin/env python3
"""Draws the picture of the Double dialog (double.png): a singer in front of two fainter
copies of itself set off to the left and to the right, on a dark disc. 200 px square, so
that the dialog's 100 px slot stays sharp at a pixel ratio of 2.

Pure Python (zlib only), so it runs on a bare machine:

    python3 tools/doublepicture/make_double_picture.py [resources folder]
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "picturekit"))
from pngkit import blend, coverage, png_bytes  # noqa: E402

SIZE = 200
DISC = (0x34, 0x37, 0x40)      # the studio's border grey
ACCENT = (0x90, 0x87, 0xF6)    # the studio's accent
FRONT = (0xFF, 0xFF, 0xFF)


def figure_distance(dx, dy, scale):
    """Signed distance (pixels) to a head-and-shoulders figure centred at the origin."""
    head = math.hypot(dx, dy + SIZE * 0.10 * scale) - SIZE * 0.115 * scale
    sx, sy = dx / (SIZE * 0.21 * scale), (dy - SIZE * 0.22 * scale) / (SIZE * 0.17 * scale)
    shoulders = (math.hypot(sx, sy) - 1.0) * SIZE * 0.17 * scale
    # The disc's lower edge cuts the shoulders.
    return max(min(head, shoulders), dy - SIZE * 0.30)


def draw():
    rows = []
    c = (SIZE - 1) / 2.0
    radius = SIZE / 2.0 - 2
    offset = SIZE * 0.2
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            dx, dy = x - c, y - c
            colour = DISC
            for side in (-1, 1):
                copy = coverage(figure_distance(dx - side * offset, dy + SIZE * 0.02, 0.85))
                colour = blend(colour, ACCENT, 0.6 * copy)
            # A dark outline keeps the front singer apart from the copies behind it.
            front = figure_distance(dx, dy - SIZE * 0.04, 1.0)
            colour = blend(colour, DISC, coverage(front - 3.0))
            colour = blend(colour, FRONT, coverage(front))
            alpha = coverage(math.hypot(dx, dy) - radius)
            row.extend(int(round(v)) for v in colour)
            row.append(int(round(alpha * 255)))
        rows.append(row)
    return png_bytes(SIZE, SIZE, rows)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
    folder = os.path.join(root, "Feature", "Create", "Assemble", "TrackView")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "double.png"), "wb") as out:
        out.write(draw())


if __name__ == "__main__":
    main()
