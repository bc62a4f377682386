// Shape records, picture fills and the collected segments of styled
// polylines, written with the SVG file's element writers.
#include "control/exchange/svg/SvgFile.h"

#include "control/common/KeloParts.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/LibMetafile.h"
#include "control/common/LibMath.h"
#include "control/common/LibMemory.h"
#include "control/common/cImageX.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cMemStream.h"
#include "control/common/prgGlobals.h"
#include "control/render/prgSxd4_fill.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_file.h"
#include "control/store/prgSxd4_shapes.h"
#include "control/store/prgSxd4_store.h"
#include "platform/gdi/Gdi.h"
#include "platform/runtime/Runtime.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Deletes the temporary files of a picture conversion on every road out.
struct SvgTempFiles {
    std::vector<std::string> paths;
    ~SvgTempFiles()
    {
        for (const std::string& p : paths)
            if (!p.empty())
                LibFileIO::KillFile(p);
    }
};

// The folder part of a path, with its separator; empty when it has none.
std::string SvgFolderOf(const std::string& path)
{
    const size_t sep = path.find_last_of("/\\");
    return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

// A picture name as a file name: its last path part, so that a name
// stored in a drawing never reaches outside the picture folder.
std::string SvgPictureFileName(const std::string& name)
{
    const size_t sep = name.find_last_of("/\\");
    std::string t = sep == std::string::npos ? name : name.substr(sep + 1);
    if (t == "." || t == "..")
        t.clear();
    return t;
}

// A file's path as an image reference: a "#" would start a fragment, a
// "?" a query and a "%" an escape, so a picture folder named after a
// drawing "Plan #2" would be looked for in "Plan " and not found; these
// three are written as their escapes, every other character as it is.
std::string SvgHrefOfPath(const std::string& path)
{
    std::string out;
    for (const char ch : path) {
        if (ch == '%')
            out += "%25";
        else if (ch == '#')
            out += "%23";
        else if (ch == '?')
            out += "%3F";
        else
            out += ch;
    }
    return out;
}

} // namespace

void SvgFile::PictureSize(int32_t& pw, int32_t& ph, float width, float height)
{
    if (pw <= 300 && ph <= 300)
        return;
    double r = height != 0 ? std::fabs(double(width)) / std::fabs(double(height)) : 0;
    if (r == 0 || !std::isfinite(r))
        r = 1;
    if (pw > ph) {
        pw = 300;
        ph = static_cast<int32_t>(rt::RoundHalfEven(300 / r));
    } else {
        ph = 300;
        pw = static_cast<int32_t>(rt::RoundHalfEven(r * 300));
    }
    pw = std::clamp(pw, 1, 30000);
    ph = std::clamp(ph, 1, 30000);
}

