// The readers of the vertex protocol files on any bytes: each gives its
// values or the runtime's error. What it read is written back and read
// again: reals are written with 7 significant digits, so the first pass may
// round them; from then on a write and a read give the same values exactly.
#include "control/common/VertexFiles.h"
#include "platform/runtime/Runtime.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const VertexFiles::Request r = VertexFiles::ParseRequest(
            VertexFiles::FormatRequest(VertexFiles::ParseRequest(bytes)));
        const VertexFiles::Request b = VertexFiles::ParseRequest(VertexFiles::FormatRequest(r));
        if (b.command != r.command || b.byteCount != r.byteCount || b.parameterLine != r.parameterLine)
            __builtin_trap();
    } catch (const rt::Error&) {
        // not a request: the library answers none
    }
    try {
        (void)VertexFiles::ParseHatch(bytes);
    } catch (const rt::Error&) {
        // not a hatch file: the command ends unanswered
    }
    try {
        (void)VertexFiles::FormatDimParams(VertexFiles::ParseDimParams(bytes));
    } catch (const rt::Error&) {
        // not a dimension file: the command ends unanswered
    }
    VertexFiles::Answer first;
    if (VertexFiles::ParseAnswer(bytes, first)) {
        VertexFiles::Answer a, b;
        if (!VertexFiles::ParseAnswer(VertexFiles::FormatAnswer(first), a) ||
            !VertexFiles::ParseAnswer(VertexFiles::FormatAnswer(a), b) || b.status != a.status || b.value != a.value)
            __builtin_trap();
    }
    std::vector<VertexFiles::Segment> segs;
    (void)VertexFiles::ParseSegments(bytes, segs);
    std::vector<VertexFiles::TypedRecord> recs;
    (void)VertexFiles::ParseTypedRecords(bytes, recs);
    VertexFiles::LineWriter w;
    for (const auto& r : recs) {
        if (r.type == 3)
            VertexFiles::AppendTextRecord(w, r.style, r.text, r.x, r.y, r.z, r.scaleX, r.scaleY, r.transformFlag,
                                          r.matrix);
    }
    return 0;
}
