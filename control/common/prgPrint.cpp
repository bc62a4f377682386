/*
 * Builds an RTF file around one Windows metafile picture, and looks up paper sizes in a fixed
 * table. An export records the source into a metafile, saves its bytes to a temporary file, then
 * writes the optional header, the picture group with those bytes as hex digits, and the closing
 * brace. The pieces must go out in that order, since each is appended at the current file position
 * and the header's outer group stays open until the end. Failures come back as false.
 */
#include "control/common/prgPrint.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/LibHex.h"
#include "control/common/LibMath.h"
#include "control/common/LibMemory.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgGlobals.h"
#include "platform/gdi/Gdi.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/SaveFile.h"

#include <QDateTime>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace prgPrint {

namespace {

struct Paper {
    int32_t code;
    float width, height;
    const char* name;
};

// Sizes are in millimetres, width first, so Tabloid and Ledger differ only in orientation. Code
// 256 has the size 0 x 0: the lookup still succeeds for it, so a caller has to be ready for a zero
// width and height.
const Paper Papers[] = {
    {1, 215.9f, 279.4f, "Letter"},
    {2, 215.9f, 279.4f, "Letter Small"},
    {3, 279.4f, 431.8f, "Tabloid"},
    {4, 431.8f, 279.4f, "Ledger"},
    {5, 215.9f, 355.6f, "Legal"},
    {6, 139.7f, 215.9f, "Statement"},
    {7, 190.5f, 266.7f, "Executive"},
    {8, 297, 420, "A3"},
    {9, 210, 297, "A4"},
    {10, 210, 297, "A4 Small"},
    {11, 148, 210, "A5"},
    {12, 250, 354, "B4"},
    {13, 182, 257, "B5"},
    {14, 215.9f, 330.2f, "Folio"},
    {15, 215, 275, "Quarto"},
    {16, 254, 355.6f, "10 in. x 14 in."},
    {17, 279.4f, 431.8f, "11 in. x 17 in."},
    {18, 215.9f, 279.4f, "Note"},
    {19, 98.425f, 225.425f, "Envelope #9"},
    {20, 104.775f, 241.3f, "Envelope #10"},
    {21, 114.3f, 263.525f, "Envelope #11"},
    {22, 114.3f, 279.4f, "Envelope #12"},
    {23, 127, 292.1f, "Envelope #14"},
    {24, 431, 558, "C size sheet"},
    {25, 558, 863, "D size sheet"},
    {26, 863, 1117, "E size sheet"},
    {27, 110, 220, "Envelope DL"},
    {28, 324, 458, "Envelope C3"},
    {29, 229, 324, "Envelope C4"},
    {30, 162, 229, "Envelope C5"},
    {31, 114, 162, "Envelope C6"},
    {32, 114, 229, "Envelope C65"},
    {33, 250, 353, "Envelope B4"},
    {34, 176, 250, "Envelope B5"},
    {35, 176, 125, "Envelope B6"},
    {36, 110, 230, "Envelope"},
    {37, 98.425f, 190.5f, "Envelope Monarch"},
    {38, 92.075f, 165.1f, "Envelope"},
    {39, 377.825f, 279.4f, "U.S. Standard Fanfold"},
    {40, 215.9f, 304.8f, "German Standard Fanfold"},
    {41, 215.9f, 330.2f, "German Legal Fanfold"},
    {66, 420, 594, "420 mm x 594 mm"},
    {256, 0, 0, "User-defined"},
    {271, 594, 841, "594 mm x 841 mm"},
    {272, 841, 1189, "841 mm x 1189 mm"},
};

// RTF control characters in a font name are escaped, so that the name
// cannot end the font table early.
std::string EscapeRtf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '{' || c == '}')
            out += '\\';
        out += c;
    }
    return out;
}

// Numbers go out without leading zeros, so a time of 09:07 ends in \hr9\min7.
std::string Stamp(const QDateTime& t)
{
    const QDate d = t.date();
    const QTime h = t.time();
    return "\\yr" + std::to_string(d.year()) + "\\mo" + std::to_string(d.month()) + "\\dy" +
           std::to_string(d.day()) + "\\hr" + std::to_string(h.hour()) + "\\min" + std::to_string(h.minute());
}

