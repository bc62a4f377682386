// The undo, snap, status and small members, the output members (metafile,
// device context, screen line, redraw, saving) and the printer and file
// export members, on a control with the real store and a recording
// interpreter.
#include "PublicControl.h"

#include "control/common/KeloEngine.h"
#include "control/common/cSVG.h"
#include "control/common/LibMath.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "platform/com/Dispatch.h"
#include "platform/forms/Forms.h"
#include "platform/print/Printers.h"
#include "control/shell/KeloPublicCalls.h"
#include "platform/win32/Services.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <limits>

namespace {

// The interpreter as the snap and status calls see it: answers set by the
// test, the calls recorded.
struct OutputInterpreter : RecordingInterpreter {
    using RecordingInterpreter::RecordingInterpreter;
    // These three are what GetSnap answers; a test sets them before it asks the control.
    float snapX = 0, snapY = 0;
    bool snapOn = false;
    // Read by GetKeloStatus and overwritten by SetKeloStatus, so a test can seed a state and later
    // see what the control put back.
    KeloStatus_t status;
    // Steps that got through to the interpreter; it stays empty when the control refuses them
    // itself.
    std::vector<std::pair<float, float>> dxy;
    int statusSets = 0;
    bool GetSnap(float& stepX, float& stepY) override
    {
        stepX = snapX;
        stepY = snapY;
        return snapOn;
    }
    bool SetSnapDxy(float stepX, float stepY) override
    {
        dxy.emplace_back(stepX, stepY);
        return true;
    }
    void GetKeloStatus(KeloStatus_t& s) override { s = status; }
    // The engine's save as (command 121) on the store, the drawing's own
    // file name kept.
    void KeloAction(int16_t& type) override
    {
        // The base class adds to Taken only the commands it accepts. Comparing the size before and
        // after keeps an older entry at the back from being acted on a second time.
        const size_t before = Taken.size();
        RecordingInterpreter::KeloAction(type);
        constexpr int16_t Save_As_c = 121, Dxf_Out_c = 102;
        // The version has to be read while the command runs, because the export member puts the
        // caller's own version back afterwards.
        if (Taken.size() > before && Taken.back() == Dxf_Out_c)
            versionAtDxf = KeloInstance::Of(klIndex).Prop().ACADVersion();
        if (Taken.size() > before && Taken.back() == Save_As_c) {
            KeloInstance& in = KeloInstance::Of(klIndex);
            int16_t boxans = 0;
            // A copy of the name is handed over, so whatever the save does with its argument
            // cannot rename the open drawing.
            std::string nowfile = in.Dim().sKeloFile;
            NeedPart(in.Parts().ModSxd1).SaveAsFile(0, boxans, nowfile);
        }
    }
    // Has to be set to the control's index before any command comes, since KeloAction finds the
    // instance through it. The constructor of OutputControl does this.
    int32_t klIndex = 0;
    // -1 means that no DXF command has been taken yet.
    int16_t versionAtDxf = -1;
    void SetKeloStatus(const KeloStatus_t& s) override
    {
        ++statusSets;
        status = s;
    }
};

// An opened control whose interpreter is the fake one in place of the base's rec. Open clears the
// records of rec only, so the fake keeps whatever it received during the opening; a test that
// counts calls resets the counter or compares with an earlier size.
struct OutputControl : PublicControl {
    OutputInterpreter fake{k.klIndex()};
    OutputControl()
    {
        fake.klIndex = k.klIndex();
        k.Nav()->Interpreter(&fake);
        Open();
    }
    // The fake is destroyed before the base destructor runs, and that one still calls Terminate on
    // the control. Putting rec back first keeps the control from reaching a destroyed interpreter.
    ~OutputControl() { k.Nav()->Interpreter(&rec); }
    OutputControl(const OutputControl&) = delete;
    OutputControl& operator=(const OutputControl&) = delete;

