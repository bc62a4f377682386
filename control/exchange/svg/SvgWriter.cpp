// The document frame and the element writers of the SVG file.
#include "control/exchange/svg/SvgFile.h"

#include "control/common/KeloParts.h"
#include "control/common/LibMath.h"
#include "control/common/prgGlobals.h"
#include "control/common/prgNew1.h"
#include "platform/runtime/CodePage.h"

#include <QString>

#include <cmath>
#include <cstdio>

namespace {

// Writes an SVG document as text to a file that stays open from OpenSVG to CloseSVG. OpenSVG has
// to run first, because it fixes the offsets, the view, the stroke scale and the code page that
// later calls use. An element writer then maps its coordinates, formats them with Num, adds an id
// and a style, and passes the finished text to Line. Groups, links and transforms wrap the
// elements written between their begin and end calls, and share one indentation with them. A
// failed write does not stop the drawing: it is remembered and shows in the result of CloseSVG.
std::string SvgQuote(const std::string& text) { return "\"" + text + "\""; }

// The code of a character XML 1.0 allows.
bool SvgXmlAllowed(char32_t c)
{
    // The gaps are deliberate: other control characters, the surrogates D800 to DFFF, and FFFE and
    // FFFF make a document ill-formed even when written as references, so callers drop them.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Four digits are a minimum, not a limit: E9 gives "&#x00E9;" and 1F600 gives "&#x1F600;". Eight
// hex digits, the four other characters and the end mark come to 13 bytes, so the buffer holds any
// code.
std::string SvgCharRef(uint32_t code)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "&#x%04X;", code);
    return buf;
}

} // namespace

// Finishes a document that is still open, so the end tag is written and the handle released. The
// result is lost here; a caller who must know whether the file is complete calls CloseSVG itself.
SvgFile::~SvgFile()
{
    if (file_)
        CloseSVG();
}

// An index set on this object wins over the current instance. Zero means there is no instance, and
// callers test for it.
int32_t SvgFile::klIndex() const
{
    if (klIndex_ != 0)
        return klIndex_;
    const KeloParts* parts = prgGlobals::CurrentParts();
    return parts ? parts->klIndex : 0;
}

// Line asks for the page with each line it writes, so OpenSVG stores the answer in codePage_ and
// the lookup is not repeated. An exception from the lookup ends in the default below.
int SvgFile::CodePage() const
{
    if (codePage_ != 0)
        return codePage_;
    // The control's own code page when no instance is there to ask.
    try {
        const int32_t k = klIndex();
        if (k != 0) {
            const KeloParts& parts = prgGlobals::PartsOf(k);
            if (parts.Settings)
                return LibMath::CodePageOf(*parts.Settings);
        }
    } catch (const std::exception&) {
    }
    return 1253;
}

// Formats a number for an attribute. NaN, infinity and negative zero all become "0", since none of
// them may reach the file as text.
std::string SvgFile::Num(float v)
{
    if (!std::isfinite(v) || v == 0)
        return "0";
    std::string s = prgNew1::VarToText(rt::Variant(v));
    const size_t first = s.find_first_not_of(' ');
    // The text may start with a blank, which would get into the quoted values and point lists.
    s = first == std::string::npos ? std::string("0") : s.substr(first);
    // Under a locale with a decimal comma the zero before the point
    // survives the runtime's form: no zero before the point, whatever the
    // locale.
    const size_t zero = s[0] == '-' ? 1 : 0;
    // The test starts after a minus sign: "0.5" becomes ".5" and "-0.5" becomes "-.5", while
    // "10.5" stays, as its "0." is not at the start.
    if (s.compare(zero, 2, "0.") == 0)
        s.erase(zero, 1);
    return s;
}

