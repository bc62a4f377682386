// The control's own clipboard through the real interpreter (the block of
// Copy_Kelo, the paste of Copy 33, the write-back of the walk's copy mode),
// Copy while an Array runs with the Array and Offset number dialogs,
// Save, Save_Load and Exit.
#include "InterpFiles.h"
#include "ScriptedInputBox.h"

#include "control/common/KeloFill_t.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloProp.h"
#include "control/shell/cKelo.h"
#include "platform/forms/Forms.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <functional>
#include <map>
#include <set>

namespace {

constexpr size_t ClipHeaderBytes = 47;

// The record part of a clipboard block.
std::string ClipRecords(const std::vector<uint8_t>& block)
{
    int32_t ud = 0;
    std::memcpy(&ud, block.data() + 39, 4);
    return std::string(reinterpret_cast<const char*>(block.data()) + ClipHeaderBytes, static_cast<size_t>(ud + 1));
}

std::string ClipWord(size_t n) { return {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8 & 0xFF)}; }

// The first piece of a record part: its body.
std::string ClipFirstBody(const std::string& records)
{
    const size_t n = static_cast<uint8_t>(records[2]) | static_cast<uint8_t>(records[3]) << 8;
    return records.substr(4, n);
}

// An item holding one piece.
std::string ClipItem(const std::string& body) { return ClipWord(body.size() + 4) + ClipWord(body.size()) + body; }

// The live records of a drawing in record order, each without its walk
// marks (status bytes) and its handle.
std::vector<std::string> ClipLiveBodies(cModSxd& sxd)
{
    std::vector<std::string> live;
    const std::vector<uint8_t>& page = sxd.sxdarr;
    for (size_t pos = 1; pos + 24 < static_cast<size_t>(sxd.objpoi);) {
        const size_t len = page[pos - 1] | page[pos] << 8;
        if (len < 25 || pos - 1 + len > page.size())
            break;
        const std::string rec(reinterpret_cast<const char*>(page.data()) + pos - 1, len);
        if (rec[3] == 1)
            live.push_back(rec.substr(0, 2) + rec.substr(7, 14) + rec.substr(24));
        pos += len;
    }
    return live;
}

// An extended polyline of 1300 vertices (more than a polyline record
// holds) in the drawing.
int32_t ClipLongPolyline(FilesControl& f)
{
    std::vector<float> x, y, z;
    for (int i = 0; i < 1300; ++i) {
        x.push_back(static_cast<float>(i % 7));
        y.push_back(static_cast<float>(i % 5));
        z.push_back(0);
    }
    return f.sxd.Direct_SxdXPolyLine(x, y, z, 3, 1, 0, 0, {});
}

// An item's geometry as its properties give it (six values a segment).
std::vector<float> ClipGeometry(FilesControl& f, int32_t h)
{
    cKelo::LongArr one{0, h}, types;
    cKelo::VariantArr props, data;
    std::vector<float> v;
    if (f.c.k.GetProperties(one, types, props, data) && data.size() > 1)
        for (const rt::Variant& r : data[1].arrayItems())
            v.push_back(r.toSingle());
    return v;
}

} // namespace

TEST(InterpClipboard, CopyKeloGivesTheLinesAndAPasteWritesThemMovedWithHandles)
{
    FilesControl from;
    const int32_t h1 = from.Line(2, 3, 3, 3, false);
    const int32_t h2 = from.Line(2, 4, 3, 4, false);
    cKelo::LongArr handles{0, h1, h2};
    float bx = 2, by = 3;
    const std::vector<uint8_t> block = from.c.k.Copy_Kelo(handles, bx, by);
    ASSERT_GT(block.size(), ClipHeaderBytes);
    const std::string records = ClipRecords(block);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(from.Records().size(), 2u); // the copy adds nothing to its own drawing
    EXPECT_EQ(from.c.Dim().CopyKELO, 0);

    FilesControl to;
    to.Line(0, 0, 1, 0, false);
    to.c.In().Store1().ClearUndo();
    float x = 10, y = 20;
    rt::Variant ret;
    ASSERT_TRUE(to.c.k.Paste_Kelo(x, y, block, ret));
    const std::vector<int32_t> now = to.Records();
    ASSERT_EQ(now.size(), 3u);
    cKelo::LongArr pasted{0, now[1], now[2]};
    float xMin = 0, yMin = 0, zMin = 0, xMax = 0, yMax = 0, zMax = 0;
    ASSERT_TRUE(to.c.k.GetBorder(pasted, xMin, yMin, zMin, xMax, yMax, zMax));
    // The block keeps the base's offset from the items' corner, (0, 0)
    // here: the items move by the paste point.
    EXPECT_EQ((std::vector<float>{xMin, yMin, xMax, yMax}), (std::vector<float>{12, 23, 13, 24}));
    // One undo entry creates them; the move that follows adds none.
    EXPECT_EQ(to.LastUndo().substr(0, 2), std::string("\x03\x00", 2));
    EXPECT_TRUE(to.LastUndo().empty());
}

