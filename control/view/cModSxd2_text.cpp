// The text renderer: the one routine through which a text item is drawn,
// measured, pick-tested and exported in the control's stroke fonts, with
// the cache of the one font it keeps loaded, the text's source (its own
// lines or the lines of a text file) and the route of each line; and the
// small members around it (the font switches, the release of the font,
// the geometry the property queries report).
#include "control/view/cModSxd2_text.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibGen.h"
#include "control/common/LibMath.h"
#include "control/common/PrgRest.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/construct/StrokeFontFile.h"
#include "control/instance/KeloInstance.h"
#include "control/render/PrgRest_render.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/prgSxd4_store.h"
#include "control/view/WalkParts.h"
#include "platform/runtime/CodePage.h"
#include "platform/win32/Win32.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

// Fonts below this size are read into memory whole; larger ones glyph by
// glyph from the open file.
constexpr int64_t TextFontInMemory = 50000;

// The loaded stroke font.
class TextFontCache : public StrokeFontCache {
public:
    StrokeFont::Reader reader;
};

// The texts the renderer draws or shows itself, in the instance's code page:
// those of the language's message file (whose Greek is in the DOS code
// page), else the built-in Greek ones when no message file was found.
std::string TextMessage(int32_t klIndex, const cKeloProp& prop, int16_t n)
{
    std::string text;
    PrgRest::GetMessageText(n, text, klIndex);
    if (!text.empty()) {
        if (prop.Language() == 30)
            LibGen::DosToWinGreek(text);
        return text;
    }
    const char* utf8 = n == 8 ? " δεν βρέθηκε ..." : "Παρακαλώ περιμένετε";
    return rt::CodePage::Get(LibMath::CodePageOf(prgGlobals::SettingsOf(klIndex))).Utf8ToBytes(utf8);
}

} // namespace

// ---- Font cache ---------------------------------------------------------------------------------

void SxdTextCall::Release()
{
    s2.FontCache.reset();
    s2.InMemory = 0;
    s2.Loaded = 0;
}

void SxdTextCall::Load(int16_t font)
{
    s2.Loaded = 0;
    if (prop.PltTextQuality() != -1)
        return;
    // Font files copied from a system that ignores letter case keep their
    // own case ("s1.opt"); the name is matched as that system did.
    const std::string exact = StrokeFont::FileName(dim.sDirOpt(), font);
    const std::filesystem::path named(exact);
    const std::string path = win32::FindNoCase(QString::fromStdString(named.parent_path().string()),
                                               QString::fromStdString(named.filename().string()))
                                 .toStdString();
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec)
        return; // a missing font leaves texts in it undrawn
    auto cache = std::make_unique<TextFontCache>();
    if (static_cast<int64_t>(size) < TextFontInMemory) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes(static_cast<size_t>(size), '\0');
        if (!in.read(bytes.data(), static_cast<std::streamsize>(size)) || !cache->reader.LoadBytes(std::move(bytes)))
            return;
        s2.InMemory = 1;
    } else {
        if (!cache->reader.OpenFile(path))
            return;
        s2.InMemory = 0;
    }
    s2.FontCache = std::move(cache);
    s2.Loaded = 1;
}

StrokeFont::Reader* SxdTextCall::Reader()
{
    auto* cache = dynamic_cast<TextFontCache*>(s2.FontCache.get());
    return s2.Loaded == 1 && cache ? &cache->reader : nullptr;
}

// ---- The stroke route ------------------------------------------------------------------------------

