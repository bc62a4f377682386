/*
 * Runs one drawing instance: it keeps the device context, pen, colours, bounds and current
 * command, and hands the work to the parts it was built with. A command is stored and then carried
 * out by one interpreter step, which the Array repeat may follow, and then the work that was
 * queued until the step had ended. Drawing calls pass one gate and go on to the back bitmap, the
 * screen painter or, for a foreign target, the device painter. The bounds belong to the store; the
 * members are working copies, read back before a single value is changed.
 */
#include "control/api/cKeloNav.h"

#include "control/api/InterpreterStandIn.h"
#include "control/api/KeloLinks.h"
#include "control/common/cDrawing2Swf.h"
#include "control/common/cSVG.h"
#include "control/cad/cModLb1.h"
#include "control/common/cDirect.h"
#include "control/common/cGeomLib.h"
#include "control/common/cHandle.h"
#include "control/common/LibMath.h"
#include "control/common/PrgRest.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cMemStream.h"
#include "control/common/prgGlobals.h"
#include "control/render/cBmpScreen.h"
#include "control/render/cGraphics.h"
#include "control/render/cKlMarkRegion.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_items.h"
#include "control/store/prgSxd4_pick.h"
#include "platform/runtime/Runtime.h"

#include <QCursor>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace {

// Clears a flag however the scope is left.
struct ClearOnExit {
    // The destructor writes false, not the earlier value, so two nested scopes must not share one
    // flag: the inner one would clear it for the outer.
    bool& flag;
    ~ClearOnExit() { flag = false; }
};

// The GDI raster mode of ordinary drawing, compared with what GetROP2 reports. It tells lasting
// drawing from the XOR drawing of rubber bands and marks.
constexpr int32_t kCopyPen = 13;

} // namespace

// ---- Siblings through the registry ----------------------------------------------

namespace {


} // namespace

// The index written here is shared, not per instance: constructing another instance replaces it.
cKeloNav::cKeloNav(const KeloParts& parts) : parts_(parts)
{
    // The shape codec of the engine follows this instance's settings.
    KeloEngineShapes::klIndex = parts_.klIndex;
}

cKeloNav::~cKeloNav()
{
    // Destructors are noexcept, so an exception that left this one would end the program.
    try {
        RestoreDCObjects();
    } catch (...) {
        // The DC may be gone with its control: nothing left to put back.
    }
}

int32_t cKeloNav::klIndex() { return parts_.klIndex; }

// Runs one step of a longer sequence and stops an rt::Error here, so the steps after it still run.
// Other exceptions pass through. Whatever the step should have set keeps its earlier value, which
// is why callers initialise their variables first.
void cKeloNav::Step(const std::function<void()>& step)
{
    try {
        step();
    } catch (const rt::Error& e) {
        // Without a handler the error is dropped and the sequence goes on.
        if (stepError_)
            stepError_(e);
    }
}

KeloInterpreter& cKeloNav::Interpreter()
{
    if (interpreter_)
        return *interpreter_;
    if (!made_ && KeloInterpreter::Make())
        made_ = KeloInterpreter::Make()(parts_);
    if (made_)
        return *made_;
    if (!standIn_)
        standIn_ = std::make_unique<InterpreterStandIn>(klIndex());
    return *standIn_;
}

void cKeloNav::Interpreter(KeloInterpreter* interpreter) { interpreter_ = interpreter; }

// ---- Surface, pens and pixel resolution --------------------------------------------

namespace {

// The back bitmap of the instance while it is on, else null.
cBmpScreen* BackBitmapOn(const KeloParts& parts)
{
    return NeedPart(parts.KeloDim).DrawingBMPOn ? &NeedPart(parts.BmpScreen) : nullptr;
}

cGraphics& ScreenPainter(const KeloParts& parts) { return NeedPart(parts.Graphics); }
cGraphics& DevicePainter(const KeloParts& parts) { return NeedPart(parts.PrintGraphics); }

// Passes a surface value on to the back bitmap (while it is on) and the
// screen painter.
template <class F> void PassOn(const KeloParts& parts, F set)
{
    // The bitmap and the painter are different types, so the setter has to be a generic lambda.
    // The device painter is not reached from here: a print target gets its values by other ways.
    if (cBmpScreen* bmp = BackBitmapOn(parts))
        set(*bmp);
    set(ScreenPainter(parts));
}

} // namespace

void cKeloNav::Left(int32_t value)
{
    Left_ = value;
    PassOn(parts_, [&](auto& p) { p.Left(value); });
}

void cKeloNav::Top(int32_t value)
{
    Top_ = value;
    PassOn(parts_, [&](auto& p) { p.Top(value); });
}

void cKeloNav::ScaleWidth(int32_t value)
{
    // A width below 12 is raised to 12 before it is stored, so this object, the painters and the
    // settings all hold the same value; 5 becomes 12.
    value = std::max(value, 12);
    ScaleWidth_ = value;
    PassOn(parts_, [&](auto& p) { p.ScaleWidth(value); });
    cKeloProp& prop = NeedPart(parts_.KeloProp);
    prop.ScaleWidth(value);
    // The cursor checks come after the settings have received the new width.
    prop.CheckSelectCursorSize();
    prop.CheckCrossCircleSize();
}

void cKeloNav::ScaleHeight(int32_t value)
{
    value = std::max(value, 12);
    ScaleHeight_ = value;
    PassOn(parts_, [&](auto& p) { p.ScaleHeight(value); });
    cKeloProp& prop = NeedPart(parts_.KeloProp);
    prop.ScaleHeight(value);
    prop.CheckSelectCursorSize();
    prop.CheckCrossCircleSize();
}

int32_t cKeloNav::DrawMode()
{
    // Asks the DC instead of trusting the member, so a mode set directly on the DC is noticed. The
    // call also refreshes DrawMode_, which Draw, mFillPolygon and Cls read afterwards. Without a
    // DC the mode is 0.
    DrawMode_ = hDC_ != 0 ? gdi::GetROP2(hDC_) : 0;
    return DrawMode_;
}

