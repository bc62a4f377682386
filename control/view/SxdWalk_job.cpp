// The job record of the walk: the search pattern chosen once per walk by
// the first rule that applies, the receivers it hands records to, and the
// walk's entry point.
#include "control/view/SxdWalk.h"

#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"

std::string PatternBytes(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s += static_cast<char>(static_cast<uint8_t>(b));
    return s;
}

WalkPattern ChooseWalkPattern(const cKeloDim& dim, const cModSxd& s, int16_t which)
{
    WalkPattern p;
    if (dim.RePaintOn) {
        p.bytes = PatternBytes({91, 1});
        return p;
    }
    if (dim.NewHandles) {
        p.bytes = PatternBytes({91});
        return p;
    }
    if (dim.GetKloHandles != 0 || dim.CheckHandle != 0 || dim.GetProperty || dim.GetAttr || dim.GetClipHandles ||
        dim.RedrawHandles || dim.UserHandles || dim.CntHandles) {
        p.bytes = PatternBytes({91, 1});
        return p;
    }
    if (s.onlyselect == 3) {
        // A save walks every visible record (its page runs are written by
        // the save mode, which chooses its own run and gap patterns).
        p.bytes = PatternBytes({91, 1});
        return p;
    }
    if (which != 0) {
        p.bytes = PatternBytes({91, 1, 1, 254, 254, static_cast<uint8_t>(which)});
        return p;
    }
    p.bytes = PatternBytes({91, s.eraseon == 2 ? 0 : 1});
    // An erase takes the records of its selection wherever they lie: an
    // Undo names records the view may no longer show (a line drawn, then
    // zoomed away from), and the pattern of the records in view would pass
    // them by, leaving them and their addresses as the selection.
    if (s.eraseon == 1 && (dim.AutoAction || !s.SelectStr.empty()))
        return p;
    if (s.mselect == -1 || s.RefrTxtArc[0] == 1)
        return p;
    if (s.RedrawListOn == 1) {
        p.TestAll = s.TextRedrawOn == 1 ? 0 : 1;
        return p;
    }
    if (s.drawchange == 3) {
        p.bytes += PatternBytes({1, 1});
        p.SelOnly = 1;
        return p;
    }
    if (s.ExtentsOn != 0)
        return p;
    const bool onSelection = s.onlyselect != 0 || (s.extendoff == 1 && s.extendon != 0) || s.refrxyz != 0 ||
                             (s.BreakOn == 1 && s.intersecon == 0 && s.OnlyPointOn == 0) || dim.GetSelectBorder ||
                             s.ExplodeOn[0] != 0 || s.PeditOn != 0 || s.DivideOn != 0 || s.MeasureOn != 0 ||
                             s.MakeVertOn != 0 || s.InfoOn != 0 || s.ChangeOn != 0 || s.DxfOutOn != 0 ||
                             s.ChangeText[0] != 0 || s.fChangeFont != 0;
    if (onSelection) {
        p.TestAll = 1;
        // Edits that look at every visible record keep the short pattern.
        if (s.refrxyz != 0 || s.extendon == 2 || s.BreakOn == 1 || s.MultiOn != 0 || s.ChangeOn != 0)
            return p;
        p.bytes += PatternBytes({254, 1});
        return p;
    }
    // A restore walk visits the erased records (the pick walks' pattern
    // is for visible ones).
    if (s.eraseon == 2)
        return p;
    p.Fnd = 1;
    return p;
}

void cModSxd::ShowObjects(int16_t which)
{
    SxdWalk walk(KeloInstance::Of(klIndex()));
    walk.Run(which);
}
