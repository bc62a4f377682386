// The element builders of a document read: the points list of a polyline
// or polygon, one item of the control per element, and the pictures
// converted for picture shapes.
#include "control/exchange/svg/SvgFile.h"

#include "control/api/cKeloNav.h"
#include "control/common/KeloParts.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/LibMetafile.h"
#include "control/common/LibMath.h"
#include "control/common/cGeomLib.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgGlobals.h"
#include "control/common/prgNew1.h"
#include "control/exchange/png/cLoadPNG.h"
#include "control/exchange/raster/FrmImageX.h"
#include "control/exchange/raster/PictureBoxTarget.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_shapes.h"
#include "platform/forms/PictureBox.h"
#include "platform/gdi/Gdi.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

#include <cmath>

// Both arrays come back one-based: index 0 is padding, so "10,20 30,40" leaves x.size() at 3 and
// returns 2. The points are already mapped into the drawing, so callers must not map them again.
// Empty text leaves just the padding and returns 0.
int32_t SvgFile::ParsePointList(const std::string& text, std::vector<float>& x, std::vector<float>& y) const
{
    x.assign(1, 0);
    y.assign(1, 0);
    if (text.empty())
        return 0;
    std::string t = text;
    // CR LF goes first, so that a line end becomes one blank instead of two.
    prgNew1::ReplaceAll(t, "\r\n", " ");
    prgNew1::ReplaceAll(t, "\r", " ");
    prgNew1::ReplaceAll(t, "\n", " ");
    prgNew1::ReplaceAll(t, "\t", " ");
    prgNew1::ReplaceAll(t, "  ", " ");
    // Blanks separate the points, so "10, 20" has to become "10,20" before the split or it would
    // fall apart into two pieces.
    prgNew1::ReplaceAll(t, ", ", ",");
    std::vector<std::string> parts;
    LibGen::SplitToArray(t, parts, ' ');
    for (size_t i = 1; i < parts.size(); ++i) {
        std::vector<std::string> pair;
        // A piece that does not split into exactly two values, such as a lone number, is dropped
        // without ending the reading; the count returned covers just the accepted pairs.
        if (LibGen::SplitToArray(parts[i], pair, ',') != 2)
            continue;
        const float px = ImportMapX(static_cast<float>(SVGValX(pair[1])));
        const float py = ImportMapY(static_cast<float>(SVGValY(pair[2])));
        // A coordinate that is not finite becomes 0 instead of dropping its point, so x and y stay
        // equally long, which ImportShape and ImportPolyline require.
        x.push_back(std::isfinite(px) ? px : 0);
        y.push_back(std::isfinite(py) ? py : 0);
    }
    return static_cast<int32_t>(x.size()) - 1;
}

// ---- The items of the elements ------------------------------------------------------------

namespace {

// A one-based vertex array of the control from a padded one.
cKeloNav::Floats BuildersFloats(const std::vector<float>& padded) { return cKeloNav::Floats::FromPadded(padded); }

} // namespace

