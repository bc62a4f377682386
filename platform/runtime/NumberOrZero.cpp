/*
 * Reads a field or a text as a number, giving 0 for a missing or non-numeric one. Texts are tested
 * with IsNumeric before CSng or CDbl converts them, so error 13 does not arise there.
 */
#include "platform/runtime/NumberOrZero.h"
#include "platform/runtime/Runtime.h"

namespace rt {

float SingleOrZero(const Variant& v) { return v.isNull() || v.isEmpty() ? 0.0f : v.toSingle(); }

double DoubleOrZero(const Variant& v) { return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble(); }

float SingleOrZero(const QString& text) { return IsNumeric(text) ? CSng(text) : 0.0f; }

double DoubleOrZero(const QString& text) { return IsNumeric(text) ? CDbl(text) : 0.0; }

} // namespace rt
