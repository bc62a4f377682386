#pragma once
// The user's personal data: the installer and his three permits, in the one
// row of stoixeia_xrhsth of the base price list, which every job made
// afterwards copies; and four settings of his dealings with the power
// utility and the telephone operator, kept in the registry. Asked at the
// first start and from the main window.
#include "platform/forms/Controls.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"

class ProsopikaStoixeia : public forms::Form {
    Q_OBJECT
public:
    explicit ProsopikaStoixeia(QWidget* parent = nullptr);
    ~ProsopikaStoixeia() override;

    // Defaults shown for the power utility's office and area.
    static QString DefaultOffice();        // "ΑΘΗΝΑ"
    static QString DefaultArea();          // "ΑΤΤΙΚΗ"
    // The question after a failed save.
    static QString NotSavedText();
    // The field each box of Text1 is bound to.
    struct BoundBox {
        int index;
        const char* field;
    };
    static const BoundBox Fields[34];
    // The registry value of each box of Text2.
    static const char* const SettingNames[4];

    forms::DataControl* Data1 = nullptr;
    forms::ControlArray<forms::TextBox> Text1;          // bound to stoixeia_xrhsth
    forms::ControlArray<forms::TextBox> Text2;          // the four registry values
    forms::ControlArray<forms::Label> Label1;
    forms::ControlArray<forms::Label> Label2;
    forms::ControlArray<forms::Frame> Frame1;           // 0 A, 1 B, 2 Γ permit
    forms::ControlArray<forms::CommandButton> Command1; // 4 store and return

    void Command1_Click(int Index);
    void Text2_LostFocus(int Index);

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyPress(int& KeyAscii) override;
};
