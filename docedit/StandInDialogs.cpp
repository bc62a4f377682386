#include "docedit/StandInDialogs.h"

namespace {

const forms::ControlDef Controls[] = {
    {.kind = forms::Kind::Label, .name = "lblNotYet", .rect = {240, 240, 4800, 600},
     .caption = "Το παράθυρο αυτό δεν είναι ακόμη διαθέσιμο."},
    {.kind = forms::Kind::CommandButton, .name = "cmdOK", .rect = {3840, 1000, 1200, 420}, .caption = "&Ok"},
};

} // namespace

StandInDialog::StandInDialog(const char* caption, QWidget* parent) : forms::Form(parent)
{
    const forms::FormDef window = {.caption = caption, .width = 5400, .height = 2000,
                                   .borderStyle = forms::BorderStyle::FixedDialog, .minButton = false,
                                   .maxButton = false, .showInTaskbar = false,
                                   .startUpPosition = forms::StartUpPosition::CenterWorkArea};
    Build(window, Controls);
    // Needs Build first, which creates the controls the name refers to.
    Bind(cmdOK, "cmdOK");
    // Hides without destroying, because the caller still uses the dialog after the modal show, to
    // unload it.
    cmdOK->Click = [this] { Hide(); };
}
