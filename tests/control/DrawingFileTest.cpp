#include "DrawingInstance.h"
#include "TestUtil.h"

#include "control/common/PrgRest.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

std::string Hex(std::string_view b) { return HexOf(b); }

// A saved empty drawing of the instance: the bytes of plan.KLO.
std::string SavedNewDrawing(DrawingInstance& in)
{
    in.NewDrawing();
    int16_t ok = 0;
    EXPECT_TRUE(in.sxd->SAVEsxdFile("plan", ok));
    EXPECT_EQ(ok, 1);
    return ReadFile(in.Data("plan.KLO"));
}

// The drawing of `in` saved as plan.KLO and loaded into `out`, a second
// instance on the same data folder: false when either fails.
bool SavedAndReopened(DrawingInstance& in, DrawingInstance& out)
{
    int16_t ok = 0;
    if (!in.sxd->SAVEsxdFile("plan", ok))
        return false;
    out.dim->sDataDir(in.dim->sDataDir());
    out.sxd->OpenSxdFiles();
    return out.sxd->LOADsxdFile("plan");
}

// A version-2 header item with the given parts and twelve reals.
std::string HeaderItem(const std::string& parts, const std::vector<float>& reals = std::vector<float>(12, 0))
{
    const LibMath::Settings ieee{};
    std::string h = "KLO v.2.00 " + std::string(prgSxd4::MakerSignature) + "(C)" +
                    LibMath::IntToBin2(static_cast<int16_t>(parts.size())) + parts + std::string(1, '\0');
    for (float v : reals)
        h += LibMath::SingleToBin4(ieee, v);
    return LibMath::IntToBin2(static_cast<int16_t>(h.size() + 2)) + h;
}

std::string PartOf(const std::string& tag, const std::string& data)
{
    return tag + LibMath::IntToBin2(static_cast<int16_t>(data.size())) + data;
}

std::string TitlePart(const std::string& title)
{
    std::string t = title;
    t.resize(40, ' ');
    return PartOf("\\TITLE ", "[" + t + "]");
}

// The handle of the record at a page position (1-based).
int32_t HandleAt(const std::string& page, size_t at)
{
    const auto* b = reinterpret_cast<const uint8_t*>(page.data() + at - 1);
    return b[21] << 16 | b[22] << 8 | b[23];
}

} // namespace

std::string SavedThreeLines(DrawingInstance& in);

