// Macro playback: the reader that takes the next lines of the macro file
// (commands, typed text, mouse moves, clicks) and the step's part that acts
// on what they gave.
#include "control/view/cModSxd3.h"

#include "control/cad/cModLb1.h"
#include "control/commands/cModKelo.h"
#include "control/common/PrgRest.h"
#include "control/common/StreamSupport.h"
#include "control/common/cKeloDim.h"
#include "control/interp/KeloActionInterpreter.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_file.h"
#include "platform/runtime/Runtime.h"

#include <cmath>
#include <limits>
#include <string_view>

namespace {

constexpr int MacroCodePage = 1253;
constexpr int MacroFileNotFound = 53;
// A click of the macro picks within this many world units of the entry point.
constexpr float MacroPickReach = 0.25f;

bool MacroStartsWith(std::string_view line, std::string_view prefix) { return line.substr(0, prefix.size()) == prefix; }

// The entry point moved by n world units: error 6 past the range of a
// Single, as its arithmetic would overflow.
float MacroMovedEntry(float at, double n)
{
    const double moved = at + n;
    if (!(std::fabs(moved) <= std::numeric_limits<float>::max()))
        throw rt::Error(6);
    return static_cast<float>(moved);
}

} // namespace

void cModSxd3::MacroFileEnergeia(std::string& MacroFile, float& entryX, float& entryY, int16_t& energty,
                                 int16_t& mclk, std::string& MacroMs)
{
    MacroMs.clear();
    mclk = 0;
    if (MacroFile.empty())
        return;
    if (MacroFileNo == 0 || MacroFile != MacroFileName) {
        // One macro plays at a time: a file left open under another name
        // goes first.
        CloseMacroFile();
        int16_t number = 0;
        if (PrgRest::OpenForInput(prgSxd4::FindFileNoCase(MacroFile), number) == 0) {
            // Playback ends here; every later step would fail the same way
            // and the control would take no input any more.
            MacroFile.clear();
            throw rt::Error(MacroFileNotFound);
        }
        MacroFileNo = number;
        MacroFileName = MacroFile;
    }
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    for (;;) {
        std::string line;
        if (!PrgRest::InputLine(MacroFileNo, line))
            line = "EOF";
        const size_t kept = line.find_last_not_of(' ');
        line.resize(kept == std::string::npos ? 0 : kept + 1);
        line = StreamSupport::UpperBytes(line, MacroCodePage);
        if (line == "EOF") {
            CloseMacroFile();
            MacroFile.clear();
            line.clear();
        }
        if (line.empty()) {
            energty = 0;
            return;
        }
        MacroMs = line;
        int16_t named = 0;
        NeedPart(parts_.ModSxd).getdspentolimsg(named, line);
        if (named != 0) {
            energty = named;
            return;
        }
        if (MacroStartsWith(line, "_MVM")) {
            // A control line, never typed text: what it does not move it
            // leaves as no action.
            MacroMs.clear();
            if (line.size() <= 6)
                return;
            const std::string_view form = std::string_view(line).substr(4, 3);
            const double n = cModKelo::TypedNumber(std::string_view(line).substr(7));
            if (form == "XP=" || form == "YP=") {
                int16_t& pixel = form == "XP=" ? dim.KlMouseX : dim.KlMouseY;
                pixel = rt::CInt(pixel + n);
                if (cModLb1* lb1 = parts_.ModLb1)
                    lb1->mouseput();
                continue; // the next line belongs to this step too
            }
            if (form == "XA=")
                entryX = MacroMovedEntry(entryX, n);
            else if (form == "YA=")
                entryY = MacroMovedEntry(entryY, n);
            return;
        }
        if (MacroStartsWith(line, "_MCLK"))
            mclk = 1;
        return;
    }
}

KeloActionSteps::KeyNext KeloActionInterpreter::MacroLines()
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    KeloActionState& a = sxd.ActionState;
    NeedPart(Parts().ModSxd3).MacroFileEnergeia(a.MacroFile, a.entryX, a.entryY, a.energty, a.mclk, a.MacroMs);
    if (a.mclk == 1) {
        // A click is never typed text, also when nothing takes it.
        a.MacroMs.clear();
        if (sxd.lineon != 0) {
            a.NewX = a.entryX;
            a.NewY = a.entryY;
            a.lineoff = 1;
            PointStep();
            // The command's last click is spent: the mouse phase must not
            // make one more point of it.
            a.klikx = a.kliky = -1;
        } else if (sxd.selecton != 0) {
            sxd.selx1m = a.entryX - MacroPickReach;
            sxd.sely1m = a.entryY - MacroPickReach;
            sxd.selx2m = a.entryX + MacroPickReach;
            sxd.sely2m = a.entryY + MacroPickReach;
            sxd.selectoff = 1;
            PickProcessing();
        }
    }
    if (a.energty != 0 || a.MacroMs.empty())
        return KeyNext::MousePhase;
    a.entermsg = a.MacroMs;
    a.MacroMs.clear();
    return KeyNext::TypedText;
}