bool SvgFile::AddKeloShape(const std::string& key, const std::vector<float>& xV, const std::vector<float>& yV,
                           const KeloFill_t& fill, int32_t rgb, int16_t width, int32_t klIndex)
{
    const size_t held = OutlineVertexCount(fill, std::min(xV.size(), yV.size()));
    const std::vector<float> x(xV.begin(), xV.begin() + static_cast<ptrdiff_t>(held));
    const std::vector<float> y(yV.begin(), yV.begin() + static_cast<ptrdiff_t>(held));
    const int32_t n = static_cast<int32_t>(std::min(x.size(), y.size())) - 1;
    if (n <= 0)
        return false;
    if (klIndex == 0)
        klIndex = this->klIndex();
    // Without an instance there is no palette, store or text pattern reader.
    static const KeloParts noParts;
    const KeloParts* found = &noParts;
    try {
        if (klIndex != 0)
            found = &prgGlobals::PartsOf(klIndex);
    } catch (const std::exception&) {
        found = &noParts;
    }
    const KeloParts& parts = *found;

    if (fill.iType == 255 || fill.iType == 254 || fill.iType == 5 || fill.iType == 4) {
        std::string name = fill.sPattern;
        if (fill.iType >= 254) {
            float extents[6] = {};
            if (!parts.Settings || !prgSxd4::ReadShapeExtents(fill.sPattern, name, extents, klIndex))
                return false;
        }
        const bool bitmap = fill.iType == 254 || fill.iType == 4;
        cMemStream* store = bitmap ? parts.BMPMem : parts.WMFMem;
        const std::string storeKey = bitmap ? prgSxd4::BitmapStreamKey(name) : prgSxd4::MetafileStreamKey(name);
        int32_t length = 0;
        rt::Variant v;
        if (!store || storeKey.empty() || !store->ExistData(storeKey, length) || !store->PopData(storeKey, v))
            return false;
        const QByteArray b = v.toBytes();
        if (b.isEmpty())
            return false;
        WriteSVGImage(key, name, x, y, std::vector<uint8_t>(b.begin(), b.end()), klIndex);
        return false;
    }

    if (fill.iType == 8) {
        cModSxd2* s2 = parts.ModSxd2;
        if (!s2 || n < 4)
            return false;
        std::string text, font;
        int32_t charset = 0, weight = 0;
        int16_t italic = 0, underline = 0, strike = 0;
        s2->GetPatternStringTextData(fill.sPattern, text, font, charset, weight, italic, underline, strike);
        if (text.empty())
            return false;
        float a = 0;
        cModSxd1::FindRealAngle(x[4], y[4], x[1], y[1], a);
        if (a >= 360)
            a -= 360;
        const float d = static_cast<float>(std::hypot(double(x[2]) - x[1], double(y[2]) - y[1]));
        // The side from the first corner to the second is the text's height
        // at every angle: the box was fitted to the text before it was turned.
        const float size = d;
        // An SVG text stands on its baseline: the corner of its box opposite
        // the one the control draws it down from, to lie inside its frame.
        const size_t base = prgSxd4::TextShapeBaselineCorner(x, y, originTopLeft_);
        bool result = AddText(key, text, font, x[base], y[base], size, weight == 800, italic != 0, a, rgb, width);
        int16_t stretchX = 0, stretchY = 0, background = 0, borderOff = 0, polyline = 0;
        prgSxd4::GetShapeFlagBits(fill.lFlags, stretchX, stretchY, background, borderOff, polyline);
        if (!borderOff)
            result = AddPolyLine(key, x, y, rgb, width);
        return result;
    }

    if (n == 1)
        return AddPoint(key, x[1], y[1], rgb, width);
    if (n == 2)
        return AddLine(key, x[1], y[1], x[2], y[2], rgb, width);
    int16_t stretchX = 0, stretchY = 0, background = 0, borderOff = 0, polyline = 0;
    prgSxd4::GetShapeFlagBits(fill.lFlags, stretchX, stretchY, background, borderOff, polyline);
    int32_t fillRgb = -1;
    if (fill.iType != 2 && !polyline && !background && parts.KeloProp)
        fillRgb = parts.KeloProp->GetPalColorHdc(fill.iInForeColor);
    return AddPolygon(key, x, y, fillRgb, rgb, width);
}

