/*
 * Shows the job's print-parameter row as boxes, check boxes and captions, and writes it back when
 * the user leaves by the button. The column arrays tie a control's index to its column and serve
 * both Form_Load and Save, so one change there moves both directions together. Params is opened in
 * Form_Load, edited by Save and closed in Form_Unload, so Save needs a loaded form. Save checks
 * all the boxes before it touches the row, and new captions live only in the labels until then.
 */
#include "quotation/jobs/Eggrafo.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/Procs.h"
#include "quotation/clientbook/dialogs/FR_Metenomasia.h"
#include "quotation/clientbook/kentriko.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include <QPalette>
#include <QRegularExpression>
#include <QStyle>
#include <string_view>
#include <vector>

using forms::ControlDef;
using forms::Kind;

namespace {

// Only the frames' captions are bold: the labels, boxes and check boxes
// inside them are set regular, not in their frame's bold.
constexpr forms::FontDef DocArial = {.name = "Arial", .size = 11.25, .regular = true};
constexpr forms::FontDef DocArialBold = {.name = "Arial", .size = 11.25, .bold = true};

const forms::FormDef EggrafoWindow = {.caption = "Ρυθμίσεις σελίδας", .width = 13725, .height = 7470,
                               .borderStyle = forms::BorderStyle::FixedSingle, .minButton = false,
                               .maxButton = false, .showInTaskbar = false, .keyPreview = true,
                               .startUpPosition = forms::StartUpPosition::CenterWorkArea, .font = DocArial,
                               .backColor = 0xAFE6FA};

// The ditto caption reads under the line above it.
const char* const Ditto = "              \"\"     χωρίς επανάληψη";

// Columns of the boxes Text1(1) to Text1(20), in order.
const char* const BoxColumns[20] = {
    "Epim_AA", "Epim_ergasia", "Epim_monada", "epim_temaxia", "epim_timh", "epim_ekpt", "epim_ajia",
    "epim_synolo", "pro_aa", "pro_perigrafh", "pro_monada", "pro_timh", "pro_ekptvsh", "Pe_aristero",
    "Pe_Panv", "Pe_dejio", "Pe_katv", "Pa_eso", "pa_aristera", "Pa_dejia"};
// Columns of Check1(0) to Check1(14).
const char* const SwitchColumns[15] = {
    "pro_ergasies", "epi_ergasies", "pro_perigrafh_sthlvn", "pro_kathgoria", "pro_ypokathgoria",
    "epi_kostos_ergasivn", "epi_uesh_epilogoy_prin_analysh", "epi_kostos_kathgorias", "pro_kat_epanalhch",
    "Pro_na_typonete_memo", "epi_kathgoria", "epi_kat_epanalhch", "epi_ypokathgoria", "epi_Na_typonete_memo",
    "epi_perigrafh_sthlvn"};
// Columns of Check2(0) to Check2(12).
const char* const ShowColumns[13] = {
    "sepim_AA", "Sepim_ergas", "sepim_mon", "Sepim_tem", "Sepim_timh", "Sepim_ekptvsh", "Sepim_Ajia",
    "Sepim_synolo", "Spros_AA", "Spros_ergas", "Spros_mon", "Spros_timh", "spros_ekptvsh"};
// The 13 captions are reached by position, fields 62 to 74 of a "select *". A field added or moved
// ahead of them in the table shifts them, and this number must then follow.
constexpr int FirstCaptionOrdinal = 62;
constexpr int CaptionLength = 15;

// Lists the panel, the frames and the single controls by hand, then appends the repeated ones from
// small tables. Frames come before the controls that name them as container, and the appended rows
// keep that order.
std::vector<ControlDef> MakeControls()
{
    std::vector<ControlDef> c = {
        {.kind = Kind::Panel, .name = "SSPanel1", .rect = {90, 90, 13560, 7305}},
        {.kind = Kind::Label, .name = "Label1", .index = 900, .container = "SSPanel1", .rect = {180, 405, 3600, 285},
         .caption = "Απόσταση LOGO από την κεφαλίδα"},
        {.kind = Kind::TextBox, .name = "Text1", .index = 0, .container = "SSPanel1", .rect = {3870, 285, 720, 360},
         .maxLength = 3, .selectOnFocus = 3},
        {.kind = Kind::Label, .name = "Label1", .index = 18, .container = "SSPanel1", .rect = {5535, 315, 5000, 285},
         .caption = "Ολες οι  διαστάσεις είναι σε χιλιοστά (mm)"},
        {.kind = Kind::Frame, .name = "Frame1", .index = 1, .container = "SSPanel1", .rect = {225, 810, 2535, 3975},
         .caption = "Στήλες Επιμέτρησης", .font = DocArialBold},
        {.kind = Kind::Frame, .name = "Frame1", .index = 2, .container = "SSPanel1", .rect = {2925, 810, 2445, 2625},
         .caption = "Στήλες Ταβλοράς", .font = DocArialBold},
        {.kind = Kind::Frame, .name = "Frame1", .index = 0, .container = "SSPanel1", .rect = {5535, 810, 2490, 2625},
         .caption = "Περιθώρια  ", .font = DocArialBold},
        {.kind = Kind::Frame, .name = "Frame1", .index = 3, .container = "SSPanel1", .rect = {8190, 810, 2445, 2625},
         .caption = "Παράγραφος", .font = DocArialBold},
        {.kind = Kind::Frame, .name = "Frame1", .index = 4, .container = "SSPanel1", .rect = {10860, 135, 2625, 3255},
         .caption = "Προϋπο/μο &&  Επιμ/ση", .font = DocArialBold},
        {.kind = Kind::Frame, .name = "Frame1", .index = 5, .container = "SSPanel1", .rect = {10860, 3465, 2625, 2355},
         .caption = "Στη ταβλορά", .font = DocArialBold},
        {.kind = Kind::Frame, .name = "Frame2", .index = 0, .container = "SSPanel1", .rect = {270, 4860, 4900, 2265},
         .caption = "Ρυθμίσεις ταβλοράς", .font = DocArialBold},
        {.kind = Kind::Frame, .name = "Frame2", .index = 1, .container = "SSPanel1", .rect = {5250, 3465, 5550, 3660},
         .caption = "Ρυθμίσεις προϋπολογισμού && επιμέτρησης", .font = DocArialBold},
        {.kind = Kind::Label, .name = "Label1", .index = 26, .container = "Frame1(4)", .rect = {90, 300, 2490, 285},
         .caption = "Να φαίνονται οι στήλες", .font = DocArial},
        {.kind = Kind::Label, .name = "Label1", .index = 22, .container = "Frame1(5)", .rect = {90, 300, 2490, 285},
         .caption = "Να φαίνονται οι στήλες", .font = DocArial},
        {.kind = Kind::CommandButton, .name = "Command1", .index = 0, .container = "SSPanel1",
         .rect = {11160, 6210, 1755, 675}, .toolTip = "Επιστροφή", .picture = QStyle::SP_ArrowBack, .pictureSize = 32},
        {.kind = Kind::Balloon, .name = "Bal1", .index = 0},
    };
    // A label and its box, one row each.
    struct Row { int label; int box; const char* frame; const char* caption; int row; };
    // A label's index is one less than its box's up to label 17 with box 18. Label 18 is the note
    // on millimetres, so the last two rows pair 19 with 19 and 20 with 20. Labels 0 to 12 name the
    // table columns and can be renamed.
    static const Row rows[] = {
        {0, 1, "Frame1(1)", "ΑΑ", 0}, {1, 2, "Frame1(1)", "Εργασία", 1}, {2, 3, "Frame1(1)", "Μονάδα", 2},
        {3, 4, "Frame1(1)", "Τεμάχια", 3}, {4, 5, "Frame1(1)", "Τιμή", 4}, {5, 6, "Frame1(1)", "% εκπτ", 5},
        {6, 7, "Frame1(1)", "Αξία εκπτ.", 6}, {7, 8, "Frame1(1)", "Σύνολο", 7},
        {8, 9, "Frame1(2)", "ΑΑ", 0}, {9, 10, "Frame1(2)", "Περιγραφή", 1}, {10, 11, "Frame1(2)", "Μονάδα", 2},
        {11, 12, "Frame1(2)", "Τιμή ", 3}, {12, 13, "Frame1(2)", "Εκπτ/ση", 4},
        {13, 14, "Frame1(0)", "Αριστερό ", 0}, {14, 15, "Frame1(0)", "Πάνω ", 1}, {15, 16, "Frame1(0)", "Δεξιό ", 2},
        {16, 17, "Frame1(0)", "Κάτω ", 3},
        {17, 18, "Frame1(3)", "Εσοχή", 0}, {19, 19, "Frame1(3)", "Αριστερά", 1}, {20, 20, "Frame1(3)", "Δεξιά", 2}};
    for (const Row& r : rows) {
        // The longest frame has rows 0 to 7: row 7 starts at 360 + 7 * 420 = 3300 and its box ends
        // at 3660, inside the frame's height of 3975.
        const int top = 360 + r.row * 420;
        c.push_back({.kind = Kind::Label, .name = "Label1", .index = r.label, .container = r.frame,
                     .rect = {120, top + 30, 1380, 285}, .caption = r.caption, .font = DocArial});
        // Boxes 2 to 8 take five characters and the others three. Five digits can exceed a 16-bit
        // column, which is why WholeNumber checks the range as well.
        c.push_back({.kind = Kind::TextBox, .name = "Text1", .index = r.box, .container = r.frame,
                     .rect = {1560, top, 780, 360}, .font = DocArial, .maxLength = (r.box >= 2 && r.box <= 8) ? 5 : 3,
                     .selectOnFocus = 5, .alignment = forms::Alignment::Right});
    }
    // These captions stand only until Form_Load replaces them with the ones kept in the row.
    static const char* const showCaptions[13] = {"ΑΑ", "Εργασία", "Μονάδα", "Τεμάχια", "Τιμή", "% έκπτωση", "Αξία",
                                                 "Σύνολο", "ΑΑ", "Εργασία", "Μονάδα", "Τιμή", "Εκπτωση"};
    // Boxes 0 to 7 belong to the budget and measurement, 8 to 12 to the offer, where the rows
    // start again at 0: box 12 is row 4, at 630 + 4 * 315 = 1890. The split is the same as that of
    // labels 0 to 12, so one index means one column in both sets.
    for (int i = 0; i < 13; ++i)
        c.push_back({.kind = Kind::CheckBox, .name = "Check2", .index = i, .container = i < 8 ? "Frame1(4)" : "Frame1(5)",
                     .rect = {240, 630 + (i < 8 ? i : i - 8) * 315, 2300, 300}, .caption = showCaptions[i], .font = DocArial});
    struct Switch { int index; const char* frame; const char* caption; int row; };
    // The index is the place in SwitchColumns, while the row is the place on the form. Index 8,
    // for instance, is the second line of the offer's frame and is stored in "pro_kat_epanalhch".
    static const Switch switches[] = {
        {3, "Frame2(0)", "Να  τυπώνετε η Κατηγορία", 0}, {8, "Frame2(0)", Ditto, 1},
        {4, "Frame2(0)", "Να τυπώνετε η Υποκατηγορία", 2}, {0, "Frame2(0)", "Να τυπώνονται οι Εργασίες", 3},
        {2, "Frame2(0)", "Να τυπώνεται περιγραφή των στηλών", 4}, {9, "Frame2(0)", "Να τυπώνεται το memo των εργασιών", 5},
        {10, "Frame2(1)", "Να  τυπώνεται η Κατηγορία", 0}, {11, "Frame2(1)", Ditto, 1},
        {12, "Frame2(1)", "Να τυπώνεται η Υποκατηγορία", 2}, {1, "Frame2(1)", "Να τυπώνονται οι Εργασίες", 3},
        {14, "Frame2(1)", "Να τυπώνεται περιγραφή των στηλών", 4}, {13, "Frame2(1)", "Να τυπώνεται το memo των εργασιών", 5},
        {5, "Frame2(1)", "Να γράφετε το κόστος  των εργασιών στο τέλος", 6},
        {7, "Frame2(1)", "Να γράφετε το  κόστος σε κάθε  κατηγορία", 7},
        {6, "Frame2(1)", "Ο επίλογος να τυπώνεται πριν την ανάλυση", 8}};
    // The offer's six switches share a lower frame than the nine of the
    // budget and measurement, so they stand closer to stay inside it.
    for (const Switch& s : switches) {
        // The frame names are C strings; comparing them through string_view compares the
        // characters, where a plain == would compare addresses.
        const bool offer = std::string_view(s.frame) == "Frame2(0)";
        // The offer's last switch, row 5, starts at 330 + 5 * 315 = 1905 and ends at 2220, inside
        // 2265; with the wider step of 345 it would end at 2370, below the frame. Row 8 of the
        // other frame ends at 3405, inside 3660.
        c.push_back({.kind = Kind::CheckBox, .name = "Check1", .index = s.index, .container = s.frame,
                     .rect = {offer ? 180 : 90, 330 + s.row * (offer ? 315 : 345), offer ? 4650 : 5430, 315},
                     .caption = s.caption, .font = DocArial});
    }
    return c;
}

// A box's value: a whole number 0 to 32767, nothing else.
bool WholeNumber(const QString& text, int16_t& value)
{
    // One to five digits keep toInt far from overflow. Blanks around the number are dropped, so "
    // 12 " gives 12, while an empty text, "-1" and "2,5" are refused.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,5}$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch()) return false;
    const int v = t.toInt();
    // "32768" passes the pattern but would not fit the 16-bit value. On a refusal the caller's
    // value is left as it was.
    if (v > 32767) return false;
    value = int16_t(v);
    return true;
}

} // namespace