TEST(DrawingFile, ANewDrawingWithDefaultSettingsSavesItsHeaderAndTwelveMarkers)
{
    DrawingInstance in;
    const std::string file = SavedNewDrawing(in);
    ASSERT_EQ(file.size(), 1509u);
    EXPECT_EQ(Hex(file.substr(0, 2)), "1E 04");
    EXPECT_EQ(file.substr(2, 11), "KLO v.2.00 ");
    EXPECT_EQ(file.substr(13, 15), prgSxd4::MakerSignature);
    EXPECT_EQ(file.substr(28, 3), "(C)");
    EXPECT_EQ(Hex(file.substr(31, 2)), "CC 03");
    const std::string parts = file.substr(33, 972);
    for (auto [tag, length] : std::vector<std::pair<std::string, size_t>>{
             {"\\FONTS ", 40}, {"\\COLORS ", 68}, {"\\LAYERSSTATUS ", 512}, {"\\LAYERS ", 256}, {"\\TITLE ", 42}}) {
        std::string_view data;
        EXPECT_EQ(prgSxd4::HeaderPartData(parts, tag, data), 1) << tag;
        EXPECT_EQ(data.size(), length) << tag;
    }
    EXPECT_EQ(parts.substr(0, 12), std::string("\\FONTS ") + std::string("\x28\x00", 2) + "(-1");
    EXPECT_EQ(file[33 + 972], '\0');

    const FileWalk walk(file);
    ASSERT_TRUE(walk.ok);
    EXPECT_EQ(walk.header.size(), 1052u); // 48 bytes of bounds and window close it
    std::vector<size_t> lengths;
    std::vector<int> flags;
    for (const FileWalk::Marker& m : walk.markers) {
        lengths.push_back(m.length);
        flags.push_back(m.flag);
    }
    EXPECT_EQ(lengths, (std::vector<size_t>{15, 14, 14, 15, 10, 7, 7, 8, 15, 13, 18, 13}));
    EXPECT_EQ(flags, (std::vector<int>{0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(walk.payloads[1].size(), 254u);
    EXPECT_EQ(walk.payloads[2].size(), 32u);
    EXPECT_EQ(Hex(walk.payloads[10]), "02 00 00 00 01 00 00 00 00 00 80 3F 02 00 00 00 CD CC 4C 3E");
    EXPECT_TRUE(walk.runs.empty());
    EXPECT_EQ(prgSxd4::FindEndHeader(file), 0);
    EXPECT_EQ(prgSxd4::FindStartHeader(file), 1054 + 2);
    EXPECT_EQ(cModSxd2::GetKeloFileVer(in.Data("PLAN.klo")), 2.0f);
    EXPECT_EQ(cModSxd2::GetKeloFileVer(in.Data("none.KLO")), 0.0f);

    in.sxd->CloseSxdFiles(0);
    in.sxd->OpenSxdFiles();
    EXPECT_TRUE(in.sxd->LOADsxdFile("plan"));
    EXPECT_EQ(in.sxd->objpoi, 0);
    EXPECT_TRUE(in.dim->Properties_On);
    EXPECT_FALSE(in.dim->IsChanged);
}

TEST(DrawingFile, LiveRecordsAreWrittenInRunsAndErasedOnesLeftOut)
{
    DrawingInstance in;
    const std::string empty = SavedNewDrawing(in);
    ASSERT_TRUE(in.WriteLine(1));
    int16_t ok = 0;
    ASSERT_TRUE(in.sxd->SAVEsxdFile("plan", ok));
    std::string file = ReadFile(in.Data("plan.KLO"));
    ASSERT_EQ(file.size(), empty.size() + 55);
    EXPECT_EQ(Hex(file.substr(empty.size(), 4)), "04 00 33 00");
    EXPECT_EQ(file.substr(empty.size() + 4), std::string(reinterpret_cast<char*>(in.sxd->sxdarr.data()), 51));

    ASSERT_TRUE(in.WriteLine(2));
    ASSERT_TRUE(in.WriteLine(3));
    in.sxd->sxdarr[51 + 3] = 0; // the middle line is erased
    ASSERT_TRUE(in.sxd->SAVEsxdFile("plan", ok));
    file = ReadFile(in.Data("plan.KLO"));
    const FileWalk walk(file);
    ASSERT_TRUE(walk.ok);
    ASSERT_EQ(walk.runs.size(), 2u);
    EXPECT_EQ(walk.runs[0].size(), 51u);
    EXPECT_EQ(walk.runs[1].size(), 51u);
    EXPECT_EQ(Hex(walk.runs[1].substr(21, 3)), "00 00 03");

    // Read back, the two live lines follow each other in a fresh store.
    in.sxd->CloseSxdFiles(0);
    in.sxd->OpenSxdFiles();
    ASSERT_TRUE(in.sxd->LOADsxdFile("PLAN.klo"));
    EXPECT_EQ(in.sxd->objpoi, 103);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(in.sxd->sxdarr.data()), 102), walk.runs[0] + walk.runs[1]);
}

TEST(DrawingFile, TheHeaderAndTheSectionsRoundTrip)
{
    DrawingInstance in;
    in.NewDrawing();
    in.sxd->sTitle = std::string(45, 'T');
    std::vector<int32_t> palette(20);
    for (size_t k = 0; k < palette.size(); ++k)
        palette[k] = static_cast<int32_t>(k * 0x010203);
    ASSERT_TRUE(in.prop->SetPalette(palette));
    std::vector<std::string> fonts{"", "Arial", "Courier New  ", "", "", "", "", "", "Symbol"};
    std::vector<int32_t> sets{0, 161, 0, -1, -1, -1, -1, -1, 2};
    ASSERT_TRUE(in.prop->SetFonts(fonts, sets));
    std::vector<std::string> layers(256);
    std::vector<int16_t> states(256, 0);
    layers[3] = "Walls";
    states[3] = 5;
    ASSERT_TRUE(in.prop->SetLayers(layers, states));
    in.sxd->dmaxx = 30, in.sxd->dminx = -2, in.sxd->dmaxy = 20, in.sxd->dminy = 1, in.sxd->dmaxz = 0, in.sxd->dminz = 0;
    in.sxd->wdmaxx = 40, in.sxd->wdminx = -5;
    in.prop->LineStyleScale(2.5f);
    in.blocks.PushNewData("[BLK][DOOR]", rt::Variant(QByteArray("door bytes")));
    ASSERT_TRUE(in.WriteLine(in.handle->NewHandle()));
    in.handle->oKeys.PushData(1, "first");
    DrawingInstance out;
    ASSERT_TRUE(SavedAndReopened(in, out));
    EXPECT_EQ(out.sxd->sTitle, std::string(40, 'T'));
    std::vector<int32_t> p;
    EXPECT_EQ(out.prop->GetPalette(p), 20);
    EXPECT_EQ(p, palette);
    std::vector<std::string> f;
    std::vector<int32_t> s;
    EXPECT_EQ(out.prop->GetFonts(f, s), 8);
    EXPECT_EQ(f[2], "Courier New");
    EXPECT_EQ(s[1], 161);
    EXPECT_EQ(f[8], "Symbol");
    std::vector<std::string> l;
    std::vector<int16_t> st;
    out.prop->GetLayers(l, st);
    EXPECT_EQ(l[3], "Walls");
    EXPECT_EQ(st[3], 5);
    EXPECT_EQ(out.sxd->dmaxx, 30);
    EXPECT_EQ(out.sxd->dminy, 1);
    EXPECT_EQ(out.sxd->dmaxz, 10); // a flat pair is widened by 10 each way
    EXPECT_EQ(out.sxd->dminz, -10);
    EXPECT_EQ(out.sxd->wdminx, -5);
    EXPECT_EQ(out.prop->LineStyleScale(), 2.5f);
    int32_t len = 0;
    EXPECT_TRUE(out.blocks.ExistData("[BLK][DOOR]", len));
    std::string key;
    EXPECT_TRUE(out.handle->oKeys.PopData(1, key));
    EXPECT_EQ(key, "first");
    EXPECT_EQ(out.sxd->KeysLoaded, -1);
    EXPECT_EQ(out.sxd->objpoi, 52);
}

// A font or layer name holding a line break keeps the slots behind it in
// place: the break, the header's separator, is saved as a blank.
TEST(DrawingFile, NamesWithLineBreaksKeepTheFontAndLayerSlotsBehindThem)
{
    struct Case {
        std::string name, back;
    };
    for (const Case& c : std::vector<Case>{{"Ari\ral", "Ari al"},
                                           {"Arial\r", "Arial"},
                                           {"\r\r", ""},
                                           {"Ari\r\nal", "Ari \nal"},
                                           {"Ari\nal", "Ari\nal"}}) {
        DrawingInstance in;
        in.NewDrawing();
        std::vector<std::string> fonts{"", "Arial", c.name, "", "", "", "", "", "Symbol"};
        std::vector<int32_t> sets{0, 161, 0, -1, -1, -1, -1, -1, 2};
        ASSERT_TRUE(in.prop->SetFonts(fonts, sets));
        std::vector<std::string> layers(256);
        std::vector<int16_t> states(256, 0);
        layers[3] = c.name;
        layers[255] = "Last";
        ASSERT_TRUE(in.prop->SetLayers(layers, states));
        DrawingInstance out;
        ASSERT_TRUE(SavedAndReopened(in, out));
        std::vector<std::string> f;
        std::vector<int32_t> s;
        EXPECT_EQ(out.prop->GetFonts(f, s), 8) << c.name;
        ASSERT_GE(f.size(), 9u);
        EXPECT_EQ(f[2], c.back);
        EXPECT_EQ(f[8], "Symbol") << c.name;
        EXPECT_EQ(s[8], 2) << c.name;
        std::vector<std::string> l;
        std::vector<int16_t> st;
        out.prop->GetLayers(l, st);
        ASSERT_EQ(l.size(), 256u);
        EXPECT_EQ(l[3], c.back);
        EXPECT_EQ(l[4], "") << c.name;
        EXPECT_EQ(l[255], "Last") << c.name;
    }
}

// A drawing with every kind of section and the records of the direct
// writers (properties on), loaded and saved again, gives its file back byte
// for byte.
TEST(DrawingFile, ADrawingWithEverySectionLoadsAndSavesBackByteForByte)
{
    DrawingInstance in;
    in.NewDrawing();
    in.sxd->sTitle = "Round trip";
    in.sxd->dmaxx = 30, in.sxd->dminx = -2, in.sxd->dmaxy = 20, in.sxd->dminy = 1, in.sxd->dmaxz = 5, in.sxd->dminz = -5;
    in.sxd->wdmaxx = 40, in.sxd->wdminx = -5, in.sxd->wdmaxy = 25, in.sxd->wdminy = -1, in.sxd->wdmaxz = 1,
    in.sxd->wdminz = -1;
    const std::vector<std::string> props{"", "A", "BC"};
    ASSERT_EQ(in.sxd->Direct_SxdLine(1, 2, 0, 3, 4, 0, 1, 1, 0, 0, props, false), 1);
    ASSERT_EQ(in.sxd->Direct_SxdPoint(5, 5, 0, 2, 1, 3, 4, props), 2);
    std::vector<float> x(6), y(6), z(6, 0);
    for (size_t i = 1; i <= 5; ++i)
        x[i] = static_cast<float>(i), y[i] = static_cast<float>(i * i);
    ASSERT_EQ(in.sxd->Direct_SxdPolyLine(x, y, z, 3, 1, 0, 2, props), 3);
    std::vector<float> bx(1302), by(1302), bz(1302, 0); // an extended polyline
    for (size_t i = 0; i < bx.size(); ++i)
        bx[i] = static_cast<float>(i), by[i] = static_cast<float>(i % 7);
    ASSERT_EQ(in.sxd->Direct_SxdXPolyLine(bx, by, bz, 3, 1, 0, 2, props), 4);
    ASSERT_EQ(in.sxd->Direct_SxdData(props), 5);
    in.handle->oKeys.PushData(1, "first");
    in.handle->oKeys.PushData(4, "xpl");
    in.handle->oExtraData.PushData(3, "extra");
    std::vector<uint8_t> picture{1, 2, 3, 0, 255};
    in.handle->oMetafile.PushData(2, picture);
    in.wmf.PushNewData("[WMF][DOOR]", rt::Variant(QByteArray("wmf bytes")));
    in.bmp.PushNewData("[BMP][DOOR]", rt::Variant(QByteArray("bmp bytes")));
    in.blocks.PushNewData("[BLK][DOOR]", rt::Variant(QByteArray("blk bytes")));
    int16_t ok = 0;
    ASSERT_TRUE(in.sxd->SAVEsxdFile("plan", ok));
    const std::string file = ReadFile(in.Data("plan.KLO"));
    const FileWalk walk(file);
    ASSERT_TRUE(walk.ok);
    std::vector<int> flags;
    for (const FileWalk::Marker& m : walk.markers)
        flags.push_back(m.flag);
    EXPECT_EQ(flags, (std::vector<int>{0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));

    DrawingInstance out;
    WriteFile(out.Data("plan.KLO"), file);
    out.sxd->OpenSxdFiles();
    ASSERT_TRUE(out.sxd->LOADsxdFile("plan"));
    ASSERT_TRUE(out.sxd->SAVEsxdFile("again", ok));
    const std::string again = ReadFile(out.Data("again.KLO"));
    ASSERT_EQ(again.size(), file.size());
    for (size_t i = 0; i < file.size(); ++i)
        ASSERT_EQ(again[i], file[i]) << "byte " << i;
}

TEST(DrawingFile, HeaderPartsThatAreMissingOrUnusableFallBackToDefaults)
{
    DrawingInstance in;
    std::vector<int32_t> custom(16, 0x123456);
    ASSERT_TRUE(in.prop->SetPalette(custom));
    in.engine.layers[7] = 3;
    std::string names;
    for (int i = 0; i < 256; ++i)
        names += "L" + std::to_string(i) + "\r";
    // 64 bytes of colours hold only 15 colours; no layer states at all.
    const std::string parts = PartOf("\\COLORS ", std::string(64, '\x01')) + PartOf("\\LAYERS ", names) +
                              TitlePart("Old plan");
    WriteFile(in.Data("old.KLO"), HeaderItem(parts));
    in.sxd->OpenSxdFiles();
    ASSERT_TRUE(in.sxd->LOADsxdFile("old"));
    std::vector<int32_t> palette, defaults;
    in.prop->GetPalette(palette);
    PrgRest::DefaultPalette(defaults);
    EXPECT_EQ(palette, defaults);
    EXPECT_EQ(in.engine.layers[7], 0);
    EXPECT_EQ(in.prop->GetLayerName(255), "L255");
    EXPECT_EQ(in.sxd->sTitle, "Old plan");
}

// Bounds and window reals of a damaged header that are no number read as 0,
// as a missing one does, so the drawing's extents and view stay numbers.
TEST(DrawingFile, HeaderRealsThatAreNoNumberReadAsZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    DrawingInstance in;
    WriteFile(in.Data("odd.KLO"),
              HeaderItem(TitlePart("Odd"), {nan, 5, inf, -inf, 1, nan, 40, -5, nan, nan, 2, 1}));
    in.sxd->OpenSxdFiles();
    ASSERT_TRUE(in.sxd->LOADsxdFile("odd"));
    cModSxd& s = *in.sxd;
    const std::vector<float> got{s.dmaxx,  s.dminx,  s.dmaxy,  s.dminy,  s.dmaxz,  s.dminz,
                                 s.wdmaxx, s.wdminx, s.wdmaxy, s.wdminy, s.wdmaxz, s.wdminz};
    EXPECT_EQ(got, (std::vector<float>{5, 0, 10, -10, 1, 0, 40, -5, 10, -10, 2, 1}));
}

TEST(DrawingFile, FontEntriesGiveNameAndCharacterSet)
{
    std::vector<std::string> names;
    std::vector<int32_t> sets;
    const std::string parts = PartOf("\\FONTS ", "(161)Arial\rArial\r()Arial\r(7)\r");
    ASSERT_EQ(prgSxd4::ReadFontsPart(parts, names, sets), -1);
    EXPECT_EQ(names, (std::vector<std::string>{"", "Arial", "Arial", "Arial", ""}));
    EXPECT_EQ(sets, (std::vector<int32_t>{-1, 161, -1, -1, 7}));
}

// The head of a version 1.00 drawing with the given title: its signature,
// the title padded to 40, and the extents and view in MBF reals.
std::string DrawingVersionOneHead(std::string title)
{
    const LibMath::Settings mbf{1033, true};
    title.resize(40, ' ');
    std::string h = "KLO v.1.00 " + std::string(prgSxd4::MakerSignature) + "[" + title + "]" + std::string(1, '\0');
    for (float v : {8.0f, 2.0f, 6.0f, 1.0f, 3.0f, 1.0f, 9.0f, 1.0f, 7.0f, 0.5f, 4.0f, 2.0f})
        h += LibMath::SingleToBin4(mbf, v);
    return h;
}

TEST(DrawingFile, AVersionOneFileSwitchesToMbfAndKeepsTheSettings)
{
    DrawingInstance in;
    std::vector<int32_t> custom(16, 0x00ABCDEF);
    ASSERT_TRUE(in.prop->SetPalette(custom));
    const std::string h = DrawingVersionOneHead("v1");
    WriteFile(in.Data("v1.KLO"), LibMath::IntToBin2(static_cast<int16_t>(h.size() + 2)) + h);
    in.sxd->OpenSxdFiles();
    ASSERT_TRUE(in.sxd->LOADsxdFile("v1"));
    EXPECT_TRUE(in.settings.mbfMode);
    EXPECT_FALSE(in.dim->Properties_On);
    EXPECT_EQ(in.dim->DrawVersion(), 1.0f);
    EXPECT_EQ(in.sxd->dmaxx, 8);
    EXPECT_EQ(in.sxd->wdmaxy, 7);
    EXPECT_EQ(in.sxd->sTitle, "v1");
    std::vector<int32_t> palette;
    in.prop->GetPalette(palette);
    EXPECT_EQ(palette, custom);

    // Written back as version 1.00 with its reals in MBF.
    int16_t ok = 0;
    ASSERT_TRUE(in.sxd->SAVEsxdFile("v1", ok));
    const std::string file = ReadFile(in.Data("v1.KLO"));
    EXPECT_EQ(file.substr(2, 11), "KLO v.1.00 ");
    EXPECT_EQ(file.substr(2, h.size()), h);
    in.prop->PointRadius(0.5f);
    in.sxd->CloseSxdFiles(0);
    in.sxd->OpenSxdFiles();
    ASSERT_TRUE(in.sxd->LOADsxdFile("v1"));
    EXPECT_EQ(in.prop->PointRadius(), 0.2f); // the sections' reals read back unchanged
}

// A title is the whole fixed-width field of the header, brackets and
// Greek letters included, in both versions of the file.
TEST(DrawingFile, TitlesWithBracketsAndGreekComeBackWhole)
{
    for (const bool versionOne : {false, true})
        for (const std::string title : {"Plan [A]", "Κάτοψη [Α΄ όροφος]", "[x]", "a]b[", "[", "]"}) {
            DrawingInstance in;
            in.settings.currentLcid = 1032; // Greek: code page 1253
            if (versionOne) {
                const std::string h = DrawingVersionOneHead("v1");
                WriteFile(in.Data("plan.KLO"), LibMath::IntToBin2(static_cast<int16_t>(h.size() + 2)) + h);
                in.sxd->OpenSxdFiles();
                ASSERT_TRUE(in.sxd->LOADsxdFile("plan"));
            } else {
                in.NewDrawing();
            }
            in.sxd->sTitle = title;
            int16_t ok = 0;
            ASSERT_TRUE(in.sxd->SAVEsxdFile("plan", ok));
            in.sxd->CloseSxdFiles(0);
            in.sxd->OpenSxdFiles();
            ASSERT_TRUE(in.sxd->LOADsxdFile("plan"));
            EXPECT_EQ(in.dim->DrawVersion(), versionOne ? 1.0f : 2.0f);
            EXPECT_EQ(in.sxd->sTitle, title) << versionOne;
        }
}

// A new drawing is written as version 2.00 with IEEE reals, whatever the
// drawing open before it was: its records are IEEE from the first one on,
// so that the file it is saved to reads them back as they were drawn.
TEST(DrawingFile, ANewDrawingAfterAVersionOneFileWritesItsRecordsInIeee)
{
    DrawingInstance in;
    const std::string h = DrawingVersionOneHead("");
    WriteFile(in.Data("v1.KLO"), LibMath::IntToBin2(static_cast<int16_t>(h.size() + 2)) + h);
    in.sxd->OpenSxdFiles();
    ASSERT_TRUE(in.sxd->LOADsxdFile("v1"));
    ASSERT_TRUE(in.settings.mbfMode);

    // The switch to a drawing that does not exist yet: closed, opened, loaded.
    in.sxd->CloseSxdFiles(0);
    in.NewDrawing("fresh");
    EXPECT_FALSE(in.settings.mbfMode);
    EXPECT_EQ(in.dim->DrawVersion(), 2.0f);
    const std::vector<std::string> noProps{""};
    ASSERT_EQ(in.sxd->Direct_SxdLine(1, 2, 0, 3, 4, 0, 1, 1, 0, 0, noProps, false), 1);
    int16_t ok = 0;
    ASSERT_TRUE(in.sxd->SAVEsxdFile("fresh", ok));

    DrawingInstance out;
    WriteFile(out.Data("fresh.KLO"), ReadFile(in.Data("fresh.KLO")));
    out.sxd->OpenSxdFiles();
    ASSERT_TRUE(out.sxd->LOADsxdFile("fresh"));
    EXPECT_FALSE(out.settings.mbfMode);
    ASSERT_EQ(out.sxd->objpoi, 52); // one line with its empty property part
    const LibMath::Settings ieee{};
    EXPECT_EQ(Hex(std::string(reinterpret_cast<const char*>(out.sxd->sxdarr.data()) + 24, 24)),
              Hex(LibMath::PackSingles6(ieee, 1, 2, 0, 3, 4, 0)));
}

// A drawing whose file did not load (no drawing of ours, or a cut header)
// goes on empty in the number form it has; what is drawn there and saved
// is written under the header of that form and reads back as drawn.
TEST(DrawingFile, ADrawingWhoseFileDidNotLoadIsSavedUnderTheHeaderOfItsNumbers)
{
    const std::string head = "KLO v.2.00 " + std::string(prgSxd4::MakerSignature) + "(C)";
    for (const std::string& bad : {std::string("not a drawing at all"),
                                   LibMath::IntToBin2(static_cast<int16_t>(head.size() + 40)) + head}) {
        DrawingInstance in;
        WriteFile(in.Data("plan.KLO"), bad);
        in.sxd->OpenSxdFiles();
        ASSERT_FALSE(in.sxd->LOADsxdFile("plan"));
        ASSERT_FALSE(in.settings.mbfMode);
        const std::vector<std::string> noProps{""};
        ASSERT_EQ(in.sxd->Direct_SxdLine(1.5f, 2.25f, 0, 10, 20, 0, 1, 1, 0, 0, noProps, false), 1);
        int16_t ok = 0;
        ASSERT_TRUE(in.sxd->SAVEsxdFile("plan", ok));
        EXPECT_EQ(ReadFile(in.Data("plan.KLO.damaged")), bad);
        const std::string file = ReadFile(in.Data("plan.KLO"));
        EXPECT_EQ(file.substr(2, 11), "KLO v.2.00 ");

        DrawingInstance out;
        WriteFile(out.Data("plan.KLO"), file);
        out.sxd->OpenSxdFiles();
        ASSERT_TRUE(out.sxd->LOADsxdFile("plan"));
        EXPECT_FALSE(out.settings.mbfMode);
        const std::string_view singles(reinterpret_cast<const char*>(out.sxd->sxdarr.data()) + 24, 24);
        EXPECT_EQ(LibMath::Bin4ToSingle(out.settings, singles.substr(0, 4)), 1.5f);
        EXPECT_EQ(LibMath::Bin4ToSingle(out.settings, singles.substr(16, 4)), 20.0f);
    }
}

TEST(DrawingFile, AFileWithoutKloOrSignatureBeepsAndLoadsNothing)
{
    for (const std::string& head : {std::string("XLO v.2.00 "), std::string("KLO v.2.00 no signature here")}) {
        DrawingInstance in;
        WriteFile(in.Data("bad.KLO"), LibMath::IntToBin2(static_cast<int16_t>(head.size() + 2)) + head +
                                          std::string("\x04\x00\x33\x00", 4));
        in.sxd->OpenSxdFiles();
        EXPECT_FALSE(in.sxd->LOADsxdFile("bad"));
        EXPECT_EQ(in.beeps, 1);
        EXPECT_EQ(in.sxd->objpoi, 0);
    }
}

// A file that is no drawing of ours is refused by its first item, whatever
// its bytes after that are: one beep, no message, the open drawing kept.
TEST(DrawingFile, AFileThatIsNoDrawingBeepsWhateverFollowsItsFirstItem)
{
    const std::string sig(prgSxd4::MakerSignature);
    const std::string garbage("\x40\x00garbage", 9); // an item that passes the end of the file
    const std::string noParts = "KLO v.2.00 " + sig + "(C)" + std::string("\0\0", 2) + std::string(1, '\0');
    const std::vector<std::pair<std::string, std::string>> cases{
        {"a text file", "hello world, this is not a drawing\r\n"},
        {"another kind", LibMath::IntToBin2(13) + "XLO v.2.00 " + garbage},
        {"no signature", LibMath::IntToBin2(13) + "KLO v.2.00 " + garbage},
        {"parts length 0", LibMath::IntToBin2(static_cast<int16_t>(noParts.size() + 2)) + noParts + garbage},
        {"an empty first item", std::string("\xFF\xFF", 2) + "KLO v.2.00 "},
    };
    for (const auto& [name, bytes] : cases) {
        DrawingInstance in;
        const std::string file = SavedThreeLines(in);
        WriteFile(in.Data("bad.KLO"), bytes);
        EXPECT_FALSE(in.sxd->LOADsxdFile("bad")) << name;
        EXPECT_EQ(in.beeps, 1) << name;
        EXPECT_TRUE(in.messages.empty()) << name;
        EXPECT_EQ(in.sxd->objpoi, 154) << name;
        EXPECT_EQ(ReadFile(in.Data("bad.KLO")), bytes) << name;
    }
}

TEST(DrawingFile, KeysVersionsAndMarkersFoundInBytes)
{
    EXPECT_EQ(prgSxd4::BlockStreamKey("a\\b\\plan.old.blk"), "[BLK][PLAN.OLD]");
    EXPECT_EQ(prgSxd4::BlockStreamKey("  "), "");
    EXPECT_EQ(prgSxd4::MetafileStreamKey("/w/Door.wmf"), "[WMF][DOOR]");
    // Names in any script are keyed in capitals, letter for letter.
    for (const auto& [name, key] : std::vector<std::pair<std::string, std::string>>{
             {"/w/Πόρτα.blk", "[BLK][ΠΌΡΤΑ]"}, {"/w/κουζίνα.BLK", "[BLK][ΚΟΥΖΊΝΑ]"}, {"c:\\w\\Straße.blk", "[BLK][STRAßE]"}})
        EXPECT_EQ(prgSxd4::BlockStreamKey(name), key) << name;
    EXPECT_EQ(prgSxd4::BitmapStreamKey("/w/εικόνα.bmp"), "[BMP][ΕΙΚΌΝΑ]");
    EXPECT_EQ(prgSxd4::ParseDrawingVersion("xxKLO v.2.00 yy"), 2.0f);
    EXPECT_EQ(prgSxd4::ParseDrawingVersion("KLO v.1.00"), 0.0f);
    EXPECT_EQ(prgSxd4::FindStartHeader(""), 0);
}

TEST(DrawingFile, CutAndCorruptFilesFailWithAMessageAndKeepOnlyWholeRecords)
{
    DrawingInstance in;
    in.NewDrawing();
    for (int32_t h = 1; h <= 3; ++h)
        ASSERT_TRUE(in.WriteLine(h));
    int16_t ok = 0;
    ASSERT_TRUE(in.sxd->SAVEsxdFile("plan", ok));
    const std::string file = ReadFile(in.Data("plan.KLO"));
    const size_t runs = file.size() - 4 - 153;

    struct Case {
        std::string name;
        std::string bytes;
        float objpoi; // records kept: 1 + their bytes
    };
    std::string badLength = file;
    badLength[runs + 4 + 51] = '\x30'; // the second record's length
    std::string badParts = file;
    badParts[31] = '\xFF'; // the parts pass their item
    badParts[32] = '\x05';
    std::vector<Case> cases{{"cut in the second record", file.substr(0, file.size() - 60), 52},
                            {"cut in the run count", file.substr(0, runs + 3), 0},
                            {"corrupt record length", badLength, 52},
                            {"parts past their item", badParts, 0}};
    for (const Case& c : cases) {
        DrawingInstance out;
        WriteFile(out.Data("cut.KLO"), c.bytes);
        out.sxd->OpenSxdFiles();
        EXPECT_FALSE(out.sxd->LOADsxdFile("cut")) << c.name;
        EXPECT_EQ(out.sxd->objpoi, c.objpoi) << c.name;
        ASSERT_EQ(out.messages.size(), 1u) << c.name;
        EXPECT_NE(out.messages[0].find(out.Data("cut.KLO")), std::string::npos) << c.name;
        EXPECT_EQ(ReadFile(out.Data("cut.KLO")), c.bytes) << c.name;
    }
    // Every cut loads whole records only.
    DrawingInstance out;
    for (size_t n = 0; n < file.size(); ++n) {
        WriteFile(out.Data("cut.KLO"), file.substr(0, n));
        out.sxd->CloseSxdFiles(0);
        out.sxd->OpenSxdFiles();
        out.sxd->LOADsxdFile("cut");
        const float kept = out.sxd->objpoi == 0 ? 0 : out.sxd->objpoi - 1;
        ASSERT_EQ(static_cast<int>(kept) % 51, 0) << n;
    }
}

// Three lines of the direct writer, with the rows their handles open in
// the key, picture and extra-data sections; saved as plan.KLO.
std::string SavedThreeLines(DrawingInstance& in)
{
    in.NewDrawing();
    const std::vector<std::string> noProps{""};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(in.sxd->Direct_SxdLine(1, 2, 0, 3 + i, 4, 0, 1, 1, 0, 0, noProps, false), i + 1);
    int16_t ok = 0;
    EXPECT_TRUE(in.sxd->SAVEsxdFile("plan", ok));
    return ReadFile(in.Data("plan.KLO"));
}

TEST(DrawingFile, OnlyTheTwoWholeFormsOfACutFileLoadAndAFailedLoadKeepsTheOpenDrawing)
{
    DrawingInstance in;
    const std::string file = SavedThreeLines(in);
    const FileWalk walk(file);
    ASSERT_TRUE(walk.ok);
    ASSERT_EQ(walk.runs.size(), 1u);
    ASSERT_EQ(walk.runs[0].size(), 153u);
    ASSERT_EQ(walk.markers[1].flag, 1); // "\LINESTYLES" with its payload
    // The header item alone (the block-file form) and the file up to the end
    // of its section block are whole files without records.
    const size_t headerOnly = 2 + walk.header.size();
    const size_t sectionsOnly = file.size() - 4 - 153;
    ASSERT_EQ(file.substr(sectionsOnly - 11, 10), "\\ENDHEADER");

    // The drawing open now: the three lines, changed since their save.
    const std::string lines(reinterpret_cast<const char*>(in.sxd->sxdarr.data()), 153);
    ASSERT_EQ(in.sxd->objpoi, 154);
    const std::string cut = in.Data("cut.KLO");
    for (size_t n = 0; n < file.size(); ++n) {
        WriteFile(cut, file.substr(0, n));
        in.messages.clear();
        in.dim->IsChanged = true;
        const bool whole = n == headerOnly || n == sectionsOnly;
        ASSERT_EQ(in.sxd->LOADsxdFile("cut"), whole) << n;
        if (whole) {
            EXPECT_TRUE(in.messages.empty()) << n;
        } else {
            ASSERT_EQ(in.messages.size(), 1u) << n;
            EXPECT_NE(in.messages[0].find(cut), std::string::npos) << n;
        }
        // Nothing of the open drawing is lost; a file cut before its runs
        // leaves it untouched, still changed.
        ASSERT_EQ(std::string(reinterpret_cast<const char*>(in.sxd->sxdarr.data()), 153), lines) << n;
        if (n < sectionsOnly) {
            EXPECT_EQ(in.sxd->objpoi, 154) << n;
            EXPECT_EQ(in.dim->IsChanged, !whole) << n;
        }
        ASSERT_EQ(static_cast<int>(in.sxd->objpoi - 154) % 51, 0) << n;
    }
    // The empty file, explicitly.
    WriteFile(cut, "");
    in.messages.clear();
    EXPECT_FALSE(in.sxd->LOADsxdFile("cut"));
    ASSERT_EQ(in.messages.size(), 1u);
    EXPECT_NE(in.messages[0].find(cut), std::string::npos);
}

TEST(DrawingFile, ARunCountOfZeroIsSkippedAndTheRunsAfterItLoad)
{
    DrawingInstance in;
    const std::string file = SavedThreeLines(in);
    const size_t runs = file.size() - 4 - 153;
    DrawingInstance out;
    WriteFile(out.Data("zero.KLO"), file.substr(0, runs) + std::string("\x04\x00\x00\x00", 4) + file.substr(runs));
    out.sxd->OpenSxdFiles();
    EXPECT_TRUE(out.sxd->LOADsxdFile("zero"));
    EXPECT_EQ(out.sxd->objpoi, 154);
    EXPECT_TRUE(out.messages.empty());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.sxd->sxdarr.data()), 153), file.substr(runs + 4));
}

