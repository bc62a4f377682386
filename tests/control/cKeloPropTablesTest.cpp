// The settings store's tables: palette colours against the background,
// layers, font slots, line styles and the two drawing-file payloads.
#include "TestInstance.h"
#include "TestUtil.h"

#include "control/common/LibFileIO.h"
#include "control/common/StreamSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr int16_t T = -1;
constexpr int16_t F = 0;

} // namespace

TEST(cKeloPropPalette, ColoursAgainstTheBackground)
{
    TestInstance k;
    cKeloProp& p = *k.prop;
    p.BackColor(16777215);
    EXPECT_EQ(p.GetPalColor(0), 0); // white on white turns black
    p.CheckBackColorOn(F);
    EXPECT_EQ(p.GetPalColor(0), 16777215);
    k.dim->IsPrinting = true; // on the white paper the adjustment is always on
    EXPECT_EQ(p.GetPalColor(0), 0);
    EXPECT_EQ(p.GetPalColorHdc(0), 0);
    k.dim->IsPrinting = false;
    p.CheckBackColorOn(T);

    p.BackColor(0);
    EXPECT_EQ(p.GetPalColor(7), 16777215);
    p.BackColor(255);
    EXPECT_EQ(p.GetPalColor(1), 256);
    EXPECT_EQ(p.GetPalColor(-1), 255);
    EXPECT_EQ(p.GetPalColor(256), 255);
    EXPECT_EQ(p.GetPalColor(300), 16777215); // palette colour 0

    p.BackColor(16777215);
    p.CrossHairRGBColor(16777215);
    EXPECT_EQ(p.GetPalColor(259), 16777216);
    p.BackColor(0);
    p.CrossHairRGBColor(0);
    EXPECT_EQ(p.GetPalColor(259), 1);
    EXPECT_EQ(p.GetPalColor(257), 12632256);

    // The selection colour: the colour of the item drawn, or the run-time state's.
    k.dim->CurrentColor = 3;
    EXPECT_EQ(p.GetPalColor(258), 65280);
    k.dim->CurrentColor = 40;
    EXPECT_EQ(p.GetPalColor(258), 16711680);
    k.dim->SelectionColorOn = true;
    k.dim->SelectionRGBColor = 0;
    EXPECT_EQ(p.GetPalColor(258), 16777215);
}

TEST(cKeloPropPalette, PreparedColoursAndPaletteSize)
{
    TestInstance k;
    cKeloProp& p = *k.prop;
    EXPECT_FALSE(p.SetPalColor(16, 1));
    ASSERT_TRUE(p.SetPalColor(3, 255));
    EXPECT_EQ(p.GetPalColor(3), 255);
    EXPECT_EQ(p.GetPalColorHdc(3), 65280);
    p.PrepareColors();
    EXPECT_EQ(p.GetPalColorHdc(3), 255);

    std::vector<int32_t> palette(15, 1); // 0..14
    EXPECT_FALSE(p.SetPalette(palette));
    EXPECT_EQ(p.GetPalColor(3), 65280);
    palette.assign(256, 100);
    EXPECT_TRUE(p.SetPalette(palette));
    EXPECT_EQ(p.GetPalette(palette), 256);
    EXPECT_EQ(palette.size(), 256u);
    EXPECT_EQ(p.GetPalColorHdc(200), 100);
}

TEST(cKeloPropPalette, NearestIndex)
{
    TestInstance k;
    cKeloProp& p = *k.prop;
    EXPECT_EQ(p.NearestPaletteIndexColor(254), 1);
    EXPECT_EQ(p.NearestPaletteIndexColor(65535), 2);
    EXPECT_EQ(p.NearestPaletteIndexColor(-1), 0);
    std::vector<int32_t> palette(16, 16777215);
    palette[5] = 30;
    palette[3] = 10;
    palette[9] = 0x0A0000; // further away
    p.SetPalette(palette);
    EXPECT_EQ(p.NearestPaletteIndexColor(20), 3); // 10 from 3 and from 5: the lower index
}

