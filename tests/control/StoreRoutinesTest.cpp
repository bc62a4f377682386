/*
 * Checks the store's record, selection, pen, extent and snapping routines against small inputs
 * with known bytes or numbers. Tests that need an instance build a new StoreInstance; its links
 * member feeds in selection pieces and the screen size and collects messages, while beeps land in
 * its counter. Property lists and coordinate arrays number their items from 1 and leave slot 0 as
 * filler. Tests that write records call OpenSxdFiles first, then fill Builder and call
 * WriteSxdObject.
 */
#include "StoreInstance.h"
#include "TestUtil.h"

#include "control/common/LibMath.h"
#include "control/store/PrgRest_store.h"
#include "control/store/prgSxd4_store.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <limits>

TEST(RecordProperties, PartEndsTheRecordOrIsDroppedWhole)
{
    StoreInstance in;
    cAddString b;
    b.MaxBytes(32000);
    prgSxd4::AddRecordProperties(b, {"", "A", "BC"}, in.index);
    EXPECT_EQ(b.CurString(), ""); // the drawing keeps no properties
    // While properties are off nothing at all is added; once on, even a list without items writes
    // two zero bytes, as the {""} case below shows.
    in.dim->Properties_On = true;
    // A property takes its text plus three bytes, a leading '*' and a closing length word: 1 + 3
    // for "A" and 2 + 3 for "BC" give 9. The two zero bytes in front are not counted.
    EXPECT_EQ(prgSxd4::PropertiesLength({"", "A", "BC"}, in.index), 9);

    in.sxd->OpenSxdFiles();
    in.sxd->Builder.AddString("body");
    prgSxd4::AddRecordProperties(in.sxd->Builder, {"", "A", "BC"}, in.index);
    ASSERT_TRUE(in.sxd->WriteSxdObject());
    const uint16_t len = static_cast<uint16_t>(in.sxd->objpoi - 1);
    const std::string rec(reinterpret_cast<const char*>(in.sxd->sxdarr.data()), len);
    // The items are written last to first. Their length words, low byte first, count the '*' but
    // not themselves, so "BC" has 03 00 and "A" has 02 00; 5D then closes the record.
    EXPECT_EQ(HexOf(rec.substr(rec.size() - 12)), "00 00 2A 42 43 03 00 2A 41 02 00 5D");

    struct Case {
        size_t before;
        std::vector<std::string> props;
        std::string tail;
    };
    // After 15990 bytes a text of 10 still goes in and one of 11 is dropped. In the last case the
    // framed texts take 1003 + 1003 + 8003 + 8003 = 18012 bytes, which on top of 15000 passes the
    // builder's 32000, so none of the four is written.
    const std::vector<Case> cases = {
        {15990, {"", std::string(11, 'p')}, "00 00"},
        {15990, {"", std::string(10, 'p')}, "00 00 2A " + HexOf(std::string(10, 'p')) + " 0B 00"},
        {0, {""}, "00 00"},
        // each property alone passes, all of them would not fit the builder
        {15000, {"", std::string(1000, 'a'), std::string(1000, 'b'), std::string(8000, 'c'), std::string(8000, 'd')},
         "00 00"},
    };
    for (const Case& c : cases) {
        cAddString r;
        r.MaxBytes(32000);
        r.AddString(std::string(c.before, 'r'));
        prgSxd4::AddRecordProperties(r, c.props, in.index);
        EXPECT_EQ(HexOf(r.CurString().substr(c.before)), c.tail) << c.before;
    }
}

