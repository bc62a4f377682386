// The record store of a control instance: pages of 64,000 bytes holding
// entity records back to back, the current page in memory, the others
// parked in extended-memory blocks or the page file sxd1.tmp of the work
// folder; the record builder; the layer flags; the selection and explode
// range strings; the drawing extents.
//
// One object per instance (KeloParts::ModSxd). Page positions are 1-based
// and fit 16 bits; a record address is the page (1 byte) and the position
// (2 bytes, low first). The engine of the instance answers the layer and
// last-record members of KeloEngine with the members of the same names.
#pragma once

#include "control/common/KeloParts.h"

#include "control/store/SxdCommandCalls.h"
#include "control/common/KeloAttributes_t.h"
#include "control/common/KeloFill_t.h"
#include "control/common/LibMath.h"
#include "control/common/cAddString.h"
#include "control/store/KeloActionState.h"
#include "control/store/KeloActionSteps.h"
#include "control/store/SxdLinks.h"
#include "platform/runtime/OneBased.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct AnalyzeResult; // control/view/AnalyzeWalker.h
namespace win32 {
class ReplacingFile;
}

class cModSxd : public SxdStoreCalls {
public:
    static constexpr int32_t PageBytes = 64000;
    static constexpr int32_t BufferBytes = 64010; // the page and ten zero bytes

    explicit cModSxd(const KeloParts& parts);
    cModSxd(const cModSxd&) = delete;
    cModSxd& operator=(const cModSxd&) = delete;

    int32_t klIndex();
    const KeloParts& Parts() const { return parts_; }
    // The engine parts outside the store; null detaches them.
    void Links(SxdLinks* links) { links_ = links; }
    // The attached engine parts; error 91 when none are attached.
    SxdLinks& Links();
    bool HasLinks() const { return links_ != nullptr; }
    // Closes the record files at the instance's end, after its engine links
    // went: the parts reached through them (block files, fonts, the view's
    // fast memory) went with them, so the close leaves them alone.
    void CloseSxdFilesAlone();

    // ---- Command interpreter (control/interp) ------------------------------------------
    // The interpreter's state between steps.
    KeloActionState ActionState;
    // One interpreter step (mode 1), a short step that takes the pending
    // command first (mode 2), or the start-up followed by the first step
    // (mode 0); the phases above the store come from steps. A step that
    // finds the lock (cKeloDim::fExitAction) set returns at once; every
    // other way out, an error included, leaves it free and energty 0.
    // mode reads -1 when the step ran the engine's end.
    void KeloAction(int16_t& mode, KeloActionSteps& steps);
    // The property refresh: the line styles when a pen property changed,
    // the control's properties into the working copies, the pen of new
    // items after a start-up or a drawing load.
    void RefreshKeloProperties();
    // The working copies of the snap, grid, hatch, dimension-scale and wall
    // settings back into the control's properties.
    void HandBackKeloProperties();
    void ReSetClick() { ActionState.Click = -1; }
    // One polling step of mouse and keys with the interpreter's fields
    // (cModSxd2::FastSxdKleidi); cs the key read. 1, or 0 when the container
    // refused the click.
    int16_t sxdkleidi(std::string& cs);
    // The crosshair at a pixel position, with its on and selection flags:
    // drawn, or erased by drawing it again (the not-xor pen). Each call is
    // also recorded (the latest 1000), so that what was drawn and erased
    // can be followed.
    void CrossHair(int32_t oldxm, int32_t oldym, int16_t oldstauros, int16_t oldselecton);
    std::vector<std::array<int32_t, 4>> CrossHairCalls;
    // The crosshair inside the zoom box window: the pointer's world point
    // shown in the window's view.
    void StaurosWindowMouse(int32_t xms, int32_t yms, int16_t staur, int16_t selec);
    // The crosshair, the pick box, the zoom cursor and the rubber band of
    // the running input at a pixel position.
    void StaurosMouse(int32_t xms, int32_t yms, int16_t staur, int16_t selec);

    // ---- Command table, command line and status line (control/commands) ---------------
    // The command table read again from sxdmnf, when that file exists: its
    // count, then the entries; a fault in the file ends the read with the
    // entries read so far. Run at the start-up and after Help.
    void ReadCommandTable();
    // With a name in enterm: energty becomes the number of the table entry
    // whose name, in upper case, equals it; an unknown name changes
    // nothing. With "": entolmsg becomes the prompt and the name of command
    // energty, shown on the status line (a number without an entry changes
    // nothing).
    void getdspentolimsg(int16_t& energty, std::string& enterm);
    // The message prefix and msg on the status line; soundon 1 would sound.
    void sxdmsg(const std::string& msg, int16_t soundon);
    // j on the status line in colour atr; j is emptied.
    void statuslinemsg(std::string& j, int16_t atr);

    // ---- Key input and typed text of a step (control/interp) ---------------------------
    // What the key in ActionState.cs does, after the polling step read it.
    KeloActionSteps::KeyNext KeyOfStep();
    // Typed text (entermsg) as a command name, else as a point while point
    // input runs (the point step follows), else message 3.
    void TypedTextOfStep(KeloActionSteps& steps);
    // The command line shown anew with the prompt.
    void CommandLineReset();
    // The next prompt chosen and shown, delcmnd 0.
    void CommandLineClear();
    // The name of command energty on the status line.
    void NameDisplay();

    // ---- Common ends of a command (control/interp) -------------------------------------
    // oldxm, oldym -1: the crosshair is drawn afresh.
    void ResetMousePos();
    // The crosshair as last drawn taken away, then ResetMousePos.
    void CrosshairReset();
    // The first part of the cancel of a running command: the plot record
    // file closed and its ".TPL" file deleted while a plot runs, the
    // selection filter, pan and dynamic zoom off.
    void RunningCommandCancelStart();
    // The next points each complete in itself (point input 2).
    void StartPointInput();
    // The end of the point step: drawing to the device context off, and
    // the crosshair back at the engine mouse unless NoCross asked to skip
    // it once.
    void EndPointStep();
    // PolylineBackStep (522): the last segment of the polyline being drawn
    // taken off and erased, or the last chosen vertex dropped.
    void PolylineBackStep();
    // The engine's cancel-allowed flag: 0 while an action, a selection, an
    // extents pass or a kept block list runs, else 1. Set when Esc was read
    // during a long walk.
    int16_t SxdCancel = 1;
    void SetSxdCancel();

