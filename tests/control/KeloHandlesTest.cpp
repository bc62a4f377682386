// The handle, selection, key and point-picking members on a control with
// the real store and walk and a recording interpreter that answers the
// item property queries.
#include "PublicControl.h"

#include "control/common/cHandle.h"
#include "control/shell/cKelo_events.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_store.h"
#include "control/view/AnalyzeWalker.h"

#include <QDir>
#include <QFile>

#include <limits>
#include <map>

namespace {

// The interpreter's property query answered from a table of the test
// (an item not in it is a line from (1, 1) to (5, 4)); the parameters of
// the direct edits recorded; a hook after each command taken.
struct HandlesInterpreter : RecordingInterpreter {
    using RecordingInterpreter::RecordingInterpreter;
    // An item the table does not name gets these defaults whatever the store holds: a line drawn
    // by Line(10) is still reported as running from (1, 1) to (5, 4). Tests that depend on
    // geometry must count with the reported values.
    struct Item {
        int32_t type = 2;
        std::vector<float> data{1, 1, 0, 5, 4, 0};
    };
    std::map<int32_t, Item> items;
    // One text for each parameter setter called, in the order of the calls. Taken records the
    // commands apart from this, so a test can check that a refused edit left neither.
    std::vector<std::string> data;
    // Set by a test to make the engine look busy.
    bool inProgress = false;
    std::function<void(int16_t)> onCommand;
    // Left empty, SetSxdProperties answers false, so a rewrite succeeds only in a test that
    // supplies one.
    std::function<bool(const Handles&)> onRewrite;

    bool fActionInProgress() override { return inProgress; }
    bool GetSxdProperties(const Handles& handles, rt::OneBased<int32_t>& types, PropertyLists& properties,
                          DataLists& d) override
    {
        for (int32_t i = 1; i <= handles.UBound(); ++i) {
            // The count comes first because operator[] on the map would add an entry for an
            // unknown handle. This way the table stays as the test wrote it.
            const Item item = items.count(handles[i]) ? items[handles[i]] : Item{};
            types[i] = item.type;
            properties[i] = rt::OneBased<std::string>{"p"};
            rt::OneBased<float> reals;
            for (float v : item.data)
                reals.Add(v);
            d[i] = reals;
        }
        return true;
    }
    bool SetSxdProperties(const Handles& handles, const rt::OneBased<int32_t>&, const PropertyLists&,
                          const DataLists&) override
    {
        return onRewrite && onRewrite(handles);
    }
    void SetMoveData(float x, float y) override { data.push_back("Move " + Text({x, y})); }
    void SetRotateData(float x, float y, float t) override { data.push_back("Rotate " + Text({x, y, t})); }
    void SetMirrorData(float a, float b, float c, float e) override { data.push_back("Mirror " + Text({a, b, c, e})); }
    void SetScaleData(float a, float b, float c, float e) override { data.push_back("Scale " + Text({a, b, c, e})); }
    void SetTransformArray(const LibMath::Matrix& m) override
    {
        // Three of the nine elements are enough to catch a transposed matrix: the 5 that the tests
        // put at (3, 1) would then stand at (1, 3) and be missing from the text.
        data.push_back("Matrix " + Text({m(1, 1), m(2, 2), m(3, 1)}));
    }
    void SetBlockName(const std::string& name) override { data.push_back("Block " + name); }
    void SetCordXY(float x, float y) override { data.push_back("At " + Text({x, y})); }
    void KeloAction(int16_t& type) override
    {
        // The base may take none, one or several commands for a call, so the ones added are found
        // by comparing the length of Taken before and after. The hook runs after the base has
        // finished. Going by index stays valid when the hook itself draws and makes Taken grow,
        // where an iterator would not.
        const size_t before = Taken.size();
        RecordingInterpreter::KeloAction(type);
        if (onCommand)
            for (size_t i = before; i < Taken.size(); ++i)
                onCommand(Taken[i]);
    }
    // Joins the values with single blanks in short form, so that expected texts are easy to write:
    // 2 and 2.5 give "2 2.5", without trailing zeros.
    static std::string Text(std::initializer_list<float> values)
    {
        std::string s;
        for (float v : values)
            s += (s.empty() ? "" : " ") + QString::number(v, 'g', 7).toStdString();
        return s;
    }
    bool Took(int16_t command) const { return std::count(Taken.begin(), Taken.end(), command) != 0; }
};

// A control with an open session and an empty drawing named "plan". The recording interpreter is
// put in before Open, and the drawing gets its name before the store is opened and loaded.
struct HandlesControl : PublicControl {
    HandlesInterpreter hi{k.klIndex()};
    HandlesControl()
    {
        k.Nav()->Interpreter(&hi);
        Open();
        // The interpreter's load names the drawing; the walk takes a store
        // without a name for no drawing.
        Dim().sKeloFile = "plan";
        k.Instance()->Store().OpenSxdFiles();
        k.Instance()->Store().LOADsxdFile("plan");
    }
    // hi is a member of this type and is destroyed before the control in the base, so the control
    // must let go of the pointer first.
    ~HandlesControl() { k.Nav()->Interpreter(nullptr); }
    // Draws from (x, 1) to (x + 4, 4) and returns the handle. With the default x this is exactly
    // the line the interpreter reports for an item it does not know.
    int32_t Line(float x = 1)
    {
        float x1 = x, y1 = 1, z1 = 0, x2 = x + 4, y2 = 4, z2 = 0;
        cKelo::Pen pen;
        return k.Add_Line(x1, y1, z1, x2, y2, z2, rt::Variant(), pen);
    }
    int32_t Point(float x)
    {
        float px = x, py = 2, pz = 0;
        cKelo::Pen pen;
        return k.Add_Point(px, py, pz, rt::Variant(), pen);
    }
    // Forgets the commands and parameters of the set-up, so that the comparisons after it count
    // from here.
    void Clear()
    {
        hi.Clear();
        hi.data.clear();
    }
};

// A walker that counts by the action it is given.
struct HandlesWalker : AnalyzeWalker {
    // Owned by the test, because the walker itself is handed over as a unique_ptr.
    std::vector<int32_t>& actions;
    explicit HandlesWalker(std::vector<int32_t>& a) : actions(a) {}
    bool EndAnalyze() override
    {
        actions.push_back(m_Action);
        // Two different counts tell the test which kind of walk an answer came from: 7 from action
        // 3, 5 from another action.
        m_MaxItem = m_Action == 3 ? 7 : 5;
        return true;
    }
};

// Handle arrays of the control start at element 1 and carry an unused 0 in front. An empty result
// is therefore {0}, with one element, and not an empty vector.
cKelo::LongArr HandlesOf(std::initializer_list<int32_t> h)
{
    cKelo::LongArr a{0};
    a.insert(a.end(), h);
    return a;
}

// One drawing of 10,001 points, shared by the tests that need that many.
struct HandlesBig {
    HandlesControl c;
    cKelo::LongArr all{0};
    HandlesBig()
    {
        // The x values repeat from 0 to 99, so many points share a place while each has a handle
        // of its own.
        for (int32_t i = 0; i < 10001; ++i)
            all.push_back(c.Point(static_cast<float>(i % 100)));
    }
};

} // namespace

