/*
 * Edits, saves and prints the job's application for a telephone lead-in cable. The form is built
 * from a table of controls, and a box's index ties together its text box, its label and its
 * database column. Loading opens a recordset that stays in rs_ until the unload, and both showing
 * and saving go through it. The copy and licence buttons change boxes, not the row, which is
 * written on Return or before printing. The print hub gets a pointer to this form and is shown
 * modally over it.
 */
#include "quotation/officialforms/FR_AithshOTE.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/kentriko.h"
#include "quotation/officialforms/FormRow.h"
#include "quotation/officialforms/PR_AithshOTE.h"
#include <array>
#include <optional>

namespace {

using forms::Kind;

const forms::FormDef FR_AithshOTEWindow = {.caption = "Αιτηση στον ΟΤΕ για τοποθέτηση καλωδίου εισαγωγής",
    .width = 12165, .height = 8835, .borderStyle = forms::BorderStyle::FixedSingle, .controlBox = false,
    .minButton = false, .maxButton = false, .showInTaskbar = false, .keyPreview = true,
    .startUpPosition = forms::StartUpPosition::CenterWorkArea, .font = {.name = "Arial", .size = 11.25},
    .backColor = 0xAFE6FA};

// A box with its label before it, on the same line.
#define BOX(i, frame, left, top, width, length, labelLeft, text) \
    {.kind = Kind::Label, .name = "Label1", .index = i, .container = frame, \
     .rect = {labelLeft, top + 45, left - labelLeft - 60, 300}, .caption = text}, \
    {.kind = Kind::TextBox, .name = "Text1", .index = i, .container = frame, .rect = {left, top, width, 375}, \
     .maxLength = length, .selectOnFocus = length}
#define LICENCE(i, left, width, text) \
    {.kind = Kind::CommandButton, .name = "Command1", .index = i, .container = "SSFrame1(12)", \
     .rect = {left, 360, width, 585}, .caption = text}

// A container stands before the controls it holds and is named with its index, as in Frame1(0).
// BOX works out the label from the box: for box 2 it starts at 120, is 1920 - 120 - 60 = 1740 wide
// and lies at 480 + 45 = 525.
const forms::ControlDef FR_AithshOTEControls[] = {
    {.kind = Kind::Panel, .name = "SSPanel1", .index = 0, .rect = {120, 120, 11955, 8595}},
    BOX(0, "SSPanel1(0)", 2040, 240, 3375, 25, 180, "Κατάστημα ΟΤΕ"),
    BOX(1, "SSPanel1(0)", 7620, 240, 3975, 30, 5700, "Τηλέφωνο ΟΤΕ"),
    {.kind = Kind::Frame, .name = "Frame1", .index = 0, .container = "SSPanel1(0)", .rect = {180, 780, 11535, 1575},
     .caption = "Στοιχεία ιδιοκτήτη", .backColor = 0xAFE6FA},
    BOX(2, "Frame1(0)", 1920, 480, 6495, 50, 120, "Ονοματεπώνυμο "),
    BOX(3, "Frame1(0)", 1920, 1020, 5115, 50, 120, "Διεύθυνση"),
    BOX(4, "Frame1(0)", 8340, 1020, 3075, 30, 7140, "Τηλέφωνο"),
    {.kind = Kind::CommandButton, .name = "Command1", .index = 6, .container = "Frame1(0)",
     .rect = {8640, 300, 2550, 615}, .caption = "Μεταφορά στοιχείων  από     δήλωση",
     .toolTip = "Μεταφορά στοιχείων από την υπεύθυνη δήλωση"},
    {.kind = Kind::Frame, .name = "Frame1", .index = 1, .container = "SSPanel1(0)", .rect = {180, 2400, 11595, 1575},
     .caption = "Στοιχεία οικοδομής", .backColor = 0xAFE6FA},
    BOX(5, "Frame1(1)", 1320, 480, 4035, 30, 120, "Είδος"),
    BOX(6, "Frame1(1)", 7260, 480, 4215, 30, 5460, "Φάση εργασιών"),
    BOX(7, "Frame1(1)", 1320, 1020, 4035, 30, 120, "Διεύθυνση"),
    BOX(8, "Frame1(1)", 7860, 1020, 3615, 25, 5400, "Καταστήματα - Γραφεία"),
    {.kind = Kind::Frame, .name = "Frame1", .index = 2, .container = "SSPanel1(0)", .rect = {180, 4020, 11595, 4395},
     .caption = "Στοιχεία ηλεκτρολόγου", .backColor = 0xAFE6FA},
    BOX(9, "Frame1(2)", 1920, 480, 9495, 50, 120, "Ονοματεπώνυμο "),
    BOX(10, "Frame1(2)", 1920, 1020, 5055, 50, 120, "Διεύθυνση"),
    BOX(11, "Frame1(2)", 8340, 1020, 3075, 30, 7140, "Τηλέφωνο"),
    BOX(12, "Frame1(2)", 1920, 1500, 3435, 20, 120, "Αριθμ Αδείας"),
    BOX(16, "Frame1(2)", 8340, 1560, 3075, 30, 7140, "Κινηττό"),
    BOX(14, "Frame1(2)", 1920, 2040, 3435, 30, 120, "ΕΙΔΙΚΟΤΗΤΑ"),
    BOX(13, "Frame1(2)", 8340, 2040, 3075, 25, 6780, "Λήξη ισχύος"),
    // The category's column holds 15 characters: the box takes no more.
    BOX(15, "Frame1(2)", 8340, 2520, 3075, 15, 6780, "ΚΑΤΗΓΟΡΙΑ"),
    {.kind = Kind::Label, .name = "Label1", .index = 17, .container = "Frame1(2)", .rect = {1320, 2685, 2340, 300},
     .caption = "Ημερομηνία υποβολής"},
    {.kind = Kind::DateEdit, .name = "DEdit1", .index = 0, .container = "Frame1(2)", .rect = {3720, 2640, 1635, 390}},
    {.kind = Kind::Frame, .name = "SSFrame1", .index = 12, .container = "Frame1(2)", .rect = {180, 3120, 3795, 1095},
     .caption = "Χρήση στοιχείων από:", .backColor = 0xAFE6FA},
    LICENCE(2, 90, 890, "Α άδεια"),
    LICENCE(3, 1020, 890, "Β άδεια"),
    LICENCE(4, 1950, 890, "Γ άδεια"),
    {.kind = Kind::CommandButton, .name = "Command1", .index = 5, .container = "SSFrame1(12)",
     .rect = {2880, 360, 795, 585}, .caption = "Α + Β", .toolTip = "Γράφει στη αίτηση και τις δύο άδειες Α, Β"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .container = "Frame1(2)",
     .rect = {7020, 3585, 1695, 630}, .caption = "Εκτυπώσεις"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 0, .container = "Frame1(2)",
     .rect = {9660, 3585, 1695, 630}, .caption = "&Επιστροφή"},
    {.kind = Kind::Balloon, .name = "Bal1", .index = 0},
};
#undef BOX
#undef LICENCE

// The boxes the save writes, with their columns, in the order written.
struct OteColumn {
    int box;
    const char* name;
};
// Boxes 0 and 1 are not in this list, so a save leaves their columns alone; Text1_LostFocus puts
// them in the registry. ShowApplication walks the same list, so a new entry is both loaded and
// saved, and its box needs a label of the same index.
constexpr OteColumn Saved[] = {
    {2, "OnomaIdioktith"}, {3, "DieyuhnshIdioktith"}, {4, "ThlefonoIdioktith"}, {5, "EidosOikodomhs"},
    {6, "FashErgasivn"}, {7, "DieyuhnshOikodomhs"}, {8, "Katasthma"}, {9, "OnomaHlektrologoy"},
    {10, "dieyuhnshHlektrologoy"}, {11, "ThlefonoHlektrologoy"}, {12, "AriumosAdeias"}, {13, "LhjhAdeias"},
    {14, "Eidikothta"}, {15, "Kathgoria"}, {16, "kinhto"}};

// The licence boxes in the order they are filled (speciality, category,
// number, expiry), the installer's columns of licences A, B and Γ, and the
// widths of the application's columns they go to.
constexpr int LicenceBoxes[4] = {14, 15, 12, 13};
// The row is the licence (0 A, 1 B, 2 Γ), and the position in it matches LicenceBoxes and
// LicenceWidths. Position 1 is the category: box 15, width 15, and for licence B the column
// KathgoriaB. The three arrays must be reordered together.
constexpr const char* LicenceColumns[3][4] = {{"Eidikothta", "Kathgoria", "ariumos", "xr_lhjh"},
                                              {"EidikothtaB", "KathgoriaB", "ariumosB", "xr_lhjhB"},
                                              {"EidikothtaG", "KathgoriaG", "ariumosG", "xr_lhjhG"}};
// Checked when licences A and B are joined by " / ". Two categories of 6 characters just fit, 6 +
// 3 + 6 = 15; two of 7 make 17 and are refused.
constexpr int LicenceWidths[4] = {30, 15, 20, 30};

const QString Missing = QStringLiteral(". . . .");

QString Setting(const char* key)
{
    return win32::GetSetting(QStringLiteral("Tavlora"), QStringLiteral("Variables"), QString::fromLatin1(key),
                             QString());
}

// The frames' captions in bold Arial 12; the controls inside keep the
// form's font.
void BoldCaptions(QWidget* form, std::initializer_list<QWidget*> frames)
{
    QFont caption = form->font();
    caption.setPointSizeF(12);
    caption.setBold(true);
    QFont inside = form->font();
    // Setting weight and size again looks idle on a copy of the form's font, but it marks both as
    // explicit. Qt lets a child widget inherit what its own font does not set, so the frame's bold
    // 12 could otherwise reach the controls inside.
    inside.setBold(false);
    inside.setPointSizeF(form->font().pointSizeF());
    for (QWidget* frame : frames) {
        frame->setFont(caption);
        // Direct children are enough: SSFrame1(12) gets the plain font here and its own buttons
        // inherit it.
        for (QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->setFont(inside);
    }
}

} // namespace

// Build must come first, because Bind attaches the members to the built controls by name, and the
// later calls use the bound members. The row is not read until Form_Load.
FR_AithshOTE::FR_AithshOTE(NeoErgo* sheet, QWidget* parent) : forms::Form(parent), sheet_(sheet)
{
    Build(FR_AithshOTEWindow, FR_AithshOTEControls);
    Bind(SSPanel1, "SSPanel1");
    Bind(Frame1, "Frame1");
    Bind(SSFrame1, "SSFrame1");
    Bind(Text1, "Text1");
    Bind(Label1, "Label1");
    Bind(DEdit1, "DEdit1");
    Bind(Command1, "Command1");
    Bind(Bal1, "Bal1");
    BoldCaptions(this, {Frame1[0], Frame1[1], Frame1[2]});
    SetEnterMovesNext(true);
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
    Text1.OnLostFocus([this](int Index) { Text1_LostFocus(Index); });
}

void FR_AithshOTE::Form_Load()
{
    // Without an open job there is no row to edit. Error 91 is Visual Basic's number for an object
    // variable that is not set.
    if (!JobDb) throw rt::Error(91);
    OpenApplication();
}

void FR_AithshOTE::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // rs_ is still null when the load failed before opening the row. Cancel is left untouched, so
    // this handler does not hold the form open.
    if (rs_) rs_->Close();
    rs_.reset();
}