    // ---- Store state ---------------------------------------------------------------
    std::vector<uint8_t> sxdarr; // the current page (BufferBytes when set up)
    float objpoi = 0;            // next free position; 0: not initialised
    float aasxdar = 0;           // current page 1..255
    float kMaxBytes = PageBytes;
    std::string sxdheader;       // 5 bytes per page
    std::vector<int16_t> sxdhndl;
    std::vector<std::string> sxdfile;
    float maxHandle = 0;         // number of page files
    int16_t yesxms = 0;
    int16_t wasopen = 0;
    int16_t LShow = 0;
    int16_t asisobj = 0;
    int16_t CollectOn = 0;       // hand records over instead of storing them
    uint16_t svoffset = 0, svbytes = 0;
    std::vector<uint8_t> dwb;    // framed records for mode 1
    cAddString Builder;          // MaxBytes 32,000
    std::string LastRec;
    int32_t oldlastrec = 0;
    int16_t arxcc = 91, telch = 93, StartPos = 22, BLKlen = 68, nonew = 0;
    std::string chr1, chr0, chrS;
    std::string BFKill;
    int16_t aaChange = 0;
    int16_t LayerNo = 0;
    int16_t MaxLayer = 0;
    std::vector<int16_t> LayerOff, LayerLock, LayerNonPrintable;
    int16_t ContUndo = 0, ContRedo = 0, LVSel = 0, filelabel = 0, SelectAllPoi = 0;
    int16_t ExtentsOn = 0; // the traversal computes the extents
    float dminx = 0, dmaxx = 0, dminy = 0, dmaxy = 0, dminz = 0, dmaxz = 0;
    float wdminx = 0, wdmaxx = 0, wdminy = 0, wdmaxy = 0, wdminz = 0, wdmaxz = 0;
    std::string SelectStr;
    std::string ExplodeStr;

    // ---- Store ------------------------------------------------------------------------
    void ResetSxdData() override;
    void OpenSxdFiles();
    void CloseSxdFiles(int16_t fClear);
    bool DestroyKeloDrawing();
    // False when the record was refused: the store already holds 255 pages
    // and the current one is full, the record is larger than a page, the
    // full page could not be parked, or a piece of it did not fit the
    // builder. Nothing is stored then and the builder
    // is emptied.
    bool WriteSxdObject() override final;
    bool WriteSxdArrayObject(uint16_t tbytes);
    // The same for framed records held elsewhere (the runs of a drawing file
    // being loaded): committed from where they lie, with no copy into dwb.
    bool WriteSxdArrayObject(std::span<const uint8_t> records);
    bool SaveSxddata(float aard, std::vector<uint8_t>& buffer);
    bool LoadSxddata(float aard, std::vector<uint8_t>& buffer);
    std::string GetLastRecStr() const { return LastRec; }
    bool fResetOn();

    // ---- Layer flags ----------------------------------------------------------------
    void SetLayerOff(const std::vector<int16_t>& myLayerOff);
    void GetLayerOff(std::vector<int16_t>& myLayerOff);
    // Outside 0..255, and before the flags exist: 0.
    int16_t LayerOffVal(int16_t layer);

    // ---- Extents and ranges ------------------------------------------------------------
    void FindSxdMaxMinXYZ();
    void MainExplodeStr();
    bool HasSelectStr() const { return !SelectStr.empty(); }
    std::string CurrentSelectStr() const { return SelectStr; }
    int32_t LastSelectStrHandle();

    // ---- Handle queries (the traversal fills the arrays) ------------------------------
    // The traversal's collect mode stores the i-th item's handle and z order
    // at index i; its select-by-handle mode reads InHandles.
    std::vector<int32_t> HandlesArr, ZOrderArr;
    int16_t SortZOrder = 0;
    int32_t GetMaxHandles();
    // handles 1..n in walk order, or by ascending z order (ties keep walk
    // order) with fzSort; returns n.
    int32_t GetAllHandles(std::vector<int32_t>& handles, int16_t iType, bool fzSort);
    // myHandle 1..n; True when the walk selected something.
    bool MakeHandleSelectStr(const std::vector<int32_t>& myHandle);


    // ---- Engine pen of new items (RefreshPenProperties copies it from the settings) ----
    int16_t ColorPenIndex = 0, WidthPen = 1, LineStyle = 0, PointStyle = 0;
    float Elevation3D = 0, Height3D = 0;
    int16_t PlaneFlag = 0;     // 1 after Plane_On, 0 after Plane_Off
    int16_t TextStyleNo = 0;   // current text style
    float TextScale = 1;       // current text scale
    int16_t ArcResolution = 72;
    int16_t PointFlag = 0;     // the style byte takes the point style
    void RefreshPenProperties();

    // ---- Traversal jobs of the writers ------------------------------------------------
    int16_t refreshz = 0;      // refresh only
    int16_t RedrawListOn = 0;  // redraw the records SelectStr names
    int16_t NewTextOn = 0;     // redraw the texts written since SetNewText
    int16_t TextRedrawOn = 0;
    int16_t NewTextFlag = 0;

    // ---- Writers ------------------------------------------------------------------------
    // Properties are props[1..n]; vertex arrays hold vertices 1..n (index 0
    // carries none). The direct writers take an explicit pen, push undo
    // kind 3 and return the new item's handle (0: nothing written, or
    // handles paused); the engine writers use the engine's pen.
    using Props = std::vector<std::string>;
    using Floats = std::vector<float>;
    void AddInObjColorAndLayer(cAddString& builder) override final;
    void AddRecordProperties(cAddString& builder, const Props& props) override;
    bool PropertiesOn() override;
    void PutNowUndoString(int16_t kind, const std::string& data) override;
    bool GetBlocksRange(const std::string& path, float& minX, float& minY, float& minZ, float& maxX, float& maxY,
                        float& maxZ, float& baseX, float& baseY) override
    {
        return Links().GetBlocksRange(path, minX, minY, minZ, maxX, maxY, maxZ, baseX, baseY);
    }

