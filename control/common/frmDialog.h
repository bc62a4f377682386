// The engine's modal input dialog: a column of labelled text boxes with a
// row of buttons under a line. The form holds only hidden templates
// (element 0 of each control array); the engine's input routine loads the
// labels, boxes and buttons it needs from them (Load_...), places them,
// shows the form modally and reads the results afterwards.
//
// Keys: Enter in the only box is OK, in one of several boxes moves on; Esc
// cancels; Up and Down without a modifier move to the previous or next
// control, one control per press. A button decides by its caption, blanks
// around it and letter case aside: "OK" (also Greek "ΟΚ"), "CANCEL" or
// "ESC", "PGDN", "PGUP"; any other caption leaves the form open.
#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"

#include <QString>
#include <vector>

class frmDialog : public forms::Form {
public:
    explicit frmDialog(QWidget* parent = nullptr);

    forms::ControlArray<forms::CommandButton> CMD_dialog;
    forms::ControlArray<forms::TextBox> TXT_dialog;
    forms::ControlArray<forms::Label> LAB_dialog;
    forms::Line* LINE_dialog = nullptr;

    // The runtime's Load of a new element: a copy of element 0 (place,
    // size, font, text), hidden, last in the focus order. Error 360 when the
    // element is loaded already, 340 for an index below 1.
    void Load_CMD_dialog(int Index);
    void Load_TXT_dialog(int Index);
    void Load_LAB_dialog(int Index);

    // Results, read after the form has closed. rText holds elements 0..n
    // after OK (element i the text of box i without trailing blanks; element
    // 0 nothing) and is left as it was otherwise.
    std::vector<QString> rText;
    bool fOk = false;
    bool fPgDn = false;
    bool fPgUp = false;

    // Handlers. KeyDown and KeyUp are raised for the Up (38) and Down (40)
    // keys; Shift holds 1 Shift, 2 Ctrl, 4 Alt.
    void CMD_dialog_Click(int Index);
    void CMD_dialog_KeyPress(int Index, int& KeyAscii);
    void CMD_dialog_KeyDown(int Index, int& KeyCode, int Shift);
    void CMD_dialog_KeyUp(int Index, int& KeyCode, int Shift);
    void TXT_dialog_KeyPress(int Index, int& KeyAscii);
    void TXT_dialog_KeyDown(int Index, int& KeyCode, int Shift);
    void TXT_dialog_KeyUp(int Index, int& KeyCode, int Shift);

private:
    int BoxCount() const { return TXT_dialog.UBound(); }   // the highest loaded index
    void TakeTexts();
    void Close();
    void ArrowKey(int& KeyCode, int Shift, bool down);
    void WatchKeys(QWidget* control, bool isButton, int Index);
};