    // Adds a line at z = 0 with a default pen. Most tests need it only so that the drawing is not
    // empty.
    int32_t Line(float x1, float y1, float x2, float y2)
    {
        float z1 = 0, z2 = 0;
        cKelo::Pen pen;
        return k.Add_Line(x1, y1, z1, x2, y2, z2, rt::Variant(), pen);
    }
    // Puts a made-up step on the undo buffer through operation 1: the kind in two bytes, a zero
    // byte, two 0xFF bytes and one byte of content.
    void PushUndo(int16_t kind)
    {
        int16_t op = 1;
        // The explicit length 3 is needed, as the leading zero byte would otherwise end the
        // literal at once.
        std::string entry = LibMath::IntToBin2(kind) + std::string("\0\xff\xff", 3) + "x";
        k.Instance()->Parts().ModSxd1->UndoBuffer(op, entry);
    }
    // Operation 4 fills the entry with the newest step, which lets a test look at its raw leading
    // bytes.
    std::string NewestUndo()
    {
        int16_t op = 4;
        std::string entry;
        k.Instance()->Parts().ModSxd1->UndoBuffer(op, entry);
        return entry;
    }
    // Calls a method by name through the dispatch table, as a container would. Output arguments
    // are written back into args, and a call that fails is reported under the member's name.
    rt::Variant Call(const char* name, std::vector<rt::Variant>& args)
    {
        rt::Variant r;
        EXPECT_TRUE(k.Dispatch().InvokeByName(name, com::MemberKind::Method, args, r).Ok()) << name;
        return r;
    }
    // The path lies in the control's temporary data folder, so the file goes away with the
    // control.
    std::string File(const char* name) const { return data.filePath(QString::fromLatin1(name)).toStdString(); }
};

// A file that cannot be opened reads as empty, the same as a file without content.
QByteArray OutputRead(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(PublicOutput, CurrentUndoAfterAMoveStepAndAfterClearing)
{
    OutputControl c;
    c.PushUndo(11); // the engine's move
    // -5 is no undo kind, so the checks show that the value really was written, also when there is
    // no step.
    int16_t kind = -5;
    EXPECT_GT(c.k.CurrentUndo(kind), 0);
    EXPECT_EQ(kind, 7); // Move_u
    EXPECT_TRUE(c.k.ClearUndoRedoMemory());
    kind = -5;
    EXPECT_EQ(c.k.CurrentUndo(kind), 0);
    EXPECT_EQ(kind, 0); // None_u
}

TEST(PublicOutput, UndoKindsReportAsTheirKeloUndo)
{
    OutputControl c;
    // Each pair is the stored kind and the kind reported for it. Several stored kinds share one
    // report, as 11 and 12 both give 7, and the sign does not count: -11 gives 7 as well.
    const std::pair<int16_t, int16_t> table[] = {{1, 1},   {4, 1},   {2, 3},   {3, 3},   {5, 4},  {6, 4},
                                                 {7, 5},   {8, 5},   {9, 6},   {10, 6},  {11, 7}, {12, 7},
                                                 {16, 9},  {17, 9},  {20, 10}, {21, 10}, {25, 11}, {24, 12},
                                                 {13, 13}, {-11, 7}};
    for (const auto& [internal, reported] : table) {
        // The steps pile up without clearing in between, so each check also shows that the newest
        // step is the one reported.
        c.PushUndo(internal);
        int16_t kind = -5;
        EXPECT_GT(c.k.CurrentUndo(kind), 0);
        EXPECT_EQ(kind, reported) << internal;
    }
    // A redo step of kind 2 reports Unerase_u; none reports 0.
    int16_t redo = -5;
    EXPECT_EQ(c.k.CurrentRedo(redo), 0);
    EXPECT_EQ(redo, 0);
    // The step is written straight into the store's redo text. Its five bytes count as one step.
    // Kind 2 stays 2 here, whereas in the undo table above it reports as 3.
    c.k.Instance()->Store().redostr = LibMath::IntToBin2(2) + std::string("\0\xff\xff", 3);
    EXPECT_EQ(c.k.CurrentRedo(redo), 1);
    EXPECT_EQ(redo, 2);
}

TEST(PublicOutput, TheUndoRecorderMakesOneCreateStep)
{
    for (const bool cont : {false, true}) {
        OutputControl c;
        // The second round runs with the continuing flag set, which changes the stored sign of the
        // step but not what is reported.
        c.k.Nav()->ContinueUndo(cont ? -1 : 0);
        c.k.Shell().UndoRecorderOn(true);
        c.Line(0, 0, 1, 1);
        c.Line(0, 0, 2, 1);
        c.k.Shell().UndoRecorderOn(false);
        int16_t kind = 0;
        // Two lines were drawn, but everything between switching the recorder on and off counts as
        // one step.
        EXPECT_EQ(c.k.CurrentUndo(kind), 1) << cont;
        EXPECT_EQ(kind, 3); // Create_u
        const std::string head = c.NewestUndo().substr(0, 5);
        // The first two bytes are the kind, low byte first: 03 00 is 3, and FD FF is -3, the form
        // stored when undo continues. Both are reported as 3.
        EXPECT_EQ(head, cont ? std::string("\xfd\xff\0\xff\xff", 5) : std::string("\x03\0\0\xff\xff", 5));
    }
    // The let without a session gives the change notice.
    PublicControl closed;
    std::vector<rt::Variant> args{rt::Variant(true)};
    rt::Variant r;
    ASSERT_TRUE(closed.k.Dispatch().InvokeByName("UndoRecorderOn", com::MemberKind::Let, args, r).Ok());
    EXPECT_EQ(closed.notices, std::vector<std::string>{"UndoRecorderOn"});
}

TEST(PublicOutput, SnapMembersAskTheInterpreter)
{
    OutputControl c;
    // A negative step in either direction is refused.
    EXPECT_FALSE(c.k.SnapToStepSet(-1, 3));
    EXPECT_FALSE(c.k.SnapToStepSet(2, -1));
    // A step of no size is no grid either.
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(c.k.SnapToStepSet(inf, 3));
    EXPECT_FALSE(c.k.SnapToStepSet(2, inf));
    EXPECT_FALSE(c.k.SnapToStepSet(nan, 3));
    // All the refusals come before the interpreter is asked, so it has recorded nothing.
    EXPECT_TRUE(c.fake.dxy.empty());
    EXPECT_TRUE(c.k.SnapToStepSet(2, 3));
    ASSERT_EQ(c.fake.dxy.size(), 1u);
    EXPECT_EQ(c.fake.dxy[0], std::make_pair(2.0f, 3.0f));
    c.fake.snapX = 1.5f;
    c.fake.snapY = 2.5f;
    c.fake.snapOn = true;
    // Each getter picks its own value out of the one GetSnap answer; the on state is asked for
    // separately.
    EXPECT_EQ(c.k.SnapToStepX(), 1.5f);
    EXPECT_EQ(c.k.SnapToStepY(), 2.5f);
    EXPECT_TRUE(c.k.SnapToStepStatus());
    c.fake.snapOn = false;
    EXPECT_FALSE(c.k.SnapToStepStatus());
}

TEST(PublicOutput, StatusAndConversions)
{
    OutputControl c;
    c.fake.status.selecton = 1;
    c.fake.status.scaleon = 0;
    // The arguments start at 9, so the 0 expected for the scale state can only have been written
    // by the call.
    std::vector<rt::Variant> args(16, rt::Variant(int16_t(9)));
    EXPECT_TRUE(c.Call("GetKeloStatus", args).toBool());
    EXPECT_EQ(args[1].toInt(), 1);
    EXPECT_EQ(args[4].toInt(), 0);
    float x = 7, y = 8;
    // A refused conversion leaves both outputs as they were.
    EXPECT_FALSE(c.k.LongToSingle(40000, 10, x, y));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    // The mouse is not over the control in a headless test.
    EXPECT_FALSE(c.k.CurrentXY(x, y));
    EXPECT_EQ(x, 7);
    // Without a session the guarded members refuse.
    PublicControl closed;
    KeloStatus_t s;
    EXPECT_FALSE(closed.k.GetKeloStatus(s));
    EXPECT_FALSE(closed.k.SnapToStepSet(1, 1));
    // Through the dispatch table too: a refusal writes none of the outputs.
    std::vector<rt::Variant> untouched(16, rt::Variant(int16_t(9)));
    rt::Variant r;
    // The call itself succeeds: a refusal shows in the returned False, not as a dispatch error.
    ASSERT_TRUE(closed.k.Dispatch().InvokeByName("GetKeloStatus", com::MemberKind::Method, untouched, r).Ok());
    EXPECT_FALSE(r.toBool());
    for (size_t i = 0; i < untouched.size(); ++i)
        EXPECT_EQ(untouched[i].toInt(), 9) << i;
}

TEST(PublicOutput, PatternFlags)
{
    OutputControl c;
    struct Row {
        int16_t f[5];
        int32_t flags;
    };
    // Only -1 sets a flag; a row of ones gives 0. The values add up: the first and fourth give
    // 36864, the second 16384 and the fifth 2048, which leaves 8192 for the third in the 63488 of
    // the full row.
    const Row rows[] = {{{-1, 0, 0, -1, 0}, 36864},
                        {{1, 1, 1, 1, 1}, 0},
                        {{-1, -1, -1, -1, -1}, 63488},
                        {{0, -1, 0, 0, 0}, 16384},
                        {{0, 0, 0, 0, -1}, 2048}};
    for (const Row& r : rows)
        EXPECT_EQ(c.k.CreatePatternFlags(r.f[0], r.f[1], r.f[2], r.f[3], r.f[4]), r.flags) << r.flags;
    // The fifth argument is left out and counts as False, and a True arrives as -1, so the result
    // equals that of the first row.
    std::vector<rt::Variant> args{rt::Variant(true), rt::Variant(false), rt::Variant(false), rt::Variant(true)};
    EXPECT_EQ(c.Call("CreatePatternFlags", args).toLong(), 36864);
}

TEST(PublicOutput, VectorHatchPatternText)
{
    OutputControl c;
    const LibMath::Settings& s = c.k.Instance()->Parts().Conversion();
    // The negative dX and the zero scale are unusable on purpose: the successful call below
    // corrects them in the caller's variables, to 0 and 1.
    float dX = -1, dY = 2, angle = 0, scale = 0;
    const cKelo::Floats one{1.0f}, two{1.0f, 2.0f};
    // The third array has two values and the others one; unequal lengths give an empty text.
    EXPECT_EQ(c.k.CreateVectorHatchPattern(one, one, two, one, dX, dY, angle, scale), "");
    // Equal lengths are not enough either: arrays this long are refused as well.
    const cKelo::Floats many = cKelo::Floats::FromPadded(std::vector<float>(1026, 1.0f));
    EXPECT_EQ(c.k.CreateVectorHatchPattern(many, many, many, many, dX, dY, angle, scale), "");
    const cKelo::Floats x1{1.0f}, y1{2.0f}, x2{3.0f}, y2{4.0f};
    const std::string text = c.k.CreateVectorHatchPattern(x1, y1, x2, y2, dX, dY, angle, scale);
    EXPECT_EQ(scale, 1.0f);
    EXPECT_EQ(dX, 0.0f);
    // The text is binary, 15 Singles of four bytes each, and the last four are the line's ends 1,
    // 2, 3, 4.
    ASSERT_EQ(text.size(), 60u);
    const float expected[] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 1, 2, 3, 4};
    for (size_t i = 0; i < 15; ++i)
        EXPECT_EQ(LibMath::Bin4ToSingle(s, std::string_view(text).substr(i * 4, 4)), expected[i]) << i;
}

TEST(PublicOutput, MetafileOfAnAspectCompletedSize)
{
    OutputControl c;
    c.Line(0, 0, 20, 10);
    // The order is min x, max x, min y, max y, then the two z values: a drawing 20 wide and 10
    // high.
    c.k.Instance()->Store().SetBounds(0, 20, 0, 10, 0, 0);
    const int16_t hidden = c.Prop().SelectCursorHideOn();
    const std::string wmf = c.File("out.wmf");
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The height of 0 is completed from the drawing's shape: 400 wide at 20 to 10 gives 200.
    ASSERT_TRUE(c.k.PrintToWMF(wmf, 400, 0, false, x0, y0, x1, y1));
    EXPECT_EQ(c.Prop().SelectCursorHideOn(), hidden);
    const QByteArray bytes = OutputRead(wmf);
    // The checks below read up to byte 21, so a shorter file has to end the test here.
    ASSERT_GE(bytes.size(), 22);
    const QByteArray head = QByteArray::fromHex("D7CDC69A0000000000009101C900A00500000000");
    EXPECT_EQ(bytes.left(20).toHex(), head.toHex());
    // The checksum is the exclusive or of the first ten 16-bit words, low byte first, and is
    // stored as the eleventh word at byte 20.
    uint16_t sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= uint16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8);
    EXPECT_EQ(uint16_t(uint8_t(bytes[20]) | uint8_t(bytes[21]) << 8), sum);
    // With no selection the selected output writes nothing.
    const std::string none = c.File("none.wmf");
    // The cursor setting has to come back after a refusal too, not only after a finished output.
    EXPECT_FALSE(c.k.PrintToWMF(none, 400, 200, true, x0, y0, x1, y1));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(none)));
    EXPECT_EQ(c.Prop().SelectCursorHideOn(), hidden);
}