Eggrafo::Eggrafo(QWidget* parent) : forms::Form(parent)
{
    // Made once, for the first form, and kept for the program's life; later forms build from the
    // same table.
    static const std::vector<ControlDef> controls = MakeControls();
    Build(EggrafoWindow, controls);
    Bind(SSPanel1, "SSPanel1");
    Bind(Text1, "Text1");
    Bind(Label1, "Label1");
    Bind(Check1, "Check1");
    Bind(Check2, "Check2");
    Bind(Frame1, "Frame1");
    Bind(Frame2, "Frame2");
    Bind(Command1, "Command1");
    Bind(Bal1, "Bal1");
    SetEnterMovesNext(true);
    Label1.OnDblClick([this](int Index) { Label1_DblClick(Index); });
    Text1.OnLostFocus([this](int Index) { Text1_LostFocus(Index); });
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
    forms::SetForeColour(Label1[18], 0x0000FF);
}

// Needs an open job, since the row is read through JobDb. The recordset stays open after the load
// because Save edits this same row.
void Eggrafo::Form_Load()
{
    Text1[0]->SetText(win32::GetSetting(QStringLiteral("Tavlora"), QStringLiteral("Ektypvsh"), QStringLiteral("Logo"),
                                        QStringLiteral("2")));
    for (int i = 1; i <= 20; ++i) Procs::SetNumericOnly(Text1[i]);
    Params = JobDb->OpenRecordset(QStringLiteral("select * from parametroi_ektyposhs"), dao::dbOpenDynaset);
    dao::Recordset& rs = *Params;
    // The first entry of BoxColumns belongs to box 1, hence the offset. Box 0, the letterhead
    // distance, has a column of its own and is filled separately below.
    for (int i = 0; i < 20; ++i) Text1[i + 1]->SetText(rs[QString::fromLatin1(BoxColumns[i])].toText());
    for (int i = 0; i < 15; ++i) Check1[i]->SetValue(rs[QString::fromLatin1(SwitchColumns[i])].toLong());
    for (int i = 0; i < 13; ++i) Check2[i]->SetValue(rs[QString::fromLatin1(ShowColumns[i])].toLong());
    Text1[0]->SetText(rs[QStringLiteral("apostash_logo")].toText());
    for (int i = 0; i < 13; ++i) {
        // The caption goes to the label beside the width box and to the show box of the same
        // index, so both name the column alike.
        const QString caption = rs[FirstCaptionOrdinal + i].toText();
        Label1[i]->SetCaption(caption);
        Check2[i]->SetCaption(caption);
    }
}

