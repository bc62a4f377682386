// The record builders of the commands (head bytes, arc and block-insert
// records, the polyline collector and the point appenders, a piece the
// builder refuses), the framing and paging of records, and the header text
// of a drawing file.
#include "StoreInstance.h"
#include "TestUtil.h"

#include "control/common/LibMath.h"
#include "control/common/cAddString.h"
#include "control/common/cKeloProp.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The length is given because the third byte is zero; built from the literal alone, the string
// would end after two bytes.
const std::string kRecordHead("\x01\x01\x00\x01", 4);

// The store calls of a builder test: no head bytes, a block whose extents
// are (0, 0, 1)-(4, 2, 3) with its base point at (1, 2).
struct BuildingStore : SxdStoreCalls {
    void ResetSxdData() override {}
    // Reports success without taking the record, which leaves the body in the builder for the test
    // to look at.
    bool WriteSxdObject() override { return true; }
    void ClearUndo() override {}
    void EraseRedoStr() override {}
    void KillBlockFiles(std::string_view) override {}
    void sxdputmhn(std::string_view) override {}
    void CloseSxdFonts() override {}
    void RenBBLFiles() override {}
    bool GetBlocksRange(const std::string&, float& minX, float& minY, float& minZ, float& maxX, float& maxY,
                        float& maxZ, float& baseX, float& baseY) override
    {
        // The base point (1, 2) is what a case's x and y are measured against. Every name gets
        // this same answer.
        minX = 0, minY = 0, minZ = 1, maxX = 4, maxY = 2, maxZ = 3, baseX = 1, baseY = 2;
        return true;
    }
};

// A block file with something in it.
std::string BuildingBlockFile(const StoreInstance& in)
{
    const std::string path = in.Work("blk.klo");
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // its path is handed out.
    std::ofstream(path, std::ios::binary) << "block";
    return path;
}

} // namespace

// Calls the block insert against the stub store and reads the record straight from the builder. An
// accepted insert answers 5 and a refused one 0 with nothing written.
TEST(RecordBuilding, TheBlockInsertsTransformKindAndName)
{
    StoreInstance in;
    BuildingStore store;
    const std::string path = BuildingBlockFile(in);
    struct Case {
        std::string name;
        float x, y, z;
        int32_t result;
        // -1 marks a case that must be refused and has no record to look into.
        int kind;
        std::string nameField;
    };
    // At the base point in x and y: kind 0 even with another z.
    for (const Case& k : std::vector<Case>{{"ABC", 1, 2, 9, 5, 0, "ABC     "},
                                           {"ABC", 2, 2, 0, 5, 1, "ABC     "},
                                           {"ABCDEFGH", 1, 3, 0, 5, 1, "ABCDEFGH"},
                                           {"ABCDEFGHI", 2, 2, 0, 0, -1, ""}}) {
        // A new builder for each case, so that an empty body after a refusal cannot be confused
        // with leftovers of the case before.
        cAddString builder;
        LibMath::Matrix m;
        // 93 is the code of "]", the byte looked for behind the extents below.
        const int32_t result = in.kelo->NearInsertBLOCK(store, builder, kRecordHead, 93, k.name, path, k.x, k.y, k.z,
                                                         0, m, {});
        EXPECT_EQ(result, k.result) << k.name;
        const std::string body = builder.CurString();
        if (k.kind < 0) {
            EXPECT_TRUE(body.empty()) << "a name of nine characters is refused, not cut";
            continue;
        }
        // Head (5), extents (24), "]", the name, the dimension flag, the kind.
        ASSERT_GE(body.size(), 40u);
        EXPECT_EQ(body.substr(0, 5), kRecordHead + "\x04");
        EXPECT_EQ(body[29], ']');
        // The name starts at 30, after 5 + 24 + 1 bytes, and is filled with spaces to eight. The
        // flag then lies at 38 and the kind at 39.
        EXPECT_EQ(body.substr(30, 8), k.nameField) << k.name;
        // Only x and y count: (1, 2, 9) gives 0 although the block's z range is 1 to 3, while (2,
        // 2) and (1, 3) each differ in one coordinate and give 1.
        EXPECT_EQ(static_cast<int>(body[39]), k.kind) << k.x << "," << k.y;
    }
    // The store refuses a long name before it looks for the block.
    EXPECT_EQ(in.sxd->InsertBlock(0, "ABCDEFGHI", 0, 0, 0, 0, LibMath::Matrix(), {}), 0);
}

