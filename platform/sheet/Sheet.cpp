/*
 * Evaluates arithmetic formulas by recursive descent and keeps the results in a sparse grid of
 * cells. Evaluate runs a Parser once over the text: Expression calls Term, Term calls Power, Power
 * calls Unary and Unary calls Primary, each level binding tighter, with Primary going back to
 * Expression for parentheses and function arguments. Each failure goes through Refuse, which
 * throws, so no partial value gets out. Book stores formula and value together for its active
 * cell, so SetActiveCell chooses what the other calls read or write.
 */
#include "platform/sheet/Sheet.h"
#include "platform/runtime/Runtime.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace sheet {

namespace {

constexpr int MaxRows = 16384;
constexpr int MaxCols = 256;
// Deeper nesting than any typed formula needs; it keeps a hostile text from
// exhausting the stack.
constexpr int MaxDepth = 200;

[[noreturn]] void Refuse()
{
    throw rt::Error(ErrBadFormula, QStringLiteral("Error in formula"));
}

// Wrapped around each step that can overflow or give NaN, so that an infinity is refused where it
// arises and cannot vanish later, as in 1 divided by it.
double Finite(double v)
{
    if (!std::isfinite(v)) Refuse();
    return v;
}

// The spreadsheet's ROUND: half away from zero, after taking the scaled
// value to 15 significant digits so that 2.675 rounds as written.
double RoundDigits(double x, double digits)
{
    // Digits are cut to a whole number, and negative ones round left of the point: 1234 with -2 is
    // scaled to 12.34, rounded to 12 and gives 1200.
    const int n = int(std::trunc(digits));
    const double scale = std::pow(10.0, n);
    char text[40];
    // 1.005 * 100 is 100.49999999999999 in binary; 15 digits make it 100.5, which rounds to 101
    // and gives 1.01.
    std::snprintf(text, sizeof text, "%.15g", x * scale);
    return std::round(std::strtod(text, nullptr)) / scale;
}

class Parser {
public:
    explicit Parser(const QString& text) : s_(text) {}

    double Run()
    {
        Skip();
        if (AtEnd()) return 0;
        const double v = Expression();
        Skip();
        // Text left over after a complete expression, as in "2 3", refuses the whole formula.
        if (!AtEnd()) Refuse();
        return Finite(v);
    }

private:
    bool AtEnd() const { return i_ >= s_.size(); }
    // The null character at the end matches no operator, so callers need no end test of their own.
    QChar Peek() const { return AtEnd() ? QChar() : s_[i_]; }
    void Skip()
    {
        while (!AtEnd() && s_[i_].isSpace()) ++i_;
    }
    bool Take(QChar c)
    {
        Skip();
        if (Peek() != c) return false;
        ++i_;
        return true;
    }

    // Counts nesting for as long as a call is open. Expression and Unary share the counter, so
    // each parenthesis costs two levels and each sign in a run like "---1" costs one.
    struct Depth {
        explicit Depth(int& d) : d_(d) { if (++d_ > MaxDepth) Refuse(); }
        ~Depth() { --d_; }
        int& d_;
    };

    double Expression()
    {
        Depth guard(depth_);
        // Looping instead of recursing groups from the left: 10-4-3 is 3.
        double v = Term();
        for (;;) {
            if (Take(u'+')) v = Finite(v + Term());
            else if (Take(u'-')) v = Finite(v - Term());
            else return v;
        }
    }

    double Term()
    {
        double v = Power();
        for (;;) {
            if (Take(u'*')) {
                v = Finite(v * Power());
            } else if (Take(u'/')) {
                const double d = Power();
                if (d == 0) Refuse();
                v = Finite(v / d);
            } else {
                return v;
            }
        }
    }

    double Power()
    {
        // Both operands are read by Unary, so 2^-1 is 0.5. A root of a negative number gives NaN
        // and is refused.
        double v = Unary();
        while (Take(u'^')) v = Finite(std::pow(v, Unary()));
        return v;
    }

    double Unary()
    {
        Depth guard(depth_);
        if (Take(u'-')) return -Unary();
        if (Take(u'+')) return Unary();
        return Primary();
    }

