#pragma once
// The values an official print sets over its blank form, settled together
// for one page so that none leaves the paper and none overprints another.
// A value that fits keeps the text, place and font the layout gave it. Its
// room ends where the next value on its line begins, or at the page's
// right bound (the paper's edge or the form's frame, less a margin); a value right-justified in a field (it starts with blanks)
// keeps the end of its field when that lies in its room, and otherwise ends
// where its room ends, its figures moved into the field's own blanks. A value wider than
// its room is set smaller, down to four fifths of its size; still too wide,
// it continues on a second line when the form has room below (no other
// value there), and otherwise is set as small as its room needs.
#include "platform/print/PageModel.h"
#include <QString>
#include <vector>

namespace FittedValues {

constexpr double EdgeMargin = 200;         // twips kept clear of the paper's edges
constexpr double FrameMargin = 100;        // twips kept inside a blank form's frame
constexpr double Gap = 60;                 // twips at least between two values on a line

struct Value {
    QString text;
    double x = 0, y = 0;                   // top-left corner, twips of the page
    print::FontSpec font;
    long colour = 0;
};

// The lines to print for the page's values, in the values' order; a value
// gives one line, or two when it continues below. No value's room reaches
// past right (twips of the page).
std::vector<Value> Fit(const std::vector<Value>& values, double right);

} // namespace FittedValues
