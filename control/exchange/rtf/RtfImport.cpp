// Reading an RTF document: the prepared text, its font and colour tables,
// the header, the reading loop with its control words, pages and tables.
#include "control/exchange/rtf/RtfImport.h"

#include "control/common/KeloParts.h"
#include "control/common/LibApi.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgGlobals.h"
#include "control/common/prgNew1.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <unordered_set>

namespace {

// The numbered settings the import reads and sets.
constexpr int32_t RtfTextScale_p = 45, RtfPrintUnit_MM_p = 63;
constexpr int32_t RtfAutoLimits_c = 50;
constexpr int32_t RtfStringArray_vt = 8, RtfLongArray_vt = 3;

std::string_view RtfTrim(std::string_view s)
{
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos)
        return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// A number's text as a Long (halves to even); beyond the 32-bit range, or
// no number, it reads as 0.
int32_t RtfLong(std::string_view text)
{
    const double v = std::nearbyint(rt::Val(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()))));
    if (!std::isfinite(v) || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(v);
}

// The number a control word's tail gives: 0 unless it is a plain number.
int32_t RtfWordNumber(std::string_view tail)
{
    return RtfImport::IsPlainNumber(tail) ? RtfLong(RtfTrim(tail)) : 0;
}

// A hexadecimal digit's value; anything else counts as 0.
int RtfHexDigit(char c) { return std::max(LibGen::HexDigit(c), 0); }

// What ends a control word, besides the end of the text.
constexpr std::string_view RtfWordDelimiters = "\\ /}{,.:";

// Line ends as writers break their lines: CR LF and CR go and a lone LF
// stays, except that a line end right after a control word (a backslash,
// letters and a numeric parameter) ends that word and goes with it, the
// way "\par" followed by a line break and the next paragraph is written
// everywhere. With `keepWordEnds` a "{}" (read as nothing) stands in for it
// where the next character would otherwise run on into the word.
std::string RtfLineEnds(const std::string& text, bool keepWordEnds)
{
    std::string out;
    out.reserve(text.size());
    const size_t n = text.size();
    bool word = false;
    for (size_t i = 0; i < n;) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            const size_t len = c == '\r' && i + 1 < n && text[i + 1] == '\n' ? 2 : 1;
            if (word) {
                const char next = i + len < n ? text[i + len] : '\\';
                if (keepWordEnds && RtfWordDelimiters.find(next) == std::string_view::npos)
                    out += "{}";
            } else if (c == '\n') {
                out += c;
            }
            word = false;
            i += len;
            continue;
        }
        if (c == '\\' && i + 1 < n) {
            const char d = text[i + 1];
            out += c;
            word = std::isalpha(static_cast<unsigned char>(d)) != 0;
            // A control symbol ("\\", "\'", ...) is no word.
            if (!word && d != '\r' && d != '\n') {
                out += d;
                ++i;
            }
            ++i;
            continue;
        }
        if (word && !std::isalnum(static_cast<unsigned char>(c)) && c != '-')
            word = false;
        out += c;
        ++i;
    }
    return out;
}

bool RtfStartsWith(std::string_view s, std::string_view head)
{
    return s.substr(0, head.size()) == head;
}

// Splits at every occurrence of the separator (empty parts kept).
std::vector<std::string_view> RtfSplit(std::string_view s, std::string_view sep)
{
    std::vector<std::string_view> out;
    size_t from = 0;
    for (size_t p = s.find(sep); p != std::string_view::npos; p = s.find(sep, from)) {
        out.push_back(s.substr(from, p - from));
        from = p + sep.size();
    }
    out.push_back(s.substr(from));
    return out;
}

} // namespace

RtfImport::RtfImport() = default;
RtfImport::~RtfImport() = default;

// ---- Helpers over the text ---------------------------------------------------------------------

bool RtfImport::IsRTFText(std::string_view text)
{
    return RtfStartsWith(text, "{\\rtf1\\");
}

