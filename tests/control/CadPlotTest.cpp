// The plot output: the plot state from the settings, the output check, the
// record file <drawing>.TPL byte for byte, the HP-GL label lines, plot.dat
// with a registered plot object and without one, the clean-ups.
#include "CadToolsFixture.h"

#include "control/cad/cXmem.h"
#include "control/common/LibFileIO.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cMemStream.h"
#include "control/render/cKlMarkRegion.h"
#include "control/store/cModSxd2.h"

namespace {

// Builds the 24 bytes expected for one record of the .TPL file: two zero bytes, four reals at
// offsets 2 to 17, then colour at 18, width at 20 and style at 22. The head of the file has the
// same shape, with the extents in place of the end points and zeros for the rest.
std::string PlotRecord(std::array<float, 4> reals, int16_t colour, int16_t width, int16_t style, bool mbf)
{
    std::string r(2, '\0');
    // The reals come from a fixed table, and a value outside it throws, so a new test coordinate
    // needs its bytes added to ToolsRealBytes first.
    for (float v : reals)
        r += ToolsRealBytes(v, mbf);
    // Low byte first: colour 5 becomes 05 00.
    for (int16_t v : {colour, width, style})
        r += std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    return r;
}

} // namespace

TEST(CadPlot, TheStateFromTheSettings)
{
    ToolsControl c;
    cKeloProp& prop = c.Prop();
    cModLb1& lb1 = c.Lb1();
    struct Case {
        float unit;
        int16_t landscape, all;
    };
    // The settings hold yes as -1 while the plot state holds it as 1, so each flag is tried both
    // ways across the two cases.
    for (const Case& k : std::vector<Case>{{2.5f, -1, 0}, {10.0f, 0, -1}}) {
        prop.PrintUnit_MM(k.unit);
        prop.PrintLandScapeOn(k.landscape);
        prop.PrintAllOn(k.all);
        prop.PrintFactorX(1.5f);
        prop.PrintFactorY(0.75f);
        prop.PrintPaperX_MM(420.0f);
        prop.PrintPaperY_MM(297.0f);
        prop.PltUnit(0.05f);
        prop.PrintPaperMarginXY_MM(7.0f);
        lb1.SetPrintProperties();
        const cModLb1::PlotState& p = lb1.Plot;
        EXPECT_EQ(p.PrintUnit, k.unit);
        EXPECT_EQ(p.Landscape, k.landscape ? 1 : 0);
        EXPECT_EQ(p.PlotAll, k.all ? 1 : 0);
        EXPECT_EQ((std::array<float, 9>{p.FactorX, p.FactorY, p.PaperWidth, p.PaperHeight, p.PlotterUnit,
                                        p.PaperMargin, p.FirstConstant, p.SecondConstant, p.MmPerInch}),
                  (std::array<float, 9>{1.5f, 0.75f, 420, 297, 0.05f, 7, 1, 3, 25.4f}));
        EXPECT_EQ((std::array<float, 3>{p.DotsPerInch, p.Baud, p.StopBits}), (std::array<float, 3>{360, 9600, 1}));
        EXPECT_EQ(p.Parity, "N");
        EXPECT_EQ((std::array<int16_t, 4>{p.ThirdConstant, p.DataBits, p.PenCount, p.SecondPenCount}),
                  (std::array<int16_t, 4>{0, 8, 4, 4}));
        EXPECT_EQ(p.Pens, (std::array<int16_t, 8>{1, 1, 1, 1, 1, 1, 1, 1}));
        // Starts at a value that is neither answer, so the second case, which expects 0, fails if
        // the call leaves its argument untouched.
        int16_t all = 9;
        lb1.GetPlotAllStatus(all);
        EXPECT_EQ(all, k.all ? 1 : 0);
    }
    // A plotter unit of 0 is replaced by 0.025 when the labels are set up. The 2000 lines of room
    // made there hold 500 texts of four lines each.
    lb1.Plot.PlotterUnit = 0;
    lb1.PLTTextInit(0, 0, 100, 100);
    EXPECT_EQ(lb1.Plot.PlotterUnit, 0.025f);
    EXPECT_EQ(lb1.Plot.Labels.size(), 2000u);
}

