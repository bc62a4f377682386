// The handle streams: the string and byte stream sections byte for byte,
// key searches, and the rows a load gives.
#include "control/common/cByteStream.h"
#include "control/common/cNumStream.h"
#include "control/common/cStrStream.h"
#include "control/common/LibMath.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

namespace {

std::string SaveStr(const cStrStream& s, const std::vector<int32_t>& handles)
{
    std::string p;
    EXPECT_TRUE(s.SavePayload(handles, p));
    return p;
}

std::string SaveBytes(const cByteStream& s, const std::vector<int32_t>& handles)
{
    std::string p;
    EXPECT_TRUE(s.SavePayload(handles, p));
    return p;
}

// The handles 1 to n (index 0 holds nothing).
std::vector<int32_t> HandlesTo(int32_t n)
{
    std::vector<int32_t> handles{0};
    for (int32_t h = 1; h <= n; ++h)
        handles.push_back(h);
    return handles;
}

// n counted items of 0 bytes ("00 00"), but the one at index at.
std::string EmptyBut(size_t n, size_t at, const std::string& item)
{
    std::string bytes;
    for (size_t i = 0; i < n; ++i)
        bytes += i == at ? item : BytesOf("00 00");
    return bytes;
}

} // namespace

TEST(cStrStream, SectionBytesAndRowsAfterALoad)
{
    cStrStream keys;
    keys.PushNewData(1, "AB");
    keys.PushNewData(2, "");
    const std::string p = SaveStr(keys, {0, 1, 2});
    EXPECT_EQ(HexOf(p), "02 00 00 00 01 00 02 00 41 42 00 00 00 00 00 00");
    EXPECT_EQ(HexOf(SaveStr(keys, {0})), "00 00 00 00");
    // Rows follow the list, not the stream; a listed handle without a row saves an empty row.
    EXPECT_EQ(HexOf(SaveStr(keys, {0, 9, 1})), "02 00 00 00 01 00 00 00 00 00 02 00 41 42 00 00");

    cStrStream back;
    back.PushNewData(50, "gone");
    size_t used = 0;
    ASSERT_TRUE(back.LoadPayload(SaveStr(keys, {0, 2, 1}), used));
    EXPECT_EQ(back.MaxItems(), 2);
    EXPECT_EQ(back.GetHandleKey(1), "");
    EXPECT_EQ(back.GetHandleKey(2), "AB"); // row i belongs to item i
    EXPECT_FALSE(back.ExistData(50));

    ASSERT_TRUE(back.LoadPayload(BytesOf("00 00 00 00"), used));
    EXPECT_FALSE(back.ExistStream());
}

// New handles come in order and their rows are empty; texts set on some of
// them later, a handle out of order and one pushed twice: every row answers
// and saves as if each had been kept from the start.
TEST(cStrStream, RowsOfNewHandlesThenTextsSet)
{
    cStrStream keys;
    cByteStream pictures;
    for (int32_t h = 1; h <= 5; ++h) {
        ASSERT_TRUE(keys.PushNewData(h, ""));
        std::vector<uint8_t> none{0};
        ASSERT_TRUE(pictures.PushNewData(h, none));
    }
    EXPECT_EQ(keys.MaxItems(), 5);
    ASSERT_TRUE(keys.PushData(3, "K3"));
    ASSERT_TRUE(keys.PushData(5, "\x01" "5=B"));
    ASSERT_TRUE(keys.PushNewData(9, "K9"));   // out of order
    ASSERT_TRUE(keys.PushNewData(6, ""));
    ASSERT_TRUE(keys.PushNewData(3, "again")); // a second row; the first stays the handle's
    std::vector<uint8_t> picture{7, 8};
    ASSERT_TRUE(pictures.PushNewData(9, picture));
    std::string v;
    EXPECT_TRUE(keys.PopData(2, v));
    EXPECT_EQ(v, "");
    EXPECT_EQ(keys.GetHandleKey(3), "K3");
    EXPECT_EQ(keys.GetHandleKey(9), "K9");
    EXPECT_TRUE(keys.ExistData(6));
    EXPECT_FALSE(keys.ExistData(7));
    ASSERT_TRUE(keys.PopBlockData(5, v));
    EXPECT_EQ(v, "\x01" "5=B");
    std::vector<int32_t> found;
    EXPECT_EQ(keys.GetHandlesByKey("", found), 5); // 1, 2, 4, 5 (a block only) and 6
    EXPECT_EQ(HexOf(SaveStr(keys, {0, 1, 3, 5, 9, 6})),
              "05 00 00 00 01 00 00 00 00 00 02 00 4B 33 00 00 00 00 04 00 01 35 3D 42 02 00 4B 39 00 00 00 00 00 00");
    EXPECT_EQ(HexOf(SaveBytes(pictures, {0, 4, 9})), "02 00 00 00 00 00 01 00 07 08");
    EXPECT_FALSE(pictures.PopData(4, picture));
    EXPECT_EQ(picture, std::vector<uint8_t>{0});
}

