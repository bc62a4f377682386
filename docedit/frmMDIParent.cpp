/*
 * Builds the program's frame window: the toolbar, the shared button and status bars, and the area
 * that holds the document windows. Loading opens the first document, from the command line or new,
 * and records it as the start-up window. Toolbar clicks arrive in one handler that sorts them by
 * button key and passes them to the active text control or to commands in GLOBAL and FILE. The
 * header and footer buttons work through HeaderFooterActive of the active document window. Closing
 * goes ahead only if the document windows agree to unload.
 */
#include "docedit/frmMDIParent.h"
#include "docedit/FILE.h"
#include "docedit/GLOBAL.h"
#include "docedit/LexorState.h"
#include "docedit/ShowWithText.h"
#include "docedit/frmHeaderProperties.h"
#include "docedit/frmMDIChild.h"
#include "docedit/frmPrintPreview.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/ImageList.h"
#include "platform/texteditor/TextEditor.h"
#include "platform/forms/Toolbar.h"
#include "platform/print/Printers.h"

#include <QApplication>
#include <QMdiArea>
#include <QStyle>

namespace {

using forms::Kind;

const forms::FormDef frmMDIParentWindow = {.caption = "Κειμενογράφος", .width = 12000, .height = 9000, .backColor = 0xC0C0C0};

// This menu holds only what needs no document; a document window brings its own, fuller menu.
const forms::ControlDef frmMDIParentControls[] = {
    {.kind = Kind::Menu, .name = "mnuFile", .caption = "&Αρχείο"},
    {.kind = Kind::MenuItem, .name = "mnuFileNew", .container = "mnuFile", .caption = "&Νεο"},
    {.kind = Kind::MenuItem, .name = "mnuFileOpen", .container = "mnuFile", .caption = "&Ανοιγμα..."},
    {.kind = Kind::CommonDialog, .name = "CmDialog1"},
};

// Toolbar1_ButtonClick compares the key, and the document windows look buttons up by it, so it
// must match those strings exactly. The tips are Greek and are read as UTF-8, the keys as Latin-1.
struct ButtonDef {
    const char* key;
    const char* toolTip;
    QStyle::StandardPixmap picture;
    bool separatorAfter;
};

// The toolbar's buttons in order; picture n of the image list is the n-th
// button's.
const ButtonDef Buttons[] = {
    {"New", "Νέο", QStyle::SP_FileIcon, false},
    {"Open", "Ανοιγμα", QStyle::SP_DialogOpenButton, false},
    {"Save", "Αποθήκευση", QStyle::SP_DialogSaveButton, true},
    {"Print", "Εκτύπωση", QStyle::SP_DriveFDIcon, false},
    {"PrintPreview", "Προεπισκόπιση", QStyle::SP_FileDialogContentsView, true},
    {"Cut", "Κόψε", QStyle::SP_DialogDiscardButton, false},
    {"Copy", "Αντιγραφή", QStyle::SP_FileLinkIcon, false},
    {"Paste", "Επικόληση", QStyle::SP_DialogApplyButton, true},
    {"Undo", "Ανέρεση", QStyle::SP_ArrowBack, false},
    {"Redo", "Redo", QStyle::SP_ArrowForward, false},
    {"Find", "Εύρεση", QStyle::SP_FileDialogDetailedView, true},
    {"HeaderProperties", "Ιδιότητες κεφαλίδας και υποσέλιδου", QStyle::SP_FileDialogInfoView, false},
    {"SwitchBetweenHeaderAndFooter", "Εναλλαγή κεφαλίδας - υποσέλιδου", QStyle::SP_BrowserReload, false},
    {"GoToFirstPage", "Πήγαινε στη κρώτη κεφαλίδα ή υποσέλιδο", QStyle::SP_MediaSkipBackward, false},
    {"GoToDefault", "Πήγαινε στην εξ ορισμού κεφαλίδα ή υποσέλιδο", QStyle::SP_MediaSeekBackward, false},
};

QStringList ListPrinters() { return print::Printers(); }

} // namespace

using namespace lexor;

frmMDIParent::frmMDIParent(QWidget* parent) : forms::MdiForm(parent)
{
    Build(frmMDIParentWindow, frmMDIParentControls);
    Bind(mnuFile, "mnuFile");
    Bind(mnuFileNew, "mnuFileNew");
    Bind(mnuFileOpen, "mnuFileOpen");
    Bind(CmDialog1, "CmDialog1");
    forms::CommonDialog::SetPrinterSource(ListPrinters);

    ImageList1 = new forms::ImageList(this);
    ImageList1->setObjectName(QStringLiteral("ImageList1"));
    for (const ButtonDef& b : Buttons) ImageList1->Add(style()->standardIcon(b.picture).pixmap(16, 16));
    Toolbar1 = new forms::Toolbar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->SetImageList(ImageList1);
    Toolbar1->SetHeight(330);
    int picture = 0;
    for (const ButtonDef& b : Buttons) {
        // Picture numbers start at 1 and separators take none, so New gets 1, Print 4 and
        // GoToDefault 15. This holds because the image list was filled by a loop over the same
        // table.
        Toolbar1->AddButton(QString::fromLatin1(b.key), QString::fromUtf8(b.toolTip), ++picture);
        if (b.separatorAfter) Toolbar1->AddSeparator();
    }
    TXButtonBar1 = new forms::TextButtonBar(this);
    TXButtonBar1->setObjectName(QStringLiteral("TXButtonBar1"));
    TXButtonBar1->setFixedHeight(435 / forms::TwipsPerPixel);
    TXStatusBar1 = new forms::TextStatusBar(this);
    TXStatusBar1->setObjectName(QStringLiteral("TXStatusBar1"));
    // The frame's light grey shows where no window covers the area.
    Area()->setBackground(QColor(192, 192, 192));
    AddTopBar(Toolbar1);
    AddTopBar(TXButtonBar1);
    AddBottomBar(TXStatusBar1);

    mnuFileNew->Click = [] { GLOBAL::NewDocument(); };
    mnuFileOpen->Click = [] { FILE::OpenDocument(QString()); };
    Toolbar1->ButtonClick = [this](forms::ToolButton& b) { Toolbar1_ButtonClick(b); };
    // Of the files dropped, the first is opened.
    OLEDragDrop = [](const QStringList& files) { FILE::OpenDocument(files.front()); };

    // Nothing is being edited in a header or footer before the first event.
    for (const char* key : {"HeaderProperties", "SwitchBetweenHeaderAndFooter", "GoToFirstPage", "GoToDefault"})
        Toolbar1->Buttons(QString::fromLatin1(key))->SetEnabled(false);
    // The frame is made known to the rest of the program only now that its bars and buttons exist.
    State().Frame = this;
    GLOBAL::UpdateToolbar();
}

