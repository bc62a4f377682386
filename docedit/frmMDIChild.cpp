/*
 * Builds a document window from a table of menu rows and joins those menus to the text control
 * inside it. The constructor creates the controls, has Connect give the items their handlers, and
 * only then loads the window. Clicking a top-level menu such as Edit, View or Table asks the text
 * control for its present state and sets marks and enabled items from it. The area being edited is
 * kept in HeaderFooterActive, which the frame's toolbar handlers read and switch. On unloading,
 * the start-up window first saves its text to the exchange file and can stay open when that fails.
 */
#include "docedit/frmMDIChild.h"
#include "docedit/FILE.h"
#include "docedit/GLOBAL.h"
#include "docedit/LexorState.h"
#include "docedit/ShowWithText.h"
#include "docedit/TX.h"
#include "docedit/frmAboutDlg.h"
#include "docedit/frmFramesDlg.h"
#include "docedit/frmHTMLOptions.h"
#include "docedit/frmImageDlg.h"
#include "docedit/frmMDIParent.h"
#include "docedit/frmPDFOptions.h"
#include "docedit/frmPrintPreview.h"
#include "docedit/frmTableDlg.h"
#include "platform/texteditor/TextEditor.h"
#include "platform/forms/Toolbar.h"
#include "platform/forms/WindowHandles.h"
#include "platform/runtime/Runtime.h"

#include <QMenuBar>
#include <QResizeEvent>