// A section of mostly empty texts loads and saves back byte for byte; a
// text set on a row after the last one with a text, and a row cut short.
TEST(cStrStream, LoadedEmptyTextsAnswerAndSaveAsRead)
{
    // Four rows of two columns: only row 2's block and row 3's key hold text.
    const std::string section = BytesOf("04 00 00 00 01 00 00 00 00 00 00 00 02 00 01 42 01 00 43 00 00 00 00 00 00");
    cStrStream keys;
    size_t used = 0;
    ASSERT_TRUE(keys.LoadPayload(section, used));
    EXPECT_EQ(used, section.size());
    EXPECT_EQ(keys.MaxItems(), 4);
    EXPECT_EQ(SaveStr(keys, {0, 1, 2, 3, 4}), section);
    std::string v;
    ASSERT_TRUE(keys.PopBlockData(2, v));
    EXPECT_EQ(v, "\x01" "B");
    EXPECT_EQ(keys.GetHandleKey(3), "C");
    EXPECT_EQ(keys.GetHandleKey(4), "");
    ASSERT_TRUE(keys.SetHandleKey(4, "D"));
    EXPECT_EQ(HexOf(SaveStr(keys, {0, 4, 1})), "02 00 00 00 01 00 01 00 44 00 00 00 00 00 00");
    // The fourth row cut after its first text: three rows stay.
    EXPECT_FALSE(keys.LoadPayload(section.substr(0, section.size() - 2), used));
    EXPECT_EQ(keys.MaxItems(), 3);
    EXPECT_EQ(keys.GetHandleKey(3), "C");
}

// Stretches of empty texts of every length around the step widths of the
// reader (8 and 32 bytes) load as read, and save back the same.
TEST(cStrStream, StretchesOfEmptyTextsLoadAsRead)
{
    for (size_t before : {0u, 1u, 3u, 4u, 15u, 16u, 17u, 40u})
        for (size_t after : {1u, 2u, 15u, 33u}) {
            const size_t cells = before + 1 + after + (before + 1 + after) % 2; // two columns
            const std::string section = LibMath::LongToBin4(static_cast<int32_t>(cells / 2)) + BytesOf("01 00") +
                                        EmptyBut(cells, before, BytesOf("01 00 41"));
            cStrStream keys;
            size_t used = 0;
            ASSERT_TRUE(keys.LoadPayload(section, used)) << before << " " << after;
            EXPECT_EQ(used, section.size());
            EXPECT_EQ(SaveStr(keys, HandlesTo(keys.MaxItems())), section) << before << " " << after;
            EXPECT_EQ(keys.GetHandleKey(static_cast<int32_t>(before / 2 + 1)), before % 2 ? "" : "A");
            // Cut in the last stretch: the rows read whole stay.
            EXPECT_FALSE(keys.LoadPayload(section.substr(0, section.size() - 1), used));
            EXPECT_EQ(keys.MaxItems(), static_cast<int32_t>(cells / 2 - 1));
        }
}

TEST(cStrStream, KeyBlocksAndDeletedKeys)
{
    cStrStream keys;
    keys.PushData(1, "KEY");
    keys.PushData(1, "\x01" "1=A");
    std::string v;
    ASSERT_TRUE(keys.PopData(1, v));
    EXPECT_EQ(v, "KEY");
    ASSERT_TRUE(keys.PopBlockData(1, v));
    EXPECT_EQ(v, "\x01" "1=A");
    EXPECT_EQ(keys.MaxItems(), 1);

    ASSERT_TRUE(keys.DeleteData(1));
    std::vector<int32_t> h;
    EXPECT_EQ(keys.GetHandlesByKey("0", h), 1);

    keys.Enabled(false);
    EXPECT_FALSE(keys.PushData(2, "X"));
    EXPECT_FALSE(keys.PopData(1, v));
    EXPECT_EQ(keys.MaxItems(), 1);
    EXPECT_FALSE(keys.PushNewData(0, "X"));
}

