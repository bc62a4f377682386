// The picture rows of items without a picture keep nothing: a row gets its
// place only when it or a row after it is given data, and every member
// answers for the rows without one as for any row without data.
#include "control/common/cByteStream.h"
#include "control/common/LibMath.h"

#include <gtest/gtest.h>

namespace {

std::string Saved(const cByteStream& s, int32_t rows)
{
    std::vector<int32_t> handles{0};
    for (int32_t h = 1; h <= rows; ++h)
        handles.push_back(h);
    std::string p;
    EXPECT_TRUE(s.SavePayload(handles, p));
    return p;
}

} // namespace

TEST(cByteStreamRows, RowsWithoutDataAnswerAsRowsAndTakeDataLater)
{
    // 100 rows without data, as a drawing without pictures saves them.
    const std::string empty = LibMath::LongToBin4(100) + std::string(200, '\0');
    cByteStream loaded;
    size_t used = 0;
    ASSERT_TRUE(loaded.LoadPayload(empty, used));
    EXPECT_EQ(used, empty.size());
    EXPECT_EQ(loaded.MaxItems(), 100);
    EXPECT_TRUE(loaded.ExistStream());

    // The same rows written one by one, without data then with.
    cByteStream pushed;
    std::vector<uint8_t> none;
    for (int32_t h = 1; h <= 100; ++h)
        ASSERT_TRUE(pushed.PushNewData(h, none));
    EXPECT_EQ(Saved(pushed, 100), empty);
    EXPECT_EQ(Saved(loaded, 100), empty);

    std::vector<uint8_t> picture{7, 8, 9}, v;
    for (cByteStream* s : {&loaded, &pushed}) {
        EXPECT_FALSE(s->ExistData(100));
        EXPECT_FALSE(s->PopData(60, v));
        EXPECT_EQ(v, std::vector<uint8_t>{0});
        ASSERT_TRUE(s->ReplaceData(60, picture));
        ASSERT_TRUE(s->PushData(90, picture));
        ASSERT_TRUE(s->DeleteData(95));
        EXPECT_FALSE(s->ReplaceData(101, picture)); // no such row
        ASSERT_TRUE(s->PushNewData(101, none));
        ASSERT_TRUE(s->PushNewData(102, picture));
        EXPECT_EQ(s->MaxItems(), 102);
        EXPECT_TRUE(s->PopData(60, v));
        EXPECT_EQ(v, picture);
        EXPECT_TRUE(s->ExistData(90));
        EXPECT_TRUE(s->ExistData(102));
        EXPECT_FALSE(s->ExistData(59));
        EXPECT_FALSE(s->ExistData(101));
        ASSERT_TRUE(s->DeleteData(90));
        EXPECT_FALSE(s->ExistData(90));
    }
    EXPECT_EQ(Saved(loaded, 102), Saved(pushed, 102));

    // Saved and loaded again, the rows come back as they were.
    cByteStream again;
    const std::string bytes = Saved(loaded, 102);
    ASSERT_TRUE(again.LoadPayload(bytes, used));
    EXPECT_EQ(again.MaxItems(), 102);
    EXPECT_EQ(Saved(again, 102), bytes);
    EXPECT_TRUE(again.PopData(102, v));
    EXPECT_EQ(v, picture);
    ASSERT_TRUE(again.DeleteAllData());
    EXPECT_EQ(again.MaxItems(), 0);
    EXPECT_FALSE(again.ExistStream());
}
