#pragma once
// The hidden spreadsheet the program evaluates typed formulas with: one
// book whose active cell takes a formula and gives its value. Formulas are
// written the spreadsheet's way with "." as the decimal point: numbers,
// + - * / ^, unary minus, parentheses and the functions SUM, MIN, MAX, ABS,
// INT, ROUND and SQRT (any letter case) with "," between their arguments.
// As in the spreadsheet, unary minus binds tighter than ^ (-2^2 is 4) and
// ^ groups from the left (2^3^2 is 64).
//
// A formula that cannot be read, names an unknown function, divides by zero
// or has no finite value is refused with rt::Error 20004; the cell then
// keeps its earlier formula and value.
#include <QHash>
#include <QString>

namespace sheet {

// The error number of a refused formula.
constexpr int ErrBadFormula = 20004;

// The value of a formula; an empty formula (or only blanks) is 0.
// rt::Error(ErrBadFormula) when the formula is refused.
double Evaluate(const QString& formula);

class Book {
public:
    // Makes the cell (1-based) the active one; rt::Error(ErrBadFormula)
    // outside 1 to 16384 rows or 1 to 256 columns, where the spreadsheet
    // ends.
    void SetActiveCell(int row, int col);
    int Row() const { return row_; }
    int Col() const { return col_; }

    // The active cell's formula: set, it is evaluated at once.
    QString Formula() const;
    void SetFormula(const QString& formula);
    // The active cell's value; 0 for a cell that holds no formula.
    double Number() const;

private:
    struct Cell { QString formula; double value = 0; };
    Cell& Active();
    const Cell* Find() const;
    int row_ = 1, col_ = 1;
    // Only the cells that ever held a formula.
    QHash<quint32, Cell> cells_;
};

} // namespace sheet
