// The walk over the entities of one block of an opened drawing: every
// entity of a kind the control knows becomes one item; inserts and
// dimensions walk their block again, so their contents arrive as items.
#include "control/api/cAcad.h"

#include "control/api/cKeloNav.h"
#include "control/common/KeloParts.h"
#include "control/common/cGeomLib.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"

#include "platform/runtime/Runtime.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// How deep inserts and dimensions may nest: a block that inserts itself,
// directly or through others, ends there.
constexpr int kAcadMaxDepth = 32;
// Vertices past this in one lightweight polyline are taken as a broken
// record (the library's count is outside data).
constexpr int32_t kAcadMaxVertices = 4000000;

// Layer and line type names are compared in this form, so " Walls " and "WALLS" count as the same
// name.
std::string AcadWalkUpperTrim(const std::string& text)
{
    return rt::UCase(rt::Trim(QString::fromStdString(text))).toStdString();
}

// a = a · b for 3 x 3 matrices used from index 1.
void AcadMatMul(LibMath::Matrix& a, const LibMath::Matrix& b)
{
    // The product is gathered in r because a is still being read: writing a(i, 1) at once would
    // spoil the sums for columns 2 and 3 of the same row.
    LibMath::Matrix r(3, 3);
    for (int32_t i = 1; i <= 3; ++i)
        for (int32_t j = 1; j <= 3; ++j) {
            double sum = 0;
            for (int32_t k = 1; k <= 3; ++k)
                sum += double(a(i, k)) * double(b(k, j));
            r(i, j) = static_cast<float>(sum);
        }
    a = r;
}

// The comparison is exact, with no tolerance. A matrix that is off by a rounding error counts as a
// real transform, which costs a multiplication per point but loses nothing.
bool AcadIsIdentity(const LibMath::Matrix& m)
{
    for (int32_t i = 1; i <= 3; ++i)
        for (int32_t j = 1; j <= 3; ++j)
            if (m(i, j) != (i == j ? 1.0f : 0.0f))
                return false;
    return true;
}

bool AcadFinite(std::initializer_list<float> values)
{
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

} // namespace

// The factor is 180 / pi, and the product is formed in double and narrowed once at the end: pi / 2
// gives 90.
void cAcad::RadiansToDegrees(double value, float& result) { result = static_cast<float>(value * 57.2957795130824); }

bool cAcad::CheckCoordinates(float x, float y, float z)
{
    // The limit itself is already outside. NaN fails as well, since a comparison with it is false.
    return std::fabs(x) < 1.0e9f && std::fabs(y) < 1.0e9f && std::fabs(z) < 1.0e9f;
}

void cAcad::RotationMatrix2D(LibMath::Matrix& m, float angle)
{
    // A matrix that is too small is replaced. In one that is large enough only the four cells of
    // the upper left 2 x 2 part are written, and the rest keeps what the caller put there.
    if (m.RowsUpper() < 3 || m.ColsUpper() < 3)
        m = LibMath::Matrix(3, 3);
    const float c = LibMath::CosDeg(angle), s = LibMath::SinDeg(angle);
    m(1, 1) = c;
    m(2, 2) = c;
    m(1, 2) = -s;
    m(2, 1) = s;
}

// Walks round the outline by turning one point a fixed step at a time, so sine and cosine are
// needed only once. n goes in as the wanted number of points and comes back one higher, and
// callers must loop to the new value. When ok stays false, n and the arrays are unchanged.
void cAcad::EllipseOutline(float cx, float cy, float xHalf, float yHalf, int32_t& n, Floats& x, Floats& y, Floats& z,
                           bool& ok)
{
    ok = false;
    // Both half axes are divisors in the step below, so neither may be zero.
    if (xHalf == 0 || yHalf == 0 || n < 4)
        return;
    n = n + 1;
    x.ReDimPreserve(0);
    y.ReDimPreserve(0);
    z.ReDimPreserve(0);
    x.ReDimPreserve(n);
    y.ReDimPreserve(n);
    z.ReDimPreserve(n);
    // For n = 72 on entry, n is now 73 and the step 360 / 71 degrees. Point 1 lies at 0 degrees,
    // point 72 has made the full turn, and point 73 becomes a copy of point 1.
    const float step = 360.0f / static_cast<float>(n - 2);
    const double c = LibMath::CosDeg(step), s = LibMath::SinDeg(step);
    double px = xHalf, py = 0;
    for (int32_t k = 1; k <= n - 1; ++k) {
        x[k] = static_cast<float>(px + cx);
        y[k] = static_cast<float>(py + cy);
        // A rotation with the axis ratio worked in, which keeps the point on the ellipse. With
        // half axes 2 and 1 and a step of 90 degrees, (2, 0) goes to (0, 1) and then to (-2, 0).
        // Both new values need the old pair, so px and py change only after both are known.
        const double nx = px * c - (double(xHalf) / yHalf) * s * py;
        const double ny = (double(yHalf) / xHalf) * s * px + c * py;
        px = nx;
        py = ny;
    }
    // The end is copied rather than computed, so the outline closes exactly despite the rounding
    // gathered over the steps.
    x[n] = x[1];
    y[n] = y[1];
    ok = true;
}

