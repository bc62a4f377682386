// The outside pattern files: line types installed as line styles, hatch
// and vector patterns turned into the exact pattern strings a shape's fill
// keeps, and the fill painter drawing what it decodes from them.
#include "FillInstance.h"
#include "TestUtil.h"

#include "control/common/LibMath.h"
#include "control/render/cGraphics.h"
#include "control/render/prgSxd4_fill.h"
#include "control/store/prgSxd4_patternfiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// The directory and what it holds are removed when this object goes out of scope, so a path from
// Write is good for as long as the PatternFiles lives. Two tests declare one of their own and
// share no files.
struct PatternFiles {
    QTemporaryDir dir;
    // Writes the bytes as given: the file is opened without text mode, so the CR LF pairs reach
    // the reader unchanged. Opening for writing empties an existing file, which lets a test use
    // one name again and again. The QFile is closed by its destructor on return, so the contents
    // are on disk before a reader opens the path.
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir.path().toStdString() + "/" + name;
        QFile f(QString::fromStdString(path));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }
};

// Ends the last line with CR LF as well, so a file built here has no unterminated line. The
// line-end test joins its lines itself to cover that case.
std::string PatternText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    return text;
}

// Packs the reals one after another, four bytes apiece, in the format the settings choose.
// Expected strings have to be built with the same settings as the call under test, or the bytes
// differ.
std::string PatternReals(const LibMath::Settings& s, std::initializer_list<float> values)
{
    std::string out;
    for (float v : values)
        out += LibMath::SingleToBin4(s, v);
    return out;
}

// Two simple types followed by a complex one, whose bracketed part holds a text. The readers are
// expected to keep the first two and drop GAS_LINE.
const std::string LinFile = PatternText({";; line types", "*DASHED,Dashed __ __ __", "A,.5,-.25",
                                         "*CENTER,Center ____ _ ____", "A,1.25,-.25,.25,-.25",
                                         "*GAS_LINE,Gas line ----GAS----",
                                         "A,.5,-.2,[\"GAS\",STANDARD,S=.1,R=0.0,X=-0.1,Y=-.05],-.25"});

} // namespace

