// The texts of an imported drawing: single-line texts, attribute
// definitions, attributes and multi-line texts with their formatting codes,
// the font slot of a multi-line text's font, and the text item itself.
#include "control/api/cAcad.h"

#include "control/api/cKeloNav.h"
#include "control/common/KeloParts.h"
#include "control/common/cGeomLib.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgNew1.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

std::string AcadTextUpper(std::string text)
{
    // The cast matters for bytes above 0x7F: toupper is undefined for a negative char.
    for (char& ch : text)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

// The longest decimal number at the start of a value (blanks skipped); 0
// when it starts with none.
double AcadLeadingNumber(const std::string& value)
{
    size_t i = 0;
    while (i < value.size() && value[i] == ' ')
        ++i;
    const size_t begin = i;
    if (i < value.size() && (value[i] == '+' || value[i] == '-'))
        ++i;
    bool digits = false;
    while (i < value.size() && std::isdigit(static_cast<unsigned char>(value[i]))) {
        ++i;
        digits = true;
    }
    if (i < value.size() && value[i] == '.') {
        ++i;
        while (i < value.size() && std::isdigit(static_cast<unsigned char>(value[i]))) {
            ++i;
            digits = true;
        }
    }
    // A sign or a point without any digit, such as "-" or ".", counts as no number.
    if (!digits)
        return 0;
    // strtod sees only the part checked above, so its other notations are not taken: "1e3" gives 1
    // and "0x10" gives 0.
    return std::strtod(value.substr(begin, i - begin).c_str(), nullptr);
}

// Finds a valued code (its small form first, else its capital form) and its
// value up to the nearer of the next ";" and the next separator after it.
// False when the code is missing, has no ";" after it or an empty value.
bool AcadFindValued(const std::string& text, const std::string& small, const std::string& capital, char separator,
                    size_t& at, std::string& value)
{
    // The small form wins even when a capital one stands earlier in the text.
    at = text.find(small);
    if (at == std::string::npos)
        at = text.find(capital);
    if (at == std::string::npos)
        return false;
    // Both forms of a code have the same length, so the small one's size also fits a match of the
    // capital one.
    const size_t from = at + small.size();
    const size_t semicolon = text.find(';', from);
    if (semicolon == std::string::npos)
        return false;
    const size_t sep = text.find(separator, from);
    // With "|" as separator, "\fArial|b1;Text" gives the value "Arial"; with no separator before
    // the semicolon, the value runs up to the semicolon.
    const size_t end = sep != std::string::npos && sep < semicolon ? sep : semicolon;
    if (end == from)
        return false;
    value = text.substr(from, end - from);
    return true;
}

// A code cut out with its value at one place, the terminator kept; a text
// then starting with ";" loses it.
void AcadCutValued(std::string& text, const std::string& small, const std::string& capital, char separator,
                   bool& codeMet)
{
    size_t at = 0;
    std::string value;
    if (!AcadFindValued(text, small, capital, separator, at, value))
        return;
    // "\C1;Red" becomes ";Red" and then "Red". Inside a group, "{\C1;Red}" becomes "{;Red}", and
    // RewriteMText removes that remainder later.
    text.erase(at, small.size() + value.size());
    if (!text.empty() && text[0] == ';')
        text.erase(0, 1);
    codeMet = true;
}

// A valued code's value, both forms of code + value removed everywhere.
bool AcadTakeValued(std::string& text, const std::string& small, const std::string& capital, std::string& value)
{
    size_t at = 0;
    if (!AcadFindValued(text, small, capital, '|', at, value))
        return false;
    // Only occurrences with this same value go; the same code with another value stays in the
    // text.
    prgNew1::ReplaceAll(text, small + value, "");
    prgNew1::ReplaceAll(text, capital + value, "");
    return true;
}

// A switch code: set when either form occurs, both forms removed.
bool AcadTakeSwitch(std::string& text, const std::string& a, const std::string& b)
{
    if (text.find(a) == std::string::npos && text.find(b) == std::string::npos)
        return false;
    prgNew1::ReplaceAll(text, a, "");
    prgNew1::ReplaceAll(text, b, "");
    return true;
}

// Only blanks are cut. A carriage return stays, since it is a line break of the text by the time
// this is called.
std::string AcadTrimBlanks(const std::string& text)
{
    const size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos)
        return {};
    return text.substr(b, text.find_last_not_of(' ') - b + 1);
}

} // namespace

