// The plot import into an instance: what every item carries, the label
// writer's scale, font and settings, the placement arguments, the ends, and
// the public class as a host creates it.
#include "PltInstance.h"

#include "control/common/LibGen.h"
#include "control/common/cPLT.h"
#include "control/exchange/Exchange.h"
#include "platform/com/Com.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The plot selects pen 2, draws two lines from one PD with two coordinate pairs, then writes a
// label. The pen number becomes the colour of all three items.
TEST(PltImport, EveryItemGoesOnTheLayerWithThePropertiesAndWidensTheExplodeRange)
{
    PltInstance t;
    t.layer = 3;
    t.z0 = 7;
    const int32_t before = t.LastHandle();
    // Taken before the import, to show below that the first item is written while the range is
    // still untouched.
    const std::string explode = t.Explode();
    ASSERT_TRUE(t.Import("SP2;PD40,0,40,40;LBAB\x03"));
    ASSERT_EQ(t.Items().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const PltItem& it = t.Items()[i];
        EXPECT_EQ(it.kind, i < 2 ? "line" : "text");
        EXPECT_EQ(it.layer, 3);
        EXPECT_EQ(it.width, 1);
        EXPECT_EQ(it.style, 0);
        EXPECT_EQ(it.colour, 2);
        EXPECT_EQ(it.props, (std::vector<std::string>{"", "k=v"}));
        EXPECT_FLOAT_EQ(it.z1, 7);
        // Handles run on without gaps in plot order: the lines get before + 1 and before + 2, the
        // label before + 3.
        EXPECT_EQ(it.handle, before + 1 + static_cast<int32_t>(i));
        // Each item widened the range to itself before the next came.
        if (i > 0) {
            EXPECT_NE(it.explodeBefore, t.Items()[i - 1].explodeBefore);
        }
    }
    EXPECT_FLOAT_EQ(t.Items()[1].z2, 7);
    EXPECT_EQ(t.LastHandle(), before + 3);
    // No item follows the label, so its own widening shows only in the range left after the
    // import.
    EXPECT_NE(t.Explode(), t.Items()[2].explodeBefore);
    EXPECT_EQ(t.Items()[0].explodeBefore, explode);
    EXPECT_EQ(t.Items()[2].text, "AB");
}

// With SI0.2,0.3 the scale depends on TextInitHeight: at 0.3 it is 2.76 / 0.2 = 13.8, and doubling
// the height to 0.6 halves it to 6.9. The flag is 1 only in the cases where DI turns the label.
TEST(PltImport, LabelScaleFontAndTurn)
{
    struct Case {
        std::string plot;
        float initHeight;
        int16_t fontNumber;
        float scale;
        int16_t font, flag;
        float angle;
    };
    const Case cases[] = {
        {"SI0.2,0.3;PU40,0;LBA\x03", 0.3f, 5, 2.76f / 0.2f, 5, 0, 0},
        {"SI0.2,0.3;PU40,0;LBA\x03", 0.6f, 5, 2.76f / 0.4f, 5, 0, 0},
        // Without a size the scale is 1; slot 0 writes slot 1.
        {"PU40,0;LBA\x03", 0.3f, 0, 1, 1, 0, 0},
        {"DI0,1;PU40,0;LBA\x03", 0.3f, 255, 1, 255, 1, 90},
        {"DI-1,0;PU40,0;LBA\x03", 0.3f, 1, 1, 1, 1, 180},
    };
    for (const Case& c : cases) {
        PltInstance t;
        t.in.Prop().TextInitHeight(c.initHeight);
        t.in.Prop().FontNumber(c.fontNumber);
        ASSERT_TRUE(t.Import(c.plot)) << c.plot;
        ASSERT_EQ(t.Items().size(), 1u) << c.plot;
        const PltItem& it = t.Items()[0];
        EXPECT_NEAR(it.sx, c.scale, 1e-4) << c.plot;
        EXPECT_NEAR(it.sy, c.scale, 1e-4) << c.plot;
        EXPECT_EQ(it.font, c.font) << c.plot;
        EXPECT_EQ(it.flag, c.flag) << c.plot;
        // PU40,0 at 0.025 per plotter unit puts the label at 40 * 0.025 = 1.
        EXPECT_FLOAT_EQ(it.x1, 1);
        EXPECT_FLOAT_EQ(it.y1, 0);
        // The turn about the label's own position.
        const double a = c.angle * M_PI / 180;
        // The matrix is indexed from 1, and its size must be confirmed before the elements up to
        // row 3 are read.
        ASSERT_EQ(it.m.RowsUpper(), 3);
        EXPECT_NEAR(it.m(1, 1), std::cos(a), 1e-6) << c.plot;
        EXPECT_NEAR(it.m(1, 2), std::sin(a), 1e-6) << c.plot;
        EXPECT_NEAR(it.m(2, 1), -std::sin(a), 1e-6) << c.plot;
        // Row 3 is the shift that keeps the label's point (1, 0) in place during the turn. At 90
        // degrees it is (1, -1), at 180 degrees (2, 0); without it the label would swing around
        // the drawing's origin.
        EXPECT_NEAR(it.m(3, 1), 1 - std::cos(a), 1e-6) << c.plot;
        EXPECT_NEAR(it.m(3, 2), -std::sin(a), 1e-6) << c.plot;
        EXPECT_GT(it.handle, 0) << c.plot;
    }
}

