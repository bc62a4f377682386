// The palette, line-style and font-table members: the tables through the
// dispatch table, their files, the AutoCAD line types and the SVG palette.
#include "PublicControl.h"

#include "control/common/cSVG.h"
#include "platform/com/Dispatch.h"

#include <QFile>

namespace {

// Arguments travel in the vector by reference, so values a member writes back are read from args
// afterwards. A call that fails is reported under the member's name, and the empty Variant is
// returned, so the test goes on.
rt::Variant TablesCall(cKelo& k, const char* name, std::vector<rt::Variant>& args)
{
    rt::Variant r;
    EXPECT_TRUE(k.Dispatch().InvokeByName(name, com::MemberKind::Method, args, r).Ok()) << name;
    return r;
}

// The argument is copied into a local vector, so whatever the member writes back to it is lost; a
// test that needs an out value calls TablesCall with its own vector.
rt::Variant TablesCall1(cKelo& k, const char* name, const rt::Variant& arg)
{
    std::vector<rt::Variant> args{arg};
    return TablesCall(k, name, args);
}

rt::Variant TablesPath(const QString& path) { return rt::Variant(path); }

// WriteOnly empties a file that is already there. The QFile closes when the helper returns, so the
// bytes are on file before a member reads them. A failed ASSERT leaves this helper, not the
// calling test.
void TablesWrite(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

std::vector<int32_t> TablesPalette(cKelo& k)
{
    std::vector<int32_t> p;
    k.GetPalette(p);
    return p;
}

// Two simple types among the cases a reader must pass over: two patterns with a bracketed text or
// shape, and a last header with no pattern line. DOT2 has a blank before its comma, which stays
// part of the name.
const char kTablesLin[] = "; line types\r\n"
                          "*DASHED,Dashed __ __ __\r\n"
                          "A,.5,-.25\r\n"
                          "*GAS_LINE,Gas line ----GAS----\r\n"
                          "A,.5,-.2,[\"GAS\",STANDARD,S=.1,R=0.0,X=-0.1,Y=-.05],-.25\r\n"
                          "*BATTING,Batting SSSS\r\n"
                          "A,.0001,-.1,[BAT,ltypeshp.shx,x=-.1,s=.1],-.2\r\n"
                          "*DOT2 , Dot (.5x) .....\r\n"
                          "A, 0,-.125\r\n"
                          "*NOPATTERN,a name without its pattern line\r\n";

} // namespace

TEST(KeloTables, ThePaletteMembersKeepTheirBoundsAndTheSetterAlwaysEndsInTheEpilogue)
{
    PublicControl c;
    // One empty Variant stands for the out parameter; GetPalette puts the array in it and returns
    // the number of entries.
    std::vector<rt::Variant> args{rt::Variant()};
    EXPECT_EQ(TablesCall(c.k, "GetPalette", args).toInt(), 16);
    ASSERT_EQ(args[0].arrayItems().size(), 16u);
    // The low byte holds red, so pure red is 0x0000FF and blue would be 0xFF0000.
    EXPECT_EQ(args[0].arrayItems()[1].toLong(), 0x0000FF); // red
    const std::vector<int32_t> defaults = TablesPalette(c.k);

    // With 16 entries the valid indexes are 0 to 15; -1 and 16 lie just outside on either side.
    struct {
        int index;
        bool ok;
    } colours[] = {{-1, false}, {16, false}, {0, true}, {15, true}};
    for (const auto& e : colours) {
        std::vector<rt::Variant> a{rt::Variant(int16_t(e.index)), rt::Variant(int32_t(0x123456))};
        EXPECT_EQ(TablesCall(c.k, "SetPalColor", a).toBool(), e.ok) << e.index;
    }
    EXPECT_EQ(c.k.GetPalColor(15), 0x123456);
    // A colour of -1 gives entry 0 instead of a nearest match.
    int32_t none = -1;
    EXPECT_EQ(c.k.NearestPaletteIndexColor(none), 0);
    int32_t near = 0x0000FE; // nearest to red
    EXPECT_EQ(c.k.NearestPaletteIndexColor(near), 1);

    PublicControl open;
    open.Open();
    // The flag is cleared here so that finding it set further down proves the setter did it.
    open.k.Shell().IsChanged(false);
    // Fifteen entries are one short of the minimum: the palette stays as it was and the answer is
    // False, yet the redraw and the changed flag still follow.
    std::vector<int32_t> short15(15, 0x00FF00);
    EXPECT_FALSE(open.k.SetPalette(short15));
    EXPECT_EQ(TablesPalette(open.k), defaults);
    EXPECT_EQ(open.rec.Redraws(), 1);
    EXPECT_TRUE(open.k.Shell().IsChanged());
    // Sixteen is a lower bound, not a fixed size: 20 entries are taken and 20 are read back.
    std::vector<int32_t> grey(20, 0x808080);
    EXPECT_TRUE(open.k.SetPalette(grey));
    EXPECT_EQ(TablesPalette(open.k), grey);
}

TEST(KeloTables, TheSvgPaletteIsBlackThenTheKeywordsInOrder)
{
    std::vector<int32_t> colours;
    ASSERT_TRUE(cSVG::KeywordPalette(colours));
    // Entry 0 is the nameless black, followed by the 147 keywords at 1 to 147.
    ASSERT_EQ(colours.size(), 148u);
    // The values are blue, green, red from the high byte down: aliceblue is F0F8FF in SVG notation
    // and 0xFFF8F0 here.
    const struct {
        int index;
        const char* name;
        int32_t bgr;
    } keywords[] = {{0, "", 0},
                    {1, "aliceblue", 0xFFF8F0},
                    {8, "black", 0},
                    {55, "green", 0x008000},
                    {57, "grey", 0x808080},
                    {147, "yellowgreen", 0x32CD9A}};
    for (const auto& e : keywords) {
        EXPECT_STREQ(cSVG::KeywordName(e.index), e.name);
        EXPECT_EQ(colours[static_cast<size_t>(e.index)], e.bgr) << e.name;
    }
    // Starting at 2 keeps the empty name of entry 0 out of the comparison. Strictly less also
    // rules out a keyword listed twice.
    for (int i = 2; i <= 147; ++i)
        EXPECT_LT(std::string(cSVG::KeywordName(i - 1)), std::string(cSVG::KeywordName(i)));

    PublicControl c;
    std::vector<rt::Variant> none;
    EXPECT_TRUE(TablesCall(c.k, "SetSVGPalette", none).toBool());
    EXPECT_EQ(TablesPalette(c.k), colours);
}

TEST(KeloTables, ThePaletteFileLoadsJascAndSavesWithoutASession)
{
    PublicControl c;
    c.Open();
    const QString dir = c.work.path();
    QByteArray jasc = "JASC-PAL\r\n0100\r\n16\r\n";
    for (int i = 0; i < 16; ++i)
        jasc += QByteArray::number(i) + " " + QByteArray::number(i * 2) + " " + QByteArray::number(i * 3) + "\r\n";
    TablesWrite(dir + "/a.pal", jasc);
    EXPECT_TRUE(TablesCall1(c.k, "LoadPalette", TablesPath(dir + "/a.pal")).toBool());
    EXPECT_EQ(TablesPalette(c.k)[5], 5 | 10 << 8 | 15 << 16);
    EXPECT_EQ(c.rec.Redraws(), 1);

    // The recorder starts from zero again, so a redraw counted below can come only from the failed
    // load.
    c.rec.Clear();
    const std::vector<int32_t> before = TablesPalette(c.k);
    EXPECT_FALSE(TablesCall1(c.k, "LoadPalette", TablesPath(dir + "/missing.pal")).toBool());
    EXPECT_EQ(TablesPalette(c.k), before);
    EXPECT_EQ(c.rec.Redraws(), 0); // no epilogue

    PublicControl closed;
    // One changed entry sets this palette apart from the defaults, so the comparison at the end
    // shows that the file carried it over.
    closed.k.SetPalColor(3, 0x010203);
    std::string path = (dir + "/b.pal").toStdString();
    EXPECT_TRUE(closed.k.SavePalette(path));
    std::string bad = dir.toStdString() + "/no/such/folder/b.pal";
    EXPECT_FALSE(closed.k.SavePalette(bad));
    EXPECT_TRUE(c.k.LoadPalette(path));
    EXPECT_EQ(TablesPalette(c.k), TablesPalette(closed.k));
}

// A folder at the file's name takes no table: the saver answers False,
// not True for a name that is there.
TEST(KeloTables, SavingToAFolderAnswersFalse)
{
    PublicControl c;
    for (const char* member : {"SavePalette", "SaveLineStyles", "SaveFonts"}) {
        SCOPED_TRACE(member);
        // The folder is named with and without its closing slash, since both spellings must be
        // refused.
        for (const QString& folder : {c.data.path(), c.data.path() + "/"})
            EXPECT_FALSE(TablesCall1(c.k, member, rt::Variant(folder)).toBool());
    }
}

// A table file the user may not write keeps what it held, and the saver
// answers False instead of True for the file that is still there.
TEST(KeloTables, ASaveThatCannotWriteAnswersFalseAndKeepsTheOldFile)
{
    PublicControl c;
    const QString dir = c.data.path();
    const QByteArray old = "KELO-OLD\r\nkept\r\n";
    for (const char* member : {"SavePalette", "SaveLineStyles", "SaveFonts"}) {
        SCOPED_TRACE(member);
        const QString path = dir + "/" + member + ".tab";
        TablesWrite(path, old);
        // Without write permission the saver must fail and leave the bytes alone. The case needs
        // an ordinary user: on Unix the mode bits do not stop root from writing.
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        EXPECT_FALSE(TablesCall1(c.k, member, rt::Variant(path)).toBool());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), old);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        // Writable again, the same save goes through.
        EXPECT_TRUE(TablesCall1(c.k, member, rt::Variant(path)).toBool());
    }
}

