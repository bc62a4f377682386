// The SVG file of one export: the writer the drawing code hands every item
// to while PrintToSVG redraws (SvgWriter.cpp), the shape records, picture
// fills and collected polyline segments (SvgShapes.cpp) and the colour
// keywords (SvgColors.cpp).
//
// The file is bytes in the instance's code page, each line ending CR LF.
// Numbers are written in the runtime's invariant number form, so no locale
// changes them. Text content writes only the plain ASCII characters as
// themselves and the rest as character references, since the file carries
// no encoding declaration and readers take it as UTF-8.
#pragma once

#include "control/common/cSVG.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The system identifier of the document type written in the header; no
// program of ours loads it.
inline constexpr const char* SvgDtdSystemId = "http://www.w3.org/TR/2000/CR-SVG-20001102/DTD/svg-20001102.dtd";

class SvgFile : public cSVG {
public:
    // klIndex 0: the registry's current instance when asked.
    explicit SvgFile(int32_t klIndex = 0) : klIndex_(klIndex) {}
    ~SvgFile() override;
    SvgFile(const SvgFile&) = delete;
    SvgFile& operator=(const SvgFile&) = delete;

    int32_t klIndex() const;
    void OriginTopLeft(bool value) override { originTopLeft_ = value; }
    bool OriginTopLeft() const { return originTopLeft_; }

    // ---- The writer ---------------------------------------------------------------
    bool OpenSVG(const std::string& file, float WidthCm, float HeightCm, float xMin, float yMin, float xMax,
                 float yMax) override;
    void TargetName(const std::string& file) override { targetName_ = file; }
    bool CloseSVG() override;
    std::string MyID(const std::string& sId) override;
    bool AddDescription(const std::string& text) override;
    bool AddRect(const std::string& sId, float x, float y, float width, float height, int32_t rgbFill,
                 int32_t rgbStroke, int16_t iStrokeWidth, float rx, float ry) override;
    bool AddCircle(const std::string& sId, float x, float y, float r, int32_t rgbFill, int32_t rgbStroke,
                   int16_t iStrokeWidth) override;
    bool AddEllipse(const std::string& sId, float x, float y, float rx, float ry, int32_t rgbFill, int32_t rgbStroke,
                    int16_t iStrokeWidth) override;
    bool AddPoint(const std::string& key, float x, float y, int32_t rgb, int16_t width) override;
    bool AddLine(const std::string& key, float x1, float y1, float x2, float y2, int32_t rgb, int16_t width) override;
    bool AddPolyLine(const std::string& key, const std::vector<float>& x, const std::vector<float>& y, int32_t rgb,
                     int16_t width) override;
    bool AddPolygon(const std::string& key, const std::vector<float>& x, const std::vector<float>& y,
                    int32_t rgbFill, int32_t rgbStroke, int16_t width) override;
    bool AddText(const std::string& sId, const std::string& text, const std::string& fontFamily, float x, float y,
                 float fontSize, bool bold, bool italic, float angle, int32_t rgbFill, int16_t width) override;
    bool AddImage(const std::string& sId, float x, float y, float width, float height,
                  const std::string& reference) override;
    bool AddExternalLines(const std::string& key, const std::vector<float>& x1, const std::vector<float>& y1,
                          const std::vector<float>& x2, const std::vector<float>& y2, int32_t rgb,
                          int16_t width) override;
    bool BeginLink(const std::string& link) override;
    bool EndLink() override;
    bool BeginTransformMatrix(const LibMath::Matrix& m) override;
    bool BeginTransformTranslate(float dx, float dy) override;
    bool BeginTransformScale(float sx, float sy) override;
    bool BeginTransformRotate(float angle, std::optional<float> cx = {}, std::optional<float> cy = {}) override;
    bool BeginTransformSkewX(float angle) override;
    bool BeginTransformSkewY(float angle) override;
    bool EndTransform() override;

    // ---- Shapes, picture fills and styled polylines ---------------------------------
    bool AddKeloShape(const std::string& key, const std::vector<float>& x, const std::vector<float>& y,
                      const KeloFill_t& fill, int32_t rgb, int16_t width, int32_t klIndex) override;
    void PushPolyLineVertices(int32_t counter, float x1, float y1, float x2, float y2) override;
    bool AddKeloPolyline(const std::string& key, int32_t rgb, int16_t width) override;

