// The walk's jobs on selected records: the redraw list, Info, the text and
// property change with its work file and undo, erase and restore with the
// select-all list, and the hand-over to the DXF, SWF and SVG writers.
// Records are laid into the page buffer byte by byte; the drawing calls and
// the writers' calls are recorded by the links.
#include "GuiApp.h"
#include "TestInstance.h"
#include "TestUtil.h"
#include "WalkRecords.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/LibMath.h"
#include "control/common/cDrawing2Swf.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/common/cMemStream.h"
#include "control/common/cSVG.h"
#include "control/construct/PrgRest_options.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/prgSxd4_shapes.h"
#include "control/view/SelectedJobs.h"
#include "control/view/SxdWalk.h"
#include "control/view/ViewLinks.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every call of a writer or a painter, as "name a b c ...".
struct Calls {
    std::vector<std::string> log;
    void Add(const std::string& name, std::initializer_list<double> v = {}, const std::string& text = {})
    {
        std::string s = name;
        for (double d : v)
            s += " " + std::to_string(static_cast<long long>(d));
        if (!text.empty())
            s += " [" + text + "]";
        log.push_back(s);
    }
    size_t Count(const std::string& prefix) const
    {
        size_t n = 0;
        for (const std::string& s : log)
            n += s.rfind(prefix, 0) == 0;
        return n;
    }
};

struct SvgRecorder : cSVG {
    Calls& c;
    explicit SvgRecorder(Calls& calls) : c(calls) {}
    bool BeginLink(const std::string& link) override
    {
        c.Add("BeginLink", {}, link);
        return true;
    }
    bool EndLink() override
    {
        c.Add("EndLink");
        return true;
    }
    bool AddPoint(const std::string& key, float x, float y, int32_t, int16_t w) override
    {
        c.Add("svgPoint", {x, y, double(w)}, key);
        return true;
    }
    bool AddLine(const std::string& key, float x1, float y1, float x2, float y2, int32_t, int16_t w) override
    {
        c.Add("svgLine", {x1, y1, x2, y2, double(w)}, key);
        return true;
    }
    void PushPolyLineVertices(int32_t n, float x1, float y1, float x2, float y2) override
    {
        c.Add("svgPush", {double(n), x1, y1, x2, y2});
    }
    bool AddKeloPolyline(const std::string& key, int32_t, int16_t w) override
    {
        c.Add("svgPolyline(" + key + ")", {double(w)});
        return true;
    }
};

struct SwfRecorder : cDrawing2Swf {
    Calls& c;
    explicit SwfRecorder(Calls& calls) : c(calls) {}
    int32_t AddLine(float x1, float y1, float x2, float y2, int32_t, float w) override
    {
        c.Add("swfLine", {x1, y1, x2, y2, w});
        return 1;
    }
    void PushPolyLineVertices(int32_t n, float x1, float y1, float x2, float y2) override
    {
        c.Add("swfPush", {double(n), x1, y1, x2, y2});
    }
    bool AddKeloPolyline(int32_t, float w) override
    {
        c.Add("swfPolyline", {w});
        return true;
    }
    int32_t AddPolyLine(const std::vector<float>& x, const std::vector<float>&, int32_t, float) override
    {
        c.Add("swfXpl", {double(x.size())});
        return 1;
    }
};

