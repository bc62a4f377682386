// Our movie server: an uncompressed ("FWS") version-6 movie of one frame,
// written from the published file format. One movie unit is one pixel of
// 20 twips. The background comes first; each object added brings its
// definitions and a PlaceObject2 at the next depth, so later objects lie
// over earlier ones; ShowFrame and End close the movie.
#include "control/exchange/swf/SwfServer.h"

#include "platform/forms/Forms.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace {

// The largest twips a signed 31-bit field of the format holds.
constexpr int32_t SwfTwipsLimit = 1073741823;

// Twips of a movie coordinate, kept inside the signed 31-bit fields of the
// format.
int32_t SwfTwips(double units)
{
    const double t = std::round(units * 20.0);
    return static_cast<int32_t>(std::clamp(t, -double(SwfTwipsLimit), double(SwfTwipsLimit)));
}

// Bits written most significant first, as the format packs its records.
class SwfBits {
public:
    void UB(uint32_t value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) {
            current_ = static_cast<uint8_t>(current_ << 1 | ((value >> i) & 1));
            if (++used_ == 8)
                Flush();
        }
    }
    void SB(int32_t value, int bits) { UB(static_cast<uint32_t>(value), bits); }
    void Align()
    {
        if (used_ > 0) {
            current_ = static_cast<uint8_t>(current_ << (8 - used_));
            Flush();
        }
    }
    std::string& Bytes()
    {
        Align();
        return out_;
    }
    void U8(uint8_t v)
    {
        Align();
        out_ += static_cast<char>(v);
    }
    void U16(uint32_t v)
    {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v)
    {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void Raw(const std::string& bytes)
    {
        Align();
        out_ += bytes;
    }

    // Bits a signed value needs.
    static int SignedBits(int32_t v)
    {
        int n = 1;
        while (n < 32 && (v < -(int64_t(1) << (n - 1)) || v > (int64_t(1) << (n - 1)) - 1))
            ++n;
        return n;
    }
    static int SignedBits(std::initializer_list<int32_t> values)
    {
        int n = 1;
        for (int32_t v : values)
            n = std::max(n, SignedBits(v));
        return n;
    }

private:
    void Flush()
    {
        out_ += static_cast<char>(current_);
        current_ = 0;
        used_ = 0;
    }
    std::string out_;
    uint8_t current_ = 0;
    int used_ = 0;
};

void SwfRect(SwfBits& b, int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax)
{
    // A rectangle's fields take at most 31 bits: bounds grown past the end
    // of the coordinate range (by a pen, by an edge) are held at its end.
    for (int32_t* v : {&xmin, &xmax, &ymin, &ymax})
        *v = std::clamp(*v, -SwfTwipsLimit, SwfTwipsLimit);
    const int n = SwfBits::SignedBits({xmin, xmax, ymin, ymax});
    b.UB(static_cast<uint32_t>(n), 5);
    b.SB(xmin, n);
    b.SB(xmax, n);
    b.SB(ymin, n);
    b.SB(ymax, n);
    b.Align();
}

// A matrix of scale (16.16), rotation-skew (16.16) and translation (twips).
// Its fields take at most 31 bits: a larger factor (a picture of few pixels
// stretched over a wide box) is held at the largest one, as a wrapped value
// would flip the picture and an over-wide field leave the movie unreadable.
void SwfMatrix(SwfBits& b, double sx, double sy, double r0, double r1, int32_t tx, int32_t ty)
{
    const auto fixed = [](double v) {
        constexpr double limit = SwfTwipsLimit;
        return static_cast<int32_t>(std::clamp(std::round(v * 65536.0), -limit, limit));
    };
    const bool scale = sx != 1.0 || sy != 1.0, rotate = r0 != 0.0 || r1 != 0.0;
    b.UB(scale ? 1 : 0, 1);
    if (scale) {
        const int n = SwfBits::SignedBits({fixed(sx), fixed(sy)});
        b.UB(static_cast<uint32_t>(n), 5);
        b.SB(fixed(sx), n);
        b.SB(fixed(sy), n);
    }
    b.UB(rotate ? 1 : 0, 1);
    if (rotate) {
        const int n = SwfBits::SignedBits({fixed(r0), fixed(r1)});
        b.UB(static_cast<uint32_t>(n), 5);
        b.SB(fixed(r0), n);
        b.SB(fixed(r1), n);
    }
    const int n = (tx == 0 && ty == 0) ? 0 : SwfBits::SignedBits({tx, ty});
    b.UB(static_cast<uint32_t>(n), 5);
    if (n > 0) {
        b.SB(tx, n);
        b.SB(ty, n);
    }
    b.Align();
}

