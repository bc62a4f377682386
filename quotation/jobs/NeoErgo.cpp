/*
 * Builds the job sheet from a table of controls, fills it from the job's taytothta row and writes
 * that row back. Clicks arrive through control arrays with one handler per array, which picks the
 * command by index. The commands that open the quotation editor or close the sheet validate first
 * and save second, and go no further if either step fails. Two connections to the same job file
 * are open meanwhile: SheetDb carries the taytothta row, JobDb the lookups made through Job().
 * EditorMode, ParamText and SharedRecordset are shared state, so they have to be set before the
 * form that follows is opened.
 */
#include "quotation/jobs/NeoErgo.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/JobConnection.h"
#include "quotation/clientbook/LockRetry.h"
#include "quotation/clientbook/SendKey.h"
#include "quotation/clientbook/kentriko.h"
#include "quotation/db/JobFiles.h"
#include "quotation/jobs/DrawingHandOver.h"
#include "quotation/jobs/JobSheet.h"
#include "quotation/jobs/Tavlora1.h"
#include "quotation/jobs/Ylika.h"
#include "quotation/jobs/JobOpeners.h"

namespace {

using forms::Alignment;
using forms::Kind;

// With keyPreview on, a key reaches Form_KeyPress before the focused box handles it, which is what
// lets Enter act as Tab all over the sheet.
const forms::FormDef NeoErgoWindow = {.caption = "Στοιχεία έργου - ταβλοράς", .width = 11400, .height = 8900,
    .borderStyle = forms::BorderStyle::FixedSingle, .controlBox = false, .minButton = false,
    .maxButton = false, .keyPreview = true, .startUpPosition = forms::StartUpPosition::CenterWorkArea};

// Seven panels of one size at one place, one per tab.
#define PANEL(i) {.kind = Kind::Panel, .name = "Panel1", .index = i, .rect = {100, 520, 11000, 7600}, .visible = false}
// The container is given as text, with the array index in brackets: "Frame1(0)" is element 0 of
// Frame1.
#define LABEL(i, box, l, t, w, text) \
    {.kind = Kind::Label, .name = "Label1", .index = i, .container = box, .rect = {l, t, w, 300}, .caption = text}
// The index is more than a position in the array: LoadJobSheet puts texts[i] into Text1[i] and
// SaveJobSheet reads it back the same way. Renumbering a box would therefore swap stored values
// between fields.
#define BOX(i, box, l, t, w, len, tip) \
    {.kind = Kind::TextBox, .name = "Text1", .index = i, .container = box, .rect = {l, t, w, 330}, \
     .maxLength = len, .toolTip = tip}
// The last argument limits typing to digits. The four percentages set it; the advance does not,
// and its text is put in order by NormaliseAdvance when the sheet is saved.
#define NUMBOX(i, l, t, w, len, tip, digits) \
    {.kind = Kind::TextBox, .name = "Text1", .index = i, .container = "Frame2", .rect = {l, t, w, 330}, \
     .maxLength = len, .toolTip = tip, .numericOnly = digits, .alignment = Alignment::Right}
// These boxes are disabled, so the user cannot type in them; FillInstallerPermit writes them when
// one of the three permit buttons is pressed.
#define PERMIT(i, l, w, len) \
    {.kind = Kind::TextBox, .name = "Text1", .index = i, .container = "Frame3", .rect = {l, 300, w, 330}, \
     .maxLength = len, .toolTip = "@Prokatabolh@", .enabled = false}
// Expands to two table entries, a heading label and the long text box under it, so one use adds an
// element to Label1 as well as to Text1.
#define PAGE(i, panel, labelIndex, text) \
    LABEL(labelIndex, panel, 100, 100, 6000, text), \
    {.kind = Kind::MultiLineTextBox, .name = "Text1", .index = i, .container = panel, .rect = {100, 450, 10700, 7000}}

// Each container stands in the table before the controls that name it. Box numbers do not follow
// the layout: in the dates frame the budget date is Text1(12) and the measurement date below it is
// Text1(11). Handlers and JobSheet go by the numbers, so a box may be moved on the form but not
// renumbered.
const forms::ControlDef NeoErgoControls[] = {
    {.kind = Kind::TabStrip, .name = "Strip1", .rect = {0, 0, 11400, 420}},
    PANEL(0), PANEL(1), PANEL(2), PANEL(3), PANEL(4), PANEL(5), PANEL(6),

    // The job's data.
    {.kind = Kind::Frame, .name = "SSFrame1", .index = 2, .container = "Panel1(0)", .rect = {100, 60, 10800, 6500},
     .caption = "Στοιχεία έργου"},
    {.kind = Kind::Frame, .name = "Frame1", .index = 0, .container = "SSFrame1(2)", .rect = {120, 300, 3200, 2100},
     .caption = "Ημερομηνίες"},
    LABEL(0, "Frame1(0)", 120, 360, 1500, "&1. Ταβλοράς"),
    BOX(0, "Frame1(0)", 1650, 320, 1400, 10, nullptr),
    LABEL(1, "Frame1(0)", 120, 780, 1500, "Προϋπολογισμού"),
    BOX(12, "Frame1(0)", 1650, 740, 1400, 10, nullptr),
    LABEL(2, "Frame1(0)", 120, 1200, 1500, "Επιμέτρησης"),
    BOX(11, "Frame1(0)", 1650, 1160, 1400, 10, nullptr),
    LABEL(3, "Frame1(0)", 120, 1620, 1500, "Περάτωση τη:"),
    BOX(15, "Frame1(0)", 1650, 1580, 1400, 10, "@XronosPeratoshs@"),
    LABEL(4, "SSFrame1(2)", 3450, 360, 1300, "&2.Εργο"),
    BOX(2, "SSFrame1(2)", 4800, 320, 5800, 50, "@ergo@"),
    LABEL(5, "SSFrame1(2)", 3450, 780, 1300, "Οδός  έργου"),
    BOX(3, "SSFrame1(2)", 4800, 740, 5800, 50, "@useh@"),
    LABEL(6, "SSFrame1(2)", 3450, 1200, 1300, "Περιοχή"),
    BOX(5, "SSFrame1(2)", 4800, 1160, 5800, 50, "@perioxh@"),
    LABEL(7, "SSFrame1(2)", 3450, 1620, 1300, "Νομός"),
    BOX(4, "SSFrame1(2)", 4800, 1580, 5800, 50, "@nomos@"),
    LABEL(8, "SSFrame1(2)", 120, 2560, 1500, "Εργοδότης"),
    BOX(1, "SSFrame1(2)", 1650, 2520, 4000, 50, "@ergodoths@"),
    LABEL(9, "SSFrame1(2)", 120, 2980, 1500, "Κάτοικος"),
    BOX(13, "SSFrame1(2)", 1650, 2940, 4000, 50, "@KatoikosErgodoths@"),
    LABEL(10, "SSFrame1(2)", 120, 3400, 1500, "Οδός"),
    BOX(17, "SSFrame1(2)", 1650, 3360, 4000, 50, "@OdoErgodoth@"),
    LABEL(11, "SSFrame1(2)", 120, 3820, 1500, "ΑΦΜ"),
    BOX(14, "SSFrame1(2)", 1650, 3780, 4000, 50, "@AFMergodoth@"),
    LABEL(12, "SSFrame1(2)", 120, 4240, 1500, "Αρ. άδειας"),
    BOX(16, "SSFrame1(2)", 1650, 4200, 4000, 50, "@ArAdeias@"),
    LABEL(13, "SSFrame1(2)", 120, 4660, 2400, "Κόστος δήλωσης και σχεδίων"),
    {.kind = Kind::TextBox, .name = "Text1", .index = 18, .container = "SSFrame1(2)", .rect = {2600, 4620, 1500, 330},
     .maxLength = 10, .toolTip = "@KostosDhloshs@", .alignment = Alignment::Right},

    {.kind = Kind::Frame, .name = "Frame2", .container = "SSFrame1(2)", .rect = {5800, 2450, 4850, 2600},
     .caption = "Τρόπος πληρωμής"},
    LABEL(14, "Frame2", 120, 330, 3100, "Π&ροκαταβολή"),
    NUMBOX(6, 3300, 300, 1400, 11, "@Prokatabolh@", false),
    LABEL(15, "Frame2", 120, 720, 3100, "ή ποσοστό %"),
    NUMBOX(19, 3300, 690, 600, 3, "@PosostoProkatabolhs@", true),
    LABEL(16, "Frame2", 120, 1110, 3100, "με τη περάτωση των σωληνώσεων"),
    NUMBOX(20, 3300, 1080, 600, 3, "@PosostoSolinoseon@", true),
    LABEL(17, "Frame2", 120, 1500, 3100, "με τη αποπεράτωση των συρματώσεων"),
    NUMBOX(21, 3300, 1470, 600, 3, "@PosostoSirmatoseos@", true),
    LABEL(18, "Frame2", 120, 1890, 3100, "με τη τελική αποπεράτωση και δοκιμή"),
    NUMBOX(22, 3300, 1860, 600, 3, "@PosostoTelikhsDokimhs@", true),

    {.kind = Kind::Frame, .name = "Frame3", .container = "SSFrame1(2)", .rect = {120, 5100, 10500, 1300},
     .caption = "Στοιχεία ηλεκτρολόγου "},
    LABEL(19, "Frame3", 120, 330, 1200, "Ειδικότητα "),
    PERMIT(23, 1350, 2600, 11),
    LABEL(20, "Frame3", 4100, 330, 1100, "Αρ. άδειας"),
    PERMIT(24, 5250, 2200, 20),
    LABEL(21, "Frame3", 7600, 330, 900, "Λήξη τη:"),
    PERMIT(25, 8500, 1900, 20),
    {.kind = Kind::CommandButton, .name = "Command1", .index = 8, .container = "Frame3", .rect = {1350, 780, 1500, 400},
     .caption = "Α άδεια ", .toolTip = "Χρήση της Α άδειας για το συμφωνητικό"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 9, .container = "Frame3", .rect = {3000, 780, 1500, 400},
     .caption = "Β άδεια ", .toolTip = "Χρήση της Β άδειας για το συμφωνητικό"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 10, .container = "Frame3", .rect = {4650, 780, 1500, 400},
     .caption = "Α + Β", .toolTip = "Χρήση της Α +Β  άδειας για το συμφωνητικό"},

    // The command row.
    {.kind = Kind::CommandButton, .name = "Command1", .index = 0, .container = "Panel1(0)", .rect = {100, 6750, 1700, 500},
     .caption = "&Ταβλορά  ", .toolTip = "Προετοιμασία ταβλοράς"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 3, .container = "Panel1(0)", .rect = {1900, 6750, 1700, 500},
     .caption = "Προϋπ/σμός ", .toolTip = "Προϋπολογισμός"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 2, .container = "Panel1(0)", .rect = {3700, 6750, 1700, 500},
     .caption = "Επι&μέτρηση  ", .toolTip = "Τελική επιμέτρηση"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 4, .container = "Panel1(0)", .rect = {5500, 6750, 1700, 500},
     .caption = "Υλικά      ", .toolTip = "Υλικά που διατέθηκαν στο έργο"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .container = "Panel1(0)", .rect = {7300, 6750, 1700, 500},
     .caption = "Ε&πιστροφή "},

    // The long texts of the printed documents.
    PAGE(7, "Panel1(1)", 22, "Εισαγωγή"),
    PAGE(8, "Panel1(2)", 23, "Επίλογος"),
    PAGE(9, "Panel1(3)", 24, "Συμφωνία για πίνακες"),
    PAGE(10, "Panel1(4)", 25, "Διακόπτες, Ρευματοδότες "),

    // Settings.
    {.kind = Kind::Frame, .name = "Frame1", .index = 1, .container = "Panel1(5)", .rect = {100, 100, 6400, 1300},
     .caption = "Ρυθμίσεις προγράμματος"},
    {.kind = Kind::CheckBox, .name = "Check1", .index = 0, .container = "Frame1(1)", .rect = {120, 330, 6000, 330},
     .caption = "Να γίνεται αναδίπλωση κειμένου"},
    {.kind = Kind::CheckBox, .name = "Check1", .index = 1, .container = "Frame1(1)", .rect = {120, 750, 6000, 330},
     .caption = "Αυτόματα να ρυθμίζεται το ύψος της κολόνας"},
    {.kind = Kind::Frame, .name = "Frame1", .index = 2, .container = "Panel1(5)", .rect = {100, 1550, 6400, 2300},
     .caption = "Χρώματα στο πίνακα \"Εργασίες\""},
    LABEL(26, "Frame1(2)", 120, 360, 4300, "Περιγραφή"),
    {.kind = Kind::ColourBox, .name = "P1", .index = 0, .container = "Frame1(2)", .rect = {4700, 330, 1200, 330}},
    LABEL(27, "Frame1(2)", 120, 780, 4300, "Επιλεγμένη εργασία"),
    {.kind = Kind::ColourBox, .name = "P1", .index = 1, .container = "Frame1(2)", .rect = {4700, 750, 1200, 330}},
    LABEL(28, "Frame1(2)", 120, 1200, 4500, "Διαφωνία Επιμέτρησης με προϋπολογισμό"),
    {.kind = Kind::ColourBox, .name = "P1", .index = 2, .container = "Frame1(2)", .rect = {4700, 1170, 1200, 330}},
    LABEL(29, "Frame1(2)", 120, 1750, 6000, "Κάντε κλικ πάνω στο χρώμα για αλλαγή"),

    // Official forms and drawings.
    {.kind = Kind::CommandButton, .name = "Command1", .index = 5, .container = "Panel1(6)", .rect = {100, 100, 1800, 600},
     .caption = "Επιστροφή  "},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 6, .container = "Panel1(6)", .rect = {2000, 100, 2800, 600},
     .caption = "Σχέδιο       εγκατάστασης ", .enabled = false},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 7, .container = "Panel1(6)", .rect = {4900, 100, 2800, 600},
     .caption = "Σχέδιο         κάτοψης    ", .enabled = false},
    {.kind = Kind::Frame, .name = "SSFrame1", .index = 0, .container = "Panel1(6)", .rect = {100, 850, 10800, 3400},
     .caption = "Αιτήσεις που υποβάλλονται στη ΔΕΗ για ηλεκτροδότηση του έργου"},