TEST(InterpClipboard, APasteSelectsItsRecordsAsARangeWithoutHandles)
{
    FilesControl from;
    cKelo::LongArr handles{0, from.Line(0, 0, 1, 0, false), from.Line(0, 1, 1, 1, false)};
    float bx = 0, by = 0;
    const std::string records = ClipRecords(from.c.k.Copy_Kelo(handles, bx, by));

    FilesControl to;
    to.c.In().Store1().ClearUndo();
    to.c.Dim().CopyKELOClipboard = rt::Variant(QByteArray(records.data(), static_cast<qsizetype>(records.size())));
    ASSERT_EQ(to.kelo.PasteKELOClip(to.sxd), -1);
    const std::string& sel = to.sxd.SelectStr;
    ASSERT_EQ(sel.size(), 9u);
    EXPECT_EQ(sel.substr(0, 3), std::string("\x00\xff\xff", 3));
    EXPECT_NE(sel.substr(3, 3), sel.substr(6, 3));
    EXPECT_EQ(sel.substr(6, 3), to.sxd.LastRec);
    EXPECT_EQ(to.LastUndo(), std::string("\x03\x00", 2) + sel);
    EXPECT_TRUE(to.LastUndo().empty());
    // Handle 0 until a walk gives them theirs: the handle walk finds none.
    EXPECT_TRUE(to.Records().empty());

    // Empty arrays are an empty clipboard.
    to.c.Dim().CopyKELOClipboard = rt::Variant(QByteArray());
    to.sxd.SelectStr = "kept";
    EXPECT_EQ(to.kelo.PasteKELOClip(to.sxd), 0);
    EXPECT_EQ(to.sxd.SelectStr, "kept");
}

TEST(InterpClipboard, ARecordTooBigForTheBuilderIsLeftOutAndCounted)
{
    FilesControl from;
    cKelo::LongArr handles{0, from.Line(0, 0, 1, 0, false)};
    float bx = 0, by = 0;
    const std::string body = ClipFirstBody(ClipRecords(from.c.k.Copy_Kelo(handles, bx, by)));
    ASSERT_GT(body.size(), 21u);
    const std::string big = body + std::string(40000, 'x');
    const std::string records = ClipItem(body) + ClipItem(big) + ClipItem(body);

    FilesControl to;
    to.c.Dim().CopyKELOClipboard = rt::Variant(QByteArray(records.data(), static_cast<qsizetype>(records.size())));
    const float page = to.sxd.aasxdar, end = to.sxd.objpoi;
    ASSERT_EQ(to.kelo.PasteKELOClip(to.sxd), -1);
    // The pieces before and after are written whole, one record each.
    const std::string& sel = to.sxd.SelectStr;
    ASSERT_EQ(sel.size(), 9u);
    EXPECT_NE(sel.substr(3, 3), sel.substr(6, 3));
    EXPECT_EQ(to.sxd.aasxdar, page);
    EXPECT_EQ(to.sxd.objpoi - end, 2 * (body.size() + 2 + 2)); // two framed records of the small body
    EXPECT_NE(to.a.OldComH.find("Δεν χωρούν: 1"), std::string::npos) << to.a.OldComH;
}