TEST(KeloTables, LineStylesByNameAndIndex)
{
    PublicControl c;
    std::vector<std::string> names;
    // The answer is the highest style number. Slot 0 comes on top of it, so the vector's positions
    // are the style numbers and m + 1 is the first number past the end.
    const int16_t m = c.k.GetLineStyleNames(names);
    ASSERT_GT(m, 1);
    const auto dashed = std::find(names.begin(), names.end(), "DASHED") - names.begin();
    // The lookup ignores case and the blanks around the name. An unknown name gives 0, the number
    // of the empty slot.
    EXPECT_EQ(TablesCall1(c.k, "LineStyleIndexByName", rt::Variant(QString(" dashed "))).toInt(), dashed);
    EXPECT_EQ(TablesCall1(c.k, "LineStyleIndexByName", rt::Variant(QString("NONE"))).toInt(), 0);
    EXPECT_EQ(TablesCall1(c.k, "GetLineStyle", rt::Variant(int16_t(0))).toString(), QString());
    EXPECT_EQ(c.k.GetLineStyle(static_cast<int16_t>(m + 1)), "");
    // Slot 0 cannot be set, and a definition without a comma is refused for the other slots.
    EXPECT_FALSE(c.k.SetLineStyle(0, "X, 1, -1"));
    EXPECT_FALSE(c.k.SetLineStyle(1, "no comma"));
    EXPECT_TRUE(c.k.SetLineStyle(1, "MINE, 1, -1"));
    EXPECT_EQ(c.k.GetLineStyle(1), "MINE, 1, -1");

    // An empty table restores the defaults and answers False.
    PublicControl fresh;
    std::vector<std::string> defaults;
    fresh.k.GetLineStyles(defaults);
    // A single entry is just slot 0, so the table holds no style. Style 1 was changed to MINE
    // above, which makes the return to the defaults visible.
    std::vector<std::string> empty(1);
    EXPECT_FALSE(c.k.SetLineStyles(empty));
    std::vector<std::string> styles;
    EXPECT_EQ(c.k.GetLineStyles(styles), m);
    EXPECT_EQ(styles, defaults);

    // Saved without a session, read back.
    std::string path = c.work.path().toStdString() + "/a.lin";
    c.k.SetLineStyle(2, "OTHER, 2, -0.5");
    EXPECT_TRUE(c.k.SaveLineStyles(path));
    std::vector<std::string> saved;
    c.k.GetLineStyles(saved);
    EXPECT_TRUE(fresh.k.LoadLineStyles(path));
    fresh.k.GetLineStyles(styles);
    EXPECT_EQ(styles, saved);
}

