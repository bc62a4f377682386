// The run-time state of one control instance: the blackboard that the
// engine classes of the instance share. Pause and redirect flags, the output
// target, selection and region, mouse and view gestures, the working folders
// and the open drawing, the traversal's job flags, the change and repaint
// tracking the event pump turns into events, the own clipboard block and the
// undo-record range, and the shape recorder that layers filled shapes by
// z-order for one redraw.
//
// One object per instance, reached through its parts
// (KeloParts::KeloDim). Plain fields are public members; members with
// behaviour are functions. Flags that pause, redirect or start a job are set
// and set back by the routine that needs them; nothing counts them.
#pragma once

#include "control/common/KeloParts.h"

#include "control/common/KeloFill_t.h"
#include "control/common/LibMath.h"
#include "platform/runtime/Variant.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class cMemStream;

class cKeloDim {
public:
    // programDir: the host's program folder, the first shared block-library
    // folder (sLibDir).
    cKeloDim(const KeloParts& parts, std::string_view programDir);
    ~cKeloDim();
    cKeloDim(const cKeloDim&) = delete;
    cKeloDim& operator=(const cKeloDim&) = delete;

    int32_t klIndex();
    const KeloParts& Parts() const { return parts_; }

    // ---- Own clipboard block ------------------------------------------------
    int32_t CopyKELO = 0; // 0 normal, 1 while copying, 2 while pasting
    rt::Variant CopyKELOClipboard;      // bytes of the copied records
    rt::Variant CopyKELOClipboardExtra; // bytes of their section data
    float CopyBx = 0, CopyBy = 0;

    // ---- Pause and suppression ------------------------------------------------
    bool PauseRaiseEvents = false;
    bool UndoPause = false;
    bool PauseZoomEvents = false;
    bool PauseClick = false;
    bool PauseMouseMove = false;
    bool PauseRepainted = false;
    bool fNoPaintEvents = false;
    bool StopTimerOn = false;
    bool StopActionsOn = false;
    bool StopMouseOn = false;
    bool FreezeDraw = false;
    bool Loading = false;

    // ---- Output target and drawing state ----------------------------------------
    bool WriteTohDC = false;
    bool WriteToSVG = false;
    bool WriteToSWF = false;
    bool WMFExport = false;
    bool OldVectors = false;
    std::string sPlotFile;
    bool IsPrinting = false; // also the abort flag of a print job
    int32_t PrintingMaxPage = 0;
    bool NoShowGrid = false;
    bool NoCursorOn = false;
    bool DrawingBMPOn = true;
    bool IsFillPolygon = false;
    bool CrossHairOn = false;
    bool SelectIsVisible = false;
    bool SelectionColorOn = false;
    int32_t SelectionRGBColor = 16711680;
    int16_t CurrentColor = 0; // palette index of the item being drawn
    int16_t ShowClr = 0;      // colour of a redraw-handles job; -1 keeps the items' own
    bool MyColorAndStyle = false;
    bool FastInMemory = true;
    bool FastLinesOn = true;
    int16_t TextStyle = 0;
    std::string sMySets; // layer, colour, width, style of the next record
    bool MagnifyOn = false;
    int16_t PicControlIndex = 0;
    int32_t BitmapHandle = 0;
    std::vector<int32_t> BitmapPix; // captured pixels, row after row; empty: none
    int32_t BitmapWidth = 0, BitmapHeight = 0;
    bool GridIsDrawingNow = false;

    // ---- Selection, region and point selection -----------------------------------
    float xMinSel = 0, yMinSel = 0, zMinSel = 0, xMaxSel = 0, yMaxSel = 0, zMaxSel = 0;
    float xMinSelB = 0, yMinSelB = 0, xMaxSelB = 0, yMaxSelB = 0;
    bool RegionHasBorders = false;
    bool RegionTransformOn = false;
    int32_t SelectFilter = 0;
    int16_t KindSelected = 0;
    int32_t LastSelectHandle = 0;
    bool TransformStay = false;
    bool SelectPoints = false;
    int32_t PointsToSelect = 0;
    std::string SelectPointsId;
    bool SelectPointsFree = false;
    bool SelectPointsBoxOn = false;

