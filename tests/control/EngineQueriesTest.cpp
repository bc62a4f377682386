// The engine queries: the analysis walk over the pages (the walker is
// recorded), the page-by-page redraw through the drawing API, the redo
// string and its clearing, the first point of a line input and the check
// mark of a toggle command's caption.
#include "GuiApp.h"
#include "SurfaceEngine.h"
#include "RecordingSurface.h"
#include "TestInstance.h"
#include "TestUtil.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibFileIO.h"
#include "control/common/cDirect.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/view/ViewLinks.h"
#include "control/view/AnalyzeWalker.h"
#include "control/xml/cAnalyze.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// What the walker was asked to do.
struct Walked {
    std::vector<std::string> steps;
    int32_t action = 0;
};

// Keeps its record by reference in the fixture: Analyze receives the walker itself through a
// unique_ptr, so the steps have to live outside it to be read afterwards.
struct RecordingWalker : AnalyzeWalker {
    Walked& w;
    explicit RecordingWalker(Walked& walked) : w(walked)
    {
        // Six different values in the order in which they must come back as extents 1 to 6, so two
        // swapped bounds would show.
        x_Min = 1, y_Min = 2, z_Min = 3, x_Max = 4, y_Max = 5, z_Max = 6;
        m_MaxItem = 42;
    }
    bool BeginAnalyze() override
    {
        w.action = m_Action;
        w.steps.push_back("begin");
        return true;
    }
    bool AnalyzeMemory(std::vector<uint8_t>& page, LibMath::Matrix& m) override
    {
        // The upper bounds are the last valid indexes, so 3 and 3 stand for a 4 by 4 matrix. With
        // other bounds the loop is not entered and no element is read.
        bool identity = m.RowsUpper() == 3 && m.ColsUpper() == 3;
        for (int32_t r = 0; r <= 3 && identity; ++r)
            for (int32_t c = 0; c <= 3; ++c)
                identity = identity && m(r, c) == (r == c ? 1.0f : 0.0f);
        // The first byte becomes a single digit, which is enough for page numbers up to 9.
        w.steps.push_back(std::string("page ") + static_cast<char>('0' + page[0]) + (identity ? " identity" : ""));
        return true;
    }
    bool EndAnalyze() override
    {
        w.steps.push_back("end");
        return true;
    }
};

struct Links : ViewLinks {
    using ViewLinks::ViewLinks;
    bool continueUndo = false;
    std::vector<std::string> redraws;
    bool ContinueUndo() override { return continueUndo; }
    void RedrawMemory(std::vector<uint8_t>& page, const LibMath::Matrix&, float, float, float, float) override
    {
        redraws.push_back(std::string("page ") + static_cast<char>('0' + page[0]));
    }
};

struct Queries : ::testing::Test {
    // Members are destroyed in reverse order, so the folders and the engine declared before the
    // instance outlive it.
    QTemporaryDir program, work;
    RecordingEngine engine;
    std::unique_ptr<KeloInstance> in;
    std::unique_ptr<Links> links;
    cModSxd* s = nullptr;
    Walked walked;

    void SetUp() override
    {
        GuiApp();
        in = std::make_unique<KeloInstance>(program.path().toStdString());
        in->Dim().sWorkDir(work.path().toStdString());
        in->Engine(&engine);
        links = std::make_unique<Links>(*in);
        s = &in->Store();
        s->OpenSxdFiles();
        s->ResetSxdData();
        // The factory is shared by the whole program and this one captures the fixture, so
        // TearDown has to clear it before the fixture is gone.
        AnalyzeWalker::Make() = [this] { return std::make_unique<RecordingWalker>(walked); };
    }
    void TearDown() override
    {
        AnalyzeWalker::Make() = nullptr;
        s->CloseSxdFiles(1);
        links.reset();
        in.reset();
    }
    std::string PopUndo()
    {
        // Operation 2 takes the newest entry off the buffer; with nothing in it the string stays
        // empty.
        int16_t op = 2;
        std::string e;
        in->Store1().UndoBuffer(op, e);
        return e;
    }
    // Pages 1..n whose first byte is their number; page n stays in the buffer.
    void Pages(int n)
    {
        // Five header bytes for each page, so 15 for three pages; a longer header is left as it
        // is.
        if (s->sxdheader.size() < static_cast<size_t>(5 * n))
            s->sxdheader.resize(static_cast<size_t>(5 * n), '\0');
        for (int p = 1; p <= n; ++p) {
            s->sxdarr.assign(cModSxd::BufferBytes, 0);
            s->sxdarr[0] = static_cast<uint8_t>(p);
            // A failed assertion in a helper ends the helper only, not the test that called it.
            ASSERT_TRUE(s->SaveSxddata(static_cast<float>(p), s->sxdarr));
        }
        s->aasxdar = static_cast<float>(n);
    }
};

