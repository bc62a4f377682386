// The runs of the outside tools: the frame around each run, the exchange
// file each one gets (the common data first, then its own lines), the tool
// object or program, and the answer read back before the file is deleted.
#include "control/interp/InterpLb1Calls.h"

#include "control/cad/ExchangeFile.h"
#include "control/cad/PrgRest_tools.h"
#include "control/cad/cModLb1.h"
#include "control/commands/cModKelo.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/PrgRest.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_file.h"
#include "control/store/prgSxd4_store.h"
#include "platform/com/Com.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Runtime.h"

#include <QFileInfo>
#include <QString>

#include <fstream>
#include <memory>

namespace {

// Runs outside tools by writing an exchange file into the work folder, starting a tool object or a
// program on it, and reading the answer from the same file. ToolsWriteExchange puts the common
// data first and closes the file before the run, and the reading methods delete it after taking
// the answer. BeforeExec and AfterExec frame most runs and keep the mouse position in one shared
// place in cModLb1. Results come back through reference arguments, several of them emptied at the
// start so that an early return reads as no result. The last method starts the DXF import from the
// command side.
std::string ToolsRTrim(std::string text)
{
    const size_t end = text.find_last_not_of(' ');
    text.resize(end == std::string::npos ? 0 : end + 1);
    return text;
}

// Makes a tool object and calls its operations; any failure (no class, an
// error answered or thrown) makes the run a failed one.
class ToolObject {
public:
    // A class that cannot be created raises nothing here. The pointer stays null, and the first
    // Call reports the failure.
    explicit ToolObject(const char* clsid)
    {
        std::unique_ptr<com::Object> made;
        if (com::Create(clsid, made).Ok())
            object_ = std::move(made);
    }
    // After one failure the later calls are refused without reaching the tool, so a tool that
    // missed a setting is not run with half of them.
    bool Call(int32_t dispId, std::vector<rt::Variant>& args, rt::Variant& result)
    {
        if (!object_ || failed_)
            return false;
        try {
            failed_ = !object_->Invoke(dispId, args, result).Ok();
        } catch (const std::exception&) {
            failed_ = true;
        }
        return !failed_;
    }
    // Takes the arguments by value so that a braced list can be passed, and is meant for settings,
    // where the answer does not matter.
    bool Call(int32_t dispId, std::vector<rt::Variant> args)
    {
        rt::Variant ignored;
        return Call(dispId, args, ignored);
    }
    // The tool is released before its answer is read.
    void Release() { object_.reset(); }

private:
    std::unique_ptr<com::Object> object_;
    // Nothing sets this back to false, so another try needs a new ToolObject.
    bool failed_ = false;
};

// The common data and nothing else, or the common data and the lines the
// writer adds; the file is closed afterwards. False when it could not be
// made.
template <class Lines> bool ToolsWriteExchange(cModLb1& lb1, const std::string& path, Lines&& lines)
{
    int16_t fn = 0;
    // KoinoComFile opens the file, writes the common data and leaves the file open under fn for
    // the lines that follow. A number of 0 means it could not be opened.
    lb1.KoinoComFile(path, fn);
    if (fn == 0)
        return false;
    // The destructor closes the file on a normal return and also when the writer throws, so a tool
    // started after the return finds complete contents.
    struct Close {
        int16_t fn;
        ~Close() { LibFileIO::CloseFile(fn); }
    } close{fn};
    lines(fn);
    return true;
}

} // namespace

// Accepts a Boolean true or the number -1, the Automation form of true. A plain 1 does not count,
// and neither does an empty value or a string.
bool ToolsResultTrue(const rt::Variant& v)
{
    if (v.type() == rt::Variant::Type::Boolean)
        return v.toBool();
    return v.isNumber() && v.toDouble() == -1;
}

cModLb1& InterpLb1Calls::Lb1() { return NeedPart(parts_.ModLb1); }

std::string InterpLb1Calls::WorkFile(std::string_view name)
{
    // The name is appended as it is, so sWorkDir has to end with its separator.
    return NeedPart(parts_.KeloDim).sWorkDir() + std::string(name);
}