TEST(CadPlot, TheOutputCheck)
{
    ToolsControl c;
    InterpLb1Calls& t = c.Tools();
    c.Dim().sKeloFile = "/w/plan";
    struct Case {
        int16_t command, answerIn;
        float kind;
        int16_t answer;
        std::string file;
    };
    // Commands 123 to 126 and 143 build the file name from the drawing name plus their own
    // extension. 81 and 102 leave the caller's name alone and set kind 0, and 102 also turns an
    // incoming -1 into 1.
    const std::vector<Case> cases = {
        {123, 0, 2, 1, "/w/plan.PLT"}, {124, 0, 3, 1, "/w/plan.PIC"}, {125, 0, 4, 1, "/w/plan.BMP"},
        {126, 0, 5, 1, "/w/plan.PCX"}, {143, 0, 6, 1, "/w/plan.APL"}, {81, 0, 0, 1, "given"},
        {102, -1, 0, 1, "given"},
    };
    for (const Case& k : cases) {
        std::string file = "given";
        int16_t answer = k.answerIn;
        t.CheckOverPltFiles(file, answer, k.command, 0);
        EXPECT_EQ(c.Lb1().Plot.OutputKind, k.kind) << k.command;
        EXPECT_EQ(answer, k.answer) << k.command;
        EXPECT_EQ(file, k.file) << k.command;
    }
    c.Dim().sKeloFile.clear();
    std::string file;
    int16_t answer = 0;
    t.CheckOverPltFiles(file, answer, 123, 0);
    EXPECT_EQ(answer, 0) << "no drawing name";

    // An existing output file asks the question (kind 3) unless no-check.
    c.Dim().sKeloFile = c.data.path().toStdString() + "/plan";
    ToolsWriteBytes(c.Dim().sKeloFile + ".PLT", "old");
    // The handler captures these two locals by reference, so flipping the variable changes the
    // reply without registering again, and the count of messages shows whether a question was
    // asked.
    std::vector<std::string> asked;
    bool yes = false;
    LibGen::SetAskYesNoHandler([&](const std::string& m, const std::string&) {
        asked.push_back(m);
        return yes;
    });
    for (const bool y : {false, true}) {
        yes = y;
        answer = 0;
        t.CheckOverPltFiles(file, answer, 123, 0);
        EXPECT_EQ(answer, y ? 1 : 0);
    }
    EXPECT_EQ(asked.size(), 2u);
    yes = false;
    answer = 0;
    t.CheckOverPltFiles(file, answer, 123, 1);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(asked.size(), 2u) << "no-check asks nothing";
    // The handler must go before the locals it refers to leave scope, or a later question would
    // call into dead variables.
    LibGen::SetAskYesNoHandler(nullptr);

    // The setup box's outputs: without ~op~si.tmp afterwards, answer 0.
    for (int16_t command : {150, 151}) {
        // The fake is found only while this object lives, so each command gets its own box with
        // fresh records.
        FakeTool box(InterpLb1Calls::kBoxTool);
        box.result = rt::Variant(0);
        answer = 1;
        t.CheckOverPltFiles(file, answer, command, 0);
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(ToolsLines(box.seen).at(15), command == 150 ? " 3 " : " 4 ");
        // The file has to appear during the run, because the check looks for it once the box has
        // returned. Here it turns the same call from answer 0 into answer 1.
        box.onRun = [&](const std::string&) { ToolsWriteBytes(c.work + "~op~si.tmp", "x"); };
        answer = 1;
        t.CheckOverPltFiles(file, answer, command, 0);
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(c.Lb1().Plot.OutputKind, 7);
        // Removed so that the next command again begins with no such file and its first call can
        // show answer 0.
        std::filesystem::remove(c.work + "~op~si.tmp");
    }
}

