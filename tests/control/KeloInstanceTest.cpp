// The instance object: two controls in one thread share nothing, and the
// routines called with a number that has no instance raise error 91.
#include "GuiApp.h"

#include "control/cad/cXmem.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/common/prgGlobals.h"
#include "control/instance/KeloInstance.h"
#include "tests/control/NullLinks.h"
#include "control/store/cModSxd.h"
#include "control/common/prgPrint.h"
#include "control/render/PrgRest_pictures.h"
#include "control/render/PrgRest_render.h"
#include "control/render/prgNew2.h"
#include "control/render/prgSxd4_patterns.h"
#include "control/render/prgSxd4_regions.h"
#include "control/store/PrgRest_store.h"
#include "control/store/prgSxd4_file.h"
#include "control/store/prgSxd4_items.h"
#include "control/store/prgSxd4_jobs.h"
#include "control/store/prgSxd4_pick.h"
#include "control/store/prgSxd4_polygons.h"
#include "control/store/prgSxd4_shapes.h"
#include "control/store/prgSxd4_store.h"
#include "tests/support/ErrorOf.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks that two instances living in one thread keep their drawings apart, and that routines
// which look up their instance by number raise error 91 when there is none. Control bundles an
// instance with its own folders and links, and Saved writes its drawing and returns the bytes of
// the file. A drawing is a list of steps, so the same steps can run alone or interleaved with
// another drawing's and the two files can be compared byte for byte. The tests by number also use
// the index of an instance that has already ended, which was valid a moment before.
std::string ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The do-nothing engine links, with the view's record walk for the walk a
// save runs.
struct SaveLinks : NullLinks {
    // Not owned. It is null until Control has made the instance, and until then ShowObjects does
    // nothing.
    KeloInstance* in = nullptr;
    void ShowObjects() override
    {
        if (in)
            in->Store().ShowObjects(0);
    }
};

// One control as a host makes it: an instance with folders of its own and
// the do-nothing engine links.
struct Control {
    // Declared first and so removed last, after the instance and the links are gone.
    QTemporaryDir program, work, data;
    SaveLinks links;
    NullFastLinesDraw fast;
    // Declared last because it uses the members above. It is filled in the constructor's body, not
    // in an initialiser, so that GuiApp() runs before the instance is made.
    std::unique_ptr<KeloInstance> in;
    Control()
    {
        GuiApp();
        in = std::make_unique<KeloInstance>(program.path().toStdString());
        // The two point at each other: the instance calls the links, and the links walk that same
        // instance's store when a save asks for ShowObjects.
        in->Links(&links);
        links.in = in.get();
        in->FastDraw(&fast);
        in->Dim().sWorkDir(work.path().toStdString());
        in->Dim().sDataDir(data.path().toStdString());
    }
    ~Control() { in.reset(); } // before the links go
    std::string Saved(const std::string& name)
    {
        int16_t ok = 0;
        // EXPECT and not ASSERT, because an ASSERT can stand only in a function that returns
        // nothing. If the file is missing, the text read is empty, which the callers' comparisons
        // catch.
        EXPECT_TRUE(in->Store().SAVEsxdFile(name, ok));
        // The name is joined directly to the folder as the instance gives it back, with no
        // separator added here.
        return ReadFile(in->Dim().sDataDir() + name + ".KLO");
    }
};

// At namespace scope, so the step lambdas can use it without capturing it and it outlives them.
const std::vector<std::string> noProps{""};

// The steps of two different drawings, so that they can run alone or
// interleaved.
std::vector<std::function<void(cModSxd&)>> DrawingSteps(int which)
{
    std::vector<std::function<void(cModSxd&)>> steps;
    // This step has to come first: it opens the store's files before anything is drawn. Both
    // drawings use the same name, "plan", so what keeps their files apart is the folder.
    steps.push_back([](cModSxd& s) {
        s.OpenSxdFiles();
        s.LOADsxdFile("plan");
    });
    // The steps run long after this loop has ended, so which and i are captured by value.
    for (int i = 0; i < 4; ++i)
        steps.push_back([which, i](cModSxd& s) {
            // Each line differs through i, so one that is lost, doubled or put into the other
            // store changes the saved bytes. Drawing 0 ends its lines at x 3, 4, 5 and 6; drawing
            // 1 starts its own at 0, -5.5, -11 and -16.5.
            if (which == 0)
                s.Direct_SxdLine(1, 2, 0, 3 + i, 4, 0, 1, 1, 0, 0, noProps, false);
            else
                s.Direct_SxdLine(-5.5f * i, 7, 1, 9, -2.25f, 0, int16_t(2 + i), 3, 1, int16_t(i), noProps, false);
        });
    // Makes the lists uneven, 5 steps against 6, so drawing 1 goes on after drawing 0 is finished.
    // The title checks state that is not a drawn record.
    if (which == 1)
        steps.push_back([](cModSxd& s) {
            s.Direct_SxdPoint(4, 4, 0, 5, 1, 0, 2, noProps);
            s.sTitle = "second";
        });
    return steps;
}

} // namespace