    void WriteSxdLine(float x1, float y1, float z1, float x2, float y2, float z2, const Props& props);
    void WriteSxdPolygon(int16_t boxOn, float x1, float y1, float x2, float y2, float radius, int16_t Vnber,
                         const Props& props);
    void WriteSxdPolyLine(std::string& polyStr, const Props& props);
    void WriteSxdArc(float x1, float y1, float z1, float x2, float y2, float z2, float xc, float yc, float zc,
                     float xr, float yr, float zr, const Props& props);
    void WriteSxdText(int16_t style, const std::string& text, float x, float y, float z, float xScale, float yScale,
                      int16_t transformFlag, const LibMath::Matrix& matrix, const Props& props, int16_t drawStyle);
    // newKind 0, 1 or 2; returns the block file's size (0: nothing written,
    // also for a name longer than 8 characters).
    int32_t InsertBlock(int16_t newKind, const std::string& name, float x, float y, float z, int16_t transformFlag,
                        const LibMath::Matrix& matrix, const Props& props);
    void WritePoints(float x, float y, float z);
    void WriteLines(float x1, float y1, float z1, float x2, float y2, float z2);

    int32_t Direct_SxdLine(float x1, float y1, float z1, float x2, float y2, float z2, int16_t iClr, int16_t iWidth,
                           int16_t iStyle, int16_t iLayer, const Props& props, bool fPoint);
    int32_t Direct_SxdPoint(float x, float y, float z, int16_t iClr, int16_t iWidth, int16_t iPointStyle,
                            int16_t iLayer, const Props& props);
    int32_t Direct_SxdPolyLine(const Floats& x, const Floats& y, const Floats& z, int16_t iClr, int16_t iWidth,
                               int16_t iStyle, int16_t iLayer, const Props& props);
    // Arrays of unequal bounds, or without a vertex, are refused (0).
    int32_t Direct_SxdXPolyLine(const Floats& x, const Floats& y, const Floats& z, int16_t iClr, int16_t iWidth,
                                int16_t iStyle, int16_t iLayer, const Props& props);
    int32_t Direct_SxdBlockLines(const Floats& x1, const Floats& y1, const Floats& z1, const Floats& x2,
                                 const Floats& y2, const Floats& z2, int16_t iClr, int16_t iWidth, int16_t iStyle,
                                 int16_t iLayer, const Props& props);
    // A kind-3 record framed here from 24-byte segments, with undo kind 3.
    bool NearDirectPolyLine(const std::string& polyStr, int16_t kind, int16_t iLayer, int16_t iClr, int16_t iWidth,
                            int16_t iStyle, float elevation, float height, int16_t plane, const Props& props);
    int32_t Direct_SxdArc(float x1, float y1, float z1, float x2, float y2, float z2, float xc, float yc, float zc,
                          float xr, float yr, float zr, int16_t iClr, int16_t iWidth, int16_t iStyle, int16_t iLayer,
                          const Props& props);
    int32_t Direct_SxdEllipse(float x1, float y1, float z1, float x2, float y2, float z2, float xc, float yc,
                              float zc, float xr, float yr, float zr, int16_t iClr, int16_t iWidth, int16_t iStyle,
                              int16_t iLayer, const Props& props);
    int32_t Direct_SxdText(const std::string& text, float x, float y, float z, float xScale, float yScale,
                           int16_t transformFlag, const LibMath::Matrix& matrix, int16_t iStyle, int16_t iClr,
                           int16_t iWidth, int16_t iLineStyle, int16_t iLayer, const Props& props);
    int32_t Direct_SxdShape(const Floats& xV, const Floats& yV, const Floats& zV, int16_t iClr, int16_t iWidth,
                            int16_t iStyle, int16_t iLayer, const Props& props, const KeloFill_t& fill,
                            int32_t shapeType, bool fDirect);
    int32_t Direct_SxdExternalItem(const std::string& sKey, int16_t iClr, int16_t iWidth, int16_t iStyle,
                                   int16_t iLayer, const Props& props);
    int32_t Direct_SxdData(const Props& props);
    // vRetHandles: the new handles at 1..n; False when none was made.
    bool Direct_SxdDim(float x1, float y1, float x2, float y2, float OffsetD, float textX, float textY, int16_t iClr,
                       int16_t iWidth, int16_t iStyle, int16_t iLayer, const Props& props,
                       std::vector<int32_t>& vRetHandles);

    // ---- Undo and redraw of what was written ------------------------------------------------
    void PushUndoLastRec(int16_t ukind);
    void PushToUndoLastObjects();
    void RedrawLastObjects(const std::string& sLastObjs);
    void SetNewText() { NewTextFlag = 1; }
    bool RedrawNewText();

    // ---- Calls from the command support -----------------------------------------------
    void ClearUndo() override;
    // Clears the redo stack through the links (the view's ViewLinks): with
    // ContUndo set only ContUndo is cleared, else the engine's own redo
    // strings CurRedoStr and RedoRest too, but for the entries a queued
    // Redo of the same step still has to apply.
    void EraseRedoStr() override
    {
        if (!closingAlone_)
            Links().EraseRedoStr();
    }
    void KillBlockFiles(std::string_view name) override
    {
        if (!closingAlone_)
            Links().KillBlockFiles(name);
    }
    void sxdputmhn(std::string_view text) override
    {
        if (!closingAlone_)
            Links().sxdputmhn(text);
    }
    void CloseSxdFonts() override
    {
        if (!closingAlone_)
            Links().CloseSxdFonts();
    }
    void RenBBLFiles() override;