// A label's bytes are in the plot's code page, the instance's (1253 for
// Greek, else 1252); the drawing keeps texts as UTF-8.
TEST(PltImport, LabelBytesAreReadInTheInstancesCodePage)
{
    // Byte E9 is é in 1252 but a Greek iota in 1253, so the locale decides the text; plain ASCII
    // reads the same in both. When adding cases, note that a hex escape swallows every hex digit
    // after it: \xE9t ends before the t, but a letter from a to f would be taken into the escape.
    const struct {
        int32_t lcid;
        const char* plot;
        const char* text;
    } cases[] = {
        {1032, "LB\xD0\xDF\xED\xE1\xEA\xE1\xF2 \xC1\xC2\xC3\x03", "\u03A0\u03AF\u03BD\u03B1\u03BA\u03B1\u03C2 \u0391\u0392\u0393"},
        {1033, "LB\xE9t\xE9\x03", "\u00E9t\u00E9"},
        {1032, "LBAB 12\x03", "AB 12"},
    };
    for (const auto& c : cases) {
        PltInstance t;
        // The locale has to be in place before the import, which converts the label bytes while
        // reading the plot.
        t.in.Parts().Settings->currentLcid = c.lcid;
        ASSERT_TRUE(t.Import(c.plot)) << c.text;
        ASSERT_EQ(t.Items().size(), 1u) << c.text;
        EXPECT_EQ(t.Items()[0].text, c.text);
    }
}

// All settings are switched on beforehand, so a label that took one over would show it. The second
// label matters as well: restoring the settings after the first must not let them leak into the
// next.
TEST(PltImport, LabelsTakeNoneOfTheTextSettingsAndPutThemBack)
{
    PltInstance t;
    cKeloProp& p = t.in.Prop();
    p.FontBold(-1);
    p.FontItalic(-1);
    p.FontUnderline(-1);
    p.FontStrikethrough(-1);
    p.FontCharset(161);
    ASSERT_TRUE(t.Import("LBA\x03LBB\x03"));
    ASSERT_EQ(t.Items().size(), 2u);
    for (const PltItem& it : t.Items()) {
        EXPECT_EQ(it.bold, 0);
        EXPECT_EQ(it.italic, 0);
        EXPECT_EQ(it.underline, 0);
        EXPECT_EQ(it.strike, 0);
        // The charset is neutralised with -1 rather than 0, unlike the four style settings.
        EXPECT_EQ(it.charset, -1);
    }
    EXPECT_EQ(p.FontBold(), -1);
    EXPECT_EQ(p.FontItalic(), -1);
    EXPECT_EQ(p.FontUnderline(), -1);
    EXPECT_EQ(p.FontStrikethrough(), -1);
    EXPECT_EQ(p.FontCharset(), 161);
}

