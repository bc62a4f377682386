// The two walks over the DXF reader's entity lists: measuring (the extents
// of a drawing whose header gives none) and writing (every entity an item of
// the target, block references expanded under a matrix).
#include "control/exchange/dxf/AcadIn.h"

#include "control/common/LibMath.h"
#include "control/common/PrgRest.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/exchange/PlainText.h"
#include "control/exchange/dxf/DxfTarget.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/CodePage.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace {

constexpr int16_t WalkLine = 1, WalkSolid = 2, WalkPolyline = 3, WalkText = 4, WalkCircle = 5, WalkArc = 6,
                  WalkReference = 7, WalkPoint = 10;

LibMath::Matrix WalkIdentity()
{
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    return m;
}

// A place, length or angle the walks worked out: beyond a Single (the
// runtime's overflow) it ends the import, as the same value read from the
// file does, before an item of no place is written.
float WalkFinite(float v)
{
    if (!std::isfinite(v))
        throw rt::Error(6);
    return v;
}

// The characters of a UTF-8 text.
size_t WalkCharacters(std::string_view utf8)
{
    return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Replaces every occurrence, left to right, going on after each replacement;
// the text is built anew in one pass, so a long text of codes takes no
// longer than its reading.
void WalkReplace(std::string& text, std::string_view find, std::string_view with)
{
    size_t at = text.find(find);
    if (at == std::string::npos)
        return;
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    for (; at != std::string::npos; at = text.find(find, from)) {
        out.append(text, from, at - from);
        out.append(with);
        from = at + find.size();
    }
    out.append(text, from, std::string::npos);
    text = std::move(out);
}

} // namespace

// ---- Placement ----------------------------------------------------------------------------------

// Without header extents the measured ones are widened by a fifth on each
// side, the maximum from the minimum already widened.
void AcadIn::PlaceDrawing()
{
    if (extentsKnown_)
        return;
    minX_ = minY_ = 1e9f;
    maxX_ = maxY_ = -1e9f;
    expanded_ = 0;
    open_.clear();
    MeasureDXFEntities(main_, WalkIdentity(), std::string());
    // As the runtime works it out: the Single extent times the Double 0.2,
    // the sum rounded to a Single once.
    const auto widened = [](float at, float extent, double sign) {
        return static_cast<float>(at + sign * static_cast<double>(extent) * 0.2);
    };
    minX_ = widened(minX_, maxX_ - minX_, -1);
    maxX_ = widened(maxX_, maxX_ - minX_, 1);
    minY_ = widened(minY_, maxY_ - minY_, -1);
    maxY_ = widened(maxY_, maxY_ - minY_, 1);
    for (const float v : {minX_, maxX_, minY_, maxY_})
        WalkFinite(v);
    extentsKnown_ = true;
}

// ---- Lists ------------------------------------------------------------------------------------

const std::vector<size_t>& AcadIn::Members(const std::vector<DXFEntity>& list, const std::string& filter)
{
    // A walk over an empty list is refused, as the lists' bounds did: a
    // file without entities, or a reference while no block holds any.
    if (list.empty())
        throw rt::Error(9);
    if (filter.empty()) {
        if (allMain_.size() != list.size()) {
            allMain_.resize(list.size());
            for (size_t i = 0; i < list.size(); ++i)
                allMain_[i] = i;
        }
        return allMain_;
    }
    if (members_.empty())
        for (size_t i = 0; i < blockList_.size(); ++i)
            members_[blockList_[i].ownerBlock].push_back(i);
    static const std::vector<size_t> none;
    const auto it = members_.find(filter);
    return it == members_.end() ? none : it->second;
}

// A reference is expanded unless blocks are off, it is anonymous while
// dimensions are off, it names nothing, or its block is already open or too
// deep (a block that inserts itself, directly or through others).
bool AcadIn::Expandable(const DXFEntity& ref) const
{
    if (options_.noBlock || ref.block.empty())
        return false;
    if (options_.noDimension && ref.block[0] == '*')
        return false;
    if (open_.size() >= kMaxNesting || expanded_ >= kMaxExpanded)
        return false;
    return std::find(open_.begin(), open_.end(), ref.block) == open_.end();
}