TEST(PublicOutput, ScreenLineAndRedrawPutTheirStateBack)
{
    OutputControl c;
    c.Line(0, 0, 4, 2);
    const int32_t before = c.Prop().GetPalColor(0);
    const bool noPaint = c.Dim().fNoPaintEvents, rePaint = c.Dim().RePaintOn;
    float x1 = 0, y1 = 0, x2 = 3, y2 = 3;
    // A colour from 256 up stands for a system colour; here it is number 5. The -1 for the width
    // is replaced by a usable width in the caller's variable, while the colour number comes back
    // unchanged.
    int16_t clr = 256 + 5, width = -1, style = -1;
    c.k.Draw_Line(x1, y1, x2, y2, clr, width, style);
    EXPECT_EQ(clr, 261);
    EXPECT_EQ(c.Prop().GetPalColor(0), before);
    EXPECT_EQ(c.Dim().fNoPaintEvents, noPaint);
    EXPECT_EQ(c.Dim().RePaintOn, rePaint);
    EXPECT_GE(width, 1);

    // The zoom state that the redraw has to put back; the interpreter then sees exactly one status
    // call, with this value in it.
    c.fake.status.zoomon = 1;
    c.Dim().fNoPaintEvents = false;
    c.k.Shell().OpenMagnifier();
    // Without an open lens the check after the redraw would prove nothing.
    ASSERT_TRUE(c.Dim().MagnifyOn);
    EXPECT_TRUE(c.k.RedrawItems(rt::OneBased<int32_t>()));
    EXPECT_FALSE(c.Dim().MagnifyOn); // the lens closes first
    EXPECT_FALSE(c.Dim().RePaintOn);
    EXPECT_FALSE(c.Dim().fNoPaintEvents);
    EXPECT_EQ(c.fake.status.zoomon, 1);
    EXPECT_EQ(c.fake.statusSets, 1);
}

