/*
 * Draws single figures on the surface of the current parts and keeps the drawing that follows the
 * mouse. The figure methods turn a colour number into a palette colour, set it as the pen where
 * needed and pass the pixel coordinates on to the surface. The mouse drawing is removed by drawing
 * the same segments a second time in the overwrite mode, so the kept copy, the shown flag and the
 * last mouse position have to change together. The class also holds the number of an open macro
 * file, which its destructor closes.
 */
#include "control/view/cModSxd3.h"

#include "control/commands/cModKelo.h"
#include "control/common/KeloEngine.h"
#include "control/common/PrgRest.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgGlobals.h"
#include "control/instance/KeloInstance.h"
#include "control/render/prgNew2.h"
#include "control/store/cModSxd.h"
#include "platform/runtime/Runtime.h"

#include <cmath>
#include <exception>

cModSxd3::cModSxd3(const KeloParts& parts) : parts_(parts) {}

int32_t cModSxd3::klIndex()
{ return parts_.klIndex; }

void cModSxd3::PenColour(KeloSurface& surface, int16_t atr)
{
    // A negative number is not a palette entry: the pen stays as it is and the property part is
    // not even looked up.
    if (atr >= 0)
        PenColour(surface, &NeedPart(parts_.KeloProp), atr);
}

void cModSxd3::PenColour(KeloSurface& surface, cKeloProp* prop, int16_t atr)
{
    if (!prop)
        NoPart();
    const int32_t c = prop->GetPalColorHdc(atr);
    // The pen is set only when its colour really changes, which spares the surface a call for each
    // figure of a run in one colour.
    if (surface.ForeColor() != c)
        surface.ForeColor(c);
}

void cModSxd3::KeloLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t atr, int16_t fIsSel)
{
    const int32_t k = klIndex();
    KeloSurface& surface = SurfaceOf(parts_);
    // A line without length is drawn as a point, which needs no palette, so no property part is
    // passed for it.
    KeloLine(surface, x1 == x2 && y1 == y2 ? nullptr : parts_.KeloProp, k, x1, y1,
             x2, y2, atr, fIsSel);
}

void cModSxd3::KeloLine(KeloSurface& surface, cKeloProp* prop, int32_t k, int32_t x1, int32_t y1, int32_t x2,
                        int32_t y2, int16_t atr, int16_t fIsSel)
{
    if (x1 == x2 && y1 == y2) {
        surface.mPSet(x1, y1, atr, fIsSel);
        return;
    }
    // Negative numbers go to the surface without a colour, so prop may be null up to this point.
    if (atr < 0) {
        surface.mLine(x1, y1, x2, y2, atr, fIsSel);
        return;
    }
    // The colour found here sets the pen and serves the layers below too.
    if (!prop)
        NoPart();
    surface.mInkLine(x1, y1, x2, y2, atr, fIsSel, LineInk{k, prop, prop->GetPalColorHdc(atr)});
}

void cModSxd3::KeloPSet(int16_t xmm, int16_t ymm, int16_t atr, int16_t fIsSel)
{
    SurfaceOf(parts_).mPSet(xmm, ymm, atr, fIsSel);
}

void cModSxd3::KeloNoFilledCircle(int32_t x, int32_t y, int32_t r, int16_t atr, int16_t fIsSel)
{
    KeloSurface& surface = SurfaceOf(parts_);
    PenColour(surface, atr);
    surface.mNoFilledCircle(x, y, r, atr, fIsSel);
}

void cModSxd3::KeloEllipse(int32_t x, int32_t y, int32_t aR, int32_t bR, int16_t atr, int16_t fIsSel)
{
    KeloSurface& surface = SurfaceOf(parts_);
    PenColour(surface, atr);
    if (aR == bR)
        surface.mCircle(x, y, aR, atr, fIsSel);
    else
        surface.mEllipse(x, y, aR, bR, atr, fIsSel);
}

void cModSxd3::KeloEllipseSolid(int32_t x, int32_t y, int32_t aR, int32_t bR, int16_t atr, int16_t fIsSel,
                                int16_t fillatr)
{
    KeloSurface& surface = SurfaceOf(parts_);
    PenColour(surface, atr);
    if (aR == bR)
        surface.mCircleSolid(x, y, aR, atr, fIsSel, fillatr);
    else
        surface.mEllipseSolid(x, y, aR, bR, atr, fIsSel, fillatr);
}

// Draws the line as a filled outline computed from its width. It answers 0 when no polygon can be
// made of it.
int16_t cModSxd3::KeloWidthLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t atr, int16_t iPaxos,
                                int16_t fIsSel)
{
    try {
        KeloSurface& surface = SurfaceOf(parts_);
        PenColour(surface, atr);
        std::vector<int32_t> xV, yV;
        if (!prgNew2::WideLinePolygon(x1, y1, x2, y2, iPaxos, xV, yV, parts_))
            return 0;
        return surface.mPlayWidthLine(rt::OneBased<int32_t>::FromPadded(xV), rt::OneBased<int32_t>::FromPadded(yV),
                                      atr, iPaxos, fIsSel);
    } catch (const std::exception&) {
        // Any failure is answered 0, as the caller expects of a wide line.
        return 0;
    }
}

