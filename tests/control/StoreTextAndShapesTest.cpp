/*
 * Checks how the store packs shapes, keys, font strings and texts into records and reads them
 * back, how it measures matrices, and how it lists handles and resolves a whole-drawing selection.
 * Arrays, split pieces and handle lists count from slot 1, with slot 0 as filler. Font strings and
 * key blocks use bytes 1 and 2 as separators. The handle tests replace the drawing's traversal
 * with a lambda in links.walk, which talks to the store through the counters in dim and the arrays
 * in sxd.
 */
#include "StoreInstance.h"
#include "TestUtil.h"

#include "control/common/LibMath.h"
#include "control/store/PrgRest_store.h"
#include "control/store/prgSxd4_store.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <utility>
#include <vector>

TEST(ItemPacking, VertexStringsAndCleanedShapes)
{
    StoreInstance in;
    std::vector<float> x(1501, 1.0f), y(1501, 2.0f);
    std::string text;
    // A vertex takes 8 bytes, so 1500 of them would need 12000; the string stops at 9600, or 1200
    // vertices, and the call still returns true. The next call replaces the text instead of adding
    // to it.
    EXPECT_TRUE(prgSxd4::VertexArraysToString(text, 1500, x, y, 0, in.index));
    EXPECT_EQ(text.size(), 9600u);
    EXPECT_TRUE(prgSxd4::VertexArraysToString(text, 5, x, y, 7, in.index));
    EXPECT_EQ(text.size(), 32u);
    EXPECT_EQ(prgSxd4::XYArraysToString({0, 1}, {0, 2}, in.index), LibMath::PackSingles2(in.settings, 1, 2));

    // Five vertices: (0,0), (1,0), (1,0) again, (1,1) and the closing (0,0). With false both the
    // repeat and the closing point go, leaving 3; with true the closing point stays, giving 4;
    // with bit 11 of lFlags set as well, the repeat stays too, giving 5.
    const std::vector<float> sx = {0, 0, 1, 1, 1, 0}, sy = {0, 0, 0, 0, 1, 0}, sz(6, 0.0f);
    std::vector<float> ox, oy, oz;
    KeloFill_t fill;
    EXPECT_EQ(prgSxd4::CleanShapeVertices(sx, sy, sz, ox, oy, oz, fill, false, in.index), 3);
    EXPECT_EQ(ox, std::vector<float>({0, 0, 1, 1}));
    EXPECT_EQ(oy, std::vector<float>({0, 0, 0, 1}));
    EXPECT_EQ(prgSxd4::CleanShapeVertices(sx, sy, sz, ox, oy, oz, fill, true, in.index), 4);
    EXPECT_EQ(ox, std::vector<float>({0, 0, 1, 1, 0}));
    fill.lFlags = 1 << 11;
    EXPECT_EQ(prgSxd4::CleanShapeVertices(sx, sy, sz, ox, oy, oz, fill, true, in.index), 5);

    std::vector<float> out;
    // Even with no points the output keeps its unused slot 0, hence size 1.
    EXPECT_FALSE(prgSxd4::InterleaveXYZ(0, {}, {}, {}, out));
    EXPECT_EQ(out.size(), 1u);
    EXPECT_TRUE(prgSxd4::InterleaveXYZ(1, {0, 1}, {0, 2}, {0, 3}, out));
    EXPECT_EQ(out, std::vector<float>({0, 1, 2, 3}));
}

TEST(ItemPacking, EllipseGeometryRoundTripsColumnByColumn)
{
    // An element holds its row as tens and its column as units, so a value read from the packed
    // array shows where it came from.
    LibMath::Matrix m(3, 3);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            m(r, c) = static_cast<float>(10 * r + c);
    std::vector<float> out;
    prgSxd4::PackEllipseGeometry({0, 1, 2, 3}, {0, 4, 5, 6}, {0, 7, 8, 9}, {0, 10, 11, 12}, {0, 21, 22, 23, 24, 25, 26},
                                 m, out);
    // The packed order is the six values in 1 to 6, the four points in 7 to 18, then the matrix
    // from 19 down its columns: 11, 21, 31, 12. Packing and unpacking must agree on this, or
    // back(2, 3) would not be 23.
    EXPECT_EQ(out[1], 21);
    EXPECT_EQ(out[7], 1);
    EXPECT_EQ(out[18], 12);
    EXPECT_EQ(out[19], 11);
    EXPECT_EQ(out[20], 21);
    EXPECT_EQ(out[22], 12);
    std::vector<float> p1, p2, p3, p4, six;
    LibMath::Matrix back;
    prgSxd4::UnpackEllipseGeometry(out, p1, p2, p3, p4, six, back);
    EXPECT_EQ(p4[3], 12);
    EXPECT_EQ(six[6], 26);
    EXPECT_EQ(back(2, 3), 23);
}

