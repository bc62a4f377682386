// The RTF reader into a recording member table: the document, characters,
// control words, pages, tables, font and colour tables, and the state it
// switches on the control for its duration.
#include "RtfTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

TEST(RtfImport, OneParagraphIsOneTextAtTheTopLeftTextCorner)
{
    RtfTable t;
    ASSERT_TRUE(t.Import(RtfDoc("\\pard Hello\\par Tail")));
    ASSERT_EQ(t.texts.size(), 1u);
    const RtfTextCall& c = t.texts[0];
    EXPECT_EQ(c.text, "Hello");
    EXPECT_NEAR(c.x, 100 + RtfTable::Units(1440), 1e-4);
    EXPECT_NEAR(c.y, 200 - RtfTable::Units(1440), 1e-4);
    EXPECT_FLOAT_EQ(c.z, 3);
    EXPECT_EQ(c.layer, 4);
    EXPECT_EQ(c.props.toText(), "k=v");
    // Arial with character set 0 is the control's slot 2.
    EXPECT_EQ(c.font, 2);
    EXPECT_EQ(c.charset, 0);
    // The line height of 14 pixels (210 twips) over the initial height.
    EXPECT_NEAR(c.scale, RtfTable::Units(210) / 0.3f, 1e-4);
    EXPECT_FLOAT_EQ(c.angle, 0);
    EXPECT_EQ(c.clr, -1);
    EXPECT_EQ(c.width, -1);
    EXPECT_EQ(c.style, -1);
    EXPECT_FALSE(c.bold || c.italic || c.underline || c.strike);
    EXPECT_TRUE(t.lines.empty());
}

TEST(RtfImport, RefusedDocumentsMakeNothing)
{
    struct Case {
        std::string name, bytes;
        bool scaleSetBack;
    };
    const Case cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF" + RtfDoc("\\pard A\\par"), false},
        {"not rtf", "{\\rtf2\\ansi \\pard A\\par}", false},
        {"empty", "", false},
        {"no paragraph start", RtfDoc("A\\par"), true},
    };
    for (const Case& c : cases) {
        RtfTable t;
        EXPECT_FALSE(t.Import(c.bytes)) << c.name;
        EXPECT_TRUE(t.texts.empty()) << c.name;
        EXPECT_EQ(t.Count("AutoRedraw=False"), 0) << c.name;
        EXPECT_FLOAT_EQ(t.props[45].toSingle(), 2.0f) << c.name;
        EXPECT_EQ(t.Count("SetKeloProperty(45,1)"), c.scaleSetBack ? 1 : 0) << c.name;
        EXPECT_EQ(t.Count("SetKeloProperty(45,2)"), c.scaleSetBack ? 1 : 0) << c.name;
    }
    RtfTable t;
    EXPECT_FALSE(t.reader.ImportRTF(QDir(t.dir.path()).filePath("none.rtf").toStdString(), 0, 0, 0, 0,
                                    rt::Variant()));
    t.reader.oKelo = nullptr;
    EXPECT_FALSE(t.Import(RtfDoc("\\pard A\\par")));
    EXPECT_TRUE(t.calls.empty());
}

TEST(RtfImport, CharactersEscapesAndIgnoredGroups)
{
    struct Case {
        std::string body;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"\\pard a\\\\b\\par", {"a\\b"}},
        {"\\pard \\{x\\}\\par", {"{x}"}},
        {"\\pard \\'e1bc\\par", {"\xE1" "bc"}},
        {"\\pard \\'C1\\'e2\\par", {"\xC1\xE2"}},
        {"\\pard A{\\*\\generator x {y}}B\\par", {"AB"}},
        {"\\pard {A}{{B}}\\par", {"AB"}},
        // A control word's delimiter is read as text.
        {"\\pard\\plain,x\\par", {",x"}},
        {"\\pard A\\par B", {"A"}},
        {"\\pard A\\par\\par B\\par", {"A", "B"}},
        // Pictures are skipped whole.
        {"\\pard A{\\pict\\wmetafile8 {x}0a0b}B\\par", {"AB"}},
        // A line feed alone stays in the text; CR LF goes.
        {"\\pard A\r\nB\\par", {"AB"}},
    };
    for (const Case& c : cases) {
        RtfTable t;
        ASSERT_TRUE(t.Import(RtfDoc(c.body))) << c.body;
        ASSERT_EQ(t.texts.size(), c.texts.size()) << c.body;
        for (size_t i = 0; i < c.texts.size(); ++i)
            EXPECT_EQ(t.texts[i].text, c.texts[i]) << c.body;
    }
}

