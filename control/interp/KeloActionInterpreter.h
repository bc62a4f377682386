// The command interpreter of one control instance: what the drawing API
// layer asks of it (KeloInterpreter) forwarded to the step
// (cModSxd::KeloAction) and the engine's start (cModKelo::StartKelo), and
// the phases of the step (KeloActionSteps).
//
// The command handlers, the point step, the pick processing and the
// cancels are the commands' own; a test's interpreter that stands in for
// one records its call (StandInCalls). The key phase polls
// mouse and keys; the mouse phase turns a drag or a click into its
// result; the redraw finishes a step's drawing work. The item data
// and direct-edit members answer as the API layer's stand-in does.
#pragma once

#include "control/api/InterpreterStandIn.h"
#include "control/store/KeloActionSteps.h"
#include "control/store/KeloActionState.h"

#include <cstdint>
#include <string>
#include <vector>

struct KeloParts;

class KeloActionInterpreter : public InterpreterStandIn, public KeloActionSteps {
public:
    explicit KeloActionInterpreter(const KeloParts& parts);

    // ---- KeloInterpreter ----------------------------------------------------------------
    void KeloAction(int16_t& iActionType) override;
    void StartKelo() override;
    // The old design's mouse start-up (cModLb1::Mouseins).
    void Mouseins() override;
    // cModSxd1::SeeForCancel.
    bool SeeForCancel() override;

    // ---- Phases of the step --------------------------------------------------------------
    // Cancel (1), Cancel_Keep_Select_c (208), PolylineBackStep (522),
    // HideCursor (204) and Zoom (2).
    StepEnd CommonEnds(int16_t& mode) override;
    // ZoomWindow (112): the checks before the dispatch open the zoom box
    // window and hand it on as Zoom (2), which it runs as.
    StepEnd ZoomBoxWindow(int16_t& mode) override;
    StepEnd ViewCommands(int16_t& mode) override;
    StepEnd SelectionCommands(int16_t& mode) override;
    StepEnd EraseUndoRedo(int16_t& mode) override;
    StepEnd LineSnapCommands(int16_t& mode) override;
    StepEnd TransformCommands(int16_t& mode) override;
    StepEnd TrimEditCommands(int16_t& mode) override;
    // The engine's end (35) answers -1 in mode.
    StepEnd FileBlockCommands(int16_t& mode) override;
    StepEnd ShapeTextCommands(int16_t& mode) override;
    StepEnd DimensionCommands(int16_t& mode) override;
    StepEnd VertexCommands(int16_t& mode) override;
    StepEnd SelectionArming(int16_t& mode) override;
    StepEnd InterchangeCommands(int16_t& mode) override;
    StepEnd OutputCommands(int16_t& mode) override;
    StepEnd ProgramCommands(int16_t& mode) override;
    StepEnd TextCommands(int16_t& mode) override;
    StepEnd DrawingAids(int16_t& mode) override;
    StepEnd HelpListCommands(int16_t& mode) override;
    StepEnd LabelLayerCommands(int16_t& mode) override;

