// DXF files of any bytes through the reader and its writing walk into a
// recording target (no instance): the reading answers from the file's own
// bytes only (the sanitizers catch a read outside them), the lists grow no
// faster than the file, every item handed on has matching arrays, and the
// walks end.
#include "control/common/KeloParts.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/exchange/dxf/AcadIn.h"
#include "control/exchange/dxf/DxfTarget.h"
#include "platform/runtime/Runtime.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Counts the items; traps on arrays that do not match.
class CountingTarget : public DxfTarget {
public:
    int64_t items = 0;
    cKeloProp& Prop() override { return prop_; }
    cKeloDim& Dim() override { return dim_; }
    int32_t Add_Point(float, float, float, int16_t, int16_t, int16_t, int16_t, const Props&) override { return Item(); }
    int32_t Add_Line(float, float, float, float, float, float, int16_t, int16_t, int16_t, int16_t,
                     const Props&) override
    {
        return Item();
    }
    int32_t Add_BlockLines(const Floats& x1, const Floats& y1, const Floats& z1, const Floats& x2, const Floats& y2,
                           const Floats& z2, int16_t, int16_t, int16_t, int16_t, const Props&) override
    {
        const int32_t n = x1.UBound();
        if (n < 1 || n > 1200 || y1.UBound() != n || z1.UBound() != n || x2.UBound() != n || y2.UBound() != n ||
            z2.UBound() != n)
            __builtin_trap();
        return Item();
    }
    int32_t Add_PolyLine(const Floats& x, const Floats& y, const Floats& z, int16_t, int16_t, int16_t, int16_t,
                         const Props&) override
    {
        if (x.empty() || y.UBound() != x.UBound() || z.UBound() != x.UBound())
            __builtin_trap();
        return Item();
    }
    int32_t Add_Circle(float, float, float, float, int16_t, int16_t, int16_t, int16_t, const Props&) override
    {
        return Item();
    }
    int32_t Add_Shape(const Floats& x, const Floats& y, const Floats& z, KeloFill_t&, const Props&, int16_t iClr,
                      int16_t, int16_t, int16_t, int32_t) override
    {
        if (x.UBound() < 4 || y.UBound() != x.UBound() || z.UBound() != x.UBound() || !dim_.ExtractOff)
            __builtin_trap();
        Colour(iClr);
        return Item();
    }
    int32_t Add_Text(const std::string&, float, float, float, float scalX, float, int16_t, const LibMath::Matrix&,
                     int16_t, int16_t iClr, int16_t, int16_t, int16_t, const Props&) override
    {
        if (!(scalX > 0))
            __builtin_trap();
        Colour(iClr);
        return Item();
    }
    void MainExplodeStr() override { }

private:
    int32_t Item()
    {
        ++items;
        return 0;
    }
    static void Colour(int16_t c)
    {
        if (c < 0 || c > 255)
            __builtin_trap();
    }
    cKeloProp prop_{KeloParts::None()};
    cKeloDim dim_{KeloParts::None(), ""};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    AcadIn reader;
    CountingTarget target;
    DxfOptions options;
    // The first byte picks the switches, so that every road is taken.
    const uint8_t pick = size ? data[0] : 0;
    options.noText = pick & 1;
    options.noBlock = pick & 2;
    options.noDimension = pick & 4;
    if (pick & 8)
        options.layerNames = "[0][WALLS]";
    try {
        reader.ImportDXFBytes(bytes, 1, 2, 3, options, 0, target);
    } catch (const rt::Error&) {
        // A refused file; what was handed on before stays.
    }
    // Every stored entity took at least a code-0 pair and a point's pair.
    const size_t entities = reader.MainEntities().size() + reader.BlockEntities().size();
    if (entities > size / 4 + 1)
        __builtin_trap();
    if (target.items > static_cast<int64_t>(reader.MainEntities().size()) + AcadIn::kMaxExpanded + 1)
        __builtin_trap();
    return 0;
}
