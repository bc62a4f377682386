#pragma once
// A document window of lexor: a ruler and the text control in a child
// window of the frame, the editor's menus, the text control's events, and
// the write-back of the exchange file when the start-up window unloads.
#include "platform/forms/Forms.h"
#include "platform/forms/MenuItem.h"

namespace forms { class TextEditor; class TextRuler; }
class frmMDIParent;

class frmMDIChild : public forms::Form {
    Q_OBJECT
public:
    explicit frmMDIChild(frmMDIParent* frame);

    forms::TextRuler* TXRuler1 = nullptr;
    forms::TextEditor* TXTextControl1 = nullptr;
    // The header or footer area being edited: 0 none, 1, 2, 4, 8.
    int HeaderFooterActive = 0;

    // The document's real path (empty for a new one); the caption shows it
    // upper-cased.
    QString Path() const { return path_; }
    void SetPath(const QString& path);
    // Unloads a window whose document did not load: nothing is written.
    void Discard();

    // Table selections at the caret.
    void SelectTable();
    void SelectRow();
    void SelectCell();

    // The menus (by the frame's bar while the window is active).
    forms::Menu *mnuFile = nullptr, *mnuEdit = nullptr, *mnuView = nullptr, *mnuInsert = nullptr,
                *mnuFormat = nullptr, *mnuTable = nullptr, *mnuOptions = nullptr, *mnuWindow = nullptr,
                *mnuHelp = nullptr;
    forms::Menu *mnuZoom = nullptr, *mnuInsertImage = nullptr, *mnuInsertObject = nullptr, *mnuBullets = nullptr,
                *mnuTableInsert = nullptr, *mnuTableDelete = nullptr, *mnuTableSplit = nullptr,
                *mnuTableSelect = nullptr;
    // An item by its name in the table ("mnuEditUndo").
    forms::MenuItem* Item(const char* name) const;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Connect();
    void EditMenu_Click();
    void ViewMenu_Click();
    void TableMenu_Click();
    void SetViewMode(int mode);
    void HeaderFooter_Click();
    void ListLevel(int direction);
    void TextControl_HeaderFooterActivated(int area);
    void TextControl_HeaderFooterDeactivated();
    void TextControl_MouseDown(int button);

    frmMDIParent* frame_;
    QString path_;
    bool discarded_ = false;
};
