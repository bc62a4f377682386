// The block walk (cModSxd2::ShowBlockNear): one chunk of a block file, or
// one record text, walked record by record the way the page walk walks a
// page, with three differences: every point goes through the insert's
// accumulated transform first; a block insert met in the chunk is not
// walked but queued in "~rest.tmp" with its transform composed with the
// parent's (the main walk works the queue after the current block, level
// by level); and only the jobs that make sense inside a block reach its
// records (draw, pick with intersection and arc snap, block extents, 3D,
// exports, explode, the font builder's line collection).
//
// The walker frames the chunk (search, property part, head, pen, per-kind
// preparation, queueing, geometry steps, end of record and chunk); the jobs
// are receivers chosen once per chunk (ChooseBlockJobs) and called at their
// stage, each answering a WalkExit. Chunk positions are 1-based and
// unsigned 16-bit. An rt::Error inside a step is resumed: the walk goes on
// and the error is counted.
#pragma once

#include "control/common/KeloFill_t.h"
#include "control/common/LibMath.h"
#include "control/store/cModSxd.h"
#include "control/view/SxdWalk.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class cAddString;
class BlockWalk;

// The arguments of ShowBlockNear, in its order: what ShowBlocks hands over
// from its own arguments and from the engine's fields (references write
// straight back into those fields).
struct BlockNearArgs {
    std::vector<int16_t>& bdwb;     // the chunk, bytes in 16-bit words
    uint16_t tbytes = 0;            // its length
    int16_t& cclrb;                 // draw colour, -1 pick test, -3 collect lines
    LibMath::Matrix& mBLKT2;        // the insert's matrix
    int16_t& BLKdim3;
    int16_t& BLKtrans;
    int16_t BLKlen = 68;            // length of a transform text
    int16_t NewBlRange = 0;         // 1: widen BlockExtents
    std::string& RestBlock;         // nesting queue (2-byte slot numbers)
    std::string& ParentBL;          // transform text of the insert walked
    LibMath::Matrix& Tmat2d;        // accumulated transform
    int16_t btrns = 0;              // 1: Tmat2d is applied
    cAddString& sObjStr;            // record builder of the explode
    int16_t& asisobj;               // record-writer mode of the explode
    int16_t ShowFather = 0;         // 1: a top-level insert
    int16_t& ExpodeFlag;
    std::string& ExplodeStr;
    std::string& LastRec;
    int16_t& Rnm;                   // "~rest.tmp" file number
    std::string& Rest;              // slot buffers
    std::string& Stathm;
    int16_t BlockRf = 0;            // 0, 1 block chunk; 2 one record text
    uint16_t bap1 = 1;              // search start
    uint16_t bap1end = 0;           // position of the last record
    int16_t& mselect;               // pick pending (1) / hit (0)
    const std::vector<std::string>& sProperties1;
    int16_t OnlyLines = 0;          // 1: polylines without a closing "]" are taken
    float BlockVer = 1;             // above 1: records carry a property part
    int16_t fBeginFile = 0;         // -1: register the pictures of shapes
    const std::string& sKey;        // key for the SVG writer
};

// One job of the block walk. Each member is called at its stage for every
// record or step that reaches it; the default lets everything pass. A
// WalkExit of EndOfPage or EndOfWalk ends the chunk; NextRecord leaves the
// record without its end steps; EndOfRecord runs them; NextSegment ends
// the step for the receivers after this one.
class BlockReceiver {
public:
    virtual ~BlockReceiver() = default;
    // A record decoded and prepared by kind, before its geometry walk (an
    // ellipse, arc or text has its matrix composed with the block's).
    virtual WalkExit Record(BlockWalk&) { return WalkExit::GoOn; }
    // A nested insert, just queued with its composed transform written
    // into the chunk.
    virtual void Queued(BlockWalk&) {}
    // An ellipse, arc or text after its routine drew or tested it.
    virtual WalkExit ArcStep(BlockWalk&) { return WalkExit::GoOn; }
    // One step of any other record: the stored points in xyz1, the mapped
    // ones in SegMat; a shape's or extended polyline's vertices mapped at
    // its first (and only) step.
    virtual WalkExit Step(BlockWalk&) { return WalkExit::GoOn; }
    // The record's end steps.
    virtual void RecordEnd(BlockWalk&) {}
    // The chunk is done (also after an early end).
    virtual void ChunkEnd(BlockWalk&) {}
};

class BlockWalk {
public:
    BlockWalk(KeloInstance& instance, BlockNearArgs& args);
    BlockWalk(const BlockWalk&) = delete;
    BlockWalk& operator=(const BlockWalk&) = delete;

    // Receivers run in the order added, after those the job chose.
    void AddReceiver(BlockReceiver* r) { extra_.push_back(r); }
    // A receiver chosen for this chunk; the walk keeps it until it ends.
    void AddJob(std::unique_ptr<BlockReceiver> r);
    void Run();

    // ---- Steps for the receivers -------------------------------------------------------
    // BlockExtents widened by two points (while NewBlRange is 1).
    void WidenExtents(float x1, float y1, float z1, float x2, float y2, float z2);
    // The shape drawn in colour C (ItemColor, SelPoi, BakRnd or another).
    void ShapeDrawing(int16_t C);
    // The elevation of the record's step: the top-level insert's, the
    // queued insert's for a nested level, and the record's own.
    float StepElevation() const;
    std::span<uint8_t> Chunk();

