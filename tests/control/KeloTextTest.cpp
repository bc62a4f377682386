// The text and dimension members on a control with the real store: the
// text written and moved within the alignment width, a text file read into
// one text, the chain dimensions of the drawing (the dimensions asked for
// recorded by the test's engine links).
#include "NullLinks.h"
#include "PublicQueries.h"

#include "control/common/LibMath.h"
#include "control/common/cGeomLib.h"
#include "control/construct/PrgRest_options.h"
#include "control/construct/StrokeFontFile.h"

#include <QFile>

#include <sys/stat.h>

namespace {

// The engine links of a dimension: each one asked for recorded, with one
// new handle for it.
struct TextDimLinks : NullLinks {
    KeloInstance& in;
    explicit TextDimLinks(KeloInstance& instance) : in(instance) {}
    struct Dim {
        float offset, textX, textY;
    };
    std::vector<Dim> dims;
    bool PutOneDim(const std::string&, float offset, float textX, float textY) override
    {
        dims.push_back({offset, textX, textY});
        in.Handles().NewHandle();
        return true;
    }
};

struct TextControl : QueryControl {
    int32_t Add(std::string& text, float scale = 1, int16_t style = -1, float angle = 0)
    {
        float x = 10, y = 20, z = 0;
        int16_t font = 1;
        cKelo::Pen pen{-1, -1, style, -1};
        return k.Add_Text(text, x, y, z, rt::Variant(), scale, font, angle, false, false, false, false, -1, pen);
    }
    // Add_AllDimensions with the test's links in place of the view's once
    // the nodes have been read (the walk that reads them needs the view's).
    bool Dimensions(TextDimLinks& links, float& offset, float smallest, rt::Variant& handles)
    {
        struct Swap : QueryInterpreter {
            TextDimLinks& links;
            Swap(cKelo& k, TextDimLinks& l) : QueryInterpreter(k), links(l) {}
            bool GetSxdProperties(const Handles& h, rt::OneBased<int32_t>& t, PropertyLists& p, DataLists& d) override
            {
                const bool ok = QueryInterpreter::GetSxdProperties(h, t, p, d);
                k.Instance()->Links(&links);
                return ok;
            }
        } swap(k, links);
        SxdLinks* view = &In().Store().Links();
        k.Nav()->Interpreter(&swap);
        cKelo::Pen pen;
        const bool ok = k.Add_AllDimensions(offset, smallest, handles, rt::Variant(), pen);
        In().Links(view);
        k.Nav()->Interpreter(&q);
        return ok;
    }
    std::string StoredText(int32_t h)
    {
        std::string font;
        bool b = false, i = false, u = false, s = false;
        int32_t set = 0;
        return k.GetTextAttributes(h, font, b, i, u, s, set);
    }
};

} // namespace

TEST(KeloText, AddTextJoinsCrLfAndWritesTheValuesBack)
{
    TextControl t;
    std::string text = "A\r\nB";
    const int32_t h = t.Add(text);
    ASSERT_NE(h, 0);
    EXPECT_EQ(text, "A\rB");
    float x = 0, y = 0, w = 0, ht = 0, a = 0;
    int32_t lines = 0;
    ASSERT_TRUE(t.k.GetTextGeometry(h, x, y, w, ht, a, lines));
    EXPECT_EQ(lines, 2);

    // A scale of 0 reads back 1, a font number out of range 1.
    std::string one = "X";
    float px = 0, py = 0, pz = 0, scale = 0, angle = 0;
    int16_t font = 300;
    cKelo::Pen pen;
    EXPECT_NE(t.k.Add_Text(one, px, py, pz, rt::Variant(), scale, font, angle, false, false, false, false, -1, pen), 0);
    EXPECT_EQ(scale, 1.0f);
    EXPECT_EQ(font, 1);
    EXPECT_EQ(pen.iStyle, -1); // the alignment is not written back
}