// The links: drawing, the status line and the writers, recorded.
struct Links : ViewLinks {
    Calls& c;
    SvgRecorder svg;
    SwfRecorder swf;
    Links(KeloInstance& in, Calls& calls) : ViewLinks(in), c(calls), svg(calls), swf(calls) {}
    void SxdLine(float x1, float y1, float x2, float y2, int16_t colour) override
    {
        c.Add("line", {x1, y1, x2, y2, double(colour)});
    }
    void SxdLineEx(float x1, float y1, float x2, float y2, int16_t colour, int16_t, int16_t) override
    {
        c.Add("line", {x1, y1, x2, y2, double(colour)});
    }
    void sxdputmhn(std::string_view text) override { c.Add("status", {}, std::string(text)); }
    int32_t ScaleWidth() override { return 800; }
    int32_t ScaleHeight() override { return 600; }
    void NearDXFline(float x1, float y1, float, float x2, float y2, float, int16_t layer, int16_t colour,
                     int16_t style) override
    {
        c.Add("LINE", {x1, y1, x2, y2, double(layer), double(colour), double(style)});
    }
    void SetDxfLayer(int16_t layer) override { c.Add("dxfLayer", {double(layer)}); }
    void SetDxfColor(int16_t colour) override { c.Add("dxfColor", {double(colour)}); }
    void SetDxfStyle(int16_t style) override { c.Add("dxfStyle", {double(style)}); }
    void DxfPolygon(const std::vector<float>& x, const std::vector<float>&, const std::vector<float>&) override
    {
        c.Add("dxfPolygon", {double(x.size())});
    }
    void SetDxfPolyLine(int16_t isBlock, int16_t width, int16_t layer, int16_t colour, int16_t) override
    {
        c.Add("dxfPolyline", {double(isBlock), double(width), double(layer), double(colour)});
    }
    cSVG* oSVG() override { return &svg; }
    cDrawing2Swf* oSWF() override { return &swf; }
};

struct Jobs : ::testing::Test {
    QTemporaryDir program, work;
    FakeEngine engine;
    std::unique_ptr<KeloInstance> in;
    Calls calls;
    std::unique_ptr<Links> links;
    cModSxd* s = nullptr;
    LibMath::Settings ieee;
    std::vector<std::string> boxes;

    void SetUp() override
    {
        GuiApp();
        in = std::make_unique<KeloInstance>(program.path().toStdString());
        in->Dim().sWorkDir(work.path().toStdString());
        // The options folder with the message files the kind names come from.
        const std::string options = work.path().toStdString() + "/options/";
        PrgRest::ExtractOptionFiles(options);
        in->Dim().sDirOpt(options);
        in->Engine(&engine);
        links = std::make_unique<Links>(*in, calls);
        s = &in->Store();
        ReadyForWalks(*s, in->Dim());
        LibGen::SetMessageHandler([this](const std::string& m, const std::string&, int32_t) { boxes.push_back(m); });
    }
    void TearDown() override
    {
        LibGen::SetMessageHandler(nullptr);
        s->CloseSxdFiles(1);
        links.reset();
        in.reset();
    }
    std::vector<uint16_t> Lay(const std::vector<std::string>& records) { return LayRecords(*s, records); }
    std::string Line(float x1, float y1, float x2, float y2, uint8_t layer = 0, uint8_t colour = 3, uint8_t style = 0)
    {
        return Record(2, Reals(ieee, {x1, y1, 0, x2, y2, 0}), style, layer, colour);
    }
    // A polyline through the points (x, y pairs), one segment per pair of points.
    std::string Polyline(const std::vector<float>& xy, const std::string& props = {})
    {
        std::string g;
        for (size_t i = 0; i + 3 < xy.size(); i += 2)
            g += Reals(ieee, {xy[i], xy[i + 1], 0, xy[i + 2], xy[i + 3], 0});
        return Record(3, g + props);
    }
    // Selection byte 1 for the records at these positions.
    void MarkSelected(const std::vector<uint16_t>& at)
    {
        for (uint16_t p : at)
            s->sxdarr[p + 4] = 1; // "[" at p + 2, the selection byte 3 after it
    }
    std::string Addresses(const std::vector<uint16_t>& at)
    {
        std::string out;
        for (uint16_t p : at)
            out += WalkAddress(p);
        return out;
    }
    std::string UndoTop()
    {
        int16_t op = 4;
        std::string e;
        in->Store1().UndoBuffer(op, e);
        return e;
    }
    void Walk()
    {
        SxdWalk w(*in);
        w.Run(0);
    }
};

// ---- Info ------------------------------------------------------------------------------------