namespace {

using forms::Kind;

const forms::FormDef frmMDIChildWindow = {.caption = "Untitled", .showInTaskbar = false};

// Short forms for plain rows; a row that needs checked, enabled or visible is written out in full.
#define MENU(n, c) {.kind = Kind::Menu, .name = n, .caption = c}
#define SUB(n, in, c) {.kind = Kind::Menu, .name = n, .container = in, .caption = c}
#define ITEM(n, in, c) {.kind = Kind::MenuItem, .name = n, .container = in, .caption = c}
#define KEYED(n, in, c, k) {.kind = Kind::MenuItem, .name = n, .container = in, .caption = c, .shortcut = k}
#define SEP(n, in) {.kind = Kind::MenuItem, .name = n, .container = in, .caption = "-"}

// Bind and Item look controls up by these names, so a name changed here must change in the
// constructor, Connect and the name lists too. A container's row comes before the rows placed in
// it. Starting marks must agree with how the window starts: mnuViewCentred matches the view mode 2
// that Form_Load sets.
const forms::ControlDef frmMDIChildControls[] = {
    MENU("mnuFile", "&Αρχείο"),
    {.kind = Kind::MenuItem, .name = "mnuFileNew", .container = "mnuFile", .caption = "&Νέο", .enabled = false,
     .shortcut = "Ctrl+N"},
    KEYED("mnuFileOpen", "mnuFile", "&Ανοιγμα", "Ctrl+O"),
    {.kind = Kind::MenuItem, .name = "mnuFileSave", .container = "mnuFile", .caption = "&Αποθήκευση",
     .enabled = false, .shortcut = "Ctrl+S"},
    ITEM("mnuFileSaveAs", "mnuFile", "Αποθήκευση ως"),
    {.kind = Kind::MenuItem, .name = "mnuFileExport", .container = "mnuFile", .caption = "&Εξαγωγή",
     .enabled = false},
    SEP("mnuFileSep1", "mnuFile"),
    ITEM("mnuFilePageSetup", "mnuFile", "Ρύ&θμηση σελίδας"),
    ITEM("mnuFilePreview", "mnuFile", "&Προεπισκόπιση"),
    KEYED("mnuFilePrint", "mnuFile", "&Εκτύπωση", "Ctrl+P"),
    SEP("mnuFileSep2", "mnuFile"),
    KEYED("mnuFileExit", "mnuFile", "Ε&ξοδος", "Ctrl+E"),

    MENU("mnuEdit", "&Επεξεργασία"),
    KEYED("mnuEditUndo", "mnuEdit", "&Αναίρεση", "Ctrl+Z"),
    KEYED("mnuEditRedo", "mnuEdit", "&Redo", "Ctrl+Y"),
    SEP("mnuEditSep1", "mnuEdit"),
    KEYED("mnuEditCut", "mnuEdit", "Αποκοπή", "Ctrl+X"),
    KEYED("mnuEditCopy", "mnuEdit", "Αντιγραφή", "Ctrl+C"),
    KEYED("mnuEditPaste", "mnuEdit", "Επικόλληση", "Ctrl+V"),
    KEYED("mnuEditDelete", "mnuEdit", "Διαγραφή", "Del"),
    SEP("mnuEditSep2", "mnuEdit"),
    KEYED("mnuEditFind", "mnuEdit", "&Εύρεση", "Ctrl+F"),
    KEYED("mnuEditReplace", "mnuEdit", "&Αντικατάσταση", "Ctrl+H"),
    SEP("mnuEditSep3", "mnuEdit"),
    KEYED("mnuEditSelectAll", "mnuEdit", "Επιλογή &όλων", "Ctrl+A"),

    MENU("mnuView", "&Προβολή"),
    ITEM("mnuViewNormal", "mnuView", "&Κανονική"),
    ITEM("mnuViewPage", "mnuView", "&Σελίδα"),
    {.kind = Kind::MenuItem, .name = "mnuViewCentred", .container = "mnuView", .caption = "Κεντραρισμένη σελίδα",
     .checked = true},
    SEP("mnuViewSep1", "mnuView"),
    ITEM("mnuViewHeaderFooter", "mnuView", "Κεφαλίδα - υποσέλιδο"),
    SEP("mnuViewSep2", "mnuView"),
    {.kind = Kind::MenuItem, .name = "mnuViewToolbar", .container = "mnuView", .caption = "&Γραμμές εργαλείων",
     .checked = true},
    {.kind = Kind::MenuItem, .name = "mnuViewButtonBar", .container = "mnuView", .caption = "Γραμμή παράγραφου",
     .checked = true},
    {.kind = Kind::MenuItem, .name = "mnuViewRuler", .container = "mnuView", .caption = "&Χάρακας", .checked = true},
    {.kind = Kind::MenuItem, .name = "mnuViewStatusBar", .container = "mnuView", .caption = "&Γραμμή κατάστασης",
     .checked = true},
    SEP("mnuViewSep3", "mnuView"),
    ITEM("mnuViewControlChars", "mnuView", "Χαρακτήρες ελέγχου"),
    SEP("mnuViewSep4", "mnuView"),
    SUB("mnuZoom", "mnuView", "&Μεγένθυση"),
    ITEM("mnuZoom10", "mnuZoom", "10%"),
    ITEM("mnuZoom20", "mnuZoom", "20%"),
    ITEM("mnuZoom25", "mnuZoom", "25%"),
    ITEM("mnuZoom50", "mnuZoom", "50%"),
    ITEM("mnuZoom75", "mnuZoom", "75%"),
    {.kind = Kind::MenuItem, .name = "mnuZoom100", .container = "mnuZoom", .caption = "100%", .checked = true},
    ITEM("mnuZoom150", "mnuZoom", "150%"),
    ITEM("mnuZoom200", "mnuZoom", "200%"),
    ITEM("mnuZoom250", "mnuZoom", "250%"),
    ITEM("mnuZoom300", "mnuZoom", "300%"),
    ITEM("mnuZoom400", "mnuZoom", "400%"),

    MENU("mnuInsert", "&Εισαγωγή"),
    ITEM("mnuInsertText", "mnuInsert", "&Κείμενο"),
    SUB("mnuInsertImage", "mnuInsert", "&Φωτογραφία"),
    ITEM("mnuInsertImageAtCaret", "mnuInsertImage", "&στη τρέχουσα θέση"),
    ITEM("mnuInsertImageFixed", "mnuInsertImage", "ώς αντικείμενο"),
    SUB("mnuInsertObject", "mnuInsert", "&Αντικείμενο"),
    ITEM("mnuInsertObjectAtCaret", "mnuInsertObject", "&Στη τρέχουσα θέση"),
    ITEM("mnuInsertObjectFixed", "mnuInsertObject", "ως σταθερό αντικείμενο"),
    SEP("mnuInsertSep1", "mnuInsert"),
    ITEM("mnuInsertPageBreak", "mnuInsert", "&Αλλαγή σελίδας"),

    MENU("mnuFormat", "Μορφή"),
    ITEM("mnuFormatCharacter", "mnuFormat", "Χαρακτήρων"),
    ITEM("mnuFormatParagraph", "mnuFormat", "Παράγραφου"),
    SUB("mnuBullets", "mnuFormat", "Σημεία και αρίθμοί"),
    ITEM("mnuBulletsProperties", "mnuBullets", "Ιδιότητες"),
    ITEM("mnuBulletsLevelUp", "mnuBullets", "Αύξηση επιπέδου"),
    ITEM("mnuBulletsLevelDown", "mnuBullets", "Ελλάτωση επιπέδου"),
    SEP("mnuBulletsSep1", "mnuBullets"),
    ITEM("mnuNumbers3", "mnuBullets", "1, 2, 3"),
    ITEM("mnuNumbers4", "mnuBullets", "A, B, C"),
    ITEM("mnuNumbers5", "mnuBullets", "a, b, c"),
    ITEM("mnuNumbers6", "mnuBullets", "I, II, III, IV"),
    ITEM("mnuNumbers7", "mnuBullets", "i, ii, iii, iv"),
    ITEM("mnuBulletsBullets", "mnuBullets", "σημεία"),
    ITEM("mnuFormatTabs", "mnuFormat", "Στηλοθέτες"),
    ITEM("mnuFormatStyles", "mnuFormat", "Στυλ"),
    SEP("mnuFormatSep1", "mnuFormat"),
    ITEM("mnuFormatFrames", "mnuFormat", "Περίγραμμα παράγραφου"),
    ITEM("mnuFormatTextColor", "mnuFormat", "Χρώμα κειμένου"),
    ITEM("mnuFormatBackColor", "mnuFormat", "Χρώμα υπόβαθρου"),
    ITEM("mnuFormatImages", "mnuFormat", "Εικόνες"),

    MENU("mnuTable", "Πίνακες"),
    SUB("mnuTableInsert", "mnuTable", "Εισαγωγή"),
    ITEM("mnuTableInsertTable", "mnuTableInsert", "&Πίνακα"),
    SEP("mnuTableInsertSep1", "mnuTableInsert"),
    ITEM("mnuTableInsertColumnLeft", "mnuTableInsert", "Στήλες αριστερά"),
    ITEM("mnuTableInsertColumnRight", "mnuTableInsert", "Στήλες στα  δεξιά"),
    SEP("mnuTableInsertSep2", "mnuTableInsert"),
    ITEM("mnuTableInsertRowAbove", "mnuTableInsert", "Γραμμές πάνω"),
    ITEM("mnuTableInsertRowBelow", "mnuTableInsert", "Γραμμές κάτω"),
    SUB("mnuTableDelete", "mnuTable", "Διαγραφή"),
    ITEM("mnuTableDeleteTable", "mnuTableDelete", "Πίνακα"),
    ITEM("mnuTableDeleteColumns", "mnuTableDelete", "Στήλες"),
    ITEM("mnuTableDeleteRows", "mnuTableDelete", "Γραμμές"),
    SUB("mnuTableSplit", "mnuTable", "Διαίρεση"),
    ITEM("mnuTableSplitAbove", "mnuTableSplit", "Επάνω"),
    ITEM("mnuTableSplitBelow", "mnuTableSplit", "Κάτω"),
    SUB("mnuTableSelect", "mnuTable", "Επιλογή"),
    ITEM("mnuTableSelectTable", "mnuTableSelect", "Πίνακα"),
    ITEM("mnuTableSelectRow", "mnuTableSelect", "Γραμμή"),
    ITEM("mnuTableSelectCell", "mnuTableSelect", "Κελί"),
    ITEM("mnuTableGridLines", "mnuTable", "Γραμμές πλέγματος"),
    ITEM("mnuTableProperties", "mnuTable", "Ιδιότητες"),

    {.kind = Kind::Menu, .name = "mnuOptions", .caption = "Επιελογές", .visible = false},
    ITEM("mnuOptionsHTML", "mnuOptions", "&HTML..."),
    ITEM("mnuOptionsPDF", "mnuOptions", "&PDF..."),
    {.kind = Kind::Menu, .name = "mnuWindow", .caption = "Παράθυρο", .visible = false},
    ITEM("mnuWindowCascade", "mnuWindow", "Διαδοχικά"),
    ITEM("mnuWindowTileHorizontal", "mnuWindow", "Οριζόντια"),
    ITEM("mnuWindowTileVertical", "mnuWindow", "Κατακόρυφα"),
    ITEM("mnuWindowArrangeIcons", "mnuWindow", "Τακτοποίηση εικονιδίων"),
    {.kind = Kind::Menu, .name = "mnuHelp", .caption = "Βοήθεια", .visible = false},
    ITEM("mnuHelpAbout", "mnuHelp", "Περί..."),
};

#undef MENU
#undef SUB
#undef ITEM
#undef KEYED
#undef SEP

const char* const ZoomItems[] = {"mnuZoom10", "mnuZoom20", "mnuZoom25", "mnuZoom50", "mnuZoom75", "mnuZoom100",
                                 "mnuZoom150", "mnuZoom200", "mnuZoom250", "mnuZoom300", "mnuZoom400"};
// The place in the list is the view mode's number: 0 normal, 1 page, 2 centred page. Reordering
// the names would change which mode an item sets.
const char* const ViewModes[] = {"mnuViewNormal", "mnuViewPage", "mnuViewCentred"};

// The caption is the only source of the factor: "150%" loses its last character and "150" becomes
// 150. A caption that is not a number followed by one character gives 0, as toInt does on failure.
int ZoomOf(const forms::MenuItem* item) { return item->Caption().chopped(1).toInt(); }

} // namespace

