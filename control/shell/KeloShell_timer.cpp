// The 10 ms engine tick: one interpreter step, the animation step, the
// mouse pointer and the event pump that turns the engine's state changes
// into the control's events.
#include "control/shell/KeloShell.h"

#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cMemStream.h"
#include "control/instance/KeloInstance.h"
#include "control/render/PrgRest_pictures.h"
#include "control/render/cBmpScreen.h"
#include "control/render/prgSxd4_patterns.h"
#include "control/store/cModSxd.h"
#include "platform/runtime/Runtime.h"

#include <QFileInfo>
#include <QPolygon>
#include <QRegion>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Runs one step and drops an rt::Error it throws, so the steps after it still run. Whatever f had
// assigned before the throw stays, so callers give their results a usable start value. Other
// exception types pass through.
template <class F> void TimerResume(F&& f)
{
    try {
        f();
    } catch (const rt::Error&) {
    }
}

// Builds the number from four bytes, lowest first: 2C 01 00 00 gives 0x12C, which is 300. The cast
// to uint8_t keeps a byte above 127 from sign-extending over the others. There is no bounds test
// here, so the caller must ensure that at + 4 lies within the array.
int32_t Int32At(const QByteArray& b, qsizetype at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return static_cast<int32_t>(v);
}

} // namespace

void KeloShell::Timer1_Timer()
{
    host_.SetIndex();
    KeloInstance* in = host_.Instance();
    // filename() holds StopTimerOn while the engine starts, and EraseEngineArrays() holds
    // fErasingArrays, so a tick that arrives during either ends here.
    if (!in || !fSessionOn || !host_.Enabled() || fErasingArrays || in->Dim().StopTimerOn)
        return;
    // An error leaves the tick to the caller: the control's timer runs it
    // through the forms dispatcher, which hands it to the host's error
    // handler, never to Qt's event loop.
    if (host_.NavCommand() == 0) {
        if (!host_.OtherHasFocus()) {
            bool fromMouse = false;
            StepEngine(fromMouse);
            AnimateFrames();
        }
        UpdateMousePointer();
    }
    // Runs even while a navigation command is set or another control has the focus, and after the
    // step, so that changes made in this tick are reported in the same tick.
    PumpEvents();
}

// Runs one engine step unless one is already running. fFormOn is the flag PauseKelo() sets, so a
// paused control is turned away by the same test that stops a nested step.
void KeloShell::StepEngine(bool& fFromMouse)
{
    host_.SetIndex();
    KeloInstance* in = host_.Instance();
    if (!in || !fSessionOn || !host_.Enabled() || host_.fFormOn() || fStepBusy || fDragOn || in->Dim().StopActionsOn)
        return;
    fStepBusy = true;
    host_.fFormOn(true);
    // Both flags are cleared however the step ends, so that a failing step
    // never leaves the engine paused.
    struct Clear {
        KeloShell& s;
        ~Clear()
        {
            s.host_.fFormOn(false);
            s.fStepBusy = false;
        }
    };
    // The mode goes in as 2 or 1, so the -1 tested further down can only have come from
    // KeloAction.
    int16_t mode = fFromMouse ? 2 : 1;
    {
        // The inner scope ends before TelosExe and the scroll bar update, which therefore run with
        // both flags already cleared. If KeloAction throws, the flags are cleared too, but the
        // follow-up below is left out and fSnapArmAfterStep stays set for a later step.
        Clear clear{*this};
        host_.KeloAction(mode);
    }
    if (fSnapArmAfterStep) {
        // Taken down before the marker call, so one request arms the snap once, and it lapses if
        // AutoOSnap is off by now.
        fSnapArmAfterStep = false;
        if (KeloInstance* now = host_.Instance(); now && now->Prop().AutoOSnap() != 0)
            HideSnapMarker(true);
    }
    if (mode == -1)
        host_.TelosExe();
    if (host_.GetScrollChange())
        host_.UpdateScrollBars();
}