// The steps build on each other: the extents of one plot stay in memory and turn up in the head of
// the next file, so reordering the blocks changes the expected bytes.
TEST(CadPlot, TheRecordFileByteForByte)
{
    for (const bool mbf : {false, true}) {
        ToolsControl c;
        cModKelo& kelo = c.In().Commands();
        c.In().Parts().Settings->mbfMode = mbf;
        c.Dim().sKeloFile = c.data.path().toStdString() + "/plan";
        const std::string path = c.Dim().sKeloFile + ".TPL";
        kelo.SetPlotClip(0, 0, 0, 0, 0);
        kelo.OpenPrintFile();
        // The call takes width, style, colour, whereas the record stores colour, width, style.
        // This line therefore appears as 5, 2, 3.
        kelo.PushPlotLine(2, 3, 1, 0.5f, 2, 3, 5);
        kelo.PushPlotLine(-1, 6, 0, 1, 1, 0, 4);
        kelo.ClosePrintFile();
        EXPECT_EQ(kelo.PrintFileNumber(), 0);
        const std::string first = PlotRecord({2, 3, 1, 0.5f}, 5, 2, 3, mbf);
        const std::string second = PlotRecord({-1, 6, 0, 1}, 4, 1, 0, mbf);
        // The head holds smallest x, smallest y, largest x, largest y over both segments. From (2,
        // 3)-(1, 0.5) and (-1, 6)-(0, 1) that gives -1, 0.5, 2, 6.
        const std::string head = PlotRecord({-1, 0.5f, 2, 6}, 0, 0, 0, mbf);
        EXPECT_EQ(ToolsFileBytes(path), head + first + second) << mbf;

        // Clipping to the window: a segment cut to it, one outside dropped;
        // nothing surviving leaves the head with the extents from before.
        kelo.SetPlotClip(1, 4, 4, 0, 0);
        kelo.OpenPrintFile();
        kelo.PushPlotLine(10, 10, 20, 20, 1, 1, 1);
        kelo.ClosePrintFile();
        EXPECT_EQ(ToolsFileBytes(path), head) << mbf;
        kelo.OpenPrintFile();
        // The window reaches from 0 to 4 both ways, so the end at x = 6 is pulled back to 4. The
        // extents are taken from the cut segment, which is why head and record carry the same four
        // reals.
        kelo.PushPlotLine(2, 1, 6, 1, 1, 1, 1);
        kelo.PushPlotLine(10, 10, 20, 20, 1, 1, 1);
        kelo.ClosePrintFile();
        const std::string cut = PlotRecord({2, 1, 4, 1}, 0, 0, 0, mbf);
        EXPECT_EQ(ToolsFileBytes(path), cut + PlotRecord({2, 1, 4, 1}, 1, 1, 1, mbf));

        // Closed when open, the head left as it was written at the start.
        kelo.SetPlotClip(0, 0, 0, 0, 0);
        kelo.OpenPrintFile();
        kelo.PushPlotLine(0, 0, 10, 10, 1, 1, 1);
        kelo.CheckForOpenPrintFile();
        EXPECT_EQ(kelo.PrintFileNumber(), 0);
        // The segment itself is on disk, but the head still shows the extents of the clipped plot,
        // since only ClosePrintFile brings it up to date.
        EXPECT_EQ(ToolsFileBytes(path), cut + PlotRecord({0, 0, 10, 10}, 1, 1, 1, mbf));
        kelo.PushPlotLine(0, 0, 1, 1, 1, 1, 1);
        EXPECT_EQ(ToolsFileBytes(path).size(), 48u) << "nothing written while closed";
    }
}

TEST(CadPlot, NoRecordFileWithoutADrawingName)
{
    ToolsControl c;
    cModKelo& kelo = c.In().Commands();
    c.Dim().sKeloFile.clear();
    kelo.OpenPrintFile();
    EXPECT_EQ(kelo.PrintFileNumber(), 0);
    kelo.PushPlotLine(0, 0, 1, 1, 1, 1, 1);
    kelo.ClosePrintFile();
    // With an empty name the path would shrink to the bare extension in the current folder, so
    // that is the place to look for a stray file.
    EXPECT_FALSE(LibFileIO::FileExists(".TPL"));
}