// ---- Layers and line styles -------------------------------------------------

int16_t cAcad::LayerIndexByName(const std::string& name) const
{
    // Only the wanted name is normalised here; the entries of layerNames_ must already be trimmed
    // and in upper case to match. The result 0 means either slot 0 or no match, and callers cannot
    // tell the two apart.
    const std::string wanted = AcadWalkUpperTrim(name);
    for (int16_t i = 0; i < layerCount_ && static_cast<size_t>(i) < layerNames_.size(); ++i) {
        const std::string& slot = layerNames_[static_cast<size_t>(i)];
        // Empty slots are passed over, otherwise an empty name would match the first unused one.
        if (!slot.empty() && slot == wanted)
            return i;
    }
    return 0;
}

bool cAcad::IsLayerExcluded(const std::string& name) const
{
    if (name.empty() || layerFilter_.empty())
        return false;
    // The filter lists the layers to keep, each in brackets, as in "[WALLS][DOORS]". The brackets
    // make the match a whole name: "WALL" is not found there and is excluded. The search is
    // case-sensitive, and names that come through LayerByHandle are in upper case.
    return layerFilter_.find("[" + name + "]") == std::string::npos;
}

// The record is filled anew for each layer tried, so after a false result it may hold some other
// layer's data and must not be used.
bool cAcad::LayerRecordByHandle(const std::string& handle, AcadLayerRecord& layer)
{
    int32_t count = 0;
    if (!lib_ || !lib_->LayerCount(database_, count))
        return false;
    for (int32_t i = 0; i < count; ++i)
        if (lib_->LayerAt(database_, i, layer) && layer.handle == handle)
            return true;
    return false;
}

// With an unknown handle the result is 0 and name keeps what the caller put in; LookUpLayer relies
// on that. The colour is returned as stored and may be negative, and WalkBlock drops the sign.
int16_t cAcad::LayerByHandle(const std::string& handle, std::string& name)
{
    AcadLayerRecord layer;
    if (!LayerRecordByHandle(handle, layer))
        return 0;
    name = AcadWalkUpperTrim(layer.name);
    return layer.colour;
}

// Returns -1 for "by layer", 0 when the handle is not found, and otherwise the index KeloProp
// gives for the name. Callers must resolve the -1 before they hand a style to an item, as
// EntityLineStyle does.
int16_t cAcad::LineStyleByHandle(const std::string& handle)
{
    int32_t count = 0;
    if (!lib_ || !lib_->LineTypeCount(database_, count))
        return 0;
    for (int32_t i = 0; i < count; ++i) {
        AcadLineTypeRecord lineType;
        if (lib_->LineTypeAt(database_, i, lineType) && lineType.handle == handle) {
            const std::string name = AcadWalkUpperTrim(lineType.name);
            if (name == "BYLAYER")
                return -1;
            return NeedPart(Parts().KeloProp).LineStyleIndexByName(name);
        }
    }
    return 0;
}

int16_t cAcad::LayerLineStyle(const std::string& handle)
{
    AcadLayerRecord layer;
    if (!LayerRecordByHandle(handle, layer))
        return 0;
    // A layer's own line type cannot be "by layer".
    const int16_t style = LineStyleByHandle(layer.lineTypeHandle);
    return style < 0 ? int16_t(0) : style;
}

