// The event interface __cKelo: its table, and events reaching both the C++
// callbacks and a host's sink with the arguments by reference.
#include "control/shell/cKelo_events.h"

#include <set>

#include <gtest/gtest.h>

namespace {

TEST(KeloEvents, FortyTwoEventsWithTheirIdsInTheInterfaceOrder)
{
    const auto& table = KeloEventTable();
    ASSERT_EQ(table.size(), 42u);
    // A set drops duplicates. 42 different ids with 1 as the lowest and 42 as the highest leave no
    // gap.
    std::set<int32_t> ids;
    for (const KeloEventInfo& e : table)
        ids.insert(e.dispId);
    EXPECT_EQ(ids.size(), 42u);
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 42);
    // The table's order is not that of the ids: it starts with 35 and ends with 34. Code that
    // needs an event by its id can't use the id as an index.
    EXPECT_EQ(table.front().dispId, 35); // the OLE events stand first
    EXPECT_STREQ(table[6].name, "KeyDown");
    EXPECT_EQ(table[28].dispId, 41);
    EXPECT_EQ(table.back().dispId, 34);
    EXPECT_EQ(table[12 + 6].argCount, 10); // SelectRegionStretch
    EXPECT_STREQ(IID___cKelo, "{1763AE04-D1D5-4D96-8C1F-47680818B829}");
}

// The C++ listener. It changes both the handle list and mDx through the references, so a later
// receiver can be checked for seeing the changes.
struct Callback : KeloEvents {
    std::vector<float> seen;
    void BeforeMove(std::vector<int32_t>& lHandles, float& mDx, float&, bool&) override
    {
        seen.push_back(mDx);
        lHandles.push_back(99);
        mDx = 2;
    }
};

// A host's sink, which gets the arguments as variants in the order of the event's parameters.
// Writing into args is how it answers.
struct Sink : com::EventSink {
    std::vector<int32_t> ids;
    std::vector<rt::Variant> last;
    void Event(int32_t dispId, std::vector<rt::Variant>& args) override
    {
        ids.push_back(dispId);
        last = args;
        if (dispId == 18) {
            args[1] = rt::Variant(args[1].toSingle() * 10); // mDx
            args[3] = rt::Variant(true);                    // fCancel
        }
        // The 3 by 3 matrix arrives as nine items in a row, so index 8 is its last element, m(3,
        // 3).
        if (dispId == 22)
            args[1].arrayItems()[8] = rt::Variant(7.0f);
    }
};

TEST(KeloEvents, CallbackFirstThenSinksAndAnswersFlowBack)
{
    KeloEventSource source;
    Callback cb;
    Sink sink;
    source.SetListener(&cb);
    const int32_t cookie = source.Sinks().Advise(&sink);
    std::vector<int32_t> handles{0, 4, 9};
    float dx = 1, dy = 0;
    bool cancel = false;
    source.BeforeMove(handles, dx, dy, cancel);
    EXPECT_EQ(cb.seen, std::vector<float>{1});
    // Traced: the listener gets 1 and sets 2, then the sink gets 2 and answers 20, which is
    // written back to dx.
    EXPECT_EQ(dx, 20.0f); // the callback's 2, then the sink's ten times
    EXPECT_TRUE(cancel);
    ASSERT_EQ(sink.last.size(), 4u);
    // Array types are 8192 plus the item type: 8195 is an array of longs and 8196 one of singles.
    // 11 is a boolean.
    EXPECT_EQ(sink.last[0].VarType(), 8195);
    // Three handles from the caller and the 99 added by the listener.
    EXPECT_EQ(sink.last[0].arrayItems().size(), 4u);
    EXPECT_EQ(sink.last[3].VarType(), 11);

    LibMath::Matrix m(3, 3);
    source.BeforeTransform(handles, m, cancel);
    EXPECT_EQ(m(3, 3), 7.0f);
    EXPECT_EQ(sink.last[1].VarType(), 8196);

    source.Change();
    // Change is still delivered as 32. Paint comes after the sink has left, so it adds no id.
    source.Sinks().Unadvise(cookie);
    source.Paint();
    EXPECT_EQ(sink.ids, (std::vector<int32_t>{18, 22, 32}));
}

} // namespace