TEST(CadPlot, TheLabelLines)
{
    ToolsControl c;
    cModLb1& lb1 = c.Lb1();
    c.Prop().PrintUnit_MM(10.0f);
    c.Prop().PrintPaperX_MM(100.0f);
    c.Prop().PrintPaperY_MM(100.0f);
    c.Prop().PltUnit(0.1f);
    lb1.SetPrintProperties();
    // A grid of 10 x 10 x 100 / 0.1 = 100,000 steps over a window of 100.
    lb1.PLTTextInit(0, 0, 100, 100);
    // Each text takes four lines: pen up, position and pen; direction; size; and the label ended
    // by byte 3. An angle of 90 gives direction 0, 1 (cosine, sine), the sizes 2 and 5 come out as
    // 1.44 and 3.6, and the trailing blanks are dropped.
    lb1.SetPLTText("AB  ", 50, 25, 2, 5, 90, 1);
    ASSERT_EQ(lb1.Plot.LabelCount, 4);
    EXPECT_EQ(std::vector<std::string>(lb1.Plot.Labels.begin(), lb1.Plot.Labels.begin() + 4),
              (std::vector<std::string>{"PU;PA 5000, 2500SP1;", "DI 0, 1;", "SI 1.44, 3.6;", "LBAB\x03"}));

    struct Case {
        int16_t colour, pen;
    };
    lb1.Plot.Pens = {11, 12, 13, 14, 15, 16, 17, 18};
    // With a different number in each slot, the pen written tells which slot was read: colour 6
    // uses slot 2 and colour 3 uses slot 3. A negative colour gives pen 1 without the table, and
    // one beyond the range falls back to slot 0.
    for (const Case& k : std::vector<Case>{{6, 13}, {3, 14}, {-2, 1}, {100, 11}}) {
        lb1.SetPLTText("x", 0, 0, 1, 1, 0, k.colour);
        // LabelCount already includes the new text, so its first line, the one with the pen, lies
        // four back.
        const std::string& line = lb1.Plot.Labels[size_t(lb1.Plot.LabelCount) - 4];
        EXPECT_EQ(line.substr(line.find("SP")), "SP" + std::to_string(k.pen) + ";") << k.colour;
    }
    lb1.Plot.Pens[0] = 0;
    lb1.SetPLTText("x", 0, 0, 1, 1, 0, 0);
    EXPECT_EQ(lb1.Plot.Labels[size_t(lb1.Plot.LabelCount) - 4], "PU;PA 0, 0SP1;") << "pen 0 writes 1";

    // The 501st text grows the room from 2,000 to 4,004 lines.
    lb1.PLTTextInit(0, 0, 100, 100);
    for (int i = 0; i < 500; ++i)
        lb1.SetPLTText("t" + std::to_string(i), 0, 0, 1, 1, 0, 0);
    EXPECT_EQ(lb1.Plot.Labels.size(), 2000u);
    lb1.SetPLTText("last", 0, 0, 1, 1, 0, 0);
    EXPECT_EQ(lb1.Plot.Labels.size(), 4004u);
    EXPECT_EQ(lb1.Plot.Labels[3], "LBt0\x03");
    EXPECT_EQ(lb1.Plot.Labels[2003], "LBlast\x03");

    // A grid that cannot be made: the labels stand at 0.
    lb1.Plot.PrintUnit = 0;
    lb1.PLTTextInit(0, 0, 100, 100);
    lb1.SetPLTText("x", 50, 50, 1, 1, 0, 0);
    EXPECT_EQ(lb1.Plot.Labels[0].substr(0, 11), "PU;PA 0, 0S");
}