void SwfTag(std::string& movie, int code, const std::string& body)
{
    SwfBits h;
    if (body.size() < 63) {
        h.U16(static_cast<uint32_t>(code << 6 | static_cast<int>(body.size())));
    } else {
        h.U16(static_cast<uint32_t>(code << 6 | 0x3F));
        h.U32(static_cast<uint32_t>(body.size()));
    }
    movie += h.Bytes();
    movie += body;
}

struct SwfColour {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// One edge of a path, in twips: a move (absolute), a straight edge or a
// quadratic curve (relative).
struct SwfEdge {
    enum Kind { Move, Line, Curve } kind = Line;
    int32_t x = 0, y = 0, cx = 0, cy = 0;
};

// The edges of a closed ellipse from eight quadratic curves, in twips.
std::vector<SwfEdge> SwfEllipseEdges(double cx, double cy, double rx, double ry)
{
    std::vector<SwfEdge> edges;
    const double k = 1.0 / std::cos(M_PI / 8);
    int32_t px = SwfTwips(cx + rx), py = SwfTwips(cy);
    edges.push_back({SwfEdge::Move, px, py, 0, 0});
    for (int i = 1; i <= 8; ++i) {
        const double a = i * M_PI / 4, m = a - M_PI / 8;
        const int32_t ax = SwfTwips(cx + rx * std::cos(a)), ay = SwfTwips(cy + ry * std::sin(a));
        const int32_t qx = SwfTwips(cx + rx * k * std::cos(m)), qy = SwfTwips(cy + ry * k * std::sin(m));
        edges.push_back({SwfEdge::Curve, ax - qx, ay - qy, qx - px, qy - py});
        px = ax, py = ay;
    }
    return edges;
}

// An edge record's deltas have at most 17 bits: a longer edge goes as
// several records, a line in equal steps and a curve halved until its
// pieces fit (the halves of a quadratic are quadratics on the same curve).
constexpr int64_t SwfEdgeReach = 65000;

bool SwfEdgeFits(const SwfEdge& e)
{
    for (int64_t v : {e.x, e.y, e.cx, e.cy})
        if (v < -SwfEdgeReach || v > SwfEdgeReach)
            return false;
    return true;
}

void SwfFitCurve(std::vector<SwfEdge>& out, const SwfEdge& e, int depth)
{
    if (SwfEdgeFits(e) || depth > 24) {
        out.push_back(e);
        return;
    }
    // From the start (0, 0): control c, end c + anchor; split at t = 1/2.
    const double cx = e.cx, cy = e.cy, ex = cx + e.x, ey = cy + e.y;
    const auto mx = static_cast<int32_t>(std::lround((2 * cx + ex) / 4)),
               my = static_cast<int32_t>(std::lround((2 * cy + ey) / 4));
    const auto c1x = static_cast<int32_t>(std::lround(cx / 2)), c1y = static_cast<int32_t>(std::lround(cy / 2));
    const auto c2x = static_cast<int32_t>(std::lround((cx + ex) / 2)),
               c2y = static_cast<int32_t>(std::lround((cy + ey) / 2));
    const auto endX = static_cast<int32_t>(ex), endY = static_cast<int32_t>(ey);
    SwfFitCurve(out, {SwfEdge::Curve, mx - c1x, my - c1y, c1x, c1y}, depth + 1);
    SwfFitCurve(out, {SwfEdge::Curve, endX - c2x, endY - c2y, c2x - mx, c2y - my}, depth + 1);
}

std::vector<SwfEdge> SwfFitEdges(const std::vector<SwfEdge>& edges)
{
    std::vector<SwfEdge> out;
    out.reserve(edges.size());
    for (const SwfEdge& e : edges) {
        if (e.kind == SwfEdge::Move || SwfEdgeFits(e)) {
            out.push_back(e);
        } else if (e.kind == SwfEdge::Line) {
            const int64_t reach = std::max(std::abs(int64_t{e.x}), std::abs(int64_t{e.y}));
            const int64_t k = (reach + SwfEdgeReach - 1) / SwfEdgeReach;
            int64_t px = 0, py = 0;
            for (int64_t i = 1; i <= k; ++i) {
                const int64_t x = int64_t{e.x} * i / k, y = int64_t{e.y} * i / k;
                out.push_back({SwfEdge::Line, static_cast<int32_t>(x - px), static_cast<int32_t>(y - py), 0, 0});
                px = x, py = y;
            }
        } else {
            SwfFitCurve(out, e, 0);
        }
    }
    return out;
}

// The shape records of a path: style changes at moves, then the edges.
// fillBits/lineBits are the index widths; fill0/line the styles used.
void SwfShapeRecords(SwfBits& b, const std::vector<SwfEdge>& shapeEdges, int fillBits, int lineBits, uint32_t fill0,
                     uint32_t fill1, uint32_t line)
{
    b.UB(static_cast<uint32_t>(fillBits), 4);
    b.UB(static_cast<uint32_t>(lineBits), 4);
    const std::vector<SwfEdge> edges = SwfFitEdges(shapeEdges);
    bool first = true;
    for (const SwfEdge& e : edges) {
        if (e.kind == SwfEdge::Move) {
            b.UB(0, 1); // style change
            b.UB(0, 1); // new styles
            b.UB(first && lineBits > 0 ? 1 : 0, 1);
            b.UB(first && fill1 != 0 ? 1 : 0, 1);
            b.UB(first && fill0 != 0 ? 1 : 0, 1);
            b.UB(1, 1); // move to
            const int n = SwfBits::SignedBits({e.x, e.y});
            b.UB(static_cast<uint32_t>(n), 5);
            b.SB(e.x, n);
            b.SB(e.y, n);
            if (first && fill0 != 0)
                b.UB(fill0, fillBits);
            if (first && fill1 != 0)
                b.UB(fill1, fillBits);
            if (first && lineBits > 0)
                b.UB(line, lineBits);
            first = false;
        } else if (e.kind == SwfEdge::Line) {
            if (e.x == 0 && e.y == 0)
                continue;
            const int n = std::max(2, SwfBits::SignedBits({e.x, e.y}));
            b.UB(1, 1);
            b.UB(1, 1);
            b.UB(static_cast<uint32_t>(n - 2), 4);
            b.UB(1, 1); // general line
            b.SB(e.x, n);
            b.SB(e.y, n);
        } else {
            const int n = std::max(2, SwfBits::SignedBits({e.cx, e.cy, e.x, e.y}));
            b.UB(1, 1);
            b.UB(0, 1);
            b.UB(static_cast<uint32_t>(n - 2), 4);
            b.SB(e.cx, n);
            b.SB(e.cy, n);
            b.SB(e.x, n);
            b.SB(e.y, n);
        }
    }
    b.UB(0, 6); // end of shape
    b.Align();
}

// The bounds of edges (anchors and control points), in twips.
void SwfEdgeBounds(const std::vector<SwfEdge>& edges, int32_t& xmin, int32_t& xmax, int32_t& ymin, int32_t& ymax)
{
    int64_t x = 0, y = 0;
    bool any = false;
    auto take = [&](int64_t px, int64_t py) {
        constexpr int64_t limit = SwfTwipsLimit;
        const auto cx = static_cast<int32_t>(std::clamp(px, -limit, limit)),
                   cy = static_cast<int32_t>(std::clamp(py, -limit, limit));
        if (!any) {
            xmin = xmax = cx, ymin = ymax = cy;
            any = true;
        }
        xmin = std::min(xmin, cx), xmax = std::max(xmax, cx);
        ymin = std::min(ymin, cy), ymax = std::max(ymax, cy);
    };
    for (const SwfEdge& e : edges) {
        if (e.kind == SwfEdge::Move) {
            x = e.x, y = e.y;
        } else if (e.kind == SwfEdge::Curve) {
            take(x + e.cx, y + e.cy);
            x += e.cx + e.x, y += e.cy + e.y;
        } else {
            x += e.x, y += e.y;
        }
        take(x, y);
    }
    if (!any)
        xmin = xmax = ymin = ymax = 0;
}

class SwfObjectImpl : public swfObject {
public:
    enum Kind { Path, Picture, Text, Font };
    Kind kind = Path;
    std::vector<SwfEdge> edges;
    int32_t curX = 0, curY = 0;
    int32_t lineWidth = 20;
    SwfColour line{0, 0, 0, 255};
    bool filled = false;
    SwfColour fill;
    // Picture.
    std::string jpeg;
    int32_t box[4] = {}, pixels[2] = {};
    // Text and font.
    std::string fontName, text;
    int32_t size = 0, posX = 0, posY = 0, rotation = 0;

