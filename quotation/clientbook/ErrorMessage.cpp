#include "quotation/clientbook/ErrorMessage.h"
#include "platform/forms/Forms.h"
#include "quotation/clientbook/EndProgram.h"
#include "quotation/clientbook/LockRetry.h"

namespace ErrorMessage {

QString Text(int number, const QString& description) { return forms::ErrorText(number, description); }

QString Text(const rt::Error& e) { return Text(e.Number(), rt::GreekDescription(e)); }

void Show(int number, const QString& description, const QString& operation)
{
    QString text = Text(number, description);
    if (!operation.isEmpty())
        text += QLatin1Char('\r') + operation;
    forms::MsgBox(text, forms::vbCritical, QStringLiteral("Προσοχή"));
}

void Show(const rt::Error& e, const QString& operation) { Show(e.Number(), rt::GreekDescription(e), operation); }

bool ReadOrTell(const std::function<void()>& work)
{
    try {
        work();
    } catch (const rt::Error& e) {
        Show(e);
        return false;
    }
    return true;
}

void ShowUncaught(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const rt::Error*>(&e)) {
        Show(*error);
        // A lock abandons only the action; so does a form that could not be
        // loaded (a damaged or too old database): it never opened, the
        // program and what it holds stay as they were.
        if (LockRetry::IsLockError(error->Number()) || dynamic_cast<const forms::LoadError*>(error))
            return;
    } else {
        Show(51, QString::fromLocal8Bit(e.what()));
    }
    EndProgram();
}

} // namespace ErrorMessage