TEST(cKeloPropLayers, NamesAndStatuses)
{
    TestInstance k;
    cKeloProp& p = *k.prop;
    EXPECT_EQ(p.GetLayerName(12), "12");
    EXPECT_EQ(p.GetLayerName(256), "");
    EXPECT_EQ(p.GetLayerStatus(-1), 0);

    std::vector<std::string> names(256);
    names[3] = "A\rB  ";
    std::vector<int16_t> states(256, 0);
    states[1] = 9;
    states[2] = -1;
    states[4] = 4;
    std::vector<std::string> short_(255);
    EXPECT_FALSE(p.SetLayers(short_, states));
    std::vector<int16_t> odd(11, 0); // neither none nor 0..255
    EXPECT_FALSE(p.SetLayers(names, odd));
    EXPECT_FALSE(p.HasNonPrintableLayer());

    ASSERT_TRUE(p.SetLayers(names, states));
    EXPECT_EQ(states[1], 0); // in the caller's array too
    EXPECT_EQ(states[2], 0);
    EXPECT_EQ(p.GetLayerName(3), "A B");
    EXPECT_EQ(p.GetLayerStatus(4), 1);
    EXPECT_EQ(k.engine.layers[4], 4);
    EXPECT_TRUE(p.HasNonPrintableLayer());

    std::vector<int16_t> none;
    ASSERT_TRUE(p.SetLayers(names, none));
    EXPECT_EQ(none.size(), 256u);
    std::vector<std::string> outNames;
    std::vector<int16_t> outStates;
    EXPECT_EQ(p.GetLayers(outNames, outStates), 256);
    EXPECT_EQ(outStates, std::vector<int16_t>(256, 0));
    EXPECT_EQ(outNames[3], "A B  ");
}

TEST(cKeloPropFonts, SlotsStandInForTheStoresFont)
{
    TestInstance k;
    cKeloProp& p = *k.prop;
    EXPECT_FALSE(p.SetFonts(std::vector<std::string>(249), std::vector<int32_t>(249, -1))); // 1..248
    p.SetFontName(2, "Courier", 0);
    std::string name;
    int32_t set = 0;
    p.GetFontName(2, name, set);
    EXPECT_EQ(name, "Courier");
    EXPECT_EQ(set, 0);
    p.SetFontName(2, "Arial", 161);
    std::vector<std::string> names;
    std::vector<int32_t> sets;
    p.GetFonts(names, sets);
    EXPECT_EQ(names[2], "");
    EXPECT_EQ(sets[2], -1);
    p.GetFontName(2, name, set);
    EXPECT_EQ(name, "Arial");
    EXPECT_EQ(set, 161);
    p.GetFontName(0, name, set);
    EXPECT_EQ(name, "Arial");
}

// A set array shorter than the names is taken as it comes; whoever reads the
// slots back gets every slot, the missing sets standing for the store's own.
TEST(cKeloPropFonts, ShortSetArrayReadsBackWhole)
{
    TestInstance k;
    cKeloProp& p = *k.prop;
    ASSERT_TRUE(p.SetFonts(std::vector<std::string>(11, "Courier"), {0, 0, 161}));
    std::vector<std::string> names;
    std::vector<int32_t> sets;
    ASSERT_EQ(p.GetFonts(names, sets), 10);
    ASSERT_EQ(names.size(), 11u);
    ASSERT_EQ(sets.size(), 11u);
    EXPECT_EQ(sets[2], 161);
    EXPECT_EQ(sets[3], -1);
    EXPECT_EQ(sets[10], -1);
    std::string name;
    int32_t set = 0;
    p.GetFontName(10, name, set);
    EXPECT_EQ(set, p.FontCharset());
}