TEST(cStrStream, FindingHandlesByKey)
{
    cStrStream keys;
    const char* texts[] = {"ABC", "AB", "X AB", "AB X", "XAB", "XAB AB", " abc "};
    for (int32_t i = 0; i < 7; ++i)
        keys.PushNewData(i + 1, texts[i]);

    std::vector<int32_t> h;
    EXPECT_EQ(keys.GetHandlesByKey(" abc ", h), 2);
    EXPECT_EQ(h, (std::vector<int32_t>{0, 1, 7}));
    EXPECT_EQ(keys.FindHandlesArrByKey("AB", h, -1, 0), 3);
    EXPECT_EQ(h, (std::vector<int32_t>{0, 2, 3, 4}));
    EXPECT_EQ(keys.FindHandlesArrByKey("ab", h, 0, -1), 1); // match case
    EXPECT_EQ(h, (std::vector<int32_t>{0, 7}));
    EXPECT_EQ(keys.FindHandlesArrByKey("aB", h, 0, -1), 0);
    EXPECT_EQ(h, (std::vector<int32_t>{0}));
    EXPECT_EQ(keys.FindHandlesArrByKey("ab", h, 0, 0), 7);
    EXPECT_EQ(keys.FindHandlesArrByKey("AB", h, 1, 0), 0); // no Boolean: nothing
    EXPECT_EQ(keys.FindHandlesArrByKey("", h, 0, 0), 0);

    EXPECT_EQ(keys.GetHandlesArrByKeyArr({"", "xab", "ABC", "abc"}, h), 3);
    EXPECT_EQ(h, (std::vector<int32_t>{0, 1, 5, 7}));
    std::vector<std::string> many(32769, "AB");
    EXPECT_EQ(keys.GetHandlesArrByKeyArr(many, h), 0);

    std::vector<std::string> k;
    ASSERT_TRUE(keys.GetKeyArrByHandlesArr({0, 2, 99}, k));
    EXPECT_EQ(k, (std::vector<std::string>{"", "AB", ""}));
    EXPECT_FALSE(keys.GetKeyArrByHandlesArr({0}, k));
}

