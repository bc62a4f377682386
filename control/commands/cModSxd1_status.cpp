// The status line of the text screen: messages by number or as ready
// texts, the selection report and the scroll-bar thumb.
#include "control/store/cModSxd1.h"

#include "control/cad/cModLb1.h"
#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"
#include "control/common/PrgRest.h"
#include "control/store/cModSxd.h"
#include "platform/runtime/Runtime.h"

#include <cmath>
#include <utility>

namespace {

// Two range ends closer than this count as equal in sxdshbara.
constexpr double StatusRangeEpsilon = 0.0001;

} // namespace

// Falls back to 0 when no cModLb1 is attached.
int16_t cModSxd1::StatusColour() const { return parts_.ModLb1 ? parts_.ModLb1->Com.StatusColour : 0; }

void cModSxd1::ShowMessage(int16_t vav)
{
    std::string text;
    PrgRest::GetMessageText(vav, text, parts_);
    NeedPart(parts_.ModSxd).sxdmsg(text, 1);
}

// Takes over the text: j is empty afterwards, and OldComH holds the line as shown, with its
// padding.
void cModSxd1::StatusLineInside(std::string& j, int16_t atr, int16_t cmndlx0, int16_t inpcomx, int16_t inpcomy,
                                int16_t cmndlinew, std::string& OldComH)
{
    std::string line = j;
    // Filling with blanks to the full width wipes what a longer earlier line left behind; a text
    // wider than the line is cut.
    line.resize(cmndlinew > 0 ? static_cast<size_t>(cmndlinew) : 0, ' ');
    PrgRest::SetTextCursor(2.0f, inpcomx, inpcomy);
    PrgRest::PrintTextAt(line, cmndlx0, cModSxd1::CommandLineRow, atr);
    OldComH = line;
    j.clear();
}

// Gives the thumb's place on a bar of barle cells, or 0 when there is none to show. With barle 20,
// a range of 0 to 100 and a window of 40 to 60, the centre is 50 and t becomes 10.
void cModSxd1::sxdshbara(float barle, float anowmin, float anowmax, float amin, float amax, int16_t& t)
{
    t = 0;
    if (barle == 0)
        return;
    if (anowmin > anowmax)
        std::swap(anowmin, anowmax);
    if (amin > amax)
        std::swap(amin, amax);
    // A range without extent would make the division below one by zero, so it is answered first.
    if (std::fabs(static_cast<double>(amax) - amin) < StatusRangeEpsilon) {
        t = 1;
        return;
    }
    const double c = anowmin + (static_cast<double>(anowmax) - anowmin) / 2;
    // The upper end is tested before the lower, so a window covering the whole range puts the
    // thumb at the last cell, not the first.
    if (std::fabs(static_cast<double>(amax) - anowmax) < StatusRangeEpsilon) {
        t = rt::CInt(static_cast<double>(barle));
        return;
    }
    if (std::fabs(static_cast<double>(anowmin) - amin) < StatusRangeEpsilon) {
        t = 1;
        return;
    }
    // A window whose centre lies outside the range leaves t at 0.
    if (!(amin < c && c < amax))
        return;
    double v = std::floor(std::fabs((c - amin) * barle / (static_cast<double>(amax) - amin)));
    // Near the start the quotient rounds down to 0, which would read as no thumb, so cell 1 is the
    // least.
    if (v < 1)
        v = 1;
    if (v > barle)
        v = std::nearbyint(static_cast<double>(barle));
    t = rt::CInt(v);
}

void cModSxd::sxdmsg(const std::string& msg, int16_t soundon)
{
    KeloActionState& a = ActionState;
    cModSxd1& sxd1 = NeedPart(parts_.ModSxd1);
    const int16_t colour = sxd1.StatusColour();
    std::string under, typed;
    sxd1.GiveMeCmndLStr(a.cmndlinew, under, a.cmndlx0, cModSxd1::CommandLineRow, typed);
    if (!typed.empty())
        cModSxd1::scrollcmndline(a.upycmnd, cModSxd1::CommandAreaLastRow, colour, a.cmndlx0, a.cmndlinew, a.inpcomx,
                                 a.inpcomy);
    // Built as a local string because statuslinemsg empties the text it is given.
    std::string line = a.msgline + msg;
    statuslinemsg(line, colour);
    if (soundon == 1)
        PrgRest::Beep();
}

void cModSxd::statuslinemsg(std::string& j, int16_t atr)
{
    KeloActionState& a = ActionState;
    cModSxd1::StatusLineInside(j, atr, a.cmndlx0, a.inpcomx, a.inpcomy, a.cmndlinew, a.OldComH);
}

// Zero has a message of its own, number 36. A count of 3 is shown as message 37, a blank, the
// number and message 38, without a beep.
void cModKelo::SelectMsg(float selectcnt)
{
    std::string text;
    if (selectcnt != 0) {
        std::string selected, objects;
        PrgRest::GetMessageText(37, selected, parts_);
        PrgRest::GetMessageText(38, objects, parts_);
        // The runtime's number-to-text form: a blank in place of the sign.
        text = selected + (selectcnt < 0 ? "" : " ") + LibMath::NumTextZero(selectcnt) + objects;
    } else {
        PrgRest::GetMessageText(36, text, parts_);
    }
    NeedPart(parts_.ModSxd).sxdmsg(text, 0);
}
