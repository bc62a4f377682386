/*
 * Passes calls on to the control's navigator, instance, shell, public layer, timer and widget, and
 * turns the navigator's -1/0 flags into bool and back on the way. Many readers answer a default
 * while there is no navigator, whereas the writers that need one raise runtime error 91. The state
 * kept here is small: the extra lenses, the cover label and the picture of the select cursor.
 * Lenses are loaded, looked up and unloaded by index, with element 0 being the box the control
 * itself holds. SetIndex has to run before events of a new instance can reach the relays.
 */
#include "control/shell/cKelo_host.h"

#include "control/api/cKeloNav.h"
#include "control/cad/cModLb1.h"
#include "control/common/KeloInterpreter.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cModEvents.h"
#include "control/instance/KeloInstance.h"
#include "control/shell/KeloShell.h"
#include "control/exchange/magnifier/PicControl.h"
#include "control/shell/cKelo.h"
#include "control/render/cBmpScreen.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd2.h"
#include "platform/com/Dispatch.h"
#include "platform/gdi/Gdi.h"
#include "platform/kelobars/KeloScrollBars.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Timer.h"
#include "platform/runtime/Runtime.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

namespace {

// Twips of a pixel at the surface's logical resolution.
constexpr int kTwipsPerPixel = 15;

// Turns a missing instance into runtime error 91 (object variable not set), so callers can use the
// reference without a test of their own.
KeloInstance& Need(cKelo& k)
{
    if (!k.Instance())
        throw rt::Error(91);
    return *k.Instance();
}

// The same guard for the navigator. Methods that must not lose a write go through it; readers with
// a sensible default test k_.Nav() themselves and do not raise.
cKeloNav& Nav(cKelo& k)
{
    if (!k.Nav())
        throw rt::Error(91);
    return *k.Nav();
}

} // namespace

void cKeloHost::SetIndex()
{
    k_.SetIndex();
    // The relays listen to the instance's event source, also after its
    // objects were made anew.
    if (KeloInstance* in = k_.Instance(); in && k_.shell_)
        in->Events().SetListener(k_.shell_.get());
}

KeloInstance* cKeloHost::Instance()
{
    return k_.Instance();
}

int32_t cKeloHost::NavCommand()
{
    return Nav(k_).Command();
}

void cKeloHost::NavCommand(int32_t command)
{
    Nav(k_).Command(command);
}

// False also stands for "no navigator yet"; the setter below raises 91 in that case.
bool cKeloHost::fFormOn()
{
    return k_.Nav() && k_.Nav()->fFormOn;
}

void cKeloHost::fFormOn(bool on)
{
    Nav(k_).fFormOn = on;
}

bool cKeloHost::ContinueUndo()
{
    return k_.Nav() && k_.Nav()->ContinueUndo() != 0;
}

// The navigator keeps its flags as numbers, -1 for true and 0 for false. The readers compare with
// 0, so another nonzero value would count as true as well.
void cKeloHost::ContinueUndo(bool on)
{
    Nav(k_).ContinueUndo(on ? -1 : 0);
}

bool cKeloHost::Enabled()
{
    return k_.Nav() && k_.Nav()->Enabled() != 0;
}

void cKeloHost::Enabled(bool on)
{
    Nav(k_).Enabled(on ? -1 : 0);
}

bool cKeloHost::UndoRecorderOn()
{
    return k_.Nav() && k_.Nav()->UndoRecorderOn() != 0;
}

void cKeloHost::UndoRecorderOn(bool on)
{
    Nav(k_).UndoRecorderOn(on ? -1 : 0);
}

bool cKeloHost::OtherHasFocus()
{
    return k_.Nav() && k_.Nav()->OtherHasFocus() != 0;
}

bool cKeloHost::MouseIsOver()
{
    return k_.Nav() && k_.Nav()->MouseIsOver() != 0;
}

bool cKeloHost::MouseIsStop()
{
    return k_.Nav() && k_.Nav()->MouseIsStop() != 0;
}

void cKeloHost::GetMouseXY(int32_t& x, int32_t& y)
{
    Nav(k_).GetMouseXY(x, y);
}

