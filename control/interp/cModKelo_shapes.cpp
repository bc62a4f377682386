// The command support's shape pieces the point step uses: one segment of a
// line or polyline, the wall outline, the triangle through the vertex
// library and the angle arc with its text.
#include "control/commands/cModKelo.h"

#include "control/api/cKeloNav.h"
#include "control/common/KeloInterpreter.h"
#include "control/common/LibMath.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"

namespace {

constexpr int16_t ShapesTooBigPolyline = 12;
constexpr int16_t ShapesPolylineAgain_c = 6;
constexpr int32_t ShapesTriangle_c = 521; // V_Triangle of the vertex library

} // namespace

void cModKelo::NearArcOn1(int16_t& ukind, float& FirstX, float& FirstY, float& NewX, float& NewY, int16_t& GrClr,
                          float& zf1, float& zf2, int16_t& polyLnOn, std::string& polyStr, std::string& energbuf,
                          int16_t& delcmnd, const std::vector<std::string>& sProperties)
{
    NeedPart(parts_.ModSxd).SxdLine(FirstX, FirstY, NewX, NewY, GrClr);
    cModSxd1& sxd1 = NeedPart(parts_.ModSxd1);
    if (polyLnOn == 0) {
        sxd1.NewDrawLine(ukind, FirstX, FirstY, zf1, NewX, NewY, zf2, sProperties, false);
        return;
    }
    if (polyLnOn != 1)
        return;
    // A temporary segment record without an undo entry: the finished
    // polyline replaces them with one record.
    sxd1.NewDrawLine(0, FirstX, FirstY, zf1, NewX, NewY, zf2, sProperties, false);
    int16_t ok = 0;
    NeedPart(parts_.ModSxd2).AddInPolyline(polyStr, FirstX, FirstY, zf1, NewX, NewY, zf2, ok);
    if (ok == 0) {
        sxd1.ShowMessage(ShapesTooBigPolyline);
        energbuf += LibMath::IntToBin2(ShapesPolylineAgain_c);
        delcmnd = 1;
    }
}

void cModKelo::ShowWall(int16_t enk, float WallW, float FirstX, float FirstY, float Secndx, float Secndy, float newxe,
                        float newye, int16_t atr, const std::vector<std::string>& sProperties)
{
    if (PreviewCalls.size() >= 1000)
        PreviewCalls.erase(PreviewCalls.begin());
    PreviewCalls.push_back({"ShowWall", newxe, newye, WallW, {}});
    float dx = 0, dy = 0;
    cModSxd1::OffsetLinePoint(FirstX, FirstY, Secndx, Secndy, WallW, newxe, newye, dx, dy);
    ShowSaveParallilogrammo(enk, FirstX, FirstY, Secndx, Secndy, Secndx + dx, Secndy + dy, FirstX + dx, FirstY + dy,
                            atr, sProperties);
}

void cModKelo::Maketriangle(float FirstX, float FirstY, float TmpX1, float TmpY1, float TmpX2, float TmpY2, float TriA1,
                            float TriA2, int16_t GrClr, const std::vector<std::string>& sProperties)
{
    const LibMath::Settings& s = parts_.Conversion();
    // The library reads the eight reals from the selection file: handed as
    // the parameter line, with no selection, the request had a byte count
    // of 0, which the library refuses, and no triangle was ever drawn. The
    // parameter line stays empty, so the output goes to ~vertex.tmp.
    const std::string reals =
        LibMath::PackSingles6(s, FirstX, FirstY, TmpX1, TmpY1, TmpX2, TmpY2) + LibMath::PackSingles2(s, TriA1, TriA2);
    rt::OneBased<std::string> props;
    for (size_t i = 1; i < sProperties.size(); ++i)
        props.Add(sProperties[i]);
    NeedPart(parts_.KeloNav).Interpreter().VertexEnergeia(ShapesTriangle_c, std::string(), reals, 0, GrClr, props);
}

void cModKelo::NearAngle2Lines(std::string& polyStr, int16_t& okadd1, float flx21, float fly21, float FirstZ,
                               float flx22, float flx11, float fly11, float flx12, float fly12, float FirstX,
                               float FirstY, float& ArcPoints, int16_t GrClr, int16_t aTStyle, float TextScaleX,
                               float TextScaleY, int16_t& ukind, int16_t& TextStyle, float Angle, std::string& Text,
                               const std::vector<std::string>& sProperties)
{
    cModSxd1& sxd1 = NeedPart(parts_.ModSxd1);
    polyStr.clear();
    okadd1 = -3;
    sxd1.MakeArc3Points(flx21, fly21, FirstZ, flx22, flx11, fly11, flx12, fly12, FirstX, FirstY, ArcPoints, polyStr,
                        okadd1, GrClr, sProperties, -1, -1, 0);
    ukind = 3;
    sxd1.NewDrawPolyLine(ukind, polyStr, sProperties);
    polyStr.clear();
    (void)aTStyle;
    // The angle in the dimension settings' format, with their angle text.
    sxd1.SetDimensionProperties();
    sxd1.MakeAngleText(Angle, Text, TextStyle, TextScaleX, TextScaleY);
    ukind = -3;
}
