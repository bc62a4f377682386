/*
 * Hands program runs, window centring and text-box styles on to the platform layer, skipping a
 * null box, and right-justifies texts by itself.
 */
#include "quotation/clientbook/Procs.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/win32/Win32.h"

namespace Procs {

void RunAndWait(const QString& program, const QStringList& args)
{
    win32::RunAndWait(program, args);
}

void CenterForm(QWidget* form)
{
    forms::CenterInWorkArea(form);
}

void SetNumericOnly(forms::TextBox* box)
{
    if (box) box->SetNumericOnly();
}

void SetUpperCase(forms::TextBox* box)
{
    if (box) box->SetUpperCase();
}

QString PadLeft(const QString& text, int n)
{
    if (n <= 0) return QString();
    // Blanks only, as the runtime's Trim: tabs and other white space stay.
    qsizetype first = 0, last = text.size();
    while (first < last && text[first] == u' ') ++first;
    while (last > first && text[last - 1] == u' ') --last;
    // The n blanks in front make right(n) exact for short texts too: with n = 5, " 12 " gives "
    // 12" and "1234567" gives "34567".
    const QString padded = QString(n, u' ') + text.mid(first, last - first);
    return padded.right(n);
}

} // namespace Procs
