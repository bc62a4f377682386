#pragma once
// A field or a typed text read as a number where "nothing" counts 0: a Null
// or Empty field, a text that is not a number in the regional format. Any
// other value converts as CSng/CDbl do (a value too large for a Single is
// still error 6).
#include "platform/runtime/Variant.h"
#include <QString>

namespace rt {

float SingleOrZero(const Variant& v);
double DoubleOrZero(const Variant& v);
float SingleOrZero(const QString& text);
double DoubleOrZero(const QString& text);

} // namespace rt
