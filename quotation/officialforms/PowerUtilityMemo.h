#pragma once
// The memo to the power utility's office, as plain code: how a line of its
// grid is stored in YpomnhmaDES (Grammh1 to Grammh21), the editing rules of
// the grid's cells, and the labelled lines of its print.
#include <QString>
#include <QStringList>
#include <utility>

namespace PowerUtilityMemo {

constexpr int LineCount = 21;              // grid rows 1 to 21
constexpr int CellCount = 8;               // grid columns 1 to 8
// The line of an empty grid row: eight empty cells.
inline const QString EmptyLine = QStringLiteral("||||||||");

// The cells, each followed by one "|": "1|2||||01/02/2010|||".
QString EncodeLine(const QStringList& cells);
// The first eight pieces between bars; a line of fewer pieces (Null, cut
// short) gives the missing cells empty, and what follows the eighth bar is
// dropped.
QStringList DecodeLine(const QString& line);

// The most characters a cell of the column takes: 5 in columns 1 to 4, 10
// in 6, 25 in 7 and 37 in 8, so that a whole line stays within its column's
// 100 characters. 0: the column is not edited (column 0, which stores
// nothing, and the gap, column 5); columns outside 0 to 8 keep the limit
// they had (-1).
int EditLimit(int col);
// The typed character the cell takes: a bar would split its cell when the
// line is read again, so it is refused (0).
int FilterKey(int KeyAscii);
// The cell the cursor goes to after an edit: on to the right, over the gap
// after column 4, to column 1 of the next row after column 8, and nowhere
// after column 8 of the last row.
std::pair<int, int> NextCell(int row, int col);

// A labelled line of the print: the label at the left margin in bold, the
// value of the box at its X.
struct LabelledLine {
    const char* label;
    int box;                               // Text1(box) of the form
    const char* valueX;
};
// The seven lines in their order. The single-phase line (the fifth) also
// carries the three-phase pair below.
extern const LabelledLine LabelledLines[7];
constexpr int SharedLine = 4;              // index of " ΜΟΝΟΦΑΣΙΚΑ: "
extern const LabelledLine ThreePhase;      // "ΤΡΙΦΑΣΙΚΑ: " at 11CM, its count at 13.5CM
constexpr const char* ThreePhaseX = "11CM";
// The blank memo's label there: no colon, no trailing blank.
constexpr const char* ThreePhaseBlank = "ΤΡΙΦΑΣΙΚΑ";
// The date's line: its value is the date editor's, not a box's.
constexpr int DateLine = 6;

// The print's table: its column format and its header.
constexpr const char* TableFormat = "1.8cm|1.8cm|1.8cm|1.8cm|.5cm|^ 3.5cm|^3.5cm|2.2cm";
constexpr const char* TableHeader = "ΚΙΒΩΤ. ΜΕΤΡ.|ΑΡΙΘ.  ΔΙΑΤΑΞ|ΑΡΙΘ. ΟΡΟΦ|ΑΡΙΘ ΔΙΑΜ||ΗΜΕΡΟΜΗΝΙΑ ΣΥΜΒΟΛΑΙΟΥ|"
                                    "ΑΡΙΘΜΟΣ ΠΑΡΟΧΗΣ|ΣΤΟΙΧΕΙΑ ΚΑΤΑΝΑΛ";

} // namespace PowerUtilityMemo