    void SetCircle(int32_t x, int32_t y, int32_t radius) override
    {
        edges = SwfEllipseEdges(x, y, radius, radius);
    }
    void SetOrigin(int32_t, int32_t) override {}
    void SetEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override
    {
        edges = SwfEllipseEdges((left + double(right)) / 2, (top + double(bottom)) / 2,
                                std::abs(right - double(left)) / 2, std::abs(bottom - double(top)) / 2);
    }
    // A line style holds at most 65,535 twips: the pen is drawn that wide,
    // and the shape's bounds grow by what is drawn.
    void SetLineWidth(int32_t width) override { lineWidth = std::min(SwfTwips(std::max(0, width)), 65535); }
    void SetFillColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) override
    {
        filled = true;
        fill = {red, green, blue, alpha};
    }
    void SetTextPosition(int32_t x, int32_t y) override { posX = x, posY = y; }
    void SetRotation(int32_t angle) override { rotation = angle; }
    void SetNoFill() override { filled = false; }
    void LineTo(int32_t dx, int32_t dy) override
    {
        edges.push_back({SwfEdge::Line, SwfTwips(dx), SwfTwips(dy), 0, 0});
    }
    void SetPicture(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t pixelWidth, int32_t pixelHeight,
                    const std::string& jpegFile) override
    {
        QFile f(QString::fromStdString(jpegFile));
        if (!f.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = f.readAll();
        if (bytes.isEmpty() || pixelWidth <= 0 || pixelHeight <= 0)
            return;
        kind = Picture;
        jpeg.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
        box[0] = left, box[1] = top, box[2] = right, box[3] = bottom;
        pixels[0] = pixelWidth, pixels[1] = pixelHeight;
    }
    void SetFontName(const std::string& name) override
    {
        kind = Font;
        fontName = name;
    }
    void SetLineColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) override
    {
        line = {red, green, blue, alpha};
    }
    void DefineFontText(const std::string& name, const std::string& chars, int32_t, int32_t) override
    {
        kind = Font;
        fontName = name;
        text = chars;
    }
    void SetTextFont(const std::string&, swfObject* fontObject, int32_t, int32_t, int32_t textSize) override
    {
        kind = Text;
        size = textSize;
        // The text keeps its font's name and characters: the font object
        // may go before the text is added.
        if (const auto* f = dynamic_cast<SwfObjectImpl*>(fontObject)) {
            fontName = f->fontName;
            text = f->text;
        }
    }
    void MoveTo(int32_t x, int32_t y) override { edges.push_back({SwfEdge::Move, SwfTwips(x), SwfTwips(y), 0, 0}); }
};

