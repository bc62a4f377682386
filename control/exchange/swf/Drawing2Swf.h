// The movie export: maps the drawing's world coordinates to movie units
// through a cZoom and turns every item into objects of the movie server,
// handed to the movie in drawing order. Lines, rectangles, polygons,
// polylines, circles, ellipses and JPEG pictures here; texts, styled
// polylines and shape records in SwfComposite.cpp.
#pragma once

#include "control/common/cDrawing2Swf.h"
#include "control/common/cZoom.h"
#include "control/common/PolylinePieces.h"
#include "control/exchange/swf/SwfServer.h"

#include <array>
#include <functional>
#include <memory>

struct KeloParts;

class Drawing2Swf : public cDrawing2Swf {
public:
    Drawing2Swf();
    ~Drawing2Swf() override; // an export still open is saved first

    // The instance whose settings the export reads; 0 takes the current one.
    int32_t klIndex();
    void klIndex(int32_t index) { klIndex_ = index; }

    bool OpenSWF(std::string& sSwfFile, int32_t lWidth, int32_t lHeight, float xMin, float yMin, float xMax,
                 float yMax, int32_t& lFrameBkColor, int32_t& lFrameRate, int16_t& Alpha) override;
    bool CloseSWF() override;
    int32_t AddText(const std::string& sText, const std::string& sFontName, float x1, float y1, float pTextHeight,
                    float Angle, int32_t lColor, bool fBold, bool fItalic) override;
    int32_t AddPoint(float x, float y, int32_t rgb, float width) override;
    int32_t AddLine(float x1, float y1, float x2, float y2, int32_t rgb, float width) override;
    int32_t AddRect(float x1, float y1, float pWidth, float pHeight, int32_t lColor, int32_t lFillColor,
                    float PenWidth, bool bNoFill) override;
    int32_t AddPolygon(const std::vector<float>& xV, const std::vector<float>& yV, int32_t lColor,
                       int32_t lFillColor, float PenWidth, bool bNoFill) override;
    int32_t AddPolyLine(const std::vector<float>& x, const std::vector<float>& y, int32_t rgb, float width) override;
    int32_t AddCircle(float x, float y, float radius, int32_t colour, int32_t fill, float width,
                      bool noFill) override;
    int32_t AddEllipse(float x1, float y1, float aR, float bR, int32_t lColor, int32_t lFillColor, float PenWidth,
                       bool bNoFill) override;
    int32_t AddJPG(const std::string& sImageFile, float x1, float y1, float pWidth, float pHeight) override;
    void PushPolyLineVertices(int32_t counter, float x1, float y1, float x2, float y2) override;
    bool AddKeloPolyline(int32_t rgb, float width) override;
    int32_t AddExternalLines(const std::vector<float>& x1, const std::vector<float>& y1,
                             const std::vector<float>& x2, const std::vector<float>& y2, int32_t rgb,
                             float width) override;
    bool AddKeloShape(const std::vector<float>& x, const std::vector<float>& y, const KeloFill_t& fill, int32_t rgb,
                      float width, int32_t myIndex = 0) override;

    // The server of every export of this thread (our encoder unless a test
    // records the calls).
    static std::function<std::unique_ptr<swfMovie>()>& Server();
    const cZoom& Mapping() const { return zoom_; }

private:
    // The parts of an instance; null when the number has none (the export
    // then goes on without the instance's settings).
    static const KeloParts* PartsFor(int32_t index);
    static int32_t NearestLong(double v);
    std::unique_ptr<swfObject> NewObject();
    int32_t Finish(std::unique_ptr<swfObject>& object);
    void LineColour(swfObject& o, int32_t colour);
    void Fill(swfObject& o, int32_t colour, bool noFill);
    void Map(float x, float y, int32_t& px, int32_t& py);
    int32_t PathOf(const std::vector<float>& xV, const std::vector<float>& yV, int32_t lColor, int32_t lFillColor,
                   float PenWidth, bool bNoFill, bool closed);
    bool AddShapePicture(const std::vector<float>& x, const std::vector<float>& y, const std::vector<uint8_t>& bytes);
    bool RenderPictureToBmp(const std::string& picture, const std::string& bmp, int32_t wPix, int32_t hPix);

    int32_t klIndex_ = 0;
    std::unique_ptr<swfMovie> movie_;
    std::string file_;
    int32_t count_ = 0;
    cZoom zoom_;
    int16_t open_ = 0;
    int32_t width_ = 0, height_ = 0, background_ = 0;
    int16_t alpha_ = 255;
    PolylinePieces pieces_; // of the styled polyline being handed over
};
