/*
 * Runs the file, colour, print and font dialogs from one set of properties. Each Show member
 * copies the properties it needs into a question, asks it, and writes the answer back only once it
 * is accepted, so a cancelled dialog changes nothing. All cancelled paths end in Cancelled, which
 * either throws or gives the false to return.
 */
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Runtime.h"
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QWidget>

namespace forms {

// The search starts at the parent and stops at the first widget, whose top-level window becomes
// the owner; without one the dialog has no owner.
QWidget* CommonDialog::Owner() const
{
    for (QObject* o = parent(); o; o = o->parent())
        if (auto* w = qobject_cast<QWidget*>(o)) return w->window();
    return nullptr;
}

// Joins "/docs" and "a.rtf" to "/docs/a.rtf"; a file that already holds a slash is used as it is,
// and the folder is ignored.
static QString StartOf(const QString& folder, const QString& file)
{
    if (file.isEmpty()) return folder;
    if (folder.isEmpty() || file.contains(QLatin1Char('/'))) return file;
    return folder + QLatin1Char('/') + file;
}

bool CommonDialog::Cancelled()
{
    if (CancelError) throw rt::Error(cdlCancel, QStringLiteral("Cancel was selected."));
    return false;
}

bool CommonDialog::AskFile(bool save)
{
    FileQuestion q{save, DialogTitle, StartOf(InitDir, FileName), Filter, FilterIndex,
                   (Flags & cdlOFNOverwritePrompt) != 0};
    for (;;) {
        QString path = AskFileName(Owner(), q);
        if (path.isEmpty()) return Cancelled();
        // A default extension ("rtf", or one written as a filter entry,
        // "*.rtf|description") is added to a name typed without one, so that
        // the file written is one its program opens.
        const QString ext = DefaultExt.section(QLatin1Char('|'), 0, 0).remove(QLatin1Char('*')).remove(QLatin1Char('.'));
        // With "*.rtf|text" ext is "rtf", so "/docs.old/letter" becomes "/docs.old/letter.rtf":
        // only the part after the last slash is searched for a dot.
        if (save && !ext.isEmpty()
            && !path.section(QLatin1Char('/'), -1).contains(QLatin1Char('.')))
            path += QLatin1Char('.') + ext;
        // Built after the extension is added, so the checks below and FileTitle concern the final
        // name.
        const QFileInfo info(path);
        const QString title = DialogTitle.isEmpty() ? (save ? QStringLiteral("Αποθήκευση ως") : QStringLiteral("Άνοιγμα"))
                                                    : DialogTitle;
        // A refused answer asks again, as the dialog stays open.
        if ((Flags & cdlOFNPathMustExist) && !info.absoluteDir().exists()) {
            MsgBox(path + QStringLiteral("\nΗ διαδρομή δεν υπάρχει.\nΕλέγξτε τη διαδρομή και δοκιμάστε ξανά."), vbExclamation, title);
            continue;
        }
        // isFile also refuses the name of an existing folder.
        if (!save && (Flags & cdlOFNFileMustExist) && !info.isFile()) {
            MsgBox(path + QStringLiteral("\nΤο αρχείο δεν βρέθηκε.\nΕλέγξτε το όνομα του αρχείου και δοκιμάστε ξανά."), vbExclamation, title);
            continue;
        }
        if (save && q.confirmOverwrite && info.exists()
            && MsgBox(path + QStringLiteral(" υπάρχει ήδη.\nΘέλετε να το αντικαταστήσετε;"),
                      vbYesNo | vbExclamation, title) != vbYes)
            continue;
        FileName = path;
        FileTitle = info.fileName();
        FilterIndex = q.filterIndex;
        return true;
    }
}

bool CommonDialog::ShowOpen() { return AskFile(false); }

bool CommonDialog::ShowSave() { return AskFile(true); }

bool CommonDialog::ShowColor()
{
    // Without cdlCCRGBInit the dialog opens on black, whatever Color holds.
    const long picked = ChooseColour(Owner(), (Flags & cdlCCRGBInit) ? Color : 0);
    if (picked < 0) return Cancelled();
    Color = picked;
    return true;
}

static QStringList (*g_printers)() = nullptr;

// The source is shared by all CommonDialog objects; null goes back to offering PrinterName alone.
void CommonDialog::SetPrinterSource(QStringList (*printers)()) { g_printers = printers; }

bool CommonDialog::ShowPrinter()
{
    PrintChoice c;
    c.printers = g_printers ? g_printers() : QStringList();
    if (c.printers.isEmpty() && !PrinterName.isEmpty()) c.printers << PrinterName;
    // With no printer name set, the first of the list is proposed, or an empty name if the list is
    // empty.
    c.printer = PrinterName.isEmpty() ? c.printers.value(0) : PrinterName;
    c.allowSelection = !(Flags & cdlPDNoSelection);
    c.pageRange = (Flags & cdlPDPageNums) != 0;
    c.min = Min;
    // The upper limit never falls below the lower: Min 5 with Max 0 gives 5 to 5.
    c.max = std::max(Min, Max);
    c.fromPage = FromPage;
    c.toPage = ToPage;
    c.copies = Copies;
    if (!ChoosePrint(Owner(), c)) return Cancelled();
    PrinterName = c.printer;
    FromPage = c.fromPage;
    ToPage = c.toPage;
    Copies = c.copies;
    // The bit is set or cleared to match the answer and the other flags stay: 6 becomes 4 when no
    // page range was chosen.
    Flags = c.pageRange ? (Flags | cdlPDPageNums) : (Flags & ~long(cdlPDPageNums));
    return true;
}

bool CommonDialog::ShowFont()
{
    // Name, size and bold are the only parts of the font passed in and read back.
    FontChoice f{FontName, FontSize, FontBold};
    if (!ChooseFont(Owner(), f)) return Cancelled();
    FontName = f.name;
    FontSize = f.size;
    FontBold = f.bold;
    return true;
}

} // namespace forms
