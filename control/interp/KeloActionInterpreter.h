// The command interpreter of one control instance: what the drawing API
// layer asks of it (KeloInterpreter) forwarded to the step
// (cModSxd::KeloAction) and the engine's start (cModKelo::StartKelo), and
// the phases of the step (KeloActionSteps).
//
// The command handlers, the point step, the pick processing, the rest of
// the cancels and the redraw come with the commands; until then each
// stand-in records its call (StandInCalls) and ends the step normally. The
// key phase polls mouse and keys; what a key or typed text asks for and
// the mouse phase come later. The item data
// and direct-edit members answer as the API layer's stand-in does.
#pragma once

#include "control/api/InterpreterStandIn.h"
#include "control/store/KeloActionSteps.h"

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
    // Nothing to cancel until the Array command comes.
    void CancelMultiOn() override {}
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
    void MacroLines() override {}
    MouseNext MousePhase() override { return MouseNext::Nothing; }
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
    // dropped (a recorded stand-in until the commands build it).
    virtual void StringCancel();
    // cModSxd1::CancelVertexSel: vertex selection left (recorded likewise).
    virtual void VertexCancel();
    // The crosshair as last drawn taken away (cModSxd::CrosshairReset).
    void ResetCrosshair() override;
    // The running-command cancel, only while a command waits for its first
    // point with its selection prepared.
    void ConditionalCancel();
    // Cancel (1): the drag ended or the crosshair taken away, then the
    // cancel routine.
    void CancelOfStep();
    void Redraw() override;
    void ClearCommandLine() override;
    StepEnd ZoomBoxChecks() override { return StepEnd::End; }
    void CollectUserHandles() override {}
    // The mouse services installed again (PrgRest::SetMouseType).
    void SetMouseType(float mouseType) override;
    // cModKelo::GetStartSxd and the command table read from its path.
    void GetStartSxd() override;
    void LoadCommandTable() override;

    // A stand-in's call: its member and the action of the step.
    struct StandInCall {
        std::string member;
        int16_t energty = 0;
        bool operator==(const StandInCall&) const = default;
    };
    std::vector<StandInCall> StandInCalls;

protected:
    const KeloParts& Parts() const { return parts_; }
    // The shared end that queues an action for the next step: it becomes
    // the step's action and goes to the end of the queue; the step ends
    // normally.
    StepEnd QueueAction(int16_t action);

private:
    StepEnd Record(const char* member);
    const KeloParts& parts_;
};

// Installs the interpreter's maker for the controls of the calling thread.
void InstallInterpreterLibrary();
