#include "StoreInstance.h"
#include "TestUtil.h"

#include "control/common/LibMath.h"
#include "control/common/cMemStream.h"
#include "control/store/prgSxd4_store.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>

namespace {

// The links of the store with the builders of other parts recorded.
struct WriterLinks : LinksStandIn {
    // Returned for every block name, so a test has to set it before it inserts a block.
    std::string blockPath;
    struct Text {
        float xScale = 0, yScale = 0;
        int16_t flag = 0;
        LibMath::Matrix m;
    };
    std::vector<Text> texts;
    // Needed by MakeWriteText to add colour and layer; the Writers constructor sets it.
    cModSxd* store = nullptr;
    std::string GiveMeBlock(const std::string&) override { return blockPath; }
    void MakeWriteText(cAddString& builder, int16_t, const std::string&, float, float, float, float xScale,
                       float yScale, float, float, int16_t flag, const LibMath::Matrix& m,
                       const std::vector<std::string>&, int16_t) override
    {
        texts.push_back({xScale, yScale, flag, m});
        // The length is given because the third byte is zero, where a plain C string would end.
        // The last byte, 6, is the kind.
        builder.AddString(std::string("\x01\x01\x00\x01\x06", 5));
        store->AddInObjColorAndLayer(builder);
        builder.AddString("text]");
    }
};

struct Writers : StoreInstance {
    WriterLinks wl;
    cMemStream coordinates;
    // Property lists are used from index 1, like the coordinates, so a single empty element means
    // no properties.
    std::vector<std::string> noProps = {""};
    Writers()
    {
        sxd->Links(&wl);
        wl.store = sxd.get();
        parts.CoordinatesMem = &coordinates;
        sxd->OpenSxdFiles();
        // With properties on, a record without any still carries two zero bytes before its closing
        // bracket.
        dim->Properties_On = true;
    }
    ~Writers()
    {
        sxd->Links(&links); // these links go before the store closes
        parts.CoordinatesMem = nullptr;
    }
    // The record at the 1-based page position of the current page.
    std::string Record(size_t pos) const
    {
        const auto& p = sxd->sxdarr;
        // The length is stored low byte first and covers the whole record: 33 00 at position 1 is
        // 51, so the next record starts at position 52.
        const size_t len = p[pos - 1] | (p[pos] << 8);
        return std::string(reinterpret_cast<const char*>(p.data()) + pos - 1, len);
    }
    std::string LastRecord() const
    {
        // The string is a page byte and a 16-bit position, low byte first; 02 01 00 is page 2,
        // position 1. The page byte is not used here, so that page must still be in the buffer,
        // and at least one record must exist.
        const std::string a = sxd->GetLastRecStr();
        return Record(static_cast<uint8_t>(a[1]) | (static_cast<uint8_t>(a[2]) << 8));
    }
    std::string TopUndo()
    {
        // Operation 4 reads the newest entry and leaves it in place, unlike operation 2, which
        // removes it.
        int16_t op = 4;
        std::string e;
        sxd1->UndoBuffer(op, e);
        return e;
    }
    static std::vector<float> Vec(size_t n, float start = 0)
    {
        // Element 0 is a filler, as the writers count from 1: Vec(2, 5) is {0, 6, 7}.
        std::vector<float> v(n + 1, 0.0f);
        for (size_t i = 1; i <= n; ++i)
            v[i] = start + static_cast<float>(i);
        return v;
    }
};

} // namespace

TEST(EntityWriters, LineRecordUndoEntryAndPageChange)
{
    Writers in;
    EXPECT_EQ(in.sxd->Direct_SxdLine(1, 2, 0, 3, 4, 0, 1, 1, 0, 0, in.noProps, false), 1);
    // 51 bytes: 2 for the length, 1 for the bracket, 18 of head, 3 more, 24 for the six
    // coordinates, 2 for the empty properties and 1 for the closing bracket. 00 00 80 3F is 1.0 as
    // a float.
    EXPECT_EQ(HexOf(in.Record(1)), "33 00 5B 01 01 00 01 02 00 01 01 00 00 00 00 00 00 00 00 00 00 00 00 01 "
                                   "00 00 80 3F 00 00 00 40 00 00 00 00 00 00 40 40 00 00 80 40 00 00 00 00 "
                                   "00 00 5D");
    // Undo kind 3, then page 1 and position 1 of the new record.
    EXPECT_EQ(HexOf(in.TopUndo()), "03 00 01 01 00");

    in.dim->Properties_On = false;
    in.sxd->Direct_SxdLine(1, 2, 0, 3, 4, 0, 1, 1, 0, 0, in.noProps, false);
    const std::string second = in.Record(52);
    // Two bytes less than the first record, as the property part is left out altogether.
    EXPECT_EQ(second.size(), 49u);
    EXPECT_EQ(second.substr(3, 18), in.Record(1).substr(3, 18)); // the same head from the cache

    in.dim->Properties_On = true;
    for (int i = 3; i <= 1255; ++i)
        in.sxd->Direct_SxdLine(1, 2, 0, 3, 4, 0, 1, 1, 0, 0, in.noProps, false);
    EXPECT_EQ(HexOf(in.sxd->GetLastRecStr()), "02 01 00");
}