TEST(RtfImport, BoldWordsLeaveTextsPlain)
{
    RtfTable t;
    ASSERT_TRUE(t.Import(RtfDoc("\\pard \\b Bold\\b0  plain\\par")));
    ASSERT_EQ(t.texts.size(), 1u);
    EXPECT_FALSE(t.texts[0].bold);
    EXPECT_EQ(t.texts[0].text, "Bold plain");
}

TEST(RtfImport, PageBreakMovesOnePaperHeightLower)
{
    struct Case {
        std::string header;
        double paperH;
    };
    const Case cases[] = {{"", 16838}, {"\\paperw12240\\paperh15840", 15840}, {"\\paperh15840", 16838}};
    for (const Case& c : cases) {
        RtfTable t;
        ASSERT_TRUE(t.Import(RtfDoc("\\pard A\\par\\page B\\par", c.header))) << c.header;
        ASSERT_EQ(t.texts.size(), 2u);
        EXPECT_NEAR(t.texts[1].y, t.texts[0].y - RtfTable::Units(c.paperH), 1e-3) << c.header;
        EXPECT_NEAR(t.texts[1].x, t.texts[0].x, 1e-4) << c.header;
    }
}

TEST(RtfImport, MarginsPlaceTheText)
{
    RtfTable t;
    ASSERT_TRUE(t.Import(RtfDoc("\\pard A\\par", "\\margl720\\margt2880\\margr0")));
    ASSERT_EQ(t.texts.size(), 1u);
    EXPECT_NEAR(t.texts[0].x, 100 + RtfTable::Units(720), 1e-4);
    EXPECT_NEAR(t.texts[0].y, 200 - RtfTable::Units(2880), 1e-4);
}

TEST(RtfImport, TabsMoveTheParagraphsStart)
{
    RtfTable t;
    ASSERT_TRUE(t.Import(RtfDoc("\\pard\\tab A\\par\\pard B\\par", "\\deftab1440")));
    ASSERT_EQ(t.texts.size(), 2u);
    EXPECT_NEAR(t.texts[0].x, t.texts[1].x + RtfTable::Units(1440), 1e-4);
}

TEST(RtfImport, TableBordersAreDrawnPerCellAtTheRow)
{
    struct Case {
        std::string row;
        int tops, others;
    };
    const Case cases[] = {
        // Borders before the first boundary are cleared by it.
        {"\\trowd\\cellx1440\\clbrdrt\\cellx2880\\cellx4320 A\\cell B\\cell C\\cell\\row", 3, 0},
        {"\\trowd\\clbrdrt\\cellx1440\\cellx2880\\cellx4320 A\\cell B\\cell C\\cell\\row", 0, 0},
        {"\\trowd\\clbrdrt\\cellx1440 A\\cell\\row", 0, 0},
        {"\\trowd\\cellx1440\\clbrdrl\\clbrdrr\\clbrdrb\\cellx2880 A\\cell B\\cell\\row", 0, 6},
        // No cell ended: nothing drawn.
        {"\\trowd\\cellx1440\\clbrdrt\\cellx2880\\row", 0, 0},
    };
    for (const Case& c : cases) {
        RtfTable t;
        ASSERT_TRUE(t.Import(RtfDoc("\\pard" + c.row + "\\pard Z\\par"))) << c.row;
        int tops = 0;
        const float top = 200 - RtfTable::Units(1440);
        for (const RtfLineCall& l : t.lines) {
            EXPECT_EQ(l.args, 6u);
            EXPECT_FLOAT_EQ(l.z1, 0);
            EXPECT_FLOAT_EQ(l.z2, 0);
            if (l.y1 == top && l.y2 == top && l.x1 != l.x2)
                ++tops;
        }
        EXPECT_EQ(tops, c.tops) << c.row;
        EXPECT_EQ(static_cast<int>(t.lines.size()) - tops, c.others) << c.row;
    }
    RtfTable t;
    ASSERT_TRUE(t.Import(RtfDoc("\\pard\\trowd\\cellx1440\\clbrdrt\\cellx2880\\cellx4320 A\\cell B\\cell C\\cell\\row")));
    ASSERT_EQ(t.lines.size(), 3u);
    const float left = 100 + RtfTable::Units(1440);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(t.lines[i].x1, left + RtfTable::Units(1440.0 * i), 1e-4);
        EXPECT_NEAR(t.lines[i].x2, left + RtfTable::Units(1440.0 * (i + 1)), 1e-4);
    }
    // The cells' texts stand at their boundaries on the row's first line.
    ASSERT_EQ(t.texts.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(t.texts[i].text, std::string(1, char('A' + i)));
        EXPECT_NEAR(t.texts[i].x, left + RtfTable::Units(1440.0 * i), 1e-3);
        EXPECT_NEAR(t.texts[i].y, t.texts[0].y, 1e-4);
    }
}

