// The object-snap candidate store: element 0, appends counted from the
// array, the clear and the copy.
#include "control/common/cAutoOSnap.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Spreads x over several fields with different offsets, so that mixed-up fields show: x = 10 gives
// 10, 11, 12 and a Maxy of 14.
OsnapObject AutoSnapRecord(float x, int32_t type)
{
    OsnapObject o;
    o.x1 = x;
    o.y1 = x + 1;
    o.x2 = x + 2;
    o.aR = 3;
    o.Maxy = x + 4;
    o.ObjectType = type;
    return o;
}

// Compares raw bytes, so fields that AutoSnapRecord does not set count as well.
bool AutoSnapZero(const OsnapObject& o)
{
    const OsnapObject zero;
    return std::memcmp(&o, &zero, sizeof o) == 0;
}

} // namespace

TEST(AutoOSnap, ANewOrClearedStoreHoldsOnlyTheZeroElement)
{
    cAutoOSnap store;
    // The first pass sees a new store, the second one that was filled and cleared at the end of
    // the first.
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<OsnapObject> all = store.GetOSnapObjects();
        ASSERT_EQ(all.size(), 1u) << pass;
        EXPECT_TRUE(AutoSnapZero(all[0]));
        EXPECT_EQ(store.m_MaxOsnapObjects, 0);
        EXPECT_TRUE(store.Objects().empty());
        store.SetOSnapObject(AutoSnapRecord(1, Line_i));
        store.ClearOSnapObjects();
    }
}

TEST(AutoOSnap, AppendsStandAt1ToNInOrder)
{
    cAutoOSnap store;
    const int32_t types[] = {Line_i, Point_i, Ellipse_i};
    for (int i = 0; i < 3; ++i)
        store.SetOSnapObject(AutoSnapRecord(float(10 * i), types[i]));
    EXPECT_EQ(store.m_MaxOsnapObjects, 3);
    const std::vector<OsnapObject> all = store.GetOSnapObjects();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_TRUE(AutoSnapZero(all[0]));
    for (int i = 0; i < 3; ++i) {
        const OsnapObject want = AutoSnapRecord(float(10 * i), types[i]);
        // The returned copy has the zero element in front, so record i stands at i + 1 there but
        // at i in Objects().
        EXPECT_EQ(std::memcmp(&all[size_t(i) + 1], &want, sizeof want), 0) << i;
        EXPECT_EQ(store.Objects()[size_t(i)].ObjectType, types[i]);
    }
    ASSERT_EQ(store.Objects().size(), 3u);
    // the copy is the caller's own
    std::vector<OsnapObject> copy = store.GetOSnapObjects();
    // The first record was made with x = 0, so reading 0 again shows that the 99 stayed in the
    // copy.
    copy[1].x1 = 99;
    EXPECT_EQ(store.GetOSnapObjects()[1].x1, 0);
}

TEST(AutoOSnap, TheCountWrittenFromOutsideIsRecountedByTheNextAppend)
{
    cAutoOSnap store;
    for (int i = 0; i < 3; ++i)
        store.SetOSnapObject(AutoSnapRecord(float(i), Line_i));
    // The count is public but is only a result: the next append sets it from the array, giving 3 +
    // 1 = 4 and not 11. The same goes for a count set too low, which becomes 5 and not 2.
    store.m_MaxOsnapObjects = 10;
    store.SetOSnapObject(AutoSnapRecord(7, Point_i));
    EXPECT_EQ(store.m_MaxOsnapObjects, 4);
    EXPECT_EQ(store.GetOSnapObjects().size(), 5u);
    store.m_MaxOsnapObjects = 1;
    store.SetOSnapObject(AutoSnapRecord(8, Point_i));
    EXPECT_EQ(store.m_MaxOsnapObjects, 5);
}

TEST(AutoOSnap, ClearingHidesTheSnapPointButKeepsIt)
{
    cAutoOSnap store;
    store.SetOSnapObject(AutoSnapRecord(1, Line_i));
    store.AutoOsnapX = 12.5f;
    store.AutoOsnapY = -3;
    store.AutoOsnapZ = 4;
    store.AutoOSnapVisible = true;
    // Clearing drops the candidates and the visible flag, while the last snap coordinates stay
    // readable.
    store.ClearOSnapObjects();
    EXPECT_FALSE(store.AutoOSnapVisible);
    EXPECT_EQ(store.AutoOsnapX, 12.5f);
    EXPECT_EQ(store.AutoOsnapY, -3);
    EXPECT_EQ(store.AutoOsnapZ, 4);
    EXPECT_EQ(store.m_MaxOsnapObjects, 0);
    EXPECT_EQ(store.GetOSnapObjects().size(), 1u);
}