#define FORMBUTTON(i, l, t, text) \
    {.kind = Kind::CommandButton, .name = "SSCommand1", .index = i, .container = "SSFrame1(0)", \
     .rect = {l, t, 5100, 650}, .caption = text}
    FORMBUTTON(0, 200, 350, "Υπεύθυνη δήλωση     αδειούχου εγκαταστάτη "),
    FORMBUTTON(1, 200, 1100, "Εξουσιοδότηση Καταναλωτή Δήλωση εγκαταστάτη   "),
    FORMBUTTON(2, 200, 1850, "Αίτηση τύπου Α"),
    FORMBUTTON(3, 200, 2600, "Αίτηση τύπου Β"),
    FORMBUTTON(4, 5500, 350, "Υπεύθυνη δήλωση      καταναλωτή        "),
    FORMBUTTON(5, 5500, 1100, "Αίτηση τοποθέτησης    καλωδίου ΟΤΕ   "),
    FORMBUTTON(6, 5500, 1850, "Υπεύθυνη Δήλωση"),
    FORMBUTTON(7, 5500, 2600, "Υπόμνημα ΔΕΣ"),
#undef FORMBUTTON
    {.kind = Kind::CheckBox, .name = "Check2", .container = "Panel1(6)", .rect = {100, 4450, 6000, 330},
     .caption = "Να χρησιμοποιείται μπλε χρώμα μελάνης"},

    {.kind = Kind::Balloon, .name = "bal1", .index = 0},
};

