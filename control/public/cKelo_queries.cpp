// The geometry query members: length, area and extents of items, ellipse
// and text geometry, text attributes, a text's outline segments, the
// pixels of a picture shape, the move of a vertex shared by several items,
// the object-snap mode and a coordinate typed into the running command.
// The items are read through the drawing API's property and attribute
// queries; the arithmetic is the geometry library's.
#include "control/api/cKeloNav.h"
#include "control/common/KeloAttributes_t.h"
#include "control/common/KeloEngine.h"
#include "control/common/KeloInterpreter.h"
#include "control/common/cDirect.h"
#include "control/common/cGeomLib.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/render/PrgRest_render.h"
#include "control/shell/KeloShell.h"
#include "control/shell/cKelo.h"
#include "control/store/prgSxd4_store.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// KeloItemType.
enum : int32_t {
    // Border accepts an item by testing its type against the range from Query_Point to
    // Query_Shape, so these values have to stay contiguous with those two at the ends.
    Query_Point = 1,
    Query_Line = 2,
    Query_Polyline = 3,
    Query_Block = 4,
    Query_Ellipse = 5,
    Query_Text = 6,
    Query_Shape = 7,
};

// Float constants keep the products below in single precision; a double constant would widen them.
constexpr float QueryPi = 3.1415927f, QueryTwoPi = 6.2831855f;
constexpr int32_t QueryTextInitHeight = 117; // KeloProp TextInitHeight_p

// G(i) of an item's geometry (0 past its end).
float QueryG(const cKelo::Floats& g, int32_t i) { return i >= 1 && i <= g.UBound() ? g[i] : 0.0f; }

// The count of six-real segments of a polyline.
int32_t QuerySegments(const cKelo::Floats& g) { return g.UBound() / 6; }

// The ellipse's perimeter by the series, every partial sum a Single.
float QueryEllipsePerimeter(float a, float b)
{
    // Equal radii take the circle's formula. This also covers two zero radii, where the quotient t
    // below would be 0 / 0 and the answer NaN instead of 0.
    if (a == b)
        return a * QueryTwoPi;
    if (a < b)
        std::swap(a, b);
    // With a = 3 and b = 1, t is 2 / 4 = 0.5 and t2 is 0.25. The sum grows from 1 to 1.0625 and
    // ends near 1.06354; times pi * 4 that gives about 13.365.
    const float t = (a - b) / (a + b);
    const float t2 = t * t, t4 = t2 * t2, t6 = t4 * t2, t8 = t4 * t4;
    float sum = 1.0f;
    sum = sum + t2 / 4.0f;
    sum = sum + t4 / 64.0f;
    sum = sum + t6 / 256.0f;
    sum = sum + 25.0f * t8 / 16384.0f;
    const float ab = a + b;
    const float pab = QueryPi * ab;
    return pab * sum;
}

// The area of a closed outline (vertices from index 1, the closing one
// included): at least four vertices, not refused by the polygon check.
float QueryOutlineArea(cGeomLib& geom, const std::vector<float>& x, const std::vector<float>& y)
{
    // Index 0 is padding, so five entries are four vertices: a triangle and its repeated first
    // corner, the smallest outline that can have an area.
    if (x.size() < 5)
        return 0.0f;
    // The check reports through its last argument, and any value but 0 ends the query with area 0
    // before the area routine sees the outline.
    int16_t refused = 0;
    geom.PolygonCheck(x, y, refused);
    if (refused != 0)
        return 0.0f;
    float area = 0;
    // The area counts only when the routine also sets ok; otherwise whatever it left in area is
    // dropped for 0.
    int16_t ok = 0;
    geom.PolygonArea(x, y, area, ok);
    return ok != 0 ? area : 0.0f;
}

// Runs a query that stops at its first run-time error with the neutral
// answer; True when it ran through.
bool QueryRuns(const std::function<void()>& query)
{
    // Only rt::Error is turned into False; other exceptions pass on to the caller. Whatever the
    // query wrote before the error stays written, so callers reset their result or test a value
    // that shows how far it got.
    try {
        query();
        return true;
    } catch (const rt::Error&) {
        return false;
    }
}

} // namespace