// Sets the number format and the locale before the run, since the tool needs both to read the
// file. The operation numbers 1, 3 and 2 fit the tools called through here; the DXF and text tools
// number theirs differently and are called directly. The first failure ends the chain, and result
// is then of no use.
bool InterpLb1Calls::RunToolObject(const char* clsid, const std::string& path, rt::Variant& result)
{
    const LibMath::Settings& s = parts_.Conversion();
    ToolObject tool(clsid);
    std::vector<rt::Variant> run{rt::Variant(QString::fromStdString(path))};
    return tool.Call(1, {rt::Variant(s.mbfMode)}) && tool.Call(3, {rt::Variant(int(s.currentLcid))}) &&
           tool.Call(2, run, result);
}

// ---- The frame ------------------------------------------------------------------------------

void InterpLb1Calls::BeforeExec()
{
    // There is one saved position and no stack, so a second call before AfterExec replaces the
    // first.
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    Lb1().SavedMouseX = dim.KlMouseX;
    Lb1().SavedMouseY = dim.KlMouseY;
}

void InterpLb1Calls::AfterExec()
{
    cModLb1& lb1 = Lb1();
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    // The position is put back after Mouseins, so the saved values are the ones that remain.
    lb1.Mouseins();
    dim.KlMouseX = lb1.SavedMouseX;
    dim.KlMouseY = lb1.SavedMouseY;
    NeedPart(parts_.ModSxd).ReSetClick();
}

// ---- The tools ------------------------------------------------------------------------------

void InterpLb1Calls::Exec3D(std::string& resultFile)
{
    BeforeExec();
    // Cleared first, so that a failed write, a failed run or an unreadable answer leaves the
    // caller with an empty name.
    resultFile.clear();
    const std::string path = WorkFile("vq_3d.tmp");
    // The empty writer means this tool gets the common data and no lines of its own.
    if (!ToolsWriteExchange(Lb1(), path, [](int16_t) {}))
        return;
    rt::Variant result;
    // Any nonzero number is a success for this tool, which is wider than ToolsResultTrue and
    // leaves out Booleans unless isNumber counts them.
    if (!RunToolObject(k3DTool, path, result) || !result.isNumber() || result.toDouble() == 0)
        return; // the exchange file stays for the clean-up
    if (LibFileIO::FileExists(path)) {
        ExchangeFile::Reader in = ExchangeFile::Reader::FromFile(path);
        try {
            // The name is taken only after the "ok" line. Raw and Text read on from the same
            // place, so their order is the order of the lines.
            if (in.Raw() == "ok")
                resultFile = ToolsRTrim(in.Text(parts_.Conversion()));
        } catch (const rt::Error&) {
        }
        LibFileIO::KillFile(path);
    }
    // These work files are removed after a successful run, whatever the answer was. The names with
    // a star are patterns and can match several files.
    for (const char* name : {"sxd3D.tmp", "3d_Vert.tmp", "t_com.tmp", "3-*.tmp", "w-*.tmp"})
        LibFileIO::KillFile(WorkFile(name));
    AfterExec();
}

// Asks for a file name, through the outside program when it can be used and otherwise through the
// control's own dialog. The outcome goes into dim.sKeloFile, which is empty when the dialog is
// cancelled or its name is refused.
void InterpLb1Calls::ExecFile(std::string_view extension)
{
    cModLb1& lb1 = Lb1();
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    BeforeExec();
    bool answered = false;
    if (lb1.FileToolFlag != 1) {
        const std::string path = WorkFile("vq_file.tmp");
        // Upper case makes "klo" and "KLO" the same request in the folder choice below: drawings
        // start in the drawing's folder, other kinds in the library folder.
        std::string upper = QString::fromUtf8(extension.data(), int(extension.size())).toUpper().toStdString();
        const LibMath::Settings& s = parts_.Conversion();
        const bool written = ToolsWriteExchange(lb1, path, [&](int16_t fn) {
            ExchangeFile::TextOut(s, fn, upper);
            ExchangeFile::TextOut(s, fn,
                                  upper == "KLO" ? prgSxd4::GetDrawingFolder(dim.sKeloFile, parts_.klIndex)
                                                 : dim.sLibDir());
        });
        // The starting value 5 stands for not run. If the exchange file could not be written it
        // stays 5, neither branch below is taken, and the dialog opens while the program remains
        // allowed for later calls.
        int16_t result = 5;
        if (written)
            PrgRest::RunProgramOnFile(dim, "vq_file", path, result);
        if (result == 0 && LibFileIO::FileExists(path)) {
            ExchangeFile::Reader in = ExchangeFile::Reader::FromFile(path);
            try {
                dim.sKeloFile = in.Text(s);
            } catch (const rt::Error&) {
            }
            // Set also when the answer could not be read. sKeloFile then keeps its earlier value,
            // and the user is not asked a second time.
            answered = true;
        } else if (result == 0) {
            // The tool ended without an answer: later calls skip it. (The
            // control's current folder is its own: a tool cannot move it.)
            lb1.FileToolFlag = 1;
        }
        LibFileIO::KillFile(path);
    }
    if (!answered) {
        // The control's own prompt, also when the tool is not installed.
        int16_t boxans = 0;
        std::string name;
        cModKelo& kelo = NeedPart(parts_.Instance).Commands();
        kelo.GetFileDialogBox(NeedPart(parts_.ModSxd).ActionState.viewcl, boxans, 112, name);
        name = ToolsRTrim(name); // a Linux file name keeps its letter case
        int16_t accepted = 1;
        SxdCommandCalls::CheckFileName(name, accepted);
        // A dot anywhere in the name refuses it, so "plan" is taken and "plan.klo" gives an empty
        // name.
        dim.sKeloFile = boxans == 1 && accepted != 0 && name.find('.') == std::string::npos ? name : std::string();
    }
    lb1.mousehide();
    int16_t button = 0;
    NeedPart(parts_.ModSxd1).MouseNow(button);
    // The position is saved a second time after MouseNow, so AfterExec puts back the present one
    // and not the one from before the dialog.
    BeforeExec();
    AfterExec();
}