TEST(CadPlot, PlotDatWithAndWithoutThePlotTool)
{
    ToolsControl c;
    InterpLb1Calls& t = c.Tools();
    cModLb1& lb1 = c.Lb1();
    c.PlotSetUp(lb1);
    const std::string dat = c.work + "plot.dat";

    // No record file: -1 and a beep before anything is written.
    int16_t ern = 0;
    t.PlotExec(ern);
    EXPECT_EQ(ern, -1);
    EXPECT_EQ(c.beeps, 1);
    EXPECT_FALSE(LibFileIO::FileExists(dat));

    // An empty record file is enough here: the run needs it to exist and passes on its path.
    ToolsWriteBytes(c.Dim().sKeloFile + ".TPL", "");
    lb1.PLTTextInit(0, 0, 100, 100);
    lb1.SetPLTText("AB", 0, 0, 1, 1, 0, 0);
    {
        FakeTool plot(InterpLb1Calls::kPlotTool);
        // The fake writes this over plot.dat, and the number after the error mark is what comes
        // back in ern.
        plot.answer = "\"<error>\",2\r\n";
        t.PlotExec(ern);
        EXPECT_EQ(ern, 2);
        EXPECT_EQ(plot.ops, (std::vector<int32_t>{1, 3, 2}));
        const std::vector<std::string> lines = ToolsLines(plot.seen);
        // 40 fixed lines, the last of them the count of label lines, followed by the four lines of
        // one text.
        ASSERT_EQ(lines.size(), 44u);
        EXPECT_EQ(lines[0], c.Dim().sKeloFile + ".TPL");
        EXPECT_EQ(lines[1], c.Dim().OptionsFolder());
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 7, lines.begin() + 38),
                  (std::vector<std::string>{" 10",  " 1 ",  " 0 ",  " 1",   " 0",   " 3",   " 25.4", " 1",
                                            " 1",   " 360", " 210", " 297", lines[19], lines[20], " 0 ", " 9600",
                                            "N",    " 8 ",  " 1",   " .025", " 4 ",  " 1 ",  " 1 ",   " 1 ",
                                            " 1 ",  " 1 ",  " 1 ",  " 1 ",  " 1 ",  " 4 ",  " 5"}));
        EXPECT_EQ(lines[38], "out.plt");
        EXPECT_EQ(lines[39], " 4 ");
        EXPECT_EQ(lines[43], "LBAB\x03");
        EXPECT_FALSE(LibFileIO::FileExists(dat));
        EXPECT_EQ(lb1.Plot.LabelCount, 0) << "the labels emptied after a run";

        plot.answer = "done\r\n";
        t.PlotExec(ern);
        EXPECT_EQ(ern, 0);
    }
    // Without a plot object (the product): -1, a beep, plot.dat kept.
    c.beeps = 0;
    t.PlotExec(ern);
    EXPECT_EQ(ern, -1);
    EXPECT_EQ(c.beeps, 1);
    EXPECT_TRUE(LibFileIO::FileExists(dat));
}

// plot.dat holds one label a line after its count: a text line holding a
// line break (a text item with a line feed alone) must not end its label
// line early and push every later value down a line.
TEST(CadPlot, LabelsWithLineBreaksStayOneLineOfPlotDat)
{
    ToolsControl c;
    InterpLb1Calls& t = c.Tools();
    cModLb1& lb1 = c.Lb1();
    c.PlotSetUp(lb1);
    ToolsWriteBytes(c.Dim().sKeloFile + ".TPL", "");
    lb1.PLTTextInit(0, 0, 100, 100);
    lb1.SetPLTText("A\nB", 0, 0, 1, 1, 0, 0);
    lb1.SetPLTText("C\r\nD", 0, 0, 1, 1, 0, 0);
    FakeTool plot(InterpLb1Calls::kPlotTool);
    plot.answer = "done\r\n";
    int16_t ern = 0;
    t.PlotExec(ern);
    EXPECT_EQ(ern, 0);
    const std::vector<std::string> lines = ToolsLines(plot.seen);
    ASSERT_EQ(lines.size(), 48u);
    EXPECT_EQ(lines[39], " 8 ");
    EXPECT_EQ(lines[43], "LBA B\x03");
    EXPECT_EQ(lines[47], "LBC D\x03");
}

TEST(CadPlot, TheCleanUpsCloseTheRecordFileFirst)
{
    ToolsControl c;
    cModKelo& kelo = c.In().Commands();
    // The drawing is placed in the work folder, so its record file lies among the files the
    // clean-up deletes.
    c.Dim().sKeloFile = c.work + "plan";
    kelo.OpenPrintFile();
    ASSERT_NE(kelo.PrintFileNumber(), 0);
    c.Lb1().KillAllTemp();
    EXPECT_EQ(kelo.PrintFileNumber(), 0);
    EXPECT_FALSE(LibFileIO::FileExists(c.work + "plan.TPL"));

    // KillAllBlk with no drawing name deletes nothing.
    c.Dim().sKeloFile.clear();
    ToolsWriteBytes(c.work + "@a.BLK", "x");
    // The pattern does match @a.BLK, so the file survives only because the drawing name is empty.
    c.Lb1().KillAllBlk(c.work + "@*.BLK");
    EXPECT_TRUE(LibFileIO::FileExists(c.work + "@a.BLK"));
}

