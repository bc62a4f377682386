#pragma once
// The common dialog control: one object that opens the file, colour and
// font dialogs with the properties set before. Each dialog goes through the
// kit's scripted entry points (GetOpenFileName, GetSaveFileName,
// ChooseColour, ChooseFont). A cancelled dialog leaves the properties as
// they were and its Show member returns false.
#include <QObject>
#include <QString>

namespace forms {

// The font dialog, opened on a font: true and the font chosen, or false on
// Cancel. Scripted, the next Script::Type answers with "name;size" (the size
// with a point or a comma, ";bold" may follow); an empty text cancels.
struct FontChoice {
    QString name;
    double size = 0;                       // points
    bool bold = false;
};
bool ChooseFont(QWidget* parent, FontChoice& font);

class CommonDialog : public QObject {
    Q_OBJECT
public:
    explicit CommonDialog(QObject* parent = nullptr) : QObject(parent) {}

    QString FileName;                      // the path chosen (also the one proposed)
    QString DialogTitle;
    // "description|pattern|description|pattern", or "pattern|description"
    // as some forms write it; passed on to the file dialogs as given.
    QString Filter;
    QString DefaultExt;
    QString InitDir;
    long Flags = 0;                        // kept; the dialogs here need none
    long Color = 0;                        // 0x00BBGGRR
    QString FontName;
    double FontSize = 0;
    bool FontBold = false;

    bool ShowOpen();
    bool ShowSave();
    bool ShowColor();
    bool ShowFont();

private:
    QWidget* Owner() const;
};

} // namespace forms
