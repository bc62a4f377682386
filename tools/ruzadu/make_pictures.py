#!/usr/bin/python3
"""Draws the drawing editor's small pictures, committed under resources/:

    make_pictures.py <resources folder>

- ruzadu/box11.cur: the drawing's select cursor, a small square;
- ruzadu/stoxos.cur: the cursor of a pending symbol, a target;
  both 32 x 32 Windows cursor files, two colours and a mask, hot spot (16, 16);
- ruzadu/tile.bmp: a light paper texture, 64 x 64, 24 bits, for the tiled background;
- forms/rotate90.png, rotate180.png, rotate270.png: the side panel's rotation
  buttons, a quarter, half and three-quarter turn arrow, 32 x 32;
- ruzadu/Wood.bmp: a wood-grain texture, 64 x 64, 24 bits, a picture fill;
- ruzadu/Clouds1.bmp .. Clouds3.bmp: three frames of clouds drifting to the
  right over a blue sky, 64 x 64, 24 bits, an animated picture fill;
- ruzadu/AcadPatterns.pat: the "HEXAGON" hatch in the AutoCAD pattern syntax;
- ruzadu/KeloPatterns.klp: the "concrete" pattern in the control's vector
  pattern format.

Run by hand with any python3 when a picture is to change; needs nothing
beyond the standard library.
"""
import math
import os
import struct
import sys
import zlib

SIZE = 32


# ---- cursors ----------------------------------------------------------------------------

def cursor_bytes(black, white):
    """A 32 x 32 cursor: black and white are sets of (x, y), y downwards;
    every other pixel is transparent."""
    xor_rows, and_rows = [], []
    for y in range(SIZE - 1, -1, -1):           # a bitmap is stored bottom-up
        xor_bits = and_bits = 0
        for x in range(SIZE):
            bit = 1 << (31 - x)
            if (x, y) in white:
                xor_bits |= bit
            elif (x, y) not in black:
                and_bits |= bit
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    image = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0, SIZE * SIZE // 4, 0, 0, 2, 0)
    image += bytes([0, 0, 0, 0, 255, 255, 255, 0])
    image += b"".join(xor_rows) + b"".join(and_rows)
    header = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 2, 0, 16, 16, len(image), 6 + 16)
    return header + entry + image


def box11():
    black = set()
    for i in range(11, 22):
        for j in (11, 21):
            black.add((i, j))
            black.add((j, i))
    return cursor_bytes(black, set())


def stoxos():
    black, white = set(), set()
    for y in range(SIZE):
        for x in range(SIZE):
            d = math.hypot(x - 16, y - 16)
            if 9.4 <= d <= 10.6:
                black.add((x, y))
            elif 8.4 <= d < 9.4 or 10.6 < d <= 11.4:
                white.add((x, y))
    for i in range(2, 31):
        if abs(i - 16) >= 3:
            black.add((16, i))
            black.add((i, 16))
            for p in ((15, i), (17, i), (i, 15), (i, 17)):
                if p not in black:
                    white.add(p)
    return cursor_bytes(black, white - black)


# ---- the paper tile and the fill pictures ----------------------------------------------------

def bmp24(w, h, colour):
    """A 24-bit bitmap; colour(x, y) gives (r, g, b), y downwards."""
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            r, g, b = colour(x, y)
            row += bytes([b, g, r])
        rows.append(bytes(row))
    pixels = b"".join(reversed(rows))              # bottom-up
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return head + info + pixels


def tile_bmp():
    seed = [12345]

    def colour(x, y):
        seed[0] = (seed[0] * 1103515245 + 12345) & 0x7FFFFFFF
        n = (seed[0] >> 16) % 9 - 4
        fibre = 3 if (x * 7 + y * 3) % 23 == 0 else 0
        return 246 + n - fibre, 243 + n - fibre, 233 + n - fibre
    return bmp24(64, 64, colour)


def wood_bmp():
    """Rings of a log cut lengthwise: bands that waver down the board."""
    def colour(x, y):
        wave = 3.0 * math.sin(y / 9.0) + 1.5 * math.sin(y / 3.7 + x / 11.0)
        ring = (math.sin((x + wave) / 2.6) + 1) / 2
        knot = math.exp(-((x - 40) ** 2 + (y - 22) ** 2) / 30.0)
        shade = min(1.0, ring * 0.8 + knot)
        return (int(196 - 70 * shade), int(142 - 55 * shade), int(84 - 40 * shade))
    return bmp24(64, 64, colour)