bool cKeloHost::ActionInProgress()
{
    return k_.Nav() && k_.Nav()->ActionInProgress() != 0;
}

std::string cKeloHost::NavFilename()
{
    return k_.Nav() ? k_.Nav()->filename() : std::string();
}

void cKeloHost::NavFilename(const std::string& name)
{
    Nav(k_).filename(name);
}

void cKeloHost::ClearScreen()
{
    Nav(k_).ClearScreen();
    // Schedules a repaint through Qt; the widget is painted when the event loop gets to it, not
    // before this call returns.
    k_.update();
}

// Without a navigator the answer is white (0xFFFFFF), the same default BackPicture fills its image
// with.
int32_t cKeloHost::NavBackColor()
{
    return k_.Nav() ? k_.Nav()->BackColor() : 0xFFFFFF;
}

void cKeloHost::NavBackColor(int32_t colour)
{
    Nav(k_).BackColor(colour);
}

int32_t cKeloHost::NavForeColor()
{
    return k_.Nav() ? k_.Nav()->ForeColor() : 0;
}

void cKeloHost::NavForeColor(int32_t colour)
{
    Nav(k_).ForeColor(colour);
}

void cKeloHost::SetPen(int16_t style, int16_t width, int32_t colour)
{
    int32_t s = style, w = width, c = colour;
    Nav(k_).SetPen(s, w, c);
}

void cKeloHost::NavSurface(int32_t top, int32_t left, int32_t width, int32_t height, int32_t scaleWidth,
                           int32_t scaleHeight)
{
    // Fetched once and before the first write, so a missing navigator raises 91 with none of the
    // six values set.
    cKeloNav& nav = Nav(k_);
    nav.Top(top);
    nav.Left(left);
    nav.Width(width);
    nav.Height(height);
    nav.ScaleWidth(scaleWidth);
    nav.ScaleHeight(scaleHeight);
}

int32_t cKeloHost::NavWidth()
{
    return k_.Nav() ? k_.Nav()->Width() : 0;
}

void cKeloHost::NavWidth(int32_t twips)
{
    Nav(k_).Width(twips);
}

int32_t cKeloHost::NavHeight()
{
    return k_.Nav() ? k_.Nav()->Height() : 0;
}

void cKeloHost::NavHeight(int32_t twips)
{
    Nav(k_).Height(twips);
}

void cKeloHost::AbortPrinting()
{
    Nav(k_).AbortPrinting();
}

int32_t cKeloHost::PrintDevice()
{
    return k_.Nav() ? k_.Nav()->PrintDevice() : 0;
}

bool cKeloHost::BoundsSelectedItems_Get(float& xMin, float& yMin, float& zMin, float& xMax, float& yMax, float& zMax)
{
    return Nav(k_).BoundsSelectedItems_Get(xMin, yMin, zMin, xMax, yMax, zMax) != 0;
}

void cKeloHost::BoundsDrawing_Calc()
{
    Nav(k_).BoundsDrawing_Calc();
}

// The array holds the three minima (x, y, z) in 0 to 2 and the three maxima in 3 to 5.
// SetDrawingExtents reads the same order, so an array filled here can be handed back unchanged.
void cKeloHost::GetDrawingExtents(float (&b)[6])
{
    cKeloNav& n = Nav(k_);
    b[0] = n.xMin(), b[1] = n.yMin(), b[2] = n.zMin(), b[3] = n.xMax(), b[4] = n.yMax(), b[5] = n.zMax();
}

void cKeloHost::SetDrawingExtents(const float (&b)[6])
{
    Nav(k_).DrawingExtents(b[0], b[1], b[2], b[3], b[4], b[5]);
}

// Same layout as GetDrawingExtents, minima first, but taken from the navigator's Klo bounds;
// SetDrawingArea writes them back through KeloArea.
void cKeloHost::GetDrawingArea(float (&b)[6])
{
    cKeloNav& n = Nav(k_);
    b[0] = n.xMinKlo(), b[1] = n.yMinKlo(), b[2] = n.zMinKlo(), b[3] = n.xMaxKlo(), b[4] = n.yMaxKlo(),
    b[5] = n.zMaxKlo();
}

