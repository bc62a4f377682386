/*
 * Builds geometry records from bare numbers and turns whole sets into lists of text lines for
 * comparison. The builders fill in the shape alone and leave attributes at their defaults. For a
 * listing, a drawing is taken apart into its sets, each set into its entities, and those into
 * points, attributes and single values, with the overloads of Add calling one another and
 * appending to one shared list. Each line carries the path to its value, and the order is fixed,
 * so equal sets give equal lists and a difference names its field.
 */
#pragma once
// Small records the geometry tests build again and again: point lists,
// arcs, and the ellipse with foci (-3, 0), (3, 0) through (5, 0)
// (a = 5, b = 4); and every field of a set listed, reals by their bits, so
// that two sets compare field for field with a readable difference.

#include "control/geometry/GeoModel.h"

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// The points keep the order of the list, and an empty list gives an empty vector.
inline std::vector<GeoPoint> GeoTestPoints(std::initializer_list<std::pair<float, float>> xy)
{
    std::vector<GeoPoint> out;
    for (const auto& [x, y] : xy) {
        GeoPoint p;
        p.X = x;
        p.Y = y;
        out.push_back(p);
    }
    return out;
}

inline GeoPolyLine GeoTestPolyLine(std::initializer_list<std::pair<float, float>> xy)
{
    GeoPolyLine p;
    p.Points = GeoTestPoints(xy);
    return p;
}

inline GeoSpline GeoTestSpline(std::initializer_list<std::pair<float, float>> xy)
{
    GeoSpline s;
    s.Points = GeoTestPoints(xy);
    return s;
}

// The angles are stored as given, so a test can build an arc whose end lies below its start.
inline GeoArc GeoTestArc(float cx, float cy, float r, float start, float end)
{
    GeoArc A;
    A.Center.X = cx;
    A.Center.Y = cy;
    A.Radius = r;
    A.StartAngle = start;
    A.EndAngle = end;
    return A;
}

// The coordinates not set here must be 0 by default for the shape to hold. The curve point (5, 0)
// is 8 and 2 from the foci, a sum of 10 or twice the major radius, and sqrt(25 - 9) = 4 is the
// minor one.
inline GeoEllipse GeoTestEllipse54(float start, float end, int16_t segments)
{
    GeoEllipse E;
    E.Focus1.X = -3;
    E.Focus2.X = 3;
    E.OnCurve.X = 5;
    E.StartAngle = start;
    E.EndAngle = end;
    E.Segments = segments;
    return E;
}

