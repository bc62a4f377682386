// The run-time state of an instance: defaults, folders, printing pages, the
// MBF switch, change and repaint tracking, the undo range and the status
// queries.
#include "TestInstance.h"

#include "control/common/LibFileIO.h"

#include <gtest/gtest.h>

// Exercises cKeloDim objects made by fresh TestInstances, each of which supplies the object with
// its settings store, an engine whose fields a test can set or inspect, and a program folder.
// Setters share their names with the getters that read the result back. Several queries, such as
// those for a changed page, a changed drawing or repainted handles, use up what they report, so
// the order of calls is part of the check. Two instances side by side show that the MBF switch
// stays with its owner.
TEST(cKeloDim, NewObject)
{
    TestInstance k;
    cKeloDim& d = *k.dim;
    EXPECT_EQ(d.klIndex(), k.index);
    EXPECT_TRUE(d.FastLinesOn);
    EXPECT_TRUE(d.FastInMemory);
    EXPECT_TRUE(d.DrawingBMPOn);
    EXPECT_EQ(d.SelectionRGBColor, 16711680);
    EXPECT_EQ(d.sLibDir(), k.programDir.path().toStdString() + "/");
    EXPECT_EQ(d.sWorkDir(), "");
    EXPECT_EQ(d.sKLFDir(), "KLF/");
    EXPECT_FALSE(d.IsPrinting);
    EXPECT_EQ(d.DrawVersion(), 0);
}

TEST(cKeloDim, FoldersEndInASlashAndAreMade)
{
    TestInstance k;
    cKeloDim& d = *k.dim;
    const std::string data = k.programDir.path().toStdString() + "/drawings";
    d.sDataDir(data);
    EXPECT_EQ(d.sDataDir(), data + "/");
    EXPECT_TRUE(LibFileIO::DirExists(data));
    d.sWorkDir(data + "/");
    EXPECT_EQ(d.sKLFDir(), data + "/KLF/");
    // An empty folder stays empty: a slash added to it would name the root.
    d.sDataDir("");
    EXPECT_EQ(d.sDataDir(), "");
}

TEST(cKeloDim, PrintingPageChangedOnce)
{
    TestInstance k;
    cKeloDim& d = *k.dim;
    d.PrintingNowPage(3);
    EXPECT_TRUE(d.PrintingPageChanged());
    EXPECT_FALSE(d.PrintingPageChanged());
    d.PrintingNowPage(4);
    // Page 0 drops the change still pending from page 4.
    d.PrintingNowPage(0);
    EXPECT_FALSE(d.PrintingPageChanged());
}

TEST(cKeloDim, DrawVersionSwitchesItsOwnInstanceOnly)
{
    TestInstance a;
    TestInstance b;
    a.dim->DrawVersion(1.0f);
    EXPECT_TRUE(a.settings.mbfMode);
    EXPECT_FALSE(b.settings.mbfMode);
    // Setting 1.0 first puts MBF mode on, so each v has something to switch off; 1.5 must not
    // count as 1.
    for (float v : {2.0f, 0.0f, 1.5f}) {
        a.dim->DrawVersion(1.0f);
        a.dim->DrawVersion(v);
        EXPECT_FALSE(a.settings.mbfMode) << v;
    }
}

TEST(cKeloDim, CountryOfTheLanguage)
{
    TestInstance k;
    for (auto [language, country] : {std::pair{30, 1}, {39, 3}, {33, 4}, {1, 2}, {0, 2}}) {
        k.prop->Language(language);
        EXPECT_EQ(k.dim->GetCountry(), country) << language;
    }
}

