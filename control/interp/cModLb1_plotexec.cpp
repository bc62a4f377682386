// The plot and file outputs: which output a command makes and whether it
// may overwrite, and plot.dat with the plot tool's run.
#include "control/interp/InterpLb1Calls.h"

#include "control/cad/ExchangeFile.h"
#include "control/cad/cModLb1.h"
#include "control/commands/cModKelo.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/PrgRest.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd2.h"
#include "platform/runtime/Runtime.h"

#include <string>

// Settles which output a command makes and under which file name, then hands a plot to an outside
// tool through plot.dat. CheckOverPltFiles stores the kind in lb1.Plot.OutputKind, and PlotExec
// writes that field out, so the check has to come first. The answer argument works both ways: -1
// on entry keeps the caller's name, and on return 1 means go on and 0 means stop. PlotExec reports
// through ern, with -1 for a run that failed on this side and otherwise 0 or the number the tool
// left.
void InterpLb1Calls::CheckOverPltFiles(std::string& resultFile, int16_t& answer, int16_t command, int16_t noCheck)
{
    cModLb1& lb1 = Lb1();
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    int16_t kind = 0;
    // Commands 123 to 126 become kinds 2 to 5, so 125 gives 4.
    if (command >= 123 && command <= 126)
        kind = static_cast<int16_t>(command - 121);
    else if (command == 143)
        kind = 6;
    if (command == 150 || command == 151) {
        // Commands 150 and 151 open dialogs 3 and 4. The file in the work folder decides the
        // outcome: without it the method leaves before OutputKind is changed.
        ExecBox(static_cast<int16_t>(command - 147));
        if (!LibFileIO::FileExists(dim.sWorkDir() + "~op~si.tmp")) {
            answer = 0;
            return;
        }
        kind = 7;
    }
    lb1.Plot.OutputKind = kind;
    // Read before the next line overwrites answer, which carries the request in and the result
    // out.
    const bool keepName = answer == -1;
    answer = 0;
    if (dim.sKeloFile.empty())
        return;
    answer = 1;
    // Kinds 0 and 7 name no file here, so they leave with 1 and without the overwrite question.
    if ((kind < 2 || kind > 6) && !keepName)
        return;
    std::string extension;
    // The extensions lie end to end, three letters each, starting at kind 2. Kind 4 starts at (4 -
    // 2) * 3 = 6 and gives BMP.
    if (!keepName && kind >= 2 && kind <= 6)
        extension = std::string("PLTPICBMPPCXAPL").substr(size_t(kind - 2) * 3, 3);
    if (command != 215 && command != 102)
        resultFile = dim.sKeloFile + "." + extension;
    // A nonzero noCheck skips the question, and an existing file is then accepted as it is.
    if (LibFileIO::FileExists(resultFile) && noCheck == 0) {
        int16_t ok = 0;
        NeedPart(parts_.Instance).Commands().SaveDialog(3, resultFile, ok);
        if (ok != 1)
            answer = 0;
    }
}

void InterpLb1Calls::PlotExec(int16_t& ern)
{
    cModLb1& lb1 = Lb1();
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    const std::string records = dim.sKeloFile + ".TPL";
    if (dim.sKeloFile.empty() || !LibFileIO::FileExists(records)) {
        ern = -1;
        LibGen::Beep();
        return;
    }
    BeforeExec();
    ern = 0;
    const std::string path = WorkFile("plot.dat");
    const LibMath::Settings& s = parts_.Conversion();
    const cModLb1::PlotState& p = lb1.Plot;
    int16_t fn = 0;
    if (PrgRest::OpenForOutput(path, fn) == 0) {
        ern = -1;
        LibGen::Beep();
        return;
    }
    {
        // The block ends before the tool is started, so plot.dat is closed and complete when the
        // tool opens it.
        struct Close {
            int16_t fn;
            ~Close() { LibFileIO::CloseFile(fn); }
        } close{fn};
        float lineTypeScale = 0, penWidth = 0;
        NeedPart(parts_.ModSxd2).GetStyleParaM(lineTypeScale, penWidth);
        using ExchangeFile::NumberOut;
        using ExchangeFile::RealOut;
        // The values carry no names and are known by their place alone, so adding, dropping or
        // moving a line here needs the same change in the tool.
        ExchangeFile::TextOut(s, fn, records);
        ExchangeFile::TextOut(s, fn, dim.OptionsFolder());
        NumberOut(fn, lb1.Com.ScreenMode);
        NumberOut(fn, lb1.Com.ScreenKind.isEmpty() ? rt::Variant(int16_t(0)) : lb1.Com.ScreenKind);
        NumberOut(fn, lb1.Com.CursorValue);
        NumberOut(fn, lb1.Com.CommandColumn);
        NumberOut(fn, dim.MouseType);
        RealOut(fn, p.PrintUnit);
        NumberOut(fn, int16_t(1));
        NumberOut(fn, p.Landscape);
        // The list needs one element type for the loop to compile, so OutputKind travels as a real
        // among the measures.
        for (float v : {p.FirstConstant, p.OutputKind, p.SecondConstant, p.MmPerInch, p.FactorX, p.FactorY,
                        p.DotsPerInch, p.PaperWidth, p.PaperHeight, lineTypeScale, penWidth})
            RealOut(fn, v);
        NumberOut(fn, p.ThirdConstant);
        RealOut(fn, p.Baud);
        ExchangeFile::TextOut(s, fn, p.Parity);
        NumberOut(fn, p.DataBits);
        RealOut(fn, p.StopBits);
        RealOut(fn, p.PlotterUnit);
        NumberOut(fn, p.PenCount);
        for (int16_t pen : p.Pens)
            NumberOut(fn, pen);
        NumberOut(fn, p.SecondPenCount);
        RealOut(fn, p.PaperMargin);
        ExchangeFile::TextLineOut(s, fn, dim.sPlotFile);
        NumberOut(fn, int(p.LabelCount));
        // One label a line, as the count says, whatever a text holds.
        for (int32_t i = 0; i < p.LabelCount && size_t(i) < p.Labels.size(); ++i)
            ExchangeFile::TextLineOut(s, fn, p.Labels[size_t(i)]);
    }
    rt::Variant result;
    if (!RunToolObject(kPlotTool, path, result) || !ToolsResultTrue(result)) {
        ern = -1; // plot.dat stays for the clean-up
        LibGen::Beep();
        return;
    }
    if (LibFileIO::FileExists(path)) {
        ExchangeFile::Reader in = ExchangeFile::Reader::FromFile(path);
        try {
            std::string first = in.Raw();
            // Trailing blanks are cut before the comparison, and a line of blanks becomes empty
            // instead of indexing from npos.
            first.resize(first.find_last_not_of(' ') == std::string::npos ? 0 : first.find_last_not_of(' ') + 1);
            // Only the error mark is followed by a number for ern. Any other first line, or an
            // answer that ends too early, leaves ern at 0.
            if (first == "<error>")
                ern = in.Integer();
        } catch (const rt::Error&) {
        }
        LibFileIO::KillFile(path);
    }
    AfterExec();
    lb1.PLTTextErase();
}