void cKeloHost::SetDrawingArea(const float (&b)[6])
{
    Nav(k_).KeloArea(b[0], b[1], b[2], b[3], b[4], b[5]);
}

void cKeloHost::GetZoomWindow(float& xMin, float& yMin, float& xMax, float& yMax)
{
    cKeloNav& n = Nav(k_);
    xMin = n.xMinZoom(), yMin = n.yMinZoom(), xMax = n.xMaxZoom(), yMax = n.yMaxZoom();
}

void cKeloHost::SetZoomWindow(float xMin, float yMin, float xMax, float yMax)
{
    Nav(k_).ZoomWindow(xMin, yMin, xMax, yMax);
}

int32_t cKeloHost::hDC()
{
    return k_.hDC();
}

int32_t cKeloHost::hwnd()
{
    return k_.hwnd();
}

// Unlike hwnd(), this also stores the window handle in the navigator before returning it. Without
// a navigator it answers 0 and does not ask the control for its handle.
int32_t cKeloHost::PublicHwnd()
{
    cKeloNav* nav = k_.Nav();
    if (!nav)
        return 0;
    nav->hwnd(k_.hwnd());
    return k_.hwnd();
}

void cKeloHost::KeloAction(int16_t& mode)
{
    Nav(k_).ShellStep(mode);
}

// The interpreter's answer: a polyline is being drawn (-1) or not (0).
int16_t cKeloHost::GetPolyLnOn() { return k_.Nav() ? k_.Nav()->Interpreter().GetPolyLnOn() : int16_t(0); }

// The engine's start through the interpreter (its work folders, the
// start-up run, the engine's end when the run answers so), with the engine
// marked paused for the time of it.
void cKeloHost::StartEngine()
{
    cKeloNav& nav = Nav(k_);
    nav.fFormOn = true;
    // The destructor clears the flag on every way out, also when StartKelo throws; otherwise the
    // engine would stay marked as paused. It sets false and does not restore an earlier value.
    struct Resume {
        cKeloNav& nav;
        ~Resume() { nav.fFormOn = false; }
    } resume{nav};
    nav.Interpreter().StartKelo();
}

void cKeloHost::TelosExe()
{
    if (k_.ModLb1())
        k_.ModLb1()->TelosExe();
}

void cKeloHost::EraseArrays()
{
    Nav(k_).Interpreter().EraseArrays();
}

// The order here is x min, x max, y min, y max, while SetZoomWindow takes the min corner and then
// the max corner. All four are floats, so the compiler will not notice a mix-up. Without an
// instance the call does nothing.
void cKeloHost::SetNewZoomBounds(float xMin, float xMax, float yMin, float yMax)
{
    if (KeloInstance* in = k_.Instance())
        in->Store().SetNewZoomBounds(xMin, xMax, yMin, yMax);
}

// The grid over the shown window, when the drawing is redrawn by itself and
// the grid is on.
void cKeloHost::RefreshGrid()
{
    KeloInstance* in = k_.Instance();
    if (!in)
        return;
    cKeloProp& prop = in->Prop();
    // No grid while a printer or a file is the output.
    if (prop.AutoRedraw() == 0 || in->Dim().NoShowGrid || prop.GridOn() == 0)
        return;
    // Steps, colour and window are passed as local copies, so the grid call gets no reference to
    // the store's own bounds.
    float stepX = prop.GridStepX(), stepY = prop.GridStepY();
    int16_t colour = prop.ColorGridIndex();
    // Over the shown window, which a refused flat zoom leaves as it was.
    const cModSxd& sxd = in->Store();
    float x1 = sxd.Minx, y1 = sxd.Miny, x2 = sxd.Maxx, y2 = sxd.Maxy;
    in->Store2().ShowSxdGriD(stepX, stepY, colour, x1, y1, x2, y2);
}

void cKeloHost::DispatchCommand(int32_t command)
{
    k_.Shell().DispatchCommand(command);
}

void cKeloHost::CloseMagnifier()
{
    k_.Shell().CloseMagnifier();
}

void cKeloHost::DrawMagnifier(int16_t index)
{
    k_.Shell().DrawMagnifier(index);
}

