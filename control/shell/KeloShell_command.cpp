// The Command property and the command dispatcher: the few numbers the
// control handles itself (ending the session, the lens, printing, the
// clipboard, saving), the rest to the engine. And the magnifier lens: an
// element of the lens array laid over the surface, given a quick picture of
// the view and a sharp one rendered by enlarging the engine's surface for
// one redraw.
#include "control/shell/KeloShell.h"

#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/exchange/magnifier/PicControl.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t Cancel_c = 1;
constexpr int32_t Unselect_c = 22;
constexpr int32_t Erase_c = 23;
constexpr int32_t Save_c = 34;
constexpr int32_t Exit_c = 35;
constexpr int32_t Save_Load_c = 70;
constexpr int32_t Print_c = 81;
constexpr int32_t Save_As_c = 121;
constexpr int32_t Resize_c = 200;
constexpr int32_t Refresh_m = 202;
constexpr int32_t HideCursor_m = 204;
constexpr int32_t Cancel_Keep_Select_c = 208;
constexpr int32_t Copy_Win = 211;
constexpr int32_t Paste_Win = 212;
constexpr int32_t Cut_Win = 213;
constexpr int32_t Magnify_c = 216;

// The screen's pixels to the clipboard picture's unit.
constexpr double kClipboardUnit = 2.6215339040756227;

// The lens routines go on with their next step when one fails.
template <class F> void Resume(F&& f)
{
    try {
        f();
    } catch (const rt::Error&) {
    }
}

bool KeepsLens(int32_t c) { return c == Resize_c || c == Refresh_m || c == HideCursor_m; }

int32_t Round(double v) { return static_cast<int32_t>(rt::RoundHalfEven(v)); }

} // namespace

int32_t KeloShell::Command()
{
    host_.SetIndex();
    try {
        return host_.NavCommand();
    } catch (const rt::Error&) {
        return 0;
    }
}

void KeloShell::Command(int32_t c)
{
    host_.SetIndex();
    if (!fSessionOn)
        return;
    const bool enabled = host_.Enabled();
    if (enabled)
        fFullBars = c == 3;
    KeloInstance* in = host_.Instance();
    if (in && (c == Cancel_c || c == Unselect_c)) {
        in->Dim().RegionHasBorders = false;
        if (c == Cancel_c)
            host_.HideSnapMarker();
    }
    if (c == Exit_c) {
        EndKelo();
    } else if (c == Magnify_c) {
        OpenMagnifier();
    } else {
        if (in && in->Dim().MagnifyOn && !KeepsLens(c))
            CloseMagnifier();
        if (enabled) {
            DispatchCommand(c);
            EraseEngineArrays();
        }
    }
}

void KeloShell::DispatchCommand(int32_t c)
{
    KeloInstance* in = host_.Instance();
    if (in && in->Dim().MagnifyOn && !KeepsLens(c))
        CloseMagnifier();
    // A point selection of the control's own: its id starts with character 0.
    auto selectPoints = [&](const char* id, int32_t points, bool box) {
        host_.NavCommand(Cancel_Keep_Select_c);
        host_.SelectPoints(std::string(1, '\0') + id, points, box, true);
    };
    switch (c) {
    case Save_c:
    case Save_Load_c:
    case Save_As_c:
        host_.NavCommand(Cancel_c);
        host_.NavCommand(c);
        break;
    case Print_c: {
        cKeloProp* prop = in ? &in->Prop() : nullptr;
        if (prop && prop->PrintAllOn()) {
            const bool selected = host_.isSelected();
            host_.NavCommand(selected ? Cancel_Keep_Select_c : Cancel_c);
            host_.PrintToPrinter(std::string(), 0, prop->PrintUnit_MM(), 0, 0, 0, 0, selected, false,
                                 prop->PrintExtendsOn() != 0, true);
        } else {
            selectPoints("@_Print", 2, true);
        }
        break;
    }
    case Copy_Win:
        if (CopySelectionPicture())
            host_.NavCommand(Unselect_c);
        break;
    case Paste_Win:
        selectPoints("@_Paste_Win", 1, false);
        break;
    case Cut_Win:
        if (CopySelectionPicture())
            host_.NavCommand(Erase_c);
        break;
    default:
        host_.NavCommand(c);
        break;
    }
}

bool KeloShell::CopySelectionPicture()
{
    if (!host_.isSelected())
        return false;
    KeloInstance* in = host_.Instance();
    if (!in)
        return false;
    double u = in->Prop().PrintUnit_MM();
    if (!(u > 0))
        u = 10;
    float xMin = 0, yMin = 0, zMin = 0, xMax = 0, yMax = 0, zMax = 0;
    host_.BoundsSelectedItems_Get(xMin, yMin, zMin, xMax, yMax, zMax);
    if (xMin > xMax)
        std::swap(xMin, xMax);
    if (yMin > yMax)
        std::swap(yMin, yMax);
    const int32_t width = Round((double(xMax) - xMin) * (host_.TwipsPerPixelX() * kClipboardUnit) * u);
    const int32_t height = Round((double(yMax) - yMin) * (host_.TwipsPerPixelY() * kClipboardUnit) * u);
    return host_.CopyToClipboard(width, height, true, xMin, yMin, xMax, yMax, 1.0f);
}

int32_t KeloShell::PasteAtPoint(float x, float y)
{
    return host_.PasteFromClipboard(x, y, 0, 0, 0, -1, 8);
}