void FR_AithshOTE::Say(QWidget* control, QWidget* container, const QString& text)
{
    kentriko::ShowBalloon(this, control, container, *Bal1[0], 500, 600, text);
}

void FR_AithshOTE::OpenApplication()
{
    // Relies on the boxes being numbered 0 to 16 without a gap. If the row then fails to open, the
    // boxes are empty instead of showing old texts.
    for (int i = 0; i <= 16; ++i) Text1[i]->SetText(QString());
    rs_ = FormRow::Open(*JobDb, QStringLiteral("AithshOTE"));
    ShowApplication();
}

void FR_AithshOTE::ShowApplication()
{
    // A branch or telephone never stored (Null, or the empty text of a new
    // row) shows the one the user gave last.
    const QString branch = FormRow::TextOf(*rs_, QStringLiteral("Perioxh"));
    const QString phone = FormRow::TextOf(*rs_, QStringLiteral("ThlefonoOTE"));
    Text1[0]->SetText(branch.isEmpty() ? Setting("PerioxhOTE") : branch);
    Text1[1]->SetText(phone.isEmpty() ? Setting("ThlefvnoOTE") : phone);
    for (const OteColumn& c : Saved) Text1[c.box]->SetText(FormRow::TextOf(*rs_, QString::fromLatin1(c.name)));
    // Null gives today's date. An application saved without a date holds an empty text instead,
    // which goes to ShowDate as it is and is not replaced by today here.
    const rt::Variant date = rs_->Fields(QStringLiteral("HmeromhniaYpobolhs")).Value();
    FormRow::ShowDate(*DEdit1[0], date.type() == rt::Variant::Type::Null ? FormRow::Today() : date.toText());
}

