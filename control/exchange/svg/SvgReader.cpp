// The reading of an SVG file into items of the control: the root, its
// units and view box, the element walk with its styles and classes, the
// font slots and palette colours of what it creates.
#include "control/exchange/svg/SvgFile.h"

#include "control/api/cKeloNav.h"
#include "control/common/KeloParts.h"
#include "control/common/LibApi.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/LibMath.h"
#include "control/common/cGeomLib.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgGlobals.h"
#include "control/common/prgNew1.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_file.h"
#include "control/store/prgSxd4_shapes.h"
#include "platform/runtime/Runtime.h"
#include "platform/xml/Xml.h"

#include <QFontDatabase>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// Strips blanks only, so tabs and line breaks stay. An empty or all-blank text gives an empty one,
// and after that test the search for the last character cannot fail.
std::string ReaderTrim(const std::string& t)
{
    const size_t first = t.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return t.substr(first, t.find_last_not_of(' ') - first + 1);
}

// The content of a text element without the layout around it: the line
// breaks, tabs and blanks before and after the text (a writer puts the text
// on a line of its own, indented) are not part of it.
std::string ReaderTextContent(const std::string& t)
{
    const char* layout = " \t\r\n";
    const size_t first = t.find_first_not_of(layout);
    if (first == std::string::npos)
        return {};
    return t.substr(first, t.find_last_not_of(layout) - first + 1);
}

// Works byte by byte through unsigned char, because toupper is undefined for negative values. The
// length never changes, which lets positions found in the upper-case copy be used in the original
// text.
std::string ReaderUpper(std::string t)
{
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return t;
}

std::string ReaderLower(std::string t)
{
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return t;
}

// The runtime's leading number; what is not finite counts as 0.
double ReaderNumber(const std::string& text)
{
    const double v = rt::Val(QString::fromStdString(text));
    return std::isfinite(v) ? v : 0;
}

// Narrows to a Single. A value beyond its range, or one that was not finite before, becomes 0
// instead of spreading through the coordinates computed from it.
float ReaderSingle(double v)
{
    const auto f = static_cast<float>(v);
    return std::isfinite(f) ? f : 0;
}

// An attribute's text; a missing one is empty.
std::string ReaderAttribute(const xml::Node& e, const char* name)
{
    return e.Attribute(name).value_or(std::string());
}

// An attribute found without regard to letter case.
std::string ReaderAttributeAnyCase(const xml::Node& e, const char* name)
{
    const std::string want = ReaderLower(name);
    // Only the wanted name and the compared key are folded; the value comes back as written. If
    // several spellings are present, the first in attribute order wins.
    for (const auto& [key, value] : e.Attributes())
        if (ReaderLower(key) == want)
            return value;
    return {};
}

// The runtime's text of a number read from the file (a double: up to
// fifteen significant digits), a blank in front of one not negative, no
// zero before the point.
std::string ReaderNumberText(double v)
{
    std::string s = prgNew1::VarToText(rt::Variant(v));
    // Under a locale with a decimal comma the zero before the point
    // survives the runtime's form: none, whatever the locale.
    const size_t at = s.find_first_not_of(" -");
    // " 0.5" becomes " .5" and "-0.5" becomes "-.5". " 10.5" is left alone because its first
    // digits are "10", and a plain " 0" because no point follows.
    if (at != std::string::npos && s.compare(at, 2, "0.") == 0)
        s.erase(at, 1);
    return s;
}

} // namespace

// Converts a size in points into view box units, using the mean pixel density of both axes. With
// SVGWidth and SVGHeight 10, a view of 100 by 100 and 15 twips per pixel, px and py are 3.78, d is
// 5.35, and 12 points give 24 / 5.35 = 4.49. A view without width or height gives 0.
float SvgFile::FontSizeFromPoints(float size) const
{
    const double vw = double(ViewMaxX) - ViewMinX, vh = double(ViewMaxY) - ViewMinY;
    if (vw == 0 || vh == 0)
        return 0;
    // Both values are divisors below, so one that is not positive is replaced by 15.
    const double tx = LibApi::TwipsPerPixelX() > 0 ? LibApi::TwipsPerPixelX() : 15;
    const double ty = LibApi::TwipsPerPixelY() > 0 ? LibApi::TwipsPerPixelY() : 15;
    const double px = SVGWidth / vw * 567 / tx, py = SVGHeight / vh * 567 / ty;
    const double d = std::sqrt(px * px + py * py);
    return d > 0 ? ReaderSingle(2 * size / d) : 0;
}

