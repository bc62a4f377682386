// The stroke-font builder of command 45: the glyphs drawn as block files,
// one a character code, collected through the block walk's line collection
// and written as a stroke-font file.
#include "control/view/cModSxd3.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibFileIO.h"
#include "control/construct/StrokeFontBuilder.h"
#include "control/store/SxdCommandCalls.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/prgSxd4_file.h"

#include <cmath>

void cModSxd3::PassRuzaduLine(float& x1, float& y1, float& z1, float& x2, float& y2, float& z2)
{
    const float base[3] = {BaseX, BaseY, BaseZ};
    StrokeFontBuilder::PassRuzaduLine(parts_.Conversion(), Passtring, base, x1, y1, z1, x2, y2, z2);
}

void cModSxd3::TaxiNomisi(std::string& passtring) { StrokeFontBuilder::TaxiNomisi(parts_.Conversion(), passtring); }

void cModSxd3::MakeTwoDim(std::string& passtring) { StrokeFontBuilder::MakeTwoDim(parts_.Conversion(), passtring); }

void cModSxd3::LoadOnlyLinesFile(std::string& name, const std::vector<std::string>& sProperties)
{
    float base[3] = {0, 0, 0};
    std::vector<std::string> records;
    if (!name.empty() && StrokeFontBuilder::ReadGlyphBlock(parts_.Conversion(), name, base, records)) {
        BaseX = base[0];
        BaseY = base[1];
        BaseZ = base[2];
        cModSxd& sxd = NeedPart(parts_.ModSxd);
        for (const std::string& record : records) {
            const size_t L = record.size();
            if (L > 0xFFFF)
                continue;
            // The record as the walk's chunk of 16-bit words, room after it.
            std::vector<int16_t> chunk(L / 2 + 4, 0);
            std::copy(record.begin(), record.end(), reinterpret_cast<char*>(chunk.data()));
            int16_t collect = -3;
            sxd.ShowBlocks(chunk, static_cast<uint16_t>(L), collect, 0, 1, static_cast<uint16_t>(L), sProperties, 1,
                           1.0f, 0, std::string());
        }
    }
    name.clear();
}

void cModSxd3::FontFileDialogBox(int16_t viewcl, int16_t& boxans, std::string& FontFile)
{
    rt::OneBased<std::string> bded{"Font File: " + std::string(20, ' ') + "_"};
    boxans = 1;
    int32_t width = 0;
    NeedPart(parts_.ModSxd1).InputSxdBox(bded, boxans, viewcl, width);
    if (boxans != 1)
        return;
    const std::string& answer = bded[1];
    const size_t a = answer.find_first_not_of(' ');
    FontFile = a == std::string::npos ? std::string() : answer.substr(a, answer.find_last_not_of(' ') - a + 1);
    SxdCommandCalls::CheckFileName(FontFile, boxans);
}

bool cModSxd3::Makefonts(float first, float last, const std::string& folder, const std::string& FontFile,
                         const std::vector<std::string>& sProperties)
{
    const bool made = StrokeFontBuilder::Makefonts(
        parts_.Conversion(), static_cast<int>(first), static_cast<int>(last), folder, FontFile,
        [&](const std::string& glyphFile, std::string& buffer) {
            Passtring.clear();
            // Block files of any letter case ("65.blk" as the block member
            // writes them) hold the glyph.
            std::string name = prgSxd4::FindFileNoCase(glyphFile);
            LoadOnlyLinesFile(name, sProperties);
            buffer = Passtring;
        });
    Passtring.clear();
    return made;
}

void cModSxd3::MakeSxdFontFile(int16_t viewcl, int16_t& delcmnd, const std::vector<std::string>& sProperties)
{
    delcmnd = 1;
    int16_t boxans = 0;
    std::string FontFile;
    FontFileDialogBox(viewcl, boxans, FontFile);
    if (boxans != 1 || FontFile.empty())
        return;
    // The glyph files lie in the name's first folder level: up to its first
    // separator after the first character ("/" or "\"), none without one.
    const size_t sep = FontFile.find_first_of("/\\", 1);
    const std::string folder = sep == std::string::npos ? std::string() : FontFile.substr(0, sep + 1);
    Makefonts(0, 255, folder, FontFile, sProperties);
}
