/*
 * Draws one table as four stacked views: the scrolling grid and three overlay panes for the rows
 * and columns that stay in view. All four share one model and one selection model, and ForEachView
 * repeats sizes and view settings on each, since Qt keeps these per view. Moves, edits and resizes
 * made in a pane come back to the grid, which raises the events. The current cell lives in row_
 * and col_; syncing_ is set while the grid itself changes rows or the selection, so that this is
 * not taken for the user's move.
 */
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FlexGridModel.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Runtime.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <algorithm>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace forms {

namespace {

// Adding half a pixel before the division rounds to the nearest pixel; a negative size counts as
// 0.
int Pixels(int twips) { return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel : 0; }

} // namespace

// The cell editor: a line edit limited to EditMaxLength, whose typed
// characters pass KeyPressEdit; the highlight follows the grid's HighLight.
// One per view: a delegate must not serve two views.
class FlexGridDelegate : public QStyledItemDelegate {
public:
    explicit FlexGridDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* le = qobject_cast<QLineEdit*>(w)) {
            // The limit and the cell are pinned to the editor as properties, because the event
            // filter and Paste are handed the line edit and no index. A limit changed while an
            // editor is open therefore applies from the next one.
            le->setProperty("flexLimit", grid_->editMaxLength_);
            // A limit of 0 means none; 32767 is the line edit's own default length.
            le->setMaxLength(grid_->editMaxLength_ > 0 ? grid_->editMaxLength_ : 32767);
            le->setProperty("flexRow", index.row());
            le->setProperty("flexCol", index.column());
            // A drop would bring text past the key filter.
            le->setAcceptDrops(false);
        }
        return w;
    }

    // The limit holds what is typed, not what the cell holds: a text
    // already longer (a value formatted after its edit, one the program put
    // in) opens whole, so that closing the editor untouched keeps it.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* le = qobject_cast<QLineEdit*>(editor)) {
            const int limit = le->property("flexLimit").toInt();
            // With a limit of 5 and a cell text of 8 characters the editor takes 8, so nothing is
            // cut on opening. The property stays at 5, and the key filter goes on refusing typed
            // characters by it.
            if (limit > 0) le->setMaxLength(std::max(limit, int(index.data(Qt::EditRole).toString().size())));
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        QStyledItemDelegate::setModelData(editor, model, index);
        // The grid is told which cell was written, but AfterEdit waits for EditorClosed, when the
        // editor has gone. An editor left with Escape does not come through here and so raises no
        // AfterEdit.
        grid_->Committed(index.row(), index.column());
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The focus is asked of the grid, not of the view being painted: the panes take no focus,
        // and their cells must light up together with the grid's.
        const bool show = grid_->highLight_ == flexHighlightAlways
                       || (grid_->highLight_ == flexHighlightWithFocus && grid_->hasFocus());
        if (!show) option->state &= ~QStyle::State_Selected;
        if (index.data(Qt::CheckStateRole).isValid()) option->displayAlignment = Qt::AlignCenter;
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        auto* le = qobject_cast<QLineEdit*>(watched);
        // Pasted text goes through the key filter as typed text does: the
        // paste keys, the menu's paste and the middle button's.
        if (le && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->matches(QKeySequence::Paste)) {
            Paste(le, QApplication::clipboard()->text());
            return true;
        }
        if (le && e->type() == QEvent::ContextMenu) {
            QMenu* menu = le->createStandardContextMenu();
            if (QAction* paste = PasteEntryOf(menu)) {
                // The entry's own connection is cut first, or the line edit would paste the
                // unfiltered text as well. The new one has the line edit as its context, so it
                // ends with the editor.
                disconnect(paste, &QAction::triggered, nullptr, nullptr);
                connect(paste, &QAction::triggered, le, [this, le] { Paste(le, QApplication::clipboard()->text()); });
            }
            // popup returns at once while the menu is still open, so the menu has to delete itself
            // when it closes.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(static_cast<QContextMenuEvent*>(e)->globalPos());
            return true;
        }
        // The line edit pastes the selection when the middle button is released, so the release is
        // the event to catch.
        if (le && e->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton
            && QApplication::clipboard()->supportsSelection()) {
            Paste(le, QApplication::clipboard()->text(QClipboard::Selection));
            return true;
        }
        // Text an input method composes (a dead key's accented letter, say)
        // passes the filter too; what it still composes is left to the editor.
        if (le && e->type() == QEvent::InputMethod) {
            auto* ie = static_cast<QInputMethodEvent*>(e);
            if (!ie->commitString().isEmpty() && !le->isReadOnly()) {
                // The event is split in two. The first part carries the composing text and the
                // replacement but no committed text, so it passes this same filter untouched when
                // it is sent again; it removes what is to be replaced before Paste inserts the
                // filtered characters.
                QInputMethodEvent rest(ie->preeditString(), ie->attributes());
                if (ie->replacementLength() != 0)
                    rest.setCommitString(QString(), ie->replacementStart(), ie->replacementLength());
                QApplication::sendEvent(le, &rest);
                Paste(le, ie->commitString());
                return true;
            }
        }
        if (le && e->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(e);
            const QString text = ke->text();
            int key = 0;
            // key stays 0 for keys that type no character, such as arrows, Enter, Tab, Escape and
            // Control combinations; those skip KeyPressEdit and go to the base class. Backspace is
            // passed on as 8 so that a handler can refuse it.
            if (ke->key() == Qt::Key_Backspace) key = 8;
            else if (!text.isEmpty() && text[0].unicode() >= 32 && text[0].unicode() != 127
                     && !(ke->modifiers() & Qt::ControlModifier))
                key = text[0].unicode();
            if (key) {
                const int typed = key == 8 ? 8 : KeyAsciiOf(QChar(char16_t(key)));
                const int got = grid_->TypedKey(le->property("flexRow").toInt(), le->property("flexCol").toInt(), typed);
                if (got == 0) return true;
                // At or past the limit a character is refused, as in an
                // editor opened on a longer text.
                const int limit = le->property("flexLimit").toInt();
                // Selected characters do not count, since the typed one replaces them: at a limit
                // of 8, a full text of 8 with 3 selected counts as 5 and still takes a character.
                // Backspace passes at any length.
                if (got != 8 && limit > 0 && le->text().size() - le->selectedText().size() >= limit) return true;
                // A key the handler changed is carried out here and the original event is
                // swallowed: when 97 comes back as 65, "A" is inserted instead of "a". An
                // unchanged key falls through to the base class, which types it as usual.
                if (got != typed) {
                    if (got == 8) le->backspace();
                    else if (got >= 32) le->insert(QString(CharOfKeyAscii(got)));
                    return true;
                }
            }
        }
        return QStyledItemDelegate::eventFilter(watched, e);
    }