#undef PANEL
#undef LABEL
#undef BOX
#undef NUMBOX
#undef PERMIT
#undef PAGE

// Caption and tip of one tab, kept as UTF-8 and converted when the constructor adds the tab.
struct TabDef {
    const char* caption;
    const char* toolTip;
};
// The order must match the Panel1 indexes, because Strip1_Click derives the panel from the tab's
// position alone. The seventh entry, for instance, shows Panel1(6) with the official forms. A tab
// inserted in the middle needs its panel renumbered too.
const TabDef Tabs[] = {
    {"Γενικά στοιχεία ", "Τα γενικά στοιχεία του έργου"},
    {"Εισαγωγή", "Κείμενο που εκτυπώνεται στην εισαγωγή των εκτυπώσεων"},
    {"Επίλογος", "Ο επίλογος στις εκτυπώσεις"},
    {"Όρος για πίνακες", "Οροι για τους πίνακες"},
    {"Διακόπτες Ρευματοδότες", "Οροι για τους ρευματοδότες στο συμφωνητικό"},
    {"Ρυθμίσεις", "Διάφορες ρυθμίσεις για το πρόγραμμα"},
    {"Αιτήσεις", "Αιτήσεις που υποβάλλονται στη ΔΕΗ για ηλεκτροδότηση"},
};