TEST(RtfImport, MoreCellsThanBoundariesStayOnThePage)
{
    RtfTable t;
    ASSERT_TRUE(t.Import(RtfDoc("\\pard\\trowd\\cellx1440\\clbrdrt\\cellx2880 A\\cell B\\cell C\\cell D\\cell\\row")));
    ASSERT_EQ(t.texts.size(), 4u);
    EXPECT_EQ(t.lines.size(), 2u);
    for (const RtfTextCall& c : t.texts)
        EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y));
}

TEST(RtfImport, ColoursJoinThePaletteOnlyWhenNew)
{
    struct Case {
        size_t paletteSize;
        std::string colours;
        size_t after;
    };
    const Case cases[] = {
        // Red is entry 1 already; blue is new.
        {16, "{\\colortbl;\\red255\\green0\\blue0;}", 16},
        {16, "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}", 17},
        // A part that is not three colour words is skipped.
        {16, "{\\colortbl;\\red0\\green0;\\red0\\green0\\blue255;}", 17},
        {255, "{\\colortbl;\\red0\\green0\\blue255;}", 255},
        {16, "", 16},
    };
    for (const Case& c : cases) {
        RtfTable t;
        while (t.palette.size() < c.paletteSize)
            t.palette.push_back(0x123456);
        ASSERT_TRUE(t.Import(RtfDoc("\\pard A\\par", c.colours))) << c.colours;
        ASSERT_EQ(t.palettesSet.size(), 1u) << c.colours;
        EXPECT_EQ(t.palettesSet[0].size(), c.after) << c.colours;
        if (c.after == 17) {
            EXPECT_EQ(t.palettesSet[0][16], 0xFF0000) << c.colours;
        }
    }
}

TEST(RtfImport, FontsMatchTheControlsSlotsOrJoinThem)
{
    RtfTable t;
    const std::string doc = "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
                            "{\\f1\\froman\\fcharset161\\fprq2 Times New Roman;}{\\f2\\fmodern\\fcharset161 Courier New;}"
                            "{\\f3 Nameless;}}\r\n\\pard A\\par\\pard\\f0 B\\par\\pard\\f2 C\\par}";
    ASSERT_TRUE(t.Import(doc));
    // Courier New with set 161 is new: slot 3; the one without a family
    // word has no name and is left out.
    ASSERT_EQ(t.fontsSet.size(), 1u);
    EXPECT_EQ(t.fontsSet[0], (std::vector<std::string>{"", "Times New Roman", "Arial", "Courier New"}));
    EXPECT_EQ(t.fontSets, (std::vector<int32_t>{0, 161, 0, 0}));
    ASSERT_EQ(t.texts.size(), 3u);
    EXPECT_EQ(t.texts[0].font, 1);
    EXPECT_EQ(t.texts[0].charset, 161);
    EXPECT_EQ(t.texts[1].font, 2);
    EXPECT_EQ(t.texts[2].font, 3);
}

TEST(RtfImport, WithoutAFontTableTheControlsFontServes)
{
    RtfTable t;
    t.fontNames = {"", "", "Arial"};
    t.fontSets = {0, -1, 0};
    ASSERT_TRUE(t.Import("{\\rtf1\\ansi \\pard A\\par}"));
    ASSERT_EQ(t.texts.size(), 1u);
    EXPECT_EQ(t.texts[0].font, 0);
    // No table found: the slots are not handed back.
    EXPECT_TRUE(t.fontsSet.empty());
}

