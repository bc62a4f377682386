// The geometry class's own reader of ASCII DXF files (R12 to R14 group
// layout) into its entity model: the layer table, one entity set per block
// definition and one for the drawing's entities.
//
// Lines are read as code page 1253, the control's own page, ending at CR LF,
// CR or LF. Every collected line is trimmed and upper-cased. Number texts go
// through the control's locale-free reader ("." whatever the locale).
#include "control/geometry/GeoProgress.h"
#include "control/geometry/cGeometry.h"

#include "control/common/prgNew1.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Runtime.h"

#include <QFile>
#include <QIODevice>

#include <cmath>
#include <limits>

namespace {

constexpr double kDxfRadToDeg = 180 / cGeometry::kPi;

// One line of the file, without its end (CR LF, CR or LF, as the
// runtime's text input ends lines); error 62 at the end of the file.
QString DxfReadLine(QIODevice& in)
{
    if (in.atEnd())
        throw rt::Error(62);
    QByteArray bytes;
    char c = 0;
    while (in.getChar(&c)) {
        if (c == '\n')
            break;
        if (c == '\r') {
            char next = 0;
            if (in.peek(&next, 1) == 1 && next == '\n')
                in.getChar(&next);
            break;
        }
        bytes.append(c);
    }
    return rt::FromAnsi(bytes, 1253);
}

QString DxfKey(const QString& line) { return line.trimmed().toUpper(); }

// A number text as a double; error 13 when it is none.
double DxfNumber(const QString& text)
{
    double v = 0;
    if (!prgNew1::TextToNumber(text.toStdString(), v))
        throw rt::Error(13);
    return v;
}

// A value kept as a 4-byte real; error 6 beyond its range.
float DxfReal(const QString& text)
{
    const double v = DxfNumber(text);
    if (std::fabs(v) > std::numeric_limits<float>::max())
        throw rt::Error(6);
    return static_cast<float>(v);
}

// A value kept as a 16-bit integer, a half rounded to even as the runtime
// converts; error 6 beyond its range.
int16_t DxfInteger(const QString& text)
{
    const double v = std::nearbyint(DxfNumber(text));
    if (v < -32768 || v > 32767)
        throw rt::Error(6);
    return static_cast<int16_t>(v);
}

const cGeometry::DxfPair* DxfFind(const std::vector<cGeometry::DxfPair>& pairs, const QString& code)
{
    for (const cGeometry::DxfPair& p : pairs)
        if (p.code == code)
            return &p;
    return nullptr;
}

// The real of a group; 0 when the group is absent.
float DxfGroupReal(const std::vector<cGeometry::DxfPair>& pairs, const char* code)
{
    const cGeometry::DxfPair* p = DxfFind(pairs, QString::fromLatin1(code));
    return p ? DxfReal(p->value) : 0.0f;
}

GeoPoint DxfPoint(float x, float y)
{
    GeoPoint p;
    p.X = x;
    p.Y = y;
    return p;
}

GeoPoint DxfGroupPoint(const std::vector<cGeometry::DxfPair>& pairs, const char* xCode, const char* yCode)
{
    return DxfPoint(DxfGroupReal(pairs, xCode), DxfGroupReal(pairs, yCode));
}

} // namespace

// ---- The file -----------------------------------------------------------------------------

void cGeometry::ReadDxfFile(GeoProgress* caption, GeoDrawing& sets, std::vector<GeoLayer>& layers,
                            const QString& path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw rt::Error(53);
    // The file closes with the QFile on every path, errors included.
    ReadDxf(caption, sets, layers, file);
}

