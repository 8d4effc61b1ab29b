#!/usr/bin/env python3
"""Draws the audio export wait dialog's loading frames (load_00000.png .. load_00059.png): an
accent-coloured arc over a dim track, turning 6 degrees clockwise a frame, so that the 60
frames make one full turn at 30 frames a second. Drawn at 40 px, transparent outside the ring.

Pure Python (zlib only), so it runs on a bare machine:

    python3 tools/export_frames/make_frames.py [resources folder]
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "picturekit"))
from pngkit import coverage, png_bytes  # noqa: E402

SIZE = 40
FRAME_COUNT = 60
ACCENT = (0x90, 0x87, 0xF6)
ARC_SPAN = math.radians(90)
TRACK_ALPHA = 0.2
RING_OUTER = SIZE / 2.0 - 2.0
RING_WIDTH = 4.0


def draw(frame):
    start = 2 * math.pi * frame / FRAME_COUNT
    c = (SIZE - 1) / 2.0
    inner = RING_OUTER - RING_WIDTH
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            dx, dy = x - c, y - c
            r = math.hypot(dx, dy)
            ring = min(coverage(r - RING_OUTER), coverage(inner - r))
            # Clockwise from the top, measured from the arc's leading edge backwards.
            angle = math.atan2(dx, -dy) % (2 * math.pi)
            behind = (start + ARC_SPAN - angle) % (2 * math.pi)
            # Soften the arc's two ends over about a pixel of the ring's middle circle.
            edge_px = min(behind, ARC_SPAN - behind) * (RING_OUTER - RING_WIDTH / 2.0)
            arc = max(0.0, min(1.0, edge_px + 0.5)) if behind <= ARC_SPAN else 0.0
            alpha = ring * max(TRACK_ALPHA, arc)
            row.extend(ACCENT)
            row.append(int(round(alpha * 255)))
        rows.append(row)
    return png_bytes(SIZE, SIZE, rows)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
    folder = os.path.join(root, "Feature", "Export", "Audio", "Loading")
    os.makedirs(folder, exist_ok=True)
    for frame in range(FRAME_COUNT):
        with open(os.path.join(folder, "load_%05d.png" % frame), "wb") as out:
            out.write(draw(frame))


if __name__ == "__main__":
    main()