// Maps a comma-separated family list to a font slot of the control. Existing slots are searched
// first, and a slot is added only when none fits. The result 0 means that no slot was found or
// could be made.
int16_t SvgFile::GetFontNumber(const std::string& families)
{
    const KeloParts* parts = ImportParts();
    if (!parts || !parts->KeloProp)
        return 0;
    cKeloProp& prop = *parts->KeloProp;
    std::vector<std::string> list;
    LibGen::SplitToArray(families, list, ',');
    std::vector<std::string> wanted;
    // SplitToArray fills from index 1. Trimming and upper case make the comparisons below
    // independent of spacing and letter case.
    for (size_t i = 1; i < list.size(); ++i)
        wanted.push_back(ReaderUpper(ReaderTrim(list[i])));
    if (wanted.empty())
        return 0;
    std::vector<std::string> names;
    std::vector<int32_t> sets;
    const int16_t n = prop.GetFonts(names, sets);
    for (int16_t i = 1; i <= n && static_cast<size_t>(i) < names.size(); ++i) {
        std::string name = ReaderUpper(ReaderTrim(names[static_cast<size_t>(i)]));
        // A slot without a name stands for the control's own font, so it is compared under that
        // name.
        if (name.empty())
            name = ReaderUpper(ReaderTrim(prop.FontName()));
        // The slots decide the order, not the list: for "Arial, Courier" with Courier in slot 2
        // and Arial in slot 5, the result is 2.
        if (std::find(wanted.begin(), wanted.end(), name) != wanted.end())
            return i;
    }
    // Limits the table: with 246 slots in use one more can still be added as 247, beyond that
    // none.
    if (n > 246)
        return 0;
    for (const QString& family : QFontDatabase::families()) {
        // Only the first family of the list can get a new slot; the later ones count only if a
        // slot already holds them.
        if (ReaderUpper(ReaderTrim(family.toStdString())) != wanted.front())
            continue;
        // Slots count from 1, so the new index n + 1 needs n + 2 entries.
        names.resize(static_cast<size_t>(n) + 2);
        sets.resize(static_cast<size_t>(n) + 2);
        // The slot takes the spelling of the installed font, not that of the file, which may have
        // been turned into lower case by ParseStyleText.
        names[static_cast<size_t>(n) + 1] = family.toStdString();
        sets[static_cast<size_t>(n) + 1] = -1;
        return prop.SetFonts(names, sets) ? static_cast<int16_t>(n + 1) : 0;
    }
    return 0;
}

// Gives the index of exactly this colour, adding it to the palette if necessary. Only when the
// palette is full or refuses the change does the nearest existing colour stand in for it.
int16_t SvgFile::NearestPaletteIndexColor(int32_t colour)
{
    const KeloParts* parts = ImportParts();
    if (!parts || !parts->KeloProp)
        return 0;
    cKeloProp& prop = *parts->KeloProp;
    std::vector<int32_t> p;
    const int16_t n = prop.GetPalette(p);
    // Palette entries count from 0, unlike font slots, so an index of 0 can be a real match as
    // well as the result without a control.
    for (int16_t i = 0; i < n && static_cast<size_t>(i) < p.size(); ++i)
        if (p[static_cast<size_t>(i)] == colour)
            return i;
    if (n > 254)
        return prop.NearestPaletteIndexColor(colour);
    // The new entry goes behind the n existing ones and so gets index n; the indexes already used
    // by items stay valid.
    p.resize(static_cast<size_t>(n) + 1);
    p[static_cast<size_t>(n)] = colour;
    return prop.SetPalette(p) ? n : prop.NearestPaletteIndexColor(colour);
}