// Each store is filled first and, where it can be asked, asserted to be non-empty, so that the
// checks after the clear cannot pass on something that was empty all along.
TEST(CadPlot, ClearAllDataEmptiesTheInstance)
{
    ToolsControl c;
    cModLb1& lb1 = c.Lb1();
    const KeloParts& parts = c.In().Parts();
    cMemStream& redraw = NeedPart(parts.RedrawMem);
    redraw.AddData("r", rt::Variant(1));
    redraw.AddData("s", rt::Variant(2));
    // Records on two pages, the first parked in the page file.
    cModSxd& sxd = c.Store();
    ASSERT_NE(c.Nav().Add_Line(0, 0, 0, 1, 1, 0, 1, 0, 0, 0, {}), 0);
    sxd.SaveSxddata(1, sxd.sxdarr);
    // Moving the write position to the end of the page makes the next record open a second one.
    // Page 1 was saved just before, so its record is in the page file.
    sxd.objpoi = 64000;
    ASSERT_NE(c.Nav().Add_Line(1, 1, 0, 2, 2, 0, 1, 0, 0, 0, {}), 0);
    ASSERT_EQ(sxd.aasxdar, 2);
    std::string key;
    cModSxd2::FileFastLines(1, 2, key);
    c.In().Store2().FastIndex().AddData(key, rt::Variant(1));
    int32_t block = 0;
    int16_t error = 0;
    NeedPart(parts.Xmem).openXmem(1, block, error);
    ASSERT_EQ(error, 0);
    ASSERT_FALSE(NeedPart(parts.Xmem).HandleList().empty());
    ToolsWriteBytes(c.work + "a.TMP", "x");
    ToolsWriteBytes(c.work + "~b.tmp", "x");
    cHandle& handles = NeedPart(parts.Handle);
    // A high handle is taken first, so a NewHandle of 1 afterwards shows a restart and not a fresh
    // count.
    handles.Handle(500);
    cKlMarkRegion& regions = NeedPart(parts.KlMarkRegion);
    c.Prop().SelectRegionOn(-1);
    const gdi::HDC window = gdi::CreateWindowDC(9, 200, 200, gdi::RGB(255, 255, 255));
    regions.InitRegions(window, 5, 0xFF0000, 0xFFFFFF, -1);
    regions.SetBoundingRegion(10, 10, 100, 100);
    regions.Draw();
    // A result other than -1 means a grip was hit. The point lies just outside the corner at (10,
    // 10), within reach of the grip drawn there.
    ASSERT_NE(regions.ClickMark(7, 7), -1);
    lb1.ClearAllData();
    EXPECT_EQ(handles.NewHandle(), 1) << "the handles start again";
    EXPECT_EQ(regions.ClickMark(7, 7), -1) << "no grip region left";
    gdi::DeleteDC(window);
    int32_t length = 0;
    EXPECT_FALSE(redraw.ExistData("r", length));
    EXPECT_EQ(redraw.MaxItems(), 0) << "the redraw cache holds nothing";
    EXPECT_FALSE(c.In().Store2().FastIndex().ExistData(key, length));
    EXPECT_TRUE(NeedPart(parts.Xmem).HandleList().empty());
    EXPECT_FALSE(LibFileIO::FileExists(c.work + "a.TMP"));
    EXPECT_FALSE(LibFileIO::FileExists(c.work + "~b.tmp"));
    // The record files: open, one empty page file, one empty page.
    EXPECT_EQ(sxd.wasopen, 1);
    ASSERT_EQ(sxd.sxdfile.size(), 2u);
    EXPECT_EQ(sxd.sxdfile[1], c.work + "sxd1.tmp");
    EXPECT_NE(sxd.sxdhndl[1], 0);
    EXPECT_TRUE(LibFileIO::FileExists(sxd.sxdfile[1]));
    EXPECT_EQ(ToolsFileBytes(sxd.sxdfile[1]).size(), 0u);
    EXPECT_EQ(sxd.aasxdar, 1);
    EXPECT_EQ(sxd.objpoi, 1);
    EXPECT_EQ(sxd.sxdheader, std::string(5, '\0'));
    // The OR is 0 only if both leading bytes of the page are 0.
    EXPECT_EQ(sxd.sxdarr[0] | sxd.sxdarr[1], 0) << "no record on the page";
    // The next record is the first of the drawing, and a page it fills
    // goes to the page file.
    ASSERT_NE(c.Nav().Add_Line(3, 3, 0, 4, 4, 0, 1, 0, 0, 0, {}), 0);
    // The length is given because the text ends in a zero byte, which a plain literal would lose.
    EXPECT_EQ(sxd.GetLastRecStr(), std::string("\x01\x01\x00", 3));
    EXPECT_TRUE(sxd.SaveSxddata(1, sxd.sxdarr));
}

