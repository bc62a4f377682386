// What the outside-tool routines (cModLb1) ask of the command support: the
// engine's end over the instance's record store, extended memory and work
// folder lock, and the plot record file closed before the work files go. The control attaches one to its cModLb1.
#pragma once

#include "control/cad/cModLb1Calls.h"
#include "control/common/KeloParts.h"

class cModLb1CommandCalls : public cModLb1Calls {
public:
    explicit cModLb1CommandCalls(const KeloParts& parts) : parts_(parts) {}
    void EngineEnd() override;
    void CheckForOpenPrintFile() override;

private:
    const KeloParts& parts_;
};