void KeloShell::OpenMagnifier()
{
    Resume([&] { host_.SetIndex(); });
    if (!fSessionOn)
        return;
    Resume([&] { DispatchCommand(HideCursor_m); });
    KeloInstance* in = host_.Instance();
    if (!in)
        return;
    cKeloDim& dim = in->Dim();
    // One lens at a time: an open one goes first, so that no element of it
    // stays behind the new one.
    if (dim.MagnifyOn)
        Resume([&] { CloseMagnifier(); });
    Resume([&] {
        dim.MagnifyOn = true;
        dim.PicControlIndex = host_.LensCount();
    });
    const int16_t index = dim.PicControlIndex;
    Resume([&] {
        PicControl* lens = host_.LoadLens(index);
        if (!lens)
            return;
        lens->hide();
        DrawMagnifier(index);
        if (PicControl* shown = host_.Lens(index))
            shown->show();
    });
}

void KeloShell::DrawMagnifier(int16_t index)
{
    KeloInstance* in = host_.Instance();
    if (!in || !in->Dim().MagnifyOn || index == 0 || mState.fLensBusy)
        return;
    mState.fLensBusy = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{mState.fLensBusy};
    cKeloProp& prop = in->Prop();
    const int32_t sw = std::max(host_.ScaleWidthPixels(), 1), sh = std::max(host_.ScaleHeightPixels(), 1);
    // The engine surface that q enlarges is never below 12 pixels a side:
    // on a control smaller than that, q taken from the control alone would
    // make a surface of many thousand pixels a side (27600 for a control of
    // one pixel, gigabytes to draw). The surface grows to 2300 pixels on
    // its longer side at most.
    int32_t nw = 0, nh = 0;
    Resume([&] { host_.GetNavScale(nw, nh); });
    const float longest = float(std::max({nw, nh, 1}));
    const float q = std::max(1.0f, std::min({2300.0f / float(sw), 2300.0f / float(sh), 2300.0f / longest}));
    Resume([&] { prop.MagnifyQualityScale(q); });
    // The element's members in the order it expects them: the view picture
    // first, the fine rendering last.
    QImage quick;
    Resume([&] {
        quick = host_.BackPicture(sw, sh);
        if (PicControl* lens = host_.Lens(index))
            lens->PicAll = quick;
    });
    Resume([&] { host_.Cover(quick); });
    float zx1 = 0, zy1 = 0, zx2 = 0, zy2 = 0;
    Resume([&] { GetBoundsZoom(zx1, zy1, zx2, zy2); });
    PicControl* lens = host_.Lens(index);
    Resume([&] {
        if (!lens)
            return;
        lens->MagnifyQualityScale = q;
        lens->move(-1, -1);
        lens->resize(Round(host_.ControlWidth() / host_.TwipsPerPixelX()),
                     Round(host_.ControlHeight() / host_.TwipsPerPixelY()));
        lens->SetBackColor(BackColor());
        lens->SetMousePointer(host_.MousePointer());
        lens->SetMagnify(Round(prop.MagnifyScale()));
        lens->SetLenzSize(prop.MagnifyLensSize());
    });
    // The fine picture: the drawing drawn again into a surface q times
    // larger, under the cover, then the surface put back.
    auto scaleSurface = [&](bool up) {
        int32_t w = 0, h = 0;
        host_.GetNavScale(w, h);
        host_.NavScale(Round(up ? double(w) * q : double(w) / q), Round(up ? double(h) * q : double(h) / q));
        float a = zx1, b = zy1, c = zx2, d = zy2;
        SetBoundsZoom(a, b, c, d);
    };
    if (q != 1.0f)
        Resume([&] {
            fLensRender = true;
            scaleSurface(true);
        });
    QImage fine;
    Resume([&] {
        if (lens)
            fine = host_.BackPicture(Round(lens->width() * double(q)), Round(lens->height() * double(q)));
    });
    Resume([&] { prop.MagnifyQualityScale(1.0f); });
    if (q != 1.0f)
        Resume([&] {
            struct Off {
                bool& flag;
                ~Off() { flag = false; }
            } off{fLensRender};
            scaleSurface(false);
        });
    Resume([&] {
        if (lens)
            lens->SetPicture(fine);
    });
    Resume([&] { host_.Cover(QImage()); });
}

void KeloShell::CloseMagnifier()
{
    Resume([&] { host_.SetIndex(); });
    KeloInstance* in = host_.Instance();
    if (!in)
        return;
    cKeloDim& dim = in->Dim();
    Resume([&] { in->Prop().MagnifyQualityScale(1.0f); });
    if (dim.MagnifyOn)
        Resume([&] {
            if (PicControl* lens = host_.Lens(dim.PicControlIndex))
                lens->hide();
            if (dim.PicControlIndex != 0)
                host_.UnloadLens(dim.PicControlIndex);
        });
    dim.MagnifyOn = false;
}

void KeloShell::PicGotoZoom(int16_t Index, int32_t picX, int32_t picY, int32_t picWidth, int32_t picHeight)
{
    host_.SetIndex();
    KeloInstance* in = host_.Instance();
    if (!in || Index != in->Dim().PicControlIndex || !in->Dim().MagnifyOn || !fSessionOn || !host_.Enabled())
        return;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    host_.LongToSingle(picX, picY, x1, y1);
    host_.LongToSingle(picX + picWidth, picY + picHeight, x2, y2);
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    SetBoundsZoom(x1, y1, x2, y2);
}

void KeloShell::PicMouseButton(int16_t Index, int16_t Button, int16_t /*Shift*/)
{
    KeloInstance* in = host_.Instance();
    if (in && Index == in->Dim().PicControlIndex && in->Dim().MagnifyOn && Button == 2)
        CloseMagnifier();
}
