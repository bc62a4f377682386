// The command interpreter of one control instance: what the drawing API
// layer asks of it (KeloInterpreter) forwarded to the step
// (cModSxd::KeloAction) and the engine's start (cModKelo::StartKelo), and
// the phases of the step (KeloActionSteps).
//
// The command handlers, the point step, the pick processing and the rest
// of the cancels come with the commands; until then each stand-in records
// its call (StandInCalls) and ends the step normally. The key phase polls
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
    // Empties the clip-handle lists and resets the transform array.
    void EraseArrays() override;
    // The multiple-copy input switched off: MultiOn 0, the rest of the
    // copy's state kept.
    void CancelMultiOn() override;
    // The old design's mouse start-up (cModLb1::Mouseins).
    void Mouseins() override;
    // cModSxd1::SeeForCancel.
    bool SeeForCancel() override;

    // ---- Phases of the step --------------------------------------------------------------
    // Cancel (1), Cancel_Keep_Select_c (208), PolylineBackStep (522),
    // HideCursor (204) and Zoom (2).
    StepEnd CommonEnds(int16_t& mode) override;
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
    StepEnd ZoomBoxChecks() override { return StepEnd::End; }
    // The walk collects the handles of the selected items the user made.
    void CollectUserHandles() override;
    // The mouse services installed again (PrgRest::SetMouseType).
    void SetMouseType(float mouseType) override;
    // cModKelo::GetStartSxd and the command table read from its path.
    void GetStartSxd() override;
    void LoadCommandTable() override;

    // Named stand-ins, recorded, until the commands and the drag routines
    // build them: the rubber box moved, the drag started at the engine
    // mouse, ortho and the automatic snap on a point (no change, no snap),
    // the vertex marks erased and the last vertex dropped, the zoom box
    // window's redraw, the vertex marks drawn, the transformation preview
    // cancelled, the scroll-step refresh.
    virtual void NearDragOn1();
    virtual void DragStart();
    virtual void OrthoSecondPoint(float& x, float& y);
    virtual bool AutoOsnapApply(float& x, float& y);
    virtual void ShowVertices(int16_t flag);
    virtual void UndoLastVertexSel();
    virtual void ZoomBoxRedraw();
    virtual void TransformPreviewCancel();
    virtual void ScrollStepRefresh();
    // A point a stand-in was given: its member and the point.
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
    // The branches the point step hands its point to. Until the commands
    // build them each is a recorded stand-in that ends normally.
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

    // ---- Two-point edits, transformation commands, view commands ---------------------------
    // The application step of a transformation or copy (the Before event,
    // the execution, the end of a transformation or the next copy's base);
    // the commands given with their data enter it directly.
    PointEnd ApplyEdit(KeloActionState& a);
    // A Before event cancelled: the command ends and a redraw is queued.
    PointEnd RefuseEdit(KeloActionState& a);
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
    // A selection command's first step: False when another armed command
    // was cancelled and this one queued again; else two-point input starts.
    bool ArmCommand(KeloActionState& a);
    // The number dialogs, stand-ins (not accepted) until the dialogs come:
    // columns and rows of an Array, the distance of an Offset.
    virtual bool ArrayDialog(float& MultiMx, float& MultiMy);
    virtual bool DistanceDialog(float& distance);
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
    // A macro click's pick box: 0.5 by 0.5 around the point.
    void MacroClickPickBox(float x, float y);
    void IntersectionReset();
    // The walk over the records under the pick box.
    virtual void PickPass();
    // The snapped point from what the pick pass found, to the point step.
    void ObjectSnapResolution(KeloActionState& a);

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
