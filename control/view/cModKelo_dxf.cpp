// The DXF writer of the command support: the file frame (header template,
// the generated tables, the end), the output state of the next entity and
// the entity writers.
#include "control/commands/cModKelo.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/common/PrgRest.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/construct/PrgRest_options.h"
#include "control/store/cModSxd2.h"
#include "platform/win32/Win32.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>

namespace {

// Entities gather in memory and go to the file in blocks of this size.
constexpr size_t kDxfFlushBytes = 1 << 16;

// The value line of a colour: three blanks and the number with a blank
// for its sign ("    7").
std::string DxfColourLine(int16_t colour)
{
    return colour < 0 ? "   " + std::to_string(colour) : "    " + std::to_string(colour);
}

// The lines of a template file: trailing blanks dropped, CR LF, CR or LF
// line ends, the end-of-file byte ending it.
std::vector<std::string> DxfTemplateLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (const size_t eof = bytes.find('\x1a'); eof != std::string::npos)
        bytes.resize(eof);
    std::vector<std::string> lines;
    for (std::string_view line : LibFileIO::TextLines(bytes)) {
        while (!line.empty() && line.back() == ' ')
            line.remove_suffix(1);
        lines.emplace_back(line);
    }
    return lines;
}

// A layer name is the name of a table entry, which cannot hold these
// characters: a reader refuses the whole file over one such name (a user's
// layer "Φωτισμός/Πρίζες"). Each is written as "_"; every other character,
// Greek letters included, stays. The name is taken in the file's code
// page, where a letter the page lacks has become "?", one of them.
std::string DxfLayerNameText(std::string name)
{
    for (char& ch : name)
        if (std::string_view("<>/\\\":;?*|=`").find(ch) != std::string_view::npos)
            ch = '_';
    return name;
}

} // namespace

void cModKelo::DxfLine(std::string_view line)
{
    dxfOut_.append(line);
    dxfOut_.append("\r\n");
}

// A name or text value is one line of the file: a line break inside it
// (a font face or layer name from a drawing file) would end the value and
// leave the rest to be read as group codes. Each break becomes one blank.
void cModKelo::DxfText(std::string_view text)
{
    DxfLine(LibMath::StrConvLCID(parts_.Conversion(), LibFileIO::BreaksAsBlanks(text), 128));
}

void cModKelo::DxfFlush()
{
    if (dxfFile_ == 0 || dxfOut_.empty())
        return;
    std::string out;
    out.swap(dxfOut_);
    LibFileIO::WriteStrAt(dxfFile_, dxfPos_, out);
}

size_t cModKelo::DxfEntityStart()
{
    dxfBad_ = false;
    return dxfOut_.size();
}

void cModKelo::DxfEntityEnd(size_t start)
{
    // An entity with a value that is no number would make the file
    // unreadable: it is left out, the export goes on.
    if (dxfBad_)
        dxfOut_.resize(start);
    dxfBad_ = false;
    if (dxfOut_.size() >= kDxfFlushBytes)
        DxfFlush();
}

void cModKelo::OpenDxf(const std::string& fileName, float baseX, float baseY, float /*baseZ*/, float minX, float minY,
                       float /*minZ*/, float maxX, float maxY, float /*maxZ*/)
{
    if (dxfFile_ != 0)
        CloseDxf();
    int16_t number = 0, error = 0;
    LibFileIO::OpenBinary(1, fileName, number, error, 0); // a file of that name is replaced
    if (error != 0 || number == 0)
        throw LibFileIO::FileError("OpenDxf: cannot write " + fileName);
    dxfFile_ = number;
    dxfPos_ = 0;
    dxfOut_.clear();
    const std::string folder = parts_.KeloDim ? parts_.KeloDim->sDirOpt() : std::string();
    std::string head1, head2;
    if (!folder.empty()) {
        for (const char* name : {"dxfhead1.opt", "dxfhead2.opt"})
            PrgRest::ExtractResourceFile(folder, name);
        head1 = win32::FindNoCase(QString::fromStdString(folder), QStringLiteral("dxfhead1.opt")).toStdString();
        head2 = win32::FindNoCase(QString::fromStdString(folder), QStringLiteral("dxfhead2.opt")).toStdString();
    }
    if (!head1.empty() && LibFileIO::FileExists(head1))
        DxfCopyTemplate(head1);
    // Readers elsewhere cannot know the code page the names and texts are in.
    DxfLine("  9");
    DxfLine("$DWGCODEPAGE");
    DxfLine("  3");
    DxfLine(LibMath::CodePageOf(parts_.Conversion()) == 1253 ? "ANSI_1253" : "ANSI_1252");
    const std::pair<const char*, std::array<float, 2>> vars[] = {{"$INSBASE", {baseX, baseY}},
                                                                  {"$EXTMIN", {minX, minY}},
                                                                  {"$EXTMAX", {maxX, maxY}},
                                                                  {"$LIMMIN", {minX, minY}},
                                                                  {"$LIMMAX", {maxX, maxY}}};
    for (const auto& [name, xy] : vars) {
        DxfLine("  9");
        DxfLine(name);
        DXfxy1(xy[0], xy[1]);
    }
    if (!head2.empty() && LibFileIO::FileExists(head2))
        DxfCopyTemplate(head2);
    DxfFlush();
}

