/*
 * Asks for a number of rows and columns and inserts a table of that size into the text control.
 * The constructor builds the window and binds its controls, Form_Load fills both lists, and OK
 * turns their texts into counts with TableCount. The opener has to set TX before OK can be
 * pressed, since it starts null.
 */
#include "docedit/frmTableDlg.h"
#include "docedit/EscapeCancels.h"
#include "docedit/TX.h"
#include "platform/forms/ComboBox.h"
#include "platform/texteditor/TextEditor.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>

namespace {

constexpr int MostRows = 100, MostColumns = 12;

const forms::ControlDef frmTableDlgControls[] = {
    {.kind = forms::Kind::Label, .name = "lblRows", .rect = {240, 270, 1215, 255}, .caption = "Γραμμές"},
    {.kind = forms::Kind::ComboBox, .name = "cboRows", .rect = {1560, 240, 1095, 315}, .comboStyle = 0},
    {.kind = forms::Kind::Label, .name = "lblColumns", .rect = {240, 750, 1215, 255}, .caption = "Στήλες"},
    {.kind = forms::Kind::ComboBox, .name = "cboColumns", .rect = {1560, 720, 1095, 315}, .comboStyle = 0},
    {.kind = forms::Kind::CommandButton, .name = "btnOK", .rect = {2880, 240, 1215, 375}, .caption = "Ok"},
    {.kind = forms::Kind::CommandButton, .name = "btnCancel", .rect = {2880, 720, 1215, 375}, .caption = "Ακυρο"},
};

} // namespace

int TableCount(const QString& text, int most)
{
    // The clamp runs on the double, so a huge typed number is cut before it becomes an int. 2.5
    // gives 2, 3.5 gives 4, 0 is raised to 1, and 250 with a most of 100 gives 100.
    const double n = std::clamp(rt::RoundHalfEven(lexor::TX::LeadingNumber(text)), 1.0, double(most));
    return int(n);
}

frmTableDlg::frmTableDlg(QWidget* parent) : forms::Form(parent)
{
    const forms::FormDef window = {.caption = "Ιδιότητες πίνακα", .width = 4380, .height = 1740,
                                   .borderStyle = forms::BorderStyle::FixedDialog, .minButton = false,
                                   .maxButton = false, .showInTaskbar = false,
                                   .startUpPosition = forms::StartUpPosition::CenterWorkArea};
    Build(window, frmTableDlgControls);
    Bind(cboRows, "cboRows");
    Bind(cboColumns, "cboColumns");
    Bind(btnOK, "btnOK");
    Bind(btnCancel, "btnCancel");
    btnOK->setDefault(true);
    btnOK->Click = [this] { btnOK_Click(); };
    btnCancel->Click = [this] { Hide(); };
}

void frmTableDlg::Form_Load()
{
    for (int i = 1; i <= MostColumns; ++i) cboColumns->AddItem(QString::number(i));
    for (int i = 1; i <= MostRows; ++i) cboRows->AddItem(QString::number(i));
    // The selection comes after the loops because it picks one of the items they add.
    cboColumns->SetListIndex(1);
    cboRows->SetListIndex(1);
}

void frmTableDlg::btnOK_Click()
{
    // Takes the text and not the list index, so a typed count that is not in the list works too.
    TX->TableInsert(TableCount(cboRows->Text(), MostRows), TableCount(cboColumns->Text(), MostColumns), -1);
    Hide();
}

void frmTableDlg::keyPressEvent(QKeyEvent* e)
{
    if (!lexor::EscapeCancels(e, btnCancel)) forms::Form::keyPressEvent(e);
}