def clouds_bmp(frame):
    """Soft white clouds over a blue sky, moved 8 pixels a frame."""
    blobs = [(12, 16, 9), (22, 12, 8), (30, 18, 7), (46, 40, 10), (56, 36, 7), (8, 48, 6)]

    def colour(x, y):
        c = 0.0
        for bx, by, r in blobs:
            dx = (x - bx - 8 * frame) % 64
            dx = min(dx, 64 - dx)
            c = max(c, 1.0 - (dx * dx + (y - by) ** 2) / float(r * r))
        c = max(0.0, c)
        return (int(110 + 140 * c), int(160 + 92 * c), int(230 + 22 * c))
    return bmp24(64, 64, colour)


ACAD_PATTERNS = """; Hatch patterns of the drawing editor (AutoCAD pattern syntax).
; angle, x-origin, y-origin, delta-x, delta-y [, dash, gap ...]
*HEXAGON, Hexagons of side 1
0, 0,0, 1.5,0.8660254, 1,-2
120, 0,0, 1.5,0.8660254, 1,-2
60, 1,0, 1.5,0.8660254, 1,-2
"""

KELO_PATTERNS = """; Vector patterns of the drawing editor.
; O,x,y the origin; D,x,y the repeat; L, P, C elements: four whole numbers, then their values.
*concrete, Concrete: gravel and sand
O,0,0
D,20,20
L,0,0,0,0,2,3,6,5
L,0,0,0,0,11,12,14,15
C,0,0,0,0,15,5,1.5
C,0,0,0,0,5,15,1
P,0,0,0,0,9,8
P,0,0,0,0,17,11
P,0,0,0,0,3,9
"""


# ---- the rotation pictures ---------------------------------------------------------------

def png_bytes(pixels):
    raw = b"".join(b"\x00" + bytes(sum((list(p) for p in row), [])) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def inside_triangle(p, a, b, c):
    def side(p1, p2, p3):
        return (p1[0] - p3[0]) * (p2[1] - p3[1]) - (p2[0] - p3[0]) * (p1[1] - p3[1])
    d1, d2, d3 = side(p, a, b), side(p, b, c), side(p, c, a)
    neg = d1 < 0 or d2 < 0 or d3 < 0
    pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (neg and pos)


def rotate_png(turn):
    """An arrow turning counterclockwise through turn degrees, from the top."""
    cx, cy, r = 15.5, 16.5, 9.5
    start = 90.0
    end = start + turn - 18                     # room for the head
    colour = (0, 0, 128)
    pixels = []
    ex, ey = cx + r * math.cos(math.radians(start + turn)), cy - r * math.sin(math.radians(start + turn))
    tx, ty = -math.sin(math.radians(start + turn)), -math.cos(math.radians(start + turn))   # direction of travel
    nx, ny = math.cos(math.radians(start + turn)), -math.sin(math.radians(start + turn))
    back = (ex - 7 * tx, ey - 7 * ty)
    head = ((ex + 2 * tx, ey + 2 * ty), (back[0] + 5 * nx, back[1] + 5 * ny), (back[0] - 5 * nx, back[1] - 5 * ny))
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            px, py = x + 0.5, y + 0.5
            d = math.hypot(px - cx, py - cy)
            a = math.degrees(math.atan2(cy - py, px - cx)) % 360
            rel = (a - start) % 360
            on_arc = abs(d - r) <= 1.6 and rel <= end - start
            if on_arc or inside_triangle((px, py), *head):
                row.append(colour + (255,))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return png_bytes(pixels)


def main(resources):
    files = {
        os.path.join(resources, "ruzadu", "box11.cur"): box11(),
        os.path.join(resources, "ruzadu", "stoxos.cur"): stoxos(),
        os.path.join(resources, "ruzadu", "tile.bmp"): tile_bmp(),
        os.path.join(resources, "forms", "rotate90.png"): rotate_png(90),
        os.path.join(resources, "forms", "rotate180.png"): rotate_png(180),
        os.path.join(resources, "forms", "rotate270.png"): rotate_png(270),
        os.path.join(resources, "ruzadu", "Wood.bmp"): wood_bmp(),
        os.path.join(resources, "ruzadu", "Clouds1.bmp"): clouds_bmp(0),
        os.path.join(resources, "ruzadu", "Clouds2.bmp"): clouds_bmp(1),
        os.path.join(resources, "ruzadu", "Clouds3.bmp"): clouds_bmp(2),
        os.path.join(resources, "ruzadu", "AcadPatterns.pat"): ACAD_PATTERNS.replace("\n", "\r\n").encode("ascii"),
        os.path.join(resources, "ruzadu", "KeloPatterns.klp"): KELO_PATTERNS.replace("\n", "\r\n").encode("ascii"),
    }
    for path, data in files.items():
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        print(path, len(data))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_pictures.py <resources folder>")
    main(sys.argv[1])
