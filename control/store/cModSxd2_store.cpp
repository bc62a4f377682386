/*
 * Moves points between drawing pages and float arrays, builds size-limited selection and polyline
 * strings, and resolves the text of a text item. Page access goes through a bounds check and
 * converts reals with the drawing's own number settings; coordinate arrays are filled from index
 * 1. The walk over a record's points carries a running position from one read to the next, so the
 * order of reads matters. Text resolution starts from the item itself, may replace it with a file
 * from the data folder, and then settles font details, start position and counts.
 */
#include "control/store/cModSxd2.h"

#include "control/common/LibMath.h"
#include "platform/runtime/Runtime.h"


namespace {

// The sum is formed in size_t, so it cannot wrap at 16 bits: offset 65530 with 12 bytes gives
// 65542 and not 6.
void CheckSpan(size_t size, uint16_t offset, size_t count)
{
    if (static_cast<size_t>(offset) + count > size)
        throw rt::Error(9, "point outside the page buffer"); // a walk step refuses it and goes on
}

} // namespace

cModSxd2::cModSxd2(const KeloParts& parts) : parts_(parts) {}

int32_t cModSxd2::klIndex() { return parts_.klIndex; }

// Reads three consecutive reals at the 0-based offset midcn into xyz[1] to xyz[3]. Element 0 is
// not touched, so the array needs room for four floats.
void cModSxd2::getsxdXYZpoints(std::span<const uint8_t> page, uint16_t midcn, float* xyz)
{
    CheckSpan(page.size(), midcn, 12);
    const LibMath::Settings& s = parts_.Conversion();
    const std::string_view bytes(reinterpret_cast<const char*>(page.data() + midcn), 12);
    for (size_t i = 0; i < 3; ++i)
        xyz[i + 1] = LibMath::Bin4ToSingle(s, bytes.substr(4 * i, 4));
}

void cModSxd2::putsxdXYZpoints(std::span<uint8_t> page, uint16_t midcn, const float* xyz)
{
    CheckSpan(page.size(), midcn, 12);
    const LibMath::Settings& s = parts_.Conversion();
    const std::string bytes = LibMath::PackSingles3(s, xyz[1], xyz[2], xyz[3]);
    std::copy(bytes.begin(), bytes.end(), page.begin() + midcn);
}

// Writes two points in one step from xyz[1] to xyz[6], so the array needs seven elements and the
// page 24 bytes from midcn.
void cModSxd2::putsxdXYZpoints2(std::span<uint8_t> page, uint16_t midcn, const float* xyz)
{
    CheckSpan(page.size(), midcn, 24);
    const LibMath::Settings& s = parts_.Conversion();
    const std::string bytes = LibMath::PackSingles6(s, xyz[1], xyz[2], xyz[3], xyz[4], xyz[5], xyz[6]);
    std::copy(bytes.begin(), bytes.end(), page.begin() + midcn);
}

std::string cModSxd2::MakeMksFour(float a, float b, float c, float d)
{
    return LibMath::PackSingles4(parts_.Conversion(), a, b, c, d);
}

// A piece appended to a text when the text then fits either limit.
void cModSxd2::addinselstr(std::string& aA, std::string_view ff, float pr1, float pr2, int16_t& okadd)
{
    okadd = 0;
    const auto length = static_cast<double>(aA.size() + ff.size());
    // The piece is refused only when it exceeds both limits, so the larger one decides. With 4000
    // and 9600, a 24-byte segment that brings the text to 9600 is the 400th and fits; the next
    // would make 9624 and is refused.
    if (length > pr1 && length > pr2)
        return;
    aA += ff;
    okadd = 1;
}

// A segment appended to a polyline text (Pedit, the ordered vertex
// selection, the explode of a block's polylines).
void cModSxd2::AddInPolyline(std::string& text, float x1, float y1, float z1, float x2, float y2, float z2,
                             int16_t& ok)
{
    // 4000 and 9600: a polyline record holds at most 400 segments.
    addinselstr(text, LibMath::PackSingles6(parts_.Conversion(), x1, y1, z1, x2, y2, z2), 4000, 9600,
                ok);
}

// Here bufmax alone decides and is inclusive. A refused piece leaves the string unchanged.
bool cModSxd2::addinselstr(std::string& selectStr, std::string_view piece, int32_t /*bufmin*/, int32_t bufmax)
{
    if (static_cast<int64_t>(selectStr.size() + piece.size()) > bufmax)
        return false;
    selectStr += piece;
    return true;
}

#include "control/common/LibGen.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_store.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

// Advances cn by one stride and then reads, so the point read lies one stride beyond the incoming
// position. With cn 1, a stride of 12 and one = 1, cn becomes 13 and the offset 12.
void cModSxd2::GetXYZp(std::span<const uint8_t> page, int16_t xyzw, int16_t& tesera, int16_t& cn, int16_t one,
                       float* xyz)
{
    // Unsigned arithmetic lets a signed 16-bit variable carry offsets above 32767: 32760 + 12 is
    // kept as -32764 and casts back to 32772.
    cn = static_cast<int16_t>(static_cast<uint16_t>(cn) + static_cast<uint16_t>(xyzw));
    tesera = static_cast<int16_t>(static_cast<uint16_t>(cn) - static_cast<uint16_t>(one));
    getsxdXYZpoints(page, static_cast<uint16_t>(tesera), xyz);
}

