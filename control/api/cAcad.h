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

private:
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
