#include "StoreInstance.h"
#include "TestUtil.h"
#include "tests/support/ErrorOf.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

std::string PageBytes(const cModSxd& s, size_t from, size_t n)
{
    return std::string(reinterpret_cast<const char*>(s.sxdarr.data()) + from, n);
}

std::string FileBytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// One step of a run of commits: times bodies of that size, after moving
// the next free position or the page end where a value is given.
struct RecordStoreStep {
    size_t body;
    int times;
    float objpoi = 0;
    float maxBytes = 0;
};

// What a run of commits leaves: every address handed out and each commit's
// answer, the page table, and each page as it was parked (read back at
// once, with the page end it was parked with), then the page in use whole.
struct RecordStoreRun {
    std::vector<std::string> addresses;
    std::string header;
    std::string pages;
    float objpoi = 0, aasxdar = 0;
};

// general: each commit made with a LastRec that is no address, which the
// store's quick way of a common record leaves to the general one.
RecordStoreRun RecordStoreCommits(bool xmem, bool general, const std::vector<RecordStoreStep>& steps)
{
    StoreInstance in(xmem);
    in.sxd->OpenSxdFiles();
    in.sxd->ResetSxdData();
    RecordStoreRun run;
    int k = 0;
    for (const RecordStoreStep& step : steps) {
        if (step.objpoi != 0)
            in.sxd->objpoi = step.objpoi;
        if (step.maxBytes != 0)
            in.sxd->kMaxBytes = step.maxBytes;
        for (int i = 0; i < step.times; ++i, ++k) {
            if (general)
                in.sxd->LastRec.clear();
            const float page = in.sxd->aasxdar;
            const bool ok = in.WriteBody(step.body, static_cast<char>('!' + k % 90));
            run.addresses.push_back((ok ? "+" : "-") + in.sxd->LastRec);
            if (in.sxd->aasxdar != page) {
                std::vector<uint8_t> buffer(cModSxd::BufferBytes, 0);
                EXPECT_TRUE(in.sxd->LoadSxddata(page, buffer));
                run.pages.append(reinterpret_cast<const char*>(buffer.data()),
                                 static_cast<size_t>(in.sxd->kMaxBytes));
            }
        }
    }
    run.header = in.sxd->sxdheader;
    run.pages += PageBytes(*in.sxd, 0, in.sxd->sxdarr.size());
    run.objpoi = in.sxd->objpoi;
    run.aasxdar = in.sxd->aasxdar;
    return run;
}

} // namespace

TEST(RecordStore, CommonRecordsLandAsTheGeneralCommitLaysThem)
{
    // Pages filled exactly (1,000 records of 64 bytes), pages whose last
    // record leaves a few bytes over (49-byte records), records too short
    // for the quick way, the largest body the builder holds, a next free
    // position and a page end set from outside between commits (also ones
    // that are not whole, or lie past 16 bits).
    const std::vector<RecordStoreStep> steps = {
        {60, 1000},   {45, 1400}, {16, 5},    {15, 3},           {31999, 3},
        {200, 300},   {1, 2},     {45, 10, 101}, {45, 1500, 0, 50000}, {17, 3, 49990},
        {45, 3, 100.5f}, {45, 3, 65536}, {45, 20, 0, 63999.5f}, {45, 20, 0, 64000},
    };
    for (const bool xmem : {true, false}) {
        SCOPED_TRACE(xmem ? "extended memory" : "page file");
        const RecordStoreRun quick = RecordStoreCommits(xmem, false, steps);
        const RecordStoreRun general = RecordStoreCommits(xmem, true, steps);
        ASSERT_EQ(quick.addresses.size(), general.addresses.size());
        for (size_t i = 0; i < quick.addresses.size(); ++i)
            ASSERT_EQ(HexOf(quick.addresses[i]), HexOf(general.addresses[i])) << "commit " << i;
        EXPECT_EQ(HexOf(quick.header), HexOf(general.header));
        EXPECT_GE(quick.aasxdar, 6);
        EXPECT_EQ(quick.aasxdar, general.aasxdar);
        EXPECT_EQ(quick.objpoi, general.objpoi);
        EXPECT_TRUE(quick.pages == general.pages);
        EXPECT_EQ(quick.pages.size(), general.pages.size());
    }
}

