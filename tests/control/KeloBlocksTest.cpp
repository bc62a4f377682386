// The block, layer and zoom members on a control with the real store; the
// block action's file is written by the test's interpreter as the engine's
// block command would.
#include "PublicQueries.h"

#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/shell/cKelo_events.h"

#include <QDir>
#include <QFile>

namespace {

// Command 40 makes this control's interpreter write "new" to blockName + ".blk" in a temporary
// folder that DirsSet has given to the shell. A test has to set blockName to the name it passes to
// CreateBlock, or the file lands under another name.
struct BlockControl : QueryControl {
    QTemporaryDir lib;
    std::string blockName;
    // False plays a block command that runs but leaves no file behind.
    bool writes = true;
    BlockControl()
    {
        k.Shell().DirsSet("", "", lib.path().toStdString() + "/", "");
        // The lambda reads blockName and writes when the command runs, not here, so a test may set
        // both after construction.
        q.onCommand = [this](int16_t c) {
            if (c != 40 || !writes)
                return;
            QFile f(lib.filePath(QString::fromStdString(blockName) + ".blk"));
            if (f.open(QIODevice::WriteOnly))
                f.write("new");
        };
    }
    QString Block(const char* name) { return lib.filePath(QString(name) + ".blk"); }
    // Returns void because ASSERT_TRUE needs that; a failed open ends only this helper, and the
    // calling test goes on.
    static void Put(const QString& path, const char* bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that can't be opened reads as empty, so a lost file can't pass for "old" or "new".
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Leaves the four window values it gets by reference as they are, so a test sees the zoom the
// control worked out itself.
struct ZoomEvents : KeloEvents {
    std::function<void()> onZoom;
    std::vector<bool> historyOff;
    void ZoomChange(float&, float&, float&, float&) override
    {
        if (onZoom)
            onZoom();
    }
};

} // namespace

TEST(KeloBlocks, CreateBlockWritesTheNamedFileAndKeepsTheOldOneOnFailure)
{
    struct Case {
        const char* name;
        bool writes;
        bool result;
        QByteArray after; // of the file that existed before
    };
    const Case cases[] = {
        {"eightchr", true, true, "new"},
        {"ninechars", true, false, "old"},
        {"ΦΩΤΙΣΜΟΣ", true, true, "new"}, // eight letters, however many bytes
        {"ΦΩΤΙΣΜΟΙΣ", true, false, "old"},
        {"a/b", true, false, ""},
        {"..", true, false, ""},
        {"kept", false, false, "old"},
    };
    for (const Case& c : cases) {
        BlockControl t;
        t.blockName = c.name;
        t.writes = c.writes;
        // A name with a slash or ".." has no block file directly in the folder, so no old file is
        // laid down and none is read back.
        const bool plain = QString(c.name).indexOf('/') < 0 && QString(c.name) != "..";
        if (plain)
            BlockControl::Put(t.Block(c.name), "old");
        cKelo::LongArr h{0, t.Line(0, 0, 1, 1)};
        EXPECT_EQ(t.k.CreateBlock(h, c.name, 1.5f, 2), c.result) << c.name;
        if (plain) {
            EXPECT_EQ(BlockControl::Read(t.Block(c.name)), c.after) << c.name;
        }
        // Names that are too long or not plain are refused before the command runs, whereas "kept"
        // gets as far as the command and fails after it. The size counts letters, not bytes: the
        // eight Greek capitals are 16 bytes of UTF-8 but pass.
        EXPECT_EQ(t.q.Took(40), plain && QString::fromUtf8(c.name).size() <= 8) << c.name;
        EXPECT_EQ(QDir(t.lib.path()).entryList(QDir::Files).size(), plain ? 1 : 0) << c.name << ": nothing left aside";
    }
    BlockControl t;
    // Handles start at index 1, so an array holding only slot 0 selects nothing.
    cKelo::LongArr none{0};
    EXPECT_FALSE(t.k.CreateBlock(none, "empty", 0, 0));
}

TEST(KeloBlocks, CreateBlockHandsTheNameAndPointAsTexts)
{
    BlockControl t;
    t.blockName = "base";
    cKelo::LongArr h{0, t.Line(0, 0, 1, 1)};
    ASSERT_TRUE(t.k.CreateBlock(h, "base", 1.5f, -2));
    EXPECT_EQ(t.q.blockNames, (std::vector<std::string>{"base"}));
    EXPECT_EQ(t.q.points, (std::vector<std::string>{"1.5 -2"}));
}

TEST(KeloLayers, GetAndSetTheTable)
{
    QueryControl t;
    std::vector<std::string> names;
    std::vector<int16_t> states;
    EXPECT_EQ(t.k.GetLayers(names, states), 256);
    ASSERT_EQ(names.size(), 256u);
    ASSERT_EQ(states.size(), 256u);

    // Another size: refused after the cancel, nothing redrawn.
    std::vector<std::string> few(100);
    // Took looks at the commands gathered so far; clearing them first ties the checks below to
    // this one call.
    t.q.Taken.clear();
    EXPECT_FALSE(t.k.SetLayers(few, states));
    EXPECT_TRUE(t.q.Took(1));
    EXPECT_FALSE(t.q.Took(31));

    // Three entries to tell apart: the carriage return comes back as a blank, state 9 is reset to
    // 0, and state 5 is kept.
    names[2] = "one\rtwo";
    states[3] = 9;
    states[4] = 5;
    // Cleared beforehand so that the flag found set afterwards comes from SetLayers.
    t.c.Dim().IsChanged = false;
    t.q.Taken.clear();
    ASSERT_TRUE(t.k.SetLayers(names, states));
    EXPECT_EQ(states[3], 0) << "the caller's array too";
    EXPECT_TRUE(t.q.Took(31));
    EXPECT_TRUE(t.k.Shell().IsChanged());
    std::vector<std::string> n2;
    std::vector<int16_t> s2;
    t.k.GetLayers(n2, s2);
    EXPECT_EQ(n2[2], "one two");
    EXPECT_EQ(s2[3], 0);
    EXPECT_EQ(s2[4], 5);
}

TEST(KeloZoom, OneStepAboutTheCentreNeverOnTheHistory)
{
    struct Case {
        const char* member;
        bool out;
        float width;
    };
    // The window set below is 100 wide, so one step in gives 80 and one step out 120.
    const Case cases[] = {{"ZoomIn", false, 80}, {"ZoomOut", true, 120}};
    for (const Case& c : cases) {
        QueryControl t;
        float a[6] = {0, 0, 0, 1000, 750, 0};
        ASSERT_TRUE(t.k.Shell().SetBoundsKelo(a[0], a[1], a[2], a[3], a[4], a[5]));
        float z[4] = {450, 337.5f, 550, 412.5f};
        ASSERT_TRUE(t.k.Shell().SetBoundsZoom(z[0], z[1], z[2], z[3]));
        ZoomEvents events;
        int zooms = 0;
        // The callback calls the zoom member again from inside its own event; a count of exactly
        // one shows that the inner call neither zooms nor raises a further event.
        events.onZoom = [&] {
            ++zooms;
            // Sampled during the event, since the flag is on only while the zoom runs and is off
            // again after the call.
            events.historyOff.push_back(t.c.Dim().fNotAddInStack);
            // A call of the same member meanwhile returns at once.
            c.out ? t.k.ZoomOut() : t.k.ZoomIn();
        };
        t.k.Events().SetListener(&events);
        c.out ? t.k.ZoomOut() : t.k.ZoomIn();
        // events is destroyed before t, so it is detached while both still exist.
        t.k.Events().SetListener(nullptr);
        float w[4];
        ASSERT_TRUE(t.k.Shell().GetBoundsZoom(w[0], w[1], w[2], w[3]));
        // The view fits the window to whole pixels.
        EXPECT_NEAR(w[2] - w[0], c.width, 0.1) << c.member;
        // The centre stays put: (450 + 550) / 2 = 500 across and (337.5 + 412.5) / 2 = 375 up.
        EXPECT_NEAR((w[2] + w[0]) / 2, 500, 0.1) << c.member;
        EXPECT_NEAR((w[3] + w[1]) / 2, 375, 0.1) << c.member;
        EXPECT_EQ(zooms, 1) << c.member;
        EXPECT_EQ(events.historyOff, std::vector<bool>{true}) << c.member;
        EXPECT_FALSE(t.c.Dim().fNotAddInStack) << c.member;
        EXPECT_FALSE(t.q.Took(26)) << c.member;
    }
}

TEST(KeloZoom, OutOfTheAreaGoesBackAndAZeroStepLeavesTheWindow)
{
    QueryControl t;
    float a[6] = {0, 0, 0, 400, 300, 0};
    ASSERT_TRUE(t.k.Shell().SetBoundsKelo(a[0], a[1], a[2], a[3], a[4], a[5]));
    float z[4] = {0, 0, 400, 300};
    ASSERT_TRUE(t.k.Shell().SetBoundsZoom(z[0], z[1], z[2], z[3]));
    float before[4], after[4];
    // Read back rather than taken from z, because the view may adjust the window to whole pixels.
    // It is read ahead of ZoomOut, so the comparison at the end covers both zoom calls.
    t.k.Shell().GetBoundsZoom(before[0], before[1], before[2], before[3]);
    t.q.Taken.clear();
    // The window already fills the 400 by 300 area, so a step out would pass its edges; command 26
    // is taken instead.
    t.k.ZoomOut();
    EXPECT_TRUE(t.q.Took(26));

    t.c.Prop().ZoomFactor(0);
    t.q.Taken.clear();
    t.k.ZoomIn();
    t.k.Shell().GetBoundsZoom(after[0], after[1], after[2], after[3]);
    EXPECT_EQ(std::vector<float>(after, after + 4), std::vector<float>(before, before + 4));
    EXPECT_FALSE(t.q.Took(26));
}

TEST(KeloCopies, CopyItemsHandsTheMoveAndReturnsTheNewHandles)
{
    QueryControl t;
    const int32_t a = t.Line(0, 0, 1, 1), b = t.Line(2, 2, 3, 3);
    // A marker value: a refused call has to leave it in place.
    rt::Variant ret("kept");
    cKelo::LongArr none{0};
    EXPECT_FALSE(t.k.CopyItems(none, 1, 2, ret));
    EXPECT_EQ(ret, rt::Variant("kept"));

    // The copy action makes one new record an item.
    bool heldDuring = false;
    // Stands in for the copy command by adding two lines while it runs; CopyItems has to find
    // their handles, b + 1 and b + 2, and return them after an unused slot 0.
    t.q.onCommand = [&](int16_t c) {
        if (c != 33)
            return;
        heldDuring = t.k.Shell().HoldNewUserItemsOn;
        t.Line(1, 2, 2, 3);
        t.Line(3, 4, 4, 5);
    };
    cKelo::LongArr both{0, a, b};
    ASSERT_TRUE(t.k.CopyItems(both, 1, 2, ret));
    EXPECT_EQ(t.q.moves, (std::vector<std::string>{"1 2"}));
    EXPECT_EQ(ret, rt::Variant::Array(3, {0, b + 1, b + 2}));
    EXPECT_TRUE(heldDuring);
    EXPECT_FALSE(t.k.Shell().HoldNewUserItemsOn);
    EXPECT_FALSE(t.c.Dim().StopActionsOn);

    // No copy made: False, vRetHandles as passed.
    t.q.onCommand = nullptr;
    // With no callback the command adds no record, so the same selection that succeeded above now
    // fails.
    ret = rt::Variant("kept");
    EXPECT_FALSE(t.k.CopyItems(both, 1, 2, ret));
    EXPECT_EQ(ret, rt::Variant("kept"));
}

TEST(KeloCopies, OffsetCopiesInsideAndOutsideACircle)
{
    struct Case {
        const char* member;
        bool inside;
        float radius;
    };
    // Offsetting the circle of radius 10 by 2 gives 8 inside and 12 outside.
    const Case cases[] = {{"CopyInside", true, 8}, {"CopyOutside", false, 12}};
    for (const Case& c : cases) {
        QueryControl t;
        const int32_t circle = t.Nav().Add_Circle(0, 0, 0, 10, 1, 1, 0, 0, t.none);
        cKelo::LongArr h{0, circle};
        rt::Variant ret;
        ASSERT_TRUE(c.inside ? t.k.CopyInside(h, 2, ret) : t.k.CopyOutside(h, 2, ret)) << c.member;
        // Slot 0 and one handle: a single copy was made.
        ASSERT_EQ(ret.arrayItems().size(), 2u) << c.member;
        cKelo::LongArr made{0, ret.arrayItems()[1].toLong()};
        float b[6] = {};
        ASSERT_TRUE(t.k.GetBorder(made, b[0], b[1], b[2], b[3], b[4], b[5])) << c.member;
        // The circle is centred on the origin, so the border's largest and smallest x are the
        // radius and its negative.
        EXPECT_NEAR(b[3], c.radius, 0.05) << c.member;
        EXPECT_NEAR(b[0], -c.radius, 0.05) << c.member;
    }
}