TEST(KeloHandles, LastHandleAnswersWithoutASession)
{
    // Never opened, so there is no session to ask.
    PublicControl closed;
    EXPECT_EQ(closed.k.LastHandle(), 0);
    HandlesControl c;
    EXPECT_EQ(c.k.LastHandle(), 0);
    const int32_t h = c.Line();
    EXPECT_EQ(c.k.LastHandle(), h);
    // Through the dispatch table too.
    std::vector<rt::Variant> none;
    rt::Variant r;
    ASSERT_TRUE(c.k.Dispatch().InvokeByName("LastHandle", com::MemberKind::Get, none, r).Ok());
    EXPECT_EQ(r.toLong(), h);
}

TEST(KeloHandles, AllAndSelectedHandlesWithTheTypeFilter)
{
    HandlesControl c;
    const int32_t h1 = c.Line(), h2 = c.Line(10);
    // Starts with other values, so the comparison shows that the array is replaced and not added
    // to.
    cKelo::LongArr got{5, 6, 7};
    EXPECT_EQ(c.k.GetAllHandlesArr(got), 2);
    EXPECT_EQ(got, HandlesOf({h1, h2}));
    constexpr int32_t Line_i = 2, Text_i = 6;
    EXPECT_EQ(c.k.GetAllHandlesArr(got, Text_i), 0);
    EXPECT_EQ(got, HandlesOf({}));
    // Changes only the interpreter's answer; the stored item stays a line. That the filter now
    // finds it proves that the filter goes by the property query.
    c.hi.items[h2].type = Text_i;
    EXPECT_EQ(c.k.GetAllHandlesArr(got, Text_i), 1);
    EXPECT_EQ(got, HandlesOf({h2}));
    EXPECT_EQ(c.k.GetAllHandlesArr(got, Line_i), 1);
    EXPECT_EQ(got, HandlesOf({h1}));
    // Nothing selected: an empty array although the caller's held values.
    cKelo::LongArr selected{0, 9, 9};
    EXPECT_EQ(c.k.GetSelectedHandlesArr(selected), 0);
    EXPECT_EQ(selected, HandlesOf({}));
    EXPECT_FALSE(c.k.isSelected());
}

TEST(KeloHandles, TenThousandAndOneItems)
{
    HandlesBig big;
    cKelo& k = big.c.k;
    // The type query refuses that many: every handle stays.
    cKelo::LongArr got;
    // The single 0 is the unused first element. A second one would mean that adding a point had
    // failed.
    EXPECT_EQ(std::count(big.all.begin(), big.all.end(), 0), 1);
    EXPECT_EQ(k.GetAllHandlesArr(got), 10001);
    // Points are not in the table and report type 2, so a filter that worked would leave nothing
    // for 6. The full count shows that the filter was dropped.
    EXPECT_EQ(k.GetAllHandlesArr(got, 6), 10001);
    EXPECT_EQ(got, big.all);
    cKelo::LongArr types;
    cKelo::VariantArr props, data;
    cKelo::LongArr many = big.all;
    EXPECT_FALSE(k.GetProperties(many, types, props, data));
    cKelo::LongArr empty;
    // The selection is refused, yet the empty list has by then been filled with the handles of the
    // whole drawing, and the caller keeps them.
    EXPECT_FALSE(k.SelectItems(empty));
    EXPECT_EQ(empty, big.all);
    bool fNew = false;
    int32_t err = 0;
    cKelo::LongArr out;
    rt::Variant vOut;
    // Too many handles are reported in the same way as a bad parameter, with error 2, where a
    // missing session gives 1.
    EXPECT_FALSE(k.DoKeloAction(many, rt::Variant(), 16, fNew, out, vOut, err));
    EXPECT_EQ(err, 2);
}

TEST(KeloHandles, CountsThroughTheAnalysisWalkAndTheSelectionString)
{
    HandlesControl c;
    std::vector<int32_t> actions;
    AnalyzeWalker::Make() = [&] { return std::make_unique<HandlesWalker>(actions); };
    EXPECT_EQ(c.k.MaxItems(), 7);
    cModSxd& sxd = c.k.Instance()->Store();
    // Without a selection the answer needs no walk, which the list of actions at the end confirms.
    EXPECT_EQ(c.k.MaxSelectedItems(), 0);
    // The count is taken from the length of the string, three characters to an item: 9 / 3 = 3. No
    // walk is made for this either.
    sxd.SelectStr = std::string(9, 'a');
    EXPECT_EQ(c.k.MaxSelectedItems(), 3);
    // The marker names no single items, so they must be counted by a walk, here with action 6.
    sxd.SelectStr = prgSxd4::AllSelectMarker();
    EXPECT_EQ(c.k.MaxSelectedItems(), 5);
    // The factory is static and its lambda refers to the local list of actions, so it must be
    // emptied before the test ends.
    AnalyzeWalker::Make() = nullptr;
    EXPECT_EQ(actions, (std::vector<int32_t>{3, 6}));
    sxd.SelectStr.clear();
}

