#pragma once
// Small records the geometry tests build again and again: point lists,
// arcs, and the ellipse with foci (-3, 0), (3, 0) through (5, 0)
// (a = 5, b = 4).

#include "control/geometry/GeoModel.h"

#include <initializer_list>
#include <utility>
#include <vector>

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
