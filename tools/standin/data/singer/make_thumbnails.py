#!/usr/bin/env python3
"""Draws the stand-in's singer and seed thumbnails: 48x48 RGB PNGs, a silhouette on a
coloured ground, one colour pair per picture. Standard library only (zlib, struct), so it runs
on a bare machine. Run it from anywhere; it writes next to itself into thumbnail/."""

import os
import struct
import zlib

SIZE = 48

# file stem: (ground, figure) as RGB
PICTURES = {
    "official_101": ((0xE8, 0x6A, 0x5C), (0xFF, 0xF1, 0xD6)),
    "official_102": ((0x3C, 0x7D, 0xB8), (0xDD, 0xEE, 0xFF)),
    "official_103": ((0x4F, 0x9D, 0x69), (0xF2, 0xFF, 0xE8)),
    "custom_5001": ((0x8E, 0x5C, 0xC2), (0xF4, 0xE9, 0xFF)),
    "custom_6001": ((0xD4, 0xA0, 0x2B), (0x3A, 0x2A, 0x05)),
    "seed_1001": ((0x22, 0x22, 0x2A), (0xFF, 0x8A, 0x65)),
    "seed_1002": ((0x22, 0x22, 0x2A), (0x64, 0xB5, 0xF6)),
    "seed_1003": ((0x22, 0x22, 0x2A), (0x81, 0xC7, 0x84)),
    "seed_1004": ((0x22, 0x22, 0x2A), (0xBA, 0x68, 0xC8)),
    "seed_1005": ((0x22, 0x22, 0x2A), (0xFF, 0xD5, 0x4F)),
    "seed_1006": ((0x22, 0x22, 0x2A), (0x4D, 0xD0, 0xE1)),
}


def inside_figure(x, y):
    """A head and shoulders, centred."""
    cx = (SIZE - 1) / 2
    head = (x - cx) ** 2 + (y - 17) ** 2 <= 9.5 ** 2
    shoulders = y >= 31 and ((x - cx) / 17) ** 2 + ((y - 48) / 17) ** 2 <= 1
    return head or shoulders


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def draw(ground, figure):
    rows = bytearray()
    for y in range(SIZE):
        rows.append(0)  # filter: none
        for x in range(SIZE):
            rows.extend(figure if inside_figure(x, y) else ground)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)  # 8-bit RGB
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
            + png_chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + png_chunk(b"IEND", b""))


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "thumbnail")
    os.makedirs(folder, exist_ok=True)
    for stem, (ground, figure) in sorted(PICTURES.items()):
        with open(os.path.join(folder, stem + ".png"), "wb") as out:
            out.write(draw(ground, figure))


if __name__ == "__main__":
    main()