void cKeloNav::DrawMode(int32_t value)
{
    DrawMode_ = value;
    PassOn(parts_, [&](auto& p) { p.DrawMode(value); });
}

void cKeloNav::hDC(gdi::HDC value)
{
    // Stored first, because SetPixelRes below compares the target with hDC_ and falls back on it.
    // Each receiver has its own Step, so a failing bitmap does not keep the new DC from the
    // painter.
    hDC_ = value;
    Step([&] {
        if (cBmpScreen* bmp = BackBitmapOn(parts_))
            bmp->hDC(value);
    });
    Step([&] { ScreenPainter(parts_).hDC(value); });
    Step([&] { SetPixelRes(value); });
}

// Works out how many device pixels one drawing pixel covers and keeps it in PixelResolution_. A
// raster print target uses the plain value, the screen scales it by the zoom, and a setting can
// turn it off with 0.
void cKeloNav::SetPixelRes(gdi::HDC& dc)
{
    float pw = 0;
    Step([&] { pw = NeedPart(parts_.KeloProp).PixelWidth_MM(); });
    // With no pixel width, or when reading it failed, the earlier resolution stays.
    if (pw == 0)
        return;
    // Millimetres times dots per inch over 25.4. A pixel width of 0.25 mm gives about 0.94 at 96
    // dpi and about 5.9 at 600 dpi.
    float res = pw * static_cast<float>(gdi::GetDeviceCaps(dc, gdi::LOGPIXELSX)) / 25.4f;
    // A device that reports no dots per inch gives 0; the window's DC is asked instead.
    if (res == 0)
        res = pw * static_cast<float>(gdi::GetDeviceCaps(hDC_, gdi::LOGPIXELSX)) / 25.4f;
    const bool isMetafile = gdi::GetDeviceCaps(dc, gdi::TECHNOLOGY) == gdi::DT_METAFILE;
    bool bmpOn = false;
    Step([&] { bmpOn = NeedPart(parts_.KeloDim).DrawingBMPOn; });
    if (!bmpOn)
        return;
    // Printing to a raster device uses its real resolution, whatever the zoom.
    if (myHdc() != hDC_ && !isMetafile) {
        PixelResolution_ = res;
        return;
    }
    bool realWidth = false;
    Step([&] { realWidth = NeedPart(parts_.KeloProp).ShowRealPixelWidth() != 0; });
    if (!realWidth) {
        PixelResolution_ = 0;
        return;
    }
    // The zoom and area members are only copies, so both are read from the store before the
    // extents are taken.
    Step([&] { GetDrawingZoomBounds(); });
    Step([&] { GetDrawingKeloBounds(); });
    const float zoomExtent = std::max(std::fabs(xMaxZoom_ - xMinZoom_), std::fabs(yMaxZoom_ - yMinZoom_));
    const float areaExtent = std::max(std::fabs(xMaxKlo_ - xMinKlo_), std::fabs(yMaxKlo_ - yMinKlo_));
    // The larger side of the area over the larger side of the zoom window. An area of 200 seen
    // through a window of 50 gives 4, so 0.94 becomes about 3.8. An empty zoom window counts as
    // factor 1 and avoids the division by zero.
    const float factor = zoomExtent != 0 ? std::fabs(areaExtent / zoomExtent) : 1.0f;
    PixelResolution_ = res * factor;
}

void cKeloNav::SingleToLong(float x, float y, int32_t& px, int32_t& py)
{
    NeedPart(parts_.ModSxd).SxdLngPoint(x, y, px, py);
}

void cKeloNav::pWidth(int32_t value)
{
    // Comes before the comparison, so the DC's own objects are recorded even when the width does
    // not change, and before a painter can select a new pen.
    SaveDCObjects();
    if (value == pWidth_)
        return;
    PassOn(parts_, [&](auto& p) { p.pWidth(value); });
    pWidth_ = value;
}

void cKeloNav::ForeColor(int32_t value)
{
    SaveDCObjects();
    if (value == ForeColor_)
        return;
    PassOn(parts_, [&](auto& p) { p.ForeColor(value); });
    ForeColor_ = value;
}

void cKeloNav::DrawStyle(int32_t value)
{
    SaveDCObjects();
    if (value == DrawStyle_)
        return;
    PassOn(parts_, [&](auto& p) { p.DrawStyle(value); });
    DrawStyle_ = value;
}

// Sets the three pen values in one call. Unlike the single setters it does not skip equal values,
// and it speaks to the screen painter only.
void cKeloNav::SetPen(int32_t& lDrawStyle, int32_t& lDrawWidth, int32_t& lForeColor)
{
    SaveDCObjects();
    DrawStyle_ = lDrawStyle;
    pWidth_ = lDrawWidth;
    ForeColor_ = lForeColor;
    ScreenPainter(parts_).SetCurrentPen(lDrawStyle, lDrawWidth, lForeColor);
}

void cKeloNav::BackColor(int32_t value)
{
    if (value == BackColor_)
        return;
    BackColor_ = value;
    // The painters get the colour as asked for; only the settings below receive the nearest one
    // the DC can show.
    PassOn(parts_, [&](auto& p) { p.BackColor(value); });
    // The settings keep the colour the DC can show; without a DC there is
    // nothing to ask, and the colour stays as written.
    const gdi::COLORREF nearest = gdi::GetNearestColor(hDC_, static_cast<gdi::COLORREF>(value));
    NeedPart(parts_.KeloProp)
        .BackColor(nearest == gdi::CLR_INVALID ? value : static_cast<int32_t>(nearest));
}

// Records the pen, brush and background mode the DC came with, for RestoreDCObjects. A slot is
// filled only while it is 0, so the many later calls cannot replace the originals with objects
// selected since.
void cKeloNav::SaveDCObjects()
{
    if (hDC_ == 0)
        return;
    if (savedPen_ == 0)
        savedPen_ = gdi::GetCurrentObject(hDC_, gdi::OBJ_PEN);
    if (savedBrush_ == 0)
        savedBrush_ = gdi::GetCurrentObject(hDC_, gdi::OBJ_BRUSH);
    // GDI reports a background mode of 1 or 2 and uses 0 for failure, so 0 can stand for "not
    // saved". Transparent mode keeps the gaps of dashed lines and the ground behind text
    // unpainted.
    if (savedBkMode_ == 0) {
        savedBkMode_ = gdi::GetBkMode(hDC_);
        gdi::SetBkMode(hDC_, gdi::TRANSPARENT);
    }
}