TEST(CadPlot, TheViewsPlotSegmentsGoIntoTheRecordFile)
{
    ToolsControl c;
    cModKelo& kelo = c.In().Commands();
    c.Dim().sKeloFile = c.data.path().toStdString() + "/plan";
    kelo.SetPlotClip(0, 0, 0, 0, 0);
    kelo.OpenPrintFile();
    // The store knows its links through a base type, so the cast gets at the object that passes
    // segments on to the open record file. Two segments and the head make 3 x 24 = 72 bytes.
    auto* draw = dynamic_cast<FastLinesDraw*>(&c.Store().Links());
    ASSERT_NE(draw, nullptr);
    draw->PushPlotLine(0, 0, 1, 1, 1, 1, 1);
    draw->PushPlotLine(1, 1, 2, 2, 1, 1, 1);
    kelo.ClosePrintFile();
    EXPECT_EQ(ToolsFileBytes(c.Dim().sKeloFile + ".TPL").size(), 72u);
}

TEST(CadPlot, DestroyingTheDrawingClearsItThroughTheLinks)
{
    ToolsControl c;
    cMemStream& redraw = NeedPart(c.In().Parts().RedrawMem);
    redraw.AddData("r", rt::Variant(1));
    ToolsWriteBytes(c.work + "a.TMP", "x");
    c.Store().objpoi = 1;
    // The redraw cache and the .TMP file are not the store's own, so their disappearance shows
    // that the call reached the wider clear.
    EXPECT_TRUE(c.Store().DestroyKeloDrawing());
    int32_t length = 0;
    EXPECT_FALSE(redraw.ExistData("r", length));
    EXPECT_FALSE(LibFileIO::FileExists(c.work + "a.TMP"));
    // The drawing goes on in the open, empty store the clear left.
    EXPECT_EQ(c.Store().wasopen, 1);
    ASSERT_NE(c.Nav().Add_Line(0, 0, 0, 1, 1, 0, 1, 0, 0, 0, {}), 0);
    EXPECT_EQ(c.Store().GetLastRecStr(), std::string("\x01\x01\x00", 3));
}

TEST(CadPlot, AWalkInPlotModeWritesOneRecordPerSegment)
{
    ToolsControl c;
    cModKelo& kelo = c.In().Commands();
    cModSxd& sxd = c.Store();
    c.Dim().sKeloFile = c.data.path().toStdString() + "/plan";
    kelo.SetPlotClip(0, 0, 0, 0, 0);
    kelo.OpenPrintFile();
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The bounds come back as both x values, then both y values. Splitting the diagonal at its
    // middle keeps both segments inside the zoom window.
    sxd.GetZoomBounds(x1, x2, y1, y2);
    const float mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    // While this is 1, the lines go to the record file. It returns to 0 before the file is closed.
    sxd.where = 1;
    sxd.SxdLine(x1, y1, mx, my, 1);
    sxd.SxdLine(mx, my, x2, y2, 2);
    sxd.where = 0;
    kelo.ClosePrintFile();
    const std::string bytes = ToolsFileBytes(c.Dim().sKeloFile + ".TPL");
    ASSERT_EQ(bytes.size(), 72u);
    // 24 bytes of head, then 18 bytes into the record: two zero bytes and four reals stand before
    // the colour.
    EXPECT_EQ(bytes.substr(24 + 18, 2), std::string("\x01\x00", 2)) << "the first segment's colour";
    EXPECT_EQ(bytes.substr(48 + 18, 2), std::string("\x02\x00", 2));
}