bool RtfImport::IsPlainNumber(std::string_view text)
{
    // The standard decimal form: an optional minus, no leading zero, a
    // fraction only when it ends in a digit other than 0, and not "-0".
    const std::string_view t = RtfTrim(text);
    size_t i = 0;
    if (i < t.size() && t[i] == '-')
        ++i;
    const size_t digits = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9')
        ++i;
    const size_t whole = i - digits;
    if (whole == 0 || (whole > 1 && t[digits] == '0'))
        return false;
    bool nonZero = t.substr(digits, whole) != "0";
    if (i < t.size() && t[i] == '.') {
        const size_t f = ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            ++i;
        if (i == f || t[i - 1] == '0')
            return false;
        nonZero = true;
    }
    if (i != t.size())
        return false;
    return !(digits == 1 && !nonZero);
}

std::optional<int32_t> RtfImport::GetKeywordValue(std::string_view text, std::string_view keyword, size_t start)
{
    if (keyword.empty())
        return std::nullopt;
    for (size_t p = text.find(keyword, start); p != std::string_view::npos; p = text.find(keyword, p + 1)) {
        const size_t from = p + keyword.size();
        size_t to = text.find_first_of("{\\}", from);
        if (to == std::string_view::npos)
            to = text.size();
        const std::string_view piece = text.substr(from, to - from);
        if (IsPlainNumber(piece))
            return RtfLong(RtfTrim(piece));
    }
    return std::nullopt;
}

void RtfImport::RemoveIgnorableGroups(std::string& text)
{
    // One pass from the left: each "{\*" group, balanced to its "}", is
    // dropped where it stands, and a "{\*" that the dropping joins from
    // what was kept and what follows is taken as the next group. This ends
    // as removing each group's every occurrence in turn does, without
    // reading the whole text again for every group (a document of many
    // bookmarks and revision marks took minutes that way).
    if (text.find("{\\*") == std::string::npos)
        return;
    const size_t n = text.size();
    size_t w = 0, r = 0;
    // The groups dropped, each text once, in the order first dropped: a
    // group that never closes ends the pass, and these then go from the
    // text behind it as well.
    std::vector<std::string> dropped;
    std::unordered_set<std::string> seen;
    while (r < n) {
        // A "{\*" made of the kept text's end and the unread text's start
        // is unread again.
        if (w > 0 && text[w - 1] == '{' && text[r] == '\\' && r + 1 < n && text[r + 1] == '*') {
            text[--r] = text[--w];
        } else if (w > 1 && text[w - 2] == '{' && text[w - 1] == '\\' && text[r] == '*') {
            text[--r] = text[--w];
            text[--r] = text[--w];
        }
        if (text.compare(r, 3, "{\\*") == 0) {
            int depth = 0;
            size_t end = std::string::npos;
            for (size_t i = r; i < n; ++i) {
                if (text[i] == '{')
                    ++depth;
                else if (text[i] == '}' && --depth == 0) {
                    end = i;
                    break;
                }
            }
            if (end == std::string::npos) {
                // A group that never closes stops the removal, and what
                // was removed before it goes from the rest of the text
                // too, group by group in the order they went. Only the
                // rest is searched: reading the whole text again for every
                // group took minutes for a long document cut short.
                std::string rest = text.substr(r);
                for (const std::string& piece : dropped)
                    prgNew1::ReplaceAll(rest, piece, "");
                text.resize(w);
                text += rest;
                return;
            }
            if (std::string piece = text.substr(r, end - r + 1); seen.insert(piece).second)
                dropped.push_back(std::move(piece));
            r = end + 1;
            continue;
        }
        text[w++] = text[r++];
    }
    text.resize(w);
}

void RtfImport::RemoveIgnorableGroupsEach(std::string& text)
{
    for (size_t p = text.find("{\\*"); p != std::string::npos; p = text.find("{\\*")) {
        // The first "}" at which the piece holds as many "{" as "}".
        int depth = 0;
        size_t end = std::string::npos;
        for (size_t i = p; i < text.size(); ++i) {
            if (text[i] == '{')
                ++depth;
            else if (text[i] == '}' && --depth == 0) {
                end = i;
                break;
            }
        }
        if (end == std::string::npos)
            return;
        const std::string piece = text.substr(p, end - p + 1);
        prgNew1::ReplaceAll(text, piece, "");
    }
}

