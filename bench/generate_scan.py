"""Writes a large scan for bench/scan-benchmark:

    generate_scan.py las OUT MEGABYTES   LAS 1.2, point format 3 (34-byte records)
    generate_scan.py ply OUT MEGABYTES   binary little-endian PLY: float x y z,
                                         float nx ny nz, uchar red green blue

Points of a site 1000 m across in local coordinates near those of the
benchmark's point files (bench/generate_points.py), written as one block of
65536 records repeated until the file holds MEGABYTES of records."""

import math
import struct
import sys

BLOCK = 65536


def points():
    for k in range(BLOCK):
        x = 1000.0 + (k * 7919 % 1000003) / 1000.0
        y = 2000.0 + (k * 104729 % 1000033) / 1000.0
        z = 100.0 + 20.0 * math.sin(k / 5000.0)
        yield k, x, y, z


def las_block():
    out = bytearray()
    for k, x, y, z in points():
        xi, yi, zi = (round((c - o) / 0.001) for c, o in ((x, 1000.0), (y, 2000.0), (z, 100.0)))
        # intensity, returns, classification, angle, user data, source, GPS time, RGB
        out += struct.pack("<3iHBBbBHd3H", xi, yi, zi, k % 4096, 0x11, 2, 0, 0, 1, k * 0.001, k % 65536, 7, 9)
    return bytes(out)


def ply_block():
    out = bytearray()
    for k, x, y, z in points():
        out += struct.pack("<6f3B", x, y, z, 0.0, 0.6, 0.8, k % 256, 128, 64)
    return bytes(out)


def main():
    kind, name, megabytes = sys.argv[1], sys.argv[2], int(sys.argv[3])
    block = las_block() if kind == "las" else ply_block()
    repeats = max(1, megabytes * 1000000 // len(block))
    n = repeats * BLOCK
    if kind == "las":
        h = bytearray(227)
        h[0:4] = b"LASF"
        h[24], h[25] = 1, 2
        struct.pack_into("<HIIBHI", h, 94, 227, 227, 0, 3, 34, n)
        struct.pack_into("<3d3d", h, 131, 0.001, 0.001, 0.001, 1000.0, 2000.0, 100.0)
        struct.pack_into("<6d", h, 179, 2000.0, 1000.0, 3000.0, 2000.0, 120.0, 80.0)
        head = bytes(h)
    else:
        head = ("ply\nformat binary_little_endian 1.0\ncomment bench/generate_scan.py\n"
                f"element vertex {n}\nproperty float x\nproperty float y\nproperty float z\n"
                "property float nx\nproperty float ny\nproperty float nz\n"
                "property uchar red\nproperty uchar green\nproperty uchar blue\nend_header\n").encode()
    with open(name, "wb") as f:
        f.write(head)
        for _ in range(repeats):
            f.write(block)


if __name__ == "__main__":
    main()
