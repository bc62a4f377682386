// The handle allocator: handles and their stream rows, the limit, the
// new-handles list and the three record bytes.
#include "TestInstance.h"
#include "TestUtil.h"

#include "control/common/LibGen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

TEST(cHandle, LimitShowsOneMessage)
{
    TestInstance k;
    std::vector<std::string> shown;
    // The handler refers to the local list and stays installed until it is replaced, so it has to
    // be removed before the test ends.
    LibGen::SetMessageHandler([&](const std::string& text, const std::string& title, int32_t style) {
        shown.push_back(text + "|" + title + "|" + std::to_string(style));
    });
    cHandle& h = *k.handle;
    // One below the limit: the next handle, 16000000, is still given, and those after it are
    // refused with 0. The second refusal adds no message.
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
    // While paused, a request gives 0, adds no row to the streams and enters nothing in the list.
    EXPECT_EQ(h.NewHandle(), 0);
    EXPECT_EQ(h.oKeys.MaxItems(), 0);
    EXPECT_EQ(h.lNewHandles, 0);
    h.Pause = false;

    EXPECT_EQ(h.NewHandle(), 1);
    EXPECT_TRUE(h.fUser);
    k.dim->AutoAction = true;
    // A handle made during an automatic action is numbered and gets its rows, but is left out of
    // the new-handles list. That is why the list below holds 1 and 3 while each stream has 3 rows.
    EXPECT_EQ(h.NewHandle(), 2);
    EXPECT_FALSE(h.fUser);
    k.dim->AutoAction = false;
    EXPECT_EQ(h.NewHandle(), 3);
    EXPECT_EQ(h.oKeys.MaxItems(), 3);
    EXPECT_EQ(h.oExtraData.MaxItems(), 3);
    EXPECT_EQ(h.oMetafile.MaxItems(), 3);

    std::vector<int32_t> list{9};
    // Taking the list replaces what the caller passed, with 0 in the unused first place, and
    // empties the allocator's own. A second call finds nothing, returns false and leaves the
    // caller's list as it was.
    ASSERT_TRUE(h.GetNewHandles(list));
    EXPECT_EQ(list, (std::vector<int32_t>{0, 1, 3}));
    EXPECT_EQ(h.lNewHandles, 0);
    EXPECT_FALSE(h.GetNewHandles(list));
    EXPECT_EQ(list, (std::vector<int32_t>{0, 1, 3}));

    EXPECT_FALSE(h.SetNewHandles({}, false));
    EXPECT_EQ(h.lNewHandles, 0);
    // The leading 0 is not counted, so three entries make 2 handles.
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
    // Three bytes, highest first; the fourth byte, 7F, is dropped. Handles up to the limit of
    // 16000000 fit, since three bytes reach 16777215.
    EXPECT_EQ(HexOf(cHandle::sHandle(0x7F123456)), "12 34 56");

    TestInstance k;
    for (int i = 1; i <= 3; ++i) {
        const int32_t handle = k.handle->NewHandle();
        k.handle->oKeys.SetHandleKey(handle, "K" + std::to_string(handle));
    }
    std::string payload;
    // The place in the list becomes the handle after loading: place 1 holds 3, so K3 comes back
    // under handle 1. Place 0 is unused.
    ASSERT_TRUE(k.handle->oKeys.SavePayload({0, 3, 1, 2}, payload));
    TestInstance loaded;
    size_t used = 0;
    ASSERT_TRUE(loaded.handle->oKeys.LoadPayload(payload, used));
    EXPECT_EQ(loaded.handle->oKeys.GetHandleKey(1), "K3");
    EXPECT_EQ(loaded.handle->oKeys.GetHandleKey(2), "K1");
    EXPECT_EQ(loaded.handle->oKeys.GetHandleKey(3), "K2");
}

namespace {

// Streams given each new handle's row by a push, as the allocator's streams
// were before they followed its count, beside an allocator.
struct CountedByHand {
    cStrStream keys, extra;
    cByteStream pictures;
    int32_t handle = 0;
    std::vector<int32_t> list{0};
    // Pushes a row to all three streams even for a handle that is not listed, as the allocator
    // also numbers and stores those.
    int32_t New(bool listed)
    {
        ++handle;
        std::vector<uint8_t> none{0};
        keys.PushNewData(handle, {});
        extra.PushNewData(handle, {});
        pictures.PushNewData(handle, none);
        if (listed)
            list.push_back(handle);
        return handle;
    }
};

// Puts all that is compared into one text, so a single check covers row counts, saved bytes and
// single lookups. It asks up to two handles past the last one, where a row too many or a missing
// one would show.
std::string StreamsState(cStrStream& keys, cStrStream& extra, cByteStream& pictures, int32_t last)
{
    std::vector<int32_t> handles{0};
    for (int32_t i = 1; i <= last + 2; ++i)
        handles.push_back(i);
    std::string state = std::to_string(keys.MaxItems()) + " " + std::to_string(extra.MaxItems()) + " " +
                        std::to_string(pictures.MaxItems()) + " " + std::to_string(pictures.ExistStream());
    std::string payload;
    state += " k" + std::to_string(keys.SavePayload(handles, payload)) + HexOf(payload);
    state += " e" + std::to_string(extra.SavePayload(handles, payload)) + HexOf(payload);
    state += " p" + std::to_string(pictures.SavePayload(handles, payload)) + HexOf(payload);
    for (int32_t i : {1, 2, last, last + 1})
        state += " " + keys.GetHandleKey(i) + std::to_string(extra.ExistData(i)) + std::to_string(pictures.ExistData(i));
    return state;
}

} // namespace