// Draws the next animation frame straight onto the control when the clock reaches a multiple of
// the interval. The frames come from the instance's RedrawMem cache, each as a set of pieces with
// their own box, outline and picture.
void KeloShell::AnimateFrames()
{
    host_.SetIndex();
    KeloInstance* in = host_.Instance();
    if (!in || !fSessionOn || !host_.Enabled() || in->klIndex() == 0 || host_.ActionInProgress() ||
        !in->Prop().AnimationOn())
        return;
    cMemStream& cache = in->RedrawMem();
    if (cache.MaxItems() == 0) {
        // With the cache empty the count goes back to 0, so the next animation starts at frame 1.
        mState.lAnimFrame = 0;
        return;
    }
    // An interval below 1 counts as 1: the step needs a positive one both
    // for the timer and for the modulo test.
    const int32_t interval = std::max<int32_t>(1, in->Prop().AnimationInterVal());
    // The interval counts hundredths of a second, the timer milliseconds. A timer slower than the
    // interval is sped up: at 50 ms with interval 3, 5.0 exceeds 3 and the timer becomes 30 ms. A
    // faster timer is left alone.
    if (host_.TimerInterval() / 10.0 > interval)
        host_.TimerInterval(interval * 10);
    // Hundredths of a second since midnight, rounded: 12345 ms gives 1235, which an interval of 5
    // divides, so a frame is drawn. At 1234 the tick draws nothing and the frame number stays.
    const auto t = static_cast<int64_t>(std::llround(QTime::currentTime().msecsSinceStartOfDay() / 10.0));
    if (t % interval != 0)
        return;
    if (host_.PrintDevice() != 0 || in->Dim().IsPrinting)
        return;
    int32_t frames = 0;
    TimerResume([&] { frames = cache.ExtraMemData().toLong(); });
    // Frames count from 1 and wrap: with 3 frames the order is 1, 2, 3, 1. If the count could not
    // be read, frames is 0 and the number stays at 1.
    if (++mState.lAnimFrame > frames)
        mState.lAnimFrame = 1;
    std::vector<std::string> ids;
    // The key ends in a real zero byte. It is added as a one-character string because appending
    // the literal "\0" would add nothing.
    cache.GetAllWithSameMainIds("[" + std::to_string(mState.lAnimFrame) + "]" + std::string(1, '\0'), ids);
    const int32_t hdc = host_.hDC();
    for (size_t i = 1; i < ids.size(); ++i) {
        rt::Variant v;
        if (!cache.PopData(ids[i], v) || v.type() != rt::Variant::Type::Bytes)
            continue;
        const QByteArray& bytes = v.rawBytes();
        if (bytes.size() < 4)
            continue;
        // The trailing block: box, k outline points, clip flag, map mode, k.
        const int32_t k = Int32At(bytes, bytes.size() - 4);
        // Four box numbers, two per point, then clip flag, map mode and k make 2k + 7 numbers of 4
        // bytes: k = 4 gives 60 bytes. The sign of k needs its own test, since k = -1 would give
        // 20 bytes and pass the size test.
        const qsizetype block = (2 * static_cast<qsizetype>(k) + 7) * 4;
        if (k < 0 || block > bytes.size())
            continue; // a block that does not fit: the piece is skipped
        const qsizetype at = bytes.size() - block;
        const int32_t left = Int32At(bytes, at), top = Int32At(bytes, at + 4);
        const int32_t right = Int32At(bytes, at + 8), bottom = Int32At(bytes, at + 12);
        // The block is known to fit by now, so k is below an eighth of the byte count and a
        // damaged count cannot ask for a huge allocation.
        std::vector<POINTAPI> points(static_cast<size_t>(k));
        std::vector<gdi::Point> gpoints(static_cast<size_t>(k));
        for (int32_t j = 0; j < k; ++j) {
            points[j].x = gpoints[j].x = Int32At(bytes, at + 16 + 8 * j);
            points[j].y = gpoints[j].y = Int32At(bytes, at + 20 + 8 * j);
        }
        // The clip flag follows the last point: for k = 4 it is at offset 48 of the block, the map
        // mode at 52 and k itself at 56.
        const bool clip = Int32At(bytes, at + 16 + 8 * k) == 1;
        const int32_t mapMode = Int32At(bytes, at + 20 + 8 * k);
        if (host_.MouseIsOver() && !CursorOutsidePolygon(k, points))
            continue; // the select cursor lies on this shape's outline
        const std::vector<uint8_t> picture(bytes.begin(), bytes.begin() + at);
        // The box edges are inclusive, hence the + 1: left 10 and right 19 are 10 pixels wide. The
        // fill comes before the new picture, or it would cover it.
        prgSxd4::FillRectSolid(hdc, host_.NavBackColor(), left, top, right - left + 1, bottom - top + 1);
        const int32_t w = SurfaceWidth() + 1, h = SurfaceHeight() + 1;
        // "RIFF" is the signature that opens an AVI file; bytes without it are played as a
        // metafile. The size test keeps memcmp inside the buffer.
        if (picture.size() >= 4 && std::memcmp(picture.data(), "RIFF", 4) == 0) {
            if (in->BackBuffer().oBMPGraph)
                in->BackBuffer().oBMPGraph->PlayByteAVI(hdc, left, top, right, bottom, w, h, picture, mapMode, k,
                                                        clip ? -1 : 0, 0, host_.hwnd());
        } else {
            PrgRest::PlayMetafileInRegion(hdc, left, top, right, bottom, w, h, picture, mapMode, k, gpoints,
                                          clip ? -1 : 0, 0, in->klIndex());
        }
    }
}