TEST_F(Jobs, InfoNamesTheKindAndItsLayerColourWidthAndStyle)
{
    struct Case {
        int16_t line, point, ellipse, block, text, shape, kind;
        const char* text_;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 0, 0, 2, "Line/L3/C5/W1/T2"},      {2, 0, 0, 0, 0, 0, 3, "Polyline/L3/C5/W1/T2"},
        {0, 1, 0, 0, 0, 0, 1, "Point/L3/C5/W1/T2"},     {0, 0, 1, 0, 0, 0, 5, "Circle/Ellipse/L3/C5/W1/T0"},
        {0, 0, 0, 0, 1, 0, 6, "Text/L3/C5/W1/T0"},      {0, 0, 0, 1, 0, 0, 4, "Block/L3/C5/W1/T0"},
        {0, 0, 0, 0, 0, 1, 7, "Shape/L3/C5/W1/T2"},     {0, 0, 0, 0, 0, 0, 8, "External lines/L3/C5/W1/T2"},
        {0, 0, 0, 0, 0, 0, 9, "Data/L3/C5/W1/T2"},
    };
    // The status line as the interpreter's start leaves it: 40 wide, its
    // texts after "Message:".
    s->ActionState.cmndlinew = 40;
    s->ActionState.msgline = "Message:";
    for (const Case& c : cases) {
        boxes.clear();
        calls.log.clear();
        s->ActionState.OldComH.clear();
        in->Commands().KindLineInfo(c.line, c.point, c.ellipse, c.block, c.text, c.shape, 3, 5, 1, 2, c.kind);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], c.text_);
        // On the status line after "Message:"; nothing goes to the links.
        const std::string& line = s->ActionState.OldComH;
        EXPECT_EQ(line.substr(0, line.find_last_not_of(' ') + 1), "Message:" + std::string(c.text_));
        EXPECT_TRUE(calls.log.empty());
    }
}

TEST_F(Jobs, InfoReportsTheFirstSelectedRecordAndStopsAtTheNextUnselectedOne)
{
    const auto at = Lay({Polyline({0, 0, 1, 0, 1, 1}), Line(5, 5, 6, 6), Line(7, 7, 8, 8, 3, 5, 2)});
    MarkSelected(at);
    s->SelectStr = Addresses({at[0], at[2]});
    s->InfoOn = 1;
    Walk();
    EXPECT_EQ(boxes, std::vector<std::string>{"Polyline/L0/C3/W1/T0"});
    // Both segments of the polyline drawn in its colour, nothing after it.
    EXPECT_EQ(calls.Count("line"), 2u);
    EXPECT_EQ(calls.log.back(), "line 1 0 1 1 3");
    EXPECT_EQ(s->InfoOn, 0); // the job ended with the walk

    // A line ends the walk at once.
    const auto one = Lay({Line(7, 7, 8, 8, 3, 5, 2), Line(1, 1, 2, 2)});
    MarkSelected(one);
    s->SelectStr = Addresses(one);
    s->InfoOn = 1;
    boxes.clear();
    calls.log.clear();
    Walk();
    EXPECT_EQ(boxes, std::vector<std::string>{"Line/L3/C5/W1/T2"});
    EXPECT_EQ(calls.Count("line"), 1u);
}

// ---- Property change -----------------------------------------------------------------------

TEST_F(Jobs, AColourChangePushesItsEntryWritesARowAndItsUndoCopiesItBack)
{
    const auto at = Lay({Line(1, 1, 2, 2)});
    ASSERT_EQ(at[0], 1);
    MarkSelected(at);
    const std::vector<uint8_t> before = s->sxdarr;
    s->SelectStr = Addresses(at);
    s->ChangeOn = 2;
    s->ChangeW = 5;
    Walk();
    EXPECT_EQ(HexOf(UndoTop()), "16 00 02 00 00 A0 40 01 01 00");
    EXPECT_EQ(s->aaChange, 1);
    EXPECT_EQ(s->sxdarr[at[0] + 8], 5); // the colour byte, 2 after the kind
    EXPECT_EQ(s->ChangeOn, 0);
    const std::string row = ReadAll(work.path().toStdString() + "/~CH1.tmp");
    ASSERT_EQ(row.size(), 12u);
    EXPECT_EQ(HexOf(row), HexOf(std::string(before.begin() + at[0] + 7, before.begin() + at[0] + 19)));
    // The old look erased in the background colour, the new one drawn in 5.
    EXPECT_EQ(calls.log, (std::vector<std::string>{"line 1 1 2 2 0", "line 1 1 2 2 5"}));

    // The change's end dropped the selection.
    EXPECT_TRUE(s->SelectStr.empty());

    // The undo: the same selection from the undo machinery.
    s->SelectStr = Addresses(at);
    s->ChangeOn = 2;
    s->ChangeW = 5;
    s->noselected = 1;
    Walk();
    s->noselected = 0;
    EXPECT_EQ(s->sxdarr, before);
    EXPECT_EQ(s->aaChange, 0);
    EXPECT_FALSE(LibFileIO::FileExists(work.path().toStdString() + "/~CH1.tmp"));
}

