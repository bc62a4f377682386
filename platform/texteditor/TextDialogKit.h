#pragma once
// What the text control's own dialogs share: lengths shown and typed in
// centimetres (567 twips each), with the decimal comma of the program.
#include "platform/forms/FormDef.h"

#include <QString>

namespace forms {

// The window of a text-control dialog: fixed, centred, not in the task bar.
FormDef TextDialogWindow(const char* caption, int width, int height);

// "2,50" for 1418 twips.
QString CentimetreText(int twips);
// A typed length in centimetres (the comma or a lone point as decimal
// sign) as twips, halves to even; false when the text is no number.
bool CentimetreTwips(const QString& text, int& twips);
// A typed number (the comma or a lone point as decimal sign); false when
// the text is no number.
bool TypedNumber(const QString& text, double& value);

} // namespace forms