TEST(ItemPacking, KeysAndLongestLine)
{
    StoreInstance in;
    const int32_t h = in.handle->NewHandle();
    // Numbers in a block count from the handle just given, so "1=door" belongs to h + 1. The
    // literal is split after \x01 because a hex escape takes in all hex digits that follow, and
    // the entry's number would become part of it.
    in.handle->oKeys.PushData(9000, std::string("\x01" "1=door\x01" "2=win\x01=z"));
    prgSxd4::PushKeysFromBlock(9000, in.index);
    EXPECT_EQ(in.handle->oKeys.GetHandleKey(h + 1), "door");
    EXPECT_EQ(in.handle->oKeys.GetHandleKey(h + 2), "win");

    // A key block read from a file may number its entries beyond any
    // handle: those entries are passed by, the others still get their keys.
    ASSERT_EQ(h, 1); // so that -1 names handle 0, no handle
    const int32_t rows = in.handle->oKeys.MaxItems();
    // With h = 1, 2147483647 + h would overflow 32 bits, -1 leads to handle 0, and MaxHandle - h +
    // 1 leads to MaxHandle + 1, one past the last. The entry for 3 comes last to show that reading
    // goes on after the skipped ones.
    in.handle->oKeys.PushData(9001, std::string("\x01" "1e20=a\x01" "2147483647=b\x01" "-99999999999=c\x01" "-1=d\x01" +
                                                std::to_string(cHandle::MaxHandle - h + 1) + "=e\x01" "3=ok"));
    prgSxd4::PushKeysFromBlock(9001, in.index);
    EXPECT_EQ(in.handle->oKeys.MaxItems(), rows + 2); // the block's own row and h + 3
    EXPECT_EQ(in.handle->oKeys.GetHandleKey(h + 3), "ok");

    std::string longest;
    int32_t lines = 0;
    // An empty text counts as one line, and a single blank is returned as its longest.
    prgSxd4::GetLongestLine("", longest, lines);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(longest, " ");
    longest.clear();
    // "cde" and "fgh" are equally long; the first one wins.
    prgSxd4::GetLongestLine("ab\rcde\rfgh", longest, lines);
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(longest, "cde");

    // Lines are as long as their letters, not their bytes: a Greek letter
    // takes two bytes of the text.
    for (const auto& [text, expected] : std::vector<std::pair<std::string, std::string>>{
             {"ΑΒΓ\rabcde", "abcde"},
             {"abcd\rΑΒΓΔ\rxyz", "abcd"},
             {"ab\rΣχέδιο\rabcdef", "Σχέδιο"},
             {"abc\rΑΒΓΔ", "ΑΒΓΔ"},
             {"ab\r\xC1\xC2\xC3", "\xC1\xC2\xC3"}}) { // code-page bytes count one a letter
        longest.clear();
        prgSxd4::GetLongestLine(text, longest, lines);
        EXPECT_EQ(longest, expected) << text;
    }
}