using namespace lexor;

frmMDIChild::frmMDIChild(frmMDIParent* frame) : forms::Form(frame), frame_(frame)
{
    Build(frmMDIChildWindow, frmMDIChildControls);
    // Bind needs the controls Build has just made, and Connect below uses several of these
    // pointers directly (mnuEdit, mnuView, mnuInsert, mnuFormat, mnuTable), so the order of the
    // three must stay.
    for (auto [member, name] : {std::pair{&mnuFile, "mnuFile"}, {&mnuEdit, "mnuEdit"}, {&mnuView, "mnuView"},
                                {&mnuInsert, "mnuInsert"}, {&mnuFormat, "mnuFormat"}, {&mnuTable, "mnuTable"},
                                {&mnuOptions, "mnuOptions"}, {&mnuWindow, "mnuWindow"}, {&mnuHelp, "mnuHelp"},
                                {&mnuZoom, "mnuZoom"}, {&mnuInsertImage, "mnuInsertImage"},
                                {&mnuInsertObject, "mnuInsertObject"}, {&mnuBullets, "mnuBullets"},
                                {&mnuTableInsert, "mnuTableInsert"}, {&mnuTableDelete, "mnuTableDelete"},
                                {&mnuTableSplit, "mnuTableSplit"}, {&mnuTableSelect, "mnuTableSelect"}})
        Bind(*member, name);
    // The ruler, then the text control under it; ArrangeDocumentWindow sizes them.
    TXRuler1 = new forms::TextRuler(this);
    TXRuler1->setObjectName(QStringLiteral("TXRuler1"));
    TXRuler1->setFixedHeight(375 / forms::TwipsPerPixel);
    TXTextControl1 = new forms::TextEditor(this);
    TXTextControl1->setObjectName(QStringLiteral("TXTextControl1"));
    // Connect comes after the text control is made, since its handlers keep the pointer, and
    // before Load, so that events raised while Form_Load sets the control up already find their
    // handlers.
    Connect();
    frame_->AddChild(this);
    Load();
}

