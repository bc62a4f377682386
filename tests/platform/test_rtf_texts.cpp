// The texts of the runs the reader gives: the runs of many paragraphs share
// blocks of text underneath, yet each text behaves as a string of its own;
// and text joins its run exactly when the formats are equal.
#include "platform/rtf/Rtf.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace rtf;

namespace {

std::vector<rtf::Run> RunsOf(const char* text)
{
    const Document d = ReadRtf(QByteArray(text));
    EXPECT_EQ(d.blocks.size(), 1u);
    return std::get<Paragraph>(d.blocks.at(0)).runs;
}

QStringList Texts(const std::vector<rtf::Run>& runs)
{
    QStringList t;
    for (const rtf::Run& r : runs) t << r.text;
    return t;
}

const char* const kFourRuns = "{\\rtf1\\ansi\\ansicpg1253 one {\\b two}\\'e1{\\i three}\\tab four\\par}";

// Every change to one text, while the other runs live or after they are
// gone, leaves the others as they were; every text ends in a
// zero for callers that read it as a C string.
TEST(RtfRunTexts, EachTextChangesAlone)
{
    using Change = void (*)(QString&);
    const Change changes[] = {
        [](QString& s) { s.append(QStringLiteral("xyz")); },
        [](QString& s) { s.prepend(QStringLiteral("xyz")); },
        [](QString& s) { s.insert(1, u'x'); },
        [](QString& s) { s[0] = u'#'; },
        [](QString& s) { s.truncate(1); },
        [](QString& s) { s.resize(s.size() + 40, u'x'); },
        [](QString& s) { s.clear(); },
        [](QString& s) { s.squeeze(); s += u'x'; },
    };
    const QStringList expected{QStringLiteral("one "), QStringLiteral("two"), QString::fromUtf16(u"α"),
                               QStringLiteral("three"), QString(), QStringLiteral("four")};
    for (size_t c = 0; c < std::size(changes); ++c) {
        for (size_t target = 0; target < size_t(expected.size()); ++target) {
            if (expected[qsizetype(target)].isEmpty()) continue;   // the tab has no text
            std::vector<rtf::Run> runs = RunsOf(kFourRuns);
            ASSERT_EQ(Texts(runs), expected);
            QString changed = runs[target].text;
            changes[c](runs[target].text);
            changes[c](changed);
            EXPECT_EQ(runs[target].text, changed) << c << " " << target;
            for (size_t other = 0; other < runs.size(); ++other) {
                const QString& t = runs[other].text;
                EXPECT_EQ(t.utf16()[t.size()], 0) << c << " " << other;
                if (other != target) {
                    EXPECT_EQ(t, expected[qsizetype(other)]) << c << " " << other;
                }
            }
            // The text alone, its neighbours gone: it changes as a string of its own.
            QString lone = RunsOf(kFourRuns)[target].text;
            QString own(lone.constData(), lone.size());
            changes[c](lone);
            changes[c](own);
            EXPECT_EQ(lone, own) << c << " " << target;
            lone.append(QStringLiteral("end"));
            EXPECT_EQ(lone, own + QStringLiteral("end"));
            EXPECT_EQ(lone.utf16()[lone.size()], 0);
        }
    }
}

// Paragraphs short and long, one longer than a block of text: each text
// reads whole, and a change to any of them, in whatever paragraph, leaves
// every other as it was.
TEST(RtfRunTexts, TextsOfManyParagraphsChangeAlone)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1253 ";
    QStringList expected;
    for (int p = 0; p < 40; ++p) {
        const int length = p == 7 ? 20000 : p == 23 ? 5000 : 1 + (p * 97) % 900;
        QByteArray plain(1 + p % 7, char('a' + p % 26)), bold;
        for (int i = 0; i < length; ++i) bold += char('A' + (i + p) % 26);
        rtf += plain + "{\\b " + bold + "}";
        expected << QString::fromLatin1(plain) << QString::fromLatin1(bold);
        if (p % 5 == 0) {                     // a word written byte by byte, longer than one piece of them
            rtf += QByteArray("\\'e1").repeated(100);
            expected << QString(100, QChar(u'α'));
        }
        rtf += "\\par\n";
    }
    rtf += "}";
    auto texts = [](const Document& d) {
        std::vector<QString*> all;
        for (const Block& b : d.blocks)
            for (const rtf::Run& r : std::get<Paragraph>(b).runs) all.push_back(const_cast<QString*>(&r.text));
        return all;
    };
    for (const size_t target : {size_t(0), size_t(1), size_t(2), size_t(15), size_t(16), size_t(40), size_t(86), size_t(87)}) {
        Document d = ReadRtf(rtf);
        std::vector<QString*> all = texts(d);
        ASSERT_EQ(all.size(), size_t(expected.size()));
        ASSERT_LT(target, all.size());
        for (size_t i = 0; i < all.size(); ++i) ASSERT_EQ(*all[i], expected[qsizetype(i)]) << i;
        all[target]->append(QStringLiteral("xyz"));
        (*all[target])[0] = u'#';
        for (size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(all[i]->utf16()[all[i]->size()], 0) << target << " " << i;
            if (i != target) {
                EXPECT_EQ(*all[i], expected[qsizetype(i)]) << target << " " << i;
            }
        }
        EXPECT_EQ(*all[target], u'#' + expected[qsizetype(target)].mid(1) + QStringLiteral("xyz"));
    }
}