// Asks the drawing for one handle and takes entry 1 of the one-based answers. On False, type and g
// keep what the caller put there; GetEllipseGeometry and GetTextGeometry rely on that by starting
// type at 0, which is no item kind.
bool cKelo::ItemGeometry(int32_t handle, int32_t& type, Floats& g)
{
    rt::OneBased<int32_t> types;
    cKeloNav::PropLists props;
    cKeloNav::DataLists data;
    if (!nav_->GetProperties({handle}, types, props, data) || types.empty() || data.empty())
        return false;
    type = types[1];
    g = data[1];
    return true;
}

// ---- Length, area and extents ---------------------------------------------------------------------------

float cKelo::GetPerimeter(int32_t lKeloHandle)
{
    float length = 0;
    ItemFrame("GetPerimeter", FrameSteps{true, false, false}, [&] {
        // An error may leave a length behind, and an overflow gives infinity without raising
        // anything, so both cases are set back to 0 here.
        if (!QueryRuns([&] { length = Perimeter(lKeloHandle); }) || !std::isfinite(length))
            length = 0;
    });
    return length;
}

// Lengths are measured in x and y; the z values at 3 and 6 of a point pair are left out. Points,
// blocks and texts have no length and give 0, as does a handle that is not positive, which is
// refused before the drawing is asked.
float cKelo::Perimeter(int32_t lKeloHandle)
{
    float length = 0;
    int32_t type = 0;
    Floats g;
    if (lKeloHandle <= 0 || !ItemGeometry(lKeloHandle, type, g))
        return 0;
    cGeomLib& geom = instance_->Geom();
    switch (type) {
    case Query_Line:
        geom.Distance(QueryG(g, 1), QueryG(g, 2), QueryG(g, 4), QueryG(g, 5), length);
        break;
    case Query_Polyline: {
        float sum = 0;
        // Each segment stores its own start and end, so a gap between two segments adds nothing to
        // the sum. Segment s = 1 runs from entries 7 and 8 to entries 10 and 11.
        for (int32_t s = 0; s < QuerySegments(g); ++s) {
            float d = 0;
            geom.Distance(QueryG(g, 6 * s + 1), QueryG(g, 6 * s + 2), QueryG(g, 6 * s + 4), QueryG(g, 6 * s + 5),
                          d);
            sum += d;
        }
        length = sum;
        break;
    }
    case Query_Ellipse:
        // The first six entries are two opposite corners of the ellipse's box, and half of each
        // side is a radius: corners at x 2 and 8 give a = 3.
        length = QueryEllipsePerimeter((QueryG(g, 4) - QueryG(g, 1)) / 2, (QueryG(g, 5) - QueryG(g, 2)) / 2);
        break;
    case Query_Shape: {
        std::vector<float> x, y, z;
        // The arrays come back with index 0 as padding, and a count of 0 means that there is
        // nothing to measure.
        if (geom.PointsToArrays(g.Padded(), x, y, z) == 0)
            return 0;
        float sum = 0;
        // The first distance is from vertex 1 to vertex 2, hence the start at 2. No closing edge
        // is added: a shape whose last vertex differs from its first is measured as an open path.
        for (size_t i = 2; i < x.size(); ++i) {
            float d = 0;
            geom.Distance(x[i - 1], y[i - 1], x[i], y[i], d);
            sum += d;
        }
        length = sum;
        break;
    }
    default:
        break;
    }
    return length;
}

float cKelo::GetArea(int32_t lKeloHandle)
{
    float area = 0;
    ItemFrame("GetArea", FrameSteps{true, false, false}, [&] {
        // An area beyond the Single range is the arithmetic's overflow, a
        // run-time error of the query like any other: 0.
        if (!QueryRuns([&] { area = Area(lKeloHandle); }) || !std::isfinite(area))
            area = 0;
    });
    return area;
}

