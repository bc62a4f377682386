// The files of the vertex protocol: number lines, round trips of every file
// and the control's side of a request.
#include "control/common/VertexFiles.h"
#include "control/common/prgNew1.h"
#include "platform/runtime/Runtime.h"

#include "tests/support/ErrorOf.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <filesystem>
#include <functional>
#include <stdlib.h>
#include <string>

namespace {

using testsupport::ErrorOf;

// A number's text starts with a blank in place of a plus sign and has no zero before the point.
// Singles carry at most 7 digits: 9999999 is still written plainly, while 12345678 needs an
// exponent.
TEST(VertexFiles, NumbersAreWrittenAsSinglesAndReadBack)
{
    const struct {
        float value;
        const char* text;
    } cases[] = {{1, " 1"},        {0.5f, " .5"},   {-0.25f, "-.25"}, {12345678, " 1.234568E+07"},
                 {0.1f, " .1"},    {0, " 0"},       {-3, "-3"},       {0.00001f, " 1E-05"},
                 {9999999, " 9999999"}, {1.1f, " 1.1"},
                 {-0.0f, " 0"}}; // a zero with its sign bit set is no negative number
    // The same text whatever numeric locale the host process runs under.
    const std::string kept = std::setlocale(LC_NUMERIC, nullptr);
    // The Greek locale has a decimal comma, which must not reach the text. setlocale returns null
    // for a locale the host lacks, and that one is passed over.
    for (const char* locale : {"el_GR.UTF-8", "C"}) {
        if (!std::setlocale(LC_NUMERIC, locale))
            continue;
        for (const auto& c : cases)
            EXPECT_EQ(prgNew1::VarToText(rt::Variant(c.value)), c.text) << locale;
        EXPECT_EQ(prgNew1::VarToText(rt::Variant(-0.5)), "-.5") << locale;
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow. The
    // name was copied into a string because a later setlocale call may overwrite the one returned
    // earlier.
    std::setlocale(LC_NUMERIC, kept.c_str());
    for (const auto& c : cases) {
        EXPECT_EQ(prgNew1::VarToText(rt::Variant(c.value)), c.text);
        double back = 0;
        ASSERT_TRUE(prgNew1::TextToNumber(c.text, back)) << c.text;
        // 12345678 fits a float exactly, but its text 1.234568E+07 reads back as 12345680. The
        // others are compared after a cast to float, since .1 read as a double is not the double
        // value of 0.1f.
        if (c.value != 12345678)
            EXPECT_EQ(static_cast<float>(back), c.value) << c.text;
        else
            EXPECT_EQ(static_cast<float>(back), 12345680.0f); // the 7 digits written
    }
    // Doubles keep their 15 digits.
    EXPECT_EQ(prgNew1::VarToText(rt::Variant(0.1)), " .1");
    EXPECT_EQ(prgNew1::VarToText(rt::Variant(1.0 / 3)), " .333333333333333");
}

TEST(VertexFiles, TheReaderTakesOnlyOneFiniteNumber)
{
    // Among these are forms that strtod would take, such as inf, nan and 0x10, or would read in
    // part, such as 1,5 and 1 2. A refused text leaves the output untouched, hence the 7 set
    // before each call.
    for (const char* bad : {"", "   ", "abc", "inf", "nan", "1,5", "1 2", "1e999", "0x10", "--1"}) {
        double v = 7;
        EXPECT_FALSE(prgNew1::TextToNumber(bad, v)) << bad;
        EXPECT_EQ(v, 7);
    }
    double v = 0;
    EXPECT_TRUE(prgNew1::TextToNumber("  -1.5E+03  ", v));
    EXPECT_EQ(v, -1500);
}

TEST(VertexFiles, LineReaderRaisesTheRuntimeErrors)
{
    // The lines end in CR LF, in LF alone and at the end of the input; all three count as lines.
    VertexFiles::LineReader in(std::string_view("abc\r\n99999\n1E+39"));
    // Error 13 answers text that is no number, 6 a number too large for the type asked for (1E+39
    // is beyond a float's range of about 3.4E+38), and 62 a read past the end. A failed read still
    // uses up its line, so three failures reach the end.
    EXPECT_EQ(ErrorOf([&] { (void)in.Single(); }), 13);
    EXPECT_EQ(ErrorOf([&] { (void)in.Integer(); }), 6);
    EXPECT_EQ(ErrorOf([&] { (void)in.Single(); }), 6);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(ErrorOf([&] { (void)in.Text(); }), 62);
    VertexFiles::LineWriter w;
    // The writer refuses a value that is not finite before it adds any bytes, so no half-written
    // line remains.
    EXPECT_EQ(ErrorOf([&] { w.Number(INFINITY); }), 6);
    EXPECT_EQ(ErrorOf([&] { w.Number(NAN); }), 6);
    EXPECT_TRUE(w.Empty());
}

TEST(VertexFiles, RequestAndAnswerRoundTrip)
{
    // The parameter line starts with a control byte and has a blank inside; both must survive, as
    // text lines are written without the blank that numbers get.
    VertexFiles::Request r{502, 8, 32, "/w/~vert2.tmp", std::string("\x02") + " 2.5"};
    const std::string bytes = VertexFiles::FormatRequest(r);
    EXPECT_EQ(bytes, " 502\r\n 8\r\n 32\r\n/w/~vert2.tmp\r\n\x02 2.5\r\n");
    const VertexFiles::Request back = VertexFiles::ParseRequest(bytes);
    EXPECT_EQ(back.command, 502);
    EXPECT_EQ(back.recordLength, 8);
    EXPECT_EQ(back.byteCount, 32);
    EXPECT_EQ(back.selectionPath, r.selectionPath);
    EXPECT_EQ(back.parameterLine, r.parameterLine);

    VertexFiles::Answer centroid{1, 0, 0, true, "XYZ", 5, -0.5f, 0};
    EXPECT_EQ(VertexFiles::FormatAnswer(centroid), " 1\r\n 0\r\n 0\r\nXYZ\r\n 5\r\n-.5\r\n 0\r\n");
    // Without a line the answer stops after its three numbers, so the text set here must not show
    // up in the bytes.
    VertexFiles::Answer area{1, 4, 100, false, "ignored", 0, 0, 0};
    EXPECT_EQ(VertexFiles::FormatAnswer(area), " 1\r\n 4\r\n 100\r\n");
    for (const VertexFiles::Answer& a : {centroid, area}) {
        VertexFiles::Answer b;
        ASSERT_TRUE(VertexFiles::ParseAnswer(VertexFiles::FormatAnswer(a), b));
        EXPECT_EQ(b.status, a.status);
        EXPECT_EQ(b.kind, a.kind);
        EXPECT_EQ(b.value, a.value);
        // The bytes carry no flag for the line; the reader goes by the kind, and kind 4 ends with
        // its value.
        EXPECT_EQ(b.hasLine, a.kind != 4);
        EXPECT_EQ(b.y, a.kind != 4 ? a.y : 0);
    }
    VertexFiles::Answer none;
    // The first input lacks the value, the second two of the three coordinates that follow the
    // text in an answer of kind 0.
    EXPECT_FALSE(VertexFiles::ParseAnswer(" 1\r\n 0\r\n", none));
    EXPECT_FALSE(VertexFiles::ParseAnswer(" 1\r\n 0\r\n 0\r\nXYZ\r\n 5\r\n", none));
}

TEST(VertexFiles, ParameterFilesRoundTrip)
{
    const VertexFiles::HatchParams h{2.5f, 45, 0, 3, "1101"};
    const VertexFiles::HatchParams hb = VertexFiles::ParseHatch(VertexFiles::FormatHatch(h));
    EXPECT_EQ(hb.Hdist, 2.5f);
    EXPECT_EQ(hb.Htheta, 45);
    EXPECT_EQ(hb.Hin, 0);
    EXPECT_EQ(hb.Hbrd, 3);
    EXPECT_EQ(hb.HMask, "1101");
    // The mask is the fifth line; with four lines its read runs past the end.
    EXPECT_EQ(ErrorOf([] { VertexFiles::ParseHatch(" 2\r\n 90\r\n 1\r\n 0\r\n"); }), 62);

    VertexFiles::DimParams d;
    d.DimScale = 2;
    d.DimTextAbove = 1;
    d.DimDefText = " m";
    d.DirectionX = 5;
    d.Offset = -1.25f;
    d.DimUnitFormat = 2;
    d.DimFractionalTick = 16;
    d.DimAngularUnitFormat = 3;
    const std::string bytes = VertexFiles::FormatDimParams(d);
    int lines = 0;
    for (char c : bytes)
        lines += c == '\n';
    EXPECT_EQ(lines, 22);
    VertexFiles::DimParams b = VertexFiles::ParseDimParams(bytes);
    EXPECT_TRUE(b.hasUnitLines);
    EXPECT_EQ(b.DimScale, 2);
    EXPECT_EQ(b.DimTextAbove, 1);
    EXPECT_EQ(b.DimDefText, " m");
    EXPECT_EQ(b.Offset, -1.25f);
    EXPECT_EQ(b.DimUnitFormat, 2);
    EXPECT_EQ(b.DimFractionalTick, 16);
    EXPECT_EQ(b.DimAngularUnitFormat, 3);
    // Without the unit lines the reader falls back to 0 for the unit fields, although d still
    // holds 2 for DimUnitFormat.
    d.hasUnitLines = false;
    d.DimDefText = " m   "; // trailing blanks are dropped
    b = VertexFiles::ParseDimParams(VertexFiles::FormatDimParams(d));
    EXPECT_FALSE(b.hasUnitLines);
    EXPECT_EQ(b.DimDefText, " m");
    EXPECT_EQ(b.DimUnitFormat, 0);
}

TEST(VertexFiles, ResultFilesRoundTripAndKeepWhatPrecedesABrokenTail)
{
    VertexFiles::LineWriter w;
    VertexFiles::AppendSegment(w, {0, 0, 0, 10, 0.5f, 0});
    VertexFiles::AppendSegment(w, {-1, 2, 0, 3, 4, 0});
    std::vector<VertexFiles::Segment> segs;
    ASSERT_TRUE(VertexFiles::ParseSegments(w.Bytes(), segs));
    ASSERT_EQ(segs.size(), 2u);
    EXPECT_EQ(segs[0].y2, 0.5f);
    EXPECT_EQ(segs[1].x1, -1);
    segs.clear();
    // The tail has two of a segment's six numbers. The parser reports failure but keeps the two
    // whole segments; the list was cleared first, so they cannot be left from the parse before.
    EXPECT_FALSE(VertexFiles::ParseSegments(w.Bytes() + " 1\r\n 2\r\n", segs));
    EXPECT_EQ(segs.size(), 2u);

    VertexFiles::LineWriter t;
    VertexFiles::AppendLineRecord(t, 0, 0, 5, 10, 0, 7);
    // Only this one line is skipped, so the next line must again be a type. Known types have a
    // fixed layout: 6 numbers for a line, 12 for an arc, and for a text its string followed by 16
    // numbers.
    t.Number(9); // an unknown type line is skipped
    VertexFiles::AppendArcRecord(t, {1, 2, 0, 3, 4, 0, 2, 3, 0, 1, 1, 0});
    VertexFiles::AppendTextRecord(t, -1, "A=3.000", 3.2f, 4, 0, 0.5f, 0.5f, 1, {1, 0, 0, 0, 1, 0, 2, 3, 1});
    std::vector<VertexFiles::TypedRecord> recs;
    ASSERT_TRUE(VertexFiles::ParseTypedRecords(t.Bytes(), recs));
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[0].type, 1);
    EXPECT_EQ(recs[0].values, (std::vector<float>{0, 0, 5, 10, 0, 7}));
    EXPECT_EQ(recs[1].type, 2);
    EXPECT_EQ(recs[1].values.size(), 12u);
    EXPECT_EQ(recs[2].type, 3);
    EXPECT_EQ(recs[2].text, "A=3.000");
    EXPECT_EQ(recs[2].style, -1);
    EXPECT_EQ(recs[2].x, 3.2f);
    EXPECT_EQ(recs[2].transformFlag, 1);
    EXPECT_EQ(recs[2].matrix[7], 3);
    recs.clear();
    // The last 8 bytes are the two lines for 3 and 1, the final matrix values. The text record is
    // then incomplete and dropped, while the line and the arc before it stay.
    EXPECT_FALSE(VertexFiles::ParseTypedRecords(t.Bytes().substr(0, t.Bytes().size() - 8), recs));
    EXPECT_EQ(recs.size(), 2u);
}

TEST(VertexFiles, TheControlReadsTheNumbersOfAnAnswerAsTokens)
{
    // Numbers separated by commas, blanks or line ends, a quoted one too;
    // a text line is read whole.
    const struct {
        const char* what;
        std::string bytes;
        float status, kind, value;
        std::string line;
        float x, y, z;
    } answers[] = {
        {"one a line", " 1\r\n 2\r\n 240\r\n\r\n", 1, 2, 240, "", 0, 0, 0},
        {"commas", "1,2,240\r\n/w/a b.tmp\r\n", 1, 2, 240, "/w/a b.tmp", 0, 0, 0},
        {"blanks, the coordinates on one line", " 1  0  0\r\nXYZ\r\n 2, -1.5 ,0\r\n", 1, 0, 0, "XYZ", 2, -1.5f, 0},
        {"kind 4 ends with its value", "1 4 12.5", 1, 4, 12.5f, "", 0, 0, 0},
    };
    for (const auto& k : answers) {
        VertexFiles::Answer a;
        ASSERT_TRUE(VertexFiles::ParseAnswer(k.bytes, a)) << k.what;
        EXPECT_EQ((std::array<float, 3>{a.status, a.kind, a.value}), (std::array<float, 3>{k.status, k.kind, k.value}))
            << k.what;
        EXPECT_EQ(a.line, k.line) << k.what;
        EXPECT_EQ((std::array<float, 3>{a.x, a.y, a.z}), (std::array<float, 3>{k.x, k.y, k.z})) << k.what;
    }

    std::vector<VertexFiles::Segment> segs;
    // Separators may differ from line to line, and the empty line at the end does not count as a
    // broken segment.
    ASSERT_TRUE(VertexFiles::ParseSegments("0,0,0,10,.5,0\r\n -1 2 0 3 4 0\r\n\r\n", segs));
    ASSERT_EQ(segs.size(), 2u);
    EXPECT_EQ(segs[0].y2, 0.5f);
    EXPECT_EQ(segs[1].x1, -1);
    EXPECT_EQ(segs[1].y2, 4);

    std::vector<VertexFiles::TypedRecord> recs;
    // The quoted 1 is read as a type number and the 9 is skipped. After type 3 the whole next line
    // is the text, its leading blank included, and reading by tokens resumes behind it.
    ASSERT_TRUE(VertexFiles::ParseTypedRecords("\"1\", 0, 0, 5, 10, 0, 7\r\n9\r\n3\r\n A=1\r\n"
                                               "-1, 3.2, 4, 0, .5, .5, 1, 1,0,0, 0,1,0, 2,3,1\r\n",
                                               recs));
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].type, 1);
    EXPECT_EQ(recs[0].values, (std::vector<float>{0, 0, 5, 10, 0, 7}));
    EXPECT_EQ(recs[1].type, 3);
    EXPECT_EQ(recs[1].text, " A=1");
    EXPECT_EQ(recs[1].style, -1);
    EXPECT_EQ(recs[1].scaleY, 0.5f);
    EXPECT_EQ(recs[1].transformFlag, 1);
    EXPECT_EQ(recs[1].matrix[7], 3);
}

