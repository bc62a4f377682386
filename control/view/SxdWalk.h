// The record walk of one control instance (cModSxd::ShowObjects): one
// traversal of the record store, page by page and record by record, whose
// jobs are receivers chosen once per walk from the instance's job record.
//
// The walker frames the pages (page loop, scan range, end of page, end of
// walk), scans the records of a page (search, head, property part, layer
// and window filters), dispatches them by kind and reads their geometry
// segment by segment. At each stage it hands the record or segment to its
// receivers in order; a receiver answers with one of the exits below and
// the walker acts on it. The drawing by kind, the selection test and the
// write-back are steps of the walker that receivers call.
//
// The walk's locals live here, one object per walk. Page positions are
// 1-based and unsigned 16-bit. An rt::Error raised inside a step is
// resumed: the step's outputs stay as they were, the walk goes on and the
// error is counted (cModSxd::WalkErrors); other exceptions pass.
#pragma once

#include "control/common/KeloFill_t.h"
#include "control/common/cAddString.h"
#include "control/common/LibMath.h"
#include "control/view/WalkParts.h"
#include "platform/runtime/Runtime.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

class KeloInstance;
class cKeloDim;
class cKeloProp;
class cModKelo;
class cModSxd;
class cModSxd1;
class cModSxd2;
class SxdWalk;

// What a receiver tells the walk to do next.
enum class WalkExit {
    GoOn,        // the next receiver (or the walk's next step) takes it
    NextSegment, // this segment is done
    EndOfRecord, // the record's end steps follow
    NextRecord,  // the record is left without its end steps
    EndOfPage,   // the rest of the page is left
    EndOfWalk,   // the walk goes to its closing steps
};

// One job of the walk. Each member is called at its stage for every
// record or segment that reaches it; the default lets everything pass.
class WalkReceiver {
public:
    virtual ~WalkReceiver() = default;
    // A record whose head is read, before the layer filters (handle jobs).
    virtual WalkExit Record(SxdWalk&) { return WalkExit::GoOn; }
    // A segment of a record that passed the filters and the kind dispatch.
    virtual WalkExit Segment(SxdWalk&) { return WalkExit::GoOn; }
    // The record's end steps ran.
    virtual void RecordEnd(SxdWalk&) {}
    // The page is done (before it is written back).
    virtual void PageEnd(SxdWalk&) {}
    // The walk's closing steps ran.
    virtual void WalkEnd(SxdWalk&) {}
};

// Draws what reaches it with the drawing by kind in the record's colour
// (the selection marker colour for a selected record while records are
// tested against the selection). Erased records and the extents walk draw
// nothing.
// The fast draw path, the extents walk and the repaint path
// (SxdWalk_draw.cpp); what none of them takes is drawn by kind, selected
// records in the selection look, until the pick and edit steps take it.
class DrawReceiver : public WalkReceiver {
public:
    WalkExit Segment(SxdWalk& w) override;
    void WalkEnd(SxdWalk& w) override;
    int16_t DirectDrawn = 0;  // -1 once a record took the fast draw path
    int16_t ExtentsFirst = 0; // the extents walk has taken its first segment
    int16_t StyledCount = 0;  // segments of the polyline collected for one styled drawing
};

// The search pattern of a walk and what comes with it (the job record's
// first-rule-wins choice).
struct WalkPattern {
    std::string bytes;  // from the start marker on; 254 matches any byte
    int16_t SelOnly = 0; // records not selected are skipped
    int16_t TestAll = 0; // every record is tested against the selection
    int16_t Fnd = 0;    // the pick, window and clip walks (NearFndStr)
};
// A pattern from its byte values.
std::string PatternBytes(std::initializer_list<int> bytes);
// The job record as the pattern rule reads it (instance flags and command
// state). onlyselect 3 (a save) is not chosen here.
WalkPattern ChooseWalkPattern(const cKeloDim& dim, const cModSxd& s, int16_t which);
// Pick, clip handles, select all and object snap: the job joins a walk
// that collects clip handles or has a pick or a select all pending.
void ChoosePickJobs(SxdWalk& w);
// Line-edit passes, transformation of the selection, drag preview and
// copy, and the edit commands: their jobs join a walk that runs one.
void ChooseEditJobs(SxdWalk& w);
// Save and copy modes: the save receiver of show mode 3 (a page receiver)
// and the copy commit of show mode 2 (SxdWalk_savecopy.cpp).
void ChooseSaveCopyJobs(SxdWalk& w);
// Handle, attribute and property jobs (SxdWalk_handles.cpp).
void ChooseHandleJobs(SxdWalk& w);
// The block-like drawing of the current record (an ellipse or arc, a text,
// a block insert) in w.TestColour (SxdWalk_blocklike.cpp).
void BlockLikeDrawing(SxdWalk& w);

