#pragma once
// The print-position corrections without their dialog: the one row of
// Uesh_ektypvshs (made with its first values when a job lacks it), the
// boxes' texts from the stored numbers and back, and the copying down of
// the first plan's values.
#include "platform/dao/Dao.h"
#include <QString>
#include <cstdint>
#include <vector>

namespace PrintCorrection {

constexpr int OffsetBoxes = 22;            // Text1(0..21): t1_0..t1_21
constexpr int SizeBoxes = 18;              // Text2(0..17): t2_, Label2(0..17): L2_
constexpr int ZoomBoxes = 9;               // Text3(0..8): t3_

// The message beside a box whose hundredfold does not fit its column.
inline const QString OutOfRange = QStringLiteral("Η τιμή πρέπει να είναι από -327,68 έως 327,67");

// Adds the row with its first values when the table has none.
void EnsureRow(dao::Database& jobDb);

// An offset or shift as its box shows it: the stored hundredths, "####0.0".
QString ShownOffset(const rt::Variant& stored);
// A size or zoom as its box or label shows it, "####0".
QString ShownWhole(const rt::Variant& stored);

// An offset box's text as stored: its number (0 when it is none) times 100
// in single precision, rounded half to even and kept within the column.
struct Hundredfold {
    int16_t stored = 0;
    bool clamped = false;                  // the value was outside the column
    QString text;                          // the box's text for a clamped value
};
Hundredfold OffsetValue(const QString& text);
// A whole-number box's text as stored: rounded half to even, within the
// column; 0 for a text that is no number.
int16_t WholeValue(const QString& text);

// Whether the copying down overwrites a box: its value, rounded half to
// even, is 0 (a text that is no number counts 0).
bool TakesCopy(const QString& text);

// The boxes of the same kind that leaving a box copies into: the X and Y
// offsets and the fixed sizes of the ground floor (2, 3) into the
// apartments' (4..17 of the same parity), the ground floor's zoom
// (Text3(0)) into Text3(1..7); nothing for any other box.
enum class Box { Offset, Size, Zoom };
std::vector<int> CopyTargets(Box kind, int index);

} // namespace PrintCorrection