// Edits the text in place in a fixed order: escapes are parked as control characters, switches and
// valued codes are taken out, leftover braces and semicolons are dropped, and the parked
// characters are put back last.
void cAcad::RewriteMText(MTextState& s)
{
    std::string& t = s.text;
    // Escapes first, so that no escaped character is taken for a code.
    prgNew1::ReplaceAll(t, "\\P", "\r");
    // A hard blank is parked as a zero byte, so the trimming of blanks further down does not
    // remove it.
    prgNew1::ReplaceAll(t, "\\~", std::string(1, '\0'));
    prgNew1::ReplaceAll(t, "\\\\", "\x01");
    prgNew1::ReplaceAll(t, "\\{", "\x02");
    prgNew1::ReplaceAll(t, "\\}", "\x03");
    if (AcadTakeSwitch(t, "\\B", "\\b"))
        s.bold = s.codeMet = true;
    if (AcadTakeSwitch(t, "\\L", "\\l"))
        s.underline = s.codeMet = true;
    if (AcadTakeSwitch(t, "\\I", "\\i"))
        s.italic = s.codeMet = true;
    // The result is dropped: the state has no field for this switch, so it is just removed from
    // the text.
    AcadTakeSwitch(t, "\\O", "\\o");

    AcadCutValued(t, "\\c", "\\C", '\\', s.codeMet);
    // The "|" parts go before the font is read. "\fArial|b1|i0|c0|p34;Text" loses "|c0" and "|p34"
    // here, then "|b1" and "|i0", which leaves "\fArial;Text" for the font code.
    AcadCutValued(t, "|c", "|C", '|', s.codeMet);
    AcadCutValued(t, "|p", "|P", '|', s.codeMet);
    // Off is handled before on, so a text that holds both "|b0" and "|b1" ends up bold; the italic
    // pair below works the same way. Off also overrides an earlier "\B".
    if (AcadTakeSwitch(t, "|b0", "|B0")) {
        s.bold = false;
        s.codeMet = true;
    }
    if (AcadTakeSwitch(t, "|b1", "|B1"))
        s.bold = s.codeMet = true;
    if (AcadTakeSwitch(t, "|i0", "|I0")) {
        s.italic = false;
        s.codeMet = true;
    }
    if (AcadTakeSwitch(t, "|i1", "|I1"))
        s.italic = s.codeMet = true;
    std::string value;
    if (AcadTakeValued(t, "\\f", "\\F", value))
        s.font = value;
    if (AcadTakeValued(t, "\\h", "\\H", value)) {
        // A trailing "x" makes the value a factor of the height passed in: height 5 with "0.7x"
        // gives 3.5, while a plain "2.5" replaces the height. The value is never empty here,
        // because AcadFindValued refuses an empty one.
        if (value.back() == 'x')
            s.height = static_cast<float>(s.height * AcadLeadingNumber(value.substr(0, value.size() - 1)));
        else
            s.height = static_cast<float>(AcadLeadingNumber(value));
    }
    if (AcadTakeValued(t, "\\q", "\\Q", value))
        RadiansToDegrees(AcadLeadingNumber(value), s.angle);
    // These two codes are removed with their values, which are not used.
    AcadTakeValued(t, "\\a", "\\A", value);
    AcadTakeValued(t, "\\w", "\\W", value);

    const std::string trimmed = AcadTrimBlanks(t);
    // A text that is one group, such as "{;Text}", loses its braces. Escaped braces are parked as
    // control characters at this point and so survive.
    if (trimmed.size() >= 4 && trimmed.back() == '}' && trimmed.compare(0, 2, "{;") == 0) {
        prgNew1::ReplaceAll(t, "{;", "");
        prgNew1::ReplaceAll(t, "}", "");
    }
    // Once a code was met, everything up to the last semicolon is dropped: ";Text" becomes "Text".
    // This is skipped when nothing follows the first semicolon, so a text that merely ends with
    // one is kept.
    if (s.codeMet) {
        const size_t first = t.find(';');
        if (first != std::string::npos && first + 1 < t.size()) {
            t = t.substr(t.rfind(';') + 1);
            t.erase(t.find_last_not_of(' ') + 1);
        }
    }
    // Only now may the parked characters return; any earlier, a literal backslash or brace would
    // have been read as a code.
    for (char& ch : t) {
        if (ch == '\0')
            ch = ' ';
        else if (ch == '\x01')
            ch = '\\';
        else if (ch == '\x02')
            ch = '{';
        else if (ch == '\x03')
            ch = '}';
    }
}

int16_t cAcad::MTextFontNumber(const std::string& fontName)
{
    if (fontName.empty())
        return fontNumber_;
    cKeloProp& prop = NeedPart(Parts().KeloProp);
    const std::string wanted = AcadTextUpper(fontName);
    // The current font is compared first, which spares reading the whole table in the common case.
    if (AcadTextUpper(prop.FontName()) == wanted)
        return prop.FontNumber();
    std::vector<std::string> names;
    std::vector<int32_t> sets;
    const int16_t n = prop.GetFonts(names, sets);
    // The font table counts from 1 and entry 0 is unused; the size test covers a list shorter than
    // the count.
    for (int16_t i = 1; i <= n && static_cast<size_t>(i) < names.size(); ++i)
        if (AcadTextUpper(names[static_cast<size_t>(i)]) == wanted)
            return i;
    // A table with 247 fonts takes no more, and an SHX font never gets a slot; both fall back to
    // the control's current font.
    if (n >= 247 || wanted.find(".SHX") != std::string::npos)
        return prop.FontNumber();
    // Entry 0 is unused, so n fonts plus a new one need n + 2 entries: with 3 fonts the lists grow
    // to 5 and the new font goes to index 4.
    names.resize(static_cast<size_t>(n) + 2);
    sets.resize(static_cast<size_t>(n) + 2, -1);
    names[static_cast<size_t>(n) + 1] = wanted;
    sets[static_cast<size_t>(n) + 1] = prop.FontCharset();
    if (!prop.SetFonts(names, sets))
        return prop.FontNumber();
    return static_cast<int16_t>(n + 1);
}

