/*
 * Checks the RTF export by reading the written file back and comparing its bytes. Pictures come
 * either from an image device context or from a small recorded metafile, and go out as a bare
 * picture group or inside a whole document. The digit lines are also tested directly through
 * WriteRtfPicture, without an export around them. The paper size table is checked on its own. The
 * clock is fixed where the document header is compared, since that header contains the time.
 */
#include "control/common/prgPrint.h"
#include "GuiApp.h"
#include "TestInstance.h"

#include "control/common/LibFileIO.h"
#include "platform/runtime/Runtime.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Opened without text mode, so carriage returns and single-byte Greek letters arrive unchanged.
std::string ReadPrintedFile(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll().toStdString();
}

// The caller owns the returned metafile and has to delete it; closing the recording already ends
// its device context.
gdi::HMETAFILE Line()
{
    const gdi::HDC rec = gdi::CreateMetaFile();
    gdi::MoveToEx(rec, 0, 0);
    gdi::LineTo(rec, 100, 50);
    return gdi::CloseMetaFile(rec);
}

// Must stay alive during the export; a null time on destruction ends the override, so later tests
// are not affected.
struct Fixed {
    Fixed() { rt::SetClockForTests(QDateTime(QDate(2026, 1, 5), QTime(9, 3, 41))); }
    ~Fixed() { rt::SetClockForTests(QDateTime()); }
};

} // namespace

TEST(prgPrint, PictureGroupWithoutHeader)
{
    GuiApp();
    QTemporaryDir dir;
    const QString path = dir.filePath("p.rtf");
    TestInstance k;
    const gdi::HDC dc = gdi::CreateImageDC(100, 50, gdi::RGB(255, 0, 0));
    // The first flag asks for the document header; the second is true when the handle is a
    // metafile and false for a device context.
    ASSERT_TRUE(prgPrint::ExportRTF(path.toStdString(), dc, 100, 50, false, false, k.index));
    gdi::DeleteDC(dc);
    const std::string rtf = ReadPrintedFile(path);
    // Sizes are 20 per unit given (100 becomes 2000, 50 becomes 1000) and goals 11.36 per unit
    // (1136 and 568).
    const std::string first = "{\\pict\\wmetafile8\\picscalex100\\picscaley100\\picw2000\\pich1000"
                              "\\picwgoal1136\\pichgoal568\\picbpp1 \r\n";
    ASSERT_EQ(rtf.substr(0, first.size()), first);
    EXPECT_EQ(rtf.back(), '}');
    // The 3 characters cut from the end are the last line break and the closing brace, which
    // leaves digits and line breaks only.
    std::string digits = rtf.substr(first.size(), rtf.size() - first.size() - 3);
    std::erase(digits, '\r');
    std::erase(digits, '\n');
    EXPECT_EQ(digits.substr(0, 8), "01000900");               // an ordinary metafile, no placeable key
    EXPECT_EQ(digits.find_first_not_of("0123456789ABCDEF"), std::string::npos);

    const gdi::HMETAFILE mf = Line();
    ASSERT_TRUE(prgPrint::ExportRTF(path.toStdString(), mf, 0, 50, false, true, k.index));
    // A width of 0 is written as picw1 with no number after picwgoal, while the height keeps its
    // usual values.
    EXPECT_NE(ReadPrintedFile(path).find("\\picw1\\pich1000\\picwgoal \\pichgoal568"), std::string::npos);
    gdi::DeleteMetaFile(mf);
}

TEST(prgPrint, DigitLinesHold15000BytesEach)
{
    QTemporaryDir dir;
    for (int n : {15000, 15001}) {
        const QString meta = dir.filePath("m.bin"), out = dir.filePath("o.rtf");
        QFile f(meta);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(n, '\xAB'));
        // Closed here so that all bytes are on disk before WriteRtfPicture opens the file by name.
        f.close();
        int16_t file = 0, error = 0;
        LibFileIO::OpenBinary(1, out.toStdString(), file, error, 0);
        ASSERT_TRUE(prgPrint::WriteRtfPicture(file, meta.toStdString(), 2000, 1000));
        LibFileIO::CloseFile(file);
        const std::string rtf = ReadPrintedFile(out);
        // The first line break ends the picture's opening line; the digits start right after it.
        const size_t start = rtf.find("\r\n") + 2;
        const std::string line1 = rtf.substr(start, rtf.find("\r\n", start) - start);
        EXPECT_EQ(line1.size(), 30000u);
        EXPECT_EQ(line1.substr(0, 4), "ABAB");
        // Skips the 30000 digits of 15000 bytes and their line break. At exactly 15000 bytes the
        // brace follows at once, with no empty line; byte 15001 gets a line of its own.
        const std::string rest = rtf.substr(start + 30002);
        EXPECT_EQ(rest, n == 15000 ? "}" : "AB\r\n}");
    }
    // A picture file that does not exist is answered with false.
    EXPECT_FALSE(prgPrint::WriteRtfPicture(1, dir.filePath("none").toStdString(), 1, 1));
}