TEST_F(Jobs, AChangeOutOfRangeOrAMissingChangeFileChangesNothing)
{
    const auto at = Lay({Line(1, 1, 2, 2)});
    MarkSelected(at);
    s->SelectStr = Addresses(at);
    s->ChangeOn = 2;
    s->ChangeW = 300;
    Walk();
    EXPECT_EQ(s->sxdarr[at[0] + 8], 3);

    // An undo whose file is gone (or cut) leaves the record as it is.
    s->sxdarr[at[0] + 8] = 9;
    s->ChangeOn = 2;
    s->noselected = 1;
    s->aaChange = 4;
    s->SelectStr = Addresses(at);
    Walk();
    EXPECT_EQ(s->sxdarr[at[0] + 8], 9);
    EXPECT_EQ(s->aaChange, 4); // the counter stays with the missing file
    const std::string cut = work.path().toStdString() + "/~CH4.tmp";
    std::ofstream(cut, std::ios::binary) << "short";
    s->ChangeOn = 2;
    s->SelectStr = Addresses(at);
    Walk();
    s->noselected = 0;
    EXPECT_EQ(s->sxdarr[at[0] + 8], 9);
    EXPECT_EQ(s->aaChange, 4);
    EXPECT_TRUE(LibFileIO::FileExists(cut));
}

// A change whose old values cannot be kept (its change file's name taken
// by a folder) pushes no undo entry: an undo would restore nothing.
TEST_F(Jobs, AChangeWithoutItsChangeFileLeavesNoUndoEntry)
{
    const auto at = Lay({Line(1, 1, 2, 2)});
    MarkSelected(at);
    const std::string taken = work.path().toStdString() + "/~CH1.tmp";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(taken)));
    s->SelectStr = Addresses(at);
    s->ChangeOn = 2;
    s->ChangeW = 5;
    Walk();
    EXPECT_EQ(s->sxdarr[at[0] + 8], 5); // the change itself goes in
    EXPECT_EQ(UndoTop(), "");
    EXPECT_EQ(s->aaChange, 0);
    EXPECT_TRUE(QFileInfo(QString::fromStdString(taken)).isDir());
}