// Ellipses are computed from their radii, while polylines and shapes are brought into one padded
// vertex list for QueryOutlineArea. Other kinds have no area and give 0.
float cKelo::Area(int32_t lKeloHandle)
{
    int32_t type = 0;
    Floats g;
    if (lKeloHandle <= 0 || !ItemGeometry(lKeloHandle, type, g))
        return 0.0f;
    cGeomLib& geom = instance_->Geom();
    std::vector<float> x, y, z;
    if (type == Query_Ellipse) {
        // A box from (0, 0) to (6, 2) has the radii 3 and 1 and so an area of about 9.42.
        return QueryPi * ((QueryG(g, 4) - QueryG(g, 1)) / 2) * ((QueryG(g, 5) - QueryG(g, 2)) / 2);
    }
    if (type == Query_Polyline) {
        const int32_t n = QuerySegments(g);
        if (n < 1)
            return 0.0f;
        // One filler entry puts the first vertex at index 1, the layout that QueryOutlineArea and
        // the shape branch use.
        x.assign(1, 0.0f);
        y.assign(1, 0.0f);
        // Only the starts are collected, because each end must equal the next start. For s = 1 the
        // entries 6 * s - 2 and 6 * s - 1 are 4 and 5, the end of the first segment. The
        // comparison is exact, so the smallest gap makes the area 0.
        for (int32_t s = 0; s < n; ++s) {
            const float sx = QueryG(g, 6 * s + 1), sy = QueryG(g, 6 * s + 2);
            // Every segment starts exactly where the one before ended.
            if (s > 0 && (sx != QueryG(g, 6 * s - 2) || sy != QueryG(g, 6 * s - 1)))
                return 0.0f;
            x.push_back(sx);
            y.push_back(sy);
        }
        // The end of the last segment is the one vertex the loop has not taken; with n = 3 it is
        // at entries 16 and 17.
        x.push_back(QueryG(g, 6 * n - 2));
        y.push_back(QueryG(g, 6 * n - 1));
        // An open polyline is closed by a straight edge back to its first vertex. Two segments
        // thus make a triangle of four entries with the closing one, while a single segment
        // reaches three and gets area 0.
        if (x.back() != x[1] || y.back() != y[1]) {
            x.push_back(x[1]);
            y.push_back(y[1]);
        }
    } else if (type == Query_Shape) {
        if (geom.PointsToArrays(g.Padded(), x, y, z) == 0)
            return 0.0f;
        // A shape is not closed on its behalf as a polyline is: if its last vertex differs from
        // its first in x or y, it has no area.
        if (x.back() != x[1] || y.back() != y[1])
            return 0.0f;
    } else {
        return 0.0f;
    }
    return QueryOutlineArea(geom, x, y);
}

// The six extents are written together and only after the whole query succeeded, so a failed call
// leaves the caller's values as they were.
bool cKelo::GetBorder(LongArr& Handles, float& xMin, float& yMin, float& zMin, float& xMax, float& yMax, float& zMax)
{
    bool ok = false;
    ItemFrame("GetBorder", FrameSteps{true, false, false}, [&] {
        const cKeloNav::Handles_t handles = cKeloNav::Handles_t::FromPadded(Handles);
        if (handles.empty())
            return;
        // The box starts from the caller's values. If none of the items is of a known kind, Border
        // leaves it alone and the same values go back with True.
        float box[6] = {xMin, yMin, zMin, xMax, yMax, zMax};
        // Two things can go wrong: a run-time error, seen by QueryRuns, and a refused property
        // query, seen in read. Both have to be tested.
        bool read = false;
        if (!QueryRuns([&] { read = Border(handles, box); }) || !read)
            return;
        xMin = box[0];
        yMin = box[1];
        zMin = box[2];
        xMax = box[3];
        yMax = box[4];
        zMax = box[5];
        ok = true;
    });
    return ok;
}