// Prepares text that stands between tags. It works on whole characters rather than UTF-8 bytes, so
// a character outside ASCII gives one reference and not several.
std::string SvgFile::ContentText(const std::string& utf8, int codePage)
{
    const rt::CodePage& page = rt::CodePage::Get(codePage);
    std::string out;
    for (const char32_t c : QString::fromStdString(utf8).toStdU32String()) {
        if (!SvgXmlAllowed(c))
            continue;
        // A character the code page lacks is its replacement character.
        const uint8_t b = page.ToByte(c);
        // The byte serves only as a test. The character goes out under its Unicode number, not its
        // number in the code page, so readers need not know the page.
        const char32_t shown = b == '?' ? U'?' : c;
        // XML allows no "]]>" in text: that ">" goes as a reference.
        const bool endsSection = shown == '>' && out.size() >= 2 && out.compare(out.size() - 2, 2, "]]") == 0;
        // Tab and line ends fall below 32 and go out as references such as "&#x000A;". A ">" that
        // follows "]]" becomes "&#x003E;", any other stays as it is.
        if (shown >= 32 && shown <= 127 && shown != '&' && shown != '<' && !endsSection)
            out += static_cast<char>(shown);
        else if (shown < 0x10000)
            out += SvgCharRef(static_cast<uint32_t>(shown));
    }
    return out;
}

// Prepares text for a value in double quotes, so the quote itself must be a reference or it would
// end the value. No code page is asked, so letters it lacks survive. Tabs and line ends become
// references too, because an XML reader turns literal ones in attributes into blanks.
std::string SvgFile::AttributeText(const std::string& utf8)
{
    std::string out;
    for (const char32_t c : QString::fromStdString(utf8).toStdU32String()) {
        if (!SvgXmlAllowed(c))
            continue;
        if (c >= 32 && c < 127 && c != '&' && c != '<' && c != '"')
            out += static_cast<char>(c);
        else
            out += SvgCharRef(static_cast<uint32_t>(c));
    }
    return out;
}

// Adds the line end itself; text may hold further "\r\n" inside. Without an open file it does
// nothing.
void SvgFile::Line(const std::string& text)
{
    if (!file_)
        return;
    // Everything written is ASCII by now (references stand for the rest);
    // the code page still decides what a stray byte would become.
    const std::string bytes = rt::CodePage::Get(CodePage()).Utf8ToBytes(text) + "\r\n";
    // A short write sets a flag that stays set until the next OpenSVG, so one failure among many
    // lines is not lost.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        writeFailed_ = true;
}

// SVG counts y downwards, so a drawing whose y grows upwards is mirrored within the view. With y
// from -10 to 30 the offset is 10 and the view 0 to 40: y = 30 maps to 0, the top, and y = -10
// maps to 40, the bottom.
float SvgFile::MapY(float y) const
{
    if (originTopLeft_)
        return y + OffsetY;
    return (ViewMinY + ViewMaxY) - (y + OffsetY);
}