// The geometry of a text reports the angle it was written at, and a height
// that follows its scale.
TEST(KeloText, GeometryReportsTheTextsAngleAndScaledHeight)
{
    TextControl t;
    std::string one = "AB";
    const int32_t plain = t.Add(one);
    float x0 = 0, y0 = 0, w0 = 0, h0 = 0, a0 = 0;
    int32_t lines = 0;
    ASSERT_TRUE(t.k.GetTextGeometry(plain, x0, y0, w0, h0, a0, lines));
    ASSERT_GT(h0, 0);
    struct Case {
        float scale, angle;
    };
    for (const Case& c : {Case{1, 30}, Case{2, 0}, Case{2, 90}}) {
        SCOPED_TRACE(c.scale * 1000 + c.angle);
        std::string text = "AB";
        const int32_t h = t.Add(text, c.scale, -1, c.angle);
        ASSERT_NE(h, 0);
        float x = 0, y = 0, w = 0, ht = 0, a = 0;
        ASSERT_TRUE(t.k.GetTextGeometry(h, x, y, w, ht, a, lines));
        EXPECT_NEAR(a, c.angle, 1e-3);
        EXPECT_NEAR(ht, h0 * c.scale, 1e-3 * h0 * c.scale);
        EXPECT_NEAR(x, 10, 1e-4);
        EXPECT_NEAR(y, 20, 1e-4);
    }
}

TEST(KeloText, AlignedTextsMoveWithinTheAlignmentWidth)
{
    struct Case {
        int16_t style;
        int16_t quality;
        float share; // of (width - w)
    };
    for (const Case& c : {Case{16, 0, 0.5f}, Case{8, 0, 1.0f}, Case{0, 0, 0.0f}, Case{16, -1, 0.0f}}) {
        SCOPED_TRACE(c.style * 10 + c.quality);
        TextControl t;
        t.In().Prop().TextAlignWidth(100);
        t.In().Prop().PltTextQuality(c.quality);
        t.In().Prop().FontBold(-1);
        t.In().Prop().FontCharset(161);
        std::string text = "AB";
        const int32_t h = t.Add(text, 1, c.style);
        ASSERT_NE(h, 0);
        float x = 0, y = 0, w = 0, ht = 0, a = 0;
        int32_t lines = 0;
        ASSERT_TRUE(t.k.GetTextGeometry(h, x, y, w, ht, a, lines));
        ASSERT_LT(w, 100.0f);
        if (c.share == 0) {
            EXPECT_TRUE(t.q.moves.empty());
        } else {
            ASSERT_EQ(t.q.moves.size(), 1u);
            EXPECT_EQ(t.q.moves[0], rt::SingleText(c.share * (100 - w)).toStdString() + " 0");
        }
        // The store's font settings as they were.
        EXPECT_EQ(t.In().Prop().FontBold(), -1);
        EXPECT_EQ(t.In().Prop().FontItalic(), 0);
        EXPECT_EQ(t.In().Prop().FontCharset(), 161);
    }
}

TEST(KeloText, TextFileStopsPastThirtyThousandCharacters)
{
    TextControl t;
    const QString big = t.c.data.filePath("big.txt"), blank = t.c.data.filePath("blank.txt");
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < 500; ++i)
            f.write(QByteArray(100, 'a') + "\r\n");
        QFile g(blank);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write("A\n   \nB\n");
    }
    float x = 0, y = 0, z = 0, scale = 1, angle = 0;
    int16_t style = 1;
    cKelo::Pen pen;
    std::string file = big.toStdString();
    const int32_t h = t.k.Add_TextFile(file, x, y, z, rt::Variant(), scale, style, angle, pen);
    ASSERT_NE(h, 0);
    // The text as stored, its closing CR not read back.
    EXPECT_EQ(t.StoredText(h).size(), 30097u);
    file = blank.toStdString();
    const int32_t h2 = t.k.Add_TextFile(file, x, y, z, rt::Variant(), scale, style, angle, pen);
    ASSERT_NE(h2, 0);
    EXPECT_EQ(t.StoredText(h2), "A\r \rB");
    file = t.c.data.filePath("none.txt").toStdString();
    EXPECT_EQ(t.k.Add_TextFile(file, x, y, z, rt::Variant(), scale, style, angle, pen), 0);
}