private:
    // Each character of the text passes the key filter; a refused one is
    // left out, and the rest is cut to the room the length limit leaves.
    void Paste(QLineEdit* le, QString text) const
    {
        if (le->isReadOnly()) return;
        // A line edit holds one line: "a", carriage return, line feed, "b" becomes "a b".
        text.remove(u'\r');
        text.replace(u'\n', u' ');
        const int row = le->property("flexRow").toInt(), col = le->property("flexCol").toInt();
        QString accepted;
        for (QChar c : text) {
            // Other control characters, tabs among them, are dropped before the handler sees them.
            if (c.unicode() < 32 || c.unicode() == 127) continue;
            const int got = grid_->TypedKey(row, col, KeyAsciiOf(c));
            if (got >= 32) accepted += CharOfKeyAscii(got);
        }
        // The room is the limit less what stays after the selection is replaced: limit 8, text of
        // 6 with 2 selected, so 8 - (6 - 2) = 4 and "12345" is cut to "1234". The text may already
        // exceed the limit, hence the floor of 0. KeyPressEdit has by then run for the cut
        // characters too.
        const int limit = le->property("flexLimit").toInt();
        if (limit > 0)
            accepted.truncate(std::max<qsizetype>(0, limit - (le->text().size() - le->selectedText().size())));
        // Inserting an empty text would still delete the selection, so a paste refused as a whole
        // leaves the editor alone.
        if (!accepted.isEmpty()) le->insert(accepted);
    }

    FlexGrid* grid_;
};

// An overlay of the fixed and frozen rows or columns: the same model and
// selection, its own delegate; it never scrolls by itself, the grid moves it
// with its own scroll bars. It takes no focus: keys go to the grid.
class FlexGridPane : public QTableView {
public:
    // The grid must have its model before a pane is built, since the pane copies the model and the
    // selection model from it. setModel gives the view a selection model of its own, so the shared
    // one has to be set after it.
    explicit FlexGridPane(FlexGrid* grid) : QTableView(grid), grid_(grid)
    {
        setModel(grid->model());
        setSelectionModel(grid->selectionModel());
        setItemDelegate(new FlexGridDelegate(grid));
        horizontalHeader()->hide();
        verticalHeader()->hide();
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollMode(ScrollPerPixel);
        setVerticalScrollMode(ScrollPerPixel);
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setAutoScroll(false);
        // The grid watches the pane's mouse events too, because the fixed cells whose edges are
        // dragged are shown in the panes.
        viewport()->installEventFilter(grid);
        hide();
    }

    void Sync(int x, int y)
    {
        // The scroll bars' ranges are brought up to date first; a bar clamps its value to its
        // range, and a stale range would leave the pane out of step with the grid.
        updateGeometries();
        horizontalScrollBar()->setValue(x);
        verticalScrollBar()->setValue(y);
    }

    // A view scrolls to the current cell whenever the shared selection model moves it. Doing
    // nothing here keeps the pane at the position Sync gave it.
    void scrollTo(const QModelIndex&, ScrollHint) override {}

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override
    {
        // The grid decides: 0 refuses, 1 means the event was already dealt with, 2 lets this pane
        // open its own editor over the cell.
        const int how = grid_->PrepareEdit(index, trigger, event);
        return how == 2 ? QTableView::edit(index, trigger, event) : how == 1;
    }
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        // The base class goes first, so that AfterEdit is raised when the pane has let go of the
        // editor.
        QTableView::closeEditor(editor, hint);
        grid_->EditorClosed();
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        grid_->setFocus(Qt::MouseFocusReason);
        QTableView::mousePressEvent(e);
    }
    // The wheel is handed to the grid's viewport; its scroll bars move, and their valueChanged
    // brings the panes along through LayOutPanes.
    void wheelEvent(QWheelEvent* e) override { QCoreApplication::sendEvent(grid_->viewport(), e); }

private:
    FlexGrid* grid_;
};

FlexGrid::FlexGrid(QWidget* parent)
    : ControlOf<QTableView>(parent), model_(new FlexGridModel(this)), delegate_(new FlexGridDelegate(this))
{
    model_->view = this;
    // The order matters: the panes built below take over this model and its selection model, and
    // the settings after them go through ForEachView, which needs all three panes.
    setModel(model_);
    setItemDelegate(delegate_);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    viewport()->installEventFilter(this);
    top_ = new FlexGridPane(this);
    left_ = new FlexGridPane(this);
    corner_ = new FlexGridPane(this);
    SetSelectionMode(flexSelectionFree);
    SetWordWrap(false);
    ApplyFontMetrics();

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                // Arrow keys and mouse presses move the view's current cell and arrive here. Moves
                // the grid made itself have syncing_ set and are passed over, or moveTo would call
                // itself and report them as the user's.
                if (syncing_ || !current.isValid()) return;
                moveTo(current.row(), current.column(), true);
            });
    ForEachView([this](QTableView* v) {
        connect(v, &QTableView::clicked, this, [this](const QModelIndex& i) {
            // The press has normally moved the current cell already, so this call finds no change
            // and RowColChange is not raised twice. Click therefore follows RowColChange.
            moveTo(i.row(), i.column(), true);
            Raise(this, "Click", Click);
        });
        connect(v, &QTableView::doubleClicked, this, [this](const QModelIndex&) { Raise(this, "DblClick", DblClick); });
    });
    // A size or scroll change in the grid moves the edge of the locked area or the part of it in
    // view, so the panes are laid out again.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { LayOutPanes(); });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this] { LayOutPanes(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { LayOutPanes(); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { LayOutPanes(); });
}