class SwfMovieImpl : public swfMovie {
public:
    bool SaveMovie(const std::string& file) override;
    void SetMovieSize(int32_t width, int32_t height) override { width_ = width, height_ = height; }
    void SetFrameRate(int32_t framesPerSecond) override { rate_ = framesPerSecond; }
    void AddObject(swfObject& object) override;
    void PrepareObject(int32_t) override {}
    void SetBackground(uint8_t red, uint8_t green, uint8_t blue) override { background_ = {red, green, blue, 255}; }
    std::unique_ptr<swfObject> NewObject() override { return std::make_unique<SwfObjectImpl>(); }

private:
    void AddPath(SwfObjectImpl& o);
    void AddPicture(SwfObjectImpl& o);
    void AddText(SwfObjectImpl& o);
    void Place(uint16_t id, double angleDegrees, int32_t tx, int32_t ty);
    bool Room(uint32_t ids);

    int32_t width_ = 0, height_ = 0, rate_ = 20;
    SwfColour background_{255, 255, 255, 255};
    std::string tags_;
    // Character ids and depths are 16-bit fields of the format.
    uint32_t nextId_ = 1, depth_ = 0;
    bool full_ = false;
};

// Whether an object of the given number of definitions still has ids and
// a depth of its own. A movie that ran out is not saved: an id or a depth
// taken twice would show other objects in their place.
bool SwfMovieImpl::Room(uint32_t ids)
{
    if (nextId_ + ids - 1 > 65535 || depth_ + 1 > 65535)
        full_ = true;
    return !full_;
}

