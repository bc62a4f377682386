/*
 * Hands each import or conversion to a cAcad object that lives only for that call and returns its
 * answer unchanged. The installer makes this class the one built when a control's cModLb1Calls is
 * asked for.
 */
#include "control/interp/InterpLb1Calls.h"

#include "control/api/cAcad.h"

bool InterpLb1Calls::ImportACADFile(const std::string& sACADFile, float pInsX, float pInsY, float pInsZ,
                                    const std::string& sLayerNames, const rt::OneBased<std::string>& sDxfProperties,
                                    bool fNoText, bool fNoBlock, bool fNoDimension, int32_t myIndex)
{
    cAcad acad;
    return acad.ImportACADFile(sACADFile, pInsX, pInsY, pInsZ, sLayerNames, sDxfProperties, fNoText, fNoBlock,
                               fNoDimension, myIndex);
}

bool InterpLb1Calls::ConvertDXFtoDWG(const std::string& sDxfFile, const std::string& sDWGFile, int32_t mIndex)
{
    cAcad acad;
    return acad.ConvertDXFtoDWG(sDxfFile, sDWGFile, mIndex);
}

void InstallInterpLb1Calls()
{
    // Each object keeps a reference to the parts, not a copy, so the parts must outlive it.
    cModLb1Calls::Make() = [](const KeloParts& parts) -> std::unique_ptr<cModLb1Calls> {
        return std::make_unique<InterpLb1Calls>(parts);
    };
}
