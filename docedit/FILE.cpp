/*
 * Moves documents between the editor's child windows and files, and prints them. The ending of a
 * path gives a format number, and that number decides how the text control loads or saves; format
 * 3 is the one written here as a fixed header followed by an RTF body. Paths come from the caller
 * or from the frame's shared dialog, so the main frame has to exist first. Failures travel as
 * rt::Error up to the function that started the work, which shows a message, while a cancelled
 * dialog ends quietly.
 */
#include "docedit/FILE.h"
#include "docedit/GLOBAL.h"
#include "docedit/LexorState.h"
#include "docedit/frmMDIChild.h"
#include "docedit/frmMDIParent.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Forms.h"
#include "platform/print/Printers.h"
#include "platform/rtf/Rtf.h"
#include "platform/texteditor/TextEditor.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace lexor::FILE {

namespace {

// Label and pattern alternate between the bars. Open and Save As both use this list, and
// FilterIndex 1 in OpenDocument selects its first pair, *.txm.
const QString OpenFilter = QStringLiteral(
    "Text Control (*.txm)|*.txm|Rich Text Format (*.rtf)|*.rtf|Microsoft Word (*.doc)|*.doc|"
    "Hypertext Markup Language (*.htm)|*.htm|Text Documents (*.txt)|*.txt");
// With CancelError set, cancelling a dialog raises rt::Error with this number; the catch blocks
// compare against it so that a cancel shows no message.
constexpr int Cancelled = forms::CommonDialog::cdlCancel;

// Open, save, export and insert all use this one object, so each caller fills in its own title,
// filter and flags before showing it.
forms::CommonDialog& Dialog() { return *State().Frame->CmDialog1; }

void ShowError(const rt::Error& e)
{
    forms::SetScreenMousePointer(0);
    // The runtime's and the file system's English texts are shown in Greek.
    forms::MsgBox(rt::GreekDescription(e), forms::vbOKOnly, Title);
}

// The screen's hourglass for a block, the default pointer again after it.
struct ScreenHourglass {
    ScreenHourglass() { forms::SetScreenMousePointer(11); }
    ~ScreenHourglass() { forms::SetScreenMousePointer(0); }
};

// The header is built in memory and goes out with the body in one save
// through the save service: a failed save leaves the old file as it was and
// no file at a new name.
void SaveTxm(const QString& path, const forms::TextEditor& tx)
{
    // A nonzero result from the save service becomes an rt::Error, so a failed write reaches the
    // same catch blocks as a failure inside the text control.
    if (const int err = win32::SaveBytes(path, TxmHeader(tx) + rtf::WriteRtf(tx.Document())))
        throw rt::Error(75, QStringLiteral("Δεν είναι δυνατή η εγγραφή του αρχείου \"%1\": %2")
                                .arg(path, win32::SaveErrorText(err)));
}

} // namespace

// Letter case is ignored, so "a.Htm" gives 4. An ending that matches none of these, or an empty
// path, gives 1, the number InsertTextFile also uses for plain text.
int FormatFromExtension(const QString& path)
{
    const QString p = path.toUpper();
    if (p.endsWith(QLatin1String("TXM"))) return 3;
    if (p.endsWith(QLatin1String("RTF"))) return 5;
    if (p.endsWith(QLatin1String("HTML")) || p.endsWith(QLatin1String("HTM"))) return 4;
    if (p.endsWith(QLatin1String("DOC"))) return 9;
    if (p.endsWith(QLatin1String("XML"))) return 10;
    if (p.endsWith(QLatin1String("CSS"))) return 11;
    if (p.endsWith(QLatin1String("PDF"))) return 12;
    return 1;
}

// Seven little-endian 32-bit values fill bytes 0 to 27, in the order of the array, so the page
// width lands at offset 4 * 6 = 24; a 16-bit zero takes bytes 28 and 29. LoadDocumentWindow starts
// reading the body at byte 30, so the length must change in both places together.
QByteArray TxmHeader(const forms::TextEditor& tx)
{
    QByteArray h(30, '\0');
    const int32_t fields[] = {23, tx.PageMarginL(), tx.PageMarginT(), tx.PageMarginR(), tx.PageMarginB(),
                              tx.PageHeight(), tx.PageWidth()};
    for (int i = 0; i < 7; ++i) qToLittleEndian<int32_t>(fields[i], h.data() + 4 * i);
    qToLittleEndian<int16_t>(0, h.data() + 28);
    return h;
}