TEST(prgPrint, HeaderLineWithAFixedClock)
{
    GuiApp();
    Fixed clock;
    QTemporaryDir dir;
    const QString path = dir.filePath("h.rtf");
    const gdi::HMETAFILE mf = Line();
    // A fresh instance: the settings store's default font.
    TestInstance fresh;
    // The time fields carry no leading zeros, so 9:03 appears as hr9 and min3.
    ASSERT_TRUE(prgPrint::ExportRTF(path.toStdString(), mf, 100, 50, true, true, fresh.index));
    const std::string rtf = ReadPrintedFile(path);
    const std::string header =
        R"({\rtf1\ansi \deff0{\fonttbl{\f0\fmodern\fcharset161 Arial;}})"
        R"({\colortbl;\red0\green0\blue0;\red0\green0\blue255;\red0\green255\blue255;)"
        R"(\red0\green255\blue0;\red255\green0\blue255;\red255\green0\blue0;\red255\green255\blue0;\red255\green255\blue255;})"
        R"({\stylesheet{\fs18 \snext0 Normal;}}{\info{\author KL}{\operator Kelo drawing control, libkelo})"
        R"({\creatim\yr2026\mo1\dy5\hr9\min3}{\revtim\yr2026\mo1\dy5\hr9\min3}{\version2}{\edmins7})"
        R"({\nofpages1}{\nofwords0}{\nofchars0}{\vern8351}}\paperw11907\paperh16840\margl1134\margr1134\margt1417\margb1134)"
        R"(\widowctrl\ftnbj \sectd \linex0\headery709\footery709\colsx709\endnhere\pard\plain\qj\f0\fs18 \par)"
        "\r\n{\\pict\\wmetafile8";
    EXPECT_EQ(rtf.substr(0, header.size()), header);
    // The first brace ends the picture and the last one the document.
    EXPECT_EQ(rtf.substr(rtf.size() - 6), "}\\par}");

    // The instance's font; its name cannot end the font table early.
    TestInstance k;
    k.prop->FontCharset(0);
    // Braces and backslashes are RTF syntax, so each must come out with a backslash before it; a
    // bare closing brace would end the font group.
    k.prop->FontName("A{b}\\c");
    ASSERT_TRUE(prgPrint::ExportRTF(path.toStdString(), mf, 100, 50, true, true, k.index));
    EXPECT_NE(ReadPrintedFile(path).find("\\fcharset0 A\\{b\\}\\\\c;}}"), std::string::npos);

    // A Greek name is written in the Greek page, one byte a letter.
    k.prop->FontCharset(161);
    // Character set 161 selects the Greek code page, where these ten UTF-8 bytes become five.
    k.prop->FontName("\xCE\x91\xCF\x81\xCE\xB9\xCE\xB1\xCE\xBB");   // "Αριαλ"
    ASSERT_TRUE(prgPrint::ExportRTF(path.toStdString(), mf, 100, 50, true, true, k.index));
    EXPECT_NE(ReadPrintedFile(path).find("\\fcharset161 \xC1\xF1\xE9\xE1\xEB;}}"), std::string::npos);
    gdi::DeleteMetaFile(mf);
}

TEST(prgPrint, AnEmptyRecordingWritesNothing)
{
    GuiApp();
    QTemporaryDir dir;
    const QString path = dir.filePath("e.rtf");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("kept");
    f.close();
    const gdi::HMETAFILE empty = gdi::CloseMetaFile(gdi::CreateMetaFile());
    TestInstance k;
    // The size is valid, so the refusal comes from the empty recording. It must happen before the
    // target is opened for writing, or the old content would be gone.
    EXPECT_FALSE(prgPrint::ExportRTF(path.toStdString(), empty, 100, 50, true, true, k.index));
    EXPECT_EQ(ReadPrintedFile(path), "kept");
    gdi::DeleteMetaFile(empty);
}

TEST(prgPrint, PaperSizes)
{
    const struct {
        // Inch sizes are held in millimetres: 3.875 x 25.4 = 98.425. Codes 36 and 38 share a plain
        // name, 256 succeeds with a size of 0, and 272 is named after its measures.
        int32_t code;
        float w, h;
        const char* name;
    } cases[] = {{9, 210, 297, "A4"},       {35, 176, 125, "Envelope B6"}, {19, 98.425f, 225.425f, "Envelope #9"},
                 {36, 110, 230, "Envelope"}, {38, 92.075f, 165.1f, "Envelope"}, {256, 0, 0, "User-defined"},
                 {272, 841, 1189, "841 mm x 1189 mm"}};
    for (const auto& c : cases) {
        float w = -1, h = -1;
        std::string name;
        ASSERT_TRUE(prgPrint::GetPaperSizeMM(c.code, w, h, name)) << c.code;
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(name, c.name);
    }
    for (int32_t code : {0, 42}) {
        // Different start values show that an unknown code leaves every output as it was.
        float w = -1, h = -2;
        std::string name = "x";
        EXPECT_FALSE(prgPrint::GetPaperSizeMM(code, w, h, name));
        EXPECT_EQ(w, -1);
        EXPECT_EQ(h, -2);
        EXPECT_EQ(name, "x");
    }
}