bool cKelo::Border(const rt::OneBased<int32_t>& handles, float (&box)[6])
{
    rt::OneBased<int32_t> types;
    cKeloNav::PropLists props;
    cKeloNav::DataLists data;
    if (!nav_->GetProperties(handles, types, props, data))
        return false;
    bool first = true;
    // The first point sets both ends of the three ranges, so the values the box came with have no
    // influence. Later points can only widen it: (2, 5) and then (-1, 7) give x from -1 to 2 and y
    // from 5 to 7.
    const auto widen = [&](float x, float y, float z) {
        if (first) {
            box[0] = box[3] = x;
            box[1] = box[4] = y;
            box[2] = box[5] = z;
            first = false;
        }
        box[0] = std::min(box[0], x);
        box[1] = std::min(box[1], y);
        box[2] = std::min(box[2], z);
        box[3] = std::max(box[3], x);
        box[4] = std::max(box[4], y);
        box[5] = std::max(box[5], z);
    };
    // The loop ends with the shorter of the two lists, so that types[i] and data[i] both exist.
    for (int32_t i = 1; i <= types.UBound() && i <= data.UBound(); ++i) {
        const int32_t type = types[i];
        if (type < Query_Point || type > Query_Shape)
            continue;
        const Floats& g = data[i];
        // The first counted item's first point starts the extents.
        widen(QueryG(g, 1), QueryG(g, 2), QueryG(g, 3));
        switch (type) {
        case Query_Point:
            break;
        case Query_Polyline:
            // Both ends of a segment are taken, since nothing here requires the segments to join.
            for (int32_t s = 0; s < QuerySegments(g); ++s) {
                widen(QueryG(g, 6 * s + 1), QueryG(g, 6 * s + 2), QueryG(g, 6 * s + 3));
                widen(QueryG(g, 6 * s + 4), QueryG(g, 6 * s + 5), QueryG(g, 6 * s + 6));
            }
            break;
        case Query_Shape: {
            std::vector<float> x, y, z;
            if (instance_->Geom().PointsToArrays(g.Padded(), x, y, z) != 0)
                for (size_t v = 1; v < x.size(); ++v)
                    widen(x[v], y[v], z[v]);
            break;
        }
        // Lines, blocks, ellipses and texts have their second point at entries 4 to 6, the first
        // having been counted above.
        default:
            widen(QueryG(g, 4), QueryG(g, 5), QueryG(g, 6));
            break;
        }
    }
    return true;
}

// ---- Ellipse and text geometry, text attributes --------------------------------------------------------

bool cKelo::GetEllipseGeometry(int32_t klHandle, float& cx, float& cy, float& aR, float& bR, float& dAngle)
{
    bool ok = false;
    ItemFrame("GetEllipseGeometry", FrameSteps{true, true, false}, [&] {
        int32_t type = 0;
        Floats g;
        // The answer of ItemGeometry need not be looked at: if it fails, type is still 0 and the
        // test for an ellipse ends the query with the outputs untouched.
        if (!QueryRuns([&] { ItemGeometry(klHandle, type, g); }) || type != Query_Ellipse)
            return;
        float x = QueryG(g, 7), y = QueryG(g, 8);
        const float a = QueryG(g, 10), b = QueryG(g, 11);
        LibMath::Matrix m(3, 3);
        // The nine matrix entries follow each other row by row from entry 19; row 2, column 1 is
        // 18 + 3 + 1 = 22.
        for (int32_t r = 1; r <= 3; ++r)
            for (int32_t c = 1; c <= 3; ++c)
                m(r, c) = QueryG(g, 18 + 3 * (r - 1) + c);
        // The ends of the two half axes are laid out from the centre before it is transformed,
        // because TransformPoint changes its arguments in place. Measuring from the moved centre
        // to the moved ends brings the matrix's scale into the radii: radii 3 and 1 under a
        // doubling matrix become 6 and 2.
        float x1 = x + a, y1 = y, x2 = x, y2 = y + b;
        cGeomLib& geom = instance_->Geom();
        geom.TransformPoint(x, y, m);
        geom.TransformPoint(x1, y1, m);
        geom.TransformPoint(x2, y2, m);
        cx = x;
        cy = y;
        geom.Distance(x, y, x1, y1, aR);
        geom.Distance(x, y, x2, y2, bR);
        dAngle = prgSxd4::GetMatrixRotation(m, klIndex_);
        ok = true;
    });
    return ok;
}

