#!/usr/bin/env python3
"""Draws the pictures of the launch and loading dialogs: the 400 x 400 logo (shown at
200 x 200) and the four 344 x 56 frames of the loading animation (shown at 86 x 14), in which
a bright dot runs along a row of four dim ones.

Pure Python (zlib only), so it runs on a bare machine:

    python3 tools/shellpictures/make_shell_pictures.py [resources folder]
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "picturekit"))
from pngkit import coverage, png_bytes  # noqa: E402

ACCENT = (0x90, 0x87, 0xF6)
WHITE = (0xFF, 0xFF, 0xFF)


def logo():
    size = 400
    c = (size - 1) / 2.0
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x - c, y - c
            r = math.hypot(dx, dy)
            # A ring with a tail at the lower right: our "Q".
            ring = min(coverage(r - 150), coverage(100 - r))
            tail_axis = (dx - dy) / math.sqrt(2)
            along = (dx + dy) / math.sqrt(2)
            tail = min(coverage(abs(tail_axis) - 22), coverage(along - 190), coverage(95 - along))
            # A note head inside the ring.
            note = coverage(math.hypot(dx + 8, dy - 18) - 42)
            alpha = max(ring, tail)
            if alpha > 0:
                colour = ACCENT
            else:
                colour, alpha = WHITE, note
            row += [colour[0], colour[1], colour[2], int(round(alpha * 255))]
        rows.append(row)
    return size, size, rows


def frame(index):
    width, height = 344, 56
    dots = 4
    radius = 18
    step = width / dots
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            alpha = 0.0
            colour = WHITE
            for d in range(dots):
                cx = step * (d + 0.5) - 0.5
                cover = coverage(math.hypot(x - cx, y - (height - 1) / 2.0) - radius)
                if cover <= 0:
                    continue
                if d == index:
                    colour, alpha = ACCENT, cover
                else:
                    colour, alpha = WHITE, cover * 0.3
            row += [colour[0], colour[1], colour[2], int(round(alpha * 255))]
        rows.append(row)
    return width, height, rows


def write(path, picture):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    width, height, rows = picture
    with open(path, "wb") as out:
        out.write(png_bytes(width, height, rows))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    resources = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources")
    write(os.path.join(resources, "Feature", "Launch", "main_logo.png"), logo())
    for i in range(4):
        write(os.path.join(resources, "Feature", "AfterLogin", "Loading", "frame0%d.png" % (i + 1)),
              frame(i))


if __name__ == "__main__":
    main()