TEST_F(Jobs, TheStyleChangeFollowsTheKindRules)
{
    // kind, ChPstyle, new style, taken
    struct Case {
        int16_t kind, chp;
        float value;
        bool taken;
    };
    const Case cases[] = {
        {6, 0, 8, true},  {6, 0, 16, true}, {6, 0, 0, true}, {6, 0, 3, false}, {1, 1, 3, true},
        {1, 0, 3, false}, {2, 1, 3, false}, {2, 0, 3, true}, {3, 0, 3, true},  {5, 0, 3, true},
        {7, 0, 3, true},  {4, 0, 3, false}, {2, 0, 256, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> page(40, 0);
        page[4] = 9; // the style byte of a head whose kind is at position 1
        int16_t layer = 0, colour = 0, width = 0, style = 9, drawtrans = 0, textStyle = 9;
        in->Commands().ChangeObjectSet(page, 1, layer, colour, width, style, 4, c.value, drawtrans, c.chp, c.kind,
                                       textStyle);
        const int expected = c.taken ? static_cast<int>(c.value) : 9;
        EXPECT_EQ(page[4], expected) << c.kind << " " << c.chp << " " << c.value;
        EXPECT_EQ(style, expected);
        EXPECT_EQ(textStyle, c.kind == 6 ? expected : 9);
    }
    // Elevation and height are reals of the head.
    std::vector<uint8_t> page(40, 0);
    int16_t l = 0, cl = 0, wd = 0, st = 0, dt = 0, ts = 0;
    in->Commands().ChangeObjectSet(page, 1, l, cl, wd, st, 6, 2.5f, dt, 0, 2, ts);
    EXPECT_EQ(HexOf(std::string(page.begin() + 9, page.begin() + 13)), "00 00 20 40");
    EXPECT_EQ(dt, 1);
}

// ---- Erase and restore -------------------------------------------------------------------

TEST_F(Jobs, ErasingIntoABlockKeepsTheRecordsDrawnAndWidensTheBlockExtents)
{
    const auto at = Lay({Polyline({1, 2, 5, 2, 5, 9}), Line(-3, 4, 0, 0, 0, 6)});
    MarkSelected(at);
    s->SelectStr = Addresses(at);
    s->eraseon = 1;
    s->BlockOn = 1;
    Walk();
    EXPECT_EQ(calls.log, (std::vector<std::string>{"line 1 2 5 2 3", "line 5 2 5 9 3", "line -3 4 0 0 6"}));
    EXPECT_EQ(s->dminx1, -3);
    EXPECT_EQ(s->dmaxx1, 5);
    EXPECT_EQ(s->dminy1, 0);
    EXPECT_EQ(s->dmaxy1, 9);
    EXPECT_EQ(s->sxdarr[at[0] + 2], 0); // erased all the same
    EXPECT_EQ(s->sxdarr[at[1] + 2], 0);
    EXPECT_EQ(HexOf(UndoTop()), "01 00 " + HexOf(Addresses(at)));
}

TEST_F(Jobs, RestoringAfterASelectAllEraseBringsBackExactlyTheListedRecords)
{
    const auto at = Lay({Line(1, 1, 2, 2), Polyline({3, 3, 4, 4, 5, 3}), Line(5, 5, 6, 6)});
    s->sxdarr[at[1] + 2] = 0; // erased earlier by another command
    s->SetAllSelectStr();
    const std::string all = s->SelectStr;
    s->eraseon = 1;
    Walk();
    for (uint16_t p : at)
        EXPECT_EQ(s->sxdarr[p + 2], 0);
    EXPECT_EQ(s->SelectAllPoi, 1);
    EXPECT_EQ(HexOf(ReadAll(work.path().toStdString() + "/~Sel1.tmp")), HexOf(Addresses({at[0], at[2]})));

    s->SelectStr = all;
    s->eraseon = 2;
    s->noselected = 1;
    calls.log.clear();
    Walk();
    s->noselected = 0;
    EXPECT_EQ(s->sxdarr[at[0] + 2], 1);
    EXPECT_EQ(s->sxdarr[at[1] + 2], 0); // not in the list: stays erased
    EXPECT_EQ(s->sxdarr[at[2] + 2], 1);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"line 1 1 2 2 3", "line 5 5 6 6 3"}));
    EXPECT_EQ(s->SelectAllPoi, 0);
    EXPECT_FALSE(LibFileIO::FileExists(work.path().toStdString() + "/~Sel1.tmp"));

    // Without its list a range restore brings back nothing.
    s->sxdarr[at[0] + 2] = 0;
    s->SelectStr = all;
    s->noselected = 1;
    Walk();
    s->noselected = 0;
    EXPECT_EQ(s->sxdarr[at[0] + 2], 0);

    // A cut list restores its whole entries only.
    s->sxdarr[at[2] + 2] = 0;
    s->SelectAllPoi = 1;
    std::ofstream(work.path().toStdString() + "/~Sel1.tmp", std::ios::binary)
        << Addresses({at[0]}) + Addresses({at[2]}).substr(0, 2);
    s->SelectStr = all;
    s->noselected = 1;
    Walk();
    s->noselected = 0;
    EXPECT_EQ(s->sxdarr[at[0] + 2], 1);
    EXPECT_EQ(s->sxdarr[at[2] + 2], 0);
    s->eraseon = 0;
}