TEST(SelectionStrings, RangesAndTheExplodeRange)
{
    int16_t i1 = 0, i2 = 0;
    float r1 = 0, r2 = 0;
    // An entry is one byte and a word, low byte first: 10 27 is 0x2710, or 10000.
    cModSxd1::FindRangeSel(BytesOf("02 01 00 03 10 27"), i1, r1, i2, r2);
    EXPECT_EQ(i1, 2);
    EXPECT_EQ(r1, 1);
    EXPECT_EQ(i2, 3);
    EXPECT_EQ(r2, 10000);

    // pages 2..4: before, between, last
    const int32_t cases[][4] = {{1, 0, 0, 0}, {3, 5, 900, 0}, {4, 5, 700, 0}};
    // The selection runs from 100 on page 2 to 700 on page 4. Page 1 lies before it and gets 0 and
    // 0, page 3 keeps its own 5 to 900, and page 4 keeps its start but has its end cut to 700.
    for (const auto& c : cases) {
        int32_t ap1 = 5, ap1end = 900;
        cModSxd1::FindBasicStartEndContSelect(static_cast<int16_t>(c[0]), ap1, ap1end, 2, 100, 4, 700);
        EXPECT_EQ(ap1, c[1]) << c[0];
        EXPECT_EQ(ap1end, c[2]) << c[0];
    }

    StoreInstance in;
    in.sxd->OpenSxdFiles();
    // A 45-byte body is framed to 49 bytes, so the records start at 1, 50 and 99. The range runs
    // from the first start to the last one, 0x63 = 99, and not to the last record's end.
    for (int i = 0; i < 3; ++i) {
        in.WriteBody(45);
        in.sxd->MainExplodeStr();
    }
    EXPECT_EQ(HexOf(in.sxd->ExplodeStr), "01 01 00 01 63 00");
}

TEST(SelectionStrings, ASelectionStopsAt9600BytesAndCountsAtMost10000Items)
{
    StoreInstance in;
    // 9597 leaves room for exactly one 3-byte item. The second call would reach 9603, so it adds
    // nothing and beeps three times.
    std::string sel(9597, 's');
    int32_t bncnrt = 0, count = 100;
    in.links.selectPiece = "abc";
    in.sxd1->MakeSelectString(1, 3, sel, 1, 0, 3, 1, 1, bncnrt, 10000, count, 4000, 9600);
    EXPECT_EQ(sel.size(), 9600u);
    EXPECT_EQ(in.beeps, 0);
    in.sxd1->MakeSelectString(1, 3, sel, 1, 0, 3, 1, 1, bncnrt, 10000, count, 4000, 9600);
    EXPECT_EQ(sel.size(), 9600u);
    EXPECT_EQ(in.beeps, 3);

    std::string small;
    // The piece holds two 3-byte items but the count has room for one, so "abc" is taken, "def" is
    // left out and message 15 is shown.
    count = 9999;
    in.links.selectPiece = "abcdef";
    in.sxd1->MakeSelectString(2, 3, small, 1, 0, 3, 1, 1, bncnrt, 10000, count, 4000, 9600);
    EXPECT_EQ(small, "abc");
    EXPECT_EQ(count, 10000);
    EXPECT_EQ(in.links.messages, std::vector<int16_t>{15});
    in.sxd1->MakeSelectString(2, 3, small, 1, 0, 3, 1, 1, bncnrt, 10000, count, 4000, 9600);
    EXPECT_EQ(in.links.messages.size(), 1u); // already full: no second message
    EXPECT_EQ(small, "abc");
}

TEST(PenDefaults, CurrentPenAndClamps)
{
    StoreInstance in;
    in.prop->ColorPenIndex(4);
    in.prop->WidthPen(3);
    in.prop->LayerPen(9);
    // -1 asks for the current pen's value.
    int16_t c = -1, w = -1, l = -1, p = -1, layer = -1;
    prgSxd4::DefaultPenValues(c, w, l, p, layer, in.index);
    EXPECT_EQ(c, 4);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(layer, 9);
    // Out-of-range values are replaced and not taken from the current pen: 256, -2 and 300 become
    // 0, and a width of 0 becomes 1. The 7 is in range and stays.
    c = 256, w = 0, l = -2, p = 7, layer = 300;
    prgSxd4::DefaultPenValues(c, w, l, p, layer, in.index);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(p, 7);
    EXPECT_EQ(layer, 0);
}

