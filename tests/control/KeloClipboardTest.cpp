// The clipboard block members on a control with the real store: the
// block's layout from what the copy action leaves in the run-time state,
// the blocks a paste refuses with nothing changed, and a copy and paste
// through the walk's copy mode (the test's interpreter runs it for the
// copy action).
#include "PublicQueries.h"

#include "control/common/cKeloDim.h"
#include "control/view/SxdWalk.h"

#include <cstring>

namespace {

struct ClipControl : QueryControl {
    // The copy action as the interpreter's: the walk's copy mode over the
    // selection (a paste: over none).
    void WalkCopies()
    {
        // The handler keeps this, so the control must stay alive and in place for as long as the
        // handler is installed. Commands other than 33 pass without effect.
        q.onCommand = [this](int16_t command) {
            if (command != 33)
                return;
            cModSxd& s = In().Store();
            // The store carries the file name only for the length of the walk. It is set before
            // the walk is made and cleared after Run, so the store is not left naming a save file.
            s.savefile = c.Dim().sWorkDir() + "/gtemp.tmp";
            s.onlyselect = 2;
            SxdWalk w(In());
            w.Run(0);
            s.savefile.clear();
        };
    }
    std::vector<uint8_t> Copy(int32_t h, float x, float y)
    {
        // Handle arrays count from 1: slot 0 is a filler and the one selected item stands in slot
        // 1.
        cKelo::LongArr handles{0, h};
        return k.Copy_Kelo(handles, x, y);
    }
    // Builds a block by hand: 31 bytes of signature, dx at 31, dy at 35, the two part bounds at 39
    // and 43, then the data from 47 with the extra bytes right behind it. With "abc" and "de" that
    // makes 47 + 3 + 2 = 52 bytes.
    static std::vector<uint8_t> ClipBlock(float dx, float dy, const std::string& data, const std::string& extra)
    {
        const std::string sig = "KELO Clipboard Data Version 1.1";
        std::vector<uint8_t> b(sig.begin(), sig.end());
        // Appends the four raw bytes of a float or an int32_t in the machine's own byte order, the
        // order in which ClipAt reads them back.
        const auto put = [&](const void* v) {
            const auto* p = static_cast<const uint8_t*>(v);
            b.insert(b.end(), p, p + 4);
        };
        // The header holds the last index of each part and not its size: "abc" is stored as 2,
        // "de" as 1, and an empty part as -1.
        const int32_t ud = static_cast<int32_t>(data.size()) - 1, ue = static_cast<int32_t>(extra.size()) - 1;
        put(&dx);
        put(&dy);
        put(&ud);
        put(&ue);
        b.insert(b.end(), data.begin(), data.end());
        b.insert(b.end(), extra.begin(), extra.end());
        return b;
    }
};

// Reads a header value by copying its bytes, since offsets such as 31 are not aligned for a float.
// It checks no bounds, so the block's size has to be known first.
template <typename T> T ClipAt(const std::vector<uint8_t>& b, size_t at)
{
    T v{};
    std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}

} // namespace

TEST(KeloClipboard, TheBlockLaysOutTheSignatureHeaderAndBothParts)
{
    ClipControl t;
    const int32_t h = t.Line(2, 3, 6, 8);
    // Stands in for the copy action: it sees mode 1 while the copy runs and leaves two known parts
    // for the block.
    t.q.onCommand = [&](int16_t c) {
        if (c != 33)
            return;
        EXPECT_EQ(t.c.Dim().CopyKELO, 1);
        t.c.Dim().CopyKELOClipboard = rt::Variant(QByteArray("abc"));
        t.c.Dim().CopyKELOClipboardExtra = rt::Variant(QByteArray("de"));
    };
    cKelo::LongArr handles{0, h};
    float xMin = 0, yMin = 0, zMin = 0, xMax = 0, yMax = 0, zMax = 0;
    // The border is taken before the copy, because the header's displacement is the given point
    // less the selection's minimum corner.
    ASSERT_TRUE(t.k.GetBorder(handles, xMin, yMin, zMin, xMax, yMax, zMax));
    const std::vector<uint8_t> b = t.Copy(h, 5, 5);
    // 47 bytes of header, then (2 + 1) and (1 + 1) bytes of parts, since each stored bound is one
    // below its size.
    ASSERT_EQ(b.size(), 49u + 2 + 1);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 31), "KELO Clipboard Data Version 1.1");
    EXPECT_EQ(ClipAt<float>(b, 31), 5 - xMin);
    EXPECT_EQ(ClipAt<float>(b, 35), 5 - yMin);
    EXPECT_EQ(ClipAt<int32_t>(b, 39), 2);
    EXPECT_EQ(ClipAt<int32_t>(b, 43), 1);
    EXPECT_EQ(std::string(b.begin() + 47, b.end()), "abcde");
    EXPECT_EQ(t.c.Dim().CopyKELO, 0);
    EXPECT_TRUE(t.q.Took(31));

    // A disabled control: an empty block, and a paste refused.
    t.k.Shell().Enabled(false);
    EXPECT_TRUE(t.Copy(h, 5, 5).empty());
    float x = 0, y = 0;
    // The marker value shows that a refused paste leaves the result argument as the caller had it.
    rt::Variant ret("kept");
    EXPECT_FALSE(t.k.Paste_Kelo(x, y, b, ret));
    EXPECT_EQ(ret, rt::Variant("kept"));
}