    // One polling step of mouse and keys, unless the mouse stands on a grip
    // of the marked region, and what its key does (cModSxd::KeyOfStep); a
    // click the container refused ends the step.
    KeyNext KeyInput() override;
    void TypedText() override;
    // The next macro lines (cModSxd3::MacroFileEnergeia) and the step's
    // part: a click becomes the point at the entry point or a pick box
    // around it; text that is no command goes to the typed-text processing.
    KeyNext MacroLines() override;
    // The mouse phase: the rubber box follows a drag, a finished drag box
    // ends as a selection box, the plot clip window or a zoom, zoom input
    // starts or ends its drag, and a click becomes a pick or a point (ortho
    // and the automatic snap applied).
    MouseNext MousePhase() override;
    // The end of a box drag inside the view: the box ordered, then a box
    // selection, the plot clip window or a zoom.
    void BoxDragResult();
    // An undo entry of kind 16 with the current zoom window, when zoom undo
    // is on and the zoom box window is closed.
    void ZoomUndoPush();
    void PointStep() override;
    void PickProcessing() override;
    // A command during a box drag: the rubber box erased, the drag ended
    // at the engine mouse, the crosshair reset, the running-command cancel,
    // every corner -1.
    void InterruptBoxDrag() override;
    void RunningCommandCancel() override;
    // The vertex cancel while KeepSelect is set, else the string cancel;
    // then the running-command cancel; KeepSelect 0.
    void CancelRoutine() override;
    // cModKelo::CancelStringS: the selection and the vertex selection
    // dropped (a vertex selection kept as the last one).
    virtual void StringCancel();
    // cModSxd1::CancelVertexSel: vertex selection left, its marks erased.
    virtual void VertexCancel();
    // The crosshair as last drawn taken away (cModSxd::CrosshairReset).
    void ResetCrosshair() override;
    // The running-command cancel, only while a command waits for its first
    // point with its selection prepared.
    void ConditionalCancel();
    // Cancel (1): the drag ended or the crosshair taken away, then the
    // cancel routine.
    void CancelOfStep();
    // The redraw of a step: the marked region, the surface, the walk and
    // its extra passes, the plot, the vertex marks, the per-command flags,
    // the scroll state, the 3D tool; then the save of the work drawing.
    void Redraw() override;
    // One walk over the records that draws the drawing.
    virtual void RedrawWalk();
    // The drawing surface cleared.
    virtual void ClearSurface();
    void ClearCommandLine() override;
    // The zoom box window before the dispatch: Redraw, Refresh, RePaint and
    // Cancel close it (the first three end the step); 112 opens it (the
    // main view saved, the action becomes Zoom), or first ends the command
    // that holds a selection and queues 112 again; an action the window
    // does not take queues Redraw before it and ends the step.
    StepEnd ZoomBoxChecks() override;
    // The walk collects the handles of the selected items the user made.
    void CollectUserHandles() override;
    // The mouse services installed again (PrgRest::SetMouseType).
    void SetMouseType(float mouseType) override;
    // cModKelo::GetStartSxd and the command table read from its path.
    void GetStartSxd() override;
    void LoadCommandTable() override;

    // The drag box with the interpreter's fields: the rubber box moved with
    // the pointer, the drag started (or its corner moved) at the engine
    // mouse, which takes the position the drag start gives back.
    virtual void NearDragOn1();
    virtual void DragStart();
    // Ortho on a second point and the automatic snap on a point, with the
    // interpreter's fields; each point asked is recorded in PointCalls.
    virtual void OrthoSecondPoint(float& x, float& y);
    virtual bool AutoOsnapApply(float& x, float& y);
    // The zoom box window's redraw: its view laid out and the last objects
    // drawn in it, then the main view's parameters back.
    virtual void ZoomBoxRedraw();
    // The vertex marks of VertexSel drawn in SelClr (flag: the no-pause
    // flag), and the last chosen vertex taken back.
    virtual void ShowVertices(int16_t flag);
    virtual void UndoLastVertexSel();
    // The transformation preview cancelled, the scroll-step refresh.
    virtual void TransformPreviewCancel();
    virtual void ScrollStepRefresh();
    // A point ortho or the snap was asked with: its member and the point.
    struct PointCall {
        std::string member;
        float x = 0, y = 0;
        bool operator==(const PointCall&) const = default;
    };
    std::vector<PointCall> PointCalls;

    // A stand-in's call: its member and the action of the step.
    struct StandInCall {
        std::string member;
        int16_t energty = 0;
        bool operator==(const StandInCall&) const = default;
    };
    std::vector<StandInCall> StandInCalls;