TEST(RecordFraming, ModesGiveTheFramedRecordAndItsLength)
{
    struct Case {
        int16_t mode;
        std::string objp;
        uint16_t svbytes;
        std::string km;   // framed record expected
        float bytes;
        int16_t modeAfter;
    };
    const std::vector<Case> cases = {
        {0, "AB", 0, BytesOf("06 00 5B 41 42 5D"), 6, 0},
        {2, "AB]", 0, BytesOf("06 00 5B 41 42 5D"), 6, 0},
        {1, "ignored", 120, "keep", 120, 1},
        {3, BytesOf("05 00 5B 41 5D"), 0, "keep", 5, 3},
        {7, "AB", 0, "keep", -1, 7},
    };
    cModKelo kelo{KeloParts::None()};
    for (const Case& c : cases) {
        int16_t mode = c.mode;
        std::string objp = c.objp, km = "keep";
        float bytes = -1;
        kelo.NearWriteSxdObject(mode, objp, 91, 93, km, bytes, c.svbytes);
        EXPECT_EQ(HexOf(km), HexOf(c.km)) << c.mode;
        EXPECT_EQ(bytes, c.bytes) << c.mode;
        EXPECT_EQ(mode, c.modeAfter) << c.mode;
    }
}

TEST(RecordStore, FirstRecordOfAFreshStoreLiesAtPageOnePositionOne)
{
    StoreInstance in;
    in.sxd->OpenSxdFiles();
    EXPECT_EQ(in.sxd->objpoi, 0);
    in.sxd->Builder.AddString("AB");
    ASSERT_TRUE(in.sxd->WriteSxdObject());
    EXPECT_EQ(HexOf(PageBytes(*in.sxd, 0, 8)), "06 00 5B 41 42 5D 00 00");
    EXPECT_EQ(HexOf(in.sxd->GetLastRecStr()), "01 01 00");
    EXPECT_EQ(in.sxd->objpoi, 7);
    EXPECT_EQ(in.sxd->Builder.Length(), 0);
    EXPECT_TRUE(in.sxd->fResetOn());
    EXPECT_FALSE(in.sxd->fResetOn());
}

TEST(RecordStore, ARecordFillingTheRoomStaysAndOneByteMoreStartsAPage)
{
    StoreInstance in;
    in.sxd->OpenSxdFiles();
    ASSERT_TRUE(in.WriteBody(31000));
    ASSERT_TRUE(in.WriteBody(31000));
    const float room = 64000 - in.sxd->objpoi + 1; // 1,992
    ASSERT_TRUE(in.WriteBody(static_cast<size_t>(room) - 4));
    EXPECT_EQ(in.sxd->objpoi, 64001);
    EXPECT_EQ(in.sxd->aasxdar, 1);
    EXPECT_EQ(in.sxd->sxdheader.size(), 5u);

    StoreInstance two;
    two.sxd->OpenSxdFiles();
    ASSERT_TRUE(two.WriteBody(31000));
    ASSERT_TRUE(two.WriteBody(31000));
    ASSERT_TRUE(two.WriteBody(static_cast<size_t>(room) - 3));
    EXPECT_EQ(HexOf(two.sxd->GetLastRecStr()), "02 01 00");
    EXPECT_EQ(HexOf(two.sxd->sxdheader), "02 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(two.sxd->objpoi, room + 2);
}

TEST(RecordStore, PagesOf51ByteRecordsAndTheirParkedPlaces)
{
    StoreInstance in;
    in.sxd->OpenSxdFiles();
    for (int i = 1; i <= 1254; ++i)
        ASSERT_TRUE(in.WriteBody(47, static_cast<char>('a' + i % 20)));
    EXPECT_EQ(HexOf(in.sxd->GetLastRecStr()), HexOf(std::string("\x01", 1) + LibMath::IntToBin2(static_cast<int16_t>(63904))));
    ASSERT_TRUE(in.WriteBody(47));
    EXPECT_EQ(HexOf(in.sxd->GetLastRecStr()), "02 01 00");
    // Page 1 lies in the page file at offset 0, whole.
    const std::string file = FileBytes(in.Work("sxd1.tmp"));
    ASSERT_EQ(file.size(), 64000u);
    EXPECT_EQ(HexOf(file.substr(63903, 3)), "33 00 5B");
    EXPECT_EQ(HexOf(file.substr(63954)), HexOf(std::string(46, '\0')));
    // The page comes back whole; the current page stays untouched by a failed load.
    std::vector<uint8_t> buffer(cModSxd::BufferBytes, 0);
    ASSERT_TRUE(in.sxd->LoadSxddata(1, buffer));
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 64000), file);
    std::vector<uint8_t> untouched(cModSxd::BufferBytes, 7);
    EXPECT_FALSE(in.sxd->LoadSxddata(2, untouched)); // page 2 was never parked: nothing to read
    EXPECT_EQ(untouched[0], 7);
    EXPECT_EQ(in.beeps, 3);
}