// Shared by the three date problems; the box the balloon hangs on tells the user which date is
// meant.
const char* const BadDate = "Η ημερομηνία δεν είναι σωστή!";

// The missing-declaration notices: three lines joined by a carriage return.
QString Lines(std::initializer_list<const char*> lines)
{
    QStringList out;
    for (const char* l : lines) out << QString::fromUtf8(l);
    return out.join(u'\r');
}

// Gives the lookups a reference instead of a pointer that each would have to test. Without an open
// job it raises error 91, which Command1_Click and SSCommand1_Click catch and show.
dao::Database& Job()
{
    if (!JobDb) throw rt::Error(91);       // the sheet opens it; nothing else may close it meanwhile
    return *JobDb;
}

} // namespace

// The order matters: Build creates the controls, Bind then finds them by name, and only after that
// can tabs be added and handlers attached through the bound members.
NeoErgo::NeoErgo(QWidget* parent) : forms::Form(parent)
{
    Build(NeoErgoWindow, NeoErgoControls);
    Bind(Strip1, "Strip1");
    Bind(Panel1, "Panel1");
    Bind(SSFrame1, "SSFrame1");
    Bind(Frame1, "Frame1");
    Bind(Frame2, "Frame2");
    Bind(Frame3, "Frame3");
    Bind(Label1, "Label1");
    Bind(Text1, "Text1");
    Bind(Command1, "Command1");
    Bind(SSCommand1, "SSCommand1");
    Bind(Check2, "Check2");
    Bind(Check1, "Check1");
    Bind(P1, "P1");
    Bind(bal1, "bal1");
    for (const TabDef& t : Tabs) Strip1->AddTab(QString::fromUtf8(t.caption), QString::fromUtf8(t.toolTip));
    // Text1 holds its elements as the common TextControl type. The cast is valid because PAGE(7,
    // ...) creates this element as a MultiLineTextBox; it would be wrong for an index made by BOX.
    static_cast<forms::MultiLineTextBox*>(Text1[7])->SetScrollBars(2);

    Strip1->Click = [this] { Strip1_Click(); };
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
    SSCommand1.OnClick([this](int Index) { SSCommand1_Click(Index); });
    Text1.OnKeyPress([this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); });
    Text1.OnGotFocus([this](int Index) { Text1_GotFocus(Index); });
    Text1.OnLostFocus([this](int Index) { Text1_LostFocus(Index); });
    Check1.OnLostFocus([this](int Index) { Check1_LostFocus(Index); });
    P1.OnChange([this](int Index) { P1_Change(Index); });
}