// The cast gives null both for an unknown name and for a control that is no menu item, and either
// one throws, so callers use the result without a test. As Connect goes through here, a misspelt
// name shows as soon as a window is constructed.
forms::MenuItem* frmMDIChild::Item(const char* name) const
{
    auto* item = qobject_cast<forms::MenuItem*>(Control(QString::fromLatin1(name)));
    if (!item) throw std::logic_error(std::string("no menu item ") + name);
    return item;
}

void frmMDIChild::SetPath(const QString& path)
{
    path_ = path;
    SetCaption(path.toUpper());
}

// The flag has to be set before the frame unloads the window: Form_Unload reads it and skips the
// write to the exchange file, which could otherwise take the text of a document that failed to
// load.
void frmMDIChild::Discard()
{
    discarded_ = true;
    frame_->UnloadChild(this);
}

void frmMDIChild::Form_Load()
{
    forms::TextEditor& tx = *TXTextControl1;
    tx.SetKept(14, 3);
    tx.SetViewMode(2);                     // the centred page, as the View menu marks it
    tx.SetKept(2, 1);
    tx.SetLoadSaveAttribute(38, rt::Variant(true));
    tx.SetKept(36, 1);
    // The ruler is this window's own, while the button bar and status bar are the frame's and are
    // shared, so the text control of each window that loads is given the same two.
    tx.SetRulerHandle(forms::WindowHandle(TXRuler1));
    tx.SetButtonBarHandle(forms::WindowHandle(frame_->TXButtonBar1));
    tx.SetStatusBarHandle(forms::WindowHandle(frame_->TXStatusBar1));
    // This is shared state, not the window's: loading another document window puts the unit back
    // to 2.
    State().MeasurementUnit = 2;
    tx.SetPageWidth(11906);
    tx.SetPageHeight(16837);
    HeaderFooterActive = 0;
}

void frmMDIChild::Form_Activate() { GLOBAL::UpdateToolbar(); }

// Setting Cancel keeps the window open. StartWindow is cleared only after the text is written or
// the user agrees to close without it, so a close that was refused writes again at the next
// attempt. A discarded window, or one that is not the start-up window, goes straight to hiding.
void frmMDIChild::Form_Unload(int& Cancel)
{
    // Only the start-up window hands its document back, on every unload.
    if (!discarded_ && State().StartWindow == this) {
        try {
            TXTextControl1->Save(ExchangeFile(), 0, 5);
        } catch (const rt::Error& e) {
            if (forms::MsgBox(QStringLiteral("Το αρχείο lexor.rtf δεν γράφτηκε: ") + rt::GreekDescription(e)
                                  + QStringLiteral(". Να κλείσει χωρίς να γραφτεί;"),
                              forms::vbYesNo | forms::vbQuestion, Title) != forms::vbYes) {
                Cancel = 1;
                return;
            }
        }
        State().StartWindow = nullptr;
    }
    Hide();
    GLOBAL::UpdateToolbar();
}

void frmMDIChild::resizeEvent(QResizeEvent* e)
{
    forms::Form::resizeEvent(e);
    GLOBAL::ArrangeDocumentWindow(*this);
}

// A window coming back from an icon keeps its size, so no resize arrives:
// the ruler may have been switched while it was an icon.
void frmMDIChild::showEvent(QShowEvent* e)
{
    forms::Form::showEvent(e);
    GLOBAL::ArrangeDocumentWindow(*this);
}