void Eggrafo::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // Params is null when the load failed before the row was opened, so it is tested before it is
    // closed.
    if (Params) Params->Close();
    Params.reset();
}

void Eggrafo::Label1_DblClick(int Index)
{
    // The labels share one handler, but only 0 to 12 are column captions. The margins, the
    // indents, the notes and the frame headings are fixed text and ignore the double click.
    if (Index < 0 || Index > 12) return;
    FR_Metenomasia rename(this);
    rename.ShowModal();
    // The name is taken before the dialog is unloaded. An empty one leaves the caption as it was.
    const QString name = rename.Text1->Text();
    rename.Unload();
    if (name.isEmpty()) return;
    // A caption is kept in a column of 15 characters: a longer name is
    // refused rather than cut or left to fail at the save.
    if (name.size() > CaptionLength) {
        kentriko::ShowBalloon(this, Label1[Index], Label1[Index]->parentWidget(), *Bal1[0], 0, 0,
                              QStringLiteral("Το όνομα της στήλης μπορεί να έχει έως %1 χαρακτήρες").arg(CaptionLength));
        return;
    }
    // Save writes the label's caption; the check box only repeats it on screen. Nothing reaches
    // the row until the form is saved.
    Label1[Index]->SetCaption(name);
    Check2[Index]->SetCaption(name);
}

