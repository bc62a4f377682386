/*
 * Shows the print form for one official form from a button, and refuses to load with error 91
 * while no job database is open.
 */
#include "quotation/officialforms/OfficialFormStandIn.h"
#include "platform/runtime/Runtime.h"
#include "quotation/TavloraState.h"
#include "quotation/officialforms/PR_AithshOTE.h"

namespace {
const forms::ControlDef Controls[] = {
    {.kind = forms::Kind::CommandButton, .name = "CmdPrint", .rect = {2100, 300, 1800, 450}, .caption = "&Εκτύπωση"},
};
} // namespace

OfficialFormStandIn::OfficialFormStandIn(const char* caption, int selector, NeoErgo* sheet, QWidget* parent)
    : StandInForm(caption, parent, Controls, 1000), selector_(selector), sheet_(sheet)
{
    Bind(CmdPrint, "CmdPrint");
    CmdPrint->Click = [this] { CmdPrint_Click(); };
}

void OfficialFormStandIn::Form_Load()
{
    if (!JobDb) throw rt::Error(91);
}

void OfficialFormStandIn::CmdPrint_Click()
{
    // The print form chooses its document from this value while it loads, so it is set before
    // ShowModal; the colour is read before Unload.
    ReportSelector = float(selector_);
    PR_AithshOTE print(nullptr, sheet_);
    forms::ShowModal(&print);
    PrintedColour = print.TextColour();
    print.Unload();
}