// Six coordinates take 24 bytes. From 9,576 characters the segment reaches 9,600 exactly and is
// taken; from 9,590 it would reach 9,614 and is refused, leaving the text at its old length.
TEST(RecordBuilding, ThePolylineCollectorStopsAt9600Characters)
{
    StoreInstance in;
    struct Case {
        size_t before;
        int16_t ok;
        size_t after;
    };
    for (const Case& k : std::vector<Case>{{9590, 0, 9590}, {9576, 1, 9600}, {0, 1, 24}}) {
        std::string text(k.before, 'p');
        // Starts at -1, a value neither outcome gives, so the call has to set the answer itself in
        // both directions.
        int16_t ok = -1;
        in.sxd2->AddInPolyline(text, 1, 2, 3, 4, 5, 6, ok);
        EXPECT_EQ(ok, k.ok) << k.before;
        EXPECT_EQ(text.size(), k.after);

        // The same limit must hold for the variant that appends to a builder, whose own room is
        // far larger than 9,600.
        cAddString builder;
        builder.AddString(std::string(k.before, 'p'));
        ok = -1;
        in.sxd2->AddInPolylineAddstr(builder, 1, 2, 3, 4, 5, 6, ok);
        EXPECT_EQ(ok, k.ok) << k.before;
        EXPECT_EQ(static_cast<size_t>(builder.Length()), k.after);
    }
}

TEST(RecordBuilding, PointAppendersMoveByTheDistances)
{
    StoreInstance in;
    const LibMath::Settings& s = in.parts.Conversion();
    // The points start at index 1: 1, 2, 3 is the first and 5, 6, 7 the second. Index 0 does not
    // show up in the expected bytes.
    const float xyz[7] = {0, 1, 2, 3, 5, 6, 7};
    cAddString one, two;
    in.sxd2->AddObjXYZdist(one, xyz, 1, 1, 1);
    EXPECT_EQ(HexOf(one.CurString()), HexOf(LibMath::PackSingles3(s, 2, 3, 4)));
    // Takes both points, so the expected record holds six numbers, each one greater than its
    // source.
    in.sxd2->AddObjXYZdist2(two, xyz, 1, 1, 1);
    EXPECT_EQ(HexOf(two.CurString()), HexOf(LibMath::PackSingles6(s, 2, 3, 4, 6, 7, 8)));

    // The first extents call covers exactly its segment.
    int16_t first = 0;
    // The old values are 9, above every coordinate of the segment. If the first call merged them
    // instead of replacing them, the maxima would stay at 9.
    float e[6] = {9, 9, 9, 9, 9, 9};
    cModKelo::CaseLineMinMaxXYZ(first, e[0], e[1], e[2], e[3], e[4], e[5], 4, -1, 2, 1, 3, 2);
    // The order is minimum then maximum for each axis, unlike GetBlocksRange, which gives the
    // three minima first. The segment from (4, -1, 2) to (1, 3, 2) therefore gives 1, 4, -1, 3, 2,
    // 2.
    EXPECT_EQ(std::vector<float>(e, e + 6), (std::vector<float>{1, 4, -1, 3, 2, 2}));
}