TEST(KeloHandles, PropertiesSelectionFilterAndRegion)
{
    HandlesControl c;
    const int32_t h1 = c.Line(), h2 = c.Line(10);
    cKelo::LongArr none, types;
    cKelo::VariantArr props, data;
    EXPECT_FALSE(c.k.GetProperties(none, types, props, data));
    cKelo::LongArr both = HandlesOf({h1, h2});
    ASSERT_TRUE(c.k.GetProperties(both, types, props, data));
    EXPECT_EQ(types, HandlesOf({2, 2}));
    // The outer arrays start at 1, one entry for each handle, but the array inside an entry starts
    // at 0. The default line thus has six elements here, and the first property is element 0.
    EXPECT_EQ(data[2].arrayItems().size(), 6u);
    EXPECT_EQ(props[1].arrayItems()[0].toString(), "p");

    // The rewrite makes new items; each new handle takes the old one's key.
    ASSERT_TRUE(c.k.SetHandleKey(h1, "K1"));
    ASSERT_TRUE(c.k.SetHandleKey(h2, "K2"));
    c.hi.onRewrite = [&](const KeloInterpreter::Handles& h) {
        std::vector<int32_t> made{0};
        for (int32_t i = 1; i <= h.UBound(); ++i)
            made.push_back(c.Line(20));
        // The new handles stand in the same positions as the old ones, with the unused 0 in front.
        // That order is what pairs the keys: the first new item gets "K1", the second "K2".
        return c.k.Instance()->Handles().SetNewHandles(made, true);
    };
    ASSERT_TRUE(c.k.SetProperties(both, types, props, data));
    ASSERT_EQ(both.size(), 3u);
    // The caller's array must now hold the new handles, which are given out in rising order and so
    // lie above h2.
    EXPECT_GT(both[1], h2);
    EXPECT_GT(both[2], both[1]);
    EXPECT_EQ(c.k.GetHandleKey(both[1]), "K1");
    EXPECT_EQ(c.k.GetHandleKey(both[2]), "K2");

    EXPECT_TRUE(c.k.SetSelectFilter(6));
    EXPECT_EQ(c.Dim().SelectFilter, 6);
    EXPECT_FALSE(c.k.IsSelectedItem(0));

    // Selecting with an empty list takes every item and hands them back.
    cKelo::LongArr all;
    ASSERT_TRUE(c.k.SelectItems(all));
    // Four handles and the unused 0: the two first lines and the two drawn by the rewrite. The
    // rewrite of this test only adds items, so the old lines are still there.
    EXPECT_EQ(all.size(), 5u);
    EXPECT_TRUE(c.k.isSelected());
    EXPECT_TRUE(c.hi.Took(202));
    cKelo::LongArr selected;
    EXPECT_EQ(c.k.GetSelectedHandlesArr(selected), 4);
    EXPECT_EQ(selected, all);

    c.Prop().SelectRegionOn(-1);
    // A box shrunk to the point (3, 3) is accepted and stored, but counts as having no borders.
    EXPECT_TRUE(c.k.SetSelectRegionBoundingBox(3, 3, 3, 3));
    EXPECT_FALSE(c.Dim().RegionHasBorders);
    EXPECT_EQ(c.Dim().xMinSelB, 3);
    EXPECT_EQ(c.Dim().yMaxSelB, 3);
}

TEST(KeloHandles, AreasThatCannotBeLookedAtAnswerMinusOne)
{
    HandlesControl c;
    c.Line();
    // 42 is no handle of this drawing. It marks the array, so any write to it by a refused look
    // would show.
    cKelo::LongArr h{0, 42};
    // From 2 to 2 the area has no width, and in the next call, from 3 to 3, no height.
    EXPECT_EQ(c.k.GetHandlesUnderArea(h, 2, 0, 2, 5), -1);
    EXPECT_EQ(h, HandlesOf({42}));
    EXPECT_EQ(c.k.GetHandlesUnderArea(h, 0, 3, 5, 3), -1);
    // The area is a good one this time; the running action alone must stop the look.
    c.hi.inProgress = true;
    EXPECT_EQ(c.k.GetHandlesUnderArea(h, 0, 0, 5, 5), -1);
    c.hi.inProgress = false;
    EXPECT_EQ(h, HandlesOf({42}));
    // The mouse is not over the control.
    EXPECT_EQ(c.k.GetHandlesUnderSelectCursor(h), -1);
    EXPECT_EQ(h, HandlesOf({42}));
}

// A refused call answers the neutral result: 0 for the looks under the
// cursor or an area (not the -1 of "cannot look now"), and the caller's
// arrays as they were.
TEST(KeloHandles, RefusedLooksAnswerZeroAndLeaveTheArrays)
{
    struct Row {
        const char* state;
        bool open;
    };
    for (const Row row : {Row{"no session", false}, Row{"disabled", true}}) {
        PublicControl c;
        if (row.open) {
            c.Open();
            // Disabled is not the same as closed: the session stays open, which is why the two
            // states part at the keys array below.
            c.k.Shell().Enabled(false);
        }
        cKelo::LongArr h{0, 42};
        EXPECT_EQ(c.k.GetHandlesUnderArea(h, 0, 0, 5, 5), 0) << row.state;
        EXPECT_EQ(c.k.GetHandlesUnderSelectCursor(h), 0) << row.state;
        EXPECT_EQ(h, HandlesOf({42})) << row.state;
        // Through the dispatch table: the keys array is left as passed.
        std::vector<rt::Variant> args{
            rt::Variant::Array(3, {rt::Variant(int32_t(0))}),
            rt::Variant::Array(8, {rt::Variant(QString()), rt::Variant(QStringLiteral("kept"))})};
        rt::Variant r;
        ASSERT_TRUE(c.k.Dispatch().InvokeByName("GetKeyArrByHandlesArr", com::MemberKind::Method, args, r).Ok());
        EXPECT_FALSE(r.toBool()) << row.state;
        if (row.open)
            continue; // a session: the keys of no handles are the array 0..0
        ASSERT_EQ(args[1].arrayItems().size(), 2u) << row.state;
        EXPECT_EQ(args[1].arrayItems()[1].toString(), QStringLiteral("kept")) << row.state;
    }
}

