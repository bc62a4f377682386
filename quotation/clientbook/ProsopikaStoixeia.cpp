/*
 * Shows one database row and four registry settings in a single form, and stores the two by
 * different paths. The constructor builds the controls and ties each Text1 box to its column;
 * loading then opens the table through Data1 and fills Text2 from the registry. A Text2 box is
 * written back as soon as it loses the focus, while the row is stored only when the button is
 * pressed. The button hides the form, and Data1 stays open until the form is unloaded.
 */
#include "quotation/clientbook/ProsopikaStoixeia.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/LockRetry.h"
#include "quotation/clientbook/SendKey.h"

#include <QStyle>

// Pairs the index of a Text1 box with its column, in the order the boxes stand on the form. The
// index is the control's own, not the position in this table: the B permit runs downwards from 19
// to 14, so box 19 is its first line and holds EidikothtaB. Each index from 0 to 33 occurs once,
// and each needs a Text1 control of the same index in the control table below.
const ProsopikaStoixeia::BoundBox ProsopikaStoixeia::Fields[34] = {
    {0, "epvnymo"}, {1, "Onoma"}, {26, "Patronymo"}, {27, "Mhtronymo"}, {2, "Dieyuhnsh"}, {3, "Polh"},
    {32, "Odos"}, {33, "AriumosOdoy"}, {4, "TK"}, {5, "AFM"}, {6, "Thlefvno"}, {31, "Fax"},
    {7, "Epaggelma"}, {28, "HmeromhniaGennhshs"}, {29, "ToposGennhshs"}, {30, "ArTaytothtas"},
    {8, "Eidikothta"}, {9, "Kathgoria"}, {10, "Ariumos"}, {11, "Xr_ekdoshs"}, {12, "Xr_lhjh"}, {13, "KW"},
    {19, "EidikothtaB"}, {18, "KathgoriaB"}, {17, "AriumosB"}, {16, "Xr_ekdoshsB"}, {15, "xr_lhjhB"},
    {14, "KWb"},
    {20, "EidikothtaG"}, {21, "KathgoriaG"}, {22, "AriumosG"}, {23, "Xr_ekdoshsG"}, {24, "xr_lhjhG"},
    {25, "KWg"},
};

// The position is the index of the Text2 box. Loading and storing both take the name from here, so
// changing a name leaves the value already stored under the old one unread, and changing the order
// moves values to other boxes.
const char* const ProsopikaStoixeia::SettingNames[4] = {"PraktoreioDEH", "PerioxhDEH", "PerioxhOTE",
                                                        "ThlefvnoOTE"};

QString ProsopikaStoixeia::DefaultOffice() { return QStringLiteral("ΑΘΗΝΑ"); }
QString ProsopikaStoixeia::DefaultArea() { return QStringLiteral("ΑΤΤΙΚΗ"); }
QString ProsopikaStoixeia::NotSavedText()
{
    return QStringLiteral("Τα στοιχεία δεν αποθηκεύτηκαν. Να κλείσει η φόρμα χωρίς αποθήκευση;");
}

