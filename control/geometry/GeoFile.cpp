// The GEO file: written and read over memory, and through a file by the
// geometry class's two members.
#include "control/geometry/GeoFile.h"

#include "control/geometry/cGeometry.h"
#include "platform/runtime/InputItems.h"
#include "platform/win32/SaveFile.h"

#include <QFile>

#include <charconv>
#include <cmath>
#include <algorithm>
#include <limits>

namespace {

// ---- writing ------------------------------------------------------------------------

// A text as the format can carry it: no double quote, no line break.
QString GeoFileText(const QString& text)
{
    QString out = text;
    out.replace(u'"', u'\'');
    out.replace(u'\r', u' ');
    out.replace(u'\n', u' ');
    return out;
}

void GeoFileXY(QByteArray& out, const GeoPoint& p) { out += rt::WriteItems({p.X, p.Y}); }

void GeoFileWriteSet(QByteArray& out, const GeoBlock& set, int32_t index)
{
    auto keyword = [&out](const char* word) { out += rt::WriteItems({QString::fromLatin1(word)}); };
    out += rt::WriteItems({QStringLiteral("GEO")});
    out += rt::WriteItems({GeoFileText(set.Name)});
    out += rt::WriteItems({index});
    for (const GeoPoint& p : set.Points) {
        keyword("Point");
        out += rt::WriteItems({p.X, p.Y, p.Attr.Color, p.Attr.DrawStyle, p.Attr.DrawWidth});
    }
    for (const GeoLine& l : set.Lines) {
        keyword("Line");
        out += rt::WriteItems(
            {l.P1.X, l.P1.Y, l.P2.X, l.P2.Y, l.Attr.Color, l.Attr.DrawStyle, l.Attr.DrawWidth});
    }
    for (const GeoArc& a : set.Arcs) {
        keyword("Arc");
        out += rt::WriteItems({a.Center.X, a.Center.Y, a.Radius, a.StartAngle, a.EndAngle, a.Attr.Color,
                               a.Attr.DrawStyle, a.Attr.DrawWidth});
    }
    for (const GeoEllipse& e : set.Ellipses) {
        keyword("Ellipse");
        out += rt::WriteItems({e.Focus1.X, e.Focus1.Y, e.Focus2.X, e.Focus2.Y, e.OnCurve.X, e.OnCurve.Y,
                               e.StartAngle, e.EndAngle, e.Segments, e.Attr.Color, e.Attr.DrawStyle,
                               e.Attr.DrawWidth});
    }
    auto vertices = [&](const char* word, const std::vector<GeoPoint>& points, const GeoLayer& attr) {
        keyword(word);
        // The count is the upper index: -1 for no vertex.
        out += rt::WriteItems({static_cast<int32_t>(points.size()) - 1, attr.Color, attr.DrawStyle, attr.DrawWidth});
        for (const GeoPoint& p : points)
            GeoFileXY(out, p);
    };
    for (const GeoSpline& s : set.Splines)
        vertices("Spline", s.Points, s.Attr);
    for (const GeoPolyLine& p : set.PolyLines)
        vertices("PolyLine", p.Points, p.Attr);
    for (const GeoFace& f : set.Faces) {
        keyword("Face");
        out += rt::WriteItems({f.Attr.Color, f.Attr.DrawStyle, f.Attr.DrawWidth});
        GeoFileXY(out, f.V1);
        GeoFileXY(out, f.V2);
        GeoFileXY(out, f.V3);
    }
    for (const GeoText& t : set.Texts) {
        keyword("Text");
        out += rt::WriteItems({t.Position.X, t.Position.Y, t.Angle, t.WidthFactor, t.Height,
                               GeoFileText(t.Attr.FontName), GeoFileText(t.Text), t.Attr.Color});
    }
    for (const GeoInsert& i : set.Inserts) {
        keyword("Insert");
        out += rt::WriteItems({GeoFileText(i.BlockName), i.Position.X, i.Position.Y, i.ScaleX, i.ScaleY, i.Angle});
    }
}

// ---- reading ------------------------------------------------------------------------

// The runtime's number text: a sign, digits with at most one point, an
// exponent after E or D (either case). On success text holds the item with
// its exponent letter as "e" and mantissa the index after the sign.
bool GeoFileNumberText(const QString& item, std::string& text, size_t& mantissa)
{
    text = item.toStdString();
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    mantissa = i;
    size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            ++digits;
        else if (text[i] == '.' && !point)
            point = true;
        else
            break;
    }
    if (digits == 0)
        return false;
    if (i < text.size()) {
        const char e = text[i];
        if (e != 'e' && e != 'E' && e != 'd' && e != 'D')
            return false;
        text[i] = 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const size_t exponent = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        if (i == exponent || i != text.size())
            return false;
    }
    return true;
}