// The keys of a clipboard's records go to the items the paste made, in
// their order: a record left out (too big, or cut off at the block's end)
// gives its key to no item, neither to the next pasted one nor to an item
// drawn later.
TEST(InterpClipboard, KeysOfRecordsThePasteLeftOutGoToNoItem)
{
    FilesControl from;
    cKelo::LongArr handles{0};
    for (int i = 0; i < 3; ++i) {
        handles.push_back(from.Line(0, static_cast<float>(i), 1, static_cast<float>(i), false));
        ASSERT_TRUE(from.c.k.SetHandleKey(handles.back(), "k" + std::to_string(i + 1)));
    }
    float bx = 0, by = 0;
    const std::string body = ClipFirstBody(ClipRecords(from.c.k.Copy_Kelo(handles, bx, by)));
    const QByteArray extra = from.c.Dim().CopyKELOClipboardExtra.toBytes();
    ASSERT_NE(extra.indexOf("\\KEYS"), -1);
    const std::string big = body + std::string(40000, 'x');
    struct Case {
        const char* what;
        std::string records;
        std::vector<std::string> keys; // of the handles given next, in order
    };
    const std::vector<Case> cases{
        {"all three", ClipItem(body) + ClipItem(body) + ClipItem(body), {"k1", "k2", "k3"}},
        {"the middle one too big", ClipItem(body) + ClipItem(big) + ClipItem(body), {"k1", "k3", ""}},
        {"cut after the first", ClipItem(body) + ClipItem(body).substr(0, 6), {"k1", "", ""}},
    };
    for (const Case& k : cases) {
        FilesControl to;
        to.c.Dim().CopyKELOClipboard = rt::Variant(QByteArray(k.records.data(), static_cast<qsizetype>(k.records.size())));
        to.c.Dim().CopyKELOClipboardExtra = rt::Variant(extra);
        cHandle& h = NeedPart(to.c.In().Parts().Handle);
        const int32_t last = h.Handle();
        ASSERT_EQ(to.kelo.PasteKELOClip(to.sxd), -1) << k.what;
        std::vector<std::string> keys;
        for (int32_t i = 1; i <= 3; ++i)
            keys.push_back(h.oKeys.GetHandleKey(last + i));
        EXPECT_EQ(keys, k.keys) << k.what;
    }
}

TEST(InterpClipboard, TheCopyModesEndingsThatWriteNothing)
{
    FilesControl f;
    f.Line(0, 0, 1, 0);
    const float end = f.sxd.objpoi;
    const std::string sel = f.sxd.SelectStr;
    // Mode 3 only closes its file: buffer and selection stay.
    f.sxd.onlyselect = 3;
    f.sxd.bufferstr = "abc";
    f.kelo.NearOnlySelectMth(f.sxd, 0);
    EXPECT_EQ(f.sxd.bufferstr, "abc");
    EXPECT_EQ(f.sxd.SelectStr, sel);
    // Mode 2 while a move runs (the sources do not stay): nothing.
    const std::string file = f.c.Dim().sWorkDir() + "gtemp.tmp";
    int16_t fn = 0, err = 0;
    LibFileIO::OpenBinary(2, file, fn, err, 0);
    ASSERT_EQ(err, 0);
    int64_t pos = 0;
    std::string item("\x03\x00xyz", 5);
    LibFileIO::WriteLenString(fn, pos, item);
    f.sxd.onlyselect = 2;
    f.sxd.thandle = fn;
    f.sxd.tposit = pos;
    f.sxd.savefile = file;
    f.sxd.StayOld = 0;
    f.kelo.NearOnlySelectMth(f.sxd, 1);
    EXPECT_EQ(f.sxd.objpoi, end);
    EXPECT_EQ(f.sxd.SelectStr, sel);
    EXPECT_EQ(f.sxd.bufferstr, "abc");
    LibFileIO::CloseFile(fn);
    f.sxd.thandle = 0;
    f.sxd.onlyselect = 0;
    f.sxd.bufferstr.clear();
    f.sxd.savefile.clear();
}

// ---- Copy (33) ---------------------------------------------------------------------------------------------

TEST(InterpClipboard, CopyWithNothingSelectedIsUnable)
{
    FilesControl f;
    MessageLinks& messages = f.c.Messages();
    f.Run({33});
    EXPECT_EQ(messages.shown, std::vector<int16_t>{20});
    EXPECT_EQ(f.sxd.lineon, 0);
}