TEST(KeloHandles, KeysOfLiveAndDeletedItems)
{
    HandlesControl c;
    const int32_t live = c.Line();
    // A handle given out whose item is no longer in the drawing.
    const int32_t gone = c.k.Instance()->Handles().NewHandle();
    // The key can be set because the handle has been given out, but reading and searching look for
    // the item itself and find none.
    ASSERT_TRUE(c.k.SetHandleKey(gone, "OLD"));
    EXPECT_EQ(c.k.GetHandleKey(gone), "");
    cKelo::LongArr h{0, 1, 2};
    EXPECT_EQ(c.k.GetHandlesByKey("OLD", h), 0);
    EXPECT_EQ(h, HandlesOf({}));

    // This handle was never given out, so it is refused where the one of a missing item was not.
    EXPECT_FALSE(c.k.SetHandleKey(gone + 100, "X"));
    // Put down first, so that the check after the next call proves that a new key marks the
    // drawing as changed.
    c.Dim().IsChanged = false;
    EXPECT_TRUE(c.k.SetHandleKey(live, " old "));
    EXPECT_TRUE(c.Dim().IsChanged);
    // The search finds " old " under "OLD", so neither the outer blanks nor the case count. The
    // missing item has the same key but is left out, which is why the answer is 1.
    EXPECT_EQ(c.k.GetHandlesByKey("OLD", h), 1);
    EXPECT_EQ(h, HandlesOf({live}));

    // Disabled: the searches find nothing; the set and the key list work.
    c.k.Shell().Enabled(false);
    EXPECT_EQ(c.k.GetHandlesByKey("OLD", h), 0);
    EXPECT_EQ(h, HandlesOf({}));
    EXPECT_TRUE(c.k.SetHandleKey(live, "NEW"));
    cKelo::LongArr one = HandlesOf({live});
    std::vector<std::string> keys;
    EXPECT_TRUE(c.k.GetKeyArrByHandlesArr(one, keys));
    EXPECT_EQ(keys, (std::vector<std::string>{"", "NEW"}));
    c.k.Shell().Enabled(true);
    cKelo::LongArr empty;
    keys = {"a", "b"};
    // An empty handle list answers False but still replaces the keys: the two old values give way
    // to the single unused element.
    EXPECT_FALSE(c.k.GetKeyArrByHandlesArr(empty, keys));
    EXPECT_EQ(keys, (std::vector<std::string>{""}));
}

TEST(KeloHandles, FindByKeyWholeWordsWithoutCase)
{
    HandlesControl c;
    std::vector<int32_t> h;
    for (const char* key : {"AB CD", "XAB", "ABC", "ab"}) {
        h.push_back(c.Line());
        ASSERT_TRUE(c.k.SetHandleKey(h.back(), key));
    }
    cKelo::LongArr found;
    // Whole words without regard to case: "AB CD" and "ab" match, while "XAB" and "ABC" only
    // contain the text inside a longer word.
    EXPECT_EQ(c.k.FindHandlesArrByKey("AB", found, true, false), 2);
    EXPECT_EQ(found, HandlesOf({h[0], h[3]}));
    // With the flags the other way round a part of a word is enough but the case counts, so "AB
    // CD", "XAB" and "ABC" match and "ab" drops out.
    EXPECT_EQ(c.k.FindHandlesArrByKey("AB", found, false, true), 3);
    cKelo::LongArr byKeys;
    // Element 0 of the key array is unused. The result follows the order of the items in the
    // drawing, not that of the keys: "XAB" comes before "ABC" although "abc" was asked for first.
    EXPECT_EQ(c.k.GetHandlesArrByKeyArr({"", "abc", "xab"}, byKeys), 2);
    EXPECT_EQ(byKeys, HandlesOf({h[1], h[2]}));
}

TEST(KeloHandles, PointPicking)
{
    HandlesControl c;
    cKelo::SingleArr none, x, y, z;
    // Three empty arrays mean that no point is known yet, so the picking command has to start.
    ASSERT_TRUE(c.k.SelectPoints("ID", 3, none, none, none));
    EXPECT_EQ(c.hi.Taken, (std::vector<int16_t>{207}));
    EXPECT_EQ(c.Dim().PointsToSelect, 3);
    EXPECT_EQ(c.Dim().SelectPointsId, "ID");
    EXPECT_TRUE(c.Dim().SelectPointsFree);
    EXPECT_FALSE(c.Dim().SelectPointsBoxOn);
    ASSERT_TRUE(c.k.SelectPoints("B", 2, none, none, none, true));
    EXPECT_TRUE(c.Dim().SelectPointsBoxOn);
    // Picking no points at all is refused.
    EXPECT_FALSE(c.k.SelectPoints("N", 0, none, none, none));

    c.Clear();
    cKelo::SingleArr three{0, 1, 2, 3};
    // All three points are given, so nothing is left to pick. The call answers False, and command
    // 207 is followed at once by command 1.
    EXPECT_FALSE(c.k.SelectPoints("F", 3, three, three, three));
    EXPECT_EQ(c.hi.Taken, (std::vector<int16_t>{207, 1}));

    // One point of three exists: the engine holds it, no z.
    cKelo::SingleArr ex{0, 2.5f}, ey{0, -4}, ez{0, 9};
    ASSERT_TRUE(c.k.SelectPoints("O", 3, ex, ey, ez));
    // One point takes 8: an x and a y of four bytes each. The z of 9 has no room there, so it
    // comes back as 0 below.
    EXPECT_EQ(c.k.Instance()->Store().VertexSel.size(), 8u);
    EXPECT_EQ(c.k.GetSelectedPoints(x, y, z), 0); // picking off
    // The points are held before this, but they are handed out only while picking is on.
    c.Dim().SelectPoints = true;
    ASSERT_EQ(c.k.GetSelectedPoints(x, y, z), 1);
    EXPECT_EQ(x, ex);
    EXPECT_EQ(y, ey);
    EXPECT_EQ(z, (cKelo::SingleArr{0, 0}));

    // A y array shorter than x: refused, the points kept.
    cKelo::Floats px{1, 2, 3}, py{1, 2}, pz;
    EXPECT_EQ(c.k.Nav()->SetSelectedPoints(px, py, pz), 0);
    EXPECT_EQ(c.k.GetSelectedPoints(x, y, z), 1);
    c.Dim().SelectPoints = false;
}

