#pragma once
// The text control's tab stop dialog: the stops of the selected
// paragraphs with their kinds (left, right, centre, decimal); set, clear,
// clear all.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/rtf/Rtf.h"

#include <vector>

namespace forms {

class OptionButton;
class TextEditor;

class TextTabDialog : public Form {
    Q_OBJECT
public:
    explicit TextTabDialog(TextEditor* editor, QWidget* parent = nullptr);
    bool Accepted = false;

    ListBox* lstTabs = nullptr;            // "2,50 cm  Αριστερά", by position
    TextBox* txtPosition = nullptr;        // centimetres
    OptionButton *optLeft = nullptr, *optRight = nullptr, *optCenter = nullptr, *optDecimal = nullptr;
    CommandButton *cmdSet = nullptr, *cmdClear = nullptr, *cmdClearAll = nullptr;
    CommandButton *cmdOK = nullptr, *cmdCancel = nullptr;

    const std::vector<rtf::TabStop>& Tabs() const { return tabs_; }

protected:
    void Form_Load() override;

private:
    void Fill();
    void lstTabs_Click();
    void cmdSet_Click();
    void cmdClear_Click();
    void Cleared(int twips);
    int Listed(int twips) const;
    void cmdOK_Click();
    TextEditor* editor_;
    std::vector<rtf::TabStop> tabs_;       // without bar tabs, by position
    std::vector<rtf::TabStop> bars_;
    // What the user did, for each selected paragraph's own stops: the
    // caret paragraph's list shown is not theirs.
    std::vector<rtf::TabStop> set_;
    std::vector<int> cleared_;
    bool clearAll_ = false;
};

} // namespace forms
