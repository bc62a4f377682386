#pragma once
// What the stand-ins of the official forms' data entry share until each is
// built: they need JobDb open, and their print button shows the print form
// PR_AithshOTE with their selector and the job sheet that opened them, whose
// blue-ink box the print reads.
#include "quotation/clientbook/StandInForm.h"

class NeoErgo;

class OfficialFormStandIn : public StandInForm {
    Q_OBJECT
public:
    OfficialFormStandIn(const char* caption, int selector, NeoErgo* sheet, QWidget* parent = nullptr);
    forms::CommandButton* CmdPrint = nullptr;   // "&Εκτύπωση"
    // The text colour of the last print shown (0x00BBGGRR); -1 before one.
    long PrintedColour = -1;
    void CmdPrint_Click();
protected:
    void Form_Load() override;
private:
    int selector_;
    NeoErgo* sheet_;
};
