// The shape members: each builds its outline (the caller's vertices, the
// curve through them, or a figure of the geometry library) and its fill,
// and ends in AddShapeItem, which prepares picture and metafile fills as
// placeable metafiles in the work folder's "TMP/" (one bundle for several
// files) and hands the shape to the drawing API.
#include "control/api/cKeloNav.h"
#include "control/api/cKeloNav_support.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/common/LibMetafile.h"
#include "control/common/cGeomLib.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/render/PrgRest_render.h"
#include "control/public/PictureFiles.h"
#include "control/shell/cKelo.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_file.h"
#include "control/store/prgSxd4_jobs.h"
#include "control/store/prgSxd4_store.h"
#include "platform/win32/Services.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <functional>

namespace KeloPublic {

// The folder is joined as it is and has to end with its separator. Dots in the base name become
// underscores, so a base name "plan.v2" gives "~plan_v2.TMP".
std::string PictureTempName(const std::string& folder, const std::string& file)
{
    std::string base = LibFileIO::FileBaseName(file);
    std::replace(base.begin(), base.end(), '.', '_');
    return folder + "~" + base + ".TMP";
}

// Pictures of the same name from different folders would share one temporary file, the later
// overwriting the earlier. A number from 2 upwards keeps them apart: if "~a.TMP" is taken,
// "~a_2.TMP" is tried and then "~a_3.TMP". The 4 cut off is the length of ".TMP".
std::string PictureTempName(const std::string& folder, const std::string& file, const std::vector<std::string>& taken)
{
    const std::string plain = PictureTempName(folder, file);
    std::string name = plain;
    for (int n = 2; std::find(taken.begin(), taken.end(), name) != taken.end(); ++n)
        name = plain.substr(0, plain.size() - 4) + "_" + std::to_string(n) + ".TMP";
    return name;
}

// The files are deleted before the folder that holds them. An empty folder name means that no
// picture was prepared, and then no folder is removed.
PictureTempFiles::~PictureTempFiles()
{
    for (const std::string& f : files)
        LibFileIO::KillFile(f);
    if (!folder.empty())
        LibFileIO::RemoveDir(LibFileIO::RemoveBackslash(folder));
}

// Callers add a name before the file is written, so that one left half done by a failure is
// deleted too. Only files this code makes may be added, since the destructor deletes them.
void PictureTempFiles::Add(const std::string& file)
{
    if (!file.empty())
        files.push_back(file);
}

} // namespace KeloPublic