    // ---- Drawing file ---------------------------------------------------------------------
    std::string sTitle;             // the drawing's title (UTF-8, without trailing blanks)
    int16_t KeysLoaded = 0;         // a \KEYS or \METARECORDS payload was loaded
    int16_t ExtraDataLoaded = 0;    // an \EXTRADATA payload was loaded
    std::string savefile;           // the file a save writes, while it runs
    int16_t BlockOn = 0;            // block write mode of the save
    std::vector<int32_t> HandleCount;              // handles of the saved items (from 1)
    std::vector<std::string> lExistXpolylineIDs;   // keys of the extended polylines in use
    // Saves the drawing to the named file (full path by GiveMeFile) through
    // the walk's save mode, after collecting the handles and extended-polyline
    // keys in use. The file is written beside the target and renamed into
    // place: ok 1 and True only then; a failed write, payload or header item
    // gives ok 0 and False and keeps the old file and IsChanged. The first
    // save over a file whose load failed first keeps that file's bytes beside
    // it ("<file>.damaged", the first free name) and names the copy in a
    // message; when no copy can be made the save fails and the file stays.
    bool SAVEsxdFile(const std::string& sxdfl, int16_t& ok);
    // Loads the named drawing file into the open, empty store. A missing file
    // is a new drawing (True). A bad or cut file: False and a message naming
    // it. The file is checked whole first: an empty file, a damaged header, a
    // payload that does not read whole or a section block without its end
    // loads nothing and leaves the store, its settings and IsChanged as they
    // were; at a fault among the record runs the whole records before it
    // stay. Nothing is written to the file.
    bool LOADsxdFile(const std::string& sxdfl);
    // ---- Output file of the walk's save and copy modes (cModSxd_savemode.cpp) ----
    // Show mode 3 writes a new file beside savefile and renames it into place
    // only when every write was whole (SaveOk 1); show mode 2 writes its
    // scratch copy file in place. thandle, tposit and erkod as LibFileIO
    // gives them; SaveFault is set by the first write that failed.
    int16_t thandle = 0, erkod = 0, SaveFault = 0, SaveOk = 0;
    int64_t tposit = 0;
    std::string bufferstr;  // record items of show mode 2 waiting for the copy file
    int16_t fXplKeys = 0;   // the handle collection also takes extended-polyline keys
    std::shared_ptr<win32::ReplacingFile> SaveTarget;
    // Opens savefile for show mode onlyselect (2 or 3); in mode 3 writes the
    // header item (the drawing's, or with BlockOn the block's) and the sections.
    void OpenWalkOutput(int16_t mode);
    // Writes the runs of one page between the run pattern findok and the gap
    // pattern finddel, up to endOfData (the first position past the data).
    void SavePageRuns(std::span<uint8_t> page, std::string_view findok, std::string_view finddel, int32_t endOfData);
    // Closes the output of show mode 3 and puts it in place when whole.
    void CloseSaveOutput();
    std::string LastObjs; // the records the last copy added (a range selection)
    // Handle, attribute and property jobs of the walk (rows from 1): the
    // job's handle list, the new handles given row for row, the attributes,
    // and the kinds, property texts and geometry read or written.
    std::vector<int32_t> InHandles, Handles;
    std::vector<KeloAttributes_t> klAttr;
    std::vector<int32_t> iType;
    std::vector<std::vector<std::string>> vProperies;
    std::vector<std::vector<float>> vData;
    // One KeloAttributes_t per handle (rows 1..n); False without a drawing
    // that keeps properties, with no handles, or when the walk failed.
    bool GetSxdAttributes(const std::vector<int32_t>& handles, std::vector<KeloAttributes_t>& attributes);
    // Kind, property texts and geometry per handle (rows 1..n); False as above.
    bool GetSxdProperties(const std::vector<int32_t>& handles, std::vector<int32_t>& types,
                          std::vector<std::vector<std::string>>& properties, std::vector<std::vector<float>>& data);

    // ---- View: world-to-screen mapping and zoom (control/view) ---------------------
    // View box and text box in pixels of the drawing surface, the aspect of
    // a pixel, the box's size in aspect-corrected pixels and the screen point
    // of the shown window's base corner.
    int32_t xminv = 0, yminv = 0, xmaxv = 0, ymaxv = 0;
    int32_t tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0;
    float horind = 0;
    int32_t scrwx = 0, scrwy = 0, minscrx = 0, minscry = 0;
    float synt = 0; // pixels per drawing unit
    float Minx = 0, Miny = 0, Maxx = 0, Maxy = 0;
    float ZoomDx = 0, ZoomDy = 0;
    float Xhorind = 0; // horind x synt
    // The stored zoom window; after a change it holds the shown window.
    float zx1 = 0, zy1 = 0, zx2 = 0, zy2 = 0;
    // Rows 1..ZoomStackMax, columns 1..4 = x1, y1, x2, y2; row 1 stands for
    // the whole drawing and is never written, index 1 is the empty stack.
    static constexpr int16_t ZoomStackMax = 100;
    std::vector<std::array<float, 5>> ZoomStack = std::vector<std::array<float, 5>>(ZoomStackMax + 1);
    int16_t ZoomStackIdx = 1;
    float Xsclorll = 0, Ysclorll = 0, Xsclorllp = 0, Ysclorllp = 0;
    int16_t fPrintZm = 0;

    // A result outside the Long range leaves that output unchanged.
    void SxdLngPoint(float& xp, float& yp, int32_t& xx, int32_t& yy);
    void SxdIntPoint(float& xp, float& yp, int16_t& xx, int16_t& yy);
    // World point of a pixel; outside the view box nothing is written.
    void SxdMouseXY(int16_t& xm, int16_t& ym, float& x, float& y, float& vav);
    float DrawUnitsX(int32_t xm);
    float DrawUnitsY(int32_t ym);
    // Reorders and stretches the caller's window in place.
    void ZoomRange(float& zx1, float& zy1, float& zx2, float& zy2);
    void NormalizeZoomRange(float& zx1, float& zy1, float& zx2, float& zy2) { ZoomRange(zx1, zy1, zx2, zy2); }
    // The screen layout from the drawing surface's size.
    void ResetScreen();
    bool OriginTopLeft();
    void GetZoomBounds(float& xMinZoom, float& xMaxZoom, float& yMinZoom, float& yMaxZoom);
    void SetZoomBounds(float xMinZoom, float xMaxZoom, float yMinZoom, float yMaxZoom, int16_t fPrintZm);
    void AddToZoomStack(float mzx1, float mzy1, float mzx2, float mzy2);