    // ---- Walk-wide values ------------------------------------------------------------------
    KeloInstance& in;
    cModSxd& s;
    cModSxd1& s1;
    cModSxd2& s2;
    cKeloDim& dim;
    cKeloProp& prop;
    cModKelo& kelo;
    BlockNearArgs& a;
    cModSxd::BlockNearValues v;   // taken at entry, never written back
    int16_t SelClr = 0, SelPoi = 32001, BakRnd = 0;
    int16_t IntersecMax = 10;
    int32_t errors = 0;
    int32_t Records = 0;          // records decoded (what tests read)

    // ---- Per record ------------------------------------------------------------------------
    uint16_t RecPos = 0, RecLen = 0, RecBase = 0, GeomEnd = 0, SegPos = 0;
    uint32_t PropLen = 0;         // bytes of the property part, 0 without one
    int16_t ItemKind = 0, ItemLayer = 0, ItemColor = 0, ItemWidth = 0, ItemStyle = 0;
    int32_t RecHandle = 0;
    std::vector<std::string> PropArr; // row 1 = the property nearest the "]"
    std::array<float, 2> Z3d{};   // elevation, height
    int16_t RecPlane = 0;
    int16_t is_line = 0, IsPoint = 0, poly_on = 0, IsXpl = 0, IsShape = 0, is_arc = 0, is_text = 0;
    std::vector<float> XplX, XplY, XplZ;
    int32_t XplUb = 0;
    std::vector<float> ShapeX, ShapeY, ShapeZ;
    int32_t ShapeCount = 0, ShapeType = 0;
    KeloFill_t ShapeFill;
    std::string TextStr;
    int16_t FontNo = 0;
    uint16_t NameSep = 0;         // the separator before the name field of an arc, text or insert
    LibMath::Matrix RecMat;       // the record's own matrix, composed with Tmat2d
    int16_t RecTrans = 0;         // its transform kind
    int16_t ArcRange = 0;         // 1 while the range pass of an arc or text is due
    int16_t PolyCount = 0;        // segments handed to a polyline collector
    int16_t SelectedFlag = 0, EraseFlag = 0;

    // ---- Per step --------------------------------------------------------------------------
    std::array<float, 7> xyz1{};  // x1, y1, z1, x2, y2, z2 at 1..6, as stored
    std::array<float, 5> SegMat{}; // x1', y1', x2', y2' at 1..4, mapped
    std::array<std::array<float, 4>, 7> DefPts{}; // points 3.. of an arc (4) or text (7), 1..3 each
    int16_t FirstStep = 0;

    // ---- Pick with intersection snapping -------------------------------------------------
    int16_t CandCount = 0;
    std::vector<float> CandX1, CandY1, CandX2, CandY2;
    std::vector<std::string> CandOutline;

private:
    // RecordDone: the record's end steps ran.
    enum class Flow { Go, NextRecord, RecordDone, EndChunk };
    void Entry();
    Flow OneRecord();
    void PropertyPart();
    void Head();
    Flow Prepare();
    Flow Queue();
    Flow Geometry();
    Flow ArcStep();
    Flow RecordEnd();
    Flow ToReceivers(WalkExit (BlockReceiver::*stage)(BlockWalk&));
    void ChunkEnd();
    bool ReadXpl(uint16_t at);
    void ReadTransform(uint16_t separator, bool& skip);
    void MapStep();
    void RegisterPictures();
    uint8_t Byte(uint32_t position);
    uint16_t Word(uint32_t position);
    std::string Bytes(uint32_t position, uint32_t count);
    Flow Exit(WalkExit e);
    template <class F> void Resume(F&& f) { ResumeWalkStep(errors, f); }

    std::vector<BlockReceiver*> receivers_, extra_;
    std::vector<std::unique_ptr<BlockReceiver>> jobs_;
    struct Pen {
        int16_t layer = 0, colour = 0, width = 0, style = 0;
        float z1 = 0, z2 = 0;
        int16_t point = 0, pointType = 0, drawWidth = 0, drawStyle = 0;
    } pen_; // the pen at entry, put back at the chunk's end
    bool ended_ = false;
};

// The jobs of one chunk, from the walk's values: the line collection
// (cclrb -3) is the font builder's; the pick test (-1); otherwise drawing,
// extents and the outputs. 3D output runs with the pick and the drawing.
// Each family of block jobs adds its receivers here, one call each.
void ChooseBlockJobs(BlockWalk& w);
// The explode of a top-level insert's records into the drawing
// (BlockWalk_explode.cpp).
void ChooseBlockExplodeJobs(BlockWalk& w);

// The jobs of BlockWalk_job.cpp: the drawing in cclrb with the block extents, the
// pick test with intersection candidates, and the 3D segment output.
class BlockDrawReceiver : public BlockReceiver {
public:
    WalkExit Step(BlockWalk& w) override;
    void RecordEnd(BlockWalk& w) override;
};
class BlockPickReceiver : public BlockReceiver {
public:
    WalkExit Step(BlockWalk& w) override;
};
class Block3DReceiver : public BlockReceiver {
public:
    WalkExit Step(BlockWalk& w) override;
};
// The font builder's collection (cclrb -3): each line and polyline side
// handed to cModSxd3::PassRuzaduLine.
class BlockLineCollector : public BlockReceiver {
public:
    WalkExit Step(BlockWalk& w) override;
};

// The SWF, SVG and DXF outputs of the drawn records (BlockWalk_export.cpp).
class BlockExportReceiver : public BlockReceiver {
public:
    WalkExit Record(BlockWalk& w) override;
    WalkExit Step(BlockWalk& w) override;
    void RecordEnd(BlockWalk& w) override;
};