// Changes flags in the shell and nothing else; the bars themselves are not touched here.
// MarkNewBounds sets fFullBars again.
void cKeloHost::ResetScrollState()
{
    k_.Shell().fSyncHBar = true;
    k_.Shell().fSyncVBar = true;
    k_.Shell().fFullBars = false;
}

void cKeloHost::MarkNewBounds()
{
    k_.Shell().fFullBars = true;
}

void cKeloHost::UpdateScrollBars()
{
    k_.Shell().UpdateScrollBars();
}

void cKeloHost::DeleteNowMarkRegion()
{
    Nav(k_).DeleteNowMarkRegion();
}

void cKeloHost::RefreshSelectRegion(bool force)
{
    int16_t refresh = force ? -1 : 0;
    Nav(k_).RefreshSelectRegion(refresh);
}

// Without a navigator the answer is -1, not the 0 that MouseRgnPointer gives.
int16_t cKeloHost::MouseInRgn()
{
    return k_.Nav() ? k_.Nav()->MouseInRgn() : -1;
}

int16_t cKeloHost::MouseRgnPointer(int16_t grip)
{
    return k_.Nav() ? static_cast<int16_t>(k_.Nav()->MouseRgnPointer(grip)) : 0;
}

int32_t cKeloHost::PasteAtPoint(float x, float y)
{
    return k_.Shell().PasteAtPoint(x, y);
}

void cKeloHost::BoundsStretch_Set(float xMin, float yMin, float xMax, float yMax)
{
    Nav(k_).BoundsStretch_Set(xMin, yMin, xMax, yMax);
}

// The engine's report that it scrolled the view, cleared as it is read by
// the interpreter.
bool cKeloHost::GetScrollChange() { return Nav(k_).Interpreter().GetScrollChange(); }

// The public members the shell calls: whatever the public layer installed.
void cKeloHost::RedrawShapes() { k_.PublicCalls().RedrawShapes(); }
rt::OneBased<int32_t> cKeloHost::SelectedHandles() { return k_.PublicCalls().SelectedHandles(); }
bool cKeloHost::PrintToPrinter(const std::string& sPrinterName, int32_t klPaperSize, float UnitMM, float xMin,
                               float yMin, float xMax, float yMax, bool fSelected, bool fLandScape, bool fExtends,
                               bool fPrinterDialogOn)
{
    return k_.PublicCalls().PrintToPrinter(sPrinterName, klPaperSize, UnitMM, xMin, yMin, xMax, yMax, fSelected,
                                           fLandScape, fExtends, fPrinterDialogOn);
}
bool cKeloHost::PrintBox(float x1, float y1, float x2, float y2, bool fSelected)
{
    return k_.PublicCalls().PrintBox(x1, y1, x2, y2, fSelected);
}
bool cKeloHost::CopyToClipboard(int32_t lWidth, int32_t lHeight, bool fSelected, float xMin, float yMin, float xMax,
                                float yMax, float sScale)
{
    return k_.PublicCalls().CopyToClipboard(lWidth, lHeight, fSelected, xMin, yMin, xMax, yMax, sScale);
}
int32_t cKeloHost::PasteFromClipboard(float xBase, float yBase, float dX, float dY, int32_t zOrder, int16_t iLayer,
                                      int32_t nMapMode)
{
    return k_.PublicCalls().PasteFromClipboard(xBase, yBase, dX, dY, zOrder, iLayer, nMapMode);
}
bool cKeloHost::SelectPoints(const std::string& sSelectId, int32_t lPointsToSelect, bool fBoxOn, bool fNoSnapAndOrtho)
{
    return k_.PublicCalls().SelectPoints(sSelectId, lPointsToSelect, fBoxOn, fNoSnapAndOrtho);
}
void cKeloHost::ImportDropped(const std::string& kind, const std::string& file, float x, float y,
                              rt::OneBased<int32_t>& Handles)
{
    k_.PublicCalls().ImportDropped(kind, file, x, y, Handles);
}
int32_t cKeloHost::Add_Picture(const rt::OneBased<std::string>& files, float x1, float y1, float x2, float y2)
{
    return k_.PublicCalls().Add_Picture(files, x1, y1, x2, y2);
}
bool cKeloHost::GetPictureSize(const std::string& file, float& w, float& h)
{
    return k_.PublicCalls().GetPictureSize(file, w, h);
}

