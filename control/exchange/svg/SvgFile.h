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
#include "control/common/PolylinePieces.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace xml {
class Node;
}
struct KeloParts;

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
    // colours and stroke width; its handle, 0 when none was made.
    virtual int32_t ImportShape(const std::vector<float>& x, const std::vector<float>& y, int32_t fill,
                                int32_t stroke, float strokeWidth);

    // ---- The reader -------------------------------------------------------------------
    // Imports one file at the insertion point; result True when the root
    // had a width and a height.
    void ImportSVGFile(const std::string& file, float x, float y, float z,
                       const std::vector<std::string>& sProperties, bool& result) override;
    // The control's font slot of a comma-separated family list; 0 when none.
    int16_t GetFontNumber(const std::string& families);
    // The palette index of a colour, added to the palette while it has room.
    int16_t NearestPaletteIndexColor(int32_t colour);
    // The style values of a style text; False only for an empty text.
    bool ParseStyleText(const std::string& text, int32_t& fill, int32_t& stroke, float& strokeWidth,
                        float& fontSize, bool& bold, bool& italic, int16_t& fontNumber);
    float FontSizeFromPoints(float size) const;

    // The element builders: coordinates as the file gives them; the handle
    // made, 0 for none.
    int32_t ImportLine(float x1, float y1, float x2, float y2, int32_t fill, int32_t stroke, float strokeWidth);
    int32_t ImportPolyline(const std::vector<float>& x, const std::vector<float>& y, int32_t fill, int32_t stroke,
                           float strokeWidth);
    virtual int32_t ImportText(const std::string& text, float x, float y, float fontSize, int32_t fill, int32_t stroke,
                       float strokeWidth, bool bold, bool italic, int16_t fontNumber);
    int32_t ImportCircle(float cx, float cy, float r, int32_t fill, int32_t stroke, float strokeWidth);
    int32_t ImportEllipse(float cx, float cy, float rx, float ry, int32_t fill, int32_t stroke, float strokeWidth);
    int32_t ImportRect(float x, float y, float width, float height, float rx, float ry, int32_t fill, int32_t stroke,
                       float strokeWidth);
    // A picture shape over the box (x, y, width, height) of the file.
    int32_t ImportImage(const std::string& file, float x, float y, float width, float height, int32_t fill,
                        int32_t stroke, float strokeWidth);
    // The picture as a placeable metafile (or a copy) at target.
    bool ConvertPictureFile(const std::string& picture, const std::string& target, int32_t mapMode);
    // A PNG file decoded by the control's own reader, as a placeable metafile.
    bool ConvertPngPicture(const std::string& picture, const std::string& target, int32_t mapMode);
    // The file of an image link: beside the SVG file when it names no
    // folder, or when only there it exists.
    std::string ImportImageFile(const std::string& link) const;
    // The pen of the shared rules: width in pixels 1..255, palette index.
    int16_t ImportPenWidth(float strokeWidth) const;
    int16_t ImportPenColour(int32_t stroke);

    // The reader's state of one import.
    std::string WidthUnit;
    bool NoViewBox = false;
    float ImportZ = 0;
    std::vector<std::string> ItemProperties; // from index 1
    std::string RootStyleText, StyleText;
    int16_t ImportLayer = 1;
    int16_t DefaultFontNumber = 1;
    // How deep the element walk goes; deeper elements are not read.
    static constexpr int MaxImportDepth = 256;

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
    // The element walk over one element's children.
    void ImportSVGElements(const xml::Node& parent, int32_t fill, int32_t stroke, float strokeWidth, float fontSize,
                           LibMath::Matrix& current, int depth);
    // The parts of the reader's control; null when it has none.
    const KeloParts* ImportParts() const;
    // Every builder's item: the explode range extended with it.
    int32_t ImportMade(int32_t handle);
    std::string svgFolder_;
    // The temporary picture names of this import, each used once.
    std::vector<std::string> pictureNames_;

    int32_t klIndex_ = 0;
    int codePage_ = 0; // the instance's, taken as the file opens
    bool originTopLeft_ = false;
    std::FILE* file_ = nullptr;
    bool writeFailed_ = false;
    std::string indent_ = "   ";
    std::string svgFile_, targetName_;
    std::string lastId_;
    int32_t idRepeat_ = 0;

    PolylinePieces pieces_; // of the styled polyline being handed over
};
