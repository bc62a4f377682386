// The stand-in of the command interpreter until it is built: each step
// takes the pending command number (cModKelo::GetActionID) and records
// it; the Exit command (35) answers -1, as the interpreter does. No action
// is ever in progress, and there is nothing to erase or cancel.
#pragma once

#include "control/common/KeloInterpreter.h"

#include <cstdint>
#include <vector>

class InterpreterStandIn : public KeloInterpreter {
public:
    explicit InterpreterStandIn(int32_t klIndex) : klIndex_(klIndex) {}

    void KeloAction(int16_t& iActionType) override;
    bool fActionInProgress() override { return false; }
    void EraseArrays() override {}
    void CancelMultiOn() override {}

    // The command numbers taken, in order.
    std::vector<int16_t> Taken;

private:
    int32_t klIndex_ = 0;
};