// Kind 0 shows the help through a tool object, kind 2 starts the calculator and other kinds start
// vq_tools. The mode goes into the file and may come back changed.
void InterpLb1Calls::ExecHelp(int16_t kind, int16_t& mode, const std::string& textFile, const std::string& second)
{
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    BeforeExec();
    // Fixed before kind is altered below. Otherwise the calculator, which turns into kind 0, would
    // be run as the help object.
    const bool help = kind == 0;
    const char* name = help ? "vq_help.tmp" : kind == 2 ? "vq_calc.tmp" : "vq_tools.tmp";
    const char* program = kind == 2 ? "vq_calc" : "vq_tools";
    if (kind == 2)
        kind = 0; // the calculator answers like the help
    const std::string path = WorkFile(name);
    const LibMath::Settings& s = parts_.Conversion();
    if (!ToolsWriteExchange(Lb1(), path, [&](int16_t fn) {
            ExchangeFile::NumberOut(fn, mode);
            ExchangeFile::TextOut(s, fn, textFile);
            ExchangeFile::TextOut(s, fn, second);
        }))
        return;
    bool started = false;
    if (help) {
        rt::Variant result;
        started = RunToolObject(kHelpTool, path, result) && ToolsResultTrue(result);
    } else {
        int16_t result = 5;
        PrgRest::RunProgramOnFile(dim, program, path, result);
        started = result == 0;
    }
    if (!started)
        return;
    // An answer is read for the help and the calculator, and only when mode went in as 0. A mode
    // the caller already chose is left alone.
    if (mode == 0 && kind == 0 && LibFileIO::FileExists(path)) {
        ExchangeFile::Reader in = ExchangeFile::Reader::FromFile(path);
        try {
            mode = in.Integer();
        } catch (const rt::Error&) {
        }
    }
    LibFileIO::KillFile(path);
    // With a nonzero mode the mouse position is taken anew, so AfterExec does not return it to
    // where it was before the tool ran.
    if (dim.MouseType != 5000 && mode != 0) {
        int16_t button = 0;
        NeedPart(parts_.ModSxd1).MouseNow(button);
        BeforeExec();
    }
    AfterExec();
}