// Loads the data first and then decides what this user and this machine may use. The enabled
// states set here replace those given in the control table.
void NeoErgo::Form_Load()
{
    LoadJobSheet();
    const bool editor = DrawingHandOver::EditorInstalled();
    // Both drawing buttons start disabled in the table and are enabled only when the drawing
    // editor is found, since HandOverToDrawingEditor has nothing to start otherwise.
    Command1[6]->SetEnabled(editor);
    Command1[7]->SetEnabled(editor);
    // Measurement and budget wait for the opener, which allows them for an
    // existing job.
    Command1[2]->SetEnabled(false);
    Command1[3]->SetEnabled(false);
    // Users without the right to see prices lose the payment terms, the permit frame and the cost
    // box. This changes only what is visible: loading and saving go through the boxes whether they
    // are shown or not, so hidden values are carried along with the row.
    const bool prices = LoggedUserRights.NaBlepeiTimes;
    Frame2->SetVisible(prices);
    Frame3->SetVisible(prices);
    Text1[18]->SetVisible(prices);
}

// Hides all panels before showing one, because they share the same place and would cover each
// other.
void NeoErgo::ShowPanel(int index)
{
    for (auto& [i, panel] : Panel1) panel->SetVisible(false);
    // The top is worked out from the strip and not taken from the table. With the strip at 0 and
    // 420 high the result is 0 + 420 + 100 = 520, the value PANEL states; a taller strip pushes
    // the panel down.
    Panel1[index]->Move(100, Strip1->Top() + Strip1->Height() + 100);
    Panel1[index]->SetVisible(true);
}

// Points the sheet at the job named by CurrentFile: drops the old connections, opens two new ones,
// clears the boxes and fills them from the row. CurrentFile must be set before the form loads.
void NeoErgo::LoadJobSheet()
{
    Strip1->Move(0, 0, Width());
    ShowPanel(0);

    // Both earlier connections go before the new ones are opened, so SheetDb and JobDb cannot end
    // up on different jobs.
    JobConnection::Close();
    SheetDb.reset();
    const QString path = JobFiles::PathOf(win32::AppPath(), CurrentFile);
    SheetDb = dao::OpenDatabase(path);
    LockRetry::ShortenWaits(*SheetDb);
    JobDb = dao::OpenDatabase(path);
    LockRetry::ShortenWaits(*JobDb);

    // Blanks and zeros come before the read, so if opening or reading the row fails the boxes do
    // not go on showing another job's data.
    for (auto& [i, box] : Text1) box->SetText(QString());
    for (int i = 19; i <= 22; ++i) Text1[i]->SetText(QStringLiteral("0"));

    // A snapshot is enough here because it is only read; SaveJobSheet opens an updatable dynaset
    // of its own. The recordset stays in the shared variable after this method returns, and
    // Form_Unload closes it if it is still there.
    SharedRecordset = SheetDb->OpenRecordset(QStringLiteral("select * from taytothta "), dao::dbOpenSnapshot);
    const JobSheet::Texts texts = JobSheet::LoadRow(*SharedRecordset);
    for (int i = 0; i < JobSheet::BoxCount; ++i) Text1[i]->SetText(texts[i]);

    const JobSheet::GridSettings s = JobSheet::ReadGridSettings();
    Check1[0]->SetValue(s.wordWrap);
    Check1[1]->SetValue(s.autoHeight);
    // The order description, selected, mismatch is the one P1_Change passes to
    // WriteColourSettings; the two must stay in step or colours change places.
    P1[0]->SetColor(s.colourDescription);
    P1[1]->SetColor(s.colourSelected);
    P1[2]->SetColor(s.colourMismatch);
}

// Releases in the order of dependence, the recordset before the database it was opened on. The
// tests for null are needed because a save leaves SharedRecordset empty.
void NeoErgo::Form_Unload(int& Cancel)
{
    (void)Cancel;
    if (SharedRecordset) SharedRecordset->Close();
    SharedRecordset.reset();
    if (SheetDb) SheetDb->Close();
    SheetDb.reset();
    // The job is closed with the sheet, so that the main window may delete
    // or copy its file at once.
    JobConnection::Close();
}

// Shortcut for messages about a text box, taking UTF-8 literals. Messages about a button call
// kentriko::ShowBalloon directly. All of them use the one balloon, bal1(0).
void NeoErgo::Balloon(forms::TextControl* box, QWidget* container, int dx, int dy, const char* text)
{
    kentriko::ShowBalloon(this, box->Widget(), container, *bal1[0], dx, dy, QString::fromUtf8(text));
}