TEST(PublicOutput, ScreenLineInASystemColourPutsTheStoredEntryBack)
{
    // The pen's entry is black on the black background: shown as white, but
    // the palette keeps black.
    OutputControl c;
    c.Line(0, 0, 4, 2);
    c.Prop().ColorPenIndex(7);
    std::vector<int32_t> before, after;
    // GetPalette reads the stored entries, GetPalColor the colour as shown. The two asserts make
    // sure that they differ for entry 7, as the test depends on it.
    c.Prop().GetPalette(before);
    ASSERT_EQ(before[7], 0);
    ASSERT_NE(c.Prop().GetPalColor(7), 0);
    float x1 = 0, y1 = 0, x2 = 3, y2 = 3;
    int16_t clr = 256 + 5, width = -1, style = -1;
    c.k.Draw_Line(x1, y1, x2, y2, clr, width, style);
    c.Prop().GetPalette(after);
    // The whole palette is compared: putting back the shown colour instead of the stored one would
    // turn entry 7 from 0 into another value.
    EXPECT_EQ(after, before);
}

TEST(PublicOutput, DeviceContextBoxIsWrittenBack)
{
    OutputControl c;
    c.Line(1, 2, 21, 12);
    c.k.Instance()->Store().SetBounds(1, 21, 2, 12, 0, 0);
    const gdi::HDC dc = c.k.hDC();
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box goes in as all zeros and comes back as the drawing's extents, 1, 2 to 21, 12.
    EXPECT_TRUE(c.k.PrintTohDC(dc, 200, 100, false, 0, 0, x0, y0, x1, y1));
    EXPECT_FLOAT_EQ(x0, 1);
    EXPECT_FLOAT_EQ(y0, 2);
    EXPECT_FLOAT_EQ(x1, 21);
    EXPECT_FLOAT_EQ(y1, 12);
    EXPECT_FALSE(c.Dim().PauseZoomEvents);
}

