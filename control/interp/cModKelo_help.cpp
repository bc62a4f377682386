// Help, the outside lists and tools: Help (92), C_List (131), T_List (132),
// V_List (133), 3D_Projections (139), E_List (144), Clock (128), Calc (129)
// and Stars (130). The help file opens in the desktop's viewer; the help,
// list and tools programs run through the outside tools. A list program
// hands a command back in the work folder's "command.tmp" and a text in
// "t_com.tmp"; the 3D tool gets three picked vertices in "3d_Vert.tmp".
#include "control/interp/KeloActionInterpreter.h"

#include "control/cad/cModLb1.h"
#include "control/commands/cModKelo.h"
#include "control/common/KeloParts.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/LibMath.h"
#include "control/common/PrgRest.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Services.h"

#include <QString>

#include <fstream>

namespace {

using StepEnd = KeloActionSteps::StepEnd;

constexpr int16_t HelpHelp_c = 92, HelpClock_c = 128, HelpStars_c = 130;

// The help program's mode for each command.
struct HelpModeRow {
    int16_t energty, mode;
};
constexpr HelpModeRow kHelpModes[] = {{92, 1}, {131, 2}, {132, 3}, {133, 4}, {139, 5}, {144, 7}};

constexpr int16_t HelpProjectionsMode = 5;
// Three vertices of the vertex selection: x and y, four bytes each.
constexpr size_t HelpThreeVertices = 24;

} // namespace

void cModKelo::FileCommand(std::string& energbuf, int16_t& energ)
{
    energ = 0;
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    const std::string file = LibFileIO::AddBackslash(dim.sWorkDir()) + "command.tmp";
    if (!LibFileIO::FileExists(file))
        return;
    std::string item;
    int16_t fn = 0;
    if (PrgRest::OpenForInput(file, fn) != 0) {
        PrgRest::InputItem(fn, item);
        PrgRest::CloseInput(fn);
    }
    LibFileIO::KillFile(file);
    while (!item.empty() && item.back() == ' ')
        item.pop_back();
    // As the command line takes a typed name: in upper case.
    LibGen::UCaseInPlace(parts_.Conversion(), item);
    int16_t command = 0;
    NeedPart(parts_.ModSxd).getdspentolimsg(command, item);
    if (command == 0)
        return;
    energbuf += LibMath::IntToBin2(command);
    energ = command;
}

void cModKelo::SxdHelp(int16_t energty, std::string& Fwhat, int16_t& drawchange, std::string& energbuf,
                       int16_t& delcmnd, const std::string& VertexSel)
{
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    cModLb1* lb1 = parts_.ModLb1;
    drawchange = 0;
    int16_t n = 0;
    PrgRest::GetCountryNumber(n, parts_.klIndex);
    if (lb1)
        lb1->mousehide();
    int16_t eidos = 0;
    for (const HelpModeRow& row : kHelpModes)
        if (row.energty == energty)
            eidos = row.mode;
    if (energty == HelpHelp_c) {
        const std::string helpFile = LibFileIO::AddBackslash(dim.sDirOpt()) + "help" + std::to_string(n) + ".hlp";
        // The desktop opens the help file; when it cannot, the outside help
        // program takes its place.
        if (LibFileIO::FileExists(helpFile) && win32::OpenDocument(QString::fromStdString(helpFile)))
            return;
        drawchange = 1;
    }
    const int16_t mode = eidos;
    if (lb1)
        lb1->ExecHelp(0, eidos, std::string(), Fwhat);
    if (energty == HelpHelp_c)
        return;
    int16_t energ = 0;
    FileCommand(energbuf, energ);
    delcmnd = 1;
    if (mode != 3 && mode != HelpProjectionsMode && mode != 7)
        return;
    const std::string work = LibFileIO::AddBackslash(dim.sWorkDir());
    const std::string textFile = work + "t_com.tmp";
    if (LibFileIO::FileExists(textFile))
        drawchange = 1;
    if (energ == 0) {
        LibFileIO::KillFile(textFile);
    } else if (mode == HelpProjectionsMode && VertexSel.size() == HelpThreeVertices) {
        // Written whole: an older, longer file leaves nothing behind.
        std::ofstream out(work + "3d_Vert.tmp", std::ios::binary | std::ios::trunc);
        out.write(VertexSel.data(), static_cast<std::streamsize>(VertexSel.size()));
        if (!out)
            throw LibFileIO::FileError("SxdHelp: cannot write " + work + "3d_Vert.tmp");
    }
}

StepEnd KeloActionInterpreter::HelpListCommands(int16_t& /*mode*/)
{
    const KeloParts& parts = Parts();
    cModSxd& sxd = NeedPart(parts.ModSxd);
    cModKelo& kelo = NeedPart(parts.Instance).Commands();
    KeloActionState& a = sxd.ActionState;

    if (a.energty >= HelpClock_c && a.energty <= HelpStars_c) {
        CommandEnd();
        a.delcmnd = 1;
        int16_t eidos = static_cast<int16_t>(a.energty - (HelpClock_c - 1));
        if (cModLb1* lb1 = parts.ModLb1)
            lb1->ExecHelp(1, eidos, std::string(), std::string());
        if (a.energty == HelpStars_c) {
            a.LastTimer = rt::Timer();
            a.delcmnd = 0;
        } else {
            sxd.drawchange = 1;
        }
        return StepEnd::End;
    }

    const bool help = a.energty == HelpHelp_c;
    if (help) {
        CommandEnd();
        // The table and the messages are read again after the help, in
        // case it changed them.
        a.sxdk = rt::OneBased<std::string>();
        std::string unused;
        PrgRest::GetMessageText(-1, unused, parts);
    }
    const std::string HelpVertSel =
        !NeedPart(parts.KeloDim).SelectPoints && a.SelectV == 1 ? sxd.VertexSel : std::string();
    kelo.SxdHelp(a.energty, a.Fwhat, sxd.drawchange, a.energbuf, a.delcmnd, HelpVertSel);
    a.Fwhat.clear();
    // A missing table file leaves the table empty.
    if (help)
        LoadCommandTable();
    return StepEnd::End;
}