bool cKelo::GetTextGeometry(int32_t klHandle, float& X, float& Y, float& dWidth, float& dHeight, float& dAngle,
                            int32_t& lTextLines)
{
    bool ok = false;
    ItemFrame("GetTextGeometry", FrameSteps{true, true, false}, [&] {
        int32_t type = 0;
        Floats g;
        QueryRuns([&] { ItemGeometry(klHandle, type, g); });
        // For another kind of item the five geometry outputs stay as they were and the result is
        // False, yet the line count below is still set.
        if (type == Query_Text) {
            X = QueryG(g, 7);
            Y = QueryG(g, 8);
            dHeight = QueryG(g, 9);
            dAngle = QueryG(g, 10);
            dWidth = QueryG(g, 12);
            ok = true;
        }
        // Every kind has its count of lines: one more than the text's CRs.
        std::string text;
        // The text is read in a query of its own, so an error here costs only the text. It then
        // stays empty and counts as one line, as it does for items without text; "A\rB\rC" counts
        // as three.
        QueryRuns([&] {
            KeloAttributes_t a;
            if (ItemAttributes(klHandle, a) && a.Type_a == Query_Text)
                text = a.Text_a.Text_t;
        });
        lTextLines = 1 + static_cast<int32_t>(std::count(text.begin(), text.end(), '\r'));
    });
    return ok;
}

std::string cKelo::GetTextAttributes(int32_t hTextItem, std::string& sFontName, bool& fBold, bool& fItalic,
                                     bool& fUnderline, bool& fStrikeOut, int32_t& lCharSet)
{
    std::string text;
    ItemFrame("GetTextAttributes", FrameSteps{true, false, false}, [&] {
        // A zero handle returns an empty text at once, leaves the other outputs alone and skips
        // the event handling at the end.
        if (hTextItem == 0)
            return;
        KeloAttributes_t a;
        // If the item is not a text, the result is empty and the font outputs keep the caller's
        // values.
        if (ItemAttributes(hTextItem, a) && a.Type_a == Query_Text) {
            const KeloText_t& t = a.Text_a;
            text = HostText(t.Text_t);
            instance_->Prop().GetFontName(t.FontNumber_t, sFontName, lCharSet);
            fBold = t.fBold_t != 0;
            fItalic = t.fItalic_t != 0;
            fUnderline = t.fUnderline_t != 0;
            fStrikeOut = t.fStrikeOut_t != 0;
        }
        // Events are handled after the attributes have been copied out, and also when the item was
        // no text.
        shell_->PumpEvents();
    });
    return text;
}

int32_t cKelo::GetTextVectors(const std::string& sText, const std::string& sFontName, float TextScale, bool fBold,
                              bool fItalic, SingleArr& x1, SingleArr& y1, SingleArr& x2, SingleArr& y2)
{
    SetIndex();
    // Writing the test as !(TextScale > 0) refuses NaN as well as zero and negative scales;
    // TextScale <= 0 would let NaN through.
    if (!shell_->fSessionOn || !(TextScale > 0) || sText.empty())
        return 0;
    // An initial height of 10 and a scale of 2 give 10 * 2 * 0.6 = 12. The test below admits
    // heights up to about 214748.36, which is 2147483647 / 10000, and multiplies in double so that
    // the comparison is not made on a rounded Single.
    const float height = GetKeloProperty(QueryTextInitHeight).toSingle() * TextScale * 0.6f;
    // The outline maker takes the height as a Long of ten-thousandths: a
    // larger one (an infinite scale among them) has no outline but the empty
    // segments of a text of no size.
    if (!(height > 0) || !(double(height) * 10000.0 <= std::numeric_limits<int32_t>::max()))
        return 0;
    return PrgRest::GetTextVectors(sText, sFontName, height, fBold ? -1 : 0, fItalic ? -1 : 0, x1, y1, x2, y2,
                                   klIndex_);
}

