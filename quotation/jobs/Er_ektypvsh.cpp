/*
 * Lets the user choose what a print contains and how it looks, and keeps the choices in the job's
 * print-parameter row. Form_Load copies the row into the controls column by column, and the colour
 * and font dialogs change the controls alone. Each command button first runs Save, and its own
 * action follows only when the row was written. Params is shared by load and save and is released
 * in Form_Unload. The editor's mode picks the document ticked at the start and the window's
 * caption.
 */
#include "quotation/jobs/Er_ektypvsh.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/jobs/Eggrafo.h"
#include "quotation/jobs/JobOpeners.h"
#include "platform/runtime/Runtime.h"
#include <QStyle>

using forms::ControlDef;
using forms::Kind;

namespace {

// Only the frames' captions are bold: what stands inside a frame is set
// regular, not in its frame's bold.
constexpr forms::FontDef Arial = {.name = "Arial", .size = 11.25, .regular = true};
constexpr forms::FontDef ArialBold = {.name = "Arial", .size = 11.25, .bold = true};
constexpr forms::FontDef Hint = {.name = "Arial", .size = 9, .regular = true};

const forms::FormDef Window = {.caption = "Εκτύπωση ταβολοράς", .width = 7770, .height = 5295,
                               .borderStyle = forms::BorderStyle::FixedToolWindow, .minButton = false,
                               .maxButton = false, .showInTaskbar = false,
                               .startUpPosition = forms::StartUpPosition::CenterWorkArea, .font = Arial,
                               .backColor = 0xAFE6FA};

// Indexes carry meaning here and do not follow the order on the form. Option1 uses the editor's
// modes, 0 offer, 1 measurement and 2 budget, though 2 stands above 1; P1 follows ColourColumns.
// SSCheck1 has no box 4, so its boxes are visited through Switches and not by counting.
const ControlDef Controls[] = {
    {.kind = Kind::Panel, .name = "SSPanel1", .rect = {45, 45, 7635, 5175}},
    {.kind = Kind::Frame, .name = "Frame1", .index = 0, .container = "SSPanel1", .rect = {240, 120, 2295, 1695},
     .caption = "Τι θα τυπώσω", .font = ArialBold},
    {.kind = Kind::OptionButton, .name = "Option1", .index = 0, .container = "Frame1(0)", .rect = {120, 360, 2055, 330},
     .caption = "Ταβλορά", .font = Arial},
    {.kind = Kind::OptionButton, .name = "Option1", .index = 2, .container = "Frame1(0)", .rect = {120, 765, 2055, 330},
     .caption = "Προϋπολογισμό", .font = Arial},
    {.kind = Kind::OptionButton, .name = "Option1", .index = 1, .container = "Frame1(0)", .rect = {120, 1170, 2055, 330},
     .caption = "Επιμέτρηση", .font = Arial},
    {.kind = Kind::Frame, .name = "Frame1", .index = 2, .container = "SSPanel1", .rect = {2700, 120, 4635, 1695},
     .caption = "Χρώματα εκτύπωσης", .font = ArialBold},
    {.kind = Kind::PictureBox, .name = "P1", .index = 0, .container = "Frame1(2)", .rect = {120, 420, 495, 315}},
    {.kind = Kind::Label, .name = "Label2", .index = 0, .container = "Frame1(2)", .rect = {705, 450, 1350, 285},
     .caption = "Κεφαλίδα", .font = Arial},
    {.kind = Kind::PictureBox, .name = "P1", .index = 3, .container = "Frame1(2)", .rect = {2160, 405, 495, 315}},
    {.kind = Kind::Label, .name = "Label2", .index = 3, .container = "Frame1(2)", .rect = {2745, 435, 1800, 285},
     .caption = "Υπο κατηγορία", .font = Arial},
    {.kind = Kind::PictureBox, .name = "P1", .index = 2, .container = "Frame1(2)", .rect = {120, 1020, 495, 315}},
    {.kind = Kind::Label, .name = "Label2", .index = 2, .container = "Frame1(2)", .rect = {705, 1050, 1350, 285},
     .caption = "Τίτλος", .font = Arial},
    {.kind = Kind::PictureBox, .name = "P1", .index = 1, .container = "Frame1(2)", .rect = {2160, 960, 495, 315}},
    {.kind = Kind::Label, .name = "Label2", .index = 1, .container = "Frame1(2)", .rect = {2745, 990, 1800, 285},
     .caption = "Εναλλαγή ", .font = Arial},
    {.kind = Kind::Label, .name = "Label3", .index = 0, .container = "Frame1(2)", .rect = {120, 1380, 4400, 255},
     .caption = "Κάντε κλικ πάνω στο χρώμα για αλλαγή", .font = Hint},
    {.kind = Kind::Frame, .name = "Frame1", .index = 1, .container = "SSPanel1", .rect = {240, 1980, 2430, 1275},
     .caption = "Χωρίς κατηγορίες", .font = ArialBold},
    {.kind = Kind::CheckBox, .name = "SSCheck1", .index = 1, .container = "Frame1(1)", .rect = {120, 360, 2250, 330},
     .caption = "Χωρίς κατηγορίες", .font = Arial},
    {.kind = Kind::CheckBox, .name = "SSCheck1", .index = 3, .container = "Frame1(1)", .rect = {120, 765, 2250, 330},
     .caption = "Χωρίς χρώμα", .font = Arial},
    {.kind = Kind::Frame, .name = "Frame1", .index = 3, .container = "SSPanel1", .rect = {2700, 1980, 4635, 1275},
     .caption = "Γραμματοσειρά και μέγεθος", .font = ArialBold},
    {.kind = Kind::TextBox, .name = "Text2", .index = 0, .container = "Frame1(3)", .rect = {360, 480, 3315, 360},
     .font = Arial},
    {.kind = Kind::TextBox, .name = "Text2", .index = 1, .container = "Frame1(3)", .rect = {3720, 480, 495, 360},
     .font = Arial, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label3", .index = 1, .container = "Frame1(3)", .rect = {240, 900, 4320, 255},
     .caption = "Κάντε κλικ πάνω στο όνομα - μέγεθος  για αλλαγή", .font = Hint},
    {.kind = Kind::CheckBox, .name = "SSCheck1", .index = 2, .container = "SSPanel1", .rect = {225, 3480, 3400, 330},
     .caption = "Να τυπωθεί και συμφωνητικό", .font = Arial},
    {.kind = Kind::CheckBox, .name = "SSCheck1", .index = 0, .container = "SSPanel1", .rect = {225, 3900, 3400, 330},
     .caption = "Εκτύπωση σε λευκό  χαρτί", .font = Arial},
    {.kind = Kind::CheckBox, .name = "SSCheck1", .index = 5, .container = "SSPanel1", .rect = {3780, 3465, 3600, 330},
     .caption = "Να εκτυπωθεί και η ανάλυση", .font = Arial},
    {.kind = Kind::CheckBox, .name = "SSCheck1", .index = 6, .container = "SSPanel1", .rect = {3780, 3870, 3600, 330},
     .caption = "Να μη τυπώνονται τα πλαίσια", .font = Arial},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 2, .container = "SSPanel1", .rect = {270, 4365, 1755, 675},
     .toolTip = "Ρύθμιση εγγράφου", .picture = QStyle::SP_FileDialogDetailedView, .pictureSize = 32},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .container = "SSPanel1", .rect = {2902, 4320, 1755, 675},
     .toolTip = "Εκτύπωση ταβλοράς", .picture = QStyle::SP_DialogOkButton, .pictureSize = 32},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 0, .container = "SSPanel1", .rect = {5535, 4320, 1755, 675},
     .toolTip = "Επιστροφή", .picture = QStyle::SP_ArrowBack, .pictureSize = 32},
    {.kind = Kind::CommonDialog, .name = "Dial1"},
    {.kind = Kind::Balloon, .name = "Bal1", .index = 0},
};