FlexGrid::~FlexGrid() = default;

template <class F> void FlexGrid::ForEachView(F f)
{
    f(static_cast<QTableView*>(this));
    f(static_cast<QTableView*>(top_));
    f(static_cast<QTableView*>(left_));
    f(static_cast<QTableView*>(corner_));
}

void FlexGrid::ApplyFontMetrics()
{
    // A font 13 pixels high gives rows of 19, unless the minimum row height is larger.
    const int height = std::max(fontMetrics().height() + 6, Pixels(rowHeightMin_));
    ForEachView([&](QTableView* v) {
        if (v != this) v->setFont(font());
        // Rows and columns as narrow as the form asks (a gap column of
        // 100 twips), not the style's minimum.
        v->verticalHeader()->setMinimumSectionSize(1);
        v->horizontalHeader()->setMinimumSectionSize(1);
        v->verticalHeader()->setDefaultSectionSize(height);
    });
    // The new default height applies to rows without a height of their own; this puts the others
    // back to theirs.
    ApplyRowHeights();
}

void FlexGrid::changeEvent(QEvent* e)
{
    QTableView::changeEvent(e);
    // A font change can arrive while the base class is still being set up, before the panes exist.
    if (e->type() == QEvent::FontChange && top_) ApplyFontMetrics();
}

// --- rows, columns, cells ----------------------------------------------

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

void FlexGrid::CheckRow(int row) const
{
    if (row < 0 || row >= Rows()) throw rt::Error(381);
}

// syncing_ is set while the model changes, because removing rows can make the view pick another
// current cell, which is no move of the user's. clampCurrent then settles the cell without an
// event. With one locked row, going from 100 to 101 rows skips the layout, while going from 1 to
// 50 runs it.
void FlexGrid::SetRows(int n)
{
    const int old = Rows();
    syncing_ = true;
    model_->SetRows(n < 0 ? 0 : n);
    syncing_ = false;
    clampCurrent();
    // Rows below the locked ones leave the overlays as they are: appending
    // stays cheap.
    if (std::min(old, Rows()) <= LockedRows()) LayOutPanes();
}

void FlexGrid::SetCols(int n)
{
    syncing_ = true;
    model_->SetCols(n < 0 ? 0 : n);
    syncing_ = false;
    // Widths of removed columns are forgotten, so that a column added later does not report the
    // width of an earlier one.
    if (int(widths_.size()) > Cols()) widths_.resize(size_t(Cols()));
    clampCurrent();
    LayOutPanes();
}

void FlexGrid::SetFixedRows(int n)
{
    // The grid and the model each hold this number, as they do the other fixed and frozen counts;
    // the two must change together or the grid and its cells would disagree on what is fixed.
    fixedRows_ = model_->fixedRows = n < 0 ? 0 : n;
    model_->RefreshLayout();
    LayOutPanes();
}

void FlexGrid::SetFixedCols(int n)
{
    fixedCols_ = model_->fixedCols = n < 0 ? 0 : n;
    model_->RefreshLayout();
    LayOutPanes();
}

void FlexGrid::SetFrozenRows(int n)
{
    frozenRows_ = model_->frozenRows = n < 0 ? 0 : n;
    model_->Refresh();
    LayOutPanes();
}

void FlexGrid::SetFrozenCols(int n)
{
    frozenCols_ = model_->frozenCols = n < 0 ? 0 : n;
    model_->Refresh();
    LayOutPanes();
}

