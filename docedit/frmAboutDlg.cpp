/*
 * Builds a small fixed window from a control table and gives its button one action, to hide the
 * form; it reads and stores no document data.
 */
#include "docedit/frmAboutDlg.h"

namespace {

const forms::ControlDef Controls[] = {
    {.kind = forms::Kind::Label, .name = "lblAbout", .index = 0, .rect = {240, 240, 4920, 255},
     .caption = "lexor - Κειμενογράφος", .alignment = forms::Alignment::Center},
    {.kind = forms::Kind::Label, .name = "lblAbout", .index = 1, .rect = {240, 600, 4920, 255},
     .caption = "Επεξεργασία των εγγράφων του Tavlora", .alignment = forms::Alignment::Center},
    {.kind = forms::Kind::CommandButton, .name = "cmdOK", .rect = {2100, 1080, 1200, 375}, .caption = "&Ok"},
};

} // namespace

frmAboutDlg::frmAboutDlg(QWidget* parent) : forms::Form(parent)
{
    const forms::FormDef window = {.caption = "Περί του Κειμενογράφου", .width = 5520, .height = 2040,
                                   .borderStyle = forms::BorderStyle::FixedDialog, .minButton = false,
                                   .maxButton = false, .showInTaskbar = false,
                                   .startUpPosition = forms::StartUpPosition::CenterWorkArea};
    Build(window, Controls);
    // Both labels carry this name in the table with index 0 and 1, so one Bind call covers the
    // pair through a control array. The name has to match the table's spelling.
    Bind(lblAbout, "lblAbout");
    Bind(cmdOK, "cmdOK");
    cmdOK->setDefault(true);
    cmdOK->Click = [this] { Hide(); };
}