// True when neither the cursor point nor the square around it touches the filled polygon. Without
// a running session the answer is false, which AnimateFrames takes as touching and skips the
// piece. With no points the region is empty, so the cursor counts as outside.
bool KeloShell::CursorOutsidePolygon(int32_t nPoints, const std::vector<POINTAPI>& aPoints)
{
    host_.SetIndex();
    KeloInstance* in = host_.Instance();
    if (!in || !fSessionOn || !host_.Enabled() || in->klIndex() == 0)
        return false;
    const int32_t s = in->Prop().SelectCursorSize();
    QPolygon polygon;
    for (int32_t i = 0; i < nPoints && static_cast<size_t>(i) < aPoints.size(); ++i)
        polygon << QPoint(aPoints[i].x, aPoints[i].y);
    const QRegion region(polygon, Qt::WindingFill);
    int32_t x = 0, y = 0;
    host_.GetMouseXY(x, y);
    if (region.contains(QPoint(x, y)))
        return false;
    // QRect takes both corners as inclusive: size 3 at (50, 50) covers 47 to 53, 7 pixels each
    // way.
    return !region.intersects(QRect(QPoint(x - s, y - s), QPoint(x + s, y + s)));
}

// Compares the engine's state with what was last seen and raises an event for each difference;
// returns whether one was raised. A return inside a guarded step ends that step, not the pump.
bool KeloShell::PumpEvents()
{
    host_.SetIndex();
    KeloInstance* in = host_.Instance();
    if (!in || !fSessionOn || !host_.Enabled())
        return false;
    cKeloDim& dim = in->Dim();
    cHandle& handles = in->Handles();
    cModSxd& sxd = in->Store();
    bool result = false;
    // To raise an event: unless events are paused, note it in the result.
    auto raise = [&](auto&& event) {
        // The callers update their remembered state whether or not the event goes out, so mouse,
        // selection and item events that fall into a pause are dropped, not delivered late.
        if (PauseKeloEvents_)
            return;
        result = true;
        event();
    };

    // Mouse edge, rest and re-arm.
    bool over = false;
    TimerResume([&] { over = host_.MouseIsOver(); });
    if (over && !fMouseWasOver) {
        // Set before the event, so a handler that fails or comes back into the pump does not get
        // the same edge twice.
        fMouseWasOver = true;
        raise([&] { Raise.MouseIn(); });
    } else if (!over && fMouseWasOver) {
        fMouseWasOver = false;
        raise([&] { Raise.MouseOut(); });
    }
    TimerResume([&] {
        // One event for each rest: a tick that sees movement sets fMouseMoved, the first tick at
        // rest raises MouseStop and clears it, and further ticks at rest raise nothing.
        if (over && fMouseMoved && host_.MouseIsStop()) {
            raise([&] { Raise.MouseStop(); });
            fMouseMoved = false;
        }
    });
    TimerResume([&] {
        if (!over)
            fMouseMoved = false;
        else if (!host_.MouseIsStop())
            fMouseMoved = true;
    });

    // New items made by the user (not during a polyline, not by a member).
    TimerResume([&] {
        if (handles.lNewHandles != 0 && handles.fUser) {
            std::vector<int32_t> made;
            if (handles.GetNewHandles(made) && host_.GetPolyLnOn() == 0 && !fApiAdding && !HoldNewUserItemsOn)
                raise([&] { Raise.NewUserItems(made); });
        }
    });
    // A step of its own, so the list is emptied even when the items were held back or the handler
    // failed; they are not reported by a later tick.
    TimerResume([&] { handles.EraseNewHandles(); });

    // Selection.
    bool refreshMarks = false;
    TimerResume([&] {
        if (sxd.fResetOn()) {
            sLastSelectStr.clear();
            dim.ShapeWasSelected = false;
            return;
        }
        // The remembered string is left alone during an action, so the change is still found by
        // the first tick after it.
        if (host_.ActionInProgress())
            return;
        const std::string now = sxd.CurrentSelectStr();
        if (now == sLastSelectStr)
            return;
        sLastSelectStr = now;
        int32_t h = sxd.LastSelectStrHandle();
        if (in->Prop().SelectRegionOn()) {
            float a, b, c, d, e, f;
            TimerResume([&] { host_.BoundsSelectedItems_Get(a, b, c, d, e, f); });
        }
        refreshMarks = true;
        raise([&] { Raise.SelectChange(h); });
    });

    // Change.
    TimerResume([&] {
        if (host_.ActionInProgress() || !dim.GetDrawingChange())
            return;
        raise([&] { Raise.Change(); });
        // Outside raise, so the repaint is dispatched even while events are paused.
        if (AutoRedraw() && (handles.Handle() <= 1000 || !in->Prop().TilePictureFile().empty()))
            host_.DispatchCommand(205); // RePaint_c
    });

    // Repaint follow-up and the zoom check.
    std::vector<int32_t> repainted;
    bool any = false;
    TimerResume([&] { any = dim.GetDrawingRepainted(repainted); });
    const bool shapes = in->Prop().ShapeZorderOn() && dim.ShapeWasSelected;
    if (any) {
        TimerResume([&] {
            if (dim.DrawingBMPOn)
                host_.DispatchCommand(204);
        });
        TimerResume([&] {
            // Tested again instead of using shapes, because the command dispatched just before may
            // have changed the flag.
            if (in->Prop().ShapeZorderOn() && dim.ShapeWasSelected) {
                host_.RedrawShapes();
                dim.ShapeWasSelected = false;
            }
        });
        TimerResume([&] { host_.SetIndex(); });
        TimerResume([&] { host_.DeleteNowMarkRegion(); });
        refreshMarks = true;
        TimerResume([&] { host_.RefreshGrid(); });
        TimerResume([&] {
            if (dim.DrawingBMPOn)
                in->BackBuffer().Redraw();
        });
        // During a pause the zoom check is skipped whole and dim.ZoomChange stays set, so a zoom
        // made meanwhile is compared at the first repaint after the pause.
        if (!PauseKeloEvents_) {
            TimerResume([&] {
                if (!dim.PauseZoomEvents && !dim.fNoPaintEvents)
                    raise([&] { Raise.DrawingRepainted(repainted); });
            });
            TimerResume([&] { host_.SetIndex(); });
            TimerResume([&] {
                if (!dim.ZoomChange)
                    return;
                dim.ZoomChange = false;
                float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
                sxd.GetZoomBounds(xMin, xMax, yMin, yMax);
                const bool differs = xMin != mState.xMinZoomSeen || yMin != mState.yMinZoomSeen ||
                                     xMax != mState.xMaxZoomSeen || yMax != mState.yMaxZoomSeen;
                // The event gets copies, so a handler that alters its arguments cannot change the
                // bounds remembered below. Those are stored even when PauseZoomEvents held the
                // event back, so that change is not reported afterwards.
                float rxMin = xMin, ryMin = yMin, rxMax = xMax, ryMax = yMax;
                if (differs && !dim.PauseZoomEvents)
                    raise([&] { Raise.ZoomChange(rxMin, ryMin, rxMax, ryMax); });
                mState.xMinZoomSeen = xMin;
                mState.yMinZoomSeen = yMin;
                mState.xMaxZoomSeen = xMax;
                mState.yMaxZoomSeen = yMax;
                host_.DrawMagnifier(dim.PicControlIndex);
            });
        }
    } else if (shapes) {
        // Selected shapes without a repaint: the same redrawing as above, but no DrawingRepainted
        // event and no zoom check.
        TimerResume([&] {
            if (dim.DrawingBMPOn)
                host_.DispatchCommand(204);
        });
        TimerResume([&] {
            host_.RedrawShapes();
            dim.ShapeWasSelected = false;
        });
        TimerResume([&] { host_.RefreshGrid(); });
        TimerResume([&] {
            if (dim.DrawingBMPOn)
                in->BackBuffer().Redraw();
        });
        TimerResume([&] { host_.SetIndex(); });
        TimerResume([&] { host_.DeleteNowMarkRegion(); });
        refreshMarks = true;
    }

    // Region marks.
    if (refreshMarks) {
        // Selection and repaint both only ask for the marks, which are refreshed here once, after
        // all other drawing of this pump.
        TimerResume([&] { host_.SetIndex(); });
        TimerResume([&] {
            if (dim.PanOn || dim.ZoomDynamicOn) {
                host_.UpdateScrollBars();
                host_.RefreshSelectRegion(true);
            } else {
                host_.RefreshSelectRegion(false);
            }
        });
    }
    return result;
}

