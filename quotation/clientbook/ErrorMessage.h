#pragma once
// The program's one way of telling the user about a database or file error
// it cannot handle: a message box with the critical-error icon, the title
// "Προσοχή" and "Λάθος με αριθμό N και περιγραφή D", optionally followed by a
// carriage return and the name of the operation.
#include "platform/runtime/Runtime.h"
#include <QString>

namespace ErrorMessage {

// "Λάθος με αριθμό " N " και περιγραφή " D.
QString Text(int number, const QString& description);
QString Text(const rt::Error& e);

// Shows the message box; `operation`, when given, follows on a line of its own.
void Show(const rt::Error& e, const QString& operation = QString());
void Show(int number, const QString& description, const QString& operation = QString());

} // namespace ErrorMessage