bool FR_AithshOTE::SaveApplication()
{
    std::vector<std::pair<QString, rt::Variant>> values;
    QStringList captions;
    // values and captions must grow in step, because TooLong gets both and has to name the box of
    // a value: fifteen boxes here, then the date with Label1(17).
    for (const OteColumn& c : Saved) {
        values.emplace_back(QString::fromLatin1(c.name), rt::Variant(Text1[c.box]->Text()));
        captions << Label1[c.box]->Caption();
    }
    // The date as the regional short date ("5/3/2024"); no date, the empty text.
    const rt::Variant date = DEdit1[0]->Value();
    values.emplace_back(QStringLiteral("HmeromhniaYpobolhs"),
                        rt::Variant(date.type() == rt::Variant::Type::Date ? date.toText() : QString()));
    captions << Label1[17]->Caption();
    // The copies from the declaration and the installer's data can be wider
    // than these columns (street and town joined, a licence category): the
    // box is named rather than the bare refusal of the table.
    const QString tooLong = FormRow::TooLong(*rs_, values, captions);
    if (!tooLong.isEmpty()) {
        forms::MsgBox(tooLong, forms::vbExclamation, Caption());
        return false;
    }
    FormRow::Store(*rs_, values);
    return true;
}

// Reports the first thing missing and stops. A box holding nothing but spaces counts as empty. It
// looks at the controls, not the row, and changes neither.
bool FR_AithshOTE::CheckApplication()
{
    if (rt::Trim(Text1[0]->Text()).isEmpty()) {
        Say(Text1[0], SSPanel1[0], QStringLiteral("Δεν έχετε καταχωρήσει το κατάστημα του ΟΤΕ"));
        return false;
    }
    if (rt::Trim(Text1[1]->Text()).isEmpty()) {
        Say(Text1[1], SSPanel1[0], QStringLiteral("Δεν έχετε καταχωρήσει το τηλέφωνο του καταστήματος του ΟΤΕ"));
        return false;
    }
    if (DEdit1[0]->Value().type() != rt::Variant::Type::Date) {
        Say(DEdit1[0], Frame1[2], QStringLiteral("Δεν έχετε καταχωρήσει την ημερομηνία υποβολής"));
        return false;
    }
    if (!kentriko::FileExists(win32::FindNoCase(win32::AppPath(), QStringLiteral("AithshOTE.jpg")))) {
        Say(Command1[1], Frame1[2], QStringLiteral("Δεν υπάρχει το αρχείο της αίτησης"));
        return false;
    }
    return true;
}

