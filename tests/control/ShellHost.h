/*
 * Builds a working shell whose surroundings a test can script and inspect. ShellControl creates
 * the instance, gives it and the host to the shell, and only then initialises the shell. Calls out
 * of the shell end in FakeShellHost, where they read plain fields, change them, or are added to
 * lists and counters. Events travel from the instance to the shell and from the shell to EventLog,
 * so the log holds what the shell raised, in order. Teardown cuts the event link first and then
 * destroys the shell before the instance it uses.
 */
#pragma once
// One control's shell over a real instance, with a host that records what
// the shell asks of the control around it, a fake interpreter whose step
// runs what a test gives it, and a listener of the control's events.
#include "GuiApp.h"

#include "control/common/KeloEngine.h"
#include "control/common/cKeloDim.h"
#include "control/geometry/cGeometry.h"
#include "control/instance/KeloInstance.h"
#include "control/shell/KeloShell.h"
#include "tests/control/NullLinks.h"
#include "control/store/prgSxd4_store.h"
#include "platform/forms/Timer.h"

#include <QTemporaryDir>
#include <QWidget>

#include <cmath>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Most answers are fields with a matching setter, so a test prepares them before the call and
// reads them after it. The std::function members are hooks: left empty, they give a plain default,
// so a test fills in only those it needs.
struct FakeShellHost : KeloShellHost {
    // Not owned, and null until someone sets it; the overrides that go through it check for that.
    KeloInstance* in = nullptr;
    // dispatched holds commands given to DispatchCommand, navCommands those written to NavCommand.
    // Neither runs anything.
    std::vector<int32_t> dispatched, navCommands;
    std::vector<std::string> notices, errors;
    int clears = 0, steps = 0, starts = 0, scrollUpdates = 0, lensDraws = 0, lensCloses = 0, grids = 0, erases = 0;
    int32_t navCommand = 0, backColor = 0, foreColor = 0, width = 0, height = 0, interval = 10;
    bool formOn = false, continueUndo = false, enabled = true, recorder = false, otherFocus = false;
    // The flag selected controls only BoundsSelectedItems_Get, while isSelected looks at the
    // selection list. A test that needs both has to set both.
    bool over = false, stop = false, action = false, timer = false, selected = false;
    int16_t polyLine = 0, pointer = 0;
    Cursor cursor = Cursor::Default;
    std::string navFile;
    // Boxes of six run x1, y1, z1, x2, y2, z2, and zoom runs x1, y1, x2, y2. The area from -5 to
    // 20 encloses the extents from 0 to 10.
    float extents[6] = {0, 0, 0, 10, 10, 0};
    float area[6] = {-5, -5, 0, 20, 20, 0};
    float zoom[4] = {0, 0, 10, 10};
    rt::OneBased<int32_t> selection;
    std::vector<std::vector<float>> printed;
    // The mode is passed by reference, so a step can change it for the shell.
    std::function<void(int16_t&)> step; // the interpreter's step