TEST(KeloInstance, TwoInstancesInOneThreadSaveWhatEachSavesAlone)
{
    std::string alone[2];
    for (int which = 0; which < 2; ++which) {
        // Made inside the loop, so the first instance has ended before the second begins and each
        // file really comes from a drawing made alone.
        Control c;
        for (auto& step : DrawingSteps(which))
            step(c.in->Store());
        alone[which] = c.Saved("plan");
        // Two failed saves would give equal empty texts, and the comparisons at the end would then
        // prove nothing.
        ASSERT_FALSE(alone[which].empty());
    }
    // If the two drawings gave the same file, a mix-up between the instances could not be seen.
    ASSERT_NE(alone[0], alone[1]);

    Control a, b;
    ASSERT_NE(a.in->klIndex(), b.in->klIndex());
    EXPECT_EQ(&KeloInstance::Of(a.in->klIndex()), a.in.get());
    EXPECT_EQ(&KeloInstance::Of(b.in->klIndex()), b.in.get());
    const auto stepsA = DrawingSteps(0), stepsB = DrawingSteps(1);
    for (size_t i = 0; i < std::max(stepsA.size(), stepsB.size()); ++i) {
        // Whichever instance was made current last, each works on its own.
        if (i < stepsA.size()) {
            // The other instance is made current on purpose: a routine that went by the current
            // one, and not by its own store, would put this step into the wrong drawing.
            b.in->MakeCurrent();
            stepsA[i](a.in->Store());
        }
        if (i < stepsB.size()) {
            a.in->MakeCurrent();
            stepsB[i](b.in->Store());
        }
    }
    // The test made a current last, so b is saved first, once more while the other instance is the
    // current one.
    EXPECT_EQ(b.Saved("plan"), alone[1]);
    EXPECT_EQ(a.Saved("plan"), alone[0]);
}

TEST(KeloInstance, ARoutineCalledWithANumberWithoutInstanceRaises91)
{
    int32_t gone = 0;
    {
        Control c;
        gone = c.in->klIndex();
        EXPECT_EQ(prgGlobals::PartsOf(gone).ModSxd, &c.in->Store());
        EXPECT_EQ(prgGlobals::PartsOf(gone).Xmem, &c.in->Xmem());
        EXPECT_EQ(&c.in->Parts(), &prgGlobals::PartsOf(gone));
        // The counterpart to the loop below: with a live number the same routine raises nothing,
        // which ErrorOf gives as 0.
        EXPECT_EQ(testsupport::ErrorOf([&] { prgSxd4::RedrawAllHandles(gone); }), 0);
    }
    // Its entry was cleared when it ended.
    EXPECT_EQ(prgGlobals::oParts[static_cast<size_t>(gone)], nullptr);
    // No instance is current any more. 0 can stand for that because it is not an instance's
    // number, as the loop below confirms.
    EXPECT_EQ(prgGlobals::CurrentIndex, 0);
    // The ways a number can miss: an instance that has ended, zero, a negative number and one
    // beyond the count. The last two must be refused before they are used as an index.
    for (int32_t k : {gone, 0, -1, prgGlobals::InstanceCount + 5}) {
        EXPECT_EQ(testsupport::ErrorOf([&] { KeloInstance::Of(k); }), 91) << k;
        EXPECT_EQ(testsupport::ErrorOf([&] { prgSxd4::RedrawAllHandles(k); }), 91) << k;
        EXPECT_EQ(testsupport::ErrorOf([&] { prgGlobals::PartsOf(k); }), 91) << k;
        EXPECT_EQ(testsupport::ErrorOf([&] { prgGlobals::SettingsOf(k); }), 91) << k;
    }
}