TEST_F(Jobs, ARestoreOfABlockCarriesItsNameInTheUndoEntryOnly)
{
    const auto at = Lay({Line(1, 1, 2, 2)});
    s->sxdarr[at[0] + 2] = 0;
    s->sxdarr[at[0] + 3] = 0;
    MarkSelected(at);
    s->SelectStr = Addresses(at);
    s->eraseon = 2;
    s->noselected = 1;
    s->SetBlock = 1;
    s->ShowBl = "DOOR";
    Walk();
    s->noselected = 0;
    s->eraseon = 0;
    EXPECT_EQ(HexOf(UndoTop()), "0E 00 " + HexOf(Addresses(at) + "DOOR"));
    // The end of a restore drops the selection.
    EXPECT_EQ(HexOf(s->SelectStr), "");
    EXPECT_EQ(s->SetBlock, 0);
    EXPECT_EQ(s->ShowBl, "");
    EXPECT_EQ(s->sxdarr[at[0] + 2], 1);
    EXPECT_EQ(s->sxdarr[at[0] + 3], 1); // a line is in the view again
}

// ---- Exports -------------------------------------------------------------------------------

TEST_F(Jobs, APolylineReachesTheWritersSegmentBySegmentAndIsWrittenOnce)
{
    // With the empty property part the SVG walk reads.
    const auto at = Lay({Polyline({0, 0, 1, 0, 1, 1, 0, 1}, std::string(2, '\0'))});
    MarkSelected(at);
    s->SelectStr = Addresses(at);
    in->Dim().WriteToSVG = true;
    Walk();
    in->Dim().WriteToSVG = false;
    EXPECT_EQ(calls.log, (std::vector<std::string>{"svgPush 1 0 0 1 0", "svgPush 2 1 0 1 1", "svgPush 3 1 1 0 1",
                                                   "svgPolyline() 1"})); // no key: an empty key

    // Without properties for the others.
    MarkSelected(Lay({Polyline({0, 0, 1, 0, 1, 1, 0, 1})}));
    calls.log.clear();
    in->Dim().WriteToSWF = true;
    Walk();
    in->Dim().WriteToSWF = false;
    EXPECT_EQ(calls.log, (std::vector<std::string>{"swfPush 1 0 0 1 0", "swfPush 2 1 0 1 1", "swfPush 3 1 1 0 1",
                                                   "swfPolyline 1"}));

    // DXF: collected by the command support, written once, drawn as well.
    calls.log.clear();
    s->DxfOutOn = 1;
    Walk();
    EXPECT_EQ(in->Commands().PolyRowCount(), 3);
    EXPECT_EQ(calls.Count("line"), 3u);
    EXPECT_EQ(calls.Count("dxfPolyline"), 1u);
    EXPECT_EQ(calls.log.back(), "dxfPolyline 0 1 0 3");
}

TEST_F(Jobs, ALinkPropertyWrapsEachSegmentInALinkWhenItsTargetIsSafe)
{
    // A property part of one text: its end mark, "*", the text, its length + 1.
    auto prop = [](const std::string& text) {
        return std::string(2, '\0') + "*" + text + std::string{static_cast<char>(text.size() + 1), '\0'};
    };
    for (const auto& [target, linked] :
         std::vector<std::pair<std::string, bool>>{{"xlink:href=\"http://example.com/a\"", true},
                                                   {"xlink:href=\"javascript:alert(1)\"", false}}) {
        const auto at = Lay({Polyline({0, 0, 1, 0, 1, 1}, prop(target))});
        MarkSelected(at);
        s->SelectStr = Addresses(at);
        in->Dim().WriteToSVG = true;
        calls.log.clear();
        Walk();
        in->Dim().WriteToSVG = false;
        std::vector<std::string> expected;
        if (linked)
            expected = {"BeginLink [" + target + "]", "svgPush 1 0 0 1 0", "EndLink",
                        "BeginLink [" + target + "]", "svgPush 2 1 0 1 1", "EndLink", "svgPolyline() 1"};
        else
            expected = {"svgPush 1 0 0 1 0", "svgPush 2 1 0 1 1", "svgPolyline() 1"};
        EXPECT_EQ(calls.log, expected) << target;
    }
}