// A named pipe at the file's name is no text file: nothing is made and the
// member does not wait for a writer.
TEST(KeloText, TextFileOfAPipeMakesNothing)
{
    TextControl t;
    const std::string fifo = t.c.data.filePath("pipe.txt").toStdString();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    float x = 0, y = 0, z = 0, scale = 1, angle = 0;
    int16_t style = 1;
    cKelo::Pen pen;
    std::string file = fifo;
    EXPECT_EQ(t.k.Add_TextFile(file, x, y, z, rt::Variant(), scale, style, angle, pen), 0);
}

// A plain text file is in the locale's code page: its lines become the
// program's own text.
TEST(KeloText, TextFileLinesAreReadInTheLocalesCodePage)
{
    TextControl t;
    const rt::CodePage& page = rt::CodePage::Get(LibMath::CodePageOf(t.In().Settings()));
    const QString small = t.c.data.filePath("greek.txt"), big = t.c.data.filePath("greekbig.txt");
    {
        QFile f(small);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xC1\xE2\r\n\xE3\n");
        QFile g(big);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        for (int i = 0; i < 500; ++i)
            g.write(QByteArray(100, '\xE1') + "\r\n");
    }
    float x = 0, y = 0, z = 0, scale = 1, angle = 0;
    int16_t style = 1;
    cKelo::Pen pen;
    std::string file = small.toStdString();
    const int32_t h = t.k.Add_TextFile(file, x, y, z, rt::Variant(), scale, style, angle, pen);
    ASSERT_NE(h, 0);
    EXPECT_EQ(t.StoredText(h), page.BytesToUtf8("\xC1\xE2") + "\r" + page.BytesToUtf8("\xE3"));
    file = big.toStdString();
    const int32_t h2 = t.k.Add_TextFile(file, x, y, z, rt::Variant(), scale, style, angle, pen);
    ASSERT_NE(h2, 0);
    // Each line is 201 bytes of the program's text: 150 lines pass 30,000,
    // and the text is still one record (its closing CR not read back).
    EXPECT_EQ(t.StoredText(h2).size(), 30149u);
}

TEST(KeloText, AllDimensionsChainTheBottomAndTheRightSide)
{
    struct Case {
        std::vector<float> xs; // a point at each, and a line from (0, 0) to (10, 4)
        size_t bottom;         // dimensions along the bottom, the overall one included
    };
    for (const Case& c : {Case{{0.00005f}, 1}, Case{{5}, 3}}) {
        TextControl t;
        t.Line(0, 0, 10, 4);
        for (float x : c.xs)
            t.Nav().Add_Point(x, 0, 0, 1, 1, 0, 0, t.none);
        TextDimLinks links(t.In());
        float offset = 0;
        rt::Variant handles;
        const int32_t h0 = t.LastHandle();
        ASSERT_TRUE(t.Dimensions(links, offset, 1, handles)) << links.dims.size();
        EXPECT_EQ(offset, 1.0f);
        // Placed after the drawing's extents as the member read them.
        float xMin = 0, yMin = 0, zMin = 0, xMax = 0, yMax = 0, zMax = 0;
        t.k.Shell().GetBoundsDrawing(xMin, yMin, zMin, xMax, yMax, zMax);
        ASSERT_EQ(links.dims.size(), c.bottom + 1);
        for (size_t i = 0; i < c.bottom; ++i) {
            const bool overall = c.bottom > 1 && i + 1 == c.bottom;
            EXPECT_EQ(links.dims[i].offset, overall ? 2.0f : 1.0f);
            EXPECT_EQ(links.dims[i].textX, (xMax - xMin) / 2);
            EXPECT_EQ(links.dims[i].textY, yMin - (overall ? 4.0f : 2.0f));
        }
        // The right side: one dimension, beyond the drawing.
        EXPECT_EQ(links.dims.back().offset, 1.0f);
        EXPECT_EQ(links.dims.back().textX, xMax + 2);
        EXPECT_EQ(links.dims.back().textY, (yMax - yMin) / 2);
        const std::vector<rt::Variant> items = handles.arrayItems();
        ASSERT_EQ(items.size(), links.dims.size() + 1);
        for (size_t i = 1; i < items.size(); ++i)
            EXPECT_EQ(items[i].toLong(), h0 + static_cast<int32_t>(i));
    }
}