// The handlers hold tx and this as plain pointers, since the items and the text control belong to
// this window. Commands such as New, Save and Cut go through GLOBAL and FILE, as they do from the
// frame's toolbar, so both ways run the same code.
void frmMDIChild::Connect()
{
    forms::TextEditor* tx = TXTextControl1;
    auto on = [this](const char* name, std::function<void()> f) { Item(name)->Click = std::move(f); };

    on("mnuFileNew", [] { GLOBAL::NewDocument(); });
    on("mnuFileOpen", [] { FILE::OpenDocument(QString()); });
    on("mnuFileSave", [] { FILE::SaveDocument(); });
    on("mnuFileSaveAs", [] { FILE::SaveDocumentAs(); });
    on("mnuFileExport", [] { FILE::ExportDocument(); });
    on("mnuFilePageSetup", [tx] { GLOBAL::ShowPageSetup(*tx); });
    on("mnuFilePreview", [tx] {
        frmPrintPreview preview;
        preview.ShowPreview(*tx);
        preview.Unload();
    });
    on("mnuFilePrint", [this, tx] { FILE::PrintDocument(*tx, *frame_->CmDialog1); });
    // Exit closes the frame and not just this window: the frame then unloads its document windows,
    // and one that sets Cancel keeps it open.
    on("mnuFileExit", [this] { frame_->close(); });

    mnuEdit->Click = [this] { EditMenu_Click(); };
    on("mnuEditUndo", [tx] { tx->Undo(); });
    on("mnuEditRedo", [tx] { tx->Redo(); });
    on("mnuEditCut", [] { GLOBAL::EditCut(); });
    on("mnuEditCopy", [] { GLOBAL::EditCopy(); });
    on("mnuEditPaste", [] { GLOBAL::EditPaste(); });
    on("mnuEditDelete", [] { GLOBAL::EditDelete(); });
    on("mnuEditFind", [] { GLOBAL::EditFindReplace(1); });
    on("mnuEditReplace", [] { GLOBAL::EditFindReplace(2); });
    on("mnuEditSelectAll", [] { GLOBAL::EditSelectAll(); });

    mnuView->Click = [this] { ViewMenu_Click(); };
    for (int mode = 0; mode < 3; ++mode) on(ViewModes[mode], [this, mode] { SetViewMode(mode); });
    on("mnuViewHeaderFooter", [this] { HeaderFooter_Click(); });
    // Runs the switch and then flips the item's own mark. The mark is not read back from what was
    // switched, so the table's starting marks must match what is shown at the start. The handler
    // keeps the name's pointer for later clicks, so the name must be a literal; the lambda "on"
    // uses it only during the call and can take a string built on the spot.
    const auto toggle = [this](const char* name, std::function<void()> f) {
        Item(name)->Click = [this, name, f] {
            f();
            Item(name)->SetChecked(!Item(name)->Checked());
        };
    };
    toggle("mnuViewToolbar", [] { GLOBAL::ToggleToolbar(); });
    toggle("mnuViewButtonBar", [] { GLOBAL::ToggleButtonBar(); });
    toggle("mnuViewRuler", [this] { GLOBAL::ToggleRuler(*this); });
    toggle("mnuViewStatusBar", [] { GLOBAL::ToggleStatusBar(); });
    toggle("mnuViewControlChars", [tx] { tx->SetControlChars(!tx->ControlChars()); });
    for (const char* name : ZoomItems) {
        forms::MenuItem* item = Item(name);
        on(name, [tx, item] { tx->SetZoomFactor(ZoomOf(item)); });
    }

    mnuInsert->Click = [this] {
        mnuInsertImage->SetEnabled(true);
        mnuInsertObject->SetEnabled(true);
    };
    on("mnuInsertText", [] { FILE::InsertTextFile(); });
    on("mnuInsertImageAtCaret", [this, tx] { TX::InsertImage(true, *tx, *frame_->CmDialog1, 0, 0); });
    on("mnuInsertImageFixed", [this, tx] { TX::InsertImage(false, *tx, *frame_->CmDialog1, 1000, 1000); });
    on("mnuInsertObjectAtCaret", [tx] { TX::InsertObject(true, *tx, 0, 0); });
    on("mnuInsertObjectFixed", [tx] { TX::InsertObject(false, *tx, 1000, 1000); });
    on("mnuInsertPageBreak", [tx] { tx->SetSelText(QString(QChar(12))); });

    mnuFormat->Click = [this, tx] { Item("mnuFormatImages")->SetEnabled(tx->ImageSelected() != 0); };
    on("mnuFormatCharacter", [tx] { tx->FontDialog(); });
    on("mnuFormatParagraph", [tx] { tx->ParagraphDialog(); });
    on("mnuBulletsProperties", [tx] { tx->ListDialog(); });
    on("mnuBulletsLevelUp", [this] { ListLevel(1); });
    on("mnuBulletsLevelDown", [this] { ListLevel(-1); });
    // The digit in the item's name is the numbering style: mnuNumbers6 (I, II, III, IV) sets
    // number attribute 1 to 6. The attribute goes in before list type 4, the numbered list, is
    // set; ListLevel keeps the same order. The style is captured by value, so each handler has its
    // own number.
    for (int style = 3; style <= 7; ++style)
        on(("mnuNumbers" + std::to_string(style)).c_str(), [tx, style] {
            tx->SetNumberAttribute(1, style);
            tx->SetListType(4);
        });
    on("mnuBulletsBullets", [tx] { tx->SetListType(2); });
    on("mnuFormatTabs", [tx] { tx->TabDialog(); });
    on("mnuFormatStyles", [tx] { tx->StyleDialog(); });
    on("mnuFormatFrames", [tx] { ShowWithText<frmFramesDlg>(tx); });
    on("mnuFormatTextColor", [] { GLOBAL::ChooseTextColor(1); });
    on("mnuFormatBackColor", [] { GLOBAL::ChooseTextColor(2); });
    on("mnuFormatImages", [] { ShowWithText<frmImageDlg>(GLOBAL::ActiveText()); });

    mnuTable->Click = [this] { TableMenu_Click(); };
    on("mnuTableInsertTable", [tx] { ShowWithText<frmTableDlg>(tx); });
    on("mnuTableInsertColumnLeft", [tx] { tx->TableInsertColumn(1); });
    on("mnuTableInsertColumnRight", [tx] { tx->TableInsertColumn(2); });
    on("mnuTableInsertRowAbove", [tx] { tx->TableInsertLines(1, 1); });
    on("mnuTableInsertRowBelow", [tx] { tx->TableInsertLines(2, 1); });
    // With the whole table selected, deleting lines takes all its rows, and so the table.
    // TableMenu_Click shuts the item when no lines can be deleted.
    on("mnuTableDeleteTable", [this, tx] {
        SelectTable();
        tx->TableDeleteLines();
    });
    on("mnuTableDeleteColumns", [tx] { tx->TableDeleteColumn(); });
    on("mnuTableDeleteRows", [tx] { tx->TableDeleteLines(); });
    on("mnuTableSplitAbove", [tx] { tx->TableSplit(1); });
    on("mnuTableSplitBelow", [tx] { tx->TableSplit(2); });
    on("mnuTableSelectTable", [this] { SelectTable(); });
    on("mnuTableSelectRow", [this] { SelectRow(); });
    on("mnuTableSelectCell", [this] { SelectCell(); });
    on("mnuTableGridLines", [tx] { tx->SetTableGridLines(!tx->TableGridLines()); });
    on("mnuTableProperties", [tx] { tx->TableDialog(); });

    on("mnuOptionsHTML", [tx] { ShowWithText<frmHTMLOptions>(tx); });
    on("mnuOptionsPDF", [tx] { ShowWithText<frmPDFOptions>(tx); });
    on("mnuWindowCascade", [this] { frame_->Arrange(0); });
    on("mnuWindowTileHorizontal", [this] { frame_->Arrange(1); });
    on("mnuWindowTileVertical", [this] { frame_->Arrange(2); });
    on("mnuWindowArrangeIcons", [this] { frame_->Arrange(3); });
    on("mnuHelpAbout", [] { forms::ShowAndUnload<frmAboutDlg>(); });

    // The text control's events.
    tx->Change = [] { GLOBAL::UpdateToolbar(); };
    // Key code 45 is the Insert key, which switches between inserting and overwriting. Only the
    // bare key counts: with Shift or Ctrl down, shift is not 0 and the mode stays.
    tx->KeyDown = [tx](int keyCode, int shift) {
        if (keyCode == 45 && shift == 0) tx->SetInsertionMode(!tx->InsertionMode());
    };
    tx->MouseDown = [this](int button, int, int, int) { TextControl_MouseDown(button); };
    tx->GotFocus = [this, tx] {
        if (QWidget* holder = parentWidget()) holder->raise();
        tx->SetImageSelected(0);
    };
    tx->Message = [](int, const QString& text, int, int, int, int, bool& handled) {
        forms::MsgBox(text, forms::vbOKOnly | forms::vbInformation, Title);
        handled = true;
    };
    tx->HeaderFooterActivated = [this](int area) { TextControl_HeaderFooterActivated(area); };
    tx->HeaderFooterDeactivated = [this](int) { TextControl_HeaderFooterDeactivated(); };
}

