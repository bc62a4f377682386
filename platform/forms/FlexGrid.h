#pragma once
// An unbound grid with the members the forms call: cell texts by row and
// column, rows and columns, fixed rows and columns, the current cell, column
// widths in twips, hidden columns, column alignment, a header format string,
// a read-only switch, cell back colours and the cell events. Fixed rows are
// ordinary cells drawn as headers, so TextMatrix(0, c) is the header text as
// the forms expect. Underneath: a table model (texts by row, styles only for
// the cells that have one) shown by a QTableView, so rows cost their count.
// A row or column out of range raises the runtime's error 381.
#include <QTableView>
#include <functional>
#include <vector>

namespace forms {

class FlexGridModel;

// Column alignments, with the grid's values.
enum FlexAlignment {
    flexAlignLeftCenter = 1,
    flexAlignCenterCenter = 4,
    flexAlignRightCenter = 7,
    flexAlignGeneral = 9
};

class FlexGrid : public QTableView {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    int Rows() const;
    void SetRows(int n);
    int Cols() const;
    void SetCols(int n);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int n);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int n);

    QString TextMatrix(int row, int col) const;   // "" for a cell never written
    void SetTextMatrix(int row, int col, const QString& text);

    // The current cell; -1 when the grid has no rows (or no columns).
    int Row() const { return row_; }
    void SetRow(int row);                          // no RowColChange from code
    int Col() const { return col_; }
    void SetCol(int col);

    int ColWidth(int col) const;                   // twips
    void SetColWidth(int col, int twips);
    bool ColHidden(int col) const;
    void SetColHidden(int col, bool hidden);
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);
    // A cell's back colour, 0x00BBGGRR; -1 for the grid's own colour.
    long CellBackColor(int row, int col) const;
    void SetCellBackColor(int row, int col, long colour);

    // "|"-separated header texts for row 0; a leading '<', '^' or '>' aligns
    // the header left, centred or right. Sets the number of columns. The
    // header alignment stays through SetRows, SetCols and Clear.
    void SetFormatString(const QString& format);
    QString FormatString() const { return format_; }

    bool Editable() const { return editable_; }
    void SetEditable(bool on);

    // Empties every cell's text; rows and columns stay.
    void Clear();

    // Events, raised for the user's actions (and by the test helpers below).
    std::function<void()> RowColChange;
    std::function<void()> Click;
    std::function<void()> DblClick;
    // Before a cell is edited; set Cancel to refuse the edit.
    std::function<void(int Row, int Col, bool& Cancel)> BeforeEdit;

    // Test support: a click or a double click on a cell, as the user makes it.
    void ClickCell(int row, int col);
    void DblClickCell(int row, int col);

    using QTableView::edit;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    void CheckCell(int row, int col) const;        // error 381 when out of range
    void CheckCol(int col) const;
    void moveTo(int row, int col, bool raise);
    void clampCurrent();
    FlexGridModel* model_;
    int fixedRows_ = 1;
    int fixedCols_ = 0;
    int row_ = -1;
    int col_ = -1;
    bool editable_ = false;
    bool syncing_ = false;
    QString format_;
    std::vector<int> widths_;                      // twips as set, kept while the pixels agree
};

} // namespace forms