// Reads the declarations of a style attribute or of a rule's body. A parameter whose key is absent
// keeps its value, which is how inherited values survive. False is returned only for a blank text.
bool SvgFile::ParseStyleText(const std::string& text, int32_t& fill, int32_t& stroke, float& strokeWidth,
                             float& fontSize, bool& bold, bool& italic, int16_t& fontNumber)
{
    std::string t = ReaderTrim(ReaderLower(text));
    if (t.empty())
        return false;
    // The added semicolon gives the last declaration an end, so the search in value finds one for
    // every key.
    t += ";";
    // Takes the text between a key and the next semicolon. In "fill:red;stroke:blue;" the key
    // "stroke:" stands at 9, its value starts at 16 and ends before 20: "blue". The first
    // occurrence of a key counts.
    const auto value = [&t](const char* key, std::string& out) {
        const size_t p = t.find(key);
        if (p == std::string::npos)
            return false;
        const size_t from = p + std::char_traits<char>::length(key);
        const size_t end = t.find(';', p);
        if (end == std::string::npos || end < from)
            return false;
        std::string v = t.substr(from, end - from);
        // Quotes go so that a quoted family name can match the names of the font slots.
        v.erase(std::remove_if(v.begin(), v.end(), [](char c) { return c == '"' || c == '\''; }), v.end());
        // A style sheet written over several lines puts a line break (and
        // indentation) after a rule's last value when no ";" ends it: the
        // layout is no part of the value.
        out = ReaderTextContent(v);
        return true;
    };
    std::string v;
    if (value("fill:", v))
        fill = lColorByName(v);
    // The colon belongs to the key: without it the search would also stop at "stroke-width".
    if (value("stroke:", v))
        stroke = lColorByName(v);
    if (value("stroke-width:", v)) {
        const double number = ReaderNumber(v);
        // True when the value is written just as the runtime writes a number: "2" and ".5" pass.
        // "2px" and also "0.5" do not, and are converted by SVGValX instead.
        if (" " + v == ReaderNumberText(number)) {
            float w = ReaderSingle(number);
            // A width of 0 is replaced by StrokeScale, which ImportSVGFile never leaves at 0.
            if (w <= 0)
                w = StrokeScale;
            if (WidthUnit != "px" && NoViewBox)
                w *= StrokeScale;
            strokeWidth = w;
        } else {
            strokeWidth = ReaderSingle(SVGValX(v));
        }
    }
    if (value("font-size:", v)) {
        // Rewrites a bare number as points before the unit is tested, so the next statement takes
        // the points branch. A size of 1 becomes 1 * 0.65 * 28.35, about 18.4pt. The trim removes
        // the blank that ReaderNumberText puts in front.
        if (NoViewBox && WidthUnit == "cm" && IsNumberText(v))
            v = ReaderTrim(ReaderNumberText(ReaderNumber(v) * 0.65 * (72 / 2.54))) + "pt";
        fontSize = v.find("pt") != std::string::npos ? FontSizeFromPoints(ReaderSingle(SVGValY(v)))
                                                     : ReaderSingle(SVGValY(v));
    }
    // Only "bold" has an effect here; other weights leave the flag as it was, whereas the
    // font-weight attribute of an element can also clear it.
    if (value("font-weight:", v) && v == "bold")
        bold = true;
    if (value("font-style:", v) && v == "italic")
        italic = true;
    if (value("font-family:", v))
        fontNumber = GetFontNumber(v);
    return true;
}

