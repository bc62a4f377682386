#pragma once
// The print of the installer's declaration. Until its layout is built its
// load does what the declaration form relies on: it sets the window up,
// shows the print-position correction dialog modally (which names the
// pages of the menu "Ππήγαινε στη σελίδα . . ") and unloads it; the
// window then previews nothing.
#include "quotation/officialforms/OfficialFormWindow.h"

class PR_Dhlvsh;
class Pr_dioruosh_ektypvshs;

class Ektypvsh_dhlvshs : public OfficialFormWindow {
    Q_OBJECT
public:
    explicit Ektypvsh_dhlvshs(PR_Dhlvsh* declaration, QWidget* parent = nullptr);
    ~Ektypvsh_dhlvshs() override;

    // The page menu se(10) and its entries sel(10) to sel(100).
    forms::Menu* se = nullptr;
    forms::ControlArray<forms::MenuItem> sel;
    // What the correction dialog answered ("kanoniko", "dokimh", "out").
    QString Answer;

    // An entry shows the page of its index / 10.
    void sel_Click(int Index);

protected:
    void Form_Load() override;

private:
    PR_Dhlvsh* declaration_;
};