TEST(KeloTables, AutoCadLineTypesGiveTheSimpleOnes)
{
    PublicControl c;
    const QString dir = c.work.path();
    TablesWrite(dir + "/a.lin", kTablesLin);
    // The file's one type has a bracketed text, so no simple type is left: the load answers False
    // and the old table stays, as with a missing file.
    TablesWrite(dir + "/complex.lin", "*GAS_LINE,Gas\r\nA,.5,[\"GAS\",STANDARD],-.25\r\n");
    QByteArray many;
    // 300 types go past the table's limit of 255. The first 255 in file order are kept, so the
    // last slot holds T255.
    for (int i = 1; i <= 300; ++i)
        many += "*T" + QByteArray::number(i) + ",t\r\nA,1,-1\r\n";
    TablesWrite(dir + "/many.lin", many);

    std::vector<std::string> before;
    c.k.GetLineStyles(before);
    for (const char* file : {"/missing.lin", "/complex.lin"}) {
        EXPECT_FALSE(TablesCall1(c.k, "LoadACADLineStyles", TablesPath(dir + file)).toBool()) << file;
        std::vector<std::string> styles;
        c.k.GetLineStyles(styles);
        EXPECT_EQ(styles, before) << file;
    }
    EXPECT_TRUE(TablesCall1(c.k, "LoadACADLineStyles", TablesPath(dir + "/a.lin")).toBool());
    std::vector<std::string> styles;
    // The load replaces the table instead of adding to it: two styles are counted, and the vector
    // has three entries because of slot 0. A definition is the name joined to the pattern without
    // its leading A.
    EXPECT_EQ(c.k.GetLineStyles(styles), 2);
    // The name is the header up to its comma, a blank before it included.
    EXPECT_EQ(styles, (std::vector<std::string>{"", "DASHED,.5,-.25", "DOT2 , 0,-.125"}));
    std::string manyPath = (dir + "/many.lin").toStdString();
    EXPECT_TRUE(c.k.LoadACADLineStyles(manyPath));
    EXPECT_EQ(c.k.GetLineStyles(styles), 255);
    EXPECT_EQ(styles[255], "T255,1,-1");

    // By now the control holds T1 to T255, so a definition found here comes from the named file.
    // Case is ignored, and a name without a pattern, an unknown name and a missing file all give
    // an empty string.
    const struct {
        const char* file;
        const char* name;
        const char* definition;
    } lookups[] = {{"/a.lin", "dashed", "DASHED,.5,-.25"},
                   {"/a.lin", "Dot2 ", "DOT2 , 0,-.125"},
                   {"/a.lin", "NOPATTERN", ""},
                   {"/a.lin", "HIDDEN", ""},
                   {"/missing.lin", "DASHED", ""}};
    for (const auto& e : lookups) {
        std::vector<rt::Variant> a{TablesPath(dir + e.file), rt::Variant(QString(e.name))};
        EXPECT_EQ(TablesCall(c.k, "CreateACADLineStyleString", a).toString().toStdString(), e.definition) << e.name;
    }
}

