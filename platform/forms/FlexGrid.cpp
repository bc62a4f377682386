#include "platform/forms/FlexGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Runtime.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <unordered_map>

namespace forms {

namespace {

Qt::Alignment ToQt(int a)
{
    switch (a) {
    case flexAlignCenterCenter: return Qt::AlignCenter;
    case flexAlignRightCenter: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

void Raise(const QObject* grid, const char* event, std::function<void()> handler)
{
    if (handler) Dispatch(EventName(grid, event).c_str(), handler);
}

} // namespace

// Texts by row; the style of a cell only when it has one; column and
// header alignments by column. Rows are appended and dropped at the end,
// so a style's key (row, column) stays valid.
class FlexGridModel : public QAbstractTableModel {
public:
    struct Style {
        long back = -1;
    };

    explicit FlexGridModel(QObject* parent) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : cols_;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const int r = index.row(), c = index.column();
        const bool fixed = r < fixedRows || c < fixedCols;
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return rows_[size_t(r)][size_t(c)];
        case Qt::TextAlignmentRole:
            if (r < fixedRows) return int(ToQt(headerAlign[size_t(c)]));
            return int(ToQt(colAlign[size_t(c)]));
        case Qt::BackgroundRole: {
            const Style* s = StyleOf(r, c);
            if (s && s->back >= 0)
                return QColor(int(s->back & 0xFF), int((s->back >> 8) & 0xFF), int((s->back >> 16) & 0xFF));
            if (fixed) return QApplication::palette().button();
            return QVariant();
        }
        default:
            return QVariant();
        }
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole || !index.isValid()) return false;
        SetText(index.row(), index.column(), value.toString());
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid()) return Qt::NoItemFlags;
        if (index.row() < fixedRows || index.column() < fixedCols) return Qt::ItemIsEnabled;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (editable) f |= Qt::ItemIsEditable;
        return f;
    }

    const QString& Text(int r, int c) const { return rows_[size_t(r)][size_t(c)]; }
    void SetText(int r, int c, const QString& text)
    {
        rows_[size_t(r)][size_t(c)] = text;
        const QModelIndex i = index(r, c);
        emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
    }

    void SetRows(int n)
    {
        const int old = int(rows_.size());
        if (n > old) {
            beginInsertRows(QModelIndex(), old, n - 1);
            rows_.resize(size_t(n), std::vector<QString>(size_t(cols_)));
            endInsertRows();
        } else if (n < old) {
            beginRemoveRows(QModelIndex(), n, old - 1);
            rows_.resize(size_t(n));
            std::erase_if(styles_, [n](const auto& kv) { return int(kv.first >> 32) >= n; });
            endRemoveRows();
        }
    }

    void SetCols(int n)
    {
        if (n == cols_) return;
        if (n > cols_) {
            beginInsertColumns(QModelIndex(), cols_, n - 1);
            Resize(n);
            endInsertColumns();
        } else {
            beginRemoveColumns(QModelIndex(), n, cols_ - 1);
            Resize(n);
            std::erase_if(styles_, [n](const auto& kv) { return int(kv.first & 0xFFFFFFFF) >= n; });
            endRemoveColumns();
        }
    }

    void ClearTexts()
    {
        for (auto& row : rows_)
            for (QString& t : row) t.clear();
        if (!rows_.empty() && cols_ > 0) emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, cols_ - 1));
    }

    const Style* StyleOf(int r, int c) const
    {
        auto it = styles_.find(Key(r, c));
        return it == styles_.end() ? nullptr : &it->second;
    }
    void SetBack(int r, int c, long colour)
    {
        if (colour < 0) {
            styles_.erase(Key(r, c));
        } else {
            styles_[Key(r, c)].back = colour;
        }
        const QModelIndex i = index(r, c);
        emit dataChanged(i, i, {Qt::BackgroundRole});
    }

    void Restyle()
    {
        if (!rows_.empty() && cols_ > 0) emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, cols_ - 1));
    }
    void RefreshLayout()
    {
        emit layoutAboutToBeChanged();
        emit layoutChanged();
    }

    int fixedRows = 1;
    int fixedCols = 0;
    bool editable = false;
    std::vector<int> colAlign;                     // by column, the grid's values
    std::vector<int> headerAlign;                  // of the fixed rows, from the format string

private:
    static quint64 Key(int r, int c) { return (quint64(quint32(r)) << 32) | quint32(c); }
    void Resize(int n)
    {
        cols_ = n;
        for (auto& row : rows_) row.resize(size_t(n));
        colAlign.resize(size_t(n), flexAlignGeneral);
        headerAlign.resize(size_t(n), flexAlignLeftCenter);
    }

    std::vector<std::vector<QString>> rows_;
    int cols_ = 0;
    std::unordered_map<quint64, Style> styles_;
};

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), model_(new FlexGridModel(this))
{
    setModel(model_);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (syncing_ || !current.isValid()) return;
                moveTo(current.row(), current.column(), true);
            });
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& i) {
        moveTo(i.row(), i.column(), true);
        Raise(this, "Click", Click);
    });
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex&) { Raise(this, "DblClick", DblClick); });
}

FlexGrid::~FlexGrid() = default;

int FlexGrid::Rows() const { return model_->rowCount(); }
int FlexGrid::Cols() const { return model_->columnCount(); }

void FlexGrid::CheckCell(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols()) throw rt::Error(381);
}

void FlexGrid::CheckCol(int col) const
{
    if (col < 0 || col >= Cols()) throw rt::Error(381);
}

