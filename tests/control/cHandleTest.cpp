// The handle allocator: handles and their stream rows, the limit, the
// new-handles list and the three record bytes.
#include "TestInstance.h"
#include "TestUtil.h"

#include "control/common/LibGen.h"

#include <gtest/gtest.h>

TEST(cHandle, LimitShowsOneMessage)
{
    TestInstance k;
    std::vector<std::string> shown;
    LibGen::SetMessageHandler([&](const std::string& text, const std::string& title, int32_t style) {
        shown.push_back(text + "|" + title + "|" + std::to_string(style));
    });
    cHandle& h = *k.handle;
    h.Handle(15999999);
    EXPECT_EQ(h.NewHandle(), 16000000);
    EXPECT_EQ(h.NewHandle(), 0);
    EXPECT_EQ(h.NewHandle(), 0);
    LibGen::SetMessageHandler(nullptr);
    EXPECT_EQ(shown, std::vector<std::string>{"Handle memory overflow|Kelo Control Error|16"});
    EXPECT_EQ(h.Handle(), 16000000);
}

TEST(cHandle, RowsListAndPause)
{
    TestInstance k;
    cHandle& h = *k.handle;
    h.Pause = true;
    EXPECT_EQ(h.NewHandle(), 0);
    EXPECT_EQ(h.oKeys.MaxItems(), 0);
    EXPECT_EQ(h.lNewHandles, 0);
    h.Pause = false;

    EXPECT_EQ(h.NewHandle(), 1);
    EXPECT_TRUE(h.fUser);
    k.dim->AutoAction = true;
    EXPECT_EQ(h.NewHandle(), 2);
    EXPECT_FALSE(h.fUser);
    k.dim->AutoAction = false;
    EXPECT_EQ(h.NewHandle(), 3);
    EXPECT_EQ(h.oKeys.MaxItems(), 3);
    EXPECT_EQ(h.oExtraData.MaxItems(), 3);
    EXPECT_EQ(h.oMetafile.MaxItems(), 3);

    std::vector<int32_t> list{9};
    ASSERT_TRUE(h.GetNewHandles(list));
    EXPECT_EQ(list, (std::vector<int32_t>{0, 1, 3}));
    EXPECT_EQ(h.lNewHandles, 0);
    EXPECT_FALSE(h.GetNewHandles(list));
    EXPECT_EQ(list, (std::vector<int32_t>{0, 1, 3}));

    EXPECT_FALSE(h.SetNewHandles({}, false));
    EXPECT_EQ(h.lNewHandles, 0);
    EXPECT_TRUE(h.SetNewHandles({0, 8, 9}, true));
    EXPECT_EQ(h.lNewHandles, 2);
    EXPECT_FALSE(h.fUser);

    h.ResetHandle();
    EXPECT_EQ(h.Handle(), 0);
    EXPECT_EQ(h.oKeys.MaxItems(), 0);
    EXPECT_EQ(h.oMetafile.MaxItems(), 0);
    EXPECT_EQ(h.lNewHandles, 2); // the list is not the reset's
}

TEST(cHandle, RecordBytesAndKeysInSavedOrder)
{
    EXPECT_EQ(HexOf(cHandle::sHandle(1)), "00 00 01");
    EXPECT_EQ(HexOf(cHandle::sHandle(65536)), "01 00 00");
    EXPECT_EQ(HexOf(cHandle::sHandle(0x7F123456)), "12 34 56");

    TestInstance k;
    for (int i = 1; i <= 3; ++i) {
        const int32_t handle = k.handle->NewHandle();
        k.handle->oKeys.SetHandleKey(handle, "K" + std::to_string(handle));
    }
    std::string payload;
    ASSERT_TRUE(k.handle->oKeys.SavePayload({0, 3, 1, 2}, payload));
    TestInstance loaded;
    size_t used = 0;
    ASSERT_TRUE(loaded.handle->oKeys.LoadPayload(payload, used));
    EXPECT_EQ(loaded.handle->oKeys.GetHandleKey(1), "K3");
    EXPECT_EQ(loaded.handle->oKeys.GetHandleKey(2), "K1");
    EXPECT_EQ(loaded.handle->oKeys.GetHandleKey(3), "K2");
}