TEST(KeloText, AllDimensionsOfAnEmptyDrawingLeaveTheHandles)
{
    TextControl t;
    TextDimLinks links(t.In());
    float offset = 2;
    rt::Variant handles("kept");
    EXPECT_FALSE(t.Dimensions(links, offset, 0, handles));
    EXPECT_EQ(handles, rt::Variant("kept"));
    EXPECT_TRUE(links.dims.empty());
    EXPECT_FALSE(t.k.Shell().HoldNewUserItemsOn);
}

TEST(KeloText, TextMembersAnswerThroughTheDispatchTable)
{
    TextControl t;
    std::vector<rt::Variant> args{rt::Variant("A\r\nB"), rt::Variant(1.0f), rt::Variant(2.0f), rt::Variant(0.0f),
                                  rt::Variant(), rt::Variant(0.0f)};
    rt::Variant r;
    ASSERT_TRUE(t.k.Invoke(0x600302e6, args, r).Ok());
    EXPECT_NE(r.toLong(), 0);
    EXPECT_EQ(args[0].toString(), QString("A\rB"));
    EXPECT_EQ(args[5].toSingle(), 1.0f);
    int32_t id = 0;
    for (const char* name : {"Add_Text", "Add_TextFile", "Add_AllDimensions"})
        EXPECT_TRUE(t.k.Dispatch().GetIDOfName(name, id).Ok()) << name;
}

// A Greek text added on a Greek control without Windows fonts is kept in
// the stroke fonts' DOS page and drawn with each letter's own glyph. The
// test's font tells the glyphs apart: the one of code c is a single stroke
// c / 1000 wide, so the measured box of a one-letter text gives its code.
TEST(KeloText, AGreekStrokeTextDrawsEachLetterInItsDosGlyph)
{
    TextControl t;
    QTemporaryDir options;
    t.In().Dim().sDirOpt(options.path().toStdString());
    t.In().Settings().currentLcid = 1032;
    t.In().Prop().PltTextQuality(-1);
    t.In().Prop().WinFontsEnabled(0);
    t.In().Prop().Language(30);
    StrokeFont::Glyphs glyphs;
    for (int c = 33; c < 256; ++c)
        glyphs[c] = {{0, 0, static_cast<float>(c) / 1000, 0.1f}};
    QFile font(QString::fromStdString(StrokeFont::FileName(options.path().toStdString(), 1)));
    ASSERT_TRUE(font.open(QIODevice::WriteOnly));
    const std::string bytes = StrokeFont::Write(glyphs);
    font.write(bytes.data(), static_cast<qint64>(bytes.size()));
    font.close();
    const struct {
        const char* letter;
        int code;
    } cases[] = {{"Α", 128}, {"Ω", 151}, {"λ", 162}, {"ς", 170}, {"ω", 224}, {"ά", 225}, {"ό", 230}, {"A", 65}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letter);
        std::string text = c.letter;
        const int32_t h = t.Add(text);
        ASSERT_NE(h, 0);
        const std::vector<float> g = t.Geometry(h);
        ASSERT_GE(g.size(), 5u);
        EXPECT_NEAR((g[3] - 10) * 1000, c.code, 1e-2);
        EXPECT_NEAR(g[4], 20.1f, 1e-5);
    }
}

// The host reads back the text it added, whatever page the record keeps it
// in: a Greek control without Windows fonts keeps it in the stroke fonts'
// DOS page, and GetText and GetTextAttributes hand it back as given.
TEST(KeloText, AGreekTextReadsBackAsTheHostGaveIt)
{
    const struct {
        int32_t language;
        KeloBool winFonts;
    } cases[] = {{30, 0}, {30, -1}, {1, 0}, {1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + " " + std::to_string(c.winFonts));
        TextControl t;
        t.In().Settings().currentLcid = 1032;
        t.In().Prop().Language(c.language);
        t.In().Prop().WinFontsEnabled(c.winFonts);
        std::string text = "Καλή μέρα\rΩ ok";
        const int32_t h = t.Add(text);
        ASSERT_NE(h, 0);
        EXPECT_EQ(t.k.GetText(h), "Καλή μέρα\rΩ ok");
        EXPECT_EQ(t.StoredText(h), "Καλή μέρα\rΩ ok");
    }
}

