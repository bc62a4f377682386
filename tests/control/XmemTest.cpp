#include "StoreInstance.h"
#include "TestUtil.h"

#include "control/common/LibMath.h"

#include <gtest/gtest.h>

TEST(Xmem, BlocksNeedTheStoreInstalledAndKeepTheirHandlesListed)
{
    cXmem x;
    int32_t h = 0;
    int16_t erk = 0;
    x.openXmem(10, h, erk);
    EXPECT_EQ(erk, 2);
    x.InstallXmem();
    int16_t has = 0;
    x.HasXmem(has);
    EXPECT_EQ(has, 1);
    x.openXmem(11, h, erk);
    ASSERT_EQ(erk, 0);
    EXPECT_EQ(x.BlockSize(h), 12u); // rounded up to even
    int32_t h2 = 0;
    x.openXmem(4, h2, erk);
    EXPECT_EQ(x.HandleList(), LibMath::LongToBin4HiFirst(h) + LibMath::LongToBin4HiFirst(h2));
    EXPECT_EQ(x.KillXmemHandle(h2 + 100), 0);
    EXPECT_EQ(x.KillXmemHandle(h2), -1);
    EXPECT_EQ(x.BlockSize(h2), 0u);
    x.CloseAllXmem();
    EXPECT_TRUE(x.HandleList().empty());
    EXPECT_EQ(x.BlockSize(h), 0u);
}

TEST(Xmem, CopiesStayInsideTheBlock)
{
    cXmem x;
    x.InstallXmem();
    int32_t h = 0;
    int16_t erk = 0;
    x.openXmem(8, h, erk);
    std::vector<uint8_t> in = {1, 2, 3, 4}, out(4, 0);
    EXPECT_TRUE(x.moveFromToXmem(0, h, 4, 4, in, erk, 0));
    EXPECT_FALSE(x.moveFromToXmem(0, h, 5, 4, in, erk, 0)); // offset + count past the block
    EXPECT_FALSE(x.moveFromToXmem(1, h, 0, 8, out, erk, 0)); // past the caller's buffer
    EXPECT_TRUE(x.moveFromToXmem(1, h, 4, 4, out, erk, 0));
    EXPECT_EQ(out, in);
}

TEST(Xmem, StreamModes)
{
    StoreInstance in;
    cXmem& x = *in.xmem;
    const std::string file = in.Work("s.tmp");
    auto call = [&](int16_t mode, std::string key, std::vector<uint8_t>& mem, int16_t& n) {
        int16_t apy = mode;
        x.Stream(file, mem, n, key, apy, 0);
        return apy;
    };
    std::vector<uint8_t> none;
    int16_t n = 2;
    EXPECT_EQ(call(8, "", none, n), 0); // two entries
    EXPECT_EQ(call(3, "", none, n), 0);
    std::vector<uint8_t> abc = {'a', 'b', 'c'}, buf(3, 9);
    n = 3;
    EXPECT_EQ(call(0, "K001", buf, n), 1);
    EXPECT_EQ(buf[0], 9);
    EXPECT_EQ(call(1, "K001", abc, n), 0);
    EXPECT_EQ(call(2, "K001", abc, n), 2);
    n = 0;
    EXPECT_EQ(call(5, "K001", none, n), 0);
    EXPECT_EQ(n, 3);
    std::vector<uint8_t> longer = {'w', 'x', 'y', 'z'};
    n = 4;
    EXPECT_EQ(call(1, "K001", longer, n), 0); // grows: moves to the end of the file
    n = 2;
    EXPECT_EQ(call(1, "K002", abc, n), 0);
    EXPECT_EQ(call(1, "K003", abc, n), 3); // index full
    n = 0;
    EXPECT_EQ(call(1, "K002", abc, n), 4);
    std::vector<uint8_t> back(4, 0);
    EXPECT_EQ(call(0, "K001", back, n), 0);
    EXPECT_EQ(back, longer);
    std::vector<uint8_t> big(65001, 1);
    n = static_cast<int16_t>(static_cast<uint16_t>(65001));
    EXPECT_EQ(call(1, "K009", big, n), 3);
    n = 1;
    EXPECT_EQ(call(9, "", none, n), 0); // frees entry 1
    n = 0;
    EXPECT_EQ(call(0, "K001", back, n), 1);
    n = static_cast<int16_t>(static_cast<uint16_t>(65001));
    EXPECT_EQ(call(1, "K009", big, n), 5);
    EXPECT_EQ(call(4, "", none, n), 0);
}