// An empty name or a zero size is refused before anything changes, so a document already open
// stays open in that case.
bool SvgFile::OpenSVG(const std::string& file, float WidthCm, float HeightCm, float xMin, float yMin, float xMax,
                      float yMax)
{
    if (file.empty() || WidthCm == 0 || HeightCm == 0)
        return false;
    SVGWidth = WidthCm;
    SVGHeight = HeightCm;
    // A negative minimum is shifted to zero: x from -5 to 15 gives the offset 5 and a view from 0
    // to 20.
    if (xMin < 0)
        OffsetX = std::fabs(xMin);
    if (yMin < 0)
        OffsetY = std::fabs(yMin);
    ViewMinX = xMin + OffsetX;
    ViewMinY = yMin + OffsetY;
    ViewMaxX = xMax + OffsetX;
    ViewMaxY = yMax + OffsetY;
    // This has to precede the lines below: the old end tag still goes out with the old code page,
    // and file_ is about to be overwritten, which would leave the old handle open.
    if (file_)
        CloseSVG();
    indent_ = "   ";
    // CodePage returns any stored value that is not zero, so the old one must be cleared before it
    // is asked again.
    codePage_ = 0;
    codePage_ = CodePage();
    svgFile_ = file;
    writeFailed_ = false;
    // Binary mode keeps the runtime from changing the "\r\n" that Line already writes.
    file_ = std::fopen(file.c_str(), "wb");
    if (!file_)
        return false;

    Line("<?xml version=" + SvgQuote("1.0") + " standalone=" + SvgQuote("no") + "?>");
    Line("<!DOCTYPE svg PUBLIC " + SvgQuote("-//W3C//DTD SVG 20001102 Stylable//EN"));
    Line("   " + SvgQuote(SvgDtdSystemId) + ">");
    Line("<!-- Drawing written by the Kelo drawing control -->");
    // The namespaces follow the frame's own attributes: readers that know
    // namespaces refuse the links and images without them.
    const std::string ns = " xmlns=" + SvgQuote("http://www.w3.org/2000/svg") +
                           " xmlns:xlink=" + SvgQuote("http://www.w3.org/1999/xlink");
    // The view box is left out when both extents are empty, as with all four limits zero. The size
    // is then written without "cm".
    const bool viewBox = ViewMinX != ViewMaxX || ViewMinY != ViewMaxY;
    if (viewBox) {
        Line("<svg width=" + SvgQuote(Num(SVGWidth) + "cm") + " height=" + SvgQuote(Num(SVGHeight) + "cm") +
             " viewBox=" +
             SvgQuote(Num(ViewMinX) + " " + Num(ViewMinY) + " " + Num(ViewMaxX - ViewMinX) + " " +
                      Num(ViewMaxY - ViewMinY)) +
             ns + ">");
        // The stroke scale turns a line width into drawing units, measured along the longer side.
        // A width of 10 cm gives pw = 100 / 0.2822222, about 354.3; with a view 20 units wide the
        // scale is about 0.056, so width 2 is drawn about 0.113 units wide.
        const float pw = SVGWidth * 10 / 0.2822222f, ph = SVGHeight * 10 / 0.2822222f;
        StrokeScale = 0;
        if (pw >= ph) {
            if (pw != 0)
                StrokeScale = (ViewMaxX - ViewMinX) / pw;
        } else if (ph != 0) {
            StrokeScale = (ViewMaxY - ViewMinY) / ph;
        }
    } else {
        Line("<svg width=" + SvgQuote(Num(SVGWidth)) + " height=" + SvgQuote(Num(SVGHeight)) + ns + ">");
        // Without a view the scale comes from the diagonal: a size of 20 by 20 gives 28.28 / 1.414
        // / 100 = 0.2, a hundredth of the side.
        StrokeScale = static_cast<float>(std::sqrt(double(SVGWidth) * SVGWidth + double(SVGHeight) * SVGHeight) /
                                         std::sqrt(2.0) / 100);
    }
    // A longer side with no extent gives a scale of zero, which would make each stroke width zero,
    // as ShapeStyle multiplies by it.
    if (StrokeScale == 0 || !std::isfinite(StrokeScale))
        StrokeScale = 0.001f;
    return true;
}

// Writes the end tag of the svg element and no other, so open groups must be closed before. The
// result is true when the writes, the flush and the close all succeeded.
bool SvgFile::CloseSVG()
{
    if (!file_)
        return false;
    Line("</svg>");
    Line("");
    const bool flushed = std::fflush(file_) == 0;
    // The close runs even after a failed flush, and the cleared pointer keeps the destructor from
    // closing a second time.
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return flushed && closed && !writeFailed_;
}

// Returns the id attribute with its leading blank, or nothing for an empty key. Ids must be unique
// in XML, so a key repeated in direct succession is numbered: three pieces of "a" become "a",
// "a-1" and "a-2".
std::string SvgFile::MyID(const std::string& sId)
{
    if (sId.empty())
        return {};
    std::string text;
    if (sId == lastId_) {
        ++idRepeat_;
        text = " id=" + SvgQuote(AttributeText(sId) + "-" + std::to_string(idRepeat_));
    } else {
        text = " id=" + SvgQuote(AttributeText(sId));
        idRepeat_ = 0;
    }
    lastId_ = sId;
    return text;
}

// Width 0 counts as 1, so an unset width still gives a visible line. The text begins with a line
// break and can be appended directly to an element's attributes.
std::string SvgFile::ShapeStyle(int32_t fill, int32_t stroke, int16_t width)
{
    const float w = width != 0 ? static_cast<float>(width) * StrokeScale : StrokeScale;
    return "\r\n" + indent_ + " style=" +
           SvgQuote("fill:" + sSVGColor(fill) + "; stroke:" + sSVGColor(stroke) + "; stroke-width:" + Num(w));
}