// The switches and their columns; a ticked box is stored as 1.
const struct { int index; const char* column; } Switches[] = {
    {0, "se_leyko_xarti"}, {2, "me_symfvnhtiko"}, {1, "Xvris_kathgories"}, {3, "xvris_xrvma"},
    {5, "print_analysh"}, {6, "xvris_plaisia"}};

// The place in this array is the index of the P1 box, so both orders must change together.
const char* const ColourColumns[4] = {"xrvma_kefalida", "xrvma_enalagh", "xrvma_titlos", "xrvma_ypokathgoria"};

// One step of the load: a control whose column cannot be read keeps its
// design value, and the load goes on.
template <class F> void Step(const char* what, F f)
{
    // Only an rt::Error is held back, and it leaves a warning with the column's name; anything
    // else thrown ends the load.
    try {
        f();
    } catch (const rt::Error& e) {
        qWarning("print options: %s not loaded: %s", what, e.what());
    }
}

} // namespace

Er_ektypvsh::Er_ektypvsh(QWidget* parent) : forms::Form(parent)
{
    Build(Window, Controls);
    Bind(SSPanel1, "SSPanel1");
    Bind(Frame1, "Frame1");
    Bind(Option1, "Option1");
    Bind(P1, "P1");
    Bind(Text2, "Text2");
    Bind(SSCheck1, "SSCheck1");
    Bind(Command1, "Command1");
    Bind(Bal1, "Bal1");
    Bind(Dial1, "Dial1");
    P1.OnClick([this](int Index) { P1_Click(Index); });
    Text2.OnClick([this](int Index) { Text2_Click(Index); });
    Text2.OnKeyPress([this](int Index, int& KeyAscii) { Text2_KeyPress(Index, KeyAscii); });
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
}