    void SetIndex() override
    {
        if (in)
            in->MakeCurrent();
    }
    KeloInstance* Instance() override { return in; }
    int32_t NavCommand() override { return navCommand; }
    // Written commands go to the list only. The getter returns navCommand, which the test sets, so
    // a command written here is not read back as the current one.
    void NavCommand(int32_t c) override { navCommands.push_back(c); }
    bool fFormOn() override { return formOn; }
    void fFormOn(bool on) override { formOn = on; }
    bool ContinueUndo() override { return continueUndo; }
    void ContinueUndo(bool on) override { continueUndo = on; }
    bool Enabled() override { return enabled; }
    void Enabled(bool on) override { enabled = on; }
    bool UndoRecorderOn() override { return recorder; }
    void UndoRecorderOn(bool on) override { recorder = on; }
    bool OtherHasFocus() override { return otherFocus; }
    bool MouseIsOver() override { return over; }
    bool MouseIsStop() override { return stop; }
    void GetMouseXY(int32_t& x, int32_t& y) override { x = mouseX, y = mouseY; }
    bool ActionInProgress() override { return action; }
    std::string NavFilename() override { return navFile; }
    void NavFilename(const std::string& n) override { navFile = n; }
    void ClearScreen() override { ++clears; }
    int32_t NavBackColor() override { return backColor; }
    void NavBackColor(int32_t c) override { backColor = c; }
    int32_t NavForeColor() override { return foreColor; }
    void NavForeColor(int32_t c) override { foreColor = c; }
    void SetPen(int16_t, int16_t, int32_t) override {}
    // Only the width and height are kept, the same two fields that NavWidth and NavHeight read and
    // write.
    void NavSurface(int32_t, int32_t, int32_t w, int32_t h, int32_t, int32_t) override { width = w, height = h; }
    int32_t NavWidth() override { return width; }
    void NavWidth(int32_t v) override { width = v; }
    int32_t NavHeight() override { return height; }
    void NavHeight(int32_t v) override { height = v; }
    void DeleteNowMarkRegion() override {}
    void RefreshSelectRegion(bool) override { ++regionRefreshes; }
    void AbortPrinting() override {}
    int32_t PrintDevice() override { return 0; }
    bool BoundsSelectedItems_Get(float& x1, float& y1, float& z1, float& x2, float& y2, float& z2) override
    {
        // On refusal the outputs are left untouched, so the caller must not read them after false.
        if (!selected)
            return false;
        x1 = itemsBox[0], y1 = itemsBox[1], x2 = itemsBox[2], y2 = itemsBox[3], z1 = z2 = 0;
        if (in) {
            // The box is also stored in the instance, so code that reads the selection's limits
            // there sees the same numbers as the caller.
            cKeloDim& d = in->Dim();
            d.xMinSel = x1, d.yMinSel = y1, d.xMaxSel = x2, d.yMaxSel = y2;
        }
        return true;
    }
    void BoundsDrawing_Calc() override {}
    void BoundsStretch_Set(float, float, float, float) override {}
    void GetDrawingExtents(float (&b)[6]) override { std::copy(extents, extents + 6, b); }
    void SetDrawingExtents(const float (&b)[6]) override { std::copy(b, b + 6, extents); }
    void GetDrawingArea(float (&b)[6]) override { std::copy(area, area + 6, b); }
    void SetDrawingArea(const float (&b)[6]) override { std::copy(b, b + 6, area); }
    void GetZoomWindow(float& a, float& b, float& c, float& d) override { a = zoom[0], b = zoom[1], c = zoom[2], d = zoom[3]; }
    void SetZoomWindow(float a, float b, float c, float d) override { zoom[0] = a, zoom[1] = b, zoom[2] = c, zoom[3] = d; }
    int32_t hDC() override { return 0; }
    int32_t hwnd() override { return 0; }
    void KeloAction(int16_t& mode) override
    {
        // Counted before the hook runs and also when there is none, so a hook that looks at steps
        // finds its own step included.
        ++steps;
        if (step)
            step(mode);
    }
    bool GetScrollChange() override { return false; }
    int16_t GetPolyLnOn() override { return polyLine; }
    void RefreshGrid() override { ++grids; }
    void StartEngine() override { ++starts; }
    void TelosExe() override {}
    void EraseArrays() override { ++erases; }
    // Nothing is recorded and zoom does not change; only SetZoomWindow moves the window in this
    // host.
    void SetNewZoomBounds(float, float, float, float) override {}
    void DispatchCommand(int32_t c) override { dispatched.push_back(c); }
    void CloseMagnifier() override
    {
        ++lensCloses;
        // Clears the instance's flag as well as counting, so that the shell does not go on seeing
        // an open lens after asking for it to be closed.
        if (in)
            in->Dim().MagnifyOn = false;
    }
    void DrawMagnifier(int16_t) override { ++lensDraws; }
    void ResetScrollState() override {}
    void MarkNewBounds() override {}
    void UpdateScrollBars() override { ++scrollUpdates; }
    void AbortDrag() override {}
    int16_t MouseInRgn() override { return grip; }
    int16_t MouseRgnPointer(int16_t) override { return 0; }
    void RedrawShapes() override {}
    bool isSelected() override { return !selection.empty(); }
    rt::OneBased<int32_t> SelectedHandles() override { return selection; }
    int32_t PasteAtPoint(float, float) override { return 0; }
    bool PrintBox(float x1, float y1, float x2, float y2, bool) override
    {
        printed.push_back({x1, y1, x2, y2});
        return true;
    }
    // The public members of printing, the clipboard, point selection and
    // imports: refused, as by a control without them.
    bool PrintToPrinter(const std::string&, int32_t, float, float, float, float, float, bool, bool, bool,
                        bool) override
    {
        return false;
    }
    bool CopyToClipboard(int32_t, int32_t, bool, float, float, float, float, float) override { return false; }
    int32_t PasteFromClipboard(float, float, float, float, int32_t, int16_t, int32_t) override { return 0; }
    bool SelectPoints(const std::string&, int32_t, bool, bool) override { return false; }
    void ImportDropped(const std::string&, const std::string&, float, float, rt::OneBased<int32_t>&) override {}
    int32_t Add_Picture(const rt::OneBased<std::string>&, float, float, float, float) override { return 0; }
    bool GetPictureSize(const std::string&, float&, float&) override { return false; }
    // The switch and the interval are only stored. No timer runs behind them, so a test has to
    // make the tick's call itself.
    bool TimerEnabled() override { return timer; }
    void TimerEnabled(bool on) override { timer = on; }
    int32_t TimerInterval() override { return interval; }
    void TimerInterval(int32_t ms) override { interval = ms; }
    void SetPointer(int16_t p, Cursor c) override { pointer = p, cursor = c; }
    bool LoadSelectCursor(const std::string&) override { return true; }
    void ShowError(const std::string& d, const char*) override { errors.push_back(d); }
    void PropertyChanged(const char* name) override { notices.push_back(name); }
    void SurfaceBackColor(int32_t) override {}
    // 6255 and 5490 are 15 times the 417 and 366 pixels returned below, so the two sizes describe
    // one control. Change them together.
    int32_t ControlWidth() override { return 6255; }
    int32_t ControlHeight() override { return 5490; }
    int32_t ScaleWidthPixels() override { return 417; }
    int32_t ScaleHeightPixels() override { return 366; }
    void PlaceHiddenBoxes(bool) override {}

