// A triangle on a base line from the lengths of its two other sides, on the
// side of the base where a reference point lies.
#include "vertex/modVertex.h"

#include <cmath>
#include <utility>

namespace klVertex {
namespace {

float LineAngle(float x1, float y1, float x2, float y2)
{
    if (LibMath::NearZero4(x2 - x1) == 1)
        return 90;
    return LibMath::AtnDeg(Div(static_cast<double>(y2) - y1, static_cast<double>(x2) - x1));
}

// The angle opposite side a; flag 1 when the three lengths form no triangle.
void TriangleAngle(float a, float b, float c, float& angle, int16_t& flag)
{
    if (Sng(static_cast<double>(a) * b * c) == 0) {
        flag = 1;
        return;
    }
    const float s = Sng((static_cast<double>(a) + b + c) / 2);
    const float q = Sng((static_cast<double>(s) - a) * s);
    if (q == 0) {
        flag = 1;
        return;
    }
    const float r = Div((static_cast<double>(s) - c) * (static_cast<double>(s) - b), q);
    if (r < 0) {
        flag = 1;
        return;
    }
    angle = 2 * LibMath::AtnDeg(Sng(std::sqrt(static_cast<double>(r))));
}

int Side(float la, float lb, float lc, float x, float y)
{
    const double v = static_cast<double>(la) * x + static_cast<double>(lb) * y + lc;
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

} // namespace

void VertexTriangle(OutFile& out, float Px, float Py, float& Ax, float& Ay, float& Bx, float& By, float b, float a,
                    float& status)
{
    status = 0;
    const float d = PointDistance(Ax, Ay, Bx, By);
    float alpha = 0;
    int16_t flag = 0;
    TriangleAngle(a, b, d, alpha, flag);
    if (flag == 1)
        return;
    float la = 0, lb = 0, lc = 0;
    LineCoefficients(Ax, Ay, Bx, By, la, lb, lc);
    if (std::fabs(la) + std::fabs(lb) == 0)
        return;
    const int sP = Side(la, lb, lc, Px, Py);
    float Cx = 0, Cy = 0, phi = 0;
    auto place = [&] {
        phi = alpha + LineAngle(Ax, Ay, Bx, By);
        Cx = Sng(Ax + static_cast<double>(b) * LibMath::CosDeg(phi));
        Cy = Sng(Ay + static_cast<double>(b) * LibMath::SinDeg(phi));
    };
    place();
    if (!(LibMath::NearZero4(PointDistance(Ax, Ay, Cx, Cy) - b) == 1 &&
          LibMath::NearZero4(PointDistance(Cx, Cy, Bx, By) - a) == 1)) {
        std::swap(Ax, Bx);
        std::swap(Ay, By);
        place();
    }
    // C on the other side than P: the same direction turned by a half turn,
    // taken from B, which is C turned about the base's midpoint; the side
    // of length b then starts at B and the side from A has length a.
    if (Side(la, lb, lc, Cx, Cy) != sP) {
        phi += 180;
        Cx = Sng(Bx + static_cast<double>(b) * LibMath::CosDeg(phi));
        Cy = Sng(By + static_cast<double>(b) * LibMath::SinDeg(phi));
    }
    WriteLineRecord(out, Ax, Ay, 0, Cx, Cy, 0);
    WriteLineRecord(out, Cx, Cy, 0, Bx, By, 0);
    status = 1;
}

} // namespace klVertex