// The matrix of a block reference in front of the one it stands under: the
// block is scaled and then turned about its base point, and its base point
// lands on the reference point. A dimension's anonymous block is only
// moved: its groups 41, 42 and 50 are no scales or turn of it. An INSERT of
// an anonymous block (a dynamic block) is turned and scaled as any other.
// The reference point is point 0 of a reference of one or two points, else
// the point of its group 12, as read. A dimension written without a
// group 12 (its points in 10, 11, 13, 14, ...) has its block drawn where it
// stands: it is not moved by the first point of its extension lines.
void AcadIn::ReferenceMatrix(const DXFEntity& ref, const LibMath::Matrix& m, LibMath::Matrix& out)
{
    DXFPoint p{0, 0, 0};
    if (ref.points.size() <= 2)
        p = ref.points[0];
    else if (ref.point12 >= 0 && static_cast<size_t>(ref.point12) < ref.points.size())
        p = ref.points[static_cast<size_t>(ref.point12)];
    const float sx = ref.scaleX == 0 ? 1 : ref.scaleX;
    const float sy = ref.scaleY == 0 ? 1 : ref.scaleY;
    float bx = 0, by = 0;
    GetDXFBlockBase(ref.block, bx, by);
    LibMath::Matrix t = WalkIdentity();
    int16_t built = 0, u = 0;
    int32_t aux = 0;
    auto times = [&](const LibMath::Matrix& step) {
        geom_.MultiplyMatrices(t, step, u);
        geom_.GetProductMatrix(t, u);
    };
    if (ref.block[0] != '*' || !ref.dimension) {
        // Scaled along the block's own axes, then turned.
        if (sx != 1 || sy != 1) {
            LibMath::Matrix s = WalkIdentity();
            geom_.ScaleMatrix(sx, sy, bx, by, built, s, aux);
            times(s);
        }
        if (ref.angle != 0) {
            LibMath::Matrix r = WalkIdentity();
            geom_.RotateMatrix(ref.angle, bx, by, built, r, aux);
            times(r);
        }
    }
    const float dx = p.x - bx, dy = p.y - by;
    if (dx != 0 || dy != 0) {
        LibMath::Matrix mv = WalkIdentity();
        geom_.MoveMatrix(dx, dy, built, mv, aux);
        times(mv);
    }
    geom_.MultiplyMatrices(t, m, u);
    geom_.GetProductMatrix(out, u);
}

void AcadIn::ExpandReference(const DXFEntity& ref, const LibMath::Matrix& m,
                             const std::function<void(const LibMath::Matrix&)>& walk)
{
    if (!Expandable(ref))
        return;
    LibMath::Matrix inner;
    ReferenceMatrix(ref, m, inner);
    open_.push_back(ref.block);
    struct Close {
        std::vector<std::string>& open;
        ~Close() { open.pop_back(); }
    } close{open_};
    walk(inner);
}

const LibMath::Matrix& AcadIn::PlaneOf(const DXFEntity& e, const LibMath::Matrix& m, LibMath::Matrix& mirrored)
{
    if (!e.fromBelow)
        return m;
    // x reversed first, then the matrix the entity stands under.
    mirrored = m;
    for (int32_t c = 1; c <= 3; ++c)
        mirrored(1, c) = -m(1, c);
    return mirrored;
}

DXFPoint AcadIn::Through(const DXFPoint& p, const LibMath::Matrix& m)
{
    DXFPoint q = p;
    geom_.TransformPoint(q.x, q.y, m);
    WalkFinite(q.x);
    WalkFinite(q.y);
    return q;
}

float AcadIn::TransformDXFLength(float length, const LibMath::Matrix& m)
{
    float x0 = 0, y0 = 0, x1 = length, y1 = 0, d = 0;
    geom_.TransformPoint(x0, y0, m);
    geom_.TransformPoint(x1, y1, m);
    geom_.Distance(x0, y0, x1, y1, d);
    return WalkFinite(d);
}

float AcadIn::TransformDXFAngle(float angle, const LibMath::Matrix& m)
{
    float c = 0, s = 0, x0 = 0, y0 = 0, a = 0;
    geom_.CosDeg(angle, c);
    geom_.SinDeg(angle, s);
    geom_.TransformPoint(c, s, m);
    geom_.TransformPoint(x0, y0, m);
    geom_.AngleOfPoint(c, s, x0, y0, a);
    return WalkFinite(a);
}