// A real as the runtime's number text; an empty item (a comma or a line
// with nothing in it) reads 0. False for anything else and for a value
// beyond the 4-byte range.
bool GeoFileReal(const QString& item, float& value)
{
    if (item.isEmpty()) {
        value = 0;
        return true;
    }
    std::string text;
    size_t mantissa = 0;
    if (!GeoFileNumberText(item, text, mantissa))
        return false;
    const char* first = text.data() + mantissa;
    const char* last = text.data() + text.size();
    const bool negative = mantissa > 0 && text[0] == '-';
    float magnitude = 0;
    const auto [end, ec] = std::from_chars(first, last, magnitude);
    if (end != last)
        return false;
    if (ec == std::errc::result_out_of_range) {
        // Too small for a 4-byte real reads as 0; too large overflows.
        double wide = 0;
        const auto [wideEnd, wideEc] = std::from_chars(first, last, wide);
        if (wideEnd != last || !(std::fabs(wide) < 1))
            return false;
        magnitude = static_cast<float>(wide);
    } else if (ec != std::errc()) {
        return false;
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

// A whole number of the field's type. A number with a fraction or an
// exponent is converted as the runtime assigns it: rounded to the nearest
// whole number, a half to the even one; beyond the type's range it
// overflows (false). An empty item reads 0.
template <class T>
bool GeoFileWhole(const QString& item, T& value)
{
    if (item.isEmpty()) {
        value = 0;
        return true;
    }
    const std::string digits = item.toStdString();
    const char* first = digits.data();
    const char* last = first + digits.size();
    if (first != last && *first == '+')
        ++first;
    T v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    if (ec == std::errc() && end == last && first != last) {
        value = v;
        return true;
    }
    std::string text;
    size_t mantissa = 0;
    if (!GeoFileNumberText(item, text, mantissa))
        return false;
    double magnitude = 0;
    const char* from = text.data() + mantissa;
    const char* to = text.data() + text.size();
    const auto [wideEnd, wideEc] = std::from_chars(from, to, magnitude);
    if (wideEnd != to || wideEc != std::errc())
        return false;
    const double rounded = std::nearbyint(mantissa > 0 && text[0] == '-' ? -magnitude : magnitude);
    if (!(rounded >= double(std::numeric_limits<T>::min()) && rounded <= double(std::numeric_limits<T>::max())))
        return false;
    value = static_cast<T>(rounded);
    return true;
}

// One read statement after another: once a value of the statement failed,
// the statement's later values are neither read nor assigned.
class GeoFileReader {
public:
    explicit GeoFileReader(const QByteArray& bytes) : items_(rt::InputItems::FromBytes(bytes)) {}

    bool AtEnd() const { return items_.AtEnd(); }
    qsizetype Left() const { return items_.Left(); }
    QString Keyword()
    {
        QString item;
        items_.Next(item);
        return item;
    }
    // Starts a statement; the result of the one before.
    bool Statement()
    {
        const bool was = ok_;
        ok_ = true;
        return was;
    }
    bool Ok() const { return ok_; }

    GeoFileReader& operator>>(float& v) { return Take([&](const QString& s) { return GeoFileReal(s, v); }); }
    GeoFileReader& operator>>(int16_t& v) { return Take([&](const QString& s) { return GeoFileWhole(s, v); }); }
    GeoFileReader& operator>>(int32_t& v) { return Take([&](const QString& s) { return GeoFileWhole(s, v); }); }
    GeoFileReader& operator>>(QString& v)
    {
        return Take([&](const QString& s) {
            v = s;
            return true;
        });
    }
    GeoFileReader& operator>>(GeoPoint& p) { return *this >> p.X >> p.Y; }
    // Colour, style, width.
    GeoFileReader& operator>>(GeoLayer& a) { return *this >> a.Color >> a.DrawStyle >> a.DrawWidth; }

private:
    template <class Convert>
    GeoFileReader& Take(const Convert& convert)
    {
        if (!ok_)
            return *this;
        QString item;
        ok_ = items_.Next(item) && convert(item);
        return *this;
    }

    rt::InputItems items_;
    bool ok_ = true;
};

// The count statement and the vertices of a spline or polyline. A count
// below 0 (or one that failed) gives no vertex; the array never grows past
// what the characters left could fill (each vertex read takes one at least).
void GeoFileReadVertices(GeoFileReader& in, std::vector<GeoPoint>& points, GeoLayer& attr)
{
    in.Statement();
    int16_t upper = -1;
    in >> upper;
    const bool counted = in.Ok();
    in >> attr;
    if (!counted || upper < 0)
        return;
    const size_t wanted = static_cast<size_t>(upper) + 1;
    const size_t room = static_cast<size_t>(in.Left()) + 1;
    points.resize(std::min(wanted, room));
    for (GeoPoint& p : points) {
        in.Statement();
        in >> p.X >> p.Y;
    }
}

template <class T>
T& GeoFileNew(std::vector<T>& items)
{
    items.emplace_back();
    return items.back();
}

} // namespace

namespace GeoFile {

QByteArray Write(const GeoLine& zoom, const GeoDrawing& sets)
{
    QByteArray out = rt::WriteItems({QStringLiteral("Zoom")});
    out += rt::WriteItems({zoom.P1.X, zoom.P1.Y, zoom.P2.X, zoom.P2.Y});
    for (size_t i = 0; i < sets.size(); ++i)
        GeoFileWriteSet(out, sets[i], static_cast<int32_t>(i));
    return out;
}

void Read(const QByteArray& bytes, GeoLine& zoom, GeoDrawing& sets)
{
    sets.clear();
    GeoFileReader in(bytes);
    GeoBlock* set = nullptr; // none before the first "GEO"
    while (!in.AtEnd()) {
        const QString word = in.Keyword();
        in.Statement();
        if (word == QLatin1String("Zoom")) {
            in >> zoom.P1.X >> zoom.P1.Y >> zoom.P2.X >> zoom.P2.Y;
        } else if (word == QLatin1String("GEO")) {
            QString name;
            int16_t index = -1;
            in >> name >> index;
            if (in.Ok() && index >= 0) {
                sets.resize(static_cast<size_t>(index) + 1);
                set = &sets.back();
                set->Name = name;
            }
        } else if (!set) {
            // An entity before the first set: its values are read as skipped items.
        } else if (word == QLatin1String("Point")) {
            GeoPoint& p = GeoFileNew(set->Points);
            in >> p.X >> p.Y >> p.Attr;
        } else if (word == QLatin1String("Line")) {
            GeoLine& l = GeoFileNew(set->Lines);
            in >> l.P1 >> l.P2 >> l.Attr;
        } else if (word == QLatin1String("Arc")) {
            GeoArc& a = GeoFileNew(set->Arcs);
            in >> a.Center >> a.Radius >> a.StartAngle >> a.EndAngle >> a.Attr;
        } else if (word == QLatin1String("Ellipse")) {
            GeoEllipse& e = GeoFileNew(set->Ellipses);
            in >> e.Focus1 >> e.Focus2 >> e.OnCurve >> e.StartAngle >> e.EndAngle >> e.Segments >> e.Attr;
        } else if (word == QLatin1String("Spline")) {
            GeoSpline& s = GeoFileNew(set->Splines);
            GeoFileReadVertices(in, s.Points, s.Attr);
        } else if (word == QLatin1String("PolyLine")) {
            GeoPolyLine& p = GeoFileNew(set->PolyLines);
            GeoFileReadVertices(in, p.Points, p.Attr);
        } else if (word == QLatin1String("Face")) {
            GeoFace& f = GeoFileNew(set->Faces);
            in >> f.Attr;
            for (GeoPoint* v : {&f.V1, &f.V2, &f.V3}) {
                in.Statement();
                in >> *v;
            }
        } else if (word == QLatin1String("Text")) {
            GeoText& t = GeoFileNew(set->Texts);
            in >> t.Position >> t.Angle >> t.WidthFactor >> t.Height >> t.Attr.FontName >> t.Text >> t.Attr.Color;
        } else if (word == QLatin1String("Insert")) {
            GeoInsert& i = GeoFileNew(set->Inserts);
            in >> i.BlockName >> i.Position >> i.ScaleX >> i.ScaleY >> i.Angle;
        }
    }
}

} // namespace GeoFile

bool cGeometry::WriteGeoFile(const GeoLine& zoom, const GeoDrawing& sets, const QString& path) const
{
    return win32::SaveBytes(path, GeoFile::Write(zoom, sets)) == 0;
}

void cGeometry::ReadGeoFile(GeoLine& zoom, GeoDrawing& sets, const QString& path) const
{
    ClearEntitySets(sets);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    GeoFile::Read(file.readAll(), zoom, sets);
}