// Returns true when the sheet may be saved. Otherwise it shows one balloon for the problem
// JobSheet::Validate reports and returns false, and the caller has to stop there.
bool NeoErgo::ValidateJobSheet()
{
    JobSheet::Texts t;
    for (int i = 0; i < JobSheet::BoxCount; ++i) t[i] = Text1[i]->Text();
    const JobSheet::Problem problem = JobSheet::Validate(t);
    // Validate works on the copies in t and may rewrite these three entries: the two later dates
    // and the advance. They go back to the boxes before the result is looked at, so the user sees
    // the rewritten text even when the check fails.
    for (int i : {11, 12, 6})
        if (Text1[i]->Text() != t[i]) Text1[i]->SetText(t[i]);
    switch (problem) {
    case JobSheet::Problem::None: return true;
    case JobSheet::Problem::OfferDate: Balloon(Text1[0], Frame1[0], 900, 900, BadDate); break;
    case JobSheet::Problem::MeasurementDate: Balloon(Text1[11], Frame1[0], 900, 900, BadDate); break;
    case JobSheet::Problem::BudgetDate: Balloon(Text1[12], Frame1[0], 900, 900, BadDate); break;
    case JobSheet::Problem::Title:
        Balloon(Text1[2], SSFrame1[2], 700, 500, "Δεν έχετε ορίσει το τίτλο του έργου");
        break;
    }
    return false;
}

// Writes the boxes to the job's row. It does not validate, so callers run ValidateJobSheet first.
// Errors are thrown to the caller.
void NeoErgo::SaveJobSheet()
{
    // The advance is put in order in the box itself before the texts are collected, so the screen
    // and the stored row agree.
    Text1[6]->SetText(JobSheet::NormaliseAdvance(Text1[6]->Text()));
    JobSheet::Texts t;
    // The texts are collected once, outside the retried part, so that every attempt writes the
    // same values.
    for (int i = 0; i < JobSheet::BoxCount; ++i) t[i] = Text1[i]->Text();
    if (!SheetDb) throw rt::Error(91);
    // The recordset is opened inside the lambda, so an attempt that runs again starts from a fresh
    // one and not from a half-edited row.
    LockRetry::Run([&] {
        SharedRecordset = SheetDb->OpenRecordset(QStringLiteral("select * from taytothta"), dao::dbOpenDynaset);
        // Closed whatever happens: a row the save could not write keeps its values.
        struct CloseShared {
            // Runs on normal exit and also when StoreRow throws. Clearing the shared pointer as
            // well keeps later code, such as Form_Unload, from closing the recordset a second
            // time.
            ~CloseShared()
            {
                if (SharedRecordset) SharedRecordset->Close();
                SharedRecordset.reset();
            }
        } close;
        JobSheet::StoreRow(*SharedRecordset, t);
    });
}

// Runs the command of the pressed button and is the last stop for its errors: a command that
// throws is abandoned where it stands, the message is shown and the sheet stays open.
void NeoErgo::Command1_Click(int Index)
{
    forms::Hourglass busy;
    // When the guard is not obtained the click is dropped. This comes before pressed_ is set, so
    // the index of a command already running is not overwritten.
    if (!busy)
        return;
    // ReturnFromJobSheet needs to know which of the two return buttons was used, because they sit
    // on different panels.
    pressed_ = Index;
    try {
        JobSheet::ReloadGridGlobals();
        // Button indexes and editor modes are numbered differently: button 3, the budget, is mode
        // 2, while button 2, the measurement, is mode 1. The drawing buttons 6 and 7 become modes
        // 1 and 2.
        switch (Index) {
        case 0: OpenQuotationEditor(0); break;
        case 3: OpenQuotationEditor(2); break;
        case 2: OpenQuotationEditor(1); break;
        case 1:
        case 5: ReturnFromJobSheet(); break;
        case 4: forms::ShowAndUnload<Ylika>(); break;
        case 6: HandOverToDrawingEditor(1); break;
        case 7: HandOverToDrawingEditor(2); break;
        case 8:
        case 9:
        case 10: FillInstallerPermit(int16_t(Index)); break;
        default: break;
        }
    } catch (const rt::Error& e) {
        // The command ends here; what it had not written stays as it was.
        ErrorMessage::Show(e);
    }
}

// Validates, saves and only then opens the editor. If the save throws, the error passes to
// Command1_Click and the editor is not opened.
void NeoErgo::OpenQuotationEditor(int16_t mode)
{
    if (!ValidateJobSheet())
        return;
    SaveJobSheet();
    EditorMode = mode;
    Tavlora1 editor;
    // For the measurement the form is loaded by hand, since its buttons have to be switched after
    // loading but before it is shown. EditorMode is already set at this point, as the load depends
    // on it.
    if (mode == 1) {
        editor.Load();                 // its load reads EditorMode
        editor.Command1[1]->SetVisible(false);
        editor.Command1[3]->SetVisible(true);
    }
    forms::ShowModal(&editor);
    editor.Unload();
}