// Returns the opening of the document with its outermost group still unclosed; ExportRTF adds the
// matching brace after the picture. Font name and character set fall back to the class defaults
// when the parts hold no property object.
std::string HeaderLine(const KeloParts& parts)
{
    int32_t charset = cKeloProp::Def_FontCharset();
    std::string font = cKeloProp::Def_FontName();
    if (const cKeloProp* prop = parts.KeloProp) {
        charset = prop->FontCharset();
        font = prop->FontName();
    }
    // The file is ANSI, one byte a letter: the name in its character set's page.
    font = rt::CodePage::Get(gdi::CodePageOfCharset(charset)).Utf8ToBytes(font);
    // The clock is read once, so the creation and revision times agree.
    const std::string t = Stamp(rt::Now());
    // Page size and margins are in twips, 1440 to the inch: 11907 / 1440 * 25.4 gives 210 mm.
    return "{\\rtf1\\ansi \\deff0{\\fonttbl{\\f0\\fmodern\\fcharset" + std::to_string(charset) + " " +
           EscapeRtf(font) + ";}}" +
           "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;"
           "\\red0\\green255\\blue0;\\red255\\green0\\blue255;\\red255\\green0\\blue0;\\red255\\green255\\blue0;"
           "\\red255\\green255\\blue255;}"
           "{\\stylesheet{\\fs18 \\snext0 Normal;}}{\\info{\\author KL}{\\operator Kelo drawing control, libkelo}"
           "{\\creatim" + t + "}{\\revtim" + t + "}{\\version2}{\\edmins7}"
           "{\\nofpages1}{\\nofwords0}{\\nofchars0}{\\vern8351}}"
           "\\paperw11907\\paperh16840\\margl1134\\margr1134\\margt1417\\margb1134"
           "\\widowctrl\\ftnbj \\sectd \\linex0\\headery709\\footery709\\colsx709\\endnhere"
           "\\pard\\plain\\qj\\f0\\fs18 \\par\r\n";
}

// Appends text at the file's current position.
void Append(int16_t fileNumber, std::string_view text)
{
    // The position is read anew on each call, so successive pieces follow one another without the
    // caller tracking an offset. A FileError is left to the callers, which turn it into false.
    int64_t at = 0;
    LibFileIO::GetFilePos(fileNumber, at);
    LibFileIO::WriteStrAt(fileNumber, at, text);
}

} // namespace

bool GetPaperSizeMM(int32_t paperCode, float& widthMM, float& heightMM, std::string& name)
{
    for (const Paper& p : Papers) {
        if (p.code == paperCode) {
            widthMM = p.width;
            heightMM = p.height;
            name = p.name;
            return true;
        }
    }
    return false;
}

bool WriteRtfPicture(int16_t fileNumber, std::string_view metafilePath, float width, float height)
{
    if (metafilePath.empty() || !LibFileIO::FileExists(metafilePath))
        return false;
    // Sizes to whole numbers, halves to even; a size of 0 is written as 1.
    const auto whole = [](float v) {
        // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4; 0.4 rounds to 0 and so
        // ends as 1.
        const double r = std::nearbyint(static_cast<double>(v));
        return r == 0 ? 1.0 : r;
    };
    const double w = whole(width), h = whole(height);
    std::ifstream in{std::string(metafilePath), std::ios::binary};
    if (!in)
        return false;
    try {
        // The goal sizes are the metafile units divided by 1.76 with the fraction cut off: 100
        // pixels arrive as 2000 units, and 2000 / 1.76 = 1136.36 is written as 1136.
        Append(fileNumber, "{\\pict\\wmetafile8\\picscalex100\\picscaley100\\picw" +
                               LibMath::NumText(static_cast<float>(w)) + "\\pich" +
                               LibMath::NumText(static_cast<float>(h)) + "\\picwgoal" +
                               LibMath::NumText(static_cast<float>(std::trunc(w / 1.76))) + "\\pichgoal" +
                               LibMath::NumText(static_cast<float>(std::trunc(h / 1.76))) + "\\picbpp1 \r\n");
        // The bytes are copied in pieces of at most 15000, each becoming one line of up to 30000
        // hex digits, so a large metafile is never held in memory whole.
        std::vector<uint8_t> chunk(15000), digits;
        while (in) {
            in.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
            const auto n = static_cast<int32_t>(in.gcount());
            // When the file length is a multiple of 15000, the last read delivers nothing;
            // stopping here avoids an extra blank line.
            if (n <= 0)
                break;
            LibHex::BytesToHexAscii(chunk, digits, n);
            Append(fileNumber, std::string(digits.begin(), digits.begin() + 2 * n) + "\r\n");
        }
        // Reaching the end of the file sets the eof and fail bits as a matter of course, so only
        // the bad bit tells of a real read error.
        if (in.bad())
            return false;
        Append(fileNumber, "}");
    } catch (const LibFileIO::FileError&) {
        return false;                    // reported by the result; the caller removes the file
    }
    return true;
}

