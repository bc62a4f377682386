// The importer of DWG and DXF drawings and the DWG conversion, with and
// without a CAD library: the hand-over to the control's own DXF reader, the
// opening and its messages, the layer table, the placement of the walks and
// the header points of a conversion.
#include "AcadFake.h"
#include "ItemsInstance.h"

#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/store/cModSxd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string AcadWrite(const std::string& path, const std::string& bytes)
{
    // Binary mode keeps \r\n and zero bytes exactly as given, which the DXF scan cases depend on.
    // The path is returned so that a call can stand directly in the import's argument.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string AcadRead(const std::string& path)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The files of a folder whose names start with "~qn".
std::vector<std::string> AcadScratchFiles(const std::string& folder)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind("~qn", 0) == 0)
            out.push_back(e.path().string());
    return out;
}

// The importer with its walks recorded instead of walked.
struct AcadWalkCall {
    // The arguments of one walk. The identity flag replaces the matrix, and autoRedraw holds the
    // property as it stood during the walk, which cannot be seen once the import has returned.
    std::string block;
    int16_t colour;
    float x, y, z, rotation, xScale, yScale, zScale;
    uint8_t flags;
    bool identity, nested;
    KeloBool autoRedraw;
};
struct RecordingAcad : cAcad {
    std::vector<AcadWalkCall> walks;
    // Stays null unless a test wants autoRedraw sampled; the recorded value is then 0.
    cKeloProp* prop = nullptr;
    bool WalkBlock(const AcadBlockRecord& block, int16_t colour, float x, float y, float z, float rotation,
                   float xScale, float yScale, float zScale, uint8_t flags, const LibMath::Matrix& m,
                   bool nested) override
    {
        // The matrix counts from 1. It is the identity when the diagonal is exactly 1 and the rest
        // exactly 0.
        bool identity = true;
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c)
                identity = identity && m(r, c) == (r == c ? 1.0f : 0.0f);
        walks.push_back({block.name, colour, x, y, z, rotation, xScale, yScale, zScale, flags, identity, nested,
                         prop ? prop->AutoRedraw() : KeloBool(0)});
        // Reports success, so the import goes on to its next walk.
        return true;
    }
};

// The section name is in lower case on purpose: the scan has to find it regardless of case.
const std::string kAcadDxfBody = "  0\r\nSECTION\r\n  2\r\nentities\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

struct AcadFixture {
    // Declared first, so the hooks are in place before the control exists and are removed after it
    // has gone.
    AcadSeams seams;
    ItemsInstance t;
    std::string folder = t.dir.path().toStdString();
    rt::OneBased<std::string> props{"a=1", "b=2"};

    AcadFixture()
    {
        // An existing working folder is kept. The closing slash makes the text name a folder, so
        // that its parent_path is the folder itself.
        if (t.in.Dim().sWorkDir().empty())
            t.in.Dim().sWorkDir(folder + "/");
    }
    std::string Work() { return t.in.Dim().sWorkDir(); }
    bool Import(cAcad& acad, const std::string& file, const std::string& layers = "")
    {
        // The three flags differ in their pattern (true, false, true), so a mix-up with the middle
        // one would show in the recorded call.
        return acad.ImportACADFile(file, 100, 200, 5, layers, props, true, false, true, t.k);
    }
    // The control's 256 layer names set, a drawing of these layers
    // imported (by an importer made with the library installed), and the
    // control's table read back.
    void ImportLayers(std::vector<std::string> names, std::vector<AcadLayerRecord> layers, RecordingAcad& acad,
                      std::vector<std::string>& after, std::vector<int16_t>& afterStates)
    {
        // The model space block is needed here because the import is expected to succeed and walks
        // it.
        seams.state->blocks = {{"*Model_Space", 0, 1}};
        seams.state->layers = std::move(layers);
        std::vector<int16_t> states(256, 0);
        t.in.Prop().SetLayers(names, states);
        // A failed ASSERT leaves just this helper, not the calling test; after and afterStates are
        // then empty.
        ASSERT_TRUE(Import(acad, AcadWrite(folder + "/plan.dwg", "AC1015")));
        t.in.Prop().GetLayers(after, afterStates);
    }
};

} // namespace