// Imports a DXF file through its tool object. On entry blockName is the wanted name and on return
// the name the tool answered, or empty if the import failed.
void InterpLb1Calls::ExecDxfIn(const std::string& dxfFile, std::string& blockName, int16_t background,
                               const rt::OneBased<std::string>& properties, int16_t noText, int16_t noBlock,
                               int16_t noDimension)
{
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    cKeloProp& prop = NeedPart(parts_.KeloProp);
    BeforeExec();
    const std::string path = WorkFile("vq_dxfin.tmp");
    const LibMath::Settings& s = parts_.Conversion();
    std::string blockFolder;
    NeedPart(parts_.ModSxd1).BlockDir(blockFolder);
    // The wanted name is copied before blockName is cleared, and the copy goes into the exchange
    // file. Clearing first means each later return already reports failure.
    const std::string given = blockName;
    blockName.clear();
    if (!ToolsWriteExchange(Lb1(), path, [&](int16_t fn) {
            ExchangeFile::TextOut(s, fn, dxfFile);
            ExchangeFile::TextOut(s, fn, blockFolder);
            ExchangeFile::NumberOut(fn, background);
            ExchangeFile::TextOut(s, fn, given);
            ExchangeFile::RealOut(fn, int16_t(0));
            ExchangeFile::NumberOut(fn, int16_t(0));
            ExchangeFile::TextOut(s, fn, "KLO");
        }))
        return;
    std::vector<std::string> fonts;
    std::vector<int32_t> charsets, palette;
    prop.GetFonts(fonts, charsets);
    prop.GetPalette(palette);
    // The first entry of both lists is about to be replaced by the current font and charset, so an
    // empty list gets one entry to make index 0 valid.
    if (fonts.empty())
        fonts.resize(1);
    if (charsets.empty())
        charsets.resize(1);
    fonts[0] = prop.FontName();
    charsets[0] = prop.FontCharset();
    std::vector<rt::Variant> fontItems, setItems, paletteItems, propertyItems;
    for (const std::string& f : fonts)
        fontItems.emplace_back(QString::fromStdString(f));
    for (int32_t c : charsets)
        setItems.emplace_back(int(c));
    for (int32_t c : palette)
        paletteItems.emplace_back(int(c));
    // The properties count from 1 while the array sent to the tool starts at 0, so property 1
    // becomes its first element.
    for (int32_t i = 1; i <= properties.UBound(); ++i)
        propertyItems.emplace_back(QString::fromStdString(properties[i]));

    ToolObject tool(kDxfInTool);
    rt::Variant result;
    // Array type 8 is used for lists of strings and 3 for lists of integers, which has to match
    // the items put into them.
    std::vector<rt::Variant> run{rt::Variant(QString::fromStdString(path)), rt::Variant(dim.Properties_On),
                                 rt::Variant::Array(8, std::move(propertyItems))};
    // Number format, locale, import filters and fonts are set before operation 4 does the import.
    // The chain stops at the first refusal, so the import is not started with settings missing.
    // The item lists are moved into the arguments and are empty afterwards.
    const bool ran = tool.Call(1, {rt::Variant(s.mbfMode)}) && tool.Call(5, {rt::Variant(int(s.currentLcid))}) &&
                     tool.Call(3, {rt::Variant(noText), rt::Variant(noBlock), rt::Variant(noDimension)}) &&
                     tool.Call(2, {rt::Variant(int(prop.Language())), rt::Variant(prop.WinFontsEnabled() != 0),
                                   rt::Variant::Array(8, std::move(fontItems)),
                                   rt::Variant::Array(3, std::move(setItems)),
                                   rt::Variant::Array(3, std::move(paletteItems))}) &&
                     tool.Call(4, run, result);
    tool.Release();
    // On failure the exchange file stays in the work folder and blockName stays empty.
    if (!ran || !ToolsResultTrue(result))
        return;
    if (LibFileIO::FileExists(path)) {
        ExchangeFile::Reader in = ExchangeFile::Reader::FromFile(path);
        try {
            blockName = in.Text(s);
        } catch (const rt::Error&) {
        }
        LibFileIO::KillFile(path);
    }
    AfterExec();
}

// Shows one of the option dialogs through the box tool. The settings come back as common data in
// the same file, and the method itself reports nothing, so callers look at what the dialog left
// behind.
void InterpLb1Calls::ExecBox(int16_t dialog)
{
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    BeforeExec();
    const std::string path = WorkFile("vq_box.tmp");
    // The kind builds two option file names, one general and one for the country. Dialog 1 with
    // country 30 gives setup.opt and setupm30.opt.
    const std::string kindName = dialog == 1 ? "setup" : dialog == 2 ? "ins" : dialog == 3 ? "~" : "";
    const LibMath::Settings& s = parts_.Conversion();
    if (!ToolsWriteExchange(Lb1(), path, [&](int16_t fn) {
            ExchangeFile::TextOut(s, fn, "dim.opt");
            ExchangeFile::TextOut(s, fn, kindName + ".opt");
            ExchangeFile::TextOut(s, fn, kindName + "m" + std::to_string(dim.GetCountry()) + ".opt");
            ExchangeFile::NumberOut(fn, dialog);
        }))
        return;
    rt::Variant result;
    const bool ran = RunToolObject(kBoxTool, path, result);
    // The common data is read back before the result is judged, so what the tool wrote is taken
    // over even when the run counts as failed.
    if (LibFileIO::FileExists(path)) {
        ExchangeFile::Reader in = ExchangeFile::Reader::FromFile(path);
        try {
            Lb1().getcomdata(in);
        } catch (const rt::Error&) {
        }
    }
    // For this tool 0 is the success value, the reverse of the 3D tool.
    if (!ran || !result.isNumber() || result.toDouble() != 0)
        return; // the file stays for the clean-up
    LibFileIO::KillFile(path);
    AfterExec();
}

