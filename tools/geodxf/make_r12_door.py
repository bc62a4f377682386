#!/usr/bin/python3
"""Writes the R12 drawing the geometry class's DXF reader is tested on.

Run by hand with Debian's own python3 and python3-ezdxf when the drawing is
to change; its output, tests/control/data/geodxf/r12_door.dxf, is committed,
so no build or test run needs Python:

    /usr/bin/python3 tools/geodxf/make_r12_door.py tests/control/data/geodxf/r12_door.dxf

The drawing: layer Walls (colour 5, line type DASHED), block Door with the
line (0,0)-(1,0) and a circle of radius 0.5, and in model space an insert of
Door at (2, 3), a POLYLINE (0,0), (1,0), (1,1), (0,1), the TEXT Door at
(1, 2) of height 2.5 on Walls and a POINT (5, 5).
"""
import sys

import ezdxf


def main(path):
    doc = ezdxf.new("R12")
    doc.layers.new("Walls", dxfattribs={"color": 5, "linetype": "DASHED"})
    door = doc.blocks.new(name="Door")
    door.add_line((0, 0), (1, 0))
    door.add_circle((0, 0), 0.5)
    msp = doc.modelspace()
    msp.add_blockref("Door", (2, 3))
    msp.add_polyline2d([(0, 0), (1, 0), (1, 1), (0, 1)])
    msp.add_text("Door", dxfattribs={"layer": "Walls", "height": 2.5, "insert": (1, 2)})
    msp.add_point((5, 5))
    doc.saveas(path)
    # The reader takes an older-layout entity's pairs from its first line
    # "10": a handle that read "10" would shift them.
    with open(path, encoding="ascii") as f:
        lines = [l.strip() for l in f]
    for i in range(0, len(lines) - 1, 2):
        if lines[i] == "5" and lines[i + 1] == "10":
            sys.exit("a handle reads 10: the reader would take it as the first coordinate")


if __name__ == "__main__":
    main(sys.argv[1])