void SwfMovieImpl::Place(uint16_t id, double angleDegrees, int32_t tx, int32_t ty)
{
    SwfBits b;
    b.U8(0x06); // has matrix, has character
    b.U16(++depth_);
    b.U16(id);
    const double a = angleDegrees * M_PI / 180.0;
    if (angleDegrees == 0)
        SwfMatrix(b, 1, 1, 0, 0, tx, ty);
    else
        SwfMatrix(b, std::cos(a), std::cos(a), std::sin(a), -std::sin(a), tx, ty);
    SwfTag(tags_, 26, b.Bytes());
}

void SwfMovieImpl::AddPath(SwfObjectImpl& o)
{
    if (o.edges.empty() || o.edges.front().kind != SwfEdge::Move)
        o.edges.insert(o.edges.begin(), SwfEdge{SwfEdge::Move, 0, 0, 0, 0});
    if (!Room(1))
        return;
    int32_t xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    SwfEdgeBounds(o.edges, xmin, xmax, ymin, ymax);
    const int32_t half = o.lineWidth / 2;
    const auto id = static_cast<uint16_t>(nextId_++);
    SwfBits b;
    b.U16(id);
    SwfRect(b, xmin - half, xmax + half, ymin - half, ymax + half);
    b.U8(o.filled ? 1 : 0);
    if (o.filled) {
        b.U8(0x00);
        b.U8(o.fill.r), b.U8(o.fill.g), b.U8(o.fill.b), b.U8(o.fill.a);
    }
    b.U8(1);
    b.U16(static_cast<uint32_t>(o.lineWidth));
    b.U8(o.line.r), b.U8(o.line.g), b.U8(o.line.b), b.U8(o.line.a);
    SwfShapeRecords(b, o.edges, o.filled ? 1 : 0, 1, o.filled ? 1 : 0, 0, 1);
    SwfTag(tags_, 32, b.Bytes());
    Place(id, 0, 0, 0);
}

void SwfMovieImpl::AddPicture(SwfObjectImpl& o)
{
    if (!Room(2))
        return;
    const auto bitmap = static_cast<uint16_t>(nextId_++);
    SwfBits jb;
    jb.U16(bitmap);
    jb.Raw(o.jpeg);
    SwfTag(tags_, 21, jb.Bytes());

    const int32_t l = SwfTwips(std::min(o.box[0], o.box[2])), r = SwfTwips(std::max(o.box[0], o.box[2]));
    const int32_t t = SwfTwips(std::min(o.box[1], o.box[3])), btm = SwfTwips(std::max(o.box[1], o.box[3]));
    const auto id = static_cast<uint16_t>(nextId_++);
    SwfBits b;
    b.U16(id);
    SwfRect(b, l, r, t, btm);
    b.U8(1);
    b.U8(0x41); // clipped bitmap
    b.U16(bitmap);
    // A bitmap pixel is one twip at scale 1: the pixels stretched onto the box.
    SwfMatrix(b, (r - l) / double(o.pixels[0]), (btm - t) / double(o.pixels[1]), 0, 0, l, t);
    b.U8(0); // no line styles
    const std::vector<SwfEdge> edges = {{SwfEdge::Move, l, t, 0, 0},
                                        {SwfEdge::Line, r - l, 0, 0, 0},
                                        {SwfEdge::Line, 0, btm - t, 0, 0},
                                        {SwfEdge::Line, l - r, 0, 0, 0},
                                        {SwfEdge::Line, 0, t - btm, 0, 0}};
    SwfShapeRecords(b, edges, 1, 0, 1, 0, 0);
    SwfTag(tags_, 32, b.Bytes());
    Place(id, 0, 0, 0);
}