void cKeloNav::RestoreDCObjects()
{
    if (hDC_ == 0)
        return;
    if (savedPen_ != 0) {
        // SelectObject returns the object it displaces. The original has to go in first, because
        // GDI does not delete a pen while it is selected in a DC.
        gdi::DeleteObject(gdi::SelectObject(hDC_, savedPen_));
        // An empty slot lets the next SaveDCObjects record the DC afresh.
        savedPen_ = 0;
    }
    if (savedBrush_ != 0) {
        gdi::DeleteObject(gdi::SelectObject(hDC_, savedBrush_));
        savedBrush_ = 0;
    }
    if (savedBkMode_ != 0) {
        gdi::SetBkMode(hDC_, savedBkMode_);
        savedBkMode_ = 0;
    }
}

// ---- Command, engine action and drawing file ----------------------------------------

void cKeloNav::Command(int32_t command)
{
    // An idle instance gets one step with command 0 before the new command takes its place.
    ActionIfIdle();
    Command_ = command;
    // Command 0 only makes the instance idle; no further step is run.
    if (command == 0)
        return;
    constexpr int32_t Block_c = 40;
    cHandle* handles = nullptr;
    int32_t before = 0;
    std::string keyText;
    if (command == Block_c) {
        // The keys of the selected items travel into the block item made:
        // Chr(1), the item's position in the selection, "=" and its key.
        handles = &NeedPart(parts_.Handle);
        // The last handle given out so far. Comparing it after the step shows whether an item was
        // really made.
        before = handles->Handle();
        std::vector<int32_t> selected;
        const int32_t count = NeedPart(parts_.ModSxd).GetAllHandles(selected, 1, false);
        std::vector<std::string> keys;
        if (count > 0 && handles->oKeys.GetKeyArrByHandlesArr(selected, keys)) {
            // The arrays are padded, so element 0 is skipped and i is the position in the
            // selection. If the second of three items has no key, entries 1 and 3 are written and
            // the numbers still match the selection.
            for (int32_t i = 1; i <= count && static_cast<size_t>(i) < keys.size(); ++i)
                if (!keys[static_cast<size_t>(i)].empty())
                    cStrStream::AddKeyBlockEntry(keyText, i, keys[static_cast<size_t>(i)]);
        }
    }
    // Does nothing while a step is already running: a command given from inside a step is then
    // only stored.
    Action();
    // With an unchanged handle no block came out of the step, and the keys must not be attached to
    // the item that happened to be last.
    if (handles && !keyText.empty() && handles->Handle() != before)
        handles->oKeys.PushData(handles->Handle(), keyText);
}

// Command_ 0 means idle. With a command pending nothing is run, so that command is not carried out
// an extra time.
void cKeloNav::ActionIfIdle()
{
    if (Command_ == 0)
        Action();
}

// Runs one interpreter step, then, if the step left an Array request, places its copies, and at
// last lets StepEnded run the queued work. Failures are reported through Step, so the closing part
// is reached all the same.
void cKeloNav::Action()
{
    // A step can lead back here through Command or KeyCode; the inner call returns at once and the
    // outer step goes on.
    if (fActionBusy_)
        return;
    // The interpreter may change this through the reference; -1 reports that it has exited.
    int16_t mode = 1;
    {
        // No failing step leaves the instance paused.
        ClearOnExit busy{fActionBusy_};
        // Both flags fall at the end of this block, before StepEnded: with fActionBusy_ still up,
        // StepRunning would answer true and the queued work would stay where it is.
        ClearOnExit formOn{fFormOn};
        fActionBusy_ = true;
        fFormOn = true;
        Step([&] { Interpreter().KeloAction(mode); });
    }
    constexpr int16_t Exited = -1;
    if (mode == Exited)
        Step([&] { NeedPart(parts_.ModLb1).TelosExe(); });
    cDirect* direct = nullptr;
    Step([&] { direct = &NeedPart(parts_.Direct); });
    if (!direct || !direct->MultiOn) {
        StepEnded(mode);
        return;
    }
    // The repeat places every copy of the Array here; the interpreter's own
    // next-copy action, queued by the step that took the points, would place
    // each of them a second time, so it is taken out of the queue.
    if (cModSxd* sxd = parts_.ModSxd) {
        constexpr int16_t NextCopy_c = 62;
        std::string& queue = sxd->ActionState.energbuf;
        std::string kept;
        // The queue holds action codes of two bytes each, so it is walked in pairs. Codes 5, 62, 7
        // in six bytes become 5, 7 in four; a single byte left at the end is dropped.
        for (size_t i = 0; i + 1 < queue.size(); i += 2)
            if (LibMath::Bin2ToInt(std::string_view(queue).substr(i, 2)) != NextCopy_c)
                kept += queue.substr(i, 2);
        queue = kept;
    }

    // The Array repeat: every copy of one Array forms one undo step.
    direct->MultiOn = false;
    // The recorder state is kept to be put back after the copies, whether it was on or off before.
    const int16_t keptRecorder = UndoRecorderOn_;
    Step([&] { UndoRecorderOn(-1); });
    cHandle* handles = nullptr;
    int32_t before = 0;
    Step([&] {
        handles = &NeedPart(parts_.Handle);
        before = handles->Handle();
    });
    cKeloProp* prop = nullptr;
    Step([&] { prop = &NeedPart(parts_.KeloProp); });
    bool cancelled = false;
    const float columns = static_cast<float>(direct->MultiCntX);
    // Walks column by column. With 3 columns, 2 rows and distances 10 and 5 the copies land at
    // (0,5), (10,0), (10,5), (20,0) and (20,5): five copies and the original.
    for (float i = 1; i <= columns && !cancelled; i += 1.0f) {
        const float rows = static_cast<float>(direct->MultiCntY);
        for (float j = 1; j <= rows; j += 1.0f) {
            // Asked before each copy, so a cancel takes effect between two copies. Those already
            // placed stay and are still handed over as new items below.
            if (prop && prop->CancelMulti() != 0) {
                Step([&] { Interpreter().CancelMultiOn(); });
                cancelled = true;
                break;
            }
            const Handles_t items = Handles_t::FromPadded(direct->MultiSelectStrH);
            // Offsets are counted from the original selection, not from the previous copy, so
            // rounding does not add up along the Array.
            const float dx = (i - 1) * direct->MultiDx;
            const float dy = (j - 1) * direct->MultiDy;
            // The starting position is never copied.
            if (!(dx == 0 && dy == 0))
                Step([&] { CopyForArray(items, dx, dy); });
        }
    }
    Step([&] {
        if (!handles)
            return;
        const int32_t after = handles->Handle();
        // Each handle given out during the repeat belongs to a copy. Going from 40 to 43 gives 41,
        // 42 and 43 behind the unused element 0. If nothing was made, the list of new items is
        // left alone.
        if (after > before) {
            std::vector<int32_t> made(1, 0);
            for (int32_t h = before + 1; h <= after; ++h)
                made.push_back(h);
            handles->SetNewHandles(made, false);
        }
    });
    Step([&] { UndoRecorderOn(keptRecorder); });
    if (prop)
        Step([&] { prop->CancelMulti(0); });
    // Called only now, so queued work finds the whole Array in place and the undo recorder back in
    // its earlier state.
    StepEnded(mode);
}

