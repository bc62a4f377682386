// The relays of the engine's events: each takes the engine's arguments by
// reference and passes the same references on, so that the container's
// answers (a cancel flag, a distance, a snapped point) flow back.
#include "control/shell/KeloShell.h"

#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"

#include <string_view>
#include <utility>

namespace {

// The zero character is added as a one-character string because a literal beginning with it would
// end there and give an empty string. An id without it, such as plain "@_Print", does not match
// and goes to the container.
const std::string kPasteWin = std::string(1, '\0') + "@_Paste_Win";
const std::string kPrint = std::string(1, '\0') + "@_Print";

} // namespace

bool KeloShell::Guard()
{
    // Runs even when the answer turns out to be no, so each caller has the index set from here on.
    host_.SetIndex();
    return fSessionOn && host_.Enabled();
}

bool KeloShell::RelayGuard()
{
    // For relays that do nothing but raise an event. Those with work of their own, BeforeClick and
    // SelectedPoints, use Guard() and test the pause later, so that work goes on while events are
    // paused.
    return Guard() && !PauseKeloEvents_;
}

void KeloShell::BeforeClick(int16_t& Button, int16_t& Shift, int32_t& X, int32_t& Y, KeloClickType& ClickType,
                            bool& fCancel)
{
    if (!Guard())
        return;
    // Set before the event is raised, so a lock cancels the click even with events paused. The
    // container receives the flag by reference and can still change it. Clicks for a zoom window
    // corner are let through.
    if (LockEdit_ && ClickType != ZoomWindowCorner_ct)
        fCancel = true;
    if (!PauseKeloEvents_)
        Raise.BeforeClick(Button, Shift, X, Y, ClickType, fCancel);
}

// The Before events of item operations: raised only with a selection, the
// selected handles first.
#define KELO_BEFORE_RELAY(NAME, PARAMS, ARGS)                                                                   \
    void KeloShell::NAME PARAMS                                                                                  \
    {                                                                                                            \
        if (!RelayGuard())                                                                                       \
            return;                                                                                              \
        const rt::OneBased<int32_t> selected = host_.SelectedHandles();                                          \
        if (selected.empty())                                                                                    \
            return;                                                                                              \
        std::vector<int32_t> handles = selected.Padded(); /* the event's array */                                \
        Raise.NAME ARGS;                                                                                         \
    }

// PARAMS and ARGS bring their own parentheses, and their names must match; only handles comes from
// the macro. It is a local copy, so changes the container makes to it do not reach the selection,
// while the other arguments do flow back.
KELO_BEFORE_RELAY(BeforeCopy, (float& cDx, float& cDy, bool& fCancel), (handles, cDx, cDy, fCancel))
KELO_BEFORE_RELAY(BeforeMove, (float& mDx, float& mDy, bool& fCancel), (handles, mDx, mDy, fCancel))
KELO_BEFORE_RELAY(BeforeRotate, (float& RotAngle, float& rx, float& ry, bool& fCancel),
                  (handles, RotAngle, rx, ry, fCancel))
KELO_BEFORE_RELAY(BeforeScale, (float& ScaleX, float& ScaleY, float& sX, float& sY, bool& fCancel),
                  (handles, ScaleX, ScaleY, sX, sY, fCancel))
KELO_BEFORE_RELAY(BeforeMirror, (float& mirX1, float& mirY1, float& mirX2, float& mirY2, bool& fCancel),
                  (handles, mirX1, mirY1, mirX2, mirY2, fCancel))
KELO_BEFORE_RELAY(BeforeTransform, (LibMath::Matrix & TransArray3x3, bool& fCancel),
                  (handles, TransArray3x3, fCancel))

#undef KELO_BEFORE_RELAY

void KeloShell::DirectSetEvents()
{
    PumpEvents();
}

void KeloShell::PrintingPage(int32_t& lNowPage, int32_t& lMaxPage)
{
    if (!RelayGuard())
        return;
    KeloInstance* in = host_.Instance();
    // Asked only after the guard, so a page that may not be reported does not query it.
    if (in && in->Dim().PrintingPageChanged())
        Raise.PrintingPage(lNowPage, lMaxPage);
}

void KeloShell::RePaint()
{
    host_.SetIndex();
    Paint();
    host_.RefreshGrid();
}

void KeloShell::SelectedPoints(std::string& SelectId, int32_t& lPointNumber, std::vector<float>& x1,
                               std::vector<float>& y1, std::vector<float>& z1)
{
    if (!Guard())
        return;
    // The two reserved ids are served here and never reach the container, whether or not events
    // are paused.
    if (SelectId == kPasteWin) {
        // Points start at element 1, so one point needs arrays of at least two elements. The
        // repaint follows only when the paste returns non-zero.
        if (lPointNumber == 1 && x1.size() > 1 && y1.size() > 1 && host_.PasteAtPoint(x1[1], y1[1]) != 0)
            RePaint();
        return;
    }
    if (SelectId == kPrint) {
        if (lPointNumber != 2 || x1.size() < 3 || y1.size() < 3)
            return;
        // Read before the cancel command, which could change the selection. It chooses the command
        // that keeps the selection and later tells PrintBox what to print.
        const bool fSelected = host_.isSelected();
        host_.NavCommand(fSelected ? 208 : 1); // Cancel_Keep_Select_c or Cancel_c
        RePaint();
        // Puts the corners in ascending order, whichever way the box was drawn: x values 50 and 20
        // become 20 and 50. The swap happens in the caller's arrays.
        if (x1[1] > x1[2])
            std::swap(x1[1], x1[2]);
        if (y1[1] > y1[2])
            std::swap(y1[1], y1[2]);
        // Two equal corners are a single point and print nothing.
        if (x1[1] == x1[2] && y1[1] == y1[2])
            return;
        host_.PrintBox(x1[1], y1[1], x1[2], y1[2], fSelected);
        return;
    }
    if (!PauseKeloEvents_)
        Raise.SelectedPoints(SelectId, lPointNumber, x1, y1, z1);
}

void KeloShell::SetExternalLines(std::string& sKey, std::vector<float>& x1, std::vector<float>& y1,
                                 std::vector<float>& z1, std::vector<float>& x2, std::vector<float>& y2,
                                 std::vector<float>& z2)
{
    if (!RelayGuard())
        return;
    // The arrays are passed by reference, so lines the container puts in them reach the engine.
    Raise.SetExternalLines(sKey, x1, y1, z1, x2, y2, z2);
}

void KeloShell::UserOsnap(int32_t& SelectedHandle, float& selx1m, float& sely1m, float& selx2m, float& sely2m,
                          float& NewX, float& NewY, bool& fNoResult)
{
    // No guard at all: the snap asks the container whatever the state.
    if (SelectedHandle != 0)
        Raise.UserOsnap(SelectedHandle, selx1m, sely1m, selx2m, sely2m, NewX, NewY, fNoResult);
}