TEST(EntityWriters, PolylinesByVertexCount)
{
    Writers in;
    auto v = [](size_t n, float start = 0) { return Writers::Vec(n, start); };
    EXPECT_GT(in.sxd->Direct_SxdPolyLine(v(2, 0), v(2, 5), v(2, 9), 1, 1, 0, 0, in.noProps), 0);
    EXPECT_EQ(in.LastRecord()[7], 2);
    EXPECT_GT(in.sxd->Direct_SxdPolyLine(v(3, 0), v(3, 5), v(3, 9), 1, 1, 0, 0, in.noProps), 0);
    EXPECT_EQ(in.LastRecord()[7], 3);
    // The 48 bytes are two segments of 24: three vertices are stored as segments with both ends,
    // not as a list of points.
    EXPECT_EQ(in.LastRecord().size(), 2u + 1 + 18 + 3 + 48 + 2 + 1);

    EXPECT_GT(in.sxd->Direct_SxdPolyLine(v(1201), v(1201), v(1201), 1, 1, 0, 0, in.noProps), 0);
    const std::string xpl = in.LastRecord();
    EXPECT_EQ(xpl[7], 10);
    // 2B 00 is 43, the length of the key that follows. The record holds only this key; the
    // coordinates lie in CoordinatesMem under it.
    EXPECT_EQ(HexOf(xpl.substr(48, 2)), "2B 00");
    const std::string key = xpl.substr(50, 43);
    EXPECT_EQ(key.substr(0, 3), "XPL");
    int32_t length = 0;
    EXPECT_TRUE(in.coordinates.ExistData(key, length));
    // 14424 is 1202 * 12, three floats of four bytes for each element of the arrays, the filler at
    // index 0 included.
    EXPECT_EQ(length, 14424);

    const std::string before = in.sxd->GetLastRecStr();
    // Coordinate lists of different lengths are refused before anything is written, in the short
    // form and in the long one.
    EXPECT_EQ(in.sxd->Direct_SxdPolyLine(v(5), v(4), v(5), 1, 1, 0, 0, in.noProps), 0);
    EXPECT_EQ(in.sxd->Direct_SxdXPolyLine(v(1300), v(1299), v(1300), 1, 1, 0, 0, in.noProps), 0);
    EXPECT_EQ(in.sxd->GetLastRecStr(), before);
}

TEST(EntityWriters, BlockLinesUpTo1200Segments)
{
    Writers in;
    auto v = [](size_t n, float start = 0) { return Writers::Vec(n, start); };
    EXPECT_GT(in.sxd->Direct_SxdBlockLines(v(1), v(1), v(1), v(1, 5), v(1, 5), v(1), 1, 1, 0, 0, in.noProps), 0);
    EXPECT_EQ(in.LastRecord()[7], 2);
    EXPECT_GT(in.sxd->Direct_SxdBlockLines(v(1200), v(1200), v(1200), v(1200), v(1200), v(1200), 1, 1, 0, 0,
                                           in.noProps),
              0);
    // 27 bytes of frame, head and empty properties plus 1200 * 24 for the segments.
    EXPECT_EQ(in.LastRecord().size(), 28827u);
    EXPECT_EQ(in.LastRecord()[7], 3);
    const std::string before = in.sxd->GetLastRecStr();
    EXPECT_EQ(in.sxd->Direct_SxdBlockLines(v(1201), v(1201), v(1201), v(1201), v(1201), v(1201), 1, 1, 0, 0,
                                           in.noProps),
              0);
    EXPECT_EQ(in.sxd->GetLastRecStr(), before);
}

TEST(EntityWriters, EqualPointsMakeAPointWithThePointStyle)
{
    Writers in;
    // Two different styles, so the last of the five bytes tells which one was taken: 7 for the
    // point, 4 for the line.
    in.sxd->LineStyle = 4;
    in.sxd->PointStyle = 7;
    in.sxd->WriteSxdLine(2, 2, 0, 2, 2, 0, in.noProps);
    EXPECT_EQ(HexOf(in.LastRecord().substr(7, 5)), "01 00 00 01 07");
    in.sxd->WriteSxdLine(2, 2, 0, 3, 2, 0, in.noProps);
    EXPECT_EQ(HexOf(in.LastRecord().substr(7, 5)), "02 00 00 01 04");
}