// Loads the file, settles size, units and view box, then walks the elements and finally moves
// everything created to x, y. The order matters, since the walk converts lengths and widths with
// the members set before it. result stays false on each early return.
void SvgFile::ImportSVGFile(const std::string& file, float x, float y, float z,
                            const std::vector<std::string>& sProperties, bool& result)
{
    result = false;
    xml::Document doc;
    svgFolder_ = prgSxd4::GetFilePath(file);
    pictureNames_.clear();
    DefaultUnit = "px";
    if (!doc.Load(file))
        return;
    const xml::Node root = doc.DocumentElement();
    if (!root)
        return;
    const std::string width = ReaderTrim(ReaderAttribute(root, "width"));
    const std::string height = ReaderTrim(ReaderAttribute(root, "height"));
    SVGWidth = ReaderSingle(SVGValX(width));
    SVGHeight = ReaderSingle(SVGValY(height));
    // Has to run before DefaultUnit is set anew below, as a bare number takes the "px" assigned
    // above. Otherwise the last two characters count: "10cm" gives "cm".
    WidthUnit = IsNumberText(width) ? DefaultUnit : width.size() >= 2 ? width.substr(width.size() - 2) : width;
    std::string viewBox = ReaderTrim(ReaderAttributeAnyCase(root, "viewbox"));
    // Tells whether the root itself has a view box. One borrowed from the first child or built
    // from the size further down does not change it.
    NoViewBox = viewBox.empty();
    DefaultUnit = IsNumberText(width) && IsNumberText(height) && viewBox.empty() ? "px" : "";
    // The root's first child element: the layout text and comments before
    // it are no elements.
    xml::Node first;
    for (const xml::Node& child : root.Children())
        if (child.IsElement()) {
            first = child;
            break;
        }
    if (first && ReaderUpper(first.Name()) == "STYLE")
        RootStyleText = first.Text();
    if (viewBox.empty() && first)
        viewBox = ReaderTrim(ReaderAttributeAnyCase(first, "viewbox"));
    // Without a view box the size itself becomes one. Only the leading numbers are read later, so
    // "10cm" by "5cm" gives a view of 10 by 5 units.
    if (SVGWidth != 0 && SVGHeight != 0 && viewBox.empty())
        viewBox = "0 0 " + width + " " + height;
    // A drawing with a view box but no size gets 20 by 20. If just one of the two is 0, the import
    // ends at the next test.
    if (SVGWidth == 0 && SVGHeight == 0 && !viewBox.empty())
        SVGWidth = SVGHeight = 20;
    if (SVGWidth == 0 || SVGHeight == 0)
        return;

    while (viewBox.find("  ") != std::string::npos)
        prgNew1::ReplaceAll(viewBox, "  ", " ");
    prgNew1::ReplaceAll(viewBox, ",", " ");
    std::vector<std::string> parts;
    LibGen::SplitToArray(viewBox, parts, ' ');
    // Four numbers plus the unused entry 0 make five. The file gives origin and extent, while the
    // members hold the corners: "10 20 100 50" becomes 10, 20, 110 and 70.
    if (parts.size() == 5) {
        ViewMinX = ReaderSingle(ReaderNumber(parts[1]));
        ViewMinY = ReaderSingle(ReaderNumber(parts[2]));
        ViewMaxX = ReaderSingle(ViewMinX + ReaderNumber(parts[3]));
        ViewMaxY = ReaderSingle(ViewMinY + ReaderNumber(parts[4]));
        // The larger side decides the scale, in view units per pixel. A size of 10 by 5 with a
        // view 100 wide gives pxW = 354.3 and a StrokeScale of 0.282.
        const double pxW = SVGWidth * 10 / 0.2822222, pxH = SVGHeight * 10 / 0.2822222;
        double scale = 0;
        if (pxW >= pxH && pxW != 0)
            scale = (double(ViewMaxX) - ViewMinX) / pxW;
        else if (pxW < pxH && pxH != 0)
            scale = (double(ViewMaxY) - ViewMinY) / pxH;
        StrokeScale = ReaderSingle(scale);
    } else {
        // Without a usable view box StrokeScale is a hundredth of the diagonal over the root of 2:
        // a size of 20 by 20 gives 0.2.
        StrokeScale = ReaderSingle(std::sqrt(double(SVGWidth) * SVGWidth + double(SVGHeight) * SVGHeight) /
                                   std::sqrt(2.0) / 100);
        ViewMinX = ViewMinY = 0;
        ViewMaxX = SVGWidth;
        ViewMaxY = SVGHeight;
    }
    if (StrokeScale == 0)
        StrokeScale = 0.001f;
    ImportZ = z;
    ItemProperties = sProperties;
    if (ItemProperties.empty())
        ItemProperties.assign(1, std::string());

    const KeloParts* kp = ImportParts();
    // The handle number before the walk marks where the new items begin: those from before + 1 to
    // after are taken as created by it and moved together.
    const int32_t before = kp && kp->Handle ? kp->Handle->Handle() : 0;
    LibMath::Matrix current(3, 3);
    cGeomLib geom;
    geom.IdentityMatrix(current);
    ImportSVGElements(root, 0, 0, 0, 0, current, 1);
    const int32_t after = kp && kp->Handle ? kp->Handle->Handle() : 0;
    if (kp && kp->KeloNav && kp->ModSxd && before < after) {
        cKeloNav::Handles_t handles;
        for (int32_t h = before + 1; h <= after; ++h)
            handles.Add(h);
        // The explode string is saved and put back, so that moving the items leaves it as it was.
        const std::string explode = kp->ModSxd->GetExplodeStr();
        KeloMove_t move;
        move.xDist = x - ViewMinX;
        // Brings the top edge of the view to y. Where y grows upwards, ImportMapY turns the sign:
        // with ViewMinY 10 and y 50 that edge lies at -10, and a move by 60 takes it to 50.
        move.yDist = OriginTopLeft() ? y - ViewMinY : y + ViewMinY;
        kp->KeloNav->MoveItems(handles, move);
        kp->ModSxd->SetExplodeStr(explode);
    }
    result = true;
}