bool ExportRTF(std::string_view path, int32_t source, int32_t width, int32_t height, bool header,
               bool metafileFlag, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    // The products are 64-bit because 20 times a large pixel count would overflow 32 bits; 200
    // pixels give 4000 units.
    const int64_t wm = 20 * int64_t{width}, hm = 20 * int64_t{height};
    const gdi::HDC rec = gdi::CreateMetaFile();
    gdi::SetMapMode(rec, gdi::MM_ANISOTROPIC);
    bool drawn = false;
    int32_t before = 0;
    if (metafileFlag) {
        // Counted after the mode settings, so that their own records do not make an empty picture
        // look filled.
        before = gdi::RecordCount(rec);
        drawn = gdi::PlayMetaFile(rec, source);
    } else {
        gdi::SetStretchBltMode(rec, gdi::COLORONCOLOR);
        before = gdi::RecordCount(rec);
        drawn = gdi::StretchBlt(rec, 0, 0, static_cast<int>(std::min<int64_t>(wm, INT32_MAX)),
                                static_cast<int>(std::min<int64_t>(hm, INT32_MAX)), source, 0, 0, width, height,
                                gdi::SRCCOPY);
    }
    const bool empty = gdi::RecordCount(rec) == before;
    const gdi::HMETAFILE recorded = gdi::CloseMetaFile(rec);
    // The first call only asks for the size; the second fills the buffer.
    std::vector<uint8_t> bytes(gdi::GetMetaFileBitsEx(recorded, 0, nullptr));
    gdi::GetMetaFileBitsEx(recorded, static_cast<uint32_t>(bytes.size()), bytes.data());
    gdi::DeleteMetaFile(recorded);
    // Tested only after the recording is closed and deleted, so a failed drawing leaves no
    // metafile handle behind.
    if (!drawn || empty || bytes.empty())
        return false;

    std::string folder;
    const std::string temp = LibMemory::SaveBytesToTempFile("~qn", folder, bytes);
    if (temp.empty())
        return false;
    // SaveFile hands the lambda the path to write, and the lambda answers whether that file is
    // complete. A result of 0 counts as saved.
    const bool saved = win32::SaveFile(path, [&](const std::string& out) {
        int16_t file = 0, error = 0;
        LibFileIO::OpenBinary(1, out, file, error, 0);
        if (error || file == 0)
            return false;
        bool ok = true;
        try {
            if (header)
                Append(file, HeaderLine(parts));
            ok = WriteRtfPicture(file, temp, static_cast<float>(wm), static_cast<float>(hm));
            // Closes the group that HeaderLine opened; without a header the picture group already
            // stands complete.
            if (ok && header)
                Append(file, "\\par}");
        } catch (const LibFileIO::FileError&) {
            ok = false;                  // the new file is dropped; the target stays as it was
        }
        // Outside the try block, so the numbered file is also closed after a caught write error.
        LibFileIO::CloseFile(file);
        return ok;
    }) == 0;
    // The temporary file goes whether or not the save succeeded.
    std::remove(temp.c_str());
    return saved && LibFileIO::FileExists(path);
}

} // namespace prgPrint