TEST(VertexFiles, WriteRequestSubstitutesTheOutputFileAndWritesTheSelectionOnlyWhenThere)
{
    // mkdtemp writes the generated name over the X characters, so this must be a writable array
    // and not a pointer to a literal.
    char tmpl[] = "/tmp/vfilesXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = std::string(tmpl) + "/";
    const struct {
        int16_t command;
        const char* param;
        std::string selection;
        std::string expectedParam;
    } cases[] = {{515, "", "12345678", dir + "~vertex.tmp"},
                 {516, "", "", ""},
                 {514, "/x/~DimVert.tmp", "", "/x/~DimVert.tmp"},
                 {513, "", "", ""}};
    // The parameter is passed in and out: for command 515 an empty one becomes the output path,
    // for 516 and 513 it stays empty, and the path given with 514 is kept.
    for (const auto& c : cases) {
        std::string param = c.param;
        ASSERT_TRUE(VertexFiles::WriteRequest(dir, c.command, param, c.selection, 8));
        EXPECT_EQ(param, c.expectedParam);
        std::string bytes;
        ASSERT_TRUE(VertexFiles::LoadFile(dir + "~vert1.tmp", bytes));
        const VertexFiles::Request r = VertexFiles::ParseRequest(bytes);
        EXPECT_EQ(r.command, c.command);
        EXPECT_EQ(r.byteCount, static_cast<float>(c.selection.size()));
        EXPECT_EQ(r.parameterLine, c.expectedParam);
        // The order of the cases matters: the first writes a selection of 8 bytes, and the later
        // ones share the directory without a selection, so its file must be gone by then.
        EXPECT_EQ(std::filesystem::exists(dir + "~vert2.tmp"), !c.selection.empty());
    }
    std::filesystem::remove_all(tmpl);
}

} // namespace