// Sets a member of the control by name through its dispatch table. False means that there is no
// table or that the member is unknown, so the caller may try something else; a member that exists
// but fails raises a runtime error instead.
bool cKeloHost::LetMember(const char* name, const rt::Variant& value)
{
    if (!k_.table_)
        return false;
    std::vector<rt::Variant> args{value};
    rt::Variant result;
    const com::HResult hr = k_.table_->InvokeByName(name, com::MemberKind::Let, args, result);
    // Tested before the general failure check, because an unknown name is an answer here and not
    // an error.
    if (hr.number == com::kMemberNotFound)
        return false;
    if (!hr.Ok()) {
        // A runtime error of the member travels as 0x800A0000 + its number.
        const uint32_t code = static_cast<uint32_t>(hr.number);
        // The code is unsigned so that the masks work on the plain bit pattern. Example:
        // 0x800A000D has the high word 0x800A, so its low word 0x000D raises error 13. A type
        // mismatch reported as a plain COM result also becomes 13, and other failures become 5
        // (invalid procedure call).
        throw rt::Error((code & 0xFFFF0000u) == 0x800A0000u ? static_cast<int>(code & 0xFFFFu)
                        : hr.number == com::kTypeMismatch ? 13
                                                           : 5);
    }
    return true;
}

bool cKeloHost::isSelected()
{
    return Nav(k_).isSelected() != 0;
}

// The four timer members use timer1_ without a test, so the control must have created it before
// they are called.
bool cKeloHost::TimerEnabled()
{
    return k_.timer1_->Enabled();
}

void cKeloHost::TimerEnabled(bool on)
{
    k_.timer1_->SetEnabled(on);
}

int32_t cKeloHost::TimerInterval()
{
    return k_.timer1_->Interval();
}

void cKeloHost::TimerInterval(int32_t ms)
{
    k_.timer1_->SetInterval(ms);
}