    // ---- Point step ------------------------------------------------------------------------
    // How a branch of the point step ends: through the end of the point
    // step, or at once (drawing to the device context stays on and the
    // crosshair is not drawn again).
    enum class PointEnd { Normal, AtOnce };
    // The branches the point step hands its point to.
    virtual PointEnd SegmentPoint(KeloActionState& a);       // lineon 1, ArcOn 0
    virtual PointEnd EllipsePoint(KeloActionState& a);       // ArcOn 1: ellipse or circle
    virtual PointEnd PolygonPoint(KeloActionState& a);       // ArcOn 2 or 3: polygon or box
    virtual PointEnd ThirdPoint(KeloActionState& a);         // wall, circle or arc by three points
    virtual PointEnd TwoPointEdit(KeloActionState& a);       // lineon 2: break, transformation, copy
    virtual PointEnd DwgImportPoint(KeloActionState& a);
    virtual PointEnd DxfOutPoint(KeloActionState& a);
    virtual PointEnd BlockInsertPoint(KeloActionState& a);
    virtual PointEnd DimensionLinePoint(KeloActionState& a); // Offset with DimOn 2
    virtual PointEnd OffsetCopyPoint(KeloActionState& a);
    virtual PointEnd TrianglePoint(KeloActionState& a);
    virtual PointEnd AnglePoint(KeloActionState& a);
    virtual PointEnd TextPoint(KeloActionState& a);
    virtual PointEnd VertexPickPoint(KeloActionState& a);
    virtual PointEnd PointElement(KeloActionState& a);
    // The first point of a one-point command, to the first job whose flag
    // is set, in a fixed order.
    PointEnd FirstPointDispatch(KeloActionState& a);
    // The records just written (ExplodeStr) pushed on the undo ring and
    // redrawn; nothing for an empty range.
    void NewRecordsUndoRedraw(KeloActionState& a);
    // The undo entry of the range (kind -18 for 517, else 18); nothing for
    // an empty range.
    void ExplodeRangeUndoPush(int16_t action);
    // An action appended to the queue for a later step.
    void QueueFollowUp(KeloActionState& a, int16_t action);

    // ---- Cancel of a running command ---------------------------------------------------------
    // The end of a transformation: its state reset and the preview lines
    // dropped, then the polyline finish.
    void EndOfTransformation();
    // A polyline being drawn completed as one record (undo kind 3), then
    // the end of the cancel (a one-point break drops the selection).
    void PolylineFinish();
    // The break pass: the walk breaks the picked item between the break
    // points (ExtBoxX1, ExtBoxY1 and ExtBoxX2, ExtBoxY2).
    virtual void BreakPass();