std::string AcadIn::ConvertDXFText(std::string text, bool utf8)
{
    // "%%%" first, so that "%%%d" stays a percent sign and a d. The degree
    // and plus-minus signs are the same bytes in 1252 and 1253. Other codes,
    // "\U+XXXX" escapes among them, stay as they are.
    WalkReplace(text, "%%%", "%");
    WalkReplace(text, "%%d", utf8 ? "\u00B0" : "\xB0");
    WalkReplace(text, "%%p", utf8 ? "\u00B1" : "\xB1");
    return text;
}

std::string AcadIn::ItemText(const std::string& text) const
{
    // Items are made from UTF-8 text, as every other creator gives it: the
    // code page's bytes become the characters they stand for; a UTF-8 file
    // keeps every character it holds (bytes that are no UTF-8 read as
    // U+FFFD), not only those of the code page.
    if (utf8_) {
        const std::string t = ConvertDXFText(text, true);
        return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())).toStdString();
    }
    return rt::CodePage::Get(options_.codePage).BytesToUtf8(ConvertDXFText(text));
}

// ---- Measuring --------------------------------------------------------------------------------

void AcadIn::MeasureDXFEntities(const std::vector<DXFEntity>& list, const LibMath::Matrix& given,
                                const std::string& filter)
{
    auto widen = [&](float x, float y) { PrgRest::UpdateMinMax2(x, y, maxX_, minX_, maxY_, minY_); };
    LibMath::Matrix mirrored;
    for (const size_t i : Members(list, filter)) {
        const DXFEntity& e = list[i];
        const LibMath::Matrix& m = PlaneOf(e, given, mirrored);
        auto widenPoint = [&](const DXFPoint& p) {
            const DXFPoint q = Through(p, m);
            widen(q.x, q.y);
        };
        if (!filter.empty())
            ++expanded_;
        switch (e.kind) {
        case WalkLine:
            for (size_t k = 0; k < std::min<size_t>(2, e.points.size()); ++k)
                widenPoint(e.points[k]);
            break;
        case WalkSolid:
        case WalkPolyline:
            for (const DXFPoint& p : e.points)
                widenPoint(p);
            break;
        case WalkText:
            if (!options_.noText) {
                const DXFPoint p = Through(e.points[0], m);
                const float h = TransformDXFLength(e.height, m);
                // As wide as its characters, however many bytes each takes.
                const float n = static_cast<float>(
                    utf8_ ? WalkCharacters(ItemText(e.text)) : ConvertDXFText(e.text).size());
                widen(p.x, p.y);
                widen(p.x + h * n, p.y + h);
            }
            break;
        case WalkCircle:
        case WalkArc: {
            // An arc counts as its whole circle.
            const DXFPoint c = Through(e.points[0], m);
            const float r = TransformDXFLength(e.height, m);
            widen(c.x + r, c.y + r);
            widen(c.x - r, c.y - r);
            break;
        }
        case WalkReference:
            ExpandReference(e, m,
                            [&](const LibMath::Matrix& inner) { MeasureDXFEntities(blockList_, inner, e.block); });
            break;
        case WalkPoint:
            widenPoint(e.points[0]);
            break;
        default:
            break;
        }
    }
}

// ---- Writing ----------------------------------------------------------------------------------

bool AcadIn::WriteDXFDrawing(float dx, float dy, float /*z*/)
{
    LibMath::Matrix m = WalkIdentity();
    if (dx != 0 || dy != 0) {
        WalkFinite(dx);
        WalkFinite(dy);
        m(3, 1) = dx;
        m(3, 2) = dy;
    }
    expanded_ = 0;
    open_.clear();
    WriteDXFEntities(main_, m, std::string(), -1);
    return true;
}

void AcadIn::WriteDXFEntities(const std::vector<DXFEntity>& list, const LibMath::Matrix& m, const std::string& filter,
                              int16_t colour)
{
    const std::vector<size_t>& members = Members(list, filter);
    // A dimension's anonymous block takes the colour of its reference.
    const bool anonymous = !filter.empty() && filter[0] == '*' && colour != -1;
    for (const size_t i : members) {
        if (!filter.empty())
            ++expanded_;
        WriteDXFEntity(list[i], m, anonymous ? colour : list[i].colour);
    }
}