void cGeometry::ReadDxf(GeoProgress* caption, GeoDrawing& sets, std::vector<GeoLayer>& layers, QIODevice& in) const
{
    sets.assign(1, GeoBlock{});
    size_t counter = 1;
    SkipToDxfLine(in, QStringLiteral("$ACADVER"));
    SkipToDxfLine(in, QStringLiteral("1"));
    const QString version = DxfReadLine(in);
    SkipToDxfLine(in, QStringLiteral("TABLES"));
    DxfLines lines;
    CollectDxfLines(in, QStringLiteral("LAYER"), QStringLiteral("ENDSEC"), QStringLiteral("ENDSEC"), lines);
    ReadDxfLayers(lines, layers);
    SkipToDxfLine(in, QStringLiteral("BLOCKS"));
    while (CollectDxfLines(in, QStringLiteral("BLOCK"), QStringLiteral("ENDBLK"), QStringLiteral("ENDSEC"), lines)) {
        sets.resize(counter + 1);
        SplitDxfEntities(lines, sets.back(), layers, version, true, caption);
        if (caption)
            caption->Caption(QStringLiteral("Importing Block") + sets.back().Name);
        ++counter;
    }
    CollectDxfLines(in, QStringLiteral("ENTITIES"), QStringLiteral("ENDSEC"), QStringLiteral("ENDSEC"), lines);
    in.close();
    if (caption)
        caption->Caption(QStringLiteral("Importing PV"));
    SplitDxfEntities(lines, sets[0], layers, version, false, caption);
}

void cGeometry::SkipToDxfLine(QIODevice& in, const QString& target) const
{
    const QString key = DxfKey(target);
    while (DxfKey(DxfReadLine(in)) != key) {
    }
}

bool cGeometry::CollectDxfLines(QIODevice& in, const QString& start, const QString& end, const QString& stop,
                                DxfLines& lines) const
{
    lines.assign(1, QString());
    const QString startKey = DxfKey(start), endKey = DxfKey(end), stopKey = DxfKey(stop);
    for (;;) {
        const QString line = DxfKey(DxfReadLine(in));
        if (line == stopKey)
            return false;
        if (line == startKey)
            break;
    }
    bool first = true;
    for (;;) {
        QString line = DxfKey(DxfReadLine(in));
        if (line == endKey)
            return true;
        if (first)
            lines[0] = std::move(line);
        else
            lines.push_back(std::move(line));
        first = false;
    }
}

// ---- Lines to entities --------------------------------------------------------------------

bool cGeometry::SplitDxfEntities(const DxfLines& lines, GeoBlock& set, const std::vector<GeoLayer>& layers,
                                 const QString& version, bool blockMode, GeoProgress* caption) const
{
    const int last = static_cast<int>(lines.size()) - 1;
    int j = 0;
    if (blockMode) {
        j = FindLineFrom(lines, 0, QStringLiteral("2")) + 1;
        if (j > last)
            throw rt::Error(9);
        set.Name = lines[static_cast<size_t>(j)];
    } else {
        set.Name = last >= 0 ? lines[0] : QString();
        if (caption)
            caption->Yield();
    }
    static const QString kInsert = QStringLiteral("INSERT"), kDimension = QStringLiteral("DIMENSION"),
                         kPolyline = QStringLiteral("POLYLINE"), kSeqend = QStringLiteral("SEQEND"),
                         kEndsec = QStringLiteral("ENDSEC"), kZero = QStringLiteral("0");
    const auto size = static_cast<int>(lines.size());
    DxfItem item;
    while (j <= last) {
        const QString& name = lines[static_cast<size_t>(j)];
        if (!IsDxfEntityName(name)) {
            ++j;
            continue;
        }
        item.name = name;
        item.pairs.clear();
        const int start = name == kInsert || name == kDimension ? FindLineFrom(lines, j, QStringLiteral("2"))
                                                                : FindGroupStart(lines, j, version);
        if (start < 0)
            throw rt::Error(9);
        int i = start;
        auto at = [&](int k) -> const QString& { return lines[static_cast<size_t>(k)]; };
        if (name == kPolyline) {
            // The vertices with their own "0" pairs belong to the polyline.
            while (i + 1 < size && at(i) != kSeqend && at(i + 1) != kSeqend && at(i) != kEndsec &&
                   at(i + 1) != kEndsec) {
                item.pairs.push_back({at(i), at(i + 1)});
                i += 2;
            }
        } else {
            while (i + 1 < size && at(i) != kZero) {
                item.pairs.push_back({at(i), at(i + 1)});
                i += 2;
            }
        }
        AddDxfEntity(item, set, layers);
        j = i + 1;
    }
    return true;
}

