// The control's own reader of text DXF files. Reading is a stage of its own
// over the file's bytes (ReadDXFBytes): the group pairs become the entity
// lists, the block and layer tables and the header extents, with no control
// instance involved. Then the extents place the drawing and the writing walk
// (DxfWalks.cpp) hands every entity, block references expanded, to a
// DxfTarget: for ImportDXFFile the item creators of the instance whose
// number it is given.
//
// Bytes are the file's own, in the control's code page, or in UTF-8 when the
// header's $ACADVER is AC1021 or later (those versions define their strings
// as UTF-8, whatever $DWGCODEPAGE names); keywords, layer and block names are
// compared as those bytes, exactly and case-sensitively.
// A line ends at CR, CR LF or LF. Numbers are read as the runtime's Val
// reads them (blanks skipped, "." as separator, no number gives 0) into
// 4-byte reals; group codes, colours and flags are rounded to 16 bits.
#pragma once

#include "control/common/LibMath.h"
#include "control/common/cACADIn.h"
#include "control/common/cGeomLib.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct KeloParts;
class DxfTarget;

struct DXFPoint {
    float x = 0, y = 0, z = 0;
};

// One collected entity.
struct DXFEntity {
    int16_t kind = 0; // the reader state it was collected in (1 line ... 10 point)
    int16_t flags = 0; // the last group 70 of a polyline
    std::string layer; // group 8
    std::vector<DXFPoint> points;
    int16_t colour = 0; // group 62, 256 resolved through the layer table, 0..255
    std::string text; // group 1
    float angle = 0; // group 50, degrees
    float scaleX = 0; // group 41 (0 when left out: 1 to the walks)
    float scaleY = 0; // group 42
    float height = 0; // group 40: text height, radius
    std::string ownerBlock; // the block being defined, empty outside one
    std::string block; // group 2 of an INSERT or DIMENSION
    int32_t point12 = -1; // the point read from group 12, -1 for none
    float endAngle = 0; // group 51
    float startWidth = 0, endWidth = 0; // a POLYLINE header's 40 and 41
    // Drawn in its own plane seen from below (extrusion 0, 0, -1): its
    // points, angles and placement have x running the other way.
    bool fromBelow = false;
    bool dimension = false; // a DIMENSION's reference, not an INSERT's
};

struct DXFBlockEntry {
    std::string name;
    float baseX = 0, baseY = 0;
};

struct DXFLayerEntry {
    std::string name;
    int16_t colour = 0;
};

// What an import keeps of its arguments.
struct DxfOptions {
    // Upper-case code-page bytes, "[NAME]" an entry; empty reads every layer.
    std::string layerNames;
    rt::OneBased<std::string> properties;
    bool noText = false, noBlock = false, noDimension = false;
    int codePage = 1253; // of the layer names' upper case
};

class AcadIn : public cACADIn {
public:
    AcadIn();
    ~AcadIn() override;

    bool ImportDXFFile(const std::string& sDxfFile, float pInsX, float pInsY, float pInsZ,
                       const std::string& sLayerNames, const rt::OneBased<std::string>& sDxfProperties, bool fNoText,
                       bool fNoBlock, bool fNoDimension, int32_t myIndex) override;

    // The import of a file's bytes into a target: reading, extents,
    // placement, writing. Raises rt::Error where the import fails; items
    // written before stay. AutoRedraw and the layer are the caller's.
    void ImportDXFBytes(std::string_view bytes, float pInsX, float pInsY, float pInsZ, const DxfOptions& options,
                        int16_t layer, DxfTarget& target);
    // The reading stage alone: clears every list and table, then reads.
    // Raises rt::Error 62 when a POLYLINE header meets the end of the file,
    // 6 for a number beyond its type.
    void ReadDXFBytes(std::string_view bytes);

    const std::vector<DXFEntity>& MainEntities() const { return main_; }
    const std::vector<DXFEntity>& BlockEntities() const { return blockList_; }
    const std::vector<DXFBlockEntry>& BlockTable() const { return blocks_; }
    const std::vector<DXFLayerEntry>& LayerTable() const { return layers_; }
    // The extents after reading (the header's) or after placing.
    bool ExtentsKnown() const { return extentsKnown_; }
    float MinX() const { return minX_; }
    float MinY() const { return minY_; }
    float MaxX() const { return maxX_; }
    float MaxY() const { return maxY_; }

    // Block references open at once, in writing and in measuring; a deeper
    // one, or one to a block already open, makes nothing.
    static constexpr size_t kMaxNesting = 32;
    // Entities of blocks one walk visits at most: nested references can ask
    // for more items than any drawing holds from a few bytes of file.
    static constexpr int64_t kMaxExpanded = 4'000'000;

protected:
    // The target of ImportDXFFile: the instance's own creators.
    virtual std::unique_ptr<DxfTarget> MakeTarget(const KeloParts& parts);

private:
    struct Pairs;
    // The entity being collected.
    struct Collected {
        int16_t flags = 0, colour = 0;
        int32_t point12 = -1;
        std::string layer, text, block;
        float angle = 0, scaleX = 0, scaleY = 0, height = 0, endAngle = 0, startWidth = 0, endWidth = 0;
        // The extrusion (groups 210, 220, 230) of an entity of its own plane.
        bool planar = false;
        float normalX = 0, normalY = 0, normalZ = 1;
        // A POLYLINE past its header: the group 70 of a VERTEX is that
        // vertex's own flags, not the polyline's.
        bool vertices = false;
        bool dimension = false;
    };

