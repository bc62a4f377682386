#pragma once
// The forms add their sums in single precision and show them as the
// runtime shows a Single: from its own seven significant digits. A sum of
// 0,505 is held as 0,50499999... and would round down from its double;
// read as 0,505 it rounds to 0,51, as the typed 0,505 does, so that a total
// never disagrees with the cells it adds.
#include "platform/runtime/Runtime.h"
#include <QString>

namespace SingleFormat {

inline QString Format(float v, const QString& pattern)
{
    return rt::Format(QString::number(double(v), 'g', 7).toDouble(), pattern);
}

} // namespace SingleFormat