int RtfImport::RTFCharCode(std::string_view token)
{
    if (token.find("\\'") != std::string_view::npos) {
        const size_t at = token.find("\\'");
        const char hi = at + 2 < token.size() ? token[at + 2] : '0';
        const char lo = at + 3 < token.size() ? token[at + 3] : '0';
        return 16 * RtfHexDigit(hi) + RtfHexDigit(lo);
    }
    if (token.size() == 1)
        return static_cast<unsigned char>(token[0]);
    return 0;
}

std::vector<int32_t> RtfImport::ReadColorTable(std::string_view text)
{
    std::vector<int32_t> colours{0};
    const std::string_view head = "{\\colortbl;";
    const size_t p = text.find(head);
    if (p == std::string_view::npos)
        return colours;
    const size_t q = text.find(";}", p + head.size());
    if (q == std::string_view::npos)
        return colours;
    for (std::string_view part : RtfSplit(text.substr(p + head.size(), q - p - head.size()), ";")) {
        if (part.empty())
            continue;
        const std::vector<std::string_view> e = RtfSplit(part.substr(1), "\\");
        if (e.size() != 3)
            continue;
        const auto after = [](std::string_view element, std::string_view word) {
            const size_t at = element.find(word);
            return at == std::string_view::npos ? 0 : RtfLong(element.substr(at + word.size()));
        };
        const int64_t red = after(e[0], "red"), green = after(e[1], "green"), blue = after(e[2], "blue");
        colours.push_back(static_cast<int32_t>(red + 256 * green + 65536 * blue));
    }
    return colours;
}

std::vector<RtfImport::RtfFont> RtfImport::MatchFontTable(std::string_view text, ControlFonts& control, bool& found)
{
    std::vector<RtfFont> fonts;
    found = false;
    const std::string_view head = "{\\fonttbl{";
    const size_t p = text.find(head);
    if (p == std::string_view::npos)
        return fonts;
    const size_t q = text.find(";}}", p + head.size());
    if (q == std::string_view::npos)
        return fonts;
    found = true;
    // From the second "{" to the ";}" before the final "}".
    const size_t from = p + head.size() - 1;
    const std::vector<std::string_view> parts = RtfSplit(text.substr(from, q + 2 - from), "{\\f");
    for (size_t i = 1; i < parts.size() && static_cast<int32_t>(fonts.size()) < kMaxFonts; ++i) {
        std::string part = "\\f" + std::string(parts[i]);
        prgNew1::ReplaceAll(part, ";}", "");
        part = std::string(RtfTrim(part));
        if (part.empty())
            continue;
        const std::vector<std::string_view> e = RtfSplit(part, "\\");
        // e[0] is the empty text before the first backslash.
        if (e.size() < 3)
            continue;
        RtfFont f;
        f.number = RtfLong(e[1].substr(1));
        std::string last(e.back());
        for (const char* fprq : {"fprq0", "fprq1", "fprq2"})
            prgNew1::ReplaceAll(last, fprq, std::string(fprq) + " ");
        const size_t blank = last.find(' ');
        f.name = std::string(RtfTrim(blank == std::string::npos ? std::string_view(last)
                                                                : std::string_view(last).substr(blank)));
        for (size_t k = 2; k + 1 < e.size(); ++k)
            if (e[k].find("fcharset") != std::string_view::npos) {
                std::string rest(e[k]);
                prgNew1::ReplaceAll(rest, "fcharset", "");
                f.charset = RtfLong(rest);
            }
        if (f.name.empty())
            continue;
        for (int32_t s = 1; s <= control.Count(); ++s)
            if (control.names[s] == f.name && control.sets[s] == f.charset) {
                f.slot = static_cast<int16_t>(s);
                break;
            }
        fonts.push_back(std::move(f));
    }
    for (RtfFont& f : fonts) {
        if (f.slot != -1)
            continue;
        if (control.Count() + 1 > kMaxFonts) {
            f.slot = 1;
            continue;
        }
        control.names.push_back(f.name);
        control.sets.push_back(f.charset);
        f.slot = static_cast<int16_t>(control.Count());
    }
    return fonts;
}

