// Clearing the whole drawing of an instance: its record files and store
// (left open and empty), the handles, the redraw cache, the grip regions,
// the memory blocks, the fast caches and the work folder's temporary files;
// and the plot labels of the Windows-font texts.
#include "control/cad/cModLb1.h"

#include "control/cad/cXmem.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloProp.h"
#include "control/common/cMemStream.h"
#include "control/instance/KeloInstance.h"
#include "control/render/cKlMarkRegion.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd2.h"
#include "control/view/ViewLinks.h"

void cModLb1::ClearAllData()
{
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    sxd.CloseSxdFiles(-1);
    sxd.ResetSxdData();
    if (cHandle* handle = parts_.Handle)
        handle->ResetHandle();
    if (cMemStream* redraw = parts_.RedrawMem)
        redraw->DeleteAllData();
    if (cKeloProp* prop = parts_.KeloProp; prop && prop->SelectRegionOn() != 0)
        if (cKlMarkRegion* regions = parts_.KlMarkRegion)
            regions->KillRegions();
    if (cXmem* xmem = parts_.Xmem)
        xmem->CloseAllXmem();
    if (cModSxd2* sxd2 = parts_.ModSxd2)
        sxd2->KillAllFastMem();
    KillAllTemp();
    // The record files were closed to be opened again at once: the drawing
    // goes on with an open, empty store. They open after the temporary
    // files are gone, which would take the new page file with them.
    sxd.OpenSxdFiles();
}

// Destroying the drawing clears everything of the instance.
void ViewLinks::ClearAllData()
{
    if (cModLb1* lb1 = in_.Parts().ModLb1)
        lb1->ClearAllData();
}

// A text of a plot in a Windows font becomes a label of the plotter, sized
// by the two measures the text route hands over.
void ViewPainter::SetPLTText(const std::string& text, float x, float y, float height, float spacing, float angle,
                             int16_t colour)
{
    if (cModLb1* lb1 = in_.Parts().ModLb1)
        lb1->SetPLTText(text, x, y, height, spacing, angle, colour);
}