int16_t cAcad::EntityLineStyle(const AcadEntity& e)
{
    // A "by layer" style belongs to the layer too: entities of one line
    // type on layers of different line types take each their own layer's.
    if (lineTypeCached_ && e.lineTypeHandle == cacheLineTypeHandle_ &&
        (!cacheStyleByLayer_ || e.layerHandle == cacheStyleLayerHandle_))
        return cacheLineStyle_;
    int16_t style = LineStyleByHandle(e.lineTypeHandle);
    // Has to be noted before style is replaced by the layer's own style, because the -1 is gone
    // after that and the cache would then be reused across layers.
    cacheStyleByLayer_ = style == -1;
    if (cacheStyleByLayer_)
        style = LayerLineStyle(e.layerHandle);
    lineTypeCached_ = true;
    cacheLineTypeHandle_ = e.lineTypeHandle;
    cacheStyleLayerHandle_ = e.layerHandle;
    cacheLineStyle_ = style;
    return style;
}

// Makes the handle's layer the current one by setting layerName_ and currentLayer_, which the
// filter test and the Nav calls read. One layer is remembered, so a run of entities on the same
// layer searches the layer table once.
void cAcad::LookUpLayer(const std::string& handle)
{
    if (!layerCached_ || handle != cacheLayerHandle_) {
        // Starting from the present name means that an unknown handle keeps the layer in force,
        // with colour 0, instead of ending up with no name.
        std::string name = layerName_;
        const int16_t colour = LayerByHandle(handle, name);
        layerCached_ = true;
        cacheLayerHandle_ = handle;
        cacheLayerColour_ = colour;
        cacheLayerName_ = name;
        cacheLayerNumber_ = LayerIndexByName(name);
    }
    layerName_ = cacheLayerName_;
    currentLayer_ = cacheLayerNumber_;
}

// ---- Item adders ------------------------------------------------------------

bool cAcad::CanAdd() const { return myIndex_ != 0 && !odxFailed_; }

// The item adders call this right after their Nav call, whatever handle that call returned.
void cAcad::Explode() { NeedPart(Parts().ModSxd).MainExplodeStr(); }

// This and the other Nav calls take the layer from currentLayer_ rather than from an argument, so
// LookUpLayer must have run for the entity before an item is added.
int32_t cAcad::NavAddPoint(float x, float y, float z, int16_t colour)
{
    return NeedPart(Parts().KeloNav).Add_Point(x, y, z, colour, 1, 0, currentLayer_, properties_);
}

int32_t cAcad::NavAddLine(float x1, float y1, float z1, float x2, float y2, float z2, int16_t colour, int16_t style)
{
    return NeedPart(Parts().KeloNav).Add_Line(x1, y1, z1, x2, y2, z2, colour, 1, style, currentLayer_, properties_);
}

int32_t cAcad::NavAddCircle(float x, float y, float z, float radius, int16_t colour)
{
    return NeedPart(Parts().KeloNav).Add_Circle(x, y, z, radius, colour, 1, 0, currentLayer_, properties_);
}

int32_t cAcad::NavAddPolyLine(const Floats& x, const Floats& y, const Floats& z, int16_t colour, int16_t style)
{
    return NeedPart(Parts().KeloNav).Add_PolyLine(x, y, z, colour, 1, style, currentLayer_, properties_);
}

int32_t cAcad::NavAddShape(const Floats& x, const Floats& y, const Floats& z, KeloFill_t& fill, int16_t colour)
{
    return NeedPart(Parts().KeloNav).Add_Shape(x, y, z, fill, properties_, colour, 1, 0, currentLayer_, 0);
}

int32_t cAcad::NavAddBlockLines(const Floats& x1, const Floats& y1, const Floats& z1, const Floats& x2,
                                const Floats& y2, const Floats& z2, int16_t colour)
{
    return NeedPart(Parts().KeloNav).Add_BlockLines(x1, y1, z1, x2, y2, z2, colour, 1, 0, currentLayer_,
                                                    properties_);
}

int32_t cAcad::NavAddText(const std::string& text, float x, float y, float z, float scale, int16_t transform,
                          const LibMath::Matrix& m, int16_t font, int16_t colour)
{
    return NeedPart(Parts().KeloNav).Add_Text(text, x, y, z, scale, scale, transform, m, font, colour, 1, 0,
                                              currentLayer_, properties_);
}