void FlexGrid::SetBackColorFrozen(long colour)
{
    backColorFrozen_ = model_->frozenBack = colour;
    model_->Refresh();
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

QString FlexGrid::TextDisplay(int row, int col) const
{
    CheckCell(row, col);
    return model_->Display(row, col);
}

void FlexGrid::AddItem(const QString& item, int index)
{
    // An index of -1 appends, and so does an index equal to the number of rows.
    if (index < -1 || index > Rows()) throw rt::Error(381);
    syncing_ = true;
    const int at = index < 0 ? Rows() : index;
    // A tab starts the next cell, so one string fills the row from the left.
    model_->InsertRow(at, item.split(u'\t'));
    syncing_ = false;
    clampCurrent();
    // With one locked row, an insert at 0 or 1 lays the panes out again; one at 2 or further down
    // leaves them as they are.
    if (at <= LockedRows()) LayOutPanes();
}

void FlexGrid::RemoveItem(int index)
{
    CheckRow(index);
    syncing_ = true;
    model_->RemoveRow(index);
    syncing_ = false;
    clampCurrent();
    LayOutPanes();
}

void FlexGrid::Clear()
{
    model_->ClearCells();
}

// --- the current cell ----------------------------------------------------

void FlexGrid::clampCurrent()
{
    // Without a row or a column there is no cell to stand on, and -1 in both numbers says so.
    if (Rows() == 0 || Cols() == 0) {
        row_ = col_ = -1;
        return;
    }
    int row = row_, col = col_;
    // A row that is gone falls back to the first one below the fixed rows, not to the nearest:
    // with 1 fixed row and the cell in row 9, cutting the grid to 5 rows moves it to row 1. When
    // just fixed rows are left it goes to row 0.
    if (row < 0 || row >= Rows()) row = Rows() > fixedRows_ ? fixedRows_ : 0;
    if (col < 0 || col >= Cols()) col = 0;
    // The view's current cell is always the grid's: a view left without one
    // would pick one itself (on focus) and report it as the user's move.
    const QModelIndex current = selectionModel()->currentIndex();
    if (row != row_ || col != col_ || current.row() != row || current.column() != col) moveTo(row, col, false);
}

// The one place that changes row_ and col_ to a real cell. The numbers are stored before the
// selection moves and before events are raised, so a handler reads the new cell. raise is true for
// the user's moves and false for the program's, which stay silent. A cell outside the grid is
// passed over without an error; callers that need one check first.
void FlexGrid::moveTo(int row, int col, bool raise)
{
    if (row < 0 || col < 0 || row >= Rows() || col >= Cols()) return;
    const int oldRow = row_, oldCol = col_;
    const bool changed = row != row_ || col != col_;
    row_ = row;
    col_ = col;
    syncing_ = true;
    // A fixed cell can be current but is not selected: the move clears the selection instead of
    // setting it.
    if (row >= fixedRows_ && col >= fixedCols_) {
        QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect;
        if (selectionMode_ == flexSelectionByRow) how |= QItemSelectionModel::Rows;
        selectionModel()->setCurrentIndex(model_->index(row, col), how);
    } else {
        selectionModel()->setCurrentIndex(model_->index(row, col), QItemSelectionModel::Clear);
    }
    syncing_ = false;
    if (raise && changed) {
        Raise(this, "RowColChange", RowColChange);
        if (AfterRowColChange) {
            // The handler is copied because it may assign or clear the member while it runs. It
            // gets the numbers of this move, even when RowColChange has moved the cell on; the old
            // ones are -1 when there was no current cell.
            const auto handler = AfterRowColChange;
            Dispatch(EventName(this, "AfterRowColChange").c_str(),
                     [&] { handler(oldRow, oldCol, row, col); });
        }
    }
}

void FlexGrid::SetRow(int row)
{
    CheckRow(row);
    // With no current column yet, the cell goes to column 0.
    moveTo(row, col_ < 0 ? 0 : col_, false);
}

void FlexGrid::SetCol(int col)
{
    CheckCol(col);
    moveTo(row_ < 0 ? 0 : row_, col, false);
}

void FlexGrid::ShowCell(int row, int col)
{
    CheckCell(row, col);
    scrollTo(model_->index(row, col));
}

int FlexGrid::LockedHeight() const
{
    int h = 0;
    // More rows may be locked than the grid holds, so the loop stops at whichever number is
    // smaller.
    for (int r = 0; r < std::min(LockedRows(), Rows()); ++r) h += rowHeight(r);
    return h;
}

int FlexGrid::LockedWidth() const
{
    int w = 0;
    for (int c = 0; c < std::min(LockedCols(), Cols()); ++c)
        if (!isColumnHidden(c)) w += columnWidth(c);
    return w;
}

void FlexGrid::scrollTo(const QModelIndex& index, ScrollHint)
{
    // Brings the cell into view beside the rows and columns that stay in
    // view; along the axis where the cell itself stays in view, nothing moves.
    if (!index.isValid()) return;
    const int r = index.row(), c = index.column();
    // Works in pixels, which the per-pixel scroll mode set in the constructor makes possible. Take
    // a free area from 40 to 200: a cell at 10 scrolls back by 30, and a cell at 190 of size 30
    // scrolls on by 20. A cell at 60 of size 300 overshoots by 160 but scrolls by 20, so that its
    // start stops at 40 instead of sliding under the locked part.
    auto bring = [](QScrollBar* bar, int pos, int size, int from, int to) {
        if (pos < from) bar->setValue(bar->value() - (from - pos));
        else if (pos + size > to) bar->setValue(bar->value() + std::min(pos + size - to, pos - from));
    };
    if (r >= LockedRows())
        bring(verticalScrollBar(), rowViewportPosition(r), rowHeight(r), LockedHeight(), viewport()->height());
    if (c >= LockedCols() && !isColumnHidden(c))
        bring(horizontalScrollBar(), columnViewportPosition(c), columnWidth(c), LockedWidth(), viewport()->width());
}

void FlexGrid::LayOutPanes()
{
    // Resizes and scrolls can call this before the panes have been built.
    if (!top_) return;
    const QRect vp = viewport()->geometry();
    // The locked part may be larger than the window, so the panes are cut to the viewport and do
    // not cover the scroll bars.
    const int w = std::min(LockedWidth(), vp.width());
    const int h = std::min(LockedHeight(), vp.height());
    const int x = horizontalScrollBar()->value(), y = verticalScrollBar()->value();
    left_->setGeometry(vp.x(), vp.y(), w, vp.height());
    top_->setGeometry(vp.x(), vp.y(), vp.width(), h);
    corner_->setGeometry(vp.x(), vp.y(), w, h);
    left_->setVisible(w > 0 && LockedCols() > 0);
    top_->setVisible(h > 0 && LockedRows() > 0);
    // isVisibleTo tells whether the pane would show once the grid does; isVisible would be false
    // for as long as the window has not been opened.
    corner_->setVisible(left_->isVisibleTo(this) && top_->isVisibleTo(this));
    // The left pane follows the vertical scroll and the top pane the horizontal one; the corner
    // stays still. It covers the area where the other two overlap, so it has to lie above them.
    left_->Sync(0, y);
    top_->Sync(x, 0);
    corner_->Sync(0, 0);
    corner_->raise();
}

void FlexGrid::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    LayOutPanes();
}

QWidget* FlexGrid::CellWidget(int row, int col, QRect* rect) const
{
    CheckCell(row, col);
    // A hidden column has no place on the screen; callers must expect null, and rect is then left
    // untouched.
    if (isColumnHidden(col)) return nullptr;
    const bool lockedRow = row < LockedRows(), lockedCol = col < LockedCols();
    const QTableView* v = this;
    // The panes overlap, so the corner is tried first, then the top and the left one: the result
    // is the view that really shows the cell, and rect is in that viewport's coordinates.
    if (lockedRow && lockedCol && corner_->isVisibleTo(this)) v = corner_;
    else if (lockedRow && top_->isVisibleTo(this)) v = top_;
    else if (lockedCol && left_->isVisibleTo(this)) v = left_;
    if (rect) *rect = v->visualRect(model_->index(row, col));
    return v->viewport();
}

// --- columns and rows ------------------------------------------------------