// ---- Picture pixels ------------------------------------------------------------------------------------

bool cKelo::GetShapePicturePixels(int32_t klHandle, int32_t& lWidth, int32_t& lHeight, LongArr& RGBPixels)
{
    bool ok = false;
    ItemFrame("GetShapePicturePixels", FrameSteps{true, false, false}, [&] {
        if (klHandle == 0)
            return;
        cKeloDim& dim = instance_->Dim();
        // The capture slot is emptied on every path.
        struct Slot {
            cKeloDim& dim;
            ~Slot() { dim.BitmapHandle = 0; }
        } slot{dim};
        // The handle in the slot asks the drawing step for this item's pixels, so it must be set
        // before the redraw. A slot that is 0 afterwards shows that the request was met; a handle
        // still in it means that no pixels were taken.
        dim.BitmapHandle = klHandle;
        if (!RedrawItems({klHandle}, -1, 0) || dim.BitmapHandle != 0)
            return;
        // Width and height are the highest indexes, not counts: 3 and 1 stand for 4 * 2 = 8
        // pixels. The array must have exactly that size, and negative dimensions are refused
        // before the sizes are compared.
        const size_t cells = static_cast<size_t>(dim.BitmapWidth + 1) * static_cast<size_t>(dim.BitmapHeight + 1);
        if (dim.BitmapWidth < 0 || dim.BitmapHeight < 0 || dim.BitmapPix.size() != cells)
            return;
        // The dimensions go out as they are stored, so a caller walks from 0 to lWidth and from 0
        // to lHeight inclusive.
        lWidth = dim.BitmapWidth;
        lHeight = dim.BitmapHeight;
        RGBPixels = dim.BitmapPix;
        ok = true;
    });
    return ok;
}

// ---- Moving a shared vertex ------------------------------------------------------------------------------

