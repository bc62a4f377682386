#include "quotation/documents/LexorExchange.h"
#include "platform/forms/Forms.h"
#include "platform/forms/RichTextBox.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/SaveFile.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/Procs.h"

#include <QFile>
#include <cerrno>

namespace LexorExchange {

namespace {

// lexor.rtf is written and read in the Windows Greek page, as lexor reads
// and writes it.
constexpr int ExchangeCodePage = 1253;

} // namespace

QString ExchangeFile()
{
    return win32::PathJoin(win32::AppPath(), QStringLiteral("lexor.rtf"));
}

QString EditorProgram()
{
    // Only the lexor installed beside Tavlora: a data folder may be shared,
    // and nothing in it is ever run.
    return win32::InstalledProgram(QStringLiteral("lexor"));
}

void WriteExchangeFile(const QString& rtf)
{
    const QString path = ExchangeFile();
    const QByteArray bytes = rt::ToAnsi(rtf + QStringLiteral("\r\n"), ExchangeCodePage);
    if (const int err = win32::SaveBytes(path, bytes))
        throw win32::FileError(err, path);
}

std::optional<QString> Correct(const QString& rtf)
{
    const QString editor = EditorProgram();
    if (editor.isEmpty()) throw rt::Error(53, MissingEditor);
    WriteExchangeFile(rtf);
    const QString path = ExchangeFile();
    const QByteArray written = rt::ToAnsi(rtf + QStringLiteral("\r\n"), ExchangeCodePage);

    Procs::RunAndWait(editor, {path});   // one argument, no shell: the path stays whole

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray back = file.readAll();
    if (file.error() != QFileDevice::NoError || back == written)
        return std::nullopt;
    return rt::FromAnsi(back, ExchangeCodePage);
}

void CorrectBox(forms::RichTextBox& box)
{
    // Without the editor the memo stays as it is and the user is told why.
    if (EditorProgram().isEmpty()) {
        forms::MsgBox(MissingEditor, forms::vbExclamation, QStringLiteral("Προσοχή"));
        return;
    }
    std::optional<QString> corrected;
    try {
        corrected = Correct(box.TextRTF());
    } catch (const rt::Error& e) {
        ErrorMessage::Show(e);
        return;
    }
    if (corrected)
        box.SetTextRTF(*corrected);
}

} // namespace LexorExchange