// A scale of 0 acts as 1 and a unit of 0 as 0.025, so PD40,0 still ends at 40 * 0.025 = 1. The
// last case fixes the order of placement: 1 is scaled to 2, turned by 90 degrees to (0, 2), then
// shifted by x0 to (10, 2).
TEST(PltImport, ScaleZeroAndPlotterUnitZeroTakeTheirDefaults)
{
    struct Case {
        float scale, unit, angle, x0;
        float x, y;
    };
    const Case cases[] = {
        {0, 0.025f, 0, 0, 1, 0},
        {1, 0, 0, 0, 1, 0},
        {1, 0.05f, 0, 0, 2, 0},
        {2, 0.025f, 90, 10, 10, 2},
    };
    for (const Case& c : cases) {
        PltInstance t;
        t.in.Prop().PltUnit(c.unit);
        t.scale = c.scale;
        t.angle = c.angle;
        t.x0 = c.x0;
        ASSERT_TRUE(t.Import("PD40,0;"));
        ASSERT_EQ(t.Items().size(), 1u);
        EXPECT_NEAR(t.Items()[0].x2, c.x, 1e-5) << c.scale << " " << c.unit;
        EXPECT_NEAR(t.Items()[0].y2, c.y, 1e-5) << c.scale << " " << c.unit;
        // The first move starts at the drawing's origin, not placed.
        EXPECT_FLOAT_EQ(t.Items()[0].x1, 0);
        EXPECT_FLOAT_EQ(t.Items()[0].y1, 0);
    }
}

// The minima passed in are dropped and start at 0, while the maxima passed in count as a lower
// bound. PD40,80 reaches (1, 2), so bigx keeps its 10 and bigy rises from 0.5 to 2.
TEST(PltImport, ExtentsStartAtZeroAndTheCallersMaxima)
{
    PltInstance t;
    t.smallx = -5;
    t.smally = -5;
    t.bigx = 10;
    t.bigy = 0.5f;
    // With the pen switch at 0 nothing is drawn, yet the extents are still measured.
    t.penonoff = 0;
    ASSERT_TRUE(t.Import("PD40,80;"));
    EXPECT_FLOAT_EQ(t.smallx, 0);
    EXPECT_FLOAT_EQ(t.smally, 0);
    EXPECT_FLOAT_EQ(t.bigx, 10);
    EXPECT_FLOAT_EQ(t.bigy, 2);
    EXPECT_TRUE(t.Items().empty());
}

TEST(PltImport, EndsKeepWhatWasWritten)
{
    struct Case {
        std::string plot;
        bool whole;
        size_t items;
    };
    // Pen-up moves write no item. The last two plots break off inside a command: the import
    // returns false, but the line finished before that point stays in the drawing.
    const Case cases[] = {{"PU100,100;PD200,100;PU;", true, 1}, {"PD40,0;SP0;", true, 1}, {"PD40,0,80,4", false, 1},
                          {"PD40,0;IP0,0", false, 1}};
    for (const Case& c : cases) {
        PltInstance t;
        const int32_t before = t.LastHandle();
        EXPECT_EQ(t.Import(c.plot), c.whole) << c.plot;
        EXPECT_EQ(t.Items().size(), c.items) << c.plot;
        // The handle counter advances by the items really written, also when the import fails part
        // way.
        EXPECT_EQ(t.LastHandle(), before + static_cast<int32_t>(c.items)) << c.plot;
    }
    PltInstance t;
    const int32_t before = t.LastHandle();
    float a = 0, b = 0, c = 0, d = 0;
    EXPECT_FALSE(t.reader.ImportPLTFile(QDir(t.dir.path()).filePath("none.plt").toStdString(), t.k, 0, t.props, 0, 0,
                                        0, 1, 0, 1, a, b, c, d));
    // A file that can't be opened uses up no handle.
    EXPECT_EQ(t.LastHandle(), before);
}