int32_t cAcad::AddPointItem(float x, float y, float z, int16_t colour)
{
    if (!CanAdd() || !AcadFinite({x, y, z}) || !CheckCoordinates(x, y, z))
        return 0;
    const int32_t handle = NavAddPoint(x, y, z, colour);
    Explode();
    return handle;
}

int32_t cAcad::AddLineItem(float x1, float y1, float z1, float x2, float y2, float z2, int16_t colour, int16_t style)
{
    // Both ends must be finite and within the limit. A line with one end too far out is dropped
    // whole and not clipped.
    if (!CanAdd() || !AcadFinite({x1, y1, z1, x2, y2, z2}) || !CheckCoordinates(x1, y1, z1) ||
        !CheckCoordinates(x2, y2, z2))
        return 0;
    const int32_t handle = NavAddLine(x1, y1, z1, x2, y2, z2, colour, style);
    Explode();
    return handle;
}

int32_t cAcad::AddCircleItem(float x, float y, float z, float radius, int16_t colour)
{
    if (!CanAdd() || !AcadFinite({x, y, z, radius}))
        return 0;
    const int32_t handle = NavAddCircle(x, y, z, radius, colour);
    Explode();
    return handle;
}

int32_t cAcad::AddPolylineItem(const Floats& x, const Floats& y, const Floats& z, int16_t colour, int16_t style)
{
    if (!CanAdd())
        return 0;
    // The length of x decides how many vertices are tested, and where y or z is shorter the absent
    // value counts as 0. A single vertex that is not finite drops the whole polyline.
    for (int32_t i = 1; i <= x.UBound(); ++i)
        if (!AcadFinite({x[i], i <= y.UBound() ? y[i] : 0.0f, i <= z.UBound() ? z[i] : 0.0f}))
            return 0;
    const int32_t handle = NavAddPolyLine(x, y, z, colour, style);
    Explode();
    return handle;
}

// Reorders the corners in the caller's own arrays, so they come back changed. For a square given
// as (0,0), (1,0), (0,1), (1,1) the swap yields (0,0), (1,0), (1,1), (0,1), an outline that does
// not cross itself.
int32_t cAcad::AddSolidItem(Floats& x, Floats& y, Floats& z, int16_t colour)
{
    if (!CanAdd() || x.UBound() < 4 || y.UBound() < 4 || z.UBound() < 4)
        return 0;
    for (int32_t i = 1; i <= 4; ++i)
        if (!AcadFinite({x[i], y[i], z[i]}))
            return 0;
    // A solid's corners run 1, 2, 4, 3 round its outline.
    std::swap(x[3], x[4]);
    std::swap(y[3], y[4]);
    std::swap(z[3], z[4]);
    KeloFill_t fill;
    fill.iType = 0;
    fill.iInForeColor = colour;
    cKeloDim& dim = NeedPart(Parts().KeloDim);
    int32_t handle = 0;
    {
        // Clears ExtractOff when the inner block ends, also if adding the shape throws. It sets
        // false rather than the earlier value, and it does so before Explode runs.
        struct ExtractOffGuard {
            cKeloDim& dim;
            ~ExtractOffGuard() { dim.ExtractOff = false; }
        } guard{dim};
        dim.ExtractOff = true;
        handle = NavAddShape(x, y, z, fill, colour);
    }
    Explode();
    return handle;
}

