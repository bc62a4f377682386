/*
 * Forwards what the DXF writing walk draws to the parts of one control instance. Each call looks
 * its part up anew through NeedPart, so a part the instance lacks ends the import only at the
 * first call needing it. Creators go to KeloNav and the range extension to ModSxd; the walk calls
 * MainExplodeStr after each creator, whatever handle came back.
 */
#include "control/exchange/dxf/DxfTarget.h"

#include "control/api/cKeloNav.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/store/cModSxd.h"

cKeloProp& NavTarget::Prop()
{
    return NeedPart(parts_.KeloProp);
}

// Must be the instance's own object: WriteDXFSolid sets ExtractOff through this reference just
// around Add_Shape.
cKeloDim& NavTarget::Dim()
{
    return NeedPart(parts_.KeloDim);
}

int32_t NavTarget::Add_Point(float x, float y, float z, int16_t iClr, int16_t iWidth, int16_t iPointStyle,
                             int16_t iLayer, const Props& sProperties)
{
    return NeedPart(parts_.KeloNav).Add_Point(x, y, z, iClr, iWidth, iPointStyle, iLayer, sProperties);
}

int32_t NavTarget::Add_Line(float x1, float y1, float z1, float x2, float y2, float z2, int16_t iClr, int16_t iWidth,
                            int16_t iStyle, int16_t iLayer, const Props& sProperties)
{
    return NeedPart(parts_.KeloNav).Add_Line(x1, y1, z1, x2, y2, z2, iClr, iWidth, iStyle, iLayer, sProperties);
}

// The six arrays run parallel, one entry per segment: an arc from 0 to 90 degrees arrives as 18.
int32_t NavTarget::Add_BlockLines(const Floats& x1, const Floats& y1, const Floats& z1, const Floats& x2,
                                  const Floats& y2, const Floats& z2, int16_t iClr, int16_t iWidth, int16_t iStyle,
                                  int16_t iLayer, const Props& sProperties)
{
    return NeedPart(parts_.KeloNav).Add_BlockLines(x1, y1, z1, x2, y2, z2, iClr, iWidth, iStyle, iLayer, sProperties);
}

// A closed polyline repeats its first vertex: four vertices arrive as five points.
int32_t NavTarget::Add_PolyLine(const Floats& x, const Floats& y, const Floats& z, int16_t iClr, int16_t iWidth,
                                int16_t iStyle, int16_t iLayer, const Props& sProperties)
{
    return NeedPart(parts_.KeloNav).Add_PolyLine(x, y, z, iClr, iWidth, iStyle, iLayer, sProperties);
}

int32_t NavTarget::Add_Circle(float xc, float yc, float zc, float r, int16_t iClr, int16_t iWidth, int16_t iStyle,
                              int16_t iLayer, const Props& sProperties)
{
    return NeedPart(parts_.KeloNav).Add_Circle(xc, yc, zc, r, iClr, iWidth, iStyle, iLayer, sProperties);
}

// Here sProperties precedes the colour, unlike in the other creators; the four int16_t arguments
// would swap without a compiler error.
int32_t NavTarget::Add_Shape(const Floats& x, const Floats& y, const Floats& z, KeloFill_t& fill,
                             const Props& sProperties, int16_t iClr, int16_t iWidth, int16_t iStyle, int16_t iLayer,
                             int32_t ShapeType)
{
    return NeedPart(parts_.KeloNav).Add_Shape(x, y, z, fill, sProperties, iClr, iWidth, iStyle, iLayer, ShapeType);
}

// Scales are relative to the initial text height: height 5 against 15 gives 5 / (15 * 2 / 3) =
// 0.5. With iTrns 0 the walk passes an identity matrix.
int32_t NavTarget::Add_Text(const std::string& sText, float x, float y, float z, float scalX, float scalY,
                            int16_t iTrns, const LibMath::Matrix& transform, int16_t TStyle, int16_t iClr,
                            int16_t iWidth, int16_t iStyle, int16_t iLayer, const Props& sProperties)
{
    return NeedPart(parts_.KeloNav)
        .Add_Text(sText, x, y, z, scalX, scalY, iTrns, transform, TStyle, iClr, iWidth, iStyle, iLayer, sProperties);
}

void NavTarget::MainExplodeStr()
{
    NeedPart(parts_.ModSxd).MainExplodeStr();
}