// A step run on behalf of the shell. Unlike in Action, an error goes on to the caller; the flag is
// cleared on the way out, StepEnded is skipped, and queued work waits for the next step that ends.
void cKeloNav::ShellStep(int16_t& mode)
{
    {
        ClearOnExit stepping{fShellStep_};
        fShellStep_ = true;
        Interpreter().KeloAction(mode);
    }
    StepEnded(mode);
}

// True during a step of either kind, and also while the exit flag of KeloDim is up.
bool cKeloNav::StepRunning()
{
    return fActionBusy_ || fShellStep_ || NeedPart(parts_.KeloDim).fExitAction;
}

// Runs the work at once when no step is running, and its errors then reach the caller. Otherwise
// it is queued for StepEnded, where errors are reported through Step instead.
void cKeloNav::AfterStep(std::function<void()> work)
{
    if (StepRunning())
        afterStep_.push_back(std::move(work));
    else
        work();
}

void cKeloNav::StepEnded(int16_t mode)
{
    constexpr int16_t Exited = -1;
    // After an exit the queued work is thrown away, since the session it was meant for has ended.
    if (mode == Exited)
        afterStep_.clear();
    if (afterStep_.empty() || StepRunning())
        return;
    std::vector<std::function<void()>> work;
    // Swapped out before the loop: work that queues more, or starts a step that ends here again,
    // changes the member list and not the one being walked.
    work.swap(afterStep_);
    for (const std::function<void()>& w : work)
        Step(w);
}

// Places one copy of the items, moved by dx and dy, through DoKeloAction. The handles and the
// error code it returns are not passed on; Action finds the new items by comparing handles.
bool cKeloNav::CopyForArray(const Handles_t& Handles, float dx, float dy)
{
    if (Handles.empty())
        return false;
    constexpr int32_t Copy_c = 33;
    bool fNew = false;
    Handles_t made;
    rt::Variant vOut;
    int32_t errCode = 0;
    return DoKeloAction(Handles, KeloActionParam::Of(KeloMove_t{dx, dy}), Copy_c, fNew, made, vOut, errCode);
}

void cKeloNav::KeyCode(const std::string& value)
{
    // Stored before the step, so the key is in place when the step runs. An empty value only
    // clears the key.
    KeyCode_ = value;
    if (!value.empty())
        Action();
}

namespace {

// The application's busy cursor for a drawing switch, put back however the
// switch ends.
struct BusyCursor {
    // Qt keeps override cursors on a stack, so one may be taken off only if this object has put
    // one on.
    bool on = false;
    explicit BusyCursor(bool show)
    {
        // Override cursors need a GUI application; under a plain QCoreApplication, or with none,
        // this does nothing.
        if (show && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            on = true;
        }
    }
    ~BusyCursor()
    {
        if (on)
            QGuiApplication::restoreOverrideCursor();
    }
};

} // namespace

void cKeloNav::filename(const std::string& sFileName)
{
    if (sFileName == filename_)
        return;
    // Taken before the new name is stored, as it decides whether this is the first name of a
    // session.
    const bool hadName = !filename_.empty();
    filename_ = sFileName;
    // The first name of a session and the clearing at its end are only
    // stored: the shell opens and closes sessions itself.
    if (!hadName || sFileName.empty())
        return;
    constexpr int32_t HideCursor_m = 204, Load_c = 71, AutoLimits_c = 50;
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    const bool bmpOn = dim.DrawingBMPOn;
    if (bmpOn) {
        // Runs before Loading is set, so the old cursor and picture are gone by the time the new
        // drawing is read.
        Command(HideCursor_m);
        ClearScreen();
    }
    BusyCursor busy(bmpOn);
    if (bmpOn)
        dim.Loading = true;
    Command(Load_c);
    // The limits can be worked out only once the drawing is loaded.
    if (NeedPart(parts_.KeloProp).OnLoadAutoLimitsOn() != 0)
        Command(AutoLimits_c);
    if (bmpOn)
        dim.Loading = false;
}

// As in the other int16_t answers of this class, true is -1 and false is 0.
int16_t cKeloNav::ActionInProgress() { return Interpreter().fActionInProgress() ? -1 : 0; }

int16_t cKeloNav::isSelected() { return NeedPart(parts_.ModSxd).HasSelectStr() ? -1 : 0; }