TEST(RtfImport, StateSwitchedForTheImportComesBack)
{
    RtfTable t;
    t.undoRecorder = false;
    t.autoRedraw = true;
    ASSERT_TRUE(t.Import(RtfDoc("\\pard A\\par\\pard B\\par")));
    ASSERT_EQ(t.texts.size(), 2u);
    for (const RtfTextCall& c : t.texts) {
        EXPECT_FALSE(c.autoRedraw);
        EXPECT_TRUE(c.undoRecorder);
        EXPECT_FLOAT_EQ(c.textScale, 1.0f);
    }
    EXPECT_TRUE(t.autoRedraw);
    EXPECT_FALSE(t.undoRecorder);
    EXPECT_FLOAT_EQ(t.props[45].toSingle(), 2.0f);
    EXPECT_EQ(t.command, 50);
    // The end: redraw back, the limits, the scale, the recorder.
    const auto at = [&t](const std::string& call) {
        return std::find(t.calls.begin(), t.calls.end(), call) - t.calls.begin();
    };
    const auto lastText = std::find(t.calls.rbegin(), t.calls.rend(), "Add_Text").base() - t.calls.begin() - 1;
    EXPECT_LT(lastText, at("AutoRedraw=True"));
    EXPECT_LT(at("AutoRedraw=True"), at("Command=50"));
    EXPECT_LT(at("Command=50"), at("SetKeloProperty(45,2)"));
    EXPECT_EQ(t.calls.back(), "UndoRecorderOn=False");
}

TEST(RtfImport, AFailingMemberEndsTheImportWithTheStateBack)
{
    RtfTable t;
    t.failAddText = true;
    EXPECT_FALSE(t.Import(RtfDoc("\\pard A\\par\\pard B\\par")));
    EXPECT_TRUE(t.autoRedraw);
    EXPECT_FALSE(t.undoRecorder);
    EXPECT_FLOAT_EQ(t.props[45].toSingle(), 2.0f);
    EXPECT_EQ(t.command, 0);
    EXPECT_EQ(t.Count("Add_Text"), 1);
}

TEST(RtfImport, NumbersOutOfRangeAndCutEscapesReadAsZero)
{
    // An escape cut by the end of the text, a font or boundary number
    // beyond the 32-bit range: read, nothing outside the text. A boundary
    // of 0 leaves no room: the word goes below an empty first line.
    struct Case {
        std::string body;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"\\pard \\'e", {}},
        {"\\pard \\'", {}},
        {"\\pard\\f99999999999 A\\par", {"A"}},
        {"\\pard\\trowd\\cellx99999999999 A\\cell\\row", {"\rA"}},
    };
    for (const Case& c : cases) {
        RtfTable t;
        EXPECT_TRUE(t.Import(RtfDoc(c.body))) << c.body;
        ASSERT_EQ(t.texts.size(), c.texts.size()) << c.body;
        for (size_t i = 0; i < c.texts.size(); ++i)
            EXPECT_EQ(t.texts[i].text, c.texts[i]) << c.body;
    }
    // The escape cut by the end of the file itself.
    RtfTable cut;
    EXPECT_TRUE(cut.Import("{\\rtf1\\ansi \\pard A\\par\\'e"));
    EXPECT_EQ(cut.texts.size(), 1u);
    // The size word's number beyond the range: size 0.
    RtfTable t;
    ASSERT_TRUE(t.Import(RtfDoc("\\pard\\fs99999999999 A\\par")));
    ASSERT_EQ(t.texts.size(), 1u);
    EXPECT_FLOAT_EQ(t.texts[0].scale, 0);
    // A print unit of 0 counts as 1.
    RtfTable u;
    u.props[63] = rt::Variant(0.0f);
    ASSERT_TRUE(u.Import(RtfDoc("\\pard A\\par")));
    ASSERT_EQ(u.texts.size(), 1u);
    EXPECT_NEAR(u.texts[0].x, 100 + 254.0f, 1e-3);
}

TEST(RtfImport, DamagedDocumentsAreReadToTheirEnd)
{
    // Binary data, braces that never close or close too often, a picture
    // or an ignorable group left open, a backslash or escape at the very
    // end: read as the rules say, and the import ends normally.
    const std::string nul(1, '\0');
    struct Case {
        std::string name, bytes;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"binary", RtfDoc("\\pard\\bin4 \x01" + nul + "\xFF\x02 X\\par"), {"\x01" + nul + "\xFF\x02 X"}},
        {"opened", RtfDoc("\\pard" + std::string(100000, '{') + "A\\par"), {"A"}},
        {"closed", RtfDoc("\\pard" + std::string(100000, '}') + "A\\par"), {"A"}},
        {"picture", "{\\rtf1\\ \\pard A\\par{\\pict 0a0b\\par", {"A"}},
        {"ignorable", "{\\rtf1\\ {\\*\\x \\pard A\\par", {}},
        {"backslash", "{\\rtf1\\ \\pard A\\par\\", {"A"}},
        {"word", "{\\rtf1\\ \\pard A\\par B\\par", {"A"}},
    };
    for (const Case& c : cases) {
        RtfTable t;
        EXPECT_TRUE(t.Import(c.bytes)) << c.name;
        ASSERT_EQ(t.texts.size(), c.texts.size()) << c.name;
        for (size_t i = 0; i < c.texts.size(); ++i)
            EXPECT_EQ(t.texts[i].text, c.texts[i]) << c.name;
        EXPECT_EQ(t.command, 50) << c.name;
    }
}

