// "Εισαγωγή": the routine and layer of each kind, the DXF import's layer
// states, the pictures' box, with the open dialog scripted; on the
// recording object for the arguments and on the real control for a picture.
#include "editor/EditorSettings.h"
#include "platform/forms/SpinEdit.h"
#include "tests/editor/RuzaduFixture.h"

#include <QImage>

namespace ruzadutest {
namespace {

namespace ES = ruzadu::EditorSettings;
namespace KC = ruzadu::KeloCalls;

class RuzaduImportTest : public RuzaduTest {
protected:
    QString Made(const char* name)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        WriteFile(path, "content");
        return path;
    }
    bool Import(const QString& path)
    {
        forms::Script::Type(path);
        return window->ImportFromFile();
    }
    std::vector<std::string> Adds() const
    {
        std::vector<std::string> out;
        for (const std::string& c : rec.calls)
            if (c.rfind("Add_", 0) == 0) out.push_back(c);
        return out;
    }
};

TEST_F(RuzaduImportTest, EachKindGoesToItsMemberAndLayerAtTheExtentsCorner)
{
    auto& w = StartCleared("1");
    rec.drawing[0] = 1.5f;
    rec.drawing[1] = 2;
    rec.drawing[3] = 40;
    rec.drawing[4] = 30;
    {
        ruzadu::WindowBusy busy;
        w.Spin1[0]->SetValue(10);
    }
    struct Case {
        const char* file;
        const char* call;                  // after "Add_XXX <path> "
    };
    const Case cases[] = {
        {"a.klo", "Add_KLO 1,5 2 0 "},
        {"a.Shp", "Add_SHP 1,5 2 0  0 0 0 0  0 0 -1 -1 -1 251"},
        {"a.rtf", "Add_RTF 1,5 2 0  252"},
        {"a.PLT", "Add_PLT 1,5 2 0 1 0  253"},
        {"a.pcx", "Add_PCX 1,5 2 0  254"},
        {"a.dwg", "Add_DWG  1,5 2 0 "},
        {"a.bmp", "Add_Picture 1,5 2 50 40 0  255"},
        {"a.JPG", "Add_Picture 1,5 2 50 40 0  255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = Made(c.file);
        rec.Clear();
        EXPECT_TRUE(Import(path));
        const std::string call = c.call;
        const std::string member = call.substr(0, call.find(' '));
        const std::string shown = member == "Add_Picture" ? "[2]" : path.toStdString();
        EXPECT_EQ(Adds(), std::vector<std::string>{member + " " + shown + call.substr(member.size())});
        EXPECT_EQ(rec.calls.back(), "AutoRedraw True");
        EXPECT_TRUE(rec.Called("Command 50"));
        EXPECT_TRUE(rec.Called("AutoRedraw False"));
        // The installation drawing moves no picture.
        EXPECT_TRUE(rec.Starting("ChangeLayer").empty());
        EXPECT_EQ(forms::ScreenMousePointer(), 0);
    }
    // A missing file, an extension outside the table, a cancelled dialog.
    for (const QString& path : {dir.filePath(QStringLiteral("gone.klo")), Made("a.txt"), QString()}) {
        rec.Clear();
        EXPECT_FALSE(Import(path));
        EXPECT_TRUE(rec.calls.empty());
    }
}

TEST_F(RuzaduImportTest, OnlyAPictureOfThisImportMovesToApartmentTwo)
{
    auto& w = StartCleared("2");
    rec.nextHandle = 700;
    EXPECT_TRUE(Import(Made("p.bmp")));
    EXPECT_EQ(w.LastPictureHandle, 700);
    EXPECT_EQ(rec.Starting("ChangeLayer"), std::vector<std::string>{"ChangeLayer [2] 201"});
    rec.Clear();
    EXPECT_TRUE(Import(Made("d.klo")));
    EXPECT_TRUE(rec.Starting("ChangeLayer").empty());
    // A refused picture: nothing moved, the result false, AutoRedraw back.
    rec.Clear();
    rec.importOk = false;
    EXPECT_FALSE(Import(Made("q.bmp")));
    EXPECT_EQ(w.LastPictureHandle, 0);
    EXPECT_TRUE(rec.Starting("ChangeLayer").empty());
    EXPECT_EQ(rec.calls.back(), "AutoRedraw True");
}

TEST_F(RuzaduImportTest, TheDxfImportShowsOnlyItsLayersAndPutsTheStatesBack)
{
    auto& w = StartCleared("2");
    ruzadu::RuzaduState& s = ruzadu::State();
    s.CurrentPenLayer = 203;
    s.LayerStatus[0] = 0;
    s.LayerStatus[203] = 2;
    s.LayerStatus[50] = 0;
    s.LayerStatus[1] = 1;
    rec.handleCount = 3;
    rec.selectedCount = 3;
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        rec.Clear();
        rec.importOk = ok;
        EXPECT_EQ(Import(Made("d.DXF")), ok);
        ASSERT_EQ(rec.layerStates.size(), 2u);
        const auto& during = rec.layerStates[0];
        for (int layer : {0, 200, 203, 207}) EXPECT_EQ(during[size_t(layer)], 1) << layer;
        for (int layer : {2, 50, 199}) EXPECT_EQ(during[size_t(layer)], 0) << layer;
        EXPECT_EQ(during[1], 1);
        const auto& after = rec.layerStates[1];
        EXPECT_EQ(after[0], 0);
        EXPECT_EQ(after[203], 2);
        for (int layer : {2, 50, 199}) EXPECT_EQ(after[size_t(layer)], 1) << layer;
        EXPECT_EQ(rec.Starting("ChangeLayer"),
                  ok ? std::vector<std::string>{"ChangeLayer [4] 203"} : std::vector<std::string>{});
        // The limits are taken with the layers back, where the new items show.
        const auto limits = std::find(rec.calls.begin(), rec.calls.end(), "Command 50");
        EXPECT_EQ(limits != rec.calls.end(), ok);
        for (auto c = limits; c != rec.calls.end(); ++c) EXPECT_NE(c->rfind("SetLayers", 0), 0u) << *c;
        EXPECT_EQ(rec.calls.back(), "AutoRedraw True");
    }
    (void)w;
}

TEST_F(RuzaduImportTest, APictureIsStretchedOverTheExtentAndTheZoomOnTheRealControl)
{
    HandOver("2");
    JobDatabase();
    auto& w = StartReal();
    KC::Target& k = *w.Kelo;
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString path = dir.filePath(QStringLiteral("p.bmp"));
    ASSERT_TRUE(picture.save(path, "BMP"));
    ASSERT_NE(KC::Add_Line(k, 0, 0, 0, 40, 30, 0, {}), 0);
    {
        ruzadu::WindowBusy busy;
        w.Spin1[0]->SetValue(10);
    }
    // The extent as the control computes it: the picture covers it and the
    // zoom value beyond its upper-right corner. The bounds go to the control
    // by reference as Singles and are read on the way in: a leftover bit
    // pattern that is no number (NaN, infinity) fails the call, so they
    // start at zero.
    float d[6] = {};
    KC::CalcBoundsDrawing(k);
    ASSERT_TRUE(KC::GetBoundsDrawing(k, d[0], d[1], d[2], d[3], d[4], d[5]));
    ASSERT_TRUE(Import(path));
    ASSERT_NE(w.LastPictureHandle, 0);
    // The picture went to apartment 2, hidden on the ground floor: shown
    // here so that its extent counts.
    int16_t colour = 0, width = 0, style = 0, layer = -1;
    ASSERT_TRUE(KC::GetAttributes(k, w.LastPictureHandle, colour, width, style, layer));
    EXPECT_EQ(layer, 201);
    ruzadu::State().LayerStatus[201] = 0;
    ASSERT_TRUE(KC::SetLayers(k, ruzadu::State().LayerNames, ruzadu::State().LayerStatus));
    std::vector<int32_t> one{0, w.LastPictureHandle};
    KC::SelectItems(k, one);
    float b[6] = {};
    ASSERT_TRUE(KC::GetBoundsSelectedItems(k, b[0], b[1], b[2], b[3], b[4], b[5]));
    EXPECT_FLOAT_EQ(b[0], d[0]);
    EXPECT_FLOAT_EQ(b[1], d[1]);
    EXPECT_FLOAT_EQ(b[3], d[3] + 10);
    EXPECT_FLOAT_EQ(b[4], d[4] + 10);
}

TEST_F(RuzaduImportTest, AfterADxfImportTheViewAndTheWholeDrawingShowTheNewItems)
{
    HandOver("2");
    JobDatabase();
    auto& w = StartReal();
    KC::Target& k = *w.Kelo;
    // A 4000 x 3000 plan drawn from (0, 0), once without header extents
    // (the reader places it by its measured extents widened by a fifth on
    // each side) and once with them (placed by them alone).
    const std::string plan = "  0\r\nLWPOLYLINE\r\n  8\r\n0\r\n 70\r\n1\r\n 10\r\n0\r\n 20\r\n0\r\n"
                             " 10\r\n4000\r\n 20\r\n0\r\n 10\r\n4000\r\n 20\r\n3000\r\n 10\r\n0\r\n 20\r\n3000\r\n"
                             "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    const std::string header = "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$EXTMIN\r\n 10\r\n0\r\n 20\r\n0\r\n"
                               "  9\r\n$EXTMAX\r\n 10\r\n4000\r\n 20\r\n3000\r\n  0\r\nENDSEC\r\n";
    const std::string entities = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    struct Case {
        const char* file;
        std::string text;
        float x, y; // the plan's lower-left corner in the drawing
    };
    const Case cases[] = {
        {"measured.dxf", entities + plan, 800, 600},
        {"header.dxf", header + entities + plan, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<int32_t> all{0};
        if (KC::GetAllHandlesArr(k, all) > 0) {
            ASSERT_TRUE(KC::DeleteItems(k, all));
        }
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        WriteFile(path, QByteArray::fromStdString(c.text));
        ASSERT_TRUE(Import(path));
        all.assign(1, 0);
        ASSERT_EQ(KC::GetAllHandlesArr(k, all), 1);
        KC::SelectItems(k, all);
        float b[6] = {};
        ASSERT_TRUE(KC::GetBoundsSelectedItems(k, b[0], b[1], b[2], b[3], b[4], b[5]));
        EXPECT_FLOAT_EQ(b[0], c.x);
        EXPECT_FLOAT_EQ(b[1], c.y);
        EXPECT_FLOAT_EQ(b[3], c.x + 4000);
        EXPECT_FLOAT_EQ(b[4], c.y + 3000);
        // The view after the import, and after "Ολόκληρο", holds the new
        // items, and the rulers follow it.
        for (bool whole : {false, true}) {
            SCOPED_TRACE(whole);
            if (whole) w.ZoomToWindow(ruzadu::All_c);
            float z[4] = {};
            ASSERT_TRUE(KC::GetBoundsZoom(k, z[0], z[1], z[2], z[3]));
            EXPECT_LE(z[0], b[0]);
            EXPECT_LE(z[1], b[1]);
            EXPECT_GE(z[2], b[3]);
            EXPECT_GE(z[3], b[4]);
            QCoreApplication::processEvents();
            EXPECT_EQ(w.cKeloRuler1->Step(), std::max(w.cKeloRuler1->ScaleStep(z[0], z[1], z[2], z[3]),
                                                      w.cKeloRuler2->ScaleStep(z[0], z[1], z[2], z[3])));
        }
    }
}

} // namespace
} // namespace ruzadutest