// Each row is one file and what should come of it. Reaching the reader takes a file that exists,
// does not begin with AC, has line ends and contains the word ENTITIES in any case; a bare \n is
// enough as a line end. The result is then the reader's own answer, so the row where the reader
// says no expects one call and false.
TEST(AcadImport, WithoutALibraryOnlyTextDxfReachesTheControlsReader)
{
    struct Row {
        const char* name;
        const char* file;
        std::string bytes;
        bool answer;
        bool expected;
        size_t calls;
    };
    const std::vector<Row> rows = {
        {"missing", "none.dxf", "", true, false, 0},
        {"dwg", "plan.dwg", std::string("AC1015\0\0\x01\x02 ENTITIES\r\n", 20), true, false, 0},
        {"crlf lower case", "plan.dxf", kAcadDxfBody, true, true, 1},
        {"crlf reader says no", "plan.dxf", kAcadDxfBody, false, false, 1},
        {"starts AC", "ac.dxf", "AC\r\nENTITIES\r\n", true, false, 0},
        {"lf alone", "lf.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nEOF\n", true, true, 1},
        {"no line end", "flat.dxf", "0 SECTION 2 ENTITIES 0 EOF", true, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AcadFixture f;
        // Has to be set before the import, since the reader copies it when it is made.
        f.seams.readerAnswer = row.answer;
        const std::string file = f.folder + "/" + row.file;
        // Empty bytes mean that no file is written at all, which is the missing case.
        if (!row.bytes.empty())
            AcadWrite(file, row.bytes);
        const int32_t before = f.t.LastHandle();
        cAcad acad;
        EXPECT_TRUE(acad.OdxFailed());
        EXPECT_EQ(f.Import(acad, file, "[Walls][doors]"), row.expected);
        // An ASSERT, because the checks below take the first recorded call and there must be one.
        ASSERT_EQ(f.seams.readerCalls->size(), row.calls);
        EXPECT_TRUE(f.seams.messages.empty());
        // The recorder creates nothing, so an unchanged last handle shows that the importer itself
        // adds no items on this path.
        EXPECT_EQ(f.t.LastHandle(), before);
        if (row.calls == 1) {
            const AcadInCall& c = f.seams.readerCalls->front();
            EXPECT_EQ(c.file, file);
            EXPECT_EQ(c.x, 100);
            EXPECT_EQ(c.y, 200);
            EXPECT_EQ(c.z, 5);
            EXPECT_EQ(c.layers, "[Walls][doors]");
            EXPECT_EQ(c.properties, (std::vector<std::string>{"a=1", "b=2"}));
            EXPECT_TRUE(c.noText);
            EXPECT_FALSE(c.noBlock);
            EXPECT_TRUE(c.noDimension);
            EXPECT_EQ(c.index, f.t.k);
        }
    }
}

TEST(AcadImport, WithoutALibraryConversionTouchesNoFile)
{
    AcadFixture f;
    const std::string dxf = AcadWrite(f.folder + "/out.dxf", kAcadDxfBody);
    const std::string dwg = AcadWrite(f.folder + "/out.dwg", "old drawing");
    // Compared with the list after the attempt, so scratch files that were there already do no
    // harm.
    const auto before = AcadScratchFiles(f.Work());
    cAcad acad;
    EXPECT_FALSE(acad.ConvertDXFtoDWG(dxf, dwg, f.t.k));
    EXPECT_EQ(AcadRead(dwg), "old drawing");
    EXPECT_EQ(AcadScratchFiles(f.Work()), before);
    f.seams.Install();
    cAcad withLibrary;
    // With a library present the control index 0 still ends the conversion, and it does so before
    // any file is opened.
    EXPECT_FALSE(withLibrary.ConvertDXFtoDWG(dxf, dwg, 0));
    EXPECT_TRUE(f.seams.state->opened.empty());
}

TEST(AcadImport, GreekLetters)
{
    // Accented letters, the final sigma and letters with dialytika count as Greek. The micro sign
    // and a Latin letter with a macron do not, though they lie outside ASCII too. In the last row
    // the folder alone makes the path Greek.
    const std::pair<const char*, bool> rows[] = {{"ΑΒΓ", true},      {"άέ", true},         {"ς", true},
                                                  {"Ϊ", true},        {"ϋ", true},          {"plan.dxf", false},
                                                  {"µ", false},       {"Ā", false},         {"/σχέδια/a.dxf", true}};
    for (const auto& [text, greek] : rows)
        EXPECT_EQ(cAcad::HasGreekCharacters(text), greek) << text;
}

TEST(AcadImport, AsciiDxfScanFindsTheWordAcrossBlocks)
{
    cAcad::AsciiDxfScan scan;
    // The text breaks off inside the word, after ENTI, and the second block brings the rest in
    // lower case. The scan therefore has to carry its partial match over from one Feed to the next
    // and ignore case.
    const std::string text = "0\r\nSECTION\r\n2\r\nENTI";
    scan.Feed(text.data(), text.size());
    EXPECT_FALSE(scan.Result());
    scan.Feed("ties", 4);
    EXPECT_TRUE(scan.Result());
}

TEST(AcadImport, FailingOpenShowsTheLibrarysTextAndWalksNothing)
{
    AcadFixture f;
    f.seams.Install();
    // Any code other than zero makes the fake return handle 0; the message is then the fixed start
    // plus the text the library gives for the code.
    f.seams.state->openError = 12;
    f.seams.state->blocks = {{"*Model_Space", 0, 1}};
    const std::string file = AcadWrite(f.folder + "/plan.dwg", "AC1015");
    RecordingAcad acad;
    ASSERT_TRUE(acad.OdxReady());
    EXPECT_FALSE(f.Import(acad, file));
    ASSERT_EQ(f.seams.messages.size(), 1u);
    EXPECT_EQ(f.seams.messages[0].title, "ODX");
    EXPECT_EQ(f.seams.messages[0].text, "Error in OdLoadFile: unreadable drawing");
    EXPECT_EQ(f.seams.messages[0].style, 16);
    EXPECT_TRUE(acad.walks.empty());
    // With a library installed, a failed opening does not fall back on the control's own DXF
    // reader.
    EXPECT_TRUE(f.seams.readerCalls->empty());
}

TEST(AcadImport, CriticalErrorInsideTheOpeningIsShownAndClearedForTheNextCall)
{
    AcadFixture f;
    f.seams.Install();
    // The fake raises the error inside OpenFile and clears this switch itself, so the second
    // import below opens normally.
    f.seams.state->critical = true;
    f.seams.state->blocks = {{"*Model_Space", 0, 1}};
    const std::string file = AcadWrite(f.folder + "/plan.dwg", "AC1015");
    RecordingAcad acad;
    EXPECT_FALSE(f.Import(acad, file));
    ASSERT_EQ(f.seams.messages.size(), 1u);
    EXPECT_EQ(f.seams.messages[0].title, "ODX");
    EXPECT_EQ(f.seams.messages[0].text, "Critical Error: unreadable drawing");
    // Style 48 and the title text set this message apart from an ordinary failed opening, which
    // uses style 16. One event must give one message, not both.
    EXPECT_EQ(f.seams.messages[0].style, 48);
    // The library has to be told once that the critical error was dealt with.
    EXPECT_EQ(f.seams.state->afterCritical, 1);
    EXPECT_TRUE(acad.walks.empty());
    // The flag went with the failed call: the next opening walks.
    EXPECT_TRUE(f.Import(acad, file));
    EXPECT_EQ(acad.walks.size(), 1u);
    // Still the one message from the first import; the second adds none.
    EXPECT_EQ(f.seams.messages.size(), 1u);
}

TEST(AcadImport, GreekPathIsOpenedFromAScratchCopyThatGoes)
{
    // Both outcomes are run because the scratch copy has to be removed after a failed opening too.
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failing open" : "open");
        AcadFixture f;
        f.seams.Install();
        f.seams.state->openError = fails ? 3 : 0;
        f.seams.state->blocks = {{"*Model_Space", 0, 1}};
        const std::string file = AcadWrite(f.folder + "/σχέδιο.dwg", "AC1015 drawing bytes");
        RecordingAcad acad;
        EXPECT_EQ(f.Import(acad, file), !fails);
        ASSERT_EQ(f.seams.state->opened.size(), 1u);
        const auto& o = f.seams.state->opened[0];
        // The copy lies in the control's working folder and not beside the original drawing.
        EXPECT_EQ(fs::path(o.path).parent_path(), fs::path(f.Work()).parent_path());
        EXPECT_EQ(fs::path(o.path).filename().string().substr(0, 3), "~qn");
        // The copy was there with the full content while the library opened it, yet the next
        // checks find it gone.
        EXPECT_TRUE(o.existed);
        EXPECT_EQ(o.bytes, "AC1015 drawing bytes");
        EXPECT_FALSE(fs::exists(o.path));
        EXPECT_TRUE(AcadScratchFiles(f.Work()).empty());
    }
}