TEST(RtfImport, LineEndsAfterControlWordsEndThem)
{
    // A line end (written for "%") right after a control word ends the
    // word and goes; inside the text CR LF and CR go and a lone LF stays.
    struct Place {
        std::string name, fonts, body;
        std::vector<std::string> texts, lfTexts; // lfTexts empty: as texts
        float twips;                             // line height of the last text
        int16_t font;
    };
    const std::string arial = "{\\f0\\fswiss\\fcharset0 Arial;}";
    const Place places[] = {
        {"word", arial, "\\pard Hello\\par%World\\par%", {"Hello", "World"}, {}, 210, 2},
        {"number", arial, "\\pard\\fs24%Big\\par%", {"Big"}, {}, 270, 2},
        {"text", arial, "\\pard Hel%lo\\'e9%t\\par", {"Hello\xe9t"}, {"Hel\nlo\xe9\nt"}, 210, 2},
        {"font table", "%{\\f0\\fswiss%\\fcharset0 Arial;}", "\\pard A\\par", {"A"}, {}, 210, 2},
    };
    for (const char* end : {"\r\n", "\r", "\n"}) {
        for (const Place& p : places) {
            std::string doc = "{\\rtf1\\ansi\\deff0{\\fonttbl" + p.fonts + "}%" + p.body + "}";
            for (size_t at = doc.find('%'); at != std::string::npos; at = doc.find('%', at))
                doc.replace(at, 1, end);
            const std::string style = p.name + (end[0] == '\n' ? " LF" : end[1] ? " CR LF" : " CR");
            const std::vector<std::string>& want = end[0] == '\n' && !p.lfTexts.empty() ? p.lfTexts : p.texts;
            RtfTable t;
            ASSERT_TRUE(t.Import(doc)) << style;
            ASSERT_EQ(t.texts.size(), want.size()) << style;
            for (size_t i = 0; i < want.size(); ++i)
                EXPECT_EQ(t.texts[i].text, want[i]) << style;
            EXPECT_NEAR(t.texts.back().scale, RtfTable::Units(p.twips) / 0.3f, 1e-4) << style;
            EXPECT_EQ(t.texts.back().font, p.font) << style;
        }
    }
}