    // ---- Colours ----------------------------------------------------------------------
    int32_t lColorByName(const std::string& name) override;
    std::string sSVGColor(int32_t rgb) override;
    float lStrokeWidthByName(const std::string& width) override;

    // ---- Lengths, coordinates and transforms of a document read -------------------------
    double SVGValX(const std::string& text) const;
    double SVGValY(const std::string& text) const;
    static bool IsNumberText(const std::string& text);
    // A coordinate of the file in the drawing: x unchanged, y negated unless
    // the drawing's y axis points down.
    float ImportMapX(float v) const { return v; }
    float ImportMapY(float v) const { return originTopLeft_ ? v : -v; }
    // Folds an element's transform list into the current matrix (3x3, from
    // index 1, row vectors); True when a transform of the list changed it.
    bool AnalyzeTransform(const std::string& text, LibMath::Matrix& current);
    // One shape per outline of a path's data; handles from index 1 (0 for an
    // outline that made none).
    void ImportPathToKelo(const std::string& data, int32_t& fill, int32_t& stroke, float& strokeWidth,
                          std::vector<int32_t>& handles);
    // The points of a points list, mapped, from index 1; their count.
    int32_t ParsePointList(const std::string& text, std::vector<float>& x, std::vector<float>& y) const;
    // The shape of mapped outline points (from index 1) with the element's
    // colours and stroke width; its handle, 0 when none was made. The item
    // creators of the import are not built yet: it makes nothing.
    virtual int32_t ImportShape(const std::vector<float>& x, const std::vector<float>& y, int32_t fill,
                                int32_t stroke, float strokeWidth);

    // The frame, as the writer set it (or the reader, for the lengths).
    float OffsetX = 0, OffsetY = 0;
    float StrokeScale = 0;
    float SVGWidth = 0, SVGHeight = 0;
    float ViewMinX = 0, ViewMinY = 0, ViewMaxX = 0, ViewMaxY = 0;
    std::string DefaultUnit;
    float CurrentFontSize = 0;
    const std::string& SVGFile() const { return svgFile_; }
    bool IsOpen() const { return file_ != nullptr; }

    // A number as the file writes it: the runtime's form of a Single, blank
    // in front removed.
    static std::string Num(float v);
    // Text content: plain ASCII as itself, characters of the code page
    // outside it as references, others as "?"; characters XML forbids left
    // out. Attribute values: "&", "<" and the double quote and every
    // non-ASCII character as references.
    static std::string ContentText(const std::string& utf8, int codePage);
    static std::string AttributeText(const std::string& utf8);
    // The pixel size a picture fill is converted at: at most 300 either
    // way, the extents' aspect (width / height) kept.
    static void PictureSize(int32_t& pw, int32_t& ph, float width, float height);

private:
    // Writes one line (CR LF added) in the instance's code page; a failed
    // write is remembered for CloseSVG.
    void Line(const std::string& text);
    float MapX(float x) const { return x + OffsetX; }
    float MapY(float y) const;
    std::string ShapeStyle(int32_t fill, int32_t stroke, int16_t width);
    std::string TextStyle(int32_t fill, const std::string& family, float size, bool bold, bool italic);
    std::string PointsText(const std::vector<float>& x, const std::vector<float>& y, int blanks) const;
    bool OpenGroup(const std::string& open);
    bool CloseGroup(const std::string& close);
    int CodePage() const;
    // The picture fill of a shape: found beside the SVG file, or converted
    // from the stored bytes into the picture folder.
    bool WriteSVGImage(const std::string& key, const std::string& name, const std::vector<float>& x,
                       const std::vector<float>& y, const std::vector<uint8_t>& bytes, int32_t klIndex);
    bool PictureFileToBmp(const std::string& picture, const std::string& bmp, int32_t pw, int32_t ph);
    void ChainSegments();

    int32_t klIndex_ = 0;
    int codePage_ = 0; // the instance's, taken as the file opens
    bool originTopLeft_ = false;
    std::FILE* file_ = nullptr;
    bool writeFailed_ = false;
    std::string indent_ = "   ";
    std::string svgFile_, targetName_;
    std::string lastId_;
    int32_t idRepeat_ = 0;

    // The segments of one styled polyline, from index 1.
    struct Segment {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };
    std::vector<Segment> segments_;
    int32_t segmentCount_ = 0;
    bool joined_ = false;
};
