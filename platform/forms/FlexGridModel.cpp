/*
 * Answers a Qt view's questions about a grid held as rows of raw text, and applies the changes
 * made to those rows and columns. The stored text stays as entered; formats, check boxes,
 * alignment and colours are worked out from it each time the view asks through data(). Changes to
 * the shape of the grid are bracketed by Qt's begin and end calls, which must name the range
 * before the vectors change. Total rows live among the data rows and are told apart by their mark;
 * they are dropped or filled in a separate list that ReplaceRows then swaps in. Row and column
 * numbers are used unchecked, so callers must pass ones that exist.
 */
#include "platform/forms/FlexGridModel.h"
#include "platform/gdi/Gdi.h"
#include "platform/forms/FlexGrid.h"
#include "platform/runtime/Runtime.h"

#include <QApplication>
#include <QPalette>

namespace forms {

namespace {

// Callers test for a negative value first, since -1 stands for no colour.
QColor BgrColour(long bgr)
{
    return gdi::QtColour(static_cast<gdi::COLORREF>(bgr));
}

Qt::Alignment ToQt(int a, bool number)
{
    if (a == flexAlignGeneral) return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    // Codes run down each horizontal position in turn: 7 gives h[2] and v[1], right and vertically
    // centred. The range check keeps both array lookups within bounds.
    if (a < 0 || a > 8) a = flexAlignLeftCenter;
    static const Qt::Alignment h[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment v[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return h[a / 3] | v[a % 3];
}

// A format of dates has none of the digit places of a number format.
bool IsDateFormat(const QString& f)
{
    return !f.contains(u'#') && !f.contains(u'0');
}

} // namespace

QString FlexGridModel::Display(int r, int c) const
{
    const QString& text = Text(r, c);
    if (r < fixedRows || text.isEmpty()) return text;
    const Style* s = StyleOf(r, c);
    // A cell's own format wins over its column's.
    const QString& format = s && !s->format.isEmpty() ? s->format : cols_[size_t(c)].format;
    if (format.isEmpty()) return text;
    if (rt::IsNumeric(text)) return rt::Format(rt::CDbl(text), format);
    // Without the format test, a date text in a column formatted "#,##0.00" would be put through a
    // number format; instead it is shown as it stands.
    if (IsDateFormat(format) && rt::IsDate(text)) return rt::Format(rt::CDate(text), format);
    return text;
}

bool FlexGridModel::IsCheckCell(int r, int c) const
{
    return cols_[size_t(c)].type == flexDTBoolean && r >= fixedRows && c >= fixedCols && !rows_[size_t(r)].IsTotal();
}

bool FlexGridModel::Checked(int r, int c) const
{
    // "true" in any case and any non-zero number such as -1 count as checked; "0" and "yes" do
    // not.
    const QString t = Text(r, c).trimmed();
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return true;
    return rt::IsNumeric(t) && rt::CDbl(t) != 0;
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    const int r = index.row(), c = index.column();
    const bool fixed = r < fixedRows || c < fixedCols;
    switch (role) {
    case Qt::DisplayRole:
        // The box is drawn from CheckStateRole, so no text may appear beside it.
        if (IsCheckCell(r, c)) return QVariant();
        return Display(r, c);
    case Qt::EditRole:
        return Text(r, c);
    case Qt::CheckStateRole:
        if (!IsCheckCell(r, c)) return QVariant();
        return Checked(r, c) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        if (r < fixedRows) return int(ToQt(cols_[size_t(c)].headerAlign, false));
        // General alignment looks at the raw text, not the formatted one, to put numbers on the
        // right.
        return int(ToQt(cols_[size_t(c)].align, rt::IsNumeric(Text(r, c))));
    case Qt::BackgroundRole: {
        const Style* s = StyleOf(r, c);
        // The cell's own colour comes first, then the fixed area's button colour, then the frozen
        // area's.
        if (s && s->back >= 0) return BgrColour(s->back);
        if (fixed) return QApplication::palette().button();
        if (frozenBack >= 0 && (r < fixedRows + frozenRows || c < fixedCols + frozenCols))
            return BgrColour(frozenBack);
        return QVariant();
    }
    case Qt::ForegroundRole: {
        const Style* s = StyleOf(r, c);
        if (s && s->fore >= 0) return BgrColour(s->fore);
        return QVariant();
    }
    case Qt::FontRole: {
        const Style* s = StyleOf(r, c);
        if (s && s->bold && view) {
            QFont f = view->font();
            f.setBold(true);
            return f;
        }
        return QVariant();
    }
    default:
        return QVariant();
    }
}

bool FlexGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid()) return false;
    SetText(index.row(), index.column(), value.toString());
    return true;
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    if (index.row() < fixedRows || index.column() < fixedCols) return Qt::ItemIsEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Check cells get no text editor, even in an editable grid.
    if (editable && !IsCheckCell(index.row(), index.column())) f |= Qt::ItemIsEditable;
    return f;
}

void FlexGridModel::SetText(int r, int c, const QString& text)
{
    rows_[size_t(r)].text[size_t(c)] = text;
    const QModelIndex i = index(r, c);
    emit dataChanged(i, i);
}

void FlexGridModel::SetRows(int n)
{
    const int old = int(rows_.size());
    if (n > old) {
        beginInsertRows(QModelIndex(), old, n - 1);
        Row blank;
        // Each row must hold one text per column, because Text() indexes without a check.
        blank.text.resize(cols_.size());
        rows_.resize(size_t(n), blank);
        endInsertRows();
    } else if (n < old) {
        beginRemoveRows(QModelIndex(), n, old - 1);
        rows_.resize(size_t(n));
        endRemoveRows();
    }
}

void FlexGridModel::SetCols(int n)
{
    const int old = int(cols_.size());
    if (n == old) return;
    auto resize = [&] {
        cols_.resize(size_t(n));
        for (Row& row : rows_) {
            row.text.resize(size_t(n));
            // Styles of dropped columns go too, or they would reappear when the grid is widened
            // again.
            std::erase_if(row.styles, [n](const auto& p) { return p.first >= n; });
        }
    };
    if (n > old) {
        beginInsertColumns(QModelIndex(), old, n - 1);
        resize();
        endInsertColumns();
    } else {
        beginRemoveColumns(QModelIndex(), n, old - 1);
        resize();
        endRemoveColumns();
    }
}

void FlexGridModel::InsertRow(int at, const QStringList& cells)
{
    Row row;
    row.text.resize(cols_.size());
    // Surplus cells are ignored and missing ones stay empty, so the row always matches the column
    // count.
    for (int c = 0; c < int(cols_.size()) && c < cells.size(); ++c) row.text[size_t(c)] = cells[c];
    beginInsertRows(QModelIndex(), at, at);
    rows_.insert(rows_.begin() + at, std::move(row));
    endInsertRows();
}

void FlexGridModel::RemoveRow(int r)
{
    beginRemoveRows(QModelIndex(), r, r);
    rows_.erase(rows_.begin() + r);
    endRemoveRows();
}

void FlexGridModel::ClearCells()
{
    for (Row& row : rows_) {
        for (QString& t : row.text) t.clear();
        row.styles.clear();
        // With the mark gone a former total row counts as plain data. Fixed rows are cleared as
        // well, while row heights and column settings stay.
        row.totalGroup = row.totalMatch = INT_MIN;
    }
    Refresh();
}

// The binary search relies on styles being sorted by column. The pointer leads into the row's own
// vector, so it must not be kept across a change to that row's styles.
const FlexGridModel::Style* FlexGridModel::StyleOf(int r, int c) const
{
    const auto& styles = rows_[size_t(r)].styles;
    auto it = std::lower_bound(styles.begin(), styles.end(), c,
                               [](const auto& p, int col) { return p.first < col; });
    return it == styles.end() || it->first != c ? nullptr : &it->second;
}

void FlexGridModel::Refresh()
{
    // An empty grid has no corner cells to name in the signal.
    if (!rows_.empty() && !cols_.empty())
        emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, int(cols_.size()) - 1));
}

