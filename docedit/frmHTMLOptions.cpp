/*
 * Lets the user choose one of four stylesheet modes and a file name for HTML, and keeps both as
 * load-save attributes of the text control. Form_Load turns attribute 9 into a selected button and
 * attribute 8 into the file name; the OK handler does the reverse. Option links a mode number to
 * its button in both directions. Clicking a mode button also decides whether the file name can be
 * edited. Without a text control the dialog still opens and closes, but loads and stores nothing.
 */
#include "docedit/frmHTMLOptions.h"

#include "docedit/EscapeCancels.h"
#include "platform/texteditor/TextEditor.h"

namespace {

using forms::Kind;

const forms::ControlDef frmHTMLOptionsControls[] = {
    {.kind = Kind::Frame, .name = "fraStylesheet", .rect = {240, 180, 5400, 2700},
     .caption = "HTML stylesheet save options"},
    {.kind = Kind::OptionButton, .name = "optNoStylesheet", .container = "fraStylesheet", .rect = {240, 300, 4800, 300},
     .caption = "No stylesheet"},
    {.kind = Kind::OptionButton, .name = "optInlineStylesheet", .container = "fraStylesheet",
     .rect = {240, 660, 4800, 300}, .caption = "Inline stylesheet"},
    {.kind = Kind::OptionButton, .name = "optSaveButDoNotOverwriteExistingFile", .container = "fraStylesheet",
     .rect = {240, 1020, 4800, 300}, .caption = "Save but do not overwrite existing file"},
    {.kind = Kind::OptionButton, .name = "optSaveStylesheetInSeperateFile", .container = "fraStylesheet",
     .rect = {240, 1380, 4800, 300}, .caption = "Save stylesheet in seperate file"},
    {.kind = Kind::Label, .name = "lblStylesheetFile", .container = "fraStylesheet", .rect = {240, 1800, 4800, 300},
     .caption = "Stylesheet file name (optional):"},
    {.kind = Kind::TextBox, .name = "txtStylesheetFile", .container = "fraStylesheet", .rect = {240, 2140, 4900, 330}},
    {.kind = Kind::CommandButton, .name = "cmdOK", .rect = {3000, 3060, 1200, 400}, .caption = "Ok"},
    {.kind = Kind::CommandButton, .name = "cmdCancel", .rect = {4440, 3060, 1200, 400}, .caption = "Cancel"},
};

} // namespace

frmHTMLOptions::frmHTMLOptions(QWidget* parent) : forms::Form(parent)
{
    const forms::FormDef window = {.caption = "HTML Options", .width = 6000, .height = 4000,
                                   .borderStyle = forms::BorderStyle::FixedDialog, .minButton = false,
                                   .maxButton = false, .showInTaskbar = false,
                                   .startUpPosition = forms::StartUpPosition::CenterWorkArea};
    Build(window, frmHTMLOptionsControls);
    Bind(optNoStylesheet, "optNoStylesheet");
    Bind(optInlineStylesheet, "optInlineStylesheet");
    Bind(optSaveButDoNotOverwriteExistingFile, "optSaveButDoNotOverwriteExistingFile");
    Bind(optSaveStylesheetInSeperateFile, "optSaveStylesheetInSeperateFile");
    Bind(lblStylesheetFile, "lblStylesheetFile");
    Bind(txtStylesheetFile, "txtStylesheetFile");
    Bind(cmdOK, "cmdOK");
    Bind(cmdCancel, "cmdCancel");
    // The mode buttons share one handler, which looks at the buttons' values and so needs no mode
    // passed in. Option returns bound members, so the Bind calls must come first.
    for (int mode = 0; mode < 4; ++mode) Option(mode)->Click = [this] { EnableStylesheetFile(); };
    cmdOK->setDefault(true);
    cmdOK->Click = [this] {
        // The index of the selected button becomes attribute 9, stored as a 16-bit value; "Inline
        // stylesheet" gives 1. With no button selected the attribute keeps its earlier value.
        for (int mode = 0; mode < 4; ++mode)
            if (TX && Option(mode)->Value()) TX->SetLoadSaveAttribute(9, rt::Variant(int16_t(mode)));
        // The file name is written in every mode, also when its field is disabled or empty.
        if (TX) TX->SetLoadSaveAttribute(8, rt::Variant(txtStylesheetFile->Text()));
        Hide();
    };
    cmdCancel->Click = [this] { Hide(); };
}

// The position in this array is the number stored in attribute 9, so reordering it changes the
// meaning of stored settings. The index is not checked: callers must pass 0 to 3.
forms::OptionButton* frmHTMLOptions::Option(int mode) const
{
    forms::OptionButton* const options[] = {optNoStylesheet, optInlineStylesheet, optSaveButDoNotOverwriteExistingFile,
                                            optSaveStylesheetInSeperateFile};
    return options[mode];
}

// Modes 2 and 3 enable the name field with its label; modes 0 and 1 disable them but leave the
// typed text in place.
void frmHTMLOptions::EnableStylesheetFile()
{
    const bool file = optSaveButDoNotOverwriteExistingFile->Value() || optSaveStylesheetInSeperateFile->Value();
    lblStylesheetFile->SetEnabled(file);
    txtStylesheetFile->SetEnabled(file);
}

void frmHTMLOptions::Form_Load()
{
    // Without a text control the mode is -1, which fails the range test below just as an unknown
    // stored value does. No button is selected then, and Option is never called with a bad index.
    const int mode = TX ? TX->LoadSaveAttribute(9).toInt() : -1;
    if (mode >= 0 && mode < 4) Option(mode)->SetValue(true);
    if (TX) txtStylesheetFile->SetText(TX->LoadSaveAttribute(8).toString());
}

void frmHTMLOptions::keyPressEvent(QKeyEvent* e)
{
    if (!lexor::EscapeCancels(e, cmdCancel)) forms::Form::keyPressEvent(e);
}