// Creates the items of one level and calls itself for groups, links and nested drawings. Fill,
// stroke, width and font size go down by value, while current is shared by reference and is put
// back after each element that changed it.
void SvgFile::ImportSVGElements(const xml::Node& parent, int32_t fill, int32_t stroke, float strokeWidth,
                                float fontSize, LibMath::Matrix& current, int depth)
{
    // Deeper elements are not read: the walk's depth has a bound.
    if (!parent || depth > MaxImportDepth)
        return;
    const KeloParts* kp = ImportParts();
    bool bold = false, italic = false, textSeen = false;
    int16_t fontNumber = 0;
    // Items created but not yet transformed. They all belong to the present value of current, so
    // the list must be flushed before that matrix changes.
    std::vector<int32_t> pending;
    cGeomLib geom;

    // Applies current, as it is at the moment of the call, to the waiting items in one step. If
    // that throws, the items stay as created, the explode string is still restored and the list is
    // emptied, so nothing is transformed twice.
    const auto flush = [&] {
        if (pending.empty())
            return;
        if (kp && kp->KeloNav && kp->ModSxd) {
            cKeloNav::Handles_t handles;
            for (const int32_t h : pending)
                handles.Add(h);
            const std::string explode = kp->ModSxd->GetExplodeStr();
            try {
                kp->KeloNav->TransformItems(handles, current, false);
            } catch (const std::exception&) {
            }
            kp->ModSxd->SetExplodeStr(explode);
        }
        pending.clear();
    };
    const auto valX = [this](const xml::Node& e, const char* name) {
        return ReaderSingle(SVGValX(ReaderAttribute(e, name)));
    };
    const auto valY = [this](const xml::Node& e, const char* name) {
        return ReaderSingle(SVGValY(ReaderAttribute(e, name)));
    };

    for (const xml::Node& e : parent.Children()) {
        const std::string name = e.Name();
        if (name.empty())
            continue;
        bool container = false;
        // Entry 0 is unused, as in the handle list that ImportPathToKelo fills; entry 1 takes the
        // handle of an element that makes a single item.
        std::vector<int32_t> made{0, 0};
        const int32_t keepFill = fill, keepStroke = stroke;
        const float keepWidth = strokeWidth, keepSize = fontSize;
        bool transformed = false;
        LibMath::Matrix saved = current;

        // Rules of the style sheet, by class or by the element's name.
        const std::string cls = ReaderAttribute(e, "class");
        // A style sheet directly under the root comes into use with the first element that has a
        // class, and only if no other sheet is in force.
        if (!RootStyleText.empty() && StyleText.empty() && !cls.empty())
            StyleText = RootStyleText;
        if (!StyleText.empty()) {
            const std::string upper = ReaderUpper(StyleText);
            // Looks for a selector followed by a blank, then by a brace. The closing character
            // keeps ".A" from matching ".AB{". Positions found in the upper-case copy hold for
            // StyleText too, and an empty body is skipped.
            const auto rule = [&](const std::string& first, const std::string& second) {
                size_t p = upper.find(first);
                if (p == std::string::npos)
                    p = upper.find(second);
                if (p == std::string::npos)
                    return;
                const size_t open = StyleText.find('{', p);
                if (open == std::string::npos)
                    return;
                const size_t close = StyleText.find('}', open);
                if (close == std::string::npos || close <= open + 1)
                    return;
                ParseStyleText(StyleText.substr(open + 1, close - open - 1), fill, stroke, strokeWidth, fontSize,
                               bold, italic, fontNumber);
            };
            if (!cls.empty()) {
                std::vector<std::string> classes;
                LibGen::SplitToArray(cls, classes, ' ');
                // Classes are applied in the order given, so a later one replaces what an earlier
                // one set. The rule for the element's name is used only when there is no class.
                for (size_t i = 1; i < classes.size(); ++i) {
                    const std::string part = ReaderUpper(ReaderTrim(classes[i]));
                    rule("." + part + " ", "." + part + "{");
                }
            } else {
                const std::string tag = ReaderUpper(name);
                rule(tag + " ", tag + "{");
            }
        }
        const std::string style = ReaderAttribute(e, "style");
        // Read after the style sheet, so the element's own style replaces values that came from a
        // rule.
        if (!style.empty())
            ParseStyleText(style, fill, stroke, strokeWidth, fontSize, bold, italic, fontNumber);
        const std::string transform = ReaderAttribute(e, "transform");
        if (!transform.empty()) {
            // The waiting items of earlier siblings belong to the old matrix and must be
            // transformed before AnalyzeTransform changes it.
            flush();
            saved = current;
            transformed = AnalyzeTransform(transform, current);
        }
        if (const std::string v = ReaderAttribute(e, "fill"); !v.empty())
            fill = lColorByName(v);
        if (const std::string v = ReaderAttribute(e, "stroke"); !v.empty())
            stroke = lColorByName(v);
        if (const std::string v = ReaderAttribute(e, "stroke-width"); !v.empty())
            strokeWidth = lStrokeWidthByName(v);
        if (const std::string v = ReaderAttribute(e, "font-size"); !v.empty())
            fontSize = v.find("pt") != std::string::npos ? FontSizeFromPoints(ReaderSingle(SVGValY(v)))
                                                         : ReaderSingle(SVGValY(v));
        // Set once rule, style and attribute have settled the size, and before any coordinate of
        // the element is converted.
        CurrentFontSize = fontSize;
        if (const std::string v = ReaderAttribute(e, "font-weight"); !v.empty())
            bold = v == "bold";
        if (const std::string v = ReaderAttribute(e, "font-style"); !v.empty())
            italic = v == "italic";
        if (const std::string v = ReaderAttribute(e, "font-family"); !v.empty())
            fontNumber = GetFontNumber(v);

        const std::string tag = ReaderUpper(ReaderTrim(name));
        if (tag == "LINE") {
            made[1] = ImportLine(valX(e, "x1"), valY(e, "y1"), valX(e, "x2"), valY(e, "y2"), fill, stroke,
                                 strokeWidth);
        } else if (tag == "POLYLINE" || tag == "POLYGON") {
            std::vector<float> px, py;
            // A list without a point creates nothing, and the handle stays 0.
            if (ParsePointList(ReaderAttribute(e, "points"), px, py) >= 1)
                made[1] = tag == "POLYLINE" ? ImportPolyline(px, py, fill, stroke, strokeWidth)
                                            : ImportShape(px, py, fill, stroke, strokeWidth);
        } else if (tag == "TEXT") {
            textSeen = true;
            made[1] = ImportText(ReaderTextContent(e.Text()), valX(e, "x"), valY(e, "y"), fontSize, fill, stroke, strokeWidth, bold,
                                 italic, fontNumber);
        } else if (tag == "RECT") {
            made[1] = ImportRect(valX(e, "x"), valY(e, "y"), valX(e, "width"), valY(e, "height"), valX(e, "rx"),
                                 valY(e, "ry"), fill, stroke, strokeWidth);
        } else if (tag == "CIRCLE") {
            made[1] = ImportCircle(valX(e, "cx"), valY(e, "cy"), valX(e, "r"), fill, stroke, strokeWidth);
        } else if (tag == "ELLIPSE") {
            made[1] = ImportEllipse(valX(e, "cx"), valY(e, "cy"), valX(e, "rx"), valY(e, "ry"), fill, stroke,
                                    strokeWidth);
        } else if (tag == "PATH") {
            // A path can give several items, one for each outline, or none; made is then replaced
            // by a list with its handles from index 1.
            ImportPathToKelo(ReaderAttribute(e, "d"), fill, stroke, strokeWidth, made);
        } else if (tag == "A") {
            // The link is held in ItemProperties while the children are walked and taken away
            // afterwards, so later siblings do not get it.
            ItemProperties = {std::string(), "xlink:href=\"" + ReaderAttribute(e, "xlink:href") + "\""};
            container = true;
            ImportSVGElements(e, fill, stroke, strokeWidth, fontSize, current, depth + 1);
            ItemProperties.assign(1, std::string());
        } else if (tag == "G" || tag == "SVG") {
            container = true;
            ImportSVGElements(e, fill, stroke, strokeWidth, fontSize, current, depth + 1);
        } else if (tag == "IMAGE") {
            const std::string picture = ImportImageFile(ReaderAttribute(e, "xlink:href"));
            if (LibFileIO::FileExists(picture))
                made[1] = ImportImage(picture, valX(e, "x"), valY(e, "y"), valX(e, "width"), valY(e, "height"), fill,
                                      stroke, strokeWidth);
        } else if (tag == "DEFS") {
            for (const xml::Node& child : e.Children()) {
                if (ReaderUpper(child.Name()) != "STYLE")
                    continue;
                // Only the first style element counts. Taking out the line breaks also joins a
                // selector to a brace on the next line: ".a", line feed, "{" becomes ".a{", a form
                // the rule search finds.
                std::string css = child.Text();
                prgNew1::ReplaceAll(css, "\r\n", "");
                prgNew1::ReplaceAll(css, "\t", "");
                prgNew1::ReplaceAll(css, "\r", "");
                // The XML reading hands the file's line breaks over as line
                // feeds: they go as well.
                prgNew1::ReplaceAll(css, "\n", "");
                StyleText = css;
                break;
            }
        }

        // Containers are left out because the nested call has already transformed its own items
        // with the combined matrix; adding them here would queue the placeholder 0.
        if (made.size() > 1 && !container && prgSxd4::MatrixIsTransform(current))
            pending.insert(pending.end(), made.begin() + 1, made.end());
        // The next sibling starts again from the values of the parent, not from those of this
        // element.
        fill = keepFill;
        stroke = keepStroke;
        strokeWidth = keepWidth;
        fontSize = keepSize;
        if (transformed) {
            // The element's own item needs the matrix with its transform in it, so the flush comes
            // before the old matrix returns.
            flush();
            current = saved;
        }
    }
    // Items still waiting here stand under the matrix inherited from the caller, which puts its
    // own back after the return. Two rectangles in a transformed group are thus transformed
    // together at this point.
    flush();
    // New texts are finished once for each level, after its last transform, and the explode string
    // is again kept as it was.
    if (textSeen && kp && kp->ModSxd) {
        const std::string explode = kp->ModSxd->GetExplodeStr();
        kp->ModSxd->SetNewText();
        kp->ModSxd->RedrawNewText();
        kp->ModSxd->SetExplodeStr(explode);
    }
}