int16_t cKeloNav::IsSelectedItem(int32_t& Handle)
{
    const int16_t selected = isSelected();
    // A handle of 0 or less names no item, and without a selection there is nothing to look
    // through.
    if (Handle <= 0 || selected == 0)
        return 0;
    return prgSxd4::NearIsSelectedItem(Handle, klIndex()) != 0 ? -1 : 0;
}

void cKeloNav::Cancel()
{
    constexpr int32_t Cancel_c = 1;
    Command(Cancel_c);
    Interpreter().EraseArrays();
}

// Takes back one level at a time: a running action if there is one, otherwise the selection. With
// nothing selected it does nothing, even during an action.
void cKeloNav::SmallCancel()
{
    constexpr int32_t Cancel_c = 1, Unselect_c = 22;
    cModSxd& store = NeedPart(parts_.ModSxd);
    if (store.HasSelectStr() && ActionInProgress() != 0) {
        Command(Cancel_c);
        Interpreter().EraseArrays();
        // Without this return the second test could find the action ended by the cancel, and the
        // selection would be lost in the same call.
        return;
    }
    if (store.HasSelectStr() && ActionInProgress() == 0) {
        Command(Unselect_c);
        Interpreter().EraseArrays();
    }
}

// ---- Device primitives -------------------------------------------------------------------

bool cKeloNav::MayDraw(bool repaintRecord)
{
    return MayDraw(NeedPart(parts_.KeloDim), repaintRecord);
}

// The gate in front of the drawing calls. When it answers true, DrawMode() has just been called,
// so DrawMode_ is current for the caller. Settings already found can be passed in to spare the
// lookup; null means those of this instance.
bool cKeloNav::MayDraw(cKeloDim& dim, bool repaintRecord, cKeloProp* prop)
{
    if (dim.FreezeDraw)
        return false;
    // The crosshair, the pick box and the rubber bands follow the pointer
    // on the screen. A redraw into a printer page or a metafile runs the
    // interpreter too, which erases and redraws them: they must not end up
    // on the paper or in the file.
    if (dim.CrossHairOn && myHdc() != hDC_)
        return false;
    // Ordinary drawing is held back while automatic redraw is off; the XOR
    // modes of rubber bands and marks still draw.
    const int32_t mode = DrawMode();
    if (mode == kCopyPen && (prop ? *prop : NeedPart(parts_.KeloProp)).AutoRedraw() == 0)
        return false;
    // Only lasting drawing counts as a repaint. A rubber band in XOR mode leaves no trace in the
    // record.
    if (repaintRecord && mode == kCopyPen) {
        dim.fDrawingRepainted(true);
        dim.AddRepaintHandle(dim.RepaintedHandle());
    }
    return true;
}

// The common road of the primitives: gate, then back bitmap, then painter. It answers 0 when the
// drawing was held back and -1 otherwise; what the painter itself returns is not passed on.
template <class F>
int16_t cKeloNav::Draw(bool repaintRecord, int16_t atr, F call, LineInk* ink, bool windowToo)
{
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    cKeloProp* prop = nullptr;
    if (ink) {
        // Fills in the part just found, so the painter need not look it up again for this line.
        ink->dim = &dim;
        prop = ink->prop;
    }
    if (!MayDraw(dim, repaintRecord, prop))
        return 0;
    const bool own = myHdc() == hDC_;
    if (dim.DrawingBMPOn && own) {
        // The back buffer waits to be copied whole after a clear, or stands
        // for the screen in copy-pen mode.
        if (NeedPart(parts_.BmpScreen).Take(atr, call) != 0 && !windowToo)
            return -1;
        // XOR drawing goes on to the window even with the bitmap on, so that rubber bands show at
        // once. Copy-pen drawing does so only while WriteTohDC is set.
        if (DrawMode_ == kCopyPen && !dim.WriteTohDC)
            return -1;
    }
    call(own ? ScreenPainter(parts_) : DevicePainter(parts_));
    return -1;
}

int16_t cKeloNav::mLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t atr, int16_t fIsSel)
{
    return Draw(true, atr, [&](auto& p) { return p.mLine(x1, y1, x2, y2, atr, fIsSel); });
}

int16_t cKeloNav::mInkLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t atr, int16_t fIsSel,
                           const LineInk& ink)
{
    // Compared here to spare the call when many lines of one colour follow each other. The colour
    // must be set before the line is drawn.
    if (ForeColor_ != ink.colour)
        ForeColor(ink.colour);
    // Found for another instance, or without settings: the general road.
    // (Draw takes klIndex() itself, with what it sets.)
    if (!ink.prop || ink.klIndex != parts_.klIndex)
        return mLine(x1, y1, x2, y2, atr, fIsSel);
    // A copy, because Draw writes the part it found into the ink and the caller's is const.
    LineInk here = ink;
    return Draw(true, atr, [&](auto& p) { return p.mInkLine(x1, y1, x2, y2, atr, fIsSel, here); }, &here);
}

// Passes false for the repaint record, so such a line does not add its item to the repainted ones.
int16_t cKeloNav::mLineTo(int32_t x2, int32_t y2, int16_t atr, int16_t fIsSel)
{
    // The pen moves on the window too, whatever the buffer answers.
    return Draw(false, atr, [&](auto& p) { return p.mLineTo(x2, y2, atr, fIsSel); }, nullptr, true);
}

int16_t cKeloNav::mCircle(int32_t x11, int32_t y11, int32_t aR, int16_t atr, int16_t fIsSel)
{
    return Draw(true, atr, [&](auto& p) { return p.mCircle(x11, y11, aR, atr, fIsSel); });
}

int16_t cKeloNav::mNoFilledCircle(int32_t x11, int32_t y11, int32_t aR, int16_t atr, int16_t fIsSel)
{
    return Draw(true, atr, [&](auto& p) { return p.mNoFilledCircle(x11, y11, aR, atr, fIsSel); });
}

