// The composite items of the movie export: texts (server texts or outline
// lines), the pieces of a styled polyline joined where they can be, and
// shape records with their fills, pictures and text patterns.
#include "control/exchange/swf/Drawing2Swf.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/LibMath.h"
#include "control/common/LibMemory.h"
#include "control/common/LibMetafile.h"
#include "control/common/cGeomLib.h"
#include "control/common/cImageX.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cMemStream.h"
#include "control/common/prgGlobals.h"
#include "control/common/prgNew1.h"
#include "control/render/PrgRest_render.h"
#include "control/render/prgSxd4_fill.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_file.h"
#include "control/store/prgSxd4_shapes.h"
#include "control/store/prgSxd4_store.h"
#include "platform/gdi/Gdi.h"
#include "platform/runtime/Runtime.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

float CompositeAt(const std::vector<float>& v, size_t i) { return i < v.size() ? v[i] : 0.0f; }

} // namespace

int32_t Drawing2Swf::AddText(const std::string& sText, const std::string& sFontName, float x1, float y1,
                             float pTextHeight, float Angle, int32_t lColor, bool fBold, bool fItalic)
{
    if (!movie_)
        return 0;
    const std::string font = sFontName.empty() ? std::string("Arial") : sFontName;
    std::string text = sText;
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    if (text.empty())
        return 0;
    int32_t px = 0, py = 0;
    zoom_.PointToLong(x1, y1, px, py);
    const int32_t h = std::max(1, zoom_.SingleToLong(pTextHeight));
    const bool lines = text.find('\r') != std::string::npos;
    if (lines)
        prgNew1::ReplaceAll(text, "\r", "\r\n");
    const KeloParts* parts = PartsFor(klIndex());
    cKeloProp* prop = parts ? parts->KeloProp : nullptr;
    if (lines || (prop && prop->SwfVectorTextOn())) {
        // The text as the outline lines of its letters.
        std::vector<float> x1s, y1s, x2s, y2s;
        int32_t n = 0;
        try {
            n = PrgRest::GetTextVectors(text, font, 0.8f * pTextHeight, fBold ? -1 : 0, fItalic ? -1 : 0, x1s, y1s,
                                        x2s, y2s, klIndex());
        } catch (const rt::Error&) {
            n = 0; // no instance to take the outlines from
        }
        if (Angle != 0 && Angle != 360) {
            cGeomLib local;
            cGeomLib& g = parts && parts->GeomLib ? *parts->GeomLib : local;
            cGeomLib::Matrix m;
            g.IdentityMatrix(m);
            int16_t built = 0, u = 0;
            int32_t aux = 0;
            g.RotateMatrix(Angle, 0, 0, built, m, aux);
            if (built != 0) {
                g.TransformPointArrays(m, x1s, y1s, u);
                g.TransformPointArrays(m, x2s, y2s, u);
            }
        }
        for (int32_t i = 1; i <= n; ++i) {
            const auto k = static_cast<size_t>(i);
            AddLine(x1 + CompositeAt(x1s, k), y1 + CompositeAt(y1s, k), x1 + CompositeAt(x2s, k),
                    y1 + CompositeAt(y2s, k), lColor, 1.0f);
        }
        return 0;
    }
    auto fontObject = NewObject();
    fontObject->SetFontName(font);
    fontObject->DefineFontText(font, text, 49, 0);
    auto o = NewObject();
    o->SetTextFont("1", fontObject.get(), 0, 0, NearestLong(1.5 * h));
    if (alpha_ >= 0) {
        uint8_t r = 0, g = 0, b = 0, unused = 0;
        LibMath::SplitRGB(lColor, r, g, b, unused);
        o->SetFillColor(r, g, b, static_cast<uint8_t>(alpha_));
    }
    o->SetTextPosition(px, NearestLong(static_cast<double>(py) - (1.5 * h + 5000) / 11.5));
    if (Angle != 0) {
        // The server takes whole degrees times 65536 in a Long; an angle of
        // more turns than that holds loses its whole turns, so the text
        // keeps its direction.
        double degrees = rt::RoundHalfEven(-static_cast<double>(Angle));
        if (std::isfinite(degrees) && std::fabs(degrees) * 65536 > std::numeric_limits<int32_t>::max())
            degrees = std::fmod(degrees, 360.0);
        o->SetRotation(NearestLong(degrees * 65536));
    }
    const int32_t added = Finish(o);
    fontObject.reset();
    return added;
}