TEST_F(Queries, ExtentsOfAnEmptyDrawingAreSixValues)
{
    AnalyzeWalker::Make() = [] { return std::make_unique<cAnalyze>(); }; // the real walker
    const AnalyzeResult r = s->Analyze(5);
    // Action 5 answers through the extents, so the value stays empty.
    EXPECT_TRUE(r.value.isEmpty());
    ASSERT_EQ(r.extents.size(), 7u); // 1..6
    for (size_t i = 1; i <= 6; ++i)
        EXPECT_EQ(r.extents[i], 0.0f);
}

TEST_F(Queries, EveryPageIsWalkedWithTheIdentityAndTheLastStaysInTheBuffer)
{
    Pages(3);
    const AnalyzeResult r = s->Analyze(5);
    EXPECT_EQ(walked.action, 5);
    EXPECT_EQ(walked.steps,
              (std::vector<std::string>{"begin", "page 1 identity", "page 2 identity", "page 3 identity", "end"}));
    EXPECT_EQ(r.extents, (std::vector<float>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(s->sxdarr[0], 3);
    EXPECT_EQ(s->aasxdar, 3.0f);
}

TEST_F(Queries, ResultsByAction)
{
    // Actions 3 and 6 give back the walker's m_MaxItem, the 42 set by the recorder, while 1 and 2
    // give true.
    EXPECT_EQ(s->Analyze(3).value.toLong(), 42);
    EXPECT_EQ(s->Analyze(6).value.toLong(), 42);
    EXPECT_TRUE(s->Analyze(2).value.toBool());
    EXPECT_TRUE(s->Analyze(1).value.toBool());
    EXPECT_TRUE(s->Analyze(7).value.isEmpty()); // outside 1..6
}

TEST_F(Queries, HandleSwapPushesTheContinuedEntryHighWordFirst)
{
    cDirect& d = in->Direct();
    d.SwapHandle1 = 5, d.SwapHandle2 = 7, d.SwapHandleCnt = 2;
    links->continueUndo = true;
    EXPECT_TRUE(s->Analyze(4).value.toBool());
    EXPECT_EQ(s->ContRedo, 1);
    // The entry is a 16-bit kind and two handles, each as high word then low word, with the low
    // byte first inside a word. E2 FF is -30, the negative kind of an entry that continues an
    // undo; handle 5 becomes 00 00 05 00.
    EXPECT_EQ(HexOf(PopUndo()), "E2 FF 00 00 05 00 00 00 07 00");

    links->continueUndo = false;
    s->ContRedo = 0;
    d.SwapHandle1 = 0x12345, d.SwapHandle2 = 1;
    s->Analyze(4);
    // Without continuation the kind is plain 30, 1E 00. Handle 0x12345 splits into 0x0001 and
    // 0x2345 and so reads 01 00 45 23, which a handle below 65536 could not show.
    EXPECT_EQ(HexOf(PopUndo()), "1E 00 01 00 45 23 00 00 01 00");
}

TEST_F(Queries, SwapThatFoundNothingPushesNothing)
{
    in->Direct().SwapHandleCnt = 0;
    EXPECT_TRUE(s->Analyze(4).value.isEmpty());
    EXPECT_EQ(PopUndo(), "");
}

TEST_F(Queries, RedrawGoesPageByPageThroughTheDrawingApi)
{
    Pages(2);
    s->drawchange = 1;
    s->wdminx = 0, s->wdminy = 0, s->wdmaxx = 10, s->wdmaxy = 10;
    // Equal edges make a window without width, which the redraw must replace by the drawing area
    // from 0 to 10.
    s->zx1 = s->zx2 = 0;
    s->RedrawMemory();
    EXPECT_EQ(links->redraws, (std::vector<std::string>{"page 1", "page 2"}));
    EXPECT_EQ(s->sxdarr[0], 2);
    EXPECT_EQ(s->zx2, 10.0f); // the flat window became the drawing area (no screen: no fitting)

    s->horind = 1;
    s->ResetScreen();
    // Flat again, now at 3 and with a screen set up. The checks are inequalities because the
    // fitted window has to contain the area from 0 to 10 but may be wider.
    s->zx1 = s->zx2 = 3;
    links->redraws.clear();
    s->RedrawMemory();
    EXPECT_EQ(links->redraws.size(), 2u);
    EXPECT_LE(s->zx1, 0.0f); // fitted around the drawing area
    EXPECT_GE(s->zx2, 10.0f);

    links->redraws.clear();
    s->drawchange = 0; // no redraw asked: the record walk instead
    s->RedrawMemory();
    EXPECT_TRUE(links->redraws.empty());
}

TEST_F(Queries, RedoStringToUseNext)
{
    // All sources are filled at once and then switched off one by one, which shows their order:
    // CurRedoStr while ContRedo is set, then a non-empty redostr, then PushRedoStr if RedoPush is
    // set, and otherwise nothing.
    s->CurRedoStr = "cur";
    s->redostr = "pending";
    in->Dim().PushRedoStr = "pushed";
    s->ContRedo = 1;
    EXPECT_EQ(s->GetRedoStr(), "cur");
    EXPECT_EQ(links->GetRedoStr(), "cur"); // the store's links answer the same
    s->ContRedo = 0;
    EXPECT_EQ(s->GetRedoStr(), "pending");
    s->redostr.clear();
    s->RedoPush = 0;
    EXPECT_EQ(s->GetRedoStr(), "");
    s->RedoPush = 1;
    EXPECT_EQ(s->GetRedoStr(), "pushed");
}

TEST_F(Queries, ErasingTheRedoStackKeepsTheOwnStringOnceWhileUndoContinues)
{
    const std::string file = in->Dim().sWorkDir() + "~Redo.tmp";
    auto setUp = [&] {
        s->redostr = "pending";
        s->RedoPush = 1;
        s->CurRedoStr = "cur";
        in->Dim().PushRedoStr = "pushed";
        // An empty file is enough to see the deletion. The local QFile closes it on leaving the
        // lambda, before the erase.
        QFile f(QString::fromStdString(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    setUp();
    s->ContUndo = 1;
    links->EraseRedoStr();
    EXPECT_EQ(s->redostr, "");
    EXPECT_EQ(s->RedoPush, 0);
    EXPECT_EQ(in->Dim().PushRedoStr, "");
    EXPECT_FALSE(LibFileIO::FileExists(file));
    EXPECT_EQ(s->ContUndo, 0);
    EXPECT_EQ(s->CurRedoStr, "cur");

    // ContUndo is not set again and is still 0 from the first call, so this time CurRedoStr is
    // cleared too.
    setUp();
    s->EraseRedoStr();
    EXPECT_EQ(s->CurRedoStr, "");
}

TEST_F(Queries, LineStartPointOnlyDuringALineInput)
{
    s->LineStartX = 1, s->LineStartY = 2, s->LineStartZ = 3;
    float x = 9, y = 9, z = 9;
    s->lineon = 1;
    // A running line input without firstsec is not enough: the call returns false and x keeps its
    // 9.
    EXPECT_FALSE(s->GetLineStartPoint(x, y, z));
    EXPECT_EQ(x, 9.0f);
    s->firstsec = 1;
    EXPECT_TRUE(s->GetLineStartPoint(x, y, z));
    EXPECT_EQ(std::vector<float>({x, y, z}), std::vector<float>({1, 2, 3}));
}

TEST_F(Queries, ToggleCaptionsTakeTheCheckMark)
{
    struct Case {
        int16_t command;
        int16_t* flag;
    };
    // The mark replaces the second last character, so "Grid" with two spaces keeps its length of
    // six.
    const std::string marked = std::string("Grid") + static_cast<char>(251) + " ";
    // Each command is tied to its own flag. The flag is set back at the end of a pass, so no other
    // toggle is on when the next command is tried.
    for (const Case& c : {Case{104, &s->FastTextOn}, Case{105, &s->OrthoOn}, Case{106, &s->GridOn},
                          Case{107, &s->SnapOn}, Case{134, &s->PlaneOn}}) {
        std::string caption = "Grid  ";
        s->EnableOnoma(c.command, caption);
        EXPECT_EQ(caption, "Grid  ") << c.command; // flag off
        *c.flag = 1;
        s->EnableOnoma(c.command, caption);
        EXPECT_EQ(caption, marked) << c.command;
        *c.flag = 0;
    }
    // The grid flag stays on for both checks below: 108 is not one of the toggle commands, and a
    // caption of one character has no second last place to overwrite.
    s->GridOn = 1;
    std::string other = "Grid  ";
    s->EnableOnoma(108, other);
    EXPECT_EQ(other, "Grid  ");
    std::string tiny = "G";
    s->EnableOnoma(106, tiny);
    EXPECT_EQ(tiny, "G");
}

} // namespace