TEST(KeloHandles, TheShellsPointPickingAndSelectedHandles)
{
    HandlesControl c;
    ASSERT_TRUE(c.k.PublicCalls().SelectPoints("S", 2, false, true));
    EXPECT_EQ(c.hi.Taken, (std::vector<int16_t>{207}));
    EXPECT_EQ(c.Dim().PointsToSelect, 2);
    // The shell's own point selection (the paste's point) through the command.
    c.Clear();
    constexpr int32_t PasteWindow_command = 212;
    // The shell starts the picking by itself here, without a call by the host, and must end up in
    // the same command with one point to pick.
    c.k.Shell().DispatchCommand(PasteWindow_command);
    EXPECT_TRUE(c.hi.Took(207));
    EXPECT_EQ(c.Dim().PointsToSelect, 1);
    // The id begins with a NUL character. A plain literal would end at it, so the string is put
    // together from two parts.
    EXPECT_EQ(c.Dim().SelectPointsId, std::string(1, '\0') + "@_Paste_Win");

    const int32_t h1 = c.Line(), h2 = c.Line(10);
    cKelo::LongArr both = HandlesOf({h1, h2});
    ASSERT_TRUE(c.k.SelectItems(both));
    // This list has no unused element: the same two handles that the control's arrays carry behind
    // a leading 0.
    EXPECT_EQ(c.k.PublicCalls().SelectedHandles(), (rt::OneBased<int32_t>{h1, h2}));
    // Keeps the handles as the host would get them, in an array with the leading 0.
    struct Moves : KeloEvents {
        std::vector<int32_t> seen;
        void BeforeMove(std::vector<int32_t>& h, float&, float&, bool&) override { seen = h; }
    } moves;
    c.k.Events().SetListener(&moves);
    float dx = 1, dy = 1;
    bool cancel = false;
    c.k.Shell().BeforeMove(dx, dy, cancel);
    // The listener is a local object, so the control must drop the pointer before the test ends.
    c.k.Events().SetListener(nullptr);
    EXPECT_EQ(moves.seen, HandlesOf({h1, h2}));
}

// ---- Transformation and deletion ------------------------------------------------------------

TEST(KeloTransform, ScaleSettlesItsFactors)
{
    HandlesControl c;
    cKelo::LongArr h = HandlesOf({c.Line()});
    float sx = 2, sy = 0;
    // A factor of 0 means "as the other one": 2 and 0 become 2 and 2, and the settled factor is
    // written back to the caller.
    ASSERT_TRUE(c.k.ScaleItems(h, 1, 1, sx, sy));
    EXPECT_EQ(sy, 2);
    EXPECT_EQ(c.hi.data, (std::vector<std::string>{"Scale 1 1 2 2"}));
    EXPECT_TRUE(c.hi.Took(15));
    c.Clear();
    sx = 0;
    sy = 0;
    // With both factors 0 there is none to take over, so the call is refused before a parameter or
    // a command reaches the engine.
    EXPECT_FALSE(c.k.ScaleItems(h, 1, 1, sx, sy));
    EXPECT_TRUE(c.hi.Taken.empty());
    EXPECT_TRUE(c.hi.data.empty());
}

TEST(KeloTransform, StretchOfAMovedBoxIsAMove)
{
    HandlesControl c;
    cKelo::LongArr h = HandlesOf({c.Line(), c.Line(10)});
    c.Clear();
    // The two boxes are the same, so there is nothing to do, and the answer is False without a
    // command.
    EXPECT_FALSE(c.k.StretchItems(h, 0, 0, 10, 10, 0, 0, 10, 10));
    EXPECT_TRUE(c.hi.Taken.empty());
    struct Before : KeloEvents {
        std::vector<std::string> seen;
        void BeforeMove(std::vector<int32_t>&, float&, float&, bool&) override { seen.push_back("Move"); }
        void BeforeTransform(std::vector<int32_t>&, LibMath::Matrix&, bool&) override
        {
            seen.push_back("Transform");
        }
    } before;
    // The host's Before events report the selection.
    ASSERT_TRUE(c.k.SelectItems(h));
    c.k.Events().SetListener(&before);
    // Both corners shift by (3, 4) and the box keeps its size of 10 by 10, so this must go the way
    // of a move: a Move event instead of a Transform event, and command 16.
    EXPECT_TRUE(c.k.StretchItems(h, 0, 0, 10, 10, 3, 4, 13, 14));
    c.k.Events().SetListener(nullptr);
    EXPECT_EQ(before.seen, (std::vector<std::string>{"Move"}));
    EXPECT_TRUE(c.hi.Took(16));
}

TEST(KeloTransform, RotateTurnsTheItemsOrCopies)
{
    HandlesControl c;
    const int32_t h1 = c.Line();
    cKelo::LongArr h = HandlesOf({h1});
    // Gives the setting a known value, so that the second half can show that it is raised for the
    // command and then put back.
    c.Prop().RotateStay(0);
    ASSERT_TRUE(c.k.RotateItems(h, 1, 2, 90));
    EXPECT_EQ(c.hi.data, (std::vector<std::string>{"Rotate 1 2 90"}));
    EXPECT_TRUE(c.hi.Took(13));
    EXPECT_EQ(h, HandlesOf({h1}));
    // With stay the command works on copies, which the caller gets.
    c.Clear();
    int16_t stayDuring = 0;
    int32_t copy = 0;
    // The hook draws the copy that the command would make and notes the setting at that moment,
    // since it is back to 0 when the call returns.
    c.hi.onCommand = [&](int16_t command) {
        if (command == 13) {
            stayDuring = c.Prop().RotateStay();
            copy = c.Line(30);
        }
    };
    ASSERT_TRUE(c.k.RotateItems(h, 1, 2, 90, true));
    c.hi.onCommand = nullptr;
    EXPECT_NE(stayDuring, 0);
    EXPECT_EQ(c.Prop().RotateStay(), 0);
    // The caller's array now names the copy. The original is still in the drawing, hence the count
    // of 2 below.
    EXPECT_EQ(h, HandlesOf({copy}));
    cKelo::LongArr all;
    EXPECT_EQ(c.k.GetAllHandlesArr(all), 2);
}