TEST(EntityWriters, BlockInsertUndoEntryCarriesTheName)
{
    Writers in;
    in.wl.blockPath = in.Work("DOOR.BLK");
    QFile f(QString::fromStdString(in.wl.blockPath));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0123456789");
    // Closing flushes the ten bytes, so the file is complete when the insert is given its path.
    f.close();
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    EXPECT_EQ(in.sxd->InsertBlock(1, "DOOR", 0, 0, 0, 0, m, in.noProps), 10);
    const std::string entry = in.TopUndo();
    EXPECT_EQ(entry.size(), 13u);
    // F2 FF is -14, followed by page 1 and position 1. The name is filled up with spaces to eight
    // characters, which makes 13 bytes.
    EXPECT_EQ(HexOf(entry.substr(0, 5)), "F2 FF 01 01 00");
    EXPECT_EQ(entry.substr(5), "DOOR    ");
    // Kind 4 with the name after the box and the first closing bracket.
    const std::string rec = in.LastRecord();
    EXPECT_EQ(rec[7], 4);
    EXPECT_EQ(rec.substr(48, 9), "]DOOR    ");
    EXPECT_EQ(in.sxd->InsertBlock(1, "", 0, 0, 0, 0, m, in.noProps), 0);
}

TEST(EntityWriters, UndoOfOneRecordContinuesOrPauses)
{
    Writers in;
    in.sxd->Direct_SxdData(in.noProps);
    in.wl.continueUndo = true;
    in.sxd->PushUndoLastRec(3);
    // FD FF is -3: a continued undo stores the kind negated.
    EXPECT_EQ(HexOf(in.TopUndo().substr(0, 2)), "FD FF");
    in.wl.continueUndo = false;
    in.dim->UndoPause = true;
    in.sxd->PushUndoLastRec(5);
    in.dim->UndoPause = false;
    // The paused push of kind 5 left no trace, so the entry from before is still on top.
    EXPECT_EQ(HexOf(in.TopUndo().substr(0, 2)), "FD FF");
}

TEST(EntityWriters, DimensionNeedsAPositiveOffset)
{
    Writers in;
    std::vector<int32_t> handles;
    EXPECT_FALSE(in.sxd->Direct_SxdDim(0, 0, 10, 0, 0, 1, 1, 1, 1, 0, 0, in.noProps, handles));
    // The store is fresh, so an empty string shows that no part of the dimension was written.
    EXPECT_EQ(in.sxd->GetLastRecStr(), "");
}

TEST(EntityWriters, TextScalesBecomeATransform)
{
    Writers in;
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    EXPECT_GT(in.sxd->Direct_SxdText("ab", 4, 5, 0, 2, 3, 0, m, 1, 1, 1, 0, 0, in.noProps), 0);
    ASSERT_EQ(in.wl.texts.size(), 1u);
    const auto& t = in.wl.texts[0];
    // The writer gets scales of 1 because the scaling has moved into the matrix. It works about
    // the insertion point (4, 5): an offset of (1, 1) becomes (3, 3), which gives (7, 8).
    EXPECT_EQ(t.xScale, 1);
    EXPECT_EQ(t.yScale, 1);
    EXPECT_EQ(t.flag, 1);
    float x = 5, y = 6; // one unit off the insertion point
    LibMath::TransformPoint(x, y, t.m);
    EXPECT_NEAR(x, 7, 1e-5);
    EXPECT_NEAR(y, 8, 1e-5);
    EXPECT_EQ(in.sxd->Direct_SxdText("", 4, 5, 0, 2, 3, 0, m, 1, 1, 1, 0, 0, in.noProps), 0);
}