    // ---- View: bounds, drawing area and selection box (control/view) -----------------
    float PrintMinX = 0, PrintMinY = 0, PrintMaxX = 0, PrintMaxY = 0; // window to be printed
    float selx1m = 0, sely1m = 0, selx2m = 0, sely2m = 0;             // pick box or window
    float SelBndMaxX = 0, SelBndMinX = 0, SelBndMaxY = 0, SelBndMinY = 0, SelBndMaxZ = 0, SelBndMinZ = 0;
    // Extents met while a block insert is walked.
    float dmaxx1 = 0, dminx1 = 0, dmaxy1 = 0, dminy1 = 0, dmaxz1 = 0, dminz1 = 0;
    int16_t NewBlRange = 0;
    void GetBounds(float& bdminx1, float& bdmaxx1, float& bdminy1, float& bdmaxy1, float& bdminz1, float& bdmaxz1);
    // A flat rectangle (equal x or y limits) is refused; the rest is stored unordered.
    void SetBounds(float bdminx1, float bdmaxx1, float bdminy1, float bdmaxy1, float bdminz1, float bdmaxz1);
    void GetKeloBounds(float& bdminx1, float& bdmaxx1, float& bdminy1, float& bdmaxy1, float& bdminz1,
                       float& bdmaxz1);
    void SetKeloBounds(float bdminx1, float bdmaxx1, float bdminy1, float bdmaxy1, float bdminz1, float bdmaxz1);
    // The drawing area from the extents and the settings' default limits.
    void SxdWindowSize();
    void SetPrintBounds(float xMinZoom, float xMaxZoom, float yMinZoom, float yMaxZoom);
    void ErasePrintBounds() { fPrintZm = 0; }
    // Stored as given; the line renderer's copy is not refreshed.
    void SetSelmxy(float slx1m, float sly1m, float slx2m, float sly2m);
    void GetSelectBoxBounds(float& selx1m1, float& sely1m1, float& selx2m1, float& sely2m1);
    // Stored ordered and handed to the line renderer.
    void SetSelectBoxBounds(float selx1m1, float sely1m1, float selx2m1, float sely2m1);
    // Extents of the selected items by a walk; False (outputs untouched)
    // without a selection. The walk's job flags are cleared on every path.
    bool GetSelectBounds(float& xMin, float& yMin, float& zMin, float& xMax, float& yMax, float& zMax);
    // Every record from page 1, offset 1 to the last one written.
    void SetAllSelectStr();
    std::string GetExplodeStr() const { return ExplodeStr; }
    void SetExplodeStr(const std::string& myExplodeStr) { ExplodeStr = myExplodeStr; }

    // ---- View: segment primitives and the current pen (control/view) ---------------
    // The current pen is LayerNo and the pen of new items above: colour
    // ColorPenIndex, width WidthPen, line style LineStyle, point type
    // PointStyle, point flag PointFlag, elevation Elevation3D, height
    // Height3D, font slot TextStyleNo, text scale TextScale; with the
    // line-style scale, and the width and style of the segment being drawn.
    float LtypeScl = 0;
    int16_t DrawPax = 0, DrawStyle = 0;
    float pointW = 0;       // point marker radius
    int16_t where = 0;      // line routine output: 0 screen, 1 plot, 2 preview list, 3 fast lines
    int16_t inwinsel = 0;   // window selection takes only what lies wholly inside
    int16_t SelClr = 0;     // colour of selected items
    int16_t SelPoi = 32001; // the colour code that draws an item selected
    int16_t BakRnd = 0;     // background colour index
    int16_t Stclr = 0;      // colour of the crosshair and drag boxes
    // Pick state of the interactive commands: the pick point, mselect (1 a
    // pick is pending, 0 caught, -1 select all), window selection, the
    // selection state and the intersection segment of an intersection snap.
    float selxc = 0, selyc = 0;
    int16_t mselect = 0, selectw = 0, selecton = 0, intersecon = 0;
    float icx1 = 0, icy1 = 0, icx2 = 0, icy2 = 0;
    // Segments in drawing units through the line routine with the current
    // view: SxdLine with the pen's DrawPax and DrawStyle, SxdLineEx and
    // SxdPoint with their own (restored afterwards; -1 keeps the current).
    void SxdLine(float sx1, float sy1, float sx2, float sy2, int16_t atr);
    void SxdLineEx(float sx1, float sy1, float sx2, float sy2, int16_t atr, int16_t drPax, int16_t drStyle);
    void SxdPoint(float sx1, float sy1, int16_t atr, int16_t pStyle, int16_t pPax);
    void SxdCircle(float cx, float cy, float r, int16_t atr);
    // The pick test of one segment against the selection box; True on a hit.
    bool SxdSelectLine(float sx1, float sy1, float sx2, float sy2, int16_t atr);
    void GetPalette1(int16_t& LayerNo1, int16_t& GrClr1, int16_t& GrPax1, int16_t& GrStyle1, float& GrSthZ1a,
                     float& GrSthZ2a, int16_t& GrPnt1, int16_t& GrPtype1, int16_t& DrawPax1, int16_t& DrawStyle1);
    void SetPalette1(int16_t LayerNo1, int16_t GrClr1, int16_t GrPax1, int16_t GrStyle1, float GrSthZ1a,
                     float GrSthZ2a, int16_t GrPnt1, int16_t GrPtype1, int16_t DrawPax1, int16_t DrawStyle1);
    // Returns the previous DrawPax.
    int16_t SetDrawWidth(int16_t drPax);
    int16_t DrawWidth() const { return DrawPax; }
    void GetCurrentGraphClretc(int16_t& wh, int16_t& sclr, int16_t& spoi, int16_t& pax, int16_t& styl,
                               int16_t& bkr);
    // The pen from the settings store's pen properties (the layer is left alone).
    void RefreshStyle();
    // Zooms, clears the surface and redraws the whole drawing (not pushed
    // on the zoom stack).
    void SetNewZoomBounds(float& xMinZoom, float& xMaxZoom, float& yMinZoom, float& yMaxZoom);
    void GetSelectBoxData(int32_t& xminv1, int32_t& yminv1, int32_t& xmaxv1, int32_t& ymaxv1, int16_t& stclr1,
                          int16_t& mselect1, int16_t& selectw1, int16_t& selecton1, float& horind1);