// Every field of the records, reals by their bits, so that two sets compare
// field for field with a readable difference.
struct GeoTestFields {
    std::vector<std::string> out;
    // The bits tell 0 from -0 and let a NaN match itself, which a comparison of floats would not.
    // The decimal in brackets is for the reader: 1 gives 1065353216 (1.000000).
    void Add(const std::string& what, float v)
    {
        out.push_back(what + "=" + std::to_string(std::bit_cast<uint32_t>(v)) + " (" + std::to_string(v) + ")");
    }
    void Add(const std::string& what, int32_t v) { out.push_back(what + "=" + std::to_string(v)); }
    void Add(const std::string& what, const QString& v) { out.push_back(what + "=" + v.toStdString()); }
    // The fields are named by hand, here and below: one added to a record goes unnoticed by the
    // comparison until it gets its own line.
    void Add(const std::string& what, const GeoLayer& a)
    {
        Add(what + ".Mark", a.Mark);
        Add(what + ".Name", a.Name);
        Add(what + ".Color", a.Color);
        Add(what + ".DrawWidth", a.DrawWidth);
        Add(what + ".DrawStyle", a.DrawStyle);
        Add(what + ".DrawMode", a.DrawMode);
        Add(what + ".FontName", a.FontName);
        Add(what + ".Frozen", a.Frozen);
        Add(what + ".Locked", a.Locked);
        Add(what + ".Off", a.Off);
    }
    void Add(const std::string& what, const GeoPoint& p)
    {
        Add(what + ".X", p.X);
        Add(what + ".Y", p.Y);
        Add(what + ".Attr", p.Attr);
    }
    void Add(const std::string& what, const std::vector<GeoPoint>& points)
    {
        // The cast picks the int32_t overload; a plain size_t converts equally well to float, and
        // the call would be ambiguous.
        Add(what + ".size", static_cast<int32_t>(points.size()));
        for (size_t i = 0; i < points.size(); ++i)
            Add(what + "[" + std::to_string(i) + "]", points[i]);
    }
    void Add(const std::string& w, const GeoBlock& b)
    {
        Add(w + ".Name", b.Name);
        // Writes the number of items, then hands each one to the callback with its path, such as
        // set0.Lines[2], to which the callback adds names like .P1. An empty list still leaves its
        // size line.
        auto each = [&](const char* kind, const auto& items, const auto& one) {
            Add(w + "." + kind + ".size", static_cast<int32_t>(items.size()));
            for (size_t i = 0; i < items.size(); ++i)
                one(w + "." + kind + "[" + std::to_string(i) + "]", items[i]);
        };
        each("Points", b.Points, [&](const std::string& n, const GeoPoint& p) { Add(n, p); });
        each("Lines", b.Lines, [&](const std::string& n, const GeoLine& l) {
            Add(n + ".P1", l.P1);
            Add(n + ".P2", l.P2);
            Add(n + ".Attr", l.Attr);
        });
        // The centre is listed as a full point, so its own attributes are compared as well as
        // those of the arc.
        each("Arcs", b.Arcs, [&](const std::string& n, const GeoArc& a) {
            Add(n + ".Center", a.Center);
            Add(n + ".Radius", a.Radius);
            Add(n + ".StartAngle", a.StartAngle);
            Add(n + ".EndAngle", a.EndAngle);
            Add(n + ".Attr", a.Attr);
        });
        each("Ellipses", b.Ellipses, [&](const std::string& n, const GeoEllipse& e) {
            Add(n + ".Focus1", e.Focus1);
            Add(n + ".Focus2", e.Focus2);
            Add(n + ".OnCurve", e.OnCurve);
            Add(n + ".StartAngle", e.StartAngle);
            Add(n + ".EndAngle", e.EndAngle);
            Add(n + ".Segments", e.Segments);
            Add(n + ".Attr", e.Attr);
        });
        each("Splines", b.Splines, [&](const std::string& n, const GeoSpline& s) {
            Add(n + ".Points", s.Points);
            Add(n + ".Attr", s.Attr);
        });
        each("PolyLines", b.PolyLines, [&](const std::string& n, const GeoPolyLine& s) {
            Add(n + ".Points", s.Points);
            Add(n + ".Attr", s.Attr);
        });
        each("Texts", b.Texts, [&](const std::string& n, const GeoText& t) {
            Add(n + ".Position", t.Position);
            Add(n + ".Height", t.Height);
            Add(n + ".Angle", t.Angle);
            Add(n + ".Text", t.Text);
            Add(n + ".WidthFactor", t.WidthFactor);
            Add(n + ".Attr", t.Attr);
        });
        // An insert is listed with the name of its block, and the block's contents are not
        // followed from here.
        each("Inserts", b.Inserts, [&](const std::string& n, const GeoInsert& i) {
            Add(n + ".BlockName", i.BlockName);
            Add(n + ".ScaleX", i.ScaleX);
            Add(n + ".ScaleY", i.ScaleY);
            Add(n + ".Angle", i.Angle);
            Add(n + ".Position", i.Position);
            Add(n + ".Attr", i.Attr);
        });
        each("Faces", b.Faces, [&](const std::string& n, const GeoFace& f) {
            Add(n + ".V1", f.V1);
            Add(n + ".V2", f.V2);
            Add(n + ".V3", f.V3);
            Add(n + ".Attr", f.Attr);
        });
    }
};

inline std::vector<std::string> GeoTestDrawingFields(const GeoDrawing& sets)
{
    // No line holds the number of sets; a drawing with fewer sets shows as a shorter list, an
    // empty one as an empty list.
    GeoTestFields f;
    for (size_t i = 0; i < sets.size(); ++i)
        f.Add("set" + std::to_string(i), sets[i]);
    return f.out;
}

inline std::vector<std::string> GeoTestBlockFields(const GeoBlock& set)
{
    GeoTestFields f;
    // The path starts with set and no number, unlike the listing of a drawing, so the two kinds of
    // list are not meant to be compared with each other.
    f.Add("set", set);
    return f.out;
}