    // ---- Selection commands, arming, Erase, Undo and Redo --------------------------------
    // The handlers of SelectionCommands and SelectionArming, one per command.
    StepEnd SelectCommand(KeloActionState& a);       // 4
    StepEnd WinSelCommand(KeloActionState& a);       // 21, 27
    StepEnd UnselectCommand(KeloActionState& a);     // 22
    StepEnd SelectAddCommand(KeloActionState& a);    // 28, 29
    StepEnd SelectToggleCommand(KeloActionState& a); // 30
    StepEnd SelectVertexCommand(KeloActionState& a); // 74, 207
    StepEnd LastSvCommand(KeloActionState& a);       // 77
    StepEnd MakeSvCommand(KeloActionState& a);       // 78
    StepEnd SelectAllCommand(KeloActionState& a);    // 85
    StepEnd EraseCommand(KeloActionState& a);        // 23
    StepEnd UndoRedoCommand(KeloActionState& a);     // 24, 25
    // The arming block of the commands that act on the selection: False when
    // an armed command still waited and was cancelled, this one queued again.
    bool ArmingBlock(KeloActionState& a);
    // A running vertex selection kept as the last one and ended.
    void VertexSelectionEnd(KeloActionState& a);
    // enterm filled with the name of the step's action.
    void CommandNameBlock(KeloActionState& a);
    // The vertex-selection step (MakeSv, Dim, Area, the vertex commands):
    // one walk builds VertexSel from the one selected record (a circle's
    // or an ellipse's area shown at once for Area), then, unless the path
    // is collected as segments (PTaxiNomisi 1), the closing point dropped
    // and the object selection cancelled with the vertex selection kept.
    virtual void MakeVertexSelection();
    void ClearRedrawCache();
    // One undo entry (kind normalised) made the next walk's job; False for
    // an entry shorter than its kind's data.
    bool ApplyUndoEntry(KeloActionState& a, bool undo, int16_t kind, int16_t blokl, std::string& undostr);
    // ---- Two-point edits, transformation commands, view commands ---------------------------
    // The application step of a transformation or copy (the Before event,
    // the execution, the end of a transformation or the next copy's base);
    // the commands given with their data enter it directly.
    PointEnd ApplyEdit(KeloActionState& a);
    // A Before event cancelled: the command ends and a redraw is queued.
    PointEnd RefuseEdit(KeloActionState& a);
    // Whether the selected items stay within the store's coordinates once
    // the running transformation (or, for a copy, the offset) is applied;
    // a transformation without a matrix is not applied either.
    bool ResultsStorable(KeloActionState& a, bool transform);
    // The walk transforms or copies the selection through the work file;
    // then the user's and the API's new handles.
    void ExecuteOverSelection(KeloActionState& a, bool wasCopy);
    // The handlers of TransformCommands, one per command.
    StepEnd TransformMatrixCommand(KeloActionState& a); // 203
    StepEnd RotateCommand(KeloActionState& a);          // 13
    StepEnd MirrorCommand(KeloActionState& a);          // 14
    StepEnd ScaleCommand(KeloActionState& a);           // 15
    StepEnd MoveCommand(KeloActionState& a);            // 16
    StepEnd StretchCommand(KeloActionState& a);         // 57
    StepEnd ArrayCommand(KeloActionState& a);           // 60
    StepEnd NextCopyCommand(KeloActionState& a);        // 62
    StepEnd OffsetCommand(KeloActionState& a);          // 61
    // The number dialogs (cModKelo::ArrayDialogBox, DimDialogBox): columns
    // and rows of an Array, the distance of an Offset; True when accepted.
    virtual bool ArrayDialog(float& MultiMx, float& MultiMy);
    virtual bool DistanceDialog(float& distance);
    // ---- Shape, text, pen and text-display commands; edit commands ----------------------
    // The handlers of ShapeTextCommands, one per command.
    StepEnd EllipseCommand(KeloActionState& a);     // 42, 72
    StepEnd ArcCommand(KeloActionState& a);         // 43, 218
    StepEnd PolygonCommand(KeloActionState& a);     // 48
    StepEnd BoxCommand(KeloActionState& a);         // 49
    StepEnd TriangleCommand(KeloActionState& a);    // 142
    StepEnd TextCommand(KeloActionState& a);        // 44
    StepEnd FontBlockCommand(KeloActionState& a);   // 45
    StepEnd SetCommand(KeloActionState& a);         // 63
    StepEnd TextDisplayCommand(KeloActionState& a); // 46, 47, 82, 83
    // The start the text and pen commands share: the cancel routine, the
    // redraw when one is asked for, the grid when due.
    void TextCommandStart(KeloActionState& a);
    // The text of the step (Text, TextStyle, the scales) written at the
    // point without a transformation, its undo entry of kind ukind.
    void WriteTextAt(KeloActionState& a, float x, float y, float z);
    // The handlers of TrimEditCommands, one per command.
    StepEnd ExtendTrimCommand(KeloActionState& a); // 36, 38
    StepEnd FilletCommand(KeloActionState& a);     // 37
    StepEnd BreakCommand(KeloActionState& a);      // 39
    StepEnd PeditCommand(KeloActionState& a);      // 55
    StepEnd ExplodeCommand(KeloActionState& a);    // 54, 113
    // The handlers of ViewCommands, one per command.
    StepEnd AllCommand(KeloActionState& a);        // 3
    StepEnd PreviousCommand(KeloActionState& a);   // 26
    StepEnd View2DCommand(KeloActionState& a);     // 17
    StepEnd View3DCommand(KeloActionState& a);     // 18
    StepEnd RedrawCommand(KeloActionState& a);     // 31
    StepEnd RePaintCommand(KeloActionState& a);    // 205
    StepEnd RefreshCommand(KeloActionState& a);    // 202
    StepEnd ExtentsCommand(KeloActionState& a);    // 32, 84, 201
    StepEnd AutoLimitsCommand(KeloActionState& a); // 50
    StepEnd ZoomUndoCommand(KeloActionState& a);   // 51, 52
    StepEnd ViewKeyCommand(KeloActionState& a);    // the view keys
    // The zoom stack: reset (window all 0, position 1), push (not while the
    // dynamic zoom or the zoom box window is on) and store.
    void ZoomStackReset();
    void ZoomStackPush();
    void ZoomStackStore();

