#pragma once
// The print preview of a document: its pages as the printer gets them, one
// or two side by side at three zoom levels, and printing a page range in
// copies. The text control draws every page; the arithmetic is
// PreviewLayout's.
#include "docedit/PreviewLayout.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScrollBar.h"

namespace forms { class TextEditor; }

class frmPrintPreview : public forms::Form {
    Q_OBJECT
public:
    explicit frmPrintPreview(QWidget* parent = nullptr);
    // Shows the text control's pages modally; returns when the window closes.
    void ShowPreview(forms::TextEditor& tx);

    // The state of the preview, as the window shows it.
    const lexor::PreviewLayout& State() const { return layout_; }
    int SavedZoom() const { return savedZoom_; }

    forms::CommandButton* btnPrint = nullptr;
    forms::CommandButton* btnNext = nullptr;
    forms::CommandButton* btnPrevious = nullptr;
    forms::CommandButton* btnPages = nullptr;
    forms::CommandButton* btnZoomIn = nullptr;
    forms::CommandButton* btnZoomOut = nullptr;
    forms::CommandButton* btnClose = nullptr;
    forms::Label* lblPage = nullptr;
    forms::PictureBox* picMain = nullptr;
    forms::PictureBox* picPage1 = nullptr;
    forms::PictureBox* picPage2 = nullptr;
    forms::ScrollBar* scrollV = nullptr;
    forms::ScrollBar* scrollH = nullptr;
    forms::CommonDialog* CommonDialog1 = nullptr;

protected:
    void Form_Unload(int& Cancel) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void UpdateControls();
    void Relayout();
    void Apply();
    void RefreshPages();
    void DrawPage(forms::PictureBox* picture, int page);
    void btnPrint_Click();

    forms::TextEditor* TextControl = nullptr;
    lexor::PreviewLayout layout_;
    int savedZoom_ = 100;
    bool applying_ = false;
};