// Undo and redo take their captions from the action waiting, and action number 0 means that there
// is none. Cut has no test of its own: it is open whenever copying is.
void frmMDIChild::EditMenu_Click()
{
    forms::TextEditor& tx = *TXTextControl1;
    forms::MenuItem* undo = Item("mnuEditUndo");
    forms::MenuItem* redo = Item("mnuEditRedo");
    undo->SetCaption(TX::UndoActionName(tx.UndoActionNumber()));
    undo->SetEnabled(tx.UndoActionNumber() != 0);
    redo->SetCaption(TX::RedoActionName(tx.RedoActionNumber()));
    redo->SetEnabled(tx.RedoActionNumber() != 0);
    Item("mnuEditCut")->SetEnabled(tx.CanCopy());
    Item("mnuEditCopy")->SetEnabled(tx.CanCopy());
    Item("mnuEditPaste")->SetEnabled(tx.CanPaste());
}

void frmMDIChild::ViewMenu_Click()
{
    forms::TextEditor& tx = *TXTextControl1;
    // A document brings the view it was saved in: the marks follow it.
    for (int i = 0; i < 3; ++i) Item(ViewModes[i])->SetChecked(i == tx.ViewMode());
    Item("mnuViewHeaderFooter")->SetEnabled(tx.ViewMode() != 0);
    // The factor is rounded to a whole number, an exact half going to the even one: 99.5 becomes
    // 100 and marks 100%, 24.5 becomes 24 and marks nothing. A factor not in the list, say 110,
    // leaves the items unmarked.
    const int zoom = int(rt::RoundHalfEven(tx.ZoomFactor()));
    for (const char* name : ZoomItems) Item(name)->SetChecked(ZoomOf(Item(name)) == zoom);
}