void Drawing2Swf::PushPolyLineVertices(int32_t counter, float x1, float y1, float x2, float y2)
{
    pieces_.Push(counter, x1, y1, x2, y2);
}

bool Drawing2Swf::AddKeloPolyline(int32_t rgb, float width)
{
    const int32_t n = pieces_.Count();
    bool result = false;
    if (n > 0 && pieces_.Join()) {
        std::vector<float> x, y;
        pieces_.Points(x, y);
        result = AddPolyLine(x, y, rgb, width) != 0;
    } else {
        for (int32_t k = 1; k <= n; ++k) {
            const PolylinePieces::Piece& p = pieces_.At(k);
            result = AddLine(p.x1, p.y1, p.x2, p.y2, rgb, width) != 0;
        }
    }
    pieces_.Clear();
    return result;
}

bool Drawing2Swf::AddKeloShape(const std::vector<float>& xV, const std::vector<float>& yV, const KeloFill_t& fill,
                               int32_t rgb, float width, int32_t myIndex)
{
    const size_t held = OutlineVertexCount(fill, std::min(xV.size(), yV.size()));
    const std::vector<float> x(xV.begin(), xV.begin() + static_cast<ptrdiff_t>(held));
    const std::vector<float> y(yV.begin(), yV.begin() + static_cast<ptrdiff_t>(held));
    const int32_t nv = LibGen::SafeUBoundSingle(x);
    if (nv <= 0 || !movie_)
        return false;
    const int32_t index = myIndex != 0 ? myIndex : klIndex();
    const KeloParts* found = PartsFor(index);
    if (!found)
        return false;
    const KeloParts& parts = *found;
    // Picture items and picture fills: the picture only, from its store.
    const bool bitmap = fill.iType == 254 || fill.iType == BMP_f, metafile = fill.iType == 255 || fill.iType == WMF_f;
    if (bitmap || metafile) {
        std::string name = fill.sPattern;
        if (fill.iType == 254 || fill.iType == 255) {
            float extents[6] = {};
            std::string rest;
            prgSxd4::ReadShapeExtents(fill.sPattern, rest, extents, index);
            name = rest;
        }
        const std::string key = bitmap ? prgSxd4::BitmapStreamKey(name) : prgSxd4::MetafileStreamKey(name);
        cMemStream* store = bitmap ? parts.BMPMem : parts.WMFMem;
        rt::Variant v;
        if (!store || key.empty() || !store->PopData(key, v))
            return false;
        const QByteArray b = v.toBytes();
        return AddShapePicture(x, y, std::vector<uint8_t>(b.begin(), b.end()));
    }
    if (fill.iType == 8) {
        std::string text, fontName;
        int32_t charSet = 0, weight = 0;
        int16_t italic = 0, underline = 0, strikeOut = 0;
        if (parts.ModSxd2)
            parts.ModSxd2->GetPatternStringTextData(fill.sPattern, text, fontName, charSet, weight, italic, underline,
                                                    strikeOut);
        if (text.empty())
            return false;
        float a = 0;
        cModSxd1::FindRealAngle(CompositeAt(x, 4), CompositeAt(y, 4), x[1], CompositeAt(y, 1), a);
        if (a >= 360)
            a -= 360;
        const float dx = CompositeAt(x, 2) - x[1], dy = CompositeAt(y, 2) - CompositeAt(y, 1);
        const auto d = static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
        // The side from the first corner to the second is the text's height
        // at every angle: the box was fitted to the text before it was turned.
        const float height = d;
        // A movie text stands on its baseline: the corner of its box opposite
        // the one the control draws it down from, to lie inside its frame.
        // The movie's mapping takes y upwards.
        const size_t base = prgSxd4::TextShapeBaselineCorner(x, y, false);
        bool result =
            AddText(text, fontName, CompositeAt(x, base), CompositeAt(y, base), height, a, rgb, false, false) != 0;
        int16_t b15 = 0, b14 = 0, b13 = 0, b12 = 0, b11 = 0;
        prgSxd4::GetShapeFlagBits(fill.lFlags, b15, b14, b13, b12, b11);
        if (b12 == 0)
            result = AddPolyLine(x, y, rgb, width) != 0;
        return result;
    }
    if (nv == 1)
        return AddPoint(x[1], CompositeAt(y, 1), rgb, width) != 0;
    if (nv == 2)
        return AddLine(x[1], CompositeAt(y, 1), x[2], CompositeAt(y, 2), rgb, width) != 0;
    int16_t b15 = 0, b14 = 0, b13 = 0, b12 = 0, b11 = 0;
    prgSxd4::GetShapeFlagBits(fill.lFlags, b15, b14, b13, b12, b11);
    // Hatches, patterns and vector fills go as the solid fore colour.
    const bool noFill = fill.iType == No_f || b11 != 0 || b13 != 0;
    const int32_t fillColour = parts.KeloProp ? parts.KeloProp->GetPalColorHdc(fill.iInForeColor) : 0;
    return AddPolygon(x, y, rgb, fillColour, width, noFill) != 0;
}

