#pragma once
// The exchange with the document editor lexor. A memo goes to it as the
// exchange file lexor.rtf in the program folder (its RTF and CR LF, code
// page 1253); lexor is started with that file's path as its one argument,
// and when it has ended the file holds the corrected document, read back
// whole.
#include <QString>
#include <optional>

class QWidget;
namespace forms { class RichTextBox; }

namespace LexorExchange {

// What the user is told when lexor is not there.
inline const QString MissingEditor = QStringLiteral("Δεν βρέθηκε ο κειμενογράφος lexor");

// The exchange file: the program folder's lexor.rtf.
QString ExchangeFile();

// The editor: the lexor beside the running program (win32::ProgramFolder,
// never the data folder); empty when it is not there.
QString EditorProgram();

// Writes the text and CR LF into the exchange file (a new file renamed into
// place). rt::Error naming the file when it cannot be written; the file is
// then as it was.
void WriteExchangeFile(const QString& rtf);

// Hands the RTF text to the editor and waits until it has ended. Returns
// the text the exchange file then holds, whole; nothing when it could not
// be read back (deleted, unreadable) or when it is still exactly what was
// written (the editor closed without saving, or did not start). A failed
// write of the exchange file is thrown before any editor starts; without
// lexor, error 53 (MissingEditor) is thrown and nothing is written.
std::optional<QString> Correct(const QString& rtf);

// What a memo form's correction button does: the box's memo goes through
// Correct and the box shows what comes back. Without lexor the user is
// told so (MissingEditor) and the memo stays; a failed write is shown with
// ErrorMessage and starts nothing; anything else that fails leaves the
// box's memo as it was.
void CorrectBox(forms::RichTextBox& box);

} // namespace LexorExchange
