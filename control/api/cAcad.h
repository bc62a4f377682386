// The importer and converter of AutoCAD drawings of one control instance:
// ImportACADFile reads a DWG or DXF file through the CAD library
// (AcadLibrary) and adds its entities as the instance's items, with the
// drawing's insertion base point on the given point; ConvertDXFtoDWG saves a
// DXF file as DWG with the drawing's extents in its header. One object
// serves one import or one conversion and is released right after.
//
// Without a library (the product: Debian has none) the object is made with
// its library marked failed; ImportACADFile then hands a text DXF file to
// the control's own reader (cACADIn) and refuses anything else, and
// ConvertDXFtoDWG refuses before touching a file.
#pragma once

#include "control/api/AcadLibrary.h"
#include "control/common/KeloFill_t.h"
#include "control/common/LibMath.h"

#include "platform/runtime/OneBased.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct KeloParts;

class cAcad {
public:
    // Makes the library (AcadLibrary::Make) and starts it; with none, or
    // one that does not start, the object is marked failed, quietly.
    cAcad();
    virtual ~cAcad();
    cAcad(const cAcad&) = delete;
    cAcad& operator=(const cAcad&) = delete;

    // sLayerNames: "[NAME]" entries, the layers to take (all when empty);
    // sDxfProperties go to every item; myIndex the instance (0: nothing).
    bool ImportACADFile(const std::string& sACADFile, float pInsX, float pInsY, float pInsZ,
                        const std::string& sLayerNames, const rt::OneBased<std::string>& sDxfProperties, bool fNoText,
                        bool fNoBlock, bool fNoDimension, int32_t myIndex);
    // True when sDWGFile exists afterwards, written by this conversion.
    bool ConvertDXFtoDWG(const std::string& sDxfFile, const std::string& sDWGFile, int32_t mIndex);

    // Any Greek letter (capital, small, accented, with diaeresis, final
    // sigma) in a UTF-8 text.
    static bool HasGreekCharacters(std::string_view sFileName);
    // A text DXF file: a line end and "ENTITIES" (any case) in it, and not
    // starting with a DWG file's "AC" tag.
    static bool IsAsciiDxf(const std::string& path);

    // The library's critical error, raised inside the failing call: its
    // message, and the flag the opening reads.
    void mMain_OdCriticalError(int32_t errorType);

    // Walks the entities of one block into items (block: the record stood
    // on; colour for entities by block; the block's insertion point x, y,
    // its elevation z, rotation in degrees, scales, the record's flag byte,
    // the inserting walk's matrix, nested for inserts and dimensions).
    virtual bool WalkBlock(const AcadBlockRecord& block, int16_t colour, float x, float y, float z, float rotation,
                           float xScale, float yScale, float zScale, uint8_t flags, const LibMath::Matrix& parent,
                           bool nested);

    // Walks the block of that name (case counts) as a nested walk; False
    // when no record has the name or walks are nested too deep.
    bool WalkBlockByName(const std::string& name, int16_t colour, float x, float y, float z, float rotation,
                         float xScale, float yScale, float zScale, const LibMath::Matrix& parent);

    // Layers and line styles of the drawing against the control's.
    int16_t LayerIndexByName(const std::string& name) const;
    bool IsLayerExcluded(const std::string& name) const;
    int16_t LayerByHandle(const std::string& handle, std::string& name);
    int16_t LayerLineStyle(const std::string& handle);
    int16_t LineStyleByHandle(const std::string& handle);

    // The item adders: each adds one item with width 1, the current layer
    // and the import's properties (handle 0: none, also for a value that is
    // not finite, or with instance 0 or no library).
    using Floats = rt::OneBased<float>;
    int32_t AddPointItem(float x, float y, float z, int16_t colour);
    int32_t AddLineItem(float x1, float y1, float z1, float x2, float y2, float z2, int16_t colour, int16_t style);
    int32_t AddCircleItem(float x, float y, float z, float radius, int16_t colour);
    int32_t AddPolylineItem(const Floats& x, const Floats& y, const Floats& z, int16_t colour, int16_t style);
    // Four corners in a solid's order (exchanged in the caller's arrays).
    int32_t AddSolidItem(Floats& x, Floats& y, Floats& z, int16_t colour);
    // Angles in degrees; line segments of at most 5 degrees.
    int32_t AddArcItem(float x, float y, float z, float radius, float startAngle, float endAngle, int16_t colour);
    // The font number, the three styles, strikethrough and the character set
    // are the caller's: a font outside 1 to 255 becomes 1, the set -1.
    int32_t AddTextItem(const std::string& text, float x, float y, float z, float height, float angle, int16_t colour,
                        int16_t& fontNumber, bool& bold, bool& italic, bool& underline, bool& strikethrough,
                        int32_t& charset);

    static bool CheckCoordinates(float x, float y, float z);
    static void EllipseOutline(float cx, float cy, float xHalf, float yHalf, int32_t& n, Floats& x, Floats& y,
                               Floats& z, bool& ok);
    static void RotationMatrix2D(LibMath::Matrix& m, float angle);
    static void RadiansToDegrees(double value, float& result);

    // A multi-line text while its formatting codes are read: in, the text
    // with its codes and the entity's height; out, the plain text and what
    // the codes said.
    struct MTextState {
        std::string text;
        float height = 0;
        float angle = 0; // degrees
        bool bold = false, italic = false, underline = false;
        std::string font;
        bool codeMet = false;
    };
    static void RewriteMText(MTextState& state);
    // The font slot of a font a multi-line text names (a new slot when the
    // control has none of that name).
    int16_t MTextFontNumber(const std::string& fontName);