// An empty path asks the user. A path wrapped in quotes loses them: "a.txm" with its quotes is 7
// characters, and Mid from position 2 for 5 characters leaves the bare name. Null comes back on
// cancel, on an error already shown, or when loading fails.
frmMDIChild* OpenDocument(const QString& given)
{
    QString path = given;
    try {
        if (path.isEmpty()) {
            forms::CommonDialog& dlg = Dialog();
            dlg.DialogTitle = QStringLiteral("Άνοιγμα αρχείου");
            dlg.FileName.clear();
            dlg.Filter = OpenFilter;
            dlg.FilterIndex = 1;
            dlg.Flags = 6148;
            dlg.CancelError = true;
            dlg.ShowOpen();
            path = dlg.FileName;
        }
        // A lone quote fails here as the runtime's Mid does: error 5.
        if (path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
            path = rt::Mid(path, 2, int(path.size()) - 2);
    } catch (const rt::Error& e) {
        if (e.Number() != Cancelled) ShowError(e);
        return nullptr;
    }
    return LoadDocumentWindow(path, FormatFromExtension(path));
}

namespace {

// A file cut short opens as far as it goes, and the user is told so.
void WarnIfCutShort(const forms::TextEditor& tx, const QString& path)
{
    if (!tx.LoadedCutShort()) return;
    forms::MsgBox(QStringLiteral("Το αρχείο «%1» είναι κομμένο: άνοιξε μόνο όσο από αυτό διαβάζεται.")
                      .arg(QDir::toNativeSeparators(path)),
                  forms::vbOKOnly | forms::vbExclamation, Title);
}

} // namespace

frmMDIChild* LoadDocumentWindow(const QString& path, int format)
{
    frmMDIParent* frame = State().Frame;
    auto* window = new frmMDIChild(frame);
    forms::TextEditor& tx = *window->TXTextControl1;
    try {
        tx.SetMousePointer(11);
        tx.SetLoadSaveAttribute(37, rt::Variant(true));
        // Format 3 skips the 30 bytes of TxmHeader and reads the RTF body behind them; the other
        // formats are read from the first byte.
        if (format == 3) tx.Load(path, 30, 3, false);
        else tx.Load(path, 0, format, true);
        tx.SetSelStart(int(tx.Text().size()));
        // The position in this list is the attribute number: 0 is the width, 1 the height, 2 to 5
        // the left, top, right and bottom margins. SaveDocumentTo sets the same numbers, so
        // reordering one side would swap page measures.
        const auto setters = {&forms::TextEditor::SetPageWidth, &forms::TextEditor::SetPageHeight,
                              &forms::TextEditor::SetPageMarginL, &forms::TextEditor::SetPageMarginT,
                              &forms::TextEditor::SetPageMarginR, &forms::TextEditor::SetPageMarginB};
        int index = 0;
        for (auto set : setters) {
            const long v = tx.LoadSaveAttribute(index++).toLong();
            // A value of zero or less leaves the control's current measure alone.
            if (v > 0) (tx.*set)(int(v));
        }
        // The window gets its path and is shown only after the load has succeeded.
        window->SetPath(path);
        frame->ShowChild(window);
        GLOBAL::UpdateToolbar();
        // The pointer goes back before the cut-short warning can appear, and again in the catch
        // block, because no guard object restores it here.
        tx.SetMousePointer(0);
        WarnIfCutShort(tx, path);
        return window;
    } catch (const rt::Error& e) {
        tx.SetMousePointer(0);
        forms::MsgBox(rt::GreekDescription(e), forms::vbOKOnly, Title);
        // A window whose document failed to load holds none: it writes
        // nothing back as it goes.
        window->Discard();
        return nullptr;
    }
}

namespace {

// A save question: the chosen path, empty on cancel or after an error shown.
QString AskSavePath(const QString& title, const QString& filter, const QString& ending)
{
    try {
        forms::CommonDialog& dlg = Dialog();
        dlg.DialogTitle = title;
        dlg.FileName.clear();
        dlg.Filter = filter;
        dlg.DefaultExt = ending;
        dlg.Flags = 2054;
        dlg.CancelError = true;
        dlg.ShowSave();
        return dlg.FileName;
    } catch (const rt::Error& e) {
        // Cancel and failure both give an empty path, so callers need only test for that.
        if (e.Number() != Cancelled) ShowError(e);
        return QString();
    }
}

} // namespace

QString AskSaveAsPath()
{
    return AskSavePath(QStringLiteral("Save As"), OpenFilter, QStringLiteral("txm"));
}

QString AskExportPath()
{
    return AskSavePath(QStringLiteral("Export"),
                       QStringLiteral("Portable Document Format (*.pdf)|*.pdf|Cascading Style Sheet (*.css)|*.css"),
                       QStringLiteral("pdf"));
}

// A window that already has a path is written there without a question; one without a path goes
// through the Save As dialog first.
void SaveDocument()
{
    frmMDIChild* window = GLOBAL::ActiveWindow();
    if (!window) return;
    // The window keeps its real path; its caption is only the upper-cased
    // form of it.
    const QString path = window->Path().isEmpty() ? AskSaveAsPath() : window->Path();
    if (!path.isEmpty()) SaveDocumentTo(path);
}

void SaveDocumentAs()
{
    const QString path = AskSaveAsPath();
    if (!path.isEmpty()) SaveDocumentTo(path);
}

void SaveDocumentTo(const QString& path)
{
    frmMDIChild* window = GLOBAL::ActiveWindow();
    if (!window) return;
    forms::TextEditor& tx = *window->TXTextControl1;
    try {
        // The guard lives inside the try block, so the pointer is already restored when the catch
        // block runs.
        ScreenHourglass busy;
        const int format = FormatFromExtension(path);
        switch (format) {
        case 3:
            SaveTxm(path, tx);
            break;
        case 4: case 5: case 9: case 12:
            // The page measures are handed over before Save, under the numbers LoadDocumentWindow
            // reads back.
            tx.SetLoadSaveAttribute(0, rt::Variant(tx.PageWidth()));
            tx.SetLoadSaveAttribute(1, rt::Variant(tx.PageHeight()));
            tx.SetLoadSaveAttribute(2, rt::Variant(tx.PageMarginL()));
            tx.SetLoadSaveAttribute(3, rt::Variant(tx.PageMarginT()));
            tx.SetLoadSaveAttribute(4, rt::Variant(tx.PageMarginR()));
            tx.SetLoadSaveAttribute(5, rt::Variant(tx.PageMarginB()));
            tx.Save(path, 0, format);
            break;
        default:
            tx.Save(path, 0, format, false);
            break;
        }
        // Reached only when the write did not throw, so after a failed save the window keeps its
        // former path.
        window->SetPath(path);
        GLOBAL::UpdateToolbar();
    } catch (const rt::Error& e) {
        ShowError(e);
    }
}

void ExportDocument()
{
    const QString path = AskExportPath();
    if (!path.isEmpty()) ExportDocumentTo(path);
}

// Unlike SaveDocumentTo, this leaves the window's path alone: after an export, a plain save still
// goes to the document's own file.
void ExportDocumentTo(const QString& path)
{
    forms::TextEditor* tx = GLOBAL::ActiveText();
    if (!tx) return;
    try {
        ScreenHourglass busy;
        const int format = FormatFromExtension(path);
        // Every file of format 3 starts with its header, or it does not
        // open again from byte 30.
        if (format == 3) SaveTxm(path, *tx);
        else tx->Save(path, 0, format, false);
    } catch (const rt::Error& e) {
        ShowError(e);
    }
}

void InsertTextFile()
{
    forms::TextEditor* tx = GLOBAL::ActiveText();
    if (!tx) return;
    try {
        forms::CommonDialog& dlg = Dialog();
        dlg.DialogTitle = QStringLiteral("Insert Text");
        dlg.Filter = QStringLiteral("Text (*.txt)|*.txt|RTF Format (*.rtf)|*.rtf");
        dlg.Flags = 2054;
        dlg.CancelError = true;
        dlg.ShowOpen();
        // The full path is copied first, because FileName is overwritten just below.
        const QString path = dlg.FileName;
        // The next question proposes the bare name.
        dlg.FileName = dlg.FileTitle;
        ScreenHourglass busy;
        // Only an RTF ending selects format 5; a file with another ending, even .htm, is read as
        // format 1.
        tx->Load(path, 0, FormatFromExtension(path) == 5 ? 5 : 1, true);
        WarnIfCutShort(*tx, path);
    } catch (const rt::Error& e) {
        if (e.Number() != Cancelled) ShowError(e);
    }
}

// The dialog starts with one copy of the whole document, pages 1 to the current count. FromPage,
// ToPage and Copies are read back after it closes, so the user's choices reach PrintDoc.
void PrintDocument(forms::TextEditor& tx, forms::CommonDialog& dialog)
{
    try {
        const int pages = tx.CurrentPages();
        dialog.Copies = 1;
        dialog.FromPage = 1;
        dialog.ToPage = pages;
        dialog.Min = 1;
        dialog.Max = pages;
        dialog.Flags = 1048580;
        dialog.CancelError = true;
        dialog.ShowPrinter();
        tx.SetPrinter(dialog.PrinterName);
        frmMDIChild* window = GLOBAL::ActiveWindow();
        // This pair brackets the print call: the record is cleared before the job and reported
        // after it, and an error in between skips the report.
        print::ForgetPdfWritten();
        tx.PrintDoc(window ? window->Caption() : QString(), dialog.FromPage, dialog.ToPage, dialog.Copies);
        print::TellPdfWritten(Title);
    } catch (const rt::Error& e) {
        if (e.Number() != Cancelled) ShowError(e);
    }
}

} // namespace lexor::FILE
