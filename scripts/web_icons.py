#!/usr/bin/python3
"""Draws the page's home-screen icons (a fish in the sea) as PNG files, so no picture has to be
kept in the tree: icon-192.png and icon-512.png in OUT_DIR.

    scripts/web_icons.py OUT_DIR
"""
import pathlib
import struct
import sys
import zlib


def pixel(u, v):
    """The colour at (u, v) in [0, 1)^2, y down. Fills the whole square (maskable icons are
    cropped to a circle or rounded square by the phone)."""
    top, bottom = (0x3f, 0xd0, 0xe0), (0x0b, 0x35, 0x50)
    sea = tuple(int(a + (b - a) * v) for a, b in zip(top, bottom))
    # The fish: an ellipse body and a triangle tail, facing left.
    bx, by = (u - 0.46) / 0.22, (v - 0.5) / 0.12
    if bx * bx + by * by <= 1.0:
        if (u - 0.33) ** 2 + (v - 0.47) ** 2 < 0.0006:
            return (20, 20, 30)
        return (0xff, 0x8a, 0x3d)
    if 0.64 <= u <= 0.8 and abs(v - 0.5) <= (u - 0.64) * 0.9:
        return (0xff, 0x6a, 0x2d)
    return sea


def png(size):
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows.extend(pixel((x + 0.5) / size, (y + 0.5) / size))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for size in (192, 512):
        (out / f"icon-{size}.png").write_bytes(png(size))


if __name__ == "__main__":
    main()
