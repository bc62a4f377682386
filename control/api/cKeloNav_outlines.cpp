// Inside and outside outlines of the drawing API: for each closed item a new
// item parallel to it at a distance, all made in one undo step.
#include "control/api/cKeloNav.h"
#include "control/api/cKeloNav_support.h"

#include "control/common/KeloInterpreter.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/common/prgNew1.h"
#include "control/render/PrgRest_render.h"
#include "control/common/KeloAttributes_t.h"
#include "control/store/SxdCommandCalls.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd2.h"
#include "platform/runtime/Runtime.h"

using namespace kelonav;

namespace {

// One chain of vertices from the segments (six values each) of a polyline,
// a segment stored the other way round taken reversed; False when a segment
// touches neither end of the chain's last vertex.
bool ChainSegments(const std::vector<float>& g, std::vector<float>& x, std::vector<float>& y, std::vector<float>& z)
{
    // Eighteen values make three segments; no values make none, and the chain then holds just its
    // filler and still counts as joined.
    const int32_t segments = RoundHalfEven(UpperBound(g) / 6.0);
    x.assign(1, 0);
    y.assign(1, 0);
    z.assign(1, 0);
    for (int32_t s = 0; s < segments; ++s) {
        const float sx = ValueAt(g, 6 * s + 1), sy = ValueAt(g, 6 * s + 2), sz = ValueAt(g, 6 * s + 3);
        const float ex = ValueAt(g, 6 * s + 4), ey = ValueAt(g, 6 * s + 5), ez = ValueAt(g, 6 * s + 6);
        // The first segment fixes the direction and is never reversed, so the second must touch
        // its end point. After (0,0)-(4,0), a segment (4,3)-(4,0) matches by its end and adds
        // (4,3). The match is exact and ignores z.
        if (s == 0) {
            x.insert(x.end(), {sx, ex});
            y.insert(y.end(), {sy, ey});
            z.insert(z.end(), {sz, ez});
        } else if (x.back() == sx && y.back() == sy) {
            x.push_back(ex);
            y.push_back(ey);
            z.push_back(ez);
        } else if (x.back() == ex && y.back() == ey) {
            x.push_back(sx);
            y.push_back(sy);
            z.push_back(sz);
        } else {
            // The vectors keep the part joined so far; a caller must not use them after False.
            return false;
        }
    }
    return true;
}

} // namespace