// ---- Member calls ------------------------------------------------------------------------------

rt::Variant RtfImport::Call(const char* name, com::MemberKind kind, std::vector<rt::Variant> args)
{
    rt::Variant result;
    const com::HResult h = oKelo->InvokeByName(name, kind, args, result);
    if (!h.Ok())
        throw rt::Error(440, QString::fromStdString(h.description));
    return result;
}

rt::Variant RtfImport::GetKeloProperty(int32_t prop)
{
    return Call("GetKeloProperty", com::MemberKind::Method, {rt::Variant(prop)});
}

void RtfImport::SetKeloProperty(int32_t prop, const rt::Variant& v)
{
    Call("SetKeloProperty", com::MemberKind::Method, {rt::Variant(prop), v});
}

QString RtfImport::Text(std::string_view bytes) const
{
    return rt::CodePage::Get(codePage_).BytesToText(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string RtfImport::Bytes(const QString& text) const
{
    return rt::CodePage::Get(codePage_).TextToBytes(text).toStdString();
}

RtfImport::ControlFonts RtfImport::GetFonts()
{
    std::vector<rt::Variant> args(2);
    rt::Variant result;
    const com::HResult h = oKelo->InvokeByName("GetFonts", com::MemberKind::Method, args, result);
    if (!h.Ok())
        throw rt::Error(440, QString::fromStdString(h.description));
    // Slot k at index k, for the count the member answers.
    ControlFonts fonts;
    const int32_t n = std::min<int32_t>(result.toLong(), kMaxFonts);
    const std::vector<rt::Variant>& names = args[0].arrayItems();
    const std::vector<rt::Variant>& sets = args[1].arrayItems();
    for (int32_t k = 1; k <= n; ++k) {
        fonts.names.push_back(k < static_cast<int32_t>(names.size()) ? Bytes(names[k].toText()) : std::string());
        fonts.sets.push_back(k < static_cast<int32_t>(sets.size()) ? sets[k].toLong() : -1);
    }
    return fonts;
}

void RtfImport::SetFonts(const ControlFonts& fonts)
{
    std::vector<rt::Variant> names, sets;
    for (size_t k = 0; k < fonts.names.size(); ++k) {
        names.emplace_back(Text(fonts.names[k]));
        sets.emplace_back(fonts.sets[k]);
    }
    Call("SetFonts", com::MemberKind::Method,
         {rt::Variant::Array(RtfStringArray_vt, std::move(names)), rt::Variant::Array(RtfLongArray_vt, std::move(sets))});
}

float RtfImport::TwipsToUnits(double twips)
{
    double unit = GetKeloProperty(RtfPrintUnit_MM_p).toDouble();
    // A print unit of 0 or less would make every length infinite.
    if (!(unit > 0))
        unit = 1;
    return static_cast<float>(twips / 1440 * 254 / unit);
}

// ---- Font table --------------------------------------------------------------------------------

void RtfImport::ReadFontTable(std::string_view text)
{
    control_ = GetFonts();
    for (int32_t k = 1; k <= control_.Count(); ++k)
        if (RtfTrim(control_.names[k]).empty() && control_.sets[k] == -1) {
            control_.names[k] = Bytes(Get("FontName").toText());
            control_.sets[k] = Get("FontCharset").toLong();
        }
    bool found = false;
    fonts_ = MatchFontTable(text, control_, found);
    if (found)
        SetFonts(control_);
}

void RtfImport::FindFontSlot(int32_t number, int16_t& slot, std::string& name, int32_t& charset)
{
    for (const RtfFont& f : fonts_)
        if (f.number == number) {
            lastFace_ = f.name;
            lastCharset_ = f.charset;
            slot = f.slot;
            name = lastFace_;
            charset = lastCharset_;
            return;
        }
    slot = 1;
    name = lastFace_;
    charset = lastCharset_;
}

// ---- The import --------------------------------------------------------------------------------

bool RtfImport::ImportRTF(const std::string& sFile, float x, float y, float z, int16_t iLayer,
                          const rt::Variant& vItemProperties)
{
    if (!oKelo || !LibFileIO::FileExists(sFile))
        return false;
    std::string text;
    {
        std::ifstream in(sFile, std::ios::binary);
        if (!in)
            return false;
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad())
            return false;
    }
    if (text.empty())
        return false;
    // The tables and header values are read from the text without its
    // line ends; the reading loop from the same text with the ends of
    // control words kept, so no word runs on into the next line.
    std::string body = RtfLineEnds(text, true);
    text = RtfLineEnds(text, false);
    RemoveIgnorableGroups(text);
    RemoveIgnorableGroups(body);
    if (!IsRTFText(text))
        return false;

    x_ = x;
    y_ = y;
    z_ = z;
    layer_ = iLayer;
    props_ = vItemProperties;

    // What the import switches for its duration comes back on every road
    // out, a failing member call included.
    struct Restore {
        RtfImport& r;
        bool scale = false, redraw = false, recorder = false;
        rt::Variant textScale, autoRedraw, undoRecorder;
        // The normal end: each setting back, Command 50 after the redraw.
        void Back()
        {
            redraw = false;
            r.Let("AutoRedraw", autoRedraw);
            r.Let("Command", rt::Variant(RtfAutoLimits_c));
            scale = false;
            r.SetKeloProperty(RtfTextScale_p, textScale);
            recorder = false;
            r.Let("UndoRecorderOn", undoRecorder);
        }
        // Any other end: what is still switched, each on its own.
        ~Restore()
        {
            const auto quietly = [](const std::function<void()>& step) {
                try {
                    step();
                } catch (const std::exception&) {
                    // The import already answers False.
                }
            };
            if (redraw)
                quietly([this] { r.Let("AutoRedraw", autoRedraw); });
            if (scale)
                quietly([this] { r.SetKeloProperty(RtfTextScale_p, textScale); });
            if (recorder)
                quietly([this] { r.Let("UndoRecorderOn", undoRecorder); });
        }
    } restore{*this, false, false, false, {}, {}, {}};

    try {
        const KeloParts& parts = prgGlobals::PartsOf(mIndex);
        codePage_ = LibMath::CodePageOf(prgGlobals::SettingsOf(mIndex));
        initHeight_ = NeedPart(parts.KeloProp).TextInitHeight();
        if (!(initHeight_ > 0))
            initHeight_ = 0.3f;

        ReadFontTable(text);
        control_ = GetFonts();

        // The document's colours join the palette unless they are in it.
        const std::vector<int32_t> colours = ReadColorTable(text);
        std::vector<rt::Variant> palArgs(1);
        rt::Variant count;
        const com::HResult h = oKelo->InvokeByName("GetPalette", com::MemberKind::Method, palArgs, count);
        if (!h.Ok())
            throw rt::Error(440, QString::fromStdString(h.description));
        std::vector<rt::Variant> palette = palArgs[0].arrayItems();
        const int32_t n = std::clamp<int32_t>(count.toLong(), 0, static_cast<int32_t>(palette.size()));
        palette.resize(static_cast<size_t>(n));
        for (size_t c = 1; c < colours.size(); ++c) {
            const int32_t index =
                Call("NearestPaletteIndexColor", com::MemberKind::Method, {rt::Variant(colours[c])}).toLong();
            const bool held = index >= 0 && index < static_cast<int32_t>(palette.size()) &&
                              palette[static_cast<size_t>(index)].toLong() == colours[c];
            if (!held && palette.size() < 255)
                palette.emplace_back(colours[c]);
        }
        Call("SetPalette", com::MemberKind::Method, {rt::Variant::Array(RtfLongArray_vt, std::move(palette))});

        int32_t defaultFont = GetDefaultFont(text);
        paperH_ = GetPaperHeight(text);
        paperW_ = GetPaperWidth(text);
        margL_ = GetMarginLeft(text);
        margR_ = GetMarginRight(text);
        margT_ = GetMarginTop(text);
        margB_ = GetMarginBottom(text);
        defTab_ = GetDefaultTab(text);
        for (int32_t* margin : {&margL_, &margR_, &margT_, &margB_})
            if (*margin == 0)
                *margin = 1440;
        if (defTab_ == 0)
            defTab_ = 720;
        if (fonts_.empty()) {
            RtfFont f;
            f.number = 0;
            f.name = Bytes(Get("FontName").toText());
            f.charset = Get("FontCharset").toLong();
            f.slot = 0;
            fonts_.push_back(std::move(f));
            defaultFont = 0;
        }
        if (paperH_ == 0 || paperW_ == 0) {
            paperH_ = 16838;
            paperW_ = 11906;
        }

        restore.textScale = GetKeloProperty(RtfTextScale_p);
        restore.scale = true;
        SetKeloProperty(RtfTextScale_p, rt::Variant(1.0f));

        lines_ = 1.0f;
        bold_ = 0;
        baseSize_ = 14;
        BaseSize();
        defTabUnits_ = TwipsToUnits(defTab_);
        alignment_ = 4;
        font_ = static_cast<int16_t>(defaultFont);

        const size_t pard = body.find("\\pard");
        if (pard == std::string::npos)
            return false;

        restore.autoRedraw = Get("AutoRedraw");
        restore.redraw = true;
        Let("AutoRedraw", rt::Variant(false));
        restore.undoRecorder = Get("UndoRecorderOn");
        restore.recorder = true;
        Let("UndoRecorderOn", rt::Variant(true));
        bounds_.assign(1, 0.0f);
        StartPage();
        Read(body, pard);
        restore.Back();
        return true;
    } catch (const std::exception&) {
        // A failing member call ends the import; the items made stay.
        return false;
    }
}

void RtfImport::BaseSize()
{
    size_ = baseSize_;
    lineHeight_ = TwipsToUnits(std::nearbyint(static_cast<double>(LibApi::TwipsPerPixelY()) * size_));
}

void RtfImport::StartPage()
{
    ++page_;
    const float cornerX = x_;
    const float cornerY = static_cast<float>(y_ - static_cast<double>(TwipsToUnits(paperH_)) * (page_ - 1));
    leftEdge_ = cornerX + TwipsToUnits(margL_);
    rightEdge_ = cornerX + TwipsToUnits(paperW_) - TwipsToUnits(margR_);
    penX_ = leftEdge_;
    penY_ = cornerY - TwipsToUnits(margT_);
    lineStartX_ = penX_;
}

void RtfImport::AddChar(int code)
{
    CharRecord r;
    r.code = static_cast<uint8_t>(code);
    r.font = font_;
    r.size = size_;
    r.lineHeight = lineHeight_;
    r.alignment = alignment_;
    r.bold = bold_;
    chars_.push_back(r);
}

void RtfImport::Read(std::string_view text, size_t from)
{
    size_t i = from;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '{' || c == '}') {
            ++i;
            continue;
        }
        if (c != '\\') {
            AddChar(static_cast<unsigned char>(c));
            ++i;
            continue;
        }
        if (i + 1 < text.size()) {
            const char d = text[i + 1];
            if (d == '\\' || d == '{' || d == '}' || d == '/') {
                AddChar(static_cast<unsigned char>(d));
                i += 2;
                continue;
            }
            if (d == '\'') {
                // A cut escape reads its missing digits as 0.
                AddChar(RTFCharCode(text.substr(i, 4)));
                i += 4;
                continue;
            }
        }
        const size_t end = text.find_first_of(RtfWordDelimiters, i + 1);
        if (end == std::string_view::npos) {
            ++i;
            continue;
        }
        size_t at = end;
        ControlWord(text.substr(i, end - i), text, at);
        // Reading goes on at the delimiter, read like any other byte.
        i = at;
    }
}