// Jobs on selected records (redraw list, Info, text and property change,
// the DXF, SWF and SVG exports, erase and restore): their receiver joins a
// walk that has one of them on.
void ChooseSelectedJobs(SxdWalk& w);

class SxdWalk {
public:
    explicit SxdWalk(KeloInstance& instance);
    SxdWalk(const SxdWalk&) = delete;
    SxdWalk& operator=(const SxdWalk&) = delete;

    // Receivers run in the order added, after those the job chooses.
    void AddReceiver(WalkReceiver* r) { extra_.push_back(r); }
    // A receiver the job chose for this walk; the walk keeps it until it ends.
    void AddJob(std::unique_ptr<WalkReceiver> r);
    void Run(int16_t which);

    // ---- Steps for the receivers -----------------------------------------------------
    // Drawing by kind of the current record or segment in colour C.
    void DrawByKind(int16_t C);
    // SelIndex := 1-based position of the record in SelectStr, 1 inside a
    // range, 0 outside (unchanged on a page outside a range).
    void SelectionTest();
    // Writes the current record's changed geometry back into its page.
    void WriteBack();
    // A shape in its own colour, without selection handling.
    void ShapeFillFast();

    // ---- Walk-wide values ------------------------------------------------------------
    KeloInstance& in;
    cModSxd& s;
    cModSxd1& s1;
    cModSxd2& s2;
    cKeloDim& dim;
    cKeloProp& prop;
    cModKelo& kelo;
    int16_t which = 0;
    int32_t PageNo = 0, BufPage = 0;
    uint16_t ScanPos = 1, RecPos = 0, RecLen = 0;
    uint32_t ScanEnd = 0; // the first position past the part of the page to scan
    std::string Pattern;
    int16_t AllSel = 0, RangeI1 = 0, RangeI2 = 0;
    float RangeR1 = 0, RangeR2 = 0;
    int16_t llnff = 3;
    int16_t FastOk = -1, Matchange = 0, otiinsel = 0, nowzoom = 0, slemaz = 0, SelOnly = 0, TestAll = 0;
    float bufmin = 4000, bufmax = 9600, ze = 1e7f;
    int32_t maxselect = 10000, selectcnt = 0;
    int16_t firstdr = 0, drawtrans = 0, RestorePen = 0, fBeginFile = 0, fCancelWalk = 0;
    int16_t PageReset = 0; // the page reset of the first walk after a load is pending
    int16_t hits = 0;      // records the window pre-pass of the page found
    std::string RestBlock, ExplodeStr, PolyStr;
    // The undo entries of an edit and the addresses they extend; the end of
    // the walk makes them its undo entry.
    std::string undostr, extnds;
    float SavedBox[4] = {};
    LibMath::Matrix Tmat2d, mat2d;
    int32_t errors = 0;
    int32_t PagesLoaded = 0, PagesSaved = 0, Searches = 0; // what tests read

    // ---- Per page ----------------------------------------------------------------------
    int32_t SelCount = 0;
    int16_t TestEachSel = 0, WinFilter = 0;
    // Set by a receiver that ends a record's segments: the segment walk of
    // the record starts again at its first point instead of ending.
    bool RestartSegments = false;
    // A pick wrote its mark over a start marker of the page. Outside a
    // window pass (a pick during a screen refresh) nothing else puts the
    // "[" back, and a record left without it is lost to every later walk
    // and to the drawing file.
    bool ClipMarked = false;