// Runs all four combinations of number form and properties. The twelve numbers passed in make two
// segments of six, and the first is found again 48 bytes after its start.
TEST(RecordBuilding, AnArcRecordHoldsItsFirstSegmentTwiceInTheDrawingsNumberForm)
{
    for (bool mbf : {false, true}) {
        for (bool props : {false, true}) {
            StoreInstance in;
            // Set before the record is built, since the expected bytes below are packed with the
            // same instance's conversion settings.
            in.settings.mbfMode = mbf;
            in.dim->Properties_On = props;
            const std::vector<std::string> properties = props ? std::vector<std::string>{"", "a=1"}
                                                              : std::vector<std::string>{};
            cAddString builder;
            in.kelo->NearWriteSxdArc(*in.sxd, builder, kRecordHead, 93, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                                     properties);
            const std::string body = builder.CurString();
            // Head: 5 bytes, the pen, z and h, the plane flag, the handle.
            constexpr size_t seg = 21;
            // The lengths are 21 for the head, 72 for three segments of 24 and 77 for the
            // transform part, 170 in all. Stopping here keeps the substr calls below within the
            // body.
            ASSERT_GE(body.size(), seg + 72 + 77);
            const std::string first = LibMath::PackSingles6(in.parts.Conversion(), 1, 2, 3, 4, 5, 6);
            EXPECT_EQ(HexOf(body.substr(seg, 24)), HexOf(first)) << mbf;
            EXPECT_EQ(body.substr(seg + 48, 24), body.substr(seg, 24));
            EXPECT_EQ(body.substr(0, 5), kRecordHead + "\x05");
            const size_t transformEnd = seg + 72 + 77;
            // The transform part ends with its own "]" at index 169, whether or not properties
            // follow.
            EXPECT_EQ(body[transformEnd - 1], ']');
            if (!props) {
                EXPECT_EQ(body.size(), transformEnd) << "ends with the transform part's closing byte";
                continue;
            }
            // The property bytes are made separately by the store's own method, so the test fixes
            // where they go and the "]" after them, not their inner form.
            cAddString propertyPart;
            in.sxd->AddRecordProperties(propertyPart, properties);
            EXPECT_EQ(body.substr(transformEnd), propertyPart.CurString() + "]");
        }
    }
}

// A refused piece must spoil the whole record: the store gives up the commit, keeps its write
// position and empties the builder for the next record.
TEST(RecordBuilding, ARecordWithARefusedPieceNeverReachesAPage)
{
    StoreInstance in;
    in.sxd->OpenSxdFiles();
    in.sxd->ResetSxdData();
    const float objpoi = in.sxd->objpoi;
    in.kelo->BeginObjpoints(in.sxd->Builder, 2);
    // With the five start bytes the builder now holds 31,975 characters; the 40 that follow would
    // make 32,015 and do not fit.
    in.sxd->Builder.AddString(std::string(31970, 'x'));
    EXPECT_FALSE(in.sxd->Builder.AddString(std::string(40, 'y')));
    EXPECT_FALSE(in.sxd->WriteSxdObject());
    EXPECT_EQ(in.sxd->objpoi, objpoi);
    // The builder is emptied on failure too. Otherwise the next record would be appended to the
    // remains of this one.
    EXPECT_EQ(in.sxd->Builder.Length(), 0);
    // The next record is whole again and is stored.
    in.kelo->BeginObjpoints(in.sxd->Builder, 2);
    EXPECT_EQ(in.sxd->Builder.CurString().substr(0, 5), kRecordHead + "\x02");
    EXPECT_TRUE(in.sxd->WriteSxdObject());
    EXPECT_GT(in.sxd->objpoi, objpoi);
}