// Reads four points, or seven when IsText is 1, and returns the page offset of each. Otherwise the
// last three offsets and arrays keep their old contents. On return cn stands at the last point
// read, not after it.
void cModSxd2::DiabasmaXYZ(std::span<const uint8_t> page, int16_t& cn, int16_t xyzw, int16_t& tria, int16_t& tesera,
                           int16_t& pente, int16_t& eji, int16_t& epta, int16_t& okto, int16_t& ennea, float* xyzC,
                           float* xyzR, float* xyzE1, float* xyzE2, float* xyzE3, float* xyzE4, float* xyzE5,
                           int16_t IsText)
{
    GetXYZp(page, xyzw, tria, cn, 1, xyzC);
    GetXYZp(page, xyzw, tesera, cn, 1, xyzR);
    GetXYZp(page, xyzw, pente, cn, 1, xyzE1);
    GetXYZp(page, xyzw, eji, cn, 1, xyzE2);
    if (IsText == 1) {
        GetXYZp(page, xyzw, epta, cn, 1, xyzE3);
        GetXYZp(page, xyzw, okto, cn, 1, xyzE4);
        GetXYZp(page, xyzw, ennea, cn, 1, xyzE5);
    }
}

namespace {

// The lines of a file in the data folder, each ended by a carriage return;
// false when the name leads elsewhere or the file cannot be read.
bool ReadDataFolderText(const std::string& dataDir, const std::string& name, std::string& text)
{
    const std::string file = cModSxd2::DataFolderFile(dataDir, name);
    if (file.empty())
        return false;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::string all, line;
    // Both line endings give the same result, as a trailing carriage return is removed before one
    // is added. A last line without a line end gets one too.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        all += line + '\r';
    }
    // The caller's text is replaced only after a successful read, which lets GetKeloText fall back
    // on the item text.
    text = all;
    return true;
}

} // namespace

// Returns the full path of a regular file lying directly in the data folder, or an empty string.
std::string cModSxd2::DataFolderFile(const std::string& dataDir, std::string name)
{
    namespace fs = std::filesystem;
    if (dataDir.empty() || name.empty())
        return std::string();
    std::replace(name.begin(), name.end(), '\\', '/');
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(fs::path(dataDir), ec);
    if (ec)
        return std::string();
    const fs::path given(name);
    const fs::path file = fs::weakly_canonical(given.is_absolute() ? given : folder / given, ec);
    // Comparing the resolved parent refuses "../a.txt" and also "sub/a.txt", while an absolute
    // name passes if it resolves into the folder itself.
    if (ec || file.parent_path() != folder || !fs::is_regular_file(file, ec))
        return std::string();
    return file.string();
}

KeloText_t cModSxd2::GetKeloText(const std::string& item, int16_t style)
{
    KeloText_t r;
    if (item.empty())
        return r;
    cModSxd* sxd = parts_.ModSxd;
    std::string text = item;
    std::string asciifl, fontName;
    int16_t tStyle = style, italic = 0, underline = 0, strikeOut = 0, bold = 0;
    int32_t charSet = -1, start = 0;
    int16_t found = 0;
    if (sxd)
        found = sxd->Links().GiveMeTextAsciiFile(item, asciifl, tStyle, fontName, italic, underline, strikeOut, bold,
                                                 charSet, start);
    if (!asciifl.empty()) {
        cKeloDim* dim = parts_.KeloDim;
        ReadDataFolderText(dim ? dim->sDataDir() : std::string(), asciifl, text);
    }
    // A result of -1 keeps the font details from the link. Otherwise they come from the style, and
    // charSet is reset first because the lookup may have changed it.
    if (found != -1) {
        charSet = -1;
        if (prgSxd4::GetWinFontData(style, fontName, italic, underline, strikeOut, bold, charSet, klIndex()) == -1) {
            cKeloProp* prop = parts_.KeloProp;
            if (prop && prop->Language() == 30)
                LibGen::DosToWinGreek(text);
        }
    }
    // The start position counts from 1: 3 on "abcd" leaves "cd", and a start past the end leaves
    // an empty text.
    if (start > 0)
        text = static_cast<size_t>(start) <= text.size() ? text.substr(static_cast<size_t>(start) - 1) : std::string();
    // Lines are counted before the final carriage return is removed: "a\rb\r" gives 2, and a text
    // without any gives 1.
    r.lTextLines = std::max<int32_t>(static_cast<int32_t>(std::count(text.begin(), text.end(), '\r')), 1);
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    r.Text_t = text;
    r.FontNumber_t = style;
    r.fItalic_t = italic;
    r.fUnderline_t = underline;
    r.fStrikeOut_t = strikeOut;
    r.fBold_t = bold;
    r.lCharSet_t = charSet;
    // Line ends are taken out of a copy, so they do not count as letters but stay in Text_t.
    std::string chars = text;
    chars.erase(std::remove(chars.begin(), chars.end(), '\r'), chars.end());
    r.lTextChars = static_cast<int32_t>(prgSxd4::TextLetters(chars));
    return r;
}