    // ---- Per record --------------------------------------------------------------------
    uint16_t RecBase = 0, GeomEnd = 0, SegPos = 0;
    int16_t ItemKind = 0, ItemLayer = 0, ItemColor = 0, Visible = 0;
    int32_t RecHandle = 0;
    float zstathm[2] = {};
    int16_t now_plane = 0;
    std::vector<std::string> PropArr; // row 1 = the property nearest the "]"
    int16_t is_line = 0, IsPoint = 0, poly_on = 0, IsXpl = 0, IsShape = 0, is_block = 0, is_arc = 0, is_text = 0,
            IsExternal = 0;
    std::array<float, 7> xyz1{}; // x1, y1, z1, x2, y2, z2 at 1..6
    std::vector<float> XplX, XplY, XplZ;
    int32_t XplUb = 0;
    std::string XplKey;
    std::vector<float> ShapeX, ShapeY, ShapeZ;
    int32_t ShapeCount = 0, ShapeType = 0;
    KeloFill_t ShapeFill;
    uint16_t ShapePos = 0; // the shape part in the page
    std::string BlockPath, ParentBL, TextStr, blkfl, trans_bl;
    int16_t FontNo = 0;
    std::vector<float> x1, y1, z1, x2, y2, z2; // external lines, element 0 their extents
    int16_t FastLinesOk = 0, noexist = 1;
    int16_t PolySegCount = 0, SelIndex = 0, TestColour = 0;
    int16_t SelectedFlag = 0, EraseFlag = 0;
    // Defining points of an ellipse, arc or text (1..3 each) and where they lie.
    std::array<std::array<float, 4>, 7> DefPts{};
    std::array<int16_t, 7> DefPos{};
    uint16_t SegStart = 0; // position of the current segment
    // Save and copy modes: the save's run and gap patterns, the record
    // rebuilt for a copy (committed at the record's end) and the property
    // texts a property job gives it.
    std::string findok, finddel;
    cAddString sObjStr;
    std::vector<std::string> NewProps;
    int16_t UseNewProps = 0;
    // Block-like drawing: the walk's cancel, the extents asked of the
    // ellipse and text routines and their state, the chunks gathered with
    // extents, and the block list file while it is on.
    int16_t WalkCancelled = 0, ArcRange = 0, EllRangeState = 0, fTextExtents = 0, ChunkCount = 0;
    int16_t BlockListFile = 0;
    // Record copy step (SxdWalk_copy.cpp): the copy of the current record
    // built in sObjStr (colour: the draw colour, which shows an offset
    // segment) and its commit to the copy file; the copies taken in this
    // walk; the transform a property rewrite gives an ellipse or arc; where
    // the current record's property part starts; the record whose copy
    // sObjStr holds and the property texts it goes with.
    void RecordCopy(int16_t colour);
    void CommitCopy();
    // Records a walk writes are appended to the drawing, on its last page:
    // the walked page (its marks with it) is parked and the last one loaded;
    // false when that could not be done.
    bool SwapToLastPage();
    // The walked page back after such writes, which may have begun a new
    // last page.
    void SwapBackToWalkedPage();
    int32_t CopyCount = 0;
    LibMath::Matrix BLKT2;
    uint16_t PropStart = 0, CopyBase = 0;
    std::vector<std::string> CopyProps;
    // Repaint walks: lines and polylines wholly outside the view are passed
    // by with what their drawing would have left (SxdWalk_viewskip.cpp).
    bool ViewSkipAllowed();
    bool SkipOutsideView();
    bool ViewSkipOn = false;
    // The segment at SegPos into v[1..6] straight from a page of IEEE
    // Singles; false (v untouched) when the store's reader must do it.
    bool ReadSinglesFast(std::array<float, 7>& v);
    bool IeeeSingles = false;
    // Only the drawing receiver runs (it answers nothing at records and
    // record ends): segments go to it directly.
    bool DrawOnly = false;

private:
    enum class Flow { Go, NextRecord, EndPage, EndWalk };
    void Start();
    void Setup();
    void PageLoop();
    Flow ScanRange();
    bool FindRecord();
    void ScanPage();
    Flow OneRecord();
    Flow PropertyPart();
    Flow Head();
    Flow Filters();
    bool HiddenRecordTakenBack();
    Flow Dispatch();
    Flow Segments();
    Flow RecordEnd(bool endSteps);
    void PageEnd();
    void Close();
    void LastClose();
    bool WindowPass(int16_t markPos, int16_t inside, float bx1, float by1, float bx2, float by2);
    bool Selected();
    void EraseDataRecord();
    void RestoreDataRecord();
    void FastLines();
    void RegisterPictures();
    bool ReadXpl(uint16_t at);
    void ReadExternal(uint16_t at);
    void ReadBlockPart(uint16_t at);
    void ShapeDrawing(int16_t C);
    void RecordCopy();
    void RefreshPage();
    std::span<uint8_t> Page();
    uint8_t Byte(uint32_t position);
    uint16_t Word(uint32_t position);
    std::string Bytes(uint32_t position, uint32_t count);
    void MarkByte(uint32_t position, int16_t value);
    WalkExit ToReceivers(WalkExit (WalkReceiver::*stage)(SxdWalk&));
    // Runs a step; an rt::Error is counted and the walk goes on.
    template <class F> void Resume(F&& f) { ResumeWalkStep(errors, f); }

    std::vector<WalkReceiver*> receivers_, extra_;
    std::vector<std::unique_ptr<WalkReceiver>> jobs_;
    DrawReceiver draw_;
    bool ended_ = false, walkDone_ = false, drawing_ = false, recorder_ = false;
    int16_t savedSelecton_ = 0;
};
