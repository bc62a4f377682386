#pragma once
// The memo of one subcategory. Until it is built it loads and closes with
// its one button; the quotation editor that opens it is its parent, whose
// MemoRecordset and memo box Text1 the form will edit.
#include "quotation/clientbook/StandInForm.h"

class memoForm : public StandInForm {
    Q_OBJECT
public:
    explicit memoForm(QWidget* parent = nullptr);
};