TEST(DrawingFile, HandlesGivenAfterALoadFollowTheLoadedItems)
{
    // Handles 1 to 3 saved, then the first erased: the highest still counts.
    for (const bool firstErased : {false, true}) {
        SCOPED_TRACE(firstErased);
        DrawingInstance in;
        in.NewDrawing();
        const std::vector<std::string> noProps{""};
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(in.sxd->Direct_SxdLine(1, 2, 0, 3 + i, 4, 0, 1, 1, 0, 0, noProps, false), i + 1);
        int16_t ok = 0;
        ASSERT_TRUE(in.sxd->SAVEsxdFile("plan", ok));
        std::string file = ReadFile(in.Data("plan.KLO"));
        if (firstErased) {
            // The run of 153 bytes at the end loses its first record of 51.
            const size_t runs = file.size() - 4 - 153;
            file = file.substr(0, runs) + LibMath::IntToBin2(4) + LibMath::IntToBin2(102) + file.substr(runs + 4 + 51);
        }
        DrawingInstance out;
        WriteFile(out.Data("again.KLO"), file);
        out.sxd->OpenSxdFiles();
        ASSERT_TRUE(out.sxd->LOADsxdFile("again"));
        EXPECT_EQ(out.handle->Handle(), 3);
        EXPECT_EQ(out.handle->NewHandle(), 4);
    }
}