TEST(InterpClipboard, APasteOfNoRecordsMovesNothing)
{
    FilesControl f;
    f.Line(0, 0, 1, 0);
    const std::string sel = f.sxd.SelectStr;
    const float end = f.sxd.objpoi;
    f.c.Dim().CopyKELO = 2;
    f.sxd.x1dist = 5;
    f.Run({33});
    f.c.Dim().CopyKELO = 0;
    EXPECT_EQ(f.sxd.SelectStr, sel);
    EXPECT_EQ(f.sxd.objpoi, end);
    EXPECT_EQ(f.sxd.moveon, 0);
}

TEST(InterpClipboard, AnArrayThroughItsDialogCopiesThroughCopyWithOneUndoEntry)
{
    FilesControl f;
    ScriptedInputBox& box = AttachScriptedBox(f.c.In().Store1());
    f.Line(0, 0, 1, 0);
    f.c.In().Store1().ClearUndo();
    box.Ok({"3", "2"});
    f.Run({60});
    ASSERT_EQ(f.sxd.MultiOn, 33);
    EXPECT_EQ(f.a.MultiMx, 3.f);
    EXPECT_EQ(f.a.MultiMy, 2.f);
    f.Point(0, 0);
    f.Point(2, 3); // the step: 2 along x, 3 along y
    int steps = 0;
    while (!f.a.energbuf.empty() && steps++ < 40) {
        // A Copy of the array asks for no point: it is placed in its step.
        const bool copy = static_cast<uint8_t>(f.a.energbuf[0]) == 33;
        const size_t before = f.Records().size();
        f.c.Step();
        if (copy) {
            EXPECT_EQ(f.Records().size(), before + 1);
        }
    }
    EXPECT_EQ(f.sxd.MultiOn, 0);
    // The steps placed the copies themselves: the host's repeat, asked for
    // with the points, is withdrawn, and the next command written to the
    // control copies nothing again.
    EXPECT_FALSE(f.c.In().Direct().MultiOn);
    f.c.Nav().Command(31);
    const std::vector<int32_t> now = f.Records();
    ASSERT_EQ(now.size(), 6u);
    // Every position but the first holds a copy: the drawing's extents.
    f.sxd.FindSxdMaxMinXYZ();
    EXPECT_EQ((std::vector<float>{f.sxd.dminx, f.sxd.dminy, f.sxd.dmaxx, f.sxd.dmaxy}),
              (std::vector<float>{0, 0, 5, 3}));
    // All the copies are one undo entry of a created range.
    EXPECT_EQ(f.LastUndo().substr(0, 2), std::string("\x12\x00", 2));
    EXPECT_TRUE(f.LastUndo().empty());
}

TEST(InterpClipboard, OffsetAsksItsDistanceAndCopiesToTheSideOfThePoint)
{
    FilesControl f;
    ScriptedInputBox& box = AttachScriptedBox(f.c.In().Store1());
    const int32_t h = f.Line(0, 0, 4, 0);
    box.Ok({"2"});
    f.Run({61});
    ASSERT_EQ(f.sxd.OffsetOn, 1);
    EXPECT_EQ(f.sxd.OffsetD, 2.f);
    f.Point(1, 5);
    const std::vector<int32_t> now = f.Records();
    ASSERT_EQ(now.size(), 2u);
    cKelo::LongArr copy{0, now[0] == h ? now[1] : now[0]};
    float xMin = 0, yMin = 0, zMin = 0, xMax = 0, yMax = 0, zMax = 0;
    ASSERT_TRUE(f.c.k.GetBorder(copy, xMin, yMin, zMin, xMax, yMax, zMax));
    EXPECT_NEAR(yMin, 2, 1e-4);
    EXPECT_NEAR(yMax, 2, 1e-4);
    EXPECT_EQ(f.sxd.OffsetOn, 0);
    EXPECT_EQ(f.a.energbuf, Queue({4})); // the next item to offset is picked
    // Esc in the dialog ends the command.
    f.Line(0, 1, 4, 1);
    box.Esc();
    f.Run({61});
    EXPECT_EQ(f.sxd.OffsetOn, 0);
    EXPECT_EQ(f.sxd.lineon, 0);
}