// Runs a program described by drive, folder, name and arguments, either as passed or, with
// fromFile 1, as read from ~ExecDt.tmp. In notRun 0 means the program was started and other values
// mean it was not.
void InterpLb1Calls::ExecSxdProg(int16_t fromFile, int16_t kind, std::string& drive, std::string& folder,
                                 std::string& program, std::string& arguments, int16_t& notRun)
{
    cModLb1& lb1 = Lb1();
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    notRun = 0;
    if (fromFile == 1) {
        const std::string task = WorkFile("~ExecDt.tmp");
        if (!LibFileIO::FileExists(task)) {
            notRun = 1;
            return;
        }
        ExchangeFile::Reader in = ExchangeFile::Reader::FromFile(task);
        // Deleted before its lines are parsed, so a broken task is not found again by the next
        // call.
        LibFileIO::KillFile(task);
        try {
            // The five values have a fixed order: the kind, then drive, folder, program and
            // arguments. They replace whatever the caller passed.
            kind = in.Integer();
            const LibMath::Settings& s = parts_.Conversion();
            // Trimmed, but not upper-cased as typed commands are: Linux
            // paths keep their letter case.
            for (std::string* text : {&drive, &folder, &program, &arguments})
                *text = ToolsRTrim(LibMath::StrConvLCID(s, in.Line(), 64));
        } catch (const rt::Error&) {
            notRun = 1; // a task without its lines starts nothing
            return;
        }
    }
    // With the folder "COM" the arguments are the path of an exchange file:
    // the common data goes into it, and the program gets it whole.
    const bool exchange =
        QString::fromStdString(folder).compare(QStringLiteral("COM"), Qt::CaseInsensitive) == 0 && !arguments.empty();
    // The file is closed again at once because it holds nothing beyond the common data, and the
    // program has to open it itself.
    if (exchange) {
        int16_t fn = 0;
        lb1.KoinoComFile(arguments, fn);
        if (fn != 0)
            LibFileIO::CloseFile(fn);
    }
    std::string savedDrive, savedFolder, working;
    PrgRest::GetDriveAndFolder(lb1.Com.CurrentFolder, savedDrive, savedFolder);
    // A drive equal to the current one is cleared, since no change of drive is needed.
    if (drive == savedDrive)
        drive.clear();
    // Kind 1 keeps the program name and turns drive and folder into the working folder. Kind 2
    // puts the folder in front of the program name and leaves the working folder empty. Any other
    // kind runs the name as it stands.
    std::string run = program;
    if (kind == 1)
        PrgRest::SetDriveAndFolder(drive, folder, working);
    else if (kind == 2)
        run = LibFileIO::AddBackslash(folder) + program;
    if (exchange)
        PrgRest::RunProgramOnFile(dim, run, arguments, notRun, working);
    else
        PrgRest::RunProgram(dim, run, arguments, notRun, working);
    // The strings belong to the caller, so after a task from the file they are emptied and its
    // values do not carry over into a later call.
    if (fromFile == 1) {
        drive.clear();
        folder.clear();
        program.clear();
        arguments.clear();
    }
}

void InterpLb1Calls::ExecEditor(std::string& program, std::string& arguments, int16_t& notRun)
{
    std::string drive, folder;
    // Kind 0 with empty drive and folder runs the program as named, without an exchange file or a
    // working folder.
    ExecSxdProg(0, 0, drive, folder, program, arguments, notRun);
}