// Replaces the arc by straight pieces of 5 degrees, 72 at most, and adds them as one block of
// lines. Angles are in degrees. From 350 to 10 the end becomes 370, the span is 20, and four
// pieces result.
int32_t cAcad::AddArcItem(float x, float y, float z, float radius, float startAngle, float endAngle, int16_t colour)
{
    (void)z;
    if (!CanAdd() || !AcadFinite({x, y, z, radius, startAngle, endAngle}))
        return 0;
    constexpr int32_t kSegments = 72;
    Floats x1, y1, z1, x2, y2, z2;
    for (Floats* a : {&x1, &y1, &z1, &x2, &y2, &z2})
        a->ReDimPreserve(kSegments);
    double start = startAngle, end = endAngle;
    double step = 360.0 / kSegments;
    if (end < start)
        end += 360;
    // An arc never holds more than one turn, so the segments always fit.
    if (end - start > 360)
        end = start + 360;
    const double span = std::fabs(end - start);
    // Arcs of 5 degrees or less are cut into 18 pieces instead, so a span of 3.6 degrees has a
    // step of 0.2. With equal start and end the step becomes 0, no piece is made and the result is
    // 0.
    if (!(span > step))
        step = span / 18;
    int32_t segments = 0, points = 0;
    float lastX = 0, lastY = 0;
    auto pointAt = [&](double a, float& px, float& py) {
        // Brings angles past a full turn back by one turn, so 370 is computed as 10.
        const float used = static_cast<float>(a > 360 ? a - 360 : a);
        px = LibMath::CosDeg(used) * radius + x;
        py = LibMath::SinDeg(used) * radius + y;
    };
    auto segment = [&](float ax, float ay, float bx, float by) {
        if (segments >= kSegments)
            return;
        ++segments;
        x1[segments] = ax;
        y1[segments] = ay;
        x2[segments] = bx;
        y2[segments] = by;
    };
    if (step > 0) {
        // Counted from the start: far out on the angle scale a step added
        // to the angle could vanish in its rounding and never reach the end.
        const auto steps = static_cast<int32_t>(std::floor(span / step + 1e-9));
        for (int32_t k = 0; k <= steps; ++k) {
            const double a = start + k * step;
            float px = 0, py = 0;
            pointAt(a, px, py);
            // The first point only sets the start; pieces begin with the second.
            if (++points > 1)
                segment(lastX, lastY, px, py);
            lastX = px;
            lastY = py;
        }
        // Adds the remainder when the span is not a multiple of the step. A span of 12 degrees has
        // points at 0, 5 and 10, and this piece leads on to 12. When the last step already met the
        // end, nothing is added.
        float ex = 0, ey = 0;
        pointAt(end, ex, ey);
        if (points > 0 && (ex != lastX || ey != lastY))
            segment(lastX, lastY, ex, ey);
    }
    if (segments == 0)
        return 0;
    // Cut to the pieces in use, so that the unused slots do not go out as lines.
    for (Floats* a : {&x1, &y1, &z1, &x2, &y2, &z2})
        a->ReDimPreserve(segments);
    const int32_t handle = NavAddBlockLines(x1, y1, z1, x2, y2, z2, colour);
    Explode();
    return handle;
}

// ---- The walk ---------------------------------------------------------------

void cAcad::WalkPoint(const WalkFrame& f, const AcadPoint& p, float& x, float& y, float& z) const
{
    // The matrix works on x and y only. Height is carried separately, as the sum of the point's
    // own z and that of the frame.
    x = static_cast<float>(p.x);
    y = static_cast<float>(p.y);
    if (f.transform)
        LibMath::TransformPointMul(x, y, f.m);
    z = static_cast<float>(p.z) + f.z;
}