TEST(RecordBuilding, PiecesWrittenInPlaceOrAddedOneByOne)
{
    // A line record's start, head and segment, written in place where the
    // builder has room for each, must hold what adding their pieces one by
    // one holds in a builder of any size: the pieces that fit, and a
    // refusal from the first that does not.
    for (const bool mbf : {false, true}) {
        StoreInstance in;
        in.settings.mbfMode = mbf;
        in.sxd->Elevation3D = 1.5f;
        in.sxd->Height3D = -2;
        in.sxd->PlaneFlag = 1;
        // The store's builder, of that size, after a line record's pieces.
        cAddString& b = in.sxd->Builder;
        auto build = [&](int32_t room) {
            b.MaxBytes(room);
            // The handle is set back before every build. The record carries the next one, 0x12345,
            // so without this each build would differ from the first in its handle bytes.
            in.handle->Handle(0x12344);
            in.kelo->BeginObjpoints(b, 2);
            in.sxd->WriteLines(1, 2, 3, 4, 5, 6);
        };
        build(32000);
        const std::string whole = b.CurString();
        // 5 bytes of start, 16 of head and 24 of segment. The handle is the last piece of the
        // head, at 18, with its high byte first.
        ASSERT_EQ(whole.size(), 45u);
        EXPECT_EQ(HexOf(whole.substr(18, 3)), "01 23 45");
        // The pieces as the builder was once given them: the start, the
        // head and the segment each up to its first piece refused.
        const std::vector<std::vector<size_t>> groups = {{4, 1}, {4, 8, 1, 3}, {24}};
        // A setting of n holds n - 1 characters, so the loop runs from a builder that takes
        // nothing, past 46, the smallest in which all 45 fit.
        for (int32_t room = 1; room <= 48; ++room) {
            cAddString byPieces;
            byPieces.MaxBytes(room);
            size_t at = 0;
            for (const std::vector<size_t>& group : groups) {
                // Reset for each group: a refusal ends the group it happens in, and the next group
                // still tries its pieces.
                bool added = true;
                for (size_t n : group) {
                    // Once a piece is refused the later ones of the group are not offered, even if
                    // they would fit. With room 12 the 4-byte piece brings the length to 9, the
                    // 8-byte piece is refused, and the 1-byte piece is skipped.
                    added = added && byPieces.AddString(whole.substr(at, n));
                    // Moves on for skipped pieces as well, so that each piece is always cut from
                    // its own place in the whole record.
                    at += n;
                }
            }
            const bool refused = byPieces.Refused();
            build(room);
            EXPECT_EQ(HexOf(b.CurString()), HexOf(byPieces.CurString())) << room << " " << mbf;
            EXPECT_EQ(b.Refused(), refused) << room << " " << mbf;
        }
    }
}

// Covers the limit from each side: AddString and Grow at a setting of 10, then a setting lowered
// below what is already held.
TEST(RecordBuilding, TheBuilderHoldsFewerCharactersThanItsSetting)
{
    cAddString b;
    b.MaxBytes(10);
    EXPECT_TRUE(b.AddString(std::string(9, 'a')));
    EXPECT_FALSE(b.AddString("b"));
    EXPECT_TRUE(b.Refused());
    EXPECT_EQ(b.Length(), 9);
    b.BeginAdd();
    // Asks for one character more than fits. Unlike AddString, Grow answers with a null pointer
    // and does not mark the builder as refused.
    EXPECT_EQ(b.Grow(10), nullptr);
    EXPECT_FALSE(b.Refused());
    ASSERT_NE(b.Grow(9), nullptr);
    EXPECT_EQ(b.Length(), 9);
    // A smaller setting cuts what is held to fit it.
    b.MaxBytes(5);
    EXPECT_EQ(b.Length(), 4);
    // The characters Grow made room for were never filled in by the test, and they read as zeros.
    EXPECT_EQ(b.CurString(), std::string(4, '\0'));
    // Four characters are held and four is the limit, so nothing is added, not even the first of
    // the two strings.
    EXPECT_TRUE(b.Add2Strings("x", "y") == false);
    EXPECT_EQ(b.Length(), 4);
}