// Picks the pointer by rank; the first case that applies returns, so the order of the tests is the
// order of precedence.
void KeloShell::UpdateMousePointer()
{
    host_.SetIndex();
    KeloInstance* in = host_.Instance();
    using C = KeloShellHost::Cursor;
    bool over = false;
    TimerResume([&] { over = host_.MouseIsOver(); });
    if (fDragOn) {
        if (over)
            return;
        // A drag that leaves the control is aborted. The code then goes on, and since over is
        // false the default pointer is set.
        TimerResume([&] { host_.AbortDrag(); });
    }
    int16_t g = -1;
    TimerResume([&] { g = host_.MouseInRgn(); });
    if (!in || !host_.Enabled() || !fSessionOn || host_.fFormOn() || !over)
        return host_.SetPointer(0, C::Default);
    cKeloDim& dim = in->Dim();
    cKeloProp& prop = in->Prop();
    if (dim.PanOn)
        return host_.SetPointer(99, C::Pan);
    if (dim.ZoomDynamicOn)
        return host_.SetPointer(99, C::Dynamic);
    if (g != -1) {
        TimerResume([&] { host_.DispatchCommand(204); });
        return host_.SetPointer(host_.MouseRgnPointer(g), C::Default);
    }
    if (host_.OtherHasFocus())
        return host_.SetPointer(0, C::Default);
    // The pointer stays as it is, which keeps the hourglass that filename() sets while a drawing
    // loads.
    if (dim.Loading)
        return;
    // With the cross hair on, the choice below is reached only if SelectCursorHideOn and
    // SelectForHideOn are both set and SelectPoints is not.
    if (!prop.CrossHairOff() && (!prop.SelectCursorHideOn() || !dim.SelectForHideOn() || dim.SelectPoints))
        return host_.SetPointer(99, C::None);
    const int32_t pointer = prop.SelectCursorMousePointer();
    if (pointer == -1)
        return host_.SetPointer(99, C::None);
    if (pointer == 99) {
        const std::string file = prop.SelectCursorFile();
        if (!file.empty() && QFileInfo::exists(QString::fromStdString(file))) {
            // A failed load leaves the flag false and is tried again at the next tick; after a
            // successful one the file is not loaded again here.
            if (!fCursorLoaded)
                fCursorLoaded = host_.LoadSelectCursor(file);
            return host_.SetPointer(99, C::Any);
        }
        return host_.SetPointer(0, C::Default);
    }
    host_.SetPointer(static_cast<int16_t>(pointer), C::Default);
}

// Pumps once more before the arrays go, so that pending changes are still reported. The flag holds
// off timer ticks that arrive meanwhile; PumpEvents does not test it, so the direct call works. It
// is cleared even if either call throws.
void KeloShell::EraseEngineArrays()
{
    host_.SetIndex();
    fErasingArrays = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{fErasingArrays};
    PumpEvents();
    host_.EraseArrays();
}
