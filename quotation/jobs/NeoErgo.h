#pragma once
// The job sheet: the identity of one job (its row of taytothta) on seven
// tabs, and the hub of the job: the quotation editor in its three modes,
// the materials, the official forms, the drawing editor and the settings of
// the editors' grids. Its rules are plain code in JobSheet and
// DrawingHandOver; the forms it opens that read its employer box or its
// blue-ink box get a pointer to it.
#include "platform/dao/Dao.h"
#include "platform/forms/ColourBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/MultiLineTextBox.h"
#include "platform/forms/TabStrip.h"
#include <cstdint>

class NeoErgo : public forms::Form {
    Q_OBJECT
public:
    explicit NeoErgo(QWidget* parent = nullptr);

    forms::TabStrip* Strip1 = nullptr;
    forms::ControlArray<forms::Frame> Panel1;       // one per tab, 0 to 6
    forms::ControlArray<forms::Frame> SSFrame1;     // 0 official forms, 2 the job's data
    forms::ControlArray<forms::Frame> Frame1;       // 0 dates, 1 program settings, 2 colours
    forms::Frame* Frame2 = nullptr;                 // payment terms
    forms::Frame* Frame3 = nullptr;                 // the installer's permit
    forms::ControlArray<forms::Label> Label1;
    // 0 to 25; 7 to 10 are multi-line.
    forms::ControlArray<forms::TextControl> Text1;
    // 0 offer, 3 budget, 2 measurement, 4 materials, 1 and 5 return,
    // 6 and 7 drawing editor, 8 to 10 the installer's permits.
    forms::ControlArray<forms::CommandButton> Command1;
    forms::ControlArray<forms::CommandButton> SSCommand1;   // the official forms, 0 to 7
    forms::CheckBox* Check2 = nullptr;                      // blue ink for the official-form prints
    forms::ControlArray<forms::CheckBox> Check1;            // 0 word wrap, 1 automatic row height
    forms::ControlArray<forms::ColourBox> P1;               // the grids' colours
    forms::ControlArray<forms::Balloon> bal1;

    // The sheet's own connection to the job database; JobDb is the other.
    dao::DatabasePtr SheetDb;

    void LoadJobSheet();
    bool ValidateJobSheet();
    void SaveJobSheet();
    void OpenQuotationEditor(int16_t mode);
    void ReturnFromJobSheet();
    void FillInstallerPermit(int16_t index);
    void HandOverToDrawingEditor(int16_t mode);
    void OpenConnectionApplication(int16_t type);
    void PrintConsumerAuthorisation();
    void PrintConsumerDeclaration();

    void Command1_Click(int Index);
    void SSCommand1_Click(int Index);
    void Strip1_Click();
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_GotFocus(int Index);
    void Text1_LostFocus(int Index);
    void Check1_LostFocus(int Index);
    void P1_Change(int Index);

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void OpenOfficialForm(int Index);
    void ShowPanel(int index);
    void Balloon(forms::TextControl* box, QWidget* container, int dx, int dy, const char* text);
    bool DeclarationExists();
    int pressed_ = 1;                  // the Command1 button whose command runs
    int activeBox_ = -1;               // the Text1 box that has the focus
};