void cModKelo::DxfCopyTemplate(const std::string& path)
{
    for (const std::string& line : DxfTemplateLines(path)) {
        if (line == "ENDDXF")
            break;
        DxfLine(line);
        if (line == "TABLES")
            CreateDxfTables();
    }
}

void cModKelo::CreateDxfTables()
{
    if (dxfFile_ == 0)
        return;
    // The line-style table writes at the file's position.
    DxfFlush();
    if (parts_.ModSxd2) {
        parts_.ModSxd2->DxfStyles(dxfFile_);
        LibFileIO::GetFilePos(dxfFile_, dxfPos_);
    }
    for (const char* s : {"  0", "TABLE", "  2", "STYLE", " 70", "    2"})
        DxfLine(s);
    auto entry = [this](const std::string& name, const std::string& face) {
        for (const char* s : {"  0", "STYLE", "  2"})
            DxfLine(s);
        DxfText(name);
        for (const char* s : {"  70", "    64", "  40", " 0.0", "  41", " 1.0", "  50", " 0.0", "  71", "    0",
                              "  42", " 0.2", "  3"})
            DxfLine(s);
        DxfText(face);
        DxfLine("  4");
        DxfLine("");
    };
    cKeloProp* prop = parts_.KeloProp;
    entry("STANDARD", prop ? prop->FontName() : std::string());
    if (prop) {
        std::vector<std::string> fonts;
        std::vector<int32_t> sets;
        const int16_t n = prop->GetFonts(fonts, sets);
        for (int16_t i = 1; i <= n && static_cast<size_t>(i) < fonts.size(); ++i)
            if (prop->FontSlotHasFace(i))
                entry("FONT" + std::to_string(i), fonts[static_cast<size_t>(i)]);
    }
    DxfLine("  0");
    DxfLine("ENDTAB");
}

void cModKelo::CloseDxf()
{
    if (dxfFile_ == 0)
        return;
    const int16_t number = dxfFile_;
    DxfLine("  0");
    DxfLine("ENDSEC");
    DxfLine("  0");
    DxfLine("EOF");
    struct Closer {
        cModKelo& k;
        int16_t number;
        ~Closer()
        {
            k.dxfFile_ = 0;
            k.dxfOut_.clear();
            LibFileIO::CloseFile(number);
        }
    } closer{*this, number};
    DxfFlush();
}

void cModKelo::DxfNb(int16_t code, float value)
{
    if (dxfFile_ == 0)
        return;
    if (!std::isfinite(value))
        dxfBad_ = true;
    DxfLine((code < 0 ? " " : "  ") + std::to_string(code));
    DxfLine(PrgRest::RealToText(value));
}

void cModKelo::DXfxy1(float x, float y)
{
    DxfNb(10, x);
    DxfNb(20, y);
}

// Groups first, first + 10 and first + 20 (10/20/30 for the first point,
// 11/21/31 for the second, ...).
void cModKelo::DXfxyz(int16_t first, float x, float y, float z)
{
    DxfNb(first, x);
    DxfNb(static_cast<int16_t>(first + 10), y);
    DxfNb(static_cast<int16_t>(first + 20), z);
}

void cModKelo::DXfxyz1(float x, float y, float z) { DXfxyz(10, x, y, z); }

void cModKelo::DXfxyz2(float x, float y, float z) { DXfxyz(11, x, y, z); }

void cModKelo::DXfxyz3(float x, float y, float z) { DXfxyz(12, x, y, z); }

void cModKelo::DXfxyz4(float x, float y, float z) { DXfxyz(13, x, y, z); }

void cModKelo::DxfPutLayerColor()
{
    const std::string style = parts_.ModSxd2 ? parts_.ModSxd2->sLineStyleName(dxfStyle_) : std::string();
    PutDXFLayerStyleColor(dxfLayer_, style);
}

void cModKelo::PutDXFLayerStyleColor(std::string& layerName, const std::string& styleName)
{
    if (dxfFile_ == 0)
        return;
    if (layerName.empty())
        layerName = "0";
    DxfLine("  8");
    DxfLine(DxfLayerNameText(LibMath::StrConvLCID(parts_.Conversion(), LibFileIO::BreaksAsBlanks(layerName), 128)));
    if (!styleName.empty()) {
        DxfLine("  6");
        DxfText(styleName);
    }
    DxfLine("  62");
    DxfLine(DxfColourLine(dxfColour_));
}

void cModKelo::SetDxfLayer(int16_t layer)
{
    dxfLayer_ = parts_.KeloProp ? parts_.KeloProp->GetLayerName(layer) : std::to_string(layer);
}

void cModKelo::SetDxfColor(int16_t colour) { dxfColour_ = colour; }

void cModKelo::SetDxfStyle(int16_t style) { dxfStyle_ = style; }

void cModKelo::DxfOpenGroups(const char* entity)
{
    DxfLine("  0");
    DxfLine(entity);
    DxfPutLayerColor();
}