TEST(AcadImport, LayersFillEmptySlotsAndKnownNamesAddNothing)
{
    struct Row {
        const char* name;
        int16_t flags1, flags4;
        int slot;
        int16_t status;
    };
    // The name " walls " matches the existing WALLS after trimming and without regard to case, so
    // slot 3 keeps its spelling. The others take the free slots in order: 0, 1, 2, then 4, as 3 is
    // taken. In these rows the status is 1 when flags1 is 0, plus 2 when flags4 is 1: Both gives 1
    // + 2 = 3, Locked 0 + 2 = 2 and Neither 0.
    const Row rows[] = {{" walls ", 0, 0, 3, 1},
                        {"Doors", 0, 0, 0, 1},
                        {"Locked", 1, 1, 1, 2},
                        {"Both", 0, 1, 2, 3},
                        {"Neither", 5, 0, 4, 0}};
    std::vector<AcadLayerRecord> layers;
    for (const Row& r : rows)
        layers.push_back({r.name, 1, "h", "", r.flags1, r.flags4});
    std::vector<std::string> names(256), after;
    std::vector<int16_t> afterStates;
    names[3] = "WALLS";
    AcadFixture f;
    f.seams.Install();
    RecordingAcad acad;
    f.ImportLayers(names, layers, acad, after, afterStates);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(after[static_cast<size_t>(r.slot)], r.slot == 3 ? "WALLS" : r.name);
        // The state of slot 3 is left out, since that layer was known already and is not one the
        // import added.
        if (r.slot != 3) {
            EXPECT_EQ(afterStates[static_cast<size_t>(r.slot)], r.status);
        }
    }
    EXPECT_EQ(after[5], "");
    // Slots 0 to 4 are in use: the one known layer and the four new ones.
    EXPECT_EQ(acad.LayerCount(), 5);
    // The importer's own list is in upper case, while the control's table keeps Doors as the
    // drawing spells it.
    EXPECT_EQ(acad.LayerNames()[0], "DOORS");
}