    // ---- Record walk (control/view) -----------------------------------------------------
    // The walk over every record of the store (which 0: the records the job
    // selects; a kind: the visible records of that kind in the view). Its
    // job is the state of the instance; errors of its steps are resumed and
    // counted in WalkErrors.
    void ShowObjects(int16_t which);
    // Once a drawing is loaded (LShow 1 or more): lists the block files the
    // records use, nested blocks included, and keeps only those
    // (cModSxd1::KillNoKlBlkFiles); when a used block cannot be read nothing
    // is cleaned. The list is off afterwards.
    void KeepUsedBlockFiles();
    // Appends the block files the records use to listFile, their \BLOCKS
    // keys to keys; False when a page or a used block cannot be read whole.
    bool ListUsedBlockFiles(const std::string& listFile, std::vector<std::string>& keys);
    // No selection, and no command armed on one.
    void EraseSelStr()
    {
        SelectStr.clear();
        ActionState.CmdArmed = 0;
    }
    int32_t WalkErrors = 0;  // errors the last walk resumed
    // ---- Block walk (control/view) ----------------------------------------------------
    // The insert being walked: its matrix BLKT2 with the transform markers
    // BLKdim3 (non-zero: 3D) and BLKtrans (kind), its transform text
    // ParentBL (the parent of inserts nested in it), the accumulated
    // transform Tmat2d and btrns (1: applied, 0: identity, skipped). The
    // queue of nested inserts: RestBlock holds 2-byte slot numbers of
    // "~rest.tmp" (low byte first, oldest first; empty: no file open), Rnm
    // its file number, Rest and Stathm the slot's record and elevation
    // buffers. ShowFather 1 while a top-level insert is walked (0 for a
    // queued one); ExpodeFlag 1 once the explode wrote a copied record;
    // intersecoff 1 after the block walk's pick found an intersection;
    // fTextCmd113 1 while Explode_Block runs.
    LibMath::Matrix BLKT2, Tmat2d;
    int16_t BLKdim3 = 0, BLKtrans = 0, btrns = 0;
    std::string ParentBL, RestBlock, Rest, Stathm;
    int16_t Rnm = 0, ShowFather = 0, ExpodeFlag = 0, intersecoff = 0, fTextCmd113 = 0;
    // Walks the chunk bdwb (tbytes bytes of whole framed records in 16-bit
    // words, grown when it has no room for the two zero bytes after them)
    // from position apb1 to the record at ap1endb with the insert's
    // transform, in colour cclrb (-1 pick test, -3 collect lines), then
    // takes back the block extents into dmaxx1 .. dminz1, the intersection
    // into intersecoff and moves the pick box onto a hit point or arc.
    // BlockRf 0 or 1 a block chunk, 2 one record text (own transform only,
    // no queueing); BlockVer above 1: records carry a property part.
    void ShowBlocks(std::vector<int16_t>& bdwb, uint16_t tbytes, int16_t& cclrb, int16_t BlockRf, uint16_t apb1,
                    uint16_t ap1endb, const std::vector<std::string>& sProperties, int16_t OnlyLines, float BlockVer,
                    int16_t fBeginFile, const std::string& sKey);
    // Tmat2d and btrns from BLKT2: within 0.0001 of the identity both
    // matrices become the exact identity and btrns 0.
    void GetBlocksTransform();
    // The walk values the block walk copies at its entry.
    struct BlockNearValues {
        int16_t arxcc1 = 91, telch1 = 93, drawtrans1 = 0, FastTextOn1 = 0, NoTextOn1 = 0, DxfOutOn1 = 0;
        int16_t ExplodeOn1 = 0, OnlyBlock1 = 0, OnlyPointOn1 = 0, OnlyCircleOn1 = 0, StartPos1 = 22;
        float dmaxx = 0, dminx = 0, dmaxy = 0, dminy = 0, dmaxz = 0, dminz = 0;
        int16_t selecton1 = 0, intersecon1 = 0, endpoint1 = 0, inwinsel1 = 0, intersecoff1 = 0, where1 = 0;
    };
    void GetShowBlockNear(BlockNearValues& v);
    // Takes the oldest queued nested insert: its record (from its length
    // field to before its property part, its transform already composed)
    // and its elevation. The last slot closes and deletes "~rest.tmp"
    // before its block is walked; an unreadable slot drops the whole queue.
    // False when nothing could be taken.
    bool TakeRestSlot(std::string& record, float& elevation);
    // Drops the queue: "~rest.tmp" closed and deleted, the buffers emptied.
    void DropRestQueue();
    // Command state the interpreter sets for the running command. The
    // extents walk is ExtentsOn (1 the drawing, 2 an insert), the redraw of
    // the last command's records RedrawListOn, the redraw of the texts since
    // SetNewText NewTextOn (with TextRedrawOn while a text is inserted).
    int16_t onlyselect = 0, StayOld = 0, ZoomBox = 0;
    int16_t selectoff = 0, clipon = 0; // selecton, mselect, inwinsel: the pick state above
    int16_t RangeSel = 0, SelectAll = 0, SelectAdd = 1, drawchange = 0, eraseon = 0, noselected = 0;
    int16_t extendon = 0, extendoff = 0, refrxyz = 0, BreakOn = 0, BreakOff = 0, MultiOn = 0;
    std::array<int16_t, 1> ExplodeOn{}, ChangeText{}, RefrTxtArc{}, D3{};
    int16_t PeditOn = 0, DivideOn = 0, MeasureOn = 0, MakeVertOn = 0, InfoOn = 0, ChangeOn = 0, DxfOutOn = 0;
    int16_t fChangeFont = 0, fDrawText = 0, NoTextOn = 0, fCopyDone = 0;
    int16_t moveon = 0, rotateon = 0, scaleon = 0, mirroron = 0, StretchOn = 0, TranformOn = 0, redoon = 0;
    int16_t lineon = 0, firstsec = 0, transtart = 0, Matrch = 0;
    // The transformation of the selection the command runs.
    float theta = 0, RotX = 0, RotY = 0, mirX1 = 0, mirY1 = 0, mirX2 = 0, mirY2 = 0, ScaleX = 1, ScaleY = 1;
    LibMath::Matrix TransArr;
    int16_t OnlyPointOn = 0, endpointon = 0;
    // The corner the zoom refresh remembers, and its block refresh flag.
    float PrevZoomX2 = 0, PrevZoomY2 = 0;
    int16_t BlockRefresh = 0;
    std::string SelectStr2; // the second-pass selection of extend and trim
    // Pick, clip lists and object snap of the walk: what a pick walk leaves
    // for the interpreter and the edit passes that follow it.
    int16_t OnlyCircleOn = 0;   // tangent or quadrant snap: only ellipses, arcs and inserts
    // intersecoff: with the block walk's fields above
    // The box as the interpreter drew it before an object-snap walk.
    float OsnapUserX1 = 0, OsnapUserY1 = 0, OsnapUserX2 = 0, OsnapUserY2 = 0;
    std::string extstr;         // boundary pick: x1, y1, x2, y2 as four packed Singles
    // Lines picked for the two-line commands: count, first and second line,
    // the first line's address and the two pick points.
    int16_t flcnt = 0;
    float flx11 = 0, fly11 = 0, flx12 = 0, fly12 = 0, flx21 = 0, fly21 = 0, flx22 = 0, fly22 = 0;
    std::string firstff;
    float fletx1 = 0, flety1 = 0, fletx2 = 0, flety2 = 0;
    float TmpX1 = 0, TmpY1 = 0, TmpX2 = 0, TmpY2 = 0; // the last line picked while adding
    // Handles found by the clip-handles walk and their z-orders, from 1
    // (the end of the walk cuts them to the handles found).
    std::vector<int32_t> ClipHandles, zOrder;
    // Copies of the two lists (entry 0 unused).
    void GetClipHandlesArr(std::vector<int32_t>& handles, std::vector<int32_t>& zOrders);
    void EraseClipHandlesArr();
    // ---- Edit passes, transformation, drag preview and edit commands (control/view) ----
    // Line edits (with the picked lines above; in a cut pass line 2 holds
    // the two cut points): lines changed, the break points (after a cut, the
    // second piece), old segments of a restore (16 bytes per record), and
    // per end of the line to trim the distance and point of the nearest cut.
    int16_t extcnt = 0;
    std::string oldxyz;
    float ExtBoxX1 = 0, ExtBoxY1 = 0, ExtBoxX2 = 0, ExtBoxY2 = 0;
    float olddxy1 = 0, olddxy2 = 0, chx1 = 0, chy1 = 0, chx2 = 0, chy2 = 0;
    // Stretch window; per selected record the ends its stretch moved.
    float selx1 = 0, sely1 = 0, selx2 = 0, sely2 = 0;
    std::string UndofsStr;
    // Drag preview and copy: the displacement, the Offset command, the
    // box last previewed for a copied insert (erased at its next drawing).
    float x1dist = 0, y1dist = 0;
    int16_t OffsetOn = 0;
    struct PendingBox {
        int16_t on = 0;
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    } PendingBlockBox;
    // Record copies: the Offset command's distance; the records a property
    // rewrite replaces, one 3-byte address per record item committed to the
    // copy file, in its order (shown again when their item is not written).
    float OffsetD = 0;
    std::string CopySources;
    // The copies the last write-back of the copy mode added to the store,
    // each with its source's handle and the new handle it took, in order.
    struct CopyHandle {
        int32_t source = 0, copy = 0;
    };
    std::vector<CopyHandle> CopyHandles;
    // Rows of Handles (from 1, row for row with InHandles) still 0 take
    // the handle of a copy just written: that of the first copy of
    // InHandles(r), or InHandles(r) itself when it is a copy's.
    void TakeCopyHandles();
    // Edit commands: Divide's part count and line style, Measure's sum, the
    // vertex selection, the polyline Pedit builds, the extra walk asked of
    // the interpreter.
    // (fTextCmd113 and ExpodeFlag: with the block walk's fields above.)
    int16_t DivideCount = 0, DivideStyle = 0, PTaxiNomisi = 0, VertRec = 0, fMakeTriangle = 0;
    float MeasureD = 0;
    std::string VertexSel, BpolyStr;
    // Jobs on selected records: the new value of a property change (points
    // take it only with ChPstyle 1), the font and text of a text change, and
    // the block name a restore of a block's records carries into its undo.
    float ChangeW = 0;
    int16_t ChPstyle = 0, LastFont = 0, SetBlock = 0;
    std::string SelText, ShowBl;
    // The text a text or font change finds its item by.
    void SetSelText(const std::string& text) { SelText = text; }
    // The last text picked: its layer, colour and width; the block name of
    // the last insert picked through its block, as its record holds it.
    int16_t LastTextLayer = 0, LastTextColor = 0, LastTextPax = 0;
    std::string blkfile;