// Keys are compared without regard to case in every script: a host's Greek
// keys (UTF-8) and a key of an older drawing in the code page alike.
TEST(cStrStream, FindingGreekKeysWithoutRegardToCase)
{
    cStrStream keys;
    const std::string texts[] = {"Πίνακας Α", "ΠΊΝΑΚΑΣ α", "Φως", std::string("\xC9t\xE9", 3)}; // "Été" in 1252
    for (int32_t i = 0; i < 4; ++i)
        keys.PushNewData(i + 1, texts[i]);

    std::vector<int32_t> h;
    EXPECT_EQ(keys.GetHandlesByKey(" πίνακας α ", h), 2);
    EXPECT_EQ(h, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(keys.GetHandlesByKey("été", h), 1);
    EXPECT_EQ(h, (std::vector<int32_t>{0, 4}));
    EXPECT_EQ(keys.FindHandlesArrByKey("ίνα", h, 0, 0), 2);
    EXPECT_EQ(keys.FindHandlesArrByKey("πίνακας", h, -1, 0), 2);
    EXPECT_EQ(keys.FindHandlesArrByKey("ίνα", h, 0, -1), 1); // match case
    EXPECT_EQ(h, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(keys.GetHandlesArrByKeyArr({"", "φΩς", "ÉTÉ"}, h), 2);
    EXPECT_EQ(h, (std::vector<int32_t>{0, 3, 4}));
}

TEST(cStrStream, LimitsOfTheSection)
{
    cStrStream keys;
    keys.PushNewData(1, std::string(32768, 'k'));
    std::string p = "unchanged";
    EXPECT_FALSE(keys.CheckSaveData({0, 1}));
    EXPECT_TRUE(keys.CheckSaveData({0, 2}));
    EXPECT_FALSE(keys.SavePayload({0, 1}, p));
    EXPECT_TRUE(p.empty());
    EXPECT_TRUE(keys.SavePayload({0}, p)); // not listed, not written

    const struct {
        const char* hex;
        int32_t kept;
    } bad[] = {
        {"02 00 00 00 01 00 01 00 41 00 00 05 00 41 42", 1}, // the second row is cut
        {"01 00 00 00 01 00 FF FF 00 00", 0},                // a character count above 32,767
        {"01 00 00 00 FF FF", 0},                // a negative last column
        {"FF FF FF 7F 01 00 00 00 00 00", 0},    // more rows than bytes
        {"01 00", 0},
    };
    for (const auto& c : bad) {
        cStrStream s;
        size_t used = 0;
        EXPECT_FALSE(s.LoadPayload(BytesOf(c.hex), used)) << c.hex;
        EXPECT_EQ(s.MaxItems(), c.kept) << c.hex;
    }
}

// A key or extra-data text set by the host is one the drawing file can
// take: a longer one is refused and the row keeps its text, so that the
// drawing still saves.
TEST(cStrStream, ASetKeyTheFileCannotTakeIsRefused)
{
    std::string greek;
    for (int i = 0; i < 16384; ++i)
        greek += "α"; // 32,768 bytes
    const struct {
        std::string key;
        bool taken;
    } cases[] = {
        {std::string(32767, 'k'), true},
        {std::string(32768, 'k'), false},
        {greek, false},
        {greek.substr(2), true},
    };
    for (const auto& c : cases) {
        cStrStream keys;
        ASSERT_TRUE(keys.PushNewData(1, "old"));
        EXPECT_EQ(keys.SetHandleKey(1, c.key), c.taken) << c.key.size();
        EXPECT_EQ(keys.GetHandleKey(1), c.taken ? c.key : "old") << c.key.size();
        EXPECT_TRUE(keys.CheckSaveData({0, 1})) << c.key.size();
    }
}

TEST(cStrStream, LoadedRowsChangedThenSaved)
{
    cStrStream keys;
    size_t used = 0;
    // Three rows of two columns: "AB" | "", "" | "", "KEY" | "\x01B".
    ASSERT_TRUE(keys.LoadPayload(BytesOf("03 00 00 00 01 00 02 00 41 42 00 00 00 00 00 00 03 00 4B 45 59 02 00 01 42"), used));
    EXPECT_EQ(used, 25u);
    ASSERT_TRUE(keys.SetHandleKey(1, "A"));         // shorter: stays in place
    ASSERT_TRUE(keys.ReplaceData(2, "LONGER KEY")); // longer: moves
    ASSERT_TRUE(keys.PushData(3, "\x01" "2=C"));
    ASSERT_TRUE(keys.PushNewData(7, "A"));          // a row after the loaded ones
    ASSERT_TRUE(keys.PushData(8, "\x01" "X"));
    ASSERT_TRUE(keys.DeleteData(3));
    EXPECT_EQ(keys.MaxItems(), 5);
    std::string v;
    ASSERT_TRUE(keys.PopBlockData(3, v));
    EXPECT_EQ(v, "\x01" "2=C");
    std::vector<int32_t> h;
    EXPECT_EQ(keys.GetHandlesByKey("a", h), 2);
    EXPECT_EQ(h, (std::vector<int32_t>{0, 1, 7}));
    EXPECT_EQ(keys.FindHandlesArrByKey("KEY", h, 0, 0), 1);
    EXPECT_EQ(h, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(HexOf(SaveStr(keys, {0, 8, 3, 2, 1, 7})),
              "05 00 00 00 01 00 "
              "00 00 02 00 01 58 "
              "01 00 30 04 00 01 32 3D 43 "
              "0A 00 4C 4F 4E 47 45 52 20 4B 45 59 00 00 "
              "01 00 41 00 00 "
              "01 00 41 00 00");

    // A load whose rows have one column: a key block has nowhere to go.
    ASSERT_TRUE(keys.LoadPayload(BytesOf("01 00 00 00 00 00 01 00 5A"), used));
    EXPECT_FALSE(keys.PushData(1, "\x01" "B"));
    ASSERT_TRUE(keys.PushNewData(2, "\x01" "B"));
    EXPECT_EQ(HexOf(SaveStr(keys, {0, 1, 2})), "02 00 00 00 00 00 01 00 5A 00 00");
}

TEST(cStrStream, ManyChangesKeepEveryText)
{
    // Texts that outgrow their place leave room behind; what is kept stays
    // right as that room is taken back, and the section saves as a stream
    // that got only the last texts.
    cStrStream changed, fresh;
    size_t used = 0;
    std::string payload = BytesOf("64 00 00 00 01 00");
    for (int i = 0; i < 100; ++i)
        payload += BytesOf("01 00 78 00 00"); // "x" | ""
    ASSERT_TRUE(changed.LoadPayload(payload, used));
    std::vector<int32_t> all{0};
    for (int32_t i = 1; i <= 100; ++i)
        all.push_back(i);
    for (int round = 1; round <= 60; ++round)
        for (int32_t i = 1; i <= 100; i += 3)
            ASSERT_TRUE(changed.ReplaceData(i, std::string(static_cast<size_t>(round * 4), static_cast<char>('a' + i % 26))));
    for (int32_t i = 1; i <= 100; ++i)
        fresh.PushNewData(i, (i - 1) % 3 == 0 ? std::string(240, static_cast<char>('a' + i % 26)) : "x");
    EXPECT_EQ(SaveStr(changed, all), SaveStr(fresh, all));
}

TEST(cByteStream, SectionBytesAndNoData)
{
    cByteStream pics;
    std::vector<uint8_t> a{7, 8, 9}, none, one{5};
    pics.PushNewData(1, a);
    pics.PushNewData(2, none);
    pics.PushNewData(3, one);
    EXPECT_EQ(none, std::vector<uint8_t>{0}); // the caller's array too
    EXPECT_EQ(one, std::vector<uint8_t>{0});
    EXPECT_EQ(HexOf(SaveBytes(pics, {0, 1, 2})), "02 00 00 00 02 00 07 08 09 00 00");
    EXPECT_EQ(HexOf(SaveBytes(pics, {0, 3, 42})), "02 00 00 00 00 00 00 00");
    EXPECT_EQ(HexOf(SaveBytes(pics, {0})), "00 00 00 00");

    std::vector<uint8_t> v;
    EXPECT_TRUE(pics.PopData(1, v));
    EXPECT_FALSE(pics.PopData(2, v));
    EXPECT_FALSE(pics.ExistData(3));
    EXPECT_TRUE(pics.DeleteData(1));
    EXPECT_FALSE(pics.ExistData(1));

    cByteStream back;
    size_t used = 0;
    ASSERT_TRUE(back.LoadPayload(BytesOf("02 00 00 00 00 00 02 00 07 08 09"), used));
    EXPECT_EQ(used, 11u);
    EXPECT_TRUE(back.PopData(2, v));
    EXPECT_EQ(v, (std::vector<uint8_t>{7, 8, 9}));
    EXPECT_FALSE(back.ExistData(1));

    cByteStream big;
    std::vector<uint8_t> huge(32769, 1);
    big.PushNewData(1, huge);
    std::string p;
    EXPECT_FALSE(big.CheckSaveData({0, 1}));
    EXPECT_FALSE(big.SavePayload({0, 1}, p));
    EXPECT_TRUE(p.empty());

    const char* bad[] = {"01 00 00 00 02 00 07 08", "01 00 00 00 FF FF", "05 00 00 00 00 00", "FF FF FF FF"};
    for (const char* hex : bad)
        EXPECT_FALSE(back.LoadPayload(BytesOf(hex), used)) << hex;
}

// Stretches of rows without data of every length load as read.
TEST(cByteStream, StretchesOfRowsWithoutDataLoadAsRead)
{
    for (size_t before : {0u, 1u, 3u, 4u, 15u, 16u, 17u, 40u})
        for (size_t after : {0u, 1u, 15u, 33u}) {
            const size_t rows = before + 1 + after;
            const std::string section =
                LibMath::LongToBin4(static_cast<int32_t>(rows)) + EmptyBut(rows, before, BytesOf("01 00 07 08"));
            cByteStream pics;
            size_t used = 0;
            ASSERT_TRUE(pics.LoadPayload(section, used)) << before << " " << after;
            EXPECT_EQ(used, section.size());
            EXPECT_EQ(pics.MaxItems(), static_cast<int32_t>(rows));
            EXPECT_EQ(SaveBytes(pics, HandlesTo(pics.MaxItems())), section) << before << " " << after;
            std::vector<uint8_t> v;
            EXPECT_TRUE(pics.PopData(static_cast<int32_t>(before + 1), v));
            EXPECT_EQ(v, (std::vector<uint8_t>{7, 8}));
            EXPECT_FALSE(pics.LoadPayload(section.substr(0, section.size() - 1), used));
        }
}

TEST(cByteStream, LoadedRowsChangedThenSaved)
{
    cByteStream pics;
    size_t used = 0;
    ASSERT_TRUE(pics.LoadPayload(BytesOf("03 00 00 00 01 00 07 08 00 00 02 00 01 02 03"), used));
    std::vector<uint8_t> v, one{5}, big{9, 9, 9, 9};
    ASSERT_TRUE(pics.ReplaceData(1, one)); // kept as it is, but no data
    EXPECT_FALSE(pics.PopData(1, v));
    EXPECT_EQ(v, std::vector<uint8_t>{5});
    ASSERT_TRUE(pics.PushData(2, big));
    ASSERT_TRUE(pics.DeleteData(3));
    ASSERT_TRUE(pics.PushNewData(9, big));
    EXPECT_TRUE(pics.PopData(2, v));
    EXPECT_EQ(v, big);
    EXPECT_FALSE(pics.ExistData(3));
    EXPECT_EQ(pics.MaxItems(), 4);
    EXPECT_EQ(HexOf(SaveBytes(pics, {0, 9, 3, 2, 1})), "04 00 00 00 03 00 09 09 09 09 00 00 03 00 09 09 09 09 00 00");
}

TEST(Cells, StringsStayRightAsTheyMove)
{
    StreamSupport::Cells c;
    ASSERT_TRUE(c.Add("one"));
    ASSERT_TRUE(c.Add(""));
    ASSERT_TRUE(c.Add("three"));
    ASSERT_TRUE(c.Set(1, c.At(2))); // a string of the store itself
    ASSERT_TRUE(c.Set(0, "1"));
    EXPECT_EQ(c.At(0), "1");
    EXPECT_EQ(c.At(1), "three");
    for (int i = 0; i < 3000; ++i)
        ASSERT_TRUE(c.Set(static_cast<size_t>(i % 3), std::string(static_cast<size_t>(100 + i % 50), static_cast<char>('a' + i % 3))));
    EXPECT_EQ(c.At(0), std::string(100 + 2997 % 50, 'a'));
    EXPECT_EQ(c.At(1), std::string(100 + 2998 % 50, 'b'));
    EXPECT_EQ(c.At(2), std::string(100 + 2999 % 50, 'c'));
    c.Truncate(1);
    EXPECT_EQ(c.Count(), 1u);
    ASSERT_TRUE(c.Add(c.At(0)));
    EXPECT_EQ(c.At(1), c.At(0));
    c.Clear();
    EXPECT_EQ(c.Count(), 0u);
}

TEST(cNumStream, RowsAndSortByZOrder)
{
    cNumStream n;
    const int32_t z[] = {5, 1, 4, 1, 3};
    for (int32_t i = 0; i < 5; ++i)
        ASSERT_TRUE(n.PushData(i + 1, z[i], rt::Variant(i)));
    EXPECT_FALSE(n.PushData(0, 1, rt::Variant(1)));
    ASSERT_TRUE(n.ShortAllData());
    std::vector<std::array<int32_t, 3>> t;
    EXPECT_EQ(n.GetHandles(t), 5);
    std::vector<int32_t> order;
    for (size_t i = 1; i < t.size(); ++i)
        order.push_back(t[i][2]);
    EXPECT_EQ(order, (std::vector<int32_t>{1, 1, 3, 4, 5}));

    int32_t zo = 0, len = -1;
    rt::Variant v;
    ASSERT_TRUE(n.PopData(3, zo, v)); // still found by handle after the sort
    EXPECT_EQ(zo, 4);
    EXPECT_EQ(v, rt::Variant(2));
    ASSERT_TRUE(n.DeleteData(3));
    EXPECT_FALSE(n.ExistData(3, len));
    EXPECT_FALSE(n.PushData(3, 9, rt::Variant(1))); // disabled: refused
    ASSERT_TRUE(n.ReplaceData(3, 9, rt::Variant(1)));
    ASSERT_TRUE(n.SetEnabledData(3, true));
    ASSERT_TRUE(n.ExistData(3, len));

    cNumStream empty;
    EXPECT_EQ(empty.GetHandles(t), 0);
    EXPECT_EQ(t.size(), 1u);
    EXPECT_FALSE(empty.ShortAllData());
}