void SwfMovieImpl::AddText(SwfObjectImpl& o)
{
    if (o.text.empty() || o.size <= 0)
        return;
    const QString chars = QString::fromStdString(o.text);
    std::vector<char32_t> codes;
    for (char32_t c : chars.toUcs4())
        if (c >= 32 && c <= 0xFFFF && std::find(codes.begin(), codes.end(), c) == codes.end())
            codes.push_back(c);
    if (codes.empty() || !Room(2))
        return;
    std::sort(codes.begin(), codes.end());

    // Glyph outlines on the 1024-unit em square of the format.
    QFont qf(forms::MetricFace(QString::fromStdString(o.fontName)));
    qf.setPixelSize(1024);
    const QFontMetricsF metrics(qf);
    std::vector<std::string> glyphs;
    std::vector<double> advances;
    for (char32_t c : codes) {
        const QString s = QString::fromUcs4(&c, 1);
        QPainterPath path;
        path.addText(0, 0, qf, s);
        std::vector<SwfEdge> edges;
        int32_t px = 0, py = 0;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            const auto X = static_cast<int32_t>(std::lround(e.x)), Y = static_cast<int32_t>(std::lround(e.y));
            if (e.isMoveTo()) {
                edges.push_back({SwfEdge::Move, X, Y, 0, 0});
                px = X, py = Y;
            } else if (e.isLineTo()) {
                edges.push_back({SwfEdge::Line, X - px, Y - py, 0, 0});
                px = X, py = Y;
            } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
                // A cubic as two quadratics, split at its middle.
                const QPointF p0(px, py), c1(e.x, e.y), c2(path.elementAt(i + 1).x, path.elementAt(i + 1).y),
                    p3(path.elementAt(i + 2).x, path.elementAt(i + 2).y);
                const QPointF m01 = (p0 + c1) / 2, m12 = (c1 + c2) / 2, m23 = (c2 + p3) / 2;
                const QPointF a = (m01 + m12) / 2, b = (m12 + m23) / 2, mid = (a + b) / 2;
                for (const auto& [q, end] : {std::pair{(3 * (m01 + a) - (p0 + mid)) / 4, mid},
                                             std::pair{(3 * (b + m23) - (mid + p3)) / 4, p3}}) {
                    const auto qx = static_cast<int32_t>(std::lround(q.x())),
                               qy = static_cast<int32_t>(std::lround(q.y()));
                    const auto ex = static_cast<int32_t>(std::lround(end.x())),
                               ey = static_cast<int32_t>(std::lround(end.y()));
                    edges.push_back({SwfEdge::Curve, ex - qx, ey - qy, qx - px, qy - py});
                    px = ex, py = ey;
                }
                i += 2;
            }
        }
        SwfBits g;
        if (edges.empty()) {
            g.UB(1, 4);
            g.UB(0, 4);
            g.UB(0, 6);
            g.Align();
        } else {
            // Glyph outlines take the font's one fill as fill style 0.
            SwfShapeRecords(g, edges, 1, 0, 1, 0, 0);
        }
        glyphs.push_back(g.Bytes());
        advances.push_back(metrics.horizontalAdvance(s));
    }

    const auto fontId = static_cast<uint16_t>(nextId_++);
    SwfBits f;
    f.U16(fontId);
    f.U8(0x0C); // wide offsets, wide codes
    f.U8(1);    // language code: Latin
    const QByteArray name = QString::fromStdString(o.fontName).toLatin1().left(255);
    f.U8(static_cast<uint8_t>(name.size()));
    f.Raw(std::string(name.constData(), static_cast<size_t>(name.size())));
    f.U16(static_cast<uint32_t>(glyphs.size()));
    uint32_t offset = static_cast<uint32_t>(4 * glyphs.size() + 4);
    for (const std::string& g : glyphs) {
        f.U32(offset);
        offset += static_cast<uint32_t>(g.size());
    }
    f.U32(offset); // the code table
    for (const std::string& g : glyphs)
        f.Raw(g);
    for (char32_t c : codes)
        f.U16(static_cast<uint32_t>(c));
    SwfTag(tags_, 48, f.Bytes());

    // The text: one record of the glyphs with their advances.
    const int32_t height = std::clamp(SwfTwips(o.size), 1, 65535);
    std::vector<uint32_t> indices;
    std::vector<int32_t> steps;
    for (char32_t c : chars.toUcs4()) {
        const auto at = std::find(codes.begin(), codes.end(), c);
        if (at == codes.end())
            continue;
        const auto k = static_cast<size_t>(at - codes.begin());
        indices.push_back(static_cast<uint32_t>(k));
        steps.push_back(static_cast<int32_t>(std::lround(advances[k] * height / 1024.0)));
    }
    int glyphBits = 1;
    while ((uint32_t(1) << glyphBits) <= glyphs.size())
        ++glyphBits;
    int advanceBits = 1;
    int64_t width = 0;
    for (int32_t s : steps) {
        advanceBits = std::max(advanceBits, SwfBits::SignedBits(s));
        width += s;
    }
    const auto id = static_cast<uint16_t>(nextId_++);
    SwfBits t;
    t.U16(id);
    SwfRect(t, 0, static_cast<int32_t>(std::min<int64_t>(width, SwfTwipsLimit)), -height, height / 4);
    SwfMatrix(t, 1, 1, 0, 0, 0, 0);
    t.U8(static_cast<uint8_t>(glyphBits));
    t.U8(static_cast<uint8_t>(advanceBits));
    // A record holds at most 255 glyphs: a longer text goes on in further
    // records, each starting where the last one ended. The x offset is
    // 16-bit; beyond its reach a record without one goes on from the end
    // of the glyphs before it, as readers take such a record.
    int64_t x = 0;
    for (size_t from = 0; from < indices.size(); from += 255) {
        const size_t n = std::min<size_t>(255, indices.size() - from);
        if (from == 0) {
            t.U8(0x8C); // font and colour
            t.U16(fontId);
            t.U8(o.fill.r), t.U8(o.fill.g), t.U8(o.fill.b), t.U8(o.filled ? o.fill.a : 255);
            t.U16(static_cast<uint32_t>(height));
        } else if (x >= -32768 && x <= 32767) {
            t.U8(0x81); // x offset
            t.U16(static_cast<uint32_t>(static_cast<int16_t>(x)));
        } else {
            t.U8(0x80); // no style change
        }
        t.U8(static_cast<uint8_t>(n));
        for (size_t i = from; i < from + n; ++i) {
            t.UB(indices[i], glyphBits);
            t.SB(steps[i], advanceBits);
            x += steps[i];
        }
        t.Align();
    }
    t.U8(0); // end of records
    SwfTag(tags_, 33, t.Bytes());
    // The export hands the position raised by (1.5 h + 5000) / 11.5 units
    // (its size being 1.5 h), a lift its server takes off again: without
    // it every text stood some 435 units above its insertion point, off the
    // stage. The baseline goes back onto the point.
    Place(id, o.rotation / 65536.0, SwfTwips(o.posX), SwfTwips(o.posY + (o.size + 5000.0) / 11.5));
}

