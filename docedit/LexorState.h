#pragma once
// The state lexor's forms and modules share: one struct, reset by tests.
#include <QString>

class frmMDIParent;
class frmMDIChild;

namespace lexor {

struct EditorState {
    // Dialog lengths: 1 inches, 2 centimetres; 0 until the first document
    // window has loaded.
    int MeasurementUnit = 0;
    // The command line: the program's arguments joined by single blanks.
    QString CommandLine;
    frmMDIParent* Frame = nullptr;
    // The window opened at start (the command line's document or the empty
    // one): the only one that writes the exchange file back.
    frmMDIChild* StartWindow = nullptr;
    void Reset() { *this = EditorState(); }
};

EditorState& State();

// The exchange file: lexor.rtf in the program folder.
QString ExchangeFile();

// lexor's message boxes carry this title.
inline const QString Title = QStringLiteral("Κειμενογράφος");

} // namespace lexor