TEST(RecordStore, PagesGoToBlocksWithTheHandleHighWordFirstAndToTheFileAtTheirOffset)
{
    StoreInstance in(true);
    in.sxd->OpenSxdFiles();
    in.sxd->ResetSxdData();
    in.sxd->sxdheader.append(10, '\0'); // three pages known
    in.sxd->sxdarr[0] = 0xAB;
    ASSERT_TRUE(in.sxd->SaveSxddata(3, in.sxd->sxdarr));
    const std::string entry = in.sxd->sxdheader.substr(10, 5);
    EXPECT_EQ(HexOf(entry.substr(0, 1)), "01");
    const int32_t handle = LibMath::Bin4HiFirstToLong(entry.substr(1));
    EXPECT_EQ(entry.substr(1), LibMath::LongToBin4HiFirst(handle));
    EXPECT_EQ(in.xmem->BlockSize(handle), 65000u);
    ASSERT_TRUE(in.sxd->SaveSxddata(3, in.sxd->sxdarr)); // the same block again
    EXPECT_EQ(in.sxd->sxdheader.substr(10, 5), entry);
    EXPECT_EQ(in.xmem->HandleList().size(), 4u);

    in.sxd->yesxms = 0;
    in.sxd->sxdarr[0] = 0xCD;
    ASSERT_TRUE(in.sxd->SaveSxddata(2, in.sxd->sxdarr));
    EXPECT_EQ(HexOf(in.sxd->sxdheader.substr(5, 5)), "02 00 00 00 00");
    const std::string file = FileBytes(in.Work("sxd1.tmp"));
    ASSERT_EQ(file.size(), 128000u);
    EXPECT_EQ(static_cast<uint8_t>(file[64000]), 0xCD);

    std::vector<uint8_t> buffer(cModSxd::BufferBytes, 0);
    ASSERT_TRUE(in.sxd->LoadSxddata(3, buffer));
    EXPECT_EQ(buffer[0], 0xAB);
    in.sxd->yesxms = 1;
    in.sxd->CloseSxdFiles(0);
    EXPECT_TRUE(in.xmem->HandleList().empty());
    EXPECT_FALSE(LibFileIO::FileExists(in.Work("sxd1.tmp")));
}