// With icon 0 the text itself is converted by way of a work file and the text tool. Otherwise text
// is passed on unchanged as the source for vq_icon. resultFile stays empty unless the tool answers
// "ok" with a name.
void InterpLb1Calls::ConvertText(const std::string& text, std::string& resultFile, int16_t colour, int16_t icon)
{
    resultFile.clear();
    if (text.empty())
        return;
    cModLb1& lb1 = Lb1();
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    const LibMath::Settings& s = parts_.Conversion();
    const std::string conv = WorkFile("conv.tmp");
    std::string source = text;
    if (icon == 0) {
        LibFileIO::KillFile(conv);
        // The stream is a temporary that closes at the end of the statement, so conv.tmp is fully
        // written before the tool opens it.
        std::ofstream(conv, std::ios::binary) << LibMath::StrConvLCID(s, text, 128);
        source = conv;
    }
    BeforeExec();
    const std::string path = WorkFile(icon == 0 ? "vq_conv.dat" : "vq_icon.dat");
    int16_t fn = 0;
    // Stays false if the exchange file cannot be opened, which leads to the beep below without a
    // run.
    bool started = false;
    if (PrgRest::OpenForOutput(path, fn) != 0) {
        ExchangeFile::TextOut(s, fn, source);
        ExchangeFile::TextOut(s, fn, dim.OptionsFolder());
        ExchangeFile::NumberOut(fn, colour);
        if (icon == 1) {
            const cModLb1::PlotState& p = lb1.Plot;
            ExchangeFile::NumberOut(fn, int16_t(0));
            // The factor is turned from millimetres into 1/360 inch units: a FactorX of 1 with a
            // PrintUnit of 25.4 gives 360. The cast to double keeps the product from being rounded
            // to float first.
            ExchangeFile::RealOut(fn, double(p.FactorX) * p.PrintUnit * 360 / 25.4);
            ExchangeFile::RealOut(fn, double(p.FactorY) * p.PrintUnit * 360 / 25.4);
        }
        // Closed by hand on this path, because both runs below need the finished file.
        LibFileIO::CloseFile(fn);
        if (icon == 0) {
            float v[18] = {};
            int16_t i[6] = {};
            std::string dimText, angleText;
            NeedPart(parts_.ModSxd1).GetDimensionParam(v[0], i[0], i[1], v[1], v[2], v[3], v[4], i[2], v[5], v[6],
                                                       dimText, v[7], angleText, v[8], i[3], v[9], v[10], i[4]);
            ToolObject tool(kTextTool);
            // The 18 values are passed by place, in the order in which GetDimensionParam fills
            // them. A change in one of the two lists has to be made in the other.
            std::vector<rt::Variant> dims{v[0],    i[0],      i[1],  v[1],      v[2],
                                          v[3],    v[4],      i[2],  v[5],      v[6],
                                          rt::Variant(QString::fromStdString(dimText)), v[7],
                                          rt::Variant(QString::fromStdString(angleText)), v[8],
                                          i[3],    v[9],      v[10], i[4]};
            std::vector<rt::Variant> run{rt::Variant(QString::fromStdString(path))};
            rt::Variant result;
            // The run comes last and overwrites what the dimension call left in result, so the
            // final test judges the run alone.
            started = tool.Call(1, {rt::Variant(s.mbfMode)}) && tool.Call(4, {rt::Variant(int(s.currentLcid))}) &&
                      tool.Call(2, dims, result) && tool.Call(3, run, result) && ToolsResultTrue(result);
        } else {
            int16_t result = 5;
            PrgRest::RunProgramOnFile(dim, "vq_icon", path, result);
            started = result == 0;
        }
    }
    if (!started || !LibFileIO::FileExists(path)) {
        LibGen::Beep();
    } else {
        ExchangeFile::Reader in = ExchangeFile::Reader::FromFile(path);
        try {
            if (in.Raw() == "ok")
                resultFile = ToolsRTrim(in.Text(s));
        } catch (const rt::Error&) {
        }
        LibFileIO::KillFile(path);
        // The tool ran but gave no name: the user gets a message here, while a tool that did not
        // start gives a beep.
        if (resultFile.empty())
            NeedPart(parts_.ModSxd1).ShowMessage(icon != 0 ? 69 : 66);
    }
    // Outside the branches, so conv.tmp goes away after a failed run as well.
    if (icon == 0)
        LibFileIO::KillFile(conv);
    AfterExec();
}