void Eggrafo::Text1_LostFocus(int Index)
{
    // A box left blank becomes 0, as WholeNumber would refuse an empty text at the save.
    if (Text1[Index]->Text().trimmed().isEmpty()) Text1[Index]->SetText(QStringLiteral("0"));
}

bool Eggrafo::Save()
{
    // Every box holds a whole number 0 to 32767 (the columns are 16-bit
    // whole numbers); the first box that does not is pointed at.
    int16_t values[21] = {};
    // values has the index of the box, with the letterhead distance at 0. The loop ends before
    // Edit is called, so a wrong box leaves the row untouched and the form open for correction.
    for (int i = 0; i <= 20; ++i) {
        if (!WholeNumber(Text1[i]->Text(), values[i])) {
            Text1[i]->SetFocus();
            kentriko::ShowBalloon(this, Text1[i], Text1[i]->parentWidget(), *Bal1[0], 0, 0,
                                  QStringLiteral("Δώστε έναν ακέραιο αριθμό από 0 έως 32767"));
            return false;
        }
    }
    dao::Recordset& rs = *Params;
    // The parameters are one row, so the first is the one edited. From Edit on, the way out is
    // either Update or CancelUpdate.
    rs.MoveFirst();
    rs.Edit();
    try {
        const auto put = [&](const char* column, const rt::Variant& v) { rs.Fields(QString::fromLatin1(column)) = v; };
        // Boxes 1 to 17 are written here and 18 to 20 after the two works switches. BoxColumns
        // starts at box 1, so box i takes entry i - 1.
        for (int i = 1; i <= 17; ++i) put(BoxColumns[i - 1], values[i]);
        put("pro_ergasies", Check1[0]->Value());
        put("epi_ergasies", Check1[1]->Value());
        for (int i = 18; i <= 20; ++i) put(BoxColumns[i - 1], values[i]);
        // Switches 0 and 1 are already written above, so the list holds the other 13. A switch
        // added to SwitchColumns must be added here too, or it would be loaded but never saved.
        static const int order[] = {3, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
        for (int i : order) put(SwitchColumns[i], Check1[i]->Value());
        for (int i = 0; i < 13; ++i) put(ShowColumns[i], Check2[i]->Value());
        put("apostash_logo", values[0]);
        // Written by the same positions Form_Load reads. Label1_DblClick has already refused a new
        // name of more than 15 characters.
        for (int i = 0; i < 13; ++i) rs.Fields(FirstCaptionOrdinal + i) = rt::Variant(Label1[i]->Caption());
        rs.Update();
    } catch (const rt::Error&) {
        // Ends the edit begun above, so the recordset is usable when the user tries again; the
        // error then goes on to Command1_Click.
        rs.CancelUpdate();
        throw;
    }
    return true;
}

void Eggrafo::Command1_Click(int Index)
{
    (void)Index;
    // The guard lasts until the handler returns. A click that does not obtain it is dropped, so a
    // save is not started a second time.
    forms::Hourglass busy;
    if (!busy) return;
    // A save that fails is told, and the form stays open.
    try {
        // On false, Save has already pointed at the wrong box, so no further message is shown
        // here.
        if (!Save()) return;
    } catch (const rt::Error& e) {
        ErrorMessage::Show(e);
        return;
    }
    // The form is only hidden: its controls and Params remain until it is unloaded.
    Hide();
}