void Er_ektypvsh::Form_Load()
{
    unsetCursor();
    // Without an open job, or when the row cannot be opened, Params stays null. The controls then
    // keep their design values and the column steps below are skipped.
    Step("recordset", [&] { Params = JobDb ? JobDb->OpenRecordset(QStringLiteral("select * from parametroi_ektyposhs"), dao::dbOpenDynaset) : nullptr; });
    if (Params) {
        dao::Recordset& rs = *Params;
        // Each column is read in a step of its own, so one that fails does not keep the following
        // ones from loading.
        Step("Gramatoseira", [&] { Text2[0]->SetText(rs[QStringLiteral("Gramatoseira")].toString()); });
        Step("ycos_grammatoshras", [&] { Text2[1]->SetText(rs[QStringLiteral("ycos_grammatoshras")].toString()); });
        for (int i = 0; i < 4; ++i)
            Step(ColourColumns[i], [&] { P1[i]->SetBackColor(rs[QString::fromLatin1(ColourColumns[i])].toLong()); });
        // Any value but 0 shows as ticked: a stored -1 is shown as 1, and Save then writes it back
        // as 1.
        for (const auto& s : Switches)
            Step(s.column, [&] { SSCheck1[s.index]->SetValue(rs[QString::fromLatin1(s.column)].toLong() != 0 ? 1 : 0); });
    }
    // In the order of the modes, not of the options on the form: 1 is the measurement and 2 the
    // budget.
    static const char* const Captions[3] = {"Εκτύπωση ταβλοράς", "Εκτύπωση επιμέτρησης", "Εκτύπωση προϋπολογισμού"};
    // Any other mode would index outside the three captions; it leaves the design caption and
    // ticks no document.
    if (EditorMode >= 0 && EditorMode <= 2) {
        Option1[EditorMode]->SetValue(true);
        SetCaption(QString::fromUtf8(Captions[EditorMode]));
    }
}

void Er_ektypvsh::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // Params can be null here, when no job was open or the row could not be opened.
    if (Params) Params->Close();
    Params.reset();
}