TEST(KeloTransform, MoveMirrorAndMatrixReachTheEngine)
{
    HandlesControl c;
    cKelo::LongArr h = HandlesOf({c.Line()});
    ASSERT_TRUE(c.k.MoveItems(h, 3, -2));
    ASSERT_TRUE(c.k.MirrorItems(h, 0, 0, 1, 1));
    LibMath::Matrix m(3, 3);
    m(1, 1) = 2;
    m(2, 2) = 3;
    m(3, 1) = 5;
    ASSERT_TRUE(c.k.TransformItems(h, m));
    // Nothing was cleared between the calls, so the list also proves that each of them set its
    // parameters once and in this order.
    EXPECT_EQ(c.hi.data, (std::vector<std::string>{"Move 3 -2", "Mirror 0 0 1 1", "Matrix 2 3 5"}));
    EXPECT_TRUE(c.hi.Took(16));
    EXPECT_TRUE(c.hi.Took(14));
    EXPECT_TRUE(c.hi.Took(203));
}

TEST(KeloTransform, AlignItemInABox)
{
    HandlesControl c;
    const int32_t h = c.Line(); // (1, 1) to (5, 4): centre (3, 2.5)
    float x1 = 0, y1 = 0, x2 = 10, y2 = 10;
    // Left and right at once contradict each other, and None_a asks for nothing. Both must be
    // refused before a move is set.
    EXPECT_FALSE(c.k.AlignItem(x1, y1, x2, y2, h, Left_a + Right_a));
    EXPECT_FALSE(c.k.AlignItem(x1, y1, x2, y2, h, None_a));
    EXPECT_TRUE(c.hi.data.empty());
    // A reversed box is put in order and written back.
    x1 = 10, y1 = 10, x2 = 0, y2 = 0;
    // The centre of the box is (5, 5) and that of the item (3, 2.5), so the move is (5 - 3, 5 -
    // 2.5) = (2, 2.5).
    ASSERT_TRUE(c.k.AlignItem(x1, y1, x2, y2, h, Center_a + Middle_a));
    EXPECT_EQ(std::vector<float>({x1, y1, x2, y2}), std::vector<float>({0, 0, 10, 10}));
    EXPECT_EQ(c.hi.data, (std::vector<std::string>{"Move 2 2.5"}));
    EXPECT_TRUE(c.hi.Took(16));
}

// Geometry that is no Single (not a number, beyond the Single range, a
// text) is refused as the rewrite's own error: False, nothing rewritten, no
// error for the host, the handles as they were.
TEST(KeloHandles, SetPropertiesRefusesGeometryThatIsNoSingle)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const rt::Variant bad[] = {rt::Variant(nan), rt::Variant(std::numeric_limits<float>::infinity()),
                               rt::Variant(1e300), rt::Variant(QString("east"))};
    for (const rt::Variant& value : bad) {
        // A new control for each value, so that nothing from one refusal can carry over into the
        // next.
        HandlesControl c;
        const int32_t h1 = c.Line();
        cKelo::LongArr handles = HandlesOf({h1}), types;
        cKelo::VariantArr props, data;
        ASSERT_TRUE(c.k.GetProperties(handles, types, props, data));
        std::vector<rt::Variant> reals = data[1].arrayItems();
        // Spoils one real out of six, the x of the line's second end; the other five stay good.
        reals[3] = value;
        data[1] = rt::Variant::Array(12, std::move(reals));
        bool rewritten = false;
        // Would answer success if it were reached, so a False from SetProperties can only come
        // from the check of the values before it.
        c.hi.onRewrite = [&](const KeloInterpreter::Handles&) { return rewritten = true; };
        EXPECT_FALSE(c.k.SetProperties(handles, types, props, data)) << value.toString().toStdString();
        EXPECT_FALSE(rewritten);
        EXPECT_EQ(handles, HandlesOf({h1}));
        EXPECT_FALSE(c.Dim().StopActionsOn);
    }
}

TEST(KeloTransform, DoKeloActionRefusals)
{
    cKelo::LongArr out;
    rt::Variant vOut;
    bool fNew = true;
    int32_t err = 7;
    PublicControl closed;
    cKelo::LongArr none;
    // Without a session the error is 1, whatever the other arguments hold.
    EXPECT_FALSE(closed.k.DoKeloAction(none, rt::Variant(), 16, fNew, out, vOut, err));
    EXPECT_EQ(err, 1);

    HandlesControl c;
    cKelo::LongArr h = HandlesOf({c.Line()});
    c.k.Shell().Enabled(false);
    // While the control is disabled the call returns without setting the error, so the 7 must
    // still be there afterwards.
    err = 7;
    EXPECT_FALSE(c.k.DoKeloAction(h, rt::Variant(), 16, fNew, out, vOut, err));
    EXPECT_EQ(err, 7);
    c.k.Shell().Enabled(true);
    const rt::Variant two = rt::Variant::Array(8, {rt::Variant(QString()), rt::Variant(QString("B")),
                                                   rt::Variant(QString("1"))});
    // The parameter does not fit action 40, so the error is 2 and the command is never sent.
    EXPECT_FALSE(c.k.DoKeloAction(h, two, 40, fNew, out, vOut, err));
    EXPECT_EQ(err, 2);
    EXPECT_FALSE(c.hi.Took(40));
    // A record travels by its fields.
    const rt::Variant move = rt::Variant::Record("KeloMove_t", {"xDist", "yDist"}, {rt::Variant(4.0f), rt::Variant(5.0f)});
    EXPECT_TRUE(c.k.DoKeloAction(h, move, 16, fNew, out, vOut, err));
    EXPECT_EQ(err, 0);
    EXPECT_EQ(c.hi.data, (std::vector<std::string>{"Move 4 5"}));
}