    // ---- Engine queries (control/view) --------------------------------------------------
    // Redo state: the pending redo string and its push flag, the engine's
    // own redo string (taken while ContRedo is 1).
    std::string redostr, CurRedoStr;
    int16_t RedoPush = 0;
    // A step of more than two entries: the redo strings of its entries
    // after CurRedoStr, the next at the back. RedoGroupNext: a Redo of the
    // step is queued, so the entries its walk records keep the rest.
    std::vector<std::string> RedoRest;
    bool RedoGroupNext = false;
    // The erase the walk runs is a Redo's: it takes the records it erased
    // before, whatever their layer now. Set by the Redo, cleared once the
    // walk is done; a user's own erase never carries it.
    bool RedoErase = false;
    // The first point of the line being entered (lineon and firstsec set).
    float LineStartX = 0, LineStartY = 0, LineStartZ = 0;
    // Toggle flags of the engine, 1 = on.
    int16_t FastTextOn = 0, OrthoOn = 0, GridOn = 0, SnapOn = 0, PlaneOn = 0;
    // One walk of every page with the record walker cAnalyze: 1 XML export,
    // 2 redraw inside a window, 3 and 6 item count, 4 handle swap, 5 extents.
    AnalyzeResult Analyze(int32_t lAnalyzeAction);
    // The selected items: 0 for none, the selection string's records (3
    // characters each), or with the whole-drawing marker the selectable
    // items the analysis walk counts (action 6).
    int32_t MaxSelectedItems();
    // The points of the vertex selection (VertexSel, records of VertRec
    // characters, 8 when VertRec is 0: x and y as 4-byte reals) into x and y
    // (1..n), z sized alike and left 0; 0 while point picking is off or no
    // point is held.
    int32_t GetVertexSelectPoints(rt::OneBased<float>& x, rt::OneBased<float>& y, rt::OneBased<float>& z);
    // Rebuilds VertexSel from x and y (z is not read, VertRec kept) and
    // shows the vertices in SelClr; 0 and the string kept when y holds
    // fewer values than x, else -1.
    int32_t SetVertexSelectPoints(const rt::OneBased<float>& x, const rt::OneBased<float>& y);
    // Redraws every page through the drawing API (the record walk when the
    // store is empty or no redraw was asked).
    void RedrawMemory();
    std::string GetRedoStr();
    // False (outputs untouched) outside a line input with a known first point.
    bool GetLineStartPoint(float& x, float& y, float& z);
    // Marks the caption of a toggle command that is on.
    void EnableOnoma(int16_t plhct, std::string& onoma);
    // The grid over the zoom window again, from the working copies.
    void RefreshActionGrid();

private:
    // The interpreter's start-up: every start value, the drawing the control
    // names opened, the command table read, the property refresh run.
    void KeloStartUp(KeloActionSteps& steps);
    // Takes over version, title, palette, fonts, layers, bounds and window
    // of a header item that was found readable.
    void LoadHeaderItem(std::string_view item);
    // The command support of the instance; error 91 when it has none.
    SxdCommandCalls& Kelo();
    int32_t NewHandleBytes(std::string& bytes);
    // AddInObjColorAndLayer's every case, in its order: the handle, then
    // the pen and the levels.
    void AddHeadGeneral(cAddString& builder);
    // The pen's four bytes: dim's sMySets where sets, else the store's pen.
    uint32_t HeadPen(const cKeloDim* dim, bool sets) const;
    // The head's 16 bytes added: the pen, the levels (elevation in the low
    // half), the plane flag and the handle's three bytes.
    void AddHead(cAddString& builder, uint32_t pen, uint64_t levels, int32_t handle);
    void Ready();
    bool Commit(int16_t mode);
    bool AutoRedraw();
    int32_t lastHandle_ = 0; // the handle given to the record written last
    // LastRec for a record written at that position of that page.
    void NoteLastRec(int64_t page, int64_t position);
    // WriteSxdObject's every case but a common record that fits the page.
    bool CommitRecord();
    // The whole numbers below taken from objpoi, kMaxBytes and aasxdar;
    // False, with nothing changed, when the quick commit cannot use them.
    bool QuickCommitFrom();
    // The bits of objpoi as the last common record left it, and its whole
    // number; those of the page end and the page number it was written
    // with, and theirs. Each pair always agrees (bits of 1.0 and 0.0 at
    // first), so equal bits give the whole number without a conversion.
    uint32_t fastObjpoi_ = 0x3F800000; // 1.0
    int64_t fastPosition_ = 1;
    uint32_t fastMaxBytes_ = 0;
    int64_t fastPageEnd_ = 0;
    uint32_t fastAasxdar_ = 0;
    int64_t fastPage_ = 0;
    // Where a commit of mode 1 takes its records from while an array commit
    // runs: dwb, or the records handed to it; empty otherwise (dwb then).
    std::span<const uint8_t> framed_;
    bool CommitFramed(std::span<const uint8_t> from, uint16_t tbytes);
    // A cleared page buffer.
    void NewPageBuffer();
    // The room left on the current page.
    int64_t PageRoom() const;
    // A checked run of a load whose page cut its check found (the first
    // record boundary that leaves no more than the room behind it; 0 when the
    // run goes whole): stored as WriteSxdArrayObject stores it, without its
    // walk over the records.
    bool WriteCheckedRun(std::span<const uint8_t> run, size_t cut);
    // Head of Direct_SxdLine and the values it was built from.
    struct HeadCache {
        std::string head;
        int16_t kind = -1, layer = 0, colour = 0, width = 0, style = 0, plane = 0;
        float elevation = 0, height = 0;
        bool mbf = false;
    } headCache_;
    void EnsureLayerFlags();

    const KeloParts& parts_;
    SxdLinks* links_ = nullptr;
    // The drawing file (as GiveMeFile names it) whose last load failed and
    // whose bytes are not kept aside yet; empty after a whole load.
    std::string unloadedFile_;
    bool closingAlone_ = false; // CloseSxdFilesAlone runs

    // Steps of every zoom: a flat window is refused (False); otherwise the
    // screen layout, the window stored and the zoom range applied.
    bool TakeZoomWindow(float xMinZoom, float xMaxZoom, float yMinZoom, float yMaxZoom);
};

// The engine links of an instance's store: error 91 when the instance has no
// store or its store no links.
SxdLinks& SxdLinksOf(int32_t klIndex);
SxdLinks& SxdLinksOf(const KeloParts& parts);