int16_t cKeloNav::mCircleSolid(int32_t x11, int32_t y11, int32_t aR, int16_t atr, int16_t fIsSel, int16_t fillatr)
{
    return Draw(true, atr, [&](auto& p) { return p.mCircleSolid(x11, y11, aR, atr, fIsSel, fillatr); });
}

int16_t cKeloNav::mEllipse(int32_t x11, int32_t y11, int32_t aR, int32_t bR, int16_t atr, int16_t fIsSel)
{
    return Draw(true, atr, [&](auto& p) { return p.mEllipse(x11, y11, aR, bR, atr, fIsSel); });
}

int16_t cKeloNav::mEllipseSolid(int32_t x11, int32_t y11, int32_t aR, int32_t bR, int16_t atr, int16_t fIsSel,
                                int16_t fillatr)
{
    return Draw(true, atr, [&](auto& p) { return p.mEllipseSolid(x11, y11, aR, bR, atr, fIsSel, fillatr); });
}

int16_t cKeloNav::mPlayWidthLine(const rt::OneBased<int32_t>& xV, const rt::OneBased<int32_t>& yV, int16_t atr,
                                 int16_t iPaxos, int16_t fIsSel)
{
    // The painters take the outline padded.
    const std::vector<int32_t> x = xV.Padded(), y = yV.Padded();
    return Draw(true, atr, [&](auto& p) { return p.mPlayWidthLine(x, y, atr, iPaxos, fIsSel); });
}

int16_t cKeloNav::mPSet(int32_t x11, int32_t y11, int16_t atr, int16_t fIsSel)
{
    return Draw(true, atr, [&](auto& p) { return p.mPSet(x11, y11, atr, fIsSel); });
}

int16_t cKeloNav::mText(std::string& sText, std::string& sFontName, int32_t xPos, int32_t yPos, int32_t lTxtHeight,
                        int32_t lTxtWidth, int32_t lTxtEscapement, int32_t lTxtWeight, int16_t fItalic,
                        int16_t fUnderline, int16_t fStrikeOut, int32_t lCharSet, int16_t atr, int16_t fIsSel,
                        int32_t wFormat, int32_t bx1, int32_t by1, int32_t bx2, int32_t by2)
{
    return Draw(true, atr, [&](auto& p) {
        return p.mText(sText, sFontName, xPos, yPos, lTxtHeight, lTxtWidth, lTxtEscapement, lTxtWeight, fItalic,
                       fUnderline, fStrikeOut, lCharSet, atr, fIsSel, wFormat, bx1, by1, bx2, by2);
    });
}

// Does not use Draw, as a shape may go to the recorder instead of a painter and may need its
// outline drawn separately. False means only that drawing was held back; a shape that was
// recorded, or skipped for want of points, answers true.
bool cKeloNav::mFillPolygon(const rt::OneBased<float>& x, const rt::OneBased<float>& y, int32_t nCount,
                            const KeloFill_t& mFillType, int32_t ShapeType, int16_t shBrdClr, int32_t lBrdWidth,
                            int16_t shBrdStyle, bool fIsSel, bool fToDel)
{
    if (!MayDraw(true))
        return false;
    // The recorder and the painters take the vertices padded.
    const std::vector<float> lpPointX = x.Padded(), lpPointY = y.Padded();
    SaveDCObjects();
    const int32_t k = klIndex();
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    // Shapes layered by z-order are drawn later by the recorder.
    if (NeedPart(parts_.KeloProp).ShapeZorderOn() != 0 && dim.ShapeRecorderOn) {
        dim.PushShape(lpPointX, lpPointY, nCount, mFillType, ShapeType, shBrdClr, lBrdWidth, shBrdStyle, fIsSel);
        return true;
    }
    KeloFill_t fill = mFillType;
    const int16_t sel = fIsSel ? -1 : 0, del = fToDel ? -1 : 0;
    const bool own = myHdc() == hDC_;
    if (dim.DrawingBMPOn && own) {
        if (NeedPart(parts_.BmpScreen).Take(0, [&](cGraphics& p) {
                p.mFillPolygon(lpPointX, lpPointY, nCount, fill, ShapeType, shBrdClr, lBrdWidth, shBrdStyle, sel,
                               del);
            }) != 0)
            return true;
        if (DrawMode_ == kCopyPen && !dim.WriteTohDC)
            return true;
    }
    constexpr int32_t PointShape = 9;
    // Element 0 is padding, so five stored values are four vertices.
    int32_t n = lpPointX.empty() ? 0 : static_cast<int32_t>(lpPointX.size()) - 1;
    if (ShapeType != PointShape) {
        // The count must agree with the arrays, and two vertices are the least that make an
        // outline. A point shape skips these tests and needs just one.
        if (n != nCount || n < 2 || lpPointY.size() < lpPointX.size())
            return true;
        int16_t same = 0;
        const auto last = static_cast<size_t>(n);
        // A square given as five points, the last on the first, becomes four for the outline. The
        // painter still receives the full count.
        NeedPart(parts_.GeomLib).PointsCoincide(lpPointX[1], lpPointY[1], lpPointX[last], lpPointY[last], same);
        if (same != 0)
            --n;
        if (n < 2)
            return true;
    } else if (n <= 0) {
        return true;
    }
    // The outline takes a 16-bit width. 40000 becomes 32767 here, where a plain cast would turn it
    // into -25536.
    const auto width16 = static_cast<int16_t>(std::clamp<int32_t>(lBrdWidth, INT16_MIN, INT16_MAX));
    cGraphics& painter = own ? ScreenPainter(parts_) : DevicePainter(parts_);
    // An answer of 0 from the painter leaves the outline to be drawn here, with the closing point
    // already taken off.
    if (painter.mFillPolygon(lpPointX, lpPointY, nCount, fill, ShapeType, shBrdClr, lBrdWidth, shBrdStyle, sel,
                             del) == 0)
        prgSxd4::DrawShapeOutline(fill, ShapeType, lpPointX, lpPointY, n, shBrdClr, width16, shBrdStyle, k);
    return true;
}

