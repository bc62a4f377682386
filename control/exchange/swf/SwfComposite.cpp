// The composite items of the movie export: texts (server texts or outline
// lines), the pieces of a styled polyline joined where they can be, and
// shape records with their fills, pictures and text patterns.
#include "control/exchange/swf/Drawing2Swf.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/LibMath.h"
#include "control/common/LibMemory.h"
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

#include <cmath>

namespace {

int32_t CompositeLong(double v)
{
    const double r = rt::RoundHalfEven(v);
    if (!std::isfinite(r) || r < -2147483648.0 || r > 2147483647.0)
        return 0;
    return static_cast<int32_t>(r);
}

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
    o->SetTextFont("1", fontObject.get(), 0, 0, CompositeLong(1.5 * h));
    if (alpha_ >= 0) {
        uint8_t r = 0, g = 0, b = 0, unused = 0;
        LibMath::SplitRGB(lColor, r, g, b, unused);
        o->SetFillColor(r, g, b, static_cast<uint8_t>(alpha_));
    }
    o->SetTextPosition(px, CompositeLong(static_cast<double>(py) - (1.5 * h + 5000) / 11.5));
    if (Angle != 0)
        o->SetRotation(CompositeLong(-static_cast<double>(Angle)) * 65536);
    const int32_t added = Finish(o);
    fontObject.reset();
    return added;
}

void Drawing2Swf::PushPolyLineVertices(int32_t counter, float x1, float y1, float x2, float y2)
{
    if (counter <= 0)
        return;
    const auto c = static_cast<size_t>(counter);
    if (counter == 1) {
        joined_ = true;
        segCount_ = 0;
        segments_.assign(501, {});
    }
    while (c >= segments_.size())
        segments_.resize(segments_.size() + 500);
    if (counter > 1 && joined_)
        joined_ = x1 == segments_[c - 1][2] && y1 == segments_[c - 1][3];
    segments_[c] = {x1, y1, x2, y2};
    segCount_ = counter;
}

bool Drawing2Swf::AddKeloPolyline(int32_t rgb, float width)
{
    const int32_t n = segCount_;
    const auto un = static_cast<size_t>(n);
    if (n <= 0 || segments_.size() <= un) {
        segCount_ = 0;
        segments_.clear();
        return false;
    }
    segments_.resize(un + 1);
    auto& list = segments_;
    auto reverse = [](std::array<float, 4>& s) { s = {s[2], s[3], s[0], s[1]}; };
    if (!joined_ && n >= 2) {
        // Chained into a closed ring from segment 1, where they make one.
        std::vector<std::array<float, 4>> chain = list;
        std::vector<bool> placedMark(un + 1, false);
        size_t c = 1, placed = 0;
        bool searching = true;
        while (placed < un && searching) {
            const std::array<float, 4> S = list[c];
            bool found = false;
            for (size_t j = 1; j <= un; ++j) {
                if (placedMark[j] || j == c)
                    continue;
                if (S[2] == list[j][2] && S[3] == list[j][3])
                    reverse(list[j]);
                if (S[2] == list[j][0] && S[3] == list[j][1]) {
                    chain[++placed] = list[c];
                    placedMark[c] = true;
                    c = j;
                    found = true;
                    break;
                }
            }
            if (!found) {
                if (placed == un - 1) {
                    if (list[c][0] == chain[1][0] && list[c][1] == chain[1][1])
                        reverse(list[c]);
                    if (list[c][2] == chain[1][0] && list[c][3] == chain[1][1]) {
                        chain[++placed] = list[c];
                        placedMark[c] = true;
                    }
                }
                searching = false;
            }
        }
        if (placed == un) {
            list = chain;
            joined_ = true;
        }
    }
    bool result = false;
    if (joined_) {
        std::vector<float> x(un + 2, 0), y(un + 2, 0);
        for (size_t k = 1; k <= un; ++k)
            x[k] = list[k][0], y[k] = list[k][1];
        x[un + 1] = list[un][2], y[un + 1] = list[un][3];
        result = AddPolyLine(x, y, rgb, width) != 0;
    } else {
        for (size_t k = 1; k <= un; ++k)
            result = AddLine(list[k][0], list[k][1], list[k][2], list[k][3], rgb, width) != 0;
    }
    joined_ = false;
    segCount_ = 0;
    segments_.clear();
    return result;
}

bool Drawing2Swf::AddKeloShape(const std::vector<float>& x, const std::vector<float>& y, const KeloFill_t& fill,
                               int32_t rgb, float width, int32_t myIndex)
{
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
        float a = 0, a3 = 0;
        cModSxd1::FindRealAngle(CompositeAt(x, 4), CompositeAt(y, 4), x[1], CompositeAt(y, 1), a);
        cModSxd1::FindRealAngle(CompositeAt(x, 2), CompositeAt(y, 2), x[1], CompositeAt(y, 1), a3);
        if (a >= 360)
            a -= 360;
        const float dx = CompositeAt(x, 2) - x[1], dy = CompositeAt(y, 2) - CompositeAt(y, 1);
        const auto d = static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
        const float c3 = LibMath::CosDeg(a3);
        float height = d;
        if (LibMath::NearZero4(std::fabs(c3) - 1) == 0 && a != 0 && a != 180)
            height = d * std::fabs(c3 - 1);
        bool result = AddText(text, fontName, x[1], CompositeAt(y, 1), height, a, rgb, false, false) != 0;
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