// The forms' mouse-pointer numbers as Qt's cursors (4, the icon pointer,
// has none of its own and shows the arrow).
Qt::CursorShape cKeloHost::CursorOf(int16_t pointer)
{
    // 0, 1, 4 and unlisted numbers end at the arrow. 5 and 15 share one shape.
    switch (pointer) {
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 5: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    case 15: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

void cKeloHost::SetPointer(int16_t pointer, Cursor picture)
{
    // Stored before the cursor is chosen, so MousePointer() gives back the number that was asked
    // for, including 99.
    k_.mousePointer_ = pointer;
    // 99 means a custom pointer; picture is looked at in that case and ignored for the other
    // numbers.
    if (pointer != 99) {
        k_.setCursor(CursorOf(pointer));
        return;
    }
    switch (picture) {
    case Cursor::None: k_.setCursor(Qt::BlankCursor); break;
    case Cursor::Pan: k_.setCursor(Qt::OpenHandCursor); break;
    case Cursor::Dynamic: k_.setCursor(Qt::SizeVerCursor); break;
    case Cursor::Any:
        // Without a loaded select picture the widget keeps the cursor it had, though the stored
        // pointer number is already 99.
        if (!selectCursor_.isNull())
            k_.setCursor(QCursor(selectCursor_));
        break;
    default: k_.setCursor(Qt::ArrowCursor); break;
    }
}

// A failed load returns false and also drops a picture loaded earlier, after which SetPointer has
// none to show for Cursor::Any.
bool cKeloHost::LoadSelectCursor(const std::string& file)
{
    return selectCursor_.load(QString::fromStdString(file));
}

void cKeloHost::ShowError(const std::string& description, const char* title)
{
    // The description is read as UTF-8 but the title as Latin-1, so titles must keep to Latin-1
    // characters.
    forms::MsgBox(QString::fromStdString(description), forms::vbCritical, QString::fromLatin1(title));
}

void cKeloHost::PropertyChanged(const char* name)
{
    if (k_.PropertyChangedNotice)
        k_.PropertyChangedNotice(name);
}

void cKeloHost::SurfaceBackColor(int32_t) {}

// Uses the fixed 15 twips a pixel, whatever the screen's resolution: 400 pixels give 6000 twips.
// TwipsPerPixelX asks the screen instead.
int32_t cKeloHost::ControlWidth()
{
    return k_.width() * kTwipsPerPixel;
}

int32_t cKeloHost::ControlHeight()
{
    return k_.height() * kTwipsPerPixel;
}

// The inner size: the scroll bars take their room from the right and the
// bottom edge.
int32_t cKeloHost::ScaleWidthPixels()
{
    // In pixels, not twips. A control 800 wide with a 17-pixel vertical bar gives 783; without the
    // bars object the full width counts.
    return k_.width() - (k_.Scroll1() ? k_.Scroll1()->VBarWidth() : 0);
}

int32_t cKeloHost::ScaleHeightPixels()
{
    return k_.height() - (k_.Scroll1() ? k_.Scroll1()->HBarHeight() : 0);
}

// The hidden boxes lie beyond the right and bottom edges. The snap marker
// is not one of them: a resize leaves it as it is.
void cKeloHost::PlaceHiddenBoxes(bool)
{
    k_.picControl0_->move(k_.width() + 1, k_.height() + 1);
}

// ---- Lens elements, picture boxes, scroll bars ---------------------------------------

int16_t cKeloHost::LensCount()
{
    // The array ends at its last loaded element.
    while (!lenses_.empty() && !lenses_.back())
        lenses_.pop_back();
    // One more than the highest loaded index, since element 0 is counted but not stored in
    // lenses_. Gaps count too: with 1 and 3 loaded the result is 4, and once 3 is unloaded the two
    // empty slots at the end go and the result is 2.
    return static_cast<int16_t>(lenses_.size() + 1);
}

// Element 0 belongs to the control and element n sits in lenses_[n - 1]. Null covers negative
// indexes, those past the end and unloaded gaps.
PicControl* cKeloHost::Lens(int16_t index)
{
    if (index == 0)
        return k_.picControl0_;
    if (index < 0 || size_t(index) > lenses_.size())
        return nullptr;
    return lenses_[size_t(index) - 1];
}

PicControl* cKeloHost::LoadLens(int16_t index)
{
    if (index <= 0 || Lens(index))
        return nullptr; // element 0 and loaded elements cannot be loaded again
    // Grows the list with null slots: loading 3 into an empty list makes three slots, of which 1
    // and 2 stay unloaded. It does not shrink, so loaded elements keep their places.
    if (lenses_.size() < size_t(index))
        lenses_.resize(size_t(index));
    // The control is the Qt parent and deletes the lens with itself; lenses_ merely points to it.
    auto* lens = new PicControl(&k_);
    // A loaded element starts with the properties of element 0.
    com::PropertyBag bag;
    k_.picControl0_->WriteProperties(bag);
    lens->ReadProperties(bag);
    // The index is captured by value, so the shell learns which lens spoke. The host is captured
    // by pointer and must outlive the lens.
    lens->PicGotoZoom = [this, index](int32_t x, int32_t y, int32_t w, int32_t h) {
        k_.Shell().PicGotoZoom(index, x, y, w, h);
    };
    lens->PicMouseButton = [this, index](int16_t button, int16_t shift) {
        k_.Shell().PicMouseButton(index, button, shift);
    };
    lenses_[size_t(index) - 1] = lens;
    return lens;
}

void cKeloHost::UnloadLens(int16_t index)
{
    PicControl* lens = index > 0 ? Lens(index) : nullptr;
    if (!lens)
        return;
    // The slot is emptied first, so the index counts as unloaded at once and can be loaded again,
    // while the old object lives on until the event loop deletes it.
    lenses_[size_t(index) - 1] = nullptr;
    // The element may be the one whose event runs now.
    lens->hide();
    lens->deleteLater();
}

QImage cKeloHost::BackPicture(int32_t w, int32_t h)
{
    KeloInstance* in = k_.Instance();
    // No instance or an empty size gives a null image, which Cover takes as the order to remove
    // the cover.
    if (!in || w <= 0 || h <= 0)
        return QImage();
    const int32_t back = k_.Nav() ? k_.Nav()->BackColor() : 0xFFFFFF;
    const gdi::HDC dc = gdi::CreateImageDC(w, h, static_cast<gdi::COLORREF>(back));
    in->BackBuffer().SaveToPicture(dc, w, h);
    // A deep copy, because the image must outlive the device context deleted on the next line.
    QImage picture = gdi::ImageOf(dc).copy();
    gdi::DeleteDC(dc);
    return picture;
}

void cKeloHost::Cover(const QImage& picture)
{
    // A null picture hides the label and frees its pixmap but keeps the label for the next use.
    if (picture.isNull()) {
        if (cover_) {
            cover_->hide();
            cover_->resize(1, 1);
            cover_->setPixmap(QPixmap());
        }
        return;
    }
    if (!cover_)
        cover_ = new QLabel(&k_);
    // Takes the control's size at this moment; the cover does not follow a later resize until
    // Cover is called again.
    cover_->setGeometry(0, 0, k_.width(), k_.height());
    cover_->setPixmap(QPixmap::fromImage(picture));
    // Brings the label above its sibling widgets, such as lenses created after it.
    cover_->raise();
    cover_->show();
}

void cKeloHost::HideSnapMarker()
{
    k_.Shell().HideSnapMarker(false); // the Cancel command also disarms the point
}

int16_t cKeloHost::MousePointer()
{
    return k_.mousePointer_;
}

double cKeloHost::TwipsPerPixelX()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // An inch has 1440 twips: 96 dots an inch give 15 and 120 give 12. Without a screen, or with a
    // resolution of zero, the fixed 15 is used, which also avoids a division by zero.
    return screen && screen->logicalDotsPerInchX() > 0 ? 1440.0 / screen->logicalDotsPerInchX() : kTwipsPerPixel;
}

double cKeloHost::TwipsPerPixelY()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->logicalDotsPerInchY() > 0 ? 1440.0 / screen->logicalDotsPerInchY() : kTwipsPerPixel;
}

