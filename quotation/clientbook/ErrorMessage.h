#pragma once
// The program's one way of telling the user about a database or file error
// it cannot handle: a message box with the critical-error icon, the title
// "Προσοχή" and "Λάθος με αριθμό N και περιγραφή D", optionally followed by a
// carriage return and the name of the operation.
#include "platform/runtime/Runtime.h"
#include <QString>
#include <exception>
#include <functional>

namespace ErrorMessage {

// "Λάθος με αριθμό " N " και περιγραφή " D.
QString Text(int number, const QString& description);
QString Text(const rt::Error& e);

// Shows the message box; `operation`, when given, follows on a line of its own.
void Show(const rt::Error& e, const QString& operation = QString());
void Show(int number, const QString& description, const QString& operation = QString());

// One read or write of the books a window makes for the user (a client to
// show, a list to fill, a check before a deletion): an engine error, as a
// damaged or foreign-made file gives (a missing column, text in a number),
// is shown and the window goes on. Answers whether the work was done; on
// false the caller shows and keeps nothing of what it was reading.
bool ReadOrTell(const std::function<void()>& work);

// What the program does with an error that no handler caught (a database
// that cannot be opened, a row the engine refuses): shows it with the
// engine's number and text (any other failure as error 51), then ends the
// program, as the forms that catch no errors expect. A lock that outlasted
// its tries only abandons the action: the user may try again. So does a form
// whose load failed (forms::LoadError): it is not opened.
void ShowUncaught(const std::exception& e);

} // namespace ErrorMessage
