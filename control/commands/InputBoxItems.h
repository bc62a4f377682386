// The rules of the input box that need no window: how a prompt item
// becomes a row (label, field, start value), the check of a number field,
// what the caller's items hold after each outcome, and the layout from the
// two metrics of the dialog form. The box itself (control/interp) builds
// the form from these.
//
// A prompt item: the prompt with its sign (":" a text field, "=" a number
// field), the start value, and an end mark "_" after which nothing counts.
// Items are bytes as the callers build them (prompts from the message
// files in the DOS Greek page).
#pragma once

#include "platform/runtime/OneBased.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct KeloParts;

namespace InputBoxItems {

// The columns of the command interpreter's text window that bound the
// start values.
inline constexpr int32_t TextWindowLeft = 9;
inline constexpr int32_t TextWindowRight = 78;

enum RowKind : int16_t { NoField = 0, NumberField = 1, TextField = 2, ButtonRow = -1 };

struct Row {
    RowKind kind = NoField;
    bool empty = true;   // an empty item: no label, no field, the row's place kept
    int32_t sign = 0;    // 1-based position of the field sign in the cut item
    std::string label;   // the prompt before the sign, its trailing blanks gone, the sign and two blanks
    std::string start;   // the start value shown in the field
    bool operator==(const Row&) const = default;
};

// R, the right column of the text window for items whose longest is
// longest characters.
int32_t RightColumn(int32_t longest);
// One item. An item of neither sign still gets its label (the whole cut
// item) and an empty text field.
Row ParseItem(std::string_view item, int32_t rightColumn);
// Every item of the box, in order.
std::vector<Row> ParseItems(const rt::OneBased<std::string>& bded);

// An answer without its trailing blanks, byte for byte (prompts and
// answers may be code-page bytes).
std::string RTrim(std::string_view text);
// Message n of the instance's message file, "" when there is none.
std::string Message(const KeloParts& parts, int16_t n);

// A number field holds only digits, ".", "+" and "-", and its number fits a
// Single; an empty one passes.
bool NumberFieldOk(std::string_view text);

// The caller's items after the box closed. accepted: the user pressed OK
// (or Enter in a box of one field) and typed holds the texts of the fields
// 1..n without their trailing blanks; the first number field that fails
// restores every item as passed in (ans 0), else each row takes its text
// (ans 1). Not accepted: each row takes its start value (ans 0). Empty
// items stay empty.
void Finish(rt::OneBased<std::string>& bded, int16_t& ans, const std::vector<Row>& rows,
            const rt::OneBased<std::string>& passedIn, bool accepted, const std::vector<std::string>& typed);

// ---- Layout, in pixels of the dialog form ------------------------------------------
// D, the width unit, is the template text box's width; B, the row pitch,
// its height times 1.2 rounded (halves to even).
int32_t RowPitch(int32_t templateHeight);

struct Box {
    double left = 0, top = 0, width = 0, height = 0;
    double Right() const { return left + width; }
    double Bottom() const { return top + height; }
    bool operator==(const Box&) const = default;
};
struct Layout {
    std::vector<Box> labels;   // one per non-empty row, in order
    std::vector<Box> fields;   // likewise
    bool buttons = false;
    Box ok, esc;               // " OK " and " Esc "
    double lineY = 0, lineX2 = 0;
    double formWidth = 0, formHeight = 0;
};
// rows: the item rows; labelWidths: the width of each non-empty row's label
// as shown; fieldHeight, buttonHeight: the templates' heights; buttons: the
// button row is wanted. The form's place on the screen is the caller's.
Layout Arrange(const std::vector<Row>& rows, const std::vector<double>& labelWidths, int32_t D, int32_t B,
               int32_t lTextWidth, double fieldHeight, double buttonHeight, bool buttons);

} // namespace InputBoxItems