// Works item by item: circles and ellipses get new radii, polylines and shapes become a vertex
// list that is offset here or, failing that, by the vertex library. Palette, undo pause and
// explode string are shared state changed on the way, so skipped items use continue and the
// restoring code after the loop is still reached.
bool cKeloNav::CreateInOutLinePolygon(const Handles_t& Handles, int32_t method, float Distance)
{
    const int32_t n = Handles.UBound();
    if (n == 0)
        return false;
    const int32_t k = klIndex();
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    cModSxd2& sxd2 = NeedPart(parts_.ModSxd2);
    cKeloDim& dim = NeedPart(parts_.KeloDim);

    // The caller's palette is kept here because the loop overwrites it for each item; it is put
    // back at the end.
    int16_t layer = 0, colour = 0, width = 0, style = 0, point = 0, pointType = 0, drawWidth = 0, drawStyle = 0;
    float elevation = 0, height = 0;
    Step([&] { sxd.GetPalette1(layer, colour, width, style, elevation, height, point, pointType, drawWidth, drawStyle); });
    // Emptied so that the range collected below holds this call's new items and nothing from
    // before.
    sxd.SetExplodeStr(std::string());
    const bool keptPause = dim.UndoPause;
    dim.UndoPause = true;

    bool answer = false;
    rt::OneBased<int32_t> types;
    PropLists props;
    DataLists data;
    rt::OneBased<KeloAttributes_t> attr;
    bool read = false;
    Step([&] { read = GetProperties(Handles, types, props, data); });
    if (read)
        Step([&] { GetAttributes(Handles, attr); });
    // When the properties could not be read the loop does not run, but the state is still
    // restored.
    for (int32_t a = 1; read && a <= n; ++a) {
        const KeloAttributes_t source = a <= attr.UBound() ? attr[a] : KeloAttributes_t();
        Step([&] {
            // Only layer, colour and width come from the source item; the remaining palette values
            // stay the caller's.
            sxd.SetPalette1(source.Layer_a, source.Color_a, source.Width_a, style, elevation, height, point,
                            pointType, drawWidth, drawStyle);
        });
        Step([&] { sxd2.SetCurLCW(source.Layer_a, source.Color_a, source.Width_a); });
        const Props itemProps = a <= props.UBound() ? props[a] : Props();
        const std::vector<float> g = a <= data.UBound() ? data[a].Padded() : std::vector<float>();
        // New items are drawn in line style 0.
        const int16_t clr = source.Color_a, wid = source.Width_a, lay = source.Layer_a;
        std::vector<float> x, y, z;
        const int32_t type = a <= types.UBound() ? types[a] : 0;
        if (type == Polyline_i) {
            // A polyline that does not chain is skipped alone; the other items are still handled.
            if (!ChainSegments(g, x, y, z))
                continue;
        } else if (type == Shape_i) {
            const int32_t count = RoundHalfEven(UpperBound(g) / 3.0);
            x.assign(1, 0);
            y.assign(1, 0);
            z.assign(1, 0);
            for (int32_t v = 1; v <= count; ++v) {
                x.push_back(ValueAt(g, 3 * v - 2));
                y.push_back(ValueAt(g, 3 * v - 1));
                z.push_back(ValueAt(g, 3 * v));
            }
        } else if (type == Ellipse_i) {
            // The data are two opposite corners of the bounding box. Corners (0,0) and (10,6) give
            // radii 5 and 3 about (5,3); at distance 1, method 1 makes them 4 and 2, method 2
            // makes them 6 and 4, and any other method keeps them.
            float aR = (ValueAt(g, 4) - ValueAt(g, 1)) / 2;
            float bR = (ValueAt(g, 5) - ValueAt(g, 2)) / 2;
            const float cx = ValueAt(g, 1) + aR, cy = ValueAt(g, 2) + bR, cz = ValueAt(g, 3);
            // Decided before the change, which is the same for both radii and so cannot turn a
            // circle into an ellipse.
            const bool circle = aR == bR;
            const float change = method == 1 ? -Distance : method == 2 ? Distance : 0.0f;
            aR += change;
            bR += change;
            // An inner outline that would collapse is not made.
            if (aR <= 0 || bR <= 0)
                continue;
            Step([&] {
                const int32_t made = circle ? Add_Circle(cx, cy, cz, aR, clr, wid, 0, lay, itemProps)
                                            : Add_Ellipse(cx, cy, cz, aR, bR, clr, wid, 0, lay, itemProps);
                if (made != 0) {
                    sxd.MainExplodeStr();
                    answer = true;
                }
            });
            continue;
        } else {
            continue;
        }
        // Index 0 is filler, so an upper bound of 0 means that there are no vertices to offset.
        if (UpperBound(x) < 1)
            continue;
        std::vector<float> ox, oy, oz;
        bool offset = false;
        Step([&] { offset = PrgRest::OffsetPolygonOutline(Distance, static_cast<int16_t>(method), x, y, ox, oy, oz, k); });
        if (offset) {
            Step([&] {
                // If the offset succeeded but the item could not be added, the library is not
                // tried and the item adds nothing to the range.
                if (Add_PolyLine(Floats::FromPadded(ox), Floats::FromPadded(oy), Floats::FromPadded(oz), clr, wid, 0,
                                 lay, itemProps) != 0) {
                    sxd.MainExplodeStr();
                    answer = true;
                }
            });
        } else {
            // The vertex library's offset: the method as a character and the
            // distance as text, then the vertices as 4-byte reals, x then y.
            Step([&] {
                // The same pair of numbers labels the undo entry at the end, so both places must
                // agree.
                const int32_t command = method == 1 ? 501 : 502;
                // The method goes in as a byte of that value, not as a digit: method 1 is the
                // character with code 1, followed directly by the distance's text.
                const std::string param =
                    std::string(1, static_cast<char>(method)) + prgNew1::VarToText(rt::Variant(Distance));
                int32_t last = UpperBound(x);
                // A closed chain repeats its first vertex at the end, and the repeat is not sent:
                // a square held as five vertices goes out as four. The test for more than one
                // keeps a lone vertex.
                if (last > 1 && x[static_cast<size_t>(last)] == x[1] && y[static_cast<size_t>(last)] == y[1])
                    --last;
                const LibMath::Settings& settings = parts_.Conversion();
                std::string records;
                // Each vertex adds 8 bytes, matching the 8 passed with the records, so four
                // vertices make 32. The z values are not sent.
                for (int32_t v = 1; v <= last; ++v)
                    records += LibMath::SingleToBin4(settings, x[static_cast<size_t>(v)]) +
                               LibMath::SingleToBin4(settings, y[static_cast<size_t>(v)]);
                // Kept for comparison after the call, since a changed last record is the only sign
                // used here that something was written.
                const std::string lastBefore = sxd.GetLastRecStr();
                Interpreter().VertexEnergeia(command, param, records, 8, 0,
                                             itemProps);
                // Only records the library really wrote join the range.
                if (sxd.GetLastRecStr() != lastBefore)
                    sxd.MainExplodeStr();
            });
            // The library's answer is its own: the call counts as made.
            answer = true;
        }
    }

    // The caller's pause setting is back in force before the undo entry is put below.
    dim.UndoPause = keptPause;
    Step([&] { sxd.SetPalette1(layer, colour, width, style, elevation, height, point, pointType, drawWidth, drawStyle); });
    Step([&] { sxd2.SetCurLCW(layer, colour, width); });
    if (answer) {
        // The loop ran with undo paused, so this one entry covers all the items collected in the
        // range.
        Step([&] {
            std::string range = sxd.GetExplodeStr();
            NeedPart(parts_.ModKelo).PutUndoExplodeStr(sxd, range, method == 1 ? 501 : 502);
        });
        // Cleared once the range is handed over, so that later work does not find these items in
        // it.
        sxd.SetExplodeStr(std::string());
    }
    return answer;
}