    bool OdxReady() const { return odxReady_; }
    bool OdxFailed() const { return odxFailed_; }
    int16_t LayerCount() const { return layerCount_; }
    const std::vector<std::string>& LayerNames() const { return layerNames_; }
    const std::string& LayerFilter() const { return layerFilter_; }
    int16_t CurrentLayer() const { return currentLayer_; }
    int16_t FontNumberOfImport() const { return fontNumber_; }
    const std::array<int16_t, 8>& ClassKinds() const { return kinds_; }
    const std::array<float, 3>& ImportOffset() const { return importOffset_; }
    uint8_t ModelSpaceFlags() const { return modelSpaceFlags_; }

    // Scans a file's bytes block by block for IsAsciiDxf.
    class AsciiDxfScan {
    public:
        void Feed(const char* bytes, size_t n);
        bool Result() const;

    private:
        std::string head_, tail_;
        bool lineEnd_ = false, entities_ = false;
    };

protected:
    // The drawing API calls of the adders (cKeloNav), one each.
    virtual int32_t NavAddPoint(float x, float y, float z, int16_t colour);
    virtual int32_t NavAddLine(float x1, float y1, float z1, float x2, float y2, float z2, int16_t colour,
                               int16_t style);
    virtual int32_t NavAddCircle(float x, float y, float z, float radius, int16_t colour);
    virtual int32_t NavAddPolyLine(const Floats& x, const Floats& y, const Floats& z, int16_t colour, int16_t style);
    virtual int32_t NavAddShape(const Floats& x, const Floats& y, const Floats& z, KeloFill_t& fill, int16_t colour);
    virtual int32_t NavAddBlockLines(const Floats& x1, const Floats& y1, const Floats& z1, const Floats& x2,
                                     const Floats& y2, const Floats& z2, int16_t colour);
    virtual int32_t NavAddText(const std::string& text, float x, float y, float z, float scale, int16_t transform,
                               const LibMath::Matrix& m, int16_t font, int16_t colour);

    const KeloParts& Parts() const;
    AcadLibrary* Library() const { return lib_.get(); }

    // State of the import (or the conversion).
    int32_t myIndex_ = 0;
    bool odxReady_ = false;
    bool odxFailed_ = false;
    bool criticalError_ = false;
    std::string drawingFile_;
    int32_t database_ = 0;
    std::string layerFilter_;
    bool fNoText_ = false, fNoBlock_ = false, fNoDimension_ = false;
    rt::OneBased<std::string> properties_;
    int16_t currentLayer_ = 0;
    int16_t fontNumber_ = 0;
    std::array<int16_t, 8> kinds_{};
    std::array<float, 3> importOffset_{};
    uint8_t modelSpaceFlags_ = 0;
    std::vector<std::string> layerNames_;
    int16_t layerCount_ = 0;

    // The walk caches, kept for the life of the object.
    bool layerCached_ = false;
    std::string cacheLayerHandle_;
    int16_t cacheLayerColour_ = 0;
    std::string cacheLayerName_;
    int16_t cacheLayerNumber_ = 0;
    bool lineTypeCached_ = false;
    std::string cacheLineTypeHandle_;
    int16_t cacheLineStyle_ = 0;
    // A "by layer" line type: the layer whose line style was cached.
    bool cacheStyleByLayer_ = false;
    std::string cacheStyleLayerHandle_;
    std::string layerName_; // the layer of the entity walked last
    int depth_ = 0;         // nested walks under way

private:
    // One walk: its transform, elevation, rotation, x scale, flag byte,
    // polyline vertex buffer and the line style it resolved last.
    struct WalkFrame {
        LibMath::Matrix m;
        bool transform = false;
        float z = 0, rotation = 0, xScale = 1;
        uint8_t flags = 0;
        Floats vx, vy, vz;
        int32_t count = 0;
        int16_t lastStyle = 0;
    };
    void WalkEntity(WalkFrame& f, const AcadEntity& e, int16_t colour);
    void WalkLwPolyline(WalkFrame& f, const AcadEntity& e, int16_t colour);
    void WalkText(WalkFrame& f, const AcadEntity& e, int16_t colour);
    void WalkMText(WalkFrame& f, const AcadEntity& e, int16_t colour);
    void WalkPoint(const WalkFrame& f, const AcadPoint& p, float& x, float& y, float& z) const;
    void LookUpLayer(const std::string& handle);
    // The layer record of a handle, walked from the first.
    bool LayerRecordByHandle(const std::string& handle, AcadLayerRecord& layer);
    int16_t EntityLineStyle(const AcadEntity& e);
    bool CanAdd() const;
    void Explode();

    bool OpenAndImport(float pInsX, float pInsY, float pInsZ);
    // Opens the drawing (from a copy when its path holds Greek letters, the
    // copy deleted before this returns); the database, 0 after an error
    // with its message shown.
    int32_t OpenDrawing(const std::string& path);
    void ReadEntityKinds();
    bool ImportLayers();
    void ReadHeaderPoints(float& exMinX, float& exMinY, float& exMinZ, float& exMaxX, float& exMaxY, float& exMaxZ,
                          float& baseX, float& baseY, float& baseZ);

    std::unique_ptr<AcadLibrary> lib_;
};