// Every copy the walk's copy mode writes to the store is an item of its
// own, with a handle of its own; taking back the copies' undo entries
// leaves the original alone. Each way of copying, from one selected line.
TEST(InterpClipboard, CopiesTakeHandlesOfTheirOwnAndTheirUndoLeavesTheOriginal)
{
    using Make = std::function<void(FilesControl&, ScriptedInputBox&)>;
    // The queue run out, a step at a time.
    const auto drain = [](FilesControl& f) {
        for (int i = 0; i < 40 && !f.a.energbuf.empty(); ++i)
            f.c.Step();
        EXPECT_TRUE(f.a.energbuf.empty());
    };
    struct Case {
        const char* what;
        Make make;
        size_t copies;
        int entries; // Undo commands the copies take back with
    };
    const std::vector<Case> cases{
        {"copy to two points",
         [](FilesControl& f, ScriptedInputBox&) {
             f.Run({33});
             f.Point(0, 0);
             f.Point(2, 1);
             f.Point(5, 1);
         },
         2, 2},
        {"array of 3 by 2",
         [&drain](FilesControl& f, ScriptedInputBox& box) {
             box.Ok({"3", "2"});
             f.Run({60});
             f.Point(0, 0);
             f.Point(2, 3);
             drain(f);
         },
         5, 1},
        {"multiple copy through the host",
         [](FilesControl& f, ScriptedInputBox& box) {
             box.Ok({"3", "2"});
             f.Run({60});
             f.Point(0, 0);
             f.Point(2, 3);
             // The host repeats the copy for each position at the end of
             // the step that took the points, before its queue runs.
             f.a.energbuf.clear();
             f.c.Nav().Action();
         },
         5, 1}, // one group: the queued Undos take back the rest
        {"offset",
         [](FilesControl& f, ScriptedInputBox& box) {
             box.Ok({"2"});
             f.Run({61});
             f.Point(1, 5);
         },
         1, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        FilesControl f;
        ScriptedInputBox& box = AttachScriptedBox(f.c.In().Store1());
        const int32_t h = f.Line(0, 0, 1, 0);
        f.c.In().Store1().ClearUndo();
        NeedPart(f.c.In().Parts().Handle).EraseNewHandles();
        k.make(f, box);
        const std::vector<int32_t> now = f.Records();
        ASSERT_EQ(now.size(), 1 + k.copies);
        EXPECT_EQ(now[0], h);
        EXPECT_EQ(std::set<int32_t>(now.begin(), now.end()).size(), now.size()) << "a handle given twice";
        EXPECT_EQ(std::count(now.begin(), now.end(), 0), 0);
        // The undo entries of the copies take them all back, entry by entry.
        f.c.Steps().runSelection = true;
        f.c.Steps().runRedrawWalk = true;
        f.Run({1});
        for (int i = 0; i < k.entries; ++i) {
            EXPECT_GT(f.Records().size(), 1u) << "undone after " << i;
            f.sxd.EraseSelStr(); // each undo's walk used the addresses it was given
            f.Run({24});
            drain(f);
        }
        EXPECT_EQ(f.Records(), std::vector<int32_t>{h});
    }
}

// ---- Save, Save_Load, Exit ----------------------------------------------------------------------------------

TEST(InterpClipboard, SaveWritesTheDrawingAndSaveLoadQueuesAutoLimits)
{
    FilesControl f;
    f.Line(0, 0, 1, 0, false);
    f.Run({34});
    EXPECT_EQ(f.a.okSv, 1);
    EXPECT_TRUE(LibFileIO::FileExists(f.c.drawing + ".KLO"));
    f.Line(0, 1, 1, 1, false);
    f.Run({70});
    EXPECT_EQ(f.a.okSv, 1);
    EXPECT_EQ(f.Records().size(), 2u); // reloaded from the file just written
    EXPECT_EQ(f.a.energbuf, Queue({50}));
}

// A Save_Load whose save fails reloads nothing: the drawing in memory,
// with the changes the file does not hold, stays, and the user is told.
TEST(InterpClipboard, SaveLoadWhoseSaveFailsKeepsTheDrawing)
{
    FilesControl f;
    f.Line(0, 0, 1, 0, false);
    f.Run({34});
    ASSERT_EQ(f.a.okSv, 1);
    f.Line(0, 1, 1, 1, false);
    const auto before = LiveRecords(f.sxd);
    // A folder holds the drawing file's name: the save cannot replace it.
    const std::string file = f.c.drawing + ".KLO";
    LibFileIO::KillFile(file);
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(file)));
    f.c.Dim().IsChanged = true;
    const std::string name = f.a.nowfile;
    forms::Script::Begin();
    f.Run({70});
    const auto log = forms::Script::Log();
    forms::Script::End();
    EXPECT_EQ(f.a.okSv, 0);
    EXPECT_EQ(LiveRecords(f.sxd), before);
    EXPECT_TRUE(f.c.Dim().IsChanged);
    EXPECT_EQ(f.a.nowfile, name);
    EXPECT_TRUE(f.a.energbuf.empty()) << "no reload, no AutoLimits";
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].text.startsWith(QString::fromStdString(name))) << log[0].text.toStdString();
    EXPECT_TRUE(QFileInfo(QString::fromStdString(file)).isDir());
}