namespace {

// A figure of more vertices than a shape can hold is refused before its
// points are made: a count in the millions would otherwise be laid out in
// memory only for the shape to refuse it.
bool ShapesCountTooLarge(int32_t nVert) { return nVert > kelonav::kMaxShapeVertices; }

using ShapeProps = rt::OneBased<std::string>;

// Only blanks at the end go; leading blanks and other white space stay part of the name.
std::string ShapesRTrim(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// The names of a picture list separated by ",".
std::vector<std::string> ShapesNames(const std::string& list)
{
    // There is at least one name in the result, so names[0] exists even for an empty list. "a.bmp
    // ,b.bmp" gives "a.bmp" and "b.bmp", and a comma at the end adds an empty name.
    std::vector<std::string> names;
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        names.push_back(ShapesRTrim(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            return names;
        start = comma + 1;
    }
}

// The fill made of the seven fields but its type and pattern, all zero.
KeloFill_t ShapesOrderOnly(int32_t zOrder, int32_t flags = 0)
{
    KeloFill_t fill;
    fill.zOrder = zOrder;
    fill.lFlags = flags;
    return fill;
}

// The given points, or with a polyline type 1..5 the curve of its vertex
// command through them (z 0); False for another type or a failed curve.
bool ShapesOutline(int16_t PolylineType, const cKelo::Floats& x, const cKelo::Floats& y, const cKelo::Floats& z,
                   cKelo::Floats& ox, cKelo::Floats& oy, cKelo::Floats& oz, int32_t klIndex)
{
    // Plain points are copied with their z values; a curve, in contrast, is made from x and y
    // alone.
    if (PolylineType == Polyline_pt) {
        ox = x, oy = y, oz = z;
        return true;
    }
    if (PolylineType < CSpline1_pt || PolylineType > CBSpline_pt)
        return false;
    // The curve's arrays are padded at index 0, so fewer than two entries mean that it has no
    // vertex, and this counts as a failure even if the command reported success.
    std::vector<float> cx, cy, cz;
    if (!prgSxd4::RunCurveCommand(PolylineType, x.Padded(), y.Padded(), cx, cy, cz, klIndex) || cx.size() < 2)
        return false;
    ox = cKelo::Floats::FromPadded(cx), oy = cKelo::Floats::FromPadded(cy), oz = cKelo::Floats::FromPadded(cz);
    return true;
}

// The outline a point generator of the geometry library makes; none when
// it reports failure.
struct ShapesFigure {
    cKelo::Floats x, y, z;
    bool made = false;
};
using ShapesGenerator = std::function<void(std::vector<float>&, std::vector<float>&, std::vector<float>&, int16_t&)>;
ShapesFigure ShapesPoints(const ShapesGenerator& generate)
{
    std::vector<float> x, y, z;
    // The flag starts at 0, so a generator that does not report success counts as failed. The
    // arrays are converted in either case, and callers have to look at made before using them.
    int16_t ok = 0;
    generate(x, y, z, ok);
    ShapesFigure f;
    f.made = ok != 0;
    f.x = cKelo::Floats::FromPadded(x), f.y = cKelo::Floats::FromPadded(y), f.z = cKelo::Floats::FromPadded(z);
    return f;
}

} // namespace

// ---- The common step ---------------------------------------------------------------------------

int32_t cKelo::AddShapeItem(Floats xV, Floats yV, Floats zV, KeloFill_t fill, const ShapeProps& props, const Pen& pen,
                            int32_t shapeType)
{
    // Outline and fill come by value, so the changes below do not reach the caller. The object
    // temp has to live in this outermost scope: its destructor then runs after the call of
    // Add_Shape in the return statement, which still needs the files, and also on each early
    // return.
    KeloPublic::PictureTempFiles temp;
    if (fill.iType == BMP_f || fill.iType == WMF_f) {
        temp.folder = instance_->Dim().sWorkDir() + "TMP/";
        // An empty pattern names no picture, and without the folder there is nowhere to convert
        // to; both end with handle 0.
        if (fill.sPattern.empty() || !LibFileIO::MakeDir(temp.folder))
            return 0;
        const std::vector<std::string> names = ShapesNames(fill.sPattern);
        if (names.size() == 1) {
            // A single metafile is used as it is; a picture is converted.
            if (fill.iType == BMP_f) {
                const std::string target = KeloPublic::PictureTempName(temp.folder, names[0]);
                // Registered before the conversion, so a failed one leaves nothing behind.
                temp.Add(target);
                if (!ConvertPicture(names[0], target, 8))
                    return 0;
                fill.sPattern = target;
            }
        } else {
            // The existence of the files is checked for the whole list first, so a missing one is
            // found before any conversion has been done.
            rt::OneBased<std::string> files;
            for (const std::string& name : names) {
                if (!LibFileIO::FileExists(name))
                    return 0;
                files.Add(name);
            }
            rt::OneBased<std::string> packed;
            if (fill.iType == BMP_f) {
                // Every picture converted; the ones done before a failure
                // go with the other temporary files.
                for (const std::string& name : files) {
                    // The names taken so far are the list of temporary files itself. That works
                    // because the target is added in the next line, before the following name is
                    // chosen.
                    const std::string target = KeloPublic::PictureTempName(temp.folder, name, temp.files);
                    temp.Add(target);
                    if (!ConvertPicture(name, target, 8))
                        return 0;
                    packed.Add(target);
                }
            } else {
                // Metafiles are packed from where they are. They must not go into temp, whose
                // destructor would delete the caller's own files.
                packed = files;
            }
            // The bundle's title is made from the source files' names, not from the temporary
            // ones.
            const std::string bundle = temp.folder + prgSxd4::JoinFileTitles(files) + ".AAF";
            temp.Add(bundle);
            if (!prgSxd4::PackFilesToAAF(packed, bundle))
                return 0;
            fill.sPattern = bundle;
        }
    }
    // The two reals are the pattern's first eight bytes, four for x and four for y; a shorter
    // pattern is refused. The bytes are read but not removed from the pattern.
    if (fill.iType == ExVector_f) {
        // The pattern's first two reals are one more vertex: the pattern's anchor.
        if (fill.sPattern.size() < 8)
            return 0;
        const LibMath::Settings& s = instance_->Settings();
        xV.Add(LibMath::Bin4ToSingle(s, std::string_view(fill.sPattern).substr(0, 4)));
        yV.Add(LibMath::Bin4ToSingle(s, std::string_view(fill.sPattern).substr(4, 4)));
        // By now xV has the extra vertex, so its size less one is the old count. Fitting zV to
        // that count first keeps the three arrays equal even if the caller's z list was shorter or
        // longer: with four vertices xV has five, zV is set to four and then gets its fifth.
        zV.ReDimPreserve(xV.UBound() - 1);
        zV.Add(0.0f);
    }
    // The drawing keeps the picture's bytes itself: the temporary files go.
    return nav_->Add_Shape(xV, yV, zV, fill, props, pen.iClr, pen.iWidth, pen.iStyle, pen.iLayer, shapeType);
}

// Writes the target file from the source and reports success as a bool; no exception leaves it, so
// callers need to test only the result.
bool cKelo::ConvertPicture(const std::string& source, const std::string& target, int32_t mapMode)
{
    bool ok = false;
    try {
        // QFile::copy does not replace an existing file, so an old target is deleted first. That
        // also makes the existence test afterwards meaningful, as the file found can then only be
        // the new copy.
        if (LibMetafile::IsRIFFFile(source) || LibMetafile::IsPlaceableWMFFile(source)) {
            // Videos and placeable metafiles are taken as they are.
            LibFileIO::KillFile(target);
            QFile::copy(QString::fromStdString(source), QString::fromStdString(target));
            ok = LibFileIO::FileExists(target);
        } else {
            QImageReader reader(QString::fromStdString(source));
            const QImage picture = reader.read();
            // The reader gives a null image for a file it cannot read; ok then stays False.
            if (!picture.isNull()) {
                // Drawn over the picture box's own back colour (a button
                // face), a transparent picture blended with it.
                const uint32_t back = win32::GetSysColor(15);
                // The format has no alpha channel, so the background must be filled in before the
                // picture is drawn over it.
                picTemp_ = QImage(picture.size(), QImage::Format_RGB32);
                picTemp_.fill(gdi::QtColour(back));
                {
                    // The inner block ends the painter before the image is handed on; a QPainter
                    // still active on an image must not outlive its use as a paint device.
                    QPainter painter(&picTemp_);
                    painter.drawImage(0, 0, picture);
                }
                ok = LibMetafile::ImageToWMFFile(target, picTemp_, mapMode);
            }
        }
    } catch (...) {
        ok = false; // any error of a conversion is its failure
    }
    // Placed after the handler, so the image is released on success, failure and exception alike.
    ClearTempPicture();
    return ok;
}

void cKelo::ClearTempPicture() { picTemp_ = QImage(); }

// ---- The members ----------------------------------------------------------------------------------

int32_t cKelo::Add_Shape(Floats& xV, Floats& yV, Floats& zV, const rt::Variant& vItemProperties,
                         const KeloFill_t& fill, Pen& pen, int16_t PolylineType)
{
    // The picture kinds are the picture members' own.
    if (fill.iType == ImageBMP_f || fill.iType == ImageWMF_f) {
        // These kinds do not reach PenItem, so SetIndex is called here before the refusal.
        SetIndex();
        return 0;
    }
    return PenItem("Add_Shape", vItemProperties, pen, false, [&](const ShapeProps& props) -> int32_t {
        // The outline is built in local arrays, so the caller's vertices stay as given even when a
        // curve replaces them.
        Floats x, y, z;
        if (!ShapesOutline(PolylineType, xV, yV, zV, x, y, z, klIndex_))
            return 0;
        return AddShapeItem(x, y, z, fill, props, pen, Any_s);
    });
}

int32_t cKelo::Add_ShapeEllipse(float& xc, float& yc, float& aR, float& bR, const rt::Variant& vItemProperties,
                                const KeloFill_t& fill, int32_t& nVert, Pen& pen)
{
    return PenItem("Add_ShapeEllipse", vItemProperties, pen, false, [&](const ShapeProps& props) -> int32_t {
        // The count is a reference, so the caller gets back the number of sectors used. Only -1
        // and 0 ask for the default; other values go on as they are. The limit is tested
        // afterwards and thus covers the default too.
        if (nVert == -1 || nVert == 0)
            nVert = instance_->Prop().CircleSectors();
        if (ShapesCountTooLarge(nVert))
            return 0;
        const ShapesFigure f = ShapesPoints([&](auto& x, auto& y, auto& z, int16_t& ok) {
            // EllipsePoints returns its success flag, where the other generators write it through
            // an argument.
            ok = instance_->Geom().EllipsePoints(xc, yc, aR, bR, nVert, x, y, z);
        });
        return f.made ? AddShapeItem(f.x, f.y, f.z, fill, props, pen, Ellipse_s) : 0;
    });
}

int32_t cKelo::Add_ShapeCircle(float& xc, float& yc, float& r, const rt::Variant& vItemProperties,
                               const KeloFill_t& fill, int32_t& nVert, Pen& pen)
{
    return PenItem("Add_ShapeCircle", vItemProperties, pen, false, [&](const ShapeProps& props) -> int32_t {
        // Fewer than three vertices make no polygon, so here any count up to 2, negative ones
        // included, is replaced by the default number of sectors.
        if (nVert <= 2)
            nVert = instance_->Prop().CircleSectors();
        if (ShapesCountTooLarge(nVert))
            return 0;
        const ShapesFigure f = ShapesPoints([&](auto& x, auto& y, auto& z, int16_t& ok) {
            instance_->Geom().CirclePoints(xc, yc, r, nVert, x, y, z, ok);
        });
        return f.made ? AddShapeItem(f.x, f.y, f.z, fill, props, pen, Circle_s) : 0;
    });
}

int32_t cKelo::Add_ShapeLine(float& x1, float& y1, float& x2, float& y2, const rt::Variant& vItemProperties, Pen& pen,
                             int32_t Fill_zOrder)
{
    return PenItem("Add_ShapeLine", vItemProperties, pen, false, [&](const ShapeProps& props) {
        // The outline is just the two end points at z 0, and the fill carries nothing but the
        // drawing order.
        return AddShapeItem({x1, x2}, {y1, y2}, {0, 0}, ShapesOrderOnly(Fill_zOrder), props, pen, Line_s);
    });
}

int32_t cKelo::Add_ShapePoint(float& x1, float& y1, const rt::Variant& vItemProperties, Pen& pen, int32_t Fill_zOrder)
{
    // The resolved point style travels as the shape's style.
    return PenItem("Add_ShapePoint", vItemProperties, pen, true, [&](const ShapeProps& props) {
        // A single vertex is the whole outline.
        return AddShapeItem({x1}, {y1}, {0}, ShapesOrderOnly(Fill_zOrder), props, pen, Point_s);
    });
}

int32_t cKelo::Add_ShapePolyLine(Floats& xV, Floats& yV, Floats& zV, const rt::Variant& vItemProperties, Pen& pen,
                                 int32_t Fill_zOrder, int16_t PolylineType)
{
    return PenItem("Add_ShapePolyLine", vItemProperties, pen, false, [&](const ShapeProps& props) -> int32_t {
        Floats x, y, z;
        if (!ShapesOutline(PolylineType, xV, yV, zV, x, y, z, klIndex_))
            return 0;
        // The outline is made as in Add_Shape, curves included; the flag in the fill marks the
        // shape as a polyline.
        return AddShapeItem(x, y, z, ShapesOrderOnly(Fill_zOrder, fPolylineOn), props, pen, Polyline_s);
    });
}

int32_t cKelo::Add_ShapeText(const std::string& sText, float& X, float& Y, float& Height,
                             const rt::Variant& vItemProperties, float& sAngle, int16_t& /*iFontNumber*/, Pen& pen,
                             ShapeTextStyle& style)
{
    if (sText.empty()) {
        SetIndex();
        return 0;
    }
    // A copy of the text with every CR LF a single CR.
    std::string text;
    // The LF is skipped only directly after a CR: "A\r\nB" becomes "A\rB", while a lone LF stays
    // in the text.
    for (size_t i = 0; i < sText.size(); ++i) {
        text += sText[i];
        if (sText[i] == '\r' && i + 1 < sText.size() && sText[i + 1] == '\n')
            ++i;
    }
    return PenItem("Add_ShapeText", vItemProperties, pen, false, [&](const ShapeProps& props) -> int32_t {
        cKeloProp& prop = instance_->Prop();
        // A local copy is turned, because sAngle is a reference and the caller's value must not
        // change sign. With the origin at the top left the y axis points down, which reverses the
        // sense of rotation.
        float angle = sAngle;
        if (prop.OriginTopLeft() != 0 && angle != 0)
            angle = -angle;
        // The current font: the font number does not choose one here.
        const std::string font = prop.FontName();
        // A character set of -1 asks for the current font's; the one found is written back into
        // the caller's style.
        if (style.lCharSet == -1)
            style.lCharSet = prop.FontCharset();
        const int32_t weight = style.fBold ? 800 : 400;
        const auto flag = [](bool on) { return static_cast<int16_t>(on ? -1 : 0); };

        // The longest line alone is measured, and its width becomes that of the whole text box.
        std::string longest;
        int32_t lines = 0;
        prgSxd4::GetLongestLine(text, longest, lines);
        float w = 0, lineHeight = 0;
        PrgRest::MeasureTextVectors(longest, font, Height, flag(style.fBold), flag(style.fItalic), w, lineHeight,
                                    klIndex_);
        KeloFill_t fill;
        fill.iType = Text_f;
        fill.sPattern = instance_->Store2().CreateTextPatternString(text, font, style.lCharSet, weight,
                                                                    flag(style.fItalic), flag(style.fUnderline),
                                                                    flag(style.fStrikeOut));
        fill.zOrder = style.zOrder;
        fill.lFlags = style.fBorder ? 0 : fBorderOff;

        // The corners run top, bottom, bottom, top. With the origin at the top left, Y is the
        // upper edge: Y = 100, three lines of 12 reach from 100 to 136. Otherwise Y is the foot of
        // the first line and Height the line step: Y = 100, three lines of 10 reach from 110 down
        // to 80.
        const float n = static_cast<float>(lines);
        Floats x{X, X, X + w, X + w}, y;
        if (prop.OriginTopLeft() != 0)
            y = {Y, Y + n * lineHeight, Y + n * lineHeight, Y};
        else
            y = {Y + Height, Y - (n - 1) * Height, Y - (n - 1) * Height, Y + Height};
        // The box is turned about (X, Y), the text's own position, which therefore stays in place.
        // TransformPoint changes the four corners in the arrays directly.
        if (angle != 0) {
            cGeomLib& geom = instance_->Geom();
            LibMath::Matrix m(3, 3);
            int16_t built = 0;
            int32_t aux = 0;
            geom.RotateMatrix(angle, X, Y, built, m, aux);
            for (int32_t i = 1; i <= 4; ++i)
                geom.TransformPoint(x[i], y[i], m);
        }
        return AddShapeItem(x, y, {0, 0, 0, 0}, fill, props, pen, Text_s);
    });
}

int32_t cKelo::Add_ShapeArc(float& x1, float& y1, float& x2, float& y2, float& xc, float& yc,
                            const rt::Variant& vItemProperties, const KeloFill_t& fill, int32_t& nVert, Pen& pen)
{
    return PenItem("Add_ShapeArc", vItemProperties, pen, false, [&](const ShapeProps& props) -> int32_t {
        // The same default as for the ellipse: -1 and 0 become the number of circle sectors, and
        // the caller sees the count used.
        if (nVert == -1 || nVert == 0)
            nVert = instance_->Prop().CircleSectors();
        if (ShapesCountTooLarge(nVert))
            return 0;
        // Counter-clockwise from the start to the end.
        const ShapesFigure f = ShapesPoints([&](auto& x, auto& y, auto& z, int16_t& ok) {
            instance_->Geom().ArcPoints(x1, y1, x2, y2, xc, yc, nVert, x, y, z, -1, ok);
        });
        return f.made ? AddShapeItem(f.x, f.y, f.z, fill, props, pen, Arc_s) : 0;
    });
}

int32_t cKelo::Add_ShapeRegularPolygon(float& xc, float& yc, float& r, int32_t& nVert,
                                       const rt::Variant& vItemProperties, const KeloFill_t& fill, Pen& pen)
{
    return PenItem("Add_ShapeRegularPolygon", vItemProperties, pen, false, [&](const ShapeProps& props) -> int32_t {
        // The count is the figure's number of corners here, so one below three is refused and not
        // replaced by a default as for the circle.
        if (nVert <= 2 || ShapesCountTooLarge(nVert))
            return 0;
        const ShapesFigure f = ShapesPoints([&](auto& x, auto& y, auto& z, int16_t& ok) {
            instance_->Geom().RegularPolygonPoints(xc, yc, r, nVert, x, y, z, ok);
        });
        return f.made ? AddShapeItem(f.x, f.y, f.z, fill, props, pen, RegularPolygon_s) : 0;
    });
}

int32_t cKelo::Add_ShapeRectangle(float& x0, float& y0, float& nWidth, float& nHeight,
                                  const rt::Variant& vItemProperties, const KeloFill_t& fill, Pen& pen)
{
    return PenItem("Add_ShapeRectangle", vItemProperties, pen, false, [&](const ShapeProps& props) -> int32_t {
        // The rectangle has no vertex count from the caller, so the limit test of the other
        // figures is not needed. If the generator reports failure, the result is 0 and no item is
        // added.
        const ShapesFigure f = ShapesPoints([&](auto& x, auto& y, auto& z, int16_t& ok) {
            instance_->Geom().RectanglePoints(x0, y0, nWidth, nHeight, x, y, z, ok);
        });
        return f.made ? AddShapeItem(f.x, f.y, f.z, fill, props, pen, Rectangle_s) : 0;
    });
}