bool cKelo::MoveNode(float xOld, float yOld, float zOld, float xNew, float yNew, float zNew, float Breadth)
{
    // Points, lines, polylines and shapes have their matching vertices replaced, while texts,
    // blocks and ellipses are shifted whole when their reference point matches. The result is the
    // answer of the last item changed, and False if nothing matched.
    bool result = false;
    ItemFrame("MoveNode", FrameSteps{true, false, false}, [&] {
        LongArr all;
        if (GetAllHandlesArr(all) == 0)
            return;
        // Automatic redraw is put back and the undo join cleared on every
        // path, also when a write-back fails half way.
        struct Back {
            KeloShell& shell;
            bool redraw;
            bool joined = false;
            ~Back()
            {
                // The join is cleared only if it was set, and before the redraw setting goes back
                // to its old value.
                if (joined)
                    shell.ContinueUndo(false);
                shell.AutoRedraw(redraw);
            }
        } back{*shell_, shell_->AutoRedraw()};
        // The old setting is already stored in back at this point; reading it after this line
        // would restore False.
        shell_->AutoRedraw(false);
        const cKeloNav::Handles_t handles = cKeloNav::Handles_t::FromPadded(all);
        rt::OneBased<int32_t> types;
        cKeloNav::PropLists props;
        cKeloNav::DataLists data;
        if (!nav_->GetProperties(handles, types, props, data))
            return;
        // The tolerance holds for each axis by itself, so it is a box and not a circle: with
        // Breadth 0.5 an old x of 10 matches from 9.5 to 10.5. A negative Breadth matches nothing.
        const auto Near = [Breadth](float v, float old) { return std::fabs(v - old) <= Breadth; };
        const auto matches = [&](float x, float y, float z) { return Near(x, xOld) && Near(y, yOld) && Near(z, zOld); };
        // The change is made while the argument of done is evaluated, so the join is switched on
        // after the first change. Later changes then continue that one's undo step instead of
        // opening their own.
        const auto done = [&](bool ok) {
            result = ok;
            if (!back.joined) {
                back.joined = true;
                shell_->ContinueUndo(true);
            }
        };
        for (int32_t i = 1; i <= handles.UBound() && i <= types.UBound() && i <= data.UBound(); ++i) {
            const int32_t h = handles[i];
            const Floats& g = data[i];
            switch (types[i]) {
            case Query_Point:
            case Query_Line:
            case Query_Polyline:
            case Query_Shape: {
                // The edit is made on a copy, and an item without a matching vertex is not written
                // back.
                Floats moved = g;
                // The rounding can count an incomplete last triple: 8 / 3 rounds to 3. The loop's
                // second condition then stops after the two full triples, so no entry past the end
                // is touched.
                const auto n = static_cast<int32_t>(std::lround(g.UBound() / 3.0));
                bool changed = false;
                for (int32_t v = 0; v < n && 3 * v + 3 <= moved.UBound(); ++v) {
                    if (!matches(moved[3 * v + 1], moved[3 * v + 2], moved[3 * v + 3]))
                        continue;
                    // The vertex takes the new position exactly, whatever its distance from the
                    // old one was. A polyline holds an inner vertex twice, as an end and as the
                    // next start; both copies match and move, which keeps it joined.
                    moved[3 * v + 1] = xNew;
                    moved[3 * v + 2] = yNew;
                    moved[3 * v + 3] = zNew;
                    changed = true;
                }
                if (changed)
                    done(PropertiesChange(h, i <= props.UBound() ? props[i] : rt::OneBased<std::string>(), moved));
                break;
            }
            case Query_Text:
            case Query_Block:
            case Query_Ellipse: {
                bool at = false;
                if (types[i] == Query_Text) {
                    // A text is compared by its position in x and y; zOld plays no part.
                    at = Near(QueryG(g, 7), xOld) && Near(QueryG(g, 8), yOld);
                } else if (types[i] == Query_Block) {
                    at = matches(QueryG(g, 1), QueryG(g, 2), QueryG(g, 3));
                } else {
                    // The centre is half the box's side added to its first corner: x from 2 to 8
                    // gives 3 + 2 = 5. The z is that of the first corner.
                    const float cx = (QueryG(g, 4) - QueryG(g, 1)) / 2 + QueryG(g, 1);
                    const float cy = (QueryG(g, 5) - QueryG(g, 2)) / 2 + QueryG(g, 2);
                    at = matches(cx, cy, QueryG(g, 3));
                }
                if (at) {
                    // The list is padded, so the handle stands at index 1. The item is shifted by
                    // the difference of the two positions and keeps its offset: one found 0.2
                    // beside the old point ends 0.2 beside the new one. The z difference is not
                    // applied.
                    LongArr one{0, h};
                    done(MoveItems(one, xNew - xOld, yNew - yOld));
                }
                break;
            }
            default:
                break;
            }
        }
    });
    return result;
}

// ---- Object snap and typed coordinates -------------------------------------------------------------------

int32_t cKelo::GetOSnapStatus()
{
    int32_t mode = 0;
    ItemFrame("GetOSnapStatus", FrameSteps{true, false, false}, [&] { mode = nav_->Interpreter().GetOSnapStatus(); });
    return mode;
}

bool cKelo::SetCoordinate(float X, float Y, float z)
{
    bool ok = false;
    ItemFrame("SetCoordinate", FrameSteps{true, false, false}, [&] {
        KeloStatus_t status;
        // A coordinate is accepted only while the status shows a line or a point command running;
        // otherwise the stored values stay untouched and the result is False.
        if (nav_->GetKeloStatus(status) == 0 || (status.lineon == 0 && status.pointOn == 0))
            return;
        cDirect& direct = instance_->Direct();
        direct.Direct_X = X;
        direct.Direct_Y = Y;
        direct.Direct_Z = z;
        // The flag is raised after the three values, so that whoever finds it set also finds the
        // coordinate complete. True tells the caller that the coordinate was stored, not that the
        // command has used it.
        direct.SetCoordinate = true;
        ok = true;
    });
    return ok;
}
