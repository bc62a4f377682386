// The command table of the interpreter (read from the options folder,
// looked up by name and by number), the start values of the command and
// status lines and the view, and the choice of the next prompt.
#include "control/commands/cModKelo.h"

#include "control/common/KeloEngine.h"
#include "control/common/LibMath.h"
#include "control/common/PrgRest.h"
#include "control/common/StreamSupport.h"
#include "control/common/cKeloDim.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/prgSxd4_store.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"

#include <algorithm>
#include <cmath>

namespace {

// The text screen: 25 rows of 80 columns.
constexpr int16_t CmdlineTextRows = 25;
constexpr int16_t CmdlineScreenColumns = 80;

} // namespace

void cModSxd::ReadCommandTable()
{
    KeloActionState& a = ActionState;
    const size_t slash = a.sxdmnf.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : a.sxdmnf.substr(0, slash);
    const std::string name = slash == std::string::npos ? a.sxdmnf : a.sxdmnf.substr(slash + 1);
    // The table ships as SXDM<n>.OPT; its name is looked up in any case.
    const std::string path =
        folder.empty() ? a.sxdmnf
                       : win32::FindNoCase(QString::fromStdString(folder), QString::fromStdString(name)).toStdString();
    int16_t flj = 0;
    if (PrgRest::OpenForInput(path, flj) == 0)
        return;
    struct Close {
        int16_t flj;
        ~Close() { PrgRest::CloseInput(flj); }
    } close{flj};
    int16_t count = 0;
    try {
        count = PrgRest::InputInteger(flj);
    } catch (const rt::Error&) {
        count = 0; // no count, or one beyond 16 bits: an empty table
    }
    a.maxkvd = count < 0 ? 0 : count;
    a.sxdk = rt::OneBased<std::string>();
    a.sxdk.ReDimPreserve(a.maxkvd);
    cModSxd1::loadsxdmenu(flj, a.maxkvd, a.sxdk);
}

void cModSxd::getdspentolimsg(int16_t& energty, std::string& enterm)
{
    KeloActionState& a = ActionState;
    NeedPart(dynamic_cast<cModKelo*>(parts_.ModKelo))
        .Neargetdspentolimsg(energty, enterm, a.maxkvd, a.entolmsg, a.cmndline, a.sxdk);
}

void cModKelo::Neargetdspentolimsg(int16_t& energty, const std::string& enterm, int16_t maxkvd, std::string& entolmsg,
                                   const std::string& cmndline, const rt::OneBased<std::string>& sxdk)
{
    const int32_t last = std::min<int32_t>(maxkvd, sxdk.UBound());
    if (!enterm.empty()) {
        // The name in the table's code page in upper case, against the text
        // as given: the macro player hands its lines in upper case.
        const int codePage = LibMath::CodePageOf(parts_.Conversion());
        for (int32_t i = 1; i <= last; ++i) {
            const std::string& entry = sxdk[i];
            if (entry.size() >= 2 && StreamSupport::UpperBytes(std::string_view(entry).substr(2), codePage) == enterm)
                energty = LibMath::Bin2ToInt(std::string_view(entry).substr(0, 2));
        }
        return;
    }
    for (int32_t i = 1; i <= last; ++i) {
        const std::string& entry = sxdk[i];
        if (entry.size() < 2 || LibMath::Bin2ToInt(std::string_view(entry).substr(0, 2)) != energty)
            continue;
        entolmsg = cmndline + entry.substr(2);
        std::string shown = entolmsg;
        NeedPart(parts_.ModSxd).statuslinemsg(shown, NeedPart(parts_.ModSxd1).StatusColour());
        return;
    }
}

void cModKelo::GetStartSxd()
{
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    KeloActionState& a = sxd.ActionState;
    // The language number (PrgRest::GetCountryNumber of this instance).
    a.sxdmnf = dim.sDirOpt() + "sxdm" + std::to_string(dim.GetCountry()) + ".opt";
    a.gselect = "> 2> 3> 26> 28> 29> 30> 8> 9> 10> 11> 12> 64> 66> 56> 209> 210>";
    a.AllSp = prgSxd4::AllSelectMarker();
    a.ScrW = CmdlineScreenColumns;
    a.bufmin = 5000;
    a.bufmax = 10000;
    a.llnff = 3;
    int32_t cellConstant = 0;
    PrgRest::GetTextCellSize(0, a.charh, a.charw, cellConstant);
    const int16_t tx1 = 9, ty1 = 3, tx2 = static_cast<int16_t>(a.ScrW - 2), ty2 = CmdlineTextRows - 5;
    NeedPart(parts_.ModSxd1).SetSxdtextW(tx1, tx2, ty1, ty2);
    a.upycmnd = static_cast<int16_t>(ty2 + 2);
    if (!dim.sKeloFile.empty())
        SurfaceOf(parts_).Cls();
    CalcSxdScreen(sxd.tx1, sxd.ty1, sxd.tx2, sxd.ty2, sxd.horind, sxd.xminv, sxd.yminv, sxd.xmaxv, sxd.ymaxv,
                  sxd.scrwx, sxd.scrwy, sxd.minscrx, sxd.minscry);
    // The window's centre, halves to the even neighbour as the runtime's
    // rounding did.
    auto centre = [](int32_t lo, int32_t hi) {
        return static_cast<int16_t>(std::nearbyint(lo + (static_cast<double>(hi) - lo) / 2.0));
    };
    dim.KlMouseX = centre(sxd.xminv, sxd.xmaxv);
    dim.KlMouseY = centre(sxd.yminv, sxd.ymaxv);
    a.nowin = 1;
    // The old pointer is placed there by the interpreter, which owns the
    // mouse bridge (cModLb1::mouseput), right after this.
    PrgRest::GetMessageText(39, a.cmndline, parts_);
    PrgRest::GetMessageText(40, a.msgline, parts_);
}

void cModKelo::NearDelCommand(float& onoff, std::string& h1, const std::string& cmndline, int16_t selecton,
                              const std::string& selectm, const std::string& OldComH, int16_t upycmnd,
                              int16_t cmndlx0, int16_t cmndlinew, int16_t inpcomx, int16_t inpcomy)
{
    onoff = 1;
    h1 = cmndline;
    if (!selectm.empty() && selecton != 0) {
        onoff = 2;
        h1 = selectm;
    }
    int16_t same = 0;
    NeedPart(parts_.ModSxd1).CompareMeanOfStrings(OldComH, h1, same);
    if (same == 1)
        return;
    cModSxd1::scrollcmndline(upycmnd, cModSxd1::CommandAreaLastRow, NeedPart(parts_.ModSxd1).StatusColour(), cmndlx0,
                             cmndlinew, inpcomx, inpcomy);
}

void cModKelo::NearBackSpace(int16_t& inpcomx, int16_t inpcomy, int16_t /*ena1*/, int16_t cmndlinew, int16_t cmndlx0)
{
    if (inpcomx == cmndlinew + cmndlx0 - 1) {
        // The last column: the cell under the cursor is read back first;
        // the text screen keeps no text, so it always reads as a blank.
        const std::string cell = " ";
        if (cell != " ")
            return;
    }
    inpcomx = static_cast<int16_t>(inpcomx - 1);
    PrgRest::PrintTextAt(" ", inpcomx, inpcomy, NeedPart(parts_.ModSxd1).StatusColour());
}