    double Primary()
    {
        Skip();
        const QChar c = Peek();
        if (c == u'(') {
            ++i_;
            const double v = Expression();
            if (!Take(u')')) Refuse();
            return v;
        }
        if (c.isDigit() || c == u'.') return Number();
        if (c.isLetter() && c.unicode() < 128) return Function();
        Refuse();
    }

    double Number()
    {
        const qsizetype start = i_;
        // Counts digits on both sides of the point: "5." and ".5" are numbers, a lone "." is not.
        int digits = 0;
        while (!AtEnd() && s_[i_].isDigit() && s_[i_].unicode() < 128) ++i_, ++digits;
        if (Peek() == u'.') {
            ++i_;
            while (!AtEnd() && s_[i_].isDigit() && s_[i_].unicode() < 128) ++i_, ++digits;
        }
        if (digits == 0) Refuse();
        const QByteArray text = s_.mid(start, i_ - start).toLatin1();
        return Finite(std::strtod(text.constData(), nullptr));
    }

    double Function()
    {
        const qsizetype start = i_;
        while (!AtEnd() && s_[i_].unicode() < 128 && s_[i_].isLetterOrNumber()) ++i_;
        const QString name = s_.mid(start, i_ - start).toUpper();
        // A name must be followed by a parenthesis, so a cell reference such as A1 is refused.
        if (!Take(u'(')) Refuse();
        std::vector<double> args;
        if (!Take(u')')) {
            do args.push_back(Expression());
            while (Take(u','));
            if (!Take(u')')) Refuse();
        }
        const auto count = args.size();
        if (name == QLatin1String("SUM") || name == QLatin1String("MIN") || name == QLatin1String("MAX")) {
            if (count == 0) Refuse();
            double v = args[0];
            for (size_t k = 1; k < count; ++k) {
                if (name == QLatin1String("SUM")) v = Finite(v + args[k]);
                else if (name == QLatin1String("MIN")) v = std::min(v, args[k]);
                else v = std::max(v, args[k]);
            }
            return v;
        }
        if (name == QLatin1String("ROUND")) {
            if (count != 2) Refuse();
            return Finite(RoundDigits(args[0], args[1]));
        }
        // The functions below take exactly one argument; an unknown name falls through to the last
        // Refuse.
        if (count != 1) Refuse();
        if (name == QLatin1String("ABS")) return std::fabs(args[0]);
        // Rounds down, not towards zero: -2.5 gives -3.
        if (name == QLatin1String("INT")) return std::floor(args[0]);
        if (name == QLatin1String("SQRT")) {
            if (args[0] < 0) Refuse();
            return std::sqrt(args[0]);
        }
        Refuse();
    }

    const QString& s_;
    qsizetype i_ = 0;
    int depth_ = 0;
};

// Row and column each fit in 16 bits within the limits SetActiveCell enforces, so no two cells
// share a key: row 2, column 3 is 131075.
quint32 Key(int row, int col) { return quint32(row) << 16 | quint32(col); }

} // namespace

double Evaluate(const QString& formula)
{
    return Parser(formula).Run();
}

void Book::SetActiveCell(int row, int col)
{
    // Checked before either field is set, so a refusal leaves the active cell where it was.
    if (row < 1 || row > MaxRows || col < 1 || col > MaxCols) Refuse();
    row_ = row;
    col_ = col;
}

// Creates the cell when missing, so only SetFormula uses it; the reading methods go through Find,
// which adds nothing.
Book::Cell& Book::Active()
{
    return cells_[Key(row_, col_)];
}

const Book::Cell* Book::Find() const
{
    const auto it = cells_.constFind(Key(row_, col_));
    return it == cells_.cend() ? nullptr : &*it;
}

QString Book::Formula() const
{
    const Cell* c = Find();
    return c ? c->formula : QString();
}

void Book::SetFormula(const QString& formula)
{
    const double value = Evaluate(formula);   // a refused formula changes nothing
    Cell& c = Active();
    c.formula = formula;
    c.value = value;
}

double Book::Number() const
{
    const Cell* c = Find();
    return c ? c->value : 0;
}

} // namespace sheet
