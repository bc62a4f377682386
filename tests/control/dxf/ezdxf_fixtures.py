"""Writes the DXF reader's outside fixtures with ezdxf and prints, as JSON,
the world coordinates ezdxf itself gives of every entity (the INSERT through
its virtual_entities()).

Usage: /usr/bin/python3 ezdxf_fixtures.py OUTDIR
Writes r12.dxf (POLYLINE), r2000.dxf (LWPOLYLINE), each also as *_ext.dxf
with $EXTMIN/$EXTMAX set, and prints {"files": {name: path}, "extmin": [x, y],
"items": [...]}; the items are the same for every file.
"""
import json
import os
import sys

import ezdxf

EXTMIN = (-5.0, -3.0)
EXTMAX = (60.0, 40.0)


def build(version, with_extents, path):
    doc = ezdxf.new(version)
    doc.layers.add("WALLS", color=3)
    doc.layers.add("DOORS", color=5)
    door = doc.blocks.new(name="DOOR", base_point=(1, 0.5))
    door.add_line((1, 0.5), (3, 0.5), dxfattribs={"color": 2})
    door.add_line((1, 0.5), (1, 2.5), dxfattribs={"color": 2})
    door.add_point((3, 2.5), dxfattribs={"color": 4})
    swing = doc.blocks.new(name="SWING", base_point=(1, 0.5))
    swing.add_line((1, 0.5), (3, 0.5), dxfattribs={"color": 2})
    swing.add_arc((1, 0.5), 2, 0, 90, dxfattribs={"color": 2})
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 5), dxfattribs={"layer": "WALLS"})
    msp.add_circle((5, 5), 2, dxfattribs={"layer": "DOORS"})
    msp.add_arc((12, 3), 2, 0, 90, dxfattribs={"color": 1})
    msp.add_text("Plan", dxfattribs={"insert": (1, 8), "height": 0.5, "layer": "WALLS"})
    msp.add_point((3, 3), dxfattribs={"color": 6})
    msp.add_solid([(0, 10), (2, 10), (0, 12), (2, 12)], dxfattribs={"color": 7})
    points = [(20, 0), (22, 1), (24, 0), (26, 2)]
    if version == "R12":
        msp.add_polyline2d(points, dxfattribs={"layer": "WALLS"})
    else:
        msp.add_lwpolyline(points, dxfattribs={"layer": "WALLS"})
    msp.add_blockref("DOOR", (30, 5), dxfattribs={"rotation": 30, "xscale": 2, "yscale": 1.5, "layer": "DOORS"})
    # Mirrored, as a CAD program writes it: by a negative scale, and seen
    # from below (extrusion 0, 0, -1), the plane's x running the other way.
    msp.add_blockref("SWING", (40, 20), dxfattribs={"xscale": -1, "layer": "DOORS"})
    below = {"extrusion": (0, 0, -1)}
    msp.add_blockref("SWING", (-50, 30), dxfattribs=below)
    msp.add_arc((-45, 30), 2, 0, 90, dxfattribs=below)
    msp.add_circle((-55, 35), 1, dxfattribs=below)
    msp.add_text("Below", dxfattribs={"insert": (-40, 35), "height": 0.5, **below})
    flipped = [(-20, 25), (-22, 26), (-24, 25)]
    if version == "R12":
        msp.add_polyline2d(flipped, dxfattribs=below)
    else:
        msp.add_lwpolyline(flipped, dxfattribs=below)
    if with_extents:
        # ezdxf writes the header's $EXTMIN/$EXTMAX from the modelspace's.
        msp.dxf.extmin = (EXTMIN[0], EXTMIN[1], 0)
        msp.dxf.extmax = (EXTMAX[0], EXTMAX[1], 0)
    doc.saveas(path)
    return doc


def xy(v):
    return [float(v[0]), float(v[1])]


def colour(doc, e):
    # Only a colour the file states (group 62); 256 stands for its layer's.
    if not e.dxf.hasattr("color"):
        return None
    c = e.dxf.color
    return doc.layers.get(e.dxf.layer).color if c == 256 else c


def describe(doc, e):
    d = shape(e)
    d["colour"] = colour(doc, e)
    return d


def shape(e):
    kind = e.dxftype()
    if kind == "LINE":
        return {"kind": "line", "points": [xy(e.dxf.start), xy(e.dxf.end)]}
    if kind == "CIRCLE":
        return {"kind": "circle", "points": [xy(e.ocs().to_wcs(e.dxf.center))], "radius": e.dxf.radius}
    if kind == "ARC":
        # Counter-clockwise in the world: seen from below the arc runs from
        # its end point to its start point.
        ends = [xy(e.start_point), xy(e.end_point)]
        if e.dxf.extrusion[2] < 0:
            ends.reverse()
        return {"kind": "arc", "points": [xy(e.ocs().to_wcs(e.dxf.center))] + ends, "radius": e.dxf.radius}
    if kind == "TEXT":
        return {"kind": "text", "points": [xy(e.ocs().to_wcs(e.dxf.insert))]}
    if kind == "POINT":
        return {"kind": "point", "points": [xy(e.dxf.location)]}
    if kind == "SOLID":
        # The corners in outline order: first, second, fourth, third.
        v = [e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx3, e.dxf.vtx2]
        return {"kind": "shape", "points": [xy(p) for p in v]}
    if kind == "POLYLINE":
        return {"kind": "polyline", "points": [xy(p) for p in e.ocs().points_to_wcs(e.points())]}
    if kind == "LWPOLYLINE":
        return {"kind": "polyline", "points": [xy(p) for p in e.vertices_in_wcs()]}
    raise ValueError(kind)


def main():
    out = sys.argv[1]
    files = {}
    items = None
    for version, name in (("R12", "r12"), ("R2000", "r2000")):
        for ext in (False, True):
            path = os.path.join(out, name + ("_ext" if ext else "") + ".dxf")
            build(version, ext, path)
            files[os.path.basename(path)] = path
            # The entities as ezdxf reads the file back.
            read = ezdxf.readfile(path)
            listed = []
            for e in read.modelspace():
                if e.dxftype() == "INSERT":
                    listed.extend(describe(read, v) for v in e.virtual_entities())
                else:
                    listed.append(describe(read, e))
            if items is None:
                items = listed
            elif listed != items:
                raise ValueError("the files differ")
    print(json.dumps({"files": files, "extmin": list(EXTMIN), "items": items}))


main()