void RtfImport::ControlWord(std::string_view token, std::string_view text, size_t& at)
{
    if (RtfStartsWith(token, "\\fs")) {
        size_ = static_cast<int32_t>(std::nearbyint(0.75 * RtfWordNumber(token.substr(3))));
        lineHeight_ = TwipsToUnits(std::nearbyint(static_cast<double>(LibApi::TwipsPerPixelY()) * size_));
    } else if (RtfStartsWith(token, "\\faauto")) {
    } else if (RtfStartsWith(token, "\\f")) {
        font_ = static_cast<int16_t>(RtfWordNumber(token.substr(2)));
    } else if (RtfStartsWith(token, "\\cellx")) {
        CellBoundary(RtfWordNumber(token.substr(6)));
    } else if (RtfStartsWith(token, "\\lang")) {
        lang_ = RtfWordNumber(token.substr(5));
    } else if (token == "\\pict") {
        // Up to and including the "}" closing the group that holds it.
        int depth = 1;
        size_t i = at;
        for (; i < text.size(); ++i) {
            if (text[i] == '{')
                ++depth;
            else if (text[i] == '}' && --depth == 0)
                break;
        }
        at = std::min(i + 1, text.size());
    } else if (token == "\\page") {
        EndParagraph();
        StartPage();
        collecting_ = false;
        cell_ = 0;
        bounds_.assign(1, 0.0f);
        BaseSize();
    } else if (token == "\\par") {
        EndParagraph();
        NextLine();
    } else if (token == "\\pard") {
        alignment_ = 4;
        BaseSize();
    } else if (token == "\\plain" || token == "\\b0" || token == "\\b") {
        // The bold flag stays off: no text is bold.
    } else if (token == "\\tab") {
        penX_ += defTabUnits_;
    } else if (token == "\\qc") {
        alignment_ = 16;
    } else if (token == "\\qr") {
        alignment_ = 8;
    } else if (token == "\\cell") {
        EndCell();
    } else if (token == "\\row") {
        EndRow();
    } else if (token == "\\clbrdrt") {
        borderTop_ = true;
    } else if (token == "\\clbrdrb") {
        borderBottom_ = true;
    } else if (token == "\\clbrdrl") {
        borderLeft_ = true;
    } else if (token == "\\clbrdrr") {
        borderRight_ = true;
    }
}

