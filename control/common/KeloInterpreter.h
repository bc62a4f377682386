// What the drawing API layer of an instance asks of its command
// interpreter: one interpreter call, whether an interactive action runs,
// the release of its work arrays and the cancel of a running Array input.
// The interpreter implements it; until it is built, the API layer's own
// stand-in answers (InterpreterStandIn, control/api), and tests put a
// recording fake in its place.
#pragma once

#include <cstdint>

class KeloInterpreter {
public:
    virtual ~KeloInterpreter() = default;
    // iActionType: 1 one step of the current action, 2 the pending command
    // number fetched first, 0 the start-up. Writes -1 back when the step ran
    // the Exit command (35); the caller then ends the engine.
    virtual void KeloAction(int16_t& iActionType) = 0;
    // True while any interactive action runs.
    virtual bool fActionInProgress() = 0;
    // Releases the interpreter's work arrays.
    virtual void EraseArrays() = 0;
    // Cancels a running Array input.
    virtual void CancelMultiOn() = 0;
};
