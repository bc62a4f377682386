#pragma once
// The grid's table model (used by FlexGrid only): texts by row, the looks
// of a cell only when it has any, the column settings, and the total rows.
// Rows are kept whole (texts, looks, height, total mark), so inserting or
// dropping a row carries its cells' looks along.
#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <vector>

namespace forms {

class FlexGridModel : public QAbstractTableModel {
public:
    struct Style {
        long back = -1;                            // 0x00BBGGRR; -1 none
        long fore = -1;
        bool bold = false;
        QString format;                            // "" the column's
        bool Plain() const { return back < 0 && fore < 0 && !bold && format.isEmpty(); }
    };
    struct Column {
        int align = 9;                             // flexAlignGeneral
        int headerAlign = 1;                       // of the fixed rows, from the format string
        QString format;
        int type = 8;                              // flexDTString
    };
    struct Row {
        std::vector<QString> text;
        std::vector<std::pair<int, Style>> styles; // by column, sorted; only styled cells
        int height = -1;                           // pixels; -1 the default
        int totalGroup = INT_MIN;                  // a total row: its grouping (group column, -1 all)
        int totalMatch = INT_MIN;                  //   and its first compared column
        bool IsTotal() const { return totalGroup != INT_MIN; }
    };

    explicit FlexGridModel(QObject* parent) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(cols_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const QString& Text(int r, int c) const { return rows_[size_t(r)].text[size_t(c)]; }
    void SetText(int r, int c, const QString& text);
    QString Display(int r, int c) const;
    bool Checked(int r, int c) const;              // a Boolean cell's value
    bool IsCheckCell(int r, int c) const;

    void SetRows(int n);
    void SetCols(int n);
    void InsertRow(int at, const QStringList& cells);
    void RemoveRow(int r);
    void ClearCells();

    const Style* StyleOf(int r, int c) const;
    // Changes the style of every cell of the block.
    template <class F> void Restyle(int r1, int c1, int r2, int c2, F change);
    Row& RowAt(int r) { return rows_[size_t(r)]; }
    const Row& RowAt(int r) const { return rows_[size_t(r)]; }
    Column& Col(int c) { return cols_[size_t(c)]; }
    const Column& Col(int c) const { return cols_[size_t(c)]; }

    // Total rows; see FlexGrid::Subtotal. hidden(c) tells whether a column
    // is hidden (for the caption).
    void ClearTotals();
    template <class Hidden>
    void AddTotals(bool above, int groupOn, int matchFrom, int totalOn, const QString& format,
                   long back, long fore, bool bold, const QString& caption, Hidden hidden);

    void Refresh();                                // every cell may look different
    void RefreshLayout();
    // Replaces every row at once (total rows), keeping the columns' state in the views.
    void ReplaceRows(std::vector<Row> rows);

    int fixedRows = 1;
    int fixedCols = 0;
    int frozenRows = 0;
    int frozenCols = 0;
    long frozenBack = -1;
    bool editable = false;
    const QWidget* view = nullptr;                 // the grid: its font, bold, for bold cells

private:
    bool SameGroup(int a, int b, int groupOn, int matchFrom) const;
    void FillTotal(std::vector<Row>& rows, bool above, int groupOn, int matchFrom, int totalOn,
                   const QString& format) const;

    std::vector<Row> rows_;
    std::vector<Column> cols_;
};

template <class F>
void FlexGridModel::Restyle(int r1, int c1, int r2, int c2, F change)
{
    if (r1 > r2) std::swap(r1, r2);
    if (c1 > c2) std::swap(c1, c2);
    for (int r = r1; r <= r2; ++r) {
        auto& styles = rows_[size_t(r)].styles;
        for (int c = c1; c <= c2; ++c) {
            auto it = std::lower_bound(styles.begin(), styles.end(), c,
                                       [](const auto& p, int col) { return p.first < col; });
            if (it == styles.end() || it->first != c) it = styles.insert(it, {c, Style{}});
            change(it->second);
            if (it->second.Plain()) styles.erase(it);
        }
    }
    emit dataChanged(index(r1, c1), index(r2, c2));
}

template <class Hidden>
void FlexGridModel::AddTotals(bool above, int groupOn, int matchFrom, int totalOn, const QString& format,
                              long back, long fore, bool bold, const QString& caption, Hidden hidden)
{
    if (groupOn < 0) matchFrom = -1;
    else if (matchFrom < 0 || matchFrom > groupOn) matchFrom = groupOn;
    const int n = int(rows_.size());
    const bool exists = std::any_of(rows_.begin(), rows_.end(), [&](const Row& r) {
        return r.totalGroup == groupOn && r.totalMatch == matchFrom;
    });
    std::vector<Row> out;
    if (exists) {
        out = rows_;
    } else {
        // The new total rows go by the first or last row of each run, among
        // the total rows already there: outer groupings (lower group
        // columns) farther from the data rows.
        Row total;
        total.text.resize(cols_.size());
        total.totalGroup = groupOn;
        total.totalMatch = matchFrom;
        const int captionCol = [&] {
            if (groupOn >= 0) return hidden(groupOn) ? -1 : groupOn;
            for (int c = 0; c < int(cols_.size()); ++c)
                if (!hidden(c)) return c;
            return -1;
        }();
        if (captionCol >= 0) total.text[size_t(captionCol)] = caption;
        for (int c = 0; c < int(cols_.size()); ++c) {
            Style s;
            s.back = back;
            s.fore = fore;
            s.bold = bold;
            if (!s.Plain()) total.styles.push_back({c, s});
        }
        out.reserve(size_t(n) + 16);
        int i = 0;
        for (; i < n && i < fixedRows; ++i) out.push_back(rows_[size_t(i)]);
        int prevData = -1;
        auto place = [&](std::vector<Row>& block, bool innerFirst) {
            auto at = std::find_if(block.begin(), block.end(), [&](const Row& r) {
                return innerFirst ? r.totalGroup < groupOn : r.totalGroup > groupOn;
            });
            block.insert(at, total);
        };
        while (i < n) {
            std::vector<Row> block;
            while (i < n && rows_[size_t(i)].IsTotal()) block.push_back(rows_[size_t(i++)]);
            if (i == n) {
                out.insert(out.end(), block.begin(), block.end());
                break;
            }
            const int d = i++;
            if (above) {
                if (prevData < 0 || !SameGroup(prevData, d, groupOn, matchFrom)) place(block, false);
                out.insert(out.end(), block.begin(), block.end());
                out.push_back(rows_[size_t(d)]);
            } else {
                out.insert(out.end(), block.begin(), block.end());
                out.push_back(rows_[size_t(d)]);
                std::vector<Row> after;
                while (i < n && rows_[size_t(i)].IsTotal()) after.push_back(rows_[size_t(i++)]);
                if (i == n || !SameGroup(d, i, groupOn, matchFrom)) place(after, true);
                out.insert(out.end(), after.begin(), after.end());
            }
            prevData = d;
        }
    }
    FillTotal(out, above, groupOn, matchFrom, totalOn, format);
    ReplaceRows(std::move(out));
}

} // namespace forms
