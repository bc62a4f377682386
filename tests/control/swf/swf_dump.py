#!/usr/bin/python3
"""Prints an SWF movie as JSON, parsed by an independent reader (yaswfp):
the header, every tag with its fields, and the reader's coverage."""
import json
import sys

from yaswfp import swfparser


def plain(value):
    if isinstance(value, swfparser.SWFObject):
        out = {"name": value.name}
        for attr in value._attribs:
            out[attr] = plain(getattr(value, attr))
        return out
    if isinstance(value, (list, tuple)):
        return [plain(v) for v in value]
    if isinstance(value, (bytes, bytearray)):
        return {"bytes": value.hex()}
    if isinstance(value, (int, float, str)) or value is None:
        return value
    return str(value)


def raw_tags(data):
    """(code, length) of every tag, walked by their own headers."""
    header_bits = data[8] >> 3
    at = 8 + (5 + 4 * header_bits + 7) // 8 + 4
    tags = []
    while at + 2 <= len(data):
        word = data[at] | data[at + 1] << 8
        code, length = word >> 6, word & 0x3F
        at += 2
        if length == 0x3F:
            length = int.from_bytes(data[at:at + 4], "little")
            at += 4
        tags.append([code, length])
        at += length
    return tags, at


def main():
    swfparser.SWFParser.unknown_alert = True
    movie = swfparser.parsefile(sys.argv[1])
    with open(sys.argv[1], "rb") as fh:
        data = fh.read()
    tags, end = raw_tags(data)
    unread = [t.name for t in movie.tags if type(t).__name__ in ("FailingObject", "UnknownObject")]
    print(json.dumps({"header": plain(movie.header), "tags": [plain(t) for t in movie.tags], "unread": unread,
                      "raw": tags, "end": end, "size": len(data)}))


if __name__ == "__main__":
    main()
