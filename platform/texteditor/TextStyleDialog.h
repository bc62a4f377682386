#pragma once
// The text control's style dialog: the document's paragraph styles, with
// the font and size of each; a new style, a style deleted, a style given to
// the selected paragraphs. "Normal" and the three headings stay.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/rtf/Rtf.h"

#include <vector>

namespace forms {

class ComboBox;
class TextEditor;

class TextStyleDialog : public Form {
    Q_OBJECT
public:
    explicit TextStyleDialog(TextEditor* editor, QWidget* parent = nullptr);
    bool Accepted = false;

    ListBox* lstStyles = nullptr;          // the styles' names, in the document's order
    TextBox* txtName = nullptr;            // the name of a new style
    CommandButton *cmdNew = nullptr, *cmdDelete = nullptr;
    ComboBox* cboFont = nullptr;           // the selected style's font
    ComboBox* cboSize = nullptr;           // its size in points
    CommandButton *cmdApply = nullptr, *cmdOK = nullptr, *cmdCancel = nullptr;

    const std::vector<rtf::Style>& Styles() const { return styles_; }

protected:
    void Form_Load() override;

private:
    void Fill(int select);
    void ShowStyle();
    void KeepFields();
    void lstStyles_Click();
    void cmdNew_Click();
    void cmdDelete_Click();
    void Finish(int apply);
    TextEditor* editor_;
    std::vector<rtf::Style> styles_;
    int current_ = -1;                     // index into styles_ of the style shown
};

} // namespace forms
