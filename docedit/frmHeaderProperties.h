#pragma once
// The header and footer dialog: their distances from the page edge in
// whole millimetres, and whether the first page has its own.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"

namespace forms { class TextEditor; class UpDown; }

// Twips as whole millimetres (56.7 twips each, halves to even).
QString Millimetres(int twips);
// A typed number of millimetres as twips (halves to even); false when the
// text is no number.
bool MillimetreTwips(const QString& text, int& twips);

class frmHeaderProperties : public forms::Form {
    Q_OBJECT
public:
    explicit frmHeaderProperties(QWidget* parent = nullptr);
    forms::TextEditor* TX = nullptr;

    forms::Frame* frmDistance = nullptr;
    forms::TextBox *txtHeader = nullptr, *txtFooter = nullptr;
    forms::UpDown *updownHeader = nullptr, *updownFooter = nullptr;
    forms::CheckBox* chkFirstPageDifferent = nullptr;
    forms::CommandButton *cmdOK = nullptr, *cmdCancel = nullptr;

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* e) override;   // Escape is Cancel

private:
    void cmdOK_Click();
};