TEST(TextFontString, ItemsSeparatedByByteTwo)
{
    EXPECT_EQ(HexOf(prgSxd4::MakeTextFontString(0, 0, 0, 0, 0, 161)),
              "01 02 31 02 30 02 30 02 30 02 30 02 31 36 31 02 01");
    // A flag of -1 is written as "1", but the fifth argument, 1, is written as "0". In the string
    // above a leading 0 is written as "1".
    EXPECT_EQ(HexOf(prgSxd4::MakeTextFontString(12, -1, 0, -1, 1, 0)),
              "01 02 31 32 02 31 02 30 02 31 02 30 02 30 02 01");
}

TEST(Extents, Tables)
{
    float x1 = -5, y1 = 5, x2 = 15, y2 = 5;
    int16_t r = 0;
    PrgRest::ClipLine(0, 0, 10, 10, x1, y1, x2, y2, r);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(x2, 10);
    // This line lies wholly left of the window, so the result is 2 and the coordinates stay
    // unclipped.
    x1 = -5, y1 = -5, x2 = -1, y2 = 20;
    PrgRest::ClipLine(0, 0, 10, 10, x1, y1, x2, y2, r);
    EXPECT_EQ(r, 2);
    EXPECT_EQ(x1, -5);

    // The limits are 2 to 10. A box that fits is shifted and keeps its width, 0..4 to 2..6; one
    // wider than the limits also keeps it and is set against the upper limit, 0..20 to -10..10.
    const float boxes[][4] = {{0, 4, 2, 6}, {8, 12, 6, 10}, {0, 20, -10, 10}};
    for (const auto& b : boxes) {
        float bx1 = b[0], by1 = 0, bx2 = b[1], by2 = 1;
        PrgRest::KeepBoxInLimits(bx1, by1, bx2, by2, 2, 10, 0, 1);
        EXPECT_EQ(bx1, b[2]);
        EXPECT_EQ(bx2, b[3]);
    }

    // Equal ends are spread by 10 to both sides, 5 to -5 and 15, and reversed ends, 1 and 3, are
    // swapped.
    float mx = 5, mn = 5, my = 1, nny = 3, mz = 0, nz = 0;
    prgSxd4::EnsureMinMaxSpan(mx, mn, my, nny, mz, nz);
    EXPECT_EQ(mx, 15);
    EXPECT_EQ(mn, -5);
    EXPECT_EQ(my, 3);
    EXPECT_EQ(nny, 1);

    std::vector<float> none;
    float a = 1, b = 2, c = 3, d = 4, e = 5, f = 6;
    EXPECT_EQ(PrgRest::GetArraysExtents(none, none, none, a, b, c, d, e, f), 0);
    EXPECT_EQ(a, 1);
    // Slot 0 is skipped. The results come as three minimums, then three maximums, while
    // ResetExtents below fills the same variables as alternating low and high.
    EXPECT_EQ(PrgRest::GetArraysExtents({0, 3, -1}, {0, 2, 7}, {0, 0, 1}, a, b, c, d, e, f), -1);
    EXPECT_EQ(std::vector<float>({a, b, c, d, e, f}), std::vector<float>({-1, 2, 0, 3, 7, 1}));
    PrgRest::ResetExtents(a, b, c, d, e, f, 2);
    EXPECT_EQ(std::vector<float>({a, b, c, d, e, f}), std::vector<float>({-2, 2, -2, 2, -2, 2}));
    int16_t flag = 0;
    PrgRest::FourValuesSet(1, 2, 3, -1, flag);
    EXPECT_EQ(flag, 0);
    PrgRest::FourValuesSet(1, 2, 3, 4, flag);
    EXPECT_EQ(flag, 1);
}