void cModSxd3::graphpsetline(int16_t x1, int16_t y1, int16_t x2, int16_t y2, float styl)
{
    // Nothing is drawn while AutoRedraw is 0; the boxes below are made of these lines and so
    // follow the same rule.
    if (NeedPart(parts_.KeloProp).AutoRedraw() == 0)
        return;
    KeloLine(x1, y1, x2, y2, rt::CInt(styl), 0);
}

void cModSxd3::graphlinebox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, float styl)
{
    // The leading 0 only fills slot 0, because the sides are numbered from 1.
    graphcolorbox(x1, y1, x2, y2, {0, styl, styl, styl, styl});
}

void cModSxd3::graphcolorbox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const std::vector<float>& styl)
{
    // Slots 1 to 4 are read below, so fewer than five values are refused before any side is drawn.
    if (styl.size() < 5)
        throw rt::Error(9);
    auto side = [&](size_t i) { return styl[i]; };
    graphpsetline(x1, y1, x1, y2, side(1));
    graphpsetline(x1, y1, x2, y1, side(2));
    graphpsetline(x2, y1, x2, y2, side(3));
    graphpsetline(x1, y2, x2, y2, side(4));
}

namespace {
// Runs one step of the mouse drawing; its errors are ignored.
template <class F> void Ignoring(F&& step)
{
    // Only rt::Error is swallowed; any other exception still reaches the caller.
    try {
        step();
    } catch (const rt::Error&) {
    }
}
} // namespace

// Each step is guarded on its own, so an rt::Error in one segment neither stops the others nor
// skips the return to draw mode 0. The first four values of a segment are its end points, the last
// three are turned into whole numbers.
void cModSxd3::DrawSegments(const Segments& segments)
{
    KeloInstance& in = KeloInstance::Of(klIndex());
    Ignoring([&] { in.Commands().OverwriteDrawMode(1); });
    for (const auto& v : segments)
        Ignoring([&] {
            in.Store().SxdLineEx(v[0], v[1], v[2], v[3], rt::CInt(v[4]), rt::CInt(v[5]), rt::CInt(v[6]));
        });
    Ignoring([&] { in.Commands().OverwriteDrawMode(0); });
}

// Moves the mouse drawing to a new position. It answers true only when a new drawing has been put
// on the surface.
bool cModSxd3::ExtraCrossHair(int16_t oldxm, int16_t oldym, int16_t /*oldstauros*/, int16_t /*oldselecton*/,
                              int32_t xminv, int32_t yminv, int32_t xmaxv, int32_t ymaxv, int16_t click)
{
    const cKeloProp& prop = NeedPart(parts_.KeloProp);
    if (prop.MouseDrawingLen() == 0 && MouseDrawingShown == 0)
        return false;
    if (NeedPart(parts_.KeloDim).ZoomChange || click != 0) {
        // The old drawing is forgotten without being drawn again, so the next move does not treat
        // it as still visible.
        MouseDrawingShown = 0;
        return false;
    }
    if (oldxm == LastMouseX && oldym == LastMouseY)
        return false;
    // Only a two-dimensional array of at least seven values a segment draws.
    Segments now;
    if (const auto* rows = std::get_if<cKeloProp::SingleMatrix>(&prop.MouseDrawing()); rows && rows->Columns() >= 7)
        for (int32_t r = rows->lower1; r <= rows->upper1; ++r)
            Ignoring([&] {
                // A row joins the list only after all seven values have been read; one that fails
                // is left out as a whole. The matrix keeps its own lower bounds, so columns are
                // counted from lower2.
                std::array<float, 7> v{};
                for (int32_t c = 0; c < 7; ++c)
                    v[c] = rows->At(r, rows->lower2 + c);
                now.push_back(v);
            });
    if (MouseDrawingShown != 0) {
        // The old segments come from the kept copy and not from the property, whose values may
        // have changed since; other segments would not cancel what is on the surface.
        DrawSegments(shownCopy_);
        MouseDrawingShown = 0;
    }
    if (oldxm < xminv || oldxm > xmaxv || oldym < yminv || oldym > ymaxv || now.empty())
        return false;
    DrawSegments(now);
    LastMouseX = oldxm;
    LastMouseY = oldym;
    MouseDrawingShown = 1;
    // Kept for the next call, which needs exactly these segments to remove the drawing.
    shownCopy_ = std::move(now);
    return true;
}

cModSxd3::~cModSxd3()
{
    // An exception leaving a destructor would end the program, so whatever the closing throws
    // stops here.
    try {
        CloseMacroFile();
    } catch (...) {
        // The file table is gone at the end of the program: nothing to close.
    }
}

void cModSxd3::CloseMacroFile()
{
    // Number 0 means that no file is open. It is set back to 0 afterwards, so a second call, such
    // as the destructor's, closes nothing twice.
    if (MacroFileNo != 0)
        PrgRest::CloseInput(MacroFileNo);
    MacroFileNo = 0;
    MacroFileName.clear();
}