TEST(RecordStore, ARecordAfterPage255IsFullIsRefused)
{
    StoreInstance in;
    in.sxd->OpenSxdFiles();
    in.sxd->ResetSxdData();
    in.sxd->aasxdar = 255;
    in.sxd->sxdheader.assign(255 * 5, '\0');
    in.sxd->objpoi = 63990;
    ASSERT_TRUE(in.WriteBody(7)); // ends at 64,000 exactly
    const std::string before = PageBytes(*in.sxd, 0, 64010);
    const std::string header = in.sxd->sxdheader;
    EXPECT_FALSE(in.WriteBody(1));
    EXPECT_EQ(in.links.messages, std::vector<int16_t>{67});
    EXPECT_EQ(in.beeps, 1);
    EXPECT_EQ(in.sxd->aasxdar, 255);
    EXPECT_EQ(in.sxd->objpoi, 64001);
    EXPECT_EQ(in.sxd->sxdheader, header);
    EXPECT_EQ(PageBytes(*in.sxd, 0, 64010), before);
    EXPECT_FALSE(LibFileIO::FileExists(in.Work("sxd1.tmp")) && FileBytes(in.Work("sxd1.tmp")).size() > 0);
    EXPECT_EQ(in.sxd->Builder.Length(), 0);
}

TEST(RecordStore, APageFileWriteErrorLeavesTheStoreAsItWas)
{
    StoreInstance in;
    in.sxd->OpenSxdFiles();
    ASSERT_TRUE(in.WriteBody(31000));
    ASSERT_TRUE(in.WriteBody(31000));
    LibFileIO::CloseFile(in.sxd->sxdhndl[1]); // the page file is gone from under the store
    const std::string page = PageBytes(*in.sxd, 0, 64010);
    const std::string last = in.sxd->GetLastRecStr();
    const float objpoi = in.sxd->objpoi;
    EXPECT_FALSE(in.WriteBody(5000));
    EXPECT_EQ(in.beeps, 3);
    EXPECT_EQ(in.sxd->objpoi, objpoi);
    EXPECT_EQ(in.sxd->aasxdar, 1);
    EXPECT_EQ(HexOf(in.sxd->sxdheader), "00 00 00 00 00");
    EXPECT_EQ(in.sxd->GetLastRecStr(), last);
    EXPECT_EQ(PageBytes(*in.sxd, 0, 64010), page);
}

TEST(RecordStore, CollectedRecordsAreHandedOverNotStored)
{
    StoreInstance in;
    in.sxd->OpenSxdFiles();
    in.sxd->CollectOn = 1;
    in.sxd->Builder.AddString("body");
    ASSERT_TRUE(in.sxd->WriteSxdObject());
    EXPECT_EQ(in.kelo->sObjPoints, "body");
    EXPECT_EQ(in.sxd->objpoi, 1);
    EXPECT_EQ(in.sxd->Builder.Length(), 0);
}

TEST(RecordStore, ABlockOfRecordsIsCutAtARecordSoTheRestFitsTheRoom)
{
    StoreInstance in;
    in.sxd->OpenSxdFiles();
    ASSERT_TRUE(in.WriteBody(31000));
    ASSERT_TRUE(in.WriteBody(31000));
    const auto room = static_cast<size_t>(64000 - in.sxd->objpoi + 1); // 1,992
    // Three framed records of 1,000 bytes: the front is cut where the rest
    // (one record) would fit; the front does not fit and starts page 2, the
    // rest follows it there.
    std::string block;
    for (char c : {'a', 'b', 'c'})
        block += LibMath::IntToBin2(1000) + "[" + std::string(996, c) + "]";
    ASSERT_GT(block.size(), room);
    in.sxd->dwb.assign(block.begin(), block.end());
    ASSERT_TRUE(in.sxd->WriteSxdArrayObject(static_cast<uint16_t>(block.size())));
    EXPECT_EQ(in.sxd->asisobj, 0);
    EXPECT_EQ(in.sxd->aasxdar, 2);
    EXPECT_EQ(in.sxd->objpoi, 3001);
    EXPECT_EQ(HexOf(PageBytes(*in.sxd, 0, 4)), "E8 03 5B 61");
    EXPECT_EQ(HexOf(PageBytes(*in.sxd, 1000, 4)), "E8 03 5B 62");
    EXPECT_EQ(HexOf(PageBytes(*in.sxd, 2000, 4)), "E8 03 5B 63");
    EXPECT_EQ(HexOf(in.sxd->GetLastRecStr()), "02 D1 07");
}