TEST(AcadImport, LayerWithoutAFreeSlotIsDropped)
{
    std::vector<std::string> names(256), after;
    std::vector<int16_t> afterStates;
    // All 256 slots are taken, L0 to L255, so the new layer finds no place; the import still
    // succeeds and the table comes back unchanged.
    for (size_t i = 0; i < 256; ++i)
        names[i] = "L" + std::to_string(i);
    AcadFixture f;
    f.seams.Install();
    RecordingAcad acad;
    f.ImportLayers(names, {{"NEW", 1, "h", "", 0, 0}}, acad, after, afterStates);
    EXPECT_EQ(after, names);
    EXPECT_EQ(acad.LayerCount(), 256);
}

TEST(AcadImport, UnreadableLayerTableLeavesTheCountAtZero)
{
    AcadFixture f;
    f.seams.Install();
    f.seams.state->blocks = {{"*Model_Space", 0, 1}};
    f.seams.state->layersReadable = false;
    const std::string file = AcadWrite(f.folder + "/plan.dwg", "AC1015");
    RecordingAcad acad;
    // A layer table that cannot be read does not stop the import: the model space is walked all
    // the same.
    EXPECT_TRUE(f.Import(acad, file));
    EXPECT_EQ(acad.LayerCount(), 0);
    EXPECT_EQ(acad.walks.size(), 1u);
}