TEST(DrawingFile, AFailedSaveKeepsTheOldFileAndTheChange)
{
    DrawingInstance in;
    const std::string old = SavedNewDrawing(in);
    in.dim->IsChanged = true;
    ASSERT_TRUE(in.WriteLine(in.handle->NewHandle()));
    in.handle->oKeys.PushData(1, std::string(40000, 'k')); // more than a key payload takes
    int16_t ok = 0;
    EXPECT_FALSE(in.sxd->SAVEsxdFile("plan", ok));
    EXPECT_EQ(ok, 0); // only a whole file reports success
    EXPECT_EQ(ReadFile(in.Data("plan.KLO")), old);
    EXPECT_TRUE(in.dim->IsChanged);

    in.handle->oKeys.DeleteAllData();
    std::vector<std::string> layers(256, std::string(200, 'n')); // a header item past 32,765 bytes
    std::vector<int16_t> states;
    ASSERT_TRUE(in.prop->SetLayers(layers, states));
    EXPECT_FALSE(in.sxd->SAVEsxdFile("plan", ok));
    EXPECT_EQ(ReadFile(in.Data("plan.KLO")), old);
    EXPECT_TRUE(in.dim->IsChanged);
}

TEST(DrawingFile, LabelsTitlesAndBlockCopies)
{
    std::string label;
    int32_t pos = 9;
    cModKelo::GiveMeLabel("ab[cd  ]x", pos, label);
    EXPECT_EQ(label, "cd");
    EXPECT_EQ(pos, 3);
    pos = 4;
    cModKelo::GiveMeLabel("ab[cd]", pos, label);
    EXPECT_EQ(label, "");
    EXPECT_EQ(pos, 4);

    for (auto [name, expected] : std::vector<std::pair<std::string, int16_t>>{
             {"plan", -1}, {"c:plan", -1}, {"plan:2", 0}, {"a=b", 0}, {"a(1)", 0}, {"a/b", -1}, {"a?", 0}}) {
        int16_t answer = -1;
        cModKelo::CheckFileName(name, answer);
        EXPECT_EQ(answer, expected) << name;
    }

    DrawingInstance in;
    in.NewDrawing();
    ASSERT_TRUE(in.WriteLine(1));
    int16_t ok = 0;
    ASSERT_TRUE(in.sxd->SAVEsxdFile("plan", ok));
    const std::string drawing = ReadFile(in.Data("plan.KLO"));
    ASSERT_TRUE(in.kelo->SetFileLabel(in.Data("plan.KLO"), "New title"));
    in.sxd->CloseSxdFiles(0);
    in.sxd->OpenSxdFiles();
    ASSERT_TRUE(in.sxd->LOADsxdFile("plan"));
    EXPECT_EQ(in.sxd->sTitle, "New title");

    ASSERT_TRUE(in.kelo->CopyAndConvertToBlockFile(in.Data("plan.KLO"), in.Data("PLAN.BLK"), true));
    const std::string block = ReadFile(in.Data("PLAN.BLK"));
    EXPECT_EQ(block.size(), 1054u + 55u); // the header item and the run
    EXPECT_EQ(block.substr(1054), drawing.substr(drawing.size() - 55));
    EXPECT_EQ(prgSxd4::IsDrawingFile(in.Data("PLAN.BLK")), -1);
}