// The routines called with an instance number from outside the object graph:
// a number with no instance raises 91, every time, before any default.
TEST(KeloInstance, EveryEntryPointByNumberRaises91WithoutInstance)
{
    GuiApp();
    // Read from element 1, the pairs are the corners (0,0), (10,0), (10,10) and (0,10); element 0
    // is filler.
    const std::vector<float> square{0, 0, 10, 10, 0}, squareY{0, 0, 0, 10, 10};
    const struct {
        const char* name;
        // Takes the number alone, so one loop can run routines with quite different parameters.
        // The lambda fixes the other arguments and holds locals for results handed back by
        // reference. A new routine that takes an instance number gets a row here.
        std::function<void(int32_t)> call;
    } entries[] = {
        {"MeasureTextVectors", [](int32_t k) {
             float w = 0, h = 0;
             PrgRest::MeasureTextVectors("Kelo", "", 10, 0, 0, w, h, k);
         }},
        {"GetTextVectors", [](int32_t k) {
             std::vector<float> a, b, c, d;
             PrgRest::GetTextVectors("Kelo", "", 10, 0, 0, a, b, c, d, k);
         }},
        {"PointWithinRadius", [](int32_t k) { PrgRest::PointWithinRadius(1, 1, 0, 0, 5, k); }},
        {"OffsetPolygonOutline", [&](int32_t k) {
             std::vector<float> ox, oy, oz;
             PrgRest::OffsetPolygonOutline(1, 1, square, squareY, ox, oy, oz, k);
         }},
        {"SetMouseType", [](int32_t k) { PrgRest::SetMouseType(1, k); }},
        {"TrimCommandText", [](int32_t k) {
             std::string text = " a ";
             PrgRest::TrimCommandText(text, k);
         }},
        {"CheckRegionalSettings", [](int32_t k) { prgNew2::CheckRegionalSettings(k); }},
        {"TransformDevicePoint", [](int32_t k) {
             int32_t x = 1, y = 1;
             prgSxd4::TransformDevicePoint(x, y, LibMath::Matrix{}, k);
         }},
        {"PolygonsRelation", [&](int32_t k) {
             int32_t relation = 0;
             prgSxd4::PolygonsRelation(square, squareY, square, squareY, relation, k);
         }},
        {"EncodeShapeRecord", [&](int32_t k) { prgSxd4::EncodeShapeRecord(KeloFill_t{}, square, squareY, square, 1, k); }},
        {"DecodeRecordedShape", [](int32_t k) {
             KeloEngine::RecordedShape out;
             prgSxd4::DecodeRecordedShape(std::string(40, '\x01'), out, k);
         }},
        {"BinaryStringToMatrix", [](int32_t k) {
             LibMath::Matrix m;
             prgSxd4::BinaryStringToMatrix(std::string(36, '\0'), m, k);
         }},
        {"NewXPolylineKey", [](int32_t k) { prgSxd4::NewXPolylineKey(k); }},
        {"MakeFullDrawingPath", [](int32_t k) { prgSxd4::MakeFullDrawingPath("plan", k); }},
        {"SavePaletteFile", [](int32_t k) { prgSxd4::SavePaletteFile("", k); }},
        {"RedrawAllHandles", [](int32_t k) { prgSxd4::RedrawAllHandles(k); }},
        {"CountItemsOfType", [](int32_t k) { prgSxd4::CountItemsOfType(1, k); }},
        {"NearIsSelectedItem", [](int32_t k) { prgSxd4::NearIsSelectedItem(1, k); }},
        {"CheckHandlesJob", [](int32_t k) { prgSxd4::CheckHandlesJob(k); }},
        {"PassSelectFilter", [](int32_t k) { PrgRest::PassSelectFilter(1, k); }},
        {"PointLineDistance", [](int32_t k) { prgSxd4::PointLineDistance(0, 0, 1, 0, 0, 1, k); }},
        {"SnapToGrid", [](int32_t k) {
             float x = 1, y = 1;
             prgSxd4::SnapToGrid(x, y, k);
         }},
        {"XYArraysToString", [&](int32_t k) { prgSxd4::XYArraysToString(square, squareY, k); }},
        {"TextWithoutFontString", [](int32_t k) { prgSxd4::TextWithoutFontString("a", k); }},
        {"DistToPixelsX", [](int32_t k) { prgSxd4::DistToPixelsX(1, k); }},
        {"SxdLinksOf", [](int32_t k) { SxdLinksOf(k); }},
        {"ExportRTF", [](int32_t k) { prgPrint::ExportRTF("", 0, 1, 1, true, true, k); }},
        {"InstanceOf", [](int32_t k) { KeloInstance::Of(k); }},
        {"SettingsOf", [](int32_t k) { prgGlobals::SettingsOf(k); }},
    };
    int32_t gone = 0;
    {
        Control c;
        gone = c.in->klIndex();
    }
    // The number that was valid is tried on each routine like the others. The message names
    // routine and number, since a failure inside the loop would otherwise not tell which entry it
    // was.
    for (const auto& e : entries)
        for (int32_t k : {999, 0, -1, gone})
            EXPECT_EQ(testsupport::ErrorOf([&] { e.call(k); }), 91) << e.name << " " << k;
}
