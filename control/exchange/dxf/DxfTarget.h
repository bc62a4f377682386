// Where the DXF reader's writing walk puts its items: the item creators of
// one control instance (the drawing API layer's, each followed by the
// extension of the instance's range of new records) and the two settings
// objects the walk reads and switches around them. NavTarget is the
// instance's own; tests and the fuzz target record the calls instead or on
// the way.
#pragma once

#include "control/common/KeloFill_t.h"
#include "control/common/KeloParts.h"
#include "control/common/LibMath.h"
#include "platform/runtime/OneBased.h"

#include <cstdint>
#include <string>

class cKeloProp;
class cKeloDim;

class DxfTarget {
public:
    using Props = rt::OneBased<std::string>;
    using Floats = rt::OneBased<float>;

    virtual ~DxfTarget() = default;

    virtual cKeloProp& Prop() = 0;
    virtual cKeloDim& Dim() = 0;

    // The creators of the drawing API layer, with its arguments; the new
    // item's handle, 0 when none was made.
    virtual int32_t Add_Point(float x, float y, float z, int16_t iClr, int16_t iWidth, int16_t iPointStyle,
                              int16_t iLayer, const Props& sProperties) = 0;
    virtual int32_t Add_Line(float x1, float y1, float z1, float x2, float y2, float z2, int16_t iClr, int16_t iWidth,
                             int16_t iStyle, int16_t iLayer, const Props& sProperties) = 0;
    virtual int32_t Add_BlockLines(const Floats& x1, const Floats& y1, const Floats& z1, const Floats& x2,
                                   const Floats& y2, const Floats& z2, int16_t iClr, int16_t iWidth, int16_t iStyle,
                                   int16_t iLayer, const Props& sProperties) = 0;
    virtual int32_t Add_PolyLine(const Floats& x, const Floats& y, const Floats& z, int16_t iClr, int16_t iWidth,
                                 int16_t iStyle, int16_t iLayer, const Props& sProperties) = 0;
    virtual int32_t Add_Circle(float xc, float yc, float zc, float r, int16_t iClr, int16_t iWidth, int16_t iStyle,
                               int16_t iLayer, const Props& sProperties) = 0;
    virtual int32_t Add_Shape(const Floats& x, const Floats& y, const Floats& z, KeloFill_t& fill,
                              const Props& sProperties, int16_t iClr, int16_t iWidth, int16_t iStyle, int16_t iLayer,
                              int32_t ShapeType) = 0;
    virtual int32_t Add_Text(const std::string& sText, float x, float y, float z, float scalX, float scalY,
                             int16_t iTrns, const LibMath::Matrix& transform, int16_t TStyle, int16_t iClr,
                             int16_t iWidth, int16_t iStyle, int16_t iLayer, const Props& sProperties) = 0;
    // Widens the instance's range of new records by the record just written.
    virtual void MainExplodeStr() = 0;
};

// The items of one control instance, through its parts (error 91 for a
// part it has not).
class NavTarget : public DxfTarget {
public:
    explicit NavTarget(const KeloParts& parts) : parts_(parts) { }

    cKeloProp& Prop() override;
    cKeloDim& Dim() override;
    int32_t Add_Point(float x, float y, float z, int16_t iClr, int16_t iWidth, int16_t iPointStyle, int16_t iLayer,
                      const Props& sProperties) override;
    int32_t Add_Line(float x1, float y1, float z1, float x2, float y2, float z2, int16_t iClr, int16_t iWidth,
                     int16_t iStyle, int16_t iLayer, const Props& sProperties) override;
    int32_t Add_BlockLines(const Floats& x1, const Floats& y1, const Floats& z1, const Floats& x2, const Floats& y2,
                           const Floats& z2, int16_t iClr, int16_t iWidth, int16_t iStyle, int16_t iLayer,
                           const Props& sProperties) override;
    int32_t Add_PolyLine(const Floats& x, const Floats& y, const Floats& z, int16_t iClr, int16_t iWidth,
                         int16_t iStyle, int16_t iLayer, const Props& sProperties) override;
    int32_t Add_Circle(float xc, float yc, float zc, float r, int16_t iClr, int16_t iWidth, int16_t iStyle,
                       int16_t iLayer, const Props& sProperties) override;
    int32_t Add_Shape(const Floats& x, const Floats& y, const Floats& z, KeloFill_t& fill, const Props& sProperties,
                      int16_t iClr, int16_t iWidth, int16_t iStyle, int16_t iLayer, int32_t ShapeType) override;
    int32_t Add_Text(const std::string& sText, float x, float y, float z, float scalX, float scalY, int16_t iTrns,
                     const LibMath::Matrix& transform, int16_t TStyle, int16_t iClr, int16_t iWidth, int16_t iStyle,
                     int16_t iLayer, const Props& sProperties) override;
    void MainExplodeStr() override;

private:
    KeloParts parts_;
};
