// The stroke-font builder's command: the font file's name asked for, the
// glyph block files of its folder walked in the record walk's
// line-collecting mode, and the font written (control/construct does the
// segment work).
#include "control/view/cModSxd3.h"

#include "control/construct/StrokeFontBuilder.h"
#include "control/store/cModSxd.h"

StrokeFontBuilder& cModSxd3::FontBuilder()
{
    if (!fontBuilder_)
        fontBuilder_ = std::make_unique<StrokeFontBuilder>(parts_.Conversion());
    return *fontBuilder_;
}

void cModSxd3::PassRuzaduLine(float& x1, float& y1, float& z1, float& x2, float& y2, float& z2)
{
    FontBuilder().PassRuzaduLine(x1, y1, z1, x2, y2, z2);
}

void cModSxd3::CollectGlyphLines(std::vector<int16_t>& records, uint16_t length,
                                 const std::vector<std::string>& sProperties)
{
    if (!parts_.ModSxd || length == 0)
        return;
    int16_t collect = -3;
    parts_.ModSxd->ShowBlocks(records, length, collect, 0, 1, length, sProperties, 1, 1, 0, std::string());
}

void cModSxd3::LoadOnlyLinesFile(std::string& fileName, const std::vector<std::string>& sProperties)
{
    FontBuilder().LoadOnlyLinesFile(fileName, [&](std::vector<int16_t>& records, uint16_t length) {
        CollectGlyphLines(records, length, sProperties);
    });
}

void cModSxd3::TaxiNomisi(std::string& passtring) { FontBuilder().TaxiNomisi(passtring); }

void cModSxd3::MakeTwoDim(std::string& passtring) { FontBuilder().MakeTwoDim(passtring); }

bool cModSxd3::Makefonts(float first, float last, const std::string& folder, const std::string& FontFile,
                         const std::vector<std::string>& sProperties)
{
    return FontBuilder().Makefonts(first, last, folder, FontFile, [&](std::vector<int16_t>& records, uint16_t length) {
        CollectGlyphLines(records, length, sProperties);
    });
}

void cModSxd3::MakeSxdFontFile(int16_t viewcl, int16_t& delcmnd, const std::vector<std::string>& sProperties)
{
    delcmnd = 1;
    int16_t boxans = 0;
    std::string answer;
    FontFileDialogBox(viewcl, boxans, answer);
    if (answer.empty() || boxans != 1)
        return;
    // The folder is the answer up to its first separator; glyph files are
    // looked up there only.
    const size_t cut = answer.find_first_of("\\/");
    const std::string folder = cut == std::string::npos ? std::string() : answer.substr(0, cut + 1);
    Makefonts(0, 255, folder, answer, sProperties);
}

// The prompt needs the in-canvas input box; until the control carries one
// the answer is no name.
void cModSxd3::FontFileDialogBox(int16_t /*viewcl*/, int16_t& boxans, std::string& FontFile)
{
    boxans = 0;
    FontFile.clear();
}