TEST(DrawingFile, CheckFileNameSetsTheAnswerAndBeepsOnlyWhenItWasOne)
{
    struct Case {
        std::string name;
        int16_t before, after;
        int beeps;
    };
    for (const Case& c : std::vector<Case>{{"plan", 0, 1, 0},
                                           {"plan", 1, 1, 0},
                                           {"plan", -1, -1, 0},
                                           {"dir/plan", 0, 1, 0},
                                           {"/home/a/dir/plan", -1, -1, 0},
                                           {"C:plan", 0, 1, 0},
                                           {"AB:C", 1, 0, 1},
                                           {"AB:C", 0, 0, 0},
                                           {"a=b", -1, 0, 0},
                                           {"", 0, 0, 0}}) {
        StoreInstance in;
        int16_t answer = c.before;
        cModKelo::CheckFileName(c.name, answer);
        EXPECT_EQ(answer, c.after) << c.name << " " << c.before;
        EXPECT_EQ(in.beeps, c.beeps) << c.name << " " << c.before;
    }
}

TEST(DrawingFile, ALineOfTheWriterGoesOutAsOneRunOfItsBytes)
{
    DrawingInstance in;
    const std::string empty = SavedNewDrawing(in);
    const std::vector<std::string> noProps{""};
    ASSERT_EQ(in.sxd->Direct_SxdLine(1, 2, 0, 3, 4, 0, 1, 1, 0, 0, noProps, false), 1);
    int16_t ok = 0;
    ASSERT_TRUE(in.sxd->SAVEsxdFile("plan", ok));
    const std::string file = ReadFile(in.Data("plan.KLO"));
    const std::string line = "33 00 5B 01 01 00 01 02 00 01 01 00 00 00 00 00 00 00 00 00 00 00 00 01 "
                             "00 00 80 3F 00 00 00 40 00 00 00 00 00 00 40 40 00 00 80 40 00 00 00 00 00 00 5D";
    // The item's handle opens rows of keys, pictures and extra data, which
    // the sections now carry; the records follow as one run.
    const FileWalk one(file);
    ASSERT_TRUE(one.ok);
    EXPECT_EQ(one.markers[7].flag + one.markers[8].flag + one.markers[9].flag, 3);
    EXPECT_EQ(file.size(),
              empty.size() + one.payloads[7].size() + one.payloads[8].size() + one.payloads[9].size() + 55);
    EXPECT_EQ(HexOf(file.substr(file.size() - 55)), "04 00 33 00 " + line);

    ASSERT_EQ(in.sxd->Direct_SxdLine(1, 2, 0, 3, 4, 0, 1, 1, 0, 0, noProps, false), 2);
    ASSERT_EQ(in.sxd->Direct_SxdLine(1, 2, 0, 3, 4, 0, 1, 1, 0, 0, noProps, false), 3);
    in.sxd->sxdarr[51 + 3] = 0; // the middle line is erased
    ASSERT_TRUE(in.sxd->SAVEsxdFile("plan", ok));
    const FileWalk walk(ReadFile(in.Data("plan.KLO")));
    ASSERT_TRUE(walk.ok);
    ASSERT_EQ(walk.runs.size(), 2u);
    EXPECT_EQ(HexOf(walk.runs[0]), line);
    EXPECT_EQ(HexOf(walk.runs[1].substr(21, 3)), "00 00 03");
}

