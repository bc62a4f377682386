"""Writes with ezdxf drawings as a CAD program saves them (R12 and R2000 in
the Greek code page, R2010) and prints, as JSON, the items the DXF reader is
to make of each: the world coordinates ezdxf itself gives (blocks walked with
ezdxf's own insert matrices), with the reader's rules on top: colours as the
file states them (256 through the layer, a layer switched off by its
absolute value), a closed LWPOLYLINE or POLYLINE ending on its first vertex
(whatever group 70 its vertices carry), a SPLINE through its fit
points, texts with "%%d" and "%%p" turned into their signs, and the entity
kinds the reader does not take (MTEXT, ELLIPSE, HATCH, 3DFACE) left out; a
dimension's block drawn where it stands, in the dimension's colour.

Also writes the edge cases of such files (see edges()).

Usage: /usr/bin/python3 ezdxf_drawings.py OUTDIR
Prints {"extmin": [x, y], "files": {name: {"path": p, "items": [...]}},
"edges": {name: path}}.
"""
import json
import os
import sys

import ezdxf
from ezdxf.math import Matrix44

EXTMIN = (-5.0, -3.0)
EXTMAX = (60.0, 70.0)


def build(version, greek, path):
    doc = ezdxf.new(version)
    if greek:
        doc.encoding = "cp1253"
    doc.layers.add("WALLS", color=3)
    doc.layers.add("FROZEN", color=4).freeze()
    doc.layers.add("OFF", color=5).off()
    # A named view: its points stand in the tables, before the blocks.
    doc.views.new("PLAN", dxfattribs={"center": (50, 50), "height": 100, "width": 100, "direction": (0, 0, 1),
                                      "target": (7, 8, 0)})
    # The first block holding an entity starts with a reference of scale 1:
    # nothing of the tables before it may scale, turn or place it.
    first = doc.blocks.new(name="FIRST", base_point=(0, 0))
    first.add_blockref("INNER", (0.5, 0))
    # A block starting with an entity the reader passes over.
    symbol = doc.blocks.new(name="SYMBOL", base_point=(0, 0))
    symbol.add_3dface([(5, 5, 0), (6, 5, 0), (6, 6, 0), (5, 6, 0)])
    symbol.add_line((0, 0), (1, 0), dxfattribs={"color": 4})
    inner = doc.blocks.new(name="INNER", base_point=(0, 0))
    inner.add_line((0, 0), (1, 0), dxfattribs={"color": 2})
    inner.add_circle((0, 0), 0.5, dxfattribs={"color": 1})
    outer = doc.blocks.new(name="OUTER", base_point=(1, 1))
    outer.add_blockref("INNER", (2, 1), dxfattribs={"rotation": 90, "xscale": 2, "yscale": 2})
    outer.add_point((3, 3), dxfattribs={"color": 6})
    outer.add_attdef("TAG", (1, 2), text="T1", dxfattribs={"height": 0.25})
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 5), dxfattribs={"layer": "WALLS"})
    msp.add_line((3, 3), (3, 3), dxfattribs={"color": 1})
    msp.add_circle((5, 5), 2, dxfattribs={"layer": "OFF"})
    msp.add_arc((12, 3), 2, 350, 10, dxfattribs={"color": 1})
    msp.add_3dface([(0, 60, 0), (2, 60, 0), (2, 62, 0), (0, 62, 0)])
    if version != "R12":
        msp.add_ellipse((20, 20), major_axis=(3, 0), ratio=0.5)
        msp.add_lwpolyline([(0, 20, 0.5, 0.5, 0.3), (5, 20, 0, 0, 0), (5, 25, 0, 0, -1)], format="xyseb",
                           close=True, dxfattribs={"color": 6})
        msp.add_spline(fit_points=[(0, 30), (3, 32), (6, 30), (9, 33)])
        msp.add_mtext("\\fArial|b1|i0|c161|p34;Plan\\Pnotes", dxfattribs={"insert": (1, 40), "char_height": 0.5})
        hatch = msp.add_hatch(color=2)
        hatch.paths.add_polyline_path([(0, 0), (1, 0), (1, 1)], is_closed=True)
    msp.add_polyline2d([(0, 10), (2, 10), (2, 12)], close=True, dxfattribs={"layer": "FROZEN"})
    msp.add_polyline3d([(0, 14, 1), (2, 14, 2), (2, 16, 3)], close=True)
    msp.add_point((7, 7), dxfattribs={"layer": "WALLS"})
    msp.add_solid([(0, 50), (2, 50), (0, 52), (2, 52)], dxfattribs={"color": 7})
    words = "Γωνία" if greek else "Angle"
    msp.add_text(words + " 45%%d %%p0.5", dxfattribs={"insert": (1, 8), "height": 0.5, "rotation": 30})
    ref = msp.add_blockref("OUTER", (30, 5), dxfattribs={"rotation": 30, "xscale": 2, "yscale": 2, "color": 5})
    ref.add_attrib("TAG", "Πίνακας" if greek else "Board", (31, 6), dxfattribs={"height": 0.3})
    msp.add_blockref("FIRST", (40, 40))
    msp.add_blockref("SYMBOL", (45, 40))
    # A dimension away from the origin: its block is drawn where it stands,
    # in the dimension's colour.
    dim = msp.add_linear_dim(base=(10, 48), p1=(5, 45), p2=(15, 45), dxfattribs={"color": 3})
    dim.render()
    msp.dxf.extmin = (EXTMIN[0], EXTMIN[1], 0)
    msp.dxf.extmax = (EXTMAX[0], EXTMAX[1], 0)
    doc.saveas(path)
    # The OFF layer's circle states its colour by layer (group 62 = 256),
    # which ezdxf leaves out as the default.
    with open(path, "rb") as f:
        data = f.read()
    at = data.index(b"\nCIRCLE\n")
    layer = data.index(b"\nOFF\n", at) + len(b"\nOFF\n")
    with open(path, "wb") as f:
        f.write(data[:layer] + b" 62\n256\n" + data[layer:])


