#include "platform/forms/FlexGrid.h"
#include "platform/forms/Forms.h"
#include <QHeaderView>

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
} // namespace

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QTableWidget::currentCellChanged, this, [this](int r, int c, int, int) {
        if (syncing_ || r < 0 || c < 0)
            return;
        moveTo(r, c, true);
    });
    connect(this, &QTableWidget::cellClicked, this, [this](int r, int c) {
        moveTo(r, c, true);
        if (Click)
            Click();
    });
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        if (DblClick)
            DblClick();
    });
}

QTableWidgetItem* FlexGrid::cell(int row, int col)
{
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row, col, it);
        styleCell(row, col);
    }
    return it;
}

void FlexGrid::styleCell(int row, int col)
{
    QTableWidgetItem* it = item(row, col);
    if (!it)
        return;
    const bool fixed = row < fixedRows_ || col < fixedCols_;
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    if (!fixed)
        f |= Qt::ItemIsSelectable;
    it->setFlags(f);
    it->setBackground(fixed ? palette().button() : palette().base());
    const int a = col < int(alignment_.size()) ? alignment_[col] : flexAlignGeneral;
    if (!fixed || row < fixedRows_)
        it->setTextAlignment(ToQt(a));
}

void FlexGrid::SetRows(int n)
{
    setRowCount(n < 0 ? 0 : n);
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            styleCell(r, c);
    clampCurrent();
}

void FlexGrid::SetCols(int n)
{
    setColumnCount(n < 0 ? 0 : n);
    alignment_.resize(columnCount(), flexAlignGeneral);
    clampCurrent();
}

void FlexGrid::SetFixedRows(int n)
{
    fixedRows_ = n;
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            styleCell(r, c);
}

void FlexGrid::SetFixedCols(int n)
{
    fixedCols_ = n;
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            styleCell(r, c);
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text)
{
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return;
    cell(row, col)->setText(text);
}

void FlexGrid::clampCurrent()
{
    if (rowCount() == 0 || columnCount() == 0) {
        row_ = col_ = -1;
        return;
    }
    if (row_ < 0 || row_ >= rowCount())
        row_ = rowCount() > fixedRows_ ? fixedRows_ : 0;
    if (col_ < 0 || col_ >= columnCount())
        col_ = 0;
}

void FlexGrid::moveTo(int row, int col, bool raise)
{
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return;
    const bool changed = row != row_ || col != col_;
    row_ = row;
    col_ = col;
    syncing_ = true;
    if (row >= fixedRows_ && col >= fixedCols_)
        setCurrentCell(row, col);
    else
        clearSelection();
    syncing_ = false;
    if (raise && changed && RowColChange)
        RowColChange();
}

void FlexGrid::SetRow(int row) { moveTo(row, col_ < 0 ? 0 : col_, false); }
void FlexGrid::SetCol(int col) { moveTo(row_ < 0 ? 0 : row_, col, false); }

int FlexGrid::ColWidth(int col) const
{
    const int pixels = columnWidth(col);
    if (col >= 0 && col < int(widths_.size()) && widths_[col] >= 0 && widths_[col] / TwipsPerPixel == pixels)
        return widths_[col];
    return pixels * TwipsPerPixel;
}

void FlexGrid::SetColWidth(int col, int twips)
{
    if (col < 0 || col >= columnCount())
        return;
    if (int(widths_.size()) <= col)
        widths_.resize(col + 1, -1);
    widths_[col] = twips;
    setColumnWidth(col, twips / TwipsPerPixel);
}

int FlexGrid::ColAlignment(int col) const
{
    return col >= 0 && col < int(alignment_.size()) ? alignment_[col] : flexAlignGeneral;
}

void FlexGrid::SetColAlignment(int col, int a)
{
    if (col < 0 || col >= columnCount())
        return;
    alignment_[col] = a;
    for (int r = fixedRows_; r < rowCount(); ++r)
        if (QTableWidgetItem* it = item(r, col))
            it->setTextAlignment(ToQt(a));
}

void FlexGrid::SetFormatString(const QString& format)
{
    format_ = format;
    const QStringList parts = format.split(QLatin1Char('|'));
    SetCols(int(parts.size()));
    if (rowCount() == 0)
        return;
    for (int c = 0; c < parts.size(); ++c) {
        QString text = parts[c];
        int a = flexAlignLeftCenter;
        if (!text.isEmpty() && QStringLiteral("<^>").contains(text[0])) {
            a = text[0] == QLatin1Char('^') ? flexAlignCenterCenter
              : text[0] == QLatin1Char('>') ? flexAlignRightCenter : flexAlignLeftCenter;
            text.remove(0, 1);
        }
        QTableWidgetItem* it = cell(0, c);
        it->setText(text);
        it->setTextAlignment(ToQt(a));
    }
}

void FlexGrid::SetEditable(bool on)
{
    editable_ = on;
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                         | QAbstractItemView::AnyKeyPressed
                       : QAbstractItemView::NoEditTriggers);
}

bool FlexGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!editable_ || index.row() < fixedRows_ || index.column() < fixedCols_)
        return false;
    if (trigger != QAbstractItemView::AllEditTriggers && !(editTriggers() & trigger))
        return false;
    bool cancel = false;
    if (BeforeEdit)
        BeforeEdit(index.row(), index.column(), cancel);
    if (cancel)
        return false;
    cell(index.row(), index.column())->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                                | Qt::ItemIsEditable);
    return QTableWidget::edit(index, trigger, event);
}

void FlexGrid::Clear()
{
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem* it = item(r, c))
                it->setText(QString());
}

void FlexGrid::ClickCell(int row, int col)
{
    moveTo(row, col, true);
    if (Click)
        Click();
}

void FlexGrid::DblClickCell(int row, int col)
{
    ClickCell(row, col);
    if (DblClick)
        DblClick();
}

} // namespace forms
