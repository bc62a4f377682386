/*
 * Shows load-save attributes 12, 11 and 10 of the text control TX as two password fields, two
 * lists and two tick boxes, and writes them back on OK. Form_Load splits the stored permission
 * number into list entries and ticks; cmdOK_Click checks the passwords and has PdfPermissions add
 * the number up again. The bit tables, the two EntryOf functions and the entry texts hang together
 * by list index, so they must change together. TX has to be set before the form loads, or the
 * fields start empty.
 */
#include "docedit/frmPDFOptions.h"

#include "docedit/EscapeCancels.h"
#include "docedit/LexorState.h"
#include "platform/texteditor/TextEditor.h"


namespace lexor {

namespace {
// Indexed by PrintingEntry. The values do not rise with the list order: entry 1 gives 128 and
// entry 2 gives 64.
constexpr int PrintingBits[] = {0, 128, 64};
// Indexed by ChangesEntry. The last value, 41, is 32 + 8 + 1 and so contains the bits of entries 1
// and 3.
constexpr int ChangesBits[] = {0, 8, 2, 1, 41};
} // namespace

// Adds one value from each list to 4 for accessibility and 16 for extraction. These groups share
// no bits, so the sum equals an OR and can be taken apart again: printing 2, changes 2 and both
// boxes give 64 + 2 + 4 + 16 = 86.
int PdfPermissions(int printing, int changes, bool accessibility, bool extract)
{
    // An index outside the table, such as -1, counts as entry 0 instead of reading past the array.
    const int p = printing >= 0 && printing < 3 ? PrintingBits[printing] : 0;
    const int c = changes >= 0 && changes < 5 ? ChangesBits[changes] : 0;
    return p + c + (accessibility ? 4 : 0) + (extract ? 16 : 0);
}

// Reverses PrintingBits. 64 is tested first, so a stored number with both 64 and 128 shows as high
// resolution.
int PrintingEntryOf(int bits)
{
    if (bits & 64) return PrintHigh;
    if (bits & 128) return PrintLow;
    return PrintNone;
}

// Reverses ChangesBits; the order of the tests decides. 86 lacks bit 1 but has bit 2 and gives
// ChangesFilling, while 9 has bits 8 and 1 and gives ChangesCommenting, as 1 is tested before 8.
int ChangesEntryOf(int bits)
{
    // Asks for the three bits together and comes first: a plain nonzero test would also take 1 or
    // 8 alone for this entry.
    if ((bits & 41) == 41) return ChangesAny;
    if (bits & 1) return ChangesCommenting;
    if (bits & 2) return ChangesFilling;
    if (bits & 8) return ChangesPages;
    return ChangesNone;
}

} // namespace lexor