void AcadIn::WriteDXFEntity(const DXFEntity& e, const LibMath::Matrix& given, int16_t colour)
{
    LibMath::Matrix mirrored;
    const LibMath::Matrix& m = PlaneOf(e, given, mirrored);
    switch (e.kind) {
    case WalkLine:
        // A LINE without its second point draws nothing.
        if (e.points.size() >= 2) {
            const DXFPoint a = Through(e.points[0], m), b = Through(e.points[1], m);
            WriteDXFLine(a.x, a.y, a.z, b.x, b.y, b.z, colour);
        }
        break;
    case WalkSolid: {
        std::vector<DXFPoint> corners;
        for (const DXFPoint& p : e.points)
            corners.push_back(Through(p, m));
        WriteDXFSolid(corners, colour);
        break;
    }
    case WalkPolyline: {
        std::vector<DXFPoint> vertices;
        for (const DXFPoint& p : e.points)
            vertices.push_back(Through(p, m));
        WriteDXFPolyline(vertices, (e.flags & 1) != 0, colour);
        break;
    }
    case WalkText:
        if (!options_.noText)
            WriteDXFText(e, m, colour);
        break;
    case WalkCircle: {
        const DXFPoint c = Through(e.points[0], m);
        WriteDXFCircle(c.x, c.y, c.z, TransformDXFLength(e.height, m), colour);
        break;
    }
    case WalkArc: {
        const DXFPoint c = Through(e.points[0], m);
        // Counter-clockwise from the start to the end angle; under a mirror
        // (a block inserted with a negative scale) the images of the two
        // angles run clockwise, so the arc goes from the end's image to the
        // start's: it keeps its own part of the circle, not the rest.
        const bool mirrored = m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1) < 0;
        const float a0 = TransformDXFAngle(e.angle, m), a1 = TransformDXFAngle(e.endAngle, m);
        WriteDXFArc(c.x, c.y, TransformDXFLength(e.height, m), mirrored ? a1 : a0, mirrored ? a0 : a1, colour);
        break;
    }
    case WalkReference:
        // A dimension's block is drawn in the dimension's colour; an
        // INSERT's entities keep their own.
        ExpandReference(e, m, [&](const LibMath::Matrix& inner) {
            WriteDXFEntities(blockList_, inner, e.block, e.dimension ? e.colour : int16_t(-1));
        });
        break;
    case WalkPoint: {
        const DXFPoint p = Through(e.points[0], m);
        WriteDXFPoint(p.x, p.y, p.z, colour);
        break;
    }
    default:
        break;
    }
}

// ---- Item writers -----------------------------------------------------------------------------

int32_t AcadIn::WriteDXFPoint(float x, float y, float z, int16_t colour)
{
    const int32_t h = target_->Add_Point(x, y, z, colour, 1, 0, layer_, options_.properties);
    target_->MainExplodeStr();
    return h;
}

int32_t AcadIn::WriteDXFLine(float x1, float y1, float z1, float x2, float y2, float z2, int16_t colour)
{
    const int32_t h = target_->Add_Line(x1, y1, z1, x2, y2, z2, colour, 1, 0, layer_, options_.properties);
    target_->MainExplodeStr();
    return h;
}

// The corners in outline order: first, second, fourth, third. A SOLID of
// three corners takes its third as the fourth (a triangle); fewer make
// nothing.
int32_t AcadIn::WriteDXFSolid(const std::vector<DXFPoint>& corners, int16_t colour)
{
    if (corners.size() < 3)
        return 0;
    std::vector<DXFPoint> v = corners;
    if (v.size() == 3)
        v.push_back(v[2]);
    std::swap(v[2], v[3]);
    DxfTarget::Floats x, y, z;
    for (const DXFPoint& p : v) {
        x.Add(p.x);
        y.Add(p.y);
        z.Add(0);
    }
    KeloFill_t fill;
    fill.iType = 0; // solid
    fill.lHatchIndex = 0;
    fill.iInForeColor = colour;
    fill.iInBackColor = 0;
    fill.zOrder = 0;
    fill.lFlags = 0;
    // The shape creator keeps the outline as given while ExtractOff is on.
    cKeloDim& dim = target_->Dim();
    dim.ExtractOff = true;
    struct Off {
        cKeloDim& dim;
        ~Off() { dim.ExtractOff = false; }
    } off{dim};
    const int32_t h = target_->Add_Shape(x, y, z, fill, options_.properties, colour, 1, 0, layer_, 0);
    target_->MainExplodeStr();
    return h;
}

