// Shape records, recorded shapes, vector patterns, matrix strings and undo
// entries of any content: every decoder checks its counts against the bytes
// it was given, so nothing may read outside them.
#include "control/store/cModSxd1.h"
#include "control/store/prgSxd4_shapes.h"
#include "tests/fuzz/FuzzInstance.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::span<const uint8_t> page(data, size);
    const KeloParts& parts = FuzzParts();
    const int32_t k = parts.klIndex;

    KeloFill_t fill;
    std::vector<float> x, y, z;
    int32_t type = 0;
    const size_t offset = size > 0 ? data[0] % 8 : 0;
    prgSxd4::DecodeShapeRecord(page, offset, fill, x, y, z, type);
    KeloEngine::RecordedShape shape;
    prgSxd4::DecodeRecordedShape(bytes, shape, k);

    std::vector<int32_t> px, py;
    int32_t sx = 0, sy = 0;
    prgSxd4::DecodeVectorPattern(bytes, px, py, sx, sy, k);
    LibMath::Matrix m;
    prgSxd4::BinaryStringToMatrix(bytes.substr(0, 36), m, k);
    std::string rest;
    float extents[6];
    prgSxd4::ReadShapeExtents(bytes, rest, extents, k);

    // An undo entry: the first byte picks the kind, the rest is the entry.
    cModSxd1 undo(parts);
    const int16_t kinds[] = {5, 6, 7, 8, 9, 10, 11, 12, 20, 21, 26, 27};
    const int16_t kind = kinds[size > 0 ? data[0] % 12 : 0];
    cModSxd1::TransfUndo t;
    undo.MakeTransfUndo(kind, bytes, t);
    std::string selection, old, redo;
    int16_t refresh = 0, change = 0, redoFlag = 0;
    undo.Kind13Undo(bytes, selection, old, refresh, redo, change, redoFlag, 25);
    float a = 0, b = 0, c = 0, d = 0;
    undo.Kind1617Undo(bytes, a, b, c, d);
    std::string buffer = bytes;
    std::string message;
    int16_t command = 0, fromBuffer = 0;
    while (undo.BufferEnergeia(buffer, command, message, fromBuffer)) {
    }
    return 0;
}