int FlexGrid::ColWidth(int col) const
{
    CheckCol(col);
    // A hidden column keeps its width: the view reports 0 for it, but it
    // shows again at that width, and callers store it for the next showing.
    if (isColumnHidden(col) && col < int(widths_.size()) && widths_[size_t(col)] >= 0)
        return widths_[size_t(col)];
    // The width as set is given back while it still matches the pixels shown, because the division
    // loses the remainder. If a pixel were 15 twips, a width of 100 would show as 6 pixels and
    // still read as 100, not 90. Once the view's size differs, the pixels decide.
    const int pixels = columnWidth(col);
    if (col < int(widths_.size()) && widths_[size_t(col)] >= 0 && widths_[size_t(col)] / TwipsPerPixel == pixels)
        return widths_[size_t(col)];
    return pixels * TwipsPerPixel;
}

void FlexGrid::SetColWidth(int col, int twips)
{
    CheckCol(col);
    // -1 marks a column whose width was not set through here; ColWidth then works it out from the
    // pixels.
    if (int(widths_.size()) <= col) widths_.resize(size_t(col) + 1, -1);
    widths_[size_t(col)] = twips;
    ForEachView([&](QTableView* v) { v->setColumnWidth(col, twips / TwipsPerPixel); });
}

bool FlexGrid::ColHidden(int col) const
{
    CheckCol(col);
    return isColumnHidden(col);
}

void FlexGrid::SetColHidden(int col, bool hidden)
{
    CheckCol(col);
    if (hidden && !isColumnHidden(col)) {
        // Read before the column is hidden, since the view reports 0 afterwards and the width
        // would be lost.
        const int twips = ColWidth(col);
        if (int(widths_.size()) <= col) widths_.resize(size_t(col) + 1, -1);
        widths_[size_t(col)] = twips;
    }
    ForEachView([&](QTableView* v) { v->setColumnHidden(col, hidden); });
    LayOutPanes();
}

int FlexGrid::ColAlignment(int col) const
{
    CheckCol(col);
    return model_->Col(col).align;
}

void FlexGrid::SetColAlignment(int col, int a)
{
    CheckCol(col);
    model_->Col(col).align = a;
    model_->Refresh();
}

int FlexGrid::FixedAlignment(int col) const
{
    CheckCol(col);
    return model_->Col(col).headerAlign;
}

void FlexGrid::SetFixedAlignment(int col, int a)
{
    CheckCol(col);
    model_->Col(col).headerAlign = a;
    model_->Refresh();
}

void FlexGrid::SetRowHeightMin(int twips)
{
    rowHeightMin_ = std::max(0, twips);
    // The minimum goes into the default height as well as into rows with a height of their own, so
    // both are worked out again.
    ApplyFontMetrics();
}

QString FlexGrid::ColFormat(int col) const
{
    CheckCol(col);
    return model_->Col(col).format;
}

void FlexGrid::SetColFormat(int col, const QString& format)
{
    CheckCol(col);
    model_->Col(col).format = format;
    model_->Refresh();
}

int FlexGrid::ColDataType(int col) const
{
    CheckCol(col);
    return model_->Col(col).type;
}

void FlexGrid::SetColDataType(int col, int type)
{
    CheckCol(col);
    model_->Col(col).type = type;
    model_->Refresh();
}

int FlexGrid::RowHeight(int row) const
{
    CheckRow(row);
    return rowHeight(row) * TwipsPerPixel;
}

void FlexGrid::SetRowHeight(int row, int twips)
{
    CheckRow(row);
    SetRowPixels(row, Pixels(twips));
}

void FlexGrid::SetRowPixels(int row, int pixels)
{
    pixels = std::max(pixels, Pixels(rowHeightMin_));
    const int def = verticalHeader()->defaultSectionSize();
    // A row at the default height is stored as -1 so that it follows later font changes: if the
    // default goes from 19 to 23, such a row becomes 23, while one set to 40 stays at 40.
    model_->RowAt(row).height = pixels == def ? -1 : pixels;
    ForEachView([&](QTableView* v) {
        // Rows already at this height are left alone, because a resize in the grid sends
        // sectionResized, and that lays the panes out again.
        if (v->rowHeight(row) != pixels) v->setRowHeight(row, pixels);
    });
}

void FlexGrid::ApplyRowHeights()
{
    if (!top_) return;
    const int def = verticalHeader()->defaultSectionSize();
    for (int r = 0; r < Rows(); ++r) {
        // The model holds the heights and the views are made to match it, which is why this is
        // called again after total rows come or go.
        const int h = std::max(model_->RowAt(r).height >= 0 ? model_->RowAt(r).height : def, Pixels(rowHeightMin_));
        ForEachView([&](QTableView* v) {
            if (v->rowHeight(r) != h) v->setRowHeight(r, h);
        });
    }
}

bool FlexGrid::WordWrap() const { return wordWrap(); }

void FlexGrid::SetWordWrap(bool on)
{
    ForEachView([&](QTableView* v) {
        v->setWordWrap(on);
        v->setTextElideMode(Qt::ElideNone);    // a long text is cut at the cell's edge
    });
}

// Fits row heights, not column widths: every row gets the height its tallest text in the two
// columns and those between them needs, and at least the default. It replaces heights set earlier,
// so a row at 40 with a short text goes back to the default.
void FlexGrid::AutoSize(int col1, int col2)
{
    CheckCol(col1);
    CheckCol(col2);
    if (col1 > col2) std::swap(col1, col2);
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics plain(font()), heavy(bold);
    // The room the item delegate leaves around a text.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int def = verticalHeader()->defaultSectionSize();
    // What the default height adds to one line of text is added to taller texts too: default 19
    // with a font of 13 gives 6, so two lines of 13 need 32.
    const int pad = def - plain.height();
    for (int r = 0; r < Rows(); ++r) {
        int h = def;
        for (int c = col1; c <= col2; ++c) {
            if (isColumnHidden(c) || model_->IsCheckCell(r, c)) continue;
            const QString text = model_->Display(r, c);
            if (text.isEmpty()) continue;
            const FlexGridModel::Style* s = model_->StyleOf(r, c);
            const QFontMetrics& fm = s && s->bold ? heavy : plain;
            const int width = std::max(1, columnWidth(c) - 2 * margin);
            // A height of 1 << 20 is practically without limit, so the text is measured in full.
            // Without word wrap the width is unlimited too, and line breaks in the text alone make
            // it taller.
            const int needed = wordWrap()
                ? fm.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text).height()
                : fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), 0, text).height();
            h = std::max(h, needed + pad);
        }
        SetRowPixels(r, h);
    }
    LayOutPanes();
}