TEST(PltImport, TheFileEndingAfterThePenCommandBeepsOnce)
{
    PltInstance t;
    int beeps = 0;
    // The handler is global and holds a reference to the local counter, so it must be removed
    // before this test returns. That is why the checks in between are EXPECT: a failing ASSERT
    // would leave early and keep the handler installed.
    LibGen::SetBeepHandler([&beeps] { ++beeps; });
    PltImport plain;
    const std::string file = t.Write("PD40,0;SP");
    // Only the four required arguments are passed. A file ending right after SP still counts as a
    // whole import, unlike one that ends inside coordinates.
    EXPECT_TRUE(plain.ImportPLTFile(file, t.k, 0, t.props));
    LibGen::SetBeepHandler(nullptr);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(t.LastHandle(), 1);
}

TEST(PltImport, PublicClassImportsAndHandsTheExtentsBack)
{
    // Clearing the shared factory first proves that InstallFactories sets it, and not an earlier
    // test.
    cPLT::Make() = nullptr;
    exchange::InstallFactories();
    EXPECT_NE(dynamic_cast<PltImport*>(cPLT::New().get()), nullptr);

    PltInstance t;
    const std::string file = t.Write("PD40,80;");
    // The class must be registered before Create can find it by its name.
    ASSERT_TRUE(com::Register(exchange::kPLTProgId, exchange::kPLTClsid, &exchange::MakePLT).Ok());
    std::unique_ptr<com::Object> object;
    ASSERT_TRUE(com::Create("Kelo.cPLT", object).Ok());
    // Arguments go by position. The last four are the extents in the order lowest x, highest x,
    // lowest y, highest y; the minima enter as 3 to show that they are overwritten.
    std::vector<rt::Variant> args{rt::Variant(QString::fromStdString(file)),
                                  rt::Variant(t.k),
                                  rt::Variant(int16_t{2}),
                                  rt::Variant::Array(8, {rt::Variant("a")}),
                                  rt::Variant(0.0f),
                                  rt::Variant(0.0f),
                                  rt::Variant(0.0f),
                                  rt::Variant(1.0f),
                                  rt::Variant(0.0f),
                                  rt::Variant(int16_t{1}),
                                  rt::Variant(3.0f),
                                  rt::Variant(0.0f),
                                  rt::Variant(3.0f),
                                  rt::Variant(0.0f)};
    rt::Variant result;
    const int32_t before = t.LastHandle();
    // Ok() only says that the call went through; whether the plot was imported is in result.
    ASSERT_TRUE(object->Invoke(exchange::kImportPLTFileId, args, result).Ok());
    EXPECT_TRUE(result.toBool());
    EXPECT_EQ(t.LastHandle(), before + 1);
    // The extents come back through the same argument list: PD40,80 spans 0 to 1 in x and 0 to 2
    // in y.
    EXPECT_FLOAT_EQ(args[10].toSingle(), 0);
    EXPECT_FLOAT_EQ(args[11].toSingle(), 1);
    EXPECT_FLOAT_EQ(args[12].toSingle(), 0);
    EXPECT_FLOAT_EQ(args[13].toSingle(), 2);
    // The optional arguments left out.
    std::vector<rt::Variant> four(args.begin(), args.begin() + 4);
    ASSERT_TRUE(object->Invoke(exchange::kImportPLTFileId, four, result).Ok());
    EXPECT_TRUE(result.toBool());
    EXPECT_EQ(t.LastHandle(), before + 2);
    args[0] = rt::Variant("missing.plt");
    // A missing file is an ordinary False result, not a failed call.
    ASSERT_TRUE(object->Invoke(exchange::kImportPLTFileId, args, result).Ok());
    EXPECT_FALSE(result.toBool());
}

} // namespace