void FlexGridModel::RefreshLayout()
{
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

void FlexGridModel::ReplaceRows(std::vector<Row> rows)
{
    // Removing and inserting (not a reset) keeps the column widths and the
    // hidden columns of the views.
    if (!rows_.empty()) {
        beginRemoveRows(QModelIndex(), 0, int(rows_.size()) - 1);
        rows_.clear();
        endRemoveRows();
    }
    if (!rows.empty()) {
        beginInsertRows(QModelIndex(), 0, int(rows.size()) - 1);
        rows_ = std::move(rows);
        endInsertRows();
    }
}

void FlexGridModel::ClearTotals()
{
    std::vector<Row> out;
    out.reserve(rows_.size());
    // Moving empties the kept rows but leaves the length of rows_ as it was, so ReplaceRows still
    // announces the right number of removed rows.
    for (Row& r : rows_)
        if (!r.IsTotal()) out.push_back(std::move(r));
    ReplaceRows(std::move(out));
}

bool FlexGridModel::SameGroup(int a, int b, int groupOn, int matchFrom) const
{
    // A negative group column means one grand total, so all rows belong together. Otherwise the
    // raw texts of matchFrom to groupOn must agree: with 1 and 2, column 0 may differ.
    if (groupOn < 0) return true;
    for (int c = matchFrom; c <= groupOn; ++c)
        if (Text(a, c) != Text(b, c)) return false;
    return true;
}

void FlexGridModel::FillTotal(std::vector<Row>& rows, bool above, int groupOn, int matchFrom, int totalOn,
                              const QString& format) const
{
    // A total row sums the data rows between it and the next total row of
    // its grouping (above) or the previous one (below); numbers are read in
    // the regional format, other texts count nothing.
    const int n = int(rows.size());
    // Only totals of the same grouping end a sum; those of other groupings are stepped over and,
    // through add, never counted twice.
    auto mine = [&](const Row& r) { return r.totalGroup == groupOn && r.totalMatch == matchFrom; };
    auto write = [&](Row& total, double sum) {
        total.text[size_t(totalOn)] = format.isEmpty() ? rt::DoubleText(sum) : rt::Format(sum, format);
    };
    auto add = [&](double& sum, const Row& r) {
        if (r.IsTotal()) return;
        const QString& t = r.text[size_t(totalOn)];
        if (rt::IsNumeric(t)) sum += rt::CDbl(t);
    };
    if (above) {
        // For example, total, 10, 5, "x", total, 7 writes 15 into the first total and 7 into the
        // second.
        for (int i = fixedRows; i < n; ++i) {
            if (!mine(rows[size_t(i)])) continue;
            double sum = 0;
            for (int j = i + 1; j < n && !mine(rows[size_t(j)]); ++j) add(sum, rows[size_t(j)]);
            write(rows[size_t(i)], sum);
        }
    } else {
        // The mirror image: each total looks upwards, stopping at the fixed rows so that headings
        // are not summed.
        for (int i = n - 1; i >= fixedRows; --i) {
            if (!mine(rows[size_t(i)])) continue;
            double sum = 0;
            for (int j = i - 1; j >= fixedRows && !mine(rows[size_t(j)]); --j) add(sum, rows[size_t(j)]);
            write(rows[size_t(i)], sum);
        }
    }
}

} // namespace forms