void SxdTextCall::Segment(float x1, float y1, float x2, float y2)
{
    if (MeasureOn != 0) {
        if (!measured) {
            measured = true;
            BoxX1 = BoxX2 = x1;
            BoxY1 = BoxY2 = y1;
        }
        for (const auto& [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}}) {
            BoxX1 = std::min(BoxX1, x);
            BoxY1 = std::min(BoxY1, y);
            BoxX2 = std::max(BoxX2, x);
            BoxY2 = std::max(BoxY2, y);
        }
        return;
    }
    PainterCalls& p = s2.Painter();
    if (!dim.WriteToSVG && !dim.WriteToSWF && (DxfOut != 1 || dim.RePaintOn || dim.fHandlesJob))
        p.SxdLine(x1, y1, x2, y2, iClr);
    else if (DxfOut == 1)
        p.DXFLine(x1, y1, 0, x2, y2, 0);
    else if (dim.WriteToSVG)
        p.SvgAddLine(sElementId, x1, y1, x2, y2, prop.GetPalColorHdc(iClr), p.DrawWidth());
    else if (dim.WriteToSWF)
        p.SwfAddLine(x1, y1, x2, y2, prop.GetPalColorHdc(iClr), static_cast<float>(p.DrawWidth()));
}

void SxdTextCall::Glyph(int code)
{
    glyph.clear();
    ++s2.GlyphReads;
    StrokeFont::Reader* reader = Reader();
    if (reader && reader->Entry(code) >= 0) {
        glyph = reader->Glyph(code);
        return;
    }
    // The box-drawing characters have no glyphs: they are made from the cell.
    int16_t count = 0;
    std::string packed;
    NeedPart(s2.Parts().ModSxd1).SpecialSxdChars(static_cast<int16_t>(code), CellWidth, CellHeight, count, packed);
    static const LibMath::Settings mbf{1033, true};
    const std::string_view v(packed);
    for (size_t i = 0; i + 16 <= v.size(); i += 16)
        glyph.push_back({LibMath::Bin4ToSingle(mbf, v.substr(i, 4)), LibMath::Bin4ToSingle(mbf, v.substr(i + 4, 4)),
                         LibMath::Bin4ToSingle(mbf, v.substr(i + 8, 4)),
                         LibMath::Bin4ToSingle(mbf, v.substr(i + 12, 4))});
}

void SxdTextCall::StrokeLine(const std::string& line)
{
    if (!Reader() || cancelled)
        return;
    if (!started) {
        started = true;
        penX = X;
        penY = Y;
    }
    int lastCode = -1;
    // A host's text is UTF-8: its characters are looked up by their codes
    // in the instance's code page.
    std::string codes = LibMath::RecordBytes(s2.Parts().Conversion(), line);
    if (prop.Language() == 30)
        LibGen::WinToDosGreek(codes);
    const bool topLeft = prop.OriginTopLeft() != 0;
    const bool outlineOutput = prop.PltTextQuality() != -1 && pass == 1;
    const bool culled = MeasureOn == 0 && pass == 0;
    const bool mapped = TransformOn == 1;
    // Matrix entries as plain numbers: this loop runs for every character.
    float m11 = 1, m12 = 0, m21 = 0, m22 = 1, m31 = 0, m32 = 0;
    if (mapped) {
        m11 = Matrix(1, 1), m12 = Matrix(1, 2), m21 = Matrix(2, 1), m22 = Matrix(2, 2);
        m31 = Matrix(3, 1), m32 = Matrix(3, 2);
    }
    for (const char ch : codes) {
        const int code = static_cast<uint8_t>(ch);
        if (culled && SeeForCancel() == 1) {
            cancelled = true;
            return;
        }
        if (code == 13) {
            penX = X;
            penY = topLeft ? penY + h : penY - h;
            continue;
        }
        // The glyph's matrix: glyph scales, then the pen position, then
        // the text's own transform.
        const float a = gsx * m11, b = gsx * m12, c = gsy * m21, d = gsy * m22;
        const auto e = static_cast<float>(penX * m11 + penY * m21 + m31);
        const auto f = static_cast<float>(penX * m12 + penY * m22 + m32);
        if (culled && (e < vx1 || e > vx2 || f < vy1 || f > vy2)) {
            penX += w;
            continue;
        }
        if (outlineOutput) {
            // Printer output with outline text: the text's outline is drawn
            // in place of the strokes, an item's text once for the call.
            if (!outlineDone) {
                s2.SxdWinText(*this, fromFile ? line : itemText, 1);
                outlineDone = !fromFile;
                if (fromFile)
                    return;
            }
            penX += w;
            continue;
        }
        if (code != lastCode) {
            Glyph(code);
            lastCode = code;
        }
        float px = 0, py = 0;
        bool havePrevious = false;
        StrokeFont::Segment previous;
        for (const StrokeFont::Segment& sg : glyph) {
            float x1, y1;
            if (havePrevious && sg.x1 == previous.x2 && sg.y1 == previous.y2) {
                x1 = px;
                y1 = py;
            } else {
                x1 = a * sg.x1 + c * sg.y1 + e;
                y1 = b * sg.x1 + d * sg.y1 + f;
            }
            px = a * sg.x2 + c * sg.y2 + e;
            py = b * sg.x2 + d * sg.y2 + f;
            previous = sg;
            havePrevious = true;
            Segment(x1, y1, px, py);
        }
        penX += w;
    }
}

