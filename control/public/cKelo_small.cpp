// The small members: the snap-to-step grid, the undo kinds and history,
// the engine's modes, coordinate conversions, hatch-pattern texts and fill
// flags, clearing the drawing, the size of a picture file.
#include "control/api/cKeloNav.h"
#include "control/common/KeloEngine.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/shell/KeloShell.h"
#include "control/shell/cKelo.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/prgSxd4_patternfiles.h"
#include "control/store/prgSxd4_shapes.h"

#include <limits>


// With no engine the step reads as 0, as it does in SnapToStepY, and SnapToStepStatus then reads
// false. These readers call SetIndex and test nav_ themselves instead of going through ItemFrame.
float cKelo::SnapToStepX()
{
    SetIndex();
    return nav_ ? nav_->SnapToStepX() : 0.0f;
}

float cKelo::SnapToStepY()
{
    SetIndex();
    return nav_ ? nav_->SnapToStepY() : 0.0f;
}

bool cKelo::SnapToStepStatus()
{
    SetIndex();
    return nav_ && nav_->SnapToStepStatus();
}

bool cKelo::SnapToStepSet(float stepX, float stepY)
{
    // Stays false when the frame does not run the body or the body leaves early, so a refused step
    // and a refusal by the engine look the same to the caller. The comparisons below are negated
    // because a value that is no number fails every comparison, and an infinite one fails the
    // upper limit. A step of 0 passes both tests and reaches the engine.
    bool ok = false;
    ItemFrame("SnapToStepSet", {true, false, true}, [&] {
        // A negative step, or one of no size (infinite, no number), is
        // refused before the engine sees it: no grid has it.
        if (!(stepX >= 0 && stepX <= std::numeric_limits<float>::max()) ||
            !(stepY >= 0 && stepY <= std::numeric_limits<float>::max()))
            return;
        ok = nav_->SnapToStepSet(stepX, stepY);
    });
    return ok;
}

bool cKelo::ActionInProgress()
{
    bool on = false;
    ItemFrame("ActionInProgress", {true, false, false}, [&] { on = nav_->ActionInProgress() != 0; });
    return on;
}

int32_t cKelo::CurrentUndo(int16_t& UndoType)
{
    SetIndex();
    // Cleared before the engine is tested, so the caller reads kind 0 and not a leftover value
    // when there is no engine. CurrentRedo keeps the same rule.
    UndoType = 0;
    return nav_ ? nav_->CurrentUndo(UndoType) : 0;
}

int32_t cKelo::CurrentRedo(int16_t& RedoType)
{
    SetIndex();
    RedoType = 0;
    return nav_ ? nav_->CurrentRedo(RedoType) : 0;
}

bool cKelo::CurrentXY(float& X, float& Y)
{
    bool ok = false;
    ItemFrame("CurrentXY", {true, false, false}, [&] { ok = nav_->CurrentXY(X, Y) != 0; });
    return ok;
}

bool cKelo::SingleToLong(float xS, float yS, int32_t& xL, int32_t& yL)
{
    // The result is the frame's own answer, since the conversion's is not used. LongToSingle
    // differs: it returns what the engine said of the conversion.
    return ItemFrame("SingleToLong", {true, false, false}, [&] { nav_->SingleToLong(xS, yS, xL, yL); });
}

bool cKelo::LongToSingle(int32_t xL, int32_t yL, float& xS, float& yS)
{
    bool ok = false;
    ItemFrame("LongToSingle", {true, false, false}, [&] { ok = nav_->LongToSingle(xL, yL, xS, yS) != 0; });
    return ok;
}

// Builds the pattern text in a fixed order: the rotation and scale matrix, the two spacings, then
// four reals for each segment. Two segments therefore give the matrix followed by 2 + 8 = 10
// reals. An empty string means there is no session or the arrays were refused.
std::string cKelo::CreateVectorHatchPattern(const Floats& x1, const Floats& y1, const Floats& x2, const Floats& y2,
                                            float& dX, float& dY, float& RotAngle, float& sScale)
{
    SetIndex();
    if (!shell_->fSessionOn)
        return std::string();
    constexpr int32_t MaxSegments = 1024;
    // The arrays count from 1, so the upper bound is the number of segments. All four must agree,
    // or the loop below would read past the shortest.
    const int32_t n = x1.UBound();
    if (n < 1 || n > MaxSegments || y1.UBound() != n || x2.UBound() != n || y2.UBound() != n)
        return std::string();
    // The test is negated so that a scale that is no number becomes 1 too. sScale, dX and dY are
    // references: the caller sees these corrections.
    if (!(sScale > 0))
        sScale = 1.0f;
    if (dX < 0)
        dX = 0;
    if (dY < 0)
        dY = 0;
    LibMath::Matrix m;
    prgSxd4::MakeRotationScaleMatrix(RotAngle, sScale, m, klIndex_);
    std::string text = prgSxd4::MatrixToBinaryString(m, klIndex_);
    const LibMath::Settings& s = instance_->Parts().Conversion();
    // The spacings are multiplied here, while the segment ends go in unscaled beside the matrix
    // that was given the scale. With dX 2 and sScale 3 the text holds 6, and the caller's dX
    // remains 2.
    text += LibMath::SingleToBin4(s, dX * sScale);
    text += LibMath::SingleToBin4(s, dY * sScale);
    for (int32_t i = 1; i <= n; ++i)
        for (float v : {x1[i], y1[i], x2[i], y2[i]})
            text += LibMath::SingleToBin4(s, v);
    return text;
}

