#pragma once
// The rename box: asks for a new name of something the opener shows. The
// opener may propose a name (and other captions) after the load, shows the
// box modally and reads Text1 afterwards: an empty text keeps the old name.
// The drawing editor's `Metenomasia` is the same box with a captioned
// button, the system's colours and a tool window's frame.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"

class FR_Metenomasia : public forms::Form {
    Q_OBJECT
public:
    enum class Look { Tavlora, DrawingEditor };
    explicit FR_Metenomasia(QWidget* parent = nullptr, Look look = Look::Tavlora);

    forms::Frame* Frame1 = nullptr;       // "Το στοιχείο θα αλλάξει όνομα σε"
    forms::TextBox* Text1 = nullptr;      // the new name, at most 40 characters
    forms::ControlArray<forms::CommandButton> Command1;   // 1 confirm
    forms::Label* Label1 = nullptr;       // the hint under the box

    void Command1_Click(int Index);
    void Text1_KeyPress(int& KeyAscii);

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    // Closed by its close box: the answer is to keep the old name.
    void Form_Unload(int& Cancel) override;
};

// The drawing editor's rename box.
class Metenomasia : public FR_Metenomasia {
    Q_OBJECT
public:
    explicit Metenomasia(QWidget* parent = nullptr) : FR_Metenomasia(parent, Look::DrawingEditor) {}
};