void cKeloNav::Cls()
{
    // Happens before the tests below, so the redraw memory is emptied even when the screen is
    // frozen or not redrawn.
    NeedPart(parts_.RedrawMem).DeleteAllData();
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    cKeloProp& prop = NeedPart(parts_.KeloProp);
    if (dim.FreezeDraw)
        return;
    const int32_t mode = DrawMode();
    if (mode == kCopyPen && prop.AutoRedraw() == 0)
        return;
    prop.PrepareColors();
    // A named variable, because SetPixelRes takes the DC by reference. The resolution is refreshed
    // for a print target too, which is why this stands before the return.
    gdi::HDC target = myHdc();
    SetPixelRes(target);
    // A print target is never cleared.
    if (myHdc() != hDC_)
        return;
    // From here on copy-pen drawing stays in the back bitmap, when that is on, until WriteTohDC is
    // set again.
    dim.WriteTohDC = false;
    if (mode == kCopyPen)
        dim.fDrawingRepainted(true);
    SaveDCObjects();
    std::string tile = prop.TilePictureFile();
    cBmpScreen& bmp = NeedPart(parts_.BmpScreen);
    // The bitmap receives the full state before it is cleared, even while it is off. If it takes
    // the clear, the window is left as it is.
    bmp.hDC(hDC_);
    bmp.ScaleHeight(ScaleHeight_);
    bmp.ScaleWidth(ScaleWidth_);
    bmp.BackColor(BackColor_);
    bmp.DrawMode(DrawMode_);
    if (dim.DrawingBMPOn && bmp.Cls(tile) != 0)
        return;
    // The grips of the selection region go with the picture they marked.
    DeleteNowMarkRegion();
    ClearScreen();
}

// Clears to one colour, without a tile picture. Unlike Cls it leaves the redraw memory and the
// pixel resolution alone.
void cKeloNav::ColorCls(int32_t crColor)
{
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    if (dim.FreezeDraw)
        return;
    const int32_t mode = DrawMode();
    if (mode == kCopyPen && NeedPart(parts_.KeloProp).AutoRedraw() == 0)
        return;
    if (mode == kCopyPen)
        dim.fDrawingRepainted(true);
    if (myHdc() != hDC_)
        return;
    dim.WriteTohDC = false;
    SaveDCObjects();
    if (dim.DrawingBMPOn && NeedPart(parts_.BmpScreen).ColorCls(crColor) != 0)
        return;
    DeleteNowMarkRegion();
    ScreenPainter(parts_).ColorCls(crColor);
}

void cKeloNav::ClearScreen()
{
    cKeloProp& prop = NeedPart(parts_.KeloProp);
    // A copy that the painter may empty; the comparison with the setting below depends on that.
    std::string tile = prop.TilePictureFile();
    cGraphics& painter = ScreenPainter(parts_);
    painter.hDC(hDC_);
    painter.ScaleHeight(ScaleHeight_);
    painter.ScaleWidth(ScaleWidth_);
    painter.BackColor(BackColor_);
    painter.DrawMode(DrawMode_);
    painter.Cls(tile);
    // A picture that exists but cannot be tiled is not tried again.
    if (!prop.TilePictureFile().empty() && tile.empty())
        prop.TilePictureFile("");
}

// ---- Bounds ---------------------------------------------------------------------------

void cKeloNav::GetDrawingBounds()
{
    NeedPart(parts_.ModSxd).GetBounds(xMin_, xMax_, yMin_, yMax_, zMin_, zMax_);
}

void cKeloNav::SetDrawingBounds()
{
    NeedPart(parts_.ModSxd).SetBounds(xMin_, xMax_, yMin_, yMax_, zMin_, zMax_);
}

void cKeloNav::GetDrawingKeloBounds()
{
    NeedPart(parts_.ModSxd).GetKeloBounds(xMinKlo_, xMaxKlo_, yMinKlo_, yMaxKlo_, zMinKlo_, zMaxKlo_);
}

void cKeloNav::SetDrawingKeloBounds()
{
    NeedPart(parts_.ModSxd).SetKeloBounds(xMinKlo_, xMaxKlo_, yMinKlo_, yMaxKlo_, zMinKlo_, zMaxKlo_);
}

// The limits arrive corner by corner, while the store takes them axis by axis. All four are
// replaced, so nothing has to be read first.
void cKeloNav::ZoomWindow(float xMin, float yMin, float xMax, float yMax)
{
    xMinZoom_ = xMin, yMinZoom_ = yMin, xMaxZoom_ = xMax, yMaxZoom_ = yMax;
    SetDrawingZoomBounds();
}

void cKeloNav::KeloArea(float xMin, float yMin, float zMin, float xMax, float yMax, float zMax)
{
    xMinKlo_ = xMin, yMinKlo_ = yMin, zMinKlo_ = zMin, xMaxKlo_ = xMax, yMaxKlo_ = yMax, zMaxKlo_ = zMax;
    SetDrawingKeloBounds();
}

void cKeloNav::DrawingExtents(float xMin, float yMin, float zMin, float xMax, float yMax, float zMax)
{
    xMin_ = xMin, yMin_ = yMin, zMin_ = zMin, xMax_ = xMax, yMax_ = yMax, zMax_ = zMax;
    SetDrawingBounds();
}

void cKeloNav::GetDrawingZoomBounds()
{
    NeedPart(parts_.ModSxd).GetZoomBounds(xMinZoom_, xMaxZoom_, yMinZoom_, yMaxZoom_);
}

void cKeloNav::SetDrawingZoomBounds()
{
    NeedPart(parts_.ModSxd).SetZoomBounds(xMinZoom_, xMaxZoom_, yMinZoom_, yMaxZoom_, 0);
}

// Makes the getter and setter of one limit. Both read the whole group first: writing xMax sends
// all six values back, and stale copies would overwrite what the store has changed since.
#define KELO_BOUND(NAME, GET, SET)                                                                                     \
    float cKeloNav::NAME()                                                                                            \
    {                                                                                                                 \
        GET();                                                                                                        \
        return NAME##_;                                                                                               \
    }                                                                                                                 \
    void cKeloNav::NAME(float v)                                                                                      \
    {                                                                                                                 \
        GET();                                                                                                        \
        NAME##_ = v;                                                                                                  \
        SET();                                                                                                        \
    }