    bool ReadDXFFile(const std::string& file, float pInsX, float pInsY, float pInsZ, DxfTarget& target);
    static bool ReadGroupPair(Pairs& in, int16_t& code, std::string_view& value);
    bool ScanPolylineHeader(Pairs& in);
    void Field(int16_t code, std::string_view value);
    void Normal(int16_t code, std::string_view value);
    void TakeHeaderExtents();
    bool HoldsPoint() const;
    void StoreDXFEntity();
    bool LayerListed(const std::string& layer);
    void AddDXFLayer(const std::string& name, int16_t colour);
    int32_t GetDXFLayerColor(std::string_view name) const;
    bool GetDXFBlockBase(std::string_view name, float& x, float& y) const;

    // ---- The walks (DxfWalks.cpp) -------------------------------------------------
    void PlaceDrawing();
    void MeasureDXFEntities(const std::vector<DXFEntity>& list, const LibMath::Matrix& m, const std::string& filter);
    bool WriteDXFDrawing(float dx, float dy, float z);
    void WriteDXFEntities(const std::vector<DXFEntity>& list, const LibMath::Matrix& m, const std::string& filter,
                          int16_t colour);
    void WriteDXFEntity(const DXFEntity& e, const LibMath::Matrix& m, int16_t colour);
    // The entities a walk over the list with that filter visits.
    const std::vector<size_t>& Members(const std::vector<DXFEntity>& list, const std::string& filter);
    bool Expandable(const DXFEntity& ref) const;
    void ReferenceMatrix(const DXFEntity& ref, const LibMath::Matrix& m, LibMath::Matrix& out);
    // Runs the walk over the block of a reference under the reference's
    // matrix, the block open meanwhile; nothing where it is not expanded.
    void ExpandReference(const DXFEntity& ref, const LibMath::Matrix& m,
                         const std::function<void(const LibMath::Matrix&)>& walk);
    DXFPoint Through(const DXFPoint& p, const LibMath::Matrix& m);
    // The matrix an entity's own points go through: m, after the mirror of
    // an entity seen from below.
    static const LibMath::Matrix& PlaneOf(const DXFEntity& e, const LibMath::Matrix& m, LibMath::Matrix& mirrored);

    int32_t WriteDXFPoint(float x, float y, float z, int16_t colour);
    int32_t WriteDXFLine(float x1, float y1, float z1, float x2, float y2, float z2, int16_t colour);
    int32_t WriteDXFSolid(const std::vector<DXFPoint>& corners, int16_t colour);
    int32_t WriteDXFPolyline(const std::vector<DXFPoint>& vertices, bool closed, int16_t colour);
    int32_t WriteDXFText(const DXFEntity& e, const LibMath::Matrix& m, int16_t colour);
    int32_t WriteDXFCircle(float xc, float yc, float zc, float r, int16_t colour);
    int32_t WriteDXFArc(float cx, float cy, float r, float a0, float a1, int16_t colour);
    static std::string ConvertDXFText(std::string text, bool utf8 = false);
    // A text of the file as the item gets it, in UTF-8.
    std::string ItemText(const std::string& text) const;
    float TransformDXFLength(float length, const LibMath::Matrix& m);
    float TransformDXFAngle(float angle, const LibMath::Matrix& m);

    // Lists and tables of the file read.
    std::vector<DXFEntity> main_, blockList_;
    std::vector<DXFBlockEntry> blocks_;
    std::vector<DXFLayerEntry> layers_;
    // The first entry of each name in the two tables: a file of many
    // thousand layers or blocks is not searched from the start per name.
    std::unordered_map<std::string, size_t> blockIndex_, layerIndex_;
    std::unordered_map<std::string, std::vector<size_t>> members_; // of blockList_ by owner block
    std::vector<size_t> allMain_;
    bool extentsKnown_ = false;
    bool utf8_ = false; // the file's strings are UTF-8 (version AC1021 and later)
    float maxX_ = 0, minX_ = 0, maxY_ = 0, minY_ = 0;

    // Reading.
    int16_t state_ = 0;
    std::vector<DXFPoint> buffer_, fit_;
    size_t vertexStart_ = 0; // the points of the POLYLINE before its current VERTEX
    Collected c_;
    std::string blockName_;
    std::string listedLayer_; // the last layer found in the filter
    bool listedAnswer_ = false;

    // Writing.
    DxfOptions options_;
    int16_t layer_ = 0;
    DxfTarget* target_ = nullptr;
    std::vector<std::string> open_; // the blocks being expanded, the nesting depth
    int64_t expanded_ = 0;
    cGeomLib geom_;
};