// --- looks of cells --------------------------------------------------------

long FlexGrid::CellBackColor(int row, int col) const
{
    CheckCell(row, col);
    const FlexGridModel::Style* s = model_->StyleOf(row, col);
    // -1 means the cell has no colour of its own.
    return s ? s->back : -1;
}

void FlexGrid::SetCellBackColor(int row, int col, long colour)
{
    SetCellBackColor(row, col, row, col, colour);
}

void FlexGrid::SetCellBackColor(int row1, int col1, int row2, int col2, long colour)
{
    // Both corners are checked before anything is changed, so an error leaves the whole block as
    // it was. A negative colour takes the cells' own colour away again.
    CheckCell(row1, col1);
    CheckCell(row2, col2);
    model_->Restyle(row1, col1, row2, col2, [&](FlexGridModel::Style& s) { s.back = colour < 0 ? -1 : colour; });
}

long FlexGrid::CellForeColor(int row, int col) const
{
    CheckCell(row, col);
    const FlexGridModel::Style* s = model_->StyleOf(row, col);
    return s ? s->fore : -1;
}

void FlexGrid::SetCellForeColor(int row, int col, long colour)
{
    SetCellForeColor(row, col, row, col, colour);
}

void FlexGrid::SetCellForeColor(int row1, int col1, int row2, int col2, long colour)
{
    CheckCell(row1, col1);
    CheckCell(row2, col2);
    model_->Restyle(row1, col1, row2, col2, [&](FlexGridModel::Style& s) { s.fore = colour < 0 ? -1 : colour; });
}

bool FlexGrid::CellFontBold(int row, int col) const
{
    CheckCell(row, col);
    const FlexGridModel::Style* s = model_->StyleOf(row, col);
    return s && s->bold;
}

void FlexGrid::SetCellFontBold(int row, int col, bool bold)
{
    SetCellFontBold(row, col, row, col, bold);
}

void FlexGrid::SetCellFontBold(int row1, int col1, int row2, int col2, bool bold)
{
    CheckCell(row1, col1);
    CheckCell(row2, col2);
    model_->Restyle(row1, col1, row2, col2, [&](FlexGridModel::Style& s) { s.bold = bold; });
}

QString FlexGrid::CellFormat(int row, int col) const
{
    CheckCell(row, col);
    const FlexGridModel::Style* s = model_->StyleOf(row, col);
    return s ? s->format : QString();
}

void FlexGrid::SetCellFormat(int row, int col, const QString& format)
{
    CheckCell(row, col);
    model_->Restyle(row, col, row, col, [&](FlexGridModel::Style& s) { s.format = format; });
}

void FlexGrid::SetFormatString(const QString& format)
{
    format_ = format;
    // A bar separates the columns: "<A|^B|>C|D" sets four columns headed A, B, C and D, aligned
    // left, centred, right and left. An empty format still splits into one part and so leaves one
    // column.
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
        // The mark sets the heading's alignment and leaves that of the cells below alone. The
        // heading goes into row 0, so in a grid without rows the text has no place and is passed
        // over.
        model_->Col(c).headerAlign = a;
        if (Rows() > 0) model_->SetText(0, c, text);
    }
    model_->Refresh();
}

// --- settings ----------------------------------------------------------------

void FlexGrid::SetEditable(int mode)
{
    // An unknown mode turns editing off.
    editable_ = mode == flexEDKbd || mode == flexEDKbdMouse ? mode : int(flexEDNone);
    model_->editable = editable_ != flexEDNone;
    EditTriggers triggers = NoEditTriggers;
    // These triggers cover the keyboard; the double click is added for the mouse mode. PrepareEdit
    // still has the last word on each attempt.
    if (editable_ != flexEDNone) triggers = EditKeyPressed | AnyKeyPressed;
    if (editable_ == flexEDKbdMouse) triggers |= DoubleClicked;
    ForEachView([&](QTableView* v) { v->setEditTriggers(triggers); });
}

void FlexGrid::SetEditMaxLength(int n)
{
    editMaxLength_ = n > 0 ? n : 0;
}

void FlexGrid::SetSelectionMode(int mode)
{
    selectionMode_ = mode == flexSelectionByRow ? int(flexSelectionByRow) : int(flexSelectionFree);
    ForEachView([&](QTableView* v) {
        v->setSelectionMode(QAbstractItemView::ContiguousSelection);
        v->setSelectionBehavior(selectionMode_ == flexSelectionByRow ? QAbstractItemView::SelectRows
                                                                      : QAbstractItemView::SelectItems);
    });
    // The current cell is selected again so that the selection takes the new shape at once; no
    // event is raised.
    if (row_ >= 0 && col_ >= 0) moveTo(row_, col_, false);
}

void FlexGrid::SetHighLight(int mode)
{
    highLight_ = mode;
    // The delegates read the setting as they paint, so a repaint of the four views is enough.
    ForEachView([](QTableView* v) { v->viewport()->update(); });
}

void FlexGrid::SetAllowUserResizing(int mode)
{
    // Keeps just the column and row flags, which ResizeMouse tests one by one.
    allowUserResizing_ = mode & flexResizeBoth;
}

// --- total rows ----------------------------------------------------------------

void FlexGrid::SetSubtotalPosition(int position)
{
    subtotalPosition_ = position == flexSTAbove ? int(flexSTAbove) : int(flexSTBelow);
}