KELO_BOUND(xMin, GetDrawingBounds, SetDrawingBounds)
KELO_BOUND(yMin, GetDrawingBounds, SetDrawingBounds)
KELO_BOUND(zMin, GetDrawingBounds, SetDrawingBounds)
KELO_BOUND(xMax, GetDrawingBounds, SetDrawingBounds)
KELO_BOUND(yMax, GetDrawingBounds, SetDrawingBounds)
KELO_BOUND(zMax, GetDrawingBounds, SetDrawingBounds)
KELO_BOUND(xMinKlo, GetDrawingKeloBounds, SetDrawingKeloBounds)
KELO_BOUND(yMinKlo, GetDrawingKeloBounds, SetDrawingKeloBounds)
KELO_BOUND(zMinKlo, GetDrawingKeloBounds, SetDrawingKeloBounds)
KELO_BOUND(xMaxKlo, GetDrawingKeloBounds, SetDrawingKeloBounds)
KELO_BOUND(yMaxKlo, GetDrawingKeloBounds, SetDrawingKeloBounds)
KELO_BOUND(zMaxKlo, GetDrawingKeloBounds, SetDrawingKeloBounds)
KELO_BOUND(xMinZoom, GetDrawingZoomBounds, SetDrawingZoomBounds)
KELO_BOUND(yMinZoom, GetDrawingZoomBounds, SetDrawingZoomBounds)
KELO_BOUND(xMaxZoom, GetDrawingZoomBounds, SetDrawingZoomBounds)
KELO_BOUND(yMaxZoom, GetDrawingZoomBounds, SetDrawingZoomBounds)
#undef KELO_BOUND

void cKeloNav::BoundsDrawing_Calc()
{
    constexpr int32_t CalcBounds_c = 201;
    // The command has the engine work out the bounds; the read after it brings them into the
    // members.
    Command(CalcBounds_c);
    GetDrawingBounds();
}

int16_t cKeloNav::BoundsSelectedItems_Get(float& xMin, float& yMin, float& zMin, float& xMax, float& yMax,
                                          float& zMax)
{
    // With nothing selected the six outputs are left untouched, so callers must look at the answer
    // before using them.
    if (isSelected() == 0)
        return 0;
    return NeedPart(parts_.ModSxd).GetSelectBounds(xMin, yMin, zMin, xMax, yMax, zMax) ? -1 : 0;
}

// ---- Print target ----------------------------------------------------------------------

void cKeloNav::PrintDevice(gdi::HDC h)
{
    PrintDevice_ = h;
    DevicePainter(parts_).hDC(h);
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    // A device starts the printing state: no grid, and the pixel resolution of that device. A
    // value of 0 ends it, which brings both back to the window and redraws.
    if (h != 0) {
        dim.NoShowGrid = true;
        SetPixelRes(h);
        return;
    }
    dim.NoShowGrid = false;
    SetPixelRes(hDC_);
    constexpr int32_t Redraw_c = 31;
    Command(Redraw_c);
}

void cKeloNav::PrintFactor(float v)
{
    // Written as a negated comparison so that NaN fails it too. 0, -2, NaN and infinity all become
    // 1.
    if (!(v > 0) || !std::isfinite(v))
        v = 1.0f;
    PrintFactor_ = v;
    DevicePainter(parts_).PrintFactor(v);
}

int16_t cKeloNav::AbortPrinting()
{
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    // Answers 0 when there is no job to stop, and -1 once the stop has been requested.
    if (!dim.IsPrinting || hPrinterDC_ == 0)
        return 0;
    // Our printer DCs have no abort procedure to clear: the job stops at
    // its next check of IsPrinting.
    dim.IsPrinting = false;
    dim.PauseZoomEvents = false;
    return -1;
}

// ---- The engine as the foundation sees it --------------------------------------------------

void cKeloNav::SetLayerOff(const std::vector<int16_t>& states) { NeedPart(parts_.ModSxd).SetLayerOff(states); }

void cKeloNav::GetLayerOff(std::vector<int16_t>& states) { NeedPart(parts_.ModSxd).GetLayerOff(states); }

int16_t cKeloNav::LayerOffVal(int16_t layer) { return NeedPart(parts_.ModSxd).LayerOffVal(layer); }

void cKeloNav::SetLineStylesData(const LineStylesData_t& data)
{
    NeedPart(parts_.ModSxd2).SetLineStylesData(data);
}

void cKeloNav::ResetScreen() { NeedPart(parts_.ModSxd).ResetScreen(); }

void cKeloNav::ReloadMessages(int32_t klIndex) { PrgRest::ReloadMessages(klIndex); }

int32_t cKeloNav::GetKeloStatus(KeloStatus_t& status)
{
    // Reset first, so fields the interpreter does not fill hold their defaults and not values of
    // an earlier call.
    status = KeloStatus_t();
    Interpreter().GetKeloStatus(status);
    return -1;
}

std::string cKeloNav::GetLastRecStr() { return NeedPart(parts_.ModSxd).GetLastRecStr(); }

// ---- The engine links ----------------------------------------------------------------

int32_t KeloLinks::hwnd() { return nav_.hwnd(); }

// The instance keeps ownership; the pointer is null while there is no writer and must not be kept
// beyond its life.
cDrawing2Swf* KeloLinks::oSWF() { return nav_.oSWF.get(); }
bool KeloLinks::UndoRecorderOn() { return nav_.UndoRecorderOn() != 0; }
// Turns a bool into the -1 and 0 the instance works with; the readers beside it take any other
// value than 0 as true.
void KeloLinks::SetUndoRecorderOn(bool on) { nav_.SetUndoRecorderOn(on ? -1 : 0); }
bool KeloLinks::ContinueUndo() { return nav_.ContinueUndo() != 0; }
cSVG* KeloLinks::oSVG() { return nav_.oSVG.get(); }
