#!/usr/bin/python3
"""Writes the electrical-symbol font vemar_electron from its stroke list.

    make_symbol_font.py glyphs.txt vemar_electron.ttf

Each stroke of glyphs.txt is drawn as a path and widened by fontforge to
the one stroke width; the pieces of a glyph are then merged into one
outline. Run at build time with Debian's own python3 (python3-fontforge).
"""
import math
import sys

import fontforge

STROKE_WIDTH = 60
ARC_STEP_DEGREES = 6


def arc_points(cx, cy, r, a0, a1):
    while a1 <= a0:
        a1 += 360
    n = max(2, int(math.ceil((a1 - a0) / ARC_STEP_DEGREES)))
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def circle_points(cx, cy, r):
    n = 360 // ARC_STEP_DEGREES
    return [(cx + r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n)) for i in range(n)]


def points(text):
    out = []
    for pair in text:
        x, y = pair.split(",")
        out.append((float(x), float(y)))
    return out


def contour(pts, closed):
    c = fontforge.contour()
    c.moveTo(*pts[0])
    for p in pts[1:]:
        c.lineTo(*p)
    c.closed = closed
    return c


def stroked(pts, closed):
    """The outline of one stroke: the path widened to the stroke width."""
    layer = fontforge.layer()
    layer += contour(pts, closed)
    layer.stroke("circular", STROKE_WIDTH, "round", "round")
    return layer


def filled(pts):
    layer = fontforge.layer()
    c = contour(pts, True)
    if not c.isClockwise():
        c.reverseDirection()
    layer += c
    return layer


def strokes_of(spec):
    layers = []
    for part in spec.split(";"):
        words = part.split()
        if not words:
            continue
        kind, args = words[0], words[1:]
        if kind == "P":
            layers.append(stroked(points(args), False))
        elif kind == "Z":
            layers.append(stroked(points(args), True))
        elif kind == "C":
            (cx, cy), = points(args[:1])
            layers.append(stroked(circle_points(cx, cy, float(args[1])), True))
        elif kind == "A":
            (cx, cy), = points(args[:1])
            layers.append(stroked(arc_points(cx, cy, float(args[1]), float(args[2]), float(args[3])), False))
        elif kind == "D":
            (cx, cy), = points(args[:1])
            layers.append(filled(circle_points(cx, cy, float(args[1]))))
        else:
            raise ValueError("unknown stroke " + kind)
    return layers


def main(source, target):
    font = fontforge.font()
    font.fontname = "vemar_electron"
    font.familyname = "vemar_electron"
    font.fullname = "vemar_electron"
    font.em = 1000
    font.ascent = 800
    font.descent = 200
    font.encoding = "UnicodeFull"
    count = 0
    with open(source, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            code, _name, spec = line.split("\t")
            g = font.createChar(int(code[2:], 16))
            for layer in strokes_of(spec):
                g.foreground += layer
            g.removeOverlap()
            g.correctDirection()
            g.width = 1000
            count += 1
    # The blank, so that text with spaces keeps its advance.
    font.createChar(32).width = 500
    font.generate(target)
    print("vemar_electron: %d glyphs" % count)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: make_symbol_font.py glyphs.txt out.ttf")
    main(sys.argv[1], sys.argv[2])