// A drawing of three pages loads into the very pages it was written in and
// saves back byte for byte. Loaded into an open drawing, each run is cut
// where its rest fits the room of the page it meets: the front goes to the
// page that has room for it, else to a new one, the rest behind it.
TEST(DrawingFile, ADrawingOfSeveralPagesLoadsIntoThePagesItWasWrittenIn)
{
    DrawingInstance in;
    in.NewDrawing();
    for (int32_t h = 1; h <= 3000; ++h)
        ASSERT_TRUE(in.WriteLine(h));
    ASSERT_EQ(in.sxd->aasxdar, 3);
    int16_t ok = 0;
    ASSERT_TRUE(in.sxd->SAVEsxdFile("big", ok));
    const std::string file = ReadFile(in.Data("big.KLO"));

    DrawingInstance out;
    WriteFile(out.Data("big.KLO"), file);
    out.sxd->OpenSxdFiles();
    ASSERT_TRUE(out.sxd->LOADsxdFile("big"));
    EXPECT_EQ(out.sxd->aasxdar, 3);
    EXPECT_EQ(out.sxd->objpoi, in.sxd->objpoi);
    EXPECT_TRUE(Pages(*out.sxd) == Pages(*in.sxd));
    ASSERT_TRUE(out.sxd->SAVEsxdFile("big", ok));
    const FileWalk before(file), after(ReadFile(out.Data("big.KLO")));
    ASSERT_TRUE(before.ok && after.ok);
    ASSERT_EQ(after.runs.size(), 3u);
    EXPECT_TRUE(after.runs == before.runs);

    // Ten lines open (510 bytes): the first run's front of ten records joins
    // them on page 1, its rest starts page 2; the second run's front starts
    // page 3 with its last ten records behind it; the third run fits no room
    // left and starts page 4.
    DrawingInstance open;
    WriteFile(open.Data("big.KLO"), file);
    open.NewDrawing();
    for (int32_t h = 1; h <= 10; ++h)
        ASSERT_TRUE(open.WriteLine(90000 + h));
    ASSERT_TRUE(open.sxd->LOADsxdFile("big"));
    ASSERT_EQ(open.sxd->aasxdar, 4);
    EXPECT_EQ(open.sxd->objpoi, 492 * 51 + 1);
    const std::vector<std::string> pages = Pages(*open.sxd);
    EXPECT_EQ(HandleAt(pages[0], 1), 90001);
    EXPECT_EQ(HandleAt(pages[0], 511), 1);
    EXPECT_EQ(HandleAt(pages[0], 970), 10);
    EXPECT_EQ(pages[0][1020], '\0');
    EXPECT_EQ(HandleAt(pages[1], 1), 11);
    EXPECT_EQ(HandleAt(pages[1], 1 + 1243 * 51), 1254);
    EXPECT_EQ(pages[1][1244 * 51], '\0');
    EXPECT_EQ(HandleAt(pages[2], 1), 1255);
    EXPECT_EQ(HandleAt(pages[2], 1 + 1253 * 51), 2508);
    EXPECT_EQ(HandleAt(pages[3], 1), 2509);
    EXPECT_EQ(HandleAt(pages[3], 1 + 491 * 51), 3000);
}

