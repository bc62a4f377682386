// Saving the drawing and its snapshots, the hidden Save As, the user-symbol
// list: the snapshot table and the file-name rules without a window, the
// window's calls on the recording object.
#include "platform/forms/ColourBox.h"
#include "editor/Snapshots.h"
#include "editor/WindowBusy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MenuItem.h"
#include "tests/editor/RuzaduFixture.h"

#include "control/common/LibMetafile.h"
#include "platform/gdi/Gdi.h"
#include "quotation/officialforms/SketchSheets.h"
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>

namespace ruzadutest {
namespace {

namespace SN = ruzadu::Snapshots;
using ruzadu::State;

TEST(RuzaduSnapshots, TheLayersShownInEachSnapshot)
{
    SN::LayerStates user{};
    user[1] = 1;
    user[150] = 2;
    user[203] = 1;
    user[252] = 1;
    EXPECT_EQ(SN::Suffixes(true), std::vector<int>{1});
    EXPECT_EQ(SN::Suffixes(false), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(SN::StatesFor(user, true, 1), user);
    for (int suffix = 2; suffix <= 9; ++suffix) {
        SCOPED_TRACE(suffix);
        const SN::LayerStates s = SN::StatesFor(user, false, suffix);
        const int own = suffix == 2 ? 0 : 197 + suffix;
        for (int layer = 0; layer < 256; ++layer) {
            if (layer >= 1 && layer <= 199)
                EXPECT_EQ(s[size_t(layer)], user[size_t(layer)]) << layer;
            else
                EXPECT_EQ(s[size_t(layer)], layer == own ? 0 : 1) << layer;
        }
    }
    EXPECT_EQ(SN::DrawingStates(user), SN::StatesFor(user, false, 2));
    EXPECT_EQ(SN::FileName(QStringLiteral("J1"), 4), QStringLiteral("J1_4.wmf"));
}

TEST(RuzaduSnapshots, MetafileSizes)
{
    const std::pair<float, int32_t> cases[] = {{120.5f, 6840}, {80.4f, 4560}, {0.5f, 0}, {1.5f, 114}, {0, 0}};
    for (const auto& [difference, size] : cases) EXPECT_EQ(SN::MetafileSize(difference), size) << difference;
}

// A metafile's frame is 16-bit: a drawing wider or taller than 574 units
// would need more than 57 units a drawing unit give, so both sides shrink
// by one factor until the longer is 32766 (its edge, one further, 32767).
TEST(RuzaduSnapshots, AFrameTooLargeForTheMetafileKeepsItsProportions)
{
    struct Case {
        float width, height;
        int32_t w, h;
    } const cases[] = {
        {120.5f, 80.4f, 6840, 4560},   // within the frame: 57 a unit
        {574.0f, 20.0f, 32718, 1140},  // the widest that still fits
        {1200.0f, 20.0f, 32766, 546},  // 68400 x 1140 shrunk by 32766 / 68400
        {20.0f, 1200.0f, 546, 32766},
        {12000.0f, 9000.0f, 32766, 24574},
        {1200.0f, 0.4f, 32766, 0},     // a flat side stays flat
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto [w, h] = SN::MetafileFrame(c.width, c.height);
        EXPECT_EQ(w, c.w) << c.width << " x " << c.height;
        EXPECT_EQ(h, c.h) << c.width << " x " << c.height;
    }
}

TEST(RuzaduSnapshots, SymbolFileNames)
{
    struct Case {
        const char* file;
        SN::SymbolFile kind;
        const char* name;
        int32_t stamp;
    };
    const Case cases[] = {
        {"12345678_Lamp.BLK", SN::SymbolFile::Symbol, "Lamp", 12345678},
        {"23456789_sink.blk", SN::SymbolFile::Symbol, "sink", 23456789},
        {"lamp.blk", SN::SymbolFile::NotASymbol, "", 0},
        {"00012345_lamp.blk", SN::SymbolFile::Symbol, "lamp", 12345},
        {"12345678_a.b.blk", SN::SymbolFile::Symbol, "a", 12345678},
        {"12345678_lamp.blk.bak", SN::SymbolFile::Symbol, "lamp", 12345678},
        {"x2345678_lamp.blk", SN::SymbolFile::BadStamp, "", 0},
        {"03090507_Πρίζα.blk", SN::SymbolFile::Symbol, "Πρίζα", 3090507},
        {"12345678_lamp.txt", SN::SymbolFile::NotASymbol, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QString name;
        int32_t stamp = 0;
        ASSERT_EQ(SN::ParseSymbolFile(QString::fromUtf8(c.file), name, stamp), c.kind);
        if (c.kind != SN::SymbolFile::Symbol) continue;
        EXPECT_EQ(name, QString::fromUtf8(c.name));
        EXPECT_EQ(stamp, c.stamp);
    }
    EXPECT_EQ(SN::SymbolFileName(12345, QStringLiteral("lamp")), QStringLiteral("00012345_lamp.blk"));
    EXPECT_EQ(SN::SymbolFileName(3090507, QString::fromUtf8("Πρίζα")), QString::fromUtf8("03090507_Πρίζα.blk"));
}

class RuzaduSaveTest : public RuzaduTest {
protected:
    QByteArray Read(const QString& name) const
    {
        QFile f(EditorFile(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The editor's window closed as the program ends, its single-instance
    // mark let go, and the real window started again on the same job.
    void Close()
    {
        window.reset();
        State().Reset();
        win32::ReleaseInstance(QStringLiteral("ruzadu"));
    }
    ruzadu::SX_kentrikh& Reopen()
    {
        Close();
        return StartReal();
    }
    // The layer states of each SetLayers call from the n-th on.
    std::vector<std::vector<int16_t>> StatesFrom(size_t n) const
    {
        return std::vector<std::vector<int16_t>>(rec.layerStates.begin() + long(n), rec.layerStates.end());
    }
};

TEST_F(RuzaduSaveTest, TheInstallationDrawingWritesOnlyItsOwnSnapshot)
{
    HandOver("1");
    JobDatabase();
    for (int n = 2; n <= 9; ++n) WriteFile(EditorFile(QStringLiteral("J1_%1.wmf").arg(n)), "old");
    auto& w = StartRecorded();
    rec.Clear();
    w.Menu_Save->trigger();
    EXPECT_TRUE(rec.Called("SaveAs " + EditorFile(QStringLiteral("J1_1.klo")).toStdString()));
    EXPECT_EQ(State().ParamText, EditorFile(QStringLiteral("J1_1.klo")));
    // Saved with the editor's folder as the control's drawings folder.
    const long save = rec.IndexOf("SaveAs " + EditorFile(QStringLiteral("J1_1.klo")).toStdString());
    EXPECT_EQ(rec.IndexOf("DirsSet  " + Editor().toStdString() + "  "), save - 1);
    EXPECT_EQ(rec.IndexOf("DirsSet  " + EditorFile(QStringLiteral("block")).toStdString() + "  "), save + 1);
    EXPECT_TRUE(rec.Called("PrintToWMF " + EditorFile(QStringLiteral("1.wmf")).toStdString()
                           + " 6840 4560 False 0 0 120,5 80,4 1"));
    EXPECT_EQ(Read(QStringLiteral("J1_1.wmf")), QByteArray("wmf 1"));
    EXPECT_EQ(Read(QStringLiteral("1.wmf")), QByteArray("wmf 1"));
    for (int n = 2; n <= 9; ++n) EXPECT_EQ(Read(QStringLiteral("J1_%1.wmf").arg(n)), QByteArray("old"));
    // Back to the screen's pixel width with real widths off; the selection ended.
    EXPECT_GT(rec.IndexOf("SetKeloProperty 130 False"), rec.IndexOf("Command 1"));
    EXPECT_TRUE(rec.Called("SetKeloProperty 111 0,05"));
    EXPECT_TRUE(rec.layerStates.empty());
    EXPECT_TRUE(w.DrawingSaved);
}

TEST_F(RuzaduSaveTest, TheFloorPlanWritesEachLayersSnapshotAndPutsTheStatesBack)
{
    HandOver("2");
    JobDatabase();
    WriteFile(EditorFile(QStringLiteral("J1_5.wmf")), "old");
    WriteFile(EditorFile(QStringLiteral("j1_6.WMF")), "old");
    auto& w = StartRecorded();
    // The user hid apartment 203 and locked layer 150.
    State().LayerStatus[203] = 1;
    State().LayerStatus[150] = 2;
    const SN::LayerStates user = State().LayerStatus;
    rec.Clear();
    // Snapshot 5 (layer 202) is not written; snapshot 7 fails inside the control.
    rec.printAnswer = [](int n) {
        if (n == 6) throw rt::Error(5);
        return n != 4;
    };
    w.SaveDrawingAndSnapshots();
    EXPECT_TRUE(rec.Called("SaveAs " + EditorFile(QStringLiteral("J1_2.klo")).toStdString()));
    // The drawing written under layer 0's states; each snapshot under its own.
    ASSERT_EQ(rec.layerStates.size(), 10u);
    const auto expect = [&](int suffix) {
        const SN::LayerStates s = SN::StatesFor(user, false, suffix);
        return std::vector<int16_t>(s.begin(), s.end());
    };
    EXPECT_EQ(rec.layerStates[0], expect(2));
    for (int suffix = 2; suffix <= 9; ++suffix) EXPECT_EQ(rec.layerStates[size_t(suffix - 1)], expect(suffix)) << suffix;
    EXPECT_EQ(rec.layerStates[9], std::vector<int16_t>(user.begin(), user.end()));
    EXPECT_LT(rec.IndexOf("SaveAs " + EditorFile(QStringLiteral("J1_2.klo")).toStdString()), rec.IndexOf("PrintToWMF "
              + EditorFile(QStringLiteral("1.wmf")).toStdString() + " 6840 4560 False 0 0 120,5 80,4 1"));
    EXPECT_EQ(State().LayerStatus, user);
    // Written when the control wrote the metafile; the old file gone otherwise.
    for (int suffix = 2; suffix <= 9; ++suffix) {
        SCOPED_TRACE(suffix);
        const QString file = win32::FindNoCase(Editor(), QStringLiteral("J1_%1.wmf").arg(suffix));
        const bool written = suffix != 5 && suffix != 7;
        EXPECT_EQ(QFile::exists(file), written);
        if (written) {
            EXPECT_EQ(Read(QFileInfo(file).fileName()), "wmf " + QByteArray::number(suffix - 1));
        }
    }
    // The existing file is replaced under its own name, never a second one.
    EXPECT_TRUE(QFile::exists(EditorFile(QStringLiteral("j1_6.WMF"))));
    EXPECT_FALSE(QFile::exists(EditorFile(QStringLiteral("J1_6.wmf"))));
    EXPECT_TRUE(rec.Called("SetKeloProperty 130 False"));
}

TEST_F(RuzaduSaveTest, AFailedSaveIsToldAndKeepsTheWindowAtShutdown)
{
    HandOver("1");
    JobDatabase();
    auto& w = StartRecorded();
    rec.saveAnswer = false;
    forms::Script::ClearLog();
    forms::Script::Answer(forms::vbYes);
    w.menu_exit[10]->trigger();
    const auto balloons = Prompts(forms::Prompt::Balloon);
    ASSERT_EQ(balloons.size(), 2u);
    EXPECT_EQ(balloons[1].text, QString::fromUtf8("Το σχέδιο δεν φυλάχτηκε"));
    // The snapshot shows the screen all the same.
    EXPECT_EQ(Read(QStringLiteral("J1_1.wmf")), QByteArray("wmf 1"));
    EXPECT_FALSE(w.Ended());
    EXPECT_EQ(programEnds, 0);
    EXPECT_FALSE(rec.Called("EndKelo"));
    forms::Script::Answer(forms::vbNo);
    w.menu_exit[10]->trigger();
    EXPECT_TRUE(w.Ended());
    EXPECT_EQ(programEnds, 1);
    EXPECT_TRUE(rec.Called("EndKelo"));
}

TEST_F(RuzaduSaveTest, SaveAsWritesOnlyTheChosenFile)
{
    HandOver("1");
    JobDatabase();
    auto& w = StartRecorded();
    const QString before = State().ParamText;
    rec.Clear();
    forms::Script::Type(QString());
    w.Menu_Save_As->trigger();
    EXPECT_TRUE(rec.Starting("SaveAs").empty());
    const QString other = EditorFile(QStringLiteral("other.KLO"));
    forms::Script::Type(other);
    EXPECT_EQ(w.SaveDrawingAs(), other);
    EXPECT_EQ(rec.Starting("SaveAs"), std::vector<std::string>{"SaveAs " + other.toStdString()});
    EXPECT_TRUE(rec.Starting("PrintToWMF").empty());
    EXPECT_EQ(State().ParamText, before);
}

TEST_F(RuzaduSaveTest, TheSymbolListFromTheBlockFolder)
{
    HandOver("1");
    JobDatabase();
    auto& w = StartRecorded();
    struct Case {
        std::vector<const char*> files;
        std::vector<std::pair<const char*, long>> entries;
        bool balloon;
    };
    const Case cases[] = {
        {{}, {}, false},
        {{"23456789_sink.blk", "12345678_Lamp.BLK", "lamp.blk", "00012345_lamp.blk", "12345678_a.b.blk"},
         {{"lamp", 12345}, {"a", 12345678}, {"Lamp", 12345678}, {"sink", 23456789}}, false},
        {{"x2345678_lamp.blk", "12345678_Lamp.blk", "03090507_Πρίζα.blk"},
         {{"Πρίζα", 3090507}, {"Lamp", 12345678}}, true},
    };
    const QString folder = EditorFile(QStringLiteral("block"));
    for (const Case& c : cases) {
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const char* f : c.files) WriteFile(folder + u'/' + QString::fromUtf8(f), "block");
        forms::Script::ClearLog();
        w.FillSymbolList();
        std::vector<std::pair<QString, long>> listed;
        for (int i = 0; i < w.List1->ListCount(); ++i) listed.emplace_back(w.List1->List(i), w.List1->ItemData(i));
        std::vector<std::pair<QString, long>> expected;
        for (const auto& [name, stamp] : c.entries) expected.emplace_back(QString::fromUtf8(name), stamp);
        EXPECT_EQ(listed, expected);
        EXPECT_EQ(Prompts(forms::Prompt::Balloon).size(), c.balloon ? 1u : 0u);
    }
    // A folder that cannot be opened lists nothing and says so.
    QDir(folder).removeRecursively();
    forms::Script::ClearLog();
    w.FillSymbolList();
    EXPECT_EQ(w.List1->ListCount(), 0);
    ASSERT_EQ(Prompts(forms::Prompt::Balloon).size(), 1u);
    EXPECT_EQ(Prompts(forms::Prompt::Balloon)[0].text, QString::fromUtf8("Πρόβλημα με τα αρχεία συμβόλων. Καλέστε βοήθεια"));
}

} // namespace
} // namespace ruzadutest

namespace ruzadutest {
namespace {

class RuzaduRealSaveTest : public RuzaduSaveTest {};

TEST_F(RuzaduRealSaveTest, SnapshotsOfTheRealControl)
{
    HandOver("1");
    JobDatabase();
    WriteFile(EditorFile(QStringLiteral("J1_1.wmf")), "old");
    auto& w = StartReal();
    // An empty drawing: no selection box, no metafile, the old snapshot gone.
    w.SaveDrawingAndSnapshots();
    EXPECT_FALSE(QFile::exists(EditorFile(QStringLiteral("J1_1.wmf"))));
    EXPECT_FALSE(ruzadu::WindowBusy::IsBusy());

    // Two lines: a placeable metafile.
    std::vector<rt::Variant> args;
    rt::Variant r;
    for (const auto& line : {std::vector<float>{0, 0, 30, 0}, std::vector<float>{30, 0, 30, 20}}) {
        args = {line[0], line[1], 0.0f, line[2], line[3], 0.0f};
        ASSERT_TRUE(w.cKelo1->Dispatch().InvokeByName("Add_Line", com::MemberKind::Method, args, r).Ok());
    }
    w.SaveDrawingAndSnapshots();
    const QByteArray wmf = Read(QStringLiteral("J1_1.wmf"));
    ASSERT_GE(wmf.size(), 22);
    EXPECT_EQ(wmf.left(4), QByteArray("\xD7\xCD\xC6\x9A", 4));
    EXPECT_EQ(wmf, Read(QStringLiteral("1.wmf")));
    // Its frame: the metafile's size, 57 units per drawing unit of the box.
    const auto word = [&wmf](int at) { return int(uint8_t(wmf[at])) | int(uint8_t(wmf[at + 1])) << 8; };
    EXPECT_EQ(word(10) - word(6), 57 * 30 + 1);
    EXPECT_EQ(word(12) - word(8), 57 * 20 + 1);
    // Back to the screen's pixel width, real widths off.
    EXPECT_FLOAT_EQ(w.cKelo1->GetKeloProperty(PixelWidth_MM_p).toSingle(), State().ScreenPixelWidth);
    EXPECT_FALSE(w.cKelo1->GetKeloProperty(ShowRealPixelWidth_p).toBool());
}

// A small picture over half of the drawing: its snapshot records the
// picture's own pixels once, not a bitmap of the many pixels its box spans
// in the metafile, and played back the picture covers that half.
TEST_F(RuzaduRealSaveTest, ASmallPictureInASnapshotKeepsItsOwnPixels)
{
    HandOver("1");
    JobDatabase();
    auto& w = StartReal();
    std::vector<rt::Variant> args;
    rt::Variant r;
    for (const auto& line : {std::vector<float>{0, 0, 40, 0}, std::vector<float>{40, 0, 40, 20}}) {
        args = {line[0], line[1], 0.0f, line[2], line[3], 0.0f};
        ASSERT_TRUE(w.cKelo1->Dispatch().InvokeByName("Add_Line", com::MemberKind::Method, args, r).Ok());
    }
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(QColor(30, 90, 200));
    const QString bmp = EditorFile(QStringLiteral("small.bmp"));
    ASSERT_TRUE(picture.save(bmp, "BMP"));
    const std::vector<rt::Variant> files{rt::Variant(QString()), rt::Variant(bmp)};
    args = {rt::Variant::Array(8, files), 20.0f, 0.0f, 40.0f, 20.0f, int32_t(0), rt::Variant(), int16_t(-1)};
    ASSERT_TRUE(w.cKelo1->Dispatch().InvokeByName("Add_Picture", com::MemberKind::Method, args, r).Ok());
    ASSERT_NE(r.toLong(), 0);
    w.SaveDrawingAndSnapshots();
    const QByteArray wmf = Read(QStringLiteral("J1_1.wmf"));
    ASSERT_GE(wmf.size(), 22 + 18);
    const auto word = [&wmf](qsizetype at) { return int(uint8_t(wmf[at])) | int(uint8_t(wmf[at + 1])) << 8; };
    int bitmaps = 0;
    for (qsizetype at = 22 + 18; at + 6 <= wmf.size();) {
        const qsizetype size = 2 * (word(at) | qsizetype(word(at + 2)) << 16);
        if (size < 6 || word(at + 4) == 0)
            break;
        if (word(at + 4) == 0x0F43 && at + 28 <= wmf.size()) { // a stretched bitmap: its source size
            ++bitmaps;
            EXPECT_LE(word(at + 14), 12);
            EXPECT_LE(word(at + 12), 8);
        }
        at += size;
    }
    EXPECT_EQ(bitmaps, 1);
    EXPECT_LT(wmf.size(), 4000);

    const QString shown = EditorFile(QStringLiteral("shown.bmp"));
    ASSERT_TRUE(LibMetafile::PlaceableWMFToBmpFile(EditorFile(QStringLiteral("J1_1.wmf")).toStdString(),
                                                   shown.toStdString(), 200, 100));
    const QImage back(shown);
    ASSERT_EQ(back.size(), QSize(200, 100));
    int left = 0, right = 0;
    for (int y = 5; y < 95; ++y)
        for (int x = 5; x < 95; ++x) {
            left += back.pixel(x, y) != 0xFFFFFFFF;
            right += back.pixel(x + 100, y) == QColor(30, 90, 200).rgb();
        }
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 90 * 90);
}

TEST_F(RuzaduRealSaveTest, ItemsDrawnAfterReopeningTheJobsDrawingHaveHandlesOfTheirOwn)
{
    HandOver("1");
    JobDatabase();
    auto& w = StartReal();
    ruzadu::KeloCalls::ItemPen pen;
    for (float x : {10.0f, 20.0f, 30.0f}) ASSERT_GT(ruzadu::KeloCalls::Add_Line(*w.Kelo, x, 0, 0, x, 20, 0, pen), 0);
    w.SaveDrawingAndSnapshots();
    auto& again = Reopen();
    const std::vector<int32_t> old = AllHandles();
    ASSERT_EQ(old.size(), 3u);
    const int32_t added = ruzadu::KeloCalls::Add_Line(*again.Kelo, 0, 5, 0, 40, 5, 0, pen);
    ASSERT_GT(added, 0);
    EXPECT_EQ(std::count(old.begin(), old.end(), added), 0);
    // Taking the new line away leaves the drawing as it was opened.
    std::vector<int32_t> gone{0, added};
    ASSERT_TRUE(ruzadu::KeloCalls::DeleteItems(*again.Kelo, gone));
    EXPECT_EQ(AllHandles(), old);
}

// A drawing too large for 57 metafile units a drawing unit (a plan brought
// in from a DXF file in millimetres) still gets its snapshot, shrunk to the
// metafile's 16-bit frame with its proportions, which the sheet print and
// Tavlora read like any other.
TEST_F(RuzaduRealSaveTest, ADrawingTooLargeForTheMetafileStillGetsItsSnapshot)
{
    HandOver("1");
    JobDatabase();
    auto& w = StartReal();
    ruzadu::KeloCalls::ItemPen pen;
    ASSERT_GT(ruzadu::KeloCalls::Add_Line(*w.Kelo, 0, 0, 0, 1200, 0, 0, pen), 0);
    ASSERT_GT(ruzadu::KeloCalls::Add_Line(*w.Kelo, 1200, 0, 0, 1200, 20, 0, pen), 0);
    w.SaveDrawingAndSnapshots();
    const QByteArray wmf = Read(QStringLiteral("J1_1.wmf"));
    ASSERT_GE(wmf.size(), 22);
    const auto word = [&wmf](int at) { return int(int16_t(uint8_t(wmf[at]) | uint8_t(wmf[at + 1]) << 8)); };
    EXPECT_EQ(word(10) - word(6), 32766 + 1);
    EXPECT_EQ(word(12) - word(8), 546 + 1);
    SketchSheets::Snapshot shot;
    EXPECT_TRUE(SketchSheets::LoadSnapshot(EditorFile(QStringLiteral("J1_1.wmf")), shot));
}

// A job's drawing that came under another letter case (a copied job, a
// restored backup) is written over: one file of that name stays, the new
// drawing, which a reopening and Tavlora's copies alike find.
TEST_F(RuzaduRealSaveTest, ADrawingUnderAnotherCaseIsWrittenOverNotBeside)
{
    HandOver("2");
    JobDatabase();
    ruzadu::KeloCalls::ItemPen pen;
    for (const char* name : {"J1_2.klo", "j1_2.Klo"}) {
        SCOPED_TRACE(name);
        for (const QString& f : QDir(Editor()).entryList({QStringLiteral("J1_2.klo")}, QDir::Files))
            QFile::remove(EditorFile(f));
        auto& w = StartReal();
        ASSERT_GT(ruzadu::KeloCalls::Add_Line(*w.Kelo, 0, 0, 0, 20, 20, 0, pen), 0);
        w.SaveDrawingAndSnapshots();
        Close();
        const QStringList first = QDir(Editor()).entryList({QStringLiteral("J1_2.klo")}, QDir::Files);
        ASSERT_EQ(first.size(), 1);
        ASSERT_TRUE(QFile::rename(EditorFile(first[0]), EditorFile(QString::fromUtf8(name))));

        auto& again = StartReal();
        ASSERT_EQ(AllHandles().size(), 1u);
        ASSERT_GT(ruzadu::KeloCalls::Add_Line(*again.Kelo, 0, 5, 0, 20, 5, 0, pen), 0);
        again.SaveDrawingAndSnapshots();
        EXPECT_TRUE(again.DrawingSaved);
        Close();
        const QStringList files = QDir(Editor()).entryList({QStringLiteral("J1_2.klo")}, QDir::Files);
        ASSERT_EQ(files.size(), 1) << files.join(u' ').toStdString();
        // The one file holds both lines.
        StartReal();
        EXPECT_EQ(AllHandles().size(), 2u);
        Close();
    }
}

// The floor plan's snapshots read back: each played by the sheet print's
// reader and by the picture loader shows its own layer's items where they
// lie, and libwmf converts it into an SVG that librsvg draws.
class RuzaduSnapshotReadBackTest : public RuzaduRealSaveTest {
protected:
    // The share of drawn (not white) pixels in the part of the picture given in
    // fractions of its width and height (from the top left).
    static double Ink(const QImage& image, double x0, double y0, double x1, double y1)
    {
        const int w = image.width(), h = image.height();
        int dark = 0, all = 0;
        for (int y = int(y0 * h); y < int(y1 * h); ++y)
            for (int x = int(x0 * w); x < int(x1 * w); ++x, ++all)
                dark += qGray(image.pixel(x, y)) < 250;
        return all ? double(dark) / all : 0;
    }
};

TEST_F(RuzaduSnapshotReadBackTest, EachLayersSnapshotShowsItsItemsWhereTheyLie)
{
    HandOver("2");
    JobDatabase();
    auto& w = StartReal();
    ruzadu::KeloCalls::ItemPen pen;
    pen.width = 3;
    pen.colour = 1;
    // Layer 0: along the bottom and up the right side of a 30 x 20 box.
    pen.layer = 0;
    ASSERT_GT(ruzadu::KeloCalls::Add_Line(*w.Kelo, 0, 0, 0, 30, 0, 0, pen), 0);
    ASSERT_GT(ruzadu::KeloCalls::Add_Line(*w.Kelo, 30, 0, 0, 30, 20, 0, pen), 0);
    // Apartment 2 (layer 201): the rising diagonal of a 40 x 40 box.
    pen.layer = 201;
    ASSERT_GT(ruzadu::KeloCalls::Add_Line(*w.Kelo, 100, 100, 0, 140, 140, 0, pen), 0);
    w.SaveDrawingAndSnapshots();
    struct Case {
        const char* file;
        double width, height;              // twips: 57 units a drawing unit
        // Parts of the picture (x0, y0, x1, y1 as fractions) with and without ink.
        std::vector<std::array<double, 4>> inked, clear;
    };
    const Case cases[] = {
        {"J1_2.wmf", 57 * 30 + 1, 57 * 20 + 1,
         {{0.1, 0.9, 0.9, 1.0}, {0.9, 0.1, 1.0, 0.9}},
         {{0.0, 0.0, 0.8, 0.8}}},
        {"J1_4.wmf", 57 * 40 + 1, 57 * 40 + 1,
         {{0.45, 0.45, 0.55, 0.55}, {0.0, 0.9, 0.1, 1.0}, {0.9, 0.0, 1.0, 0.1}},
         {{0.0, 0.0, 0.35, 0.35}, {0.65, 0.65, 1.0, 1.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = EditorFile(QString::fromLatin1(c.file));
        SketchSheets::Snapshot shot;
        ASSERT_TRUE(SketchSheets::LoadSnapshot(path, shot));
        EXPECT_NEAR(shot.width, c.width, 2);
        EXPECT_NEAR(shot.height, c.height, 2);
        const gdi::HBITMAP bitmap = gdi::LoadPicture(path.toStdString());
        ASSERT_NE(bitmap, 0);
        const QImage loaded = gdi::BitmapImage(bitmap);
        gdi::DeleteObject(bitmap);
        for (const QImage& image : {shot.picture, loaded}) {
            ASSERT_FALSE(image.isNull());
            for (const auto& r : c.inked) EXPECT_GT(Ink(image, r[0], r[1], r[2], r[3]), 0.0) << r[0] << " " << r[1];
            for (const auto& r : c.clear) EXPECT_EQ(Ink(image, r[0], r[1], r[2], r[3]), 0.0) << r[0] << " " << r[1];
        }
        if (QStandardPaths::findExecutable(QStringLiteral("wmf2svg")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")).isEmpty())
            continue;
        int code = -1;
        const QString svg = dir.filePath(QString::fromLatin1(c.file) + QStringLiteral(".svg"));
        RunOutsideTool(QStringLiteral("wmf2svg"), {QStringLiteral("-o"), svg, path}, code);
        EXPECT_EQ(code, 0);
        const QString png = svg + QStringLiteral(".png");
        RunOutsideTool(QStringLiteral("rsvg-convert"), {QStringLiteral("-o"), png, svg}, code);
        EXPECT_EQ(code, 0);
        EXPECT_FALSE(QImage(png).isNull());
    }
    // The snapshots of the apartments without items are not there.
    EXPECT_FALSE(QFile::exists(EditorFile(QStringLiteral("J1_3.wmf"))));
}

// A snapshot selects everything to measure the drawing, but the metafile
// shows the items as drawn, not in the selection's look (dotted pens,
// hatched fills): the declaration prints it as it is.
TEST_F(RuzaduSnapshotReadBackTest, ASnapshotShowsNoSelectionLook)
{
    HandOver("1");
    JobDatabase();
    auto& w = StartReal();
    struct Case {
        int16_t width;
    };
    for (const Case& c : {Case{-1}, Case{1}, Case{3}}) {
        SCOPED_TRACE(c.width);
        ruzadu::KeloCalls::ItemPen pen;
        pen.width = c.width;
        ASSERT_GT(ruzadu::KeloCalls::Add_Line(*w.Kelo, 0, 0, 0, 30, 20, 0, pen), 0);
        w.SaveDrawingAndSnapshots();
        const QByteArray wmf = Read(QStringLiteral("J1_1.wmf"));
        ASSERT_GE(wmf.size(), 40);
        const auto word = [&wmf](int at) { return int(uint8_t(wmf[at])) | int(uint8_t(wmf[at + 1])) << 8; };
        int pens = 0;
        // The records after the placeable and standard headers: size in
        // words, function, parameters.
        for (int at = 22 + 18; at + 6 <= wmf.size();) {
            const int size = word(at) | word(at + 2) << 16, function = word(at + 4);
            if (size < 3) break;
            if (function == 0x02FA) {              // a pen: its style first
                ++pens;
                EXPECT_NE(word(at + 6), 2) << "dotted pen";
            } else if (function == 0x02FC) {       // a brush: its style first
                EXPECT_NE(word(at + 6), 2) << "hatched brush";
            }
            at += 2 * size;
        }
        EXPECT_GT(pens, 0);
        std::vector<int32_t> all{0};
        ruzadu::KeloCalls::GetAllHandlesArr(*w.Kelo, all);
        ASSERT_TRUE(ruzadu::KeloCalls::DeleteItems(*w.Kelo, all));
    }
}

// Palette entry 0 is the editor's black (the wall's colour and the pen of
// a new drawing): on the drawing's white paper it shows black, and the
// snapshots that the sheet print and the declaration print draw it too.
TEST_F(RuzaduSnapshotReadBackTest, PaletteEntryZeroIsBlackOnScreenAndInTheSnapshots)
{
    HandOver("2");
    JobDatabase();
    auto& w = StartReal();
    std::vector<rt::Variant> none;
    rt::Variant back;
    ASSERT_TRUE(w.cKelo1->Dispatch().InvokeByName("BackColor", com::MemberKind::Get, none, back).Ok());
    EXPECT_EQ(back.toLong(), 0xFFFFFF);
    EXPECT_EQ(ruzadu::KeloCalls::GetPalColor(*w.Kelo, 0), 0);
    EXPECT_EQ(w.Color2[0]->Color(), 0);
    ruzadu::KeloCalls::ItemPen pen;
    pen.width = 3;
    pen.colour = 0;
    pen.layer = 0;
    ASSERT_GT(ruzadu::KeloCalls::Add_Line(*w.Kelo, 0, 0, 0, 30, 20, 0, pen), 0);
    w.SaveDrawingAndSnapshots();
    SketchSheets::Snapshot shot;
    ASSERT_TRUE(SketchSheets::LoadSnapshot(EditorFile(QStringLiteral("J1_2.wmf")), shot));
    ASSERT_FALSE(shot.picture.isNull());
    EXPECT_GT(Ink(shot.picture, 0.4, 0.4, 0.6, 0.6), 0.0);
}

} // namespace
} // namespace ruzadutest

namespace ruzadutest {
namespace {

class RuzaduTextSaveTest : public RuzaduSaveTest {};

// A drawing opened is moved so that its lower left corner is the origin;
// from then on its items stay where they are over every save and opening,
// a text's box with them.
TEST_F(RuzaduTextSaveTest, ADrawingWithATextStaysPutOverSavesAndOpenings)
{
    HandOver("2");
    JobDatabase();
    ruzadu::KeloCalls::ItemPen pen;
    {
        auto& w = StartReal();
        ASSERT_GT(ruzadu::KeloCalls::Add_Line(*w.Kelo, 10, 20, 0, 30, 20, 0, pen), 0);
        ASSERT_GT(ruzadu::KeloCalls::Add_Text(*w.Kelo, QString::fromUtf8("Πίνακας"), 20, 10, 1, 0, 0, pen), 0);
        w.SaveDrawingAndSnapshots();
    }
    std::vector<std::vector<float>> lines;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto& w = Reopen();
        const std::vector<int32_t> all = AllHandles();
        ASSERT_EQ(all.size(), 2u);
        int32_t type = 0;
        std::vector<float> line;
        ASSERT_TRUE(ruzadu::KeloCalls::GetProperties(*w.Kelo, all[0], type, line));
        lines.push_back(line);
        float x = 0, y = 0, width = 0, height = 0, angle = 0;
        ASSERT_TRUE(ruzadu::KeloCalls::GetTextGeometry(*w.Kelo, all[1], x, y, width, height, angle));
        std::vector<int32_t> text{0, all[1]};
        ASSERT_TRUE(ruzadu::KeloCalls::SelectItems(*w.Kelo, text));
        float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
        ASSERT_TRUE(ruzadu::KeloCalls::GetBoundsSelectedItems(*w.Kelo, x1, y1, z1, x2, y2, z2));
        EXPECT_NEAR(x1, x, 0.5);
        EXPECT_NEAR(y1, y, 0.5);
        w.SaveDrawingAndSnapshots();
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], lines[0]);
}

} // namespace
} // namespace ruzadutest

namespace ruzadutest {
namespace {

class RuzaduSymbolSaveTest : public RuzaduSaveTest {};

// Symbols placed plain, scaled and turned, and mirrored keep their places
// beside a line over every save and opening (each opening moves the whole
// drawing, which moves each insert's transform with it).
TEST_F(RuzaduSymbolSaveTest, PlacedSymbolsStayWithTheDrawingOverSavesAndOpenings)
{
    HandOver("2");
    JobDatabase();
    ruzadu::KeloCalls::ItemPen pen;
    // Each item's box less the line's start: the drawing as its user sees it.
    const auto boxes = [&](ruzadu::SX_kentrikh& w) {
        std::vector<std::vector<float>> out;
        float x0 = 0, y0 = 0;
        for (const int32_t h : AllHandles()) {
            int32_t type = 0;
            std::vector<float> box;
            EXPECT_TRUE(ruzadu::KeloCalls::GetProperties(*w.Kelo, h, type, box));
            if (box.size() < 6) return out;
            if (out.empty()) x0 = box[0], y0 = box[1];
            out.push_back({box[0] - x0, box[1] - y0, box[3] - x0, box[4] - y0});
        }
        return out;
    };
    std::vector<std::vector<float>> made;
    {
        auto& w = StartReal();
        auto& k = *w.Kelo;
        ASSERT_GT(ruzadu::KeloCalls::Add_Line(k, 10, 20, 0, 30, 25, 0, pen), 0);
        std::vector<int32_t> parts{0, ruzadu::KeloCalls::Add_Line(k, 0, 0, 0, 4, 0, 0, pen),
                                   ruzadu::KeloCalls::Add_Line(k, 0, 0, 0, 0, 3, 0, pen)};
        ASSERT_TRUE(ruzadu::KeloCalls::CreateBlock(k, parts, QStringLiteral("lampa"), 0, 0));
        std::vector<int32_t> all{0};
        for (const int32_t h : AllHandles())
            if (h != AllHandles().front()) all.push_back(h);
        ASSERT_TRUE(ruzadu::KeloCalls::DeleteItems(k, all));
        ASSERT_GT(ruzadu::KeloCalls::Add_Block(k, QStringLiteral("lampa"), 120, 40, 1, 0), 0);
        ASSERT_GT(ruzadu::KeloCalls::Add_Block(k, QStringLiteral("lampa"), 130, 50, 2, 45), 0);
        std::vector<int32_t> turned{0, ruzadu::KeloCalls::Add_Block(k, QStringLiteral("lampa"), 140, 40, 1, 0)};
        ASSERT_TRUE(ruzadu::KeloCalls::RotateItems(k, turned, 140, 40, 90, false));
        made = boxes(w);
        ASSERT_EQ(made.size(), 4u);
        w.SaveDrawingAndSnapshots();
    }
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto& w = Reopen();
        const auto now = boxes(w);
        ASSERT_EQ(now.size(), made.size());
        for (size_t i = 0; i < now.size(); ++i)
            for (size_t c = 0; c < 4; ++c) EXPECT_NEAR(now[i][c], made[i][c], 0.01) << i << " " << c;
        w.SaveDrawingAndSnapshots();
    }
}

} // namespace
} // namespace ruzadutest

namespace ruzadutest {
namespace {

class RuzaduLayerSaveTest : public RuzaduSaveTest {};

// The floor plan opens with the apartments' layers hidden; the opening's
// move to the origin takes their items along with the ground floor's.
TEST_F(RuzaduLayerSaveTest, AHiddenApartmentMovesWithTheRestOfTheDrawingAtOpening)
{
    HandOver("2");
    JobDatabase();
    ruzadu::KeloCalls::ItemPen ground, apartment;
    apartment.layer = 201;
    {
        auto& w = StartReal();
        ASSERT_GT(ruzadu::KeloCalls::Add_Line(*w.Kelo, 10, 20, 0, 30, 20, 0, ground), 0);
        ASSERT_GT(ruzadu::KeloCalls::Add_Line(*w.Kelo, 50, 40, 0, 60, 40, 0, apartment), 0);
        w.SaveDrawingAndSnapshots();
    }
    auto& w = Reopen();
    // The apartment is hidden as the start view leaves it.
    EXPECT_EQ(State().LayerStatus[201], 1);
    const std::vector<int32_t> all = AllHandles();
    ASSERT_EQ(all.size(), 2u);
    std::array<QString, 256> names;
    std::array<int16_t, 256> shown{};
    ASSERT_TRUE(ruzadu::KeloCalls::SetLayers(*w.Kelo, names, shown));
    const std::vector<float> want[] = {{0, 0, 0, 20, 0, 0}, {40, 20, 0, 50, 20, 0}};
    for (size_t i = 0; i < 2; ++i) {
        int32_t type = 0;
        std::vector<float> line;
        ASSERT_TRUE(ruzadu::KeloCalls::GetProperties(*w.Kelo, all[i], type, line));
        EXPECT_EQ(line, want[i]) << i;
    }
}

} // namespace
} // namespace ruzadutest
