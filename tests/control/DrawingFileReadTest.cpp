// A drawing file larger than the loader's first read and its run window:
// the front read in several steps, the runs passing through the window, and
// every cut and fault past them loading what a file read whole loads.
#include "DrawingInstance.h"

#include "control/common/cHandle.h"

#include <gtest/gtest.h>

namespace {

constexpr int kLines = 30000; // 24 pages, 1.5 MB of runs
constexpr int32_t kKeyRows = 300000; // a "\KEYS" section of 1.2 MB

// The saved drawing with its "\KEYS" rows grown to kKeyRows rows of two
// empty texts, so that the section block alone passes the first read.
struct BigFile {
    DrawingInstance in;
    std::string bytes;
    size_t runsAt = 0;
    size_t keysAt = 0; // the "\KEYS" marker item
    BigFile()
    {
        in.NewDrawing("big");
        for (int i = 0; i < kLines; ++i)
            EXPECT_TRUE(in.WriteLine(in.handle->NewHandle()));
        int16_t ok = 0;
        EXPECT_TRUE(in.sxd->SAVEsxdFile("big", ok));
        const std::string saved = ReadFile(in.Data("big.KLO"));
        const FileWalk walk(saved);
        EXPECT_TRUE(walk.ok);
        size_t keys = 0;
        while (keys < walk.markers.size() && walk.markers[keys].name != "KEYS")
            ++keys;
        EXPECT_LT(keys, walk.markers.size());
        const std::string marker = std::string("\x08\x00\\KEYS\x01", 8);
        keysAt = saved.find(marker);
        EXPECT_NE(keysAt, std::string::npos);
        std::string rows = StreamSupport::Int32Bytes(kKeyRows) + StreamSupport::Int16Bytes(1);
        rows.append(4 * static_cast<size_t>(kKeyRows), '\0');
        const size_t payloadAt = keysAt + marker.size();
        bytes = saved.substr(0, payloadAt) + rows + saved.substr(payloadAt + walk.payloads[keys].size());
        runsAt = bytes.size() - saved.size() + (saved.size() - 4 * walk.runs.size() -
                                                 static_cast<size_t>(kLines) * 51);
        EXPECT_EQ(bytes.substr(runsAt - 11, 10), "\\ENDHEADER");
    }
    // The records' bytes whole before a cut at n: every run is 4 bytes of
    // count and records of 51 bytes.
    size_t WholeBefore(size_t n) const
    {
        size_t kept = 0;
        for (size_t p = runsAt; p + 4 <= n && p + 4 <= bytes.size();) {
            const auto count = static_cast<size_t>(static_cast<uint8_t>(bytes[p + 2]) | static_cast<uint8_t>(bytes[p + 3]) << 8);
            kept += std::min(count, n - p - 4) / 51 * 51;
            p += 4 + count;
        }
        return kept;
    }
};

// thread_local like the instance registry it uses, so that it goes first.
BigFile& Big()
{
    thread_local BigFile f;
    return f;
}

} // namespace

TEST(DrawingFileRead, AFileLargerThanTheFirstReadAndTheWindowLoadsWhole)
{
    BigFile& f = Big();
    ASSERT_GT(f.runsAt, 1024u * 1024u);
    DrawingInstance out;
    WriteFile(out.Data("big.KLO"), f.bytes);
    out.sxd->OpenSxdFiles();
    ASSERT_TRUE(out.sxd->LOADsxdFile("big"));
    EXPECT_TRUE(out.messages.empty());
    EXPECT_EQ(out.sxd->aasxdar, f.in.sxd->aasxdar);
    EXPECT_EQ(out.sxd->objpoi, f.in.sxd->objpoi);
    EXPECT_TRUE(Pages(*out.sxd) == Pages(*f.in.sxd));
    EXPECT_EQ(out.handle->oKeys.MaxItems(), kKeyRows);
    EXPECT_EQ(out.sxd->KeysLoaded, -1);
}

