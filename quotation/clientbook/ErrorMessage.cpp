#include "quotation/clientbook/ErrorMessage.h"
#include "platform/forms/Forms.h"

namespace ErrorMessage {

QString Text(int number, const QString& description)
{
    return QStringLiteral("Λάθος με αριθμό ") + QString::number(number) + QStringLiteral(" και περιγραφή ")
         + description;
}

QString Text(const rt::Error& e) { return Text(e.Number(), e.Description()); }

void Show(int number, const QString& description, const QString& operation)
{
    QString text = Text(number, description);
    if (!operation.isEmpty())
        text += QLatin1Char('\r') + operation;
    forms::MsgBox(text, forms::vbCritical, QStringLiteral("Προσοχή"));
}

void Show(const rt::Error& e, const QString& operation) { Show(e.Number(), e.Description(), operation); }

} // namespace ErrorMessage