TEST(KeloTransform, DoKeloActionRefusesAParameterThatIsNotItsRecord)
{
    // A missing or short parameter is an error of the action (errCode 2),
    // not a transformation by zeros.
    const rt::Variant shortMove = rt::Variant::Record("KeloMove_t", {"xDist"}, {rt::Variant(4.0f)});
    // Two empty rows, where a matrix needs rows 0 to 3.
    const rt::Variant twoRows = rt::Variant::Array(12, {rt::Variant(), rt::Variant()});
    // A field that is no Single (not a number, or beyond the Single range)
    // is as much an error of the action as a missing one.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const rt::Variant nanMove =
        rt::Variant::Record("KeloMove_t", {"xDist", "yDist"}, {rt::Variant(nan), rt::Variant(1.0f)});
    // Given as a plain array, the fields go by position. The third is a scale factor that a double
    // can hold but a Single cannot.
    const rt::Variant hugeScale =
        rt::Variant::Array(5, {rt::Variant(0.0), rt::Variant(0.0), rt::Variant(1e300), rt::Variant(1.0)});
    const rt::Variant textRotate =
        rt::Variant::Array(12, {rt::Variant(1.0f), rt::Variant(1.0f), rt::Variant(QString("ninety"))});
    std::vector<rt::Variant> rows;
    // Builds rows and columns 0 to 3 with 1 on the diagonal and 0 elsewhere, then puts the bad
    // value at (2, 2). The shape is right, so only the check of each element can refuse it.
    for (int r = 0; r <= 3; ++r) {
        std::vector<rt::Variant> row;
        for (int col = 0; col <= 3; ++col)
            row.emplace_back(r == 2 && col == 2 ? nan : float(r == col));
        rows.push_back(rt::Variant::Array(4, std::move(row)));
    }
    const rt::Variant nanMatrix = rt::Variant::Array(12, std::move(rows));
    const struct {
        int32_t action;
        rt::Variant vIn;
    } cases[] = {{13, rt::Variant()}, {14, rt::Variant()}, {15, rt::Variant()}, {16, rt::Variant()},
                 {33, rt::Variant()}, {16, shortMove},     {203, rt::Variant()}, {203, twoRows},
                 {16, nanMove},       {33, nanMove},       {15, hugeScale},     {13, textRotate},
                 {203, nanMatrix}};
    for (const auto& t : cases) {
        HandlesControl c;
        cKelo::LongArr h = HandlesOf({c.Line()}), out;
        // Compared again after the call: an unchanged last handle shows that no copy was drawn
        // before the refusal.
        const int32_t last = c.k.LastHandle();
        rt::Variant vOut;
        // This and the 7 below differ from the expected results, so they show that the call sets
        // both even when it refuses.
        bool fNew = true;
        int32_t err = 7;
        EXPECT_FALSE(c.k.DoKeloAction(h, t.vIn, t.action, fNew, out, vOut, err)) << t.action;
        EXPECT_EQ(err, 2) << t.action;
        EXPECT_FALSE(fNew) << t.action;
        EXPECT_FALSE(c.hi.Took(static_cast<int16_t>(t.action))) << t.action;
        EXPECT_TRUE(c.hi.data.empty()) << t.action;
        EXPECT_EQ(c.k.LastHandle(), last) << t.action;
    }
}

TEST(KeloTransform, DeleteAllFitAndCompare)
{
    HandlesControl c;
    // An empty drawing has nothing to delete, so no command may be sent.
    EXPECT_FALSE(c.k.DeleteAllItems());
    EXPECT_TRUE(c.hi.Taken.empty());
    const int32_t line = c.Line();
    c.k.DeleteAllItems();
    EXPECT_TRUE(c.hi.Took(85));
    EXPECT_TRUE(c.hi.Took(23));

    c.Clear();
    // Two different values, so that a mix-up while putting them back would show. Both are exact in
    // binary, which lets the test compare them with EXPECT_EQ.
    c.Prop().UpRightFactor(0.5f);
    c.Prop().DownLeftFactor(0.75f);
    std::vector<float> during;
    c.hi.onCommand = [&](int16_t command) {
        // The factors must be 0 while the command runs and have their old values again when
        // FitToKelo returns, so they are read here.
        if (command == 50)
            during = {c.Prop().UpRightFactor(), c.Prop().DownLeftFactor()};
    };
    EXPECT_TRUE(c.k.FitToKelo());
    c.hi.onCommand = nullptr;
    EXPECT_EQ(during, (std::vector<float>{0, 0}));
    EXPECT_EQ(c.Prop().UpRightFactor(), 0.5f);
    EXPECT_EQ(c.Prop().DownLeftFactor(), 0.75f);

    int32_t ans = 0;
    // An item compared with itself gives True and the answer 1.
    EXPECT_TRUE(c.k.ComparePolygons(line, line, ans));
    EXPECT_EQ(ans, 1);
    const int32_t other = c.Line(10);
    EXPECT_FALSE(c.k.ComparePolygons(line, other, ans));
}