TEST(RtfImport, HelpersReadKeywordsAndEscapes)
{
    struct Case {
        std::string text, keyword;
        std::optional<int32_t> value;
    };
    const Case cases[] = {
        {"\\paperh16838\\paperw", "\\paperh", 16838}, {"\\margl-360 ", "\\margl", -360},
        {"\\margl024\\margl30", "\\margl", 30},      {"\\deff0x", "\\deff", std::nullopt},
        {"{\\deftab}", "\\deftab", std::nullopt},     {"\\deff 7 }", "\\deff", 7},
        {"\\paperh99999999999", "\\paperh", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RtfImport::GetKeywordValue(c.text, c.keyword), c.value) << c.text;
    for (const char* plain : {"24", "-360", " 7 ", "0", "1.5"})
        EXPECT_TRUE(RtfImport::IsPlainNumber(plain)) << plain;
    for (const char* other : {"024", "+1", "1x", "", "-0", "1.50", "-", "a1"})
        EXPECT_FALSE(RtfImport::IsPlainNumber(other)) << other;
    EXPECT_EQ(RtfImport::RTFCharCode("\\'e1"), 0xE1);
    EXPECT_EQ(RtfImport::RTFCharCode("\\'zz"), 0);
    EXPECT_EQ(RtfImport::RTFCharCode("\\'4"), 0x40);
    EXPECT_EQ(RtfImport::RTFCharCode("A"), 'A');
    EXPECT_EQ(RtfImport::RTFCharCode("AB"), 0);
    std::string unclosed = "{\\rtf1\\ {\\*\\x {a}";
    RtfImport::RemoveIgnorableGroups(unclosed);
    EXPECT_EQ(unclosed, "{\\rtf1\\ {\\*\\x {a}");
    std::string twice = "{\\*\\g a}X{\\*\\g a}Y";
    RtfImport::RemoveIgnorableGroups(twice);
    EXPECT_EQ(twice, "XY");
}

// The one-pass removal gives what removing each group's every occurrence
// in turn gives, on each text.
void ExpectRemovalAsGroupByGroup(const std::vector<std::string>& texts)
{
    for (const std::string& text : texts) {
        std::string fast = text, each = text;
        RtfImport::RemoveIgnorableGroups(fast);
        RtfImport::RemoveIgnorableGroupsEach(each);
        ASSERT_EQ(fast, each) << text;
    }
}

// A document of 30,000 words, each between its bookmark's two groups; the
// words alone are given back in `words`.
std::string BookmarkedDocument(std::string& words)
{
    std::string doc = "{\\rtf1\\pard ";
    for (int i = 0; i < 30000; ++i) {
        doc += "{\\*\\bkmkstart b" + std::to_string(i) + "}w" + std::to_string(i) + " {\\*\\bkmkend b" +
               std::to_string(i) + "}";
        words += "w" + std::to_string(i) + " ";
    }
    return doc;
}

// The ignorable groups go in one pass with the result of removing each
// group's every occurrence in turn: groups joined by a removal, nested
// ones, unclosed ones, on texts of the characters that matter.
TEST(RtfImportHelpers, IgnorableGroupsGoInOnePassAsGroupByGroup)
{
    const std::vector<std::string> fixed = {
        "{{\\*a}\\*a}b", "{\\{\\*x}\\*y}z", "{\\*a}{\\*b{\\*a}}c{\\*a}", "{\\*{\\*x}}y}", "a{\\*a}{\\*q {\\*a}", "{\\*}",
        "{\\*\\bkmkstart b1}word{\\*\\bkmkend b1}", "\\{\\*a}", ""};
    std::mt19937 rng(20261216);
    const char alphabet[] = {'{', '}', '\\', '*', 'a', '{', '\\', '*'};
    std::vector<std::string> texts = fixed;
    for (int k = 0; k < 4000; ++k) {
        std::string t(rng() % 24, ' ');
        for (char& c : t)
            c = alphabet[rng() % sizeof alphabet];
        texts.push_back(t);
    }
    ExpectRemovalAsGroupByGroup(texts);
    // A document of many bookmarks loses them all, its words kept.
    std::string words;
    std::string doc = BookmarkedDocument(words);
    RtfImport::RemoveIgnorableGroups(doc);
    EXPECT_EQ(doc, "{\\rtf1\\pard " + words);
}

// A group left open ends the removal; the groups removed before it go from
// the text behind it too, in their order. A long document cut short inside
// a group loses its bookmarks as a whole one does.
TEST(RtfImportHelpers, AGroupLeftOpenEndsTheRemovalAsGroupByGroup)
{
    const std::vector<std::string> fixed = {
        "{\\*a}x{\\*b}{\\*{\\*a}y{\\*a}", "{\\*a}{\\*b}{\\*c{\\*b}{\\*a}", "{\\*b}{\\*a}{\\*{\\*{\\*b}a}}",
        "{\\*\\*a}{\\*{\\*\\*a}{\\*a}}", "x{\\*", "{\\*a}{\\*a}{\\*"};
    std::mt19937 rng(20261217);
    const char alphabet[] = {'{', '}', '\\', '*', 'a', 'b', '{', '\\', '*', '}'};
    std::vector<std::string> texts = fixed;
    for (int k = 0; k < 4000; ++k) {
        std::string t(rng() % 40, ' ');
        for (char& c : t)
            c = alphabet[rng() % sizeof alphabet];
        t.insert(rng() % (t.size() + 1), "{\\*");
        texts.push_back(t);
    }
    ExpectRemovalAsGroupByGroup(texts);
    std::string words;
    std::string doc = BookmarkedDocument(words);
    doc += "{\\*\\bkmkstart cut {\\*\\bkmkend b7}";
    RtfImport::RemoveIgnorableGroups(doc);
    EXPECT_EQ(doc, "{\\rtf1\\pard " + words + "{\\*\\bkmkstart cut ");
}

} // namespace