// A text added at scale 2 on a Greek control that draws its Windows-font
// texts as device texts (quality -1).
int32_t AddDeviceText(TextControl& t, int16_t winFonts, std::string text)
{
    t.In().Settings().currentLcid = 1032;
    t.In().Prop().PltTextQuality(-1);
    t.In().Prop().WinFontsEnabled(winFonts);
    return t.Add(text, 2);
}

// A Greek text the host hands over (UTF-8) is measured by its characters in
// the instance's code page (1253): in the stroke fonts, laid out in the DOS
// page, without the Greek language "ΑΒ" are the box characters 193 and 194
// of the cell; in a Windows font with quality -1 each character is one
// advance wide. At scale 2 the advance is 0.4 and the line step 0.6.
TEST(KeloText, AGreekTextIsMeasuredByItsCharactersInTheCodePage)
{
    struct Case {
        const char* text;
        int16_t winFonts;
        float box[4]; // the text's stored extents
        float width;  // as the geometry reports it
    };
    // Stroke: 193 is (0.1, 0.3)-(0.1, 0.15) and (0, 0.15)-(0.2, 0.15), 194
    // (0.1, 0)-(0.1, 0.15) and (0, 0.15)-(0.2, 0.15), both times 2. Windows
    // font: the cell top 0.82 x 0.6 above the baseline, the box 0.6 high.
    const Case cases[] = {
        {"ΑΒ", 0, {10, 20, 10.8f, 20.6f}, 1.2f},
        {"Άλφα ς", -1, {10, 19.892f, 12.4f, 20.492f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextControl t;
        QTemporaryDir options;
        ASSERT_TRUE(PrgRest::ExtractOptionFiles(options.path().toStdString()));
        t.In().Dim().sDirOpt(options.path().toStdString());
        const int32_t h = AddDeviceText(t, c.winFonts, c.text);
        ASSERT_NE(h, 0);
        const std::vector<float> g = t.Geometry(h);
        ASSERT_GE(g.size(), 5u);
        EXPECT_NEAR(g[0], c.box[0], 1e-4);
        EXPECT_NEAR(g[1], c.box[1], 1e-4);
        EXPECT_NEAR(g[3], c.box[2], 1e-4);
        EXPECT_NEAR(g[4], c.box[3], 1e-4);
        if (c.width != 0) {
            float x = 0, y = 0, w = 0, ht = 0, a = 0;
            int32_t lines = 0;
            ASSERT_TRUE(t.k.GetTextGeometry(h, x, y, w, ht, a, lines));
            EXPECT_NEAR(w, c.width, 1e-4); // two letters and the closing CR
        }
    }
}

// With the device texts (quality -1) a text's width is one advance a
// character of its text, the closing carriage return included; the font
// string a Windows-font text keeps in front of its letters is no part of
// it. At scale 2 the advance is 0.4.
TEST(KeloText, TheWidthOfADeviceTextCountsItsLettersNotItsFontString)
{
    const struct {
        int16_t winFonts;
        const char* text;
        float width;
    } cases[] = {{0, "AB", 1.2f}, {-1, "AB", 1.2f}, {-1, "ABCDEFGH abcdefgh", 7.2f}, {-1, "Άλφα ς", 2.8f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.winFonts));
        TextControl t;
        const int32_t h = AddDeviceText(t, c.winFonts, c.text);
        ASSERT_NE(h, 0);
        float x = 0, y = 0, w = 0, ht = 0, a = 0;
        int32_t lines = 0;
        ASSERT_TRUE(t.k.GetTextGeometry(h, x, y, w, ht, a, lines));
        EXPECT_NEAR(w, c.width, 1e-4);
    }
}
