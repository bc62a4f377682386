// The command-support members around drawing and block files: the header
// item, labels and names, the block-file copy and the block list's end.
#include "control/commands/cModKelo.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cMemStream.h"
#include "control/store/cModSxd1.h"
#include "control/common/prgGlobals.h"
#include "control/store/prgSxd4_file.h"
#include "platform/win32/SaveFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

std::string RTrimBlanks(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// A layer or font name of the header: byte 13 separates the names there,
// so one inside a name goes out as a blank, or every name behind it would
// come back one slot late.
std::string HeaderName(std::string s)
{
    std::replace(s.begin(), s.end(), '\r', ' ');
    return RTrimBlanks(std::move(s));
}

// A header part: its tag, the 2-byte length of its data, the data.
std::string Part(std::string_view tag, const std::string& data)
{
    return std::string(tag) + LibMath::IntToBin2(static_cast<int16_t>(static_cast<uint16_t>(data.size()))) + data;
}

bool ReadWhole(std::string_view path, std::string& bytes)
{
    std::ifstream f{std::string(path), std::ios::binary};
    if (!f)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return !f.bad();
}

} // namespace

void cModKelo::SxdFileHeader(std::string& km, std::string_view sName, float fdmaxx, float fdminx, float fdmaxy,
                             float fdminy, float fdmaxz, float fdminz, float fwdmaxx, float fwdminx, float fwdmaxy,
                             float fwdminy, float fwdmaxz, float fwdminz)
{
    cKeloDim* dim = parts_.KeloDim;
    cKeloProp* prop = parts_.KeloProp;
    const LibMath::Settings& s = parts_.Conversion();
    // Version 1.00 tells a reader that the reals are MBF: only records
    // packed so get it. A drawing whose file did not load keeps the version
    // it had (0 before any), and its IEEE records are written as 2.00.
    if (dim && (dim->Properties_On || !s.mbfMode))
        dim->DrawVersion(2.0f);
    const bool v2 = !dim || dim->DrawVersion() > 1.0f;
    auto bytes = [&s](std::string_view utf8) { return LibMath::StrConvLCID(s, utf8, 128); };

    std::string title = bytes(sName);
    LibGen::PadOrCut(title, 40, 32);
    std::string variable;
    if (v2 && prop) {
        std::string parts = Part("\\TITLE ", "[" + title + "]");
        std::vector<std::string> names;
        std::vector<int16_t> states;
        const int16_t layers = prop->GetLayers(names, states);
        std::string data;
        for (int16_t i = 0; i < layers && static_cast<size_t>(i) < names.size(); ++i)
            data += HeaderName(bytes(names[static_cast<size_t>(i)])) + '\r';
        parts = Part("\\LAYERS ", data) + parts;
        data.clear();
        for (int16_t i = 0; i < layers && static_cast<size_t>(i) < states.size(); ++i)
            data += LibMath::IntToBin2(states[static_cast<size_t>(i)]);
        parts = Part("\\LAYERSSTATUS ", data) + parts;
        std::vector<int32_t> palette;
        const int16_t colours = prop->GetPalette(palette);
        data.clear();
        if (colours > 0) {
            for (int16_t c = 0; c < colours && static_cast<size_t>(c) < palette.size(); ++c)
                data += LibMath::LongToBin4(palette[static_cast<size_t>(c)]);
            data += std::string(4, '\0'); // the slot behind the colours, read by nobody
        }
        parts = Part("\\COLORS ", data) + parts;
        std::vector<std::string> fonts;
        std::vector<int32_t> sets;
        const int16_t slotCount = prop->GetFonts(fonts, sets);
        data.clear();
        for (int16_t i = 1; i <= slotCount; ++i) {
            const auto at = static_cast<size_t>(i);
            data += "(" + std::to_string(at < sets.size() ? sets[at] : -1) + ")" +
                    HeaderName(bytes(at < fonts.size() ? fonts[at] : std::string())) + '\r';
        }
        parts = Part("\\FONTS ", data) + parts;
        variable = "(C)" + LibMath::IntToBin2(static_cast<int16_t>(static_cast<uint16_t>(parts.size()))) + parts;
    } else {
        variable = "[" + title + "]";
    }
    km = "KLO v." + std::string(v2 ? "2.00" : "1.00") + " " + std::string(prgSxd4::MakerSignature) + variable +
         std::string(1, '\0');
    for (float v : {fdmaxx, fdminx, fdmaxy, fdminy, fdmaxz, fdminz, fwdmaxx, fwdminx, fwdmaxy, fwdminy, fwdmaxz,
                    fwdminz})
        km += LibMath::SingleToBin4(s, v);
}

bool cModKelo::SetFileLabel(std::string_view file, std::string_view label)
{
    std::string bytes;
    if (!ReadWhole(file, bytes))
        return false;
    const std::string_view head = std::string_view(bytes).substr(0, 12000);
    // The field is looked for from the third byte on, and rewritten only
    // where it is the fixed-width one the header writer makes: a shorter
    // field would have the new one overwrite the header before it.
    const size_t close = head.find(std::string_view("]\0", 2), 2);
    if (close == std::string_view::npos || close < 41 || head[close - 41] != '[')
        return false;
    std::string title = LibMath::StrConvLCID(parts_.Conversion(), label, 128);
    LibGen::PadOrCut(title, 40, 32);
    bytes.replace(close - 41, 42, "[" + title + "]");
    return win32::SaveBytes(file, bytes) == 0;
}

bool cModKelo::CopyAndConvertToBlockFile(std::string_view drawingFile, std::string_view blockFile, bool convert)
{
    std::string bytes;
    if (!ReadWhole(drawingFile, bytes))
        return false;
    if (convert) {
        const int32_t start = prgSxd4::FindStartHeader(bytes);
        const int32_t end = prgSxd4::FindEndHeader(bytes);
        if (start >= 2 && end > start)
            bytes.erase(static_cast<size_t>(start) - 2, static_cast<size_t>(end - start + 2));
    }
    return win32::SaveBytes(blockFile, bytes) == 0;
}

void cModKelo::BlockLibExist(std::string_view blockFile, int32_t& size)
{
    size = 0;
    if (cMemStream* blocks = parts_.BlocksMem) {
        int32_t len = 0;
        const std::string key = prgSxd4::BlockStreamKey(blockFile);
        if (!key.empty() && blocks->ExistData(key, len)) {
            size = len;
            return;
        }
    }
    std::string path = prgSxd4::FindFileNoCase(blockFile);
    if (!LibFileIO::FileExists(path)) {
        cKeloDim* dim = parts_.KeloDim;
        const std::string lib = dim ? dim->sLibDir() : std::string();
        const std::string name = path.substr(path.find_last_of("/\\") == std::string::npos
                                                 ? 0
                                                 : path.find_last_of("/\\") + 1);
        const std::string source = prgSxd4::FindFileNoCase(lib + name);
        if (!lib.empty() && LibFileIO::FileExists(source))
            LibFileIO::CopyFileIfNeeded(source, path);
    }
    if (LibFileIO::FileExists(path)) {
        int64_t length = 0;
        LibFileIO::FileLenVar(path, length);
        size = static_cast<int32_t>(std::min<int64_t>(length, INT32_MAX));
    }
}

void cModKelo::NearLshowRefrTxtArc(int16_t& LShow, int16_t& blockListFile)
{
    if (blockListFile != 0) {
        LibFileIO::CloseFile(blockListFile);
        blockListFile = 0;
    }
    if (LShow >= 1)
        if (cModSxd1* s1 = parts_.ModSxd1)
            s1->KillNoKlBlkFiles();
    LShow = 0;
}
