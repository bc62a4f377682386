#pragma once
// The common dialog control: one object that opens the file, colour and
// font dialogs with the properties set before. Each dialog goes through the
// kit's scripted entry points (AskFileName, ChooseColour, ChooseFont,
// ChoosePrint). A cancelled dialog leaves the properties as they were and
// its Show member returns false, or raises 32755 with CancelError.
#include <QObject>
#include <QString>
#include <QStringList>

namespace forms {

// The font dialog, opened on a font: true and the font chosen, or false on
// Cancel. Scripted, the next Script::Type answers with "name;size" (the size
// with a point or a comma, ";bold" may follow); an empty text cancels.
struct FontChoice {
    QString name;
    double size = 0;                       // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
};
bool ChooseFont(QWidget* parent, FontChoice& font);

class CommonDialog : public QObject {
    Q_OBJECT
public:
    explicit CommonDialog(QObject* parent = nullptr) : QObject(parent) {}

    // The flags that take effect, with the runtime's values.
    enum : long {
        cdlOFNOverwritePrompt = 2,         // save: an existing file is confirmed first
        cdlOFNHideReadOnly = 4,            // no read-only box (there is none here)
        cdlOFNPathMustExist = 2048,        // the folder must exist
        cdlOFNFileMustExist = 4096,        // open: the file must exist
        cdlCCRGBInit = 1,                  // colour: starts at Color, else at black
        cdlCCPreventFullOpen = 4,          // colour: no custom colours (kept)
        cdlPDPageNums = 2,                 // print: returned when a page range was chosen
        cdlPDNoSelection = 4,              // print: no choice of the selection
        cdlPDHidePrintToFile = 0x100000    // print: no print-to-file box (there is none here)
    };
    static constexpr int cdlCancel = 32755;

    QString FileName;                      // the path chosen (also the one proposed)
    QString FileTitle;                     // the bare name of the path chosen
    QString DialogTitle;
    // "description|pattern|description|pattern", or "pattern|description"
    // as some forms write it; passed on to the file dialogs as given.
    QString Filter;
    int FilterIndex = 1;                   // the entry preselected, then the one chosen
    QString DefaultExt;
    QString InitDir;
    long Flags = 0;
    // Cancel raises error 32755 ("Cancel was selected.") instead of
    // returning false.
    bool CancelError = false;
    long Color = 0;                        // 0x00BBGGRR
    QString FontName;
    double FontSize = 0;
    bool FontBold = false;
    // The print dialog: copies, the page range within Min..Max and the
    // printer chosen (set before: the one it opens on).
    int Copies = 1;
    int FromPage = 0, ToPage = 0, Min = 0, Max = 0;
    QString PrinterName;
    // Where the print dialog's printers come from (the print layer's list);
    // without it the dialog offers PrinterName alone.
    static void SetPrinterSource(QStringList (*printers)());

    bool ShowOpen();
    bool ShowSave();
    bool ShowColor();
    bool ShowFont();
    bool ShowPrinter();

private:
    QWidget* Owner() const;
    bool Cancelled();
    bool AskFile(bool save);
};

} // namespace forms