frmMDIParent::~frmMDIParent()
{
    // If another frame has taken the place since, its entry is left alone.
    if (State().Frame == this) State().Frame = nullptr;
}

// The window made here is the one whose text frmMDIChild::Form_Unload writes to the exchange file.
// It is recorded only after the opening has returned, so a window discarded while the document
// loads is not yet the start-up one.
void frmMDIParent::Form_Load()
{
    const QString commandLine = State().CommandLine;
    frmMDIChild* first = commandLine.isEmpty() ? GLOBAL::NewDocument() : FILE::OpenDocument(commandLine);
    State().StartWindow = first;
}

void frmMDIParent::Form_Unload(int& Cancel)
{
    // Each window writes what it must as it unloads; one that refuses keeps
    // the frame open.
    if (!UnloadChildren()) Cancel = 1;
}

// New and Open come before the test of tx because they work without a document. The branches after
// it may use tx freely, and with no document their clicks do nothing.
void frmMDIParent::Toolbar1_ButtonClick(forms::ToolButton& Button)
{
    const QString key = Button.Key();
    forms::TextEditor* tx = GLOBAL::ActiveText();
    if (key == QLatin1String("New")) GLOBAL::NewDocument();
    else if (key == QLatin1String("Open")) FILE::OpenDocument(QString());
    else if (!tx) return;
    else if (key == QLatin1String("Save")) FILE::SaveDocument();
    else if (key == QLatin1String("Print")) FILE::PrintDocument(*tx, *CmDialog1);
    else if (key == QLatin1String("PrintPreview")) {
        frmPrintPreview preview;
        preview.ShowPreview(*tx);
        preview.Unload();
    } else if (key == QLatin1String("Cut")) GLOBAL::EditCut();
    else if (key == QLatin1String("Copy")) GLOBAL::EditCopy();
    else if (key == QLatin1String("Paste")) GLOBAL::EditPaste();
    else if (key == QLatin1String("Undo")) tx->Undo();
    else if (key == QLatin1String("Redo")) tx->Redo();
    else if (key == QLatin1String("Find")) tx->FindReplace(1);
    else if (key == QLatin1String("HeaderProperties")) ShowWithText<frmHeaderProperties>(tx);
    else if (key == QLatin1String("SwitchBetweenHeaderAndFooter")) SwitchBetweenHeaderAndFooter();
    else if (key == QLatin1String("GoToFirstPage")) GoToFirstPage();
    else if (key == QLatin1String("GoToDefault")) GoToDefault();
}

// Moves within one pair: 1 and 4 change places, as do 2 and 8, so the first page's header leads to
// the first page's footer and not to the ordinary one.
void frmMDIParent::SwitchBetweenHeaderAndFooter()
{
    frmMDIChild* w = GLOBAL::ActiveWindow();
    if (!w) return;
    switch (w->HeaderFooterActive) {
    case 1: w->HeaderFooterActive = 4; break;
    case 4: w->HeaderFooterActive = 1; break;
    case 2: w->HeaderFooterActive = 8; break;
    case 8: w->HeaderFooterActive = 2; break;
    default: break;
    }
    w->TXTextControl1->HeaderFooterActivate(w->HeaderFooterActive);
}

// Stays with the header or the footer and changes the pair: 4 goes to 8 and 1 to 2.
// HeaderFooterActive is not written here; the document window stores it when the control reports
// the new area.
void frmMDIParent::GoToFirstPage()
{
    frmMDIChild* w = GLOBAL::ActiveWindow();
    if (!w) return;
    if (w->HeaderFooterActive == 4) w->TXTextControl1->HeaderFooterActivate(8);
    else if (w->HeaderFooterActive == 1) w->TXTextControl1->HeaderFooterActivate(2);
}

// The reverse of GoToFirstPage: 8 goes to 4 and 2 to 1.
void frmMDIParent::GoToDefault()
{
    frmMDIChild* w = GLOBAL::ActiveWindow();
    if (!w) return;
    if (w->HeaderFooterActive == 8) w->TXTextControl1->HeaderFooterActivate(4);
    else if (w->HeaderFooterActive == 2) w->TXTextControl1->HeaderFooterActivate(1);
}