TEST(InterpClipboard, ExitEmptiesTheDrawingNameAndTheWindow)
{
    struct Case {
        bool saveOnExit;
        int answer; // to the question, when it is asked
        bool saved;
        bool blocked = false; // a folder holds the drawing file's name
    };
    for (const Case& k : {Case{true, 0, true}, Case{false, forms::vbYes, true}, Case{false, forms::vbNo, false},
                          Case{false, forms::vbYes, false, true}, Case{true, 0, false, true}}) {
        SCOPED_TRACE(k.answer);
        SCOPED_TRACE(k.blocked);
        FilesControl f;
        f.Line(0, 0, 1, 0, false);
        const std::string file = f.c.drawing + ".KLO";
        LibFileIO::KillFile(file);
        if (k.blocked) {
            ASSERT_TRUE(QDir().mkdir(QString::fromStdString(file)));
        }
        f.c.Dim().IsChanged = true;
        f.c.Prop().SaveOnExit(k.saveOnExit ? -1 : 0);
        forms::Script::Begin();
        if (k.answer)
            forms::Script::Answer(k.answer);
        f.a.Lay = "WALLS"; // the layer names of an import left behind
        f.a.energbuf = Queue({35});
        const std::string name = f.a.nowfile;
        const int16_t mode = f.c.Step();
        const size_t shown = forms::Script::Log().size();
        const size_t asked = k.saveOnExit ? 0u : 1u;
        const QString question = asked ? forms::Script::Log()[0].text : QString();
        const QString told = shown > asked ? forms::Script::Log()[asked].text : QString();
        forms::Script::End();
        EXPECT_EQ(mode, -1);
        // A save that failed is told, not passed over: the session ends
        // all the same, with the file as it was.
        EXPECT_EQ(shown, asked + (k.blocked ? 1u : 0u));
        if (k.blocked) {
            EXPECT_TRUE(told.startsWith(QString::fromStdString(name))) << told.toStdString();
            EXPECT_TRUE(QFileInfo(QString::fromStdString(file)).isDir());
        }
        if (asked) { // one question mark
            EXPECT_EQ(question.toStdString(), "Να αποθηκευτούν οι αλλαγές στο " + name + ";");
        }
        EXPECT_EQ(QFileInfo(QString::fromStdString(file)).isFile(), k.saved);
        EXPECT_TRUE(f.a.nowfile.empty());
        EXPECT_TRUE(f.a.Lay.empty());
        EXPECT_TRUE(f.c.Dim().sKeloFile.empty());
        EXPECT_EQ((std::vector<float>{f.sxd.zx1, f.sxd.zy1, f.sxd.zx2, f.sxd.zy2}), (std::vector<float>(4, 0)));
        EXPECT_EQ(f.sxd.ZoomStackIdx, 1);
    }
}