TEST(EntityWriters, EllipseAndDataRecords)
{
    Writers in;
    in.dim->Properties_On = false;
    EXPECT_GT(in.sxd->Direct_SxdEllipse(1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 2, 1, 0, 3, in.noProps), 0);
    const std::string arc = in.LastRecord();
    ASSERT_EQ(arc.size(), 173u);
    EXPECT_EQ(HexOf(arc.substr(0, 12)), "AD 00 5B 01 01 00 01 05 03 02 01 00");
    EXPECT_EQ(arc.substr(96, 10), "]        " + std::string(1, '\0'));
    EXPECT_EQ(arc[106], 0); // transform flag of the identity
    EXPECT_EQ(HexOf(arc.substr(107, 4)), "00 00 80 3F");
    EXPECT_EQ(arc.substr(143, 30), std::string(29, '\0') + "]");
    EXPECT_EQ(HexOf(in.TopUndo()), "03 00 01 01 00");

    in.dim->Properties_On = true;
    in.sxd->Direct_SxdData(in.noProps);
    const std::string data = in.LastRecord();
    EXPECT_EQ(HexOf(data.substr(7, 14)), "09 00 00 01 00 00 00 00 00 00 00 00 00 00");
    // The smallest record, 2 + 1 + 18 + 3 + 2 + 1, with no coordinates at all.
    EXPECT_EQ(data.size(), 27u);
    std::string set;
    in.sxd1->GetObjSet(8, in.sxd->sxdarr, set);
    // The same four bytes that follow the kind byte 5 in the ellipse, the first record of this
    // page.
    EXPECT_EQ(HexOf(set.substr(0, 4)), "03 02 01 00");
}

TEST(EntityWriters, ThawAndFreezeRecordOnlyTheFirstChange)
{
    Writers in;
    std::vector<int16_t> frozen(256, 0);
    int16_t undoFlag = 1;
    // 94 freezes and 93 thaws. The flag goes in as 1 and comes back as 0 once the entry is pushed,
    // so later changes in the same run still alter the list but add no entry.
    in.sxd1->UndoThawFreeze(94, 7, frozen, undoFlag);
    EXPECT_EQ(frozen[7], 1);
    EXPECT_EQ(undoFlag, 0);
    EXPECT_EQ(HexOf(in.TopUndo()), "19 00 07");
    in.sxd1->UndoThawFreeze(94, 7, frozen, undoFlag); // already frozen
    in.sxd1->UndoThawFreeze(93, 7, frozen, undoFlag);
    EXPECT_EQ(frozen[7], 0);
    EXPECT_EQ(HexOf(in.TopUndo()), "19 00 07");
}

TEST(EntityWriters, SelfFramedLengthCountsTheBytesWritten)
{
    Writers in;
    auto v = [](size_t n) { return Writers::Vec(n); };
    const std::vector<std::string> huge = {"", std::string(17000, 'p')};
    EXPECT_GT(in.sxd->Direct_SxdPolyLine(v(3), v(3), v(3), 1, 1, 0, 0, huge), 0);
    const std::string rec = in.LastRecord();
    // The 17000 characters are not cut but left out, so the size equals that of a three-vertex
    // polyline without properties.
    EXPECT_EQ(rec.size(), 75u); // the property part dropped to its two zero bytes
    EXPECT_EQ(rec.substr(rec.size() - 3), std::string(2, '\0') + "]");
    // One packed segment of six floats, 24 bytes, hence the 51 below. The writer empties the
    // string it is given.
    std::string polyStr = LibMath::PackSingles6({}, 0, 0, 0, 1, 1, 0);
    in.sxd1->NewDrawPolyLine(3, polyStr, in.noProps);
    EXPECT_EQ(polyStr, "");
    EXPECT_EQ(in.LastRecord().size(), 51u);
    EXPECT_EQ(HexOf(in.TopUndo().substr(0, 2)), "03 00");
}

TEST(EntityWriters, AWriteThatWritesNothingPushesNoUndoEntry)
{
    // A line drawn and undoable, then a writer whose record is not made: a
    // polygon of no size, an empty segment string, an empty text. Its undo
    // kind must not fall on the line, or the next undo would take the line
    // away.
    Writers in;
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    std::string empty;
    const std::vector<std::function<void()>> writes = {
        [&] { in.sxd1->NewDrawPolygon(0, 3, 5, 5, 5, 5, 0, 6, in.noProps); },
        [&] { in.sxd1->NewDrawPolyLine(3, empty, in.noProps); },
        [&] { in.sxd1->NewDrawText(3, 0, "", 1, 1, 0, 1, 1, 0, m, in.noProps, 0); },
    };
    // Takes the entry off, which TopUndo does not, so a second call can show that nothing lies
    // beneath it.
    auto pop = [&] {
        int16_t op = 2;
        std::string entry;
        in.sxd1->UndoBuffer(op, entry);
        return entry;
    };
    for (size_t i = 0; i < writes.size(); ++i) {
        // A fresh line in each pass, because the two pops of the pass before have emptied the
        // buffer.
        in.sxd1->NewDrawLine(3, 1, 2, 0, 3, 4, 0, in.noProps, true);
        const std::string line = in.TopUndo();
        ASSERT_EQ(line.size(), 5u);
        writes[i]();
        EXPECT_EQ(HexOf(pop()), HexOf(line)) << i;
        EXPECT_EQ(pop(), "") << i; // the line's entry was the only one
    }
}
