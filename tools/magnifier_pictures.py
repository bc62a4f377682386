#!/usr/bin/env python3
"""Draws the lens control's pictures (resources/magnifier): the released and
pressed faces of the ten navigation buttons, the lens pointer and the
backgrounds of the bar and the panel. Run once; the pictures are kept."""
import math
import os
import struct
import sys
import zlib


def png(path, w, h, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def glyph(i, x, y):
    """Whether pixel (x, y) of a 17 x 17 button is ink for button i."""
    c = 8
    if i in (0, 1, 3, 4):  # a corner mark
        left, top = i in (0, 3), i in (3, 4)
        cx = 3 if left else 13
        cy = 3 if top else 13
        return (abs(x - cx) <= 0 and abs(y - cy) <= 6 and (y - cy) * (1 if top else -1) >= 0) or \
               (abs(y - cy) <= 0 and abs(x - cx) <= 6 and (x - cx) * (1 if left else -1) >= 0)
    if i == 2:  # centred: a dot in a square
        return max(abs(x - c), abs(y - c)) == 5 or (abs(x - c) <= 1 and abs(y - c) <= 1)
    if i in (5, 6, 7, 8):  # arrows
        u, v = {5: (x, y), 6: (16 - x, y), 7: (y, x), 8: (16 - y, x)}[i]
        return 4 <= u <= 12 and abs(v - c) <= (u - 4) * 0.6 if u <= 9 else (9 < u <= 12 and abs(v - c) <= 1)
    r = math.hypot(x - 7, y - 7)  # the magnifying glass
    return abs(r - 4) < 0.8 or (x >= 10 and y >= 10 and abs(x - y) <= 1 and x <= 14)


def button(i, pressed):
    def pixel(x, y):
        if glyph(i, x, y):
            return (20, 40, 120, 255)
        edge_light = x == 0 or y == 0
        edge_dark = x == 16 or y == 16
        if pressed:
            edge_light, edge_dark = edge_dark, edge_light
        if edge_light:
            return (250, 250, 250, 255)
        if edge_dark:
            return (110, 110, 110, 255)
        g = 205 if pressed else 225
        return (g, g, g + 10, 255)
    return pixel


def lens(x, y):
    r = math.hypot(x - 12, y - 12)
    if abs(r - 8) < 1.2 or (x >= 18 and y >= 18 and abs(x - y) <= 1.5 and x <= 28):
        return (0, 0, 0, 255)
    if r < 7:
        return (200, 220, 255, 60)
    return (0, 0, 0, 0)


def gradient(w, h, top, bottom):
    def pixel(x, y):
        t = y / max(h - 1, 1)
        return tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,)
    return pixel


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "magnifier")
    for i in range(10):
        png(os.path.join(out, "up%d.png" % i), 17, 17, button(i, False))
        png(os.path.join(out, "down%d.png" % i), 17, 17, button(i, True))
    png(os.path.join(out, "lens.png"), 32, 32, lens)
    png(os.path.join(out, "bar.png"), 183, 21, gradient(183, 21, (235, 240, 250), (170, 185, 215)))
    png(os.path.join(out, "panel.png"), 87, 269, gradient(87, 269, (240, 244, 252), (190, 200, 225)))


main()