// A copy through the control's clipboard brings every item of a mixed
// selection back byte for byte, a polyline of 400 segments with all of
// them. A polyline too long for the copy (up to 1,200 vertices make one
// record) is left out whole; it never comes back shortened.
TEST(InterpClipboard, AMixedSelectionPastesBackByteForByte)
{
    for (int segments : {399, 400, 401, 1000}) {
        FilesControl from;
        cKeloNav& nav = from.c.Nav();
        cKeloNav::Floats x, y, z;
        for (int i = 0; i <= segments; ++i) {
            x.Add(static_cast<float>(i % 50));
            y.Add(static_cast<float>(i / 50 + i % 2));
            z.Add(0);
        }
        LibMath::Matrix m(3, 3);
        LibMath::MatIdentity(m);
        cKelo::Floats sx{0, 4, 4, 0}, sy{0, 0, 4, 4}, sz{0, 0, 0, 0};
        KeloFill_t fill;
        fill.iType = Solid_f;
        fill.iInForeColor = 3;
        cKelo::Pen pen;
        cKelo::LongArr handles{0,
                               nav.Add_Line(0, 0, 0, 4, 2, 0, 3, 1, 2, 5, {}),
                               nav.Add_PolyLine(x, y, z, 4, 1, 1, 6, {}),
                               nav.Add_Circle(20, 20, 0, 5, 5, 1, 1, 7, {}),
                               nav.Add_Arc(30, 20, 0, 20, 30, 0, 20, 20, 0, 6, 1, 1, 7, {}),
                               nav.Add_Text("Hello", 5, 5, 0, 1, 1, 0, m, 0, 2, 1, 0, 8, {}),
                               nav.Add_Point(7, 7, 0, 9, 1, 3, 9, {}),
                               from.c.k.Add_Shape(sx, sy, sz, rt::Variant(), fill, pen)};
        for (size_t i = 1; i < handles.size(); ++i)
            ASSERT_GT(handles[i], 0) << segments << " item " << i;
        std::vector<std::string> before = ClipLiveBodies(from.sxd);
        ASSERT_EQ(before.size(), 7u);
        if (segments > 400)
            before.erase(before.begin() + 1);
        float bx = 0, by = 0;
        const std::vector<uint8_t> block = from.c.k.Copy_Kelo(handles, bx, by);

        FilesControl to;
        float px = 0, py = 0;
        rt::Variant ret;
        ASSERT_TRUE(to.c.k.Paste_Kelo(px, py, block, ret)) << segments;
        EXPECT_EQ(ClipLiveBodies(to.sxd), before) << segments;
    }
}

TEST(InterpClipboard, KeysAndVertexArraysTravelWithTheBlockInTheOrderOfTheCopy)
{
    FilesControl from;
    from.Line(0, 0, 1, 0, false); // not copied: its key stays home
    const int32_t h1 = from.Line(2, 3, 3, 3, false);
    const int32_t h2 = ClipLongPolyline(from);
    ASSERT_GT(h2, h1);
    ASSERT_TRUE(from.c.k.SetHandleKey(1, "home"));
    ASSERT_TRUE(from.c.k.SetHandleKey(h1, "πίνακας"));
    ASSERT_TRUE(from.c.k.SetHandleKey(h2, "γραμμή"));
    // The caller's order is not the copy's: the rows follow the records.
    cKelo::LongArr handles{0, h2, h1};
    const std::vector<float> source = ClipGeometry(from, h2);
    ASSERT_GT(source.size(), 6u * 1000);
    float bx = 0, by = 0;
    const std::vector<uint8_t> block = from.c.k.Copy_Kelo(handles, bx, by);
    ASSERT_GT(block.size(), ClipHeaderBytes);

    FilesControl to;
    to.Line(5, 5, 6, 6, false);
    for (int round = 0; round < 2; ++round) {
        const std::vector<int32_t> before = to.Records();
        float px = 0, py = 0;
        rt::Variant ret;
        ASSERT_TRUE(to.c.k.Paste_Kelo(px, py, block, ret));
        const std::vector<int32_t> now = to.Records();
        ASSERT_EQ(now.size(), before.size() + 2);
        const int32_t line = now[now.size() - 2], poly = now.back();
        EXPECT_EQ(to.c.k.GetHandleKey(line), "πίνακας");
        EXPECT_EQ(to.c.k.GetHandleKey(poly), "γραμμή");
        EXPECT_EQ(ClipGeometry(to, poly), source); // every vertex came along
    }
    EXPECT_EQ(to.c.k.GetHandleKey(1), "");
}

