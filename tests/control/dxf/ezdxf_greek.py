"""Writes with ezdxf one drawing with a Greek layer, a Greek block name and
Greek texts, in R2010 (whose strings are UTF-8 by the format, whatever code
page the header names) and in R2000 (strings in the Greek code page), and
prints, as JSON, the items the DXF reader is to make of each file: with every
layer, and with the Greek layer alone in the filter (the block's entities
come with their reference).

Usage: /usr/bin/python3 ezdxf_greek.py OUTDIR
Prints {"extmin": [x, y], "filter": text, "files": {name: path},
"all": [...], "filtered": [...]}.
"""
import json
import os
import sys

import ezdxf

LAYER = "Τοίχοι"
OTHER = "Άλλο"
BLOCK = "Πίνακας_Α"
EXTMIN = (-2.0, -1.0)
# Only "\U+" escapes the reader leaves as they are; "%%d" becomes the sign.
TEXT = "Γωνία 45%%d \\U+03A9"
BLOCK_TEXT = "Ασφάλεια 16A"


def build(version, path):
    doc = ezdxf.new(version)
    # Taken by R2000 and older; R2007 and later write UTF-8 and name the
    # code page in the header all the same.
    doc.encoding = "cp1253"
    doc.layers.add(LAYER, color=3)
    doc.layers.add(OTHER, color=5)
    block = doc.blocks.new(name=BLOCK, base_point=(0, 0))
    block.add_line((0, 0), (1, 0), dxfattribs={"color": 2})
    block.add_text(BLOCK_TEXT, dxfattribs={"insert": (0, 1), "height": 0.25, "color": 4})
    msp = doc.modelspace()
    msp.add_text(TEXT, dxfattribs={"insert": (1, 8), "height": 0.5, "layer": LAYER, "color": 6})
    msp.add_blockref(BLOCK, (10, 5), dxfattribs={"layer": LAYER})
    msp.add_line((0, 0), (10, 5), dxfattribs={"layer": OTHER, "color": 1})
    msp.dxf.extmin = (EXTMIN[0], EXTMIN[1], 0)
    msp.dxf.extmax = (40.0, 40.0, 0)
    doc.saveas(path)


def main():
    out = sys.argv[1]
    files = {}
    for version in ("R2010", "R2000"):
        path = os.path.join(out, version.lower() + "_greek.dxf")
        build(version, path)
        files[version.lower()] = path
    greek = [
        {"kind": "text", "text": "Γωνία 45° \\U+03A9", "colour": 6, "points": [[1.0, 8.0]]},
        {"kind": "line", "colour": 2, "points": [[10.0, 5.0], [11.0, 5.0]]},
        {"kind": "text", "text": BLOCK_TEXT, "colour": 4, "points": [[10.0, 6.0]]},
    ]
    other = [{"kind": "line", "colour": 1, "points": [[0.0, 0.0], [10.0, 5.0]]}]
    print(json.dumps({"extmin": list(EXTMIN), "filter": "[" + LAYER.lower() + "]", "files": files,
                      "all": greek + other, "filtered": greek}, ensure_ascii=False))


main()