int32_t AcadIn::WriteDXFPolyline(const std::vector<DXFPoint>& vertices, bool closed, int16_t colour)
{
    DxfTarget::Floats x, y, z;
    for (const DXFPoint& p : vertices) {
        x.Add(p.x);
        y.Add(p.y);
        z.Add(0);
    }
    if (closed && !vertices.empty()) {
        x.Add(vertices[0].x);
        y.Add(vertices[0].y);
        z.Add(0);
    }
    const int32_t h = target_->Add_PolyLine(x, y, z, colour, 1, 0, layer_, options_.properties);
    target_->MainExplodeStr();
    return h;
}

// A text at its insertion point, as high as the DXF says (a scale of the
// control's initial text height), turned by its angle; the control's own
// font without bold, italic, underline, strike-out or character set.
int32_t AcadIn::WriteDXFText(const DXFEntity& e, const LibMath::Matrix& m, int16_t colour)
{
    const DXFPoint p = Through(e.points[0], m);
    const float h = TransformDXFLength(e.height, m);
    const float a = TransformDXFAngle(e.angle, m);
    const std::string text = ItemText(e.text);
    cKeloProp& prop = target_->Prop();
    float s = h / (prop.TextInitHeight() * 2 / 3);
    if (!(s > 0))
        s = 1;
    WalkFinite(s);
    LibMath::Matrix t = WalkIdentity();
    int16_t flag = 0;
    if (a != 0) {
        int16_t built = 0;
        int32_t aux = 0;
        geom_.RotateMatrix(a, p.x, p.y, built, t, aux);
        flag = 1;
    }
    const PlainTextSettings plain(prop);
    const int32_t handle =
        target_->Add_Text(text, p.x, p.y, p.z, s, s, flag, t, 1, colour, 1, 0, layer_, options_.properties);
    target_->MainExplodeStr();
    return handle;
}

int32_t AcadIn::WriteDXFCircle(float xc, float yc, float zc, float r, int16_t colour)
{
    const int32_t h = target_->Add_Circle(xc, yc, zc, r, colour, 1, 0, layer_, options_.properties);
    target_->MainExplodeStr();
    return h;
}

// Counter-clockwise from a0 to a1 in steps of 5 degrees (a ninth of the
// sweep when that is 5 degrees or less), the last segment ending exactly at
// a1; one item of separate segments. An arc of more segments than the
// creator takes (1,200) makes nothing, as the creator would.
int32_t AcadIn::WriteDXFArc(float cx, float cy, float r, float a0, float a1, int16_t colour)
{
    constexpr size_t kMaxSegments = 1200;
    if (a1 < a0)
        a1 += 360;
    const float sweep = std::fabs(a1 - a0);
    const float step = sweep > 5 ? 5.0f : sweep / 18;
    if (!(step > 0))
        return 0;
    std::vector<float> px, py;
    for (float a = a0; a <= a1;) {
        const float at = a > 360 ? a - 360 : a;
        px.push_back(WalkFinite(LibMath::CosDeg(at) * r + cx));
        py.push_back(WalkFinite(LibMath::SinDeg(at) * r + cy));
        if (px.size() > kMaxSegments + 1)
            return 0;
        const float next = a + step;
        if (!(next > a))
            break; // the step is below the angle's precision
        a = next;
    }
    if (px.empty())
        return 0;
    const float ex = WalkFinite(LibMath::CosDeg(a1) * r + cx), ey = WalkFinite(LibMath::SinDeg(a1) * r + cy);
    if (ex != px.back() || ey != py.back()) {
        px.push_back(ex);
        py.push_back(ey);
    }
    if (px.size() < 2 || px.size() > kMaxSegments + 1)
        return 0;
    DxfTarget::Floats x1, y1, z1, x2, y2, z2;
    for (size_t i = 1; i < px.size(); ++i) {
        x1.Add(px[i - 1]);
        y1.Add(py[i - 1]);
        z1.Add(0);
        x2.Add(px[i]);
        y2.Add(py[i]);
        z2.Add(0);
    }
    const int32_t h = target_->Add_BlockLines(x1, y1, z1, x2, y2, z2, colour, 1, 0, layer_, options_.properties);
    target_->MainExplodeStr();
    return h;
}