TEST(cHandle, StreamsThatFollowTheCountHoldWhatPushedRowsHold)
{
    // Each step on the allocator and on streams given their rows by hand;
    // after each, the streams and the list must agree.
    TestInstance k;
    cHandle& h = *k.handle;
    CountedByHand ref;
    // The same flag drives both sides: when AutoAction is on, the reference leaves the handle out
    // of its list. A failed ASSERT leaves only this lambda, not the test.
    auto news = [&](int n) {
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(h.NewHandle(), ref.New(!k.dim->AutoAction));
    };
    std::vector<uint8_t> picture{7, 8, 9};
    // The steps share one state and must stay in this order, each starting where the one before
    // ended. The first gives handles 1 to 50, the second goes on to 53.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"first handles", [&] { news(50); }},
        {"a key of an old handle", [&] {
             h.oKeys.PushData(7, "seven");
             ref.keys.PushData(7, "seven");
             news(3);
         }},
        {"a row ahead of the count", [&] {
             // Row 54 is written before handle 54 exists. The next request then gives a handle
             // whose row is already there, and both sides must treat its text alike.
             h.oExtraData.PushData(h.Handle() + 1, "ahead");
             ref.extra.PushData(ref.handle + 1, "ahead");
             news(4);
         }},
        {"a picture", [&] {
             // Each push gets its own copy, so whatever one stream does to its argument cannot
             // affect the other.
             auto a = picture, b = picture;
             h.oMetafile.PushData(h.Handle(), a);
             ref.pictures.PushData(ref.handle, b);
             news(5);
         }},
        {"keys off and on", [&] {
             // Two handles are given while the key stream is off and three after it is on again,
             // so the stream has to come back in step with a count that moved without it.
             h.oKeys.Enabled(false);
             ref.keys.Enabled(false);
             news(2);
             h.oKeys.Enabled(true);
             ref.keys.Enabled(true);
             news(3);
         }},
        {"pictures off and on", [&] {
             h.oMetafile.Enabled(false);
             ref.pictures.Enabled(false);
             news(2);
             h.oMetafile.Enabled(true);
             ref.pictures.Enabled(true);
             news(2);
         }},
        {"a jump of the count", [&] {
             // Five numbers are skipped without a push on the reference side, so the next handle's
             // row lies beyond a gap.
             h.Handle(h.Handle() + 5);
             ref.handle += 5;
             news(3);
         }},
        {"a load", [&] {
             // Both sides load the same bytes, made from three rows, and the count goes back to 3
             // to match. The other two streams keep their rows, so the next six handles meet old
             // ones there.
             std::string payload;
             std::vector<int32_t> some{0, 3, 1, 2};
             ASSERT_TRUE(ref.keys.SavePayload(some, payload));
             size_t used = 0, usedRef = 0;
             h.oKeys.LoadPayload(payload, used);
             ref.keys.LoadPayload(payload, usedRef);
             h.Handle(3);
             ref.handle = 3;
             news(6);
         }},
        {"everything deleted", [&] {
             h.oExtraData.DeleteAllData();
             ref.extra.DeleteAllData();
             news(2);
         }},
        {"a reset", [&] {
             // One call on the allocator matches setting the count to 0 and emptying three streams
             // by hand. The reference list is left alone because the reset keeps it.
             h.ResetHandle();
             ref.handle = 0;
             ref.keys.DeleteAllData();
             ref.extra.DeleteAllData();
             ref.pictures.DeleteAllData();
             news(4);
         }},
        {"pause and automatic handles", [&] {
             // No handle comes out of the paused request, so the reference is not asked for one.
             h.Pause = true;
             EXPECT_EQ(h.NewHandle(), 0);
             h.Pause = false;
             k.dim->AutoAction = true;
             news(3);
             k.dim->AutoAction = false;
             news(1);
         }},
        {"a list taken and set", [&] {
             std::vector<int32_t> got;
             // The list has grown since the start, through the load and the reset, so numbers
             // given again after those appear in it more than once.
             ASSERT_TRUE(h.GetNewHandles(got));
             EXPECT_EQ(got, ref.list);
             ref.list = {0, 40, 41};
             h.SetNewHandles(ref.list, false);
             news(2);
         }},
        {"past the first room of the list", [&] { news(25000); }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        ASSERT_EQ(h.Handle(), ref.handle);
        ASSERT_EQ(StreamsState(h.oKeys, h.oExtraData, h.oMetafile, h.Handle()),
                  StreamsState(ref.keys, ref.extra, ref.pictures, ref.handle));
    }
    // A copy of a stream that follows counts its rows itself.
    cStrStream copy = h.oKeys;
    news(2);
    EXPECT_EQ(copy.MaxItems() + 2, h.oKeys.MaxItems());
    std::vector<int32_t> got;
    ASSERT_TRUE(h.GetNewHandles(got));
    EXPECT_EQ(got, ref.list);
}