void Er_ektypvsh::P1_Click(int Index)
{
    // The dialog starts from the colour the box shows. Cancelling changes nothing, and a new
    // colour stays in the box until Save writes it.
    Dial1->Color = P1[Index]->BackColor();
    Dial1->Flags = 1;
    if (Dial1->ShowColor()) P1[Index]->SetBackColor(Dial1->Color);
}

void Er_ektypvsh::Text2_Click(int Index)
{
    (void)Index;
    // The name box and the size box open the same dialog, so the index does not matter. A size
    // that is not numeric is handed over as 0.
    Dial1->FontName = Text2[0]->Text();
    // The size column holds a 32-bit whole number; read it as one.
    Dial1->FontSize = rt::IsNumeric(Text2[1]->Text()) ? rt::CLng(Text2[1]->Text()) : 0;
    Dial1->Flags = 3;
    // Cancelling keeps both boxes; accepting replaces both, as name and size are chosen together.
    if (!Dial1->ShowFont()) return;
    Text2[0]->SetText(Dial1->FontName);
    Text2[1]->SetText(rt::SingleText(float(Dial1->FontSize)));
}

void Er_ektypvsh::Text2_KeyPress(int Index, int& KeyAscii)
{
    (void)Index;
    // Setting the key to 0 discards it, so typing cannot change either box.
    KeyAscii = 0;                          // the values come from the font dialog
}

void Er_ektypvsh::Save()
{
    // With no recordset there is no row to write. The throw reaches Command1_Click, which shows
    // the error and skips the button's action.
    if (!Params) throw dao::Error(dao::errNoCurrentRecord, QString());
    dao::Recordset& rs = *Params;
    rs.MoveFirst();
    rs.Edit();
    // The conversions stand inside the try together with the writes, so an rt::Error from any of
    // them also ends the edit.
    try {
        for (const auto& s : Switches)
            rs.Fields(QString::fromLatin1(s.column)) = rt::Variant(SSCheck1[s.index]->Value() != 0 ? 1 : 0);
        for (int i = 0; i < 4; ++i) rs.Fields(QString::fromLatin1(ColourColumns[i])) = rt::Variant(P1[i]->BackColor());
        // A blank font name is stored as Arial and a blank size as 11, so the row does not receive
        // empty values for either.
        const QString font = Text2[0]->Text().trimmed();
        rs.Fields(QStringLiteral("Gramatoseira")) = rt::Variant(font.isEmpty() ? QStringLiteral("Arial") : font);
        const QString size = Text2[1]->Text().trimmed();
        rs.Fields(QStringLiteral("ycos_grammatoshras")) = rt::Variant(size.isEmpty() ? int32_t(11) : rt::CLng(size));
        rs.Update();
    } catch (const rt::Error&) {
        // Drops the half-written row and ends the edit, so that the next click can call Edit on it
        // again; the caller shows the error.
        rs.CancelUpdate();
        throw;
    }
}

void Er_ektypvsh::Command1_Click(int Index)
{
    // The guard is held until the handler returns, through the print or the page setup as well. It
    // is taken before DoEvents, which may deliver further clicks; a click that does not obtain it
    // is dropped.
    forms::Hourglass busy;
    if (!busy) return;
    forms::DoEvents();
    // A save that fails is told, and the button's action does not run.
    try {
        // Saving comes first for all the buttons, the return button included, so leaving this way
        // keeps the choices.
        Save();
    } catch (const rt::Error& e) {
        ErrorMessage::Show(e);
        return;
    }
    switch (Index) {
    case 0:
        Hide();
        break;
    case 1: {
        // The form is hidden only after the print call returns. It stands outside the try above,
        // so an error thrown by it is not shown here and leaves the form visible.
        JobOpeners::Get().Ektypvsh(this);
        Hide();
        break;
    }
    case 2: {
        // Eggrafo opens its own recordset on the same table. The edit of this form has already
        // ended with Update, so none is pending while the other form edits the row. This form
        // stays open afterwards.
        forms::ShowAndUnload<Eggrafo>(this);
        break;
    }
    default:
        break;
    }
}