// Replaces the owner's name and address, the kind of building, the licence and the electrician's
// name, address and telephone. Boxes 4, 6, 7, 8 and 16 keep their texts.
void FR_AithshOTE::CopyFromDeclaration()
{
    if (kentriko::AskBalloon(this, Command1[6], Frame1[0], *Bal1[0], 500, 600,
                             QStringLiteral("Να μεταφέρω τα στοιχεία από την Υπεύθυνη δήλωση;"))
        == forms::vbNo)
        return;
    dao::RecordsetPtr declaration =
        JobDb->OpenRecordset(QStringLiteral("select * from ypeyuhnh_dhlvsh"), dao::dbOpenSnapshot);
    // Without a declaration nothing is copied: the electrician's boxes, which come from another
    // table further down, stay as they are too.
    if (declaration->IsEOF()) {
        declaration->Close();
        return;
    }
    auto text = [&](const char* column) { return FormRow::TextOf(*declaration, QString::fromLatin1(column)); };
    Text1[2]->SetText(text("Onoma_idiokthth"));
    // A street "Odos 5" and a town "Patra" give "Odos 5 Patra". The space is added even when one
    // of them is empty.
    Text1[3]->SetText(text("Odos") + QLatin1Char(' ') + text("Polh"));
    Text1[5]->SetText(text("Eidos_akinhtoy"));
    // The licence comes from the declaration, not from the installer's data that
    // FillElectricianData reads, so the two ways of filling can give different values.
    Text1[12]->SetText(text("Ariumos"));
    Text1[13]->SetText(text("Xr_lhjh"));
    Text1[14]->SetText(text("Eidikothta"));
    Text1[15]->SetText(text("Kathgoria"));
    declaration->Close();
    dao::RecordsetPtr installer =
        JobDb->OpenRecordset(QStringLiteral("select * from stoixeia_xrhsth"), dao::dbOpenSnapshot);
    if (!installer->IsEOF()) {
        auto own = [&](const char* column) { return FormRow::TextOf(*installer, QString::fromLatin1(column)); };
        Text1[9]->SetText(own("epvnymo") + QStringLiteral("  ") + own("onoma"));
        Text1[10]->SetText(own("dieyuhnsh"));
        Text1[11]->SetText(own("thlefvno"));
    }
    installer->Close();
}