bool Drawing2Swf::AddShapePicture(const std::vector<float>& x, const std::vector<float>& y,
                                  const std::vector<uint8_t>& bytes)
{
    const KeloParts* found = PartsFor(klIndex());
    if (!found)
        return false;
    const KeloParts& parts = *found;
    cGeomLib local;
    cGeomLib& g = parts.GeomLib ? *parts.GeomLib : local;
    float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    int16_t u = 0;
    g.PointArraysBounds(x, y, xmin, ymin, xmax, ymax, u);
    const int32_t wPix = prgSxd4::DistToPixelsX(xmax - xmin, klIndex());
    const int32_t hPix = prgSxd4::DistToPixelsY(ymax - ymin, klIndex());
    std::string work = parts.KeloDim ? parts.KeloDim->sWorkDir() : std::string();
    const std::string P = LibGen::GetTempFileName("~qn", work);
    const std::string B = LibGen::GetTempFileName("~qn", work);
    const std::string J = LibGen::GetTempFileName("~qn", work);
    // Every temporary file goes on every road.
    bool converted = false;
    if (!P.empty() && LibMemory::SaveBytesToFile(P, bytes))
        RenderPictureToBmp(P, B, wPix, hPix);
    LibFileIO::KillFile(P);
    LibFileIO::KillFile(J);
    if (!B.empty() && !J.empty())
        converted = cImageX::New()->BMP2JPG(B, J);
    LibFileIO::KillFile(B);
    if (!J.empty())
        AddJPG(J, xmin, ymin, xmax - xmin, ymax - ymin);
    LibFileIO::KillFile(J);
    return converted;
}

bool Drawing2Swf::RenderPictureToBmp(const std::string& picture, const std::string& bmp, int32_t wPix, int32_t hPix)
{
    if (bmp.empty() || !LibFileIO::FileExists(picture) || wPix == 0 || hPix == 0)
        return false;
    // The Part's box: the movie height shaped by the picture's pixel ratio,
    // in twips of 15 a pixel.
    const auto wTwips = static_cast<float>(static_cast<double>(height_) * wPix / hPix);
    const auto hTwips = static_cast<float>(static_cast<double>(height_) * hPix / wPix);
    const int w = std::max(1, static_cast<int>(std::lround(wTwips / 15.0)));
    const int h = std::max(1, static_cast<int>(std::lround(hTwips / 15.0)));
    if (w > 16384 || h > 16384)
        return false;
    // A placeable metafile (every picture the control places is kept as
    // one) counts its picture's pixels as twips, so its own size is a
    // fifteenth of the picture: it is played over the whole box, as the
    // control shows it, not left a speck in the corner.
    if (LibMetafile::IsPlaceableWMFFile(picture))
        return LibMetafile::PlaceableWMFToBmpFile(picture, bmp, w, h);
    const gdi::HBITMAP loaded = gdi::LoadPicture(picture);
    if (loaded == 0)
        return false;
    QImage canvas(w, h, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        p.drawImage(0, 0, gdi::BitmapImage(loaded));
    }
    gdi::DeleteObject(loaded);
    LibFileIO::KillFile(bmp);
    canvas.save(QString::fromStdString(bmp), "BMP");
    return LibFileIO::FileExists(bmp);
}
