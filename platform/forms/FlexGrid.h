#pragma once
// An unbound grid with the members the forms call: cell texts by row and
// column, rows and columns, fixed and frozen rows and columns, the current
// cell, column widths in twips, hidden columns, column alignments, formats
// and data types (check boxes, dates), a header format string, cell colours
// and bold, row heights, word wrap, total rows, editing and the cell events.
// Fixed rows are ordinary cells drawn as headers, so TextMatrix(0, c) is the
// header text as the forms expect.
//
// Underneath: one table model (texts by row, styles only for the cells that
// have one) shown by a QTableView; the fixed and frozen rows and columns are
// overlay views on the same model and selection, so they stay in view while
// the rest scrolls. Rows cost their count. A row or column out of range
// raises the runtime's error 381.
//
// The members keep the names of the grid control the forms were written
// for; its automation dispatch ids, as the forms' notes give them: Rows 7,
// Cols 8, FormatString 10, Row 17, SubtotalPosition 77, ColAlignment 119,
// ColWidth 120, TextMatrix 130, Clear 131, Subtotal 135, ColDataType 157,
// ColHidden 172, ShowCell 198; events RowColChange 10, AfterRowColChange 23,
// AfterUserResize 34.
#include "platform/forms/Controls.h"

#include <QTableView>
#include <functional>
#include <vector>

class QMouseEvent;