// Finds the block by its exact name, the first match winning, and walks it one level deeper. False
// means that the block was not walked: no library or drawing, the depth limit reached, or no such
// name.
bool cAcad::WalkBlockByName(const std::string& name, int16_t colour, float x, float y, float z, float rotation,
                            float xScale, float yScale, float zScale, const LibMath::Matrix& parent)
{
    if (!lib_ || database_ == 0 || depth_ >= kAcadMaxDepth)
        return false;
    int32_t count = 0;
    if (!lib_->BlockCount(database_, count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        AcadBlockRecord block;
        if (!lib_->BlockAt(database_, i, block) || block.name != name)
            continue;
        ++depth_;
        // Lowers the depth on each way out, including an exception from the walk. Otherwise the
        // count would creep up until inserts were refused.
        struct DepthGuard {
            int& depth;
            ~DepthGuard() { --depth; }
        } guard{depth_};
        return WalkBlock(block, colour, x, y, z, rotation, xScale, yScale, zScale, block.flags, parent, true);
    }
    return false;
}

// Builds the frame that places the block and then passes its entities to WalkEntity. Inserts and
// dimensions lead back here through WalkBlockByName, with this frame's matrix as their parent. An
// entity count that cannot be read is treated as an empty block.
bool cAcad::WalkBlock(const AcadBlockRecord& block, int16_t colour, float x, float y, float z, float rotation,
                      float xScale, float yScale, float zScale, uint8_t flags, const LibMath::Matrix& parent,
                      bool nested)
{
    if (!lib_)
        return true;
    int32_t count = 0;
    if (!lib_->EntityCount(database_, block.name, count))
        count = 0;
    // A scale of -1 takes over the other axis's value: -1 and 2 become 2 and 2. If both are -1,
    // they stay so here and the tests below turn them into 1, as they do with zero or other
    // negative scales.
    if (xScale == -1)
        xScale = yScale;
    if (yScale == -1)
        yScale = xScale;
    if (xScale <= 0)
        xScale = 1;
    if (yScale <= 0)
        yScale = 1;
    if (zScale <= 0)
        zScale = 1;

    // Each walk has its own frame, so the vertices gathered for a polyline here are not disturbed
    // by a nested block. The matrix is built as rotation, scale, move, parent, and this order
    // matters because matrix products cannot be exchanged. Steps that would change nothing are
    // left out, and transform tells whether points need the matrix at all.
    WalkFrame f;
    f.z = z;
    f.rotation = rotation;
    f.xScale = xScale;
    f.flags = flags;
    f.m = LibMath::Matrix(3, 3);
    LibMath::MatIdentity(f.m);
    cGeomLib& geom = NeedPart(Parts().GeomLib);
    int16_t built = 0;
    int32_t aux = 0;
    if (LibMath::NearZero3(rotation) == 0) {
        LibMath::MatRotateAbout(rotation, 0, 0, built, f.m);
        f.transform = true;
    }
    if (!(LibMath::NearZero4(xScale - 1) != 0 && LibMath::NearZero4(yScale - 1) != 0)) {
        LibMath::Matrix s(3, 3);
        geom.ScaleMatrix(xScale, yScale, 0, 0, built, s, aux);
        AcadMatMul(f.m, s);
        f.transform = true;
    }
    // For nested blocks with flags 65 the import offset acts on the position. With an insert at
    // (10, 5) and an offset of (100, 0), modelSpaceFlags_ 0 gives (110, 5) and 64 gives (100, 0);
    // other values leave it alone. The parent matrix is not applied to these blocks.
    if (nested && flags == 65) {
        if (modelSpaceFlags_ == 0) {
            x += importOffset_[0];
            y += importOffset_[1];
        } else if (modelSpaceFlags_ == 64) {
            x = importOffset_[0];
            y = importOffset_[1];
        }
    }
    if (!(x == 0 && y == 0)) {
        LibMath::Matrix t(3, 3);
        geom.MoveMatrix(x, y, built, t, aux);
        AcadMatMul(f.m, t);
        f.transform = true;
    }
    // transform is worked out again because the parent can change the answer both ways. A block
    // placed at 0, 0 without turn or scale has none of its own but still has to follow a parent
    // that moves it.
    if (nested && flags != 65) {
        AcadMatMul(f.m, parent);
        f.transform = !AcadIsIdentity(f.m);
    }

    for (int32_t i = 0; i < count; ++i) {
        AcadEntity e;
        if (!lib_->EntityAt(database_, block.name, i, e))
            continue;
        // Colour 256 takes the layer's colour, and 0 keeps the one handed down by the insert or
        // dimension, along with the layer in force. Any other value is the entity's own.
        // cacheLayerColour_ is valid only after LookUpLayer, so the call comes first.
        int16_t c = colour;
        if (e.colour == 256) {
            LookUpLayer(e.layerHandle);
            c = cacheLayerColour_;
        } else if (e.colour != 0) {
            LookUpLayer(e.layerHandle);
            c = e.colour;
        }
        if (c < 0)
            c = static_cast<int16_t>(-c);
        if (layerName_.empty())
            layerName_ = cacheLayerName_;
        // The test comes before the entity is looked at, so an insert on an excluded layer drops
        // all that its block holds.
        if (IsLayerExcluded(layerName_))
            continue;
        WalkEntity(f, e, c);
    }
    return true;
}

// A record that cannot be read is passed over without ending the walk. The frame is changed here
// too: it gathers polyline vertices and remembers the last line style between entities.
void cAcad::WalkEntity(WalkFrame& f, const AcadEntity& e, int16_t c)
{
    const int32_t db = database_;
    const int32_t id = e.id;
    AcadPoint p, q;
    float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    switch (e.kind) {
    case 24:
        return;
    case 8: {
        double r = 0, a1 = 0, a2 = 0;
        if (!lib_->ReadArc(db, id, p, r, a1, a2))
            return;
        WalkPoint(f, p, x1, y1, z1);
        float d1 = 0, d2 = 0;
        RadiansToDegrees(a1, d1);
        RadiansToDegrees(a2, d2);
        // The centre has gone through the matrix, but radius and angles have to be adjusted by
        // hand. In a block turned by 90 degrees an arc from 0 to 45 runs from 90 to 135.
        AddArcItem(x1, y1, z1, static_cast<float>(r) * f.xScale, d1 + f.rotation, d2 + f.rotation, c);
        return;
    }
    case 3: {
        double r = 0;
        if (!lib_->ReadCircle(db, id, p, r))
            return;
        WalkPoint(f, p, x1, y1, z1);
        AddCircleItem(x1, y1, z1, static_cast<float>(r) * f.xScale, c);
        return;
    }
    case 23: {
        std::string name;
        if (fNoDimension_ || !lib_->ReadDimension(db, id, p, name))
            return;
        // The dimension's block is walked at the dimension's point, without turn or scale of its
        // own. The height is added here because the parent matrix carries only x and y, and c
        // becomes the colour for contents with colour 0.
        WalkBlockByName(name, c, static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z) + f.z, 0,
                        1, 1, 1, f.m);
        return;
    }
    case 5: {
        double ratio = 0;
        if (!lib_->ReadEllipse(db, id, p, q, ratio))
            return;
        const float cx = static_cast<float>(p.x), cy = static_cast<float>(p.y);
        const float ax = static_cast<float>(q.x), ay = static_cast<float>(q.y);
        // The vector q gives the long axis by direction and length, and ratio gives the short one
        // from it.
        const float a = std::sqrt(ax * ax + ay * ay);
        const float b = a * static_cast<float>(ratio);
        int32_t n = 72;
        bool ok = false;
        Floats ex, ey, ez;
        EllipseOutline(cx, cy, b, a, n, ex, ey, ez, ok);
        if (!ok)
            return;
        float angle = 0;
        cModSxd1::FindRealAngle(ax, ay, 0, 0, angle);
        // The outline was built with its long axis upright, so a quarter turn is added to bring it
        // onto the axis direction. An angle of 0 becomes a turn of 90, while 270 comes to 360,
        // wraps to 0 and needs no turn.
        angle += 90;
        if (angle >= 360)
            angle -= 360;
        LibMath::Matrix turn(3, 3);
        if (angle != 0) {
            int16_t status = 0;
            LibMath::MatRotateAbout(angle, cx, cy, status, turn);
        }
        // n is now 73, as EllipseOutline raised it. The turn about the centre uses the block's own
        // coordinates and therefore has to come before the frame's matrix.
        for (int32_t k = 1; k <= n; ++k) {
            if (angle != 0)
                LibMath::TransformPointMul(ex[k], ey[k], turn);
            if (f.transform)
                LibMath::TransformPointMul(ex[k], ey[k], f.m);
        }
        AddPolylineItem(ex, ey, ez, c, f.lastStyle);
        return;
    }
    case 14: {
        std::string name;
        double rotation = 0, xs = 1, ys = 1, zs = 1;
        if (fNoBlock_ || !lib_->ReadInsert(db, id, p, name, rotation, xs, ys, zs))
            return;
        float degrees = 0;
        // The library's angle is in radians, while the walk and its matrices work in degrees.
        RadiansToDegrees(rotation, degrees);
        WalkBlockByName(name, c, static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z) + f.z,
                        degrees, static_cast<float>(xs), static_cast<float>(ys), static_cast<float>(zs), f.m);
        return;
    }
    case 1: {
        const int16_t style = EntityLineStyle(e);
        f.lastStyle = style;
        if (!lib_->ReadLine(db, id, p, q))
            return;
        WalkPoint(f, p, x1, y1, z1);
        WalkPoint(f, q, x2, y2, z2);
        AddLineItem(x1, y1, z1, x2, y2, z2, c, style);
        return;
    }
    case 28:
        if (!fNoText_)
            WalkMText(f, e, c);
        return;
    case 2:
        if (!lib_->ReadPoint(db, id, p))
            return;
        WalkPoint(f, p, x1, y1, z1);
        AddPointItem(x1, y1, z1, c);
        return;
    case 19:
    case 6:
        return;
    case 11: {
        std::array<AcadPoint, 4> corners;
        if (!lib_->ReadSolid(db, id, corners))
            return;
        Floats sx, sy, sz;
        sx.ReDimPreserve(4);
        sy.ReDimPreserve(4);
        sz.ReDimPreserve(4);
        for (int32_t k = 1; k <= 4; ++k)
            WalkPoint(f, corners[static_cast<size_t>(k - 1)], sx[k], sy[k], sz[k]);
        AddSolidItem(sx, sy, sz, c);
        return;
    }
    case 15:
    case 16:
        // In a block with flags 66 these two kinds yield no text; kind 7 below has no such
        // condition.
        if (!fNoText_ && f.flags != 66)
            WalkText(f, e, c);
        return;
    case 7:
        if (!fNoText_)
            WalkText(f, e, c);
        return;
    case 20: {
        int32_t vflags = 0;
        // Vertices with flags of 32 or more do not become part of the outline.
        if (!lib_->ReadVertex(db, id, vflags, p) || vflags >= 32)
            return;
        ++f.count;
        if (f.count > f.vx.UBound()) {
            // The first vertex makes room for 20; from the 21st on the arrays grow to the exact
            // count.
            const int32_t room = f.count <= 20 ? 20 : f.count;
            f.vx.ReDimPreserve(room);
            f.vy.ReDimPreserve(room);
            f.vz.ReDimPreserve(room);
        }
        WalkPoint(f, p, f.vx[f.count], f.vy[f.count], f.vz[f.count]);
        // The polyline is added only when kind 17 arrives, so the style of its last vertex is the
        // one used.
        f.lastStyle = EntityLineStyle(e);
        return;
    }
    case 17:
        // Ends the vertex run. The arrays are cut to the count first, or a polyline of 5 vertices
        // would carry 15 unused slots with it. Afterwards they are emptied for the next polyline.
        if (f.count >= 1) {
            f.vx.ReDimPreserve(f.count);
            f.vy.ReDimPreserve(f.count);
            f.vz.ReDimPreserve(f.count);
            AddPolylineItem(f.vx, f.vy, f.vz, c, f.lastStyle);
        }
        f.count = 0;
        f.vx = Floats();
        f.vy = Floats();
        f.vz = Floats();
        return;
    default:
        break;
    }
    // This kind's number is held in kinds_ and not fixed, so it cannot be a case label. Only kinds
    // without a case above get here.
    if (e.kind == kinds_[4])
        WalkLwPolyline(f, e, c);
}