void FR_AithshOTE::FillElectricianData(int k)
{
    // For 2 to 4, k - 2 is a row of LicenceColumns; 5 joins rows 0 and 1. Another value has no
    // licence to show.
    if (k < 2 || k > 5) return;
    dao::RecordsetPtr installer =
        JobDb->OpenRecordset(QStringLiteral("select * from stoixeia_xrhsth"), dao::dbOpenSnapshot);
    if (installer->IsEOF()) {
        installer->Close();
        return;
    }
    auto own = [&](const char* column) { return FormRow::TextOf(*installer, QString::fromLatin1(column)); };
    // A licence value that was never given (Null) reads ". . . .".
    auto licence = [&](int which, int i) {
        const rt::Variant v = installer->Fields(QString::fromLatin1(LicenceColumns[which][i])).Value();
        return v.type() == rt::Variant::Type::Null ? Missing : v.toText();
    };
    // The four texts are gathered before a box is changed, so the early return below leaves the
    // form as it was.
    std::array<QString, 4> texts;
    for (int i = 0; i < 4; ++i) {
        // With k = 5 the numbers 123 and 456 become "123 / 456", nine characters of the 20
        // allowed. With k = 3, row 1 gives licence B alone, whose length is left for
        // SaveApplication to check.
        texts[size_t(i)] = k == 5 ? licence(0, i) + QStringLiteral(" / ") + licence(1, i) : licence(k - 2, i);
        // Licences A and B joined may not fit their column together: no
        // box changes rather than a save that fails later.
        if (k == 5 && texts[size_t(i)].size() > LicenceWidths[i]) {
            installer->Close();
            Say(Command1[5], SSFrame1[12],
                QStringLiteral("Τα στοιχεία των αδειών Α και Β δεν χωρούν μαζί. Χρησιμοποιήστε την Α ή τη Β άδεια"));
            return;
        }
    }
    Text1[9]->SetText(own("epvnymo") + QStringLiteral("  ") + own("onoma"));
    Text1[10]->SetText(own("dieyuhnsh"));
    Text1[11]->SetText(own("thlefvno"));
    for (int i = 0; i < 4; ++i) Text1[LicenceBoxes[i]]->SetText(texts[size_t(i)]);
    installer->Close();
}

void FR_AithshOTE::Command1_Click(int Index)
{
    // The object lives to the end of the handler, so it also spans the modal print. A click for
    // which it tests false is dropped.
    forms::Hourglass busy;
    if (!busy) return;
    try {
        switch (Index) {
        case 0:
            // The save runs unless the answer is No. When it returns false, break skips Hide and
            // the form stays open for correction; No hides the form without writing the row.
            if (kentriko::AskBalloon(this, Command1[0], Frame1[2], *Bal1[0], 500, 600,
                                     QStringLiteral("Να φυλάξω τα στοιχεία;"))
                    != forms::vbNo
                && !SaveApplication())
                break;
            Hide();
            break;
        case 1: {
            // The row is saved whether or not the application can be printed.
            if (!SaveApplication() || !CheckApplication()) break;
            // Set before the hub is created: 3 picks this application, while the solemn
            // declaration uses 1 and the power-utility memo 2.
            ReportSelector = 3;
            PR_AithshOTE print(nullptr, sheet_);
            // The hub holds a plain pointer and reads the boxes through it, so it must be set
            // before ShowModal, and this form has to outlive the hub.
            print.Application = this;
            forms::ShowModal(&print);
            print.Unload();
            break;
        }
        case 6: CopyFromDeclaration(); break;
        default: FillElectricianData(Index); break;
        }
    } catch (const rt::Error& e) {
        // A row the data layer refuses stays as it was; the form neither
        // prints nor closes, so nothing typed is lost.
        ErrorMessage::Show(e);
    }
}

void FR_AithshOTE::Text1_LostFocus(int Index)
{
    // The value is stored whatever is later answered about saving, and an emptied box stores an
    // empty text. The keys must match those ShowApplication reads.
    if (Index == 0 || Index == 1)
        win32::SaveSetting(QStringLiteral("Tavlora"), QStringLiteral("Variables"),
                           QString::fromLatin1(Index == 0 ? "PerioxhOTE" : "ThlefvnoOTE"), Text1[Index]->Text());
}