// The family stands inside the quoted style value, hence AttributeText. An empty family becomes
// Verdana and a size of 0 becomes 1.
std::string SvgFile::TextStyle(int32_t fill, const std::string& family, float size, bool bold, bool italic)
{
    const std::string name = family.empty() ? std::string("Verdana") : AttributeText(family);
    if (size == 0)
        size = 1;
    const std::string sizeText = Num(size);
    return "\r\n" + indent_ + " style=" +
           SvgQuote("font-family:" + name + "; font-size:" + (size >= 0 ? " " : "") + sizeText +
                    "; font-weight:" + (bold ? "bold" : "normal") + "; font-style:" + (italic ? "italic" : "normal") +
                    "; fill:" + sSVGColor(fill));
}

bool SvgFile::AddDescription(const std::string& text)
{
    if (!file_)
        return false;
    Line(indent_ + "<desc>" + AttributeText(text) + "</desc>");
    return true;
}

bool SvgFile::AddRect(const std::string& sId, float x, float y, float width, float height, int32_t rgbFill,
                      int32_t rgbStroke, int16_t iStrokeWidth, float rx, float ry)
{
    if (!file_)
        return false;
    std::string s = indent_ + "<rect" + MyID(sId) + " x=" + SvgQuote(Num(MapX(x))) + " y=" + SvgQuote(Num(MapY(y))) +
                    " width=" + SvgQuote(Num(width)) + " height=" + SvgQuote(Num(height));
    // One radius stands for both: rx = 3 with ry = 0 is written as 3 and 3. With both zero the
    // attributes are left out and the corners stay square.
    if (rx != 0 || ry != 0) {
        if (rx == 0)
            rx = ry;
        if (ry == 0)
            ry = rx;
        s += " rx=" + SvgQuote(Num(rx)) + " ry=" + SvgQuote(Num(ry));
    }
    Line(s + ShapeStyle(rgbFill, rgbStroke, iStrokeWidth) + " />");
    return true;
}

// The centre is mapped but the radius is not, since offset and mirroring leave lengths unchanged.
// The same holds for the ellipse.
bool SvgFile::AddCircle(const std::string& sId, float x, float y, float r, int32_t rgbFill, int32_t rgbStroke,
                        int16_t iStrokeWidth)
{
    if (!file_)
        return false;
    Line(indent_ + "<circle" + MyID(sId) + " cx=" + SvgQuote(Num(MapX(x))) + " cy=" + SvgQuote(Num(MapY(y))) +
         " r=" + SvgQuote(Num(r)) + ShapeStyle(rgbFill, rgbStroke, iStrokeWidth) + " />");
    return true;
}

bool SvgFile::AddEllipse(const std::string& sId, float x, float y, float rx, float ry, int32_t rgbFill,
                         int32_t rgbStroke, int16_t iStrokeWidth)
{
    if (!file_)
        return false;
    Line(indent_ + "<ellipse" + MyID(sId) + " cx=" + SvgQuote(Num(MapX(x))) + " cy=" + SvgQuote(Num(MapY(y))) +
         " rx=" + SvgQuote(Num(rx)) + " ry=" + SvgQuote(Num(ry)) + ShapeStyle(rgbFill, rgbStroke, iStrokeWidth) +
         " />");
    return true;
}

bool SvgFile::AddPoint(const std::string& key, float x, float y, int32_t rgb, int16_t width)
{
    return AddLine(key, x, y, x, y, rgb, width);
}

bool SvgFile::AddLine(const std::string& key, float x1, float y1, float x2, float y2, int32_t rgb, int16_t width)
{
    if (!file_)
        return false;
    Line(indent_ + "<line" + MyID(key) + " x1=" + SvgQuote(Num(MapX(x1))) + " y1=" + SvgQuote(Num(MapY(y1))) +
         " x2=" + SvgQuote(Num(MapX(x2))) + " y2=" + SvgQuote(Num(MapY(y2))) + ShapeStyle(-1, rgb, width) + " />");
    return true;
}