void cAcad::WalkLwPolyline(WalkFrame& f, const AcadEntity& e, int16_t c)
{
    int32_t n = 0, flags = 0;
    if (!lib_->ReadLwPolyline(database_, e.id, n, flags) || n < 1 || n > kAcadMaxVertices)
        return;
    Floats x, y, z;
    x.ReDimPreserve(n);
    y.ReDimPreserve(n);
    z.ReDimPreserve(n);
    if (!lib_->OpenLwVertices(database_, e.id))
        return;
    // The values come as one stream that must be read in order: x, y, one more with flag 16, two
    // more with flag 32. With both flags a vertex takes five values, and leaving one unread would
    // shift all vertices after it.
    for (int32_t k = 1; k <= n; ++k) {
        x[k] = static_cast<float>(lib_->NextLwValue());
        y[k] = static_cast<float>(lib_->NextLwValue());
        if (f.transform)
            LibMath::TransformPointMul(x[k], y[k], f.m);
        // Widths and bulges are read past; arcs in the outline come out
        // straight.
        if (flags & 16)
            lib_->NextLwValue();
        if (flags & 32) {
            lib_->NextLwValue();
            lib_->NextLwValue();
        }
    }
    lib_->CloseLwVertices();
    // A closed polyline gets its first vertex again at the end, so 4 vertices become 5. The copy
    // is taken after the transform and needs none of its own.
    if (flags & 512) {
        x.ReDimPreserve(n + 1);
        y.ReDimPreserve(n + 1);
        z.ReDimPreserve(n + 1);
        x[n + 1] = x[1];
        y[n + 1] = y[1];
    }
    const int16_t style = EntityLineStyle(e);
    f.lastStyle = style;
    AddPolylineItem(x, y, z, c, style);
}