// Finds the text file that a drawing text refers to and opens it in the editor. textFile comes
// back empty when the text names no file, and nothing else is done then.
void InterpLb1Calls::NearGiveMeTextAsciiFile(int16_t command, const std::string& text, std::string& textFile,
                                             const std::string& selection)
{
    textFile.clear();
    const std::string plain = prgSxd4::TextWithoutFontString(text, parts_.klIndex);
    int16_t style = 0, italic = 0, underline = 0, strikeOut = 0, bold = 0;
    std::string font;
    int32_t charset = 0, start = 0;
    NeedPart(parts_.Instance)
        .Commands()
        .GiveMeTextAsciiFile(plain, textFile, style, font, italic, underline, strikeOut, bold, charset, start);
    if (textFile.empty())
        return;
    // Command 76 stops at a message when the text comes from a file, without starting the editor.
    if (command == 76) {
        NeedPart(parts_.ModSxd1).ShowMessage(73);
        return;
    }
    // The name comes with a drawing: the editor gets it as one whole path
    // (blanks kept, never read as an option), a relative name from the
    // drawing's folder, where the text is read from.
    std::string path = textFile;
    if (QFileInfo(QString::fromStdString(path)).isRelative()) {
        // The drawing's data folder is tried first. If it yields nothing, the name is taken
        // relative to the current folder of the process.
        const std::string inData = cModSxd2::DataFolderFile(NeedPart(parts_.KeloDim).sDataDir(), path);
        path = inData.empty() ? QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString() : inData;
    }
    // Starts as not run, so a path that skips the block below ends in the same message as an
    // editor that failed to start.
    int16_t notRun = 1;
    // The path is wrapped in quotes for the command line, and a quote inside it would end the
    // argument early, so such a name is not passed on.
    if (path.find('"') == std::string::npos) {
        std::string editor = "[ED]", file = '"' + path + '"';
        ExecEditor(editor, file, notRun);
    }
    if (notRun != 0)
        NeedPart(parts_.ModSxd1).ShowMessage(41);
    else
        KillTmpFromSelStr(selection);
}

void InterpLb1Calls::KillTmpFromSelStr(const std::string& selection)
{
    cModSxd2& sxd2 = NeedPart(parts_.ModSxd2);
    // Each record has 3 bytes: the page, then the offset with its low byte first. The bytes 02 34
    // 12 mean page 2 and offset 0x1234. One or two bytes left over at the end are ignored.
    for (size_t at = 0; at + 3 <= selection.size(); at += 3) {
        const auto page = static_cast<uint8_t>(selection[at]);
        const auto offset = static_cast<uint16_t>(static_cast<uint8_t>(selection[at + 1]) |
                                                  static_cast<uint8_t>(selection[at + 2]) << 8);
        // Offsets above 32767 go on as negative numbers with the same bits, so 0x9000 is passed as
        // -28672.
        sxd2.KillFastLines(page, static_cast<int16_t>(offset));
    }
}