// Coordinate arrays count from 1 here, and element 0 is skipped. After every fourth pair a new
// line starts, indented by the given blanks, unless that pair was the last: five points give lines
// of four and one.
std::string SvgFile::PointsText(const std::vector<float>& x, const std::vector<float>& y, int blanks) const
{
    const size_t n = std::min(x.size(), y.size());
    std::string s;
    for (size_t i = 1; i < n; ++i) {
        s += Num(MapX(x[i])) + "," + Num(MapY(y[i])) + " ";
        if (i % 4 == 0 && i + 1 < n)
            s += "\r\n" + indent_ + std::string(static_cast<size_t>(blanks), ' ');
    }
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

bool SvgFile::AddPolyLine(const std::string& key, const std::vector<float>& x, const std::vector<float>& y,
                          int32_t rgb, int16_t width)
{
    // Two elements mean one point, because element 0 is unused. The y array may be longer than x
    // but not shorter.
    if (!file_ || x.size() < 2 || y.size() < x.size())
        return false;
    // The 18 blanks match the length of "<polyline" plus the text up to the opening quote of
    // points, so that without an id the later lines stand under the first pair.
    Line(indent_ + "<polyline" + MyID(key) + " points=" + SvgQuote(PointsText(x, y, 18)) + ShapeStyle(-1, rgb, width) +
         " />");
    return true;
}

bool SvgFile::AddPolygon(const std::string& key, const std::vector<float>& x, const std::vector<float>& y,
                         int32_t rgbFill, int32_t rgbStroke, int16_t width)
{
    if (!file_ || x.size() < 2 || y.size() < x.size())
        return false;
    // y is cut to the length of x, so that the closing point appended to both arrays lands at the
    // same index.
    std::vector<float> px(x.begin(), x.end()), py(y.begin(), y.begin() + static_cast<ptrdiff_t>(x.size()));
    const size_t last = px.size() - 1;
    // Repeats the first corner at the end unless it is there already: three corners are written as
    // four points.
    if (px[last] != px[1] || py[last] != py[1]) {
        px.push_back(px[1]);
        py.push_back(py[1]);
    }
    Line(indent_ + "<polygon" + MyID(key) + " points=" + SvgQuote(PointsText(px, py, 17)) +
         ShapeStyle(rgbFill, rgbStroke, width) + " />");
    return true;
}

bool SvgFile::AddText(const std::string& sId, const std::string& text, const std::string& fontFamily, float x,
                      float y, float fontSize, bool bold, bool italic, float angle, int32_t rgbFill,
                      int16_t /*width*/)
{
    if (!file_)
        return false;
    float tx = MapX(x), ty = MapY(y);
    const bool turned = angle != 0;
    // Rotation turns about the origin, so the origin is first moved to the text's anchor and the
    // text is then placed at 0,0; the anchor stays where it was. A positive SVG angle turns
    // clockwise, so where y grows upwards the sign is reversed and 30 is written as rotate(-30).
    if (turned) {
        BeginTransformTranslate(tx, ty);
        BeginTransformRotate(originTopLeft_ ? angle : -angle);
        tx = ty = 0;
    }
    Line(indent_ + "<text" + MyID(sId) + " x=" + SvgQuote(Num(tx)) + " y=" + SvgQuote(Num(ty)) +
         TextStyle(rgbFill, fontFamily, fontSize, bold, italic) + ">");
    Line(indent_ + ContentText(text, CodePage()));
    Line(indent_ + "</text>");
    if (turned) {
        // Two groups were opened, so two must be closed.
        EndTransform();
        EndTransform();
    }
    return true;
}

bool SvgFile::AddImage(const std::string& sId, float x, float y, float width, float height,
                       const std::string& reference)
{
    if (!file_)
        return false;
    // The element starts at the picture's upper edge: y + height where y
    // grows upwards, y itself where it grows downwards.
    const float top = originTopLeft_ ? y : y + height;
    // AttributeText makes the reference valid XML and no more. Characters with a meaning in a URL
    // must be escaped by the caller, as WriteSVGImage does with SvgHrefOfPath.
    Line(indent_ + "<image" + MyID(sId) + " x=" + SvgQuote(Num(MapX(x))) + " y=" + SvgQuote(Num(MapY(top))) +
         " width=" + SvgQuote(Num(width)) + " height=" + SvgQuote(Num(height)) +
         " xlink:href=" + SvgQuote(AttributeText(reference)) + " />");
    return true;
}

bool SvgFile::AddExternalLines(const std::string& key, const std::vector<float>& x1, const std::vector<float>& y1,
                               const std::vector<float>& x2, const std::vector<float>& y2, int32_t rgb,
                               int16_t width)
{
    const size_t n = std::min({x1.size(), y1.size(), x2.size(), y2.size()});
    // All segments share one key, and MyID numbers them apart. The shortest array sets the limit.
    for (size_t i = 1; i < n; ++i)
        AddLine(key, x1[i], y1[i], x2[i], y2[i], rgb, width);
    return x1.size() > 1;
}

// Takes a complete start tag and writes it unchanged, so callers escape its values first. The
// indentation has two levels, not one per depth; nested groups therefore look alike, which affects
// the layout and not the structure.
bool SvgFile::OpenGroup(const std::string& open)
{
    if (!file_)
        return false;
    Line("   " + open);
    indent_ = "      ";
    return true;
}

bool SvgFile::CloseGroup(const std::string& close)
{
    if (!file_)
        return false;
    Line("   " + close);
    indent_ = "   ";
    return true;
}

bool SvgFile::BeginLink(const std::string& link)
{
    std::string target = link;
    // Takes either a bare address or a whole attribute. From xlink:href="a.htm" the part after the
    // equals sign is kept and its first and last characters, the quotes, are cut, leaving a.htm.
    if (link.rfind("xlink:href=", 0) == 0) {
        target = link.substr(link.find('=') + 1);
        if (target.size() > 2)
            target = target.substr(1, target.size() - 2);
    }
    return OpenGroup("<a xlink:href=" + SvgQuote(AttributeText(target)) + ">");
}

bool SvgFile::EndLink() { return CloseGroup("</a>"); }

bool SvgFile::BeginTransformMatrix(const LibMath::Matrix& m)
{
    // Nothing is opened for a matrix whose upper bounds are below 3, so EndTransform must not
    // follow a false result.
    if (m.RowsUpper() < 3 || m.ColsUpper() < 3)
        return false;
    return OpenGroup("<g transform=" +
                     SvgQuote("matrix(" + Num(m(1, 1)) + "," + Num(m(1, 2)) + "," + Num(m(1, 3)) + "," +
                              Num(m(2, 1)) + "," + Num(m(2, 2)) + "," + Num(m(2, 3)) + ")") +
                     ">");
}

// The distances are written as given, without MapX or MapY; AddText passes values it has already
// mapped.
bool SvgFile::BeginTransformTranslate(float dx, float dy)
{
    return OpenGroup("<g transform=" + SvgQuote("translate(" + Num(dx) + "," + Num(dy) + ")") + ">");
}

bool SvgFile::BeginTransformScale(float sx, float sy)
{
    // sx is settled first because sy may fall back on it: 2 and 0 scale evenly by 2, and 0 and 0
    // leave the size as it is.
    if (sx == 0)
        sx = 1;
    if (sy == 0)
        sy = sx;
    return OpenGroup("<g transform=" + SvgQuote("scale(" + Num(sx) + "," + Num(sy) + ")") + ">");
}

bool SvgFile::BeginTransformRotate(float angle, std::optional<float> cx, std::optional<float> cy)
{
    std::string t = "rotate(" + Num(angle);
    // If one centre coordinate is given, the other counts as 0: angle 30 with cx = 5 gives
    // rotate(30,5,0). With neither, the turn is about the current origin.
    if (cx || cy)
        t += "," + Num(cx.value_or(0)) + "," + Num(cy.value_or(0));
    return OpenGroup("<g transform=" + SvgQuote(t + ")") + ">");
}

bool SvgFile::BeginTransformSkewX(float angle)
{
    return OpenGroup("<g transform=" + SvgQuote("skewX(" + Num(angle) + ")") + ">");
}

bool SvgFile::BeginTransformSkewY(float angle)
{
    return OpenGroup("<g transform=" + SvgQuote("skewY(" + Num(angle) + ")") + ">");
}

// Closes one group, so each transform begun with success needs its own call.
bool SvgFile::EndTransform() { return CloseGroup("</g>"); }