void FlexGrid::Subtotal(int function, int groupOn, int totalOn, const QString& format, long backColor,
                        long foreColor, bool fontBold, const QString& caption, int matchFrom, bool totalOnly)
{
    // Clearing and summing are the functions supported; others are refused before the grid is
    // touched.
    if (function != flexSTClear && function != flexSTSum) throw rt::Error(5);
    syncing_ = true;
    // The error must reach the caller, but syncing_ has to be cleared on the way out: left set, it
    // would make the grid ignore the user's moves from then on.
    try {
        if (function == flexSTClear) {
            model_->ClearTotals();
        } else {
            if (!totalOnly) throw rt::Error(5);
            // Checked before the model adds a row. A groupOn of -1 is let through, and matchFrom
            // is tested against its upper end.
            if (groupOn < -1 || groupOn >= Cols() || matchFrom >= Cols()) throw rt::Error(381);
            CheckCol(totalOn);
            model_->AddTotals(subtotalPosition_ == flexSTAbove, groupOn, matchFrom, totalOn, format, backColor,
                              foreColor, fontBold, caption, [this](int c) { return isColumnHidden(c); });
        }
    } catch (...) {
        syncing_ = false;
        throw;
    }
    syncing_ = false;
    // Total rows have moved the rows below them, and the views must show the height that goes with
    // each row now.
    ApplyRowHeights();
    // The current cell keeps its numbers; rows may have moved under it.
    const int row = row_, col = col_;
    // When the old cell no longer exists, clampCurrent starts from -1 and picks the first row
    // below the fixed ones and column 0.
    row_ = col_ = -1;
    if (row >= 0 && row < Rows() && col >= 0 && col < Cols()) moveTo(row, col, false);
    else clampCurrent();
    LayOutPanes();
}

bool FlexGrid::IsSubtotal(int row) const
{
    CheckRow(row);
    return model_->RowAt(row).IsTotal();
}

// --- editing ---------------------------------------------------------------------

int FlexGrid::PrepareEdit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Answers 0 to refuse, 1 when the event has been dealt with without an editor, and 2 when the
    // calling view should open one. Fixed cells are refused; frozen ones can be edited.
    if (!index.isValid() || editable_ == flexEDNone) return 0;
    const int r = index.row(), c = index.column();
    if (r < fixedRows_ || c < fixedCols_) return 0;
    if (model_->IsCheckCell(r, c)) {
        // A check box changes at once: a click (mouse editing), the space bar,
        // or the program's edit.
        bool toggle = trigger == AllEditTriggers;
        // Qt asks at the press, the release and the double click. Acting on the release alone
        // turns the box over once per click. An event overrides what the trigger said, so of the
        // keys just the space bar counts.
        if (event && event->type() == QEvent::MouseButtonRelease)
            toggle = editable_ == flexEDKbdMouse && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        if (event && event->type() == QEvent::KeyPress)
            toggle = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
        if (!toggle) return 0;
        Toggle(r, c);
        // This is 1 even when BeforeEdit cancelled the change, since no text editor may open on a
        // check cell.
        return 1;
    }
    const bool allowed = trigger == AllEditTriggers || trigger == AnyKeyPressed || trigger == EditKeyPressed
                      || (trigger == DoubleClicked && editable_ == flexEDKbdMouse);
    if (!allowed) return 0;
    bool cancel = false;
    if (BeforeEdit) {
        const auto handler = BeforeEdit;
        // cancel goes in by reference: a handler that sets it to true keeps the editor from
        // opening. If the handler fails before that, Dispatch reports the error and the edit goes
        // ahead.
        Dispatch(EventName(this, "BeforeEdit").c_str(), [&] { handler(r, c, cancel); });
    }
    return cancel ? 0 : 2;
}

bool FlexGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const int how = PrepareEdit(index, trigger, event);
    return how == 2 ? QTableView::edit(index, trigger, event) : how == 1;
}

void FlexGrid::Toggle(int row, int col)
{
    bool cancel = false;
    if (BeforeEdit) {
        const auto handler = BeforeEdit;
        Dispatch(EventName(this, "BeforeEdit").c_str(), [&] { handler(row, col, cancel); });
    }
    if (cancel) return;
    // No editor is involved, so the new text goes straight into the model, and AfterEdit is raised
    // here rather than by EditorClosed.
    model_->SetText(row, col, model_->Checked(row, col) ? QStringLiteral("False") : QStringLiteral("True"));
    if (AfterEdit) {
        const auto handler = AfterEdit;
        Dispatch(EventName(this, "AfterEdit").c_str(), [&] { handler(row, col); });
    }
}

int FlexGrid::TypedKey(int row, int col, int key)
{
    int ascii = key;
    if (KeyPressEdit) {
        const auto handler = KeyPressEdit;
        // The handler gets the key by reference: leaving it keeps the character, another code
        // replaces it, and 0 refuses it. A negative result counts as 0 as well.
        Dispatch(EventName(this, "KeyPressEdit").c_str(), [&] { handler(row, col, ascii); });
    }
    return ascii < 0 ? 0 : ascii;
}

void FlexGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    EditorClosed();
}

void FlexGrid::EditorClosed()
{
    // After the editor is gone, so that the handler may move the current
    // cell or change the grid.
    const int r = committedRow_, c = committedCol_;
    // Cleared before the handler runs: an edit the handler starts can record its own cell, and a
    // close without a commit finds -1 and raises nothing.
    committedRow_ = committedCol_ = -1;
    if (r < 0 || !AfterEdit) return;
    const auto handler = AfterEdit;
    Dispatch(EventName(this, "AfterEdit").c_str(), [&] { handler(r, c); });
}

void FlexGrid::keyPressEvent(QKeyEvent* e)
{
    // Keys typed into an open editor belong to KeyPressEdit, so KeyDown is held back while one is
    // open.
    if (state() != EditingState && KeyDown) {
        int code = KeyCodeOf(e);
        if (code) {
            const auto handler = KeyDown;
            const int shift = ShiftOf(e->modifiers());
            // The code is passed by reference. A handler that sets it to 0 swallows the key;
            // otherwise Qt goes on to move the cell or start an edit, whatever other value the
            // handler left.
            Dispatch(EventName(this, "KeyDown").c_str(), [&] { handler(code, shift); });
            if (code == 0) {
                e->accept();
                return;
            }
        }
    }
    QTableView::keyPressEvent(e);
}