void SxdTextCall::LineStep(const std::string& line)
{
    if (winFont == -1 && !(prop.PltTextQuality() == -1 && forced))
        s2.SxdWinText(*this, line, 0);
    else
        StrokeLine(line);
}

// ---- The call --------------------------------------------------------------------------------------

void SxdTextCall::Run(const std::string& TextStr)
{
    int16_t font = iFontNumber;
    if (font > 247) {
        forced = true;
        font = static_cast<int16_t>(font - 247);
    }
    const int16_t quality = prop.PltTextQuality();
    if (dim.OldVectors && quality == -1) {
        if (font >= 9 && font <= 247 && !forced)
            font = 1;
        forced = true;
    }
    styleFont = font;
    int16_t SelClr = 0, SelPoi = 0, BakRnd = 0;
    s2.Painter().GetCurrentGraphClretc(pass, SelClr, SelPoi, s2.CurPax, s2.CurStyl, BakRnd);
    const int16_t effective = s2.Font0On == 1 && (pass == 0 || pass == 3) ? int16_t(0) : font;

    if (iFontNumber == -1) {
        if (s2.Loaded == 1)
            Release();
        s2.FontNo = 0;
        return;
    }
    if (effective != s2.FontNo || s2.Loaded == 0) {
        if (TextStr.empty())
            return;
        if (s2.Loaded == 1)
            Release();
        Load(effective);
        if (s2.Loaded == 1)
            s2.FontNo = effective;
    }
    if (TextStr.empty())
        return;

    const float sx = ScaleX == 0 ? 1.0f : ScaleX, sy = ScaleY == 0 ? 1.0f : ScaleY;
    w = CellWidth * sx;
    h = CellHeight * sy;
    gsx = quality == -1 && forced ? sx : 1.0f;
    gsy = quality == -1 && forced ? sy : 1.0f;
    vx1 = s2.minx1 - w;
    vy1 = s2.miny1 - h;
    vx2 = s2.maxx1 + w;
    vy2 = s2.maxy1 + h;
    if (prop.OriginTopLeft() != 0)
        LibMath::OrderRectS(vx1, vy1, vx2, vy2);

    // The text's source: a font descriptor and a file reference in the
    // text, else the Windows font of its number.
    std::string text = TextStr, file;
    int16_t style = font;
    int32_t start = 0;
    charSet = -1;
    winFont = KeloInstance::Of(s2.klIndex())
                  .Commands()
                  .GiveMeTextAsciiFile(text, file, style, fontName, italic, underline, strikeOut, bold, charSet, start);
    if (winFont != -1) {
        winFont = prgSxd4::GetWinFontData(font, fontName, italic, underline, strikeOut, bold, charSet, s2.klIndex());
        // A Greek text without a font string keeps its letters in the
        // stroke fonts' DOS page (Add_Text writes it so): both routes take
        // it as Windows Greek, and the strokes turn each letter back into
        // its DOS code. Read as Windows Greek bytes, every letter would be
        // looked up as another character or as none. A host's UTF-8 text
        // is no DOS text and stays as it is on the stroke route.
        if (prop.Language() == 30 &&
            (winFont == -1 || LibMath::RecordText(s2.Parts().Conversion(), text) != text))
            LibGen::DosToWinGreek(text);
    }
    if (start > 0) {
        text = static_cast<size_t>(start) <= text.size() ? text.substr(static_cast<size_t>(start) - 1) : std::string();
        if (text.empty())
            return;
    }
    // A text typed into the engine's boxes or kept by an older drawing is in
    // the code page, a host's is UTF-8: from here on it is the program's
    // own text, which the Windows fonts take and the strokes look up.
    text = LibMath::RecordText(s2.Parts().Conversion(), text);
    if (iClr == -1 && (winFont != -1 || TransformOn == 0)) {
        float bx1 = s2.selx1m, by1 = s2.sely1m, bx2 = s2.selx2m, by2 = s2.sely2m;
        if (prgSxd4::SelectBoxTouchesBox(BoxX1, BoxY1, BoxX2, BoxY2, bx1, by1, bx2, by2, s2.klIndex()) == -1)
            iClr = -2;
        return;
    }
    itemText = text;
    if (!file.empty()) {
        fromFile = true;
        ReadFileLines(file);
        return;
    }
    if (winFont == -1) {
        LineStep(text);
        return;
    }
    size_t from = 0;
    for (size_t cr = text.find('\r'); cr != std::string::npos && !cancelled; cr = text.find('\r', from)) {
        LineStep(text.substr(from, cr + 1 - from));
        from = cr + 1;
    }
}