    // Input, drags and the automatic object snap: pixels are drawing units
    // with y turned upwards from pixel row 400.
    int32_t mouseX = 0, mouseY = 0, osnapStatus = 0, regionRefreshes = 0;
    // Returned by MouseInRgn whatever the mouse position is.
    int16_t grip = -1;
    float itemsBox[4] = {0, 0, 0, 0};
    KeloStatus_t status;
    bool statusOk = true, hasStart = false;
    float start[3] = {0, 0, 0};
    // Both drag hooks count as a refusal when empty: DragRgn and StretchItems then return false.
    std::function<bool(int16_t, int32_t&, int32_t&, bool&)> dragRgn;
    std::function<bool(const KeloStretch_t&)> stretch;
    std::vector<rt::OneBased<int32_t>> reselected;
    std::function<std::unique_ptr<cGeometry>()> geometry;
    std::unique_ptr<QWidget> window; // the control's window, with the marker on it
    bool DragRgn(int16_t g, int32_t& dx, int32_t& dy, bool& moved) override
    {
        // Reset before the hook is called, so a missing hook, or one that leaves moved alone,
        // reports no movement.
        moved = false;
        return dragRgn && dragRgn(g, dx, dy, moved);
    }
    int32_t GetOSnapStatus() override { return osnapStatus; }
    bool StretchItems(rt::OneBased<int32_t>&, const KeloStretch_t& box) override { return stretch && stretch(box); }
    bool SelectItems(rt::OneBased<int32_t>& h, int32_t) override
    {
        // The handles are noted but selection stays as it was, so isSelected does not follow from
        // this call.
        reselected.push_back(h);
        return true;
    }
    bool GetKeloStatus(KeloStatus_t& s) override
    {
        if (statusOk)
            s = status;
        return statusOk;
    }
    bool LongToSingle(int32_t x, int32_t y, float& xs, float& ys) override
    {
        // Pixel row 100 becomes y = 300, and row 400 becomes 0.
        xs = float(x), ys = float(400 - y);
        return true;
    }
    bool SingleToLong(float xs, float ys, int32_t& x, int32_t& y) override
    {
        // The inverse of LongToSingle for whole pixels. lround takes halves away from zero, so y =
        // 99.5 gives 300.5 and then row 301.
        x = int32_t(std::lround(xs)), y = int32_t(std::lround(400 - ys));
        return true;
    }
    bool GetLineStartPoint(float& x, float& y, float& z) override
    {
        // Without a start point the outputs keep the caller's values.
        if (hasStart)
            x = start[0], y = start[1], z = start[2];
        return hasStart;
    }
    std::unique_ptr<cGeometry> NewGeometry() override
    {
        // The caller owns the new object. The hook lets a test supply a geometry of its own.
        return geometry ? geometry() : std::make_unique<cGeometry>();
    }
    forms::Shape& Shape1() override
    {
        // Made on first use, because a QWidget needs the application object and ShellControl
        // constructs its host before its constructor body calls GuiApp.
        if (!window) {
            window = std::make_unique<QWidget>();
            window->resize(400, 400);
            (new forms::Shape(window.get()))->hide();
        }
        return *window->findChild<forms::Shape*>();
    }
};