TEST(RecordPages, FramesOfModeZeroAndTwo)
{
    cModKelo kelo{KeloParts::None()};
    struct Case {
        int16_t mode;
        size_t body;
        size_t framed;
    };
    for (const Case& k : std::vector<Case>{{0, 100, 104}, {2, 99, 102}}) {
        std::string objp(k.body, 'b'), km;
        // Mode 2 expects a body that brings its own closing byte. Its frame therefore adds three
        // bytes (99 to 102), where mode 0 adds four (100 to 104).
        if (k.mode == 2)
            objp.back() = ']';
        // Kept aside because the call empties objp.
        const std::string body = objp;
        float bytes = 0;
        int16_t mode = k.mode;
        kelo.NearWriteSxdObject(mode, objp, 91, 93, km, bytes, 0);
        EXPECT_EQ(km.size(), k.framed);
        EXPECT_EQ(bytes, static_cast<float>(k.framed));
        // The length in front counts the whole frame, itself included: 104 is stored as 68 00,
        // followed by "[".
        EXPECT_EQ(HexOf(km.substr(0, 3)), HexOf(LibMath::IntToBin2(static_cast<int16_t>(k.framed)) + "["));
        EXPECT_EQ(km.substr(3, k.body), body);
        EXPECT_EQ(km.size() - 3 - k.body, k.mode == 0 ? 1u : 0u) << "one closing byte";
        EXPECT_EQ(km.back(), ']');
        // The mode is passed by reference and comes back as 0 from both modes.
        EXPECT_EQ(mode, 0);
        EXPECT_TRUE(objp.empty());
    }
}

TEST(RecordPages, APageParkedInThePageFileLoadsBackEqual)
{
    StoreInstance in;
    // Turns extended memory off, which sends the page to the page file.
    in.sxd->yesxms = 0;
    in.sxd->OpenSxdFiles();
    in.sxd->ResetSxdData();
    // The page table has five bytes for each page; this adds the entry that page 2 needs before it
    // can be parked.
    in.sxd->sxdheader.append(5, '\0');
    for (size_t i = 0; i < 64000; ++i)
        in.sxd->sxdarr[i] = static_cast<uint8_t>(i * 7 + 1);
    const std::vector<uint8_t> page(in.sxd->sxdarr.begin(), in.sxd->sxdarr.begin() + 64000);
    ASSERT_TRUE(in.sxd->SaveSxddata(2, in.sxd->sxdarr));
    EXPECT_EQ(HexOf(in.sxd->sxdheader.substr(5, 5)), "02 00 00 00 00");
    std::ifstream file(in.Work("sxd1.tmp"), std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(file), {});
    // Page 2 lies at offset 64,000 although page 1 was never saved, so the file is two pages long.
    ASSERT_EQ(bytes.size(), 128000u);
    EXPECT_TRUE(std::equal(page.begin(), page.end(), reinterpret_cast<const uint8_t*>(bytes.data()) + 64000));
    std::vector<uint8_t> back(cModSxd::BufferBytes, 0);
    ASSERT_TRUE(in.sxd->LoadSxddata(2, back));
    EXPECT_TRUE(std::equal(page.begin(), page.end(), back.begin()));
}

TEST(RecordPages, ABlockThatFitsIsCommittedWholeAtTheWritePosition)
{
    StoreInstance in;
    in.sxd->OpenSxdFiles();
    in.sxd->ResetSxdData();
    // Moves the write position off the start of the page, so that a block wrongly laid at position
    // 1 would show.
    ASSERT_TRUE(in.WriteBody(10));
    const float at = in.sxd->objpoi;
    // Two framed records of 8 and 6 bytes.
    const std::string block = BytesOf("08 00 5B 41 42 43 44 5D 06 00 5B 45 46 5D");
    in.sxd->dwb.assign(block.begin(), block.end());
    ASSERT_TRUE(in.sxd->WriteSxdArrayObject(static_cast<uint16_t>(block.size())));
    EXPECT_EQ(in.sxd->objpoi, at + 14);
    // objpoi counts from 1 and the array from 0, hence the - 1.
    EXPECT_EQ(HexOf(std::string(reinterpret_cast<const char*>(in.sxd->sxdarr.data()) + int(at) - 1, 14)),
              HexOf(block));
    EXPECT_EQ(in.sxd->aasxdar, 1.0f);

    // The end of the records of the current page of an empty store.
    int32_t position = -1;
    cModKelo::NearSvSxd(1, 1, position, 0, 1, 64000, in.sxd->sxdarr);
    EXPECT_EQ(position, 1);
}