namespace {

using forms::Kind;

// This pair of names leads to every registry value the form reads or writes; the three places that
// use it must agree.
const QString Tavlora = QStringLiteral("Tavlora");
const QString Variables = QStringLiteral("Variables");

// Key preview lets Form_KeyPress see Enter before the box that has the focus. With no control box,
// the way out offered on the form is its button.
const forms::FormDef ProsopikaStoixeiaWindow = {.caption = "Στοιχεία χρήστη", .width = 11900, .height = 11100,
    .borderStyle = forms::BorderStyle::FixedSingle, .controlBox = false, .minButton = false,
    .maxButton = false, .keyPreview = true, .startUpPosition = forms::StartUpPosition::CenterWorkArea,
    .font = {.name = "Arial", .size = 10}, .backColor = 0xAFE6FA};

// A personal box on line `row` of the left column, with its label.
#define PERSONAL(i, row, label, length) \
    {.kind = Kind::Label, .name = "Label1", .index = i, .rect = {120, 760 + (row) * 450, 1800, 360}, \
     .caption = label}, \
    {.kind = Kind::TextBox, .name = "Text1", .index = i, .rect = {2040, 720 + (row) * 450, 3480, 400}, \
     .maxLength = length, .selectOnFocus = length}
// A registry box on line `row` of the left column.
#define SETTING(i, row, label) \
    {.kind = Kind::Label, .name = "Label2", .index = i, .rect = {120, 760 + (row) * 450, 1800, 360}, \
     .caption = label}, \
    {.kind = Kind::TextBox, .name = "Text2", .index = i, .rect = {2040, 720 + (row) * 450, 3480, 400}}
// A box of a permit frame on line `row`, with its label.
#define PERMIT(frame, i, row, label, length) \
    {.kind = Kind::Label, .name = "Label1", .index = i, .container = frame, \
     .rect = {120, 340 + (row) * 420, 2400, 360}, .caption = label}, \
    {.kind = Kind::TextBox, .name = "Text1", .index = i, .container = frame, \
     .rect = {2580, 300 + (row) * 420, 2400, 380}, .maxLength = length, .selectOnFocus = length}
// One permit frame: its six boxes in order, top to bottom, and the unit.
// The numbers of B and Γ take 10 characters, as many as their columns hold.
#define PERMIT_FRAME(k, title, frame, i0, i1, i2, i3, i4, i5, numberLength) \
    {.kind = Kind::Frame, .name = "Frame1", .index = k, .rect = {5760, 600 + (k) * 3060, 5880, 2940}, \
     .caption = title}, \
    PERMIT(frame, i0, 0, "Ειδικότητα", 25), PERMIT(frame, i1, 1, "Κατηγορία", 25), \
    PERMIT(frame, i2, 2, "Αριθμός", numberLength), PERMIT(frame, i3, 3, "Χρονολογία έκδοσης", 10), \
    PERMIT(frame, i4, 4, "Χρονολογία λήξης", 10), PERMIT(frame, i5, 5, "Δυναμικότητα αδείας", 10), \
    {.kind = Kind::Label, .name = "Label3", .index = k, .container = frame, \
     .rect = {5100, 340 + 5 * 420, 600, 360}, .caption = "KW"}

// The names and indices here are what the constructor binds by. The left column steps 450 twips a
// row, so row 18 has its box at 8820. The permit frames step 3060: the third runs from 6720 to
// 9660 and stays above the button at 9900. Inside a frame the sixth box ends at 300 + 5 * 420 +
// 380 = 2780, within the height of 2940.
const forms::ControlDef ProsopikaStoixeiaControls[] = {
    {.kind = Kind::Label, .name = "Label4", .rect = {120, 120, 11400, 420}, .caption = "ΣΤΟΙΧΕΙΑ ΧΡΗΣΤΗ",
     .font = {.name = "Arial", .size = 14, .bold = true}, .alignment = forms::Alignment::Center},
    {.kind = Kind::Data, .name = "Data1"},
    PERSONAL(0, 0, "Επώνυμο", 50),
    PERSONAL(1, 1, "Όνομα", 50),
    PERSONAL(26, 2, "Πατρώνυμο", 50),
    PERSONAL(27, 3, "Ον μητέρας", 50),
    PERSONAL(2, 4, "Διεύθυνση", 50),
    PERSONAL(3, 5, "Πόλη", 50),
    PERSONAL(32, 6, "Οδός", 50),
    // The street number and the post code share a line.
    {.kind = Kind::Label, .name = "Label1", .index = 33, .rect = {120, 760 + 7 * 450, 1800, 360},
     .caption = "Αριθμός"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 33, .rect = {2040, 720 + 7 * 450, 1080, 400},
     .maxLength = 7, .selectOnFocus = 7},
    {.kind = Kind::Label, .name = "Label1", .index = 4, .rect = {3240, 760 + 7 * 450, 600, 360}, .caption = "ΤΚ"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 4, .rect = {3900, 720 + 7 * 450, 1620, 400},
     .maxLength = 7, .selectOnFocus = 7},
    PERSONAL(5, 8, "ΑΦΜ", 50),
    PERSONAL(6, 9, "Τηλέφωνο", 50),
    PERSONAL(31, 10, "Αρ. ΦΑΞ", 30),
    PERSONAL(7, 11, "Επάγγελμα", 50),
    PERSONAL(28, 12, "Ημ γέννησης", 20),
    PERSONAL(29, 13, "Τόπος ", 50),
    PERSONAL(30, 14, "Αρ. ταυτότητας", 10),
    SETTING(0, 15, "Πρακτορείο  ΔΕΗ"),
    SETTING(1, 16, "Περιοχή  ΔΕΗ"),
    SETTING(2, 17, "Πρακτορείο  OTE"),
    SETTING(3, 18, "Τηλέφωνο ΟΤΕ"),
    PERMIT_FRAME(0, "Στοιχεία A αδείας", "Frame1(0)", 8, 9, 10, 11, 12, 13, 20),
    PERMIT_FRAME(1, "Στοιχεία B αδείας", "Frame1(1)", 19, 18, 17, 16, 15, 14, 10),
    PERMIT_FRAME(2, "Στοιχεία Γ αδείας", "Frame1(2)", 20, 21, 22, 23, 24, 25, 10),
    {.kind = Kind::CommandButton, .name = "Command1", .index = 4, .rect = {10860, 9900, 780, 660},
     .toolTip = "Επιστροφή στους πελάτες", .picture = QStyle::SP_DialogSaveButton, .pictureSize = 32},
};
#undef PERSONAL
#undef SETTING
#undef PERMIT
#undef PERMIT_FRAME

} // namespace