TEST(PublicOutput, SaveAsWritesACopyIntoTheDataFolder)
{
    OutputControl c;
    c.Line(0, 0, 4, 2);
    const std::string kept = c.Dim().sKeloFile;
    const std::string dataDir = c.Dim().sDataDir();
    EXPECT_TRUE(c.k.SaveAs("copy"));
    // Either case of the extension is accepted, as the two are different names on a case-sensitive
    // file system.
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(dataDir + "copy.KLO")) ||
                QFileInfo::exists(QString::fromStdString(dataDir + "copy.klo")));
    // A full path is accepted as long as it points into the data folder; the one into another
    // folder below is refused.
    EXPECT_TRUE(c.k.SaveAs(dataDir + "second.KLO"));
    // The copies neither rename the open drawing nor leave it marked as changed.
    EXPECT_EQ(c.Dim().sKeloFile, kept);
    EXPECT_FALSE(c.Dim().IsChanged);
    QTemporaryDir other;
    EXPECT_FALSE(c.k.SaveAs(other.path().toStdString() + "/third"));
    // A further dot is refused and the file of that name stays as it was.
    const std::string dotted = dataDir + "a.b.KLO";
    {
        // The block closes the file before SaveAs runs, so the old content is on disk by then.
        QFile f(QString::fromStdString(dotted));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    EXPECT_FALSE(c.k.SaveAs("a.b"));
    EXPECT_EQ(OutputRead(dotted), QByteArray("old"));
}

TEST(PublicOutput, PaperTable)
{
    struct Row {
        int32_t code;
        float w, h;
        const char* text;
    };
    // Sizes are in millimetres. Code 256 is known but has no size of its own: the call succeeds
    // with 0 by 0.
    const Row rows[] = {{9, 210, 297, "A4"}, {272, 841, 1189, "841 mm x 1189 mm"}, {256, 0, 0, "User-defined"}};
    for (const Row& r : rows) {
        // Starting from -1 shows that the zeros of the user-defined size are really written.
        float w = -1, h = -1;
        std::string text;
        EXPECT_TRUE(cKelo::GetPaperSize(r.code, w, h, text));
        EXPECT_EQ(w, r.w);
        EXPECT_EQ(h, r.h);
        EXPECT_EQ(text, r.text);
    }
    float w = -1, h = -1;
    std::string text = "x";
    // An unknown code answers False and leaves the size and the text as they were.
    EXPECT_FALSE(cKelo::GetPaperSize(42, w, h, text));
    EXPECT_EQ(w, -1);
    EXPECT_EQ(text, "x");
}

TEST(PublicOutput, PrinterAndExportMembersPutTheirSettingsBack)
{
    OutputControl c;
    c.Line(0, 0, 4, 2);
    EXPECT_FALSE(c.k.PrintToPrinter("~@Mbex@Tpuug", 9, 10, 0, 0, 0, 0, false, false));
    EXPECT_FALSE(c.k.AbortPrinting());
    EXPECT_FALSE(c.Dim().PauseZoomEvents);
    // A version other than the default, so that a version left behind by the export would show.
    c.Prop().ACADVersion(5);
    // Only the file is passed. The interpreter then sees version 3 while the command runs, and the
    // property reads 5 again afterwards.
    std::vector<rt::Variant> args{rt::Variant(QString::fromStdString(c.File("out.dxf")))};
    c.Call("PrintToDXF", args);
    EXPECT_EQ(c.fake.versionAtDxf, 3); // the default version
    EXPECT_EQ(c.Prop().ACADVersion(), 5);
    // The DWG export answers False here, and the version still has to come back.
    EXPECT_FALSE(c.k.PrintToDWG(c.File("out.dwg")));
    EXPECT_EQ(c.Prop().ACADVersion(), 5);
    // The setting has to survive the SVG output whether or not that succeeds, so the result of the
    // call is not checked.
    c.k.SetKeloProperty(CheckBackColorOn_p, rt::Variant(true));
    c.k.PrintToSVG(c.File("out.svg"), 10, 0);
    EXPECT_TRUE(c.k.GetKeloProperty(CheckBackColorOn_p).toBool());
}

TEST(PublicOutput, BitmapOfTheSizePlusOne)
{
    OutputControl c;
    c.Line(0, 0, 20, 10);
    c.k.Instance()->Store().SetBounds(0, 20, 0, 10, 0, 0);
    const std::string bmp = c.File("out.bmp");
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(c.k.PrintToBMP(bmp, 100, 50, false, x0, y0, x1, y1));
    const QImage image(QString::fromStdString(bmp), "BMP");
    // The last pixel in each direction belongs to the picture, so 100 by 50 gives 101 by 51.
    EXPECT_EQ(image.size(), QSize(101, 51));
    EXPECT_FALSE(c.Dim().NoCursorOn);
    // Both sizes 0: nothing, and the file there stays.
    EXPECT_FALSE(c.k.PrintToBMP(bmp, 0, 0, false, x0, y0, x1, y1));
    EXPECT_EQ(QImage(QString::fromStdString(bmp), "BMP").size(), QSize(101, 51));
}

// The device output draws nothing of 32,768 or more in either direction:
// a picture that large (up to the largest Long, one pixel more than which
// is no Long) is refused before its bitmap is made, and the file stays.
TEST(PublicOutput, PicturesPastTheDeviceSizeAreRefused)
{
    OutputControl c;
    c.Line(0, 0, 20, 10);
    c.k.Instance()->Store().SetBounds(0, 20, 0, 10, 0, 0);
    const std::string bmp = c.File("out.bmp"), jpg = c.File("out.jpg");
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(c.k.PrintToBMP(bmp, 100, 50, false, x0, y0, x1, y1));
    // The last pair leaves the width to be completed from the 20 by 10 shape: twice the largest
    // Long, so the refusal has to cover a computed size as well as a given one.
    for (const auto& [w, h] : {std::pair{2147483647, 10}, std::pair{10, 2147483647}, std::pair{0, 2147483647}}) {
        EXPECT_FALSE(c.k.PrintToBMP(bmp, w, h, false, x0, y0, x1, y1)) << w << " x " << h;
        EXPECT_FALSE(c.k.PrintToJPG(jpg, w, h, false, x0, y0, x1, y1)) << w << " x " << h;
        EXPECT_FALSE(c.Dim().NoCursorOn);
    }
    EXPECT_EQ(QImage(QString::fromStdString(bmp), "BMP").size(), QSize(101, 51));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(jpg)));
}