namespace forms {

class FlexGridModel;
class FlexGridPane;
class FlexGridDelegate;

// Column alignments, with the grid's values (horizontal * 3 + vertical).
enum FlexAlignment {
    flexAlignLeftTop = 0,
    flexAlignLeftCenter = 1,
    flexAlignLeftBottom = 2,
    flexAlignCenterTop = 3,
    flexAlignCenterCenter = 4,
    flexAlignCenterBottom = 5,
    flexAlignRightTop = 6,
    flexAlignRightCenter = 7,
    flexAlignRightBottom = 8,
    flexAlignGeneral = 9                           // text left, numbers right; centred vertically
};

// Column data types: the runtime's variant type numbers.
enum FlexDataType { flexDTString = 8, flexDTDate = 7, flexDTBoolean = 11 };

enum FlexEditable { flexEDNone = 0, flexEDKbd = 1, flexEDKbdMouse = 2 };
enum FlexSelectionMode { flexSelectionFree = 0, flexSelectionByRow = 1 };
enum FlexHighLight { flexHighlightNever = 0, flexHighlightAlways = 1, flexHighlightWithFocus = 2 };
enum FlexAllowUserResizing { flexResizeNone = 0, flexResizeColumns = 1, flexResizeRows = 2, flexResizeBoth = 3 };
enum FlexSubtotalPosition { flexSTBelow = 0, flexSTAbove = 1 };
enum FlexSubtotalFunction { flexSTClear = 1, flexSTSum = 2 };

class FlexGrid : public ControlOf<QTableView> {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    int Rows() const;
    void SetRows(int n);                           // 0 allowed; new rows are empty
    int Cols() const;
    void SetCols(int n);                           // new columns have no settings of their own
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int n);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int n);
    // Rows and columns after the fixed ones that stay in view when the grid
    // scrolls; they are ordinary cells otherwise (selected, edited).
    int FrozenRows() const { return frozenRows_; }
    void SetFrozenRows(int n);
    int FrozenCols() const { return frozenCols_; }
    void SetFrozenCols(int n);
    long BackColorFrozen() const { return backColorFrozen_; }   // 0x00BBGGRR; -1 the grid's own
    void SetBackColorFrozen(long colour);

    QString TextMatrix(int row, int col) const;    // as stored; "" for a cell never written
    void SetTextMatrix(int row, int col, const QString& text);
    // The text the cell shows: a number in the cell's or the column's format
    // (rt::Format); anything else, and every fixed row, as stored.
    QString TextDisplay(int row, int col) const;

    // Appends a row (index -1) or inserts it before row index; its cells are
    // the tab-separated parts of item, from column 0.
    void AddItem(const QString& item, int index = -1);
    void RemoveItem(int index);

    // The current cell; -1 when the grid has no rows (or no columns).
    int Row() const { return row_; }
    void SetRow(int row);                          // no RowColChange from code
    int Col() const { return col_; }
    void SetCol(int col);
    void ShowCell(int row, int col);               // scrolls the cell into view

    int ColWidth(int col) const;                   // twips, as set
    void SetColWidth(int col, int twips);
    bool ColHidden(int col) const;
    void SetColHidden(int col, bool hidden);
    int ColAlignment(int col) const;               // FlexAlignment
    void SetColAlignment(int col, int alignment);
    // The alignment of the column's fixed cells (FlexAlignment): the format
    // string's mark until set.
    int FixedAlignment(int col) const;
    void SetFixedAlignment(int col, int alignment);
    QString ColFormat(int col) const;
    void SetColFormat(int col, const QString& format);
    int ColDataType(int col) const;                // FlexDataType; flexDTString by default
    void SetColDataType(int col, int type);
    int RowHeight(int row) const;                  // twips
    void SetRowHeight(int row, int twips);
    // The least height of every row, twips (0 none): rows of the font's
    // height or set lower are shown this high.
    int RowHeightMin() const { return rowHeightMin_; }
    void SetRowHeightMin(int twips);
    bool WordWrap() const;
    void SetWordWrap(bool on);
    // Fits the height of every row to the texts of columns col1 to col2.
    void AutoSize(int col1, int col2);

    // Cell looks, one cell or a block (row1, col1)-(row2, col2). Colours are
    // 0x00BBGGRR; -1 for the grid's own. A cell format takes the place of its
    // column's format; an empty one gives the column's back.
    long CellBackColor(int row, int col) const;
    void SetCellBackColor(int row, int col, long colour);
    void SetCellBackColor(int row1, int col1, int row2, int col2, long colour);
    long CellForeColor(int row, int col) const;
    void SetCellForeColor(int row, int col, long colour);
    void SetCellForeColor(int row1, int col1, int row2, int col2, long colour);
    bool CellFontBold(int row, int col) const;
    void SetCellFontBold(int row, int col, bool bold);
    void SetCellFontBold(int row1, int col1, int row2, int col2, bool bold);
    QString CellFormat(int row, int col) const;
    void SetCellFormat(int row, int col, const QString& format);

    // "|"-separated header texts for row 0, blanks kept; a leading '<', '^'
    // or '>' aligns the header left, centred or right. Sets the number of
    // columns. The header alignment stays through SetRows, SetCols and Clear.
    void SetFormatString(const QString& format);
    QString FormatString() const { return format_; }

    // flexEDNone, flexEDKbd (typing, F2, space on a check box) or
    // flexEDKbdMouse (also a double click, and a click on a check box).
    int Editable() const { return editable_; }
    void SetEditable(int mode);
    void SetEditable(bool on) { SetEditable(on ? int(flexEDKbdMouse) : int(flexEDNone)); }
    int EditMaxLength() const { return editMaxLength_; }   // 0 no limit; stays until set again
    void SetEditMaxLength(int n);
    int SelectionMode() const { return selectionMode_; }
    void SetSelectionMode(int mode);
    int HighLight() const { return highLight_; }
    void SetHighLight(int mode);
    int AllowUserResizing() const { return allowUserResizing_; }
    void SetAllowUserResizing(int mode);

    // Empties every cell's text and drops the cells' looks (colours, bold,
    // formats) and the total rows' marks; rows, columns and the column
    // settings stay.
    void Clear();

    // Total rows. Function flexSTClear removes every total row; flexSTSum
    // puts a total row by each run of data rows whose texts agree in columns
    // matchFrom to groupOn (groupOn -1: one grand total of all data rows),
    // above or below the run by SubtotalPosition, holding the sum of column
    // totalOn in the given format. Calls with the same grouping fill the same
    // rows; total rows are never summed. The caption goes into the group
    // column when it is visible (a grand total's into the first visible
    // column); hidden columns of a total row stay empty. totalOnly false is
    // not supported (error 5).
    int SubtotalPosition() const { return subtotalPosition_; }
    void SetSubtotalPosition(int position);
    void Subtotal(int function, int groupOn = -1, int totalOn = -1, const QString& format = QString(),
                  long backColor = -1, long foreColor = -1, bool fontBold = false,
                  const QString& caption = QString(), int matchFrom = -1, bool totalOnly = true);
    bool IsSubtotal(int row) const;

    // Events, raised for the user's actions (never for the program's).
    std::function<void()> RowColChange;            // the current cell moved
    std::function<void(int OldRow, int OldCol, int NewRow, int NewCol)> AfterRowColChange;
    std::function<void()> Click;
    std::function<void()> DblClick;
    // Before a cell is edited (typing, F2, double click, check-box toggle);
    // set Cancel to refuse the edit.
    std::function<void(int Row, int Col, bool& Cancel)> BeforeEdit;
    // Each character typed into the cell editor, as its code-page 1253 code;
    // the handler may replace it or set 0 to refuse it.
    std::function<void(int Row, int Col, int& KeyAscii)> KeyPressEdit;
    std::function<void(int Row, int Col)> AfterEdit;   // an edit was kept (not on Escape)
    // A key outside editing, with the Windows key code and the shift state
    // (1 shift, 2 control, 4 alt); a KeyCode set to 0 is not acted on.
    std::function<void(int& KeyCode, int Shift)> KeyDown;
    // The user resized a column (Row -1) or a row (Col -1).
    std::function<void(int Row, int Col)> AfterUserResize;

    // Test support: a click or a double click on a cell, as the user makes it.
    void ClickCell(int row, int col);
    void DblClickCell(int row, int col);
    // Where the user sees a cell: the widget that shows it (the grid's
    // viewport or an overlay of the fixed and frozen parts) and the cell's
    // rectangle in it; null when the cell is hidden.
    QWidget* CellWidget(int row, int col, QRect* rect = nullptr) const;

    using QTableView::edit;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // No search by typing: a key that opens no editor must not move the
    // current cell to another cell, where the next key would overwrite it.
    void keyboardSearch(const QString&) override {}

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class FlexGridPane;
    friend class FlexGridDelegate;
    void CheckCell(int row, int col) const;        // error 381 when out of range
    void CheckCol(int col) const;
    void CheckRow(int row) const;
    void moveTo(int row, int col, bool raise);
    void clampCurrent();
    // 0 no edit, 1 done here (a check box), 2 the view opens its editor.
    int PrepareEdit(const QModelIndex& index, EditTrigger trigger, QEvent* event);
    void Toggle(int row, int col);
    void EditorClosed();
    void Committed(int row, int col) { committedRow_ = row; committedCol_ = col; }
    int TypedKey(int row, int col, int key);       // KeyPressEdit
    bool ResizeMouse(QTableView* view, QMouseEvent* e);
    void SetRowPixels(int row, int pixels);
    void ApplyRowHeights();
    void ApplyFontMetrics();
    void LayOutPanes();
    int LockedRows() const { return fixedRows_ + frozenRows_; }
    int LockedCols() const { return fixedCols_ + frozenCols_; }
    int LockedHeight() const;                      // pixels of the rows that stay in view
    int LockedWidth() const;
    template <class F> void ForEachView(F f);

    FlexGridModel* model_;
    FlexGridDelegate* delegate_;
    FlexGridPane* top_;                            // fixed and frozen rows
    FlexGridPane* left_;                           // fixed and frozen columns
    FlexGridPane* corner_;                         // where both meet
    int fixedRows_ = 1;
    int fixedCols_ = 0;
    int frozenRows_ = 0;
    int frozenCols_ = 0;
    long backColorFrozen_ = -1;
    int row_ = -1;
    int col_ = -1;
    int editable_ = flexEDNone;
    int editMaxLength_ = 0;
    int rowHeightMin_ = 0;                         // twips
    int selectionMode_ = flexSelectionFree;
    int highLight_ = flexHighlightAlways;
    int allowUserResizing_ = flexResizeNone;
    int subtotalPosition_ = flexSTBelow;
    bool syncing_ = false;
    int committedRow_ = -1;                        // the cell an editor wrote, until it closes
    int committedCol_ = -1;
    // A resize by the mouse in progress: the column or row, where it started.
    struct Drag { bool column = false; int index = -1; int start = 0; int size = 0; };
    Drag drag_;
    QString format_;
    std::vector<int> widths_;                      // twips as set, kept while the pixels agree
};

} // namespace forms
