#pragma once
// Shared helpers of the forms: running a program and waiting for it,
// centring a form, text-box styles and right-justified texts. The
// job-database upgrade of this module is declared in db/UpgradeJobDatabase.h.
#include <QString>
#include <QStringList>

class QWidget;
namespace forms { class TextBox; }

namespace Procs {

// Starts the program with its arguments and returns when it has ended; a
// program that cannot be started returns at once, silently. The callers
// pass the document editor and one document path: as an argument list, so
// that a path with blanks or shell characters stays one argument and no
// shell ever reads it.
void RunAndWait(const QString& program, const QStringList& args);

// Moves the form to the middle of the desktop work area; its size is kept.
void CenterForm(QWidget* form);

// The box accepts digits only.
void SetNumericOnly(forms::TextBox* box);
// Every letter typed into the box becomes a capital.
void SetUpperCase(forms::TextBox* box);

// The text without leading and trailing blanks, right-justified in exactly
// n characters; a longer text loses its first characters.
QString PadLeft(const QString& text, int n);

} // namespace Procs