TEST(KeloTransform, DeleteKeloFileLeavesTheOpenDrawingAndItsBlocks)
{
    HandlesControl c;
    const QString dir = c.data.path() + "/";
    c.Dim().sDataDir(dir.toStdString());
    const auto drawing = [&](const QString& name) {
        QFile f(dir + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length is given because the text starts with two NUL characters, where a plain
        // string would end: 2 + 11 = 13 bytes.
        f.write(QByteArray("\0\0KLO drawing", 13));
    };
    drawing("plan.KLO");
    drawing("other.KLO");
    const QString blocks = QString::fromStdString(c.Dim().sKLFDir());
    ASSERT_TRUE(QDir().mkpath(blocks));
    // A file in the block folder, there to show that deleting another drawing leaves the blocks
    // alone.
    QFile block(blocks + "/b.blk");
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    block.close();

    // "plan" is the drawing that is open, so it is refused although its file exists.
    EXPECT_FALSE(c.k.DeleteKeloFile("plan"));
    EXPECT_TRUE(QFile::exists(dir + "plan.KLO"));
    EXPECT_FALSE(c.k.DeleteKeloFile("missing"));
    EXPECT_TRUE(c.k.DeleteKeloFile("other"));
    EXPECT_FALSE(QFile::exists(dir + "other.KLO"));
    EXPECT_TRUE(QFile::exists(blocks + "/b.blk"));
    // A drawing file is found whatever the case of its name.
    for (const char* stored : {"lower.klo", "Mixed.Klo"}) {
        drawing(stored);
        // Cuts off the extension and lowers the rest, so "Mixed.Klo" is asked for as "mixed":
        // neither the name nor the extension has the case found on disk.
        EXPECT_TRUE(c.k.DeleteKeloFile(QString(stored).section('.', 0, 0).toLower().toStdString())) << stored;
        EXPECT_FALSE(QFile::exists(dir + stored)) << stored;
    }
}

// The open drawing named by another path to it (a "." or ".." in the
// folder, a doubled slash, a linked folder) is still the open drawing: its
// file stays.
TEST(KeloTransform, DeleteKeloFileLeavesTheOpenDrawingByAnyPathToIt)
{
    HandlesControl c;
    const QString dir = c.data.path() + "/";
    c.Dim().sDataDir(dir.toStdString());
    const auto drawing = [&] {
        QFile f(dir + "plan.KLO");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\0\0KLO drawing", 13));
    };
    const QString open = QString::fromStdString(c.k.Nav()->filename());
    // Everything below rests on this: if the open drawing were not the file written by this test,
    // the refusals would prove nothing.
    ASSERT_EQ(open + ".KLO", dir + "plan.KLO");
    QTemporaryDir links;
    const QString linked = links.filePath("linked");
    ASSERT_TRUE(QFile::link(c.data.path(), linked));
    const QString folder = QDir(c.data.path()).dirName();
    for (const QString& name : {dir + "./plan", dir + "../" + folder + "/plan", c.data.path() + "//plan.klo",
                                linked + "/plan", linked + "/./PLAN.KLO"}) {
        // Written anew for each name, so that a file lost in one round cannot make the next ones
        // fail as well.
        drawing();
        EXPECT_FALSE(c.k.DeleteKeloFile(name.toStdString())) << name.toStdString();
        EXPECT_TRUE(QFile::exists(dir + "plan.KLO")) << name.toStdString();
    }
}

TEST(KeloTransform, TheDispatchTableWritesBackArraysAndFactors)
{
    HandlesControl c;
    const int32_t h1 = c.Line(), h2 = c.Line(10);
    // Runs a member by its id and leaves the changed arguments in args for the caller. It uses
    // EXPECT because ASSERT cannot stand in a function that returns a value.
    const auto call = [&](int32_t id, std::vector<rt::Variant>& args) {
        rt::Variant r;
        EXPECT_TRUE(c.k.Invoke(id, args, r).Ok());
        return r;
    };
    // An argument that is no array counts as an empty list.
    std::vector<rt::Variant> all{rt::Variant()};
    EXPECT_EQ(call(0x600302F2, all).toLong(), 2);
    const std::vector<rt::Variant> got = all[0].arrayItems();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1].toLong(), h1);
    EXPECT_EQ(got[2].toLong(), h2);

    // The array filled by the first call goes straight in as the handles. The last factor is 0,
    // takes over the 3 and must come back through the argument.
    std::vector<rt::Variant> scale{all[0], rt::Variant(0.0f), rt::Variant(0.0f), rt::Variant(3.0f),
                                   rt::Variant(0.0f)};
    EXPECT_TRUE(call(0x60030302, scale).toBool());
    EXPECT_EQ(scale[4].toSingle(), 3.0f);
    EXPECT_EQ(c.hi.data.back(), "Scale 0 0 3 3");

    // The last argument is the error code. It starts as 9, so the 0 read afterwards was written by
    // the call.
    std::vector<rt::Variant> action{all[0],          rt::Variant::Record("KeloRotate_t", {"RotX", "RotY", "theta"},
                                                                         {rt::Variant(1.0f), rt::Variant(2.0f),
                                                                          rt::Variant(45.0f)}),
                                    rt::Variant(13), rt::Variant(false), rt::Variant(), rt::Variant(),
                                    rt::Variant(9)};
    EXPECT_TRUE(call(0x60030306, action).toBool());
    EXPECT_EQ(action[6].toLong(), 0);
    EXPECT_EQ(c.hi.data.back(), "Rotate 1 2 45");
}

TEST(KeloTransform, TransformItemsThroughTheDispatchTableRefusesWhatIsNoMatrix)
{
    // Anything but rows 0..3 of Singles 0..3 is no matrix: nothing is
    // transformed (a zero matrix would put every item on the origin).
    const rt::Variant row = rt::Variant::Array(4, {0.0f, 1.0f, 0.0f, 0.0f});
    const rt::Variant shortRow = rt::Variant::Array(4, {0.0f, 1.0f});
    // In turn: nothing at all, a plain number, one row too few, and the right number of rows with
    // one of them too short.
    const rt::Variant notMatrices[] = {rt::Variant(), rt::Variant(2.0f),
                                       rt::Variant::Array(12, {row, row, row}),
                                       rt::Variant::Array(12, {row, row, shortRow, row})};
    for (const rt::Variant& m : notMatrices) {
        HandlesControl c;
        std::vector<rt::Variant> args{rt::Variant::Array(3, {0, c.Line()}), m};
        rt::Variant r;
        ASSERT_TRUE(c.k.Invoke(0x60030301, args, r).Ok());
        EXPECT_FALSE(r.toBool());
        EXPECT_FALSE(c.hi.Took(203));
        EXPECT_TRUE(c.hi.data.empty());
    }
    HandlesControl c;
    // The first row only fills the unused place 0. The last one puts 5 at (3, 1), hence "Matrix 1
    // 1 5". That this one passes shows that the refusals above come from the shape of the argument
    // and not from the call.
    const rt::Variant identity = rt::Variant::Array(
        12, {row, rt::Variant::Array(4, {0.0f, 1.0f, 0.0f, 0.0f}), rt::Variant::Array(4, {0.0f, 0.0f, 1.0f, 0.0f}),
             rt::Variant::Array(4, {0.0f, 5.0f, 0.0f, 1.0f})});
    std::vector<rt::Variant> args{rt::Variant::Array(3, {0, c.Line()}), identity};
    rt::Variant r;
    ASSERT_TRUE(c.k.Invoke(0x60030301, args, r).Ok());
    EXPECT_TRUE(r.toBool());
    EXPECT_EQ(c.hi.data, (std::vector<std::string>{"Matrix 1 1 5"}));
}