TEST(Snapping, StepsStretchBoxesAndScreenMetrics)
{
    // Halves go up, not away from zero: 15 gives 20 but -15 gives -10. The result tells whether
    // the point moved, so 20, already on the grid, returns false.
    const float steps[][3] = {{14, 10, 1}, {16, 20, 1}, {15, 20, 1}, {-15, -10, 1}, {20, 20, 0}};
    for (const auto& s : steps) {
        float x = s[0], y = 0;
        EXPECT_EQ(prgSxd4::RoundToStep(x, y, 10, 10), s[2] == 1) << s[0];
        EXPECT_EQ(x, s[1]) << s[0];
    }
    // A step with no size (infinite, or no number, as a settings file may
    // give it) is no grid: the point stays, not one of no number.
    for (const float step : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        float x = 14, y = -3;
        EXPECT_FALSE(prgSxd4::RoundToStep(x, y, step, step)) << step;
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(14.0f, -3.0f)) << step;
    }

    StoreInstance in;
    in.prop->SnapOn(-1);
    in.prop->SnapStepX(10);
    // One step of 0 is enough to switch snapping off, and the usable X step is cleared with it.
    in.prop->SnapStepY(0);
    float x = 14, y = 3;
    EXPECT_FALSE(prgSxd4::SnapToGrid(x, y, in.index));
    EXPECT_EQ(x, 14);
    EXPECT_EQ(in.prop->SnapOn(), 0);
    EXPECT_EQ(in.prop->SnapStepX(), 0);

    in.prop->SnapOn(-1);
    in.prop->SnapStepX(10);
    in.prop->SnapStepY(10);
    // Both edges moved by the same 7, so the box snaps as a whole and stays 20 wide.
    KeloStretch_t moved{10, 10, 30, 20, 3, 10, 23, 20}; // dragged left by 7
    EXPECT_TRUE(prgSxd4::SnapStretchBox(moved, in.index));
    EXPECT_EQ(moved.xNewMin, 0);
    EXPECT_EQ(moved.xNewMax, 20);
    KeloStretch_t resized{10, 10, 30, 20, 10, 10, 37, 20}; // right edge pulled
    EXPECT_TRUE(prgSxd4::SnapStretchBox(resized, in.index));
    EXPECT_EQ(resized.xNewMin, 10);
    EXPECT_EQ(resized.xNewMax, 40);

    in.links.width = 803;
    in.links.height = 600;
    int32_t tx1, ty1, tx2, ty2, xminv, yminv, xmaxv, ymaxv;
    prgSxd4::GetScreenMetrics(tx1, ty1, tx2, ty2, xminv, yminv, xmaxv, ymaxv, in.index);
    EXPECT_EQ(std::vector<int32_t>({tx1, ty1, tx2, ty2, xminv, yminv, xmaxv, ymaxv}),
              std::vector<int32_t>({0, 0, 100, 75, 0, 0, 803, 600}));
}

TEST(RecordPoints, PatchedInPlaceAndMbfOnlyInTheCopy)
{
    StoreInstance in;
    in.settings.mbfMode = true;
    std::vector<uint8_t> page(64, 0);
    float xyz[4] = {0, 1.5f, -2, 3};
    in.sxd2->putsxdXYZpoints(page, 10, xyz);
    EXPECT_EQ(xyz[1], 1.5f);
    float back[4] = {};
    in.sxd2->getsxdXYZpoints(page, 10, back);
    EXPECT_EQ(back[2], -2);
    in.settings.mbfMode = false;
    in.sxd2->getsxdXYZpoints(page, 10, back);
    EXPECT_NE(back[1], 1.5f); // the page holds MBF
    // Three singles from 60 need 12 bytes and would run past the 64-byte page.
    EXPECT_THROW(in.sxd2->getsxdXYZpoints(page, 60, back), rt::Error);

    // The length word 31 00 is 49, the 8 bytes here plus 41 of filler, which lets the check at
    // offset 24 tell a written value from filler.
    std::string rec = BytesOf("31 00 5B 00 01 00 00 02") + std::string(41, '\x11');
    in.sxd->OpenSxdFiles();
    in.sxd->ResetSxdData();
    in.sxd1->ReenableRec(in.sxd->StartPos, rec);
    EXPECT_EQ(HexOf(rec.substr(3, 4)), "01 01 00 01");
    EXPECT_EQ(rec.substr(24, 4), LibMath::SingleToBin4(in.settings, -10000000.0f));
}
