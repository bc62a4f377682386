// Requests run through a cVertex made by the object factory from the
// loaded libklvertex, answers and output files checked byte for byte.
#include "VertexTestUtil.h"

#include "control/common/VertexFiles.h"
#include "platform/com/Com.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using VertexFiles::Segment;
using VertexFiles::TypedRecord;

// Both selections hold one (x, y) pair of singles per vertex, 8 bytes each, so the square is 32
// bytes and the triangle 24; those counts come back in several answers below. The triangle has
// sides 3, 4 and 5, which gives whole results for its perimeter (12) and its area (6).
const std::string kSquare = Selection({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
const std::string kTriangle = Selection({{0, 0}, {3, 0}, {3, 4}});

// Gives each test an empty folder of its own, which is also the current folder, and one way to run
// a request: Run writes the control and selection files, calls the library and keeps what the
// control file then holds. Commands leave their results in the control file, the selection file or
// the parameter file, so a test reads whichever one its command uses.
class VertexCommands : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Loading is done once for the suite, before any test creates an object. KLVERTEX_PATH
        // comes from the build, and without the library each test below would fail, so the
        // description of the failure is shown here.
        const com::HResult r = com::LoadServer(KLVERTEX_PATH);
        ASSERT_TRUE(r.Ok()) << r.description;
    }

    void SetUp() override
    {
        // mkdtemp writes the final name over the six X's, so this has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/vertexXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        // The slash at the end belongs to dir_: Path only joins the two strings, and requests
        // carry the result as it is.
        dir_ = std::string(tmpl) + "/";
        // Remembered before the change, because the current folder belongs to the whole process
        // and TearDown has to give it back.
        oldCwd_ = fs::current_path();
        fs::current_path(dir_); // letter files are looked up in the current folder first
    }

    void TearDown() override
    {
        // The folder is left before it is removed. Otherwise the process would stand in a deleted
        // folder, and the next SetUp could not ask for its current path.
        fs::current_path(oldCwd_);
        fs::remove_all(dir_);
    }

    // One exchange up to the call; the answer's bytes stay in answer_.
    bool Run(int16_t command, const std::string& selection, int16_t rl = 8, std::string param = "", bool mbf = false,
             int32_t lcid = 1033)
    {
        // If the request cannot be written, Run returns before answer_ is cleared, so answer_ then
        // still holds the previous exchange.
        param_ = param;
        if (!VertexFiles::WriteRequest(dir_, command, param_, selection, rl))
            return false;
        answer_.clear();
        const bool answered = VertexFiles::CallVertex(mbf, lcid, Path("~vert1.tmp"));
        // The control file is loaded whether or not the call succeeded. After a refused call it
        // still holds the request, so answer_ is an answer only when Run returned true. A true
        // result says nothing about success either: the status is the answer's first line, and it
        // may be 0.
        VertexFiles::LoadFile(Path("~vert1.tmp"), answer_);
        return answered;
    }

    std::string Path(const std::string& name) const { return dir_ + name; }

    // A failed load is not reported here, so a test that must tell a missing file from an empty
    // one asks fs::exists instead.
    std::string Bytes(const std::string& name) const
    {
        std::string b;
        VertexFiles::LoadFile(Path(name), b);
        return b;
    }

    // Reads an output file as typed records: type 1 a line, type 2 a dot of a dimension, type 3 a
    // text. Malformed bytes fail the test, but the records are still returned, so callers assert
    // the size before they index.
    std::vector<TypedRecord> Output(const std::string& name = "~vertex.tmp") const
    {
        std::vector<TypedRecord> r;
        EXPECT_TRUE(VertexFiles::ParseTypedRecords(Bytes(name), r));
        return r;
    }

    void WriteFile(const std::string& name, const std::string& bytes) const
    {
        // A fatal failure here ends only this helper; the test that called it goes on.
        ASSERT_TRUE(VertexFiles::SaveFile(Path(name), bytes));
    }

    // A control file written by hand, for requests the control never makes.
    bool RunRaw(const std::string& request, const std::string& selection)
    {
        WriteFile("~vert1.tmp", request);
        // An empty selection writes nothing. That lets a caller test a missing selection file, or
        // put a folder or a pipe under that name beforehand without it being touched.
        if (!selection.empty())
            WriteFile("~vert2.tmp", selection);
        // answer_ is not filled on this path; callers compare Bytes("~vert1.tmp") themselves.
        return VertexFiles::CallVertex(false, 1033, Path("~vert1.tmp"));
    }

    // The country number picks the letter file: 2 leads to alpha2.opt. Its first line gives the
    // letters, the second the word for the area, and the item after that the number of decimals.
    // Lying in the current folder, these files are taken before the ones beside the library.
    void UseEnglishLetters() const
    {
        fs::create_directory(Path("optklo"));
        WriteFile("optklo/country.opt", "2\r\n");
        WriteFile("optklo/alpha2.opt", "ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\nArea\r\n3\r\n\r\n\r\n");
    }

    std::string dir_, param_, answer_;
    fs::path oldCwd_;
};

// Checks a line record, whose six values are x1, y1, z1, x2, y2, z2. The two asserts leave this
// function before a wrong record is indexed. In the message k has already been stepped on, so the
// value number shown counts from 1.
void ExpectLine(const TypedRecord& r, std::initializer_list<float> v)
{
    ASSERT_EQ(r.type, 1);
    ASSERT_EQ(r.values.size(), 6u);
    size_t k = 0;
    for (float f : v)
        EXPECT_NEAR(r.values[k++], f, 1e-4) << "value " << k;
}

