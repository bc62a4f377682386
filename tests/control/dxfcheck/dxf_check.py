"""Reads DXF files the drawing control wrote with python3-ezdxf, strictly and
through its recover reader with an audit, and prints what it found as JSON:
per file the entities (type, layer, points or text) and the audit's errors.
Exit code 2 when a file cannot be read."""
import json
import sys

import ezdxf
from ezdxf import recover


def entity_of(e):
    t = e.dxftype()
    d = {"type": t, "layer": e.dxf.layer}
    if t == "LINE":
        d["points"] = [list(e.dxf.start), list(e.dxf.end)]
    elif t == "POINT":
        d["points"] = [list(e.dxf.location)]
    elif t == "CIRCLE":
        d["points"] = [list(e.dxf.center)]
        d["radius"] = e.dxf.radius
    elif t == "TEXT":
        d["points"] = [list(e.dxf.insert)]
        d["text"] = e.dxf.text
        d["style"] = e.dxf.style
    elif t == "SOLID":
        d["points"] = [list(e.dxf.get(v)) for v in ("vtx0", "vtx1", "vtx2", "vtx3")]
    elif t == "POLYLINE":
        d["points"] = [list(v.dxf.location) for v in e.vertices]
    return d


def main():
    out = {}
    for path in sys.argv[1:]:
        try:
            doc = ezdxf.readfile(path)
            rdoc, auditor = recover.readfile(path)
            audit = rdoc.audit()
        except Exception as ex:  # noqa: BLE001 - the test shows what failed
            print(json.dumps({"error": f"{path}: {type(ex).__name__}: {ex}"}))
            return 2
        out[path] = {
            "entities": [entity_of(e) for e in doc.modelspace()],
            "recover_errors": len(auditor.errors),
            "audit_errors": len(audit.errors),
            "codepage": doc.header.get("$DWGCODEPAGE", ""),
        }
    print(json.dumps(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
