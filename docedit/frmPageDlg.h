#pragma once
// The page set-up dialog: paper size and the four page margins of a
// document, in the editor's measurement unit.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"

#include <QString>
#include <array>
#include <utility>

namespace forms { class TextEditor; class ComboBox; }

// The list entry (0 "A4" .. 4 "Legal", 5 "User Defined") of a portrait
// paper size within 9 twips of both sides; sizes compare as 32-bit numbers.
int PaperSizeIndex(int width, int height);

// Whether the six fields (left, top, right, bottom margin, width, height,
// as typed) make a page: every margin above 0 and at most its paper side,
// width x 2 and height at most 32767. A field that is no number makes it false.
bool IsPageInputValid(const QString& left, const QString& top, const QString& right, const QString& bottom,
                      const QString& width, const QString& height);

// The members the dialog writes on OK, in their order, with their twips:
// 22 left, 23 top, 24 right, 25 bottom margin, 12 width, 13 height.
std::array<std::pair<int, int>, 6> PageWrites(const QString& left, const QString& top, const QString& right,
                                              const QString& bottom, const QString& width, const QString& height);

class frmPageDlg : public forms::Form {
    Q_OBJECT
public:
    explicit frmPageDlg(QWidget* parent = nullptr);
    forms::TextEditor* TX = nullptr;

    forms::ControlArray<forms::Frame> frm3D;
    forms::ComboBox* cboPaperSize = nullptr;
    forms::TextBox *txtPaperWidth = nullptr, *txtPaperHeight = nullptr;
    forms::TextBox *txtLeftMargin = nullptr, *txtTopMargin = nullptr, *txtRightMargin = nullptr,
                   *txtBottomMargin = nullptr;
    forms::ControlArray<forms::Label> lblMeasurement;
    forms::CommandButton *btnOK = nullptr, *btnCancel = nullptr;

    void SelectPaperSize();

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* e) override;   // Escape is Cancel

private:
    void cboPaperSize_Click();
    void Field_Change();
    void btnOK_Click();
};