namespace {

// The PDF printer as the only printer, writing to one file of the test.
struct OutputPdfPrinter {
    // Has to be declared before pdf, whose initial value is a path in this folder.
    QTemporaryDir dir;
    QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    // The test setup hands out a pointer to this list, so the list has to live as long as the
    // printer does; the destructor withdraws the pointer first.
    const QStringList printers{print::PdfPrinterName};
    OutputPdfPrinter()
    {
        print::SetPrintersForTests(&printers);
        print::PdfPrinterSettings s;
        s.Init();
        s.SetPrinterName(print::PdfPrinterName);
        // A fixed output file lets the tests count its pages and see whether anything was printed
        // at all.
        s.SetValue(QStringLiteral("output"), pdf);
        s.WriteSettings(true);
    }
    ~OutputPdfPrinter() { print::SetPrintersForTests(nullptr); }
    OutputPdfPrinter(const OutputPdfPrinter&) = delete;
    OutputPdfPrinter& operator=(const OutputPdfPrinter&) = delete;
    // pdfinfo's page count; 0 without a file.
    int Pages() const
    {
        if (!QFile::exists(pdf))
            return 0;
        QProcess p;
        // Needs the pdfinfo tool on the search path; if it cannot be started there is no output to
        // read, and the count is 0.
        p.start(QStringLiteral("pdfinfo"), {pdf});
        p.waitForFinished();
        for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("Pages:")))
                return line.mid(6).trimmed().toInt();
        return 0;
    }
};

} // namespace

TEST(PublicOutput, PrintingOnThePdfPrinter)
{
    // Declared before the control, so the printer setup is still in place while the control shuts
    // down.
    OutputPdfPrinter printer;
    OutputControl c;
    c.Line(0, 0, 20, 10);
    c.k.Instance()->Store().SetBounds(0, 20, 0, 10, 0, 0);
    const int16_t hidden = c.Prop().SelectCursorHideOn();
    // A name that belongs to no printer is refused before any file is made.
    EXPECT_FALSE(c.k.PrintToPrinter("~@Mbex@Tpuug", 9, 10, 0, 0, 0, 0, false, false));
    EXPECT_FALSE(QFile::exists(printer.pdf));
    EXPECT_FALSE(c.k.AbortPrinting());

    const std::string name = print::PdfPrinterName.toStdString();
    // 9 is the paper code of A4, 210 by 297 millimetres, as in the paper table.
    ASSERT_TRUE(c.k.PrintToPrinter(name, 9, 0, 0, 0, 0, 0, false, false));
    EXPECT_EQ(printer.Pages(), 1);
    // The page counters return to 0 after the print, and the zoom events and the cursor setting
    // are back as before.
    EXPECT_EQ(c.Dim().PrintingMaxPage, 0);
    EXPECT_EQ(c.Dim().PrintingNowPage(), 0);
    EXPECT_FALSE(c.Dim().PauseZoomEvents);
    EXPECT_EQ(c.Prop().SelectCursorHideOn(), hidden);

    // The shell's print-box relay prints the box through the print dialog
    // at the print unit, on one page only when the extents setting says so:
    // 10 units at 50 mm a unit take more than one page.
    forms::Script::Begin();
    // 10 units at 50 millimetres are 500 millimetres, more than either side of an A4 sheet.
    c.Prop().PrintUnit_MM(50);
    for (const auto& [extends, onePage] : {std::pair{int16_t(0), false}, std::pair{int16_t(-1), true}}) {
        // The old file is removed so that a print which writes nothing cannot pass with the
        // earlier page count.
        QFile::remove(printer.pdf);
        c.Prop().PrintExtendsOn(extends);
        forms::Script::ClearLog();
        // The answer has to be lined up before the call: it is the printer name typed into the
        // dialog that PrintBox opens.
        forms::Script::Type(print::PdfPrinterName);
        EXPECT_TRUE(c.k.PublicCalls().PrintBox(0, 0, 10, 10, false)) << extends;
        // Exactly one prompt is expected, and the next line reads the last log entry, which needs
        // one to be there.
        ASSERT_EQ(forms::Script::Log().size(), 1u) << extends;
        EXPECT_EQ(forms::Script::Log().back().kind, forms::Prompt::Printer);
        if (onePage)
            EXPECT_EQ(printer.Pages(), 1);
        else
            EXPECT_GT(printer.Pages(), 1);
    }
    forms::Script::End();
}