TEST(DrawingFileRead, CutsAndFaultsPastTheFirstReadLoadTheWholeRecordsBeforeThem)
{
    BigFile& f = Big();
    const size_t end = f.bytes.size();
    struct Case {
        std::string name;
        size_t cut;
    };
    const std::vector<Case> cases{{"in the keys, past the first read", f.keysAt + 1024 * 1024 + 3},
                                  {"in the marker after the keys", f.runsAt - 60},
                                  {"right behind the section block", f.runsAt},
                                  {"in the first run count", f.runsAt + 3},
                                  {"in a record of the first window", f.runsAt + 100000},
                                  {"in a run count past the window", f.runsAt + 4 * (4 + 63954) + 1},
                                  {"in a record past several windows", end - 70001},
                                  {"one byte short", end - 1}};
    DrawingInstance out;
    for (const Case& c : cases) {
        WriteFile(out.Data("cut.KLO"), f.bytes.substr(0, c.cut));
        out.messages.clear();
        out.sxd->CloseSxdFiles(0);
        out.sxd->OpenSxdFiles();
        const bool whole = c.cut == f.runsAt;
        EXPECT_EQ(out.sxd->LOADsxdFile("cut"), whole) << c.name;
        EXPECT_EQ(out.messages.size(), whole ? 0u : 1u) << c.name;
        const size_t kept = out.sxd->objpoi == 0 ? 0 : static_cast<size_t>(out.sxd->objpoi) - 1;
        const size_t parked = static_cast<size_t>(std::max(0L, std::lround(out.sxd->aasxdar) - 1));
        // The records of the parked pages end where their zeros begin (a
        // record ends in "]").
        size_t loaded = kept;
        const std::vector<std::string> pages = Pages(*out.sxd);
        for (size_t p = 0; p < parked; ++p)
            loaded += pages[p].find_last_not_of('\0') + 1;
        EXPECT_EQ(loaded, f.WholeBefore(c.cut)) << c.name;
    }

    // A record broken deep in the runs: the records before it load.
    std::string broken = f.bytes;
    const size_t at = end - 2 * 51 - 1; // the closing mark of the third record from the end
    ASSERT_EQ(broken[at], ']');
    broken[at] = 'x';
    WriteFile(out.Data("cut.KLO"), broken);
    out.messages.clear();
    out.sxd->CloseSxdFiles(0);
    out.sxd->OpenSxdFiles();
    EXPECT_FALSE(out.sxd->LOADsxdFile("cut"));
    EXPECT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(out.sxd->objpoi, f.in.sxd->objpoi - 3 * 51);
}

// An empty item in the section block sends the reader on to the last
// "\ENDHEADER" of the file, which only the whole file can tell: the
// sections behind the item are passed, the runs load.
TEST(DrawingFileRead, AJumpToTheLastEndOfTheSectionsReadsTheWholeFileFirst)
{
    BigFile& f = Big();
    const std::string file = f.bytes.substr(0, f.keysAt) + std::string("\x02\x00", 2) + f.bytes.substr(f.keysAt);
    DrawingInstance out;
    WriteFile(out.Data("jump.KLO"), file);
    out.sxd->OpenSxdFiles();
    ASSERT_TRUE(out.sxd->LOADsxdFile("jump"));
    EXPECT_TRUE(out.messages.empty());
    EXPECT_EQ(out.sxd->KeysLoaded, 0);
    EXPECT_EQ(out.handle->oKeys.MaxItems(), 0);
    EXPECT_TRUE(Pages(*out.sxd) == Pages(*f.in.sxd));
}

// Key rows one for each record, in record order, are moved to the handles
// their records carry, which makes a row for every number up to the highest.
// A record handle beyond any the control gives is damage: the rows stay as
// they are instead of millions of rows made out of a few bytes.
TEST(DrawingFileRead, RowsOfARecordHandleBeyondTheControlsStayAsTheyAre)
{
    DrawingInstance in;
    in.NewDrawing("rows");
    for (int32_t h = 1; h <= 3; ++h) {
        ASSERT_TRUE(in.WriteLine(in.handle->NewHandle()));
        ASSERT_TRUE(in.handle->oKeys.PushData(h, "k" + std::to_string(h)));
    }
    int16_t ok = 0;
    ASSERT_TRUE(in.sxd->SAVEsxdFile("rows", ok));
    std::string bytes = ReadFile(in.Data("rows.KLO"));
    const size_t handleAt = bytes.size() - 51 + 21; // the third record's handle
    ASSERT_EQ(bytes.substr(handleAt, 3), cHandle::sHandle(3));
    for (const int32_t beyond : {cHandle::MaxHandle + 1, 0xFFFFFF}) {
        SCOPED_TRACE(beyond);
        bytes.replace(handleAt, 3, cHandle::sHandle(beyond));
        DrawingInstance out;
        WriteFile(out.Data("rows.KLO"), bytes);
        out.sxd->OpenSxdFiles();
        out.sxd->LOADsxdFile("rows");
        EXPECT_EQ(out.handle->oKeys.MaxItems(), 3);
        EXPECT_EQ(out.handle->oKeys.GetHandleKey(1), "k1");
        EXPECT_EQ(out.handle->oKeys.GetHandleKey(2), "k2");
    }
}