bool cGeometry::IsDxfEntityName(const QString& text) const
{
    static const QString names[] = {"POINT", "LINE",   "VERTEX",    "POLYLINE", "CIRCLE", "ARC",
                                    "ELLIPSE", "TEXT", "INSERT", "DIMENSION", "SPLINE", "MTEXT"};
    const QString key = text.toUpper();
    for (const QString& n : names)
        if (key == n)
            return true;
    return false;
}

int cGeometry::FindGroupStart(const DxfLines& lines, int nameIndex, const QString& version) const
{
    if (version == QLatin1String("AC1012") || version == QLatin1String("AC1013") ||
        version == QLatin1String("AC1014")) {
        // Behind the second subclass marker and its value.
        const int first = FindLineFrom(lines, nameIndex, QStringLiteral("100"));
        if (first < 0)
            return -1;
        const int second = FindLineFrom(lines, first + 1, QStringLiteral("100"));
        return second < 0 ? -1 : second + 2;
    }
    const int first10 = FindLineFrom(lines, nameIndex, QStringLiteral("10"));
    if (nameIndex < 0 || static_cast<size_t>(nameIndex) >= lines.size() ||
        lines[static_cast<size_t>(nameIndex)] != QLatin1String("SPLINE"))
        return first10;
    // A spline given by its fit points alone has no group 10: the first
    // "10" would lie in a later entity, whose groups the spline would then
    // take for its own (that entity lost), or nowhere. Its pairs start at
    // its first fit point instead, found among its own code lines.
    for (size_t k = static_cast<size_t>(nameIndex) + 1; k < lines.size(); k += 2) {
        const QString& code = lines[k];
        if (code == QLatin1String("0"))
            break;
        if (code == QLatin1String("10"))
            return first10;
        if (code == QLatin1String("11"))
            return first10 >= 0 && first10 < static_cast<int>(k) ? first10 : static_cast<int>(k);
    }
    return first10;
}

int cGeometry::FindLineFrom(const DxfLines& lines, int start, const QString& text) const
{
    for (size_t k = static_cast<size_t>(std::max(start, 0)); k < lines.size(); ++k)
        if (lines[k] == text)
            return static_cast<int>(k);
    return -1;
}

QString cGeometry::GetGroupValue(const std::vector<DxfPair>& pairs, const QString& code) const
{
    const DxfPair* p = DxfFind(pairs, code);
    return p ? p->value : QString();
}

// ---- Layers ---------------------------------------------------------------------------------

void cGeometry::ReadDxfLayers(const DxfLines& lines, std::vector<GeoLayer>& layers) const
{
    int pos = 0;
    for (size_t i = 0;; ++i) {
        const int p = FindLineFrom(lines, pos, QStringLiteral("LAYER"));
        if (p < 0)
            return;
        layers.resize(i + 1);
        GeoLayer& layer = layers[i];
        pos = p + 1;
        // A group the entry lacks leaves its field and the search position
        // as they are, so the loop never searches from the top again.
        auto group = [&](const char* code, auto apply) {
            const int q = FindLineFrom(lines, pos, QString::fromLatin1(code));
            if (q < 0 || q + 1 >= static_cast<int>(lines.size()))
                return;
            apply(lines[static_cast<size_t>(q) + 1]);
            pos = q;
        };
        group("2", [&](const QString& v) { layer.Name = v.trimmed(); });
        group("70", [&](const QString& v) {
            if (v == QLatin1String("0")) {
                layer.Frozen = 0;
                layer.Locked = 0;
            } else if (v == QLatin1String("1") || v == QLatin1String("2") || v == QLatin1String("3")) {
                layer.Frozen = -1;
                layer.Locked = 0;
            } else if (v == QLatin1String("4")) {
                layer.Frozen = 0;
                layer.Locked = -1;
            } else if (v == QLatin1String("5") || v == QLatin1String("6")) {
                layer.Frozen = -1;
                layer.Locked = -1;
            }
        });
        group("62", [&](const QString& v) {
            const int16_t colour = DxfInteger(v);
            if (colour == -32768)
                throw rt::Error(6); // its size has no 16-bit value
            if (colour < 0)
                layer.Off = -1;
            layer.Color = AciToColor(static_cast<int16_t>(std::abs(colour)));
        });
        group("6", [&](const QString& v) {
            double style = 0;
            if (!prgNew1::TextToNumber(v.toStdString(), style))
                return;
            // Only the five pen styles are kept; any other number is solid.
            style = std::nearbyint(style);
            layer.DrawStyle = style >= 0 && style <= 4 ? static_cast<int16_t>(style) : 0;
        });
        layer.DrawWidth = 1;
        layer.FontName = QStringLiteral("Arial Black");
    }
}

