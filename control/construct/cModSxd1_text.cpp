/*
 * Turns text into what the store and the renderer need: line segments for box-drawing characters,
 * the extents of a text, and the complete record of a new text item. The three methods do not call
 * one another. The border goes through TransFindBoxMinMaxXY, while the record is appended piece by
 * piece to the caller's string, so the order of the appends is the record's layout. Its start and
 * transform part come from the command support, its font and property parts from prgSxd4.
 */
#include "control/store/cModSxd1.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"
#include "control/common/cAddString.h"
#include "control/common/cKeloDim.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_store.h"

#include <algorithm>

#include <initializer_list>
#include <vector>

namespace {

struct Seg {
    float x1, y1, x2, y2;
};

bool In(int code, std::initializer_list<int> codes)
{
    for (int c : codes)
        if (c == code)
            return true;
    return false;
}

} // namespace

// Gives the strokes of one character in a cell of xw by yw, packed as 16 bytes a segment. The
// return value is 0 in either case; a caller tells a drawn character from an ordinary one by ling,
// which is 0 for the latter.
int16_t cModSxd1::SpecialSxdChars(int16_t asci, float xw, float yw, int16_t& ling, std::string& segs)
{
    // Codes 176 to 223 are the shades, lines and blocks of the DOS page. 256 lies outside any byte
    // and stands for a frame that reaches a quarter cell beyond the 0 edge.
    if (!(asci >= 176 && asci <= 223) && asci != 256) {
        ling = 0;
        segs.clear();
        return 0;
    }
    const float hx = xw / 2, hy = yw / 2, qy = yw / 4;
    // The fallback for codes in the range that no branch below matches: ling is then 2, with
    // segments that have no length.
    std::vector<Seg> found = {{0, 0, 0, 0}, {0, 0, 0, 0}};
    // The double-line characters of the DOS page are drawn with single lines.
    if (In(asci, {179, 186}))
        found = {{hx, 0, hx, yw}};
    else if (In(asci, {196, 205}))
        found = {{0, hy, xw, hy}};
    else if (In(asci, {218, 201, 213, 214}))
        found = {{hx, 0, hx, hy}, {hx, hy, xw, hy}};
    else if (In(asci, {191, 183, 184, 187}))
        found = {{hx, 0, hx, hy}, {hx, hy, 0, hy}};
    else if (In(asci, {192, 200, 211, 212}))
        found = {{hx, yw, hx, hy}, {hx, hy, xw, hy}};
    else if (In(asci, {217, 188, 189, 190}))
        found = {{hx, yw, hx, hy}, {hx, hy, 0, hy}};
    else if (In(asci, {197, 206, 215, 216}))
        found = {{hx, 0, hx, yw}, {0, hy, xw, hy}};
    else if (In(asci, {194, 203, 209, 210}))
        found = {{hx, 0, hx, hy}, {0, hy, xw, hy}};
    else if (In(asci, {193, 202, 207, 208}))
        found = {{hx, yw, hx, hy}, {0, hy, xw, hy}};
    else if (In(asci, {195, 204, 198, 199}))
        found = {{hx, hy, xw, hy}, {hx, 0, hx, yw}};
    else if (In(asci, {180, 181, 182, 185}))
        found = {{hx, hy, 0, hy}, {hx, 0, hx, yw}};
    else if (In(asci, {176, 177, 178}))
        found = {{0, 0, xw, 0}, {0, 0, 0, yw}, {0, yw, xw, yw}, {xw, 0, xw, yw}};
    else if (asci == 256)
        found = {{0, -qy, xw, -qy}, {0, -qy, 0, yw}, {0, yw, xw, yw}, {xw, -qy, xw, yw}};
    // 219..223 (the block characters) keep the two zero-length segments.

    // The renderer reads these with the real format forced to MBF.
    static const LibMath::Settings mbf{1033, true};
    ling = static_cast<int16_t>(found.size());
    segs.clear();
    segs.reserve(16 * found.size());
    for (const Seg& s : found)
        segs += LibMath::PackSingles4(mbf, s.x1, s.y1, s.x2, s.y2);
    return 0;
}