// Lets an outside program transform a text. It can answer with a new text, with the range the text
// covers, or with lines to draw, and done becomes 1 once the answer has been read to its end.
void InterpLb1Calls::TextExeProgram(const std::string& program, std::string& text, const TextProgramArgs& a,
                                    float& rangeX1, float& rangeY1, float& rangeX2, float& rangeY2, int16_t& done)
{
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    int16_t where = 0, selColour = 0, selPoint = 0, pax = 0, style = 0, back = 0;
    sxd.GetCurrentGraphClretc(where, selColour, selPoint, pax, style, back);
    done = 0;
    std::string resolved = program, ignored;
    PrgRest::ResolveProgram(resolved, ignored, dim.OptionsFolder());
    // A missing program is found out here, before an exchange file is written.
    if (program.empty() || PrgRest::FindProgramFile(resolved, dim.sComDir()).empty())
        return;
    // A range is asked only of programs named with "COM/" in their path. For others the range
    // stays as the caller set it and done stays 0.
    if (program.find("COM/") == std::string::npos && a.range != 0)
        return;
    const std::string path = WorkFile("klo~exe.tmp");
    const LibMath::Settings& s = parts_.Conversion();
    if (!ToolsWriteExchange(Lb1(), path, [&](int16_t fn) {
            ExchangeFile::NumberOut(fn, a.transform);
            ExchangeFile::NumberOut(fn, a.range);
            // The first index runs fastest, so the order is [0][0], [1][0], [2][0], then [0][1]
            // and so on. Swapping the loops would hand the program the transposed matrix.
            for (size_t j = 0; j < 3; ++j)
                for (size_t i = 0; i < 3; ++i)
                    ExchangeFile::RealOut(fn, a.matrix[i][j]);
            for (float v : {a.scaleX, a.scaleY, a.textX, a.textY})
                ExchangeFile::RealOut(fn, v);
            ExchangeFile::NumberOut(fn, a.colour);
            ExchangeFile::NumberOut(fn, a.width);
            ExchangeFile::TextOut(s, fn, text);
        }))
        return;
    int16_t result = 5;
    // The program gets no arguments, so the fixed name klo~exe.tmp in the work folder is what
    // connects the two sides.
    PrgRest::RunProgram(dim, program, std::string(), result);
    if (result == 0 && LibFileIO::FileExists(path)) {
        int16_t layer = 0, clr = 0, paxNow = 0, styleNow = 0, pnt = 0, ptype = 0, drawPax = 0, drawStyle = 0;
        float z1 = 0, z2 = 0;
        // The drawing settings are read here and put back after the answer, because drawing the
        // lines below can change them. The catch does not pass the error on, so they are restored
        // after a broken answer too.
        sxd.GetPalette1(layer, clr, paxNow, styleNow, z1, z2, pnt, ptype, drawPax, drawStyle);
        ExchangeFile::Reader in = ExchangeFile::Reader::FromFile(path);
        try {
            // This protocol answers with a capital "OK", unlike the "ok" of the tools above.
            if (ToolsRTrim(in.Raw()) == "OK") {
                const int16_t kind = in.Integer();
                if (kind == 1) {
                    text.clear();
                    const rt::CodePage& page = rt::CodePage::Get(LibMath::CodePageOf(s));
                    // Each line gets a carriage return after it, the last one included, so the
                    // lines a and b become "a\rb\r".
                    while (!in.AtEnd())
                        text += page.BytesToUtf8(in.Line()) + "\r";
                } else if (a.range != 0) {
                    // The values are stored as they are read. If the answer breaks off, some are
                    // new and some old, so the caller has to look at done before using them.
                    rangeX1 = float(in.Number());
                    rangeY1 = float(in.Number());
                    rangeX2 = float(in.Number());
                    rangeY2 = float(in.Number());
                } else {
                    cModKelo& kelo = NeedPart(parts_.Instance).Commands();
                    while (!in.AtEnd()) {
                        // The reads stand in declarations, which run from left to right. As
                        // arguments of one call their order would be open and the coordinates
                        // could be mixed up.
                        const float x1 = float(in.Number()), y1 = float(in.Number());
                        const float x2 = float(in.Number()), y2 = float(in.Number());
                        const int16_t c = in.Integer(), st = in.Integer();
                        // For a DXF export the colour and style are set first, as DXFLine takes
                        // neither, and the line goes out at height 0. Otherwise it is drawn
                        // straight away, so lines read before an error remain although done is 0.
                        if (a.dxfOut != 0) {
                            kelo.SetDxfColor(c);
                            kelo.SetDxfStyle(st);
                            kelo.DXFLine(x1, y1, 0, x2, y2, 0);
                        } else {
                            sxd.SxdLineEx(x1, y1, x2, y2, c, -1, st);
                        }
                    }
                }
                done = 1;
            }
        } catch (const rt::Error&) {
        }
        sxd.SetPalette1(layer, clr, paxNow, styleNow, z1, z2, pnt, ptype, drawPax, drawStyle);
    }
    LibFileIO::KillFile(path);
}

// ---- The DXF import of the command support ---------------------------------------------------

void cModKelo::InsertDXF(const std::string& file, std::string& blockName, int16_t background,
                         const rt::OneBased<std::string>& properties, int16_t noText, int16_t noBlock,
                         int16_t noDimension)
{
    // An empty name returns before the message is shown and leaves blockName as it was.
    if (file.empty())
        return;
    std::string message;
    PrgRest::GetMessageText(27, message, parts_);
    // The message goes up before the import, which does not return until the tool has finished.
    NeedPart(parts_.ModSxd).sxdmsg(message, 0);
    // Without the cModLb1 part or its calls no import takes place, and blockName keeps the value
    // it came with.
    if (cModLb1* lb1 = parts_.ModLb1)
        if (cModLb1Calls* calls = lb1->Calls())
            calls->ExecDxfIn(file, blockName, background, properties, noText, noBlock, noDimension);
}