void FlexGrid::SetRows(int n)
{
    model_->SetRows(n < 0 ? 0 : n);
    clampCurrent();
}

void FlexGrid::SetCols(int n)
{
    model_->SetCols(n < 0 ? 0 : n);
    if (int(widths_.size()) > Cols()) widths_.resize(size_t(Cols()));
    clampCurrent();
}

void FlexGrid::SetFixedRows(int n)
{
    fixedRows_ = model_->fixedRows = n < 0 ? 0 : n;
    model_->RefreshLayout();
}

void FlexGrid::SetFixedCols(int n)
{
    fixedCols_ = model_->fixedCols = n < 0 ? 0 : n;
    model_->RefreshLayout();
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    CheckCell(row, col);
    return model_->Text(row, col);
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text)
{
    CheckCell(row, col);
    model_->SetText(row, col, text);
}

void FlexGrid::clampCurrent()
{
    if (Rows() == 0 || Cols() == 0) {
        row_ = col_ = -1;
        return;
    }
    if (row_ < 0 || row_ >= Rows()) row_ = Rows() > fixedRows_ ? fixedRows_ : 0;
    if (col_ < 0 || col_ >= Cols()) col_ = 0;
}

void FlexGrid::moveTo(int row, int col, bool raise)
{
    if (row < 0 || col < 0 || row >= Rows() || col >= Cols()) return;
    const bool changed = row != row_ || col != col_;
    row_ = row;
    col_ = col;
    syncing_ = true;
    if (row >= fixedRows_ && col >= fixedCols_)
        selectionModel()->setCurrentIndex(model_->index(row, col), QItemSelectionModel::ClearAndSelect);
    else
        clearSelection();
    syncing_ = false;
    if (raise && changed) Raise(this, "RowColChange", RowColChange);
}

void FlexGrid::SetRow(int row)
{
    if (row < 0 || row >= Rows()) throw rt::Error(381);
    moveTo(row, col_ < 0 ? 0 : col_, false);
}

void FlexGrid::SetCol(int col)
{
    CheckCol(col);
    moveTo(row_ < 0 ? 0 : row_, col, false);
}

int FlexGrid::ColWidth(int col) const
{
    CheckCol(col);
    const int pixels = columnWidth(col);
    if (col < int(widths_.size()) && widths_[size_t(col)] >= 0 && widths_[size_t(col)] / TwipsPerPixel == pixels)
        return widths_[size_t(col)];
    return pixels * TwipsPerPixel;
}

void FlexGrid::SetColWidth(int col, int twips)
{
    CheckCol(col);
    if (int(widths_.size()) <= col) widths_.resize(size_t(col) + 1, -1);
    widths_[size_t(col)] = twips;
    setColumnWidth(col, twips / TwipsPerPixel);
}

bool FlexGrid::ColHidden(int col) const
{
    CheckCol(col);
    return isColumnHidden(col);
}

void FlexGrid::SetColHidden(int col, bool hidden)
{
    CheckCol(col);
    setColumnHidden(col, hidden);
}

int FlexGrid::ColAlignment(int col) const
{
    CheckCol(col);
    return model_->colAlign[size_t(col)];
}

void FlexGrid::SetColAlignment(int col, int a)
{
    CheckCol(col);
    model_->colAlign[size_t(col)] = a;
    model_->Restyle();
}

long FlexGrid::CellBackColor(int row, int col) const
{
    CheckCell(row, col);
    const FlexGridModel::Style* s = model_->StyleOf(row, col);
    return s ? s->back : -1;
}

void FlexGrid::SetCellBackColor(int row, int col, long colour)
{
    CheckCell(row, col);
    model_->SetBack(row, col, colour);
}

void FlexGrid::SetFormatString(const QString& format)
{
    format_ = format;
    const QStringList parts = format.split(QLatin1Char('|'));
    SetCols(int(parts.size()));
    for (int c = 0; c < parts.size(); ++c) {
        QString text = parts[c];
        int a = flexAlignLeftCenter;
        if (!text.isEmpty() && QStringLiteral("<^>").contains(text[0])) {
            a = text[0] == QLatin1Char('^') ? flexAlignCenterCenter
              : text[0] == QLatin1Char('>') ? flexAlignRightCenter : flexAlignLeftCenter;
            text.remove(0, 1);
        }
        model_->headerAlign[size_t(c)] = a;
        if (Rows() > 0) model_->SetText(0, c, text);
    }
    model_->Restyle();
}

void FlexGrid::SetEditable(bool on)
{
    editable_ = model_->editable = on;
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                         | QAbstractItemView::AnyKeyPressed
                       : QAbstractItemView::NoEditTriggers);
}

bool FlexGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!editable_ || index.row() < fixedRows_ || index.column() < fixedCols_) return false;
    if (trigger != QAbstractItemView::AllEditTriggers && !(editTriggers() & trigger)) return false;
    bool cancel = false;
    if (BeforeEdit) {
        const auto handler = BeforeEdit;
        const int r = index.row(), c = index.column();
        Dispatch(EventName(this, "BeforeEdit").c_str(), [&] { handler(r, c, cancel); });
    }
    if (cancel) return false;
    return QTableView::edit(index, trigger, event);
}

void FlexGrid::Clear()
{
    model_->ClearTexts();
}

void FlexGrid::ClickCell(int row, int col)
{
    CheckCell(row, col);
    moveTo(row, col, true);
    Raise(this, "Click", Click);
}

void FlexGrid::DblClickCell(int row, int col)
{
    ClickCell(row, col);
    Raise(this, "DblClick", DblClick);
}

} // namespace forms