TEST(cKeloPropLineStyles, TableAndEngineTables)
{
    TestInstance k;
    cKeloProp& p = *k.prop;
    EXPECT_EQ(p.LineStyleIndexByName(" dashed "), 1);
    EXPECT_EQ(p.LineStyleIndexByName("WAVY"), 0);
    EXPECT_FALSE(p.SetLineStyle(2, "NOCOMMA"));
    EXPECT_FALSE(p.SetLineStyle(9, "X, 1"));
    EXPECT_EQ(k.engine.lineStyleCalls, 0); // the defaults alone reach no engine

    p.RefreshLineStylesData();
    const LineStylesData_t& d = k.engine.lineStyles;
    EXPECT_EQ(d.n, 8);
    EXPECT_EQ(d.columns, 6);
    EXPECT_EQ(d.names[1], "DASHED");
    EXPECT_EQ(d.pairs[1][1], " 0.5, -0.25");
    EXPECT_EQ(d.dashCounts[1], 2);
    EXPECT_EQ(d.totals[1], 0.75f);
    EXPECT_EQ(d.dashes(1, 2), -0.25f);

    ASSERT_TRUE(p.SetLineStyles({"", ", 1, 2", "zig, 1,", "dot"}));
    EXPECT_EQ(k.engine.lineStyles.n, 3);
    EXPECT_EQ(k.engine.lineStyles.names[1], ""); // begins with its comma: nothing
    EXPECT_EQ(k.engine.lineStyles.dashCounts[1], 0);
    EXPECT_EQ(k.engine.lineStyles.dashCounts[2], 1);
    EXPECT_EQ(k.engine.lineStyles.columns, 1);
    std::vector<std::string> names;
    EXPECT_EQ(p.GetLineStyleNames(names), 3);
    EXPECT_EQ(names, (std::vector<std::string>{"", "", "zig", ""}));
    EXPECT_TRUE(p.SetLineStyle(3, "dot, 0, -1"));
    EXPECT_EQ(p.GetLineStyle(3), "dot, 0, -1");

    EXPECT_FALSE(p.SetLineStyles(std::vector<std::string>(257, "A, 1"))); // 1..256
    EXPECT_EQ(p.GetLineStyle(8), "DIVIDE, 0.5, -0.25, 0, -0.25, 0, -0.25");
}

// A dash count is the largest a count can say: every value of a style
// with 32,767 of them reaches the engine's tables.
TEST(cKeloPropLineStyles, TheMostDashValuesACountCanSay)
{
    TestInstance k;
    std::string text = "LONG";
    for (int i = 1; i < 32767; ++i)
        text += ",1";
    text += ",-2";
    ASSERT_TRUE(k.prop->SetLineStyles({"", "A, 1", text}));
    const LineStylesData_t& d = k.engine.lineStyles;
    ASSERT_EQ(d.n, 2);
    EXPECT_EQ(d.columns, 32767);
    EXPECT_EQ(d.dashCounts[2], 32767);
    EXPECT_EQ(d.totals[2], 32768.0f);
    EXPECT_EQ(d.dashes(2, 32766), 1.0f);
    EXPECT_EQ(d.dashes(2, 32767), -2.0f);
    EXPECT_EQ(d.dashCounts[1], 1);
}

TEST(cKeloPropPayloads, LineStyles)
{
    TestInstance k;
    cKeloProp& p = *k.prop;
    std::string payload;
    ASSERT_TRUE(p.SaveLineStylesPayload(payload));
    EXPECT_EQ(payload.size(), 254u);
    EXPECT_EQ(HexOf(payload.substr(0, 6)), "08 00 12 00 44 41");

    // Greek text goes out in the instance's code page, one byte a character.
    k.settings.currentLcid = 1032;
    ASSERT_TRUE(p.SetLineStyles({"", "ΔΕ, 1"}));
    payload.clear();
    ASSERT_TRUE(p.SaveLineStylesPayload(payload));
    EXPECT_EQ(HexOf(payload), "01 00 05 00 C4 C5 2C 20 31");

    TestInstance other;
    other.settings.currentLcid = 1032;
    size_t used = 0;
    ASSERT_TRUE(other.prop->LoadLineStylesPayload(payload + "tail", used));
    EXPECT_EQ(used, payload.size());
    EXPECT_EQ(other.prop->GetLineStyle(1), "ΔΕ, 1");
    EXPECT_EQ(other.engine.lineStyles.n, 1);

    // Refused payloads keep the table: a negative count, a negative length, a cut text.
    for (const char* bad : {"FF FF", "01 00 FF FF", "01 00 05 00 41 2C"})
        EXPECT_FALSE(other.prop->LoadLineStylesPayload(BytesOf(bad), used)) << bad;
    EXPECT_EQ(other.prop->GetLineStyle(1), "ΔΕ, 1");
    ASSERT_TRUE(other.prop->LoadLineStylesPayload(BytesOf("00 00"), used)); // no texts: the table stays
    EXPECT_EQ(used, 2u);
    EXPECT_EQ(other.prop->GetLineStyle(1), "ΔΕ, 1");

    // A text too long to count is found before anything is written.
    ASSERT_TRUE(p.SetLineStyles({"", "A, 1", "B," + std::string(32767, '1')}));
    payload = "kept";
    EXPECT_FALSE(p.CheckSaveLineStyles());
    EXPECT_FALSE(p.SaveLineStylesPayload(payload));
    EXPECT_EQ(payload, "kept");
}