// Records the events by name, in order.
struct EventLog : KeloEvents {
    std::vector<std::string> names;
    std::function<void()> onSelectChange;
    std::function<void(float&, bool&)> onBeforeMove;
    void SelectChange(int32_t&) override
    {
        // The name is added before the hook runs, so events that the hook itself sets off come
        // later in the list. BeforeMove follows the same order.
        names.push_back("SelectChange");
        if (onSelectChange)
            onSelectChange();
    }
    void NewUserItems(std::vector<int32_t>&) override { names.push_back("NewUserItems"); }
    void Change() override { names.push_back("Change"); }
    void Paint() override { names.push_back("Paint"); }
    void Resize() override { names.push_back("Resize"); }
    void MouseIn() override { names.push_back("MouseIn"); }
    void MouseOut() override { names.push_back("MouseOut"); }
    void MouseStop() override { names.push_back("MouseStop"); }
    void DrawingRepainted(std::vector<int32_t>&) override { names.push_back("DrawingRepainted"); }
    void ZoomChange(float&, float&, float&, float&) override { names.push_back("ZoomChange"); }
    void PrintingPage(int32_t&, int32_t&) override { names.push_back("PrintingPage"); }
    void BeforeClick(int16_t&, int16_t&, int32_t&, int32_t&, KeloClickType&, bool&) override
    {
        // The arguments are left as they came, so the shell carries on with its own values and
        // nothing is cancelled.
        names.push_back("BeforeClick");
    }
    void BeforeMove(std::vector<int32_t>&, float& mDx, float&, bool& fCancel) override
    {
        names.push_back("BeforeMove");
        // The hook may change the horizontal distance or cancel the move, since both are
        // references; the vertical distance is not offered to it.
        if (onBeforeMove)
            onBeforeMove(mDx, fCancel);
    }
    void SelectedPoints(std::string&, int32_t&, std::vector<float>&, std::vector<float>&, std::vector<float>&) override
    {
        names.push_back("SelectedPoints");
    }
    void UserOsnap(int32_t&, float&, float&, float&, float&, float&, float&, bool&) override
    {
        names.push_back("UserOsnap");
    }
    int Count(const std::string& n) const { return static_cast<int>(std::count(names.begin(), names.end(), n)); }
};

// The folders are declared first so that they are removed last, after the instance that works in
// them. The links and the fast-draw object also come before the instance, which is given their
// addresses.
struct ShellControl {
    QTemporaryDir program, work;
    NullLinks links;
    NullFastLinesDraw fast;
    std::unique_ptr<KeloInstance> in;
    FakeShellHost host;
    EventLog log;
    std::unique_ptr<KeloShell> shell;

    ShellControl()
    {
        GuiApp();
        in = std::make_unique<KeloInstance>(program.path().toStdString());
        in->Links(&links);
        in->FastDraw(&fast);
        in->Dim().sWorkDir(work.path().toStdString());
        // Set before the shell exists, so a call for the instance during its construction or
        // Initialize finds one.
        host.in = in.get();
        shell = std::make_unique<KeloShell>(host);
        shell->Raise.SetListener(&log);
        // The shell listens to the instance and the log listens to the shell. An instance event
        // therefore appears in the log only if the shell raises it again.
        in->Events().SetListener(shell.get());
        shell->Initialize();
    }
    ~ShellControl()
    {
        // The instance holds the shell's address as its listener. Clearing it first keeps events
        // raised during the teardown from reaching a shell that is ending or gone.
        in->Events().SetListener(nullptr);
        shell->Terminate();
        // The shell goes before the instance, because it reaches the instance through the host's
        // plain pointer.
        shell.reset();
        in.reset();
    }
    // A session on a named drawing in a folder of the test's own.
    void OpenNamed(const std::string& folder)
    {
        shell->filename(folder + "/plan");
        // Only the dispatched commands and the event names are cleared. navCommands, notices and
        // the counters still hold what the opening caused, so compare them with a value taken
        // after this call.
        host.dispatched.clear();
        log.names.clear();
    }
};