// Covers both ways in: ReadAcadLinFile, which replaces the instance's whole style list, and
// GetAcadLineTypeString, which looks up one type by name and answers an empty string when there is
// nothing to give.
TEST(PatternFiles, LineTypesInstallTheSimpleOnesOnly)
{
    FillInstance in;
    PatternFiles files;
    std::vector<std::string> before;
    // The styles at the start serve twice: they are put back before a case runs, and they are what
    // a file without a usable type must leave in place.
    in.prop->GetLineStyles(before);

    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> installed; // empty: False, styles unchanged
    };
    // 300 valid types, more than the 255 that the list is expected to take.
    std::string many;
    for (int i = 1; i <= 300; ++i)
        many += "*T" + std::to_string(i) + ",x\r\nA,1,-1\r\n";
    // The cases fix what counts as a simple pattern line: it opens with a capital A, and holds
    // neither a bracket part nor the letters shx in whatever case, even outside brackets as in S2.
    // A type with two pattern lines gives two styles under one name.
    const std::vector<Case> cases = {
        {"simple and complex", LinFile, {"DASHED,.5,-.25", "CENTER,1.25,-.25,.25,-.25"}},
        {"lower-case a", PatternText({"*A1,x", "a,1,-1", "*A2,y", "A,2,-2"}), {"A2,2,-2"}},
        {"shx in any case", PatternText({"*S1,x", "A,1,[BAT,ltypeshp.ShX],-1", "*S2", "A,1,-1,Shx"}), {}},
        {"two pattern lines", PatternText({"*TWO,x", "A,1,-1", "A,2,-2"}), {"TWO,1,-1", "TWO,2,-2"}},
        {"only complex", PatternText({"*GAS,x", "A,.5,[\"GAS\",STANDARD],-.25"}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this reset a case would start from the styles the case before it installed, and
        // the unchanged check would compare against the wrong list.
        ASSERT_TRUE(in.prop->SetLineStyles(before));
        const std::string path = files.Write("t.lin", c.file);
        // The answer tells whether at least one style was installed, not whether the file could be
        // read: the file with nothing but a complex type exists and still gives False.
        EXPECT_EQ(prgSxd4::ReadAcadLinFile(path, in.index), !c.installed.empty());
        std::vector<std::string> now;
        const int16_t n = in.prop->GetLineStyles(now);
        if (c.installed.empty()) {
            EXPECT_EQ(now, before);
            continue;
        }
        // The exact count shows that the file's types replace the old styles instead of joining
        // them. It is an ASSERT because the loop below indexes the list by it.
        ASSERT_EQ(n, static_cast<int16_t>(c.installed.size()));
        // The style list counts from 1, so the first type installed is at now[1].
        for (size_t i = 0; i < c.installed.size(); ++i)
            EXPECT_EQ(now[i + 1], c.installed[i]);
    }
    EXPECT_FALSE(prgSxd4::ReadAcadLinFile(files.dir.path().toStdString() + "/none.lin", in.index));

    ASSERT_TRUE(prgSxd4::ReadAcadLinFile(files.Write("many.lin", many), in.index));
    std::vector<std::string> now;
    // The list stops at 255 and keeps the types that come first in the file: the last one is T255,
    // and T256 to T300 are dropped without turning the answer to False.
    EXPECT_EQ(in.prop->GetLineStyles(now), 255);
    EXPECT_EQ(now[255], "T255,1,-1");

    const std::string lin = files.Write("std.lin", LinFile);
    // The name is matched without regard to case, but the string returned carries the name as the
    // file spells it.
    EXPECT_EQ(prgSxd4::GetAcadLineTypeString(lin, "dashed", in.index), "DASHED,.5,-.25");
    EXPECT_EQ(prgSxd4::GetAcadLineTypeString(lin, "center", in.index), "CENTER,1.25,-.25,.25,-.25");
    EXPECT_EQ(prgSxd4::GetAcadLineTypeString(lin, "HIDDEN", in.index), "");
    EXPECT_EQ(prgSxd4::GetAcadLineTypeString(lin + "x", "DASHED", in.index), "");
    // A complex type followed by a simple one answers none, not the later
    // type's pattern under its name.
    const std::string gas = files.Write("gas.lin", PatternText({"*GAS,x", "A,.5,[\"GAS\",STANDARD],-.25", "*NEXT,y",
                                                                "A,1,-1"}));
    EXPECT_EQ(prgSxd4::GetAcadLineTypeString(gas, "GAS", in.index), "");
    EXPECT_EQ(prgSxd4::GetAcadLineTypeString(gas, "next", in.index), "NEXT,1,-1");
}

// The expected layout is name length, name, description length, description, rotation, scale and
// line count, then for the pattern line its five numbers, a dash count and the dashes. For ANSI31
// that is 4 + 6 + 4 + 9 + 8 + 4 + 20 + 4 = 59 bytes.
TEST(PatternFiles, HatchPatternStringsByteForByte)
{
    LibMath::Settings ieee, mbf;
    mbf.mbfMode = true;
    // The odd entries are deliberate: DASHES has blanks among its numbers and a comma closing its
    // description, NODESC has no comma at all, TRAIL ends its numbers with a comma that must not
    // count as a dash, and FOUR is one number short. The second ANSI31 shows that the first of two
    // equal names is used.
    const std::string file = PatternText({"; hatch patterns", "*ANSI31,ANSI Iron", "45,0,0,0,.125",
                                          "*DASHES, two dashes ,", "0, 0,0, 0,.5, .25,-.125", "*NODESC",
                                          "90,0,0,0,1", "*TRAIL,", "0,0,0,0,2,", "*FOUR,x", "45,0,0,0",
                                          "*ANSI31,second", "0,0,0,0,9"});
    // The format changes the bytes of the reals but not their width, so the size is 59 in both.
    // The lengths and counts are packed without the settings.
    for (const LibMath::Settings* s : {&ieee, &mbf}) {
        SCOPED_TRACE(s->mbfMode ? "MBF" : "IEEE");
        float scale = 2;
        const std::string ansi = prgSxd4::AcadHatchPatternFromBytes(*s, file, "ANSI31", 0, scale);
        const std::string expected = LibMath::LongToBin4HiFirst(6) + "ANSI31" + LibMath::LongToBin4HiFirst(9) +
                                     "ANSI Iron" + PatternReals(*s, {0, 2}) + LibMath::LongToBin4HiFirst(1) +
                                     PatternReals(*s, {45, 0, 0, 0, 0.125f}) + LibMath::LongToBin4HiFirst(0);
        EXPECT_EQ(ansi.size(), 59u);
        EXPECT_EQ(HexOf(ansi), HexOf(expected));
    }
    // Pins the byte order the expected strings rely on: the high word comes first, with the low
    // byte first inside each word. So 1 is 00 00 01 00 and not 00 00 00 01.
    EXPECT_EQ(HexOf(LibMath::LongToBin4HiFirst(1)), "00 00 01 00");

    struct Case {
        const char* name;
        float scaleIn, scaleOut;
        std::string expected; // the part after the scale; empty: no pattern
        std::string head;     // name and description part
    };
    // A leading * in the name asked for is ignored, and case does not matter. A scale of 0 or -1
    // becomes 1, while 2 stays. An empty name, a bare *, an unknown name and a line with too few
    // numbers give an empty string.
    const std::vector<Case> cases = {
        {"ansi31", 2, 2, LibMath::LongToBin4HiFirst(1) + PatternReals(ieee, {45, 0, 0, 0, 0.125f}) +
                             LibMath::LongToBin4HiFirst(0),
         LibMath::LongToBin4HiFirst(6) + "ANSI31" + LibMath::LongToBin4HiFirst(9) + "ANSI Iron"},
        {"*Dashes", -1, 1, LibMath::LongToBin4HiFirst(1) + PatternReals(ieee, {0, 0, 0, 0, 0.5f}) +
                               LibMath::LongToBin4HiFirst(2) + PatternReals(ieee, {0.25f, -0.125f}),
         LibMath::LongToBin4HiFirst(6) + "DASHES" + LibMath::LongToBin4HiFirst(10) + "two dashes"},
        {"NODESC", 0, 1, LibMath::LongToBin4HiFirst(1) + PatternReals(ieee, {90, 0, 0, 0, 1}) +
                             LibMath::LongToBin4HiFirst(0),
         LibMath::LongToBin4HiFirst(6) + "NODESC" + LibMath::LongToBin4HiFirst(0)},
        {"trail", 1, 1, LibMath::LongToBin4HiFirst(1) + PatternReals(ieee, {0, 0, 0, 0, 2}) +
                            LibMath::LongToBin4HiFirst(0),
         LibMath::LongToBin4HiFirst(5) + "TRAIL" + LibMath::LongToBin4HiFirst(0)},
        {"FOUR", 1, 1, "", ""},
        {"", 1, 1, "", ""},
        {"*", 1, 1, "", ""},
        {"MISSING", 1, 1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The call writes the mended scale back through its reference, so it needs a variable of
        // its own and not the const case.
        float scale = c.scaleIn;
        const std::string got = prgSxd4::AcadHatchPatternFromBytes(ieee, file, c.name, 0, scale);
        EXPECT_EQ(scale, c.scaleOut);
        if (c.expected.empty()) {
            EXPECT_EQ(got, "");
            continue;
        }
        // The string must hold the scale after mending: for *Dashes the caller passes -1 and both
        // the variable and the packed real are 1.
        EXPECT_EQ(HexOf(got), HexOf(c.head + PatternReals(ieee, {0, c.scaleOut}) + c.expected));
    }

    // The file readers: a missing file gives none; the scale is mended in
    // the caller's variable all the same.
    PatternFiles files;
    const std::string path = files.Write("acad.pat", file);
    float rotation = 30, scale = -5;
    EXPECT_EQ(prgSxd4::ReadAcadHatchPattern(ieee, path + "x", "ANSI31", rotation, scale), "");
    EXPECT_EQ(scale, 1);
    // The rotation of 30 alters bytes but not the length, and scale is already 1 from the call
    // above.
    EXPECT_EQ(prgSxd4::ReadAcadHatchPattern(ieee, path, "ANSI31", rotation, scale).size(), 59u);

    // SOLID read from a file decodes under its name again.
    const std::string solidFile = PatternText({"*SOLID, Solid fill", "45, 0,0, 0,.125"});
    float one = 1;
    prgSxd4::HatchPattern decoded;
    // The decoder answers -1 for a string it accepts. The ASSERT stops here otherwise, since the
    // checks below read the decoded fields.
    ASSERT_EQ(prgSxd4::DecodeVectorHatchPattern(ieee, prgSxd4::AcadHatchPatternFromBytes(ieee, solidFile, "solid", 15, one),
                                                decoded),
              -1);
    EXPECT_EQ(decoded.name, "SOLID");
    EXPECT_EQ(decoded.description, "Solid fill");
    EXPECT_EQ(decoded.rotation, 15);
    EXPECT_EQ(decoded.lineCount, 1);
    // The decoded line arrays count from 1, and this is the fifth number of the pattern line. The
    // blanks after the commas in the file do no harm.
    EXPECT_FLOAT_EQ(decoded.offsetY[1], 0.125f);
}

// Here the string opens with the start point, and two zero bytes follow the description. Then come
// rotation, scale, the O pair, the D pair and the element count. An element is a two-byte kind,
// four longs, a count and that many reals.
TEST(PatternFiles, VectorPatternStringsByteForByte)
{
    LibMath::Settings s;
    const std::string file = PatternText({"; vector patterns", "*ONE,One line", "L,0,0,10,0,5,-5", "*ROUND", "o,1,2",
                                          "O,7,8,9", "D,3,4,", "P,2.5,3.5,-1.5,0,1,2", "C,0,0,0,0,1,2,3",
                                          "L,0,0,0,0,1", "*NEXT", "L,1,1,1,1,1,1", "*SIX", "L,0,0,10,0,5"});
    float scale = 1;
    const std::string one = prgSxd4::VectorHatchPatternFromBytes(s, file, "one", 3, 4, 0, scale);
    const std::string expected = PatternReals(s, {3, 4}) + LibMath::LongToBin4HiFirst(3) + "ONE" +
                                 LibMath::LongToBin4HiFirst(8) + "One line" + std::string(2, '\0') +
                                 PatternReals(s, {0, 1, 0, 0, 0, 0}) + LibMath::LongToBin4HiFirst(1) +
                                 LibMath::IntToBin2(1) + LibMath::LongToBin4HiFirst(0) + LibMath::LongToBin4HiFirst(0) +
                                 LibMath::LongToBin4HiFirst(10) + LibMath::LongToBin4HiFirst(0) +
                                 LibMath::LongToBin4HiFirst(2) + PatternReals(s, {5, -5});
    EXPECT_EQ(HexOf(one), HexOf(expected));
    // The last 34 bytes are the element count (4) and the one element (2 + 16 + 4 + 8). Taking 26
    // of them leaves out the two reals at the end, so these bytes can be written out by hand
    // without depending on the real format.
    EXPECT_EQ(HexOf(one.substr(one.size() - 34, 26)),
              "00 00 01 00 01 00 00 00 00 00 00 00 00 00 00 00 0A 00 00 00 00 00 00 00 02 00");
    EXPECT_EQ(one.size(), 8 + 4 + 3 + 4 + 8 + 2 + 8 + 16 + 4 + 2 + 16 + 4 + 8u);

    // O from the lower-case line, the four-part O ignored, D with its
    // trailing comma, elements rounded half to even, kinds 2 and 3, a
    // six-part element ignored.
    scale = -2;
    // The file's P line shows the rounding: 2.5, 3.5, -1.5 and 0 become 2, 4, -2 and 0. Its
    // remaining 1 and 2 stay reals.
    const std::string round = prgSxd4::VectorHatchPatternFromBytes(s, file, "ROUND", 0, 0, 90, scale);
    EXPECT_EQ(scale, 1);
    const std::string roundExpected =
        PatternReals(s, {0, 0}) + LibMath::LongToBin4HiFirst(5) + "ROUND" + LibMath::LongToBin4HiFirst(0) +
        std::string(2, '\0') + PatternReals(s, {90, 1, 1, 2, 3, 4}) + LibMath::LongToBin4HiFirst(2) +
        LibMath::IntToBin2(2) + LibMath::LongToBin4HiFirst(2) + LibMath::LongToBin4HiFirst(4) +
        LibMath::LongToBin4HiFirst(-2) + LibMath::LongToBin4HiFirst(0) + LibMath::LongToBin4HiFirst(2) +
        PatternReals(s, {1, 2}) + LibMath::IntToBin2(3) + LibMath::LongToBin4HiFirst(0) +
        LibMath::LongToBin4HiFirst(0) + LibMath::LongToBin4HiFirst(0) + LibMath::LongToBin4HiFirst(0) +
        LibMath::LongToBin4HiFirst(3) + PatternReals(s, {1, 2, 3});
    EXPECT_EQ(HexOf(round), HexOf(roundExpected));

    // The O and D values of one pattern do not carry into the next.
    const std::string next = prgSxd4::VectorHatchPatternFromBytes(s, file, "NEXT", 0, 0, 0, scale);
    // The offset skips start point (8), name length and NEXT (4 + 4), empty description's length
    // (4), the zero bytes (2), and rotation with scale (8). The 16 bytes there are the O and D
    // pairs.
    EXPECT_EQ(HexOf(next.substr(8 + 4 + 4 + 4 + 2 + 8, 16)), HexOf(PatternReals(s, {0, 0, 0, 0})));

    // SIX is a known name, but its one element has a single number after the first four where at
    // least two are needed, so the pattern is left without elements and gives none.
    for (const char* none : {"SIX", "", "*", "MISSING"})
        EXPECT_EQ(prgSxd4::VectorHatchPatternFromBytes(s, file, none, 0, 0, 0, scale), "") << none;
    // An element line ahead of the first header makes the call give none, although *ONE after it
    // holds a good element.
    const std::string early = PatternText({"L,0,0,10,0,5,-5", "*ONE", "L,0,0,10,0,5,-5"});
    EXPECT_EQ(prgSxd4::VectorHatchPatternFromBytes(s, early, "ONE", 0, 0, 0, scale), "");

    // In the Greek code page the capital Omicron opens an O line too.
    LibMath::Settings greek;
    // 1032 is the Greek locale, whose Windows code page 1253 has capital Omicron at byte CF. The
    // letter looks like a Latin O but is a different byte.
    greek.currentLcid = 1032;
    const std::string omicron = PatternText({"*G", "\xCF,5,6", "L,0,0,1,0,1,1"});
    const std::string g = prgSxd4::VectorHatchPatternFromBytes(greek, omicron, "g", 0, 0, 0, scale);
    EXPECT_EQ(HexOf(g.substr(8 + 4 + 1 + 4 + 2 + 8, 8)), HexOf(PatternReals(greek, {5, 6})));

    // A pattern that would pass 31,999 characters gives none rather than a
    // string cut inside its elements.
    std::vector<std::string> big{"*BIG"};
    // An element with two reals takes 30 bytes, so 1200 of them make 36,000 and pass the limit
    // before the head is counted.
    for (int i = 0; i < 1200; ++i)
        big.push_back("L,0,0,0,0,1,2");
    const std::string bigFile = PatternText(big);
    EXPECT_EQ(prgSxd4::VectorHatchPatternFromBytes(s, bigFile, "BIG", 0, 0, 0, scale), "");
    // Keeps the header line and 1000 elements: 49 bytes of head and 30,000 of elements make
    // 30,049, which fits.
    big.resize(1001);
    EXPECT_EQ(prgSxd4::VectorHatchPatternFromBytes(s, PatternText(big), "BIG", 0, 0, 0, scale).size(),
              8 + 4 + 3 + 4 + 2 + 8 + 16 + 4 + 1000 * 30u);
}

// The files are read as the runtime reads text: a line ends at CR LF, at
// CR alone or at LF alone, and the end-of-file byte ends the file.
TEST(PatternFiles, LinesEndAtCarriageReturnOrLineFeedAndTheFileAtItsEndByte)
{
    LibMath::Settings s;
    const std::vector<std::string> lin{"*DASHED,Dashed", "A,.5,-.25", "*CENTER,Center", "A,1.25,-.25"};
    const std::vector<std::string> pat{"*ANSI31,ANSI Iron", "45,0,0,0,.125", "*NEXT", "0,0,0,0,1"};
    const std::vector<std::string> klp{"*ONE,One line", "L,0,0,10,0,5,-5", "*NEXT", "L,1,1,1,1,1,1"};
    float one = 1;
    const std::string ansi = prgSxd4::AcadHatchPatternFromBytes(s, PatternText(pat), "ANSI31", 0, one);
    const std::string vector = prgSxd4::VectorHatchPatternFromBytes(s, PatternText(klp), "ONE", 0, 0, 0, one);
    // The two strings are the yardstick for the cases below. Were they empty, a reader that found
    // nothing in any of the files would pass.
    ASSERT_FALSE(ansi.empty());
    ASSERT_FALSE(vector.empty());
    struct Case {
        const char* what;
        std::string end, tail; // line end; what follows the last line
    };
    // The last case goes on with a complete type after the end byte. The exact list from
    // AcadLineDefinitions is what would show EXTRA if reading went on, as the lookups by name
    // would not notice it.
    const std::vector<Case> cases = {
        {"CR alone", "\r", ""},
        {"LF alone", "\n", ""},
        {"end byte after the last line", "\r\n", "\x1a"},
        {"end byte before more lines", "\r\n", "\x1a\r\n*EXTRA,x\r\nA,9,-9\r\n"},
    };
    // Puts the line end between lines only, so with an empty tail the last line ends with the text
    // itself and must still be read.
    const auto joined = [](const std::vector<std::string>& lines, const Case& c) {
        std::string text;
        for (size_t i = 0; i < lines.size(); ++i)
            text += (i > 0 ? c.end : std::string()) + lines[i];
        return text + c.tail;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(prgSxd4::AcadLineDefinitions(joined(lin, c)),
                  (std::vector<std::string>{"DASHED,.5,-.25", "CENTER,1.25,-.25"}));
        EXPECT_EQ(prgSxd4::AcadLineTypeStringFromBytes(s, joined(lin, c), "center"), "CENTER,1.25,-.25");
        EXPECT_EQ(HexOf(prgSxd4::AcadHatchPatternFromBytes(s, joined(pat, c), "ANSI31", 0, one)), HexOf(ansi));
        EXPECT_EQ(HexOf(prgSxd4::VectorHatchPatternFromBytes(s, joined(klp, c), "ONE", 0, 0, 0, one)), HexOf(vector));
    }
}

TEST(PatternFiles, ShapesFilledFromTheFilesPaintTheirLines)
{
    // A horizontal hatch every 10 units from the file, on a 100 x 100 DC:
    // the lines fall on rows 10, 20, ... and nothing lies between.
    PatternFiles files;
    const std::string pat = files.Write("h.pat", PatternText({"*ROWS,rows", "0,0,0,0,10"}));
    FillInstance in;
    gdi::HDC dc = gdi::CreateImageDC(100, 100);
    cGraphics g{in.parts};
    g.hDC(dc);
    g.BackColor(static_cast<int32_t>(gdi::RGB(255, 255, 255)));
    float rotation = 0, scale = 1;
    KeloFill_t fill;
    fill.iType = PatACAD_f;
    fill.iInForeColor = 1;
    fill.sPattern = prgSxd4::ReadAcadHatchPattern(in.settings, pat, "rows", rotation, scale);
    ASSERT_FALSE(fill.sPattern.empty());
    // Vertices count from 1, so element 0 is a filler, and the 4 passed below is the number of
    // real corners: a rectangle from (10, 5) to (90, 95).
    std::vector<float> x{0, 10, 90, 90, 10}, y{0, 5, 5, 95, 95};
    ASSERT_NE(g.mFillPolygon(x, y, 4, fill, 0, 1, 1, 0, 0, 0), 0);
    int onRows = 0, between = 0;
    // Columns 20 to 79 keep clear of the rectangle's sides at 10 and 90, and the rows sampled keep
    // clear of its top and bottom, so an edge cannot be counted as a hatch line.
    for (int px = 20; px < 80; ++px) {
        for (int row : {20, 30, 40, 50, 60, 70, 80})
            onRows += gdi::GetPixel(dc, px, row) != gdi::RGB(255, 255, 255);
        for (int row : {25, 35, 45, 55, 65, 75})
            between += gdi::GetPixel(dc, px, row) != gdi::RGB(255, 255, 255);
    }
    // 60 columns by 7 rows: all 420 pixels must differ from the white background, so a broken or
    // missing line fails the test.
    EXPECT_EQ(onRows, 60 * 7);
    EXPECT_EQ(between, 0);
    // The graphics object lets go of the DC before it is deleted, so it is not left holding a dead
    // handle.
    g.hDC(0);
    gdi::DeleteDC(dc);

    // The vector pattern string reads back through the painter's decoder.
    const std::string klp = files.Write("p.klp", PatternText({"*CELL,cell", "O,1,2", "D,10,10", "L,0,0,10,0,5,-5"}));
    const std::string vec = prgSxd4::ReadVectorHatchPattern(in.settings, klp, "CELL", 3, 4, 45, scale);
    prgSxd4::ExVectorPattern v;
    // As with the hatch decoder, -1 means the string was accepted.
    ASSERT_EQ(prgSxd4::DecodeExVectorPattern(in.settings, vec, v), -1);
    EXPECT_EQ(v.name, "CELL");
    EXPECT_EQ(v.startX, 3);
    EXPECT_EQ(v.rotation, 45);
    EXPECT_EQ(v.originY, 2);
    EXPECT_EQ(v.cellWidth, 10);
    ASSERT_EQ(v.elementCount, 1);
    EXPECT_EQ(v.kind[1], 1);
    // The third number of the L line comes back as the pen style, and the numbers after the fourth
    // as the coordinates. The element arrays count from 1, but the coordinates inside an element
    // count from 0.
    EXPECT_EQ(v.penStyle[1], 10);
    EXPECT_EQ(v.coordinates[1], (std::vector<float>{5, -5}));
}
