/*
 * Builds a small form from the caller's controls plus a notice and a closing button. Everything is
 * placed from noticeTop, so the caller's rows fit above it; the button only hides the form.
 */
#include "quotation/clientbook/StandInForm.h"
#include <vector>

namespace {
const char* const NotAvailable = "Η λειτουργία αυτή δεν είναι ακόμη διαθέσιμη.";
} // namespace

StandInForm::StandInForm(const char* caption, QWidget* parent, std::span<const forms::ControlDef> extra,
                         int noticeTop)
    : forms::Form(parent)
{
    using forms::Kind;
    // The default noticeTop of 300 gives a height of 2700, with the button at 1500.
    const forms::FormDef window = {.caption = caption, .width = 6150, .height = noticeTop + 2400,
        .maxButton = false, .keyPreview = true, .startUpPosition = forms::StartUpPosition::CenterWorkArea};
    // Copied because the span is a read-only view of the caller's rows, and two more must follow
    // them.
    std::vector<forms::ControlDef> controls(extra.begin(), extra.end());
    controls.push_back({.kind = Kind::Label, .name = "Label1", .rect = {300, noticeTop, 5400, 900},
                        .caption = NotAvailable});
    controls.push_back({.kind = Kind::CommandButton, .name = "CmdClose", .rect = {2100, noticeTop + 1200, 1800, 450},
                        .caption = "&Επιστροφή"});
    Build(window, controls);
    Bind(Label1, "Label1");
    Bind(CmdClose, "CmdClose");
    SetEnterMovesNext(true);
    CmdClose->Click = [this] { CmdClose_Click(); };
}

QString StandInForm::NotAvailableText() { return QString::fromUtf8(NotAvailable); }

void StandInForm::CmdClose_Click() { Hide(); }