    // ---- Mouse and view gestures -------------------------------------------------------
    int16_t KlMouseX = 0, KlMouseY = 0;
    float MouseType = 0;
    float MousePress = 0;
    bool MouseIsDraging = false;
    bool PanOn = false;
    float PanX = 0, PanY = 0;
    bool ZoomDynamicOn = false;
    float DragCenterX = 0, DragCenterY = 0;
    float KeloSynt = 0;
    bool ZoomChange = false;
    bool fZmAllChange = false;
    bool fScrollchange = false;
    bool fNotNormalizeZoom = false;
    bool fNotAddInStack = false;
    std::string MsgXY;

    // ---- Folders and the open drawing ----------------------------------------------------
    // Each folder reads back with a trailing "/" (an empty one stays empty);
    // setting one stores it so and creates the folder, ignoring failure.
    std::string sDirOpt();
    void sDirOpt(std::string_view folder);
    // Where the option files are read and written: the options folder, or
    // with none set the work folder's "~OPTKELO/" (made when asked for),
    // never the process's current folder. Empty when neither is set.
    std::string OptionsFolder();
    std::string sDataDir();
    void sDataDir(std::string_view folder);
    std::string sLibDir();
    void sLibDir(std::string_view folder);
    std::string sWorkDir();
    void sWorkDir(std::string_view folder);
    std::string sComDir();
    void sComDir(std::string_view folder);
    // sWorkDir + "KLF/"; not created here.
    std::string sKLFDir();
    std::string sKeloFile;
    bool FileIsTemporary = false;
    // 1.0 (reals in MBF) switches the MBF mode of this instance on, any other
    // value off.
    float DrawVersion() const { return DrawVersion_; }
    void DrawVersion(float version);
    bool Properties_On = false;

    // ---- Traversal jobs --------------------------------------------------------------------
    bool fExitAction = false;
    bool fHandlesJob = false;
    bool GetHandles = false;
    bool CntHandles = false;
    bool GetAttr = false;
    bool GetProperty = false;
    bool SetProperty = false;
    bool NewHandles = false;
    bool UserHandles = false;
    bool PutHandles = false;
    bool RedrawHandles = false;
    bool RedrawAllItems = false;
    bool GetClipHandles = false;
    bool GetSelectBorder = false;
    int32_t CheckHandle = 0;
    int32_t ItemType = 0;
    int32_t GetKloHandles = 0;
    int16_t GetKloHandlesType = 0;
    bool fError = false;
    bool RePaintOn = false;
    bool AutoAction = false; // items made by an API call: no user handles
    bool ExtractOff = false;

    // ---- Change, undo and repaint tracking ------------------------------------------------------
    bool DrawingChange = false;
    bool IsChanged = false;
    bool ResetOn = false;
    std::string PushRedoStr;
    bool ShapeWasSelected = false;
    bool ShapeRecorderOn = false;

    // Takes DrawingChange and clears it; when it was set, sends the
    // instance's engine command 1 (cancel).
    bool GetDrawingChange();
    // Ignored while fNoPaintEvents or PauseRepainted.
    bool fDrawingRepainted() const { return fDrawingRepainted_; }
    // Inline, with AddRepaintHandle's common case: every line drawn asks.
    void fDrawingRepainted(bool value)
    {
        if (!fNoPaintEvents && !PauseRepainted)
            fDrawingRepainted_ = value;
    }
    // Ignored while PauseRepainted.
    int32_t RepaintedHandle() const { return RepaintedHandle_; }
    void RepaintedHandle(int32_t handle);
    // Appends a handle once per run (not 0, not the last one added); the
    // list grows by 10,000 entries at a time.
    void AddRepaintHandle(int32_t repHandle)
    {
        if (!PauseRepainted && repHandle != 0 && repHandle != lastRepainted_)
            AppendRepaintHandle(repHandle);
    }
    void EraseRePaintedHandles();
    // pHandles: the handles at 1..count, or the single element 0.
    bool GetDrawingRepainted(std::vector<int32_t>& pHandles);
    // Upper bound of the repainted-handle list (0 when there is none).
    int32_t RePaintedHandlesUBound() const;