bool SvgFile::WriteSVGImage(const std::string& key, const std::string& name, const std::vector<float>& x,
                            const std::vector<float>& y, const std::vector<uint8_t>& bytes, int32_t klIndex)
{
    const size_t n = std::min(x.size(), y.size());
    if (n < 2)
        return false;
    float xMin = x[1], xMax = x[1], yMin = y[1], yMax = y[1];
    for (size_t i = 2; i < n; ++i) {
        xMin = std::min(xMin, x[i]);
        xMax = std::max(xMax, x[i]);
        yMin = std::min(yMin, y[i]);
        yMax = std::max(yMax, y[i]);
    }
    const float w = xMax - xMin, h = yMax - yMin;
    int32_t pw = 0, ph = 0;
    try {
        pw = std::abs(prgSxd4::DistToPixelsX(w, klIndex));
        ph = std::abs(prgSxd4::DistToPixelsY(h, klIndex));
    } catch (const std::exception&) {
        pw = ph = 0;
    }
    PictureSize(pw, ph, w, h);
    pw = std::max(pw, 1);
    ph = std::max(ph, 1);

    const std::string target = targetName_.empty() ? svgFile_ : targetName_;
    const std::string base = SvgPictureFileName(name);
    const std::string folder = SvgFolderOf(target);

    // A picture supplied beside the SVG file, found whatever the case of
    // its letters.
    if (!base.empty()) {
        const QString stem = QString::fromStdString(LibFileIO::FileBaseName(base)).toLower();
        const QStringList files =
            QDir(QString::fromStdString(folder.empty() ? std::string(".") : folder)).entryList(QDir::Files);
        for (const char* ext : {".jpg", ".png", ".gif"}) {
            for (const QString& f : files) {
                if (f.toLower() == stem + QLatin1String(ext)) {
                    AddImage(key, xMin, yMin, w, h, SvgHrefOfPath(f.toStdString()));
                    return false;
                }
            }
        }
    }
    if (base.empty())
        return false;

    // Otherwise the stored picture becomes a JPEG file in the picture folder.
    SvgTempFiles temps;
    std::string work;
    try {
        const KeloParts& parts = prgGlobals::PartsOf(klIndex);
        if (parts.KeloDim)
            work = parts.KeloDim->sWorkDir();
    } catch (const std::exception&) {
        work.clear();
    }
    const std::string picture = LibMemory::SaveBytesToTempFile("~qn", work, bytes);
    temps.paths.push_back(picture);
    const std::string bmp = LibGen::GetTempFileName("~qn", work);
    temps.paths.push_back(bmp);
    if (picture.empty() || bmp.empty())
        return false;
    const bool drawn = PictureFileToBmp(picture, bmp, pw, ph);
    LibFileIO::KillFile(picture);
    const std::string stem = LibFileIO::StripExt3(target);
    const std::string pictureFolder = stem + "_svg_images/";
    LibFileIO::MakeDir(pictureFolder);
    const std::string jpgName = base + ".jpg";
    const std::string jpg = pictureFolder + jpgName;
    LibFileIO::KillFile(jpg);
    bool converted = false;
    if (drawn) {
        std::unique_ptr<cImageX> image = cImageX::New();
        converted = image->BMP2JPG(bmp, jpg);
    }
    LibFileIO::KillFile(bmp);
    // A picture that was not produced is not referenced; one that was is
    // referenced in the folder it went to, whatever the file's extension.
    if (converted)
        AddImage(key, xMin, yMin, w, h, SvgHrefOfPath(SvgPictureFileName(stem) + "_svg_images/" + jpgName));
    return converted;
}

bool SvgFile::PictureFileToBmp(const std::string& picture, const std::string& bmp, int32_t pw, int32_t ph)
{
    if (bmp.empty() || !LibFileIO::FileExists(picture) || pw <= 0 || ph <= 0)
        return false;
    // A placeable metafile (every picture the control places is kept as
    // one) counts its picture's pixels as twips, so its own size is a
    // fifteenth of the picture: it is played over the whole box, as the
    // control shows it in the picture's box, not left a speck in the corner.
    if (LibMetafile::IsPlaceableWMFFile(picture))
        return LibMetafile::PlaceableWMFToBmpFile(picture, bmp, pw, ph);
    const gdi::HBITMAP loaded = gdi::LoadPicture(picture);
    if (!loaded)
        return false;
    const QImage source = gdi::BitmapImage(loaded);
    gdi::DeleteObject(loaded);
    // The picture at its own size from the top-left corner of a white
    // surface of the size asked for.
    QImage surface(pw, ph, QImage::Format_RGB32);
    surface.fill(Qt::white);
    {
        QPainter painter(&surface);
        painter.drawImage(0, 0, source);
    }
    LibFileIO::KillFile(bmp);
    return surface.save(QString::fromStdString(bmp), "BMP") && LibFileIO::FileExists(bmp);
}

// ---- Styled polylines --------------------------------------------------------------------

void SvgFile::PushPolyLineVertices(int32_t counter, float x1, float y1, float x2, float y2)
{
    pieces_.Push(counter, x1, y1, x2, y2);
}

bool SvgFile::AddKeloPolyline(const std::string& key, int32_t rgb, int16_t width)
{
    const int32_t count = pieces_.Count();
    if (count <= 0)
        return false;
    bool result = false;
    if (pieces_.Join()) {
        std::vector<float> px, py;
        pieces_.Points(px, py);
        result = AddPolyLine(key, px, py, rgb, width);
    } else {
        for (int32_t i = 1; i <= count; ++i) {
            const PolylinePieces::Piece& g = pieces_.At(i);
            result = AddLine(key, g.x1, g.y1, g.x2, g.y2, rgb, width);
        }
    }
    pieces_.Clear();
    return result;
}