// ---- Tables ------------------------------------------------------------------------------------

void RtfImport::CellBoundary(int32_t twips)
{
    EndParagraph();
    if (!collecting_)
        bounds_.assign(1, 0.0f);
    collecting_ = true;
    bounds_.push_back(TwipsToUnits(twips));
    if (bounds_.size() == 2) {
        cell_ = 0;
        rowFirstY_ = penY_ - (lineHeight_ + 0.1f);
        rowTop_ = penY_;
        rowLow_ = penY_;
        alignment_ = 4;
        BaseSize();
        rowOpen_ = true;
        borderTop_ = borderBottom_ = borderLeft_ = borderRight_ = false;
    }
}

void RtfImport::EndCell()
{
    penY_ = rowFirstY_;
    if (static_cast<size_t>(cell_) < bounds_.size())
        penX_ = lineStartX_ + bounds_[static_cast<size_t>(cell_)];
    collecting_ = false;
    EndParagraph();
    collecting_ = true;
    ++cell_;
}

void RtfImport::EndRow()
{
    if (cell_ == 0) {
        collecting_ = false;
        rowOpen_ = false;
        return;
    }
    collecting_ = false;
    EndParagraph();
    const auto line = [this](float x1, float y1, float x2, float y2) {
        Call("Add_Line", com::MemberKind::Method,
             {rt::Variant(x1), rt::Variant(y1), rt::Variant(0.0f), rt::Variant(x2), rt::Variant(y2),
              rt::Variant(0.0f)});
    };
    for (size_t o = 1; o < bounds_.size(); ++o) {
        const float xa = lineStartX_ + bounds_[o - 1], xb = lineStartX_ + bounds_[o];
        if (borderTop_)
            line(xa, rowTop_, xb, rowTop_);
        if (borderBottom_)
            line(xa, rowLow_, xb, rowLow_);
        if (borderLeft_)
            line(xa, rowTop_, xa, rowLow_);
        if (borderRight_)
            line(xb, rowTop_, xb, rowLow_);
    }
    rowTop_ = rowLow_;
    cell_ = 0;
    rowOpen_ = false;
    penX_ = lineStartX_;
    lines_ = 1.0f;
    penY_ = rowLow_;
}