void cKeloHost::GetNavScale(int32_t& width, int32_t& height)
{
    width = Nav(k_).ScaleWidth();
    height = Nav(k_).ScaleHeight();
}

void cKeloHost::NavScale(int32_t width, int32_t height)
{
    Nav(k_).ScaleWidth(width);
    Nav(k_).ScaleHeight(height);
}

bool cKeloHost::LongToSingle(int32_t xL, int32_t yL, float& xS, float& yS)
{
    return Nav(k_).LongToSingle(xL, yL, xS, yS) != 0;
}

KeloScrollBars* cKeloHost::Scroll1()
{
    KeloScrollBars* bars = k_.Scroll1();
    // The bars' events reach the shell from the first use on.
    if (bars && !bars->HScroll) {
        // HScroll stands for all four handlers, which are set together once. They hold a reference
        // to the shell, so it must live as long as the bars can raise events.
        KeloShell& shell = k_.Shell();
        bars->HScroll = [&shell] { shell.Scroll1_HScroll(); };
        bars->HChange = [&shell] { shell.Scroll1_HChange(); };
        bars->VScroll = [&shell] { shell.Scroll1_VScroll(); };
        bars->VChange = [&shell] { shell.Scroll1_VChange(); };
    }
    return bars;
}

void cKeloHost::GetScrollData(float& dminx, float& dminy, float& dmaxx, float& dmaxy, float& zx1, float& zy1,
                              float& zx2, float& zy2, float& xStep, float& yStep)
{
    cModSxd& sxd = Need(k_).Store();
    float minz = 0, maxz = 0;
    // The store answers in pairs per axis (x min, x max, y min, y max), while this method's
    // parameters go corner by corner; the arguments are crossed over here and in the next call.
    // The z bounds are required by the call and dropped.
    sxd.GetKeloBounds(dminx, dmaxx, dminy, dmaxy, minz, maxz);
    sxd.GetZoomBounds(zx1, zx2, zy1, zy2);
    xStep = sxd.Xsclorll;
    yStep = sxd.Ysclorll;
}
