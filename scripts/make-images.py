#!/usr/bin/env python3
"""Draws the game's own pictures: the window icon, assets/sprites/icon.png (64 x 64 RGBA: a road running
into a sky, with a yellow stick standing on it), and the road's surface, assets/textures/road.png (asphalt
with dashed lane lines, laid over the road from above at 6 x 6 metres a repeat). Run it again after changing
a drawing; it needs only Python."""
import math
import os
import struct
import zlib

N = 64


def pixel(x, y):
    """RGBA of the icon at the centre of pixel (x, y), y from the top."""
    u, v = (x + 0.5) / N, (y + 0.5) / N
    # a rounded square
    r = 0.2
    dx, dy = max(abs(u - 0.5) - (0.5 - r), 0), max(abs(v - 0.5) - (0.5 - r), 0)
    edge = math.hypot(dx, dy) - r
    alpha = max(0.0, min(1.0, 0.5 - edge * N))
    if alpha <= 0:
        return (0, 0, 0, 0)
    # sky, light towards the horizon
    t = v / 0.55
    col = [int(90 + 120 * t), int(150 + 80 * t), int(230 + 15 * t)]
    if v > 0.55:  # rooftops either side, the road between them narrowing into the distance
        col = [120, 110, 120]
        half = 0.06 + (v - 0.55) / 0.45 * 0.36
        if abs(u - 0.5) < half:
            col = [70, 74, 86]
            if abs(u - 0.5) > half - 0.035:
                col = [245, 245, 245]
            elif abs(u - 0.5) < 0.012 + (v - 0.55) * 0.03 and int((v - 0.55) * 40) % 2 == 0:
                col = [250, 220, 60]
    # the stick, upright in the middle of the road, with its holder's head above it
    if abs(u - 0.5) < 0.05 and 0.22 < v < 0.86:
        col = [255, 205, 30] if abs(u - 0.5) < 0.04 else [150, 110, 10]
    if math.hypot(u - 0.5, v - 0.16) < 0.075:
        col = [40, 110, 230]
    return (col[0], col[1], col[2], int(alpha * 255))


def png(width, height, rows):
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


ROAD = 256  # pixels per 6 metres, across and along the road


def road_pixel(x, y):
    """RGBA of the road texture: u across the road (x = -3 .. 3 m), v along it."""
    metres_x = (x + 0.5) / ROAD * 6.0 - 3.0
    metres_z = (y + 0.5) / ROAD * 6.0
    # asphalt with a fine, fixed grain
    grain = ((x * 73856093) ^ (y * 19349663)) % 17 / 16.0 - 0.5
    col = [91 + grain * 8, 98 + grain * 8, 112 + grain * 8]
    # two dashed lane lines, 12 cm wide, 3 m painted and 3 m bare
    for lane in (-1.0, 1.0):
        d = abs(metres_x - lane)
        if d < 0.08 and metres_z < 3.0:
            a = max(0.0, min(1.0, (0.08 - d) / 0.02))
            col = [c + (235 - c) * a for c in col]
    return (int(col[0]), int(col[1]), int(col[2]), 255)


def main():
    assets = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    with open(os.path.join(assets, "sprites", "icon.png"), "wb") as f:
        f.write(png(N, N, [[pixel(x, y) for x in range(N)] for y in range(N)]))
    os.makedirs(os.path.join(assets, "textures"), exist_ok=True)
    with open(os.path.join(assets, "textures", "road.png"), "wb") as f:
        f.write(png(ROAD, ROAD, [[road_pixel(x, y) for x in range(ROAD)] for y in range(ROAD)]))


if __name__ == "__main__":
    main()