TEST(AcadImport, WalksArePlacedOnTheInsertionPoint)
{
    for (const bool paper : {false, true}) {
        SCOPED_TRACE(paper ? "paper space on" : "model space only");
        AcadFixture f;
        f.seams.Install();
        // The values 3 and 64 differ so that the flags can be followed: the model space walk
        // passes its block's 64 on, while the paper space walk gets 0 and not 3.
        f.seams.state->blocks = {{"*Paper_Space", 3, 2}, {"*Model_Space", 64, 1}};
        // The header point is taken off the insertion point (100, 200, 5) for the model space: 100
        // - 10 = 90, 200 - 20 = 180 and 5 - 0 = 5. The paper space walk is placed on the header
        // point itself, at 10, 20, 0.
        f.seams.state->Point(11, 10, 20, 0);
        cKeloProp& prop = f.t.in.Prop();
        prop.ACADPaperSpaceOn(paper ? -1 : 0);
        // Switched on beforehand, to show that the import turns it off during the walks (0 in each
        // record) and puts it back to -1 afterwards.
        prop.AutoRedraw(-1);
        prop.LayerPen(7);
        prop.FontNumber(4);
        const std::string file = AcadWrite(f.folder + "/plan.dwg", "AC1015");
        RecordingAcad acad;
        // Lets the recorder sample AutoRedraw at the time of each walk.
        acad.prop = &prop;
        ASSERT_TRUE(f.Import(acad, file, "[Walls][doors]"));
        EXPECT_EQ(acad.LayerFilter(), "[WALLS][DOORS]");
        EXPECT_EQ(acad.CurrentLayer(), 7);
        EXPECT_EQ(acad.FontNumberOfImport(), 4);
        EXPECT_EQ(acad.ClassKinds()[4], 500);
        EXPECT_EQ(prop.AutoRedraw(), -1);
        ASSERT_EQ(acad.walks.size(), paper ? 2u : 1u);
        // With paper space on there are two walks, paper space first; the model space is the last
        // walk in both cases.
        if (paper) {
            const AcadWalkCall& p = acad.walks[0];
            EXPECT_EQ(p.block, "*Paper_Space");
            EXPECT_EQ(std::make_tuple(p.x, p.y, p.z, p.flags), std::make_tuple(10.0f, 20.0f, 0.0f, uint8_t(0)));
        }
        const AcadWalkCall& m = acad.walks.back();
        EXPECT_EQ(m.block, "*Model_Space");
        EXPECT_EQ(std::make_tuple(m.x, m.y, m.z), std::make_tuple(90.0f, 180.0f, 5.0f));
        EXPECT_EQ(std::make_tuple(m.rotation, m.xScale, m.yScale, m.zScale), std::make_tuple(0.0f, 1.0f, 1.0f, 1.0f));
        EXPECT_EQ(m.flags, 64);
        EXPECT_EQ(acad.ModelSpaceFlags(), 64);
        for (const AcadWalkCall& w : acad.walks) {
            EXPECT_EQ(w.colour, 0);
            EXPECT_TRUE(w.identity);
            EXPECT_FALSE(w.nested);
            EXPECT_EQ(w.autoRedraw, 0);
        }
    }
}

TEST(AcadConvert, HeaderGetsTheExtentsAndTheSaveTheVersion)
{
    AcadFixture f;
    f.seams.Install();
    f.t.in.Prop().ACADVersion(5);
    // The bounds come in pairs of lower and upper per axis, so the lower corner is (1, 2, 3) and
    // the upper (4, 5, 6).
    f.t.in.Store().SetBounds(1, 4, 2, 5, 3, 6);
    const std::string dxf = AcadWrite(f.folder + "/out.dxf", kAcadDxfBody);
    const std::string dwg = AcadWrite(f.folder + "/out.dwg", "old drawing");
    cAcad acad;
    ASSERT_TRUE(acad.ConvertDXFtoDWG(dxf, dwg, f.t.k));
    using W = std::tuple<int16_t, int16_t, double>;
    // Groups 10, 11 and 4 get the lower corner and groups 9 and 3 the upper one, three coordinates
    // each. The comparison covers the order too, and the 15 writes are followed by a single
    // commit.
    const std::vector<W> expected = {W{10, 0, 1}, W{10, 1, 2}, W{10, 2, 3}, W{9, 0, 4},  W{9, 1, 5},
                                     W{9, 2, 6},  W{11, 0, 1}, W{11, 1, 2}, W{11, 2, 3}, W{4, 0, 1},
                                     W{4, 1, 2},  W{4, 2, 3},  W{3, 0, 4},  W{3, 1, 5},  W{3, 2, 6}};
    EXPECT_EQ(f.seams.state->headerWrites, expected);
    EXPECT_EQ(f.seams.state->headerCommits, 1);
    ASSERT_EQ(f.seams.state->saves.size(), 1u);
    EXPECT_EQ(f.seams.state->saves[0].second, 5);
    // A path without Greek letters is opened directly, with no scratch copy.
    EXPECT_EQ(f.seams.state->opened.at(0).path, dxf);
    // The old content has been replaced by what the fake wrote for version 5, the version set on
    // the control.
    EXPECT_EQ(AcadRead(dwg), "AC-fake-dwg v5");
    EXPECT_TRUE(AcadScratchFiles(f.folder).empty());
}