// The run check passes records of one length on the length before: a
// record alike in length but broken inside is still found, as is a length
// out of bounds; the same walk gives the first record end at or past a cut.
TEST(DrawingFile, TheRunCheckFindsEveryFaultAndThePageCutInOneWalk)
{
    auto record = [](size_t len, char kind = 1, char last = ']', int32_t handle = 0) {
        std::string r(len, '\0');
        r[0] = static_cast<char>(len & 0xFF);
        r[1] = static_cast<char>(len >> 8);
        r[2] = '[';
        r[7] = kind;
        r[21] = static_cast<char>(handle >> 16);
        r[22] = static_cast<char>(handle >> 8);
        r[23] = static_cast<char>(handle);
        r[len - 1] = last;
        return r;
    };
    const std::string alike = record(51) + record(51) + record(51);
    struct Case {
        std::string name;
        std::string run;
        size_t cutFrom;
        size_t good;
        bool whole;
        size_t cut;
    };
    const std::vector<Case> cases{
        {"whole, no cut asked", alike, 0, 153, true, 0},
        {"cut on a record end", alike, 102, 153, true, 102},
        {"cut inside a record", alike, 52, 153, true, 102},
        {"cut past the end", alike, 200, 153, true, 0},
        {"lengths that differ", record(51) + record(25) + record(60), 77, 136, true, 76 + 60},
        {"alike in length, no closing mark", record(51) + record(51, 1, 'x') + record(51), 0, 51, false, 0},
        {"alike in length, kind out of range", record(51) + record(51, 11), 0, 51, false, 0},
        {"length under a record", record(51) + std::string("\x18\x00[", 3) + std::string(21, '\0'), 0, 51, false, 0},
        {"a length past the run", record(51) + record(51).substr(0, 50), 0, 51, false, 0},
        {"one byte left", alike + std::string(1, '\x33'), 0, 153, false, 0},
    };
    for (const Case& c : cases) {
        bool whole = !c.whole;
        size_t cut = 99;
        int32_t highest = -1;
        EXPECT_EQ(prgSxd4::CheckRunRecords(c.run, whole, c.cutFrom, cut, highest), c.good) << c.name;
        EXPECT_EQ(highest, 0) << c.name;
        EXPECT_EQ(whole, c.whole) << c.name;
        EXPECT_EQ(cut, c.cut) << c.name;
        bool alone = !c.whole;
        EXPECT_EQ(prgSxd4::CheckRunRecords(c.run, alone), c.good) << c.name;
        EXPECT_EQ(alone, c.whole) << c.name;
    }
    // The same walk gives the highest handle of the whole records, most
    // significant byte first; a broken record's handle does not count.
    bool whole = false;
    size_t cut = 0;
    int32_t highest = -1;
    const std::string handles = record(51, 1, ']', 7) + record(51, 1, ']', 0x010203) + record(51, 1, ']', 0x0000FF) +
                                record(51, 1, 'x', 0x7FFFFF);
    EXPECT_EQ(prgSxd4::CheckRunRecords(handles, whole, 0, cut, highest), 153u);
    EXPECT_FALSE(whole);
    EXPECT_EQ(highest, 0x010203);
}

