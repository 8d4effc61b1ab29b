#!/usr/bin/env python3
"""Draws the frames of the play button's rendering indicator (circle_0.png .. circle_38.png):
a ring in the accent colour whose bright head runs once round in 39 frames, with a tail that
fades behind it over a dim track. The button shows the frames at 10 x 10 px, one every 33 ms;
they are drawn at 40 px so that they stay sharp at any pixel ratio up to 4.

Pure Python (zlib only), so it runs on a bare machine:

    python3 tools/loadingindicator/make_loading_indicator.py [resources folder]
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "picturekit"))
from pngkit import coverage, png_bytes  # noqa: E402

SIZE = 40
FRAME_COUNT = 39
ACCENT = (0x90, 0x87, 0xF6)
# The share of the turn that the tail covers, and the track's opacity.
TAIL = 0.75
TRACK_ALPHA = 0.22
RING_OUTER = SIZE / 2.0 - 1.5
RING_WIDTH = SIZE * 0.16


def draw(frame):
    head = 2 * math.pi * frame / FRAME_COUNT
    c = (SIZE - 1) / 2.0
    inner = RING_OUTER - RING_WIDTH
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            dx, dy = x - c, y - c
            r = math.hypot(dx, dy)
            ring = min(coverage(r - RING_OUTER), coverage(inner - r))
            # Clockwise from the top: how far behind the head this pixel lies, as a share of
            # the turn (0 at the head).
            angle = math.atan2(dx, -dy) % (2 * math.pi)
            behind = ((head - angle) % (2 * math.pi)) / (2 * math.pi)
            tail = max(0.0, 1.0 - behind / TAIL) if behind <= TAIL else 0.0
            alpha = ring * max(TRACK_ALPHA, tail)
            row.extend(ACCENT)
            row.append(int(round(alpha * 255)))
        rows.append(row)
    return png_bytes(SIZE, SIZE, rows)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
    folder = os.path.join(root, "Feature", "Create", "Assemble", "Topbar", "LoadingIndicator")
    os.makedirs(folder, exist_ok=True)
    for frame in range(FRAME_COUNT):
        with open(os.path.join(folder, "circle_%d.png" % frame), "wb") as out:
            out.write(draw(frame))


if __name__ == "__main__":
    main()