// Leaves the sheet by way of validation and saving. An invalid sheet stays open with its balloon;
// a failed save leads to a question.
void NeoErgo::ReturnFromJobSheet()
{
    if (!ValidateJobSheet())
        return;
    // Caught here and not left to Command1_Click, which would only show the error and keep the
    // sheet open.
    try {
        SaveJobSheet();
    } catch (const rt::Error& e) {
        ErrorMessage::Show(e);
        // The sheet has no close box: without this the user could not leave a
        // job that refuses the save.
        const int panel = pressed_ == 5 ? 6 : 0;
        // The balloon needs a button and the panel that holds it: button 5 is on Panel1(6), button
        // 1 on Panel1(0). Only an explicit yes closes the sheet and gives up the changes; any
        // other answer keeps it open.
        if (kentriko::AskBalloon(this, Command1[pressed_], Panel1[panel], *bal1[0], 500, 600,
                                 QStringLiteral("Τα στοιχεία δεν αποθηκεύτηκαν. Να κλείσει η φόρμα χωρίς αποθήκευση;"))
            == forms::vbYes)
            Hide();
        return;
    }
    // Reached only after a successful save, so the cash book does not receive a title the job
    // itself lacks. When no client book is open the step is skipped and the sheet still closes.
    if (ClientBookDb)
        JobSheet::UpdateCashBookTitle(*ClientBookDb, CurrentFile, rt::Trim(Text1[2]->Text()));
    Hide();
}

// Fetches the permit texts for button 8 (A), 9 (B) or 10 (both) and puts them in the disabled
// boxes. Only the boxes change; nothing is written to the database here.
void NeoErgo::FillInstallerPermit(int16_t index)
{
    const auto texts = JobSheet::InstallerPermit(Job(), index);
    // An empty result means the texts of the two permits do not fit together. The balloon hangs on
    // the A + B button and the boxes keep what they showed before.
    if (!texts) {
        kentriko::ShowBalloon(this, Command1[10], Frame3, *bal1[0], 500, 600,
                              QStringLiteral("Τα στοιχεία των αδειών Α και Β δεν χωρούν μαζί. "
                                             "Χρησιμοποιήστε την Α ή τη Β άδεια"));
        return;
    }
    // The three texts land in Text1(23), (24) and (25): speciality, permit number and expiry.
    for (int i = 0; i < 3; ++i) Text1[23 + i]->SetText((*texts)[i]);
}

// Passes on only the name of the job file and the mode. Unlike the quotation editor commands it
// does not save first, so edits still in the boxes are not part of the hand-over.
void NeoErgo::HandOverToDrawingEditor(int16_t mode)
{
    DrawingHandOver::Run(CurrentFile, mode);
}

// Tells whether the job already holds the licensed installer's declaration, the form behind button
// 0. Three of the other forms ask this first, and it throws if no job is open.
bool NeoErgo::DeclarationExists()
{
    return JobSheet::HasDeclaration(Job());
}

// Puts the same guard and error handling around the official forms that Command1_Click puts around
// the commands.
void NeoErgo::SSCommand1_Click(int Index)
{
    forms::Hourglass busy;
    if (!busy)
        return;
    try {
        OpenOfficialForm(Index);
    } catch (const rt::Error& e) {
        // A job database without a table the form or its opener reads (a
        // damaged or very old file): the form is not opened, the sheet and
        // what it holds stay as they were.
        ErrorMessage::Show(e);
    }
}

// Buttons 1 to 4 go through methods that first look for documents the form depends on; the others
// open directly. The sheet passes itself along to each opener.
void NeoErgo::OpenOfficialForm(int Index)
{
    switch (Index) {
    case 0: JobOpeners::Get().PR_Dhlvsh(this); break;
    case 1: PrintConsumerAuthorisation(); break;
    case 2: OpenConnectionApplication(1); break;
    case 3: OpenConnectionApplication(2); break;
    case 4: PrintConsumerDeclaration(); break;
    case 5: JobOpeners::Get().FR_AithshOTE(this); break;
    case 6: JobOpeners::Get().FR_YpeyuhnhDhlvsh(this); break;
    case 7: JobOpeners::Get().FR_dhlvshDES(this); break;
    default: break;
    }
}

// Here the installer's declaration is a firm condition: without it nothing is printed.
void NeoErgo::PrintConsumerAuthorisation()
{
    if (!DeclarationExists()) {
        kentriko::ShowBalloon(this, SSCommand1[1], SSFrame1[0], *bal1[0], 500, 900,
                              QStringLiteral("Δεν έχετε κάνει τη δήλωση ΑΔΕΙΟΥΧΟΥ ΕΓΑΤΑΣΤΑΤΗ"));
        return;
    }
    JobOpeners::Get().Ektypvsh_ejoysiodothshs(this);
}

// A missing declaration only causes a warning. The application opens all the same, and the flag
// tells it whether the declaration exists.
void NeoErgo::OpenConnectionApplication(int16_t type)
{
    const bool declared = DeclarationExists();
    if (!declared)
        kentriko::ShowBalloon(this, SSCommand1[type == 1 ? 2 : 3], SSFrame1[0], *bal1[0], 500, 900,
                              Lines({"Δεν έχετε φτιάξει την Υπεύθυνη Δήλωση Αδειούχου Εγκαταστάτη",
                                     "Για το λόγο αυτό δε θα μπορώ να συμπληρώσω τα στοιχεία του πρακτορείου",
                                     "Προτείνω να συμπληρώσετε τη δήλωση"}));
    // Must be set before the opener runs. Type 1 gives "a"; any other value gives "b".
    ParamText = type == 1 ? QStringLiteral("a") : QStringLiteral("b");
    JobOpeners::Get().Aithsh(this, declared);
}

