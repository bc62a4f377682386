/*
 * Lays the drawing out in pages, shows them one at a time and prints them or writes them to a PDF.
 * Nearly every change, be it size, unit, printer or pixel width, ends in RebuildPreview, which
 * reads the unit from its box and lays out all pages again. Setup has to come before the window is
 * shown, because loading it already builds the pages. The drawing control is shared with the main
 * window, so the pixel widths set for a print are put back after it and again at unload. Page
 * events from the control arrive through sink_, which must be disconnected before the form goes.
 */
#include "editor/FrmPrintPreview.h"
#include "editor/EditorSettings.h"
#include "editor/KeloPreview.h"
#include "editor/RuzaduState.h"
#include "editor/SX_kentrikh.h"
#include "control/shell/cKelo.h"
#include "control/shell/cKelo_events.h"
#include "platform/forms/CommonDialog.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Services.h"
#include "quotation/clientbook/Procs.h"
#include "quotation/clientbook/SendKey.h"
#include <QFrame>

namespace ruzadu {

namespace {

using forms::Kind;

// The window previews every key: Enter moves on, Escape stops a print.
const forms::FormDef FrmPrintPreviewWindow = {.caption = "Εκτύπωση κλίμακας", .width = 12000, .height = 9000,
                                              .showInTaskbar = false, .keyPreview = true};

// Label2 and Label3 are fixed captions and are not bound. Text1 takes 4 characters, just enough
// for "1,00".
const forms::ControlDef FrmPrintPreviewControls[] = {
    {.kind = Kind::CommandButton, .name = "cmdPrintPrint", .rect = {60, 60, 1200, 375}, .caption = "Εκτύπωση"},
    {.kind = Kind::CommandButton, .name = "cmdPrintSetup", .rect = {1320, 60, 1200, 375}, .caption = "Ρύθμιση"},
    {.kind = Kind::CommandButton, .name = "cmdPrintPrev", .rect = {2580, 60, 1300, 375}, .caption = "Προηγούμενη"},
    {.kind = Kind::CommandButton, .name = "cmdPrintNext", .rect = {3940, 60, 1200, 375}, .caption = "Επόμενη"},
    {.kind = Kind::Label, .name = "Label2", .rect = {5280, 120, 1100, 255}, .caption = "Μεγένθυνση"},
    {.kind = Kind::TextBox, .name = "TXT_unitMM", .rect = {6400, 60, 500, 330}, .caption = "0", .maxLength = 2,
     .toolTip = "0= μέγιστο πλάτος, μέγιστο ύψος", .selectOnFocus = 2},
    {.kind = Kind::CommandButton, .name = "Command1", .rect = {6920, 60, 400, 330}, .caption = "οκ"},
    {.kind = Kind::Label, .name = "Label1", .rect = {7440, 90, 1500, 285}},
    {.kind = Kind::Label, .name = "Label3", .rect = {9060, 120, 2300, 255}, .caption = "Μέγεθος κουκιδας εκτυπωτή"},
    {.kind = Kind::TextBox, .name = "Text1", .rect = {11380, 60, 500, 330}, .maxLength = 4, .selectOnFocus = 4},
    {.kind = Kind::CommonDialog, .name = "CommonDialog1"},
};

// A box's text as a number: its value in the regional format, 0 when it is none.
float PreviewBoxNumber(const QString& text) { return rt::IsNumeric(text) ? float(rt::CDbl(text)) : 0.0f; }

} // namespace

FrmPrintPreview::FrmPrintPreview(QWidget* parent) : forms::Form(parent)
{
    Build(FrmPrintPreviewWindow, FrmPrintPreviewControls);
    Bind(cmdPrintPrint, "cmdPrintPrint");
    Bind(cmdPrintSetup, "cmdPrintSetup");
    Bind(cmdPrintPrev, "cmdPrintPrev");
    Bind(cmdPrintNext, "cmdPrintNext");
    Bind(TXT_unitMM, "TXT_unitMM");
    Bind(Command1, "Command1");
    Bind(Label1, "Label1");
    Bind(Text1, "Text1");
    Bind(CommonDialog1, "CommonDialog1");
    Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The form is its Qt parent and so deletes it. Until this line Preview1 is null, which
    // resizeEvent tests for.
    Preview1 = new KeloPreview(this);
    Preview1->setObjectName(QStringLiteral("Preview1"));
    cmdPrintPrint->Click = [this] { cmdPrintPrint_Click(); };
    cmdPrintSetup->Click = [this] { cmdPrintSetup_Click(); };
    cmdPrintPrev->Click = [this] { cmdPrintPrev_Click(); };
    cmdPrintNext->Click = [this] { cmdPrintNext_Click(); };
    // "οκ" only takes the focus from the unit box, which checks the unit.
    TXT_unitMM->LostFocus = [this] {
        // The order matters for a text such as "ab": with the unit already 0, the check sees no
        // change and returns early, and the second call then puts "0" in the box.
        TXT_unitMM_Validate();
        TXT_unitMM_LostFocus();
    };
    Text1->KeyPress = [this](int& KeyAscii) { Text1_KeyPress(KeyAscii); };
    Text1->LostFocus = [this] { Text1_LostFocus(); };
    sink_.Handle("PrintingPage", [this](std::vector<rt::Variant>& a) {
        if (a.size() >= 2) Kelo_PrintingPage(a[0].toLong(), a[1].toLong());
    });
}

// The connection point holds the address of sink_, a member, so the link must end before the form
// does.
FrmPrintPreview::~FrmPrintPreview() { Disconnect(); }

void FrmPrintPreview::Disconnect()
{
    // A cookie of 0 means not connected, so the call after Form_Unload and the one from the
    // destructor can both run.
    if (events_ && cookie_) events_->Unadvise(cookie_);
    events_ = nullptr;
    cookie_ = 0;
}

void FrmPrintPreview::Setup(KeloCalls::Target* oKelo, com::ConnectionPoint* events)
{
    m_Kelo = oKelo;
    // The same connection point given twice is not advised twice, which would deliver each event
    // twice; a different one replaces the old link. Null keeps the present link.
    if (events && events != events_) {
        Disconnect();
        events_ = events;
        cookie_ = events_->Advise(&sink_);
    }
}

void FrmPrintPreview::Form_Load()
{
    Text1->SetText(EditorSettings::ReadProgram(EditorSettings::PaxosPixelEktypvthPreview));
    setWindowState(windowState() | Qt::WindowMaximized);
    Procs::SetNumericOnly(TXT_unitMM);
    // Asks for the first layout itself, since resizeEvent passes nothing on until the form is
    // loaded.
    Form_Resize();
}

void FrmPrintPreview::resizeEvent(QResizeEvent* e)
{
    forms::Form::resizeEvent(e);
    if (Preview1 && IsLoaded()) forms::Dispatch("Form_Resize", [this] { Form_Resize(); });
}

void FrmPrintPreview::Form_Resize()
{
    try {
        // The button's height plus 130 twips, in whole pixels: at 15 twips a pixel a button of 25
        // pixels gives (375 + 130) / 15 = 33.
        const int top = (cmdPrintPrint->height() * forms::TwipsPerPixel + 130) / forms::TwipsPerPixel;
        // A window lower than the button row would give a negative height; 0 is used instead.
        Preview1->setGeometry(0, top, std::max(0, width()), std::max(0, height() - top));
    } catch (const std::exception&) {
    }
    RebuildPreview();
}

void FrmPrintPreview::RebuildPreview()
{
    forms::Hourglass busy;
    ++rebuilds_;
    const QString text = TXT_unitMM->Text();
    Preview1->SetScaleUnit(rt::Trim(text).isEmpty() ? 0.0f : float(rt::Val(text)));
    if (m_Kelo) Preview1->SetDrawing(m_Kelo);
    // The buttons are off while the pages are built, so none can be clicked halfway. Their former
    // states are then put back, though UpdatePageLabel decides again on the two paging buttons.
    forms::CommandButton* const buttons[] = {cmdPrintPrint, cmdPrintSetup, cmdPrintPrev, cmdPrintNext};
    bool enabled[4];
    for (int i = 0; i < 4; ++i) {
        enabled[i] = buttons[i]->isEnabled();
        buttons[i]->setEnabled(false);
    }
    Preview1->Build();
    for (int i = 0; i < 4; ++i) buttons[i]->setEnabled(enabled[i]);
    Preview1->SetShowPage(1);
    UpdatePageLabel();
}

void FrmPrintPreview::UpdatePageLabel()
{
    Label1->SetCaption(QStringLiteral("Σελ. %1 από %2").arg(Preview1->PageShown()).arg(Preview1->PageCount()));
    // Only a count of exactly 1 turns paging off; the click handlers test the first and last page
    // themselves.
    const bool paging = Preview1->PageCount() != 1;
    cmdPrintPrev->setEnabled(paging);
    cmdPrintNext->setEnabled(paging);
}

void FrmPrintPreview::cmdPrintNext_Click()
{
    if (Preview1->PageShown() < Preview1->PageCount()) Preview1->SetShowPage(Preview1->PageShown() + 1);
    UpdatePageLabel();
}

void FrmPrintPreview::cmdPrintPrev_Click()
{
    if (Preview1->PageShown() > 1) Preview1->SetShowPage(Preview1->PageShown() - 1);
    UpdatePageLabel();
}

void FrmPrintPreview::TXT_unitMM_Validate()
{
    float unit = float(rt::Val(TXT_unitMM->Text()));
    // Leaving the box with the unit unchanged costs no new layout.
    if (unit == Preview1->ScaleUnit()) return;
    const int32_t pages = Preview1->CountPages(unit);
    // The pages are counted before they are laid out, so a huge scale can still be refused: 30
    // pages pass without a question, 31 ask.
    if (pages > 30) {
        const QString question =
            QStringLiteral("Are you sure that you want to print") + QStringLiteral(" %1 pages?").arg(pages);
        if (forms::MsgBox(question, forms::vbYesNo | forms::vbCritical, QStringLiteral("Too many pages")) !=
            forms::vbYes)
            unit = 0;
    }
    // RebuildPreview reads the box and not this variable, so a refused unit must be written back
    // as "0" before the call.
    if (unit == 0) TXT_unitMM->SetText(QStringLiteral("0"));
    RebuildPreview();
}

void FrmPrintPreview::TXT_unitMM_LostFocus()
{
    if (!rt::IsNumeric(TXT_unitMM->Text())) TXT_unitMM->SetText(QStringLiteral("0"));
}

void FrmPrintPreview::Text1_KeyPress(int& KeyAscii)
{
    // Digits, backspace (8) and delete (127) pass, as does 0, the value Form_KeyPress leaves for a
    // key it has used up. Any other key becomes the decimal comma, so typing "0.35" gives "0,35".
    if (!(KeyAscii >= '0' && KeyAscii <= '9') && KeyAscii != 0 && KeyAscii != 8 && KeyAscii != 127) KeyAscii = ',';
}

void FrmPrintPreview::Text1_LostFocus()
{
    if (rt::Trim(Text1->Text()).isEmpty() || !rt::IsNumeric(Text1->Text())) Text1->SetText(QStringLiteral("1,00"));
    // Saved each time the box loses the focus, after the text has been made a number, so Form_Load
    // finds the last dot size next time.
    EditorSettings::WriteProgram(QString::fromLatin1(EditorSettings::PaxosPixelEktypvthPreview.section),
                                 QString::fromLatin1(EditorSettings::PaxosPixelEktypvthPreview.key), Text1->Text());
}

void FrmPrintPreview::ScreenPixelWidths()
{
    if (!m_Kelo) return;
    KeloCalls::SetKeloProperty(*m_Kelo, PixelWidth_MM_p, State().ScreenPixelWidth);
    KeloCalls::SetKeloProperty(*m_Kelo, ShowRealPixelWidth_p, false);
}

void FrmPrintPreview::cmdPrintPrint_Click()
{
    if (m_Kelo) {
        KeloCalls::SetKeloProperty(*m_Kelo, PixelWidth_MM_p, PreviewBoxNumber(Text1->Text()));
        KeloCalls::SetKeloProperty(*m_Kelo, ShowRealPixelWidth_p, true);
    }
    // The screen's widths come back however the print ends.
    struct PreviewWidthsBack {
        FrmPrintPreview* w;
        ~PreviewWidthsBack() { w->ScreenPixelWidths(); }
    };
    {
        // The inner block is what puts the screen's widths back before the last rebuild. The pages
        // are laid out with the printer's widths, printed, and on leaving the block, by an
        // exception too, the destructor restores the screen.
        PreviewWidthsBack back{this};
        RebuildPreview();
        Preview1->Print();
    }
    RebuildPreview();
    Preview1->SetShowPage(1);
    UpdatePageLabel();
}

void FrmPrintPreview::cmdPrintSetup_Click()
{
    if (!Preview1->PrinterSetup(1)) return;
    if (m_Kelo) {
        const int32_t orientation = Preview1->Orientation();
        // 2 turns landscape on and 1 turns it off; any other answer leaves the control's setting
        // alone.
        if (orientation == 2 || orientation == 1)
            KeloCalls::SetKeloProperty(*m_Kelo, PrintLandScapeOn_p, orientation == 2);
        KeloCalls::SetKeloProperty(*m_Kelo, PrintPaperMarginXY_MM_p, Preview1->Margin());
    }
    RebuildPreview();
}

void FrmPrintPreview::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 13) {
        KeyAscii = 0;
        // Key 9 is Tab: the focus moves on, and the box being left runs its LostFocus checks.
        SendKey::SendKeyInput(9, true);
    } else if (KeyAscii == 27) {
        KeyAscii = 0;
        // Escape is used up in either case, but the view returns to page 1 only when the control
        // reports a print stopped.
        if (m_Kelo && KeloCalls::AbortPrinting(*m_Kelo)) {
            Preview1->SetShowPage(1);
            UpdatePageLabel();
        }
    }
}

