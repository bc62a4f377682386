// Previews of the construction commands that draw through the view: the
// circle or arc through three points while the third moves, and the
// four-sided outline of the wall command (drawn, or tested against the
// pick box).
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"

#include "control/common/cGeomLib.h"

void cModSxd1::ShowParallilogrammo(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                                   int16_t& colour)
{
    if (colour < -1)
        return;
    PainterCalls& p = NeedPart(parts_.ModSxd2).Painter();
    const float x[5] = {x1, x2, x3, x4, x1}, y[5] = {y1, y2, y3, y4, y1};
    for (int i = 0; i < 4; ++i) {
        if (colour >= 0) {
            p.SxdLine(x[i], y[i], x[i + 1], y[i + 1], colour);
            continue;
        }
        p.SxdSelectLine(x[i], y[i], x[i + 1], y[i + 1], -1);
        if (p.GiveSelect() == 0) {
            colour = -2; // one side not caught: the outline is not
            return;
        }
    }
}

void cModSxd1::ShowArc3Points(int16_t TojoOn, int16_t polyLnOn, float FirstX, float FirstY, float Secndx,
                              float Secndy, float newxe, float newye, int16_t Stclr, int16_t ipax, int16_t iStyle,
                              float& ArcPoints, int16_t ArcCenter, const std::vector<std::string>& sProperties)
{
    float xc = 0, yc = 0, r = 0;
    int16_t ok = 0;
    cGeomLib().CircleFrom3Points(FirstX, FirstY, Secndx, Secndy, newxe, newye, xc, yc, r, ok);
    if (ok != -1)
        return;
    if (TojoOn == 0) {
        float fx = 0, fy = 0, aR = 0, bR = 0, ecx1 = 0, ecy1 = 0, ecx2 = 0, ecy2 = 0;
        MakeCircle3Points(xc, yc, r, fx, fy, aR, bR, ecx1, ecy1, ecx2, ecy2);
        if (aR == 0 || bR == 0)
            return;
        SxdLinks& links = NeedPart(parts_.ModSxd).Links();
        links.SxdLineEx(FirstX, FirstY, Secndx, Secndy, Stclr, ipax, iStyle);
        links.SxdLineEx(fx, fy, fx, fy, Stclr, ipax, iStyle);
        links.ShowUnTransfEllipse(fx, fy, aR, bR, ecx1, ecy1, ecx2, ecy2, Stclr, ipax, iStyle);
        return;
    }
    if (polyLnOn != 1)
        return;
    std::string unused;
    int16_t mode = -1;
    MakeArc3Points(xc, yc, 0, r, FirstX, FirstY, Secndx, Secndy, newxe, newye, ArcPoints, unused, mode, Stclr,
                   sProperties, ipax, iStyle, ArcCenter);
}
