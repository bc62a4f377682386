// Code pages: every byte survives a trip through text, in each page the
// programs use, and characters a page lacks become '?'.
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

using namespace rt;

namespace {

QByteArray AllBytes()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    return all;
}

TEST(CodePage, EveryByteRoundTripsThroughText)
{
    for (int page : {1253, 1252, 737}) {
        const QString text = FromAnsi(AllBytes(), page);
        ASSERT_EQ(text.size(), 256) << page;
        EXPECT_EQ(ToAnsi(text, page), AllBytes()) << page;
        const std::string bytes = AllBytes().toStdString();
        EXPECT_EQ(CodePage::Get(page).Utf8ToBytes(CodePage::Get(page).BytesToUtf8(bytes)), bytes) << page;
    }
}

TEST(CodePage, UndefinedBytesBecomePrivateUseCharacters)
{
    struct Case { int page; uint8_t byte; char32_t character; };
    const Case cases[] = {
        {1253, 0xAA, 0xF7AA}, {1253, 0xD2, 0xF7D2}, {1253, 0xFF, 0xF7FF}, {1253, 0x81, 0xF781},
        {1253, 0xC1, U'Α'}, {1253, 0xA2, U'Ά'}, {1253, 0x80, U'€'}, {1253, 0x41, U'A'},
        {1252, 0x81, 0xF781}, {1252, 0x8D, 0xF78D}, {1252, 0xE9, U'é'}, {1252, 0x80, U'€'},
        {737, 0x80, U'Α'}, {737, 0xE0, U'ω'}, {737, 0x98, U'α'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(uint32_t(CodePage::Get(c.page).ToChar(c.byte)), uint32_t(c.character)) << c.page << " " << int(c.byte);
        EXPECT_EQ(CodePage::Get(c.page).ToByte(c.character), c.byte) << c.page << " " << int(c.byte);
    }
    // The same text from either side: the platform's and the control's view agree.
    EXPECT_EQ(FromAnsi(QByteArray("\xAA"), 1253), QString(QChar(char16_t(0xF7AA))));
}

TEST(CodePage, CharactersAPageLacksBecomeQuestionMarks)
{
    EXPECT_EQ(ToAnsi(QString::fromUtf8("aЖb😀c"), 1253), QByteArray("a?b?c"));
    EXPECT_EQ(ToAnsi(QString::fromUtf8("é"), 737), QByteArray("?"));
    EXPECT_EQ(ToAnsi(QString::fromUtf8("Ω"), 1252), QByteArray("?"));
    // A private-use stand-in only means a byte in the page that leaves it undefined.
    EXPECT_EQ(ToAnsi(QString(QChar(char16_t(0xF741))), 1253), QByteArray("?"));
    EXPECT_EQ(ToAnsi(QString(QChar(char16_t(0xF7AA))), 1252), QByteArray("?"));
    EXPECT_EQ(CodePage::Get(1253).Utf8ToBytes("a\xFF" "b"), "a?b");   // broken UTF-8
}

TEST(CodePage, RecodeBetweenPages)
{
    std::string s = CodePage::Get(1253).Utf8ToBytes("Αθήνα ΐ é");
    Recode(1253, 737, s);
    EXPECT_EQ(s.size(), 9u);
    EXPECT_EQ(CodePage::Get(737).BytesToUtf8(s), "Αθήνα ? ?");
    std::string undefined = "\xAA";
    Recode(1253, 1252, undefined);    // a byte 1253 leaves undefined has no character in 1252
    EXPECT_EQ(undefined, "?");
}

TEST(CodePage, UnknownOrMultiBytePagesAreErrors)
{
    for (int page : {12345, 65001, 932}) {
        try {
            CodePage::Get(page);
            ADD_FAILURE() << page;
        } catch (const Error& e) {
            EXPECT_EQ(e.Number(), 5) << page;
        }
    }
    EXPECT_EQ(AnsiCodePageOf(1032), 1253);
    EXPECT_EQ(AnsiCodePageOf(1033), 1252);
}

} // namespace