namespace {

using forms::Kind;

// The names are the keys that the Bind calls use, so a renamed control must be renamed in the
// constructor too.
const forms::ControlDef frmPDFOptionsControls[] = {
    {.kind = Kind::CheckBox, .name = "chkUserPassword", .rect = {240, 180, 6600, 300},
     .caption = "Απαιτείτε κωδικός για το άνοιγμα του κειμένου"},
    {.kind = Kind::Label, .name = "lblUserPassword", .rect = {480, 580, 2200, 300}, .caption = "Κωδικός κειμένου:"},
    {.kind = Kind::TextBox, .name = "txtUserPassword", .rect = {2760, 540, 3000, 330}, .passwordChar = u'*'},
    {.kind = Kind::Frame, .name = "fraPermissions", .rect = {240, 1020, 7200, 3420}, .caption = "Δικαιώματα"},
    {.kind = Kind::CheckBox, .name = "chkMasterPassword", .container = "fraPermissions", .rect = {180, 300, 6840, 480},
     .caption = "&Χρήση κωδικού για εκτύπωση ή αλλαγές στο κέιμενο και στα σημεία του εγγράφου"},
    {.kind = Kind::Label, .name = "lblMasterPassword", .container = "fraPermissions", .rect = {420, 860, 2300, 300},
     .caption = "Κωδικός για λειτουργεία"},
    {.kind = Kind::TextBox, .name = "txtMasterPassword", .container = "fraPermissions", .rect = {2760, 820, 3000, 330},
     .passwordChar = u'*'},
    {.kind = Kind::Label, .name = "lblPrinting", .container = "fraPermissions", .rect = {180, 1340, 2500, 300},
     .caption = "Επιτρέπεται η εκτύπωση:"},
    {.kind = Kind::ComboBox, .name = "cboPrinting", .container = "fraPermissions", .rect = {2760, 1300, 4200, 330}},
    {.kind = Kind::Label, .name = "lblChangesAllowed", .container = "fraPermissions", .rect = {180, 1780, 2500, 300},
     .caption = "Επιτρέπεονται αλλαγές:"},
    {.kind = Kind::ComboBox, .name = "cboChangesAllowed", .container = "fraPermissions", .rect = {2760, 1740, 4200, 330}},
    {.kind = Kind::CheckBox, .name = "chkAllowExtractContents", .container = "fraPermissions",
     .rect = {180, 2240, 6840, 480},
     .caption = "&Ενεργοπίηση αντιγραφής κειμένου , φώτο ή άλλων σημείων του εγγράφου"},
    {.kind = Kind::CheckBox, .name = "chkAllowContentAccessibility", .container = "fraPermissions",
     .rect = {180, 2780, 6840, 480}, .caption = "Ενεργοποίηση συσκευλων ανάγνωση οθόνης για οπτική παραμόρφωση"},
    {.kind = Kind::CommandButton, .name = "cmdOK", .rect = {4800, 4620, 1200, 400}, .caption = "Ok"},
    {.kind = Kind::CommandButton, .name = "cmdCancel", .rect = {6240, 4620, 1200, 400}, .caption = "Ακυρο"},
};

// A position in these arrays becomes the list index that PdfPermissions receives, so the order
// must stay that of PrintingEntry and ChangesEntry.
const char* const PrintingEntries[] = {"None", "Low Resolution", "High Resolution"};
const char* const ChangesEntries[] = {"None", "Inserting, deleting and rotating pages",
                                      "Filling in form fields and signing",
                                      "Commenting, filling in form fields and signing", "Any except extracting pages"};

} // namespace

frmPDFOptions::frmPDFOptions(QWidget* parent) : forms::Form(parent)
{
    const forms::FormDef window = {.caption = "Εξαγωγή σε PDF και ορισμός κωδικών", .width = 7800, .height = 5600,
                                   .borderStyle = forms::BorderStyle::FixedDialog, .minButton = false,
                                   .maxButton = false, .showInTaskbar = false,
                                   .startUpPosition = forms::StartUpPosition::CenterWorkArea};
    Build(window, frmPDFOptionsControls);
    Bind(chkUserPassword, "chkUserPassword");
    Bind(txtUserPassword, "txtUserPassword");
    Bind(chkMasterPassword, "chkMasterPassword");
    Bind(txtMasterPassword, "txtMasterPassword");
    Bind(cboPrinting, "cboPrinting");
    Bind(cboChangesAllowed, "cboChangesAllowed");
    Bind(chkAllowExtractContents, "chkAllowExtractContents");
    Bind(chkAllowContentAccessibility, "chkAllowContentAccessibility");
    Bind(cmdOK, "cmdOK");
    Bind(cmdCancel, "cmdCancel");
    cmdOK->setDefault(true);
    cmdOK->Click = [this] { cmdOK_Click(); };
    cmdCancel->Click = [this] { Hide(); };
}

// Follows chkMasterPassword: what depends on the permissions password can be edited just while
// that box is ticked. The values themselves stay as they are.
void frmPDFOptions::EnablePermissions(bool on)
{
    txtMasterPassword->SetEnabled(on);
    cboPrinting->SetEnabled(on);
    cboChangesAllowed->SetEnabled(on);
    chkAllowExtractContents->SetEnabled(on);
    chkAllowContentAccessibility->SetEnabled(on);
}