ProsopikaStoixeia::ProsopikaStoixeia(QWidget* parent) : forms::Form(parent)
{
    // The controls must exist before Bind can tie the members to them by name, and the members
    // must be set before the loop and the handlers below use them.
    Build(ProsopikaStoixeiaWindow, ProsopikaStoixeiaControls);
    Bind(Data1, "Data1");
    Bind(Text1, "Text1");
    Bind(Text2, "Text2");
    Bind(Label1, "Label1");
    Bind(Label2, "Label2");
    Bind(Frame1, "Frame1");
    Bind(Command1, "Command1");
    // Only the link between box and column is made here; the table itself is opened by Form_Load.
    for (const BoundBox& b : Fields)
        Data1->BindText(Text1[b.index], QString::fromLatin1(b.field));
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
    Text2.OnLostFocus([this](int Index) { Text2_LostFocus(Index); });
}

// Text2_LostFocus reads the boxes and writes to the registry, so the handlers are taken off before
// the members and controls go.
ProsopikaStoixeia::~ProsopikaStoixeia()
{
    // The focus leaves the boxes as the window goes: no handler of a form
    // being destroyed may run then.
    for (auto& [index, box] : Text2)
        box->LostFocus = nullptr;
}

void ProsopikaStoixeia::Form_Load()
{
    // The database and the record source are set first, because Refresh opens what they name.
    Data1->SetDatabaseName(win32::FindNoCase(win32::AppPath(), QStringLiteral("tavlora.mdb")));
    Data1->SetRecordSource(QStringLiteral("Stoixeia_xrhsth"));
    Data1->Refresh();
    // Data1->Database() is dereferenced, so this has to follow the Refresh that opens it.
    LockRetry::ShortenWaits(*Data1->Database());
    // In the order of SettingNames; only the office and the area have a default text. A default is
    // merely shown here, not written: a box that never gets the focus leaves its registry value
    // missing, and the default appears again at the next load.
    const QString defaults[4] = {DefaultOffice(), DefaultArea(), QString(), QString()};
    for (int i = 0; i < 4; ++i)
        Text2[i]->SetText(win32::GetSetting(Tavlora, Variables, QString::fromLatin1(SettingNames[i]), defaults[i]));
}

// Cancel is left as it came, so this form does not hold up its own unloading.
void ProsopikaStoixeia::Form_Unload(int& Cancel)
{
    (void)Cancel;
    Data1->Close();
}

// Enter acts as Tab. Clearing KeyAscii keeps the Enter from the focused control, and the synthetic
// key-down then moves the focus on. Leaving a Text2 box this way also raises its LostFocus, so
// Enter in box 1 stores PerioxhDEH.
void ProsopikaStoixeia::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyReturn) {
        KeyAscii = 0;
        SendKey::SendKeyInput(forms::vbKeyTab, true);
    }
}

// Independent of the button: a setting stored here stays stored even when saving the row fails and
// the user leaves without it.
void ProsopikaStoixeia::Text2_LostFocus(int Index)
{
    // Stored at once, the default shown included, once the box had the focus.
    win32::SaveSetting(Tavlora, Variables, QString::fromLatin1(SettingNames[Index]), Text2[Index]->Text());
}

void ProsopikaStoixeia::Command1_Click(int Index)
{
    // Held to the end of the handler, the message boxes included. A click that does not get the
    // hourglass is dropped, so the record is not stored twice over.
    forms::Hourglass busy;
    if (!busy || Index != 4)
        return;
    try {
        // The lambda does nothing but the update, so it can be run again as a whole if the record
        // is locked. A failure that remains arrives below as rt::Error.
        LockRetry::Run([this] { Data1->UpdateRecord(); });
    } catch (const rt::Error& e) {
        // The cause is shown first, then the question, so that the user knows what went wrong
        // before choosing.
        ErrorMessage::Show(e);
        // No close box: the user may leave without the data, or stay and mend them.
        if (forms::MsgBox(NotSavedText(), forms::vbYesNo | forms::vbQuestion, QStringLiteral("Προσοχή"))
            == forms::vbYes)
            Hide();
        // Both answers end here, so a failed store never reaches the first-start flag below. After
        // "No" the form stays open with the boxes as they were.
        return;
    }
    // Asked again at the next start until the data are stored.
    win32::SaveSetting(Tavlora, Variables, QStringLiteral("TrexeiPrvthFora"), QStringLiteral("1"));
    // Hiding does not unload: Data1 is closed later, in Form_Unload.
    Hide();
}