// The builders ask here first and make nothing on null. An index of 0 and an exception from the
// lookup both end as null, so a builder needs a single test.
const KeloParts* SvgFile::ImportParts() const
{
    try {
        const int32_t k = klIndex();
        return k != 0 ? &prgGlobals::PartsOf(k) : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Builders pass a new handle through here as their last step. A 0 is handed back untouched, so a
// failed add does not reach MainExplodeStr. ImportShape already does this, so a builder that ends
// in ImportShape must not call it again.
int32_t SvgFile::ImportMade(int32_t handle)
{
    if (handle != 0)
        if (const KeloParts* parts = ImportParts(); parts && parts->ModSxd)
            parts->ModSxd->MainExplodeStr();
    return handle;
}

// Dividing by StrokeScale undoes the multiplication at the end of lStrokeWidthByName: with a scale
// of 0.05, a width of 0.2 gives a pen of 4. When WidthUnit is "px" the number is taken as pixels
// directly.
int16_t SvgFile::ImportPenWidth(float strokeWidth) const
{
    double w = strokeWidth;
    // A StrokeScale of 0 is replaced by 0.001, so the division stays defined.
    if (WidthUnit != "px")
        w /= StrokeScale == 0 ? 0.001 : StrokeScale;
    // Halves round to the even neighbour under the default rounding mode, so 2.5 gives 2 and 3.5
    // gives 4. A result above 255 falls back to 1 and is not cut to 255.
    const double r = std::nearbyint(w);
    // Beyond 16 bits, or not a number: no usable width either.
    if (!std::isfinite(r) || r < 1 || r > 255)
        return 1;
    return static_cast<int16_t>(r);
}

// A stroke of -1 means none, yet the add calls still take a palette index, so colour 0 is looked
// up in its place. The lookup may add the colour to the palette.
int16_t SvgFile::ImportPenColour(int32_t stroke) { return NearestPaletteIndexColor(stroke == -1 ? 0 : stroke); }

// Takes outline points that are already mapped, one-based, with x and y equally long. Filled
// circles, filled ellipses and all rectangles end here, so its limits and its handling of missing
// colours hold for them too.
int32_t SvgFile::ImportShape(const std::vector<float>& x, const std::vector<float>& y, int32_t fill, int32_t stroke,
                             float strokeWidth)
{
    const KeloParts* parts = ImportParts();
    if (!parts || !parts->KeloNav || !parts->KeloProp || !parts->KeloDim || x.size() != y.size())
        return 0;
    // A count the store cannot take makes no shape (one point or too many).
    const size_t n = x.size() > 0 ? x.size() - 1 : 0;
    // n leaves out the padding entry and is 0 for an empty vector, where size() - 1 would wrap to
    // a huge number. Arrays of size 3 hold two points, the fewest accepted.
    if (n < 2 || n > 3850)
        return 0;
    KeloFill_t record;
    record.iType = 0;
    record.lHatchIndex = 0;
    // A missing fill stores colour 0 here; the fill == -1 argument of the flags below tells it
    // apart from a real colour 0, and stroke == -1 does the same for the edge.
    record.iInForeColor = fill != -1 ? parts->KeloProp->NearestPaletteIndexColor(fill) : 0;
    record.iInBackColor = 0;
    record.zOrder = 0;
    record.lFlags = cKeloNav::CreatePatternFlags(false, false, false, stroke == -1, fill == -1);
    const int16_t width = ImportPenWidth(strokeWidth);
    const int16_t colour = ImportPenColour(stroke);
    const std::vector<float> z(x.size(), 0.0f);
    // ExtractOff is set just for the add. The catch turns a failure into handle 0 and lets control
    // reach the reset, so a failed shape does not leave the switch on for later items.
    parts->KeloDim->ExtractOff = true;
    int32_t h = 0;
    try {
        h = parts->KeloNav->Add_Shape(BuildersFloats(x), BuildersFloats(y), BuildersFloats(z), record,
                                      cKeloNav::Props::FromPadded(ItemProperties), colour, width, 0, ImportLayer, 0);
    } catch (const std::exception&) {
        h = 0;
    }
    parts->KeloDim->ExtractOff = false;
    return ImportMade(h);
}

// Takes the end points as the file gives them and maps them in the call; both ends lie at ImportZ.
// A line has no area, so the fill is ignored.
int32_t SvgFile::ImportLine(float x1, float y1, float x2, float y2, int32_t /*fill*/, int32_t stroke,
                            float strokeWidth)
{
    const KeloParts* parts = ImportParts();
    if (!parts || !parts->KeloNav)
        return 0;
    const int16_t width = ImportPenWidth(strokeWidth);
    const int16_t colour = ImportPenColour(stroke);
    return ImportMade(parts->KeloNav->Add_Line(ImportMapX(x1), ImportMapY(y1), ImportZ, ImportMapX(x2),
                                               ImportMapY(y2), ImportZ, colour, width, 0, ImportLayer,
                                               cKeloNav::Props::FromPadded(ItemProperties)));
}

// Unlike ImportLine, this passes the points on unmapped, so they must come from ParsePointList or
// be mapped already. Mapping them here as well would negate y twice. Arrays of unequal length make
// no item.
int32_t SvgFile::ImportPolyline(const std::vector<float>& x, const std::vector<float>& y, int32_t /*fill*/,
                                int32_t stroke, float strokeWidth)
{
    const KeloParts* parts = ImportParts();
    if (!parts || !parts->KeloNav || x.size() != y.size())
        return 0;
    const int16_t width = ImportPenWidth(strokeWidth);
    const int16_t colour = ImportPenColour(stroke);
    const std::vector<float> z(x.size(), 0.0f);
    return ImportMade(parts->KeloNav->Add_PolyLine(BuildersFloats(x), BuildersFloats(y), BuildersFloats(z), colour,
                                                   width, 0, ImportLayer,
                                                   cKeloNav::Props::FromPadded(ItemProperties)));
}

// Without a fill the result is a true circle item; with one, the circle becomes a polygon of
// CircleSectors() sectors handed to ImportShape, which can carry the fill.
int32_t SvgFile::ImportCircle(float cx, float cy, float r, int32_t fill, int32_t stroke, float strokeWidth)
{
    const KeloParts* parts = ImportParts();
    if (!parts || !parts->KeloNav || !parts->KeloProp)
        return 0;
    if (fill == -1) {
        const int16_t width = ImportPenWidth(strokeWidth);
        const int16_t colour = ImportPenColour(stroke);
        return ImportMade(parts->KeloNav->Add_Circle(ImportMapX(cx), ImportMapY(cy), ImportZ, r, colour, width, 0,
                                                     ImportLayer, cKeloNav::Props::FromPadded(ItemProperties)));
    }
    cGeomLib geom;
    std::vector<float> x, y, z;
    int16_t ok = 0;
    // The points are generated around the mapped centre, so they are drawing coordinates already
    // and go to ImportShape as they are. The radius is a length and is not mapped.
    geom.CirclePoints(ImportMapX(cx), ImportMapY(cy), r, parts->KeloProp->CircleSectors(), x, y, z, ok);
    return ok != 0 ? ImportShape(x, y, fill, stroke, strokeWidth) : 0;
}

// Follows the same split as ImportCircle: an ellipse item when there is no fill, otherwise
// generated points around the mapped centre that go through ImportShape. If no points can be
// generated the handle is 0.
int32_t SvgFile::ImportEllipse(float cx, float cy, float rx, float ry, int32_t fill, int32_t stroke,
                               float strokeWidth)
{
    const KeloParts* parts = ImportParts();
    if (!parts || !parts->KeloNav || !parts->KeloProp)
        return 0;
    if (fill == -1) {
        const int16_t width = ImportPenWidth(strokeWidth);
        const int16_t colour = ImportPenColour(stroke);
        return ImportMade(parts->KeloNav->Add_Ellipse(ImportMapX(cx), ImportMapY(cy), ImportZ, rx, ry, colour,
                                                      width, 0, ImportLayer,
                                                      cKeloNav::Props::FromPadded(ItemProperties)));
    }
    cGeomLib geom;
    std::vector<float> x, y, z;
    if (geom.EllipsePoints(ImportMapX(cx), ImportMapY(cy), rx, ry, parts->KeloProp->CircleSectors(), x, y, z) == 0)
        return 0;
    return ImportShape(x, y, fill, stroke, strokeWidth);
}

// Builds the outline in file coordinates, rounded or plain, then maps it and hands it to
// ImportShape. Filled and unfilled rectangles therefore both become shapes.
int32_t SvgFile::ImportRect(float x, float y, float width, float height, float rx, float ry, int32_t fill,
                            int32_t stroke, float strokeWidth)
{
    // The radii are reduced to two thirds, and a radius of 0 takes over the other one: rx 3 with
    // ry 0 gives 2 for both. If both are 0 the corners stay square.
    float rx2 = rx * 2 / 3, ry2 = ry * 2 / 3;
    if (rx2 == 0)
        rx2 = ry2;
    else if (ry2 == 0)
        ry2 = rx2;
    cGeomLib geom;
    std::vector<float> px{0}, py{0};
    if (rx2 != 0 && ry2 != 0) {
        std::vector<float> ex, ey, ez;
        // One ellipse of 72 points, placed in the corner at (x, y), serves all four corners. The
        // size test asks for 73 entries because of the padding at index 0.
        if (geom.EllipsePoints(x + rx2, y + ry2, rx2, ry2, 72, ex, ey, ez) != 0 && ex.size() >= 73 &&
            ey.size() >= 73) {
            // E(k): the point at 5k degrees.
            const auto E = [&](int k, bool wantX) {
                // The wrap lets k run past a full turn: 72 gives index 1 and 73 gives index 2, the
                // same point as k = 1.
                const size_t i = static_cast<size_t>(k % 72) + 1;
                return wantX ? ex[i] : ey[i];
            };
            // dx and dy are the straight parts between the corner arcs, and also the shifts that
            // move an arc to another corner. A width of 10 with rx2 of 2 gives dx = 6.
            const float dx = width - 2 * rx2, dy = height - 2 * ry2;
            const auto add = [&](float a, float b) {
                px.push_back(a);
                py.push_back(b);
            };
            // The outline starts at 180 degrees and goes round once, one quarter arc per corner.
            // The single points added between the loops start the next arc at its shifted place,
            // which draws the straight sides. With the closing point it has 77 points, far below
            // the limit in ImportShape.
            for (int k = 36; k <= 54; ++k)
                add(E(k, true), E(k, false));
            add(E(54, true) + dx, E(54, false));
            for (int k = 55; k <= 73; ++k)
                add(E(k, true) + dx, E(k, false));
            add(E(73, true) + dx, E(73, false) + dy);
            for (int k = 1; k <= 18; ++k)
                add(E(k, true) + dx, E(k, false) + dy);
            add(x + rx2, E(18, false) + dy);
            for (int k = 19; k <= 35; ++k)
                add(E(k, true), E(k, false) + dy);
            // Repeats the very first point, which closes the outline.
            add(E(36, true), E(36, false));
        }
    }
    // Only the padding is present when the radii are 0 or the ellipse points failed, so both cases
    // fall back to the plain rectangle.
    if (px.size() == 1) {
        std::vector<float> rz;
        int16_t ok = 0;
        geom.RectanglePoints(x, y, width, height, px, py, rz, ok);
        if (ok == 0)
            return 0;
    }
    // Mapping has to wait until here, because the dx and dy shifts above are in the file's
    // directions. Where y is negated, shifting by dy afterwards would move the arcs the wrong way.
    for (size_t i = 1; i < px.size() && i < py.size(); ++i) {
        px[i] = ImportMapX(px[i]);
        py[i] = ImportMapY(py[i]);
    }
    return ImportShape(px, py, fill, stroke, strokeWidth);
}

// The text colour comes from the fill, not the stroke. The control's font settings are changed for
// the one add and put back afterwards, so an import does not alter the font the control had
// before.
int32_t SvgFile::ImportText(const std::string& text, float x, float y, float fontSize, int32_t fill,
                            int32_t /*stroke*/, float strokeWidth, bool bold, bool italic, int16_t fontNumber)
{
    const KeloParts* parts = ImportParts();
    if (!parts || !parts->KeloNav || !parts->KeloProp)
        return 0;
    cKeloProp& prop = *parts->KeloProp;
    // Font number 0 means the element named none, so the import's default applies; a slot outside
    // 1 to 255 becomes 1.
    int16_t slot = fontNumber != 0 ? fontNumber : DefaultFontNumber;
    if (slot < 1 || slot > 255)
        slot = 1;
    float initHeight = prop.TextInitHeight();
    // Written as a negated comparison so that a NaN height is replaced too, which a plain <= 0
    // test would let through.
    if (!(initHeight > 0))
        initHeight = 0.3f;
    // The item's size is a factor on the control's initial text height: a font size of 0.6 over
    // 0.3 gives 2. A zero, negative or non-finite result falls back to 1.
    float scale = fontSize / initHeight;
    if (!(scale > 0) || !std::isfinite(scale))
        scale = 1;
    std::string t = text;
    // CR LF must shrink to one CR before the lone line feeds are replaced, or each such line end
    // would become two breaks.
    prgNew1::ReplaceAll(t, "\r\n", "\r");
    // The XML reading hands a line break of the file (CR LF, LF or CR) over
    // as a line feed; the drawing's texts separate their lines by CR alone.
    prgNew1::ReplaceAll(t, "\n", "\r");
    const int16_t width = ImportPenWidth(strokeWidth);
    const int16_t colour = prop.NearestPaletteIndexColor(fill == -1 ? 0 : fill);
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);

    // These settings belong to the control and outlive this call, so each one changed below is
    // kept here first. A setting added to the block below needs its own copy here and its restore
    // after the add.
    const int16_t keepNumber = prop.FontNumber();
    const KeloBool keepBold = prop.FontBold(), keepItalic = prop.FontItalic();
    const KeloBool keepUnderline = prop.FontUnderline(), keepStrike = prop.FontStrikethrough();
    const int32_t keepCharset = prop.FontCharset();
    prop.FontBold(bold ? -1 : 0);
    prop.FontItalic(italic ? -1 : 0);
    prop.FontUnderline(0);
    prop.FontStrikethrough(0);
    prop.FontCharset(-1);
    prop.FontNumber(slot);
    int32_t h = 0;
    try {
        h = parts->KeloNav->Add_Text(t, ImportMapX(x), ImportMapY(y), ImportZ, scale, scale, 0, m, slot, colour,
                                     width, 0, ImportLayer, cKeloNav::Props::FromPadded(ItemProperties));
    } catch (const std::exception&) {
        // Swallowing the exception keeps control on the path to the restore lines; the text then
        // counts as not made.
        h = 0;
    }
    prop.FontNumber(keepNumber);
    prop.FontBold(keepBold);
    prop.FontItalic(keepItalic);
    prop.FontUnderline(keepUnderline);
    prop.FontStrikethrough(keepStrike);
    prop.FontCharset(keepCharset);
    return ImportMade(h);
}

// ---- Pictures ----------------------------------------------------------------------------

namespace {

// The most pixels the control's PNG decoder paints.
constexpr int64_t SvgPngMaxPixels = int64_t{1} << 26;

// Each "%" and two hexadecimal digits of a reference as the byte they
// stand for; anything else, and a "%" without two digits, as it is.
std::string SvgLinkUnescaped(const std::string& link)
{
    // One pass, and decoded bytes are not looked at again, so "%2523" becomes "%23" and not "#". A
    // character of several UTF-8 bytes comes out of several escapes, as "%C3%A4" gives two bytes.
    std::string out;
    for (size_t i = 0; i < link.size(); ++i) {
        // Both digits must lie inside the text: "%4" at the end fails the length test and is
        // copied as it stands.
        const int hi = link[i] == '%' && i + 2 < link.size() ? LibGen::HexDigit(link[i + 1]) : -1;
        const int lo = hi >= 0 ? LibGen::HexDigit(link[i + 2]) : -1;
        if (lo >= 0) {
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += link[i];
        }
    }
    return out;
}

} // namespace

// The link is tried as written first and unescaped second, so a file whose name really contains
// "%20" wins. The path returned may still not exist; ImportImage checks that.
std::string SvgFile::ImportImageFile(const std::string& link) const
{
    // A bare name or one starting with "./" is tied to the SVG file's folder. Any other path is
    // used as given if it exists, and is tried below that folder only when it does not. svgFolder_
    // is joined without a separator, so it must already end in one.
    const auto located = [this](const std::string& l) {
        const bool folderPart = l.find_first_of("/\\") != std::string::npos;
        const bool here = l.rfind("./", 0) == 0 || l.rfind(".\\", 0) == 0;
        if (!folderPart || here)
            return svgFolder_ + l;
        if (!LibFileIO::FileExists(l) && LibFileIO::FileExists(svgFolder_ + l))
            return svgFolder_ + l;
        return l;
    };
    const std::string path = located(link);
    if (LibFileIO::FileExists(path) || link.find('%') == std::string::npos)
        return path;
    // A reference is a URI: "%23" stands for "#" (as the writer escapes a
    // picture folder named after a drawing "Plan #2"), "%20" for a blank.
    const std::string unescaped = located(SvgLinkUnescaped(link));
    return LibFileIO::FileExists(unescaped) ? unescaped : path;
}

bool SvgFile::ConvertPngPicture(const std::string& picture, const std::string& target, int32_t mapMode)
{
    // A PNG is read by the control's own decoder, which checks every length
    // against the file, into a box of the picture's size: transparent parts
    // blend over the box's white.
    FrmImageX form;
    forms::PictureBox& box = *form.Picture1;
    cLoadPNG png;
    // The size is read before decoding because the box has to have its final size before the
    // decoder paints into it.
    png.ReadImageInfo(picture);
    const int32_t w = png.ImageWidth(), h = png.ImageHeight();
    // The decoder refuses larger pictures; the box is not sized for them.
    if (w <= 0 || h <= 0 || int64_t{w} * h > SvgPngMaxPixels)
        return false;
    box.resize(w, h);
    PictureBoxTarget boxTarget(box);
    // The same box is target and background, so transparent pixels blend with what the box already
    // shows.
    png.SetPicBox(&boxTarget);
    png.SetBackgroundPicture(&boxTarget);
    bool inPlace = true;
    int32_t x = 0, y = 0;
    png.SetToBkgrnd(inPlace, x, y);
    png.SetAlpha(-1);
    png.SetTrans(-1);
    png.OpenPNG(picture);
    // An old target is removed before the error test, so a picture the decoder refuses leaves no
    // earlier file to be mistaken for its result.
    LibFileIO::KillFile(target);
    // A picture the decoder refused leaves an empty box: no picture at all.
    if (png.ErrorNumber() != 0)
        return false;
    const int32_t sw = static_cast<int32_t>(box.ScaleWidth()), sh = static_cast<int32_t>(box.ScaleHeight());
    return LibMetafile::BitmapToWMFFile(target, box.hDC(), 0, 0, sw, sh, 0, 0, sw, sh, mapMode, gdi::SRCCOPY);
}

// Chooses by the content tests: clips and placeable metafiles are copied, a PNG goes to
// ConvertPngPicture, and other formats are read through Qt and written as a metafile. Exceptions
// from any branch end as false.
bool SvgFile::ConvertPictureFile(const std::string& picture, const std::string& target, int32_t mapMode)
{
    bool ok = false;
    try {
        if (LibMetafile::IsRIFFFile(picture) || LibMetafile::IsPlaceableWMFFile(picture)) {
            // Video clips and placeable metafiles are taken as they are.
            LibFileIO::KillFile(target);
            // QFile::copy does not overwrite an existing file, hence the deletion before it;
            // success is judged by the target being there.
            QFile::copy(QString::fromStdString(picture), QString::fromStdString(target));
            return LibFileIO::FileExists(target);
        }
        if (LibMetafile::IsPNGFile(picture))
            return ConvertPngPicture(picture, target, mapMode);
        QImageReader reader(QString::fromStdString(picture));
        const QImage loaded = reader.read();
        if (loaded.isNull())
            return false;
        // A transparent picture over white, as the box paints it.
        QImage box(loaded.size(), QImage::Format_RGB32);
        // A new QImage has undefined pixels, so the white must be laid down before the picture is
        // drawn over it.
        box.fill(Qt::white);
        {
            // The inner block ends the painter before the image is handed on for writing.
            QPainter painter(&box);
            painter.drawImage(0, 0, loaded);
        }
        LibFileIO::KillFile(target);
        ok = LibMetafile::ImageToWMFFile(target, box, mapMode);
    } catch (...) {
        ok = false; // any failure of a conversion is its failure
    }
    return ok;
}

// Makes a shape whose fill is the picture: the box becomes the outline, the file is converted to a
// temporary metafile, and the record's pattern is built from that file. A failed conversion still
// removes the temporary file and returns 0.
int32_t SvgFile::ImportImage(const std::string& file, float x, float y, float width, float height, int32_t /*fill*/,
                             int32_t stroke, float strokeWidth)
{
    const KeloParts* parts = ImportParts();
    if (!parts || !parts->KeloNav || !parts->KeloDim || !LibFileIO::FileExists(file))
        return 0;
    // A link may name any path: a folder is no picture either (a pipe or a
    // device, which could hold the read for ever, already counts as missing).
    if (!QFileInfo(QString::fromStdString(file)).isFile())
        return 0;
    const float bottom = originTopLeft_ ? y - height : y + height;
    // Five points, the last repeating the first to close the box. With y pointing up, x 1, y 2,
    // width 3 and height 4 give (1,2), (4,2), (4,6), (1,6), (1,2), and the mapping then negates
    // each y.
    std::vector<float> px{0, x, x + width, x + width, x}, py{0, y, y, bottom, bottom};
    for (size_t i = 1; i < px.size(); ++i) {
        px[i] = ImportMapX(px[i]);
        py[i] = ImportMapY(py[i]);
    }
    std::string folder = parts->KeloDim->sWorkDir();
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    folder += "TMP/";
    // The folder is tested again after MakeDir, so a creation that reports success without leaving
    // a folder also ends the import of this picture.
    if (!LibFileIO::DirExists(folder) && (!LibFileIO::MakeDir(folder) || !LibFileIO::DirExists(folder)))
        return 0;
    // Wildcards would make the deletion below take other files too.
    std::string base = LibFileIO::FileBaseName(file);
    for (char& ch : base)
        if (ch == '.' || ch == '*' || ch == '?')
            ch = '_';
    // Two pictures of one import never share a name, so each keeps its own
    // picture in the store.
    std::string name = "~" + base;
    // The first "map" gets "~map", the next "~map_2", then "~map_3". Names are compared after the
    // replacement above, so "a.b" and "a_b" count as equal and are told apart as well.
    for (int n = 2; std::find(pictureNames_.begin(), pictureNames_.end(), name) != pictureNames_.end(); ++n)
        name = "~" + base + "_" + std::to_string(n);
    pictureNames_.push_back(name);
    const std::string temp = folder + name + ".TMP";

    int32_t h = 0;
    if (ConvertPictureFile(file, temp, 8)) {
        KeloFill_t record;
        record.iType = 254;
        record.lHatchIndex = 8;
        const float extents[6] = {1, 0, 0, 1, 0, 0};
        // The pattern is built from the temporary file's path, so this must follow a successful
        // conversion and come before the deletion at the end.
        record.sPattern = prgSxd4::AddShapeExtents(temp, extents, klIndex());
        const int16_t pen = ImportPenWidth(strokeWidth);
        const int16_t colour = ImportPenColour(stroke);
        const std::vector<float> z(px.size(), 0.0f);
        parts->KeloDim->ExtractOff = true;
        try {
            h = parts->KeloNav->Add_Shape(BuildersFloats(px), BuildersFloats(py), BuildersFloats(z), record,
                                          cKeloNav::Props::FromPadded(ItemProperties), colour, pen, 0, ImportLayer,
                                          254);
        } catch (const std::exception&) {
            h = 0;
        }
        parts->KeloDim->ExtractOff = false;
    }
    // The temporary picture goes on every path.
    LibFileIO::KillFile(temp);
    return ImportMade(h);
}
