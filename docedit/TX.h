#pragma once
// The module TX of lexor: the undo and redo captions, dialog lengths in the
// measurement unit, and the insertion of pictures and objects.
#include <QString>

namespace forms { class TextEditor; class CommonDialog; }

namespace lexor::TX {

QString UndoActionName(int number);
QString RedoActionName(int number);

// A length typed in a dialog, in MeasurementUnit, as twips: "" is 0; a point
// is taken as well as the comma; a text that is no number raises error 13.
int DlgString2Twips(const QString& text);
// Twips as a dialog length: two decimals, no grouping, the decimal comma.
QString Twips2DlgString(double twips);
// The number a typed text begins with: blanks skipped, a sign, digits and
// one decimal sign, the comma or the point; 0 when it begins with none.
double LeadingNumber(const QString& text);

// A picture from a file, at the caret or as a fixed object at x, y (twips
// from the top of the visible text). A cancelled dialog ends silently;
// another error is shown.
void InsertImage(bool atCaret, forms::TextEditor& tx, forms::CommonDialog& dialog, int x, int y);
void InsertObject(bool atCaret, forms::TextEditor& tx, int x, int y);

} // namespace lexor::TX
