#!/usr/bin/env python3
"""Draws the mixed-singer avatars (mixsinger_avatar_00..39.png) and the custom singer's
default picture (custom_head.png): a head-and-shoulders figure on a coloured disc, each
avatar with its own hue and ring pattern so that forty of them stay apart at a glance.

Pure Python (zlib only), so it runs on a bare machine:

    python3 tools/singeravatars/make_avatars.py [resources folder]
"""
import colorsys
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "picturekit"))
from pngkit import blend, coverage, png_bytes  # noqa: E402

SIZE = 120
AVATAR_COUNT = 40


def draw(background, ring, figure, stripes, rotation):
    rows = []
    c = (SIZE - 1) / 2.0
    radius = SIZE / 2.0 - 1
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            dx, dy = x - c, y - c
            r = math.hypot(dx, dy)
            colour = background
            # Ring pattern near the rim: "stripes" segments, turned by "rotation".
            if stripes and r > radius * 0.78:
                angle = (math.atan2(dy, dx) + rotation) % (2 * math.pi)
                if int(angle / (2 * math.pi) * stripes * 2) % 2 == 0:
                    colour = blend(colour, ring, coverage(radius * 0.78 - r + 1))
            # Head: a disc; shoulders: the top of a wide ellipse.
            head = math.hypot(dx, dy + SIZE * 0.12) - SIZE * 0.17
            sx, sy = dx / (SIZE * 0.33), (dy - SIZE * 0.40) / (SIZE * 0.27)
            shoulders = (math.hypot(sx, sy) - 1.0) * SIZE * 0.27
            colour = blend(colour, figure, coverage(min(head, shoulders)))
            alpha = coverage(r - radius)
            row.extend(int(round(v)) for v in colour)
            row.append(int(round(alpha * 255)))
        rows.append(row)
    return png_bytes(SIZE, SIZE, rows)


def rgb(h, s, v):
    return tuple(channel * 255 for channel in colorsys.hsv_to_rgb(h % 1.0, s, v))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
    avatars = os.path.join(root, "Feature", "Create", "Assemble", "TrackConfig", "MixSingerAvatar")
    library = os.path.join(root, "Feature", "Singer", "Library", "List")
    os.makedirs(avatars, exist_ok=True)
    os.makedirs(library, exist_ok=True)

    golden = 0.618033988749895
    for index in range(AVATAR_COUNT):
        hue = index * golden
        shade = 0.55 + 0.25 * (index % 3) / 2
        data = draw(background=rgb(hue, 0.55, shade), ring=rgb(hue + 0.5, 0.35, 0.95),
                    figure=rgb(hue, 0.12, 0.98), stripes=2 + index % 5,
                    rotation=index * 0.7)
        with open(os.path.join(avatars, "mixsinger_avatar_%02d.png" % index), "wb") as out:
            out.write(data)

    data = draw(background=rgb(0.6, 0.08, 0.45), ring=rgb(0.6, 0.0, 0.6),
                figure=rgb(0.6, 0.03, 0.85), stripes=0, rotation=0)
    with open(os.path.join(library, "custom_head.png"), "wb") as out:
        out.write(data)


if __name__ == "__main__":
    main()