void cAcad::WalkText(WalkFrame& f, const AcadEntity& e, int16_t c)
{
    AcadTextEntity t;
    if (!lib_->ReadText(database_, e.id, e.kind, t))
        return;
    float x = 0, y = 0, z = 0, angle = 0;
    WalkPoint(f, t.point, x, y, z);
    RadiansToDegrees(t.angle, angle);
    int16_t font = fontNumber_;
    bool bold = false, italic = false, underline = false, strike = false;
    int32_t charset = 0;
    // A single-line text is added with the import's font and all styles off. Its height follows
    // the block's x scale, and its own angle, now in degrees, is added to the block's rotation.
    AddTextItem(t.text, x, y, z, static_cast<float>(t.height) * f.xScale, angle + f.rotation, c, font, bold, italic,
                underline, strike, charset);
}

void cAcad::WalkMText(WalkFrame& f, const AcadEntity& e, int16_t c)
{
    AcadTextEntity t;
    if (!lib_->ReadText(database_, e.id, 28, t))
        return;
    float x = 0, y = 0, z = 0;
    WalkPoint(f, t.point, x, y, z);
    MTextState s;
    s.text = t.text;
    // The scale is applied before the codes are read, so a relative height code works on the
    // scaled height: 2 times a scale of 3 is 6, and "0.5x" then makes it 3.
    s.height = static_cast<float>(t.height) * f.xScale;
    RewriteMText(s);
    // The font name is known only after RewriteMText has run.
    int16_t font = MTextFontNumber(s.font);
    bool strike = false;
    int32_t charset = 0;
    AddTextItem(s.text, x, y, z, s.height, s.angle + f.rotation, c, font, s.bold, s.italic, s.underline, strike,
                charset);
}

int32_t cAcad::AddTextItem(const std::string& text, float x, float y, float z, float height, float angle,
                           int16_t colour, int16_t& fontNumber, bool& bold, bool& italic, bool& underline,
                           bool& strikethrough, int32_t& charset)
{
    if (!CanAdd() || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(height) ||
        !std::isfinite(angle))
        return 0;
    cKeloProp& prop = NeedPart(Parts().KeloProp);
    // The item's scale is relative to two thirds of the initial text height: with an initial
    // height of 12, a text 16 high gets 16 / 8 = 2.
    float scale = height / (prop.TextInitHeight() * 2 / 3);
    charset = -1;
    if (fontNumber < 1 || fontNumber > 255)
        fontNumber = 1;
    std::string item = text;
    // Line breaks inside an item are a single carriage return, the same one RewriteMText makes
    // from "\P".
    prgNew1::ReplaceAll(item, "\r\n", "\r");
    LibMath::Matrix m(3, 3);
    cGeomLib& geom = NeedPart(Parts().GeomLib);
    geom.IdentityMatrix(m);
    int16_t transform = 0;
    // The text turns about its own point. An unrotated text keeps the identity matrix and
    // transform 0.
    if (angle != 0) {
        int16_t built = 0;
        int32_t aux = 0;
        geom.RotateMatrix(angle, x, y, built, m, aux);
        transform = 1;
    }
    // Written as a negation so that NaN is caught along with zero and negative scales; "scale <=
    // 0" would let it through.
    if (!(scale > 0))
        scale = 1;
    // The item takes the font flags from the settings for the one call; the
    // settings are put back however the call ends.
    struct FontSettings {
        cKeloProp& prop;
        KeloBool bold, italic, underline, strike;
        int32_t charset;
        ~FontSettings()
        {
            prop.FontBold(bold);
            prop.FontItalic(italic);
            prop.FontUnderline(underline);
            prop.FontStrikethrough(strike);
            prop.FontCharset(charset);
        }
    } kept{prop, prop.FontBold(), prop.FontItalic(), prop.FontUnderline(), prop.FontStrikethrough(),
           prop.FontCharset()};
    // All old values are already held in kept at this point, and the settings use -1 for true.
    prop.FontBold(bold ? -1 : 0);
    prop.FontItalic(italic ? -1 : 0);
    prop.FontUnderline(underline ? -1 : 0);
    prop.FontStrikethrough(strikethrough ? -1 : 0);
    prop.FontCharset(charset);
    const int32_t handle = NavAddText(item, x, y, z, scale, transform, m, fontNumber, colour);
    // The text's font settings are still in force during this call; kept puts the old ones back
    // when the function returns.
    Explode();
    return handle;
}