TEST_F(Jobs, LinkTargetsAreTakenOnlyForWebMailRelativeAndFragmentLinks)
{
    for (const auto& [text, allowed] : std::vector<std::pair<std::string, bool>>{
             {"xlink:href=\"https://a.example/x\"", true},
             {"xlink:href=\"mailto:a@b.example\"", true},
             {"xlink:href=\"docs/plan.svg\"", true},
             {"xlink:href='#part2'", true},
             {"xlink:href=\"JavaScript:alert(1)\"", false},
             {"xlink:href=\"data:text/html,x\"", false},
             {"xlink:href=\"//evil.example/x\"", false},
             {"xlink:href=\"\"", false},
             {"title=\"x\"", false},
             // The writer drops the first and last characters of what
             // follows "xlink:href=": only a target quoted whole is written
             // as it was judged.
             {"xlink:href=/javascript:alert(1)x", false},
             {"xlink:href=http://a.example/x", false},
             {"XLINK:HREF=\"https://a.example/x\"", false},
             {"xlink:href=\"#a\" onclick=\"x\"", false},
             {"xlink:href=\" //evil.example/x\"", false},
         })
        EXPECT_EQ(LinkTargetAllowed(text), allowed) << text;
}

TEST_F(Jobs, AnExtendedPolylineIsOnePolygonInDxfAndAnInsertWritesNoLine)
{
    const std::vector<float> x = {0, 1, 2, 3}, y = {0, 5, 6, 7}, z = {0, 0, 0, 0};
    const std::string key = "XPL-dxf";
    in->CoordinatesMem().AddData(key, rt::Variant(prgSxd4::CoordinatesBytes(x, y, z)));
    const std::string keyPart = std::string{static_cast<char>(key.size()), '\0'} + key;
    // An insert whose block file is in the drawing's block folder.
    std::string dir;
    in->Store1().BlockDir(dir);
    std::ofstream(dir + "DOOR.BLK", std::ios::binary) << "block";
    const std::string blockPart = "]" + std::string("DOOR    ") + std::string(68, '\0');
    const auto at = Lay({Record(10, Reals(ieee, {1, 5, 0, 3, 7, 0}) + keyPart),
                         Record(4, Reals(ieee, {1, 1, 0, 2, 2, 0}) + blockPart), Line(1, 2, 3, 4)});
    MarkSelected(at);
    s->SelectStr = Addresses(at);
    s->DxfOutOn = 1;
    Walk();
    EXPECT_EQ(calls.log, (std::vector<std::string>{"dxfLayer 0", "dxfColor 3", "dxfStyle 0", "dxfPolygon 4",
                                                   "dxfLayer 0", "dxfColor 3", "dxfStyle 0", "LINE 1 2 3 4 0 3 0",
                                                   "line 1 2 3 4 3"}));
}

} // namespace

