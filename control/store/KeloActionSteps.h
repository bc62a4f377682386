// The phases of an interpreter step that the command interpreter builds
// above the store: the handlers of the command groups, the point step, the
// pick processing, the cancels, the redraw, the key, typed-text and mouse
// phases and the start-up's command table. The step itself
// (cModSxd::KeloAction) calls them; the interpreter (control/interp)
// implements them.
#pragma once

#include <cstdint>

class KeloActionSteps {
public:
    virtual ~KeloActionSteps() = default;

    // Where a handler sends the step on: the end with the action check and
    // the redraw, the end after it (skipping both), the checks and the
    // dispatch again (the handler replaced energty), or the unable-command
    // ending.
    enum class StepEnd { End, AfterStep, DispatchAgain, Unable };
    // The handler of one group of actions; mode is the caller's mode
    // variable (-1 ends the engine).
    using Handler = StepEnd (KeloActionSteps::*)(int16_t& mode);

    // ---- Handlers of the dispatch, one per group of actions ------------------------------
    virtual StepEnd CommonEnds(int16_t& mode) = 0;          // 1, 2, 204, 208, 522
    virtual StepEnd ZoomBoxWindow(int16_t& mode) = 0;       // 112
    virtual StepEnd ViewCommands(int16_t& mode) = 0;        // zoom, pan, limits, cursor keys
    virtual StepEnd SelectionCommands(int16_t& mode) = 0;
    virtual StepEnd EraseUndoRedo(int16_t& mode) = 0;
    virtual StepEnd LineSnapCommands(int16_t& mode) = 0;    // lines, polylines, points, object snaps, ortho
    virtual StepEnd TransformCommands(int16_t& mode) = 0;   // transformations, arrays, offset
    virtual StepEnd TrimEditCommands(int16_t& mode) = 0;    // extend, trim, fillet, break, pedit, explode
    virtual StepEnd FileBlockCommands(int16_t& mode) = 0;   // copy, paste, save, exit, blocks
    virtual StepEnd ShapeTextCommands(int16_t& mode) = 0;   // shapes, texts, pens, text display
    virtual StepEnd DimensionCommands(int16_t& mode) = 0;
    virtual StepEnd VertexCommands(int16_t& mode) = 0;
    virtual StepEnd SelectionArming(int16_t& mode) = 0;
    virtual StepEnd InterchangeCommands(int16_t& mode) = 0;
    virtual StepEnd OutputCommands(int16_t& mode) = 0;      // plot, print, pictures
    virtual StepEnd ProgramCommands(int16_t& mode) = 0;     // files, programs, outside tools
    virtual StepEnd TextCommands(int16_t& mode) = 0;
    virtual StepEnd DrawingAids(int16_t& mode) = 0;
    virtual StepEnd HelpListCommands(int16_t& mode) = 0;
    virtual StepEnd LabelLayerCommands(int16_t& mode) = 0;

    // ---- Phases of the step ---------------------------------------------------------------
    // What the key phase leaves the step: the exit (no mouse answer),
    // typed text to look up, the mouse phase, or the checks before the
    // dispatch (a key that gave an action passes the mouse phase by).
    enum class KeyNext { Exit, TypedText, MousePhase, Checks };
    virtual KeyNext KeyInput() = 0;
    virtual void TypedText() = 0;
    // The next macro lines and what they gave: typed text to look up, or
    // the mouse phase (a command, a click or nothing).
    virtual KeyNext MacroLines() = 0;
    // What the mouse phase of an idle step made of a click.
    enum class MouseNext { Nothing, Pick, Point };
    virtual MouseNext MousePhase() = 0;
    virtual void PointStep() = 0;
    virtual void PickProcessing() = 0;
    // A box drag that a new command interrupts.
    virtual void InterruptBoxDrag() = 0;
    virtual void RunningCommandCancel() = 0;
    // The cancel routine of the start-up: no command, selection or vertex
    // selection left over.
    virtual void CancelRoutine() = 0;
    virtual void ResetCrosshair() = 0;
    // The redraw of a step; clears drawchange.
    virtual void Redraw() = 0;
    virtual void ClearCommandLine() = 0;
    // The zoom box window's part of the pre-dispatch checks; AfterStep ends
    // the step without running the action.
    virtual StepEnd ZoomBoxChecks() = 0;
    // The user-handle collection of a changed selection.
    virtual void CollectUserHandles() = 0;
    // The mouse services installed again for the interpreter's mouse type.
    virtual void SetMouseType(float mouseType) = 0;
    // The start-up's screen and command-line values and the command table.
    virtual void GetStartSxd() = 0;
    virtual void LoadCommandTable() = 0;
};