void frmMDIChild::SetViewMode(int mode)
{
    for (int i = 0; i < 3; ++i) Item(ViewModes[i])->SetChecked(i == mode);
    TXTextControl1->SetViewMode(mode);
}

void frmMDIChild::HeaderFooter_Click()
{
    forms::TextEditor& tx = *TXTextControl1;
    forms::MenuItem* item = Item("mnuViewHeaderFooter");
    if (item->Checked()) {
        // Value 16 is none of the four areas 1, 2, 4 and 8: it ends the editing there, hence the 0
        // that follows.
        tx.HeaderFooterActivate(16);
        HeaderFooterActive = 0;
    } else {
        // The areas are bits: 1 and 4 are the ordinary pair of header and footer, 2 and 8 the
        // first page's pair. A document with none gets 5, that is 1 and 4.
        if (tx.HeaderFooter() == 0) tx.SetHeaderFooter(5);
        tx.SetHeaderFooterStyle(1);
        // The first page's area is preferred where the document has it: 7 has bit 2 and starts in
        // area 2, 5 has not and starts in area 1.
        const int area = (tx.HeaderFooter() & 2) ? 2 : 1;
        tx.HeaderFooterActivate(area);
        HeaderFooterActive = area;
    }
    item->SetChecked(!item->Checked());
}

// Direction is 1 or -1. Besides the level, two further attributes, p and q, shift together by
// their present distance. With p 360 and q 720, direction 1 gives a step of 360 and so p 720 and q
// 1080; the distance is still 360, so direction -1 then restores 360 and 720.
void frmMDIChild::ListLevel(int direction)
{
    forms::TextEditor& tx = *TXTextControl1;
    const int type = tx.ListType();
    // Only type 2 (bullets) and type 4 (numbers) have levels to change here; with any other type
    // the current one is set again and no attribute moves.
    if (type != 2 && type != 4) {
        tx.SetListType(type);
        return;
    }
    const bool bullets = type == 2;
    // The same three values sit under different attribute numbers in the two kinds of list: 2, 3
    // and 5 for bullets, 3, 4 and 9 for numbers.
    const int level = bullets ? 2 : 3, p = bullets ? 3 : 4, q = bullets ? 5 : 9;
    const auto get = [&](int i) { return bullets ? tx.BulletAttribute(i) : tx.NumberAttribute(i); };
    const auto set = [&](int i, int v) { bullets ? tx.SetBulletAttribute(i, v) : tx.SetNumberAttribute(i, v); };
    // The step and the three old values are read before the first write, so each new value is
    // worked out from the old state.
    const int step = get(q) - get(p);
    const int lv = get(level), pv = get(p), qv = get(q);
    set(level, lv + direction);
    set(p, pv + direction * step);
    set(q, qv + direction * step);
    tx.SetListType(type);
}