// Every paste of a block holding an extended polyline gives it a vertex
// array of its own: a second paste of the block, into the drawing it came
// from or into one that holds the first paste, neither moves the polylines
// already there nor starts from their place, and its undo leaves them.
TEST(InterpClipboard, EachPasteOfAnExtendedPolylineTakesAVertexArrayOfItsOwn)
{
    // The polyline's segments moved along x.
    const auto moved = [](std::vector<float> v, float dx) {
        for (size_t i = 0; i + 5 < v.size(); i += 6)
            v[i] += dx, v[i + 3] += dx;
        return v;
    };
    for (const bool sameDrawing : {true, false}) {
        SCOPED_TRACE(sameDrawing ? "into its own drawing" : "into another drawing");
        FilesControl from;
        const int32_t source = ClipLongPolyline(from);
        ASSERT_GT(source, 0);
        const std::vector<float> home = ClipGeometry(from, source);
        ASSERT_GT(home.size(), 6u * 1000);
        cKelo::LongArr handles{0, source};
        float bx = 0, by = 0;
        const std::vector<uint8_t> block = from.c.k.Copy_Kelo(handles, bx, by);
        FilesControl other;
        FilesControl& to = sameDrawing ? from : other;
        std::vector<std::pair<int32_t, float>> pasted; // handle, paste point
        for (const float at : {10.f, 20.f}) {
            float px = at, py = 0;
            rt::Variant ret;
            ASSERT_TRUE(to.c.k.Paste_Kelo(px, py, block, ret));
            pasted.emplace_back(to.Records().back(), at);
            for (const auto& [h, dx] : pasted)
                EXPECT_EQ(ClipGeometry(to, h), moved(home, dx)) << "after the paste at " << at << ", handle " << h;
            if (sameDrawing) {
                EXPECT_EQ(ClipGeometry(to, source), home);
            }
        }
        to.c.Steps().runSelection = true;
        to.c.Steps().runRedrawWalk = true;
        to.c.Nav().Command(24);
        for (int i = 0; i < 20 && (!to.a.energbuf.empty() || to.c.Nav().Command() != 0); ++i)
            to.c.Nav().Action();
        EXPECT_EQ(to.Records().back(), pasted[0].first);
        EXPECT_EQ(ClipGeometry(to, pasted[0].first), moved(home, 10));
    }
}

// A copy whose sections cannot be written (a line style too long for the
// drawing file) carries no sections: the keys of the copy before it do not
// ride along to the new copy's items.
TEST(InterpClipboard, ACopyWhoseSectionsFailCarriesNoneOfTheCopyBefore)
{
    FilesControl from;
    const int32_t keyed = from.Line(0, 0, 1, 0, false);
    const int32_t plain = from.Line(2, 3, 3, 3, false);
    ASSERT_TRUE(from.c.k.SetHandleKey(keyed, "παλιό"));
    float bx = 0, by = 0;
    cKelo::LongArr first{0, keyed};
    ASSERT_GT(from.c.k.Copy_Kelo(first, bx, by).size(), ClipHeaderBytes);
    ASSERT_FALSE(from.c.Dim().CopyKELOClipboardExtra.toBytes().isEmpty());

    ASSERT_TRUE(from.c.k.SetLineStyle(1, "LONG," + std::string(40000, '1')));
    cKelo::LongArr second{0, plain};
    const std::vector<uint8_t> block = from.c.k.Copy_Kelo(second, bx, by);
    ASSERT_GT(block.size(), ClipHeaderBytes);
    EXPECT_TRUE(from.c.Dim().CopyKELOClipboardExtra.toBytes().isEmpty());

    FilesControl to;
    float px = 0, py = 0;
    rt::Variant ret;
    ASSERT_TRUE(to.c.k.Paste_Kelo(px, py, block, ret));
    const std::vector<int32_t> now = to.Records();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(to.c.k.GetHandleKey(now[0]), "");
}