void SxdTextCall::ReadFileLines(const std::string& name)
{
    // Only a file of the drawing's data folder is read: a text names it,
    // and a text may come from anywhere.
    const std::string path = cModSxd2::DataFolderFile(dim.sDataDir(), name);
    std::ifstream in;
    if (!path.empty())
        in.open(path, std::ios::binary);
    // The file and the message are in the instance's code page; the lines
    // go on as the program's own text (UTF-8), which both routes read.
    const LibMath::Settings& conv = s2.Parts().Conversion();
    if (!in.is_open()) {
        LineStep(name + LibMath::StrConvLCID(conv, TextMessage(s2.klIndex(), prop, 8), 64));
        return;
    }
    if (MeasureOn != 0)
        KeloInstance::Of(s2.klIndex()).Store().sxdputmhn(TextMessage(s2.klIndex(), prop, 27));
    std::string line;
    while (!cancelled && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        line.erase(line.find_last_not_of(' ') == std::string::npos ? 0 : line.find_last_not_of(' ') + 1);
        LineStep(LibMath::StrConvLCID(conv, line, 64) + '\r');
        ++fileLines;
    }
}

void cModSxd2::SxdText(int16_t& DxfOutOn, const std::string& TextStr, float& x1, float& y1, float& x2, float& y2,
                       float& px3, float& py3, float& px4, float& py4, float& px5, float& py5, int16_t& atr,
                       int16_t& FontNo, int16_t& Atransf, const LibMath::Matrix& mat2, int16_t& ArcRange,
                       int16_t& FastTextOn, int16_t fBlock, int16_t& iStyle, const std::string& sKey)
{
    SxdTextCall call(*this, NeedPart(parts_.KeloDim), NeedPart(parts_.KeloProp), DxfOutOn, x1, y1, x2, y2, px3, py3,
                     px4, py4, px5, py5, atr, FontNo, Atransf, mat2, ArcRange, FastTextOn, fBlock, iStyle, sKey);
    call.Run(TextStr);
}

// ---- Switches, release and geometry --------------------------------------------------------------

void cModSxd2::CloseSxdFonts()
{
    int16_t dxf = 0, font = -1, zero = 0, colour = 0, range = 0, fast = 0, align = 0;
    float v[10] = {};
    LibMath::Matrix m(3, 3);
    SxdText(dxf, std::string(), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], colour, font, zero, m,
            range, fast, 0, align, std::string());
}

void cModSxd2::Font0OnOff(int16_t& command, int16_t& changed)
{
    const int16_t before = Font0On;
    Font0On = command == 137 ? 1 : 0;
    changed = Font0On != before ? 1 : 0;
}

void cModSxd2::NoPaxosOnOff(int16_t& command, int16_t& changed)
{
    const int16_t before = fNoWidth;
    fNoWidth = command == 140 ? 1 : 0;
    changed = fNoWidth != before ? 1 : 0;
}