def xy(v):
    return [float(v[0]), float(v[1])]


def colour(doc, e):
    if not e.dxf.hasattr("color"):
        return 0
    c = e.dxf.color
    return abs(doc.layers.get(e.dxf.layer).color) if c == 256 else c


def items_of(doc, entities, m, anonymous_colour=None):
    out = []
    for e in entities:
        kind = e.dxftype()
        if kind == "DIMENSION":
            out.extend(items_of(doc, doc.blocks.get(e.dxf.geometry), m, colour(doc, e)))
            continue
        if kind == "INSERT":
            inner = e.matrix44() * m
            out.extend(items_of(doc, doc.blocks.get(e.dxf.name), inner))
            for a in e.attribs:
                out.extend(items_of(doc, [a], m))
            continue
        if kind in ("MTEXT", "ELLIPSE", "HATCH", "3DFACE"):
            continue
        e = e.copy()
        e.transform(m)
        d = {"colour": colour(doc, e) if anonymous_colour is None else anonymous_colour}
        if kind == "LINE":
            d.update(kind="line", points=[xy(e.dxf.start), xy(e.dxf.end)])
        elif kind == "CIRCLE":
            d.update(kind="circle", points=[xy(e.dxf.center)], radius=e.dxf.radius)
        elif kind == "ARC":
            d.update(kind="arc", points=[xy(e.dxf.center), xy(e.start_point), xy(e.end_point)],
                     radius=e.dxf.radius)
        elif kind in ("TEXT", "ATTRIB", "ATTDEF"):
            text = e.dxf.text.replace("%%%", "%").replace("%%d", "°").replace("%%p", "±")
            d.update(kind="text", points=[xy(e.dxf.insert)], text=text, turned=e.dxf.rotation != 0)
        elif kind == "POINT":
            d.update(kind="point", points=[xy(e.dxf.location)])
        elif kind == "SOLID":
            d.update(kind="shape", points=[xy(e.dxf.get(v)) for v in ("vtx0", "vtx1", "vtx3", "vtx2")])
        elif kind == "POLYLINE":
            # Closed by the header's flags; a vertex's flags (0 for 2D, 32
            # for 3D) are its own.
            points = [xy(v.dxf.location) for v in e.vertices]
            if e.is_closed:
                points.append(points[0])
            d.update(kind="polyline", points=points)
        elif kind == "LWPOLYLINE":
            points = [xy(p) for p in e.vertices_in_wcs()]
            if e.closed:
                points.append(points[0])
            d.update(kind="polyline", points=points)
        elif kind == "SPLINE":
            d.update(kind="polyline", points=[xy(p) for p in e.fit_points])
        else:
            raise ValueError(kind)
        out.append(d)
    return out


def edges(out):
    """Files at the edges: empty, a header and tables only, cut inside the
    last entity, a reference to a block nobody defines (with no other block
    holding an entity, and with one), coordinates too large for a 4-byte
    real, and a line of no length. With $EXTMIN set, each drawing is placed
    by it."""
    paths = {}

    def save(name, doc):
        doc.modelspace().dxf.extmin = (0, 0, 0)
        doc.modelspace().dxf.extmax = (100, 100, 0)
        path = os.path.join(out, name)
        doc.saveas(path)
        paths[name] = path
        return path

    path = os.path.join(out, "empty.dxf")
    open(path, "wb").close()
    paths["empty.dxf"] = path
    save("header.dxf", ezdxf.new("R2000"))
    doc = ezdxf.new("R12")
    doc.modelspace().add_line((1, 1), (2, 2))
    doc.modelspace().add_line((3, 3), (4, 4))
    path = save("cut.dxf", doc)
    with open(path, "rb") as f:
        data = f.read()
    with open(path, "wb") as f:
        f.write(data[:data.rindex(b"\n 11\n")])
    doc = ezdxf.new("R2000")
    doc.modelspace().add_line((1, 1), (2, 2))
    doc.modelspace().add_blockref("NOWHERE", (5, 5))
    save("nowhere.dxf", doc)
    doc = ezdxf.new("R2000")
    doc.blocks.new("HERE").add_line((0, 0), (1, 0))
    doc.modelspace().add_line((1, 1), (2, 2))
    doc.modelspace().add_blockref("NOWHERE", (5, 5))
    doc.modelspace().add_blockref("HERE", (3, 3))
    save("nowhere_here.dxf", doc)
    doc = ezdxf.new("R2000")
    doc.modelspace().add_line((1, 1), (1e12, 2))
    save("far.dxf", doc)
    doc = ezdxf.new("R2000")
    doc.modelspace().add_line((1, 1), (2, 2))
    doc.modelspace().add_line((1, 1), (1e39, 2))
    save("beyond.dxf", doc)
    doc = ezdxf.new("R2000")
    doc.modelspace().add_line((3, 4), (3, 4))
    save("zero.dxf", doc)
    return paths


def main():
    out = sys.argv[1]
    files = {}
    for version, greek in (("R12", True), ("R2000", True), ("R2010", False)):
        name = version.lower() + ".dxf"
        path = os.path.join(out, name)
        build(version, greek, path)
        doc = ezdxf.readfile(path)
        files[name] = {"path": path, "items": items_of(doc, doc.modelspace(), Matrix44())}
    print(json.dumps({"extmin": list(EXTMIN), "files": files, "edges": edges(out)}))


main()