void cModKelo::NearDXFline(int16_t layer, int16_t suppress, float x1, float y1, float z1, float x2, float y2,
                           float z2, int16_t& colour, int16_t drawColour, int16_t style)
{
    SetDxfLayer(layer);
    SetDxfColor(colour);
    SetDxfStyle(style);
    if (suppress == 0)
        DXFLine(x1, y1, z1, x2, y2, z2);
    colour = drawColour;
}

void cModKelo::DxfPOINT(float x, float y, float z)
{
    if (dxfFile_ == 0)
        return;
    const size_t start = DxfEntityStart();
    DxfOpenGroups("POINT");
    DXfxyz1(x, y, z);
    DxfEntityEnd(start);
}

void cModKelo::DXFLine(float x1, float y1, float z1, float x2, float y2, float z2)
{
    if (dxfFile_ == 0)
        return;
    const size_t start = DxfEntityStart();
    DxfOpenGroups("LINE");
    DXfxyz1(x1, y1, z1);
    DXfxyz2(x2, y2, z2);
    DxfEntityEnd(start);
}

void cModKelo::dxfCIRCLE(float x, float y, float z, float radius)
{
    if (dxfFile_ == 0)
        return;
    const size_t start = DxfEntityStart();
    DxfOpenGroups("CIRCLE");
    DXfxyz1(x, y, z);
    DxfNb(40, radius);
    DxfEntityEnd(start);
}

void cModKelo::DxfTEXT(float x, float y, float z, float height, float angle, std::string& style,
                       const std::string& text)
{
    if (style.empty())
        style = "STANDARD";
    if (dxfFile_ == 0)
        return;
    const size_t start = DxfEntityStart();
    DxfOpenGroups("TEXT");
    DXfxyz1(x, y, z);
    DxfNb(40, height);
    DxfLine("  1");
    // A text shape of several lines stands on one.
    DxfText(text);
    DxfNb(50, angle);
    DxfLine("  41");
    DxfLine("1");
    DxfLine("  7");
    DxfText(style);
    DxfEntityEnd(start);
}

void cModKelo::DxfSolidTriangle(float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3,
                                float z3)
{
    if (dxfFile_ == 0)
        return;
    const size_t start = DxfEntityStart();
    DxfOpenGroups("SOLID");
    DXfxyz1(x1, y1, z1);
    DXfxyz2(x2, y2, z2);
    DXfxyz3(x3, y3, z3);
    DXfxyz4(x3, y3, z3);
    DxfEntityEnd(start);
}

void cModKelo::DxfSolidRectangle(float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3,
                                 float z3, float x4, float y4, float z4)
{
    DxfSolidTriangle(x1, y1, z1, x2, y2, z2, x3, y3, z3);
    DxfSolidTriangle(x3, y3, z3, x4, y4, z4, x1, y1, z1);
}

void cModKelo::DxfSolidBox(float ax, float ay, float az, float bx, float by, float bz)
{
    if (dxfFile_ == 0)
        return;
    const size_t start = DxfEntityStart();
    DxfOpenGroups("SOLID");
    DXfxyz1(ax, ay, az);
    DXfxyz2(ax, by, bz);
    DXfxyz3(bx, ay, az);
    DXfxyz4(bx, by, bz);
    DxfEntityEnd(start);
}

void cModKelo::DxfPolygon(const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z)
{
    if (dxfFile_ == 0)
        return;
    const size_t size = std::min({x.size(), y.size(), z.size()});
    if (size < 2)
        return;
    const size_t n = size - 1;
    if (parts_.KeloProp && parts_.KeloProp->OnlyLinesACADExportOn() != 0) {
        for (size_t i = 1; i <= n; ++i) {
            const size_t j = i == n ? 1 : i + 1;
            DXFLine(x[i], y[i], z[i], x[j], y[j], z[j]);
        }
        return;
    }
    const size_t start = DxfEntityStart();
    DxfOpenGroups("POLYLINE");
    for (const char* s : {" 70", "    1", " 66", "    1"})
        DxfLine(s);
    const std::string style = parts_.ModSxd2 ? parts_.ModSxd2->sLineStyleName(dxfStyle_) : std::string();
    for (size_t i = 1; i <= n; ++i) {
        DxfLine("  0");
        DxfLine("VERTEX");
        PutDXFLayerStyleColor(dxfLayer_, style);
        DXfxyz1(x[i], y[i], z[i]);
    }
    DxfOpenGroups("SEQEND");
    DxfEntityEnd(start);
}

void cModKelo::DxfBox(float ax, float ay, float az, float bx, float by, float bz)
{
    if (dxfFile_ == 0)
        return;
    if (parts_.KeloProp && parts_.KeloProp->OnlyLinesACADExportOn() != 0) {
        DXFLine(ax, ay, az, ax, by, bz);
        DXFLine(ax, by, bz, bx, by, bz);
        DXFLine(bx, by, bz, bx, ay, az);
        DXFLine(bx, ay, az, ax, ay, az);
        return;
    }
    DxfPolygon({0, ax, ax, bx, bx}, {0, ay, by, by, ay}, {0, az, bz, bz, az});
}
