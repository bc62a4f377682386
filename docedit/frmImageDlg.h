#pragma once
// The picture dialog: the distances between the selected picture and the
// text, and how pictures are stored when the document is saved.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"

#include <QStringList>

namespace forms { class TextEditor; class ComboBox; class OptionButton; class UpDown; }

// The text control's list of picture formats ("description|pattern|..."),
// one entry per pair, each with its bar: "A|a|B|b" gives "A|a", "B|b"; a
// text without a second bar is one entry.
QStringList SplitFormatList(const QString& formats);
// The first entry that names JPEG (upper case), -1 when none does.
int FirstJpegEntry(const QStringList& entries);
// A resolution or quality typed: the whole number 0..32767, or -1.
int StoredWholeNumber(const QString& text);

class frmImageDlg : public forms::Form {
    Q_OBJECT
public:
    explicit frmImageDlg(QWidget* parent = nullptr);
    forms::TextEditor* TX = nullptr;

    forms::Frame *frameOptions = nullptr, *frameImageResolution = nullptr, *frameJPEGCompressionQuality = nullptr;
    forms::OptionButton *optEmbed = nullptr, *optSaveToFile = nullptr;
    forms::Label* lblSaveImageAs = nullptr;
    forms::ComboBox* cboFileFormats = nullptr;
    forms::OptionButton *optImageResolutionDefault = nullptr, *optImageResolutionChangeTo = nullptr;
    forms::TextBox* txtMaxResolution = nullptr;
    forms::Label* lblImageResolutionDpi = nullptr;
    forms::OptionButton *optJPEGCompressionDefault = nullptr, *optJPEGCompressionChangeTo = nullptr;
    forms::TextBox* txtJPEGCompressionQuality = nullptr;
    forms::UpDown* updnJPEGCompressionQuality = nullptr;
    forms::ControlArray<forms::Frame> frm3D;
    forms::TextBox *txtLeftBorder = nullptr, *txtTopBorder = nullptr, *txtRightBorder = nullptr,
                   *txtBottomBorder = nullptr;
    forms::ControlArray<forms::Label> lblBorder, lblMeasurement;
    forms::CommandButton *cmdOK = nullptr, *cmdCancel = nullptr;

    // Reads the storage setting and writes it back: true when the text
    // control refused neither.
    bool ImageOptionsAvailable();

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* e) override;   // Escape is Cancel

private:
    void optJPEGCompressionChangeTo_Click();
    void cmdOK_Click();
};