// Estimates the box from the character count, not from real glyph widths, and returns the extents
// after the matrix is applied.
void cModSxd1::GetTextBorder(const std::string& h, float x, float y, float z, float scalX, float scalY, float TextWX,
                             float TextHY, const LibMath::Matrix& matrix, float& tdminx, float& tdminy, float& tdminz,
                             float& tdmaxx, float& tdmaxy, float& tdmaxz)
{
    // Lines are counted by their carriage returns; a text without one still counts as one line.
    const auto lines = std::max<int64_t>(std::count(h.begin(), h.end(), '\r'), 1);
    // A host's UTF-8 text counts its letters, not their bytes (any code page
    // gives one byte a character).
    const auto n = static_cast<int64_t>(LibMath::RecordBytes(LibMath::Settings{}, h).size());
    // One character is left out for the closing carriage return: "AB" with its return counts 3 and
    // is two letters wide.
    const float width = scalX * TextWX * static_cast<float>(n - 1);
    const float height = scalY * TextHY * static_cast<float>(lines);
    // All four corners are needed, since after a rotation any of them may be the outermost. They
    // are local copies because the call below overwrites them with the transformed points.
    float x1 = x, y1 = y, x2 = x + width, y2 = y + height, x3 = x, y3 = y + height, x4 = x + width, y4 = y;
    TransFindBoxMinMaxXY(x1, y1, x2, y2, x3, y3, x4, y4, tdminx, tdminy, tdmaxx, tdmaxy, matrix);
    // The matrix works in the plane only, so z passes through unchanged.
    tdminz = z;
    tdmaxz = z;
}

// Appends a whole text record to sObjStr: start, box, origin and scale, corner room, counted text,
// name field with transform, then properties.
void cModSxd1::MakeWriteText(cAddString& sObjStr, int16_t TStyle, const std::string& sMyText, float x, float y,
                             float z, float scalX, float scalY, float TextWX, float TextHY, int16_t telch,
                             int16_t iTrns, LibMath::Matrix& matrix, const std::vector<std::string>& sProperties,
                             int16_t /*tDrawStyle*/, const TextMeasure& measure)
{
    const int32_t k = klIndex();
    std::string fontName;
    int16_t italic = 0, underline = 0, strikeOut = 0, bold = 0;
    int32_t charSet = -1;
    std::string text;
    // On -1 the font attributes just read are packed into a font string before the text. From here
    // on text, not sMyText, is what is measured, counted and stored.
    if (prgSxd4::GetWinFontData(TStyle, fontName, italic, underline, strikeOut, bold, charSet, k) == -1) {
        text = prgSxd4::MakeTextFontString(TStyle, italic, underline, strikeOut, bold, charSet) + sMyText;
    } else {
        text = sMyText;
        // A first byte 1 would be read as the start of a font string.
        if (!text.empty() && text[0] == '\x01')
            text[0] = ' ';
    }
    // The record's start and its transform part are the command support's.
    cModKelo& kelo = NeedPart(dynamic_cast<cModKelo*>(parts_.ModKelo));
    kelo.BeginObjpoints(sObjStr, 6);

    // A text that measures to nothing keeps a box of no size at its origin.
    float bx1 = x, by1 = y, bx2 = x, by2 = y;
    if (measure)
        measure(text, bx1, by1, bx2, by2);
    const LibMath::Settings& s = parts_.Conversion();
    // These pieces take 24, 24 and 12 bytes; the cut drops the unused fourth number. The corners
    // therefore start at offset 60, where PushDrawForCopy writes them.
    sObjStr.Add3Strings(LibMath::PackSingles6(s, bx1, by1, 0, bx2, by2, 0),
                        LibMath::PackSingles6(s, x, y, z, scalX, scalY, z),
                        LibMath::PackSingles4(s, TextWX, TextHY, z, 0).substr(0, 12));
    // Room for four corner points of 12 bytes each, left at zero here.
    sObjStr.AddString(std::string(48, '\0'));
    // The length includes the font string. Going through uint16_t keeps the bit pattern, so 40000
    // is stored as -25536 and has to be read back unsigned.
    sObjStr.Add2Strings(LibMath::IntToBin2(static_cast<int16_t>(static_cast<uint16_t>(text.size() & 0xFFFF))), text);
    // Two bytes of style and six blanks make up the 8 bytes that stand before the transform part.
    std::string field = LibMath::IntToBin2(TStyle) + std::string(6, ' ');
    sObjStr.AddString(kelo.sBinaryTrans(0, iTrns, telch, matrix, field));
    prgSxd4::AddRecordProperties(sObjStr, sProperties, k);
    cKeloDim* dim = parts_.KeloDim;
    // This last byte is there only while Properties_On is set, so the record's length depends on
    // it.
    if (dim && dim->Properties_On)
        sObjStr.AddString(std::string(1, static_cast<char>(static_cast<uint8_t>(telch & 0xFF))));
}