TEST(AcadConvert, FailingSaveKeepsTheOldDrawing)
{
    AcadFixture f;
    f.seams.Install();
    // The fake then records the save but writes no file, so the old drawing can survive only if
    // the conversion does not remove it before the save has succeeded.
    f.seams.state->saveFails = true;
    const std::string dxf = AcadWrite(f.folder + "/out.dxf", kAcadDxfBody);
    const std::string dwg = AcadWrite(f.folder + "/out.dwg", "old drawing");
    cAcad acad;
    EXPECT_FALSE(acad.ConvertDXFtoDWG(dxf, dwg, f.t.k));
    EXPECT_EQ(AcadRead(dwg), "old drawing");
    EXPECT_TRUE(AcadScratchFiles(f.folder).empty());
    // Unlike a failed opening, a failed save shows no message; the false result is all the caller
    // gets.
    EXPECT_TRUE(f.seams.messages.empty());
}

TEST(AcadConvert, FailingOpenLeavesTheDwgAndShowsTheMessage)
{
    AcadFixture f;
    f.seams.Install();
    f.seams.state->openError = 2;
    const std::string dxf = AcadWrite(f.folder + "/out.dxf", kAcadDxfBody);
    const std::string dwg = AcadWrite(f.folder + "/out.dwg", "old drawing");
    cAcad acad;
    EXPECT_FALSE(acad.ConvertDXFtoDWG(dxf, dwg, f.t.k));
    // The target has to stay as it was when the source cannot be opened, and the save is not even
    // attempted.
    EXPECT_EQ(AcadRead(dwg), "old drawing");
    ASSERT_EQ(f.seams.messages.size(), 1u);
    EXPECT_EQ(f.seams.messages[0].text, "Error in OdLoadFile: unreadable drawing");
    EXPECT_TRUE(f.seams.state->saves.empty());
}

TEST(AcadConvert, GreekNamesGoThroughScratchFilesThatGo)
{
    AcadFixture f;
    f.seams.Install();
    const std::string dxf = AcadWrite(f.folder + "/σχέδιο.dxf", kAcadDxfBody);
    // This file does not exist yet, so the conversion has to create it, not just replace one.
    const std::string dwg = f.folder + "/έξοδος.dwg";
    cAcad acad;
    ASSERT_TRUE(acad.ConvertDXFtoDWG(dxf, dwg, f.t.k));
    ASSERT_EQ(f.seams.state->opened.size(), 1u);
    // The library gets another path with the same bytes, which shows that it was given a copy.
    EXPECT_NE(f.seams.state->opened[0].path, dxf);
    EXPECT_EQ(f.seams.state->opened[0].bytes, kAcadDxfBody);
    ASSERT_EQ(f.seams.state->saves.size(), 1u);
    // The library saves under a name without Greek letters as well, and the result has to arrive
    // at the Greek target afterwards.
    EXPECT_FALSE(cAcad::HasGreekCharacters(f.seams.state->saves[0].first));
    // No version is set in this test, so the control's initial version, 3, reaches the save.
    EXPECT_EQ(AcadRead(dwg), "AC-fake-dwg v3");
    EXPECT_TRUE(AcadScratchFiles(f.folder).empty());
    EXPECT_TRUE(AcadScratchFiles(f.Work()).empty());
    // Clearing away the scratch files must not touch the source drawing.
    EXPECT_EQ(AcadRead(dxf), kAcadDxfBody);
}