TEST(cKeloDim, RepaintedHandles)
{
    TestInstance k;
    cKeloDim& d = *k.dim;
    // Zeros and a handle equal to the last one stored are skipped, so 5, 5, 7, 0, 5 leaves 5, 7, 5
    // behind the unused slot 0.
    for (int32_t h : {5, 5, 7, 0, 5})
        d.AddRepaintHandle(h);
    d.fDrawingRepainted(true);
    std::vector<int32_t> got;
    EXPECT_TRUE(d.GetDrawingRepainted(got));
    EXPECT_EQ(got, (std::vector<int32_t>{0, 5, 7, 5}));
    EXPECT_FALSE(d.fDrawingRepainted());

    d.PauseRepainted = true;
    d.AddRepaintHandle(9);
    d.fDrawingRepainted(true);
    EXPECT_FALSE(d.GetDrawingRepainted(got));
    d.PauseRepainted = false;
    EXPECT_EQ(d.RePaintedHandlesUBound(), 0);

    // Not repainted: False, and the list is still emptied.
    d.AddRepaintHandle(4);
    got = {1};
    EXPECT_FALSE(d.GetDrawingRepainted(got));
    EXPECT_EQ(got, std::vector<int32_t>{1});
    EXPECT_EQ(d.RePaintedHandlesUBound(), 0);

    // Set while paint events are off: it stays set after the query.
    d.fDrawingRepainted(true);
    d.fNoPaintEvents = true;
    EXPECT_TRUE(d.GetDrawingRepainted(got));
    EXPECT_EQ(got, std::vector<int32_t>{0});
    EXPECT_TRUE(d.fDrawingRepainted());
    d.fNoPaintEvents = false;

    // Room grows in blocks of 10000: handle 10001 moves the bound to 20000, but the query hands
    // back only the used part, 10001 handles plus slot 0.
    for (int32_t h = 1; h <= 10000; ++h)
        d.AddRepaintHandle(h);
    EXPECT_EQ(d.RePaintedHandlesUBound(), 10000);
    d.AddRepaintHandle(10001);
    EXPECT_EQ(d.RePaintedHandlesUBound(), 20000);
    d.fDrawingRepainted(true);
    ASSERT_TRUE(d.GetDrawingRepainted(got));
    ASSERT_EQ(got.size(), 10002u);
    EXPECT_EQ(got[10000], 10000);
    EXPECT_EQ(got[10001], 10001);
}

TEST(cKeloDim, UndoRangeAndDrawingChange)
{
    TestInstance k;
    cKeloDim& d = *k.dim;
    // The literals are split because a hex escape takes in every hex digit that follows, and A, B
    // and C are such digits.
    for (const char* rec : {"\x01" "AA", "\x01" "BB"}) {
        k.engine.lastRec = rec;
        d.UndoRec_Add();
    }
    EXPECT_EQ(d.UndoRec_Get(), "\x01" "AA" "\x01" "BB");
    // The range keeps its first record and replaces its last: AA stays, CC takes the place of BB.
    k.engine.lastRec = "\x02" "CC";
    d.UndoRec_Add();
    EXPECT_EQ(d.UndoRec_Get(), "\x01" "AA" "\x02" "CC");
    d.UndoRec_Delete();
    EXPECT_EQ(d.UndoRec_Get(), "");

    d.DrawingChange = true;
    EXPECT_TRUE(d.GetDrawingChange());
    EXPECT_FALSE(d.GetDrawingChange());
    EXPECT_EQ(k.engine.commands, std::vector<int32_t>{1});
}

TEST(cKeloDim, StatusQueries)
{
    TestInstance k;
    cKeloDim& d = *k.dim;
    KeloStatus_t& s = k.engine.status;
    EXPECT_FALSE(d.OsnapOrIntersecOn());
    s.intersecon = 1;
    EXPECT_TRUE(d.OsnapOrIntersecOn());
    EXPECT_FALSE(d.SelectForHideOn()); // intersecting
    s = KeloStatus_t{};
    s.zoomon = 1;
    s.SelectVertices = 1;
    s.lineon = 2;
    EXPECT_TRUE(d.SelectForHideOn());
    s = KeloStatus_t{};
    EXPECT_TRUE(d.SelectForHideOn());
    // With nothing active in the status, SelectStay decides, until selecton is set.
    k.prop->SelectStay(0);
    EXPECT_FALSE(d.SelectForHideOn());
    s.selecton = 2;
    EXPECT_TRUE(d.SelectForHideOn());

    // A negative ShowClr lets the colour passed in through; 2 overrides it.
    d.ShowClr = -1;
    EXPECT_EQ(d.GetDrawHandleClr(6), 6);
    d.ShowClr = 2;
    EXPECT_EQ(d.GetDrawHandleClr(6), 2);
    d.SelectPoints = true;
    d.PointsToSelect = 3;
    d.SelectPointsId = "id";
    d.CancelSelectPoints();
    EXPECT_FALSE(d.SelectPoints);
    EXPECT_EQ(d.PointsToSelect, 0);
    EXPECT_EQ(d.SelectPointsId, "");
}