// A password box starts ticked when its stored password is not empty. The permission number is
// split here, so 86 selects entry 2 in both lists and ticks both boxes.
void frmPDFOptions::Form_Load()
{
    const QString open = TX ? TX->LoadSaveAttribute(12).toString() : QString();
    const QString master = TX ? TX->LoadSaveAttribute(11).toString() : QString();
    const int bits = TX ? TX->LoadSaveAttribute(10).toInt() : 0;
    chkUserPassword->SetValue(open.isEmpty() ? 0 : 1);
    txtUserPassword->SetText(open);
    txtUserPassword->SetEnabled(!open.isEmpty());
    chkMasterPassword->SetValue(master.isEmpty() ? 0 : 1);
    txtMasterPassword->SetText(master);
    // Emptying the list first keeps its entries from doubling if the form loads again.
    cboPrinting->Clear();
    for (const char* e : PrintingEntries) cboPrinting->AddItem(QString::fromUtf8(e));
    cboPrinting->SetListIndex(lexor::PrintingEntryOf(bits));
    cboChangesAllowed->Clear();
    for (const char* e : ChangesEntries) cboChangesAllowed->AddItem(QString::fromUtf8(e));
    cboChangesAllowed->SetListIndex(lexor::ChangesEntryOf(bits));
    chkAllowContentAccessibility->SetValue((bits & 4) ? 1 : 0);
    chkAllowExtractContents->SetValue((bits & 16) ? 1 : 0);
    EnablePermissions(!master.isEmpty());
    // Set up after the stored values, so that loading them empties nothing.
    chkUserPassword->Click = [this] {
        txtUserPassword->SetText(QString());
        txtUserPassword->SetEnabled(chkUserPassword->Value() == 1);
    };
    chkMasterPassword->Click = [this] {
        txtMasterPassword->SetText(QString());
        EnablePermissions(chkMasterPassword->Value() == 1);
    };
}

void frmPDFOptions::cmdOK_Click()
{
    const bool user = chkUserPassword->Value() == 1;
    const bool master = chkMasterPassword->Value() == 1;
    QString warning;
    // The first test that fails picks the message, so the user sees one at a time. The passwords
    // are compared last, when both boxes are ticked and neither field is empty.
    if (master && txtMasterPassword->Text().isEmpty())
        warning = QStringLiteral("The 'Use a password to restrict printing and editing of the ") +
                  QStringLiteral("document and its security settings option' is selected, but the Permissions ") +
                  QStringLiteral("Password field is empty. Please enter a password or deselect the security option.");
    else if (user && txtUserPassword->Text().isEmpty())
        warning = QStringLiteral("The 'Require a password to open the document' option is selected, ") +
                  QStringLiteral("but the Document Open Password field is empty. Please enter a password or deselect ") +
                  QStringLiteral("the security option.");
    else if (user && master && txtUserPassword->Text() == txtMasterPassword->Text())
        warning = QStringLiteral("The Document Open and Permissions passwords cannot be the same. ") +
                  QStringLiteral("Please enter a different password in either the Document Open Password field or ") +
                  QStringLiteral("the Permission Password field.");
    // Returning before Hide leaves the dialog open with what was typed, and nothing has been
    // stored yet.
    if (!warning.isEmpty()) {
        forms::MsgBox(warning, forms::vbOKOnly | forms::vbExclamation, lexor::Title);
        return;
    }
    if (TX) {
        TX->SetLoadSaveAttribute(12, rt::Variant(txtUserPassword->Text()));
        TX->SetLoadSaveAttribute(11, rt::Variant(txtMasterPassword->Text()));
        // The largest sum, 128 + 41 + 4 + 16 = 189, fits the int16_t. The lists and boxes are read
        // whether or not they are enabled.
        TX->SetLoadSaveAttribute(10, rt::Variant(int16_t(lexor::PdfPermissions(cboPrinting->ListIndex(),
                                                                       cboChangesAllowed->ListIndex(),
                                                                       chkAllowContentAccessibility->Value() == 1,
                                                                       chkAllowExtractContents->Value() == 1))));
    }
    Hide();
}

void frmPDFOptions::keyPressEvent(QKeyEvent* e)
{
    if (!lexor::EscapeCancels(e, cmdCancel)) forms::Form::keyPressEvent(e);
}
