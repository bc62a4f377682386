// The shell's named stand-ins: what the control answers the shell's
// routines for the members not built yet. Each answers failure or nothing,
// never success; the code that builds a member replaces its stand-in here,
// or, for a public member, overrides it in the public members' object.
#include "control/api/cKeloNav.h"
#include "control/instance/KeloInstance.h"
#include "control/shell/KeloPublicCalls.h"
#include "control/shell/cKelo.h"
#include "control/shell/cKelo_host.h"
#include "control/store/cModSxd.h"
#include "platform/runtime/Runtime.h"


// Wait for the control's public printing member: nothing is printed.
bool KeloPublicStandIns::PrintToPrinter(const std::string& /*sPrinterName*/, int32_t /*klPaperSize*/,
                                        float /*UnitMM*/, float /*xMin*/, float /*yMin*/, float /*xMax*/,
                                        float /*yMax*/, bool /*fSelected*/, bool /*fLandScape*/, bool /*fExtends*/,
                                        bool /*fPrinterDialogOn*/)
{
    return false;
}
bool KeloPublicStandIns::PrintBox(float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/, bool /*fSelected*/)
{
    return false;
}

// Wait for the control's public clipboard members: nothing is copied or pasted.
bool KeloPublicStandIns::CopyToClipboard(int32_t /*lWidth*/, int32_t /*lHeight*/, bool /*fSelected*/,
                                         float /*xMin*/, float /*yMin*/, float /*xMax*/, float /*yMax*/,
                                         float /*sScale*/)
{
    return false;
}
int32_t KeloPublicStandIns::PasteFromClipboard(float /*xBase*/, float /*yBase*/, float /*dX*/, float /*dY*/,
                                               int32_t /*zOrder*/, int16_t /*iLayer*/, int32_t /*nMapMode*/)
{
    return 0;
}

// Waits for the control's public point-selection member: no selection starts.
bool KeloPublicStandIns::SelectPoints(const std::string& /*sSelectId*/, int32_t /*lPointsToSelect*/,
                                      bool /*fBoxOn*/, bool /*fNoSnapAndOrtho*/)
{
    return false;
}

// Waits for the control's public import members: nothing is imported.
void KeloPublicStandIns::ImportDropped(const std::string& /*kind*/, const std::string& /*file*/, float /*x*/,
                                       float /*y*/, rt::OneBased<int32_t>& /*Handles*/)
{
}

// Wait for the control's public picture members: no picture is added or measured.
int32_t KeloPublicStandIns::Add_Picture(const rt::OneBased<std::string>& /*files*/, float /*x1*/, float /*y1*/,
                                        float /*x2*/, float /*y2*/)
{
    return 0;
}
bool KeloPublicStandIns::GetPictureSize(const std::string& /*file*/, float& /*w*/, float& /*h*/) { return false; }

// Until the public members' own: the drawing API's redraw of every shape and
// the store's selected handles.
void KeloPublicStandIns::RedrawShapes()
{
    if (!k_.Nav())
        throw rt::Error(91);
    constexpr int32_t Shape_i = 7;
    k_.Nav()->RedrawItems(cKeloNav::Handles_t(), -1, Shape_i); // no handles listed: every item
}

rt::OneBased<int32_t> KeloPublicStandIns::SelectedHandles()
{
    if (!k_.Instance())
        throw rt::Error(91);
    std::vector<int32_t> padded;
    k_.Instance()->Store().GetAllHandles(padded, 1, false);
    return rt::OneBased<int32_t>::FromPadded(padded);
}