void cModSxd2::GetTextGeometry(std::string& sText, int16_t& iFontNumber, float& /*BoxX1*/, float& /*BoxY1*/,
                               float& /*BoxX2*/, float& /*BoxY2*/, float& X, float& Y, float& ScaleX, float& ScaleY,
                               float& /*CellWidth*/, float& /*CellHeight*/, int16_t& /*TransformOn*/,
                               const LibMath::Matrix& Matrix, float& TextX, float& TextY, float& TextHeight,
                               float& TextAngle, float& TextWidth)
{
    cKeloProp& prop = NeedPart(parts_.KeloProp);
    const float s = ScaleY > 0 ? ScaleY : 1.0f;
    float cw = 0, ch = 0;
    InfoTextStyle(iFontNumber, cw, ch);
    const auto image = [&](float x, float y) {
        LibMath::TransformPoint(x, y, Matrix);
        return std::pair{x, y};
    };
    const auto [ox, oy] = image(0, 0);
    const auto [vx, vy] = image(0, ch * s);
    TextHeight = static_cast<float>(std::hypot(double(vx) - ox, double(vy) - oy));
    const auto [ux, uy] = image(1, 0);
    double angle = std::atan2(double(uy) - oy, double(ux) - ox) * 180.0 / 3.14159265358979323846;
    if (angle < 0)
        angle += 360;
    TextAngle = static_cast<float>(angle);

    TextWidth = 0;
    // The text proper, without the font string in front of it: its
    // characters are what is drawn, and what either width counts.
    std::string text = sText;
    std::string file, fontName;
    int16_t style = iFontNumber, italic = 0, underline = 0, strikeOut = 0, bold = 0;
    int32_t charSet = -1, start = 0;
    const int32_t k = klIndex();
    if (KeloInstance::Of(k).Commands().GiveMeTextAsciiFile(text, file, style, fontName, italic, underline, strikeOut,
                                                            bold, charSet, start) != -1 &&
        prgSxd4::GetWinFontData(iFontNumber, fontName, italic, underline, strikeOut, bold, charSet, k) == -1 &&
        prop.Language() == 30)
        LibGen::DosToWinGreek(text);
    if (start > 0)
        text = static_cast<size_t>(start) <= text.size() ? text.substr(static_cast<size_t>(start) - 1) : std::string();
    text = LibMath::RecordText(parts_.Conversion(), text); // the outlines take the program's text
    if (prop.PltTextQuality() != -1) {
        // The outlines are measured at quality 0, whatever the output's is.
        const int16_t quality = prop.PltTextQuality();
        prop.PltTextQuality(0);
        float widest = 0;
        size_t from = 0;
        for (size_t cr = text.find('\r'); cr != std::string::npos; cr = text.find('\r', from)) {
            std::vector<float> x1, y1, x2, y2;
            const int32_t n =
                PrgRest::GetTextVectors(text.substr(from, cr - from), fontName, TextHeight, bold, italic, x1, y1, x2, y2, k);
            float lo = 0, hi = 0;
            for (int32_t i = 1; i <= n && static_cast<size_t>(i) < x1.size() && static_cast<size_t>(i) < x2.size(); ++i) {
                const float a = std::min(x1[size_t(i)], x2[size_t(i)]), b = std::max(x1[size_t(i)], x2[size_t(i)]);
                lo = i == 1 ? a : std::min(lo, a);
                hi = i == 1 ? b : std::max(hi, b);
            }
            widest = std::max(widest, hi - lo);
            from = cr + 1;
        }
        prop.PltTextQuality(quality);
        TextWidth = widest * 0.6f;
    }
    if (TextWidth == 0) {
        const float hs = ScaleX > 0 ? ScaleX : 1.0f;
        const auto [wx, wy] = image(cw * hs, 0);
        const size_t characters = LibMath::RecordBytes(parts_.Conversion(), text).size();
        TextWidth = static_cast<float>(std::hypot(double(wx) - ox, double(wy) - oy)) * static_cast<float>(characters);
    }
    TextX = X;
    TextY = Y;
    LibMath::TransformPoint(TextX, TextY, Matrix);
}