TEST(KeloClipboard, BlocksThatDoNotHoldTheirPartsAreRefusedWithNothingChanged)
{
    const std::vector<uint8_t> good = ClipControl::ClipBlock(0, 0, "abc", "de");
    struct Case {
        const char* what;
        std::vector<uint8_t> block;
    };
    // Each case spoils one thing in a block that is otherwise good. 46 bytes is one short of the
    // header alone.
    std::vector<Case> cases{{"signature", good}, {"46 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 46)},
                            {"data past the end", good}, {"extra inside the header", good}};
    cases[0].block[4] = 'X';
    // A bound of 5 claims six data bytes where five bytes follow the header. A bound of -3 claims
    // an extra part of -2 bytes: the sizes then add up to 3 - 2 = 1, which fits the block, so
    // checking the sum alone would accept it.
    const int32_t tooLong = 5, below = -3;
    std::memcpy(cases[2].block.data() + 39, &tooLong, 4);
    std::memcpy(cases[3].block.data() + 43, &below, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new control for each case, so that nothing left by one refusal can hide a change made
        // by the next.
        ClipControl t;
        t.Line(0, 0, 1, 1);
        t.c.Dim().CopyKELOClipboard = rt::Variant(QByteArray("old"));
        const int32_t before = t.LastHandle();
        float x = 0, y = 0;
        rt::Variant ret("kept");
        EXPECT_FALSE(t.k.Paste_Kelo(x, y, c.block, ret));
        EXPECT_EQ(ret, rt::Variant("kept"));
        EXPECT_EQ(t.LastHandle(), before);
        // The refusal has to come before the copy action is started, not after it has run on bad
        // parts.
        EXPECT_FALSE(t.q.Took(33));
        EXPECT_EQ(t.c.Dim().CopyKELOClipboard.toBytes(), QByteArray("old"));
        EXPECT_EQ(t.c.Dim().CopyKELO, 0);
    }
}

TEST(KeloClipboard, APasteHandsThePartsAndTheDisplacementToTheCopyAction)
{
    ClipControl t;
    std::string data, extra;
    int32_t mode = 0;
    // Keeps what the action finds in the run-time state while it runs, as the mode is back at 0
    // once the paste returns.
    t.q.onCommand = [&](int16_t c) {
        if (c != 33)
            return;
        mode = t.c.Dim().CopyKELO;
        data = t.c.Dim().CopyKELOClipboard.toBytes().toStdString();
        extra = t.c.Dim().CopyKELOClipboardExtra.toBytes().toStdString();
        t.Line(0, 0, 1, 1); // the item the paste makes
    };
    float x = 10, y = 10;
    rt::Variant ret;
    const int32_t before = t.LastHandle();
    ASSERT_TRUE(t.k.Paste_Kelo(x, y, ClipControl::ClipBlock(3, 2, "abc", "de"), ret));
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(data, "abc");
    EXPECT_EQ(extra, "de");
    // The paste point less the block's displacement: 10 - 3 = 7 and 10 - 2 = 8.
    EXPECT_EQ(t.q.moves, (std::vector<std::string>{"7 8"}));
    // The result lists the item made during the action, behind the filler in slot 0.
    EXPECT_EQ(ret, rt::Variant::Array(3, {0, before + 1}));
    EXPECT_EQ(t.c.Dim().CopyKELO, 0);
}

TEST(KeloClipboard, TheWalkCopiesIntoTheBlockAndPastesItsRecords)
{
    ClipControl t;
    const int32_t h = t.Line(2, 3, 6, 8);
    t.WalkCopies();
    const std::vector<uint8_t> b = t.Copy(h, 2, 3);
    ASSERT_GT(b.size(), 49u);
    // 49 is the 47 header bytes plus one for each part, as both bounds are last indexes.
    EXPECT_EQ(b.size(), 49u + ClipAt<int32_t>(b, 39) + ClipAt<int32_t>(b, 43));
    const float records = t.In().Store().objpoi;
    float x = 0, y = 0;
    rt::Variant ret;
    t.k.Paste_Kelo(x, y, b, ret);
    EXPECT_GT(t.In().Store().objpoi, records); // the record written
    EXPECT_EQ(t.c.Dim().CopyKELO, 0);
}

TEST(KeloClipboard, APasteKeepsTheWholeRecordsBeforeAChunkThatDoesNotFit)
{
    ClipControl t;
    const int32_t h = t.Line(2, 3, 6, 8);
    t.WalkCopies();
    const std::vector<uint8_t> b = t.Copy(h, 2, 3);
    const auto ud = ClipAt<int32_t>(b, 39);
    ASSERT_GE(ud, 0);
    // The data begins at 47 and is ud + 1 bytes long, which puts the first extra byte at 48 + ud.
    const std::string data(b.begin() + 47, b.begin() + 47 + ud + 1);
    const std::string extra(b.begin() + 48 + ud, b.end());
    // A chunk that claims 100 bytes with 5 left after the good one.
    const std::string cut = data + std::string("\x64\x00\x05\x00\x01", 5);
    // Pastes one data part and gives the growth of objpoi. Both pastes go into the same control,
    // so growth can be compared where the totals can't.
    const auto grows = [&](const std::string& part) {
        const float before = t.In().Store().objpoi;
        float x = 0, y = 0;
        rt::Variant ret;
        t.k.Paste_Kelo(x, y, ClipControl::ClipBlock(0, 0, part, extra), ret);
        return t.In().Store().objpoi - before;
    };
    const float whole = grows(data);
    // Without this check the comparison below would also hold if neither paste wrote anything.
    EXPECT_GT(whole, 0.0f);
    // The cut data is the good chunk with five stray bytes behind it. Its string is built with an
    // explicit length, since the zero bytes would otherwise end it after the first character.
    EXPECT_EQ(grows(cut), whole);
}