// A half surrogate is mended in its own run only.
TEST(RtfRunTexts, MendedSurrogateStaysInItsRun)
{
    const std::vector<rtf::Run> runs = RunsOf("{\\rtf1 a{\\b \\u-10179?b}c\\u-10179?\\u-8704?\\par}");
    EXPECT_EQ(Texts(runs), (QStringList{QStringLiteral("a"), QString::fromUtf16(u"\uFFFDb"),
                                        QString::fromUtf16(u"c\U0001F600")}));
}

struct JoinCase {
    const char* rtf;
    int runs;
};

class RtfRunJoin : public ::testing::TestWithParam<JoinCase> {};

// Text joins the run before it when the two formats are equal, whichever
// words gave them; a font or colour table read between them decides again.
TEST_P(RtfRunJoin, JoinsWhenFormatsAreEqual)
{
    const std::vector<rtf::Run> runs = RunsOf(GetParam().rtf);
    EXPECT_EQ(int(runs.size()), GetParam().runs) << GetParam().rtf;
    QString all;
    for (const rtf::Run& r : runs) all += r.text;
    EXPECT_EQ(all, QStringLiteral("xy")) << GetParam().rtf;
}

INSTANTIATE_TEST_SUITE_P(Cases, RtfRunJoin, ::testing::Values(
    JoinCase{"{\\rtf1{\\colortbl;\\red1\\green2\\blue3;\\red1\\green2\\blue3;}\\cf1 x\\cf2 y\\par}", 1},
    JoinCase{"{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}\\cf9 x\\cf0 y\\par}", 1},
    JoinCase{"{\\rtf1\\deff0{\\fonttbl{\\f0 A;}}x\\f0 y\\par}", 1},
    JoinCase{"{\\rtf1{\\fonttbl{\\f0 A;}{\\f1 A;}}\\f0 x\\f1 y\\par}", 1},
    JoinCase{"{\\rtf1{\\fonttbl{\\f0 A;}{\\f1 B;}}\\f0 x\\f1 y\\par}", 2},
    JoinCase{"{\\rtf1{\\fonttbl{\\f0 A;}}\\f0 x{\\fonttbl{\\f0 B;}}y\\par}", 2},
    JoinCase{"{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}\\cf1 x{\\colortbl;\\red9\\green2\\blue3;}y\\par}", 2},
    JoinCase{"{\\rtf1\\b x\\b0\\i y\\par}", 2},
    JoinCase{"{\\rtf1 x\\b\\b0 y\\par}", 1}));

// Unknown words and words that only begin or end like known ones show
// nothing and change nothing.
TEST(RtfRunTexts, NearWordsAreUnknown)
{
    const std::vector<rtf::Run> runs = RunsOf("{\\rtf1 x\\parx\\pa\\bb\\ulnon\\tabs1 y\\par}");
    EXPECT_EQ(Texts(runs), QStringList{QStringLiteral("xy")});
    EXPECT_FALSE(runs.at(0).format.bold);
    EXPECT_FALSE(runs.at(0).format.underline);
}

} // namespace
