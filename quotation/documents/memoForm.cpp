/*
 * Builds the two-memo window, fills it from the store and writes it back when the user leaves.
 * Form_Load takes the subcategory key from the editor's works grid, and keyed_ with key_ then
 * decides whether Command1_Click has a row to store into. Copying one box into the other changes
 * the boxes alone and stores nothing by itself. A parent that is not a Tavlora1 leaves editor_
 * null, and the form then opens with empty memos.
 */
#include "quotation/documents/memoForm.h"
#include "platform/runtime/Runtime.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/Procs.h"
#include "quotation/documents/LexorExchange.h"
#include "quotation/documents/MemoStore.h"
#include "quotation/jobs/Tavlora1.h"

namespace {

using forms::Kind;

const forms::FormDef memoFormWindow = {.caption = "Παρατηρήσεις ", .width = 14070, .height = 8925,
    .borderStyle = forms::BorderStyle::FixedDialog, .controlBox = false, .minButton = false, .maxButton = false,
    .keyPreview = true, .startUpPosition = forms::StartUpPosition::CenterWorkArea,
    .font = {.name = "Arial", .size = 11.25}, .backColor = 0xAFE6FA};

// The index of a Command1 button selects the case in Command1_Click, not its place on the form:
// from top to bottom the buttons are 3, 2, 1, 4 and 0. Move a button by its rect and keep its
// index.
const forms::ControlDef memoFormControls[] = {
    {.kind = Kind::Frame, .name = "Frame1", .rect = {90, 45, 13920, 8790}, .caption = "Κείμενο ταβλοράς",
     .font = {.name = "Arial", .size = 11.25, .bold = true}, .backColor = 0xAFE6FA},
    {.kind = Kind::Label, .name = "Label1", .container = "Frame1", .rect = {180, 4590, 3000, 270},
     .caption = "Κείμενο προϋπολογισμού", .font = {.name = "Arial", .size = 11.25, .bold = true}},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 3, .container = "Frame1",
     .rect = {13095, 2295, 600, 600}, .pictures = ":/forms/pencil.png"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 2, .container = "Frame1",
     .rect = {13095, 3825, 600, 600}, .toolTip = "Αντιγραφή του κειμένου της ταβλοράς στο προϋπολογιαμό",
     .pictures = ":/forms/arrowdown.png"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .container = "Frame1",
     .rect = {13095, 4770, 600, 600}, .toolTip = "Αντιγραφή του κειμένου του προϋπολογισμού στη ταβλορά",
     .pictures = ":/forms/arrowup.png"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 4, .container = "Frame1",
     .rect = {13095, 6345, 600, 600}, .pictures = ":/forms/pencil.png"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 0, .container = "Frame1",
     .rect = {13095, 8010, 600, 600}, .pictures = ":/forms/door.png"},
    {.kind = Kind::Balloon, .name = "bal1", .index = 0},
};

} // namespace

memoForm::memoForm(QWidget* parent) : forms::Form(parent), editor_(qobject_cast<Tavlora1*>(parent))
{
    Build(memoFormWindow, memoFormControls);
    // Frame1 has to be bound before the loop below, which creates the text boxes inside it.
    Bind(Frame1, "Frame1");
    Bind(Label1, "Label1");
    Bind(Command1, "Command1");
    Bind(bal1, "bal1");
    // The boxes are rich-text boxes, which the control table does not make.
    const int boxes[2][4] = {{135, 330, 12705, 4095}, {135, 4860, 12705, 3795}};
    // Both boxes end at 135 + 12705 = 12840, left of the buttons at 13095. The upper one ends at
    // 330 + 4095 = 4425, above the label at 4590.
    for (int i = 0; i < 2; ++i) {
        Text1[i] = new forms::RichTextBox(Frame1);
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        forms::MoveTwips(Text1[i], boxes[i][0], boxes[i][1], boxes[i][2], boxes[i][3]);
        Text1[i]->SetToolTipText(QStringLiteral("Με διπλό κλικ γίνεται διόρθωση του κειμένου"));
        Text1[i]->setFont(QFont(QStringLiteral("Arial"), 11));
    }
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
}

void memoForm::Form_Load()
{
    // The subcategory is the one whose works the editor's grid shows.
    keyed_ = false;
    // The key is read from row 1, so a grid with one row gives none. A key that is not numeric
    // also leaves keyed_ false, and leaving the form then stores nothing.
    if (editor_ && editor_->G1[0]->Rows() > 1) {
        const QString key = editor_->G1[0]->TextMatrix(1, 2);
        if (rt::IsNumeric(key)) {
            key_ = rt::CLng(key);
            keyed_ = true;
        }
    }
    MemoStore::Memos memos;
    // With no key or no recordset both memos stay empty, which clears the boxes.
    if (keyed_ && MemoRecordset) memos = MemoStore::Load(*MemoRecordset, key_);
    Text1[0]->SetTextRTF(memos.offer);
    Text1[1]->SetTextRTF(memos.budget);
}

void memoForm::Command1_Click(int Index)
{
    forms::Hourglass busy;
    if (!busy) return;
    switch (Index) {
    case 0: {
        const MemoStore::Memos memos{Text1[0]->TextRTF(), Text1[1]->TextRTF()};
        // Without a subcategory there is no row to store; the form only closes.
        if (keyed_ && MemoRecordset) {
            // A failed store returns before Hide, so the typed text stays on screen. The editor's
            // box is refreshed only after a store that succeeded.
            if (!MemoStore::StoreOrReport(*MemoRecordset, key_, memos)) return;
            if (editor_) editor_->Text1->SetTextRTF(MemoStore::OfMode(memos, EditorMode));
        }
        forms::DoEvents();
        Hide();
        break;
    }
    case 1: Text1[0]->SetTextRTF(Text1[1]->TextRTF()); break;
    case 2: Text1[1]->SetTextRTF(Text1[0]->TextRTF()); break;
    case 3: LexorExchange::CorrectBox(*Text1[0]); break;
    case 4: LexorExchange::CorrectBox(*Text1[1]); break;
    default: break;
    }
}
