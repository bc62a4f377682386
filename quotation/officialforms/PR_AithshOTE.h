#pragma once
// The print of the official forms over their blank images, chosen by
// ReportSelector. Until it is built it names the form chosen and says that
// printing is not available yet; it leaves nothing for its opener.
#include "quotation/clientbook/StandInForm.h"

class PR_AithshOTE : public StandInForm {
    Q_OBJECT
public:
    explicit PR_AithshOTE(QWidget* parent = nullptr);
    // The name of the official form a selector draws ("" for none).
    static QString FormName(int selector);
protected:
    void Form_Load() override;
};