TEST(KeloTables, TheFontTableFileRoundTripsAndASevenFontFileIsRefused)
{
    PublicControl c;
    std::vector<std::string> names;
    std::vector<int32_t> sets;
    // Ten entries are slot 0 and nine fonts; the character sets other than 0 sit in the first and
    // last font slots, where a shifted read would show.
    ASSERT_TRUE(c.k.SetFonts({"", "Arial", "B", "C", "D", "E", "F", "G", "H", "Verdana"},
                             {0, 161, 0, 0, 0, 0, 0, 0, 0, 1}));
    const std::string path = c.work.path().toStdString() + "/a.fnt";
    std::string arg = path;
    EXPECT_TRUE(TablesCall1(c.k, "SaveFonts", rt::Variant(QString::fromStdString(path))).toBool());
    c.k.GetFonts(names, sets);

    PublicControl other;
    EXPECT_TRUE(other.k.LoadFonts(arg));
    std::vector<std::string> names2;
    std::vector<int32_t> sets2;
    other.k.GetFonts(names2, sets2);
    // Slot 0 is unused.
    EXPECT_EQ(std::vector<std::string>(names2.begin() + 1, names2.end()),
              std::vector<std::string>(names.begin() + 1, names.end()));
    EXPECT_EQ(std::vector<int32_t>(sets2.begin() + 1, sets2.end()), std::vector<int32_t>(sets.begin() + 1, sets.end()));

    // After the count, a font takes two lines, its name and its character set. The file is
    // complete for its count of 7, so the refusal is due to the count, and the fonts loaded before
    // stay.
    QByteArray seven = "KELO-FONTS\r\n0100\r\n 7 \r\n";
    for (int i = 1; i <= 7; ++i)
        seven += "X" + QByteArray::number(i) + "\r\n 0 \r\n";
    TablesWrite(c.work.path() + "/seven.fnt", seven);
    EXPECT_FALSE(TablesCall1(other.k, "LoadFonts", TablesPath(c.work.path() + "/seven.fnt")).toBool());
    other.k.GetFonts(names2, sets2);
    EXPECT_EQ(names2, names);
}