void SwfMovieImpl::AddObject(swfObject& object)
{
    auto* o = dynamic_cast<SwfObjectImpl*>(&object);
    if (!o)
        return;
    switch (o->kind) {
    case SwfObjectImpl::Path:
        AddPath(*o);
        break;
    case SwfObjectImpl::Picture:
        AddPicture(*o);
        break;
    case SwfObjectImpl::Text:
        AddText(*o);
        break;
    case SwfObjectImpl::Font:
        break; // a font shows only through its texts
    }
}

bool SwfMovieImpl::SaveMovie(const std::string& file)
{
    if (full_)
        return false;
    SwfBits head;
    SwfRect(head, 0, SwfTwips(width_), 0, SwfTwips(height_));
    head.U16(static_cast<uint32_t>(std::clamp(rate_, 0, 255) << 8)); // 8.8 fixed point
    head.U16(1);                                                   // one frame
    std::string body = head.Bytes();
    SwfBits bg;
    bg.U8(background_.r), bg.U8(background_.g), bg.U8(background_.b);
    SwfTag(body, 9, bg.Bytes());
    body += tags_;
    SwfTag(body, 1, std::string()); // ShowFrame
    SwfTag(body, 0, std::string()); // End
    SwfBits out;
    out.Raw("FWS");
    out.U8(6);
    out.U32(static_cast<uint32_t>(8 + body.size()));
    out.Raw(body);
    QFile f(QString::fromStdString(file));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const std::string& bytes = out.Bytes();
    return f.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()) &&
           f.flush();
}

} // namespace

std::unique_ptr<swfMovie> NewSwfMovie() { return std::make_unique<SwfMovieImpl>(); }
