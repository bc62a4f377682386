#pragma once
// lexor's frame: the document windows, the toolbar, the paragraph button
// bar, the status bar and the common dialog every question goes through.
#include "platform/forms/MdiForm.h"
#include "platform/forms/MenuItem.h"

namespace forms {
class CommonDialog;
class ImageList;
class Toolbar;
class ToolButton;
class TextStatusBar;
class TextButtonBar;
}

class frmMDIParent : public forms::MdiForm {
    Q_OBJECT
public:
    explicit frmMDIParent(QWidget* parent = nullptr);
    ~frmMDIParent() override;

    forms::ImageList* ImageList1 = nullptr;
    forms::Toolbar* Toolbar1 = nullptr;
    forms::CommonDialog* CmDialog1 = nullptr;
    forms::TextStatusBar* TXStatusBar1 = nullptr;
    forms::TextButtonBar* TXButtonBar1 = nullptr;
    forms::Menu* mnuFile = nullptr;                 // the frame's own menu
    forms::MenuItem* mnuFileNew = nullptr;
    forms::MenuItem* mnuFileOpen = nullptr;

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void Toolbar1_ButtonClick(forms::ToolButton& Button);
    void SwitchBetweenHeaderAndFooter();
    void GoToFirstPage();
    void GoToDefault();
};