TEST_F(VertexCommands, AreaMeasureAndCentroidAnswerInTheControlFile)
{
    // An answer is the status, the kind, a number and the parameter line; 504 puts the centre's x,
    // y and z after a line XYZ. Command 512 gives the same 100 for either direction round the
    // square. In the figure eight the cross products are 0, -1, 1 and 0, so the area is 0 and both
    // 512 and 504 report status 0. Command 513 closes the outline (3 + 4 + 5 = 12, 4 * 10 = 40),
    // but two vertices give the one distance 5 and not 10.
    const struct {
        int16_t command;
        std::string selection;
        const char* answer;
    } cases[] = {
        {513, kTriangle, " 1\r\n 4\r\n 12\r\n"},
        {512, kSquare, " 1\r\n 4\r\n 100\r\n"},
        {512, Selection({{0, 0}, {0, 10}, {10, 10}, {10, 0}}), " 1\r\n 4\r\n 100\r\n"}, // clockwise
        {504, kSquare, " 1\r\n 0\r\n 0\r\nXYZ\r\n 5\r\n 5\r\n 0\r\n"},
        {512, Selection({{0, 0}, {1, 1}, {1, 0}, {0, 1}}), " 0\r\n 4\r\n 0\r\n"}, // figure eight
        {504, Selection({{0, 0}, {1, 1}, {1, 0}, {0, 1}}), " 0\r\n 0\r\n 0\r\n\r\n"},
        {513, Selection({{0, 0}, {3, 4}}), " 1\r\n 4\r\n 5\r\n"},
        {513, kSquare, " 1\r\n 4\r\n 40\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Run(c.command, c.selection));
        EXPECT_EQ(answer_, c.answer) << c.command;
    }
    // An unknown command is still answered, with status and kind 0. The 24 is the byte count of
    // three vertices, and the parameter line names ~vertex.tmp although Run was given an empty
    // parameter.
    EXPECT_TRUE(Run(600, kTriangle)); // not a vertex command
    EXPECT_EQ(answer_, " 0\r\n 0\r\n 24\r\n" + Path("~vertex.tmp") + "\r\n");
}

TEST_F(VertexCommands, OffsetCopiesInAndOutOfASquare)
{
    const std::string out = std::string("\x02") + " 1";
    ASSERT_TRUE(Run(502, kSquare, 8, out));
    // The number is now the size of the result: four segments of six 4-byte singles, 4 * 24 = 96
    // bytes. They replace the vertices in ~vert2.tmp.
    EXPECT_EQ(answer_, " 1\r\n 2\r\n 96\r\n" + out + "\r\n");
    const std::string bytes = Bytes("~vert2.tmp");
    ASSERT_EQ(bytes.size(), 96u);
    // The single 11 is 0x41300000, stored low byte first. The explicit length 4 is needed because
    // the text starts with zero bytes, where a plain literal would end.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x00\x00\x30\x41", 4)); // 11 in IEEE
    const auto segs = Segments(bytes);
    // The ring starts at the moved second vertex, (10, 0) becoming (11, -1), and not at the first.
    // Each segment ends where the next begins, and the modulo below ties the last one back to the
    // start.
    const float firstOut[][2] = {{11, -1}, {11, 11}, {-1, 11}, {-1, -1}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(segs[i].x1, firstOut[i][0]);
        EXPECT_FLOAT_EQ(segs[i].y1, firstOut[i][1]);
        EXPECT_FLOAT_EQ(segs[i].x2, firstOut[(i + 1) % 4][0]);
        EXPECT_EQ(segs[i].z1, 0);
    }

    ASSERT_TRUE(Run(501, kSquare, 8, std::string("\x01") + " 1"));
    const auto in = Segments(Bytes("~vert2.tmp"));
    // The same order as outside, with each corner moved inwards by 1: (10, 0) becomes (9, 1).
    const float firstIn[][2] = {{9, 1}, {9, 9}, {1, 9}, {1, 1}};
    ASSERT_EQ(in.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(in[i].x1, firstIn[i][0]);
        EXPECT_FLOAT_EQ(in[i].y1, firstIn[i][1]);
    }

    // The 8 in this answer is the byte count of the single vertex, since there is no result to
    // measure.
    EXPECT_TRUE(Run(502, Selection({{1, 1}}), 8, out)); // one vertex: nothing made
    EXPECT_EQ(answer_, " 0\r\n 0\r\n 8\r\n" + out + "\r\n");
}

TEST_F(VertexCommands, RealsFollowTheMbfFlagOnlyWhenItIsMinusOne)
{
    // Selection and call must agree on the format, so the vertices are packed as MBF and the flag
    // is passed too. In the result the last byte 0x84 is the exponent with a bias of 128: 11 =
    // 0.6875 * 2^4, and 0x84 is 128 + 4.
    ASSERT_TRUE(Run(502, Selection({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true), 8, "\x02 1", true));
    EXPECT_EQ(Bytes("~vert2.tmp").substr(0, 4), std::string("\x00\x00\x30\x84", 4)); // 11 in MBF
    EXPECT_FLOAT_EQ(Segments(Bytes("~vert2.tmp"), true)[0].y1, -1);

    // Any flag but -1 is IEEE.
    std::unique_ptr<com::Object> v;
    // CallVertex takes its flag as a bool, so another value than on or off can only be given by
    // calling the object's members directly.
    ASSERT_TRUE(com::Create("klVertex.cVertex", v).Ok());
    rt::Variant none, answered;
    std::vector<rt::Variant> one{rt::Variant(1)};
    // The flag goes in as 1 before the request is run, and the selection below is packed as IEEE.
    // Were 1 taken for "on", the vertices would be misread and the result would not begin with 11
    // in IEEE.
    ASSERT_TRUE(v->Invoke(0x60030000, one, none).Ok());
    std::string param = "\x02 1";
    ASSERT_TRUE(VertexFiles::WriteRequest(dir_, 502, param, kSquare, 8));
    std::vector<rt::Variant> file{rt::Variant(QByteArray::fromStdString(Path("~vert1.tmp")))};
    // The member takes the control file's name as bytes and hands back whether it answered. This
    // is apart from the call's own result, so both are checked.
    ASSERT_TRUE(v->Invoke(0x60030001, file, answered).Ok());
    EXPECT_TRUE(answered.toBool());
    EXPECT_EQ(Bytes("~vert2.tmp").substr(0, 4), std::string("\x00\x00\x30\x41", 4));
}

// The protocol's files are scratch files of the work folder: rewritten in
// place (the same file, cut to its new length), no temporary file left.
TEST_F(VertexCommands, ScratchFilesAreRewrittenInPlace)
{
    // The inode tells a file rewritten in place from one replaced by renaming, which would have a
    // new number. A missing file gives 0, so two missing files would compare equal; the check
    // against 0 below rules that out.
    auto inode = [&](const std::string& name) {
        struct stat st {};
        return ::stat(Path(name).c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    // A hundred bytes first and three after them: a rewrite that did not cut the file would leave
    // 97 old bytes behind.
    WriteFile("~vertex.tmp", std::string(100, 'x'));
    const ino_t first = inode("~vertex.tmp");
    WriteFile("~vertex.tmp", "abc");
    EXPECT_EQ(Bytes("~vertex.tmp"), "abc");
    EXPECT_EQ(inode("~vertex.tmp"), first);

    ASSERT_TRUE(Run(506, Selection({{0, 0}, {5, 5}, {10, 0}})));
    const ino_t control = inode("~vert1.tmp"), selection = inode("~vert2.tmp");
    ASSERT_NE(selection, ino_t(0));
    // Command 506 draws 15 segments for each gap between neighbouring vertices: three vertices
    // give 30, and the two of the next run give 15.
    EXPECT_EQ(Segments(Bytes("~vert2.tmp")).size(), 30u); // the curve replaced the vertices
    ASSERT_TRUE(Run(506, Selection({{0, 0}, {10, 0}})));
    EXPECT_EQ(inode("~vert1.tmp"), control);
    EXPECT_EQ(inode("~vert2.tmp"), selection);
    EXPECT_EQ(Segments(Bytes("~vert2.tmp")).size(), 15u); // cut to the shorter curve
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_))
        names.push_back(e.path().filename().string());
    // A folder is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"~vert1.tmp", "~vert2.tmp", "~vertex.tmp"}));
}

TEST_F(VertexCommands, HatchWritesSegmentsIntoItsParameterFile)
{
    // The mask is repeated over the lines, 1 drawing and 0 leaving out: "10" at a spacing of 2
    // keeps x = 0, 4 and 8. Blanks at its end do not count, so "10  " gives the same lines. A mask
    // with another character, "1a0", leaves nothing out.
    const struct {
        float dist, theta;
        const char* mask;
        std::vector<float> xs; // vertical lines from y 0 to 10
    } cases[] = {
        {2, 90, "", {0, 2, 4, 6, 8, 10}},
        {2, 90, "10", {0, 4, 8}},
        {2, 90, "1a0", {0, 2, 4, 6, 8, 10}},
        {2, 90, "10  ", {0, 4, 8}},
    };
    for (const auto& c : cases) {
        // The segments overwrite the parameters in the same file, so it has to be written anew for
        // each case. The fourth value is the border: 0 for none, 1 for the box, 3 for the box and
        // the outline's edges.
        WriteFile("hatch.tmp", VertexFiles::FormatHatch({c.dist, c.theta, 1, 0, c.mask}));
        ASSERT_TRUE(Run(511, kSquare, 8, Path("hatch.tmp")));
        // Unlike the offset commands, the number here stays the 32 bytes of the selection and does
        // not give the size of the result.
        EXPECT_EQ(answer_, " 1\r\n 3\r\n 32\r\n" + Path("hatch.tmp") + "\r\n");
        std::vector<Segment> segs;
        ASSERT_TRUE(VertexFiles::ParseSegments(Bytes("hatch.tmp"), segs));
        ASSERT_EQ(segs.size(), c.xs.size()) << c.mask;
        for (size_t i = 0; i < segs.size(); ++i) {
            EXPECT_EQ(segs[i].x1, c.xs[i]);
            EXPECT_EQ(segs[i].x2, c.xs[i]);
            EXPECT_EQ(segs[i].y1, 0);
            EXPECT_EQ(segs[i].y2, 10);
        }
        // The selection file is gone after a hatch, and Run has to write it again for the next
        // one.
        EXPECT_FALSE(fs::exists(Path("~vert2.tmp")));
    }
    // Horizontal lines: a sloped line of no rise.
    WriteFile("hatch.tmp", VertexFiles::FormatHatch({2, 0, 1, 0, ""}));
    ASSERT_TRUE(Run(511, kSquare, 8, Path("hatch.tmp")));
    std::vector<Segment> segs;
    ASSERT_TRUE(VertexFiles::ParseSegments(Bytes("hatch.tmp"), segs));
    ASSERT_EQ(segs.size(), 6u);
    // The lines lie at y = 0, 2, 4, 6, 8 and 10, so the sixth is the square's upper side.
    EXPECT_EQ(segs[5].y1, 10);
    // Border 3: the box sides and the edges first.
    WriteFile("hatch.tmp", VertexFiles::FormatHatch({5, 90, 1, 3, ""}));
    ASSERT_TRUE(Run(511, kSquare, 8, Path("hatch.tmp")));
    segs.clear();
    ASSERT_TRUE(VertexFiles::ParseSegments(Bytes("hatch.tmp"), segs));
    // Four box sides, four edges, and the lines at x = 0, 5 and 10.
    EXPECT_EQ(segs.size(), 4u + 4u + 3u);
    // Lines at 135 degrees start on the square's left side: x is zero there,
    // written " 0" whatever its sign bit.
    WriteFile("hatch.tmp", VertexFiles::FormatHatch({5, 135, 1, 0, ""}));
    ASSERT_TRUE(Run(511, kSquare, 8, Path("hatch.tmp")));
    // The text itself is searched, because a parsed -0 compares equal to 0 and would hide the
    // sign.
    const std::string text = Bytes("hatch.tmp");
    EXPECT_NE(text.find("\r\n 0\r\n"), std::string::npos);
    EXPECT_EQ(text.find("-0\r\n"), std::string::npos) << text;
}

// The box of the outline is its own wherever it lies, also beyond ten
// million units from the origin on either side.
TEST_F(VertexCommands, HatchBoxOfAnOutlineFarFromTheOrigin)
{
    // From 2^24 (16777216) up, singles are 2 apart. The origins, the width 1000 and the steps of
    // 250 are all even there, so each expected coordinate is exact and can be compared with
    // EXPECT_EQ. The third outline ends right at ten million.
    for (const float o : {20000000.0f, -20001000.0f, 9999000.0f}) {
        SCOPED_TRACE(o);
        const float e = o + 1000;
        WriteFile("hatch.tmp", VertexFiles::FormatHatch({250, 90, 1, 1, ""}));
        ASSERT_TRUE(Run(511, Selection({{o, o}, {e, o}, {e, e}, {o, e}}), 8, Path("hatch.tmp")));
        // The first eight bytes of an answer are its status and kind, each a blank, a digit and a
        // line end. Tests that do not care for the rest compare just these.
        EXPECT_EQ(answer_.substr(0, 8), " 1\r\n 3\r\n");
        std::vector<Segment> segs;
        ASSERT_TRUE(VertexFiles::ParseSegments(Bytes("hatch.tmp"), segs));
        const std::vector<Segment> want{{o, o, 0, o, e, 0}, {o, e, 0, e, e, 0}, {e, e, 0, e, o, 0},
                                        {e, o, 0, o, o, 0}, {o, o, 0, o, e, 0}, {o + 250, o, 0, o + 250, e, 0},
                                        {o + 500, o, 0, o + 500, e, 0}, {o + 750, o, 0, o + 750, e, 0},
                                        {e, o, 0, e, e, 0}};
        ASSERT_EQ(segs.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(segs[i].x1, want[i].x1) << i;
            EXPECT_EQ(segs[i].y1, want[i].y1) << i;
            EXPECT_EQ(segs[i].x2, want[i].x2) << i;
            EXPECT_EQ(segs[i].y2, want[i].y2) << i;
        }
    }
}

TEST_F(VertexCommands, HatchWithoutSegmentsAnswersKindZeroAndLeavesNoFiles)
{
    // Each row gives no segment for a reason of its own. A width of 10 at a spacing of 0.00001
    // would take 1,000,000 lines. Near 1e8 neighbouring singles are 8 apart, so adding 0.5 gives
    // the same x again and a loop over the lines would not move on.
    const struct {
        std::string selection;
        VertexFiles::HatchParams h;
    } cases[] = {
        {kSquare, {2, 90, 1, 0, "0"}},         // every line masked
        {kSquare, {0, 45, 1, 0, ""}},          // no spacing
        {kSquare, {0.00001f, 90, 1, 0, ""}},   // a million lines
        {kSquare, {-1, 90, 1, 0, ""}},         // vertical lines with a spacing below 0
        {Selection({{1e8f, 0}, {1.0001e8f, 0}, {1.0001e8f, 10}}), {0.5f, 90, 1, 0, ""}}, // a step lost in rounding
        {Selection({{0, 0}, {10, 0}}), {2, 90, 1, 0, ""}}, // two vertices
    };
    for (const auto& c : cases) {
        WriteFile("hatch.tmp", VertexFiles::FormatHatch(c.h));
        ASSERT_TRUE(Run(511, c.selection, 8, Path("hatch.tmp")));
        EXPECT_EQ(answer_.substr(0, 8), " 0\r\n 0\r\n") << c.h.Hdist;
        // The parameter file is removed as well, so its old values cannot be read as segments.
        EXPECT_FALSE(fs::exists(Path("hatch.tmp")));
        EXPECT_FALSE(fs::exists(Path("~vert2.tmp")));
    }
}

TEST_F(VertexCommands, BreakWritesTheShortenedSegmentsAndThenTheHalves)
{
    // The two diagonals of the square cross at (5, 5). The selection is segments of 24 bytes here,
    // not vertices, hence the record length given to Run and the 48 in the answer.
    const LibMath::Settings s{1033, false};
    const std::string x = LibMath::PackSingles6(s, 0, 0, 0, 10, 10, 0) + LibMath::PackSingles6(s, 0, 10, 0, 10, 0, 0);
    ASSERT_TRUE(Run(517, x, 24));
    EXPECT_EQ(answer_, " 1\r\n 5\r\n 48\r\n" + Path("~vertex.tmp") + "\r\n");
    const auto r = Output();
    ASSERT_EQ(r.size(), 4u);
    // Both segments first, cut back to the crossing, and only then their second halves in the same
    // order. A reader can so put the first two records in place of the originals and append the
    // others.
    ExpectLine(r[0], {0, 0, 0, 5, 5, 0});
    ExpectLine(r[1], {0, 10, 0, 5, 5, 0});
    ExpectLine(r[2], {5, 5, 0, 10, 10, 0});
    ExpectLine(r[3], {5, 5, 0, 10, 0, 0});

    // Taxis chains a segment turned round.
    const std::string t = LibMath::PackSingles6(s, 0, 0, 0, 1, 0, 0) + LibMath::PackSingles6(s, 5, 5, 0, 6, 5, 0) +
                          LibMath::PackSingles6(s, 2, 0, 0, 1, 0, 0);
    // The third segment runs from (2, 0) to (1, 0) and joins the first one only when turned round,
    // so it comes second as 1 to 2. The segment at (5, 5) touches neither and goes last. The
    // record length 0 does not keep 516 from its work.
    ASSERT_TRUE(Run(516, t, 0));
    const auto chain = Segments(Bytes("~vert2.tmp"));
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[1].x1, 1);
    EXPECT_EQ(chain[1].x2, 2);
    EXPECT_EQ(chain[2].x1, 5);
}

TEST_F(VertexCommands, CurvesReturnTheirRecordCounts)
{
    // Points on a circle, half a radian apart. The i added to y lifts each point above the last
    // turn, so that the 36 points, which go round more than once, do not fall near each other.
    auto ring = [](int n) {
        std::vector<std::pair<float, float>> p;
        for (int i = 0; i < n; ++i)
            p.emplace_back(static_cast<float>(10 * std::cos(i * 0.5)), static_cast<float>(10 * std::sin(i * 0.5) + i));
        return Selection(p);
    };
    // The counts follow from n: 506 and 507 give 15 for each gap (5 vertices, 60), 508 gives 19
    // for each n tried from 3 to 18, and 509 gives 10n - 1 (36 vertices, 359). 510 gives 20n at 12
    // vertices but 10n at 13, so the count falls from 240 to 130. The rows with 0 lie just outside
    // the accepted numbers of vertices.
    const struct {
        int16_t command;
        int n;
        size_t records; // 0: status 0
    } cases[] = {
        {506, 2, 15}, {506, 3, 30},  {507, 5, 60},   {506, 1, 0},   {508, 3, 19},  {508, 18, 19},
        {508, 2, 0},  {508, 19, 0},  {509, 2, 19},   {509, 5, 49},  {509, 36, 359}, {510, 3, 60},
        {510, 12, 240}, {510, 13, 130}, {510, 2, 0},
    };
    for (const auto& c : cases) {
        const std::string sel = ring(c.n);
        ASSERT_TRUE(Run(c.command, sel));
        if (c.records == 0) {
            EXPECT_EQ(answer_.substr(0, 8), " 0\r\n 0\r\n") << c.command << " " << c.n;
            continue;
        }
        const auto segs = Segments(Bytes("~vert2.tmp"));
        EXPECT_EQ(segs.size(), c.records) << c.command << " " << c.n;
        for (const Segment& g : segs) {
            EXPECT_TRUE(std::isfinite(g.x1) && std::isfinite(g.y2));
            EXPECT_EQ(g.z1, 0);
            EXPECT_EQ(g.z2, 0);
        }
        if (c.command != 510) { // the open curves start on the first vertex
            // Segments reads records of 24 bytes, so the first vertex's 8 bytes are filled up with
            // 16 zero bytes and read back as the start of a segment.
            const auto first = Segments(sel.substr(0, 8) + std::string(16, '\0'));
            EXPECT_NEAR(segs.front().x1, first[0].x1, 1e-4) << c.command << " " << c.n;
        }
    }
}

TEST_F(VertexCommands, TriangleOnABaseFollowsTheReferencePoint)
{
    const LibMath::Settings s{1033, false};
    // Eight singles: the reference point, the base's ends (0, 0) and (4, 0), and the two side
    // lengths. They are no vertex records, so 521 is run with a record length of 0.
    auto request = [&](float px, float py, float b, float a) {
        return LibMath::PackSingles6(s, px, py, 0, 0, 4, 0) + LibMath::PackSingles2(s, b, a);
    };
    ASSERT_TRUE(Run(521, request(1, 1, 3, 5), 0));
    auto r = Output();
    ASSERT_EQ(r.size(), 2u);
    // With the point above the base the apex is (0, 3): 3 from the first end and 5 from the
    // second, the right triangle 3, 4, 5.
    ExpectLine(r[0], {0, 0, 0, 0, 3, 0});
    ExpectLine(r[1], {0, 3, 0, 4, 0, 0});
    ASSERT_TRUE(Run(521, request(1, -1, 3, 5), 0));
    r = Output();
    ASSERT_EQ(r.size(), 2u);
    ExpectLine(r[0], {0, 0, 0, 4, -3, 0}); // turned about the base's midpoint: length 5 from A
    ExpectLine(r[1], {4, -3, 0, 4, 0, 0});  // and length 3 up to B
    // A side of 8 cannot close over 3 + 4 = 7. The answer still has kind 5, and the output file
    // exists without a record.
    ASSERT_TRUE(Run(521, request(1, 1, 3, 8), 0)); // a > b + d
    EXPECT_EQ(answer_.substr(0, 8), " 0\r\n 5\r\n");
    EXPECT_TRUE(Output().empty());
}

// A plain set of dimension values at scale 1, which the tests change where they need to. The
// direction point (5, 5) lies above the measured vertices and the offset is 1, so the dimension
// line runs at y = 1. Two decimals make a length of 10 read "10.00".
VertexFiles::DimParams Dim()
{
    VertexFiles::DimParams d;
    d.DimScale = 1;
    d.DimTextAbove = 1;
    d.DimArrowSize = 0.2f;
    d.DimTickSize = 0.5f;
    d.DimTextScale = 1;
    d.DimDecimal = 2;
    d.WidthFactor = 0.5f;
    d.HeightFactor = 1;
    d.DimFactor = 1;
    d.DimArrowType = 2;
    d.DirectionX = 5;
    d.DirectionY = 5;
    d.Offset = 1;
    return d;
}

TEST_F(VertexCommands, DimensionOfTwoVerticesWithDotsAndTheTextAbove)
{
    WriteFile("~DimVert.tmp", VertexFiles::FormatDimParams(Dim()));
    ASSERT_TRUE(Run(514, Selection({{0, 0}, {10, 0}}), 8, Path("~DimVert.tmp")));
    EXPECT_EQ(answer_, " 1\r\n 5\r\n 16\r\n" + Path("~DimVert.tmp") + "\r\n");
    const auto r = Output("~DimVert.tmp");
    ASSERT_EQ(r.size(), 4u);
    ExpectLine(r[0], {0, 1, 0, 10, 1, 0});
    ASSERT_EQ(r[1].type, 2);
    const float K = 0.5f;
    // A dot record holds the corners of its box, its centre and two half widths. Around the line's
    // start (0, 1) with K = 0.5 the box goes from (-0.25, 0.75) to (0.25, 1.25). The values are
    // worked out in single arithmetic, hence the tolerance.
    const std::vector<float> dot{-K / 2, 1 - K / 2, 0, K / 2, 1 + K / 2, 0, 0, 1, 0, K / 2, K / 2, 0};
    for (size_t i = 0; i < 12; ++i)
        EXPECT_NEAR(r[1].values[i], dot[i], 1e-6) << i;
    ASSERT_EQ(r[3].type, 3);
    EXPECT_EQ(r[3].text, "10.00");
    EXPECT_EQ(r[3].scaleX, 1);
    EXPECT_EQ(r[3].transformFlag, 0);
}

TEST_F(VertexCommands, DimensionFileOf19LinesKeepsTheUnitFormatsAnd18GiveNoAnswer)
{
    VertexFiles::DimParams d = Dim();
    d.DimUnitFormat = 2;
    d.DimFractionalTick = 16;
    const std::string sel = Selection({{0, 0}, {30.5f, 0}});
    WriteFile("~DimVert.tmp", VertexFiles::FormatDimParams(d));
    ASSERT_TRUE(Run(514, sel, 8, Path("~DimVert.tmp")));
    // In feet and inches 30.5 is 2 * 12 + 6.5, and the half, 8 of 16 ticks, is written reduced as
    // 1/2.
    EXPECT_EQ(Output("~DimVert.tmp").back().text, "2' - 6 1/2\"");
    // This file no longer carries the unit lines, yet the text stays in feet and inches: the
    // library goes on with the formats of the request before. The order of the two runs therefore
    // matters.
    d.hasUnitLines = false;
    WriteFile("~DimVert.tmp", VertexFiles::FormatDimParams(d));
    ASSERT_TRUE(Run(514, sel, 8, Path("~DimVert.tmp")));
    EXPECT_EQ(Output("~DimVert.tmp").back().text, "2' - 6 1/2\"");
    std::string bytes = VertexFiles::FormatDimParams(d);
    // The last line end starts at size - 2, so a search back from size - 3 finds the one before
    // it. Keeping up to and including that one drops exactly the last line.
    bytes.resize(bytes.rfind("\r\n", bytes.size() - 3) + 2); // 18 lines
    WriteFile("~DimVert.tmp", bytes);
    EXPECT_FALSE(Run(514, sel, 8, Path("~DimVert.tmp")));
}

// Decimals whose power of ten, or its product with the length, lies beyond
// the single range give no number text ("NaN", "inf"): the command ends
// with status 0, the sides written so far staying.
TEST_F(VertexCommands, DecimalsBeyondTheSingleRangeGiveNoLengthText)
{
    // The largest single is about 3.4e38. 10^40 and 10^39 lie beyond it by themselves; 10^30 fits
    // but not times 1e10, while times 10 it gives 1e31. With 38 decimals the power still fits, and
    // a length of 0 keeps the product at 0.
    const struct {
        float decimals, length;
        bool answered;
    } cases[] = {{40, 10, false}, {39, 10, false}, {30, 1e10f, false}, {30, 10, true}, {38, 0, true}};
    for (const auto& c : cases) {
        VertexFiles::DimParams d = Dim();
        d.DimDecimal = c.decimals;
        WriteFile("~DimVert.tmp", VertexFiles::FormatDimParams(d));
        ASSERT_TRUE(Run(514, Selection({{0, 0}, {c.length, 0}}), 8, Path("~DimVert.tmp"))) << c.decimals;
        EXPECT_EQ(answer_.substr(0, 8), c.answered ? " 1\r\n 5\r\n" : " 0\r\n 5\r\n") << c.decimals;
        for (const TypedRecord& r : Output("~DimVert.tmp")) {
            EXPECT_EQ(r.text.find("NaN"), std::string::npos) << r.text;
            EXPECT_EQ(r.text.find("inf"), std::string::npos) << r.text;
        }
    }
    UseEnglishLetters();
    // Replaces the file just written by UseEnglishLetters with one asking for 40 decimals; the
    // country file stays.
    WriteFile("optklo/alpha2.opt", "ABC\r\nArea\r\n40\r\n");
    ASSERT_TRUE(Run(520, kTriangle));
    EXPECT_EQ(answer_.substr(0, 8), " 0\r\n 5\r\n");
    // The letters go out before any number is formatted, so they are there when the first text
    // with a number fails. A full result has six records.
    EXPECT_EQ(Output().size(), 3u); // the side letters only
}

TEST_F(VertexCommands, RoofOfARectangle)
{
    ASSERT_TRUE(Run(515, Selection({{0, 0}, {10, 0}, {10, 4}, {0, 4}})));
    EXPECT_EQ(answer_.substr(0, 8), " 1\r\n 5\r\n");
    const auto r = Output();
    // Hips at equal angles from the corners of a 10 by 4 rectangle meet half the width in, at (8,
    // 2) and (2, 2). After these four lines the inner outline has collapsed onto the ridge, which
    // adds a line of no length at (8, 2) and the ridge itself.
    ASSERT_EQ(r.size(), 6u);
    ExpectLine(r[0], {10, 0, 0, 8, 2, 0});
    ExpectLine(r[1], {10, 4, 0, 8, 2, 0});
    ExpectLine(r[2], {0, 4, 0, 2, 2, 0});
    ExpectLine(r[3], {0, 0, 0, 2, 2, 0});
    ExpectLine(r[4], {8, 2, 0, 8, 2, 0});
    ExpectLine(r[5], {8, 2, 0, 2, 2, 0});
    ASSERT_TRUE(Run(515, Selection({{0, 0}, {10, 0}})));
    EXPECT_EQ(answer_.substr(0, 8), " 0\r\n 5\r\n");
    // An outline whose passes do not collapse ends after as many passes as
    // it has corners, with status 0; the lines drawn so far stay.
    ASSERT_TRUE(Run(515, Selection({{13.0601f, 0}, {6.01936f, 10.4258f}, {-7.93358f, 13.7414f}, {-21.744f, 0},
                                    {-2.61246f, -4.52491f}, {5.71834f, -9.90444f}})));
    EXPECT_EQ(answer_.substr(0, 8), " 0\r\n 5\r\n");
    // Status 0 does not mean an empty file: the output holds what was drawn before the passes ran
    // out.
    EXPECT_GT(Output().size(), 6u);
}

// Only the first outline has the caller's records; the inner ones are the
// library's own (x, y) records whatever the caller's record length.
TEST_F(VertexCommands, RoofInnerOutlinesKeepTheirOwnRecords)
{
    // The roof needs just x and y. The third single in each record is there to be skipped: if the
    // step of 12 bytes were used for the inner outlines as well, the second pass would read wrong
    // corners and the ridge would not match.
    const LibMath::Settings ieee{1033, false};
    std::string withZ; // x, y, z records of 12 bytes
    for (const auto& [x, y] : {std::pair{0.f, 0.f}, {10.f, 0.f}, {10.f, 4.f}, {0.f, 4.f}})
        withZ += LibMath::PackSingles2(ieee, x, y) + LibMath::SingleToBin4(ieee, 1.5f);
    ASSERT_TRUE(Run(515, withZ, 12));
    EXPECT_EQ(answer_.substr(0, 8), " 1\r\n 5\r\n");
    const auto r = Output();
    ASSERT_EQ(r.size(), 6u); // the hips and, from the second pass, the ridge
    ExpectLine(r[0], {10, 0, 0, 8, 2, 0});
    ExpectLine(r[5], {8, 2, 0, 2, 2, 0});
    // Records shorter than a vertex: the first pass reads what it reads, and
    // the passes after it shrink as ever instead of doubling.
    ASSERT_TRUE(Run(515, Selection({{0, 0}, {10, 0}, {10, 4}, {0, 4}}), 4));
    // Only the end of the command is checked here, since with a step of 4 bytes the vertices
    // overlap and the lines have no useful shape.
    EXPECT_EQ(answer_.substr(0, 8), " 1\r\n 5\r\n");
}

TEST_F(VertexCommands, NumbersAndLettersLabelTheVerticesOutside)
{
    UseEnglishLetters();
    ASSERT_TRUE(Run(518, kSquare));
    auto r = Output();
    ASSERT_EQ(r.size(), 4u);
    // Each label stands 0.2 from its corner in x and in y, outside the square on at least one
    // side: the first at (-0.2, 0.2), the third at (10.2, 10.2).
    const float at[][2] = {{-0.2f, 0.2f}, {10.2f, 0.2f}, {10.2f, 10.2f}, {0.2f, 10.2f}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(r[i].text, std::to_string(i + 1));
        EXPECT_FLOAT_EQ(r[i].x, at[i][0]);
        EXPECT_FLOAT_EQ(r[i].y, at[i][1]);
        EXPECT_EQ(r[i].style, -1);
    }
    std::vector<std::pair<float, float>> many;
    // One letter names 26 vertices and two letters 26 * 26 = 676, together 702. The 703rd vertex
    // has no name left and starts again at "A". The y changing between 0 and 1 keeps the points
    // from lying on one line.
    for (int i = 0; i < 703; ++i)
        many.emplace_back(static_cast<float>(i), static_cast<float>(i % 2));
    ASSERT_TRUE(Run(519, Selection(many)));
    r = Output();
    ASSERT_EQ(r.size(), 703u);
    EXPECT_EQ(r[0].text, "A");
    EXPECT_EQ(r[26].text, "AA");
    EXPECT_EQ(r[51].text, "AZ");
    EXPECT_EQ(r[52].text, "BA");
    EXPECT_EQ(r[701].text, "ZZ");
    EXPECT_EQ(r[702].text, "A");
}

TEST_F(VertexCommands, LettersFallBackToTheFilesBesideTheLibrary)
{
    ASSERT_TRUE(Run(519, kTriangle)); // no optklo/ here: the shipped Greek letters
    const auto r = Output();
    ASSERT_EQ(r.size(), 3u);
    // Texts are compared as raw bytes. The letters are single-byte codes in a row, so the third
    // vertex has \x82.
    EXPECT_EQ(r[0].text, "\x80");
    EXPECT_EQ(r[2].text, "\x82");
}

TEST_F(VertexCommands, TheCountryNumberNamesTheLetterFileByItsUnsignedDigits)
{
    fs::create_directory(Path("optklo"));
    // The number is taken as 16 bits without a sign, so -1 names alpha65535.opt. In "4,1" the
    // comma ends the item, and the 1 is not read.
    const struct {
        const char* country;
        const char* letterFile;
    } cases[] = {{"0", "optklo/alpha0.opt"},
                 {"-1", "optklo/alpha65535.opt"},
                 {" 3", "optklo/alpha3.opt"},
                 // The number is the file's first item: blank lines before it
                 // are passed over, a comma, blank or tab ends it.
                 {"4,1", "optklo/alpha4.opt"},
                 {"\r\n\r\n 5", "optklo/alpha5.opt"},
                 {"6 English", "optklo/alpha6.opt"},
                 {"7\t", "optklo/alpha7.opt"}};
    for (const auto& c : cases) {
        WriteFile("optklo/country.opt", std::string(c.country) + "\r\n");
        WriteFile(c.letterFile, "QRS\r\nW\r\n2\r\n");
        ASSERT_TRUE(Run(519, kTriangle)) << c.country;
        const auto r = Output();
        ASSERT_EQ(r.size(), 3u) << c.country;
        EXPECT_EQ(r[0].text, "Q");
        EXPECT_EQ(r[2].text, "S");
        // All cases write the same letters, so a file left from an earlier case would hide a
        // number read wrongly.
        fs::remove(Path(c.letterFile));
    }
}

// The option files are text files of any line end: CR LF, CR alone or LF
// alone end a line, as the runtime's text input ends them.
TEST_F(VertexCommands, LetterFilesReadLinesEndedByCarriageReturnOrLineFeed)
{
    fs::create_directory(Path("optklo"));
    // The same line end is used in both files, so the country number, the letters, the word and
    // the decimals all depend on it.
    for (const std::string e : {"\r\n", "\r", "\n"}) {
        SCOPED_TRACE(e == "\r" ? "CR" : e == "\n" ? "LF" : "CR LF");
        WriteFile("optklo/country.opt", "2" + e);
        WriteFile("optklo/alpha2.opt", "XYZ" + e + "Area" + e + "1" + e);
        ASSERT_TRUE(Run(519, kTriangle));
        auto r = Output();
        ASSERT_EQ(r.size(), 3u);
        EXPECT_EQ(r[0].text, "X");
        EXPECT_EQ(r[2].text, "Z");
        ASSERT_TRUE(Run(520, kTriangle));
        r = Output();
        ASSERT_EQ(r.size(), 6u);
        // The letters of the sides are records 0 to 2 and the three lines of the computation 3 to
        // 5. The single decimal shows that the third line was found.
        EXPECT_EQ(r[3].text, "X=3.0, Y=4.0, Z=5.0");
        EXPECT_EQ(r[5].text.substr(0, 5), "Area=");
    }
}

// The end-of-file byte of older editors ends an option file, as the
// runtime's text input takes it: whatever follows it is not read.
TEST_F(VertexCommands, LetterFilesEndAtTheEndOfFileByte)
{
    fs::create_directory(Path("optklo"));
    // The byte stands straight after the country number, straight after the decimals, and on a
    // line of its own with more text behind it. In the first two cases it also has to end the
    // item, as no line end does.
    const struct {
        const char* country;
        const char* letters;
        const char* sides;
    } cases[] = {{"2\x1a", "XYZ\r\nArea\r\n1\r\n", "X=3.0, Y=4.0, Z=5.0"},
                 {"2\r\n", "XYZ\r\nArea\r\n1\x1a", "X=3.0, Y=4.0, Z=5.0"},
                 {"2\r\n\x1a", "XYZ\r\nArea\r\n2\r\n\x1a\r\n", "X=3.00, Y=4.00, Z=5.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letters);
        WriteFile("optklo/country.opt", c.country);
        WriteFile("optklo/alpha2.opt", c.letters);
        ASSERT_TRUE(Run(520, kTriangle));
        EXPECT_EQ(answer_.substr(0, 8), " 1\r\n 5\r\n");
        const auto r = Output();
        ASSERT_EQ(r.size(), 6u);
        EXPECT_EQ(r[0].text, "X");
        EXPECT_EQ(r[3].text, c.sides);
    }
}

TEST_F(VertexCommands, TriangleAreaWritesItsComputation)
{
    UseEnglishLetters();
    ASSERT_TRUE(Run(520, kTriangle));
    auto r = Output();
    ASSERT_EQ(r.size(), 6u);
    // The side letters stand at the middle of their sides, (1.5, 0) for the first. The computation
    // is set beside the triangle at x = 3.2 from y = 4 down in steps of 0.36. With T = 6 the root
    // is that of 6 * 3 * 2 * 1 = 36, so the area is 6.
    const struct {
        const char* text;
        float x, y;
    } expected[] = {{"A", 1.5f, 0},
                    {"B", 3, 2},
                    {"C", 1.5f, 2},
                    {"A=3.000, B=4.000, C=5.000", 3.2f, 4},
                    {"T=(A+B+C)/2=6.000", 3.2f, 3.64f},
                    {"Area=\xFB(T*(T-A)*(T-B)*(T-C))=6.000", 3.2f, 3.28f}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(r[i].text, expected[i].text);
        EXPECT_FLOAT_EQ(r[i].x, expected[i].x);
        EXPECT_FLOAT_EQ(r[i].y, expected[i].y);
    }
    ASSERT_TRUE(Run(520, kTriangle, 8, "", false, 1032)); // Greek separators, the same root sign
    r = Output();
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[5].text, "Area=\xFB(T*(T-A)*(T-B)*(T-C))=6,000");
    // Four vertices are no triangle: the command answers with status 0 and writes no record.
    ASSERT_TRUE(Run(520, kSquare));
    EXPECT_EQ(answer_.substr(0, 8), " 0\r\n 5\r\n");
    EXPECT_TRUE(Output().empty());

    // The decimals are the first item from the third line on.
    const struct {
        const char* third;
        const char* sides;
    } decimals[] = {{"2,5", "A=3.00, B=4.00, C=5.00"}, {"\r\n1", "A=3.0, B=4.0, C=5.0"}, {" 0 decimals", "A=3, B=4, C=5"}};
    // "2,5" gives two decimals because the comma ends the item, a blank third line is passed over,
    // and 0 decimals leave out the separator too.
    for (const auto& d : decimals) {
        WriteFile("optklo/alpha2.opt", std::string("ABC\r\nArea\r\n") + d.third + "\r\n");
        ASSERT_TRUE(Run(520, kTriangle)) << d.third;
        EXPECT_EQ(answer_.substr(0, 8), " 1\r\n 5\r\n") << d.third;
        r = Output();
        ASSERT_EQ(r.size(), 6u) << d.third;
        EXPECT_EQ(r[3].text, d.sides);
    }
}

// Refused differs from failed. A refused request makes the call return false and leaves the
// control file as it was; a failed command returns true and writes an answer with status 0. The
// last two runs of this test are of the second kind.
TEST_F(VertexCommands, RefusedRequestsGetNoAnswerAndNoCrash)
{
    const std::string sel = Path("~vert2.tmp");
    // A request is five lines: command, record length, byte count, selection file and parameter.
    // Each row spoils one thing of an otherwise good request, such as a count of 64 for a file of
    // 32 bytes, or a file outside the control file's folder.
    const struct {
        const char* why;
        std::string request;
        std::string selection;
    } cases[] = {
        {"byte count 0", " 512\r\n 8\r\n 0\r\n" + sel + "\r\n\r\n", kSquare},
        {"byte count not whole", " 512\r\n 8\r\n 23.5\r\n" + sel + "\r\n\r\n", kSquare},
        {"short selection file", " 512\r\n 8\r\n 64\r\n" + sel + "\r\n\r\n", kSquare},
        {"no selection file", " 512\r\n 8\r\n 32\r\n" + sel + "\r\n\r\n", ""},
        {"selection elsewhere", " 512\r\n 8\r\n 32\r\n/tmp/~vert2.tmp\r\n\r\n", kSquare},
        {"output elsewhere", " 518\r\n 8\r\n 32\r\n" + sel + "\r\n/tmp/~vertex.tmp\r\n", kSquare},
        {"abc as command", "abc\r\n 8\r\n 32\r\n" + sel + "\r\n\r\n", kSquare},
        {"four lines", " 512\r\n 8\r\n 32\r\n" + sel + "\r\n", kSquare},
        {"missing hatch file", " 511\r\n 8\r\n 32\r\n" + sel + "\r\n" + Path("hatch.tmp") + "\r\n", kSquare},
    };
    for (const auto& c : cases) {
        // RunRaw writes no selection for an empty one, so the file of the row before must go, or
        // the row without a selection file would find it.
        fs::remove(Path("~vert2.tmp"));
        EXPECT_FALSE(RunRaw(c.request, c.selection)) << c.why;
        EXPECT_EQ(Bytes("~vert1.tmp"), c.request) << c.why; // the request stays unanswered
    }
    // A hatch file has five lines, the last being the mask, which may be blank but not absent.
    WriteFile("hatch.tmp", " 2\r\n 90\r\n 1\r\n 0\r\n"); // four lines
    EXPECT_FALSE(Run(511, kSquare, 8, Path("hatch.tmp")));
    EXPECT_FALSE(VertexFiles::CallVertex(false, 1033, Path("missing.tmp")));
    EXPECT_FALSE(VertexFiles::CallVertex(false, 1033, "   "));
    // Records that cannot be counted: the command fails; reads past the
    // selection give 0 (a base of length 0 here).
    ASSERT_TRUE(Run(512, kSquare, 0));
    EXPECT_EQ(answer_, " 0\r\n 4\r\n 0\r\n");
    ASSERT_TRUE(Run(521, Selection({{1, 1}}), 0));
    EXPECT_EQ(answer_.substr(0, 8), " 0\r\n 5\r\n");
}

// The folder checks at entry: the selection file named with another
// spelling of the control file's folder (a dot segment, a link to the
// folder) lies beside it; a pipe or a folder in place of a protocol file is
// no file, refused at once without waiting on the pipe.
TEST_F(VertexCommands, OtherSpellingsOfTheFolderAndFilesThatAreNone)
{
    const std::string square = " 512\r\n 8\r\n 32\r\n";
    // The link leads back to the folder it lies in, so link/~vert2.tmp is the very file beside the
    // control file. remove_all in TearDown deletes the link without following it.
    fs::create_directory_symlink(dir_, Path("link"));
    for (const std::string& sel : {Path("./~vert2.tmp"), Path("link/~vert2.tmp"), Path("link/./~vert2.tmp")}) {
        fs::remove(Path("~vert2.tmp"));
        EXPECT_TRUE(RunRaw(square + sel + "\r\n\r\n", kSquare)) << sel;
    }
    fs::remove(Path("~vert2.tmp"));
    fs::create_directory(Path("~vert2.tmp"));
    // The empty selection keeps RunRaw from writing, so the folder made above stays in place of
    // the file.
    EXPECT_FALSE(RunRaw(square + Path("~vert2.tmp") + "\r\n\r\n", "")) << "a folder as the selection";
    fs::remove(Path("~vert2.tmp"));
    // Nobody opens this pipe for writing, so a plain open for reading would block and the test
    // would hang instead of failing.
    ASSERT_EQ(mkfifo(Path("~vert2.tmp").c_str(), 0600), 0);
    EXPECT_FALSE(RunRaw(square + Path("~vert2.tmp") + "\r\n\r\n", "")) << "a pipe as the selection";
    fs::remove(Path("~vert2.tmp"));
    fs::remove(Path("~vert1.tmp"));
    ASSERT_EQ(mkfifo(Path("~vert1.tmp").c_str(), 0600), 0);
    // Called without RunRaw, which would first try to write the request into the pipe.
    EXPECT_FALSE(VertexFiles::CallVertex(false, 1033, Path("~vert1.tmp"))) << "a pipe as the control file";
}

TEST(VertexFactory, ClassesAndFailureCodes)
{
    // This test does not use the fixture and may run first or alone, so it loads the library
    // itself. Loading it a second time in the same process succeeds too.
    ASSERT_TRUE(com::LoadServer(KLVERTEX_PATH).Ok());
    std::unique_ptr<com::Object> v;
    EXPECT_TRUE(com::Create("{4033ad23-8bfa-11d4-938e-a1f40e7ef67e}", v).Ok());
    ASSERT_TRUE(v);
    rt::Variant result;
    std::vector<rt::Variant> none;
    // An unknown member and a known one with too few arguments are told apart by their codes.
    EXPECT_EQ(v->Invoke(0x60030099, none, result).number, com::kMemberNotFound);
    EXPECT_EQ(v->Invoke(0x60030001, none, result).number, com::kBadParamCount);
    // A blank file name is no error of the call: it succeeds and the result is false.
    std::vector<rt::Variant> blank{rt::Variant("  ")};
    EXPECT_TRUE(v->Invoke(0x60030001, blank, result).Ok());
    EXPECT_FALSE(result.toBool());

    std::unique_ptr<com::Object> w;
    EXPECT_EQ(com::Create("klVertex.cNothing", w).number, com::kClassNotRegistered);
    EXPECT_FALSE(w);
    const com::HResult missing = com::LoadServer("/nonexistent/libnothing.so");
    EXPECT_EQ(missing.number, com::kModuleNotFound);
    EXPECT_NE(missing.description.find("libnothing"), std::string::npos);
    EXPECT_EQ(com::Register("NoDot", "{4033AD23-8BFA-11D4-938E-A1F40E7EF67E}", nullptr).number, com::kInvalidArgument);

    // A run-time error of a command comes back as its failure code.
    char tmpl[] = "/tmp/vfactXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string control = std::string(tmpl) + "/~vert1.tmp";
    // The control file is found, but its first line is no number. Through CallVertex the same
    // fault shows only as false; the object itself gives the code.
    ASSERT_TRUE(VertexFiles::SaveFile(control, "abc\r\n"));
    std::vector<rt::Variant> file{rt::Variant(QByteArray::fromStdString(control))};
    const com::HResult r = v->Invoke(0x60030001, file, result);
    // The number is signed and negative for a failure, so it is compared as unsigned. The low part
    // 0x000D is 13, the runtime's error number for a type mismatch.
    EXPECT_EQ(static_cast<uint32_t>(r.number), 0x800A000Du); // type mismatch
    EXPECT_FALSE(result.toBool());
    // No TearDown runs for this folder, so the test removes it here.
    fs::remove_all(tmpl);
}

} // namespace
