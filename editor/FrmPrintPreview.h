#pragma once
// "Εκτύπωση κλίμακας": the main window's drawing printed at a scale over as
// many pages as it needs, paged through before printing. The window keeps
// the scale unit (millimetres a drawing unit, 0 one fitted page), the
// printer's dot size (kept in ruzadu.ini), asks before a scale of more than
// 30 pages, and gives the control the printer's pixel widths only while it
// prints: before and after, the screen's with real widths off.
#include "editor/KeloCalls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"

namespace forms {
class CommonDialog;
}

namespace ruzadu {

class KeloPreview;

class FrmPrintPreview : public forms::Form {
public:
    explicit FrmPrintPreview(QWidget* parent = nullptr);
    ~FrmPrintPreview() override;

    forms::CommandButton* cmdPrintPrint = nullptr;
    forms::CommandButton* cmdPrintSetup = nullptr;
    forms::CommandButton* cmdPrintPrev = nullptr;
    forms::CommandButton* cmdPrintNext = nullptr;
    forms::TextBox* TXT_unitMM = nullptr;
    forms::CommandButton* Command1 = nullptr;
    forms::Label* Label1 = nullptr;
    forms::TextBox* Text1 = nullptr;
    forms::CommonDialog* CommonDialog1 = nullptr;
    KeloPreview* Preview1 = nullptr;
    // The drawing control; its events (PrintingPage) come through `events`
    // when the opener gives them.
    KeloCalls::Target* m_Kelo = nullptr;

    void Setup(KeloCalls::Target* oKelo, com::ConnectionPoint* events = nullptr);
    // The PDF's path from the save dialog; empty when cancelled.
    QString GetPDFFile();
    // The drawing as a PDF at the path, opened by the system when written.
    bool ExportToPDF(KeloCalls::Target* oKelo, const QString& sPDFFile);

    void RebuildPreview();
    void UpdatePageLabel();
    void cmdPrintPrint_Click();
    void cmdPrintSetup_Click();
    void cmdPrintPrev_Click();
    void cmdPrintNext_Click();
    void TXT_unitMM_Validate();
    void TXT_unitMM_LostFocus();
    void Text1_KeyPress(int& KeyAscii);
    void Text1_LostFocus();
    void Form_KeyPress(int& KeyAscii) override;
    void Kelo_PrintingPage(int32_t lNowPage, int32_t lMaxPage);
    void Form_Resize();
    // How many times the pages were laid out (test support).
    int Rebuilds() const { return rebuilds_; }

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void ScreenPixelWidths();
    void Disconnect();
    KeloEventSink sink_;
    com::ConnectionPoint* events_ = nullptr;
    int32_t cookie_ = 0;
    int rebuilds_ = 0;
};

} // namespace ruzadu