TEST(RecordHeader, TitlePartsAndVersion)
{
    StoreInstance in;
    std::string km;
    const auto titleOf = [](const std::string& header, size_t at) { return header.substr(at, 40); };

    // Version 1.00: "[" title "]" at 27..68.
    in.dim->Properties_On = false;
    in.dim->DrawVersion(1.0f);
    // The title has 53 characters, of which the first 40 are kept. The twelve numbers after it
    // fill the last 48 bytes of the header, four bytes each.
    in.kelo->SxdFileHeader(km, std::string(50, 'T') + "xyz", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
    EXPECT_EQ(km.substr(0, 11), "KLO v.1.00 ");
    // These indexes count from 0, so the brackets at 26 and 67 are the places 27 and 68 named
    // above.
    EXPECT_EQ(km[26], '[');
    EXPECT_EQ(titleOf(km, 27), std::string(40, 'T'));
    EXPECT_EQ(km[67], ']');
    EXPECT_EQ(km[68], '\0');
    EXPECT_EQ(km.size(), 69u + 48u);
    // km still holds the first header. Finding spaces at 27 shows that it is replaced, not added
    // to, and that an empty title is padded to full width.
    in.kelo->SxdFileHeader(km, "", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
    EXPECT_EQ(titleOf(km, 27), std::string(40, ' '));

    // Properties on: saved as 2.00, and the drawing is 2.0 afterwards.
    in.dim->Properties_On = true;
    ASSERT_TRUE(in.prop->SetPalette(std::vector<int32_t>(16, 0x102030)));
    in.kelo->SxdFileHeader(km, "plan", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
    EXPECT_EQ(km.substr(0, 11), "KLO v.2.00 ");
    EXPECT_EQ(in.dim->DrawVersion(), 2.0f);
    EXPECT_EQ(km.substr(26, 3), "(C)");
    // The length is taken as unsigned 16 bits; a negative one would become a huge size_t.
    const size_t length = static_cast<uint16_t>(LibMath::Bin2ToInt(km.substr(29, 2)));
    // 31 bytes lead up to the parts, then come the parts, one more byte and the same 48 bytes of
    // numbers as in version 1.00.
    EXPECT_EQ(km.size(), 31 + length + 1 + 48);
    const std::string parts = km.substr(31, length);
    // Each part is its tag, a two-byte length and that many bytes. This returns the bytes without
    // tag and length.
    const auto part = [&](const std::string& tag) {
        const size_t at = parts.find(tag);
        EXPECT_NE(at, std::string::npos) << tag;
        const size_t n = static_cast<uint16_t>(LibMath::Bin2ToInt(parts.substr(at + tag.size(), 2)));
        return parts.substr(at + tag.size() + 2, n);
    };
    // The parts in their file order.
    EXPECT_LT(parts.find("\\FONTS "), parts.find("\\COLORS "));
    EXPECT_LT(parts.find("\\COLORS "), parts.find("\\LAYERSSTATUS "));
    // The space at the end of the tag matters: without it the search for LAYERS would already stop
    // at LAYERSSTATUS.
    EXPECT_LT(parts.find("\\LAYERSSTATUS "), parts.find("\\LAYERS "));
    EXPECT_LT(parts.find("\\LAYERS "), parts.find("\\TITLE "));
    EXPECT_EQ(part("\\TITLE "), "[plan" + std::string(36, ' ') + "]");
    const std::string layers = part("\\LAYERS ");
    // The layers part has one carriage return for each of 256 layers, including those the test
    // never named.
    EXPECT_EQ(std::count(layers.begin(), layers.end(), '\r'), 256);
    EXPECT_EQ(part("\\COLORS ").size(), 68u);
    EXPECT_EQ(part("\\COLORS ").substr(0, 4), LibMath::LongToBin4(0x102030));
}