// Two checks of different weight: a missing installer's declaration is only pointed out, while a
// missing type B application stops the print.
void NeoErgo::PrintConsumerDeclaration()
{
    if (!DeclarationExists())
        kentriko::ShowBalloon(this, SSCommand1[4], SSFrame1[0], *bal1[0], 500, 900,
                              Lines({"Δεν έχετε φτιάξει την Υπέυθυνη Δήλωση Αδειούχου Εγκαταστάτη.",
                                     "Για το λόγο αυτό δε θα μπορώ να συμπληρώσω τα στοιχεία του πρακτορείου και του πελάτη.",
                                     "Προτείνω να συμπληρώσετε τη δήλωση."}));
    if (!JobSheet::HasTypeBApplication(Job())) {
        kentriko::ShowBalloon(this, SSCommand1[4], SSFrame1[0], *bal1[0], 500, 900,
                              QStringLiteral("Δεν έχετε φτιάξει την αίτηση ηλεκτροδοτήσεως τύπου Β"));
        return;
    }
    JobOpeners::Get().Ektypvsh_dhlvsh_Katanalvth(this);
}

// The strip counts tabs from 1 and Panel1 from 0, so tab 1 shows panel 0 and tab 7 shows panel 6.
void NeoErgo::Strip1_Click()
{
    ShowPanel(Strip1->SelectedIndex() - 1);
}

void NeoErgo::Form_KeyPress(int& KeyAscii)
{
    // Enter moves on, except in the long texts, where it starts a new line.
    if (KeyAscii == forms::vbKeyReturn && !JobSheet::IsMultiLineBox(activeBox_)) {
        // Setting the key to 0 cancels the Enter itself; the Tab sent after it moves the focus.
        // Both are needed, or the box would receive the Enter too.
        KeyAscii = 0;
        SendKey::SendKeyInput(forms::vbKeyTab, true);
    }
}

// FilterKey decides by box number which character goes through, and its result replaces the key by
// reference. If the guard is not obtained, the key passes unchanged.
void NeoErgo::Text1_KeyPress(int Index, int& KeyAscii)
{
    forms::Hourglass busy;
    if (!busy)
        return;
    KeyAscii = JobSheet::FilterKey(Index, KeyAscii);
}

// Remembers the focused box for Form_KeyPress and sets the caret. Long texts get it at the end, so
// typing continues them; boxes up to 22 are fully selected, so typing replaces the content.
void NeoErgo::Text1_GotFocus(int Index)
{
    activeBox_ = Index;
    forms::TextControl* box = Text1[Index];
    if (JobSheet::IsMultiLineBox(Index)) {
        box->SetSelStart(int(box->Text().size()));
    } else if (Index <= 22) {
        box->SetSelStart(0);
        // The maximum length serves as an upper bound for the selection; a date box, for instance,
        // selects up to 10 characters.
        box->SetSelLength(box->MaxLength());
    }
}

void NeoErgo::Text1_LostFocus(int Index)
{
    // Cleared only if this box is still the remembered one, so a box that has already taken the
    // focus does not lose its entry.
    if (activeBox_ == Index) activeBox_ = -1;
    forms::Hourglass busy;
    if (!busy)
        return;
    forms::TextControl* box = Text1[Index];
    const QString left = JobSheet::TextOnLeaving(Index, box->Text());
    // The box is written only when TextOnLeaving really changed something.
    if (left != box->Text()) box->SetText(left);
    // The sum is checked on leaving the last percentage, when all four can have been filled in.
    // 30, 30, 30 and 10 pass; with 0 in the last box the sum is 90 and the balloon appears. It is
    // only a notice and does not hold the user in the box.
    if (Index == 22) {
        JobSheet::Texts t;
        for (int i = 19; i <= 22; ++i) t[i] = Text1[i]->Text();
        if (JobSheet::PercentageSum(t) != 100)
            Balloon(Text1[22], Frame2, 500, 600, "Το σύνολο των ποσοστών είναι <> 100%");
    }
}

// Both settings are written together whichever box was left, so the index is not needed. They are
// stored on leaving the box, not at the click.
void NeoErgo::Check1_LostFocus(int Index)
{
    (void)Index;
    JobSheet::WriteCheckSettings(Check1[0]->Value(), Check1[1]->Value());
}

// Writes all three colours at each change, in the order LoadJobSheet reads them.
void NeoErgo::P1_Change(int Index)
{
    (void)Index;
    JobSheet::WriteColourSettings(P1[0]->Color(), P1[1]->Color(), P1[2]->Color());
}