void FrmPrintPreview::Kelo_PrintingPage(int32_t lNowPage, int32_t lMaxPage)
{
    Label1->SetCaption(QStringLiteral("Σελ. %1 από %2").arg(lNowPage).arg(lMaxPage));
    // The label takes the control's own numbers, while the view follows only to pages it has: page
    // 3 of a preview with 2 changes the label alone.
    if (Preview1->PageCount() >= lNowPage) Preview1->SetShowPage(lNowPage);
}

void FrmPrintPreview::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // Must come before m_Kelo is cleared, or the main window's drawing would keep whatever widths
    // it had.
    ScreenPixelWidths();
    Preview1->Release();
    m_Kelo = nullptr;
    Disconnect();
}

QString FrmPrintPreview::GetPDFFile()
{
    try {
        CommonDialog1->DialogTitle = QStringLiteral("Export to PDF...");
        CommonDialog1->Filter = QStringLiteral("Portable Document Format (*.PDF)|*.PDF|");
        CommonDialog1->FileName.clear();
        CommonDialog1->Flags = forms::CommonDialog::cdlOFNOverwritePrompt;
        // Makes a cancelled dialog throw, which the catch below turns into the empty path.
        CommonDialog1->CancelError = true;
        CommonDialog1->ShowSave();
        return CommonDialog1->FileName;
    } catch (const std::exception&) {
        return QString();
    }
}

bool FrmPrintPreview::ExportToPDF(KeloCalls::Target* oKelo, const QString& sPDFFile)
{
    m_Kelo = oKelo;
    Preview1->SetDrawing(m_Kelo);
    // A copy, so the path opened below is the one WritePDF leaves in it. The result tells that the
    // file was written, not that a program opened it.
    QString path = sPDFFile;
    if (!Preview1->WritePDF(path)) return false;
    win32::OpenDocument(path);
    return true;
}

// "Εκτύπωση σε σελίδες": the scaled print of the drawing, modally.
void SX_kentrikh::PrintPreview()
{
    // A local form: its destructor ends the event link even when ShowModal throws.
    FrmPrintPreview preview;
    preview.Setup(Kelo, &cKelo1->Events().Sinks());
    preview.ShowModal();
    preview.Unload();
}

} // namespace ruzadu