// An item's line style is one byte of its record: a drawing's table keeps
// the 255 styles items can name, however many texts its section holds, so
// that a small section cannot make a table of millions of dash cells.
TEST(cKeloPropPayloads, LineStylesBeyondTheItemsReach)
{
    TestInstance k;
    std::string payload = StreamSupport::Int16Bytes(32767);
    for (int i = 1; i <= 32767; ++i) {
        std::string text = "S" + std::to_string(i) + ", 1";
        if (i == 32767)
            text = "LONG" + std::string(20000, ',');
        payload += StreamSupport::Int16Bytes(static_cast<int16_t>(text.size())) + text;
    }
    size_t used = 0;
    ASSERT_TRUE(k.prop->LoadLineStylesPayload(payload + "tail", used));
    EXPECT_EQ(used, payload.size());
    std::vector<std::string> styles;
    EXPECT_EQ(k.prop->GetLineStyles(styles), 255);
    EXPECT_EQ(k.prop->GetLineStyle(255), "S255, 1");
    EXPECT_EQ(k.prop->GetLineStyle(256), "");
    EXPECT_EQ(k.engine.lineStyles.n, 255);
    EXPECT_EQ(k.engine.lineStyles.columns, 1);

    // Up to 255 texts the table is the section's, as it was.
    payload = StreamSupport::Int16Bytes(255);
    for (int i = 1; i <= 255; ++i)
        payload += StreamSupport::Int16Bytes(5) + "T, -1";
    ASSERT_TRUE(k.prop->LoadLineStylesPayload(payload, used));
    EXPECT_EQ(k.prop->GetLineStyles(styles), 255);
    EXPECT_EQ(k.prop->GetLineStyle(1), "T, -1");
}

TEST(cKeloPropPayloads, PenRecord)
{
    TestInstance k;
    cKeloProp& p = *k.prop;
    const char* defaults = "00 00 00 00 01 00 00 00 00 00 00 00 00 00 66 66 46 40 01 00 00 00 80 3F 00 00 80 3F CD CC 4C 3E";
    EXPECT_EQ(HexOf(p.SavePropertiesPayload()), defaults);
    k.settings.mbfMode = true; // the pen record keeps IEEE reals
    EXPECT_EQ(HexOf(p.SavePropertiesPayload()), defaults);

    size_t used = 0;
    p.fStyleChanged = F;
    ASSERT_TRUE(p.LoadPropertiesPayload(BytesOf(std::string("2C 01") + (defaults + 5)), used));
    EXPECT_EQ(used, 32u);
    EXPECT_EQ(p.LayerPen(), 0); // 300 through the setter
    EXPECT_EQ(p.fStyleChanged, T);

    p.LayerPen(7);
    const std::string cut = BytesOf(defaults).substr(0, 31);
    EXPECT_FALSE(p.LoadPropertiesPayload(cut, used));
    EXPECT_EQ(p.LayerPen(), 7); // nothing set from a cut record
}

TEST(cKeloPropPayloads, ThroughANumberedFile)
{
    TestInstance k;
    const std::string path = k.programDir.path().toStdString() + "/sections.bin";
    int16_t fn = 0, err = 0;
    LibFileIO::OpenBinary(2, path, fn, err, 0);
    ASSERT_EQ(err, 0);
    k.prop->Height3D(7.5f);
    ASSERT_TRUE(k.prop->SaveLineStyles(fn));
    ASSERT_TRUE(k.prop->SaveProperties(fn));
    int64_t at = 0;
    LibFileIO::SeekFile(fn, 0, 0, err, at);

    TestInstance other;
    ASSERT_TRUE(other.prop->LoadLineStyles(fn));
    ASSERT_TRUE(other.prop->LoadProperties(fn));
    EXPECT_EQ(other.prop->Height3D(), 7.5f);
    EXPECT_EQ(other.engine.lineStyleCalls, 1);
    EXPECT_FALSE(other.prop->LoadProperties(fn)); // nothing left
    LibFileIO::CloseFile(fn);
}
