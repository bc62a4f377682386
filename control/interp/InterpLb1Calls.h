// The outside-tool calls of a control with its command interpreter: the
// command support's engine end, and the DWG and DXF import and the DWG
// conversion through the importer cAcad, one object per call.
#pragma once

#include "control/commands/cModLb1CommandCalls.h"

class InterpLb1Calls : public cModLb1CommandCalls {
public:
    using cModLb1CommandCalls::cModLb1CommandCalls;
    bool ImportACADFile(const std::string& sACADFile, float pInsX, float pInsY, float pInsZ,
                        const std::string& sLayerNames, const rt::OneBased<std::string>& sDxfProperties, bool fNoText,
                        bool fNoBlock, bool fNoDimension, int32_t myIndex) override;
    bool ConvertDXFtoDWG(const std::string& sDxfFile, const std::string& sDWGFile, int32_t mIndex) override;
};

// Installs the maker of these calls (cModLb1Calls::Make) for the controls of
// the calling thread.
void InstallInterpLb1Calls();
