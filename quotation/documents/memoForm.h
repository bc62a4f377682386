#pragma once
// The two memos of one subcategory: the offer's above, the budget's below.
// Either is copied into the other or corrected in the document editor; both
// are stored when the user leaves, and the memo of the editor's mode goes
// back to the quotation editor's memo box. The quotation editor that opens
// it is its parent: its memo recordset, works grid and memo box are the
// form's data.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/RichTextBox.h"
#include <cstdint>

class Tavlora1;

class memoForm : public forms::Form {
    Q_OBJECT
public:
    explicit memoForm(QWidget* parent = nullptr);

    forms::Frame* Frame1 = nullptr;
    forms::Label* Label1 = nullptr;
    // 0 the offer memo, 1 the budget memo.
    forms::RichTextBox* Text1[2] = {nullptr, nullptr};
    // 0 store and return, 1 budget up into the offer, 2 offer down into the
    // budget, 3 correct the offer memo, 4 correct the budget memo.
    forms::ControlArray<forms::CommandButton> Command1;
    forms::ControlArray<forms::Balloon> bal1;

    void Command1_Click(int Index);

protected:
    void Form_Load() override;

private:
    Tavlora1* editor_;
    bool keyed_ = false;                   // the editor's grid names a subcategory
    int32_t key_ = 0;
};
