// The key phase of an interpreter step: what the key the polling step read
// does (cancel, Enter, function keys, backspace, cursor keys, characters),
// typed text as a command name or a point, and the named blocks of the
// command line that other phases use.
#include "control/store/cModSxd.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"

namespace {

using KeyNext = KeloActionSteps::KeyNext;

constexpr int16_t KeysCancel_c = 1;
constexpr int16_t KeysOrthoOn_c = 58;
constexpr int16_t KeysOrthoOff_c = 59;
constexpr int16_t KeysHelp_c = 92;
constexpr int16_t KeysCList_c = 131;

// A key of Chr(0) and a scan code.
bool KeysIsScan(const std::string& cs, int scan)
{
    return cs.size() == 2 && cs[0] == '\0' && static_cast<unsigned char>(cs[1]) == scan;
}

} // namespace

KeyNext cModSxd::KeyOfStep()
{
    KeloActionState& a = ActionState;
    const std::string cs = a.cs;
    if (cs.empty())
        return KeyNext::MousePhase;
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    if (cs == "\x03" && a.dragon == 1) {
        // A cancel during a drag ends the drag where the mouse is; the
        // Cancel itself runs in the next step.
        a.CancelOn = 1;
        a.energbuf += LibMath::IntToBin2(KeysCancel_c);
        a.klikx = dim.KlMouseX;
        a.kliky = dim.KlMouseY;
        NeedPart(parts_.ModSxd2)
            .DragEnd(a.dragon, a.dragoff, a.drgx1m, a.drgy1m, a.drgx2m, a.drgy2m, a.klikx, a.kliky, selecton,
                     selectoff, lineon, a.zoomon);
        return KeyNext::MousePhase;
    }

    // Any other key takes the crosshair away first.
    CrossHair(a.oldxm, a.oldym, a.oldstauros, a.oldselecton);
    a.oldxm = a.oldym = -1;
    a.zoomon = 0;
    a.oldstauros = 0;
    a.oldselecton = 0;

    cModSxd1& sxd1 = NeedPart(parts_.ModSxd1);
    const int16_t colour = sxd1.StatusColour();
    const int32_t promptEnd = a.cmndlx0 + static_cast<int32_t>(a.cmndline.size());
    if (a.inpcomx == promptEnd) {
        cModSxd1::scrollcmndline(a.upycmnd, cModSxd1::CommandAreaLastRow, colour, a.cmndlx0, a.cmndlinew, a.inpcomx,
                                 a.inpcomy);
        CommandLineReset();
        a.OldComH.clear();
        a.selectm.clear();
        a.entolmsg.clear();
    }
    const bool typed = a.inpcomx > promptEnd;

    const bool enter = cs == "\r", f1 = KeysIsScan(cs, 59), f2 = KeysIsScan(cs, 60);
    if (enter || f1 || f2) {
        a.OldComH.clear();
        a.Fwhat.clear();
        std::string under;
        sxd1.GiveMeCmndLStr(a.cmndlinew, under, a.cmndlx0, a.inpcomy, a.entermsg);
        if (enter)
            return KeyNext::TypedText;
        a.energty = f1 ? KeysHelp_c : KeysCList_c;
        a.Fwhat = a.entermsg;
        NameDisplay();
        return KeyNext::Checks;
    }
    if (cs == "\x03") {
        if (!typed) {
            a.energty = KeysCancel_c;
            NameDisplay();
            return KeyNext::Checks;
        }
        CommandLineReset(); // the typed text is dropped
        return KeyNext::MousePhase;
    }
    if (cs == "\x04") {
        CommandLineReset();
        return KeyNext::MousePhase;
    }
    if (KeysIsScan(cs, 67)) // F9
        return KeyNext::MousePhase;
    if (cs == "\b" && typed) {
        NeedPart(dynamic_cast<cModKelo*>(parts_.ModKelo))
            .NearBackSpace(a.inpcomx, a.inpcomy, a.ena1, a.cmndlinew, a.cmndlx0);
        return KeyNext::MousePhase;
    }
    if (KeysIsScan(cs, 82)) { // Insert toggles ortho
        a.energty = OrthoOn == 1 ? KeysOrthoOff_c : KeysOrthoOn_c;
        NameDisplay();
        return KeyNext::Checks;
    }
    const auto first = static_cast<unsigned char>(cs[0]);
    if (first < 33) {
        if (a.nowin == 1) {
            cModSxd1::MoveMouseCs(cs, a.energty, dim.KlMouseX, dim.KlMouseY, a.staurstep, xminv, yminv, xmaxv,
                                  ymaxv);
            if (a.energty < -71) { // a cursor-key action
                NameDisplay();
                return KeyNext::Checks;
            }
        }
        return KeyNext::MousePhase;
    }
    // A character: only the text cursor moves, up to the line's last column.
    if (a.inpcomx < a.cmndlx0 + a.cmndlinew - 1)
        a.inpcomx = static_cast<int16_t>(a.inpcomx + 1);
    return KeyNext::MousePhase;
}

void cModSxd::TypedTextOfStep(KeloActionSteps& steps)
{
    KeloActionState& a = ActionState;
    if (!a.entermsg.empty())
        getdspentolimsg(a.energty, a.entermsg);
    if (a.energty != 0) {
        CommandLineClear();
        return;
    }
    int16_t oknew = 0;
    if (lineon != 0)
        NeedPart(dynamic_cast<cModKelo*>(parts_.ModKelo))
            .GetLineNewXYZ(a.entermsg, firstsec, a.FirstX, a.FirstY, a.FirstZ, a.Secndx, a.Secndy, a.Secndz, a.NewX,
                           a.NewY, a.newz, rotateon, oknew);
    if (oknew != 0) {
        a.NoCross = 1;
        a.lineoff = 1;
        a.delcmnd = 1;
        steps.PointStep();
        // The command's last click is spent: the mouse phase must not make
        // one more point of it.
        a.klikx = a.kliky = -1;
        return;
    }
    NeedPart(parts_.ModSxd1).ShowMessage(3); // "Bad Command ..."
    a.delcmnd = 1;
}

void cModSxd::CommandLineReset()
{
    KeloActionState& a = ActionState;
    a.h1 = a.cmndline;
    NeedPart(parts_.ModSxd1)
        .ResetCommandLine(a.h1, a.cmndlinew, a.cmndlx0, a.inpcomx, a.inpcomy, a.cmndline, a.OldComH);
}

void cModSxd::CommandLineClear()
{
    KeloActionState& a = ActionState;
    NeedPart(dynamic_cast<cModKelo*>(parts_.ModKelo))
        .NearDelCommand(a.onoff, a.h1, a.cmndline, selecton, a.selectm, a.OldComH, a.upycmnd, a.cmndlx0, a.cmndlinew,
                        a.inpcomx, a.inpcomy);
    NeedPart(parts_.ModSxd1)
        .ResetCommandLine(a.h1, a.cmndlinew, a.cmndlx0, a.inpcomx, a.inpcomy, a.cmndline, a.OldComH);
    a.delcmnd = 0;
}

void cModSxd::NameDisplay()
{
    std::string byNumber;
    getdspentolimsg(ActionState.energty, byNumber);
}