// The printer name comes back to the container as the print left it: the
// page count asked for, or the plain device name of a device string.
TEST(PublicOutput, PrinterNameComesBackFromTheDeviceString)
{
    OutputPdfPrinter printer;
    OutputControl c;
    // Without margins the full 210 millimetres of an A4 sheet are usable, so a width of 420 fills
    // exactly two pages; a margin would leave less room on each.
    c.Prop().PrintPaperMarginXY_MM(0);
    const QString device = print::PdfPrinterName;
    // The parts of a device string are separated by the character with code 1.
    const QString sep(QChar(1));
    struct Case {
        QString name;
        float width;
        QString back;
    } cases[] = {
        {"COUNTPAGES:" + sep + device, 100, "1"},
        {"COUNTPAGES:" + sep + device, 420, "2"},
        {"PRINT:" + sep + device + sep + "1" + sep + "1", 100, device},
        {device, 100, device},
    };
    for (const Case& k : cases) {
        // The same print runs twice, first by name through the dispatch table and then as a direct
        // call, since both have to write the name back.
        std::vector<rt::Variant> args{rt::Variant(k.name), rt::Variant(int32_t(9)), rt::Variant(1.0f),
                                      rt::Variant(0.0f),   rt::Variant(0.0f),       rt::Variant(k.width),
                                      rt::Variant(50.0f)};
        EXPECT_TRUE(c.Call("PrintToPrinter", args).toBool()) << k.name.toStdString();
        EXPECT_EQ(args[0].toString().toStdString(), k.back.toStdString()) << k.name.toStdString();
        // Taken afresh from the table, because the direct call overwrites it.
        std::string name = k.name.toStdString();
        EXPECT_TRUE(c.k.PrintToPrinter(name, 9, 1, 0, 0, k.width, 50, false, false));
        EXPECT_EQ(name, k.back.toStdString());
    }
}

TEST(PublicOutput, TheShellReachesThePublicMembers)
{
    OutputControl c;
    // The shapes' redraw: one redraw through the public member, its state
    // put back.
    c.fake.statusSets = 0;
    c.k.PublicCalls().RedrawShapes();
    EXPECT_EQ(c.fake.statusSets, 1);
    EXPECT_FALSE(c.Dim().RePaintOn);
    // A picture's size: millimetres over PrintUnit_MM (0 reads as 10).
    QImage image(189, 100, QImage::Format_RGB32); // 50 mm at 96 pixels an inch
    image.fill(Qt::white);
    const std::string png = c.File("pic.png");
    ASSERT_TRUE(image.save(QString::fromStdString(png), "PNG"));
    c.Prop().PrintUnit_MM(0);
    float w = 0, h = 0;
    // 189 pixels at 96 an inch are 50.006 millimetres, and over 10 that is 5.0006, within the
    // tolerance.
    ASSERT_TRUE(c.k.PublicCalls().GetPictureSize(png, w, h));
    EXPECT_NEAR(w, 5, 0.01);
    EXPECT_FALSE(c.k.GetPictureSize(c.File("missing.png"), w, h));
}

namespace {

// The SVG writer of a test: takes the size it is opened with and the
// back-colour setting it sees, writes a file.
struct OutputSvgWriter : cSVG {
    // The control makes the writer itself through cSVG::Make, so a test never holds the object.
    // Static members carry the values out, and they stay from one print to the next until a test
    // resets them.
    static inline float width = 0, height = 0;
    static inline float box[4] = {};
    static inline bool backColourOn = true;
    // Has to be set before a print, since OpenSVG asks this control for its setting.
    static inline cKelo* control = nullptr;
    bool OpenSVG(const std::string& file, float WidthCm, float HeightCm, float xMin, float yMin, float xMax,
                 float yMax) override
    {
        width = WidthCm;
        height = HeightCm;
        box[0] = xMin, box[1] = yMin, box[2] = xMax, box[3] = yMax;
        // Read while the output runs, as PrintToSVG puts the setting back before it returns.
        backColourOn = control->GetKeloProperty(CheckBackColorOn_p).toBool();
        QFile f(QString::fromStdString(file));
        return f.open(QIODevice::WriteOnly) && f.write("<svg/>") > 0;
    }
    bool CloseSVG() override { return true; }
};

} // namespace

TEST(PublicOutput, SvgRunsWithoutTheBackColourAndAnUnroundedHeight)
{
    OutputControl c;
    OutputSvgWriter::control = &c.k;
    // The factory is shared by the whole program. It is emptied right after the print and before
    // the checks, so the writer does not reach later tests.
    cSVG::Make() = [] { return std::make_unique<OutputSvgWriter>(); };
    c.Line(0, 0, 3, 2);
    c.k.SetKeloProperty(CheckBackColorOn_p, rt::Variant(true));
    // The height of 0 is completed from the box: 3 by 2 is a ratio of 1.5, and 10 / 1.5 is about
    // 6.67. The exact comparison below shows that it is not rounded to a whole number.
    const bool written = c.k.PrintToSVG(c.File("out.svg"), 10, 0, false, 0, 0, 3, 2);
    cSVG::Make() = nullptr;
    EXPECT_TRUE(written);
    EXPECT_FALSE(OutputSvgWriter::backColourOn);
    EXPECT_EQ(OutputSvgWriter::width, 10.0f);
    EXPECT_EQ(OutputSvgWriter::height, 10.0f / 1.5f);
    EXPECT_TRUE(c.k.GetKeloProperty(CheckBackColorOn_p).toBool());
}