namespace {

// A text record: its 108 bytes of points, the text, and the block part
// whose name field opens with the font number.
std::string TextRecord(const LibMath::Settings& s, const std::string& text, int16_t font)
{
    std::string points = Reals(s, {1, 1, 0, 4, 2, 0});
    points += std::string(108 - points.size(), '\0');
    const std::string name = std::string{static_cast<char>(font & 0xFF), static_cast<char>(font >> 8)} + "      ";
    return Record(6, points + std::string{static_cast<char>(text.size()), '\0'} + text + "]" + name +
                             std::string(68, '\0'));
}

TEST_F(Jobs, ATextChangeErasesTheTextAndEndsTheWalkOnlyForATextRecord)
{
    // Not a text: the walk ends, nothing changes.
    auto at = Lay({Line(1, 1, 2, 2), TextRecord(ieee, "Hello", 3)});
    MarkSelected(at);
    s->SelectStr = Addresses(at);
    s->ChangeText[0] = 1;
    s->SelText = "New";
    Walk();
    EXPECT_EQ(s->sxdarr[at[0] + 2], 1);
    EXPECT_EQ(s->sxdarr[at[1] + 2], 1);
    EXPECT_EQ(UndoTop(), "");
    EXPECT_EQ(s->ChangeText[0], 0);

    // A text: erased with one undo entry, the job and its values reset.
    at = Lay({TextRecord(ieee, "Hello", 3), Line(1, 1, 2, 2)});
    MarkSelected(at);
    s->SelectStr = Addresses(at);
    s->ChangeText[0] = 1;
    s->SelText = "New";
    Walk();
    EXPECT_EQ(s->sxdarr[at[0] + 2], 0);
    EXPECT_EQ(s->sxdarr[at[1] + 2], 1);
    // The new text continues the erase's entry (kind -3) above it.
    int16_t pop = 2;
    std::string top;
    in->Store1().UndoBuffer(pop, top);
    EXPECT_EQ(HexOf(top.substr(0, 2)), "FD FF");
    EXPECT_EQ(HexOf(UndoTop()), "01 00 " + HexOf(Addresses(at)));
    EXPECT_EQ(s->ChangeText[0], 0);
    EXPECT_EQ(s->SelText, "");
    EXPECT_EQ(s->SelectStr, "");

    // A font change keeps the old text for the new record.
    at = Lay({TextRecord(ieee, "Hello", 3)});
    MarkSelected(at);
    s->SelectStr = Addresses(at);
    s->fChangeFont = 1;
    s->LastFont = 7;
    struct Keep : WalkReceiver {
        std::string text;
        int16_t font = 0;
        void WalkEnd(SxdWalk& w) override
        {
            font = w.FontNo;
            text = w.s.SelText;
        }
    } keep;
    SxdWalk w(*in);
    w.AddReceiver(&keep);
    w.Run(0);
    EXPECT_EQ(keep.font, 7);
    EXPECT_EQ(keep.text, "Hello");
    EXPECT_EQ(s->sxdarr[at[0] + 2], 0);
    EXPECT_EQ(s->fChangeFont, 0);
    EXPECT_EQ(s->LastFont, 0);
}

} // namespace

namespace {

// A DXF export through the walk with the view's own links: the records'
// entities in record order, the polyline as one POLYLINE.
TEST_F(Jobs, ADxfExportWritesTheRecordsInTheirOrder)
{
    const std::string file = work.path().toStdString() + "/walk.dxf";
    links.reset();
    {
        ViewLinks own(*in);
        const auto at = Lay({Line(5, 5, 6, 6), Polyline({0, 0, 1, 0, 1, 1}), Line(7, 7, 8, 8)});
        MarkSelected(at);
        s->SelectStr = Addresses(at);
        in->Commands().OpenDxf(file, 0, 0, 0, 0, 0, 0, 10, 10, 0);
        s->DxfOutOn = 1;
        Walk();
        s->DxfOutOn = 0;
        in->Commands().CloseDxf();
    }
    links = std::make_unique<Links>(*in, calls); // what the fixture's end closes through
    const std::string bytes = ReadAll(file);
    const size_t entities = bytes.find("ENTITIES\r\n");
    ASSERT_NE(entities, std::string::npos);
    std::vector<std::string> kinds;
    for (size_t at0 = bytes.find("  0\r\n", entities); at0 != std::string::npos;
         at0 = bytes.find("  0\r\n", at0 + 5)) {
        const size_t end = bytes.find("\r\n", at0 + 5);
        kinds.push_back(bytes.substr(at0 + 5, end - at0 - 5));
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"LINE", "POLYLINE", "VERTEX", "VERTEX", "VERTEX", "SEQEND", "LINE",
                                               "ENDSEC", "EOF"}));
}

} // namespace
