/*
 * Lets the user tie a symbol from the main window's list to one of its eight side keys, or untie
 * it. Loading copies the list and the key's present binding into the dialog. A click in the list
 * checks the entry and keeps its file name in Text1Tag, which the store button later writes to the
 * program settings and onto the key. Because the key itself is updated, main_ must outlive the
 * dialog.
 */
#include "editor/Sx_DiasyndeshPlhktroy.h"
#include "editor/EditorSettings.h"
#include "editor/PanelRules.h"
#include "editor/RuzaduState.h"
#include "editor/SX_kentrikh.h"
#include "editor/WindowBusy.h"
#include "platform/forms/Controls.h"
#include "quotation/clientbook/Procs.h"
#include "quotation/clientbook/kentriko.h"

#include <cmath>

namespace ruzadu {

Sx_DiasyndeshPlhktroy::Sx_DiasyndeshPlhktroy(SX_kentrikh& main, QWidget* parent) : forms::Form(parent), main_(main)
{
    // There is no control box, so the user leaves through the buttons.
    const forms::FormDef def = {.caption = "Σύνδεση συμβόλου σε πλήκτρο", .width = 7600, .height = 5200,
                                .borderStyle = forms::BorderStyle::FixedToolWindow, .controlBox = false,
                                .minButton = false, .maxButton = false, .font = {.name = "Arial", .size = 12}};
    const std::vector<forms::ControlDef> rows = {
        {.kind = forms::Kind::Frame, .name = "Frame1", .index = 0, .rect = {60, 60, 3600, 4000},
         .caption = "Σύμβολα ορισμένα από χρήστη", .font = {.name = "Arial", .size = 11.25, .bold = true}},
        {.kind = forms::Kind::ListBox, .name = "List1", .index = 0, .container = "Frame1(0)",
         .rect = {60, 360, 3480, 3550}},
        {.kind = forms::Kind::Frame, .name = "Frame1", .index = 1, .rect = {3760, 60, 3700, 4000}},
        {.kind = forms::Kind::Label, .name = "Label1", .index = 0, .container = "Frame1(1)", .rect = {120, 240, 3450, 600},
         .caption = "Σύμβολο που έχει διασυνδεθεί με το πλήκτρο"},
        {.kind = forms::Kind::TextBox, .name = "Text1", .index = 0, .container = "Frame1(1)",
         .rect = {120, 900, 3450, 400}, .enabled = false},
        {.kind = forms::Kind::Label, .name = "Label1", .index = 1, .container = "Frame1(1)", .rect = {120, 1450, 3450, 300},
         .caption = "Περιγραφή πάνω στο πλήκτρο"},
        {.kind = forms::Kind::TextBox, .name = "Text1", .index = 1, .container = "Frame1(1)",
         .rect = {120, 1800, 3450, 400}},
        {.kind = forms::Kind::Label, .name = "Label1", .index = 2, .container = "Frame1(1)", .rect = {120, 2300, 3450, 900},
         .caption = "Για να σβήσετε τη διασυνδεση αφήστε τη περιγραφή κενή"},
        {.kind = forms::Kind::CommandButton, .name = "Command1", .index = 1, .rect = {60, 4200, 2000, 500},
         .caption = "Αλλαξε το "},
        {.kind = forms::Kind::CommandButton, .name = "Command1", .index = 0, .rect = {5460, 4200, 2000, 500},
         .caption = "Επιστροφή"},
        {.kind = forms::Kind::Balloon, .name = "Bal1", .index = 0},
    };
    // The controls exist only after Build, so the Bind calls and the handlers have to follow it.
    Build(def, rows);
    Bind(List1, "List1");
    Bind(Text1, "Text1");
    Bind(Command1, "Command1");
    Bind(Bal1, "Bal1");
    // The two long labels wrap within their boxes.
    for (int i : {0, 2})
        if (auto* label = qobject_cast<forms::Label*>(Control(QStringLiteral("Label1"), i))) label->setWordWrap(true);
    List1[0]->Click = [this] { List1_Click(); };
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
}

void Sx_DiasyndeshPlhktroy::Form_Load()
{
    Procs::CenterForm(this);
    WindowBusy busy;
    Text1[0]->SetText(QString());
    Text1[1]->SetText(QString());
    forms::ListBox* list = List1[0];
    // Entries are copied in the same order with their stamps as item data, since a click needs
    // both to form the file name.
    for (int i = 0; i < main_.List1->ListCount(); ++i) {
        list->AddItem(main_.List1->List(i));
        list->SetItemData(i, main_.List1->ItemData(i));
    }
    SideKeyIndex = int(std::lround(State().ParamValue));
    // A number that names none of the keys 0 to 7 falls back to key 0, which keeps the array
    // access below in range.
    if (SideKeyIndex < 0 || SideKeyIndex > 7) SideKeyIndex = 0;
    const forms::CommandButton* key = main_.SSPanel2[SideKeyIndex];
    // For a bound key this shows the whole file name, stamp included; a click in the list replaces
    // it with the bare symbol name.
    Text1[0]->SetText(key->Tag());
    // An unbound key carries a placeholder caption. The box is left blank instead, so the
    // placeholder is not taken for a text the user typed.
    Text1[1]->SetText(key->Tag().isEmpty() ? QString() : key->Caption());
    // Nothing counts as chosen yet, even when the key is already bound: changing only the caption
    // also needs a click on a symbol.
    Text1Tag.clear();
}

// Turns the clicked entry into a file name. A refused entry shows a balloon and returns before the
// boxes, ParamText or Text1Tag are changed.
void Sx_DiasyndeshPlhktroy::List1_Click()
{
    forms::ListBox* list = List1[0];
    const int i = list->ListIndex();
    if (i < 0 || list->ListCount() == 0) return;
    QString stamp;
    // An entry whose stamp has more than eight digits names no symbol file.
    if (!PanelRules::StampOfItemData(list->ItemData(i), stamp)) {
        kentriko::ShowBalloon(this, list, list->parentWidget(), *Bal1[0], 500, 600,
                              QString::fromUtf8("Δεν μπορώ να βρώ το σύμβολο στη λίστα"));
        return;
    }
    const QString name = list->List(i);
    // The binding is kept in the settings file's code page: a name with a
    // letter it has not would come back as another name, and the key
    // unbound at the next start. A name the editor itself refuses (a file
    // put in by hand) would name no file the key could place.
    if (!EditorSettings::ProgramFileHolds(name) || PanelRules::SymbolNameRefused(name)) {
        kentriko::ShowBalloon(this, list, list->parentWidget(), *Bal1[0], 500, 600,
                              QString::fromUtf8("Το όνομα περιέχει μη επιτρεπτούς χαρακτήρες"));
        return;
    }
    Text1[0]->SetText(name);
    State().ParamText = stamp;
    // Stamp 00001234 and name "door" give "00001234_door.blk", the form under which the block
    // folder holds the file and the next start looks it up.
    Text1Tag = stamp + u'_' + name + QStringLiteral(".blk");
}

// Button 0 closes without storing. Button 1 clears the binding when the caption is blank,
// otherwise stores it; both write the settings first, then the key, then hide. A failed check
// leaves the dialog open.
void Sx_DiasyndeshPlhktroy::Command1_Click(int Index)
{
    if (Index == 0) {
        Hide();
        return;
    }
    const QString caption = Text1[1]->Text();
    const int n = SideKeyIndex;
    const QString key = QStringLiteral("Plhktro%1").arg(n);
    forms::CommandButton* sideKey = main_.SSPanel2[n];
    // Tested before the list selection, so a binding can be cleared with no symbol chosen.
    if (caption.trimmed().isEmpty()) {
        // An empty file name is what the start code reads as unbound.
        EditorSettings::WriteProgram(QStringLiteral("EidikaPlhktra"), key, QString());
        EditorSettings::WriteProgram(QStringLiteral("EidikaPlhktra"), key + QStringLiteral("_caption"),
                                     QString::fromUtf8("Κενό"));
        sideKey->SetTag(QString());
        sideKey->SetCaption(QString::fromUtf8("Κενό"));
        Hide();
        return;
    }
    forms::ListBox* list = List1[0];
    // A selected row alone is not enough: an entry refused on its click is selected too, but gives
    // Text1Tag no value.
    if (list->ListCount() == 0 || list->ListIndex() < 0 || Text1Tag.isEmpty()) {
        kentriko::ShowBalloon(this, Command1[1], Text1[1]->parentWidget(), *Bal1[0], 500, 600,
                              QString::fromUtf8("Δεν έχετε επιλέξει το σύμβολο"));
        return;
    }
    EditorSettings::WriteProgram(QStringLiteral("EidikaPlhktra"), key, Text1Tag);
    // Blanks around the caption, and quotes around all of it, would be lost
    // on reading without quotes of their own.
    const bool quoted = caption != caption.trimmed() || caption.startsWith(u'"') || caption.startsWith(u'\'');
    // The caption " Door " is stored with quotes around it, so its outer blanks survive the
    // reading.
    EditorSettings::WriteProgram(QStringLiteral("EidikaPlhktra"), key + QStringLiteral("_caption"),
                                 quoted ? u'"' + caption + u'"' : caption);
    // The key gets the caption without the added quotes.
    sideKey->SetTag(Text1Tag);
    sideKey->SetCaption(caption);
    Hide();
}

} // namespace ruzadu