// --- resizing by the user ----------------------------------------------------------

bool FlexGrid::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (t == QEvent::Resize && watched == viewport()) LayOutPanes();
    if (t == QEvent::MouseMove || t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease
        || t == QEvent::MouseButtonDblClick) {
        // Finds the view the event belongs to, since positions are relative to that view's
        // viewport. Events of other watched objects go straight to the base class.
        QTableView* view = this;
        for (QTableView* pane : {static_cast<QTableView*>(top_), static_cast<QTableView*>(left_),
                                 static_cast<QTableView*>(corner_)})
            if (watched == pane->viewport()) view = pane;
        if (watched == viewport() || view != this)
            if (ResizeMouse(view, static_cast<QMouseEvent*>(event))) return true;
    }
    return QTableView::eventFilter(watched, event);
}

// Works in two phases. While drag_ holds an index, mouse events resize that column or row until a
// release ends it. Otherwise the edge near the pointer is looked up, which sets the cursor or lets
// a press start a drag. True keeps the event from the view, so a drag neither moves the current
// cell nor clicks.
bool FlexGrid::ResizeMouse(QTableView* v, QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (drag_.index >= 0) {
        if (e->type() == QEvent::MouseMove) {
            // The size follows the distance from the press: a column 64 wide, taken at 100 and
            // pulled to 130, becomes 94. It stops at 1 so that the edge can still be found and
            // pulled back.
            const int size = std::max(1, drag_.size + (drag_.column ? p.x() : p.y()) - drag_.start);
            if (drag_.column) {
                // The width once set in twips no longer holds; -1 makes ColWidth go by the pixels
                // the user chose.
                if (drag_.index < int(widths_.size())) widths_[size_t(drag_.index)] = -1;
                ForEachView([&](QTableView* view) { view->setColumnWidth(drag_.index, size); });
            } else {
                SetRowPixels(drag_.index, size);
            }
            LayOutPanes();
        } else if (e->type() == QEvent::MouseButtonRelease) {
            // The drag is copied and ended before the event, so a handler that opens a window or
            // changes the grid does not find it still running. The handler gets the column or the
            // row that was resized, and -1 for the other.
            const Drag d = drag_;
            drag_ = Drag{};
            v->viewport()->unsetCursor();
            if (AfterUserResize) {
                const auto handler = AfterUserResize;
                Dispatch(EventName(this, "AfterUserResize").c_str(),
                         [&] { handler(d.column ? -1 : d.index, d.column ? d.index : -1); });
            }
        }
        return true;
    }
    if (allowUserResizing_ == flexResizeNone || Rows() == 0 || Cols() == 0) return false;
    constexpr int near = 3;
    // The edge under the pointer: a column's right edge within the fixed
    // rows, a row's bottom edge within the fixed columns (or the first
    // column shown when there are none).
    int col = -1, row = -1;
    if (allowUserResizing_ & flexResizeColumns) {
        const int r = v->rowAt(p.y());
        // Without fixed rows this finds nothing, so columns cannot be dragged then.
        if (r >= 0 && r < fixedRows_)
            for (int c = 0; c < Cols(); ++c) {
                if (v->isColumnHidden(c)) continue;
                const int edge = v->columnViewportPosition(c) + v->columnWidth(c);
                // A later match replaces an earlier one: between edges at 100 and 102, a pointer
                // at 101 takes the column on the right. A column drawn very narrow can thus still
                // be widened.
                if (std::abs(p.x() - edge) <= near) col = c;
            }
    }
    // Where both edges are near, the column wins.
    if (col < 0 && (allowUserResizing_ & flexResizeRows)) {
        const int c = v->columnAt(p.x());
        int first = 0;
        while (first < Cols() && v->isColumnHidden(first)) ++first;
        if (c >= 0 && (fixedCols_ > 0 ? c < fixedCols_ : c == first)) {
            const int r = v->rowAt(p.y());
            // The pointer may be just past an edge and so in the next row. With rows of 20, y = 21
            // lies in row 1 but takes the edge of row 0 at 20, while y = 38 takes row 1's own edge
            // at 40.
            for (int k : {r - 1, r}) {
                if (k < 0 || k >= Rows()) continue;
                const int edge = v->rowViewportPosition(k) + v->rowHeight(k);
                if (std::abs(p.y() - edge) <= near) row = k;
            }
        }
    }
    const bool onEdge = col >= 0 || row >= 0;
    switch (e->type()) {
    case QEvent::MouseMove:
        // The cursor changes when no button is down, so selecting cells across an edge does not
        // make it flicker. The move is passed on to the view either way.
        if (e->buttons() == Qt::NoButton) {
            if (onEdge) v->viewport()->setCursor(col >= 0 ? Qt::SplitHCursor : Qt::SplitVCursor);
            else v->viewport()->unsetCursor();
        }
        return false;
    case QEvent::MouseButtonPress:
        if (!onEdge || e->button() != Qt::LeftButton) return false;
        drag_.column = col >= 0;
        drag_.index = col >= 0 ? col : row;
        drag_.start = col >= 0 ? p.x() : p.y();
        // Position and size are those at the press; later moves are measured from them, not from
        // the last move, so rounding or the floor of 1 cannot add up.
        drag_.size = col >= 0 ? v->columnWidth(col) : v->rowHeight(row);
        return true;
    case QEvent::MouseButtonDblClick:
        // On an edge the double click is swallowed, or it would raise DblClick and might open an
        // editor.
        return onEdge;
    default:
        return false;
    }
}

// --- test support ----------------------------------------------------------------

void FlexGrid::ClickCell(int row, int col)
{
    CheckCell(row, col);
    // Gives the order a real click has, RowColChange before Click, without sending mouse events; a
    // check box is therefore not turned over.
    moveTo(row, col, true);
    Raise(this, "Click", Click);
}

void FlexGrid::DblClickCell(int row, int col)
{
    // As with the mouse, a double click begins with a full click, so Click is raised before
    // DblClick.
    ClickCell(row, col);
    Raise(this, "DblClick", DblClick);
}

} // namespace forms