TEST(RecordStore, LayerFlags)
{
    StoreInstance in;
    std::vector<int16_t> small(101, 7);
    in.sxd->SetLayerOff(small);
    EXPECT_EQ(in.sxd->MaxLayer, 0);
    std::vector<int16_t> states(256, 0);
    states[5] = 2;  // locked only
    states[6] = 1;  // frozen
    states[7] = 4;  // not printed
    in.sxd->SetLayerOff(states);
    EXPECT_EQ(in.sxd->LayerOffVal(5), 1);
    EXPECT_EQ(in.sxd->LayerOffVal(6), 1);
    EXPECT_EQ(in.sxd->LayerOffVal(7), 1);
    EXPECT_EQ(in.sxd->LayerOffVal(8), 0);
    EXPECT_EQ(in.sxd->LayerOffVal(300), 0);
    in.sxd->GetLayerOff(small);
    ASSERT_EQ(small.size(), 256u);
    EXPECT_EQ(small, states);
}

TEST(RecordStore, CloseDoesNothingWhileClosedAndDeletesTheWorkFiles)
{
    StoreInstance in;
    in.sxd->CloseSxdFiles(0); // never opened
    in.sxd->OpenSxdFiles();
    EXPECT_EQ(in.sxd->wasopen, 1);
    EXPECT_EQ(in.sxd->LShow, 1);
    EXPECT_FALSE(in.sxd->DestroyKeloDrawing());
    in.WriteBody(10);
    std::ofstream(in.Work("~Sel1.tmp")) << "x";
    std::ofstream(in.Work("~CH1.tmp")) << "x";
    in.sxd->aaChange = 1;
    in.dim->Properties_On = true;
    EXPECT_TRUE(in.sxd->DestroyKeloDrawing());
    EXPECT_EQ(in.sxd->wasopen, 1);
    EXPECT_EQ(in.sxd->objpoi, 0);
    EXPECT_FALSE(in.dim->Properties_On);
    EXPECT_FALSE(LibFileIO::FileExists(in.Work("~Sel1.tmp")));
    EXPECT_FALSE(LibFileIO::FileExists(in.Work("~CH1.tmp")));
    EXPECT_TRUE(LibFileIO::FileExists(in.Work("sxd1.tmp")));
}

// A store with no engine links attached refuses the calls that need them
// with error 91 instead of silently doing nothing; its state is left as it was.
TEST(RecordStore, NoLinksAttachedRaises91OnTheFirstCallThatNeedsThem)
{
    StoreInstance in;
    in.sxd->Links(nullptr);
    EXPECT_FALSE(in.sxd->HasLinks());
    EXPECT_EQ(testsupport::ErrorOf([&] { in.sxd->Links().ShowObjects(); }), 91);
    EXPECT_EQ(testsupport::ErrorOf([&] { in.sxd->FindSxdMaxMinXYZ(); }), 91);
    EXPECT_EQ(in.sxd->ExtentsOn, 0);
    EXPECT_EQ(testsupport::ErrorOf([&] { SxdLinksOf(in.index); }), 91);
    EXPECT_EQ(testsupport::ErrorOf([&] { SxdLinksOf(in.index + 1000); }), 91);
    // The block display cache: a replay with nothing attached is refused too.
    EXPECT_EQ(testsupport::ErrorOf([&] { in.sxd2->Draw(); }), 91);
    NullLinks none;
    in.sxd->Links(&none);
    EXPECT_EQ(testsupport::ErrorOf([&] { in.sxd->FindSxdMaxMinXYZ(); }), 0);
    in.sxd->Links(&in.links);
}