// Patterns read from outside pattern files, their reals in this
// instance's real form.
std::string cKelo::CreateACADHatchPattern(const std::string& sPatFile, const std::string& sPatternName,
                                          float RotAngle, float sScale)
{
    SetIndex();
    return prgSxd4::ReadAcadHatchPattern(instance_->Parts().Conversion(), sPatFile, sPatternName, RotAngle, sScale);
}

std::string cKelo::CreateExVectorHatchPattern(const std::string& sPatFile, const std::string& sPatternName,
                                              float xStart, float yStart, float RotAngle, float sScale)
{
    SetIndex();
    return prgSxd4::ReadVectorHatchPattern(instance_->Parts().Conversion(), sPatFile, sPatternName, xStart, yStart,
                                           RotAngle, sScale);
}

int32_t cKelo::CreatePatternFlags(int16_t fStretchXOn, int16_t fStretchYOn, int16_t fBackgroundOn,
                                  int16_t fBorderOff, int16_t fPolylineOn)
{
    SetIndex();
    if (!shell_->fSessionOn)
        return 0;
    // Only exactly True (-1) counts.
    const auto on = [](int16_t v) { return v == -1; };
    return cKeloNav::CreatePatternFlags(on(fStretchXOn), on(fStretchYOn), on(fBackgroundOn), on(fBorderOff),
                                        on(fPolylineOn));
}

bool cKelo::DestroyDrawing(bool fRedraw)
{
    bool cleared = false;
    ItemFrame("DestroyDrawing", {true, false, true}, [&] {
        constexpr int32_t Cancel_c = 1, Redraw_c = 31;
        if (instance_->Dim().MagnifyOn)
            shell_->CloseMagnifier();
        // The running command is cancelled before the store is cleared, so it cannot carry on with
        // items that are gone. Keep this order.
        nav_->Command(Cancel_c);
        cleared = instance_->Store().DestroyKeloDrawing();
        // Redrawn only after a successful clear. The result tells of the clearing alone, whether
        // or not a redraw was asked for.
        if (fRedraw && cleared)
            nav_->Command(Redraw_c);
    });
    return cleared;
}

float cKelo::UnitX()
{
    float u = 0;
    ItemFrame("UnitX", {true, false, false}, [&] { u = instance_->Store().DrawUnitsX(1); });
    return u;
}

float cKelo::UnitY()
{
    float u = 0;
    ItemFrame("UnitY", {true, false, false}, [&] { u = instance_->Store().DrawUnitsY(1); });
    return u;
}

bool cKelo::GetKeloStatus(KeloStatus_t& status)
{
    return ItemFrame("GetKeloStatus", {true, false, false}, [&] { nav_->GetKeloStatus(status); });
}

bool cKelo::GetPictureSize(const std::string& sPictureFile, float& aWidth, float& aHeight)
{
    SetIndex();
    float w = 0, h = 0;
    if (!shell_->LoadTempPicture(sPictureFile, w, h))
        return false;
    // The picture's size is divided by the print unit, and a unit of 0, below 0 or no number is
    // replaced by 10 to keep the division valid. A loaded width of 50 then gives 5. When the
    // picture does not load, aWidth and aHeight keep the caller's values.
    float unit = instance_->Prop().PrintUnit_MM();
    if (!(unit > 0))
        unit = 10.0f;
    aWidth = w / unit;
    aHeight = h / unit;
    return true;
}

bool cKelo::ClearUndoRedoMemory()
{
    return ItemFrame("ClearUndoRedoMemory", {true, false, false},
                     [&] { NeedPart(instance_->Parts().ModSxd1).ClearUndo(); });
}

bool cKelo::GetLineStartPoint(float& X, float& Y, float& z)
{
    bool ok = false;
    ItemFrame("GetLineStartPoint", {true, false, false},
              [&] { ok = instance_->Store().GetLineStartPoint(X, Y, z); });
    return ok;
}

// Reading does not call SetIndex and gives false without an instance. The setter does call it, and
// drops the value when there is still no instance to hold it.
bool cKelo::StopTimerOn() { return instance_ && instance_->Dim().StopTimerOn; }

void cKelo::StopTimerOn(bool value)
{
    SetIndex();
    if (instance_)
        instance_->Dim().StopTimerOn = value;
}