// Inserting, splitting and deleting depend on what the text control says it can do at the moment;
// selecting and the properties depend only on the caret being in a table, which a table number
// other than 0 shows.
void frmMDIChild::TableMenu_Click()
{
    forms::TextEditor& tx = *TXTextControl1;
    const bool inTable = tx.TableAtInputPos() != 0;
    Item("mnuTableGridLines")->SetChecked(tx.TableGridLines());
    Item("mnuTableInsertTable")->SetEnabled(tx.TableCanInsert());
    Item("mnuTableInsertColumnLeft")->SetEnabled(tx.TableCanInsertColumn());
    Item("mnuTableInsertColumnRight")->SetEnabled(tx.TableCanInsertColumn());
    Item("mnuTableInsertRowAbove")->SetEnabled(tx.TableCanInsertLines());
    Item("mnuTableInsertRowBelow")->SetEnabled(tx.TableCanInsertLines());
    mnuTableDelete->SetEnabled(inTable);
    Item("mnuTableDeleteTable")->SetEnabled(tx.TableCanDeleteLines());
    Item("mnuTableDeleteRows")->SetEnabled(tx.TableCanDeleteLines());
    Item("mnuTableDeleteColumns")->SetEnabled(tx.TableCanDeleteColumn());
    mnuTableSelect->SetEnabled(inTable);
    for (const char* name : {"mnuTableSelectTable", "mnuTableSelectRow", "mnuTableSelectCell"})
        Item(name)->SetEnabled(inTable);
    mnuTableSplit->SetEnabled(tx.TableCanSplit());
    Item("mnuTableProperties")->SetEnabled(inTable);
}

// Selects from the first cell to the last. If cell (1, 1) starts at 11 and the last cell starts at
// 41 with length 5, the selection starts at 10 and is 41 + 5 - 10 = 36 long. With the caret
// outside a table the number is 0 and the selection stays as it was.
void frmMDIChild::SelectTable()
{
    forms::TextEditor& tx = *TXTextControl1;
    const int t = tx.TableAtInputPos();
    if (t == 0) return;
    const int rows = tx.TableRows(t), columns = tx.TableColumns(t);
    // Cell starts are one higher than selection starts, hence the 1 taken off. The start must be
    // set before the length, because the next line reads it back.
    tx.SetSelStart(tx.TableCellStart(t, 1, 1) - 1);
    tx.SetSelLength(tx.TableCellStart(t, rows, columns) + tx.TableCellLength(t, rows, columns) - tx.SelStart());
}

// Works as SelectTable does, but over the caret's row: a first cell at 21 and a last one at 31
// with length 4 give selection start 20 and length 31 + 4 - 20 = 15.
void frmMDIChild::SelectRow()
{
    forms::TextEditor& tx = *TXTextControl1;
    const int t = tx.TableAtInputPos();
    if (t == 0) return;
    const int r = tx.TableRowAtInputPos(), columns = tx.TableColumns(t);
    tx.SetSelStart(tx.TableCellStart(t, r, 1) - 1);
    tx.SetSelLength(tx.TableCellStart(t, r, columns) + tx.TableCellLength(t, r, columns) - tx.SelStart());
}

void frmMDIChild::SelectCell()
{
    forms::TextEditor& tx = *TXTextControl1;
    const int t = tx.TableAtInputPos();
    if (t == 0) return;
    const int r = tx.TableRowAtInputPos(), c = tx.TableColAtInputPos();
    tx.SetSelStart(tx.TableCellStart(t, r, c) - 1);
    // One more than the cell's length, which is also what the sums in SelectTable and SelectRow
    // give for a single cell: start 11 and length 5 select 6 from 10.
    tx.SetSelLength(tx.TableCellLength(t, r, c) + 1);
}

// Button 2 is the right button. With a picture selected it opens the picture dialog, otherwise the
// Edit menu as a popup.
void frmMDIChild::TextControl_MouseDown(int button)
{
    if (button != 2) return;
    if (TXTextControl1->ImageSelected() != 0) ShowWithText<frmImageDlg>(GLOBAL::ActiveText());
    else forms::PopupMenu(mnuEdit);
}

// The text control reports here that an area has been entered, and the frame's header and footer
// buttons follow it. Storing the area at the end is what tells the frame's toolbar handlers where
// to go next.
void frmMDIChild::TextControl_HeaderFooterActivated(int area)
{
    forms::Toolbar& bar = *frame_->Toolbar1;
    bar.Buttons(QStringLiteral("HeaderProperties"))->SetEnabled(true);
    bar.Buttons(QStringLiteral("SwitchBetweenHeaderAndFooter"))->SetEnabled(true);
    const int areas = TXTextControl1->HeaderFooter();
    // The first page can be reached only from the ordinary areas 1 and 4, and only if the document
    // has a first-page area: 5 holds neither bit 2 nor bit 8 and shuts the button, while 7 opens
    // it in area 1.
    bar.Buttons(QStringLiteral("GoToFirstPage"))->SetEnabled((area == 1 || area == 4) && (areas & (8 | 2)));
    bar.Buttons(QStringLiteral("GoToDefault"))->SetEnabled(area == 2 || area == 8);
    HeaderFooterActive = area;
}

// Shuts the same four buttons as the frame's constructor does, since they act on an area being
// edited.
void frmMDIChild::TextControl_HeaderFooterDeactivated()
{
    forms::Toolbar& bar = *frame_->Toolbar1;
    for (const char* key : {"HeaderProperties", "SwitchBetweenHeaderAndFooter", "GoToFirstPage", "GoToDefault"})
        bar.Buttons(QString::fromLatin1(key))->SetEnabled(false);
}
