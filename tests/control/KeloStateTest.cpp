// The state and design-time properties as the public members rely on them:
// IsChanged, BorderStyle, Language, ScrollBars, LockEdit and their change
// notices.
#include "PublicControl.h"

#include "platform/com/Dispatch.h"
#include "platform/kelobars/KeloScrollBars.h"
#include "platform/runtime/Runtime.h"

namespace {

// Records what reaches the listener and leaves both references as they came, so a cancel seen here
// was set before the listener ran.
struct StateClicks : KeloEvents {
    std::vector<std::pair<int32_t, bool>> seen; // click type, fCancel as it came
    void BeforeClick(int16_t&, int16_t&, int32_t&, int32_t&, KeloClickType& type, bool& fCancel) override
    {
        seen.emplace_back(type, fCancel);
    }
};

// Sets a property by name through the control's dispatch and hands back the result, so that a test
// can also expect a let to fail.
com::HResult StateLet(cKelo& k, const char* name, const rt::Variant& v)
{
    std::vector<rt::Variant> args{v};
    rt::Variant r;
    return k.Dispatch().InvokeByName(name, com::MemberKind::Let, args, r);
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a failed get
// the test goes on with whatever r holds.
rt::Variant StateGet(cKelo& k, const char* name)
{
    std::vector<rt::Variant> none;
    rt::Variant r;
    EXPECT_TRUE(k.Dispatch().InvokeByName(name, com::MemberKind::Get, none, r).Ok()) << name;
    return r;
}

} // namespace

TEST(KeloState, ThePropertiesKeepTheirRules)
{
    PublicControl c;
    ASSERT_TRUE(StateLet(c.k, "IsChanged", rt::Variant(true)).Ok());
    // Neither the let nor the flag in Dim makes the property read true on this control, which has
    // not been opened.
    c.Dim().IsChanged = true;
    EXPECT_FALSE(StateGet(c.k, "IsChanged").toBool());
    // A value outside the property's range is no error: 5 is accepted and reads back as 0, while 1
    // is kept.
    ASSERT_TRUE(StateLet(c.k, "BorderStyle", rt::Variant(5)).Ok());
    EXPECT_EQ(StateGet(c.k, "BorderStyle").toLong(), 0);
    ASSERT_TRUE(StateLet(c.k, "BorderStyle", rt::Variant(1)).Ok());
    EXPECT_EQ(StateGet(c.k, "BorderStyle").toLong(), 1);

    // A known encoding is set first, to show that language 1 leaves it alone while language 30
    // replaces it.
    c.Prop().XMLencoding("UTF-8");
    ASSERT_TRUE(StateLet(c.k, "Language", rt::Variant(1)).Ok());
    EXPECT_EQ(c.Prop().XMLencoding(), "UTF-8");
    ASSERT_TRUE(StateLet(c.k, "Language", rt::Variant(30)).Ok());
    EXPECT_EQ(c.Prop().XMLencoding(), "ISO-8859-7");

    ASSERT_TRUE(StateLet(c.k, "ScrollBars", rt::Variant(7)).Ok());
    EXPECT_EQ(StateGet(c.k, "ScrollBars").toLong(), 7);
    ASSERT_NE(c.k.Scroll1(), nullptr);
    // The property keeps 7, but the scroll bar object still shows no bars.
    EXPECT_EQ(c.k.Scroll1()->Bars(), 0);
    // 40000 is past 32767, the largest signed 16-bit value: the let fails and the earlier 7 stays.
    const com::HResult overflow = StateLet(c.k, "ScrollBars", rt::Variant(40000));
    EXPECT_EQ(overflow.number, static_cast<int32_t>(0x800A0006));
    EXPECT_EQ(StateGet(c.k, "ScrollBars").toLong(), 7);
}

TEST(KeloState, DesignTimeLetsNoticeOnlyWithoutASession)
{
    // Both controls get the same lets, so the open session is the only difference between them.
    const std::pair<const char*, rt::Variant> lets[] = {
        {"ScrollBars", rt::Variant(2)}, {"Language", rt::Variant(1)},   {"BorderStyle", rt::Variant(1)},
        {"LockEdit", rt::Variant(true)}, {"Enabled", rt::Variant(true)}};
    PublicControl closed;
    std::vector<std::string> keys;
    for (const auto& [name, value] : lets) {
        ASSERT_TRUE(StateLet(closed.k, name, value).Ok()) << name;
        keys.emplace_back(name);
    }
    // Comparing whole lists checks the order too, and that each let gives exactly one notice,
    // keyed by the property's name.
    EXPECT_EQ(closed.notices, keys);
    PublicControl open;
    open.Open();
    for (const auto& [name, value] : lets)
        ASSERT_TRUE(StateLet(open.k, name, value).Ok()) << name;
    EXPECT_TRUE(open.notices.empty());
}

TEST(KeloState, LockEditCancelsClicksButZoomCornersAndLeavesTheMembers)
{
    PublicControl c;
    c.Open();
    StateClicks clicks;
    c.k.Shell().Raise.SetListener(&clicks);
    ASSERT_TRUE(StateLet(c.k, "LockEdit", rt::Variant(true)).Ok());
    for (KeloClickType type : {Select_ct, ZoomWindowCorner_ct}) {
        int16_t button = 1, shift = 0;
        int32_t x = 10, y = 10;
        // The event takes its arguments by reference, so each round passes fresh copies.
        KeloClickType t = type;
        bool cancel = false;
        c.k.Instance()->Events().RaiseEventBeforeClick(button, shift, x, y, t, cancel);
    }
    // Both clicks went in with cancel false; the lock turned it to true for the selection before
    // the listener saw it.
    EXPECT_EQ(clicks.seen, (std::vector<std::pair<int32_t, bool>>{{Select_ct, true}, {ZoomWindowCorner_ct, false}}));
    // The listener is declared after the control and so ends first; detaching it keeps the control
    // from holding a dead pointer.
    c.k.Shell().Raise.SetListener(nullptr);
    float x1 = 0, y1 = 0, z1 = 0, x2 = 2, y2 = 2, z2 = 0;
    cKelo::Pen pen;
    // The lock stops clicks, not calls from code: the line is still added and a nonzero value
    // comes back.
    EXPECT_NE(c.k.Add_Line(x1, y1, z1, x2, y2, z2, rt::Variant(), pen), 0);
}