TEST(TextFontString, ParsingAndTextsWithoutIt)
{
    StoreInstance in;
    const std::string b1(1, '\x01'), b2(1, '\x02');
    std::string name;
    int16_t style = 3, it = 5, un = 5, st = 5, bo = 5;
    int32_t set = 0;
    const std::string def = b2 + "1" + b2 + "0" + b2 + "0" + b2 + "0" + b2 + "0" + b2 + "161" + b2;
    // With "1" as first field the character set is taken over, but the flag variables are left as
    // they were, here at 5.
    EXPECT_EQ(prgSxd4::ParseTextFontString(def, style, name, it, un, st, bo, set, in.index), -1);
    EXPECT_EQ(set, 161);
    EXPECT_EQ(it, 5);
    // The fields are the style, four flags and the character set. A "1" in a flag field is read as
    // -1, the reverse of what MakeTextFontString writes. A character set of 0 ends as 161 under
    // Language 30 but stays 0 under Language 1.
    const std::string zero = b2 + "2" + b2 + "1" + b2 + "0" + b2 + "0" + b2 + "1" + b2 + "0" + b2;
    in.prop->Language(30);
    EXPECT_EQ(prgSxd4::ParseTextFontString(zero, style, name, it, un, st, bo, set, in.index), -1);
    EXPECT_EQ(set, 161);
    EXPECT_EQ(it, -1);
    EXPECT_EQ(bo, -1);
    in.prop->Language(1);
    EXPECT_EQ(prgSxd4::ParseTextFontString(zero, style, name, it, un, st, bo, set, in.index), -1);
    EXPECT_EQ(set, 0);
    EXPECT_EQ(prgSxd4::ParseTextFontString(b2 + "2" + b2 + "1" + b2, style, name, it, un, st, bo, set, in.index), -1);
    EXPECT_EQ(style, 0); // too few fields: the control's Windows font

    // A character set from a text record beyond the 32-bit range is held
    // to that range, never wrapped to an unrelated value.
    const struct {
        const char* field;
        int32_t set;
    } sets[] = {{"204", 204},         {"2147483647", INT32_MAX}, {"4294967297", INT32_MAX},
                {"1e30", INT32_MAX},  {"-1e30", INT32_MIN},      {"-2147483649", INT32_MIN}};
    for (const auto& c : sets) {
        style = 2;
        // Starting from 7 shows that the field was really read. 4294967297 is 2^32 + 1, so cutting
        // it to 32 bits would give 1 instead of the upper limit.
        set = 7;
        const std::string part = b2 + "2" + b2 + "0" + b2 + "0" + b2 + "0" + b2 + "0" + b2 + c.field + b2;
        EXPECT_EQ(prgSxd4::ParseTextFontString(part, style, name, it, un, st, bo, set, in.index), -1) << c.field;
        EXPECT_EQ(set, c.set) << c.field;
    }

    EXPECT_EQ(prgSxd4::TextWithoutFontString(b1 + def + b1 + "abc", in.index), "abc");
    EXPECT_EQ(prgSxd4::TextWithoutFontString(b1 + def + b1, in.index), "");
    // Without a closing byte 1 there is no font string to remove, and the text comes back whole,
    // its first byte included.
    EXPECT_EQ(prgSxd4::TextWithoutFontString(b1 + "open", in.index), b1 + "open");

    struct Case {
        std::string text;
        std::vector<std::string> pieces;
    };
    // A separator ends a piece and does not open a new one, so "a;b;;" gives three pieces, the
    // last one empty, and ";" gives one empty piece. The return value leaves out slot 0.
    const std::vector<Case> cases = {
        {"a;b;;d", {"", "a", "b", "", "d"}},
        {"a;b;;", {"", "a", "b", ""}},
        {";", {"", ""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> pieces;
        int32_t longest = 0;
        EXPECT_EQ(prgSxd4::SplitByText(c.text, ";", pieces, longest), static_cast<int32_t>(c.pieces.size() - 1));
        EXPECT_EQ(pieces, c.pieces) << c.text;
    }
    std::string cmd = "line  ";
    // The trimmed, upper-case text is both returned and written back to the argument.
    EXPECT_EQ(PrgRest::TrimCommandText(cmd, in.index), "LINE");
    EXPECT_EQ(cmd, "LINE");
    EXPECT_EQ(prgSxd4::DistToPixelsX(0, in.index), 0);
    EXPECT_EQ(prgSxd4::DistToPixelsY(4, in.index), 10);
}

TEST(TextRecords, LinesCharactersAndFileReferencesOnlyFromTheDataFolder)
{
    StoreInstance in;
    in.prop->WinFontsEnabled(0);
    // The closing return ends the second line without starting a third, and returns are not
    // counted as characters, so 4 remain. An empty item has 0 lines, unlike in GetLongestLine.
    KeloText_t t = in.sxd2->GetKeloText("ab\rcd\r", 4);
    EXPECT_EQ(t.lTextLines, 2);
    EXPECT_EQ(t.Text_t, "ab\rcd");
    EXPECT_EQ(t.lTextChars, 4);
    EXPECT_EQ(t.FontNumber_t, 4);
    EXPECT_EQ(in.sxd2->GetKeloText("", 4).lTextLines, 0);
    // Characters are letters, whether the text is UTF-8 (two bytes a Greek
    // letter) or in the code page (one byte a letter).
    for (const auto& [item, chars] : std::vector<std::pair<std::string, int32_t>>{
             {"Πίνακας\rαβ\r", 9}, {"\xD0\xDF\xED\xE1\xEA\xE1\xF2\r", 7}, {"ab\xC1\r", 3}}) {
        t = in.sxd2->GetKeloText(item, 4);
        EXPECT_EQ(t.lTextChars, chars) << item;
    }

    QTemporaryDir data, other;
    in.dim->sDataDir(data.path().toStdString());
    std::ofstream(data.path().toStdString() + "/note.txt") << "one\ntwo\n";
    std::ofstream(other.path().toStdString() + "/secret.txt") << "no\n";
    // The file's line feeds become returns and the last one is dropped, as for text held in the
    // record itself.
    EXPECT_EQ(in.sxd2->GetKeloText("@F:note.txt\r", 1).Text_t, "one\rtwo");
    const std::string outside = "@F:" + other.path().toStdString() + "/secret.txt\r";
    // For a path outside the data folder the reference stays as plain text, without its closing
    // return, and the file's content does not appear.
    EXPECT_EQ(in.sxd2->GetKeloText(outside, 1).Text_t, outside.substr(0, outside.size() - 1));
    EXPECT_EQ(in.sxd2->GetKeloText("@F:../x.txt\r", 1).Text_t, "@F:../x.txt");
}

TEST(Matrices, ReadFromRecordBytesAndMeasured)
{
    StoreInstance in;
    LibMath::Matrix m(3, 3);
    std::string bytes;
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            bytes += LibMath::SingleToBin4(in.settings, (r == c ? 1.0f : 0.0f) + 0.00005f);
    // The 0.00005 added to every element is rounded away on reading, so exact comparison holds:
    // 1.00005 gives 1 and 0.00005 gives 0. The flag starts at 1 to show that the call sets it to
    // 0.
    int16_t flag = 1;
    PrgRest::StringToMatrix(m, bytes, flag, in.settings);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(m(1, 1), 1.0f);
    EXPECT_EQ(m(1, 2), 0.0f);

    const float a = 30 * 3.14159265f / 180;
    LibMath::Matrix rot(3, 3);
    LibMath::MatIdentity(rot);
    // The positive sine sits in row 1, column 2, and this layout reads as +30 degrees. With the
    // sines exchanged the angle would change its sign.
    rot(1, 1) = std::cos(a), rot(1, 2) = std::sin(a), rot(2, 1) = -std::sin(a), rot(2, 2) = std::cos(a);
    EXPECT_NEAR(prgSxd4::GetMatrixRotation(rot, in.index), 30, 0.01);
    LibMath::Matrix mirror(3, 3);
    LibMath::MatIdentity(mirror);
    // A flip of the second axis alone is not taken for a turn: the angle stays 0, not 180.
    mirror(2, 2) = -1;
    EXPECT_NEAR(prgSxd4::GetMatrixRotation(mirror, in.index), 0, 0.01);
    LibMath::Matrix scale(3, 3);
    LibMath::MatIdentity(scale);
    scale(1, 1) = 2, scale(2, 2) = 3;
    // GetMatrixScaledX follows element (2, 2), here 3, and GetMatrixScaledY element (1, 1), here
    // 2. Callers have to count on this pairing.
    EXPECT_NEAR(prgSxd4::GetMatrixScaledX(scale, 1, in.index), 3, 1e-5);
    EXPECT_NEAR(prgSxd4::GetMatrixScaledY(scale, 1, in.index), 2, 1e-5);
}

TEST(HandleQueries, ZOrderSortAndTheWholeDrawingSelection)
{
    StoreInstance in;
    // The traversal: one shape (handle 7, z 5) between two lines (z 0).
    const std::vector<std::pair<int32_t, int32_t>> items = {{3, 0}, {7, 5}, {9, 0}};
    // GetKloHandles is both request and answer: 1 asks for the number of items, which is written
    // back into it, and 2 asks for the arrays to be filled from slot 1. Otherwise a set CntHandles
    // asks for the explicit selection string.
    in.links.walk = [&] {
        if (in.dim->GetKloHandles == 1)
            in.dim->GetKloHandles = static_cast<int32_t>(items.size());
        else if (in.dim->GetKloHandles == 2)
            for (size_t i = 0; i < items.size(); ++i) {
                in.sxd->HandlesArr[i + 1] = items[i].first;
                in.sxd->ZOrderArr[i + 1] = in.sxd->SortZOrder ? items[i].second : 0;
            }
        else if (in.dim->CntHandles)
            in.sxd->SelectStr = BytesOf("01 01 00 01 31 00 01 62 00");
    };
    std::vector<int32_t> handles;
    EXPECT_EQ(in.sxd->GetAllHandles(handles, 0, true), 3);
    // Sorting goes by rising z and keeps traversal order among equals: 3 and 9 at z 0, then 7 at z
    // 5. Without sorting the order is the traversal's own.
    EXPECT_EQ(handles, std::vector<int32_t>({0, 3, 9, 7}));
    EXPECT_EQ(in.sxd->GetAllHandles(handles, 0, false), 3);
    EXPECT_EQ(handles, std::vector<int32_t>({0, 3, 7, 9}));

    // The leftover 44 must not count as a selected handle while no selection has been set.
    in.dim->LastSelectHandle = 44;
    EXPECT_EQ(in.sxd->LastSelectStrHandle(), 0);
    EXPECT_FALSE(prgSxd4::ResolveAllSelection(in.index));
    in.sxd->SelectStr = BytesOf("01 01 00 01 31 00 01 62 00");
    EXPECT_TRUE(prgSxd4::ResolveAllSelection(in.index)); // explicit already
    in.sxd->SelectStr = prgSxd4::AllSelectMarker() + BytesOf("01 01 00 01 62 00");
    EXPECT_TRUE(prgSxd4::ResolveAllSelection(in.index));
    // The marker is gone and the string lists three 3-byte entries, one for each item met.
    // LastSelectHandle moves from 44 to the last of them, 9.
    EXPECT_EQ(HexOf(in.sxd->SelectStr), "01 01 00 01 31 00 01 62 00");
    EXPECT_EQ(in.dim->LastSelectHandle, 9);
}

// The whole-drawing selection resolves to the items it selects (the
// collection of the selected items), not to every item of the drawing:
// an item added after it, or one the select filter keeps out, stays out.
TEST(HandleQueries, WholeDrawingSelectionResolvesToTheSelectedItems)
{
    StoreInstance in;
    // Handle 7 is not in the selection the traversal sees.
    const std::vector<std::pair<int32_t, bool>> items = {{3, true}, {7, false}, {9, true}};
    // Items are filtered before either request is answered, so the count and the filled slots
    // agree: two items, 3 and 9. With a GetKloHandlesType other than 1, handle 7 would be met as
    // well and the expected list below would not hold.
    in.links.walk = [&] {
        std::vector<int32_t> met;
        for (const auto& [handle, selected] : items)
            if (in.dim->GetKloHandlesType != 1 || selected)
                met.push_back(handle);
        if (in.dim->GetKloHandles == 1)
            in.dim->GetKloHandles = static_cast<int32_t>(met.size());
        else if (in.dim->GetKloHandles == 2)
            for (size_t i = 0; i < met.size(); ++i)
                in.sxd->HandlesArr[i + 1] = met[i];
        else if (in.dim->CntHandles)
            in.sxd->SelectStr = BytesOf("01 01 00 01 31 00 01 62 00");
    };
    in.sxd->SelectStr = prgSxd4::AllSelectMarker() + BytesOf("01 01 00 01 62 00");
    EXPECT_TRUE(prgSxd4::ResolveAllSelection(in.index));
    EXPECT_EQ(in.sxd->Handles, std::vector<int32_t>({0, 3, 9}));
    EXPECT_EQ(in.dim->LastSelectHandle, 9);
}