    // The page being printed; a page other than 0 raises the page-changed
    // flag that PrintingPageChanged takes once.
    int32_t PrintingNowPage() const { return PrintingNowPage_; }
    void PrintingNowPage(int32_t page);
    bool PrintingPageChanged();

    // The language's resource number: Greek 1, Italian 3, French 4, else 2.
    int16_t GetCountry();
    int16_t GetDrawHandleClr(int16_t DrawClr) const { return ShowClr != -1 ? ShowClr : DrawClr; }
    bool OsnapOrIntersecOn();
    bool SelectForHideOn();
    void CancelSelectPoints();

    // The range of records made while the undo recorder is on: the first and
    // the latest record address, 3 characters each.
    void UndoRec_Delete() { undoRec_.clear(); }
    std::string UndoRec_Get() const { return undoRec_; }
    void UndoRec_Add();
    // The same for an entry that names several new records: an empty range
    // starts at the entry's first record, not only at its last.
    void UndoRec_Add(std::string_view firstOfEntry);

    // ---- Shape recorder ------------------------------------------------------------------
    // While ShapeRecorderOn, the engine's filled-polygon primitive files each
    // shape here instead of drawing it; finishing replays them lowest
    // z-order first, so higher z-orders cover lower ones.
    // Starting throws away whatever an earlier start filed and not drawn.
    void StartShapeRecorder();
    // Turns the recorder off, draws what was filed, then drops table and store.
    void FinishShapeRecorder();
    // Draws the filed shapes by z-order through the engine; False when none
    // was filed.
    bool PlayAllShapes();
    // Files one shape (vertices at 1..nCount) as the primitive received it;
    // True when it was stored. False with the recorder not started or when
    // the shape encodes to nothing.
    bool PushShape(const std::vector<float>& lpPointX, const std::vector<float>& lpPointY, int32_t nCount,
                   const KeloFill_t& mFillType, int32_t ShapeType, int16_t shBrdClr, int32_t lBrdWidth,
                   int16_t shBrdStyle, bool fIsSel);
    // Inspection of the recorder's state: shapes filed, rows available, rows
    // of the index table held (0 when freed), whether a store is held.
    int32_t ShapeCount() const { return shapeCount_; }
    int32_t ShapeCapacity() const { return shapeCapacity_; }
    size_t ShapeTableRows() const { return shapeTable_.size(); }
    bool HasShapeStore() const { return shapeStore_ != nullptr; }

private:
    // AddRepaintHandle past its checks.
    void AppendRepaintHandle(int32_t repHandle);

    const KeloParts& parts_;
    std::string sDirOpt_, sDataDir_, sLibDir_, sWorkDir_, sComDir_;
    float DrawVersion_ = 0;
    int32_t PrintingNowPage_ = 0;
    bool pageChanged_ = false;
    bool fDrawingRepainted_ = false;
    int32_t RepaintedHandle_ = 0;
    std::vector<int32_t> repainted_; // index 0 unused
    int32_t repaintedCount_ = 0;
    int32_t repaintedCapacity_ = 0;
    int32_t lastRepainted_ = 0;
    std::string undoRec_;
    // Shape recorder: row n of the table holds shape n (col1) and its
    // z-order (col2); rows 0..capacity, row 0 unused.
    int32_t shapeCount_ = 0;
    int32_t shapeCapacity_ = 0;
    std::vector<LibMath::SortRow> shapeTable_;
    std::unique_ptr<cMemStream> shapeStore_;
};