int32_t cGeometry::AciToColor(int16_t index) const
{
    auto rgb = [](int r, int g, int b) { return static_cast<int32_t>(r | (g << 8) | (b << 16)); };
    switch (index) {
    case 1: return rgb(255, 0, 0);
    case 2: return rgb(255, 255, 0);
    case 3: return rgb(0, 255, 0);
    case 4: return rgb(0, 255, 255);
    case 5: return rgb(0, 0, 255);
    case 6: return rgb(255, 0, 255);
    case 7: return rgb(0, 0, 0);
    case 8: return rgb(128, 128, 128);
    case 9: return rgb(192, 192, 192);
    case 34: return rgb(128, 0, 0);
    case 38: return rgb(128, 128, 0);
    case 42: return rgb(0, 128, 0);
    case 45: return rgb(0, 128, 128);
    case 50: return rgb(0, 0, 128);
    case 55: return rgb(128, 0, 128);
    default: return 0;
    }
}

// ---- One entity ---------------------------------------------------------------------------

void cGeometry::AddDxfEntity(DxfItem& item, GeoBlock& set, const std::vector<GeoLayer>& layers) const
{
    const std::vector<DxfPair>& pairs = item.pairs;
    GeoLayer attr;
    const int16_t layer = FindLayer(layers, GetGroupValue(pairs, QStringLiteral("8")));
    if (layer >= 0)
        attr = layers[static_cast<size_t>(layer)];
    const QString& name = item.name;
    auto text = [&](const char* code) { return GetGroupValue(pairs, QString::fromLatin1(code)); };
    if (name == QLatin1String("POINT")) {
        GeoPoint p = DxfGroupPoint(pairs, "10", "20");
        p.Attr = attr;
        set.Points.push_back(std::move(p));
    } else if (name == QLatin1String("LINE")) {
        GeoLine L;
        L.P1 = DxfGroupPoint(pairs, "10", "20");
        L.P2 = DxfGroupPoint(pairs, "11", "21");
        L.Attr = attr;
        set.Lines.push_back(std::move(L));
    } else if (name == QLatin1String("ARC") || name == QLatin1String("CIRCLE")) {
        GeoArc A;
        A.Center = DxfGroupPoint(pairs, "10", "20");
        A.Radius = DxfGroupReal(pairs, "40");
        if (name == QLatin1String("ARC")) {
            A.StartAngle = DxfGroupReal(pairs, "50");
            A.EndAngle = DxfGroupReal(pairs, "51");
        } else {
            A.StartAngle = 0;
            A.EndAngle = 360;
        }
        A.Attr = attr;
        set.Arcs.push_back(std::move(A));
    } else if (name == QLatin1String("ELLIPSE")) {
        const float ratio = DxfGroupReal(pairs, "40");
        const GeoPoint c = DxfGroupPoint(pairs, "10", "20");
        const GeoPoint e = DxfPoint(c.X + DxfGroupReal(pairs, "11"), c.Y + DxfGroupReal(pairs, "21"));
        const float start = DxfGroupReal(pairs, "41"), end = DxfGroupReal(pairs, "42");
        const double a = Distance(c, e), theta = AngleOfPoints(c, e) * kPi / 180;
        const double minor = a * ratio;
        // A ratio above 1 (a minor axis longer than the major one) puts the
        // foci at the square root of a negative number: the runtime's square
        // root refuses it (error 5) rather than the record holding foci that
        // are no number.
        if (a * a - minor * minor < 0)
            throw rt::Error(5);
        const double f = std::sqrt(a * a - minor * minor);
        GeoEllipse E;
        E.Focus1 = DxfPoint(static_cast<float>(c.X - f * std::cos(theta)), static_cast<float>(c.Y - f * std::sin(theta)));
        E.Focus2 = DxfPoint(static_cast<float>(c.X + f * std::cos(theta)), static_cast<float>(c.Y + f * std::sin(theta)));
        E.OnCurve = DxfPoint(static_cast<float>(c.X - minor * std::sin(theta)),
                             static_cast<float>(c.Y + minor * std::cos(theta)));
        E.StartAngle = static_cast<float>(start * kDxfRadToDeg);
        E.EndAngle = static_cast<float>(end * kDxfRadToDeg);
        E.Segments = 32;
        E.Attr = attr;
        set.Ellipses.push_back(std::move(E));
    } else if (name == QLatin1String("POLYLINE")) {
        GeoPolyLine P;
        const int lastPair = static_cast<int>(pairs.size()) - 1;
        auto codeAt = [&](int k) { return DxfNumber(pairs[static_cast<size_t>(k)].code); };
        int i = 0;
        while (i < lastPair) {
            while (i < lastPair && pairs[static_cast<size_t>(i)].value != QLatin1String("VERTEX"))
                ++i;
            if (i >= lastPair)
                break;
            while (i < lastPair && codeAt(i) != 10)
                ++i;
            const float x = DxfReal(pairs[static_cast<size_t>(i)].value);
            while (i < lastPair && codeAt(i) != 20)
                ++i;
            const float y = DxfReal(pairs[static_cast<size_t>(i)].value);
            while (i < lastPair && codeAt(i) != 0)
                ++i;
            P.Points.push_back(DxfPoint(x, y));
        }
        P.Attr = attr;
        set.PolyLines.push_back(std::move(P));
    } else if (name == QLatin1String("SPLINE")) {
        // Knots and control points are read and dropped: the spline keeps
        // its fit points. A pair that is the last gives 0 for its y.
        GeoSpline S;
        std::vector<float> knots;
        std::vector<GeoPoint> control;
        for (size_t k = 0; k < pairs.size(); ++k) {
            const double code = DxfNumber(pairs[k].code);
            if (code != 40 && code != 10 && code != 11)
                continue;
            const float v = DxfReal(pairs[k].value);
            if (code == 40) {
                knots.push_back(v);
                continue;
            }
            const float y = k + 1 < pairs.size() ? DxfReal(pairs[k + 1].value) : 0.0f;
            (code == 10 ? control : S.Points).push_back(DxfPoint(v, y));
        }
        S.Attr = attr;
        set.Splines.push_back(std::move(S));
    } else if (name == QLatin1String("TEXT") || name == QLatin1String("MTEXT")) {
        GeoText T;
        T.Position = DxfGroupPoint(pairs, "10", "20");
        T.Height = DxfGroupReal(pairs, "40");
        T.Angle = DxfGroupReal(pairs, "50");
        T.Text = text("1");
        if (name == QLatin1String("MTEXT"))
            T.Text = T.Text.size() > 4 ? T.Text.mid(4) : QString(); // less its first four characters
        T.WidthFactor = 1.0f;
        T.Attr = attr;
        set.Texts.push_back(std::move(T));
    } else if (name == QLatin1String("INSERT") || name == QLatin1String("DIMENSION")) {
        GeoInsert I;
        I.BlockName = text("2");
        if (name == QLatin1String("INSERT")) {
            I.Position = DxfGroupPoint(pairs, "10", "20");
            I.ScaleX = DxfGroupReal(pairs, "41");
            I.ScaleY = DxfGroupReal(pairs, "42");
            I.Angle = DxfGroupReal(pairs, "50");
        }
        I.Attr = attr;
        set.Inserts.push_back(std::move(I));
    }
    item.pairs.assign(1, DxfPair{});
}