    // ---- Line commands, shapes, zoom subroutines and the pick ------------------------------
    // The handlers of LineSnapCommands, one per command.
    StepEnd LineCommand(KeloActionState& a);         // 5
    StepEnd PolylineCommand(KeloActionState& a);     // 6
    StepEnd PolylineStepCommand(KeloActionState& a); // 53
    StepEnd PointCommand(KeloActionState& a);        // 7
    StepEnd OsnapCommand(KeloActionState& a);        // 8 to 12, 64, 66, 219
    StepEnd NodeCommand(KeloActionState& a);         // 56
    StepEnd OrthoCommand(KeloActionState& a);        // 58, 59
    // Line input starts (the automatic snap's list made again first).
    void StartLineInput(KeloActionState& a);
    // A polyline starts: the page written out, its start remembered.
    void StartPolyline(KeloActionState& a);
    void PolylineAfterFull(KeloActionState& a, int16_t goesOn); // the polyline after a full one
    // The command end: the running-command cancel, the string cancel and
    // the command line cleared at the next step.
    void CommandEnd();
    // The ellipse of Xc, yc, aaR, bbR and its box written and drawn; nothing
    // for a zero radius.
    void WriteEllipse(KeloActionState& a);
    // The zoom to the drawing's limits (the zoom stack emptied) and the
    // redraw request, with the scroll steps recomputed first or not.
    void ZoomToLimits();
    void RedrawRequest(bool scroll);
    // A macro click's pick box: 0.5 by 0.5 around the point. The next pick
    // processing tests that box: its crosshair draws the pick cursor but
    // does not take the box from the pointer.
    void MacroClickPickBox(float x, float y);
    bool macroPickBox_ = false;
    void IntersectionReset();
    // The walk over the records under the pick box.
    virtual void PickPass();
    // The snapped point from what the pick pass found, to the point step.
    void ObjectSnapResolution(KeloActionState& a);
    // The block name handed over through the API: the next Block dialog
    // takes it (cModKelo::SetBlockName).
    void SetBlockName(const std::string& name) override;
    // One command of the vertex library through the command support
    // (cModKelo::VertexEnergeia): the API's curves and outlines reach it.
    void VertexEnergeia(int32_t energty, const std::string& VertInfo, const std::string& VertexSel, int16_t VertRec,
                        int16_t atr, const rt::OneBased<std::string>& sProperties) override;
    // ---- Vertex commands and the measuring commands -----------------------------------------
    // The handlers of DimensionCommands, tried in order; Unable when none
    // takes the action.
    StepEnd DivideCommand(KeloActionState& a);                // 65
    StepEnd VertexMeasureCommand(KeloActionState& a);         // 67, 79, 80 over a vertex selection
    StepEnd DimOneRecordCommand(KeloActionState& a);          // 79
    StepEnd AngCommand(KeloActionState& a);                   // 80
    StepEnd MeasureCommand(KeloActionState& a);               // 67
    StepEnd AreaCommand(KeloActionState& a);                  // 75
    StepEnd InfoCommand(KeloActionState& a);                  // 86
    // Dim goes on through Offset (61) with the dialog's distance.
    StepEnd DimOffsetStart(KeloActionState& a);
    // Dim and Area on one record: the vertex selection made and the command
    // queued again to work on it; without one the command ends.
    void VertexSelectionStart(KeloActionState& a);
    // After Area or Hatch: a vertex selection the command made is let go
    // with the command end, its marks never drawn.
    void VertexSelectionRelease(KeloActionState& a);