TEST(PublicOutput, SvgBoxIsPutInOrder)
{
    // A box given corner against corner is the same box, min before max;
    // the caller's values are not written.
    OutputControl c;
    OutputSvgWriter::control = &c.k;
    cSVG::Make() = [] { return std::make_unique<OutputSvgWriter>(); };
    c.Line(0, 0, 3, 2);
    struct Row {
        // The same box from each pair of opposite corners, in both directions.
        float given[4];
    } const rows[] = {{{3, 2, 0, 0}}, {{0, 2, 3, 0}}, {{3, 0, 0, 2}}, {{0, 0, 3, 2}}};
    for (const Row& row : rows) {
        // Values no row expects, so that a print which never opens the writer cannot pass on the
        // results of the row before.
        OutputSvgWriter::height = 0;
        std::fill(std::begin(OutputSvgWriter::box), std::end(OutputSvgWriter::box), -99.0f);
        EXPECT_TRUE(c.k.PrintToSVG(c.File("box.svg"), 10, 0, false, row.given[0], row.given[1], row.given[2],
                                   row.given[3]));
        EXPECT_EQ(std::vector<float>(std::begin(OutputSvgWriter::box), std::end(OutputSvgWriter::box)),
                  std::vector<float>({0, 0, 3, 2}))
            << row.given[0] << " " << row.given[1] << " " << row.given[2] << " " << row.given[3];
        // The ratio has to be taken from the ordered box: for 3, 0 to 0, 2 the raw differences are
        // -3 and 2, which would turn the height negative.
        EXPECT_EQ(OutputSvgWriter::height, 10.0f / 1.5f);
    }
    cSVG::Make() = nullptr;
}

TEST(PublicOutput, CopyPutsAMetafileOnTheClipboard)
{
    OutputControl c;
    c.Line(0, 0, 20, 10);
    c.k.Instance()->Store().SetBounds(0, 20, 0, 10, 0, 0);
    // Emptied first, so the metafile found below can only come from this copy.
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(c.k.PublicCalls().CopyToClipboard(400, 0, false, 0, 0, 0, 0, 1.0f));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(QStringLiteral("image/x-wmf")));
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // With both sizes 0 there is nothing to complete from the drawing's shape, and the copy is
    // refused.
    EXPECT_FALSE(c.k.CopyToClipboard(0, 0, false, x0, y0, x1, y1));
}

// A disabled control puts nothing out: every output and export member
// answers False, writes no file and prints no page.
TEST(PublicOutput, DisabledControlPutsNothingOut)
{
    OutputPdfPrinter printer;
    OutputControl c;
    c.Line(0, 0, 20, 10);
    c.k.Instance()->Store().SetBounds(0, 20, 0, 10, 0, 0);
    // Disabled only after the drawing has content and bounds, so the refusals below come from the
    // disabled state and not from an empty drawing.
    c.k.Shell().Enabled(false);
    // A memory device context with its own bitmap is the target for PrintTohDC. The former bitmap
    // is kept in old, to be selected back at the end.
    const gdi::HDC dc = gdi::CreateCompatibleDC(0);
    const gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(dc, 50, 50);
    const gdi::HGDIOBJ old = gdi::SelectObject(dc, bitmap);
    struct Case {
        const char* member;
        const char* file; // written on success, nullptr for none
        // The calls hold references to the control and the device context, so both have to outlive
        // the loop.
        std::function<bool(const std::string&)> call;
    } cases[] = {
        {"PrintToWMF", "a.wmf",
         [&](const std::string& f) {
             float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
             return c.k.PrintToWMF(f, 40, 20, false, x0, y0, x1, y1);
         }},
        {"PrintToBMP", "a.bmp",
         [&](const std::string& f) {
             float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
             return c.k.PrintToBMP(f, 40, 20, false, x0, y0, x1, y1);
         }},
        {"PrintTohDC", nullptr,
         [&](const std::string&) {
             float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
             return c.k.PrintTohDC(dc, 40, 20, false, 0, 0, x0, y0, x1, y1, 1);
         }},
        {"CopyToClipboard", nullptr,
         [&](const std::string&) {
             float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
             return c.k.CopyToClipboard(40, 20, false, x0, y0, x1, y1);
         }},
        {"PrintToSVG", "a.svg", [&](const std::string& f) { return c.k.PrintToSVG(f, 10, 5); }},
        {"PrintToDXF", "a.dxf", [&](const std::string& f) { return c.k.PrintToDXF(f); }},
        {"PrintToPLT", "a.plt",
         [&](const std::string& f) {
             float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
             return c.k.PrintToPLT(f, x0, y0, x1, y1);
         }},
        {"PrintToPIC", "a.pic",
         [&](const std::string& f) {
             float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
             return c.k.PrintToPIC(f, x0, y0, x1, y1);
         }},
        {"PrintToPrinter", nullptr,
         [&](const std::string&) {
             return c.k.PrintToPrinter(print::PdfPrinterName.toStdString(), 9, 0, 0, 0, 0, 0, false, false);
         }},
    };
    for (const Case& k : cases) {
        const std::string file = k.file ? c.File(k.file) : std::string();
        // The count is compared around each call, because the fake may hold commands from the
        // opening and the line.
        const size_t commands = c.fake.Taken.size();
        EXPECT_FALSE(k.call(file)) << k.member;
        if (k.file) {
            EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(file))) << k.member;
        }
        // A refused member must not pass a command on to the interpreter either.
        EXPECT_EQ(c.fake.Taken.size(), commands) << k.member;
    }
    EXPECT_FALSE(QFile::exists(printer.pdf));
    // The abort asks only for a session: nothing runs, so False, and the
    // zoom events are on again.
    c.Dim().PauseZoomEvents = true;
    EXPECT_FALSE(c.k.AbortPrinting());
    EXPECT_FALSE(c.Dim().PauseZoomEvents);
    // The bitmap has to be out of the device context before it can be deleted, so the former one
    // is selected back first.
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(bitmap);
    gdi::DeleteDC(dc);
}