// "\KELOPROPERTIES" is read id by id: ids 1 and 2 carry a Single, any other
// id nothing, and the next Long is the next id. Unknown ids never stop a
// drawing from loading, with records or without; a value that is not a
// number keeps what the property held.
TEST(DrawingFile, KeloPropertiesWithUnknownIdsOrValuesThatAreNoNumbersLoad)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        int32_t id1, id2;
        float scale, radius;         // the values written behind the ids
        float wantScale, wantRadius; // what the drawing then holds (saved with 1.5 / 0.7)
    };
    const Case cases[] = {
        {1, 2, 0.5f, 0.4f, 0.5f, 0.4f},  // as written
        {1, 3, 0.5f, 0.4f, 0.5f, 0.7f},  // the scale only
        {0, 2, 0.5f, 0.4f, 1.5f, 0.7f},  // the scale's bytes taken as the second id: nothing
        {257, 2, 0.5f, 0.4f, 1.5f, 0.7f},
        {1, 2, nan, inf, 1.5f, 0.7f},
        {1, 2, -inf, nan, 1.5f, 0.7f},
        {1, 2, inf, 0.4f, 1.5f, 0.4f},
    };
    for (const bool withRecords : {false, true}) {
        DrawingInstance in;
        in.NewDrawing();
        in.prop->LineStyleScale(1.5f);
        in.prop->PointRadius(0.7f);
        if (withRecords) {
            ASSERT_TRUE(in.WriteLine(in.handle->NewHandle()));
        }
        int16_t ok = 0;
        ASSERT_TRUE(in.sxd->SAVEsxdFile("plan", ok));
        const std::string saved = ReadFile(in.Data("plan.KLO"));
        const std::string marker("\x12\x00\\KELOPROPERTIES\x01", 18);
        const size_t at = saved.find(marker);
        ASSERT_NE(at, std::string::npos);
        const size_t payload = at + marker.size();
        ASSERT_EQ(LibMath::Bin4ToLong(saved.substr(payload, 4)), 2);
        const LibMath::Settings ieee{};
        for (const Case& c : cases) {
            std::string file = saved;
            file.replace(payload + 4, 16,
                         LibMath::LongToBin4(c.id1) + LibMath::SingleToBin4(ieee, c.scale) +
                             LibMath::LongToBin4(c.id2) + LibMath::SingleToBin4(ieee, c.radius));
            DrawingInstance out;
            WriteFile(out.Data("kp.KLO"), file);
            out.sxd->OpenSxdFiles();
            const std::string name = std::to_string(c.id1) + "," + std::to_string(c.id2) + " " +
                                     std::to_string(c.scale) + " " + std::to_string(c.radius) +
                                     (withRecords ? " with a record" : " empty");
            EXPECT_TRUE(out.sxd->LOADsxdFile("kp")) << name;
            EXPECT_TRUE(out.messages.empty()) << name;
            EXPECT_EQ(out.prop->LineStyleScale(), c.wantScale) << name;
            EXPECT_EQ(out.prop->PointRadius(), c.wantRadius) << name;
            // The records: none (an unused page starts at 0 or 1) or the one line.
            auto end = [](const cModSxd& s) { return std::max<int64_t>(s.objpoi, 1); };
            EXPECT_EQ(end(*out.sxd), end(*in.sxd)) << name;
        }
    }
}

// The byte in front of each record body is also the walks' pick and window
// mark. One a walk left behind is not copied into the file: the saved
// drawing loads whole, and an erased record with such a mark is still left
// out.
TEST(DrawingFile, MarksLeftInFrontOfRecordsAreNotSaved)
{
    DrawingInstance in;
    in.NewDrawing();
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(in.WriteLine(i));
    in.sxd->sxdarr[2] = 1;          // the first line: a pick mark
    in.sxd->sxdarr[51 + 2] = 0;     // the second: a missed pick, and erased
    in.sxd->sxdarr[51 + 3] = 0;
    in.sxd->sxdarr[102 + 2] = 0;    // the third: a missed pick
    in.sxd->nonew = 0;              // no load's page reset comes first
    int16_t ok = 0;
    ASSERT_TRUE(in.sxd->SAVEsxdFile("plan", ok));
    const FileWalk walk(ReadFile(in.Data("plan.KLO")));
    ASSERT_TRUE(walk.ok);
    std::string records;
    for (const std::string& run : walk.runs)
        records += run;
    ASSERT_EQ(records.size(), 102u) << "the erased line is left out";
    EXPECT_EQ(records[2], '[');
    EXPECT_EQ(records[51 + 2], '[');
    // The store's page says what the file says.
    EXPECT_EQ(in.sxd->sxdarr[2], '[');
    in.sxd->CloseSxdFiles(0);
    in.sxd->OpenSxdFiles();
    ASSERT_TRUE(in.sxd->LOADsxdFile("PLAN.klo"));
    EXPECT_EQ(in.sxd->objpoi, 103);
}

// A layer or font name that reads like the tag of a later header part is
// only a name: the drawing opens with its title, layers and fonts.
TEST(DrawingFile, NamesThatReadLikeHeaderTagsAreOnlyNames)
{
    for (const std::string name : {"\\TITLE ab", "\\LAYERS xy", "\\LAYERSSTATUS 1", "\\COLORS \x7f\x7f", "\\FONTS  9"}) {
        DrawingInstance in;
        in.NewDrawing();
        in.sxd->sTitle = "Plan";
        std::vector<std::string> layers(256);
        layers[3] = name;
        layers[4] = "Four";
        std::vector<int16_t> states(256, 0);
        states[4] = 5;
        ASSERT_TRUE(in.prop->SetLayers(layers, states));
        std::vector<std::string> fonts{"", name, "", "", "", "", "", "", "Symbol"};
        std::vector<int32_t> sets{0, 161, 0, -1, -1, -1, -1, -1, 2};
        ASSERT_TRUE(in.prop->SetFonts(fonts, sets));
        DrawingInstance out;
        ASSERT_TRUE(SavedAndReopened(in, out)) << name;
        EXPECT_EQ(out.sxd->sTitle, "Plan") << name;
        std::vector<std::string> l;
        std::vector<int16_t> st;
        out.prop->GetLayers(l, st);
        ASSERT_EQ(l.size(), 256u);
        EXPECT_EQ(l[3], name);
        EXPECT_EQ(l[4], "Four") << name;
        EXPECT_EQ(st[4], 5) << name;
        std::vector<std::string> f;
        std::vector<int32_t> s;
        EXPECT_EQ(out.prop->GetFonts(f, s), 8) << name;
        ASSERT_GE(f.size(), 9u);
        EXPECT_EQ(f[1], name);
        EXPECT_EQ(f[8], "Symbol") << name;
    }
}