    // ---- Status and parameters (cModSxd_status.cpp) ------------------------------------------
    // The sixteen flags of the status record; the node snap (mode 1 with
    // only points) reads 8. SetKeloStatus stores them as given.
    void GetKeloStatus(KeloStatus_t& status) override;
    void SetKeloStatus(const KeloStatus_t& status) override;
    int32_t GetOSnapStatus() override;
    void GetCurrentOsnap(int16_t& intersection, int16_t& mode, int16_t& innerWindow) override;
    void GiveSelect(int16_t& value) override;
    int16_t GetPolyLnOn() override;
    int16_t GetNowIn() override;
    // Idle only without point picking, pan, dynamic zoom, zoom input, a
    // drag, a line waiting for its point or an extend under way.
    bool fActionInProgress() override;
    void SetSnap(int16_t SnapOn, float stepX, float stepY) override;
    void SetGrid(int16_t GridOn, float stepX, float stepY) override;
    bool GetSnap(float& stepX, float& stepY) override;
    // Runs the Snap command (90) with the steps as an automatic action;
    // False for a negative step, nothing changed.
    bool SetSnapDxy(float stepX, float stepY) override;
    void RefreshProprerties() override;
    void SetStretchBounds(float x1, float y1, float x2, float y2) override;
    void SetMoveData(float xDist, float yDist) override;
    void SetRotateData(float RotX, float RotY, float theta) override;
    void SetMirrorData(float mirX1, float mirY1, float mirX2, float mirY2) override;
    void SetScaleData(float sclx1, float scly1, float sclx2, float scly2) override;
    void SetTransformArray(const LibMath::Matrix& matrix) override;
    void SetCordXY(float x, float y) override;
    void SetSynt(float value) override;
    float GetSynt() override;
    void ResetMousePos() override;
    // Switches the multiple-copy input off.
    void CancelMultiOn() override;
    bool SetInHandles(const Handles& handles) override;
    // Empties the work arrays of the job walks, the transform and the clip lists.
    void EraseArrays() override;
    // The job walks by handle; each leaves the error flag False.
    bool GetSxdAttributes(const Handles& handles, rt::OneBased<KeloAttributes_t>& attributes) override;
    bool GetSxdProperties(const Handles& handles, rt::OneBased<int32_t>& types, PropertyLists& properties,
                          DataLists& data) override;
    // Writes the items again with the given properties (a Copy that moves
    // nothing); False when nothing is selected or the walk failed.
    bool SetSxdProperties(const Handles& handles, const rt::OneBased<int32_t>& types,
                          const PropertyLists& properties, const DataLists& data) override;
    void GetScrollData(float& wdminx, float& wdminy, float& wdmaxx, float& wdmaxy, float& zx1, float& zy1, float& zx2,
                       float& zy2, float& lineX, float& lineY, float& pageX, float& pageY) override;

    // ---- Program and text commands -------------------------------------------------------
    // After an outside program or a file change: the command-line text
    // forgotten, the pointer hidden, selections add again, the message line
    // erased and a redraw with menu and scroll change requested.
    void ScreenRestore();
    // A text (Icon 0) or a picture handed to the outside converter: the
    // command ends, and when the converter made its drawing file the next
    // point places it (DwgInOn 1); a named file that is missing beeps.
    // SelText is emptied.
    void ConversionStart(KeloActionState& a, int16_t Icon);
    // The outside tools the program and text commands run, through the
    // instance's cModLb1: the setup or install dialog, the EXEC program read from the work folder (nokexec 1: not
    // run), the converter of a text or picture (dxffl: the drawing file
    // made, empty for none) and the text-file check of a selected text
    // (ascfl: the text file it names, already acted on; empty for none).
    virtual void ExecBox(int16_t Dialog);
    virtual void ExecSxdProg(int16_t& nokexec);
    virtual void ConvertText(const std::string& SelText, std::string& dxffl, int16_t GrClr, int16_t Icon);
    virtual void NearGiveMeTextAsciiFile(int16_t energty, const std::string& SelText, std::string& ascfl,
                                         const std::string& SelectStr);
    // ---- Copy, paste, save, exit and the block commands (cModSxd_filecmd.cpp) ---------------
    // The handlers of FileBlockCommands, one per command.
    StepEnd CopyCommand(KeloActionState& a, int16_t& mode);  // 33, with the paste of the own clipboard
    StepEnd SaveCommand(KeloActionState& a, int16_t& mode);  // 34, 70
    StepEnd ExitCommand(KeloActionState& a, int16_t& mode);  // 35
    StepEnd BlockCommand(KeloActionState& a, int16_t& mode); // 40, 41, 117
    // The insertion of the block at the base point with the matrix: the
    // insert record with its undo entry, the library copy, the command end
    // and, for an existing block, the redraw of the record written.
    PointEnd InsertBlockAt(KeloActionState& a, int16_t iTrns, const LibMath::Matrix& matrix,
                           const std::vector<std::string>& props);
    // An existing block inserted: its name leaves the list of block files
    // to delete.
    void KeepInsertedBlockFiles(std::string& BFKill, const std::string& blockname);

protected:
    const KeloParts& Parts() const { return parts_; }
    // The shared end that queues an action for the next step: it becomes
    // the step's action and goes to the end of the queue; the step ends
    // normally.
    StepEnd QueueAction(int16_t action);

private:
    StepEnd Record(const char* member);
    void RecordPoint(const char* member, float x, float y);
    const KeloParts& parts_;
};

// Installs the interpreter's maker for the controls of the calling thread.
void InstallInterpreterLibrary();
