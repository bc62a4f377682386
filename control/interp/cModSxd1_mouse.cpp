// The polls of the mouse bridge the interpreter and the traversal use, the
// cursor keys' crosshair moves, and the old design's mouse and key calls.
#include "control/store/cModSxd1.h"

#include "control/cad/cModLb1.h"
#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"

namespace {

constexpr float kNoMouse = 5000;

cModKelo& MouseBridge(const KeloParts& parts) { return NeedPart(parts.Instance).Commands(); }

} // namespace

// Polls the bridge once with function 3 and stores the position in KeloDim, where the other
// routines read it. The bridge changes its arguments by reference, hence the local copies. The
// result is false when the bridge did not take the poll, which FastSxdKleidi passes on to its
// caller.
bool cModSxd1::MouseNow(int16_t& m2)
{
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    m2 = 0;
    int16_t m1 = 3, fFreeze = -1;
    int16_t xms = dim.KlMouseX, yms = dim.KlMouseY;
    const bool taken = MouseBridge(parts_).gMouse(m1, m2, xms, yms, fFreeze);
    dim.KlMouseX = xms;
    dim.KlMouseY = yms;
    return taken;
}

// Reports a press already known to have happened: the poll only refreshes the position, and m2
// becomes 1 whatever button state it read.
void cModSxd1::takelastpress(int16_t& m2)
{
    MouseNow(m2);
    m2 = 1;
    if (cModLb1* lb1 = parts_.ModLb1)
        lb1->mouseput();
}

void cModSxd1::SeeForMouseButtonPress(std::string& cs)
{
    cs.assign(1, '0');
    int16_t m2 = 0;
    MouseNow(m2);
}

void cModSxd1::SeeForCancel(int16_t& CancOn)
{
    CancOn = 0;
    cModLb1* lb1 = parts_.ModLb1;
    if (!lb1)
        return;
    std::string key;
    lb1->keystroke(key);
    if (key != "\x1b")
        return;
    // A run of Esc keys counts as one cancel, so SetSxdCancel is called once for it.
    do
        lb1->keystroke(key);
    while (key == "\x1b");
    CancOn = 1;
    NeedPart(parts_.ModSxd).SetSxdCancel();
}

// Acts only on a two-character key, a zero followed by a scan code. A move changes xMouse and
// yMouse and leaves energty alone; a scroll sets energty to the negative scan code and leaves the
// pointer alone.
void cModSxd1::MoveMouseCs(const std::string& cs, int16_t& energty, int16_t& xMouse, int16_t& yMouse,
                           int16_t staurstep, int32_t xminv, int32_t yminv, int32_t xmaxv, int32_t ymaxv)
{
    if (cs.size() != 2 || cs[0] != '\0')
        return;
    const int16_t scan = static_cast<unsigned char>(cs[1]);
    int32_t dx = 0, dy = 0;
    switch (scan) {
    case 72: dy = -staurstep; break; // Up
    case 80: dy = staurstep; break;  // Down
    case 77: dx = staurstep; break;  // Right
    case 75: dx = -staurstep; break; // Left
    case 73:                         // PgUp, PgDn, Ctrl+Left, Ctrl+Right
    case 81:
    case 115:
    case 116:
        energty = static_cast<int16_t>(-scan);
        return;
    default:
        return;
    }
    // Summed in 32 bits so that a step past the 16-bit range is still tested correctly. From x =
    // 100 with a step of 8, Right gives 108; if xmaxv is 105, energty becomes -77 and xMouse stays
    // 100.
    const int32_t x = xMouse + dx, y = yMouse + dy;
    if (LibMath::PtInRectL(x, y, xminv, yminv, xmaxv, ymaxv) == 0) {
        energty = static_cast<int16_t>(-scan); // the view scrolls instead
        return;
    }
    xMouse = static_cast<int16_t>(x);
    yMouse = static_cast<int16_t>(y);
}

void cModLb1::Mouseins()
{
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    if (dim.MouseType == kNoMouse) {
        dim.KlMouseX = 8;
        dim.KlMouseY = 16;
        return;
    }
    int16_t found = 0;
    mouseinstall(found);
    if (found != 0) {
        int16_t m2 = 0;
        NeedPart(parts_.ModSxd1).MouseNow(m2);
        return;
    }
    // Marking the mouse as absent makes later calls skip the bridge's mouse functions.
    dim.KlMouseX = 8;
    dim.KlMouseY = 16;
    dim.MouseType = kNoMouse;
}

void cModLb1::keystroke(std::string& key) { MouseBridge(parts_).WinKeyStroke(key); }

void cModLb1::mouseput()
{
    if (NeedPart(parts_.KeloDim).MouseType != kNoMouse)
        MouseBridge(parts_).ClickFlag = 0;
}

void cModLb1::mouserange() { mouseput(); }

// Turns pixels into cells of 8, counted from 1: pixels 0 to 7 give 1 and 8 gives 2. The -7 makes
// the division round down for negatives, so -1 to -8 give 0 and -9 gives -1.
void cModLb1::mousegetxy(int16_t& column, int16_t& row)
{
    const cKeloDim& dim = NeedPart(parts_.KeloDim);
    // The whole part, also left of or above the window.
    auto cell = [](int16_t pixels) { return static_cast<int16_t>((pixels >= 0 ? pixels : pixels - 7) / 8 + 1); };
    column = cell(dim.KlMouseX);
    row = cell(dim.KlMouseY);
}

// found goes to the bridge as function number 0 and comes back as the answer. Without a mouse it
// is left as the caller set it, so callers must start it at 0.
void cModLb1::mouseinstall(int16_t& found)
{
    if (NeedPart(parts_.KeloDim).MouseType == kNoMouse)
        return;
    found = 0;
    int16_t m2 = 0, xms = 0, yms = 0, fFreeze = 0;
    MouseBridge(parts_).gMouse(found, m2, xms, yms, fFreeze);
}

void cModLb1::kleidi(std::string& key) { kleidimouse(key); }

void cModLb1::kleidimouse(std::string& key)
{
    if (NeedPart(parts_.KeloDim).MouseType != kNoMouse) {
        int16_t m2 = 0;
        NeedPart(parts_.ModSxd1).MouseNow(m2);
    }
    keystroke(key);
}