TEST(KeloTables, HatchPatternsFromTheirFilesThroughTheMembers)
{
    PublicControl c;
    const QString dir = c.work.path();
    TablesWrite(dir + "/acad.pat", "*ANSI31,ANSI Iron\r\n45,0,0,0,.125\r\n");
    TablesWrite(dir + "/own.klp", "*CELL,cell\r\nL,0,0,10,0,5,-5\r\n");
    std::vector<rt::Variant> acad{TablesPath(dir + "/acad.pat"), rt::Variant(QString("ansi31")), rt::Variant(0.0),
                                  rt::Variant(-1.0)};
    // The pattern comes back as a string with one character per byte, so toLatin1 restores the
    // bytes that the offsets below refer to. The name was asked for in lower case and is stored as
    // the file spells it.
    const QByteArray hatch = TablesCall(c.k, "CreateACADHatchPattern", acad).toString().toLatin1();
    ASSERT_EQ(hatch.size(), 59);
    EXPECT_EQ(hatch.mid(4, 6), "ANSI31");
    EXPECT_EQ(hatch.mid(27, 4), QByteArray("\x00\x00\x80\x3F", 4)); // the scale -1 stored as 1
    std::vector<rt::Variant> own{TablesPath(dir + "/own.klp"), rt::Variant(QString("CELL")), rt::Variant(3.0),
                                 rt::Variant(4.0)};
    // The terms add up to 84 characters.
    EXPECT_EQ(TablesCall(c.k, "CreateExVectorHatchPattern", own).toString().size(), 8 + 2 * (4 + 4) + 2 + 8 + 16 + 4 + 30);
    // The last two arguments may be left out. A missing file is not a dispatch error: the call
    // succeeds and the pattern is empty.
    std::vector<rt::Variant> missing{TablesPath(dir + "/none.pat"), rt::Variant(QString("ANSI31"))};
    EXPECT_EQ(TablesCall(c.k, "CreateACADHatchPattern", missing).toString(), "");
}
